// The v94 showcase: the King Air C90B's 3D cockpit from the pilot's seat
// with its two GNS units, transponder and autopilot by day and at night, a
// GIF of the same cockpit in a climbing turn with the UI's data output rows
// over it, and the 747-400's glass cockpit. Without the King Air the first
// three files are made all the same (no model, the default eye point);
// without the 747 its still is skipped.
#include <string>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr int kFramesPerPage = 6;
constexpr int kIdentBit = 2;  // IDENT while this bit of i is clear
constexpr float kGifPitchDeg = 2.8f;

constexpr SeatGifFlight kV94GifFlight{
    .start = kV94Position,
    .travel = {180.0f, 35.0f, -320.0f},
    .yaw0_rad = 0.46f,
    .yaw_gain_rad = -0.24f,
    .roll_amp_deg = 22.0f,
    .roll_offset_deg = 12.0f,
    .heading0_deg = 196.0f,
    .heading_gain_deg = 52.0f,
    .airspeed0_kt = 184.0f,
    .airspeed_gain_kt = 10.0f,
    .altitude0_ft = 3200.0f,
    .altitude_gain_ft = 220.0f,
    .pitch_deg = kGifPitchDeg,
};

}  // namespace

Quat v94_rotation() { return yaw_roll_pitch(0.46f, -0.14f, 0.04f); }

V94Frame v94_gif_frame(int i, float f) {
    return V94Frame{seat_gif_frame(kV94GifFlight, f), gif_page(i, kFramesPerPage), (i & kIdentBit) == 0};
}

DatarefMap v94_still_datarefs(const V94Still& still) {
    return showcase_panel_datarefs_twin_autopilot(still.flight, still.page, still.squawk, still.ident);
}

DatarefMap v94_gif_datarefs(const V94Frame& frame) {
    return showcase_panel_datarefs_twin_autopilot(frame.seat.flight, frame.page, kV94GifSquawk, frame.ident);
}

Result<void> run_showcase_v94(CaptureRun& run) {
    apply_garmin_ui_state(run.app);
    const SeatPose pose{kV94Position, v94_rotation()};

    const auto king_air = load_aircraft_for(run, kShowcaseKingAir, shot_files(kV94KingAirStills, kV94Gif), {.on_miss = AircraftMiss::KeepsModel});
    if (king_air) run.app.aircraft.name = std::string(kKingAirDisplayName);
    const Vec3 king_air_eye = eye_offset_or(king_air, kKingAirDefaultEyeOffset);

    for (const V94Still& still : kV94KingAirStills) {
        const DatarefMap panel = v94_still_datarefs(still);
        if (auto r = run.still(still.file, seat_scene(pose, king_air_eye, kV94KingAirView, still.hour, panel)); !r)
            return r;
    }

    DatarefMap panel;  // the frame's store, alive while the frame renders
    auto done = run.gif(kV94Gif, kV94GifDelayMs, [&](int i, float f) {
        const V94Frame frame = v94_gif_frame(i, f);
        set_ui_flight_values(run.app, frame.seat, kV94UiValues);
        panel = v94_gif_datarefs(frame);
        return GifFrame{seat_scene(frame.seat.pose, king_air_eye, kV94KingAirView, kV94GifHour, panel),
                        GifFrameKind::WithUi};
    });
    if (!done) return done;

    const auto jumbo = load_aircraft_for(run, kShowcase747Path, {kV94JumboStill.file}, {.on_miss = AircraftMiss::EndsMode});
    if (!jumbo) return {};
    DatarefMap jumbo_panel = v94_still_datarefs(kV94JumboStill);
    jumbo_panel.set("sim/cockpit2/engine/indicators/N1_percent[2]", kV94JumboN1Pct);
    jumbo_panel.set("sim/cockpit2/engine/indicators/N1_percent[3]", kV94JumboN1Pct);
    return run.still(kV94JumboStill.file,
                     seat_scene(pose, jumbo->eye_offset, kV94JumboView, kV94JumboStill.hour, jumbo_panel));
}

}  // namespace corvane
