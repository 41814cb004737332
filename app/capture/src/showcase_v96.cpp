// The v96 showcase: the Cessna 172SP's 3D cockpit from the pilot's seat,
// once close up on the gauges and once the whole panel, a close-up GIF of
// the gauges through a climbing turn with the engine speeding up, and the
// King Air C90B's cockpit. No UI is drawn. Without the Cessna the first
// three files are made all the same (no model, the default eye point);
// without the King Air its still is skipped.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr int kV96FramesPerPage = 6;
constexpr float kGifRpm0 = 1750.0f;
constexpr float kGifRpmGain = 800.0f;
constexpr float kV96GifPitchDeg = 3.0f;

constexpr SeatGifFlight kCessnaGaugesGifFlight{
    .start = kCessnaGaugesPosition,
    .travel = {120.0f, 25.0f, -220.0f},
    .yaw0_rad = 0.42f,
    .yaw_gain_rad = -0.2f,
    .roll_amp_deg = 36.0f,
    .roll_offset_deg = 18.0f,
    .heading0_deg = 200.0f,
    .heading_gain_deg = 42.0f,
    .airspeed0_kt = 62.0f,
    .airspeed_gain_kt = 66.0f,
    .altitude0_ft = 1800.0f,
    .altitude_gain_ft = 250.0f,
    .pitch_deg = kV96GifPitchDeg,
};

}  // namespace

DatarefMap cessna_gauges_still_datarefs(const GarminStill& still) {
    DatarefMap store = showcase_panel_datarefs_single(still.flight, still.engine_rpm, still.page);
    if (still.aircraft == kShowcaseKingAir) {
        store.set(showcase_ref::kPropDisc[1], 1.0f);
        store.set("sim/cockpit/radios/transponder_id", 1.0f);
    }
    return store;
}

GarminGifFrame cessna_gauges_frame(int i, float f) {
    return GarminGifFrame{seat_gif_frame(kCessnaGaugesGifFlight, f), kGifRpm0 + kGifRpmGain * f,
                          gif_page(i, kV96FramesPerPage)};
}

DatarefMap cessna_gauges_gif_datarefs(const GarminGifFrame& frame) {
    return showcase_panel_datarefs_single(frame.seat.flight, frame.engine_rpm, frame.page);
}

Result<void> run_showcase_v96(CaptureRun& run) {
    const SeatPose pose{kCessnaGaugesPosition, pose_rotation(kCessnaGaugesPose)};

    const auto cessna = load_aircraft_for(run, kShowcaseCessna172, shot_files(kCessnaGaugesStills, kCessnaGaugesGif),
                                          {.on_miss = AircraftMiss::KeepsModel});
    const Vec3 cessna_eye = eye_offset_or(cessna, kCessna172DefaultEyeOffset);

    // Both stills show one store; only the camera differs.
    const DatarefMap stills_panel = cessna_gauges_still_datarefs(kCessnaGaugesStills[0]);
    for (const GarminStill& still : kCessnaGaugesStills)
        if (auto r = run.still(still.file, seat_scene(pose, cessna_eye, still.view, still.hour, stills_panel)); !r)
            return r;

    DatarefMap panel;  // the frame's store, alive while the frame renders
    auto done = run.gif(kCessnaGaugesGif, kCessnaGaugesGifDelayMs, [&](int i, float f) {
        const GarminGifFrame frame = cessna_gauges_frame(i, f);
        panel = cessna_gauges_gif_datarefs(frame);
        return GifFrame{seat_scene(frame.seat.pose, cessna_eye, kCessnaGaugesGifView, kCessnaGaugesHour, panel),
                        GifFrameKind::Plain};
    });
    if (!done) return done;

    const auto king_air =
        load_aircraft_for(run, kShowcaseKingAir, {kCleanKingAirStill.file}, {.on_miss = AircraftMiss::EndsMode});
    if (!king_air) return {};
    const DatarefMap king_air_panel = cessna_gauges_still_datarefs(kCleanKingAirStill);
    return run.still(kCleanKingAirStill.file,
                     seat_scene(pose, king_air->eye_offset, kCleanKingAirStill.view, kCleanKingAirStill.hour,
                                king_air_panel));
}

}  // namespace corvane
