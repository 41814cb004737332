#pragma once
// The showcases v88 and v90: the main menu, the settings window on its
// Graphics and Data Output tabs and the UI walk-through GIF over the 747
// climbing out (v88); the QuickFlight setup, the rendering options and the
// data input and output windows and the QuickFlight-to-flight GIF over the
// Cessna (v90). The stills' values and each GIF frame's state as functions
// of the frame number i and its fraction F = i / 23 live here, so that
// tests read them without a GPU; the scripts (showcase_v88.cpp,
// showcase_v90.cpp) render them.
//
// [SECTION] Shared by both captures
// [SECTION] v88: main menu, settings and the 747
// [SECTION] v90: QuickFlight, rendering, data I/O and the Cessna
//
// The camera of a fixed offset from the aircraft (world axes) is the dialog
// showcases' (`DialogCamera`, `dialog_scene`, showcase_v104_v110.hpp); the
// aircraft paths and the outside store are the older showcases'
// (showcase_terms.hpp).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/dataref_map.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Shared by both captures
// ---------------------------------------------------------------------------

// The UI both captures start from: the launcher and the HUD closed, the
// gauge row, the flight strip and the data output rows hidden. Every other
// flag keeps its value.
void hide_start_ui(App& app);

// The data output rows and the gauge row, which both GIFs bring back
// together for their last frames.
void show_flight_rows(App& app, bool shown);

// Loads the aircraft file (existence test first, no livery) into the
// renderer; when it loads, the App's aircraft is shown under `shown_name`
// from then on. A missing or unreadable file keeps the App's name and the
// renderer's model (none at the start), with the harness's warning naming
// `outputs`. True when it loaded.
bool load_renamed_aircraft(CaptureRun& run, std::string_view relative_path, std::string_view shown_name,
                           std::initializer_list<std::string_view> outputs);

// ---------------------------------------------------------------------------
// [SECTION] v88: main menu, settings and the 747
// ---------------------------------------------------------------------------

inline constexpr std::string_view kClimbOutJumboName = "Boeing 747-400 United";

inline constexpr std::string_view kMainMenuStill = "ui_v88_zp11_main_menu_1to1.png";
inline constexpr std::string_view kSettingsGraphicsStill = "ui_v88_zp11_settings_graphics_1to1.png";
inline constexpr std::string_view kSettingsDataOutputStill = "ui_v88_zp11_settings_data_output_1to1.png";
inline constexpr std::string_view kUiWalkThroughGif = "ui_v88_zp11_ui_navigation_live";
inline constexpr std::uint32_t kUiWalkThroughGifDelayMs = 240;

// The settings tabs the capture shows (SettingsState::settings_tab).
inline constexpr std::uint8_t kSettingsTabGraphics = 2;
inline constexpr std::uint8_t kSettingsTabDataOutput = 4;

// The 747 climbing out under the menu and the settings, banked 10° right
// (degrees, PoseDeg; the quaternion precomputed, checked by the capture
// tests).
inline constexpr Vec3 kJumboClimbOutPosition{-1600.0f, 440.0f, -680.0f};
inline constexpr PoseDeg kJumboClimbOutPose{30.94f, -10.31f, 4.58f};
inline constexpr Quat kJumboClimbOutRotation{0.014430312f, 0.26197544f, -0.09717628f, 0.96006113f};
inline constexpr DialogCamera kJumboClimbOutCamera{{54.0f, 14.0f, 52.0f}, {-16.0f, -2.0f, -10.0f}};
inline constexpr float kMainMenuStillHour = 17.4f;
inline constexpr float kSettingsStillsHour = 15.8f;

// The flight values the UI shows, written once before the first still
// (display values, not derived from the pose).
ShownFlight jumbo_climb_out_flight();

// The walk-through's UI in one frame: which of the main menu, the launcher
// and the settings window is up, the settings tab (written in every frame,
// also while the window is closed) and the data output rows with the gauge
// row.
struct WalkThroughUi {
    bool main_menu = false;
    bool launcher = false;
    bool settings = false;
    std::uint8_t settings_tab = kSettingsTabGraphics;
    bool flight_rows = false;
};
// Frames 0–4 the main menu, 5–9 the launcher, 10–13 the settings on
// Graphics, 14–17 on Data Output, 18–23 the flight with its rows.
WalkThroughUi walk_through_ui(int i);
void apply_walk_through_ui(App& app, const WalkThroughUi& ui);

// Frame i of the walk-through: the climb-out's position (also the flight
// values' position) and the time of day, 16.2 h to 17.3 h.
struct WalkThroughFrame {
    WalkThroughUi ui;
    Vec3 position;
    float hour;
};
WalkThroughFrame walk_through_frame(int i, float f);

// ---------------------------------------------------------------------------
// [SECTION] v90: QuickFlight, rendering, data I/O and the Cessna
// ---------------------------------------------------------------------------

inline constexpr std::string_view kQuickFlightCessnaName = "Cessna 172SP Skyhawk";

inline constexpr std::string_view kQuickFlightSetupStill = "ui_v90_zp10_quickflight_setup_1to1.png";
inline constexpr std::string_view kRenderingOptionsStill = "ui_v90_zp10_rendering_options_1to1.png";
inline constexpr std::string_view kDataInputOutputStill = "ui_v90_zp10_data_input_output_1to1.png";
inline constexpr std::string_view kQuickFlightToCockpitGif = "ui_v90_zp10_quickflight_to_cockpit_live";
inline constexpr std::uint32_t kQuickFlightToCockpitGifDelayMs = 220;

namespace showcase_window {
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kQuickFlight = "Zephra 10 — QuickFlight Setup";
inline constexpr std::string_view kRenderingZp10 = "Rendering Options (Zephra 10)";
inline constexpr std::string_view kDataIo = "Data Input & Output (Zephra 10)";
}  // namespace showcase_window

// The Cessna in level flight under the QuickFlight and data windows,
// banked 10° right (degrees, PoseDeg; the quaternion precomputed, checked by
// the capture tests).
inline constexpr Vec3 kQuickFlightCessnaPosition{-1520.0f, 380.0f, -560.0f};
inline constexpr PoseDeg kQuickFlightCessnaPose{30.94f, -10.31f, 0.00f};
inline constexpr Quat kQuickFlightCessnaRotation{-0.023973435f, 0.2656519f, -0.08662233f, 0.9598702f};
inline constexpr DialogCamera kQuickFlightCessnaCamera{{14.5f, 4.2f, 15.0f}, {-10.0f, -2.0f, -8.0f}};
// The still's QuickFlight selection: Scattered at sunset.
inline constexpr std::size_t kQuickFlightStillPreset = 1;
// The rendering and data I/O stills' time of day, and the GIF's once the
// QuickFlight window has closed.
inline constexpr float kRenderingDataIoHour = 15.6f;
inline constexpr float kQuickFlightClosedHour = 16.4f;

ShownFlight quickflight_cessna_flight();

// The scene store: the outside view, the propeller drawn as a disc.
DatarefMap quickflight_cessna_datarefs();

// The hour of a time-of-day preset (taken modulo 4): 9.5, 17.5, 19.2, 22.0.
float quickflight_preset_hour(std::size_t preset);

// Frame i of the QuickFlight GIF: frames 0–15 the window open on preset
// k = min(i div 4, 3) (both indexes) at that preset's hour, 16–23 the window
// closed at 16.4 h with the data output rows and the gauge row back.
struct QuickFlightFrame {
    bool quickflight = false;
    std::size_t preset = 0;
    float hour = 0.0f;
    bool flight_rows = false;
    Vec3 position;
};
QuickFlightFrame quickflight_frame(int i, float f);
void apply_quickflight_frame(App& app, const QuickFlightFrame& frame);

}  // namespace corvane
