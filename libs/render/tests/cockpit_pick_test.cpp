// Cockpit picking without a GPU: the pick ray of the frame camera, the
// ray/triangle test, the nearest manipulator over parts, the manipulator list
// and the click-region boxes. Fixtures are small models built in code; the
// demo cockpit and a fuzz-corpus file go through the reader.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/cockpit_pick.hpp"

// Fixtures name only the fields they set; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace corvane {
namespace {

using C = ObjCommand;

constexpr float kPickTol = 1e-4f;
const float kPickNaN = std::numeric_limits<float>::quiet_NaN();

// The dataref doubles as the name that name_of() reads back, so tests tell manipulators apart by
// it. Toggles that share a dataref can still be told apart by value1.
ObjManip pick_toggle(const char* dataref, float value1 = 1.0f) {
    return {ObjManip::Toggle{"hand", dataref, value1, 0.0f}};
}

// Triangles across the −z axis, one per depth: triangle i lies in the plane
// z = −depths[i] (indices 3i..3i+2), facing +z, or −z when `back`.
ObjModel facing_triangles(const std::vector<float>& depths, std::vector<C::Kind> kinds, bool back = false) {
    ObjModel m;
    for (float d : depths) {
        // Taken before the three vertices are added, so it is the index of this triangle's first
        // corner.
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({-1, -1, -d});
        m.vertices.push_back({1, -1, -d});
        m.vertices.push_back({0, 1, -d});
        // Seen from +z the corners run counter-clockwise in stored order. Swapping the last two
        // turns the winding, and so the facing, without moving a vertex.
        if (back)
            m.indices.insert(m.indices.end(), {first, first + 2, first + 1});
        else
            m.indices.insert(m.indices.end(), {first, first + 1, first + 2});
    }
    // The kinds become commands in the order given, and that order matters: a manipulator applies
    // to the Tris after it. Tris counts indices, so Tris{3, 3} is the second triangle.
    for (auto& k : kinds) m.commands.push_back({std::move(k)});
    return m;
}

// The command must hold an ObjManip, since the pointer is dereferenced without a check.
std::string name_of(const ObjCommand& c) { return std::string(c.get<ObjManip>()->name()); }

// Compares per axis, not by distance. A NaN coordinate makes its comparison false, so a broken
// vector never passes as near.
bool near(const Vec3& a, const Vec3& b, float tol = kPickTol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// -- The pick ray -----------------------------------------------------------

TEST(PickRay, CentreCursorRunsAlongTheViewFromTheNearPlane) {
    // The cursor (80, 45) is the middle of the 160 by 90 surface. The view runs along −z from z =
    // 3, so the origin on the near plane is at 3 − 0.25 = 2.75.
    const PickRay ray = pick_ray(80, 45, 160, 90, 58, {1, 2, 3}, {1, 2, -7});
    EXPECT_TRUE(near(ray.origin, {1, 2, 2.75f})) << ray.origin.z;  // near plane 0.25 m ahead
    EXPECT_TRUE(near(ray.direction, {0, 0, -1}));
}

TEST(PickRay, FieldOfViewIsClampedAndAZeroSurfaceCountsAsOnePixel) {
    // The ray through the top edge's middle leans up by half the field of view.
    struct Row {
        float fov_deg, expected_half_deg;
    };
    // Half angles of 14 and 47.5 degrees mean that the field of view is held within 28 to 95
    // degrees; 58 lies inside and gives its plain half, 29.
    for (const Row row : {Row{20, 14}, Row{58, 29}, Row{120, 47.5f}}) {
        const PickRay ray = pick_ray(80, 0, 160, 90, row.fov_deg, {}, {0, 0, -1});
        // The camera looks along −z, so the angle above level is atan2(y, −z).
        EXPECT_NEAR(std::atan2(ray.direction.y, -ray.direction.z) * kRadiansPerDegreeInverse, row.expected_half_deg,
                    1e-3f)
            << "fov " << row.fov_deg;
    }
    // The cursor lies off the centre of the single pixel, so the two rays match only if the zero
    // size is really treated as 1 by 1, not if both merely fall back to the view direction.
    const PickRay zero = pick_ray(0.25f, 0.75f, 0, 0, 58, {}, {0, 0, -1});
    const PickRay one = pick_ray(0.25f, 0.75f, 1, 1, 58, {}, {0, 0, -1});
    EXPECT_EQ(zero.origin, one.origin);
    EXPECT_EQ(zero.direction, one.direction);
}

// Both cases leave the usual camera axes undefined: looking straight down, the view is parallel to
// the vertical, and with the eye on the target it has no direction at all. A division by a zero
// length would give NaN here.
TEST(PickRay, VerticalCameraAndEyeOnTargetGiveFiniteRays) {
    // Straight down onto a manipulator panel 7 m below the eye.
    const PickRay down = pick_ray(80, 45, 160, 90, 58, {0, 10, 0}, {0, 0, 0});
    ASSERT_TRUE(is_finite(down.origin) && is_finite(down.direction));
    EXPECT_TRUE(near(down.direction, {0, -1, 0}));
    ObjModel panel;
    panel.vertices = {{-1, 3, 1}, {1, 3, 1}, {0, 3, -1}};
    panel.indices = {0, 1, 2};
    panel.commands = {{pick_toggle("sim/panel")}, {C::Tris{0, 3}}};
    const PartView part{&panel, {}};
    const auto hit = pick_parts({&part, 1}, down, {}, DatarefMap{});
    ASSERT_TRUE(hit);
    // Distance counts from the ray's origin on the near plane, not from the eye: the panel at y =
    // 3 is 7 m below the eye, less 0.25 m.
    EXPECT_NEAR(hit->distance_m, 6.75f, kPickTol);

    // Eye on the target: the last good view's direction holds.
    ViewMemory last;
    // The remembered direction differs from the −z used elsewhere in these tests, so the result
    // shows that the memory was used and not some fixed fallback. The origin moves 0.25 m along
    // it, from x = 5 to 5.25.
    last.forward = {1, 0, 0};
    const PickRay still = pick_ray(80, 45, 160, 90, 58, {5, 1, 5}, {5, 1, 5}, last);
    EXPECT_TRUE(near(still.origin, {5.25f, 1, 5}));
    EXPECT_TRUE(near(still.direction, {1, 0, 0}));
}

// -- Ray against parts ------------------------------------------------------

struct Part {
    // The model is held by value here, while a PartView only points at one, so the Part must
    // outlive the views made from it.
    ObjModel model;
    Vec3 offset{};
};

struct PickRow {
    const char* name;
    std::vector<Part> parts;
    std::vector<std::pair<std::string, float>> refs;
    // Empty when the row expects no hit.
    std::optional<std::pair<float, std::string>> hit;  // distance and manipulator name
    AircraftPose pose{};
    // The ray starts at the origin with unit length along −z, so for an unmoved part the expected
    // distance is simply the depth given to facing_triangles().
    PickRay ray{{0, 0, 0}, {0, 0, -1}};
};

TEST(PickParts, NearestManipulatorTable) {
    // Sine and cosine of 45 degrees: the half angle of the quaternion for a 90 degree turn about
    // y.
    const float s = std::sqrt(0.5f);
    // The range of 3000 indices is far longer than the six that exist. With the triangle at 1 m
    // made invalid below, the one at 2 m must still be found.
    ObjModel past_lists = facing_triangles({1, 2}, {pick_toggle("a"), C::Tris{0, 3000}});
    past_lists.indices[2] = 99;  // the nearer triangle names a vertex past the list
    // A part turned by the aircraft's heading: its triangle lies in the plane
    // x = 2 of the model, which a 90° left turn brings across the −z axis.
    ObjModel sideways;
    // The row adds offset (1, 0, 0), giving x = 3. The turn takes that to z = −3 and the aircraft
    // position (0, 0, −1) to z = −4, hence 4 m. The offset must be applied before the turn; added
    // afterwards, it would shift the part sideways instead.
    sideways.vertices = {{2, -1, -1}, {2, -1, 1}, {2, 1, 0}};
    sideways.indices = {0, 1, 2};
    sideways.commands = {{pick_toggle("side")}, {C::Tris{0, 3}}};

    // The 7.9 m and 9 m rows bracket the reach. In the knob rows, v = 1 slides the triangle 5 m
    // along x, off the ray, and v = 0 leaves it in place. The hidden row sets no v, so its
    // expected miss also needs an unset dataref to fall within 0 to 1, and AnimBegin must not
    // switch drawing back on.
    const std::vector<PickRow> rows = {
        {"7.9 m: hit", {{facing_triangles({7.9f}, {pick_toggle("a"), C::Tris{0, 3}})}}, {}, {{7.9f, "a"}}},
        {"9 m: out of reach", {{facing_triangles({9}, {pick_toggle("a"), C::Tris{0, 3}})}}, {}, std::nullopt},
        {"a back face is hit", {{facing_triangles({3}, {pick_toggle("a"), C::Tris{0, 3}}, true)}}, {}, {{3, "a"}}},
        {"equal distances: the earlier part",
         {{facing_triangles({2}, {pick_toggle("a"), C::Tris{0, 3}})},
          {facing_triangles({2}, {pick_toggle("b"), C::Tris{0, 3}})}},
         {},
         {{2, "a"}}},
        {"equal distances: the earlier batch",
         {{facing_triangles({2, 2}, {pick_toggle("a"), C::Tris{0, 3}, pick_toggle("b"), C::Tris{3, 3}})}},
         {},
         {{2, "a"}}},
        {"a strictly nearer later triangle wins",
         {{facing_triangles({3}, {pick_toggle("a"), C::Tris{0, 3}})},
          {facing_triangles({2}, {pick_toggle("b"), C::Tris{0, 3}})}},
         {},
         {{2, "b"}}},
        {"geometry without a manipulator is neither picked nor in the way",
         {{facing_triangles({1, 2}, {C::Tris{0, 3}, pick_toggle("a"), C::Tris{3, 3}})}},
         {},
         {{2, "a"}}},
        {"no manipulator anywhere: none",
         {{facing_triangles({1}, {C::Tris{0, 3}, pick_toggle("a"), ObjManip{ObjManip::None{}}})}},
         {},
         std::nullopt},
        {"hidden and draw-disabled triangles are never picked",
         {{facing_triangles({1, 2}, {pick_toggle("a"), C::Hide{0, 1, "v"}, C::Tris{0, 3}, C::Draw{false},
                                     C::AnimBegin{}, C::Tris{3, 3}})}},
         {},
         std::nullopt},
        {"a knob moved by its dataref is picked where it is drawn: moved away",
         {{facing_triangles({2}, {pick_toggle("a"), C::AnimBegin{}, C::Translate{.x2 = 5, .value2 = 1, .dataref = "v"},
                                  C::Tris{0, 3}})}},
         {{"v", 1}},
         std::nullopt},
        {"a knob moved by its dataref is picked where it is drawn: at rest",
         {{facing_triangles({2}, {pick_toggle("a"), C::AnimBegin{}, C::Translate{.x2 = 5, .value2 = 1, .dataref = "v"},
                                  C::Tris{0, 3}})}},
         {{"v", 0}},
         {{2, "a"}}},
        {"aircraft pose and part offset place the part",
         {{sideways, {1, 0, 0}}},
         {},
         {{4, "side"}},
         {{0, 0, -1}, {0, s, 0, s}}},
        {"triangles past the vertex list are skipped, ranges cut to the index list", {{past_lists}}, {}, {{2, "a"}}},
        {"a zero ray hits nothing",
         {{facing_triangles({2}, {pick_toggle("a"), C::Tris{0, 3}})}},
         {},
         std::nullopt,
         {},
         {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const PickRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<PartView> views;
        // The views point into the row's own parts, which stay alive and unmoved for the whole
        // pass. Their order is the order that decides ties.
        for (const Part& p : row.parts) views.push_back({&p.model, p.offset});
        DatarefMap refs;
        for (const auto& [n, v] : row.refs) refs.set(n, v);
        const auto hit = pick_parts(views, row.ray, row.pose, refs);
        // Both sides must agree on whether there is a hit before either is dereferenced; a
        // mismatch ends the test at that row.
        ASSERT_EQ(hit.has_value(), row.hit.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->distance_m, row.hit->first, kPickTol);
        EXPECT_EQ(name_of(hit->manipulator), row.hit->second);
    }
}

TEST(RayTriangle, TwoSidedWithinTheEdgesOnly) {
    // All three corners lie at z = −2, so a ray from the origin straight along −z meets the plane
    // at 2.
    const Vec3 a{-1, -1, -2}, b{1, -1, -2}, c{0, 1, -2};
    EXPECT_NEAR(*ray_triangle({}, {0, 0, -1}, a, b, c), 2.0f, kPickTol);
    EXPECT_NEAR(*ray_triangle({}, {0, 0, -1}, a, c, b), 2.0f, kPickTol);  // back face
    EXPECT_FALSE(ray_triangle({}, {0, 0, 1}, a, b, c));                // behind the origin
    EXPECT_FALSE(ray_triangle({2, 0, 0}, {0, 0, -1}, a, b, c));        // beside it
    EXPECT_FALSE(ray_triangle({}, {1, 0, 0}, a, b, c));                // edge-on
    EXPECT_FALSE(ray_triangle({}, {0, 0, -1}, a, a, c));               // degenerate
    // A NaN direction must give no hit. NaN fails ordinary range comparisons, so a test written
    // only to reject values outside the range would let it through.
    EXPECT_FALSE(ray_triangle({}, {kPickNaN, 0, -1}, a, b, c));
}

// -- Manipulator list -------------------------------------------------------

TEST(CollectManipulators, FirstPartWinsPerNameAndTheDemoCockpitHasSeven) {
    ObjModel first, second;
    // The first part brings sim/a and cmd/x. From the second, None is left out and sim/a is
    // already taken, so only sim/b is added, making three.
    first.commands = {{pick_toggle("sim/a", 1)}, {ObjManip{ObjManip::Command{"button", "cmd/x"}}}};
    second.commands = {
        {ObjManip{ObjManip::None{}}}, {pick_toggle("sim/a", 5)}, {ObjManip{ObjManip::Push{"hand", "sim/b"}}}};
    const PartView views[] = {{&first, {}}, {&second, {}}};
    const auto list = collect_parts_manipulators(views);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], first.commands[0]);  // value1 1: the earlier part's
    EXPECT_EQ(name_of(list[1]), "cmd/x");
    EXPECT_EQ(name_of(list[2]), "sim/b");

    auto demo = load_obj8(CORVANE_DEMO_DIR "/Aircraft/General Aviation/Cessna 172SP/CRV_trainer_cockpit.obj");
    ASSERT_TRUE(demo) << demo.error().text;
    const PartView demo_view{&*demo, {}};
    std::vector<std::string> names;
    // The names are gathered in the order returned, so the comparison below checks the order of
    // the list as well as its contents.
    for (const ObjCommand& c : collect_parts_manipulators({&demo_view, 1})) names.push_back(name_of(c));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "sim/cockpit2/engine/actuators/throttle_ratio_all",
                         "sim/cockpit2/engine/actuators/mixture_ratio_all", "sim/flight_controls/flaps_down",
                         "sim/cockpit2/electrical/battery_on[0]", "sim/cockpit2/switches/landing_lights_on",
                         "sim/lights/beacon_lights_toggle", "sim/cockpit2/controls/yoke_roll_ratio"}));
}

// -- Click-region boxes -----------------------------------------------------

TEST(ClickBoxes, TwelveEdgesInCornerOrderPlacedAndAnimated) {
    ObjModel m;
    // The fourth vertex has only its x as NaN. Its y and z lie inside the bounds of the others, so
    // the expected box is the same whether the vertex is dropped or only that coordinate.
    m.vertices = {{0, 0, 0}, {1, 2, 0}, {0, 0, 3}, {kPickNaN, 1, 1}};
    m.indices = {0, 1, 2, 1, 2, 3};
    m.commands = {
        {pick_toggle("a")}, {C::AnimBegin{}}, {C::Translate{.x2 = 10, .value2 = 1, .dataref = "v"}}, {C::Tris{0, 6}}};
    DatarefMap refs;
    // Half way from 0 to value2 = 1 gives half of x2 = 10.
    refs.set("v", 0.5f);  // the box moves 5 m along x with the knob
    const PartView view{&m, {0, 0, 1}};
    // One line is already present, so 13 are expected: that one and the twelve edges.
    std::vector<DebugLine> lines{{}};  // appended after what is there
    push_parts_click_boxes({&view, 1}, {{1, 2, 3}, {}}, refs, lines);
    ASSERT_EQ(lines.size(), 13u);

    // Bounds x 0..1, y 0..2, z 0..3 (the NaN coordinate left out), moved by
    // (5, 0, 0) + offset (0, 0, 1) + position (1, 2, 3).
    const Vec3 lo{6, 2, 4}, hi{7, 4, 7};
    // Corners 0 to 3 go round the face at the low z, and 4 to 7 round the high one in the same
    // order, so corner i + 4 lies straight across from corner i.
    const Vec3 corner[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Four edges round the low face, four round the high face, then the four that join them. The
    // start and end of each are compared too, so a reversed edge fails.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < 12; ++e) {
        SCOPED_TRACE(e);
        const DebugLine& line = lines[static_cast<std::size_t>(e) + 1];
        EXPECT_TRUE(near(line.start, corner[edges[e][0]]));
        EXPECT_TRUE(near(line.end, corner[edges[e][1]]));
        EXPECT_EQ(line.color, (Rgba{0.15f, 1.0f, 0.35f, 0.85f}));
    }
}

TEST(ClickBoxes, NoBoxWithoutManipulatorOrWithoutAVertexInsideTheList) {
    ObjModel outside;
    outside.vertices = {{0, 0, 0}};
    // The first triangle has a manipulator but no vertex inside the list; the second has a valid
    // vertex but comes under None. Neither may give a box.
    outside.indices = {5, 6, 7, 0, 0, 0};
    outside.commands = {{pick_toggle("a")}, {C::Tris{0, 3}}, {ObjManip{ObjManip::None{}}}, {C::Tris{3, 3}}};
    ObjModel all_nan;
    // The indices are valid here, but no coordinate is usable, so the bounds stay empty. An empty
    // box must be skipped, not drawn from its starting limits.
    all_nan.vertices = {{kPickNaN, kPickNaN, kPickNaN}};
    all_nan.indices = {0, 0, 0};
    all_nan.commands = {{pick_toggle("a")}, {C::Tris{0, 3}}};
    const PartView views[] = {{&outside, {}}, {&all_nan, {}}};
    std::vector<DebugLine> lines;
    push_parts_click_boxes(views, {}, DatarefMap{}, lines);
    EXPECT_TRUE(lines.empty());
}

// Ranges and indices that reach past the lists, through every walk, and NaN
// dataref values: nothing reads outside a list (run under the sanitizers).
TEST(CockpitPickHostile, BadRangesAndNaNValues) {
    // The Tris ranges cover three ways to go wrong: starting inside and running far past the end,
    // starting near the end, and starting beyond it.
    ObjModel model = facing_triangles(
        {1, 2}, {pick_toggle("v"), C::AnimBegin{}, C::Rotate{.z = 1, .r2 = 90, .value2 = 1, .dataref = "v"},
                 C::Tris{0, 4000000000u}, C::Tris{5, 9}, C::Tris{4000000000u, 3}});
    // The index list now has nine entries, so the overlong ranges also reach this triangle, whose
    // last index has no vertex.
    model.indices.insert(model.indices.end(), {0, 1, 1000});  // past the vertex list
    auto corpus = load_obj8(CORVANE_SOURCE_DIR "/fuzz/corpus/obj8/cr_only_bad_ranges.obj");
    ASSERT_TRUE(corpus) << corpus.error().text;
    const PartView views[] = {{&model, {}}, {&*corpus, {}}};
    for (float value : {0.0f, kPickNaN}) {
        DatarefMap refs;
        refs.set("v", value);
        const auto hit = pick_parts(views, {{0, 0, 0}, {0, 0, -1}}, {}, refs);
        // Only v = 0 expects a hit: it leaves the triangles unturned, with the nearest 1 m ahead.
        // NaN spoils the rotation, and the spoiled triangles must miss. NaN == 0.0f is false, so
        // the one expression covers both passes.
        EXPECT_EQ(hit.has_value(), value == 0.0f);
        std::vector<DebugLine> lines;
        push_parts_click_boxes(views, {}, refs, lines);
        // How many boxes appear is left open, but each has twelve edges, so any remainder would
        // mean a box left half drawn.
        EXPECT_EQ(lines.size() % 12, 0u);
    }
    // The toggle on v is the only name found, so the corpus file adds none of its own.
    EXPECT_EQ(collect_parts_manipulators(views).size(), 1u);
}

}  // namespace
}  // namespace corvane
