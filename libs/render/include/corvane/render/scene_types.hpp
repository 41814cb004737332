#pragma once
// Records shared by the renderer and the scene builders: the one vertex
// layout of every mesh, the per-frame overlay lines and glow sprites, and the
// traffic and ground-service inputs the frame hands the renderer. Plain data,
// no GL header.
#include <array>
#include <cstddef>

#include "corvane/fdm/vec.hpp"

namespace corvane {

// Linear RGBA colour, each channel 0..1.
using Rgba = std::array<float, 4>;

// One mesh vertex, 48 bytes: position (location 0), normal (1), uv (2),
// RGBA colour (3). Every pipeline with a vertex buffer uses this layout.
struct Vertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{};
    std::array<float, 2> uv{};
    Rgba color{};
};
static_assert(sizeof(Vertex) == 48);
static_assert(offsetof(Vertex, position) == 0);
static_assert(offsetof(Vertex, normal) == 12);
static_assert(offsetof(Vertex, uv) == 24);
static_assert(offsetof(Vertex, color) == 32);

// One overlay line segment in the local frame (metres). A light star, three
// axis-parallel segments through one point with one colour, is drawn as one
// glow by the frame.
struct DebugLine {
    Vec3 start;
    Vec3 end;
    Rgba color{};
};

// A draped road piece (local frame, metres); car lights run along it at
// night.
struct RoadSegment {
    Vec3 start;
    Vec3 end;
};

// A camera-facing additive quad; `size` is the nominal size in metres.
struct GlowSprite {
    Vec3 position;
    float size = 0.0f;
    Rgba color{};
};

// One other aircraft to draw (AI traffic, peers, online pilots, plug-in
// objects), rebuilt by the frame every frame.
struct TrafficPlacement {
    Quat rotation;      // aircraft frame (nose −z, y up, x right wing) to local frame
    Rgba tint{};        // fin and engine pods
    Vec3 position;      // local frame, m: centre of the fuselage box
    bool large = false; // true: airliner shape at scale 1 with two pods; false: light aircraft at 0.3
};

// The ground vehicles serving the parked aircraft.
struct GroundServiceState {
    Quat rotation;              // the aircraft's attitude, as drawn
    Vec3 position;              // the aircraft's reference point, local frame, m
    float fuel_truck = 0.0f;    // 0 away .. 1 in place
    bool pushback_tug = false;  // the tug is attached
    bool ground_power = false;  // the ground power unit is connected
};

}  // namespace corvane
