/*
 * Builds a square height-field mesh, splits its index list into blocks, answers height queries on
 * it and puts it on the GPU with the ground under covers cut away. build_ground_grid fixes the
 * layout, vertices row by row along z and indices block by block, and ground_grid_blocks and
 * ground_square read it back by plain arithmetic, so these must change together. Recentring
 * samples a new grid and hands it to set_ground_grid, which uploads the cut mesh but takes the
 * heights from the uncut one.
 */
#include "corvane/render/world/ground_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

// Ground palettes (alpha 1). Textured colours tint the ground texture.
constexpr Rgba kTexturedWater{0.14f, 0.36f, 0.62f, 1.0f};
constexpr Rgba kTexturedLand{0.72f, 0.92f, 0.64f, 1.0f};
constexpr Rgba kTexturedHigh{1.15f, 1.18f, 1.22f, 1.0f};
constexpr Rgba kPlainWater{0.11f, 0.27f, 0.44f, 1.0f};
constexpr Rgba kPlainRock{0.86f, 0.89f, 0.93f, 1.0f};

// Band limits above sea level, metres.
constexpr float kWaterTopM = 1.5f;
constexpr float kLowlandTopM = 110.0f;
constexpr float kUplandTopM = 450.0f;
constexpr float kTexturedSnowlineM = 1050.0f;
constexpr float kMountainTopM = 1100.0f;

// A whole grid by its sizes (build_ground_grid's).
bool whole_grid(const MeshBuilder& grid) {
    // Only the counts are compared; callers also rely on the vertex and index order of
    // build_ground_grid.
    return grid.vertices.size() == kGroundGridVertices && grid.indices.size() == kGroundGridIndices;
}

}  // namespace

bool is_water_elevation(float elevation_m) { return elevation_m <= kWaterTopM; }

// The textured colours are flat steps, and exactly 1050 m is still land. The plain bands blend
// linearly, each starting from the colour the one below ends on, so editing one end means editing
// its neighbour. At 280 m, s = 170 / 340 = 0.5 and red is 0.19 - 0.015 = 0.175.
Rgba ground_color(float elevation_m, bool textured) {
    const float e = elevation_m;
    if (textured) {
        if (is_water_elevation(e)) return kTexturedWater;
        if (e > kTexturedSnowlineM) return kTexturedHigh;
        return kTexturedLand;
    }
    if (is_water_elevation(e)) return kPlainWater;
    if (e < kLowlandTopM) {
        const float s = (e - kWaterTopM) / (kLowlandTopM - kWaterTopM);
        return {0.24f - 0.05f * s, 0.42f - 0.07f * s, 0.22f - 0.04f * s, 1.0f};
    }
    if (e < kUplandTopM) {
        const float s = (e - kLowlandTopM) / (kUplandTopM - kLowlandTopM);
        return {0.19f - 0.03f * s, 0.35f - 0.07f * s, 0.18f - 0.02f * s, 1.0f};
    }
    if (e < kMountainTopM) {
        const float s = (e - kUplandTopM) / (kMountainTopM - kUplandTopM);
        return {0.16f + 0.24f * s, 0.28f + 0.09f * s, 0.16f + 0.18f * s, 1.0f};
    }
    return kPlainRock;
}

MeshBuilder build_ground_grid(const SceneWorld& world, float cx, float cz, float radius_m, bool textured) {
    MeshBuilder grid;
    grid.vertices.reserve(kGroundGridVertices);
    grid.indices.reserve(kGroundGridIndices);
    const float cell = 2.0f * radius_m / static_cast<float>(kGroundGridCells);
    constexpr std::size_t side = kGroundGridSide;
    constexpr std::size_t last = kGroundGridCells;

    // Sample pass: one terrain query per vertex. Position, uv and, parked in
    // the colour's red channel until the vertex pass, the elevation above
    // sea level; the vertex list itself holds the height grid, so no scratch
    // grid is needed.
    for (std::size_t i = 0; i < side; ++i) {
        const float z = cz - radius_m + static_cast<float>(i) * cell;
        for (std::size_t j = 0; j < side; ++j) {
            const float x = cx - radius_m + static_cast<float>(j) * cell;
            const float h = world.terrain_height(x, z);
            Vertex v;
            v.position = {x, h - kGroundSinkM, z};
            // Taken from world coordinates, not grid indices, so the texture stays in place on the
            // ground when the grid is recentred.
            v.uv = {x / kGroundUvRepeatM, z / kGroundUvRepeatM};
            // The colour bands count from sea level: h = 20 over a field at 100 m is coloured as
            // 120 m. The sink applied to the position is left out.
            v.color[0] = h + world.field_elevation_m;
            grid.vertices.push_back(v);
        }
    }

    // Vertex pass: normals from the neighbours' heights (one cell to each
    // side, one-sided at the border while the middle term stays 2f), and the
    // colour from the parked elevation.
    const auto y_at = [&](std::size_t i, std::size_t j) { return grid.vertices[i * side + j].position[1]; };
    for (std::size_t i = 0; i < side; ++i) {
        const std::size_t i_lo = i == 0 ? 0 : i - 1;
        const std::size_t i_hi = i == last ? last : i + 1;
        for (std::size_t j = 0; j < side; ++j) {
            const std::size_t j_lo = j == 0 ? 0 : j - 1;
            const std::size_t j_hi = j == last ? last : j + 1;
            // Central differences scaled by 2 * cell, which saves a division; the sink cancels
            // out. With 10 m cells rising 2 m per cell towards +x this is (-4, 20, 0), and on the
            // border (-2, 20, 0), half the slope.
            const Vec3 n{y_at(i, j_lo) - y_at(i, j_hi), 2.0f * cell, y_at(i_lo, j) - y_at(i_hi, j)};
            const float inv_len = 1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            Vertex& v = grid.vertices[i * side + j];
            // Fails for a zero, overflowing or NaN length, so such a vertex gets a zero normal
            // instead of non-finite values.
            if (inv_len > 0.0f && std::isfinite(inv_len)) {
                v.normal = {n.x * inv_len, n.y * inv_len, n.z * inv_len};
            } else {
                v.normal = {0.0f, 0.0f, 0.0f};
            }
            // Replaces the parked elevation, so it can be read just once. Neighbours look only at
            // positions, which this pass leaves alone.
            v.color = ground_color(v.color[0], textured);
        }
    }

    // Index pass: two triangles per cell, block by block.
    for (std::uint32_t bi = 0; bi < kGroundBlocks; ++bi)
        for (std::uint32_t bj = 0; bj < kGroundBlocks; ++bj)
            for (std::uint32_t i = bi * kGroundBlockCells; i < (bi + 1) * kGroundBlockCells; ++i)
                for (std::uint32_t j = bj * kGroundBlockCells; j < (bj + 1) * kGroundBlockCells; ++j) {
                    const std::uint32_t g = kGroundGridSide * i + j;
                    // Both triangles share the diagonal from g to the opposite corner and turn the
                    // same way in x-z.
                    grid.indices.insert(grid.indices.end(), {g, g + 1, g + kGroundGridSide + 1, g,
                                                             g + kGroundGridSide + 1, g + kGroundGridSide});
                }
    return grid;
}

std::vector<MeshRange> ground_grid_blocks(const MeshBuilder& grid) {
    std::vector<MeshRange> blocks;
    if (!whole_grid(grid)) return blocks;
    blocks.reserve(kGroundBlocks * kGroundBlocks);
    for (std::uint32_t bi = 0; bi < kGroundBlocks; ++bi)
        for (std::uint32_t bj = 0; bj < kGroundBlocks; ++bj) {
            // The block's vertices: rows and columns of its cells and one more.
            Aabb box;
            // The upper limit is inclusive because neighbouring blocks share their border
            // vertices.
            for (std::uint32_t i = bi * kGroundBlockCells; i <= (bi + 1) * kGroundBlockCells; ++i) {
                const std::uint32_t row = kGroundGridSide * i + bj * kGroundBlockCells;
                box = merge_bounds(box, vertex_bounds(std::span(grid.vertices).subspan(row, kGroundBlockCells + 1)));
            }
            // The list's size before the push is the block's number, so the loops must nest as in
            // the index pass: the third block starts at 2 * kGroundBlockIndices.
            blocks.push_back({static_cast<std::uint32_t>(blocks.size()) * kGroundBlockIndices, kGroundBlockIndices, box});
        }
    return blocks;
}

std::optional<GroundSquare> ground_square(const MeshBuilder& grid) {
    if (!whole_grid(grid)) return std::nullopt;
    GroundSquare sq;
    const auto& first = grid.vertices.front().position;
    // The first and last vertices are opposite corners of the square, holding the lowest and
    // highest x and z.
    const auto& last = grid.vertices[kGroundGridVertices - 1].position;
    sq.min_x = first[0];
    sq.min_z = first[2];
    sq.max_x = last[0];
    sq.max_z = last[2];
    sq.cell_m = (sq.max_x - sq.min_x) / static_cast<float>(kGroundGridCells);
    sq.heights.reserve(kGroundGridVertices);
    for (std::size_t k = 0; k < kGroundGridVertices; ++k) sq.heights.push_back(grid.vertices[k].position[1]);
    const auto [lo, hi] = std::minmax_element(sq.heights.begin(), sq.heights.end());
    // The negated comparison also turns away a NaN cell size, which high_near would divide by.
    if (!std::isfinite(*lo) || !std::isfinite(*hi) || !(sq.cell_m > 0.0f)) return std::nullopt;
    sq.min_y = *lo;
    return sq;
}

// Triangles are flat between their corners, so the highest corner bounds the ground in the cells
// searched. Points outside the square use the nearest border cell.
float GroundSquare::high_near(float x, float z) const {
    const auto cell_of = [&](float v, float lo) {
        const float c = std::floor((v - lo) / cell_m);
        // Clamped while still a float, since converting a negative value to an unsigned type is
        // undefined.
        return static_cast<std::size_t>(std::clamp(c, 0.0f, static_cast<float>(kGroundGridCells - 1)));
    };
    const std::size_t ci = cell_of(z, min_z), cj = cell_of(x, min_x);
    float high = -std::numeric_limits<float>::infinity();
    // The cells around (x, z): their corners, one cell further each way.
    const std::size_t i0 = ci == 0 ? 0 : ci - 1, j0 = cj == 0 ? 0 : cj - 1;
    // For ci = 5 the rows are 4 to 7, the corners of cells 4, 5 and 6; at the border the range is
    // cut short.
    const std::size_t i1 = std::min<std::size_t>(ci + 2, kGroundGridCells);
    const std::size_t j1 = std::min<std::size_t>(cj + 2, kGroundGridCells);
    for (std::size_t i = i0; i <= i1; ++i)
        for (std::size_t j = j0; j <= j1; ++j) high = std::max(high, heights[i * kGroundGridSide + j]);
    return high;
}

// The ranges index into this very mesh, so both must come from the same cut.
GpuMesh upload_ground_mesh(const CutGround& ground, MaterialRef material) {
    GpuMesh gpu = upload_mesh(ground.mesh, std::move(material), false);
    gpu.terrain = true;
    gpu.ranges = ground.blocks;
    return gpu;
}

void Renderer::recenter_ground_grid(const SceneWorld& world, float x, float z) {
    // Recorded even when the return below leaves the mesh as it was.
    grid_centre = {x, z};
    if (world_meshes.empty() || world.tiles.empty()) return;
    const bool textured = ground_material != default_material;
    const MeshBuilder grid = build_ground_grid(world, x, z, kRecentredGroundRadiusM, textured);
    set_ground_grid(grid);
}

// Replaces world_meshes[0], so the list must not be empty; recenter_ground_grid checks this first.
void Renderer::set_ground_grid(const MeshBuilder& grid) {
    // Assigning releases the old buffers and material reference.
    world_meshes[0] = upload_ground_mesh(cut_ground_under(grid, ground_covers), ground_material);
    // Uses the uncut grid: cutting changes the index and vertex counts, which ground_square would
    // refuse.
    ground_extent = ground_square(grid);
}

}  // namespace corvane
