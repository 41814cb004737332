// The v90 showcase: the QuickFlight setup with its preset tiles, the
// rendering options and the data input and output windows over the Cessna
// in flight, drawn with the grey palette, and a GIF in which the QuickFlight
// selection steps through its four presets, the sky following the time of
// day, before the window closes onto the flight.
#include <algorithm>
#include <array>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v88_v90.hpp"

namespace corvane {

namespace {

constexpr std::array<float, 4> kPresetHours = {9.5f, 17.5f, 19.2f, 22.0f};
constexpr int kFramesPerPreset = 4;
constexpr std::size_t kLastPreset = kPresetHours.size() - 1;
constexpr int kFlightFirstFrame = 16;

constexpr Vec3 kClimbPerGifM{160.0f, 35.0f, -280.0f};

void select_preset(QuickFlightSetup& setup, std::size_t preset) {
    setup.weather_preset = preset;
    setup.time_preset = preset;
}

}  // namespace

ShownFlight v90_flight() {
    return ShownFlight{.position = kV90Position,
                       .velocity_mps = Vec3{-28.0f, 2.5f, -52.0f},
                       .heading_deg = 212.0f,
                       .pitch_deg = 3.8f,
                       .roll_deg = -10.2f,
                       .mach = 0.17f,
                       .g_load = 1.04f,
                       .n1_pct = 84.0f};
}

DatarefMap v90_datarefs() {
    DatarefMap store = outside_view_store();
    store.set(showcase_ref::kPropDisc[0], 1.0f);
    return store;
}

float quickflight_preset_hour(std::size_t preset) { return kPresetHours[preset % kPresetHours.size()]; }

V90Frame v90_gif_frame(int i, float f) {
    V90Frame frame;
    frame.quickflight = i < kFlightFirstFrame;
    frame.preset = std::min(static_cast<std::size_t>(i / kFramesPerPreset), kLastPreset);
    frame.hour = frame.quickflight ? quickflight_preset_hour(frame.preset) : kV90FlightHour;
    frame.flight_rows = !frame.quickflight;
    frame.position = kV90Position + f * kClimbPerGifM;
    return frame;
}

void apply_v90_frame(App& app, const V90Frame& frame) {
    set_window_shown(app, showcase_window::kQuickFlight, frame.quickflight);
    select_preset(app.quickflight, frame.preset);
    show_flight_rows(app, frame.flight_rows);
}

Result<void> run_showcase_v90(CaptureRun& run) {
    App& app = run.app;
    app.dark_palette = true;
    hide_start_ui(app);
    load_renamed_aircraft(run, kShowcaseCessnaPath, kV90AircraftName,
                          {kV90QuickFlightStill, kV90RenderingStill, kV90DataIoStill, gif_file(kV90Gif)});
    const DatarefMap store = v90_datarefs();
    write_shown_flight(app.flight_model, v90_flight());
    Scene still = dialog_scene(kV90Position, kV90Rotation, kV90Camera, store);

    set_window_shown(app, showcase_window::kQuickFlight, true);
    select_preset(app.quickflight, kV90StillPreset);
    still.hour = quickflight_preset_hour(app.quickflight.time_preset);
    if (auto r = run.ui_still(kV90QuickFlightStill, still); !r) return r;

    set_window_shown(app, showcase_window::kQuickFlight, false);
    set_window_shown(app, showcase_window::kRenderingZp10, true);
    still.hour = kV90DialogHour;
    if (auto r = run.ui_still(kV90RenderingStill, still); !r) return r;

    set_window_shown(app, showcase_window::kRenderingZp10, false);
    set_window_shown(app, showcase_window::kDataIo, true);
    app.show_data_output_rows = true;
    if (auto r = run.ui_still(kV90DataIoStill, still); !r) return r;

    set_window_shown(app, showcase_window::kDataIo, false);
    return run.gif(kV90Gif, kV90GifDelayMs, [&](int i, float f) {
        const V90Frame frame = v90_gif_frame(i, f);
        apply_v90_frame(app, frame);
        app.flight_model.position = frame.position;
        Scene scene = dialog_scene(frame.position, kV90Rotation, kV90Camera, store);
        scene.hour = frame.hour;
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
