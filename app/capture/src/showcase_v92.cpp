// The v92 showcase: the Cessna 172SP's 3D cockpit from the pilot's seat with
// its GNS by day and at night, a GIF of the same cockpit in a climbing,
// banking turn with the UI's data output rows over it while the GNS steps
// through four pages, and the Baron 58's cockpit on the flight plan page.
// Without the Cessna the first three files are made all the same (no model,
// the default eye point); without the Baron its still is skipped.
#include <string>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr int kFramesPerPage = 6;
constexpr int kCom1Cycle = 12;
constexpr int kCom1AlternateFrom = 6;  // within each twelve
constexpr int kHsiNav1From = 8;        // within each twelve
constexpr float kGifPitchDeg = 2.8f;

constexpr SeatGifFlight kV92GifFlight{
    .start = kV92Position,
    .travel = {140.0f, 25.0f, -240.0f},
    .yaw0_rad = 0.42f,
    .yaw_gain_rad = -0.28f,
    .roll_amp_deg = 24.0f,
    .roll_offset_deg = 14.0f,
    .heading0_deg = 200.0f,
    .heading_gain_deg = 55.0f,
    .airspeed0_kt = 112.0f,
    .airspeed_gain_kt = 8.0f,
    .altitude0_ft = 1800.0f,
    .altitude_gain_ft = 180.0f,
    .pitch_deg = kGifPitchDeg,
};

}  // namespace

Quat v92_rotation() { return yaw_roll_pitch(0.42f, -0.14f, 0.04f); }

V92Frame v92_gif_frame(int i, float f) {
    const int k = i % kCom1Cycle;
    return V92Frame{seat_gif_frame(kV92GifFlight, f), gif_page(i, kFramesPerPage),
                    k < kCom1AlternateFrom ? kV92Com1 : kV92Com1Alternate, k < kHsiNav1From};
}

DatarefMap v92_still_datarefs(const V92Still& still) {
    return showcase_panel_datarefs(still.flight, still.page, kV92Com1, true);
}

DatarefMap v92_gif_datarefs(const V92Frame& frame) {
    return showcase_panel_datarefs(frame.seat.flight, frame.page, frame.com1_10khz, frame.hsi_on_gps);
}

Result<void> run_showcase_v92(CaptureRun& run) {
    apply_garmin_ui_state(run.app);
    const SeatPose pose{kV92Position, v92_rotation()};

    const auto cessna = load_aircraft_for(run, kShowcaseCessna172, shot_files(kV92CessnaStills, kV92Gif), {.on_miss = AircraftMiss::KeepsModel});
    if (cessna) run.app.aircraft.name = std::string(kCessna172DisplayName);
    const Vec3 cessna_eye = eye_offset_or(cessna, kCessna172DefaultEyeOffset);

    for (const V92Still& still : kV92CessnaStills) {
        const DatarefMap panel = v92_still_datarefs(still);
        if (auto r = run.still(still.file, seat_scene(pose, cessna_eye, kV92CessnaView, still.hour, panel)); !r)
            return r;
    }

    DatarefMap panel;  // the frame's store, alive while the frame renders
    auto done = run.gif(kV92Gif, kV92GifDelayMs, [&](int i, float f) {
        const V92Frame frame = v92_gif_frame(i, f);
        set_ui_flight_values(run.app, frame.seat, kV92UiValues);
        panel = v92_gif_datarefs(frame);
        return GifFrame{seat_scene(frame.seat.pose, cessna_eye, kV92CessnaView, kV92GifHour, panel),
                        GifFrameKind::WithUi};
    });
    if (!done) return done;

    const auto baron = load_aircraft_for(run, kShowcaseBaron, {kV92BaronStill.file}, {.on_miss = AircraftMiss::EndsMode});
    if (!baron) return {};
    DatarefMap baron_panel = v92_still_datarefs(kV92BaronStill);
    baron_panel.set(showcase_ref::kPropDisc[1], 1.0f);
    return run.still(kV92BaronStill.file,
                     seat_scene(pose, baron->eye_offset, kV92BaronView, kV92BaronStill.hour, baron_panel));
}

}  // namespace corvane
