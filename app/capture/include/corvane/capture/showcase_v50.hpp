#pragma once
// Showcase v50 (`run_showcase_v50`, capture_scripts.hpp): four files with
// three aircraft, each shot with a fresh store of its own.
//  1. "ksea_runway_skidmarks_approach.png": the threshold markings and the
//     PAPI from a low approach, before any aircraft is loaded;
//  2. "torvik_full_glass_fmc_live.png": the 737's glass cockpit climbing
//     through 12000 ft with its route map (the aircraft at its placed pose);
//  3. "b747_wingflex_sunset_climb.gif", 90 ms: the 747 taking off at
//     sunset, gear retracting, wings flexing;
//  4. "f4_afterburner_sunset_roll.gif", 85 ms: the F-4 in an aileron roll
//     with both afterburners lit.
// A missing or unreadable aircraft skips only its shot. The frame
// functions below are pure.
#include <span>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

// -- Shot 1 --------------------------------------------------------------------
// 45 m before the threshold and 34 m up, looking 320 m down the runway;
// nothing drawn at the aircraft pose 1800 m down it; the PAPI.
Scene skidmarks_threshold_still(const RunwayFrame& runway, const SceneWorld& world);

// -- Shot 2 --------------------------------------------------------------------
void set_full_glass_values(DatarefMap& store);
PanelRoute full_glass_route();
Scene full_glass_still(const ShowcasePose& placed, const Vec3& eye_offset);

// -- Shot 3 --------------------------------------------------------------------
// The gear of frame F: down until F = 0.35, then up by F ≈ 0.80.
float wingflex_gear_ratio(float f);
// The six legs' gear and tyre rotation (900 · F degrees), then the wing
// flex 1.5 + 5.2 · F degrees.
void set_wingflex_values(DatarefMap& store, float f);
// 580 m along the spot heading, 4.2 m up and climbing from F = 0.15; the
// nose up to at most 0.16 rad, the right wing dipping from F = 0.5; the
// camera ahead and right along the spot pose's axes.
Scene wingflex_climb_scene(const ShowcasePose& spot, float f);

// -- Shot 4 --------------------------------------------------------------------
// One full roll, R = Ry(−0.48) · Rx(0.08) · Rz(2π F), the camera 18 m
// behind the nose and offset by (10, 4.5, 8); an afterburner plume at each
// of `nozzles` (the drawn F-4's; none: a fighter's two).
Scene afterburner_roll_scene(std::span<const Vec3> nozzles, float f);

}  // namespace corvane
