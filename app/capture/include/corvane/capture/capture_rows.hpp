#pragma once
// The capture modes, one row each, in the dispatch order (the newest
// versioned showcase first, then the first showcase, then the screenshot
// set). A row holds what differs between the modes: the version, the script,
// the set-up's values and the help text. The option name, the GPU device's
// label and the stop texts follow from the version (the member functions
// below); the set-up itself, the stills and the GIFs are the harness's
// (capture_harness.hpp).
//
// To add a mode: write its script in its own file, declare the script in
// capture_scripts.hpp and add its row to the table in capture_rows.cpp. The
// command line offers it from then on (capture_cli_options, handed to the
// parser by the program's entry).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/cli.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

class CaptureRun;

// A mode's script: handed its started run (the set-up of its row done), it
// writes its outputs in its order and returns at its first stop.
using CaptureScript = Result<void> (*)(CaptureRun& run);

// The two capture sets without a version number, as CaptureRow::version.
inline constexpr int kFirstShowcaseSet = 0;
inline constexpr int kScreenshotSet = -1;

// What the set-up does with the output folder named on the command line.
// Whatever the policy, the set-up first refuses an empty name and a path
// through a dangling link or a file, and checks that a file can be written
// where the outputs go (the folder, or for None the nearest folder of its
// path that exists); it stops before any GPU work when it can't, so a mode
// never renders for nothing (prepare_output_folder).
enum class FolderPolicy : std::uint8_t {
    CreateIgnoreFailure,  // create it and its parents; a failure stops with the general text
    CreateOrStop,         // create it and its parents; a failure stops with `folder_failure()`
    None,                 // leave it: each writer creates the folder of its own file
};

struct CaptureRow {
    int version = 0;                    // 46..110 (even), kFirstShowcaseSet or kScreenshotSet
    CaptureScript script = nullptr;     // null while the mode is not built
    FolderPolicy folder = FolderPolicy::CreateIgnoreFailure;
    std::optional<float> visibility_m;  // set after the scenery; none: the mode sets it per shot
    bool menu_bar_always = false;       // the profile's auto_hide_menubar switched off
    // The dialog captures' UI state: the dark palette on; the launcher, HUD,
    // gauge row, data output rows and flight strip off.
    bool dialog_ui_state = false;
    bool launcher_at_start = false;     // the App starts with the launcher open
    std::string_view help;              // the option's text on the help page
    std::uint32_t gif_width = 720;      // GIF output size for 1600 × 900 frames
    std::uint32_t gif_height = 405;

    // The texts made from the version:
    //  - option: "capture-showcase-v62", "capture-showcase",
    //    "capture-screenshots" (without the dashes);
    //  - device_label: "corvane_showcase_v62", "corvane_showcase",
    //    "corvane_headless";
    //  - adapter_failure, the stop text without a GPU adapter: "No GPU
    //    adapter found for v6.2 showcase", "... for showcase capture", "...
    //    for headless screenshots";
    //  - folder_failure, the stop text of a folder that can't be made:
    //    "create v62 showcase dir" for CreateOrStop, empty otherwise.
    std::string option() const;
    std::string device_label() const;
    std::string adapter_failure() const;
    std::string folder_failure() const;
};

// Every mode's row, in the dispatch order.
extern const std::span<const CaptureRow> kCaptureRows;

// The row of a version; null for a version without a mode.
const CaptureRow* capture_row(int version);

// The capture options as the command line offers them: one per row, the
// oldest mode first (the help page's order, the reverse of the dispatch).
std::vector<CliCaptureOption> capture_cli_options();

}  // namespace corvane
