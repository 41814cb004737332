#pragma once
// Showcase v46 (`run_showcase_v46`, capture_scripts.hpp): the Torvik 737 on
// the first runway in four files, one store for all of them:
//  1. "torvik_live_cockpit_takeoff.gif", 95 ms: the takeoff from the
//     captain's seat, live instruments and a moving route map;
//  2. "alsf2_approach_lighting.png": the approach lights and PAPI at night
//     from 820 m before the threshold;
//  3. "alsf2_night_ils_approach.gif", 85 ms: a 3° night approach from the
//     cockpit;
//  4. "ground_services_pushback.gif", 95 ms: the pushback with the service
//     vehicles, which go again after it.
// A missing 737 writes nothing; one that cannot be read stops the mode with
// "parse Torvik b738.acf: <error>". The frame functions below are pure.
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/panel/panel_route.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// -- Shot 1: the takeoff -------------------------------------------------------
// The instrument values of frame F: airspeed 85 → 190 kt, theta 0.5° on
// the roll, then rotating to 14.5° from F = 0.35, the bank from F = 0.55,
// the climb, heading, flight director, both N1 and EGT.
float torvik_takeoff_theta_deg(float f);
float torvik_takeoff_phi_deg(float f);
void set_torvik_takeoff_values(DatarefMap& store, float f);
// The route map of frame F: four fixes and two traffic targets sliding
// down the map, range 20 nm.
PanelRoute torvik_takeoff_route(float f);
// The aircraft rolls 620 m along the runway and climbs with the altitude
// value; R = q0 · Rx(theta) · Rz(−phi); the camera in the captain's seat.
Scene torvik_takeoff_scene(const ShowcasePose& placed, const Vec3& eye_offset, float f);

// -- Shot 2: the approach lights -------------------------------------------------
// 820 m before the threshold and 58 m up, the 737 standing 140 m past it;
// PAPI, then the approach lights with the flasher at 0.22 s.
Scene approach_lighting_still(const RunwayFrame& runway, const SceneWorld& world);

// -- Shot 3: the night ILS approach ----------------------------------------------
struct NightIlsFrame {
    Scene scene;
    float distance_m;  // before the threshold: 920 → 440
    float height_m;    // above it: 14 + distance · tan 3°
};
// The nose 2° down (W = Y · Rx(−2°)) in every frame; PAPI and approach
// lights seen from the aircraft, the flasher at 1.5 · F s.
NightIlsFrame night_ils_frame(const RunwayFrame& runway, const SceneWorld& world, const Vec3& eye_offset, float f);
// Airspeed, attitude, altitude (433 ft + the height), descent and N1 of
// the approach; the takeoff's other values stay.
void set_night_ils_values(DatarefMap& store, float height_m);

// -- Shot 4: the pushback --------------------------------------------------------
// Before the first frame: the six gear legs down.
void set_pushback_gear(DatarefMap& store);
struct PushbackFrame {
    Scene scene;
    GroundServiceState services;  // handed to Renderer::set_ground_services
};
// The aircraft pushed back up to 14 m from F = 0.3; the service vehicles
// around it: fuel truck at the pushback value clamp(1 − 2.2 · F, 0.05, 1),
// the tug, the ground power unit while F < 0.45; a fixed camera ahead and
// to the left.
PushbackFrame pushback_frame(const ShowcasePose& placed, float f);

}  // namespace corvane
