#pragma once
// Showcase v52 (`run_showcase_v52`, capture_scripts.hpp): four files, no
// flight model (every pose is written here).
//  1. "ksea_runway_16l_numbers.png": the painted numbers at the first
//     runway's threshold;
//  2. "ksea_night_city_overview.png": the airport and the roads' car lights
//     at night from 260 m up;
//  3. "seattle_night_highway_traffic.gif", 85 ms: flying over the roads at
//     night, the car lights moving;
//  4. "cl415_puget_sound_spray.gif", 90 ms: the CL-415 taking off from the
//     water at sea level in a cloud of spray.
// Shots 1 to 3 load no aircraft and share one store with nothing in it;
// the CL-415 has its own. A missing or unreadable CL-415 skips shot 4.
// The frame functions below are pure.
#include <optional>
#include <span>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// The sea in the local frame: 1.2 m above sea level, whose y = 0 is the
// field elevation (m).
float puget_water_level_m(float field_elevation_m);

// -- Shots 1 to 3 ---------------------------------------------------------------
// 20 m before the threshold and 26 m up, looking 120 m down the runway;
// the PAPI.
Scene runway_numbers_still(const RunwayFrame& runway, const SceneWorld& world);
// A fixed eye 260 m up; PAPI, approach lights (flasher 0.25 s) and the car
// lights along `roads` (time 0.5 s).
Scene night_city_still(const RunwayFrame& runway, const SceneWorld& world, std::span<const RoadSegment> roads);
// The eye gliding from (1240, 145, −950) to (1180, 145, −430), the target
// from (980, 10, 480) to (980, 10, 960); the lights as in the still, the
// flasher at 2 · F s and the cars at 4.5 · F s.
Scene night_highway_scene(const RunwayFrame& runway, const SceneWorld& world, std::span<const RoadSegment> roads,
                          float f);

// -- Shot 4 --------------------------------------------------------------------
// Both propellers drawn as discs.
void set_water_spray_values(DatarefMap& store);
struct WaterSpray {
    Vec3 hull;        // 0.8 m above sea level under the aircraft
    Vec3 direction;   // of motion
    float speed_mps;
};
struct WaterSprayFrame {
    Scene scene;
    float pitch_rad;                // 0.04, rising from F = 0.55
    std::optional<WaterSpray> spray;  // emit_water_spray first, while F < 0.7
};
// A 420 m run along Ry(0.15)'s nose from (−4600, water, −800), lifting off
// from F = 0.62; the camera ahead and right.
WaterSprayFrame water_spray_frame(float water_level_m, float f);

}  // namespace corvane
