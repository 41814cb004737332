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

// Takes three stills and a GIF of the Cessna, setting the UI state for each shot.
// quickflight_frame works out a frame from its index and progress alone, apply_quickflight_frame
// puts that state into the App, and run_showcase_v90 joins them. The index picks the preset and
// whether the window is open, while f moves the aircraft. The stills run first, and the window of
// one is closed before the next opens its own.
constexpr std::array<float, 4> kPresetHours = {9.5f, 17.5f, 19.2f, 22.0f};
constexpr int kFramesPerPreset = 4;
constexpr std::size_t kLastPreset = kPresetHours.size() - 1;
// Four presets of four frames each fill frames 0 to 15, so this has to stay equal to the preset
// count times kFramesPerPreset.
constexpr int kV90FlightFirstFrame = 16;

constexpr Vec3 kV90ClimbPerGifM{160.0f, 35.0f, -280.0f};

void select_preset(QuickFlightSetup& setup, std::size_t preset) {
    setup.weather_preset = preset;
    setup.time_preset = preset;
}

}  // namespace

ShownFlight quickflight_cessna_flight() {
    return ShownFlight{.position = kQuickFlightCessnaPosition,
                       .velocity_mps = Vec3{-28.0f, 2.5f, -52.0f},
                       .heading_deg = 212.0f,
                       .pitch_deg = 3.8f,
                       .roll_deg = -10.2f,
                       .mach = 0.17f,
                       .g_load = 1.04f,
                       .n1_pct = 84.0f};
}

DatarefMap quickflight_cessna_datarefs() {
    DatarefMap store = outside_view_store();
    store.set(showcase_ref::kPropDisc[0], 1.0f);
    return store;
}

// An index past the end wraps round: preset 5 gives the hour of preset 1, 17.5.
float quickflight_preset_hour(std::size_t preset) { return kPresetHours[preset % kPresetHours.size()]; }

QuickFlightFrame quickflight_frame(int i, float f) {
    QuickFlightFrame frame;
    frame.quickflight = i < kV90FlightFirstFrame;
    // Frame 9 gives 9 / 4 = 2, hour 19.2. From frame 16 on the quotient reaches 4, and the clamp
    // holds the last preset while the window is closed.
    frame.preset = std::min(static_cast<std::size_t>(i / kFramesPerPreset), kLastPreset);
    frame.hour = frame.quickflight ? quickflight_preset_hour(frame.preset) : kQuickFlightClosedHour;
    frame.flight_rows = !frame.quickflight;
    frame.position = kQuickFlightCessnaPosition + f * kV90ClimbPerGifM;
    return frame;
}

void apply_quickflight_frame(App& app, const QuickFlightFrame& frame) {
    set_window_shown(app, showcase_window::kQuickFlight, frame.quickflight);
    select_preset(app.quickflight, frame.preset);
    show_flight_rows(app, frame.flight_rows);
}

Result<void> run_showcase_v90(CaptureRun& run) {
    App& app = run.app;
    app.dark_palette = true;
    hide_start_ui(app);
    load_renamed_aircraft(
        run, kShowcaseCessnaPath, kQuickFlightCessnaName,
        {kQuickFlightSetupStill, kRenderingOptionsStill, kDataInputOutputStill, gif_file(kQuickFlightToCockpitGif)});
    const DatarefMap store = quickflight_cessna_datarefs();
    write_shown_flight(app.flight_model, quickflight_cessna_flight());
    Scene still = dialog_scene(kQuickFlightCessnaPosition, kQuickFlightCessnaRotation, kQuickFlightCessnaCamera, store);

    set_window_shown(app, showcase_window::kQuickFlight, true);
    select_preset(app.quickflight, kQuickFlightStillPreset);
    // Read back from the setup, so the sky agrees with the time preset that is selected.
    still.hour = quickflight_preset_hour(app.quickflight.time_preset);
    if (auto r = run.ui_still(kQuickFlightSetupStill, still); !r) return r;

    set_window_shown(app, showcase_window::kQuickFlight, false);
    set_window_shown(app, showcase_window::kRenderingZp10, true);
    still.hour = kRenderingDataIoHour;
    if (auto r = run.ui_still(kRenderingOptionsStill, still); !r) return r;

    set_window_shown(app, showcase_window::kRenderingZp10, false);
    set_window_shown(app, showcase_window::kDataIo, true);
    // Turns on the data rows without touching the gauge row; GIF frames with the QuickFlight
    // window open switch both off.
    app.show_data_output_rows = true;
    if (auto r = run.ui_still(kDataInputOutputStill, still); !r) return r;

    set_window_shown(app, showcase_window::kDataIo, false);
    return run.gif(kQuickFlightToCockpitGif, kQuickFlightToCockpitGifDelayMs, [&](int i, float f) {
        const QuickFlightFrame frame = quickflight_frame(i, f);
        apply_quickflight_frame(app, frame);
        // Only the position moves here; the other flight values stay as written before the stills.
        app.flight_model.position = frame.position;
        Scene scene = dialog_scene(frame.position, kQuickFlightCessnaRotation, kQuickFlightCessnaCamera, store);
        scene.hour = frame.hour;
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
