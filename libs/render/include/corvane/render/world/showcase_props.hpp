#pragma once
// Showcase props: objects of the capture scenes that are neither scenery nor
// aircraft (hot-air balloons, a ferry, the orbiter, a bird flock, the vapour
// cone around a fast jet, a helicopter's freight box). build_props merges a
// list of placements into one mesh; Renderer::set_props uploads it as
// `prop_mesh` (default material, opaque) or drops it for an empty list.
//
// Each prop is turned by q = (0, sin(h/2), 0, cos(h/2)) for its heading h:
//  - Balloon: six boxes stacked on the line through P (basket at P, its
//    floor 1.1 m below; envelope crown 23.3 m above), envelope in `color`.
//  - Ferry: four boxes on that line, hull 96 m along its own z, 22 m wide.
//  - Shuttle: nine boxes at P + rotate(q, offset), nose towards its own −z.
//  - SlingLoad: a box of `color` centred on P between two dark plates.
//  - BirdFlock: push_bird_flock at P with 18 birds; the heading field is its
//    animation phase in seconds and no rotation applies.
//  - VaporCone: push_vapor_cone with the heading as its angle.
// All boxes (push_oriented_box with q) come first in list order, then the
// cones and flocks in list order. A heading that is not finite gives
// degenerate geometry; a kind byte outside 0..5 builds nothing.
#include <cstdint>
#include <span>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

enum class PropKind : std::uint8_t {
    Balloon = 0,
    Ferry = 1,
    BirdFlock = 2,
    Shuttle = 3,
    VaporCone = 4,
    SlingLoad = 5,
};

// One prop to show.
struct PropPlacement {
    Vec3 position;        // local frame, m: the kind's reference point
    float heading = 0.0f; // about +y, rad (a quarter turn carries −z to −x); a flock's phase, s
    Rgba color{};         // balloon envelope and freight box; ignored by the other kinds
    PropKind kind = PropKind::Balloon;
};

inline constexpr std::uint32_t kPropBirdCount = 18;
// The orbiter's lowest point, its belly, under its reference point (m): what
// it rests on a carrier's mounts with.
inline constexpr float kOrbiterBellyDepthM = 1.15f;

// The props of `placements` in one mesh; empty for an empty list.
MeshBuilder build_props(std::span<const PropPlacement> placements);

}  // namespace corvane
