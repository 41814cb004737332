// The v98 showcase: the King Air C90B, the Cessna 172SP and the Baron 58
// from the pilot's seat in flight, the map pages showing the live route,
// then a GIF of the Baron's cockpit in a climbing turn. No UI is drawn.
// Each aircraft guards its own shots (the Baron: its still and the GIF), so
// no shot is ever drawn with an earlier aircraft's model.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr int kV98FramesPerPage = 6;
constexpr float kV98GifRpm0 = 2350.0f;
constexpr float kV98GifRpmGain = 180.0f;
constexpr float kV98GifPitchDeg = 2.5f;

constexpr SeatGifFlight kMovingMapGifFlight{
    .start = kMovingMapPosition,
    .travel = {140.0f, 30.0f, -260.0f},
    .yaw0_rad = 0.42f,
    .yaw_gain_rad = -0.18f,
    .roll_amp_deg = 32.0f,
    .roll_offset_deg = 16.0f,
    .heading0_deg = 182.0f,
    .heading_gain_deg = 38.0f,
    .airspeed0_kt = 128.0f,
    .airspeed_gain_kt = 48.0f,
    .altitude0_ft = 2200.0f,
    .altitude_gain_ft = 400.0f,
    .pitch_deg = kV98GifPitchDeg,
};

}  // namespace

GarminGifFrame moving_map_frame(int i, float f) {
    return GarminGifFrame{seat_gif_frame(kMovingMapGifFlight, f), kV98GifRpm0 + kV98GifRpmGain * f,
                          gif_page(i, kV98FramesPerPage)};
}

DatarefMap moving_map_datarefs(const PanelFlight& flight, float engine_rpm, std::int8_t page) {
    return showcase_panel_datarefs_twin(flight, engine_rpm, page);
}

Result<void> run_showcase_v98(CaptureRun& run) {
    const GuardedCockpitSet set{.stills = kMovingMapStills,
                                .pose = {kMovingMapPosition, pose_rotation(kMovingMapPose)},
                                .gif_aircraft = kShowcaseBaron,
                                .gif = kMovingMapGif,
                                .gif_delay_ms = kMovingMapGifDelayMs,
                                .gif_frame = moving_map_frame,
                                .store = moving_map_datarefs};
    return run_guarded_cockpit_set(run, set);
}

}  // namespace corvane
