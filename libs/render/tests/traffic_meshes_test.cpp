// Traffic aircraft shapes and their light glows as built on the CPU.
#include "corvane/render/world/traffic_meshes.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "mesh_probe.hpp"

namespace corvane {
namespace {

using test::box_bounds;
using test::expect_vec_near;
using test::nrm;
using test::pos;

constexpr Rgba kTint{0.14f, 0.44f, 0.82f, 1.0f};
constexpr Rgba kWhite{0.92f, 0.94f, 0.97f, 1.0f};

TEST(TrafficBox, FacesRunTopBottomEastWestNorthSouthAroundTheTurnedOffset) {
    MeshBuilder m;
    m.push_quad({}, {}, {}, {}, kTint);  // indices continue after it
    m.push_traffic_box({10, 0, 0}, Quat{}, {0, 1, 0}, {1, 2, 3}, kTint);
    ASSERT_EQ(m.vertices.size(), 4u + 24u);
    ASSERT_EQ(m.indices.size(), 6u + 36u);
    const Vec3 normals[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    for (std::uint32_t f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const std::uint32_t b = 4 + 4 * f;
        EXPECT_EQ(nrm(m.vertices[b]), normals[f]);
        const std::vector<std::uint32_t> face(m.indices.begin() + 6 + 6 * f, m.indices.begin() + 12 + 6 * f);
        EXPECT_EQ(face, (std::vector<std::uint32_t>{b, b + 1, b + 2, b, b + 2, b + 3}));
    }
    expect_vec_near(box_bounds(m, 0, 4).centre(), {10, 1, 0});
    EXPECT_EQ(m.vertices[4].uv, (std::array<float, 2>{0.5f, 0.5f}));

    // Turned a quarter about y, the offset turns too: (0, 0, 5) goes to +x.
    const float h = std::sqrt(0.5f);
    MeshBuilder t;
    t.push_traffic_box({}, {0, h, 0, h}, {0, 0, 5}, {1, 1, 1}, kTint);
    expect_vec_near(box_bounds(t, 0).centre(), {5, 0, 0});
    expect_vec_near(nrm(t.vertices[16]), {-1, 0, 0});  // the north face now looks west
}

TEST(Traffic, LargeAndSmallShapesWithTheirGlows) {
    struct GlowRow {
        Vec3 position;
        float size;
    };
    struct Row {
        const char* what;
        bool large;
        std::size_t vertices, indices;
        GlowRow glows[3];
    };
    const Row rows[] = {
        {"large", true, 144, 216, {{{-17.6f, 0, 1.5f}, 1.4f}, {{17.6f, 0, 1.5f}, 1.4f}, {{0, 2.4f, 0}, 1.6f}}},
        {"small", false, 96, 144, {{{-5.28f, 0, 0.45f}, 0.7f}, {{5.28f, 0, 0.45f}, 0.7f}, {{0, 0.72f, 0}, 0.8f}}},
    };
    const Rgba glow_colors[] = {{1.0f, 0.14f, 0.12f, 1.0f}, {0.14f, 1.0f, 0.32f, 1.0f}, {1.0f, 0.18f, 0.1f, 0.9f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TrafficPlacement one{Quat{}, kTint, Vec3{}, row.large};
        const TrafficMesh t = build_traffic({&one, 1});
        ASSERT_EQ(t.mesh.vertices.size(), row.vertices);
        ASSERT_EQ(t.mesh.indices.size(), row.indices);
        ASSERT_EQ(t.glows.size(), 3u);
        for (std::size_t g = 0; g < 3; ++g) {
            expect_vec_near(t.glows[g].position, row.glows[g].position, 1e-5f);
            EXPECT_FLOAT_EQ(t.glows[g].size, row.glows[g].size);
            EXPECT_EQ(t.glows[g].color, glow_colors[g]);
        }
        // Fuselage white, wing and tail grey, fin (and pods) in the tint.
        EXPECT_EQ(t.mesh.vertices[0].color, kWhite);
        EXPECT_EQ(t.mesh.vertices[24].color, (Rgba{0.76f, 0.79f, 0.84f, 1.0f}));
        for (std::size_t k = 72; k < row.vertices; ++k) EXPECT_EQ(t.mesh.vertices[k].color, kTint) << k;
    }

    // The large shape's first four vertices are the fuselage's top face.
    const TrafficPlacement large{Quat{}, kTint, Vec3{}, true};
    const TrafficMesh t = build_traffic({&large, 1});
    const Vec3 top[] = {{-2, 2.1f, -18}, {2, 2.1f, -18}, {2, 2.1f, 18}, {-2, 2.1f, 18}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(pos(t.mesh.vertices[k]), top[k]);
        EXPECT_EQ(nrm(t.mesh.vertices[k]), (Vec3{0, 1, 0}));
    }
    // Pods hang beside the fuselage at full size.
    expect_vec_near(box_bounds(t.mesh, 4).centre(), {-6.2f, -1.6f, 0.2f});
    expect_vec_near(box_bounds(t.mesh, 5).half(), {1.1f, 1.1f, 2.4f});
}

TEST(Traffic, TurnedPlacementsAndListOrder) {
    const float h = std::sqrt(0.5f);
    const Vec3 p{300, 40, -120};
    const TrafficPlacement turned{{0, h, 0, h}, kTint, p, true};
    const TrafficMesh one = build_traffic({&turned, 1});
    expect_vec_near(one.glows[0].position, p + Vec3{1.5f, 0, 17.6f});
    expect_vec_near(box_bounds(one.mesh, 0).half(), {18, 2.1f, 2});  // fuselage along x

    const std::vector<TrafficPlacement> three = {
        {Quat{}, kTint, {0, 0, 0}, true}, {Quat{}, kTint, {100, 0, 0}, false}, {Quat{}, kTint, {0, 0, 100}, true}};
    const TrafficMesh t = build_traffic(three);
    ASSERT_EQ(t.glows.size(), 9u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Vec3& at = three[k].position;
        EXPECT_LT(t.glows[3 * k].position.x, at.x);      // left
        EXPECT_GT(t.glows[3 * k + 1].position.x, at.x);  // right
        EXPECT_GT(t.glows[3 * k + 2].position.y, at.y);  // beacon
        EXPECT_NEAR(t.glows[3 * k].position.z, at.z + (three[k].large ? 1.5f : 0.45f), 1e-4f);
    }
    EXPECT_EQ(t.mesh.vertices.size(), 144u + 96u + 144u);
    // Reserved for three large shapes; the build never grew past that.
    EXPECT_EQ(t.mesh.vertices.capacity(), 3 * kTrafficVerticesPerPlacement);
    EXPECT_EQ(t.mesh.indices.capacity(), 3 * kTrafficIndicesPerPlacement);
    EXPECT_EQ(t.glows.capacity(), 3 * kTrafficGlowsPerPlacement);
}

TEST(Traffic, EmptyListAndBrokenRotations) {
    const TrafficMesh none = build_traffic({});
    EXPECT_TRUE(none.mesh.vertices.empty() && none.mesh.indices.empty() && none.glows.empty());

    // A zero rotation collapses the shape and its lights onto P.
    const Vec3 p{5, 6, 7};
    const TrafficPlacement zero{{0, 0, 0, 0}, kTint, p, true};
    const TrafficMesh z = build_traffic({&zero, 1});
    ASSERT_EQ(z.mesh.vertices.size(), 144u);
    for (const Vertex& v : z.mesh.vertices) {
        EXPECT_EQ(pos(v), p);
        EXPECT_EQ(nrm(v), Vec3{});
    }
    for (const GlowSprite& g : z.glows) EXPECT_EQ(g.position, p);

    // A rotation that is not a number builds the same counts of points that
    // are not numbers; the normals it cannot normalise are zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TrafficPlacement broken{{nan, 0, 0, 1}, kTint, p, false};
    const TrafficMesh b = build_traffic({&broken, 1});
    EXPECT_EQ(b.mesh.vertices.size(), 96u);
    EXPECT_EQ(b.glows.size(), 3u);
    EXPECT_EQ(nrm(b.mesh.vertices[0]), Vec3{});
}

}  // namespace
}  // namespace corvane
