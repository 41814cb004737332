// The mesh builder: boxes, set pieces, walls with roofs, quads, and the
// triangulation of roof outlines.
#include "corvane/render/world/mesh_builder.hpp"
#include "corvane/testing/outlines.hpp"
#include "corvane/testing/vec3_near.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "mesh_probe.hpp"

namespace corvane {
namespace {

using test::nrm;

Vec3 vertex_pos(const Vertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

// A callable object that holds the tolerance, used below like a function wherever rotation or
// square roots leave rounding. Values that come out exactly are compared with EXPECT_EQ instead.
constexpr test::Vec3Near expect_mesh_vec_near{1e-5f};

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------

TEST(MeshBuilderBox, FacesFollowTheCornerTableClockwiseFromOutside) {
    MeshBuilder m;
    // Three different half extents, so that a mix-up of axes shows in the corners.
    m.push_box({0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1});
    ASSERT_EQ(m.vertices.size(), 24u);
    ASSERT_EQ(m.indices.size(), 36u);

    const Vec3 first[4] = {{-1, -2, -3}, {1, -2, -3}, {1, 2, -3}, {-1, 2, -3}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(vertex_pos(m.vertices[k]), first[k]);
        EXPECT_EQ(nrm(m.vertices[k]), (Vec3{0, 0, -1}));
    }
    // Faces share no vertices, since each needs its own normal. Face f owns the four from 4f on,
    // split into two triangles along the diagonal from its first to its third corner.
    for (std::uint32_t f = 0; f < 6; ++f) {
        const std::uint32_t b = 4 * f;
        const std::vector<std::uint32_t> face(m.indices.begin() + 6 * f, m.indices.begin() + 6 * f + 6);
        EXPECT_EQ(face, (std::vector<std::uint32_t>{b, b + 1, b + 2, b, b + 2, b + 3}));
        // Every corner lies on the side its normal points to, and the face
        // turns clockwise seen from there.
        const Vec3 n = nrm(m.vertices[b]);
        // The half extent along the normal's axis: 1 for x, 2 for y and 3 for z, since the other
        // two terms are zero.
        const float reach = std::fabs(n.x) * 1 + std::fabs(n.y) * 2 + std::fabs(n.z) * 3;
        for (std::uint32_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(dot(vertex_pos(m.vertices[b + k]), n), reach);
        const Vec3 p0 = vertex_pos(m.vertices[b]);
        // A negative product means clockwise from outside. For face 0 the edges are (2, 0, 0) and
        // (2, 4, 0), their cross product is (0, 0, 8), and against the normal (0, 0, −1) that
        // gives −8.
        EXPECT_LT(dot(cross(vertex_pos(m.vertices[b + 1]) - p0, vertex_pos(m.vertices[b + 2]) - p0), n), 0.0f) << "face " << f;
    }
    for (const Vertex& v : m.vertices) {
        EXPECT_EQ(v.uv, (std::array<float, 2>{0, 0}));
        EXPECT_EQ(v.color, (Rgba{1, 0, 0, 1}));
    }
}

TEST(MeshBuilderBox, FamilyMembersDifferOnlyInOrderUvAndRotation) {
    const Vec3 c{5, -1, 2};
    const Vec3 h{1, 2, 3};
    const Rgba col{0.2f, 0.4f, 0.6f, 1};
    // The reference mesh. With an identity rotation the builders below must repeat its positions,
    // normals and indices exactly, and only the uv may differ: push_box writes (0, 0), the others
    // (0.5, 0.5).
    MeshBuilder plain;
    plain.push_box(c, h, col);

    // Same geometry, uv in the texture's middle.
    for (const auto& build : std::vector<std::function<void(MeshBuilder&)>>{
             [&](MeshBuilder& m) { m.push_box_centre_uv(c, h, col); },
             [&](MeshBuilder& m) { m.push_oriented_box(c, Quat{0, 0, 0, 1}, h, col); },
             [&](MeshBuilder& m) { VehicleBoxBuilder{m, Quat{0, 0, 0, 1}}.push_vehicle_box(c, h, col); }}) {
        MeshBuilder m;
        build(m);
        ASSERT_EQ(m.vertices.size(), 24u);
        EXPECT_EQ(m.indices, plain.indices);
        for (std::size_t k = 0; k < 24; ++k) {
            EXPECT_EQ(m.vertices[k].position, plain.vertices[k].position);
            EXPECT_EQ(m.vertices[k].normal, plain.vertices[k].normal);
            EXPECT_EQ(m.vertices[k].uv, (std::array<float, 2>{0.5f, 0.5f}));
        }
    }

    // Top face first, then north, south, west, east, bottom.
    MeshBuilder top;
    top.push_box_top_first({0, 0, 0}, h, col);
    MeshBuilder ref;
    ref.push_box({0, 0, 0}, h, col);
    const Vec3 top_corners[4] = {{-1, 2, -3}, {1, 2, -3}, {1, 2, 3}, {-1, 2, 3}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(vertex_pos(top.vertices[k]), top_corners[k]);
        EXPECT_EQ(nrm(top.vertices[k]), (Vec3{0, 1, 0}));
    }
    // Maps a face of the top-first box to the same face in push_box order, which is north, south,
    // west, east, top, bottom. Face 0 is therefore the reference's face 4, and face 3, the west
    // one, its face 2.
    const int ref_face[6] = {4, 0, 1, 2, 3, 5};
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(vertex_pos(top.vertices[4 * f + k]), vertex_pos(ref.vertices[4 * ref_face[f] + k])) << f;
        }
    }
    // The index pattern depends only on a face's place in the list, so it stays equal although the
    // faces are reordered.
    EXPECT_EQ(top.indices, ref.indices);
}

TEST(MeshBuilderBox, OrientedBoxTurnsCornersAndNormals) {
    // A quaternion holds half the angle, so π/4 here makes a quarter turn.
    const float s = std::sin(std::numbers::pi_v<float> / 4);
    const float co = std::cos(std::numbers::pi_v<float> / 4);
    const Quat quarter_y{0, s, 0, co};  // 90° about +y
    MeshBuilder m;
    m.push_oriented_box({10, 0, 0}, quarter_y, {1, 2, 3}, {1, 1, 1, 1});
    // North face: c0 (−1, −2, −3) turns to (−3, −2, 1); its normal to −x.
    expect_mesh_vec_near(vertex_pos(m.vertices[0]), {7, -2, 1});
    expect_mesh_vec_near(nrm(m.vertices[0]), {-1, 0, 0});
    // Top stays up.
    expect_mesh_vec_near(nrm(m.vertices[16]), {0, 1, 0});

    // A quaternion used as given: twice the unit length scales the box by 4
    // but the normals stay unit.
    MeshBuilder big;
    // The quaternion enters the rotation twice, once on each side of the vector, so a length of 2
    // scales by 2 × 2 = 4. Code that needs true sizes must pass a unit quaternion.
    big.push_oriented_box({0, 0, 0}, Quat{0, 0, 0, 2}, {1, 1, 1}, {1, 1, 1, 1});
    expect_mesh_vec_near(vertex_pos(big.vertices[0]), {-4, -4, -4});
    expect_mesh_vec_near(nrm(big.vertices[0]), {0, 0, -1});

    // Normals that cannot be normalised become zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One has no length to divide by, the other a length that is not a number. The box still adds
    // its 24 vertices in both cases, so the counts don't depend on the rotation.
    for (const Quat& q : {Quat{0, 0, 0, 0}, Quat{nan, 0, 0, 1}}) {
        MeshBuilder d;
        d.push_oriented_box({0, 0, 0}, q, {1, 1, 1}, {1, 1, 1, 1});
        ASSERT_EQ(d.vertices.size(), 24u);
        for (const Vertex& v : d.vertices) EXPECT_EQ(nrm(v), (Vec3{0, 0, 0}));
    }
}

// ---------------------------------------------------------------------------
// Every operation appends, with absolute indices into its own vertices
// ---------------------------------------------------------------------------

TEST(MeshBuilderOps, EachOperationAppendsItsCountsWithIndicesIntoItsOwnVertices) {
    const Vec3 square[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}};
    const Rgba col{1, 1, 1, 1};
    const struct {
        std::string name;
        std::function<void(MeshBuilder&)> op;
        std::size_t vertices, indices;
    } cases[] = {
        {"box", [&](MeshBuilder& m) { m.push_box({1, 2, 3}, {1, 1, 1}, col); }, 24, 36},
        {"box_centre_uv", [&](MeshBuilder& m) { m.push_box_centre_uv({1, 2, 3}, {1, 1, 1}, col); }, 24, 36},
        {"box_top_first", [&](MeshBuilder& m) { m.push_box_top_first({1, 2, 3}, {1, 1, 1}, col); }, 24, 36},
        {"oriented_box", [&](MeshBuilder& m) { m.push_oriented_box({1, 2, 3}, {0, 1, 0, 0}, {1, 1, 1}, col); }, 24,
         36},
        {"birds_0", [&](MeshBuilder& m) { m.push_bird_flock({0, 50, 0}, 1.5f, 0); }, 0, 0},
        {"birds_18", [&](MeshBuilder& m) { m.push_bird_flock({0, 50, 0}, 1.5f, 18); }, 72, 216},
        {"walls", [&](MeshBuilder& m) { m.push_walls(square, 6, 7); }, 20, 30},
        {"quad", [&](MeshBuilder& m) { m.push_quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, col); }, 4, 6},
    };
    for (const auto& c : cases) {
        MeshBuilder m;
        // With 24 vertices already there, an operation that counted its indices from zero would
        // produce values below 24 and be caught in the loop.
        m.push_box({0, 0, 0}, {1, 1, 1}, col);  // something before
        c.op(m);
        // The expected counts add up from the parts: a bird has 4 vertices and 12 indices, so 18
        // birds give 72 and 216. The square's walls give 4 × 4 + 4 roof vertices and 4 × 6 + 2 × 3
        // indices.
        EXPECT_EQ(m.vertices.size(), 24 + c.vertices) << c.name;
        ASSERT_EQ(m.indices.size(), 36 + c.indices) << c.name;
        for (std::size_t k = 36; k < m.indices.size(); ++k) {
            EXPECT_GE(m.indices[k], 24u) << c.name;
            EXPECT_LT(m.indices[k], m.vertices.size()) << c.name;
        }
    }
}

TEST(MeshBuilderOps, QuadKeepsItsCornersUvAndAnUpNormal) {
    MeshBuilder m;
    m.push_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    // The quad lies in the plane x = 0, so a normal worked out from its corners would point along
    // x. Expecting (0, 1, 0) pins down that push_quad writes a fixed up normal whatever the
    // corners are.
    m.push_quad({0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0.5f, 0.5f, 0.5f, 1});  // an upright quad
    EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin() + 36, m.indices.end()),
              (std::vector<std::uint32_t>{24, 25, 26, 24, 26, 27}));
    const std::array<float, 2> uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.vertices[24 + k].uv, uv[k]);
        EXPECT_EQ(nrm(m.vertices[24 + k]), (Vec3{0, 1, 0}));
    }
    EXPECT_EQ(vertex_pos(m.vertices[26]), (Vec3{0, 1, 1}));
}

// ---------------------------------------------------------------------------
// Set pieces
// ---------------------------------------------------------------------------

TEST(MeshBuilderSetPieces, BirdFlockCirclesTheCentreWithTwoSidedWings) {
    MeshBuilder m;
    const Vec3 c{10, 80, -20};
    // The middle argument is the time; zero makes the position and the wing beat of bird 0 simple
    // enough to write down by hand.
    m.push_bird_flock(c, 0.0f, 18);
    // Bird 0 at t = 0: radius 6 along +x, level, wings flat.
    expect_mesh_vec_near(vertex_pos(m.vertices[0]), c + Vec3{6, 0, 0});
    // Vertex 1 lies 0.75 m from the bird's middle towards −z, square to its radius. Vertices 2 and
    // 3 are the wing tips, 1.35 m to either side and 0.25 m the other way.
    expect_mesh_vec_near(vertex_pos(m.vertices[1]), c + Vec3{6, 0, -0.75f});
    expect_mesh_vec_near(vertex_pos(m.vertices[2]), c + Vec3{6 - 1.35f, 0, 0.25f});
    expect_mesh_vec_near(vertex_pos(m.vertices[3]), c + Vec3{6 + 1.35f, 0, 0.25f});
    EXPECT_EQ(m.vertices[1].color, (Rgba{0.92f, 0.93f, 0.95f, 1}));
    EXPECT_EQ(m.vertices[2].color, (Rgba{0.22f, 0.24f, 0.28f, 1}));
    // Either wing is listed twice with opposite winding, 0 1 2 and 0 2 1, so it shows from above
    // and from below even when back faces are culled.
    EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin(), m.indices.begin() + 12),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 1, 0, 3, 1, 0, 1, 3}));
    // Every bird stays within 20 m of the centre horizontally and 4.5 m in y.
    for (std::size_t b = 0; b < 18; ++b) {
        // Only the first of a bird's four vertices is measured, so the wing tips may reach past
        // these limits.
        const Vec3 d = vertex_pos(m.vertices[4 * b]) - c;
        EXPECT_LE(std::hypot(d.x, d.z), 20.0f + 1e-3f);
        EXPECT_LE(std::fabs(d.y), 4.5f + 1e-4f);
    }
}

// ---------------------------------------------------------------------------
// Walls
// ---------------------------------------------------------------------------

TEST(MeshBuilderWalls, SquareGetsFourWallsAndARoof) {
    // Counter-clockwise seen from above (x east, −z north).
    const Vec3 square[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}};
    MeshBuilder m;
    m.push_walls(square, 6, 7);
    // Four walls of four vertices come first and the roof's four after them. Walls and roof share
    // no vertices because their normals and colours differ.
    ASSERT_EQ(m.vertices.size(), 16u + 4u);
    ASSERT_EQ(m.indices.size(), 24u + 6u);

    const Rgba preset2{0.78f, 0.84f, 0.90f, 1};
    // First wall: foot a, foot e, top e, top a; outward normal (south).
    EXPECT_EQ(vertex_pos(m.vertices[0]), (Vec3{0, 0, 0}));
    EXPECT_EQ(vertex_pos(m.vertices[1]), (Vec3{10, 0, 0}));
    EXPECT_EQ(vertex_pos(m.vertices[2]), (Vec3{10, 6, 0}));
    EXPECT_EQ(vertex_pos(m.vertices[3]), (Vec3{0, 6, 0}));
    // The foot of the wall carries the larger v and the top carries 0. Here 6 / 24 = 0.25 is
    // raised to the lower limit of 0.5.
    EXPECT_EQ(m.vertices[0].uv, (std::array<float, 2>{0, 0.5f}));
    EXPECT_FLOAT_EQ(m.vertices[1].uv[0], 10.0f / 18.0f);
    EXPECT_EQ(m.vertices[2].uv[1], 0.0f);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m.vertices[k].color, preset2);
    // In outline order the sides run east, north, west and south, so their outward normals point
    // south, east, north and west.
    const Vec3 outward[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int w = 0; w < 4; ++w) expect_mesh_vec_near(nrm(m.vertices[4 * w]), outward[w]);
    // Roof at the tops, a fan from the first point for a convex outline.
    for (int k = 16; k < 20; ++k) {
        EXPECT_EQ(m.vertices[k].position[1], 6.0f);
        EXPECT_EQ(m.vertices[k].color, (Rgba{0.38f, 0.40f, 0.43f, 1}));
        EXPECT_EQ(nrm(m.vertices[k]), (Vec3{0, 1, 0}));
    }
    // Indices 0 to 23 belong to the walls, so the roof's start at 24 and refer to vertices 16 to
    // 19.
    EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin() + 24, m.indices.end()),
              (std::vector<std::uint32_t>{16, 17, 18, 16, 18, 19}));
}

TEST(MeshBuilderWalls, UvLimitsShortSidesAndSlopes) {
    // vTop = clamp(H / 24, 0.5, 4) and uMax = clamp(L / 18, 0.5, 4).
    const struct {
        float height, side, v_top, u_max;
    } cases[] = {
        {6, 10, 0.5f, 10.0f / 18.0f}, {48, 36, 2, 2}, {200, 100, 4, 4}, {1, 5, 0.5f, 0.5f},
    };
    // The rows cover the range and both limits: 48 / 24 and 36 / 18 both give 2, 200 / 24 ≈ 8.3
    // and 100 / 18 ≈ 5.6 are cut to 4, and 1 / 24 and 5 / 18 are raised to 0.5.
    for (const auto& c : cases) {
        // The first side runs along x with exactly the length under test, and the first wall's
        // vertices 0 and 1 are its feet, so they show v at the foot and u at the far end.
        const Vec3 tri[3] = {{0, 0, 0}, {c.side, 0, 0}, {0, 0, -c.side}};
        MeshBuilder m;
        m.push_walls(tri, c.height, 0);
        EXPECT_FLOAT_EQ(m.vertices[0].uv[1], c.v_top) << c.height;
        EXPECT_FLOAT_EQ(m.vertices[1].uv[0], c.u_max) << c.side;
    }

    // Fewer than three points: nothing.
    const Vec3 two[2] = {{0, 0, 0}, {10, 0, 0}};
    MeshBuilder none;
    none.push_walls(two, 6, 0);
    none.push_walls({}, 6, 0);
    EXPECT_TRUE(none.vertices.empty() && none.indices.empty());

    // A side under 0.5 m has no wall; every point keeps its roof vertex.
    const Vec3 notch[5] = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}, {0, 0, -9.7f}};
    MeshBuilder m;
    m.push_walls(notch, 6, 0);
    // The side from z = −10 to −9.7 is 0.3 m long and is left out, so five sides give four walls.
    // The roof still has all five points and therefore three triangles.
    EXPECT_EQ(m.vertices.size(), 4u * 4u + 5u);
    EXPECT_EQ(m.indices.size(), 4u * 6u + 3u * 3u);

    // Each end keeps its own height: walls follow sloping ground.
    const Vec3 slope[3] = {{0, 1, 0}, {10, 3, 0}, {0, 2, -10}};
    MeshBuilder s;
    s.push_walls(slope, 5, 0);
    // The order is foot a, foot e, top e, top a. The feet lie at 1 and 3, and adding the height of
    // 5 to each gives tops at 6 and 8, so the upper edge slopes with the ground.
    EXPECT_EQ(s.vertices[0].position[1], 1.0f);
    EXPECT_EQ(s.vertices[1].position[1], 3.0f);
    EXPECT_EQ(s.vertices[2].position[1], 8.0f);
    EXPECT_EQ(s.vertices[3].position[1], 6.0f);
}

TEST(MeshBuilderWalls, ConcaveRoofStaysInsideTheOutline) {
    // An L whose first point cannot see the far end of the other arm: the fan
    // from it would put its first triangle over the cut-out.
    const Vec3 ell[6] = {{20, 0, -8}, {8, 0, -8}, {8, 0, -20}, {0, 0, -20}, {0, 0, 0}, {20, 0, 0}};
    MeshBuilder m;
    m.push_walls(ell, 4, 0);
    const std::uint32_t r = 24;  // six walls before the roof
    ASSERT_EQ(m.vertices.size(), r + 6u);
    // Six walls take 36 indices, and a roof of six points takes four triangles, or 12 indices.
    ASSERT_EQ(m.indices.size(), 36u + 12u);
    for (std::size_t t = 36; t < m.indices.size(); t += 3) {
        Vec3 centroid{};
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_GE(m.indices[t + k], r);
            centroid += vertex_pos(m.vertices[m.indices[t + k]]) / 3.0f;
        }
        // The cut-out is the corner with x above 8 and z below −8. The fan's first triangle, over
        // points 0, 1 and 2, would have its centroid at (12, −12), right inside it.
        EXPECT_FALSE(centroid.x > 8 && centroid.z < -8) << "roof triangle over the cut-out";
    }
}

// ---------------------------------------------------------------------------
// Outline triangulation
// ---------------------------------------------------------------------------

double signed_area2(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Twice the signed area in x and z; y plays no part. The sign follows the same sense as
    // outline_area2, so the two can be compared and summed. Widening to double before subtracting
    // keeps float rounding out of the sum.
    return (double{b.x} - a.x) * (double{c.z} - a.z) - (double{b.z} - a.z) * (double{c.x} - a.x);
}

// Twice the signed area by the shoelace sum, with the last point joined back to the first. The 10
// m square that runs counter-clockwise from above gives −200, because north is −z. A repeated
// point adds nothing.
double outline_area2(const std::vector<Vec3>& p) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        s += double{a.x} * b.z - double{b.x} * a.z;
    }
    return s;
}

// Even-odd test in x and z.
bool inside(const std::vector<Vec3>& p, double x, double z) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // Counts the sides that a ray towards +x crosses. The first condition holds only when the
        // ends lie on different sides of z, so the division never meets a zero, and a corner lying
        // exactly on the ray isn't counted twice.
        if ((p[i].z > z) != (p[j].z > z) &&
            x < (double{p[j].x} - p[i].x) * (z - p[i].z) / (double{p[j].z} - p[i].z) + p[i].x) {
            in = !in;
        }
    }
    return in;
}

std::vector<std::uint32_t> fan(std::uint32_t n) {
    std::vector<std::uint32_t> out;
    // For n = 5 this gives 0 1 2, 0 2 3, 0 3 4. Writing j + 1 < n rather than j < n − 1 avoids the
    // unsigned wrap at n = 0, so fewer than three points give an empty list.
    for (std::uint32_t j = 1; j + 1 < n; ++j) out.insert(out.end(), {0, j, j + 1});
    return out;
}

// A star with `tips` tips, outer radius 10 and inner radius 4: 2 × tips points.
std::vector<Vec3> star(int tips) { return test::star_outline(tips, 10.0, 4.0); }

// Long outlines, each simple: a spiral, a subdivided square.
std::vector<Vec3> spiral(int turns, int per_turn) {
    // Two arms a little apart: out along one, back along the other.
    std::vector<Vec3> out, back;
    for (int k = 0; k <= turns * per_turn; ++k) {
        const double a = 2 * std::numbers::pi * k / per_turn;
        // The radius grows by 8 m a turn and the second arm runs 3 m further out, so it stays
        // clear of the first arm's next turn. Both ends are included, which for 4 turns of 50
        // makes 201 points an arm.
        const double r = 10 + 8 * a / (2 * std::numbers::pi);
        out.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
        back.push_back({static_cast<float>((r + 3) * std::cos(a)), 0, static_cast<float>((r + 3) * std::sin(a))});
    }
    // The second arm is added backwards, so the outline turns round at the outer end and closes at
    // the inner one without crossing itself.
    out.insert(out.end(), back.rbegin(), back.rend());
    return out;
}
// The closed outline `corners` with each side cut into `parts` pieces.
std::vector<Vec3> subdivided(const std::vector<Vec3>& corners, int parts) {
    std::vector<Vec3> p;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3& a = corners[i];
        const Vec3& b = corners[(i + 1) % corners.size()];
        // The end of a side is left out because the next side starts with it. The result has
        // corners × parts points: five corners in 40 parts give 200. Two corners give a line that
        // goes out and comes back.
        for (int k = 0; k < parts; ++k) p.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(parts)));
    }
    return p;
}
// A 200 m square with `per_side` points on each side (most corners flat).
std::vector<Vec3> square_of(int per_side) {
    std::vector<Vec3> p;
    const auto f = [](int k) { return static_cast<float>(k); };
    // A loop begins at its corner and stops one step short of the next, so no corner appears
    // twice. The step is 1 m, so the side is per_side metres long, and 200 makes 800 points.
    for (int k = 0; k < per_side; ++k) p.push_back({f(k), 0, 0});
    for (int k = 0; k < per_side; ++k) p.push_back({f(per_side), 0, -f(k)});
    for (int k = 0; k < per_side; ++k) p.push_back({f(per_side - k), 0, -f(per_side)});
    for (int k = 0; k < per_side; ++k) p.push_back({0, 0, f(k - per_side)});
    return p;
}
TEST(TriangulateOutline, SimpleOutlinesAreCoveredExactlyFromInside) {
    // Concave outlines whose first point does not see every other point.
    const std::vector<Vec3> ell{{20, 0, -8}, {8, 0, -8}, {8, 0, -20}, {0, 0, -20}, {0, 0, 0}, {20, 0, 0}};
    const std::vector<Vec3> you{{0, 0, 0},   {30, 0, 0},   {30, 0, -20}, {22, 0, -20},
                                {22, 0, -6}, {8, 0, -6},   {8, 0, -20},  {0, 0, -20}};
    // A notch with a point on a straight side and a repeated closing point.
    const std::vector<Vec3> notched{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, -10}, {5, 0, -3}, {0, 0, -10},
                                    {0, 0, 0}};
    const struct {
        std::string name;
        std::vector<Vec3> points;
    } cases[] = {
        {"square", {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}}},
        {"L", ell},
        {"U", you},
        {"U clockwise", {you.rbegin(), you.rend()}},
        {"notched", notched},
        {"star of 40 points", star(20)},
        // Long outlines, cut through their corner grids.
        {"star of 1000 points", star(500)},
        {"comb of 802 points", test::comb_outline(200)},
        {"spiral of 402 points", spiral(4, 50)},
        {"jagged circle of 1000 points", test::jagged_circle(1000, 110.0, 10.0)},
        {"square of 800 points", square_of(200)},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint32_t> tris = triangulate_outline(c.points);
        const std::size_t n = c.points.size();
        // n − 2 triangles are expected even with flat corners or a repeated point, as in the
        // notched outline: its 7 points must give 5 triangles, some of which may have no area.
        ASSERT_EQ(tris.size(), 3 * (n - 2)) << c.name;
        const double whole = outline_area2(c.points);
        double sum = 0;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const Vec3& a = c.points.at(tris[t]);
            const Vec3& b = c.points.at(tris[t + 1]);
            const Vec3& d = c.points.at(tris[t + 2]);
            const double area = signed_area2(a, b, d);
            // Multiplying by the whole area lets one check serve both windings, since the
            // clockwise U has the opposite sign to the other one.
            EXPECT_GE(area * whole, 0.0) << c.name << ": a triangle turns the other way";
            sum += area;
            // A triangle without area has its centroid on its own edge, where the inside test
            // could go either way, so it is left out.
            if (area != 0) {
                EXPECT_TRUE(inside(c.points, (double{a.x} + b.x + d.x) / 3, (double{a.z} + b.z + d.z) / 3))
                    << c.name << ": triangle " << t / 3 << " outside";
            }
        }
        // With no triangle turned the other way and the centroids inside, a matching sum rules out
        // gaps and overlaps. The tolerance is relative, as the outlines differ greatly in size.
        EXPECT_NEAR(sum, whole, 1e-6 * std::fabs(whole)) << c.name;
    }
    // A convex outline gives the fan.
    EXPECT_EQ(triangulate_outline(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {12, 0, -5}, {10, 0, -10}, {0, 0, -10}}),
              fan(5));
}

TEST(TriangulateOutline, OutlinesWithoutAnInsideGetTheFan) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The two halves of the bow tie cancel to a total area of zero, while the crossing star has an
    // area but crosses itself. The lines and the single point enclose nothing, and the last two
    // short rows have a coordinate that isn't finite.
    const struct {
        std::string name;
        std::vector<Vec3> points;
    } cases[] = {
        {"bow tie", {{0, 0, 0}, {10, 0, -10}, {10, 0, 0}, {0, 0, -10}}},
        {"crossing star", {{0, 0, 0}, {6, 0, -18}, {12, 0, 0}, {-3, 0, -11}, {15, 0, -11}}},
        {"one line", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}}},
        {"one point", {{4, 0, 4}, {4, 0, 4}, {4, 0, 4}}},
        {"not a number", {{0, 0, 0}, {nan, 0, 0}, {10, 0, -10}, {0, 0, -10}}},
        {"infinite", {{0, 0, 0}, {10, 0, 0}, {inf, 0, -10}, {0, 0, -10}}},
        // Long outlines (cut through their grids) keep the same rule.
        {"crossing star of 200 points", subdivided({{0, 0, 0}, {6, 0, -18}, {12, 0, 0}, {-3, 0, -11}, {15, 0, -11}}, 40)},
        {"one line of 100 points", subdivided({{0, 0, 0}, {99, 0, 99}}, 50)},
    };
    for (const auto& c : cases) {
        // The fallback still has n − 2 triangles, so the number of indices depends only on the
        // number of points, even for broken input.
        EXPECT_EQ(triangulate_outline(c.points), fan(static_cast<std::uint32_t>(c.points.size()))) << c.name;
    }
    // Below three points there is no triangle at all, so the list is empty rather than a fan.
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_TRUE(triangulate_outline(std::vector<Vec3>(n, Vec3{1, 0, 1})).empty()) << n;
    }

    // Appending adds the base and keeps what was there.
    std::vector<std::uint32_t> out{7};
    // The base of 100 stands for vertices already in a mesh. It is added to the new indices only,
    // so the 7 stays as it was.
    append_outline_triangles(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}}, 100, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{7, 100, 101, 102, 100, 102, 103}));
}

}  // namespace
}  // namespace corvane
