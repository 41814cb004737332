#pragma once
// Point lights, beams and precipitation of the world drawn as overlay line
// segments: the light-star primitives, rain and snow streaks, the airport
// beacon sweep with its obstruction lights, the carrier's deck lights, the
// moving car and street lights along scenery roads, and the runway lights
// (approach light system with its sequenced flasher, PAPI, edge, centreline,
// threshold and end lights, taxi-edge blue lights).
//
// Every builder only appends to the caller's line list (it never reads or
// removes earlier entries) and keeps no state: lights blink and move only
// through the running time `t_s` the caller passes. Positions are in the
// local frame (metres, y up, −z north). Arithmetic is 32-bit float.
//
// Day windows (inclusive), hour being the weather's time of day:
//   7.5 .. 17.5  approach lights and the carrier's night rows are off
//   7.2 .. 17.8  beacon sweep and road lights are off
//   7.0 .. 18.0  runway night lights are off (the PAPI stays on)
// A NaN hour counts as night; a NaN or infinite eye or time never crashes a
// builder and never makes it append more than its fixed bound.
#include <span>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

struct SceneWorld;

// True inside the beacon's day window (7.2 ≤ hour ≤ 17.8): no beacon sweep,
// no beacon glow, no road lights. A NaN hour is night.
bool is_beacon_daytime(float hour);

// ---------------------------------------------------------------------------
// Light stars
// ---------------------------------------------------------------------------

// Three axis-parallel segments of half-length `half_size_m` crossing at `p`
// (along x, then y, then z), all in `color`. The frame draws such a triple as
// one glow.
void push_light_star(std::vector<DebugLine>& lines, const Vec3& p, float half_size_m, const Rgba& color);

// A light star sized by its distance d from `eye`: half-size
// base_size_m × clamp(d / 180, 0.14, 1), plus two diagonals in the x-y plane
// (5 segments).
void push_light_star_scaled(const Vec3& eye, std::vector<DebugLine>& lines, const Vec3& p, float base_size_m,
                            const Rgba& color);

// ---------------------------------------------------------------------------
// Live-frame effects
// ---------------------------------------------------------------------------

// Rain (air_temp_c ≥ 1) or snow streaks in a 44 × 24 × 44 m box centred on
// the eye: nothing below precipitation 0.08, else floor(min(p, 1) × 180)
// streaks. Rain slants against `forward` (the aircraft's unit forward vector,
// or zero); the heights cycle with `t_s`.
void push_rain_streaks(std::vector<DebugLine>& lines, const Vec3& eye, const Vec3& forward, float precipitation,
                       float air_temp_c, float t_s);

// Rotating white/green beams (one turn every 5 s, 11 segments each) over the
// first four light beacons of `world` raised by 22 m, or over (260, 26, 0)
// when it has none, and the blinking red obstruction lights; night only.
void push_beacon_sweep(std::vector<DebugLine>& lines, const SceneWorld& world, float hour, float t_s);

// The carrier's datum lights and glide-slope ball (red when the eye is well
// below the 3.5° path) at any hour; at night also the deck edge, centre and
// drop lights. 21 segments by day, 189 at night. The carrier floats with its
// waterline at local height `sea_level_y_m`, the scene's −field_elevation_m.
void push_carrier_lights(std::vector<DebugLine>& lines, const Vec3& eye, float hour, float sea_level_y_m);

// At night, for every road segment whose midpoint is within 4500 m of the
// eye: a street lamp and two cars (one each way, on the right-hand side) with
// head and tail lights, five stars (15 segments) per segment.
void push_road_lights(std::vector<DebugLine>& lines, std::span<const RoadSegment> segments, const Vec3& eye,
                      float hour, float t_s);

// ---------------------------------------------------------------------------
// Runway lights
// ---------------------------------------------------------------------------

// At night, the approach light system of the first two runways of `world`:
// threshold bar, 24 bars 30 m apart with side rows and a wide bar, and the
// sequenced flasher running in from bar 24 to bar 1 twice a second. Light
// sizes grow with the distance from `eye`. 208 lights per runway plus up to
// three flasher lights, three segments each.
void push_approach_lights(std::vector<DebugLine>& lines, const SceneWorld& world, const Vec3& eye, float hour,
                          float t_s);

// The four PAPI units of every runway, white or red by the eye's angle above
// the unit nearest the runway; at night also the edge, centreline, threshold,
// end and approach-row lights of every runway and, after them, at most 260
// blue lights along the pavement outlines (one at least every 38 m).
void push_papi_lights(std::vector<DebugLine>& lines, const SceneWorld& world, const Vec3& eye, float hour);

}  // namespace corvane
