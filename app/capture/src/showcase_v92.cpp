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

constexpr SeatGifFlight kGnsPagesGifFlight{
    .start = kGnsPagesPosition,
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

GnsPagesFrame gns_pages_frame(int i, float f) {
    const int k = i % kCom1Cycle;
    return GnsPagesFrame{seat_gif_frame(kGnsPagesGifFlight, f), gif_page(i, kFramesPerPage),
                    k < kCom1AlternateFrom ? kGnsPagesCom1 : kGnsPagesCom1Alternate, k < kHsiNav1From};
}

DatarefMap gns_pages_still_datarefs(const GnsPagesStill& still) {
    return showcase_panel_datarefs(still.flight, still.page, kGnsPagesCom1, true);
}

DatarefMap gns_pages_gif_datarefs(const GnsPagesFrame& frame) {
    return showcase_panel_datarefs(frame.seat.flight, frame.page, frame.com1_10khz, frame.hsi_on_gps);
}

Result<void> run_showcase_v92(CaptureRun& run) {
    apply_garmin_ui_state(run.app);
    const SeatPose pose{kGnsPagesPosition, pose_rotation(kGnsPagesPose)};

    const auto cessna = load_aircraft_for(run, kShowcaseCessna172, shot_files(kGnsPagesCessnaStills, kGnsPagesGif),
                                          {.on_miss = AircraftMiss::KeepsModel, .shown_name = kCessna172DisplayName});
    const Vec3 cessna_eye = eye_offset_or(cessna, kCessna172DefaultEyeOffset);

    for (const GnsPagesStill& still : kGnsPagesCessnaStills) {
        const DatarefMap panel = gns_pages_still_datarefs(still);
        if (auto r = run.still(still.file, seat_scene(pose, cessna_eye, kGnsPagesCessnaView, still.hour, panel)); !r)
            return r;
    }

    DatarefMap panel;  // the frame's store, alive while the frame renders
    auto done = run.gif(kGnsPagesGif, kGnsPagesGifDelayMs, [&](int i, float f) {
        const GnsPagesFrame frame = gns_pages_frame(i, f);
        set_ui_flight_values(run.app, frame.seat, kGnsPagesUiValues);
        panel = gns_pages_gif_datarefs(frame);
        return GifFrame{seat_scene(frame.seat.pose, cessna_eye, kGnsPagesCessnaView, kGnsPagesGifHour, panel),
                        GifFrameKind::WithUi};
    });
    if (!done) return done;

    const auto baron =
        load_aircraft_for(run, kShowcaseBaron, {kGnsPagesBaronStill.file}, {.on_miss = AircraftMiss::EndsMode});
    if (!baron) return {};
    DatarefMap baron_panel = gns_pages_still_datarefs(kGnsPagesBaronStill);
    baron_panel.set(showcase_ref::kPropDisc[1], 1.0f);
    return run.still(kGnsPagesBaronStill.file,
                     seat_scene(pose, baron->eye_offset, kGnsPagesBaronView, kGnsPagesBaronStill.hour, baron_panel));
}

}  // namespace corvane
