#pragma once
// Traffic aircraft: every other aircraft in the scene (AI traffic, online
// pilots, plug-in objects, showcase aircraft) is a shape of boxes with three
// light glows, built from one TrafficPlacement. build_traffic is the pure
// builder; Renderer::set_traffic uploads its mesh as `traffic_mesh` and
// replaces `glow_sprites` with its glows, every frame in the live view.
//
// In the aircraft's own axes (nose −z, y up, x right wing), with s = 1 for a
// large aircraft and 0.3 for a small one, each placement is, in order:
//   fuselage         offset (0, 0, 0)          half (2 s, 2.1 s, 18 s)      white
//   wing             (0, −0.3 s, 1.5 s)        (17.5 s, 0.32 s, 2.8 s)      grey
//   horizontal tail  (0, 0.5 s, 16 s)          (6.2 s, 0.22 s, 1.6 s)       grey
//   fin              (0, 4.2 s, 15.6 s)        (0.28 s, 3.6 s, 2.4 s)       tint
//   engine pods      (∓6.2, −1.6, 0.2)         (1.1, 1.1, 2.4)              tint, large only
// and three glows at P + rotate(q, point): left wing tip (−17.6 s, 0, 1.5 s)
// red, right wing tip (17.6 s, 0, 1.5 s) green, beacon (0, 2.4 s, 0); sizes
// 1.4 and 1.6 times max(s, 0.5). The rotation is used as given: a rotation
// that is not of unit length scales the shape, a zero one collapses it onto
// P with zero normals.
#include <cstddef>
#include <span>
#include <vector>

#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

// Room reserved per placement: the large shape's count, so that a build
// never grows its lists.
inline constexpr std::size_t kTrafficVerticesPerPlacement = 144;
inline constexpr std::size_t kTrafficIndicesPerPlacement = 216;
inline constexpr std::size_t kTrafficGlowsPerPlacement = 3;
inline constexpr float kSmallTrafficScale = 0.3f;

struct TrafficMesh {
    MeshBuilder mesh;                // 144 / 216 per large placement, 96 / 144 per small one
    std::vector<GlowSprite> glows;   // left, right, beacon per placement, in list order
};

// The shapes and glows of `placements`, in list order; both lists empty for
// an empty input.
TrafficMesh build_traffic(std::span<const TrafficPlacement> placements);

}  // namespace corvane
