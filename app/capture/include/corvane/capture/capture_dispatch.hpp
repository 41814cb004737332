#pragma once
// Which capture mode a command line asks for, and running it: the first
// present option in the order newest showcase first (v110 down to v46), then
// the first showcase, then the screenshot set. Later options are ignored.
#include <filesystem>
#include <optional>
#include <string>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

struct CaptureChoice {
    // 46..110 for a versioned showcase; kFirstShowcaseSet, kScreenshotSet.
    int version = 0;
    std::filesystem::path dir;

    bool operator==(const CaptureChoice&) const = default;
};

// None when the command line holds no capture option (interactive mode).
std::optional<CaptureChoice> choose_capture(const Cli& cli);

// The option's name ("capture-showcase-v110", "capture-showcase",
// "capture-screenshots").
std::string capture_option_name(const CaptureChoice& choice);

// Runs the chosen mode with the App (moved in): the set-up of its row, then
// its script (run_capture_script). A mode whose script is not built stops
// after the set-up with "--<option> is not available in this build: its
// capture mode is not implemented yet". Any stop comes back as the error
// (main ends with status 101).
Result<void> run_capture(App app, const CaptureChoice& choice, CaptureSettings settings = {});

// CaptureRun::start for `row`, then `script` on the run. A script that ends
// without writing a file is no failure, but says so in one warning.
Result<void> run_capture_script(App app, const CaptureRow& row, const std::filesystem::path& folder,
                                CaptureScript script, CaptureSettings settings = {});

}  // namespace corvane
