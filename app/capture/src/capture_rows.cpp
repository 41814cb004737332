/*
 * Describes each capture mode as one table row and derives the rest from that row: the
 * command-line option, the device label, the failure texts and the script to run. The version
 * number is the key throughout; two reserved versions, kFirstShowcaseSet and kScreenshotSet, have
 * fixed texts, and the string builders test for them before they format the number. Lookups scan
 * the table from its newest row and answer null for a version without a row. The command-line list
 * is built from the same rows in reverse, so a new row is enough to give a mode its option.
 */
#include "corvane/capture/capture_rows.hpp"

#include <ranges>

#include <fmt/format.h>

#include "corvane/capture/capture_scripts.hpp"

namespace corvane {

namespace {

// Short names for the table's columns.
constexpr FolderPolicy kIgnore = FolderPolicy::CreateIgnoreFailure;
// The one policy for which folder_failure gives a text. The rows from 62 up use it; 60 and below,
// with the first showcase, use kIgnore.
constexpr FolderPolicy kStop = FolderPolicy::CreateOrStop;
// Used by the screenshot row alone, which also has no visibility of its own (std::nullopt).
constexpr FolderPolicy kLeave = FolderPolicy::None;
// The menu bar, UI state and launcher fields are neighbouring bools filled by position, so a
// swapped pair would still compile. The named constants make such a swap visible in a row.
constexpr bool kMenuBar = true;     // menu bar always drawn
constexpr bool kAutoHide = false;   // the profile's setting left
// Set on the rows from 104 up; the older ones have kOwnUi.
constexpr bool kDialogUi = true;
constexpr bool kOwnUi = false;
// Reaches the command line through launcher_at_start in capture_cli_options. The rows from 62 up
// set it.
constexpr bool kLauncher = true;    // the launcher open at the start
constexpr bool kNoLauncher = false;

// {version, script, folder, visibility_m, menu bar, UI state, launcher, help[, GIF size]}
constexpr CaptureRow kRows[] = {
    // The showcases v104 to v110: cockpits and dialogs.
    {110, run_showcase_v110, kStop, 28000.0f, kMenuBar, kDialogUi, kLauncher,
        "Render the v11.0.0 1:1 Zephra 10 Select Global Airport, Open Aircraft Browser & 5-Tab Joystick & "
        "Equipment"},
    {108, run_showcase_v108, kStop, 28000.0f, kMenuBar, kDialogUi, kLauncher,
        "Render the v10.8.0 1:1 Zephra 10 Classic Dialogs (Weather, Weight & Balance CG Envelope, 4-Tab "
        "Equipment Failures & live GIF)"},
    {106, run_showcase_v106, kStop, 32000.0f, kAutoHide, kDialogUi, kLauncher,
        "Render the v10.6.0 1:1 *_cockpit_INN vs *_cockpit_OUT Split & Clean Digit-Strip Filter (Saab Viggen, "
        "F-4 Phantom, ASK-21 & Bell 206B INN->OUT GIF)"},
    {104, run_showcase_v104, kStop, 32000.0f, kAutoHide, kDialogUi, kLauncher,
        "Render the v10.4.0 Cross-Category 3D Cockpit Verification (Bell 206B Helicopter, F-4 Phantom II "
        "Fighter, ASK-21 Glider & live GIF)"},
    // The showcases v56 to v102.
    {102, run_showcase_v102, kStop, 32000.0f, kAutoHide, kOwnUi, kLauncher,
        "Render the v10.2.0 100% ATTR_manip_* 3D Cockpit Spec & Multi-Aircraft Verification (Cirrus TheJet, "
        "Columbia 400, Stinson L-5)"},
    {100, run_showcase_v100, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v10.0.0 1:1 Dual-Unit Interactive 3D Garmin GNS 530 + GNS 430 (48 commands, D-> Direct-To, "
        "PROC, VNAV & live GIF)"},
    {98, run_showcase_v98, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v9.8.0 Universal gen_rotary/gen_rolling, 1:1 Turn Coordinator & Live FMS Route on 3D "
        "Garmin 430/530"},
    {96, run_showcase_v96, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v9.6.0 Universal 1:1 Data-Driven 3D Cockpit Fix (C172SP close-up gauges, King Air C90B & "
        "live gauges GIF)"},
    {94, run_showcase_v94, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v9.4.0 1:1 3D Cockpit Dual Garmin (King Air C90B), 3D Transponder/Autopilot & B747 "
        "6-Screen Glass Cockpit"},
    {92, run_showcase_v92, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v9.2.0 1:1 Live In-Cockpit 3D Garmin GNS 430/530 (4 pages, day/night/Baron B58 & live "
        "cockpit GIF)"},
    {90, run_showcase_v90, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v9.0.0 100% Authentic Zephra 10 1:1 UI (QuickFlight Setup with real qflite.png tiles, ZP10 "
        "Rendering & Data I/O)"},
    {88, run_showcase_v88, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v8.8.0 1:1 Zephra 11 UI Overhaul (Main Menu, 7-Tab Settings, Data Output Matrix & UI Flow "
        "GIF)"},
    {86, run_showcase_v86, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v8.6.0 1:1 Pop-Out Garmin G1000 PFD, 3D Thermal Updrafts, ASK-21 Glider & F-22A Raptor "
        "showcase"},
    {84, run_showcase_v84, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v8.4.0 1:1 Pop-Out Boeing FMC/CDU, 3D Forked Lightning, C-130 Hercules & Torvik B737-800X "
        "showcase"},
    {82, run_showcase_v82, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v8.2.0 1:1 Pop-Out Garmin GNS 530, 3D Wingtip Wake Vortices, Saab JA-37 Viggen & Stinson "
        "L-5 showcase"},
    {80, run_showcase_v80, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v8.0.0 1:1 Local Map (M) + IOS, Ctrl+M 3D Blade-Element Vectors, King Air C90B & F-4 "
        "Phantom showcase"},
    {78, run_showcase_v78, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v7.8.0 1:1 Airfoil Polar & DataRef Inspector UI, 3D ILS Gates, Columbia 400 & Bell 206 "
        "showcase"},
    {76, run_showcase_v76, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v7.6.0 1:1 Weather Vertical Profile UI, 3D Flight Path Ribbon, P.180 & Cirrus Jet showcase"},
    {74, run_showcase_v74, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v7.4.0 1:1 Joystick Curve Graph, Plugin/Logbook/VATSIM UI, X-15 & Baron B58 showcase"},
    {72, run_showcase_v72, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v7.2.0 1:1 ZP11 Aircraft Icon Grid, Replay Scrubber & SR-71 Stratosphere showcase"},
    {70, run_showcase_v70, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v7.0.0 Landmark 1:1 Aircraft Icons, Dialogs & Golden-Hour Coast showcase and exit"},
    {68, run_showcase_v68, kStop, 32000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v6.8.0 True sRGB-Correct 1:1 UI & Conifer/Ocean Graphics showcase PNGs & GIFs and exit"},
    {66, run_showcase_v66, kStop, 28000.0f, kMenuBar, kOwnUi, kLauncher,
        "Render the v6.6.0 1:1 Graphics & Live UI showcase PNGs & GIFs headlessly and exit"},
    {64, run_showcase_v64, kStop, 28000.0f, kAutoHide, kOwnUi, kLauncher,
        "Render the v6.4.0 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {62, run_showcase_v62, kStop, 28000.0f, kAutoHide, kOwnUi, kLauncher,
        "Render the v6.2.0 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {60, run_showcase_v60, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v6.0.0 landmark showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {58, run_showcase_v58, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v5.8.0 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {56, run_showcase_v56, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v5.6.0 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    // The first capture family: the showcases v46 to v54, the first
    // showcase and the screenshot set.
    {54, run_showcase_v54, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v5.4.0 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {52, run_showcase_v52, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v5.2.0 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {50, run_showcase_v50, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v5.0.0 landmark showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {48, run_showcase_v48, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v4.7–v4.8 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {46, run_showcase_v46, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v4.5–v4.6 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {kFirstShowcaseSet, run_capture_showcase, kIgnore, 28000.0f, kAutoHide, kOwnUi, kNoLauncher,
        "Render the v4.3–v4.4 showcase PNGs & animated GIFs headlessly to this directory and exit"},
    {kScreenshotSet, run_capture_screenshots, kLeave, std::nullopt, kAutoHide, kOwnUi, kNoLauncher,
        "Render real GPU screenshots headlessly to this directory and exit", 800, 450},
};

}  // namespace

// kRows is local to this file, so other files reach the rows through this span. With constinit the
// span is set up before any dynamic initialiser runs, so start-up code elsewhere can read it. The
// array has static storage, so pointers and references to its rows hold for the whole run.
constinit const std::span<const CaptureRow> kCaptureRows = kRows;

// The name is the row's key on the command line, so it must differ from row to row. Version 66
// gives "capture-showcase-v66"; the two reserved versions have no number in their names.
std::string CaptureRow::option() const {
    // The reserved versions have to be tested before the format call, or their key values would
    // show up in the name as if they were releases.
    if (version == kFirstShowcaseSet) return "capture-showcase";
    if (version == kScreenshotSet) return "capture-screenshots";
    return fmt::format("capture-showcase-v{}", version);
}

// Follows the same order of cases as option(), with underscores: version 104 gives
// "corvane_showcase_v104".
std::string CaptureRow::device_label() const {
    if (version == kFirstShowcaseSet) return "corvane_showcase";
    if (version == kScreenshotSet) return "corvane_headless";
    return fmt::format("corvane_showcase_v{}", version);
}

// The text for a run that finds no GPU adapter. It shows the version in dotted form, where the
// option and the label use the plain number.
std::string CaptureRow::adapter_failure() const {
    if (version == kFirstShowcaseSet) return "No GPU adapter found for showcase capture";
    if (version == kScreenshotSet) return "No GPU adapter found for headless screenshots";
    // The version is ten times the major number plus a one-digit minor, so 108 splits into 10 and
    // 8 and reads "v10.8", 66 reads "v6.6" and 100 reads "v10.0". A minor number of 10 or more
    // would not fit this scheme.
    return fmt::format("No GPU adapter found for v{}.{} showcase", version / 10, version % 10);
}

// An empty string means the row's policy does not stop the run over its folder, so there is no
// failure to word.
std::string CaptureRow::folder_failure() const {
    if (folder != FolderPolicy::CreateOrStop) return {};
    // Uses the undotted number: version 62 gives "create v62 showcase dir".
    return fmt::format("create v{} showcase dir", version);
}

// Returns a pointer into the static table, so the caller neither frees it nor has to worry about
// its lifetime. If two rows shared a version, the upper one would win and the lower one could not
// be reached.
const CaptureRow* capture_row(int version) {
    // The loop variable must stay a reference: its address is returned, and the address of a
    // per-iteration copy would dangle.
    for (const CaptureRow& row : kCaptureRows)
        if (row.version == version) return &row;
    // Odd versions such as 109 end up here, since the showcase numbers go up in steps of two.
    return nullptr;
}

// Goes through capture_row, so the script comes from the same row as the option and the texts.
CaptureScript capture_script(int version) {
    const CaptureRow* row = capture_row(version);
    // An unknown version gives a null script, which the caller has to test before the call.
    return row ? row->script : nullptr;
}

// Builds one option per row, in the order in which the modes were numbered. Each entry owns its
// strings: the name is formatted afresh and the help text is copied out of the table.
std::vector<CliCaptureOption> capture_cli_options() {
    std::vector<CliCaptureOption> options;
    // The final size is known, so the vector allocates once.
    options.reserve(kCaptureRows.size());
    // The table runs from the newest row down, and the reversed view turns that round:
    // "capture-screenshots" comes first, then "capture-showcase", then v46 up to v110. Moving a
    // row in the table therefore moves its option too.
    for (const CaptureRow& row : std::views::reverse(kCaptureRows))
        options.push_back(CliCaptureOption{row.option(), std::string(row.help), row.launcher_at_start});
    return options;
}

}  // namespace corvane
