#pragma once
// Procedural meshes built on the CPU: a vertex list and a triangle index list
// that shape operations append to, uploaded once by the caller
// (`upload_mesh(const MeshBuilder&, …)` in gpu_mesh.hpp).
//
// Index
// [SECTION] MeshBuilder
// [SECTION] Boxes bound to one rotation
// [SECTION] Outline triangulation
//
// Conventions every operation keeps:
//  - Units are metres in the local frame (x east, y up, −z north); colours
//    are linear RGBA 0..1 given by the caller (alpha 1 in every built-in one).
//  - An operation appends only: it never shares, removes or reorders earlier
//    vertices or indices. Its indices are absolute (its local vertex numbers
//    plus the vertex count before it) and refer only to its own vertices.
//  - The pipelines do not cull, so winding only fixes the order of the index
//    data: box faces run clockwise seen from the side their normal points to,
//    wall and roof triangles counter-clockwise (right-handed axes).
//  - Operations cannot fail. Degenerate input gives degenerate geometry (zero
//    half extents: flat boxes; coincident corners: empty triangles).
//
// Box corners and faces, shared by every box (and by anyone drawing boxes of
// their own): corner k is the centre plus the offset kBoxCornerSigns[k] × h;
// face f runs through kBoxFaces[f].corners in that order with its normal and
// is two triangles b, b+1, b+2 and b, b+2, b+3 over its four vertices.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

struct PropPlacement;  // showcase_props.hpp

// ---------------------------------------------------------------------------
// [SECTION] MeshBuilder
// ---------------------------------------------------------------------------

// Signs of the eight box corners c0 … c7 (times the half extents).
inline constexpr std::array<Vec3, 8> kBoxCornerSigns{{
    {-1.0f, -1.0f, -1.0f},
    {+1.0f, -1.0f, -1.0f},
    {+1.0f, +1.0f, -1.0f},
    {-1.0f, +1.0f, -1.0f},
    {-1.0f, -1.0f, +1.0f},
    {+1.0f, -1.0f, +1.0f},
    {+1.0f, +1.0f, +1.0f},
    {-1.0f, +1.0f, +1.0f},
}};

struct BoxFace {
    std::array<std::uint8_t, 4> corners;  // into kBoxCornerSigns, emission order
    Vec3 normal;
};

// The six faces in their usual order: north, south, west, east, top, bottom.
inline constexpr std::array<BoxFace, 6> kBoxFaces{{
    {{0, 1, 2, 3}, {0.0f, 0.0f, -1.0f}},  // north
    {{5, 4, 7, 6}, {0.0f, 0.0f, 1.0f}},   // south
    {{4, 0, 3, 7}, {-1.0f, 0.0f, 0.0f}},  // west
    {{1, 5, 6, 2}, {1.0f, 0.0f, 0.0f}},   // east
    {{3, 2, 6, 7}, {0.0f, 1.0f, 0.0f}},   // top
    {{4, 5, 1, 0}, {0.0f, -1.0f, 0.0f}},  // bottom
}};

// Colour presets of push_walls, picked by preset mod 5.
inline constexpr std::array<Rgba, 5> kWallColors{{
    {0.92f, 0.88f, 0.84f, 1.0f},
    {0.86f, 0.68f, 0.56f, 1.0f},
    {0.78f, 0.84f, 0.90f, 1.0f},
    {0.95f, 0.92f, 0.85f, 1.0f},
    {0.80f, 0.60f, 0.48f, 1.0f},
}};
inline constexpr Rgba kRoofColor{0.38f, 0.40f, 0.43f, 1.0f};
// Walls along outline sides shorter than this (horizontally) are left out.
inline constexpr float kMinWallLengthM = 0.5f;

struct MeshBuilder {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangle list, three per triangle

    // The vertex count as the base of the next operation's indices.
    std::uint32_t base() const { return static_cast<std::uint32_t>(vertices.size()); }

    // -- Boxes: 24 vertices, 36 indices each ----------------------------------
    // Axis-aligned box around `centre` with half extents `half`: faces north,
    // south, west, east, top, bottom; uv (0, 0).
    void push_box(const Vec3& centre, const Vec3& half, const Rgba& color);
    // As push_box with uv (0.5, 0.5) (the middle of a texture, for textured
    // materials that should show one even tone).
    void push_box_centre_uv(const Vec3& centre, const Vec3& half, const Rgba& color);
    // As push_box with the top face first: top, north, south, west, east,
    // bottom.
    void push_box_top_first(const Vec3& centre, const Vec3& half, const Rgba& color);
    // Box turned by `rotation` (x, y, z, w; used as given, not renormalised)
    // about its centre: corners centre + rotate(q, offset), normals the
    // rotated face normals normalised (zero when that is impossible); uv
    // (0.5, 0.5).
    void push_oriented_box(const Vec3& centre, const Quat& rotation, const Vec3& half, const Rgba& color);
    // One box of a traffic aircraft (traffic_meshes.cpp): corners
    // `position` + rotate(rotation, offset + corner offset), so `offset` is
    // measured in the aircraft's own axes; normals and uv as
    // push_oriented_box; faces top, bottom, east, west, north, south.
    void push_traffic_box(const Vec3& position, const Quat& rotation, const Vec3& offset, const Vec3& half,
                          const Rgba& color);

    // -- Set pieces ---------------------------------------------------------
    // `count` birds circling `centre` at time `phase_s` (seconds; the caller
    // animates it): per bird a body edge and two flapping wings, each wing in
    // both windings so it shows from either side. 4 vertices and 12 indices
    // per bird, bodies along z.
    void push_bird_flock(const Vec3& centre, float phase_s, std::uint32_t count);
    // Walls of height `height_m` along the closed outline `points` (each end
    // at its own y, so walls follow sloping ground) in wall colour `preset`
    // mod 5, and a flat roof over the outline at each point's y + height.
    //  - Fewer than 3 points: nothing.
    //  - A side shorter than `min_side_m` (in x, z; kMinWallLengthM unless
    //    given) gets no wall; every point keeps its roof vertex. Slender
    //    columns (windsock poles) pass 0 to keep all their sides.
    //  - Wall uv: u 0..clamp(length / 18, 0.5, 4) along the side, v
    //    clamp(height / 24, 0.5, 4) at the foot to 0 at the top. The normal
    //    (−dz, 0, dx) / length points outward for an outline that runs
    //    counter-clockwise seen from above.
    //  - The roof is triangulated by triangulate_outline (n − 2 triangles),
    //    so concave outlines keep their roof inside the walls.
    void push_walls(std::span<const Vec3> points, float height_m, std::uint32_t preset,
                    float min_side_m = kMinWallLengthM);
    // One quad p0 p1 p2 p3 (uv (0, 0), (1, 0), (1, 1), (0, 1)), normal
    // (0, 1, 0) whatever its orientation: 4 vertices, 6 indices.
    void push_quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Rgba& color);
    // The translucent vapour cone of a showcase prop (showcase_props.cpp),
    // turned by `angle_rad` about +y around the prop's position: apex 3.5 m
    // ahead (−z), open rim of radius 7.4 m 4.2 m behind; 30 vertices (apex,
    // then 29 rim points, the last repeating the first) and 168 indices
    // (every side triangle in both windings).
    void push_vapor_cone(const PropPlacement& prop, float angle_rad);
};

// ---------------------------------------------------------------------------
// [SECTION] Boxes bound to one rotation
// ---------------------------------------------------------------------------

// The boxes of one vehicle (or any rigid set piece): a builder bound to the
// vehicle's rotation, so each box needs only its centre (already placed in
// the local frame), half extents and colour. Boxes are push_oriented_box
// boxes. Valid while `mesh` lives.
struct VehicleBoxBuilder {
    MeshBuilder& mesh;
    Quat rotation;

    void push_vehicle_box(const Vec3& centre, const Vec3& half, const Rgba& color) {
        mesh.push_oriented_box(centre, rotation, half, color);
    }
};

// ---------------------------------------------------------------------------
// [SECTION] Outline triangulation
// ---------------------------------------------------------------------------

// Triangles covering the closed outline `points`, seen from above (x and z;
// y is ignored): point numbers, three per triangle, n − 2 triangles for n ≥ 3
// points, none for fewer. Each triangle keeps the outline's own turning
// direction.
//  - A simple outline, convex or concave, is cut into ears, so no triangle
//    leaves the outline. A convex outline gives the fan from its first point:
//    (0, 1, 2), (0, 2, 3), …
//  - An outline whose sides cross, or one without area (all points on one
//    line, non-finite points), gets that fan: it has no inside to keep to.
//  - A long outline (64 points or more; a scenery file sets no cap) is cut
//    in time that grows with its points rather than their square: points
//    on one line with their neighbours go first as empty triangles, and
//    the tests look only at nearby sides and corners through grids. So a
//    long convex outline is not the fan. An outline so tangled that its
//    cut would take more than 256 grid steps a point ends as the fan from
//    where the cut stopped, with a warning.
// Holes are not supported: an outline is one ring.
std::vector<std::uint32_t> triangulate_outline(std::span<const Vec3> points);
// The same triangles appended to `indices`, each point number plus `base`.
void append_outline_triangles(std::span<const Vec3> points, std::uint32_t base,
                              std::vector<std::uint32_t>& indices);

}  // namespace corvane
