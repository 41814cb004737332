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

ShownFlight v88_flight() {
    return ShownFlight{.position = kV88Position,
                       .velocity_mps = Vec3{-68.0f, 10.0f, -118.0f},
                       .heading_deg = 212.0f,
                       .pitch_deg = 6.2f,
                       .roll_deg = -10.4f,
                       .mach = 0.42f,
                       .g_load = 1.04f,
                       .n1_pct = 92.6f};
}

V88Ui v88_ui(int i) {
    V88Ui ui;
    ui.main_menu = i < kLauncherFirstFrame;
    ui.launcher = i >= kLauncherFirstFrame && i < kSettingsFirstFrame;
    ui.settings = i >= kSettingsFirstFrame && i < kFlightFirstFrame;
    ui.settings_tab = i < kDataOutputFirstFrame ? kSettingsTabGraphics : kSettingsTabDataOutput;
    ui.flight_rows = i >= kFlightFirstFrame;
    return ui;
}

void apply_v88_ui(App& app, const V88Ui& ui) {
    // The main menu is an area of the pass, not a window of its table.
    app.show_main_menu = ui.main_menu;
    set_window_shown(app, showcase_window::kLauncher, ui.launcher);
    set_window_shown(app, showcase_window::kSettings, ui.settings);
    app.settings.settings_tab = ui.settings_tab;
    show_flight_rows(app, ui.flight_rows);
}

V88Frame v88_gif_frame(int i, float f) {
    return V88Frame{.ui = v88_ui(i), .position = kV88Position + f * kClimbPerGifM,
                    .hour = kGifFirstHour + kGifHourSpan * f};
}

Result<void> run_showcase_v88(CaptureRun& run) {
    App& app = run.app;
    hide_start_ui(app);
    load_renamed_aircraft(run, kShowcase747Path, kV88AircraftName,
                          {kV88MainMenuStill, kV88GraphicsStill, kV88DataOutputStill, gif_file(kV88Gif)});
    // Seen from outside; nothing else is ever written to it.
    const DatarefMap store = outside_view_store();
    write_shown_flight(app.flight_model, v88_flight());
    Scene still = dialog_scene(kV88Position, kV88Rotation, kV88Camera, store);

    app.show_main_menu = true;
    set_window_shown(app, showcase_window::kSettings, false);
    still.hour = kV88MainMenuHour;
    if (auto r = run.ui_still(kV88MainMenuStill, still); !r) return r;

    app.show_main_menu = false;
    set_window_shown(app, showcase_window::kSettings, true);
    app.settings.settings_tab = kSettingsTabGraphics;
    still.hour = kV88SettingsHour;
    if (auto r = run.ui_still(kV88GraphicsStill, still); !r) return r;

    app.settings.settings_tab = kSettingsTabDataOutput;
    if (auto r = run.ui_still(kV88DataOutputStill, still); !r) return r;

    set_window_shown(app, showcase_window::kSettings, false);
    return run.gif(kV88Gif, kV88GifDelayMs, [&](int i, float f) {
        const V88Frame frame = v88_gif_frame(i, f);
        apply_v88_ui(app, frame.ui);
        app.flight_model.position = frame.position;
        Scene scene = dialog_scene(frame.position, kV88Rotation, kV88Camera, store);
        scene.hour = frame.hour;
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
