// The v88 showcase: the main menu and the settings window on its Graphics
// and Data Output tabs over the 747 climbing out, and a GIF that walks from
// the main menu through the launcher and the settings into the flight.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v88_v90.hpp"

namespace corvane {

namespace {

// Frames where the walk-through moves on: launcher, settings, the Data
// Output tab, the flight.
constexpr int kLauncherFirstFrame = 5;
constexpr int kSettingsFirstFrame = 10;
constexpr int kDataOutputFirstFrame = 14;
constexpr int kFlightFirstFrame = 18;

constexpr Vec3 kClimbPerGifM{220.0f, 40.0f, -360.0f};
constexpr float kGifFirstHour = 16.2f;
constexpr float kGifHourSpan = 1.1f;

}  // namespace

ShownFlight jumbo_climb_out_flight() {
    return ShownFlight{.position = kJumboClimbOutPosition,
                       .velocity_mps = Vec3{-68.0f, 10.0f, -118.0f},
                       .heading_deg = 212.0f,
                       .pitch_deg = 6.2f,
                       .roll_deg = -10.4f,
                       .mach = 0.42f,
                       .g_load = 1.04f,
                       .n1_pct = 92.6f};
}

WalkThroughUi walk_through_ui(int i) {
    WalkThroughUi ui;
    ui.main_menu = i < kLauncherFirstFrame;
    ui.launcher = i >= kLauncherFirstFrame && i < kSettingsFirstFrame;
    ui.settings = i >= kSettingsFirstFrame && i < kFlightFirstFrame;
    ui.settings_tab = i < kDataOutputFirstFrame ? kSettingsTabGraphics : kSettingsTabDataOutput;
    ui.flight_rows = i >= kFlightFirstFrame;
    return ui;
}

void apply_walk_through_ui(App& app, const WalkThroughUi& ui) {
    // The main menu is an area of the pass, not a window of its table.
    app.show_main_menu = ui.main_menu;
    set_window_shown(app, showcase_window::kLauncher, ui.launcher);
    set_window_shown(app, showcase_window::kSettings, ui.settings);
    app.settings.settings_tab = ui.settings_tab;
    show_flight_rows(app, ui.flight_rows);
}

WalkThroughFrame walk_through_frame(int i, float f) {
    return WalkThroughFrame{.ui = walk_through_ui(i), .position = kJumboClimbOutPosition + f * kClimbPerGifM,
                    .hour = kGifFirstHour + kGifHourSpan * f};
}

Result<void> run_showcase_v88(CaptureRun& run) {
    App& app = run.app;
    hide_start_ui(app);
    load_renamed_aircraft(
        run, kShowcase747Path, kClimbOutJumboName,
        {kMainMenuStill, kSettingsGraphicsStill, kSettingsDataOutputStill, gif_file(kUiWalkThroughGif)});
    // Seen from outside; nothing else is ever written to it.
    const DatarefMap store = outside_view_store();
    write_shown_flight(app.flight_model, jumbo_climb_out_flight());
    Scene still = dialog_scene(kJumboClimbOutPosition, kJumboClimbOutRotation, kJumboClimbOutCamera, store);

    app.show_main_menu = true;
    set_window_shown(app, showcase_window::kSettings, false);
    still.hour = kMainMenuStillHour;
    if (auto r = run.ui_still(kMainMenuStill, still); !r) return r;

    app.show_main_menu = false;
    set_window_shown(app, showcase_window::kSettings, true);
    app.settings.settings_tab = kSettingsTabGraphics;
    still.hour = kSettingsStillsHour;
    if (auto r = run.ui_still(kSettingsGraphicsStill, still); !r) return r;

    app.settings.settings_tab = kSettingsTabDataOutput;
    if (auto r = run.ui_still(kSettingsDataOutputStill, still); !r) return r;

    set_window_shown(app, showcase_window::kSettings, false);
    return run.gif(kUiWalkThroughGif, kUiWalkThroughGifDelayMs, [&](int i, float f) {
        const WalkThroughFrame frame = walk_through_frame(i, f);
        apply_walk_through_ui(app, frame.ui);
        app.flight_model.position = frame.position;
        Scene scene = dialog_scene(frame.position, kJumboClimbOutRotation, kJumboClimbOutCamera, store);
        scene.hour = frame.hour;
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
