#pragma once
// What the capture modes' shared set-up does for each command-line option:
// one row per option, 35 in all, in the dispatch order (the newest versioned
// showcase first, then the first showcase, then the screenshot set). The
// modes differ in their set-up only by these values; the set-up itself, the
// stills and the GIFs are the harness's (capture_harness.hpp).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// The two capture sets without a version number, as CaptureRow::version.
inline constexpr int kFirstShowcaseSet = 0;
inline constexpr int kScreenshotSet = -1;

// What the set-up does with the output folder named on the command line.
// Whatever the policy, the set-up first checks that a file can be written
// where the outputs go (the folder, or for None the nearest folder of its
// path that exists) and stops before any GPU work when none can, so a mode
// never renders for nothing.
enum class FolderPolicy : std::uint8_t {
    CreateIgnoreFailure,  // create it and its parents; a failure stops with the general text
    CreateOrStop,         // create it and its parents; a failure stops with `folder_failure`
    None,                 // leave it: each writer creates the folder of its own file
};

struct CaptureRow {
    int version = 0;                    // 46..110 (even), kFirstShowcaseSet or kScreenshotSet
    std::string_view option;            // "capture-showcase-v62", without the dashes
    std::string_view device_label;      // "corvane_showcase_v62"
    std::string_view adapter_failure;   // the stop text without a GPU adapter
    FolderPolicy folder = FolderPolicy::CreateIgnoreFailure;
    std::string_view folder_failure;    // CreateOrStop: "create v62 showcase dir"
    std::optional<float> visibility_m;  // set after the scenery; none: the mode sets it per shot
    bool menu_bar_always = false;       // the profile's auto_hide_menubar switched off
    // The dialog captures' UI state: the dark palette on; the launcher, HUD,
    // gauge row, data output rows and flight strip off.
    bool dialog_ui_state = false;
    std::uint32_t gif_width = 720;      // GIF output size for 1600 × 900 frames
    std::uint32_t gif_height = 405;
};

// Short names for the table's columns.
namespace capture_row_terms {
inline constexpr FolderPolicy kIgnore = FolderPolicy::CreateIgnoreFailure;
inline constexpr FolderPolicy kStop = FolderPolicy::CreateOrStop;
inline constexpr bool kMenuBar = true;    // menu bar always drawn
inline constexpr bool kAutoHide = false;  // the profile's setting left
inline constexpr bool kDialogUi = true;
inline constexpr bool kOwnUi = false;
}  // namespace capture_row_terms

// Every option's row, in the dispatch order.
inline constexpr std::array<CaptureRow, 35> kCaptureRows = [] {
    using namespace capture_row_terms;
    return std::array<CaptureRow, 35>{{
        // The showcases v104 to v110: cockpits and dialogs.
        {110, "capture-showcase-v110", "corvane_showcase_v110", "No GPU adapter found for v11.0 showcase",
         kStop, "create v110 showcase dir", 28000.0f, kMenuBar, kDialogUi},
        {108, "capture-showcase-v108", "corvane_showcase_v108", "No GPU adapter found for v10.8 showcase",
         kStop, "create v108 showcase dir", 28000.0f, kMenuBar, kDialogUi},
        {106, "capture-showcase-v106", "corvane_showcase_v106", "No GPU adapter found for v10.6 showcase",
         kStop, "create v106 showcase dir", 32000.0f, kAutoHide, kDialogUi},
        {104, "capture-showcase-v104", "corvane_showcase_v104", "No GPU adapter found for v10.4 showcase",
         kStop, "create v104 showcase dir", 32000.0f, kAutoHide, kDialogUi},
        // The showcases v56 to v102.
        {102, "capture-showcase-v102", "corvane_showcase_v102", "No GPU adapter found for v10.2 showcase",
         kStop, "create v102 showcase dir", 32000.0f, kAutoHide, kOwnUi},
        {100, "capture-showcase-v100", "corvane_showcase_v100", "No GPU adapter found for v10.0 showcase",
         kStop, "create v100 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {98, "capture-showcase-v98", "corvane_showcase_v98", "No GPU adapter found for v9.8 showcase",
         kStop, "create v98 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {96, "capture-showcase-v96", "corvane_showcase_v96", "No GPU adapter found for v9.6 showcase",
         kStop, "create v96 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {94, "capture-showcase-v94", "corvane_showcase_v94", "No GPU adapter found for v9.4 showcase",
         kStop, "create v94 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {92, "capture-showcase-v92", "corvane_showcase_v92", "No GPU adapter found for v9.2 showcase",
         kStop, "create v92 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {90, "capture-showcase-v90", "corvane_showcase_v90", "No GPU adapter found for v9.0 showcase",
         kStop, "create v90 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {88, "capture-showcase-v88", "corvane_showcase_v88", "No GPU adapter found for v8.8 showcase",
         kStop, "create v88 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {86, "capture-showcase-v86", "corvane_showcase_v86", "No GPU adapter found for v8.6 showcase",
         kStop, "create v86 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {84, "capture-showcase-v84", "corvane_showcase_v84", "No GPU adapter found for v8.4 showcase",
         kStop, "create v84 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {82, "capture-showcase-v82", "corvane_showcase_v82", "No GPU adapter found for v8.2 showcase",
         kStop, "create v82 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {80, "capture-showcase-v80", "corvane_showcase_v80", "No GPU adapter found for v8.0 showcase",
         kStop, "create v80 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {78, "capture-showcase-v78", "corvane_showcase_v78", "No GPU adapter found for v7.8 showcase",
         kStop, "create v78 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {76, "capture-showcase-v76", "corvane_showcase_v76", "No GPU adapter found for v7.6 showcase",
         kStop, "create v76 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {74, "capture-showcase-v74", "corvane_showcase_v74", "No GPU adapter found for v7.4 showcase",
         kStop, "create v74 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {72, "capture-showcase-v72", "corvane_showcase_v72", "No GPU adapter found for v7.2 showcase",
         kStop, "create v72 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {70, "capture-showcase-v70", "corvane_showcase_v70", "No GPU adapter found for v7.0 showcase",
         kStop, "create v70 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {68, "capture-showcase-v68", "corvane_showcase_v68", "No GPU adapter found for v6.8 showcase",
         kStop, "create v68 showcase dir", 32000.0f, kMenuBar, kOwnUi},
        {66, "capture-showcase-v66", "corvane_showcase_v66", "No GPU adapter found for v6.6 showcase",
         kStop, "create v66 showcase dir", 28000.0f, kMenuBar, kOwnUi},
        {64, "capture-showcase-v64", "corvane_showcase_v64", "No GPU adapter found for v6.4 showcase",
         kStop, "create v64 showcase dir", 28000.0f, kAutoHide, kOwnUi},
        {62, "capture-showcase-v62", "corvane_showcase_v62", "No GPU adapter found for v6.2 showcase",
         kStop, "create v62 showcase dir", 28000.0f, kAutoHide, kOwnUi},
        {60, "capture-showcase-v60", "corvane_showcase_v60", "No GPU adapter found for v6.0 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {58, "capture-showcase-v58", "corvane_showcase_v58", "No GPU adapter found for v5.8 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {56, "capture-showcase-v56", "corvane_showcase_v56", "No GPU adapter found for v5.6 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        // The first capture family: the showcases v46 to v54, the first
        // showcase and the screenshot set.
        {54, "capture-showcase-v54", "corvane_showcase_v54", "No GPU adapter found for v5.4 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {52, "capture-showcase-v52", "corvane_showcase_v52", "No GPU adapter found for v5.2 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {50, "capture-showcase-v50", "corvane_showcase_v50", "No GPU adapter found for v5.0 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {48, "capture-showcase-v48", "corvane_showcase_v48", "No GPU adapter found for v4.8 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {46, "capture-showcase-v46", "corvane_showcase_v46", "No GPU adapter found for v4.6 showcase",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {kFirstShowcaseSet, "capture-showcase", "corvane_showcase", "No GPU adapter found for showcase capture",
         kIgnore, {}, 28000.0f, kAutoHide, kOwnUi},
        {kScreenshotSet, "capture-screenshots", "corvane_headless", "No GPU adapter found for headless screenshots",
         FolderPolicy::None, {}, std::nullopt, kAutoHide, kOwnUi, 800, 450},
    }};
}();

// The row of a version; null for a version without an option.
constexpr const CaptureRow* capture_row(int version) {
    for (const CaptureRow& row : kCaptureRows)
        if (row.version == version) return &row;
    return nullptr;
}

}  // namespace corvane
