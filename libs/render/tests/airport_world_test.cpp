// The airport world's CPU meshes (build_airport_meshes): which meshes exist
// and in what order, the ground, pavements, runway surfaces and paint,
// designators, taxiway lines, poles, boards, towers, stands and set pieces.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/render/world/airport_world.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/render/world/runway_glyphs.hpp"
#include "world_fixtures.hpp"

namespace corvane {
namespace {

using Kind = AirportMeshKind;

SceneRunway runway(std::string id1, std::string id2, Vec3 a, Vec3 b, float width_m) {
    SceneRunway r;
    r.ident_1 = std::move(id1);
    r.ident_2 = std::move(id2);
    r.end_1 = a;
    r.end_2 = b;
    r.width_m = width_m;
    return r;
}

// A runway of `length_m` heading north from the origin, 45 m wide.
SceneRunway north_runway(float length_m, std::string id1 = "36", std::string id2 = "18") {
    return runway(std::move(id1), std::move(id2), {0, 0, 0}, {0, 0, -length_m}, 45.0f);
}

SceneWorld world_with(std::vector<SceneRunway> runways) {
    SceneWorld w = test::flat_world(0.0f);
    w.runways = std::move(runways);
    return w;
}

const MeshBuilder* find_mesh(const AirportMeshes& m, Kind kind) {
    for (const AirportMesh& a : m.meshes)
        if (a.kind == kind) return &a.mesh;
    return nullptr;
}

std::vector<Kind> kinds(const AirportMeshes& m) {
    std::vector<Kind> out;
    for (const AirportMesh& a : m.meshes) out.push_back(a.kind);
    return out;
}

// The vertices of `mesh` in `color`.
std::vector<Vertex> colored(const MeshBuilder* mesh, const Rgba& color) {
    std::vector<Vertex> out;
    if (!mesh) return out;
    for (const Vertex& v : mesh->vertices)
        if (v.color == color) out.push_back(v);
    return out;
}

std::size_t quads_in(const MeshBuilder* mesh, const Rgba& color) { return colored(mesh, color).size() / 4; }

// Positions compared within float rounding.
void expect_at(const std::array<float, 3>& got, const std::array<float, 3>& want) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f * std::max(1.0f, std::abs(want[i]))) << "axis " << i;
}

bool mesh_finite(const MeshBuilder& m) {
    return std::all_of(m.vertices.begin(), m.vertices.end(), [](const Vertex& v) {
        for (float f : v.position)
            if (!std::isfinite(f)) return false;
        return true;
    });
}

// The full fixture: a 3000 m runway "16L"/"34R", shorter runways, a
// coincident one, pavements, lines, windsocks, a beacon, 121 signs and 49
// start locations.
SceneWorld fixture_world() {
    SceneWorld w = test::flat_world(10.0f);
    w.runways = {
        runway("16L", "34R", {0, 0, 0}, {1026.06f, 0, 2819.08f}, 45.0f),  // 3000 m
        runway("09", "27", {-2000, 0, 500}, {-1820, 0, 500}, 30.0f),
        runway("10", "28", {-2000, 0, 800}, {-1701, 0, 800}, 30.0f),
        runway("11", "29", {-2000, 0, 1100}, {-1700, 0, 1100}, 30.0f),
        runway("12", "30", {-2000, 0, 1400}, {-900, 0, 1400}, 30.0f),
        runway("13", "31", {500, 0, 500}, {500, 0, 500}, 30.0f),
    };
    ScenePavement concrete{{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, 2};
    ScenePavement many;
    for (int i = 0; i < 201; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 201.0f;
        many.points.push_back({50.0f * std::cos(a), 0, 50.0f * std::sin(a)});
    }
    ScenePavement grass{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 3};
    ScenePavement ell{{{0, 0, 0}, {60, 0, 0}, {60, 0, 20}, {20, 0, 20}, {20, 0, 60}, {0, 0, 60}}, 1};
    w.pavements = {concrete, many, grass, ell};
    w.linear_features = {{{{0, 0, 0}, {0, 0, 50}}, 1}, {{{5, 0, 0}, {5, 0, 50}}, 3}, {{{9, 0, 0}, {9, 0, 50}}, 21}};
    w.windsocks = {{{300, 0, 0}, true}, {{-300, 0, 40}, false}};
    w.beacons = {{{200, 0, 200}, 1}};
    for (int i = 0; i < 121; ++i)
        w.signs.push_back({i == 0 ? "{@R}16L-34R" : "{@Y}A", {static_cast<float>(i) * 10.0f, 0, -100}, 0.0f});
    for (int i = 0; i < 49; ++i) w.start_locations.push_back({"Gate", {static_cast<float>(i) * 40.0f, 0, 600}, 0.0f});
    return w;
}

// ---------------------------------------------------------------------------
// Meshes present and their order
// ---------------------------------------------------------------------------

TEST(AirportMeshes, MeshesInWorldOrderAndOnlyWhenFilled) {
    struct Case {
        const char* what;
        SceneWorld world;
        std::vector<Kind> want;
    };
    SceneWorld sock_only = test::flat_world(0.0f);
    sock_only.windsocks = {{{10, 0, 10}, true}};
    SceneWorld grass_only = test::flat_world(0.0f);
    grass_only.pavements = {{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 3}};
    const Case cases[] = {
        {"everything", fixture_world(),
         {Kind::Ground, Kind::Pavements, Kind::Runways, Kind::Markings, Kind::Stands, Kind::SetPieces}},
        {"empty world", test::flat_world(0.0f), {Kind::Ground, Kind::SetPieces}},
        // Without runways the markings still hold the pole.
        {"a windsock, no runway", sock_only, {Kind::Ground, Kind::Markings, Kind::SetPieces}},
        {"only a grass pavement", grass_only, {Kind::Ground, Kind::SetPieces}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kinds(build_airport_meshes(c.world, false, false)), c.want);
    }
}

TEST(AirportMeshes, TwoCallsGiveIdenticalData) {
    const SceneWorld w = fixture_world();
    const AirportMeshes a = build_airport_meshes(w, true, false);
    const AirportMeshes b = build_airport_meshes(w, true, false);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        const MeshBuilder& x = a.meshes[i].mesh;
        const MeshBuilder& y = b.meshes[i].mesh;
        ASSERT_EQ(x.vertices.size(), y.vertices.size());
        EXPECT_EQ(std::memcmp(x.vertices.data(), y.vertices.data(), x.vertices.size() * sizeof(Vertex)), 0) << i;
        EXPECT_EQ(x.indices, y.indices) << i;
    }
    EXPECT_EQ(a.windsock_positions, b.windsock_positions);
    EXPECT_EQ(a.beacon_glows, b.beacon_glows);
}

// ---------------------------------------------------------------------------
// Ground
// ---------------------------------------------------------------------------

TEST(AirportMeshes, CheckerboardWithoutTilesGridWithThem) {
    const AirportMeshes flat = build_airport_meshes(test::flat_world(0.0f), true, true);
    const MeshBuilder& board = flat.meshes[0].mesh;
    ASSERT_EQ(board.vertices.size(), 19'600u);
    EXPECT_EQ(board.indices.size(), 29'400u);
    float lo = 0, hi = 0;
    for (const Vertex& v : board.vertices) {
        ASSERT_EQ(v.position[1], -0.05f);
        lo = std::min({lo, v.position[0], v.position[2]});
        hi = std::max({hi, v.position[0], v.position[2]});
    }
    EXPECT_EQ(lo, -14000.0f);
    EXPECT_EQ(hi, 14000.0f);
    // Cell (−35, −35) is even, the next one along z odd; a cell is one quad
    // carrying the whole texture.
    EXPECT_EQ(board.vertices[0].color, kCheckerEvenColor);
    EXPECT_EQ(board.vertices[4].color, kCheckerOddColor);
    expect_at(board.vertices[4].position, {-14000, -0.05f, -13600});
    expect_at(board.vertices[2].position, {-13600, -0.05f, -13600});
    EXPECT_EQ(board.vertices[2].uv, (std::array<float, 2>{1, 1}));

    const SceneWorld hills = test::ramp_world();
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured);
        const MeshBuilder grid = build_airport_meshes(hills, textured, false).meshes[0].mesh;
        const MeshBuilder want = build_ground_grid(hills, 0, 0, 14000, textured);
        ASSERT_EQ(grid.vertices.size(), 19'881u);
        EXPECT_EQ(grid.indices, want.indices);
        EXPECT_EQ(std::memcmp(grid.vertices.data(), want.vertices.data(), want.vertices.size() * sizeof(Vertex)), 0);
    }
}

// ---------------------------------------------------------------------------
// Pavements
// ---------------------------------------------------------------------------

TEST(AirportMeshes, PavementsSkipButCountAndStayInsideConcaveOutlines) {
    SceneWorld w = test::flat_world(0.0f);
    const std::vector<Vec3> square{{0, 0, 0}, {70, 0, 0}, {70, 0, 35}, {0, 0, 35}};
    std::vector<Vec3> too_many(201, Vec3{});
    for (std::size_t i = 0; i < too_many.size(); ++i) too_many[i] = {static_cast<float>(i), 0, static_cast<float>(i % 2)};
    // k: 0 concrete, 1 too many points, 2 grass, 3 dirt, 4 transparent,
    // 5 asphalt square, 6..12 grass, 13 a concave L of asphalt.
    w.pavements = {{square, 2}, {too_many, 1}, {square, 3}, {square, 4}, {square, 15}, {square, 1}};
    for (int k = 6; k <= 12; ++k) w.pavements.push_back({square, 3});
    const std::vector<Vec3> ell{{0, 0, 0}, {60, 0, 0}, {60, 0, 20}, {20, 0, 20}, {20, 0, 60}, {0, 0, 60}};
    w.pavements.push_back({ell, 1});

    const AirportMeshes m = build_airport_meshes(w, false, false);
    const MeshBuilder* pav = find_mesh(m, Kind::Pavements);
    ASSERT_NE(pav, nullptr);
    ASSERT_EQ(pav->vertices.size(), 4u + 4u + 6u);
    ASSERT_EQ(pav->indices.size(), 3u * (2 + 2 + 4));
    struct Expect {
        std::size_t first;
        float y;
        Rgba color;
    };
    for (const Expect& e : {Expect{0, 0.004f, kConcreteColor}, Expect{4, 0.004f + 0.005f, kPavementColor},
                            Expect{8, 0.004f + 0.001f, kPavementColor}}) {
        SCOPED_TRACE(e.first);
        EXPECT_FLOAT_EQ(pav->vertices[e.first].position[1], e.y);
        EXPECT_EQ(pav->vertices[e.first].color, e.color);
    }
    // The texture repeats every 35 m.
    EXPECT_EQ(pav->vertices[2].uv, (std::array<float, 2>{2, 1}));
    EXPECT_EQ(pav->vertices[2].normal, (std::array<float, 3>{0, 1, 0}));

    // Every triangle of the L lies inside it: its centroid avoids the
    // missing quarter (x > 20 and z > 20), and the areas add up.
    float area = 0;
    for (std::size_t t = 12; t < pav->indices.size(); t += 3) {
        const auto& a = pav->vertices[pav->indices[t]].position;
        const auto& b = pav->vertices[pav->indices[t + 1]].position;
        const auto& c = pav->vertices[pav->indices[t + 2]].position;
        const float cx = (a[0] + b[0] + c[0]) / 3, cz = (a[2] + b[2] + c[2]) / 3;
        EXPECT_FALSE(cx > 20 && cz > 20) << "triangle " << (t - 12) / 3 << " outside the L";
        area += std::abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])) / 2;
    }
    EXPECT_FLOAT_EQ(area, 60 * 20 + 20 * 40);
}

// ---------------------------------------------------------------------------
// Runways
// ---------------------------------------------------------------------------

TEST(AirportMeshes, RunwaySurfaceColourUvAndHeights) {
    SceneWorld w = world_with({runway("16", "34", {0, 1, 0}, {0, 3, -900}, 40.0f)});
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured);
        const AirportMeshes m = build_airport_meshes(w, false, textured);
        const MeshBuilder* s = find_mesh(m, Kind::Runways);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->vertices.size(), 4u);
        const Rgba want = textured ? kRunwayTexturedColor : kRunwayPlainColor;
        EXPECT_EQ(s->vertices[0].color, want);
        // A − (w/2) p, A + (w/2) p, B + (w/2) p, B − (w/2) p; p points east
        // for a runway heading north.
        expect_at(s->vertices[0].position, {-20, 1.02f, 0});
        expect_at(s->vertices[1].position, {20, 1.02f, 0});
        expect_at(s->vertices[2].position, {20, 3.02f, -900});
        EXPECT_EQ(s->vertices[2].uv, (std::array<float, 2>{1, 20}));
    }
}

TEST(AirportMeshes, RunwayPaintByLength) {
    struct Case {
        float length_m;
        std::size_t dashes;
        std::size_t white_quads;  // edges, thresholds, touchdown marks
        std::size_t tyre_quads;
        bool designators;
    };
    const Case cases[] = {
        {180, 0, 16, 0, false},   // Lc − 75 = 105: no dashes
        {181, 1, 16, 0, false},
        {299, 3, 16, 0, false},   // no designators below 300 m
        {300, 3, 16, 0, true},
        {1100, 17, 16, 0, true},  // no touchdown marks or tyre bands up to 1100 m
        {1101, 17, 28, 10, true},
        {3000, 52, 28, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length_m);
        const AirportMeshes m = build_airport_meshes(world_with({north_runway(c.length_m)}), false, false);
        const MeshBuilder* paint = find_mesh(m, Kind::Markings);
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(quads_in(paint, kCentrelineColor), c.dashes);
        EXPECT_EQ(quads_in(paint, kRunwayPaintColor), c.white_quads);
        EXPECT_EQ(quads_in(paint, kTyreOuterColor) + quads_in(paint, kTyreInnerColor), c.tyre_quads);
        EXPECT_EQ(!colored(paint, kDesignatorColor).empty(), c.designators);
    }

    // 3000 m: dashes from 75, 130, … each 30 m long; the last ends before
    // 2925 m. The runway runs along −z, so distance is −z.
    const AirportMeshes m = build_airport_meshes(world_with({north_runway(3000)}), false, false);
    const std::vector<Vertex> dash = colored(find_mesh(m, Kind::Markings), kCentrelineColor);
    ASSERT_EQ(dash.size(), 52u * 4);
    for (std::size_t k = 0; k < 52; ++k) {
        SCOPED_TRACE(k);
        const float s = 75.0f + 55.0f * static_cast<float>(k);
        expect_at(dash[4 * k].position, {-0.45f, 0.04f, -s});
        expect_at(dash[4 * k + 2].position, {0.45f, 0.04f, -(s + 30)});
    }
    EXPECT_LT(-dash.back().position[2], 2925.0f);
    // Tyre bands lie lower than the paint.
    EXPECT_FLOAT_EQ(colored(find_mesh(m, Kind::Markings), kTyreOuterColor)[0].position[1], 0.032f);
    EXPECT_FLOAT_EQ(colored(find_mesh(m, Kind::Markings), kTyreInnerColor)[0].color[3], 0.62f);
}

TEST(AirportMeshes, ShortAndDegenerateRunways) {
    // 30 m: the paint direction has length 30 / 50, so a threshold bar at
    // distance 8 lies 4.8 m in.
    const AirportMeshes short_rw = build_airport_meshes(world_with({north_runway(30)}), false, false);
    const std::vector<Vertex> bars = colored(find_mesh(short_rw, Kind::Markings), kRunwayPaintColor);
    ASSERT_EQ(bars.size(), 16u * 4);
    EXPECT_FLOAT_EQ(bars[8].position[2], -8.0f * 0.6f);  // first threshold bar (after two edge stripes)

    // Coincident ends: zero-area surface and paint, no designators, no NaN.
    const AirportMeshes point =
        build_airport_meshes(world_with({runway("16L", "34R", {5, 0, 5}, {5, 0, 5}, 45)}), false, false);
    for (const AirportMesh& a : point.meshes) EXPECT_TRUE(mesh_finite(a.mesh));
    const MeshBuilder* surface = find_mesh(point, Kind::Runways);
    ASSERT_NE(surface, nullptr);
    for (const Vertex& v : surface->vertices) expect_at(v.position, {5, 0.02f, 5});
    EXPECT_TRUE(colored(find_mesh(point, Kind::Markings), kDesignatorColor).empty());
}

// ---------------------------------------------------------------------------
// Designators
// ---------------------------------------------------------------------------

TEST(AirportMeshes, DesignatorTextAndLayout) {
    EXPECT_EQ(designator_characters(" 9r "), U"9R");
    EXPECT_EQ(designator_characters("\t16l\n"), U"16L");
    EXPECT_EQ(designator_characters("H1"), U"H1");
    EXPECT_EQ(designator_characters(""), U"");
    EXPECT_EQ(designator_characters("1\xff"), U"1\uFFFD");
    EXPECT_EQ(designator_characters("1\xc3\xa9"), U"1\u00E9");

    const DesignatorLayout l = designator_layout(45.0f, 3);
    EXPECT_FLOAT_EQ(l.glyph_width_m, 6.3f);
    EXPECT_FLOAT_EQ(l.glyph_height_m, 13.23f);
    EXPECT_FLOAT_EQ(l.gap_m, 2.205f);
    EXPECT_FLOAT_EQ(l.first_offset_m, -11.655f);
    EXPECT_FLOAT_EQ(designator_layout(10.0f, 1).glyph_width_m, 4.0f);
    EXPECT_FLOAT_EQ(designator_layout(100.0f, 1).glyph_height_m, 15.75f);
}

// The glyphs `text` would give with glyph i's origin at `origin` + o_i across.
MeshBuilder expected_glyphs(std::u32string_view text, const Vec3& origin, const Vec3& along, const Vec3& across,
                            const DesignatorLayout& l) {
    MeshBuilder m;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const float o = l.first_offset_m + static_cast<float>(i) * (l.glyph_width_m + l.gap_m);
        runway_designator_glyph(m, kDesignatorColor, text[i], origin + across * o, along, across, l.glyph_width_m,
                                l.glyph_height_m);
    }
    return m;
}

TEST(AirportMeshes, DesignatorsCentredAndReadFromEachEnd) {
    struct Case {
        const char* id1;
        const char* id2;
        std::u32string end1, end2;  // as painted
    };
    const Case cases[] = {{"16L", "34R", U"16L", U"34R"}, {" 9r ", "27", U"9R", U"27"}, {"H1", "C", U"H1", U"C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id1);
        // 1000 m heading north: end 1 reads along −z with +x to its right,
        // end 2 along +z with −x to its right.
        const AirportMeshes m =
            build_airport_meshes(world_with({north_runway(1000, c.id1, c.id2)}), false, false);
        const std::vector<Vertex> glyphs = colored(find_mesh(m, Kind::Markings), kDesignatorColor);
        MeshBuilder want = expected_glyphs(c.end1, {0, 0, -44}, {0, 0, -1}, {1, 0, 0},
                                           designator_layout(45, c.end1.size()));
        const MeshBuilder want2 = expected_glyphs(c.end2, {0, 0, -956}, {0, 0, 1}, {-1, 0, 0},
                                                  designator_layout(45, c.end2.size()));
        want.vertices.insert(want.vertices.end(), want2.vertices.begin(), want2.vertices.end());
        ASSERT_EQ(glyphs.size(), want.vertices.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_EQ(glyphs[i].position, want.vertices[i].position) << i;
    }
    // "16L" on 45 m: the first glyph's box starts 11.655 m left of the
    // centreline ('1' draws from a quarter of its width).
    const AirportMeshes m = build_airport_meshes(world_with({north_runway(1000, "16L")}), false, false);
    const std::vector<Vertex> g = colored(find_mesh(m, Kind::Markings), kDesignatorColor);
    EXPECT_FLOAT_EQ(g[0].position[0], -11.655f + 6.3f / 2 - 1.386f / 2);  // the stem's left edge
    EXPECT_FLOAT_EQ(g[0].position[1], 0.046f);
}

// ---------------------------------------------------------------------------
// Lines, poles, boards, towers, stands, set pieces
// ---------------------------------------------------------------------------

TEST(AirportMeshes, TaxiwayLinesWidthColourAndSegments) {
    struct Case {
        std::int32_t type;
        float half_width_m;
        Rgba color;
    };
    const Case cases[] = {{1, 0.14f, kYellowLineColor}, {3, 0.24f, kYellowLineColor}, {4, 0.24f, kYellowLineColor},
                          {19, 0.14f, kYellowLineColor}, {20, 0.14f, kWhiteLineColor}, {29, 0.14f, kWhiteLineColor},
                          {30, 0.14f, kYellowLineColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SceneWorld w = test::flat_world(0.0f);
        // Segments of 0.1 (skipped), 0.4, 100, 500 and 600 (skipped) m.
        w.linear_features = {{{{0, 2, 0}, {0.1f, 2, 0}, {0.5f, 2, 0}, {100.5f, 2, 0}, {600.5f, 2, 0}, {1200.5f, 2, 0}},
                              c.type}};
        const AirportMeshes m = build_airport_meshes(w, false, false);
        const MeshBuilder* lines = find_mesh(m, Kind::Markings);
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->vertices.size(), 3u * 4);
        EXPECT_EQ(lines->vertices[0].color, c.color);
        // P − n, P + n, Q + n, Q − n with n = (−dz, dx) / l × hw: for a
        // segment along +x, n points to +z.
        EXPECT_FLOAT_EQ(lines->vertices[0].position[2], -c.half_width_m);
        EXPECT_FLOAT_EQ(lines->vertices[1].position[2], c.half_width_m);
        EXPECT_FLOAT_EQ(lines->vertices[0].position[1], 2.035f);
        EXPECT_FLOAT_EQ(lines->vertices[2].position[0], 0.5f);
        EXPECT_FLOAT_EQ(lines->vertices[6].position[0], 100.5f);
    }
}

TEST(AirportMeshes, PolesBoardsTowersOnTheTerrain) {
    // Over the ramp tile, far from any runway, the terrain is not flat.
    SceneWorld w = test::ramp_world();
    w.windsocks = {{{3000, 0, 500}, true}};
    w.beacons = {{{-2500, 0, 700}, 1}};
    w.signs = {{"{@R}16L-34R", {1000, 50, 2000}, 0.0f},
               {"{@Y}A", {1200, 50, 2000}, 1.5707964f},
               {"{@Y}ABCDEFGHIJKLMNOP", {1400, 50, 2000}, 0.0f},  // 20 bytes
               {"{@Y}ABCDEFGH", {1600, 50, 2000}, 0.0f}};          // 12 bytes
    const AirportMeshes m = build_airport_meshes(w, false, false);
    ASSERT_NE(w.terrain_height(3000, 500), 0.0f);

    ASSERT_EQ(m.windsock_positions.size(), 1u);
    EXPECT_EQ(m.windsock_positions[0], (Vec3{3000, w.terrain_height(3000, 500), 500}));
    ASSERT_EQ(m.beacon_glows.size(), 1u);
    EXPECT_EQ(m.beacon_glows[0], (Vec3{-2500, w.terrain_height(-2500, 700) + 14.8f, 700}));

    const MeshBuilder* marks = find_mesh(m, Kind::Markings);
    ASSERT_NE(marks, nullptr);
    // The pole: four 0.16 m sides up to 4.8 m and its cap (4 × 4 + 4).
    const std::vector<Vertex> pole = colored(marks, kPoleColor);
    ASSERT_EQ(pole.size(), 20u);
    const float h = m.windsock_positions[0].y;
    EXPECT_FLOAT_EQ(pole[0].position[0], 2999.92f);
    EXPECT_FLOAT_EQ(pole[0].position[1], h);
    EXPECT_FLOAT_EQ(pole[2].position[1], h + 4.8f);
    // The beacon tower: 0.9 m sides up to 14 m.
    const std::vector<Vertex> tower = colored(marks, kBeaconTowerColor);
    ASSERT_EQ(tower.size(), 20u);
    EXPECT_FLOAT_EQ(tower[2].position[1], w.terrain_height(-2500, 700) + 14.0f);

    // Boards: two long faces and a roof (the 0.28 m ends are too short for
    // walls), on the terrain whatever the sign's own height.
    const std::vector<Vertex> red = colored(marks, kRedSignColor);
    ASSERT_EQ(red.size(), 12u);
    EXPECT_FLOAT_EQ(red[0].position[1], w.terrain_height(1000, 2000));
    const std::vector<Vertex> yellow = colored(marks, kYellowSignColor);
    ASSERT_EQ(yellow.size(), 36u);
    const auto board_length = [](const std::vector<Vertex>& v, std::size_t first) {
        const auto& a = v[first].position;
        const auto& b = v[first + 1].position;
        return std::hypot(b[0] - a[0], b[2] - a[2]);
    };
    EXPECT_NEAR(board_length(red, 0), 2 * (0.65f + 0.12f * 11), 1e-3);
    EXPECT_NEAR(board_length(yellow, 0), 2 * (0.65f + 0.12f * 5), 1e-3);
    EXPECT_NEAR(board_length(yellow, 12), 2 * (0.65f + 0.12f * 12), 1e-3);  // 20 bytes count as 12
    EXPECT_NEAR(board_length(yellow, 12), board_length(yellow, 24), 1e-3);
    // Heading 90°: the board runs north–south.
    EXPECT_NEAR(yellow[0].position[0], 1199.86f, 1e-3);
}

TEST(AirportMeshes, SignAndStandLimits) {
    const AirportMeshes m = build_airport_meshes(fixture_world(), false, false);
    const MeshBuilder* marks = find_mesh(m, Kind::Markings);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(colored(marks, kRedSignColor).size() + colored(marks, kYellowSignColor).size(), 120u * 12);

    // 48 blocks of four walls and a roof, all in the stand colour.
    const MeshBuilder* stands = find_mesh(m, Kind::Stands);
    ASSERT_NE(stands, nullptr);
    EXPECT_EQ(stands->vertices.size(), 48u * 20);
    EXPECT_EQ(colored(stands, kStandColor).size(), stands->vertices.size());
    // Heading north from (0, 0, 600): 14 m ahead, 7.5 m to the left, 3.2 m
    // wide and 16 m long.
    expect_at(stands->vertices[0].position, {-9.1f, 0, 586});
    expect_at(stands->vertices[1].position, {-5.9f, 0, 586});
    expect_at(stands->vertices[5].position, {-5.9f, 0, 570});
    EXPECT_FLOAT_EQ(stands->vertices[2].position[1], 6.2f);

    const MeshBuilder& set = m.meshes.back().mesh;
    EXPECT_EQ(set.vertices.size(), 816u);
    EXPECT_EQ(set.indices.size(), 1224u);
    EXPECT_EQ(set.vertices[0].color, (Rgba{0.36f, 0.39f, 0.43f, 1.0f}));  // carrier hull, top face first
    EXPECT_EQ(set.vertices[0].normal, (std::array<float, 3>{0, 1, 0}));
}

// Every set piece stands on the sea: the carrier's and the frigate's keels
// and the rig's leg feet at the scene's sea level, the carrier's deck top
// 20 m and the frigate's pad 7.2 m above it, whatever the field's elevation.
TEST(AirportMeshes, SetPiecesStandOnTheSea) {
    struct Piece {
        const char* name;
        std::size_t first_box, boxes;
    };
    const Piece pieces[] = {{"carrier", 0, 11}, {"oil rig", 11, 12}, {"frigate", 23, 11}};
    const MeshBuilder at_sea = build_airport_meshes(test::flat_world(0.0f), false, false).meshes.back().mesh;
    ASSERT_EQ(at_sea.vertices.size(), 34u * 24u);
    for (const float field_m : {0.0f, 132.0f, -20.0f}) {
        SCOPED_TRACE(field_m);
        const MeshBuilder set = build_airport_meshes(test::flat_world(field_m), false, false).meshes.back().mesh;
        ASSERT_EQ(set.vertices.size(), at_sea.vertices.size());
        for (std::size_t v = 0; v < set.vertices.size(); ++v)
            ASSERT_FLOAT_EQ(set.vertices[v].position[1], at_sea.vertices[v].position[1] - field_m) << v;
        for (const Piece& p : pieces) {
            float lowest = 1e9f;
            for (std::size_t v = 24 * p.first_box; v < 24 * (p.first_box + p.boxes); ++v)
                lowest = std::min(lowest, set.vertices[v].position[1]);
            EXPECT_FLOAT_EQ(lowest, -field_m) << p.name;
        }
        float deck = -1e9f;
        for (std::size_t v = 24; v < 48; ++v) deck = std::max(deck, set.vertices[v].position[1]);  // flight deck
        EXPECT_FLOAT_EQ(deck, 20.0f - field_m);
        float pad = -1e9f;  // the frigate's flight deck, its seventh box
        for (std::size_t v = 24 * 29; v < 24 * 30; ++v) pad = std::max(pad, set.vertices[v].position[1]);
        EXPECT_FLOAT_EQ(pad, kFrigatePadTopM - field_m);
    }
}

TEST(AirportMeshes, HostileInputBuildsWithoutFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SceneWorld w = test::flat_world(0.0f);
    w.runways = {runway("", "", {nan, 0, 0}, {0, 0, 100}, nan), runway("1", "2", {0, 0, 0}, {0, 0, inf}, 45),
                 runway("\xff\xfe", " ", {0, 0, 0}, {0, 0, 400}, 0)};
    w.pavements = {{{}, 1}, {{{nan, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 1}, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 2}};
    w.linear_features = {{{}, 1}, {{{nan, 0, 0}, {1, 0, 1}}, 1}, {{{0, 0, 0}, {inf, 0, 0}}, 1}};
    w.windsocks = {{{nan, nan, nan}, true}};
    w.beacons = {{{inf, 0, 0}, 1}};
    w.signs = {{"", {0, 0, 0}, nan}, {std::string(5000, '{'), {nan, 0, 0}, 0}};
    w.start_locations = {{"", {nan, 0, 0}, inf}};
    const AirportMeshes m = build_airport_meshes(w, false, false);
    EXPECT_EQ(m.meshes.front().kind, Kind::Ground);
    EXPECT_EQ(m.meshes.back().kind, Kind::SetPieces);
    for (const AirportMesh& a : m.meshes)
        for (const std::uint32_t i : a.mesh.indices) ASSERT_LT(i, a.mesh.vertices.size());
}

}  // namespace
}  // namespace corvane
