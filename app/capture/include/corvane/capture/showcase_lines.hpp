#pragma once
// Overlay line effects of the scripted showcase scenes, drawn by the capture
// scripts only: offshore platform lights, glider winch cable, helicopter
// sling, lightning bolt, recorded flight path ribbon, ILS gates, refuelling
// hose and drogue, wake vortices, a thermal column and blade-element force
// vectors.
//
// Every builder only appends to the caller's line list and keeps no state;
// animation comes from the time or seed the caller passes per frame. Points
// are in the local frame (metres, y up, −z north); an aircraft rotation q
// turns body axes into world axes (right +x, up +y, back +z, forward −z).
// Each builder appends a fixed number of segments (given below) whatever its
// numbers are, NaN and infinities included.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// One point of a flight path ribbon: the centre `position` and `side`, the
// half-width vector to one edge (the other edge is at position − side).
struct RibbonPoint {
    Vec3 position;
    Vec3 side;
};

// Green deck-edge crosses of the platform's helideck (larger at night,
// outside 7.5 ≤ hour ≤ 17.5) and the red light on its derrick: 42 segments.
void push_oil_rig_lights(std::vector<DebugLine>& lines, float hour);

// A sagging cable of 18 segments from `cursor` to `target`; `cursor` ends
// at the target. Nothing, and `cursor` unchanged, when they are under 2 m
// apart.
void push_winch_cable(std::vector<DebugLine>& lines, Vec3& cursor, const Vec3& target);

// A cable from the hook down to the load and four slings from an apex above
// the load to its corners: 5 segments.
void push_sling_load(std::vector<DebugLine>& lines, const Vec3& hook, const Vec3& load);

// A jagged bolt of 14 steps (a main and an offset glow line each) from `top`
// down to `ground_y`, with three forks: 37 segments. The same seed gives the
// same bolt.
void push_lightning_bolt(std::vector<DebugLine>& lines, const Vec3& top, float ground_y, std::uint32_t seed);

// The first `count` points of `points` (never more than it holds) as a
// ribbon: centre line, two edges and a rung per step, 4 (n − 1) segments,
// none for fewer than two points.
void push_flight_path_ribbon(std::vector<DebugLine>& lines, std::span<const RibbonPoint> points, std::size_t count);

// `count` rectangular gates on a 3° path, 220 m apart, standing out from
// `threshold` against the horizontal part of `approach_dir`: 5 segments each,
// none when that direction has no horizontal part or is not finite. Their
// centres lie on the glide path: ils_glide_path_height_m over the threshold
// at their distance before it.
inline constexpr float kIlsGateSpacingM = 220.0f;
inline constexpr float kIlsGlideSlopeTan = 0.0524078f;     // tan 3°
inline constexpr float kIlsGateCrossingHeightM = 14.0f;   // over the threshold
constexpr float ils_glide_path_height_m(float before_threshold_m) {
    return kIlsGateCrossingHeightM + kIlsGlideSlopeTan * before_threshold_m;
}
void push_ils_gates(std::vector<DebugLine>& lines, const Vec3& threshold, const Vec3& approach_dir,
                    std::size_t count);

// The tanker's trailing hose (12 segments) and its drogue (8 spokes and 8 rim
// segments) behind and below the tanker at `position` with rotation `q`.
void push_refueling_hose(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q);

// Two spiralling wake trails of 36 segments from the wingtips (at least 3 m
// out), sinking and widening over `trail_length_m` behind the aircraft.
void push_wingtip_vortices(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q, float wingspan_m,
                           float trail_length_m, float t_s);

// Six rising rings (18 segments each) and two spirals (28 each) of a thermal
// of `height_m` and `radius_m` over `base`: 164 segments.
void push_thermal_column(std::vector<DebugLine>& lines, const Vec3& base, float height_m, float radius_m, float t_s);

// The span line, lift (elliptic over the span) and drag (growing to the tips)
// at ten stations per wing, and four tail lift lines: 45 segments.
void push_blade_element_vectors(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q,
                                float wingspan_m, float lift_scale, float drag_scale);

}  // namespace corvane
