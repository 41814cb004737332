#pragma once
// The terrain ground: one square height field of 140 × 140 cells around a
// centre, heights from the world's terrain query, colours from the height
// above sea level. It is world mesh 0 of the renderer: the airport world
// builds it around the origin (radius 14000 m), Renderer::recenter_ground_grid
// moves it under the aircraft (radius 16000 m).
//
// Grid layout: vertex (i, j), row i along z and column j along x, both
// 0..140, lies at x = cx − R + j f, z = cz − R + i f with cell size
// f = 2R / 140, and has index 141 i + j. Per vertex:
//  - y = terrain_height(x, z) − 0.06 (the ground sits just under features
//    drawn at the field elevation);
//  - normal from the neighbouring heights (one-sided at the border), zero
//    where it cannot be normalised;
//  - uv (x, z) / 210, so a ground texture repeats every 210 m;
//  - colour ground_color(terrain_height + field elevation, textured).
// Cell (i, j), i and j 0..139, g = 141 i + j, is the triangles
// (g, g + 1, g + 142) and (g, g + 142, g + 141). The cells are listed by
// blocks of 10 × 10 (block rows along z, then block columns along x; inside
// a block, rows, then columns), so each block is one run of 600 indices
// that the renderer culls and shades on its own (GpuMesh::ranges): a block
// the camera cannot see costs no vertex work, and one no shadow can reach
// takes the program without the shadow taps.
#include <cstdint>
#include <optional>
#include <vector>

#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/ground_cover.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

struct SceneWorld;  // corvane/fdm/scene_world.hpp

inline constexpr std::uint32_t kGroundGridCells = 140;  // per side
inline constexpr std::uint32_t kGroundGridSide = kGroundGridCells + 1;
inline constexpr std::uint32_t kGroundGridVertices = kGroundGridSide * kGroundGridSide;      // 19,881
inline constexpr std::uint32_t kGroundGridIndices = kGroundGridCells * kGroundGridCells * 6;  // 117,600
inline constexpr std::uint32_t kGroundBlockCells = 10;  // per side of a block
inline constexpr std::uint32_t kGroundBlocks = kGroundGridCells / kGroundBlockCells;  // per side, 14
inline constexpr std::uint32_t kGroundBlockIndices = kGroundBlockCells * kGroundBlockCells * 6;  // 600
static_assert(kGroundGridCells % kGroundBlockCells == 0);
inline constexpr float kAirportGroundRadiusM = 14000.0f;   // the airport world's grid
inline constexpr float kRecentredGroundRadiusM = 16000.0f;  // the grid that follows the aircraft
inline constexpr float kGroundSinkM = 0.06f;
inline constexpr float kGroundUvRepeatM = 210.0f;

// The ground colour at `elevation_m` metres above sea level. Textured (the
// colour tints the ground texture): water blue up to 1.5 m, a green tint up
// to 1050 m, a brightening (channels above 1) higher up. Untextured: water
// up to 1.5 m, then lowland, upland and mountain shades blending with height
// up to 1100 m, pale rock above.
Rgba ground_color(float elevation_m, bool textured);
// Whether the ground at `elevation_m` metres above sea level is drawn as
// water (at most 1.5 m), in either palette.
bool is_water_elevation(float elevation_m);

// The ground grid of radius `radius_m` around (cx, cz) on `world`'s terrain
// (19,881 terrain queries). Pure: touches no renderer. The builder's two
// lists are reserved once at their final sizes and nothing else is
// allocated.
MeshBuilder build_ground_grid(const SceneWorld& world, float cx, float cz, float radius_m, bool textured);

// The index runs of a ground grid's blocks, in its index order, each with
// the box of its vertices.
std::vector<MeshRange> ground_grid_blocks(const MeshBuilder& grid);

// The square a whole ground grid fills and its heights, for the sky's
// floor (sky_floor in frame_render.hpp).
struct GroundSquare {
    float min_x = 0.0f, min_z = 0.0f, max_x = 0.0f, max_z = 0.0f;
    float cell_m = 0.0f;
    float min_y = 0.0f;
    std::vector<float> heights;  // vertex (i, j) at 141 i + j
    // The highest ground within a cell of (x, z) (the cells around it).
    float high_near(float x, float z) const;
};
// The square of `grid`; nullopt for anything but a whole grid of finite
// heights.
std::optional<GroundSquare> ground_square(const MeshBuilder& grid);

// Uploads a ground mesh for world mesh 0: opaque, with `material` and the
// terrain flag, which lets the shader read blue vertex colours as water and
// green ones as land, and its blocks as its ranges. Needs a current GPU
// device.
GpuMesh upload_ground_mesh(const CutGround& ground, MaterialRef material);

}  // namespace corvane
