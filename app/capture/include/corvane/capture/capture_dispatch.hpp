#pragma once
// Which capture mode a command line asks for: the first present option in
// the order newest showcase first (v110 down to v46), then the first
// showcase, then the screenshot set. Later options are ignored.
#include <filesystem>
#include <optional>
#include <string>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

struct CaptureChoice {
    // 46..110 for a versioned showcase; kFirstShowcaseSet, kScreenshotSet.
    int version = 0;
    std::filesystem::path dir;

    static constexpr int kFirstShowcaseSet = 0;
    static constexpr int kScreenshotSet = -1;

    bool operator==(const CaptureChoice&) const = default;
};

// None when the command line holds no capture option (interactive mode).
std::optional<CaptureChoice> choose_capture(const Cli& cli);

// The option's name ("capture-showcase-v110", "capture-showcase",
// "capture-screenshots").
std::string capture_option_name(const CaptureChoice& choice);

// Runs the chosen capture mode with the App (moved in). The capture modes
// are not part of this build yet: each says so as its error, which stops the
// program with status 101.
Result<void> run_capture(App app, const CaptureChoice& choice);

}  // namespace corvane
