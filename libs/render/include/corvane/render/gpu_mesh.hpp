#pragma once
// Meshes on the GPU: one vertex buffer of `Vertex`, one index buffer of
// 32-bit indices drawn as a triangle list, and the material they use.
#include <cstdint>
#include <span>
#include <vector>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/render/material.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

struct MeshBuilder;  // mesh_builder.hpp

// An axis-aligned box in a mesh's own frame (metres). Empty, min above max,
// for a mesh without vertices.
struct Aabb {
    Vec3 min{1.0f, 1.0f, 1.0f};
    Vec3 max{-1.0f, -1.0f, -1.0f};
    bool empty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
    bool operator==(const Aabb&) const = default;
};
// The box of the vertices' positions; a position that is not finite
// leaves the box unbounded on its axis (it could be anywhere).
Aabb vertex_bounds(std::span<const Vertex> vertices);
// The smallest box holding both (an empty one adds nothing).
Aabb merge_bounds(const Aabb& a, const Aabb& b);

// A run of a mesh's indices and the box of the vertices it draws.
struct MeshRange {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    Aabb bounds;
};

struct GpuMesh {
    gl::Buffer vertex_buffer;  // "mesh_vb": Vertex entries
    gl::Buffer index_buffer;   // "mesh_ib": 32-bit indices
    MaterialRef material;      // shared; never null after upload_mesh
    std::uint32_t index_count = 0;
    bool alpha_blend = false;  // drawn by the alpha pipeline instead of the opaque one
    // Terrain shading: only on terrain do blue-dominant vertex colours read
    // as water and green ones as land cover. Set by the ground mesh's builder
    // alone, so a blue cart or a green ribbon keeps its own colour.
    bool terrain = false;
    Aabb bounds;          // of its vertices, for culling
    // Drawn as these runs, each culled and shaded on its own (the ground
    // grid's blocks, a scenery batch's mesh_ranges); empty: drawn whole.
    std::vector<MeshRange> ranges;
    // Runs that together hold every triangle, in order (mesh_pieces; none
    // for a small mesh), kept for opaque scenery, the still shadow casters:
    // where a caster can throw shadow, far tighter than `bounds` for a
    // batch of objects spread over the scenery. Empty: `bounds` serves.
    std::vector<MeshRange> pieces;
    // Whether a fragment can cut out (diffuse alpha × vertex alpha below
    // kCutoutAlpha somewhere): only such meshes are drawn with the program
    // that can discard, which keeps early depth rejection for all others.
    bool cutout = false;
};

// Runs of consecutive triangles that together hold them all, each with its
// box: a run ends after kPieceTriangles triangles, or before a triangle
// that would stretch its box beyond kPieceExtentM on an axis. The runs
// follow one another without a gap from the first index to the last. None
// for a mesh whose box is no larger than that (its box serves). A triangle
// with an index outside `vertices` adds nothing to a box (it is not drawn).
inline constexpr std::size_t kPieceTriangles = 64;
inline constexpr float kPieceExtentM = 40.0f;
std::vector<MeshRange> mesh_pieces(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);

// The runs a scenery batch is drawn in: consecutive `pieces` joined up to
// kRangePieces of them and kRangeExtentM on an axis, so that what lies out
// of view is not drawn and a run drawn in parts repeats little vertex work.
// None for a mesh without pieces (it is drawn whole).
inline constexpr std::size_t kRangePieces = 64;
inline constexpr float kRangeExtentM = 600.0f;
std::vector<MeshRange> mesh_ranges(std::span<const MeshRange> pieces);

// `indices` with its `pieces` (mesh_pieces of them) reordered so that the
// pieces of one kGroupSquareM square of the ground (x, z of their box's
// centre) follow one another, squares row by row: a batch whose objects
// were listed in any order is then drawn in few runs (a square's pieces
// fit in one). Each piece keeps its triangles in their order, and the
// pieces of one square theirs.
inline constexpr float kGroupSquareM = kRangeExtentM - 2.0f * kPieceExtentM;
std::vector<std::uint32_t> grouped_by_square(std::span<const std::uint32_t> indices,
                                             std::span<const MeshRange> pieces);

// A placed scenery object: `model` (column-major) places the mesh
// `scenery_meshes[mesh_index]` in the local frame.
struct MeshInstance {
    Mat4 model = kIdentityMat4;
    std::uint32_t mesh_index = 0;
};

// Uploads a mesh: a new "mesh_vb" with the vertices and a new "mesh_ib" with
// the indices (each index below vertices.size(); the builders guarantee it),
// `index_count` = the number of indices, the caller's material (for an
// untextured mesh, the renderer's `default_material`) and alpha choice,
// the vertices' bounds and whether the mesh can cut out (the material's
// smallest alpha × the smallest vertex alpha below kCutoutAlpha). `terrain`
// starts false. Needs a current GPU device.
GpuMesh upload_mesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, MaterialRef material,
                    bool alpha_blend);
// The same for a procedural mesh: its vertices and indices.
GpuMesh upload_mesh(const MeshBuilder& mesh, MaterialRef material, bool alpha_blend);

}  // namespace corvane
