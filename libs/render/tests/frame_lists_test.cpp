// The pure half of a frame: the draw list with its model slots, and the
// overlay vertices (beacons, aircraft lights, light stars, particles,
// sprites) with the glow square sizing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {
namespace {

// An OBJ8 model of one triangle drawn by `tris` TRIS lines of (first, count),
// with `extra` lines after the geometry.
ObjModel model_with(const std::vector<std::pair<int, int>>& tris, const std::string& extra = {}) {
    std::string text = "I\n800\nOBJ\nVT 0 0 0 0 1 0 0 0\nVT 1 0 0 0 1 0 1 0\nVT 0 1 0 0 1 0 0 1\n";
    for (int i = 0; i < 6; ++i) text += "IDX " + std::to_string(i % 3) + "\n";
    for (const auto& [first, count] : tris) text += "TRIS " + std::to_string(first) + " " + std::to_string(count) + "\n";
    text += extra;
    auto m = parse_obj8(text);
    EXPECT_TRUE(m.has_value());
    return m ? std::move(*m) : ObjModel{};
}

AircraftPart part_of(ObjModel model, std::uint32_t mesh_indices, std::uint8_t cockpit_kind = 0,
                     Vec3 offset = {}) {
    AircraftPart p;
    p.model = std::move(model);
    p.mesh.index_count = mesh_indices;
    p.offset = offset;
    p.cockpit_kind = cockpit_kind;
    return p;
}

GpuMesh mesh_of(std::uint32_t index_count, bool alpha = false) {
    GpuMesh m;
    m.index_count = index_count;
    m.alpha_blend = alpha;
    return m;
}

std::size_t count_kind(const DrawList& l, DrawKind k) {
    std::size_t n = 0;
    for (const DrawItem& i : l.items) n += i.kind == k;
    return n;
}

// -- Draw list and model slots ----------------------------------------------

// ---------------------------------------------------------------------------
// Culling
// ---------------------------------------------------------------------------

TEST(FrameCulling, BoxesAgainstTheClipVolume) {
    // A shadow cascade's box (orthographic, half size 10, depth 1..50 in
    // front of an eye at the origin looking down −z) and the frame camera's
    // frustum looking the same way.
    const Mat4 ortho = orthographic_rh_zo(10.0f, 1.0f, 50.0f);
    ViewMemory view;
    const Mat4 camera = camera_view_proj({0, 0, 0}, {0, 0, -1}, 58.0f, 160, 90, view);
    const auto box = [](Vec3 lo, Vec3 hi) { return Aabb{lo, hi}; };
    const struct {
        const char* what;
        const Mat4* clip;
        Aabb bounds;
        Mat4 model;
        bool outside;
    } cases[] = {
        {"inside the cascade", &ortho, box({-1, -1, -6}, {1, 1, -4}), kIdentityMat4, false},
        {"across its side", &ortho, box({9, -1, -6}, {12, 1, -4}), kIdentityMat4, false},
        {"beside it", &ortho, box({10.5f, -1, -6}, {12, 1, -4}), kIdentityMat4, true},
        {"moved beside it", &ortho, box({-1, -1, -6}, {1, 1, -4}), mat4_translation({20, 0, 0}), true},
        {"behind its near plane", &ortho, box({-1, -1, -0.9f}, {1, 1, 0}), kIdentityMat4, true},
        {"past its far plane", &ortho, box({-1, -1, -60}, {1, 1, -51}), kIdentityMat4, true},
        {"ahead of the camera", &camera, box({-1, -1, -30}, {1, 1, -20}), kIdentityMat4, false},
        {"behind the camera", &camera, box({-1, -1, 5}, {1, 1, 9}), kIdentityMat4, true},
        {"turned behind the camera", &camera, box({-1, -1, -30}, {1, 1, -20}), mat4_axis_angle({0, 1, 0}, 3.1416f), true},
        {"round the camera", &camera, box({-50, -50, -50}, {50, 50, 50}), kIdentityMat4, false},
        {"unbounded", &camera, box({-INFINITY, 0, -30}, {INFINITY, 1, -20}), kIdentityMat4, false},
        {"empty", &camera, Aabb{}, kIdentityMat4, true},
    };
    for (const auto& c : cases) {
        const ClipPlanes planes = clip_planes(*c.clip);
        EXPECT_EQ(outside_planes(c.bounds, c.model, planes), c.outside) << c.what;
    }
}

TEST(FrameSky, PlainDaySkyWithinItsThreeLimits) {
    const struct {
        float daylight, eye_y_m, precipitation;
        bool plain;
    } cases[] = {
        {1.0f, 2.0f, 0.0f, true},      {0.48f, 2.0f, 0.0f, true},     {0.479f, 2.0f, 0.0f, false},  // moon
        {1.0f, 12000.0f, 0.0f, true},  {1.0f, 12001.0f, 0.0f, false},                               // space
        {1.0f, 2.0f, 0.05f, true},     {1.0f, 2.0f, 0.051f, false},                                 // rainbow
    };
    for (const auto& c : cases) {
        CameraUniform u;
        u.sun_color[3] = c.daylight;
        u.camera_pos[1] = c.eye_y_m;
        u.weather_fx[0] = c.precipitation;
        EXPECT_EQ(plain_day_sky(u), c.plain) << c.daylight << " " << c.eye_y_m << " " << c.precipitation;
    }
}

// The sky's floor: every point of the screen below it looks at the ground
// (its ray sinks below the ground's lowest point inside the square), and
// where that cannot be known there is none.
TEST(FrameSky, FloorOnlyWhereTheGroundHidesTheSky) {
    const GroundBelow ground{-14000.0f, -14000.0f, 14000.0f, 14000.0f, -30.0f, 12.0f};
    const auto view_proj = [](const Vec3& eye, const Vec3& target) {
        ViewMemory view;
        return camera_view_proj(eye, target, 58.0f, 1280, 800, view);
    };
    // Whether the ray through (x, y) meets the ground: it sinks to the
    // lowest point within the square's nearest side.
    const auto meets_ground = [&](const Mat4& inv, const Vec3& eye, double x, double y) {
        const Vec4 p = mat4_transform(inv, {static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f});
        const double dx = p[0] / p[3] - eye.x, dy = p[1] / p[3] - eye.y, dz = p[2] / p[3] - eye.z;
        const double run = std::min({eye.x + 14000.0, 14000.0 - eye.x, eye.z + 14000.0, 14000.0 - eye.z});
        return dy < 0.0 && -dy * run >= (eye.y + 30.0) * std::sqrt(dx * dx + dz * dz);
    };
    const struct {
        const char* what;
        Vec3 eye, target;
    } seen[] = {
        {"on the runway, looking along it", {7, 17, 20}, {7, 16, -200}},
        {"climbing out, looking up a little", {500, 400, -3000}, {520, 600, -9000}},
        {"over the city, looking down and aside", {-4000, 900, 2000}, {-3000, 0, 1500}},
    };
    for (const auto& c : seen) {
        SCOPED_TRACE(c.what);
        const Mat4 inv = invert_mat4(view_proj(c.eye, c.target));
        const std::array<float, 2> floor = sky_floor(inv, c.eye, ground);
        ASSERT_NE(floor, kNoSkyFloor);
        ASSERT_GE(floor[0], -1.0f);
        ASSERT_GE(floor[1], -1.0f);
        int below = 0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                const double x = -1.0 + i / 20.0, y = -1.0 + j / 20.0;
                const double line = floor[0] + (floor[1] - floor[0]) * (x + 1.0) / 2.0;
                if (y > line) continue;
                ++below;
                ASSERT_TRUE(meets_ground(inv, c.eye, x, y)) << x << ", " << y;
            }
        EXPECT_GT(below, 100);
        // Close under the floor's edge: the line is no lower than it needs
        // to be, but for its slack.
        EXPECT_FALSE(meets_ground(inv, c.eye, -1.0, floor[0] + 2.0 * kSkyFloorSlackNdc) && floor[0] < 0.98f);
    }

    const struct {
        const char* what;
        Vec3 eye, target;
        GroundBelow ground;
    } none[] = {
        {"outside the square", {15000, 100, 0}, {15000, 90, -500}, ground},
        {"close over the ground near the eye", {0, 12.5f, 0}, {0, 12, -500}, ground},
        {"looking up", {0, 400, 0}, {0, 900, -100}, ground},
        {"the ground's far side beyond the far plane", {0, 400, 0}, {0, 300, -500},
         GroundBelow{-40000.0f, -40000.0f, 40000.0f, 40000.0f, -30.0f, 12.0f}},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sky_floor(invert_mat4(view_proj(c.eye, c.target)), c.eye, c.ground), kNoSkyFloor);
    }
}

TEST(FrameCulling, NearSlabCrossesTheView) {
    // A cascade looking straight down from above the origin: its x row
    // measures east, its y row north (−z). A camera looking east gets the x
    // row's slab across its view, one looking north or south the y row's.
    ViewMemory view;
    const Mat4 light =
        mat4_mul(orthographic_rh_zo(5.5f, 1.0f, 95.0f), look_at_guarded({0, 40, 0}, {0, 0, 0}, view));
    const Vec4 x{light[0], light[4], light[8], light[12]};
    const Vec4 y{light[1], light[5], light[9], light[13]};
    EXPECT_EQ(near_slab_axis(light, {1, 0, 0}), x);
    EXPECT_EQ(near_slab_axis(light, {-1, -0.2f, 0}), x);
    EXPECT_EQ(near_slab_axis(light, {0, 0, -1}), y);
    EXPECT_EQ(near_slab_axis(light, {0.3f, -0.1f, 1}), y);
}

TEST(FrameCulling, CastersOverTheViewInsideACascade) {
    // A cascade 20 m square seen from 40 m straight above the origin (its
    // clip x is east / 10, y north / 10), and a camera 1 m up at the origin
    // looking north with a 90° view: inside the cascade it sees the
    // northern half, from its near plane 0.25 m out.
    ViewMemory view;
    const Mat4 light = mat4_mul(orthographic_rh_zo(10.0f, 1.0f, 50.0f), look_at_guarded({0, 40, 0}, {0, 0, 0}, view));
    const Mat4 north = camera_view_proj({0, 1, 0}, {0, 1, -1}, 90.0f, 100, 100, view);
    const auto seen = cascade_view_footprint(north, light);
    ASSERT_TRUE(seen.has_value());
    EXPECT_NEAR(seen->x0, -1.0f, 1e-3f);
    EXPECT_NEAR(seen->x1, 1.0f, 1e-3f);
    EXPECT_NEAR(seen->y0, 0.025f, 1e-3f);
    EXPECT_NEAR(seen->y1, 1.0f, 1e-3f);
    // A camera far to the south looking further south sees none of it.
    EXPECT_FALSE(cascade_view_footprint(camera_view_proj({0, 1, 100}, {0, 1, 101}, 90.0f, 100, 100, view), light));

    const Aabb post{{-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f}};
    EXPECT_TRUE(over_footprint(post, mat4_translation({0, 0, -5}), light, *seen, 0.0f));   // north of the eye
    EXPECT_FALSE(over_footprint(post, mat4_translation({0, 0, 5}), light, *seen, 0.0f));   // south: never seen
    EXPECT_FALSE(over_footprint(post, mat4_translation({0, 0, 0.6f}), light, *seen, 0.0f));
    EXPECT_TRUE(over_footprint(post, mat4_translation({0, 0, 0.6f}), light, *seen, 0.04f));  // within the margin
}

TEST(FrameCulling, BeyondACascadeOnlyPastItsSampledPartAndTheNormalOffset) {
    // A cascade 20 m square seen from 40 m straight above the origin, depth
    // 1..50 m: fs_main samples 9.8 m each way (uv 0.01..0.99) down to 10 m
    // below the ground; the normal offset may move a lookup 1 cm further in.
    ViewMemory view;
    const Mat4 light = mat4_mul(orthographic_rh_zo(10.0f, 1.0f, 50.0f), look_at_guarded({0, 40, 0}, {0, 0, 0}, view));
    const Aabb post{{-0.5f, 0, -0.5f}, {0.5f, 3, 0.5f}};
    const struct {
        const char* where;
        Aabb box;
        Vec3 at;
        bool beyond;
    } cases[] = {
        {"at the centre", post, {0, 0, 0}, false},
        {"east, 10 cm past the sampled edge", post, {10.4f, 0, 0}, true},
        {"east, on the sampled edge", post, {10.3f, 0, 0}, false},
        {"east, 5 mm past it: within the offset", post, {10.305f, 0, 0}, false},
        {"west, past the edge", post, {-10.4f, 0, 0}, true},
        {"north, past the edge", post, {0, 0, -10.4f}, true},
        {"south, across the edge", post, {0, 0, 9.9f}, false},
        {"under the depth range", {{-1, -20, -1}, {1, -10.2f, 1}}, {0, 0, 0}, true},
        {"down to the depth range's end", {{-1, -20, -1}, {1, -10.0f, 1}}, {0, 0, 0}, false},
        {"above the light", {{-1, 39.5f, -1}, {1, 45, 1}}, {0, 0, 0}, true},
        {"an empty box", Aabb{}, {0, 0, 0}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(beyond_cascade(c.box, mat4_translation(c.at), light), c.beyond) << c.where;
}

TEST(FrameLitFeatures, EachTermOnlyWhereItCanShow) {
    // A 2 m post; a point light at the origin reaching 26 m, the landing
    // light 280 m from its lamp at the origin, raindrops 4.5 m from the eye
    // at the origin, rock and snow from 220 m up. Each reach counts to the
    // nearest point of the box.
    const Aabb post{{-1, 0, -1}, {1, 2, 1}};
    const Vec4 origin{0, 0, 0, 0};
    CameraUniform dark;
    dark.landing_light_pos = origin;
    dark.camera_pos = {0, 0, 0, 1};
    CameraUniform nav = dark;
    nav.point_lights_pos[1] = {0, 0, 0, 26.0f};
    nav.point_lights_col[1] = {1, 0.14f, 0.1f, 0.25f};
    CameraUniform landing = dark;
    landing.landing_light_pos = {0, 0, 0, 0.15f};
    CameraUniform rain = dark;
    rain.weather_fx = {0.5f, 0, 0, 0};
    CameraUniform drizzle = dark;
    drizzle.weather_fx = {0.1f, 0, 0, 0};
    CameraUniform tiny_radius = nav;
    tiny_radius.point_lights_pos[1][3] = 0.05f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        const CameraUniform* camera;
        Aabb box;
        Vec3 at;
        bool terrain, flat_normal;
        LitFeatures want;  // normal map, terrain colour, lights, rain glint, high ground
    } cases[] = {
        {"daylight, flat, not terrain: none", &dark, post, {5, 0, 0}, false, true, {false, false, false, false, false}},
        {"a normal map tilts", &dark, post, {5, 0, 0}, false, false, {true, false, false, false, false}},
        {"terrain takes water and land cover", &dark, post, {5, 0, 0}, true, true, {false, true, false, false, false}},
        {"within a navigation light's radius", &nav, post, {20, 0, 0}, false, true, {false, false, true, false, false}},
        {"its near side just past the radius", &nav, post, {27.1f, 0, 0}, false, true,
         {false, false, false, false, false}},
        {"a light with too small a radius is off", &tiny_radius, post, {5, 0, 0}, false, true,
         {false, false, false, false, false}},
        {"within the landing light's reach", &landing, post, {200, 0, 0}, false, true,
         {false, false, true, false, false}},
        {"beyond it", &landing, post, {282, 0, 0}, false, true, {false, false, false, false, false}},
        {"rain near the eye", &rain, post, {4, 0, 0}, false, true, {false, false, false, true, false}},
        {"rain beyond the raindrops' reach", &rain, post, {6, 0, 0}, false, true, {false, false, false, false, false}},
        {"drizzle below the threshold", &drizzle, post, {0, 0, 0}, false, true, {false, false, false, false, false}},
        {"a box without bounds may be lit", &nav, {{-inf, 0, -1}, {inf, 2, 1}}, {500, 0, 0}, false, true,
         {false, false, true, false, false}},
        {"a box not a number is empty: nothing", &nav, {{nan, 0, -1}, {1, 2, 1}}, {0, 0, 0}, true, false,
         {false, false, false, false, false}},
        {"a hill top above where rock starts", &dark, {{-50, 0, -50}, {50, 240, 50}}, {0, 0, 0}, true, true,
         {false, true, false, false, true}},
        {"a hill top just below it", &dark, {{-50, 0, -50}, {50, 219.9f, 50}}, {0, 0, 0}, true, true,
         {false, true, false, false, false}},
        {"a box raised above it", &dark, post, {0, 219.0f, 0}, false, true, {false, false, false, false, true}},
        {"an empty box takes nothing", &nav, Aabb{}, {0, 0, 0}, true, false, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LitFeatures got = lit_features(*c.camera, c.box, mat4_translation(c.at), c.terrain, c.flat_normal);
        EXPECT_EQ(got.normal_map, c.want.normal_map);
        EXPECT_EQ(got.terrain_colour, c.want.terrain_colour);
        EXPECT_EQ(got.lights, c.want.lights);
        EXPECT_EQ(got.rain_glint, c.want.rain_glint);
        EXPECT_EQ(got.high_ground, c.want.high_ground);
        // The glow follows the material alone: its lit texture black or not.
        EXPECT_EQ(got.emissive, !c.box.empty());
        EXPECT_FALSE(lit_features(*c.camera, c.box, mat4_translation(c.at), c.terrain, c.flat_normal, true).emissive);
    }
}

TEST(FrameCulling, ScreenShareOfABox) {
    // A camera at the origin looking down −z with a 90° square view: at
    // 10 m a box 20 m across fills the screen, one 10 m across a quarter.
    ViewMemory view;
    const Mat4 camera = camera_view_proj({0, 0, 0}, {0, 0, -1}, 90.0f, 100, 100, view);
    const auto share = [&](Aabb box, const Mat4& model = kIdentityMat4) { return screen_share(box, model, camera); };
    EXPECT_NEAR(share({{-10, -10, -10.01f}, {10, 10, -10}}), 1.0f, 1e-3f);
    EXPECT_NEAR(share({{-5, -5, -10.01f}, {5, 5, -10}}), 0.25f, 1e-3f);
    EXPECT_NEAR(share({{-5, -5, -10.01f}, {5, 5, -10}}, mat4_translation({5, 5, 0})), 0.25f, 1e-3f);
    EXPECT_NEAR(share({{30, -5, -10.01f}, {40, 5, -10}}), 0.0f, 1e-6f);  // beside the screen
    EXPECT_EQ(share({{-1, -1, -1}, {1, 1, 1}}), 1.0f);                   // round the eye
    EXPECT_EQ(share(Aabb{}), 0.0f);
}

TEST(FrameCulling, PlaneRangeOverAPlacedBox) {
    // x − 2 over the box [0, 1]³ moved 3 along x: 1 .. 2; turned half way
    // round y first: −x lies in 0 .. 1, so x in 2 .. 3 after the move.
    const Vec4 plane{1, 0, 0, -2};
    const Aabb unit{{0, 0, 0}, {1, 1, 1}};
    const PlaneRange moved = plane_range(plane, unit, mat4_translation({3, 0, 0}));
    EXPECT_FLOAT_EQ(moved.min, 1.0f);
    EXPECT_FLOAT_EQ(moved.max, 2.0f);
    const PlaneRange turned =
        plane_range(plane, unit, mat4_mul(mat4_translation({3, 0, 0}), mat4_axis_angle({0, 1, 0}, 3.14159265f)));
    EXPECT_NEAR(turned.min, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.max, 1.0f, 1e-5f);
    const PlaneRange none = plane_range(plane, Aabb{}, kIdentityMat4);
    EXPECT_GT(none.min, none.max);
}

TEST(FrameDrawList, SlotsGoToTheAircraftFirstThenScenery) {
    std::vector<GpuMesh> world;
    world.push_back(mesh_of(6));
    world.push_back(mesh_of(9, true));
    std::vector<GpuMesh> scenery;
    scenery.push_back(mesh_of(12));
    std::vector<MeshInstance> instances(3000);
    for (std::size_t i = 0; i < instances.size(); ++i) instances[i].model = mat4_translation({float(i), 0, 0});
    std::vector<AircraftPart> parts;
    parts.push_back(part_of(model_with({{0, 3}, {3, 3}}), 6));
    const DatarefMap refs;

    const struct {
        const char* name;
        bool with_aircraft;
        std::size_t scenery, aircraft;
    } rows[] = {{"scenery alone", false, 2047, 0}, {"scenery and aircraft", true, 2045, 2}};
    for (const auto& row : rows) {
        const DrawList l = build_draw_list(
            {world, scenery, instances, row.with_aircraft ? std::span<const AircraftPart>(parts) : std::span<const AircraftPart>(),
             {}, {}},
            refs);
        EXPECT_EQ(count_kind(l, DrawKind::SceneryInstance), row.scenery) << row.name;
        EXPECT_EQ(count_kind(l, DrawKind::AircraftBatch), row.aircraft) << row.name;
        ASSERT_EQ(l.slots.size(), kModelSlotCount) << row.name;
        EXPECT_EQ(l.slots[0], kIdentityMat4);
        // Draw order world, scenery, aircraft; slots handed out in that order.
        EXPECT_EQ(l.items[0].kind, DrawKind::WorldMesh);
        EXPECT_TRUE(l.items[1].alpha);
        EXPECT_EQ(l.items[1].offset, 0u);
        EXPECT_EQ(l.items[2].offset, kModelSlotBytes);
        EXPECT_EQ(l.slots[1][12], 0.0f);
        EXPECT_EQ(l.slots[2][12], 1.0f);
        EXPECT_EQ(l.items.back().offset, (kModelSlotCount - 1) * kModelSlotBytes) << row.name;
    }
}

TEST(FrameDrawList, AWorldMeshWithRangesIsAnItemPerRange) {
    std::vector<GpuMesh> world;
    world.push_back(mesh_of(12));
    world[0].terrain = true;
    world[0].ranges = {{0, 6, {{0, 0, 0}, {1, 1, 1}}}, {6, 6, {{5, 0, 5}, {9, 2, 9}}}};
    world.push_back(mesh_of(6));
    const DrawList l = build_draw_list({world, {}, {}, {}, {}, {}}, DatarefMap{});
    ASSERT_EQ(l.items.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(l.items[i].index, 0u);
        EXPECT_EQ(l.items[i].first_index, world[0].ranges[i].first_index);
        EXPECT_EQ(l.items[i].index_count, 6u);
        EXPECT_EQ(l.items[i].bounds, world[0].ranges[i].bounds);
        EXPECT_EQ(l.items[i].offset, 0u);
    }
    EXPECT_EQ(l.items[2].index, 1u);
    EXPECT_EQ(l.items[2].index_count, 6u);
    EXPECT_EQ(l.items[2].bounds, world[1].bounds);
}

TEST(FrameDrawList, ASceneryMeshWithRangesIsAnItemPerRangeInOneSlot) {
    std::vector<GpuMesh> scenery;
    scenery.push_back(mesh_of(12));
    scenery[0].ranges = {{0, 6, {{0, 0, 0}, {1, 1, 1}}}, {6, 6, {{300, 0, 5}, {309, 2, 9}}}};
    const std::vector<MeshInstance> instances = {{mat4_translation({1, 0, 0}), 0}, {mat4_translation({2, 0, 0}), 0}};
    const DrawList l = build_draw_list({{}, scenery, instances, {}, {}, {}}, DatarefMap{});
    ASSERT_EQ(l.items.size(), 4u);
    ASSERT_EQ(l.slots.size(), 3u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(l.items[i].kind, DrawKind::SceneryInstance);
        EXPECT_EQ(l.items[i].first_index, scenery[0].ranges[i % 2].first_index);
        EXPECT_EQ(l.items[i].bounds, scenery[0].ranges[i % 2].bounds);
        EXPECT_EQ(l.items[i].offset, (1 + i / 2) * kModelSlotBytes) << "the instance's one slot";
    }
    EXPECT_EQ(l.slots[2][12], 2.0f);
}

TEST(FrameDrawList, AircraftBatchesArePlacedFilteredAndCut) {
    std::vector<AircraftPart> parts;
    parts.push_back(part_of(model_with({{0, 3}}), 6, 0, {0, 0, 2}));  // ordinary, 2 m aft
    parts.push_back(part_of(model_with({{0, 6}}), 3, 1));             // inner cockpit, mesh shorter than TRIS
    parts.push_back(part_of(model_with({{3, 3}}), 6, 2));             // outer cockpit
    std::vector<MeshInstance> bad(1);
    bad[0].mesh_index = 5;  // no such scenery mesh
    const Vec3 p{100, 10, -50};
    const Quat heading_90{0, std::sin(0.7853982f), 0, std::cos(0.7853982f)};  // +90° about y

    const struct {
        const char* name;
        std::optional<float> external;
        std::vector<std::uint32_t> parts;
    } rows[] = {{"missing dataref: cockpit view", std::nullopt, {0, 1}},
                {"inside", 0.5f, {0, 1}},
                {"outside", 1.0f, {0, 2}}};
    for (const auto& row : rows) {
        DatarefMap refs;
        if (row.external) refs.set(kViewIsExternalDataref, *row.external);
        const DrawList l = build_draw_list({{}, {}, bad, parts, p, heading_90}, refs);
        ASSERT_EQ(l.items.size(), row.parts.size()) << row.name;
        for (std::size_t i = 0; i < l.items.size(); ++i) EXPECT_EQ(l.items[i].index, row.parts[i]) << row.name;
    }

    const DrawList l = build_draw_list({{}, {}, {}, parts, p, heading_90}, DatarefMap{});
    // Part 1's TRIS 0..6 is cut to its 3-index mesh.
    EXPECT_EQ(l.items[1].first_index, 0u);
    EXPECT_EQ(l.items[1].index_count, 3u);
    // Part 0 sits at P + R·(0, 0, 2): turned 90° left, +z becomes +x.
    const Mat4& m = l.slots[1];
    EXPECT_NEAR(m[12], 102.0f, 1e-4f);
    EXPECT_NEAR(m[13], 10.0f, 1e-4f);
    EXPECT_NEAR(m[14], -50.0f, 1e-4f);
}

TEST(FrameDrawList, SlotBytesPutEachMatrixAtItsSlot) {
    const std::vector<Mat4> slots = {kIdentityMat4, mat4_translation({1, 2, 3})};
    const auto bytes = model_slot_bytes(slots);
    ASSERT_EQ(bytes.size(), 2 * kModelSlotBytes);
    Mat4 second;
    std::memcpy(second.data(), &bytes[kModelSlotBytes], sizeof(Mat4));
    EXPECT_EQ(second, slots[1]);
    EXPECT_EQ(bytes[kModelWindowBytes], std::byte{0});
}

// -- Glow squares -----------------------------------------------------------

// Half width of the one glow square in `v` along the right vector.
float half_width(const std::vector<Vertex>& v, const Vec3& at) {
    EXPECT_EQ(v.size(), 6u);
    return v.empty() ? 0.0f : std::abs(v[1].position[0] - at.x);
}

TEST(FrameGlows, HalfWidthFollowsSizeWithinItsDistanceBounds) {
    const GlowBasis basis = glow_basis({0, 0, 0}, {0, 0, -1});  // right = +x, up = +y
    const struct {
        float distance, size, half;
    } rows[] = {
        {1000.0f, 0.1f, 4.2f},   // 0.42 % of the distance at least
        {1000.0f, 20.0f, 22.0f}, // 2.2 % at most
        {100.0f, 1.0f, 1.9f},    // 1.9 × size in between
        {1.0f, 0.1f, 0.044f},    // nearer than 2 m: as at 2 m
        {0.0f, 0.1f, 0.044f},
    };
    for (const auto& r : rows) {
        std::vector<Vertex> v;
        const Vec3 at{0, 0, -r.distance};
        push_glow_quad(basis, v, at, r.size, {1, 1, 1, 1});
        EXPECT_NEAR(half_width(v, at), r.half, r.half * 1e-5f) << r.distance << " m, size " << r.size;
        EXPECT_EQ(v[0].uv, (std::array<float, 2>{-1, -1}));
        EXPECT_EQ(v[5].uv, (std::array<float, 2>{-1, 1}));
    }

    // Looking straight down: no basis, the square collapses onto its point.
    std::vector<Vertex> v;
    push_glow_quad(glow_basis({0, 10, 0}, {0, 0, 0}), v, {0, 0, 0}, 1.0f, {1, 1, 1, 1});
    for (const Vertex& c : v) EXPECT_EQ(c.position, (std::array<float, 3>{0, 0, 0}));
}

OverlayInputs overlay_looking_north() {
    OverlayInputs in;
    in.eye = {0, 0, 0};
    in.target = {0, 0, -1};
    in.aircraft_position = {0, 0, -100};
    return in;
}

TEST(FrameGlows, LightStarsBecomeOneGlowOtherLinesStayLines) {
    const Rgba white{1, 1, 1, 1};
    const Rgba red{1, 0, 0, 1};
    std::vector<DebugLine> star;
    push_light_star(star, {0, 0, -100}, 1.0f, white);  // x line 2 m long
    std::vector<DebugLine> mixed = star;
    mixed[2].color = red;
    std::vector<DebugLine> star_then_tail = star;
    star_then_tail.push_back(star[0]);
    star_then_tail.push_back(star[1]);
    const std::vector<DebugLine> two_of_a_star(star.begin(), star.begin() + 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<DebugLine> hostile = {{{nan, 0, 0}, {1, nan, 0}, white}, {{0, 0, 0}, {nan, nan, nan}, white},
                                            {{nan, nan, nan}, {nan, nan, nan}, white}};

    const struct {
        const char* name;
        const std::vector<DebugLine>* lines;
        std::size_t line_vertices, glow_vertices;
    } rows[] = {{"one colour", &star, 0, 6},
                {"mixed colours", &mixed, 6, 0},
                {"last two lines", &star_then_tail, 4, 6},
                {"two of a star", &two_of_a_star, 4, 0},
                {"non-numbers", &hostile, 6, 0}};
    for (const auto& row : rows) {
        OverlayInputs in = overlay_looking_north();
        in.lines = *row.lines;
        const OverlayVertices out = build_overlay_vertices(in, DatarefMap{});
        EXPECT_EQ(out.lines.size(), row.line_vertices) << row.name;
        EXPECT_EQ(out.glows.size(), row.glow_vertices) << row.name;
    }

    OverlayInputs in = overlay_looking_north();
    in.lines = star;
    const OverlayVertices out = build_overlay_vertices(in, DatarefMap{});
    EXPECT_NEAR(half_width(out.glows, {0, 0, -100}), 1.9f * 1.0f, 1e-5f);  // size = half the x line
    EXPECT_EQ(out.glows[0].color, white);
}

TEST(FrameGlows, BeaconsGlowOnlyOutsideTheirDayWindow) {
    const std::vector<Vec3> beacons = {{0, 10, -500}, {50, 10, -500}};
    const struct {
        float hour;
        bool glow;
    } rows[] = {{7.19f, true}, {7.2f, false}, {12.0f, false}, {17.8f, false}, {17.81f, true}, {0.0f, true}};
    for (const auto& r : rows) {
        OverlayInputs in = overlay_looking_north();
        in.hour = r.hour;
        in.beacon_glows = beacons;
        EXPECT_EQ(build_overlay_vertices(in, DatarefMap{}).glows.size(), r.glow ? 12u : 0u) << "hour " << r.hour;
    }
    // White while sin(1.4 t) < 0, else green.
    OverlayInputs in = overlay_looking_north();
    in.hour = 22.0f;
    in.beacon_glows = beacons;
    in.time_s = 3.0f;  // sin(4.2) < 0
    EXPECT_EQ(build_overlay_vertices(in, DatarefMap{}).glows[0].color, (Rgba{1.0f, 0.98f, 0.9f, 1.0f}));
    in.time_s = 1.0f;
    EXPECT_EQ(build_overlay_vertices(in, DatarefMap{}).glows[0].color, (Rgba{0.12f, 1.0f, 0.35f, 1.0f}));
}

TEST(FrameGlows, AircraftLightsShowFromBeyondThreeAndAHalfMetres) {
    std::vector<AircraftPart> parts;
    parts.push_back(part_of(model_with({{0, 3}}, "LIGHT_CUSTOM 1 0 0 1 0 0 1 0.5 0 0 1 1 0 none\n"), 6, 2, {0, 0, 1}));
    parts.push_back(part_of(model_with({{0, 3}}, "LIGHT_CUSTOM 0 1 0 0 1 0 1 0.5 0 0 1 1 0 none\n"), 6, 1));
    const struct {
        float distance;
        std::size_t glows;
    } rows[] = {{3.5f, 0}, {3.6f, 2}, {50.0f, 2}};
    for (const auto& r : rows) {
        OverlayInputs in = overlay_looking_north();
        in.aircraft_position = {0, 0, -r.distance};
        in.aircraft_parts = parts;
        const auto out = build_overlay_vertices(in, DatarefMap{});
        EXPECT_EQ(out.glows.size(), 6 * r.glows) << r.distance;
    }
    // Placed at R·(light + offset) + P: the first part's light at (1, 0, 1) from P.
    OverlayInputs in = overlay_looking_north();
    in.aircraft_position = {0, 0, -50};
    in.aircraft_parts = parts;
    const auto out = build_overlay_vertices(in, DatarefMap{});
    const auto& v = out.glows;
    EXPECT_NEAR((v[0].position[0] + v[2].position[0]) / 2, 1.0f, 1e-4f);
    EXPECT_NEAR((v[0].position[2] + v[2].position[2]) / 2, -49.0f, 1e-4f);
}

TEST(FrameGlows, ParticlesFadeOverTheirLifeThenSprites) {
    std::vector<Particle> particles = {
        {{1, 0.5f, 0.2f, 0.8f}, {0, 0, -10}, {}, 1, 0, 0.0f, 2.0f},
        {{1, 1, 1, 1}, {0, 0, -10}, {}, 1, 0, 1.0f, 2.0f},
        {{1, 1, 1, 1}, {0, 0, -10}, {}, 1, 0, 2.0f, 2.0f},  // age = life: adds nothing
    };
    const std::vector<GlowSprite> sprites = {{{0, 0, -20}, 1.0f, {0, 0, 1, 1}}};
    OverlayInputs in = overlay_looking_north();
    in.particles = particles;
    in.glow_sprites = sprites;
    const auto out = build_overlay_vertices(in, DatarefMap{});
    ASSERT_EQ(out.glows.size(), 4 * 6u);
    EXPECT_EQ(out.glows[0].color, particles[0].color);
    EXPECT_EQ(out.glows[6].color, (Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(out.glows[12].color, (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(out.glows[18].color, sprites[0].color);

    // Nothing at all: no vertices.
    const auto none = build_overlay_vertices(overlay_looking_north(), DatarefMap{});
    EXPECT_TRUE(none.lines.empty() && none.glows.empty());
}

}  // namespace
}  // namespace corvane
