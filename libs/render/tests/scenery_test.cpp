// The scenery plan on the CPU: object placement and its limits, facades,
// draped and built-in roads, autogen buildings, the forest and the clouds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aircraft_fixture.hpp"
#include "corvane/formats/forest.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/world/scenery.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "scenery_fixtures.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using test::level_world;
using test::object_at;
using test::point_at;

// A root with one scenery pack and a few object files:
//   root/Custom Scenery/Pack/objects/box.obj        textured triangle (box.png, box_LIT.png)
//   root/Custom Scenery/Pack/objects/Tower.OBJ, tower.obj, tower.obj.bak
//   root/Custom Scenery/Pack/objects/broken.obj     not an object
//   root/Custom Scenery/Pack/objects/no_tris.obj    vertices, no triangles
//   root/Custom Scenery/Pack/objects/escape.obj     texture named outside the root
//   outside.obj                                     beside the root, outside it
// and a library with "lib/shed.obj" (in the pack) and "lib/outside.obj".
struct ObjectRoot {
    // The scratch directory has to stay the first member: root and pack are initialised from it in
    // declaration order, and it must outlive them.
    test::ScratchDir t;
    fs::path root = t.mkdir("root");
    fs::path pack = t.mkdir("root/Custom Scenery/Pack");
    SceneryLibrary library;

    ObjectRoot() {
        const fs::path objects = "root/Custom Scenery/Pack/objects";
        t.write(objects / "box.obj", test::obj8_triangle("box.png", "box_LIT.png"));
        test::write_flat_png(pack / "objects/box.png", 2, 2, {255, 255, 255, 255});
        test::write_flat_png(pack / "objects/box_LIT.png", 2, 2, {255, 200, 0, 255});
        for (const char* name : {"Tower.OBJ", "tower.obj", "tower.obj.bak"}) t.write(objects / name, test::obj8_triangle());
        t.write(objects / "broken.obj", "not an object at all\n");
        // Two vertices and no triangle: the file parses as an object but has nothing to draw.
        t.write(objects / "no_tris.obj", "I\n800\nOBJ\nVT 0 0 0 0 1 0 0 0\nVT 1 0 0 0 1 0 0 0\n");
        // From the objects folder, four steps up pass Pack, Custom Scenery and root and end beside
        // the root. The picture really exists there, so a missing file cannot be the reason it is
        // refused.
        t.write(objects / "escape.obj", test::obj8_triangle("../../../../secret.png"));
        test::write_flat_png(t.path / "secret.png", 2, 2, {255, 0, 0, 255});
        t.write("outside.obj", test::obj8_triangle());
        // The first entry leads to the same file as objects/box.obj, which lets a test reach one
        // file by two names. The second leads to an existing file outside the root.
        library.assets["lib/shed.obj"] = pack / "objects/box.obj";
        library.assets["lib/outside.obj"] = t.path / "outside.obj";
    }

    // Plans with this root and library. Tests that pass no radius or limit get the program's own
    // defaults.
    SceneryPlan plan(const SceneWorld& w, std::vector<OverlayTile> overlays, float radius_m = kSceneryRadiusM,
                     std::uint32_t limit = kSceneryInstanceLimit) const {
        return plan_scenery(w, root, library, overlays, radius_m, limit);
    }
    // Wraps the placements into a tile that belongs to the pack, so relative names such as
    // objects/box.obj are looked up in the pack's folder.
    OverlayTile overlay(std::vector<DsfObjectPlacement> objects, std::vector<DsfPolygon> polygons = {}) const {
        DsfTile tile;
        tile.objects = std::move(objects);
        tile.polygons = std::move(polygons);
        return {pack, std::move(tile)};
    }
};

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

TEST(SceneryObjects, LimitStopsEveryTileAndOnePathSharesOneMesh) {
    // Two tiles of 150 placements offer 300 objects against a limit of 250. The first tile is used
    // up whole and the second gives 100, which shows that the limit counts across tiles and not
    // for each one.
    const ObjectRoot r;
    const SceneWorld w = level_world(20.0f);
    std::vector<DsfObjectPlacement> first, second;
    for (int i = 0; i < 150; ++i) {
        first.push_back(object_at(w, "objects/box.obj", 10.0 * i, 100.0));
        second.push_back(object_at(w, "lib/shed.obj", 10.0 * i, 200.0));  // the same file through the library
    }
    const SceneryPlan plan = r.plan(w, {r.overlay(first), r.overlay(second)});
    ASSERT_EQ(plan.object_instances.size(), 250u);
    // Both names lead to one file, so a single mesh must serve all 250 instances.
    ASSERT_EQ(plan.object_meshes.size(), 1u);
    EXPECT_TRUE(std::all_of(plan.object_instances.begin(), plan.object_instances.end(),
                            [](const MeshInstance& m) { return m.mesh_index == 0; }));
    // The 250th instance is the 100th placement of the second tile.
    EXPECT_NEAR(plan.object_instances.back().model[12], 990.0f, 0.01f);
    // Elements 12 to 14 hold the translation. North is −z, so 200 m north gives −200, and the
    // 100th placement of a row spaced 10 m lies at 10 * 99 = 990 m east.
    EXPECT_NEAR(plan.object_instances.back().model[14], -200.0f, 0.01f);
    EXPECT_FLOAT_EQ(plan.object_instances.back().model[13], -80.0f);  // terrain height: 20 m − the field's 100 m

    const SceneryObjectMesh& mesh = plan.object_meshes[0];
    EXPECT_EQ(mesh.file, r.pack / "objects/box.obj");
    // The texture names in the object file are resolved beside that file, to full paths.
    EXPECT_EQ(mesh.diffuse, r.pack / "objects/box.png");
    EXPECT_EQ(mesh.lit, r.pack / "objects/box_LIT.png");
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.vertices[1].color, (Rgba{1, 1, 1, 1}));
}

// Headings are compass degrees, clockwise from north. At 90 the object's x axis turns to +z, which
// is south (m[2] = 1), and its front turns from north to east.
TEST(SceneryObjects, HeadingTurnsTheModelAboutTheVertical) {
    const Mat4 m = scenery_object_model({5.0f, 2.0f, -7.0f}, 90.0f);
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[1], 0.0f);
    EXPECT_FLOAT_EQ(m[2], 1.0f);
    EXPECT_FLOAT_EQ(m[3], 0.0f);
    EXPECT_EQ((std::array<float, 4>{m[12], m[13], m[14], m[15]}), (std::array<float, 4>{5.0f, 2.0f, -7.0f, 1.0f}));
    // The object's −z axis points east.
    const Vec3 forward = mat4_transform_point(m, {0.0f, 0.0f, -1.0f}) - Vec3{5.0f, 2.0f, -7.0f};
    EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-6f);
    // Heading 0 keeps the axes.
    const Mat4 north = scenery_object_model({}, 0.0f);
    EXPECT_EQ((std::array<float, 3>{north[0], north[5], north[10]}), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

// An object exactly 1000 m away is placed and one at 1001 m is not. The western and southern cases
// show that distance counts and not the sign of a coordinate.
TEST(SceneryObjects, RadiusIsInclusive) {
    const ObjectRoot r;
    const SceneWorld w = level_world(20.0f);
    struct Case {
        double east, north;
        std::size_t placed;
    };
    for (const Case c : {Case{0, 1000, 1}, Case{0, 1001, 0}, Case{-1000, 0, 1}, Case{0, -1001, 0}}) {
        const SceneryPlan plan = r.plan(w, {r.overlay({object_at(w, "objects/box.obj", c.east, c.north)})}, 1000.0f);
        EXPECT_EQ(plan.object_instances.size(), c.placed) << c.east << " " << c.north;
    }
}

TEST(SceneryObjects, NamesThatDoNotGiveAnObjectAreSkipped) {
    // Each name gets a plan of its own, so a rejected name must leave neither an instance nor a
    // mesh behind.
    const ObjectRoot r;
    const SceneWorld w = level_world(20.0f);
    struct Case {
        std::string name;
        std::size_t placed;
    };
    const Case cases[] = {
        {"objects/Tower.OBJ", 1},
        {"objects/tower.obj", 1},
        {"objects\\tower.obj", 1},           // backslashes read as slashes
        {"lib/SHED.obj", 1},                 // library keys ignore case
        {"objects/tower.obj.bak", 0},        // not an object name
        {"", 0},
        {"objects/missing.obj", 0},          // resolves nowhere
        {"lib/unknown.obj", 0},
        {"objects/broken.obj", 0},           // does not parse
        {"objects/no_tris.obj", 0},          // no triangles
        {"../../../outside.obj", 0},         // leads out of the root
        {(r.t.path / "outside.obj").string(), 0},  // absolute
        {"lib/outside.obj", 0},              // a library file outside the root
    };
    for (const Case& c : cases) {
        const SceneryPlan plan = r.plan(w, {r.overlay({object_at(w, c.name, 50, 50)})});
        EXPECT_EQ(plan.object_instances.size(), c.placed) << c.name;
        EXPECT_EQ(plan.object_meshes.size(), c.placed) << c.name;
    }

    // A texture named outside the root is not found: the default material.
    const SceneryPlan escape = r.plan(w, {r.overlay({object_at(w, "objects/escape.obj", 50, 50)})});
    // The object itself is still placed; it loses its texture and nothing else.
    ASSERT_EQ(escape.object_meshes.size(), 1u);
    EXPECT_FALSE(escape.object_meshes[0].diffuse.has_value());
}

// ---------------------------------------------------------------------------
// Facades
// ---------------------------------------------------------------------------

float top_of(const MeshBuilder& m) {
    // Starting from minus infinity keeps tops below zero correct, as they are here with the ground
    // at −80 m. A mesh without vertices returns minus infinity.
    float top = -std::numeric_limits<float>::infinity();
    for (const Vertex& v : m.vertices) top = std::max(top, v.position[1]);
    return top;
}

// One square facade per case. The parameter is the height in metres: 3 is too low to build, 4 is
// raised to 6, and 80 is cut to 55. The fence, hedge and wall names build nothing, whatever their
// letter case, and neither does a .for name.
TEST(SceneryFacades, NamesParametersAndOutlinesDecide) {
    const ObjectRoot r;
    const SceneWorld w = level_world(20.0f);  // ground at −80 m
    struct Case {
        const char* name;
        std::uint16_t param;
        double side_m;
        double east_m;
        float expected_height;  // 0: skipped
    };
    // The outline is the sum of three sides, as the square is not closed: 3 * 250 = 750 m is
    // accepted and 3 * 301 = 903 m is not. In the last case the centre lies at 5980 + 15 = 5995 m.
    const Case cases[] = {
        {"lib/buildings/office.fac", 20, 30, 0, 20},
        {"lib/buildings/office.fac", 3, 30, 0, 0},
        {"lib/buildings/office.fac", 4, 30, 0, 6},
        {"lib/buildings/office.fac", 80, 30, 0, 55},
        {"lib/buildings/OFFICE.FAC", 30, 30, 0, 30},
        {"lib/fences/chainlink.fac", 20, 30, 0, 0},
        {"garden_Hedge.fac", 20, 30, 0, 0},
        {"lib/city_wall.fac", 20, 30, 0, 0},
        {"lib/buildings/office.for", 20, 30, 0, 0},
        {"lib/buildings/office.fac", 20, 250, 0, 20},  // open outline 750 m
        {"lib/buildings/office.fac", 20, 301, 0, 0},   // open outline 903 m
        {"lib/buildings/office.fac", 20, 30, 5980, 0},  // centroid 5995 m out, beyond 5990
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" param ") + std::to_string(c.param) + " side " + std::to_string(c.side_m));
        const SceneryPlan plan = r.plan(
            w, {r.overlay({}, {test::square_facade(w, c.name, c.east_m, 0, c.side_m, c.param)})}, 5990.0f);
        // An expected height of 0 stands for a facade that must not be built, so no separate flag
        // is needed.
        const bool built = c.expected_height > 0.0f;
        EXPECT_EQ(plan.facade_count, built ? 1u : 0u);
        // The facades are the first procedural mesh when there are any.
        const bool has_facades = !plan.procedural.empty() &&
                                 plan.procedural.front().diffuse == r.root / kFacadeAlbedo;
        // This must stop the case on failure, because the checks below read the first procedural
        // mesh.
        ASSERT_EQ(has_facades, built);
        if (built) {
            // The top is measured from the ground: a parameter of 4 gives −80 + 6 = −74 m.
            EXPECT_NEAR(top_of(plan.procedural.front().mesh), -80.0f + c.expected_height, 1e-3f);
            EXPECT_EQ(plan.procedural.front().lit, r.root / kFacadeLit);
        }
    }

    // Too few points, or no winding at all.
    DsfPolygon two = test::square_facade(w, "office.fac", 0, 0, 30, 20);
    // Two points enclose no area. The second polygon has no winding at all, so the planner must
    // not reach for the first one unchecked.
    two.windings[0].resize(2);
    DsfPolygon none = two;
    none.windings.clear();
    EXPECT_EQ(r.plan(w, {r.overlay({}, {two, none})}).facade_count, 0u);
}

// The colour follows the number of facades built so far, not the position in the tile. The fence
// in the middle is skipped and uses up no colour, so b.fac gets colour 1 and not 2.
TEST(SceneryFacades, PresetsFollowTheFacadeCount) {
    const ObjectRoot r;
    const SceneWorld w = level_world(20.0f);
    const SceneryPlan plan = r.plan(w, {r.overlay({}, {test::square_facade(w, "a.fac", 0, 0, 30, 10),
                                                       test::square_facade(w, "fence.fac", 0, 0, 30, 10),
                                                       test::square_facade(w, "b.fac", 100, 0, 30, 10)})});
    ASSERT_EQ(plan.facade_count, 2u);
    const MeshBuilder& m = plan.procedural.front().mesh;
    // Four walls and a roof of four points each: the second facade starts at 20.
    ASSERT_EQ(m.vertices.size(), 40u);
    EXPECT_EQ(m.vertices[0].color, kWallColors[0]);
    EXPECT_EQ(m.vertices[20].color, kWallColors[1]);
}

// ---------------------------------------------------------------------------
// Roads
// ---------------------------------------------------------------------------

TEST(SceneryRoads, DrapedStepsNeedLengthAndReach) {
    // A step becomes a quad when it is long enough, shorter than 600 m and has both ends within
    // reach. The three blocks below test one of these rules each.
    const SceneWorld w = level_world(20.0f);
    // Turns pairs of metres east and north into the geographic points that a road chain is made
    // of.
    const auto chain = [&](std::initializer_list<std::pair<double, double>> east_north) {
        std::vector<DsfPoint> out;
        for (const auto& [e, n] : east_north) out.push_back(point_at(w, e, n));
        return out;
    };
    {
        MeshBuilder m;
        std::uint32_t count = 0;
        push_draped_polyline(w, count, m, chain({{0, 0}, {0, 1}, {0, 2}}), 8.5f);
        EXPECT_EQ(count, 0u);  // 1 m steps
        // The count is passed on from the call before, which left it at 0, so it now shows this
        // one step.
        push_draped_polyline(w, count, m, chain({{0, 0}, {2.5, 0}}), 8.5f);
        ASSERT_EQ(count, 1u);
        ASSERT_EQ(m.vertices.size(), 4u);
        // Vertices 2 and 3 form the far end of the quad. The texture repeats every 24 m along the
        // road, so a step of 2.5 m ends at v = 2.5 / 24, about 0.104.
        EXPECT_NEAR(m.vertices[2].uv[1], 2.5f / 24.0f, 1e-5f);
        EXPECT_NEAR(m.vertices[3].uv[1], 2.5f / 24.0f, 1e-5f);
        EXPECT_EQ(m.vertices[0].uv, (std::array<float, 2>{0.0f, 0.0f}));
        // The road floats 0.14 m above the terrain, at −79.86 m.
        EXPECT_NEAR(m.vertices[0].position[1], -80.0f + 0.14f, 1e-4f);
        EXPECT_EQ(m.vertices[0].color, kDrapedRoadColor);
        // Two triangles share the diagonal from vertex 0 to vertex 2.
        EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    }
    {
        // The middle of the chain lies beyond 6500 m: the near parts are
        // drawn, the steps across the gap are not.
        MeshBuilder m;
        std::uint32_t count = 0;
        // Of the five steps, 6000 to 6400 and 6300 to 6000 are drawn. Those of 600 m and 800 m
        // across the gap would also fail on length, so the 100 m step from 7000 to 7100 is the one
        // that shows the limit on reach.
        push_draped_polyline(w, count, m, chain({{0, 6000}, {0, 6400}, {0, 7000}, {0, 7100}, {0, 6300}, {0, 6000}}),
                             5.5f);
        // Two quads make eight vertices; the checks below index up to vertex 6 and must not run
        // with fewer.
        ASSERT_EQ(count, 2u);
        EXPECT_NEAR(m.vertices[0].position[2], -6000.0f, 0.01f);
        EXPECT_NEAR(m.vertices[2].position[2], -6400.0f, 0.01f);
        EXPECT_NEAR(m.vertices[4].position[2], -6300.0f, 0.01f);
        EXPECT_NEAR(m.vertices[6].position[2], -6000.0f, 0.01f);
    }
    {
        // Steps of 600 m and more are dropped too.
        MeshBuilder m;
        std::uint32_t count = 0;
        // The first step is exactly 600 m and is dropped, the second is 599 m and is drawn.
        push_draped_polyline(w, count, m, chain({{0, 0}, {600, 0}, {1199, 0}}), 5.5f);
        EXPECT_EQ(count, 1u);
    }
}

// Subtypes 19 and 20 sit on both sides of the change in width, and 0 and 255 are the ends of the
// byte's range. The widths checked are twice the half-width: 8.5 m gives 17 and 5.5 m gives 11.
TEST(SceneryRoads, SubtypeSetsTheWidth) {
    const SceneWorld w = level_world(20.0f);
    for (const auto& [subtype, width] : {std::pair{std::uint8_t{19}, 17.0f}, std::pair{std::uint8_t{20}, 11.0f},
                                         std::pair{std::uint8_t{0}, 17.0f}, std::pair{std::uint8_t{255}, 11.0f}}) {
        MeshBuilder m;
        std::uint32_t count = 0;
        const DsfPoint points[] = {point_at(w, 0, 0), point_at(w, 0, 50)};
        push_draped_polyline(w, count, m, points, road_half_width_m(subtype));
        ASSERT_EQ(count, 1u);
        // Vertices 0 and 1 are the two sides of the road at its start. The height is set to zero
        // so that the width is measured on the level.
        const Vec3 a{m.vertices[0].position[0], 0, m.vertices[0].position[2]};
        const Vec3 b{m.vertices[1].position[0], 0, m.vertices[1].position[2]};
        // Printed as an int, since a std::uint8_t would come out as a character.
        EXPECT_NEAR(length(b - a), width, 1e-3f) << int{subtype};
    }
}

TEST(SceneryRoads, BuiltinRowsFollowTheTableAboveLowGround) {
    // Level ground well above the water, with no runway or pavement, so no step is left out and
    // the full count can be checked.
    const SceneWorld w = level_world(20.0f);
    MeshBuilder m;
    std::vector<RoadSegment> segments;
    EXPECT_EQ(push_builtin_roads(w, m, segments), 240u);
    ASSERT_EQ(segments.size(), 240u);
    // Four vertices for each of the 240 steps; neighbouring steps share none.
    ASSERT_EQ(m.vertices.size(), 960u);
    // Row 0: (820, −3200) to (920, 3200), half-width 14, in 24 steps.
    EXPECT_FLOAT_EQ(segments[0].start.x, 820.0f);
    EXPECT_FLOAT_EQ(segments[0].start.z, -3200.0f);
    // Built-in roads lie 0.22 m above the terrain, higher than the 0.14 m of draped ones.
    EXPECT_NEAR(segments[0].start.y, -80.0f + 0.22f, 1e-4f);
    EXPECT_NEAR(segments[23].end.x, 920.0f, 1e-3f);
    EXPECT_NEAR(segments[23].end.z, 3200.0f, 1e-3f);
    EXPECT_NEAR(segments[24].start.x, 1320.0f, 1e-3f);  // row 1 follows
    // The vector across the road at its start, from one side to the other: twice the half-width of
    // 14 m.
    const Vec3 side = Vec3{m.vertices[1].position[0], 0, m.vertices[1].position[2]} -
                      Vec3{m.vertices[0].position[0], 0, m.vertices[0].position[2]};
    EXPECT_NEAR(length(side), 28.0f, 1e-3f);
    // The 24 here is the number of steps, not metres. The row is about 6400.8 m long, so one step
    // is about 266.7 m, and with a repeat every 22 m it ends at v ≈ 12.12.
    EXPECT_NEAR(m.vertices[2].uv[1], std::hypot(100.0f, 6400.0f) / 24.0f / 22.0f, 1e-4f);
    EXPECT_EQ(m.vertices[0].color, kBuiltinRoadColor);

    // A step whose middle lies at 4 m is water's edge; 4.01 m is land.
    for (const auto& [elevation, steps] : {std::pair{4.0f, 0u}, std::pair{4.01f, 240u}, std::pair{-30.0f, 0u}}) {
        // Fresh outputs for each height, so that the counts do not add up over the cases.
        MeshBuilder low;
        std::vector<RoadSegment> low_segments;
        EXPECT_EQ(push_builtin_roads(level_world(elevation), low, low_segments), steps) << elevation;
        EXPECT_EQ(low_segments.size(), steps);
    }
}

TEST(SceneryRoads, BuiltinStepsOnARunwayOrPavementAreLeftOut) {
    // Row 0 runs north from (820, −3200) to (920, 3200), 28 m wide, in 267 m
    // steps; row 3 likewise at x ≈ −1100.
    SceneRunway across;
    // At z = 0 row 0 has done 12 of its 24 steps and lies at x = 870, inside this runway. The
    // runway touches the end of one step and the start of the next, so two steps go: 240 − 2 =
    // 238.
    across.end_1 = {600, 0, 0};
    across.end_2 = {1200, 0, 0};
    across.width_m = 45.0f;
    SceneRunway beside = across;  // ends 50 m short of row 0's edge
    beside.end_2 = {791, 0, 0};
    // The apron covers z from 30 to 70, well inside the single step of row 3 that runs from z = 0
    // to about 267, so one step goes.
    const ScenePavement apron{{{-1130, 0, 30}, {-1080, 0, 30}, {-1080, 0, 70}, {-1130, 0, 70}}, 1};
    // One corner is not a number. Such a pavement must not make any road step disappear.
    const ScenePavement nan_apron{{{NAN, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 1};
    const struct {
        const char* what;
        std::vector<SceneRunway> runways;
        std::vector<ScenePavement> pavements;
        std::uint32_t steps;
    } cases[] = {
        {"nothing paved", {}, {}, 240},
        {"a runway across row 0 at the seam of two steps", {across}, {}, 238},
        {"a runway ending beside the road", {beside}, {}, 240},
        {"an apron under row 3", {}, {apron}, 239},
        {"a pavement that is not a number", {}, {nan_apron}, 240},
    };
    for (const auto& c : cases) {
        // A new world for each case, so that nothing paved is carried over from the one before.
        SceneWorld w = level_world(20.0f);
        w.runways = c.runways;
        w.pavements = c.pavements;
        MeshBuilder m;
        std::vector<RoadSegment> segments;
        EXPECT_EQ(push_builtin_roads(w, m, segments), c.steps) << c.what;
        EXPECT_EQ(segments.size(), c.steps) << c.what;
        // Steps left out must leave no vertices behind either: the mesh, the segments and the
        // returned count have to agree.
        EXPECT_EQ(m.vertices.size(), 4u * c.steps) << c.what;
    }
}

TEST(SceneryRoads, DrapedQuadsStopAtTheCapWhileBuiltinRoadsStillCome) {
    const ObjectRoot r;
    const SceneWorld w = level_world(20.0f);
    DsfTile tile;
    DsfRoadChain zigzag;
    // The points alternate between 0 and 10 m east, giving 4699 steps of 10 m. Each is valid in
    // length and reach, so the cap alone can end the chain.
    for (int i = 0; i < 4700; ++i) zigzag.points.push_back(point_at(w, (i % 2) * 10.0, 0));
    tile.road_chains.push_back(zigzag);
    tile.road_chains.push_back(zigzag);  // nothing more from a second chain
    const SceneryPlan plan = r.plan(w, {OverlayTile{r.pack, tile}});
    // The count adds draped quads and built-in steps, whereas the segment list on the next line
    // holds the 240 built-in steps alone.
    EXPECT_EQ(plan.road_segment_count, kMaxDrapedRoadQuads + 240u);
    EXPECT_EQ(plan.road_segments.size(), 240u);
    const auto roads = std::find_if(plan.procedural.begin(), plan.procedural.end(), [&](const auto& p) {
        return p.diffuse == r.root / kRoadTexture;
    });
    // The iterator is used right after this, so a plan without roads has to stop the test here.
    ASSERT_NE(roads, plan.procedural.end());
    EXPECT_EQ(roads->mesh.vertices.size(), 4u * (kMaxDrapedRoadQuads + 240u));
    EXPECT_FALSE(roads->lit.has_value());

    // The cap holds across calls through the shared count.
    MeshBuilder m;
    // One place is left below the cap, so a chain of 4699 usable steps may add a single quad.
    std::uint32_t count = kMaxDrapedRoadQuads - 1;
    push_draped_polyline(w, count, m, zigzag.points, 5.5f);
    EXPECT_EQ(count, kMaxDrapedRoadQuads);
}

// ---------------------------------------------------------------------------
// Runway clearance, autogen and forest
// ---------------------------------------------------------------------------

TEST(SceneryScatter, RunwayClearanceIsMeasuredToTheSegment) {
    // The runway of this world lies on x = 0, with its ends at z = −1000 and z = 1000.
    const SceneWorld w = test::runway_world();
    struct Case {
        float x, z, clearance;
        bool clear;
    };
    // The point (400, −1400) is 400 m from the runway's extended line but 565.7 m from its end. It
    // counts as clear for 520 m, so the distance is taken to the segment and not to an endless
    // line.
    const Case cases[] = {
        {519, 0, 520, false}, {521, 0, 520, true},    // buildings
        {259, 300, 260, false}, {261, -300, 260, true},  // trees
        {0, -1519, 520, false}, {0, 1521, 520, true},  // beyond an end: to the end point
        {300, -1400, 520, false},                       // 500 m from end 1, diagonally
        {400, -1400, 520, true},                        // 565.7 m
    };
    for (const Case& c : cases) EXPECT_EQ(clears_runways(w, c.x, c.z, c.clearance), c.clear) << c.x << " " << c.z;
    EXPECT_TRUE(clears_runways(level_world(20.0f), 0, 0, 520));  // no runways
}

TEST(SceneryScatter, AutogenFillsEveryZoneOnGoodGround) {
    // On level, dry ground without runways no place is refused, so the count is the full 900.
    const AutogenBuild all = build_autogen(level_world(20.0f));
    EXPECT_EQ(all.count, 900u);
    for (const MeshBuilder& m : all.classes) EXPECT_FALSE(m.vertices.empty());
    // Class 0 holds zone 0's 110 buildings, presets 0, 1, …; class 1 starts
    // with zone 1's first building, preset 110 → colour 0.
    EXPECT_EQ(all.classes[0].vertices[0].color, kWallColors[0]);
    EXPECT_EQ(all.classes[0].vertices[20].color, kWallColors[1]);  // four walls, four roof points each
    EXPECT_EQ(all.classes[1].vertices[0].color, kWallColors[0]);
    // A building has 4 walls and a roof of 4 points each, 20 vertices, so 110 buildings make 2200.
    EXPECT_EQ(all.classes[0].vertices.size(), 110u * 20u);
    // Walls stand 0.5 m into the ground and reach their class's heights.
    float low = 1e9f, high = -1e9f;
    // Finds the lowest and highest vertex of class 2. The lowest is the sunken foot of the walls,
    // and the highest must lie 6 to 13 m above that foot.
    for (const Vertex& v : all.classes[2].vertices) {
        low = std::min(low, v.position[1]);
        high = std::max(high, v.position[1]);
    }
    EXPECT_FLOAT_EQ(low, -80.5f);
    EXPECT_LE(high, -80.5f + 13.0f);
    EXPECT_GE(high, -80.5f + 6.0f);

    // Ground at 7.9 m is too low and ground at 350.5 m too high for buildings; no class may hold
    // any vertices then.
    for (const float elevation : {7.9f, 350.5f}) {
        const AutogenBuild none = build_autogen(level_world(elevation));
        EXPECT_EQ(none.count, 0u) << elevation;
        for (const MeshBuilder& m : none.classes) EXPECT_TRUE(m.vertices.empty());
    }
    // A runway takes away some of the places but not all. The exact number is left open.
    const AutogenBuild near_runway = build_autogen(test::runway_world());
    EXPECT_GT(near_runway.count, 0u);
    EXPECT_LT(near_runway.count, 900u);
}

// A forest definition with `n` variants side by side in the texture.
ForestDef forest_of(std::size_t n) {
    ForestDef f;
    f.texture = "trees.png";
    // Each variant gets an equal strip of the texture: with n = 3, variant 1 covers u from 1/3 to
    // 2/3. With n = 0 the loop does not run, so nothing is divided by zero and the definition has
    // no trees.
    for (std::size_t i = 0; i < n; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(n);
        f.trees.push_back({u0, 0.0f, u0 + 1.0f / static_cast<float>(n), 1.0f, 10.0f, 20.0f, 0.5f});
    }
    return f;
}

// The horizontal centre of tree k (the middle of its first quad's foot).
Vec3 tree_centre(const MeshBuilder& m, std::size_t k) {
    // Every tree has eight vertices, two quads of four, so tree k starts at 8 * k. The index must
    // lie below the vertex count divided by 8. The height is returned as 0, which makes the length
    // of the result the distance from the origin on the level.
    const auto& a = m.vertices[8 * k].position;
    const auto& b = m.vertices[8 * k + 1].position;
    return {(a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2};
}

// Checks the cap, the ring the trees stand in, the grounds for having no forest at all, and the
// distance to runways.
TEST(SceneryScatter, ForestStopsAtItsCapAndKeepsOffRunways) {
    const MeshBuilder full = build_forest(level_world(20.0f), forest_of(1));
    // Two quads a tree: 8 vertices and 12 indices.
    EXPECT_EQ(full.vertices.size(), 8u * kMaxTrees);
    EXPECT_EQ(full.indices.size(), 12u * kMaxTrees);
    EXPECT_EQ(full.vertices[0].color, kTreeColor);
    // Every 97th tree is enough as a sample. The ring runs from 580 m to 5980 m, with 0.1 m
    // allowed for rounding.
    for (std::size_t k = 0; k < kMaxTrees; k += 97) {
        const float r = length(tree_centre(full, k));
        EXPECT_GE(r, 579.9f);
        EXPECT_LE(r, 5980.1f);
    }
    // Ground that is too low, ground that is too high, and a definition without variants each give
    // an empty mesh.
    EXPECT_TRUE(build_forest(level_world(7.0f), forest_of(1)).vertices.empty());
    EXPECT_TRUE(build_forest(level_world(500.5f), forest_of(1)).vertices.empty());
    EXPECT_TRUE(build_forest(level_world(20.0f), forest_of(0)).vertices.empty());

    const SceneWorld runway = test::runway_world();
    const MeshBuilder trees = build_forest(runway, forest_of(1));
    ASSERT_FALSE(trees.vertices.empty());
    // The distance check alone would also pass if all trees stood far away. At least one tree
    // within 300 m shows that the clearance is what holds them back.
    bool near_the_limit = false;
    for (std::size_t k = 0; k < trees.vertices.size() / 8; ++k) {
        const Vec3 p = tree_centre(trees, k);
        // Uses 259.9 m instead of 260, because the centre is averaged from rounded vertex
        // positions. The assert stops at the first bad tree instead of reporting thousands.
        ASSERT_TRUE(clears_runways(runway, p.x, p.z, 259.9f)) << k;
        near_the_limit = near_the_limit || !clears_runways(runway, p.x, p.z, 300.0f);
    }
    EXPECT_TRUE(near_the_limit);
}

TEST(SceneryScatter, ForestVariantsAndTextureRows) {
    // One variant: every tree shows it. Three: each of them appears.
    const SceneWorld w = level_world(20.0f);
    for (const std::size_t n : {std::size_t{1}, std::size_t{3}}) {
        const MeshBuilder trees = build_forest(w, forest_of(n));
        // Counts how many trees show each variant.
        std::vector<int> seen(n, 0);
        for (std::size_t k = 0; k < trees.vertices.size() / 8; ++k) {
            // The first vertex carries the left edge of the variant's strip, i / n. Multiplied by
            // n and rounded it gives i back: 0.667 * 3 becomes 2. A right edge could give n, which
            // is outside the vector.
            const float u0 = trees.vertices[8 * k].uv[0];
            ++seen[saturating_cast<std::size_t>(std::round(u0 * static_cast<float>(n)))];
        }
        for (std::size_t i = 0; i < n; ++i) EXPECT_GT(seen[i], 1000) << n << " variants, variant " << i;
    }

    // A texture red in its top half, blue below, uploaded row 0 first: the
    // tree tops sample red, the feet blue.
    RgbaImage image;
    // Four rows of two pixels: rows 0 and 1 are red, rows 2 and 3 are blue.
    image.width = 2;
    image.height = 4;
    for (std::uint32_t row = 0; row < 4; ++row)
        for (int x = 0; x < 2; ++x) {
            const std::array<std::uint8_t, 4> px = row < 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                           : std::array<std::uint8_t, 4>{0, 0, 255, 255};
            image.pixels.insert(image.pixels.end(), px.begin(), px.end());
        }
    // Looks up the pixel row for a texture coordinate, with v = 0 at row 0. At v = 1 the product
    // is 4, one past the last row, and is held at 3. The byte offset is row * 2 pixels * 4 bytes,
    // so row 2 starts at byte 16; comparing its red byte is enough.
    const auto sample_red = [&](const std::array<float, 2>& uv) {
        const auto row = std::min<std::uint32_t>(3, saturating_cast<std::uint32_t>(uv[1] * 4.0f));
        return image.pixels[row * 2 * 4] == 255;
    };
    const MeshBuilder trees = build_forest(w, forest_of(1));
    ASSERT_GE(trees.vertices.size(), 8u);
    // The first tree stands for all of them. Vertices above the ground at −80 m are tops, the
    // others feet.
    for (std::size_t i = 0; i < 8; ++i) {
        const bool top = trees.vertices[i].position[1] > -80.0f;
        EXPECT_EQ(sample_red(trees.vertices[i].uv), top) << i;
    }
}

// ---------------------------------------------------------------------------
// Clouds
// ---------------------------------------------------------------------------

TEST(SceneryClouds, CoverageSetsTheCloudCount) {
    // A high cloud has 5 puffs, a low one 9, and each puff has 8 vertices. A coverage of 0.03
    // gives 8 * 14 = 112 vertices, 1.5 gives 8 * 544 = 4352, and 0.55 gives 2344, which is 293
    // puffs.
    struct Case {
        float coverage;
        std::size_t vertices;
    };
    const Case cases[] = {
        {0.02f, 0},
        {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.03f, 8u * (5 + 9)},         // one high, one low
        {1.5f, 8u * (17 * 5 + 51 * 9)},  // 68 clouds
        {0.55f, 2344},
    };
    for (const Case& c : cases) {
        const MeshBuilder m = build_clouds(c.coverage, 1150.0f);
        EXPECT_EQ(m.vertices.size(), c.vertices) << c.coverage;
        // Six indices for every four vertices, which also holds for the empty meshes.
        EXPECT_EQ(m.indices.size(), c.vertices / 4 * 6) << c.coverage;
    }
}

TEST(SceneryClouds, PuffsStayInTheirRingsLayersAndCells) {
    constexpr float base = 1150.0f;
    const MeshBuilder m = build_clouds(1.0f, base);
    ASSERT_EQ(m.vertices.size() % 8, 0u);
    // Each round reads one puff through the first of its two quads: vertices 0 and 1 are the foot,
    // and vertex 3 is the crown above vertex 0.
    for (std::size_t p = 0; p < m.vertices.size(); p += 8) {
        const Vertex& foot = m.vertices[p];
        const Vertex& crown = m.vertices[p + 3];
        const float centre_y = (foot.position[1] + crown.position[1]) / 2;
        const float half_height = (crown.position[1] - foot.position[1]) / 2;
        const Vec3 centre{(foot.position[0] + m.vertices[p + 1].position[0]) / 2, 0,
                          (foot.position[2] + m.vertices[p + 1].position[2]) / 2};
        const float r = length(centre);
        // The two layers are told apart by their alpha, 0.78 for low clouds and 0.52 for high
        // ones. Exact comparison works because the value is stored unchanged.
        const bool low = foot.color[3] == 0.78f;
        const float spread = low ? 270.0f : 390.0f;  // half the horizontal spread
        // A puff may be shifted by the spread in x and in z at once, so by up to √2 times as much
        // on the diagonal; 1.415 is just above that. For a low puff the inner bound is 1400 − 270
        // * 1.415, about 1018 m.
        EXPECT_GE(r, 1400.0f - spread * 1.415f) << p;
        EXPECT_LE(r, 12900.0f + spread * 1.415f) << p;
        if (low) {
            // With the base at 1150 m, centres of low puffs lie between 1073 m and 1713 m. The
            // extra 0.01 allows for rounding.
            EXPECT_GE(centre_y, base - 77.01f) << p;
            EXPECT_LE(centre_y, base + 563.01f) << p;
            EXPECT_GE(half_height, 174.99f) << p;
            EXPECT_LE(half_height, 320.01f) << p;
        } else {
            EXPECT_EQ(foot.color[3], 0.52f);
            // Puffs of the high layer start at 1150 + 1450 − 31.5 = 2568.5 m, well above the low
            // ones.
            EXPECT_GE(centre_y, base + 1450.0f - 31.51f) << p;
        }
        // One atlas cell, v counting from the top: the foot at the cell's bottom.
        EXPECT_NEAR(m.vertices[p + 1].uv[0] - foot.uv[0], 0.25f, 1e-6f);
        // The foot has the larger v, so this difference is positive; swapping the two would turn
        // the puffs upside down.
        EXPECT_NEAR(foot.uv[1] - crown.uv[1], 0.25f, 1e-6f);
        EXPECT_LE(foot.color[2], 1.0f);
        EXPECT_GE(foot.color[0], 0.74f);
    }
}

// ---------------------------------------------------------------------------
// The whole plan
// ---------------------------------------------------------------------------

template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
    // Compares bit for bit, which is stricter than ==: 0.0 and −0.0 differ here. Padding inside T
    // would be compared as well. The test for empty vectors comes first because their data
    // pointers may be null, which memcmp does not accept.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

TEST(SceneryPlan, WithoutOverlaysTheProceduralSceneryStillComesAndRepeatsExactly) {
    const test::ScratchDir t;
    const fs::path root = t.mkdir("root");
    t.write("root/Resources/default scenery/1000 forests/broad_cld_wet.for",
            "A\n800\nFOREST\nTEXTURE trees.png\nSCALE_X 256\nSCALE_Y 256\nTREE 0 0 128 256 64 1 10 20 2\n");
    // The texture is looked for, not read, while planning.
    t.write("root/Resources/default scenery/1000 forests/trees.png", "not read");
    const SceneWorld w = level_world(20.0f);
    const SceneryLibrary library;
    // Both plans are made from the same inputs, so a difference between them could come from
    // nothing but hidden state or unset memory.
    const SceneryPlan a = plan_scenery(w, root, library, {}, kSceneryRadiusM, kSceneryInstanceLimit);
    const SceneryPlan b = plan_scenery(w, root, library, {}, kSceneryRadiusM, kSceneryInstanceLimit);

    EXPECT_TRUE(a.object_meshes.empty());
    EXPECT_EQ(a.facade_count, 0u);
    EXPECT_EQ(a.road_segment_count, 240u);
    EXPECT_EQ(a.autogen_count, 900u);
    EXPECT_EQ(a.tree_count, kMaxTrees);
    // Roads, three autogen classes, forest.
    ASSERT_EQ(a.procedural.size(), 5u);
    // The value is an index into the procedural meshes. An empty optional does not compare equal
    // to 4, so this also checks that there is a forest.
    ASSERT_EQ(a.forest_mesh, 4u);
    EXPECT_EQ(a.procedural[4].diffuse, root / "Resources/default scenery/1000 forests/trees.png");
    EXPECT_FALSE(a.procedural[4].fallback);
    // Roads take index 0, so autogen class c sits at index c + 1.
    EXPECT_EQ(a.procedural[1].diffuse, root / kAutogenClasses[0].albedo);
    EXPECT_EQ(a.procedural[3].lit, root / kAutogenClasses[2].lit);

    // The loop indexes both plans with one counter and relies on equal sizes.
    ASSERT_EQ(b.procedural.size(), a.procedural.size());
    for (std::size_t i = 0; i < a.procedural.size(); ++i) {
        EXPECT_TRUE(same_bytes(a.procedural[i].mesh.vertices, b.procedural[i].mesh.vertices)) << i;
        EXPECT_TRUE(same_bytes(a.procedural[i].mesh.indices, b.procedural[i].mesh.indices)) << i;
    }
    EXPECT_TRUE(same_bytes(a.road_segments, b.road_segments));
    // The five meshes of this plan include no clouds, so their repeatability is checked by
    // building them directly.
    EXPECT_TRUE(same_bytes(build_clouds(0.55f, 1150.0f).vertices, build_clouds(0.55f, 1150.0f).vertices));
}

TEST(SceneryPlan, AForestTextureOutsideTheRootIsNoForest) {
    const test::ScratchDir t;
    const fs::path root = t.mkdir("root");
    // From the folder of the forest file, four steps up pass default scenery, Resources and the
    // root, and end beside the root.
    t.write("root/Resources/default scenery/1000 forests/broad_cld_wet.for",
            "A\n800\nFOREST\nTEXTURE ../../../../trees.png\nTREE 0 0 128 256 64 1 10 20 2\n");
    const SceneryPlan plan = plan_scenery(level_world(20.0f), root, SceneryLibrary{}, {}, 6000.0f, 250);
    EXPECT_EQ(plan.tree_count, 0u);
    // Both signs of a forest must be absent: the tree count and the index of its mesh.
    EXPECT_FALSE(plan.forest_mesh.has_value());
}

}  // namespace
}  // namespace corvane
