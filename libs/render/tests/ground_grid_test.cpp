// The ground grid (layout, heights, normals, palettes) and the windsock
// geometry, built on the CPU from in-code worlds.
#include "corvane/render/world/ground_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "corvane/render/world/ground_cover.hpp"
#include "corvane/render/world/windsocks.hpp"
#include "world_fixtures.hpp"

namespace corvane {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

const Vertex& at(const MeshBuilder& g, std::size_t i, std::size_t j) { return g.vertices.at(141 * i + j); }

void expect_rgb_near(const Rgba& c, float r, float g, float b, const std::string& what) {
    EXPECT_NEAR(c[0], r, 1e-6f) << what;
    EXPECT_NEAR(c[1], g, 1e-6f) << what;
    EXPECT_NEAR(c[2], b, 1e-6f) << what;
    EXPECT_EQ(c[3], 1.0f) << what;
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

TEST(GroundGrid, LayoutCornersCellsAndIndices) {
    const SceneWorld world = test::flat_world(1.0f);
    const MeshBuilder g = build_ground_grid(world, 0, 0, 14000, false);
    ASSERT_EQ(g.vertices.size(), 19'881u);
    ASSERT_EQ(g.indices.size(), 117'600u);
    EXPECT_EQ(at(g, 0, 0).position, (std::array<float, 3>{-14000, -0.06f, -14000}));
    EXPECT_EQ(at(g, 0, 140).position, (std::array<float, 3>{14000, -0.06f, -14000}));
    EXPECT_EQ(at(g, 140, 0).position, (std::array<float, 3>{-14000, -0.06f, 14000}));
    EXPECT_EQ(at(g, 0, 1).position[0] - at(g, 0, 0).position[0], 200.0f);  // j runs along x
    EXPECT_EQ(at(g, 1, 0).position[2] - at(g, 0, 0).position[2], 200.0f);  // i along z
    EXPECT_FLOAT_EQ(at(g, 3, 7).uv[0], (-14000.0f + 7 * 200.0f) / 210.0f);
    EXPECT_FLOAT_EQ(at(g, 3, 7).uv[1], (-14000.0f + 3 * 200.0f) / 210.0f);
    EXPECT_EQ(std::vector<std::uint32_t>(g.indices.begin(), g.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 142, 0, 142, 141}));
    const std::uint32_t last = 141 * 139 + 139;
    EXPECT_EQ(std::vector<std::uint32_t>(g.indices.end() - 6, g.indices.end()),
              (std::vector<std::uint32_t>{last, last + 1, last + 142, last, last + 142, last + 141}));
    EXPECT_EQ(*std::max_element(g.indices.begin(), g.indices.end()), 19'880u);

    // The recentred size around another centre.
    const MeshBuilder r = build_ground_grid(world, 500, -300, 16000, false);
    const float cell = 32000.0f / 140.0f;
    EXPECT_NEAR(at(r, 0, 1).position[0] - at(r, 0, 0).position[0], cell, 1e-3f);
    EXPECT_FLOAT_EQ(at(r, 0, 0).position[0], -15500.0f);
    EXPECT_FLOAT_EQ(at(r, 0, 0).position[2], -16300.0f);
    EXPECT_NEAR(at(r, 140, 140).position[0], 16500.0f, 0.01f);
    EXPECT_NEAR(at(r, 140, 140).position[2], 15700.0f, 0.01f);
}

TEST(GroundGrid, BlocksAreRunsOfTheirCellsInBoxesHoldingThem) {
    const MeshBuilder g = build_ground_grid(test::ramp_world(), 0, 0, 14000, false);
    const std::vector<MeshRange> blocks = ground_grid_blocks(g);
    ASSERT_EQ(blocks.size(), 196u);
    std::vector<int> drawn(140 * 140, 0);
    std::uint32_t next = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const MeshRange& r = blocks[b];
        ASSERT_EQ(r.first_index, next) << b;
        ASSERT_EQ(r.index_count, 600u) << b;
        next += r.index_count;
        const std::size_t bi = b / 14, bj = b % 14;
        for (std::uint32_t k = r.first_index; k < r.first_index + r.index_count; ++k) {
            const auto& p = g.vertices[g.indices[k]].position;
            ASSERT_TRUE(p[0] >= r.bounds.min.x && p[0] <= r.bounds.max.x && p[1] >= r.bounds.min.y &&
                        p[1] <= r.bounds.max.y && p[2] >= r.bounds.min.z && p[2] <= r.bounds.max.z)
                << "block " << b << " index " << k;
            if (k % 6 == 0) {
                // A cell's first corner is its own vertex (i, j), inside the block.
                const std::uint32_t i = g.indices[k] / 141, j = g.indices[k] % 141;
                ASSERT_EQ(i / 10, bi) << b;
                ASSERT_EQ(j / 10, bj) << b;
                ++drawn[i * 140 + j];
            }
        }
    }
    EXPECT_EQ(next, 117'600u);
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](int n) { return n == 1; })) << "each cell once";
    // Anything but a whole grid has no blocks (drawn whole).
    MeshBuilder cut = g;
    cut.indices.pop_back();
    EXPECT_TRUE(ground_grid_blocks(cut).empty());
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

TEST(GroundGrid, FlatWorldsTakeOneColourAndLieLevel) {
    const struct {
        float field_elevation_m;
        bool textured;
        Rgba color;
    } cases[] = {
        {1.0f, false, {0.11f, 0.27f, 0.44f, 1}},  // water
        {1.0f, true, {0.14f, 0.36f, 0.62f, 1}},
        {2.0f, false, ground_color(2.0f, false)},  // lowland, checked below
        {1050.0f, true, {0.72f, 0.92f, 0.64f, 1}},
        {1050.5f, true, {1.15f, 1.18f, 1.22f, 1}},
        {1100.0f, false, {0.86f, 0.89f, 0.93f, 1}},
    };
    for (const auto& c : cases) {
        const MeshBuilder g = build_ground_grid(test::flat_world(c.field_elevation_m), 0, 0, 14000, c.textured);
        for (const Vertex& v : g.vertices) {
            ASSERT_EQ(v.color, c.color) << c.field_elevation_m;
            ASSERT_EQ(v.normal, (std::array<float, 3>{0, 1, 0}));
            ASSERT_EQ(v.position[1], -0.06f);
        }
    }
    const float s = 0.5f / 108.5f;
    expect_rgb_near(ground_color(2.0f, false), 0.24f - 0.05f * s, 0.42f - 0.07f * s, 0.22f - 0.04f * s, "lowland");
}

TEST(GroundGrid, PaletteBands) {
    const struct {
        float elevation_m;
        bool textured;
        std::array<float, 3> rgb;
    } cases[] = {
        {-20.0f, false, {0.11f, 0.27f, 0.44f}},
        {1.5f, false, {0.11f, 0.27f, 0.44f}},
        {1.5f, true, {0.14f, 0.36f, 0.62f}},
        {1.6f, true, {0.72f, 0.92f, 0.64f}},
        {110.0f, false, {0.19f, 0.35f, 0.18f}},  // upland, s = 0
        {280.0f, false, {0.19f - 0.015f, 0.35f - 0.035f, 0.18f - 0.01f}},
        {450.0f, false, {0.16f, 0.28f, 0.16f}},  // mountain, s = 0
        {775.0f, false, {0.16f + 0.12f, 0.28f + 0.045f, 0.16f + 0.09f}},
        {1100.0f, true, {1.15f, 1.18f, 1.22f}},
        {8000.0f, false, {0.86f, 0.89f, 0.93f}},
    };
    for (const auto& c : cases) {
        expect_rgb_near(ground_color(c.elevation_m, c.textured), c.rgb[0], c.rgb[1], c.rgb[2],
                        std::to_string(c.elevation_m) + (c.textured ? " textured" : " plain"));
    }
}

// ---------------------------------------------------------------------------
// Terrain
// ---------------------------------------------------------------------------

TEST(GroundGrid, TerrainTileGivesHeightsAndTiltedNormals) {
    const SceneWorld world = test::ramp_world();
    const MeshBuilder g = build_ground_grid(world, 0, 0, 14000, false);
    // Heights follow the terrain query, 0.06 m lower.
    for (const auto& [i, j] : {std::pair{0, 0}, std::pair{70, 70}, std::pair{140, 33}}) {
        const Vertex& v = at(g, i, j);
        EXPECT_FLOAT_EQ(v.position[1], world.terrain_height(v.position[0], v.position[2]) - 0.06f);
        EXPECT_EQ(v.color, ground_color(world.terrain_elevation(v.position[0], v.position[2]), false));
    }
    // The ground rises eastwards: normals lean west, unit length, level in z.
    // At the west and east borders the height difference spans one cell
    // against the same 2f, so the lean is half as steep there.
    const float rise_per_m = (at(g, 70, 140).position[1] - at(g, 70, 0).position[1]) / 28000.0f;
    ASSERT_GT(rise_per_m, 0.005f);
    const float half_rise = rise_per_m / 2;
    const struct {
        int i, j;
        float slope;
    } cases[] = {{70, 70, rise_per_m}, {0, 1, rise_per_m}, {0, 0, half_rise}, {140, 140, half_rise}};
    for (const auto& [i, j, slope] : cases) {
        const std::array<float, 3>& n = at(g, i, j).normal;
        EXPECT_NEAR(n[0], -slope / std::sqrt(1 + slope * slope), 1e-5f) << i << ", " << j;
        EXPECT_NEAR(n[2], 0.0f, 1e-5f);
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
    }
}

TEST(GroundGrid, HeightsOrCentresThatAreNotNumbersGiveNoBrokenVertices) {
    // A raster of samples that are not numbers gives the tile no heights: the
    // grid lies flat at the field elevation, normals straight up.
    const MeshBuilder g = build_ground_grid(test::nan_world(), 0, 0, 14000, true);
    ASSERT_EQ(g.vertices.size(), 19'881u);
    for (const Vertex& v : g.vertices) {
        ASSERT_TRUE(std::isfinite(v.position[1]));
        ASSERT_EQ(v.normal, (std::array<float, 3>{0, 1, 0}));
    }

    const MeshBuilder c = build_ground_grid(test::ramp_world(), kNan, 0, 16000, false);
    EXPECT_EQ(c.indices.size(), 117'600u);
}

// ---------------------------------------------------------------------------
// Windsocks
// ---------------------------------------------------------------------------

TEST(Windsocks, ShapeFollowsTheWindSpeed) {
    const struct {
        float speed;
        WindsockShape want;
    } cases[] = {
        {0.0f, {0.15f, 1.6055f, 0.935f, 0.234f}},
        {5.0f, {2.0f / 3.0f, 2.21f, 1.1f / 3.0f, 0.52f * 2.0f / 3.0f}},
        {7.5f, {1.0f, 2.6f, 0.0f, 0.52f}},
        {40.0f, {1.0f, 2.6f, 0.0f, 0.52f}},
        {-3.0f, {0.15f, 1.6055f, 0.935f, 0.234f}},
        {kNan, {0.15f, 1.6055f, 0.935f, 0.234f}},
        {std::numeric_limits<float>::infinity(), {1.0f, 2.6f, 0.0f, 0.52f}},
    };
    for (const auto& c : cases) {
        const WindsockShape s = windsock_shape(c.speed);
        EXPECT_NEAR(s.extension, c.want.extension, 1e-6f) << c.speed;
        EXPECT_NEAR(s.length_m, c.want.length_m, 1e-5f) << c.speed;
        EXPECT_NEAR(s.droop_m, c.want.droop_m, 1e-5f) << c.speed;
        EXPECT_NEAR(s.height_m, c.want.height_m, 1e-5f) << c.speed;
    }
}

TEST(Windsocks, SocksPointDownwindFromTheirPoles) {
    const std::vector<Vec3> poles{{10, 2, -4}, {-300, 7, 50}};
    const struct {
        float from_deg;
        float dx, dz;  // downwind
    } cases[] = {{0, 0, 1}, {90, -1, 0}, {180, 0, -1}, {270, 1, 0}};
    for (const auto& c : cases) {
        const MeshBuilder m = build_windsocks(poles, c.from_deg, 7.5f);
        // Three walls (the 0.4 m tip is open) and a four-point top per sock.
        ASSERT_EQ(m.vertices.size(), 2u * 16u) << c.from_deg;
        ASSERT_EQ(m.indices.size(), 2u * 24u) << c.from_deg;
        for (std::size_t s = 0; s < 2; ++s) {
            const Vec3& p = poles[s];
            float reach = -1e9f;
            for (std::size_t k = 16 * s; k < 16 * (s + 1); ++k) {
                const Vertex& v = m.vertices[k];
                EXPECT_EQ(v.color, kWindsockColor);
                reach = std::max(reach, (v.position[0] - p.x) * c.dx + (v.position[2] - p.z) * c.dz);
                EXPECT_GE(v.position[1], p.y + 4.35f - 1e-4f);  // fully stretched: no droop
                EXPECT_LE(v.position[1], p.y + 4.35f + 0.52f + 1e-4f);
            }
            EXPECT_NEAR(reach, 2.6f, 1e-4f) << c.from_deg;
        }
    }

    // At rest the tip sags by D below the sock's foot at the pole.
    const MeshBuilder calm = build_windsocks(poles, 0, 0);
    float lowest = 1e9f;
    for (std::size_t k = 0; k < 16; ++k) lowest = std::min(lowest, calm.vertices[k].position[1]);
    EXPECT_NEAR(lowest, 2 + 4.35f - 0.935f, 1e-4f);
}

TEST(Windsocks, NoPolesOrNoDirection) {
    EXPECT_TRUE(build_windsocks({}, 210, 5).vertices.empty());
    // A direction that is not a number folds the sock onto its pole: no
    // walls, only its top.
    const std::vector<Vec3> pole{{10, 2, -4}};
    const MeshBuilder m = build_windsocks(pole, kNan, 5);
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.indices.size(), 6u);
    for (const Vertex& v : m.vertices) {
        EXPECT_EQ(v.position[0], 10.0f);
        EXPECT_EQ(v.position[2], -4.0f);
    }
}


// ---------------------------------------------------------------------------
// The ground cut under covers
// ---------------------------------------------------------------------------

// A strip `length_m` × `width_m` centred on (cx, cz), along the direction
// `heading_deg` from +x towards +z, each corner `lift_m` over the ground.
struct Strip {
    float cx, cz, heading_deg, length_m, width_m;

    float along(double x, double z) const {
        const double a = heading_deg * 3.14159265358979 / 180.0;
        return static_cast<float>((x - cx) * std::cos(a) + (z - cz) * std::sin(a));
    }
    float across(double x, double z) const {
        const double a = heading_deg * 3.14159265358979 / 180.0;
        return static_cast<float>(-(x - cx) * std::sin(a) + (z - cz) * std::cos(a));
    }
    // Inside the strip moved in by the margin, by at least `by` (negative:
    // outside it by at least −by).
    bool inner(double x, double z, float by) const {
        return std::fabs(along(x, z)) < 0.5f * length_m - kCoverMarginM - by &&
               std::fabs(across(x, z)) < 0.5f * width_m - kCoverMarginM - by;
    }
    GroundCover cover(const SceneWorld& world, float lift_m) const {
        const double a = heading_deg * 3.14159265358979 / 180.0;
        const float ux = static_cast<float>(std::cos(a)), uz = static_cast<float>(std::sin(a));
        GroundCover c;
        const float sl[4] = {-1, -1, 1, 1}, sw[4] = {-1, 1, 1, -1};
        for (std::size_t k = 0; k < 4; ++k) {
            const float x = cx + ux * sl[k] * 0.5f * length_m - uz * sw[k] * 0.5f * width_m;
            const float z = cz + uz * sl[k] * 0.5f * length_m + ux * sw[k] * 0.5f * width_m;
            c.corners[k] = {x, world.terrain_height(x, z) + lift_m, z};
        }
        return c;
    }
};

// How many of the triangles of `mesh` hold each point of a lattice of
// `step` over [x0, x0 + nx step) × [z0, z0 + nz step), point (i, j) at
// index j nx + i. Points on a side count for neither triangle.
std::vector<int> holders(const MeshBuilder& mesh, double x0, double z0, double step, std::size_t nx, std::size_t nz) {
    std::vector<int> count(nx * nz, 0);
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        std::array<double, 3> x{}, z{};
        for (std::size_t c = 0; c < 3; ++c) {
            x[c] = mesh.vertices[mesh.indices[k + c]].position[0];
            z[c] = mesh.vertices[mesh.indices[k + c]].position[2];
        }
        const double area2 = (x[1] - x[0]) * (z[2] - z[0]) - (z[1] - z[0]) * (x[2] - x[0]);
        if (area2 == 0.0) continue;
        const double s = area2 > 0 ? 1.0 : -1.0;
        const auto lo_i = static_cast<long>(std::floor((std::min({x[0], x[1], x[2]}) - x0) / step));
        const auto hi_i = static_cast<long>(std::ceil((std::max({x[0], x[1], x[2]}) - x0) / step));
        const auto lo_j = static_cast<long>(std::floor((std::min({z[0], z[1], z[2]}) - z0) / step));
        const auto hi_j = static_cast<long>(std::ceil((std::max({z[0], z[1], z[2]}) - z0) / step));
        for (long j = std::max(lo_j, 0L); j <= std::min(hi_j, static_cast<long>(nz) - 1); ++j)
            for (long i = std::max(lo_i, 0L); i <= std::min(hi_i, static_cast<long>(nx) - 1); ++i) {
                const double px = x0 + static_cast<double>(i) * step, pz = z0 + static_cast<double>(j) * step;
                bool in = true;
                for (std::size_t c = 0; c < 3 && in; ++c) {
                    const std::size_t d = (c + 1) % 3;
                    in = s * ((x[d] - x[c]) * (pz - z[c]) - (z[d] - z[c]) * (px - x[c])) > 0.0;
                }
                if (in) ++count[static_cast<std::size_t>(j) * nx + static_cast<std::size_t>(i)];
            }
    }
    return count;
}

// Points of a lattice of `step` from (x0, z0), nx × nz, counted: each
// inside a strip's inner outline held by no triangle of `mesh`, each
// outside all of them by exactly one (points within 1 cm of an outline
// are not judged). Returns how many were under and how many kept.
struct Judged {
    std::size_t under = 0, kept = 0;
};
void judge_lattice(const MeshBuilder& mesh, std::span<const Strip> strips, double x0, double z0, double step,
                   std::size_t nx, std::size_t nz, Judged& judged) {
    const std::vector<int> count = holders(mesh, x0, z0, step, nx, nz);
    for (std::size_t j = 0; j < nz; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const double x = x0 + static_cast<double>(i) * step, z = z0 + static_cast<double>(j) * step;
            const bool in =
                std::any_of(strips.begin(), strips.end(), [&](const Strip& s) { return s.inner(x, z, 0.01f); });
            const bool out =
                std::all_of(strips.begin(), strips.end(), [&](const Strip& s) { return !s.inner(x, z, -0.01f); });
            const int n = count[j * nx + i];
            if (in) {
                ++judged.under;
                ASSERT_EQ(n, 0) << "under a cover at " << x << ", " << z;
            } else if (out) {
                ++judged.kept;
                ASSERT_EQ(n, 1) << "kept ground at " << x << ", " << z;
            }
        }
}

// The ground under one or two crossing strips: nothing inside the strips
// moved in by the margin, every other point of the ground held by exactly
// one triangle (no hole, no overlap), the kept ground on the grid's plane
// with its uv, and the blocks still runs in order holding their triangles.
TEST(GroundCut, NothingUnderTheCoversAndTheRestOnceOnItsPlane) {
    const SceneWorld world = test::ramp_world();
    // Textured: one colour for all the land.
    const MeshBuilder grid = build_ground_grid(world, 0, 0, 14000, true);
    const Strip main{310.0f, -220.0f, 28.0f, 3000.0f, 45.0f};
    const Strip cross{-150.0f, 400.0f, 115.0f, 1800.0f, 60.0f};
    const struct {
        const char* what;
        std::vector<Strip> strips;
    } cases[] = {{"one runway", {main}}, {"two crossing runways", {main, cross}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GroundCover> covers;
        for (const Strip& s : c.strips) covers.push_back(s.cover(world, 0.02f));
        const CutGround cut = cut_ground_under(grid, covers);
        ASSERT_LT(cut.mesh.indices.size(), grid.indices.size() + 20'000u);
        ASSERT_EQ(cut.mesh.indices.size() % 3, 0u);

        // A lattice over the strips and the ground around them.
        constexpr double kStep = 3.1371;
        const double x0 = -1900.123, z0 = -1400.456;
        const std::size_t nx = 1300, nz = 1000;
        Judged judged;
        ASSERT_NO_FATAL_FAILURE(judge_lattice(cut.mesh, c.strips, x0, z0, kStep, nx, nz, judged));
        EXPECT_GT(judged.under, 1000u);
        EXPECT_GT(judged.kept, 100'000u);

        // The kept corners on the grid's plane (the ramp), with its uv.
        for (std::size_t k = grid.vertices.size(); k < cut.mesh.vertices.size(); ++k) {
            const Vertex& v = cut.mesh.vertices[k];
            const float x = v.position[0], z = v.position[2];
            ASSERT_NEAR(v.position[1], world.terrain_height(x, z) - kGroundSinkM, 2e-3f) << k;
            ASSERT_NEAR(v.uv[0], x / 210.0f, 1e-4f) << k;
            ASSERT_NEAR(v.uv[1], z / 210.0f, 1e-4f) << k;
            ASSERT_EQ(v.color, grid.vertices[0].color) << k;
        }

        // Blocks: in order, one after another, each holding its triangles.
        ASSERT_EQ(cut.blocks.size(), 196u);
        std::uint32_t next = 0;
        for (const MeshRange& r : cut.blocks) {
            ASSERT_EQ(r.first_index, next);
            next += r.index_count;
            for (std::uint32_t k = r.first_index; k < r.first_index + r.index_count; ++k) {
                const auto& p = cut.mesh.vertices[cut.mesh.indices[k]].position;
                ASSERT_TRUE(p[0] >= r.bounds.min.x && p[0] <= r.bounds.max.x && p[1] >= r.bounds.min.y &&
                            p[1] <= r.bounds.max.y && p[2] >= r.bounds.min.z && p[2] <= r.bounds.max.z);
            }
        }
        EXPECT_EQ(next, cut.mesh.indices.size());
    }
}

// Strips of any size, heading and place, corners on the grid's lines and
// points included: each leaves the same ground as the one-runway case does.
TEST(GroundCut, AnyStripLeavesNoHoleAndNoOverlap) {
    const SceneWorld world = test::ramp_world();
    const MeshBuilder grid = build_ground_grid(world, 0, 0, 14000, true);
    std::uint32_t seed = 12345;
    const auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    // The inner outlines of the first two: a square on the grid's lines and
    // corners, and a square with corners on grid points and two sides
    // along the cells' diagonals.
    std::vector<Strip> strips = {
        {0.0f, 0.0f, 0.0f, 400.0f + 2 * kCoverMarginM, 400.0f + 2 * kCoverMarginM},
        {0.0f, 0.0f, 45.0f, 282.8427f + 2 * kCoverMarginM, 282.8427f + 2 * kCoverMarginM},
    };
    for (int i = 0; i < 6; ++i)
        strips.push_back({next(-2000, 2000), next(-2000, 2000), next(0, 360), next(60, 3500), next(22, 90)});
    for (const Strip& s : strips) {
        SCOPED_TRACE(testing::Message() << s.cx << ", " << s.cz << " heading " << s.heading_deg << " " << s.length_m
                                        << " × " << s.width_m);
        const GroundCover cover = s.cover(world, 0.02f);
        const CutGround cut = cut_ground_under(grid, std::span(&cover, 1));
        constexpr double kStep = 2.9371;
        const double reach = 0.5 * (s.length_m + s.width_m) + 30.0;
        const double x0 = s.cx - reach + 0.0123, z0 = s.cz - reach + 0.0456;
        const auto n = static_cast<std::size_t>(2.0 * reach / kStep);
        Judged judged;
        ASSERT_NO_FATAL_FAILURE(judge_lattice(cut.mesh, std::span(&s, 1), x0, z0, kStep, n, n, judged));
        EXPECT_GT(judged.under, 0u);
    }
}

// Covers that cannot hide the ground, or that are not a flat convex quad,
// cut nothing; neither does anything on a grid that is not whole.
TEST(GroundCut, CoversThatCannotHideTheGroundCutNothing) {
    const SceneWorld world = test::ramp_world();
    const MeshBuilder grid = build_ground_grid(world, 0, 0, 14000, false);
    const Strip strip{310.0f, -220.0f, 28.0f, 3000.0f, 45.0f};
    const auto with = [&](auto change) {
        GroundCover c = strip.cover(world, 0.02f);
        change(c);
        return c;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        GroundCover cover;
    } cases[] = {
        {"under the ground", strip.cover(world, -0.5f)},
        {"bridging the ground half a metre over it", strip.cover(world, 0.5f)},
        {"the ground poking through at one end", with([](GroundCover& c) {
             c.corners[0].y -= 0.2f;
             c.corners[1].y -= 0.2f;
         })},
        {"no wider than its margins", Strip{310.0f, -220.0f, 28.0f, 3000.0f, 2 * kCoverMarginM}.cover(world, 0.02f)},
        {"a bent quad", with([](GroundCover& c) { c.corners[2].y += 1.0f; })},
        {"crossed sides", with([](GroundCover& c) { std::swap(c.corners[2], c.corners[3]); })},
        {"not a number", with([&](GroundCover& c) { c.corners[1].x = nan; })},
        {"upright", with([](GroundCover& c) { c.corners[1] = c.corners[0]; c.corners[1].y += 10.0f; })},
        {"wholly inside one triangle", Strip{40.0f, 150.0f, 0.0f, 30.0f, 30.0f}.cover(world, 0.02f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CutGround cut = cut_ground_under(grid, std::span(&c.cover, 1));
        EXPECT_EQ(cut.mesh.indices, grid.indices);
        EXPECT_EQ(cut.mesh.vertices.size(), grid.vertices.size());
        ASSERT_EQ(cut.blocks.size(), 196u);
        EXPECT_EQ(cut.blocks[37].index_count, 600u);
    }

    MeshBuilder part = grid;
    part.indices.resize(600);
    const GroundCover cover = strip.cover(world, 0.02f);
    const CutGround cut = cut_ground_under(part, std::span(&cover, 1));
    EXPECT_EQ(cut.mesh.indices, part.indices);
    EXPECT_TRUE(cut.blocks.empty());
}

}  // namespace
}  // namespace corvane
