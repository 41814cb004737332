#pragma once
// Windsocks: one orange sock per pole, pointing downwind, stretching and
// lifting with the wind speed. The airport world records the pole feet in
// `Renderer::windsock_positions`; Renderer::set_windsocks builds the socks
// for a wind from build_windsocks.
//
// Each sock is a tapered box (0.68 m wide at the pole, 0.4 m at the tip) of
// MeshBuilder::push_walls over the outline
//   P0 = P + 0.34 l, P1 = P + Ls d + 0.2 l, P2 = P + Ls d − 0.2 l, P3 = P − 0.34 l
// in x and z, with d the downwind unit vector and l = (d.z, −d.x); P0 and P3
// at 4.35 m above the pole foot, the tip sagging by D below that; walls Hs
// high. The tip side is shorter than the 0.5 m wall minimum, so the sock is
// open there. 16 vertices and 24 indices per sock.
#include <span>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

inline constexpr Rgba kWindsockColor{0.98f, 0.38f, 0.06f, 1.0f};
inline constexpr float kWindsockMountM = 4.35f;  // sock foot above the pole foot
// Speed at which a sock is fully stretched, m/s.
inline constexpr float kWindsockFullSpeedMps = 7.5f;

// The sock's shape for a wind speed.
struct WindsockShape {
    float extension = 0.0f;  // e = clamp(S / 7.5, 0.15, 1); a speed that is not a number gives 0.15
    float length_m = 0.0f;   // Ls = (0.55 + 0.45 e) × 2.6: 1.6055 .. 2.6 m
    float droop_m = 0.0f;    // D = 1.1 (1 − e): tip below the sock's foot, 0.935 .. 0 m
    float height_m = 0.0f;   // Hs = 0.52 max(e, 0.45): 0.234 .. 0.52 m
};
WindsockShape windsock_shape(float speed_mps);

// The socks at the pole feet `positions` (x, ground height, z) for a wind
// from `from_deg` degrees (0 north, 90 east) at `speed_mps`. A direction
// that is not a number leaves every sock folded onto its pole. Pure.
MeshBuilder build_windsocks(std::span<const Vec3> positions, float from_deg, float speed_mps);

}  // namespace corvane
