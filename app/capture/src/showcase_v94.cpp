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

constexpr int kV94FramesPerPage = 6;
constexpr int kIdentBit = 2;  // IDENT while this bit of i is clear
constexpr float kV94GifPitchDeg = 2.8f;

constexpr SeatGifFlight kAutopilotGifFlight{
    .start = kAutopilotCockpitPosition,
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
    .pitch_deg = kV94GifPitchDeg,
};

}  // namespace

AutopilotFrame autopilot_frame(int i, float f) {
    return AutopilotFrame{seat_gif_frame(kAutopilotGifFlight, f), gif_page(i, kV94FramesPerPage), (i & kIdentBit) == 0};
}

DatarefMap autopilot_still_datarefs(const AutopilotCockpitStill& still) {
    return showcase_panel_datarefs_twin_autopilot(still.flight, still.page, still.squawk, still.ident);
}

DatarefMap autopilot_gif_datarefs(const AutopilotFrame& frame) {
    return showcase_panel_datarefs_twin_autopilot(frame.seat.flight, frame.page, kAutopilotGifSquawk, frame.ident);
}

Result<void> run_showcase_v94(CaptureRun& run) {
    apply_garmin_ui_state(run.app);
    const SeatPose pose{kAutopilotCockpitPosition, pose_rotation(kAutopilotCockpitPose)};

    const auto king_air = load_aircraft_for(run, kShowcaseKingAir, shot_files(kAutopilotKingAirStills, kAutopilotGif),
                                            {.on_miss = AircraftMiss::KeepsModel, .shown_name = kKingAirDisplayName});
    const Vec3 king_air_eye = eye_offset_or(king_air, kKingAirDefaultEyeOffset);

    for (const AutopilotCockpitStill& still : kAutopilotKingAirStills) {
        const DatarefMap panel = autopilot_still_datarefs(still);
        if (auto r = run.still(still.file, seat_scene(pose, king_air_eye, kAutopilotKingAirView, still.hour, panel));
            !r)
            return r;
    }

    DatarefMap panel;  // the frame's store, alive while the frame renders
    auto done = run.gif(kAutopilotGif, kAutopilotGifDelayMs, [&](int i, float f) {
        const AutopilotFrame frame = autopilot_frame(i, f);
        set_ui_flight_values(run.app, frame.seat, kAutopilotUiValues);
        panel = autopilot_gif_datarefs(frame);
        return GifFrame{seat_scene(frame.seat.pose, king_air_eye, kAutopilotKingAirView, kAutopilotGifHour, panel),
                        GifFrameKind::WithUi};
    });
    if (!done) return done;

    const auto jumbo =
        load_aircraft_for(run, kShowcase747Path, {kGlassJumboStill.file}, {.on_miss = AircraftMiss::EndsMode});
    if (!jumbo) return {};
    const DatarefMap jumbo_panel = autopilot_still_datarefs(kGlassJumboStill);
    return run.still(kGlassJumboStill.file,
                     seat_scene(pose, jumbo->eye_offset, kGlassJumboView, kGlassJumboStill.hour, jumbo_panel));
}

}  // namespace corvane
