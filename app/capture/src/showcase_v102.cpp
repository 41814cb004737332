// The v102 showcase: the 3D cockpits of the Cirrus jet (a still and a GIF
// of a climbing turn while the GNS steps through its pages), the Columbia
// 400 and the Stinson L-5 from the pilot's seat, the map pages showing the
// live route. No UI is drawn. Each aircraft guards its own shots (the
// Cirrus: its still and the GIF).
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr int kV102FramesPerPage = 4;
constexpr float kV102GifPitchDeg = 3.0f;
constexpr float kCirrusRpm = 0.0f;

constexpr SeatGifFlight kCirrusManipulatorsGifFlight{
    .start = kGaCockpitsPosition,
    .travel = {180.0f, 30.0f, -320.0f},
    .yaw0_rad = 0.42f,
    .yaw_gain_rad = -0.16f,
    .roll_amp_deg = 28.0f,
    .roll_offset_deg = 14.0f,
    .heading0_deg = 195.0f,
    .heading_gain_deg = 36.0f,
    .airspeed0_kt = 185.0f,
    .airspeed_gain_kt = 55.0f,
    .altitude0_ft = 4200.0f,
    .altitude_gain_ft = 600.0f,
    .pitch_deg = kV102GifPitchDeg,
};

}  // namespace

GarminGifFrame cirrus_manipulators_frame(int i, float f) {
    return GarminGifFrame{seat_gif_frame(kCirrusManipulatorsGifFlight, f), kCirrusRpm, gif_page(i, kV102FramesPerPage)};
}

DatarefMap ga_cockpits_datarefs(const PanelFlight& flight, float engine_rpm, std::int8_t page) {
    return showcase_panel_datarefs_gns_unit1(flight, engine_rpm, page);
}

Result<void> run_showcase_v102(CaptureRun& run) {
    const GuardedCockpitSet set{.stills = kGaCockpitsStills,
                                .pose = {kGaCockpitsPosition, pose_rotation(kRouteCockpitsPose)},
                                .gif_aircraft = kShowcaseCirrusJet,
                                .gif = kCirrusManipulatorsGif,
                                .gif_delay_ms = kCirrusManipulatorsGifDelayMs,
                                .gif_frame = cirrus_manipulators_frame,
                                .store = ga_cockpits_datarefs};
    return run_guarded_cockpit_set(run, set);
}

}  // namespace corvane
