// What the shadow passes keep from frame to frame, without the GPU: the
// casters' fingerprint, the texels a caster covers, and when a cascade's
// cached depth is kept or drawn again.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/camera.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/shadow_cache.hpp"

namespace corvane {
namespace {

constexpr Vec3 kAircraft{120.0f, 1.1f, -340.0f};
constexpr Vec3 kCreep{0.0003f, 0.0f, -0.0003f};
constexpr Vec3 kTaxi{0.05f, 0.0f, 0.0f};

// The near cascade of a chase view 30 m behind the aircraft at `hour`: it
// follows the aircraft.
Mat4 near_cascade(const Vec3& aircraft, float hour = 12.0f) {
    CameraInputs in;
    in.aircraft_position = aircraft;
    in.eye = aircraft + Vec3{0.0f, 8.0f, 29.0f};
    in.target = aircraft;
    in.hour = hour;
    in.surface_width = 320;
    in.surface_height = 180;
    return camera_uniform(in, DatarefMap{}).uniform.light_view_proj;
}

CasterRecord caster_at(const Vec3& p, std::uint32_t mesh = 7) {
    CasterRecord c;
    c.vertex_buffer = mesh;
    c.index_buffer = mesh + 1;
    c.mesh_index_count = 36;
    c.index_count = 36;
    c.bounds = {{-1.0f, 0.0f, -1.0f}, {1.0f, 6.0f, 1.0f}};
    c.model = mat4_translation(p);
    return c;
}

std::vector<CasterRecord> posts() {
    return {caster_at({100.0f, 0.0f, -330.0f}), caster_at({140.0f, 0.0f, -350.0f}),
            caster_at({125.0f, 0.0f, -300.0f}, 11)};
}

// ---------------------------------------------------------------------------
// Fingerprint and covered texels
// ---------------------------------------------------------------------------

TEST(CasterFingerprint, ChangesWithEveryCasterAndItsOrder) {
    const std::vector<CasterRecord> base = posts();
    const std::uint64_t fp = caster_fingerprint(base);
    EXPECT_EQ(caster_fingerprint(posts()), fp);
    const struct {
        const char* what;
        void (*change)(std::vector<CasterRecord>&);
    } rows[] = {
        {"one more", [](std::vector<CasterRecord>& c) { c.push_back(caster_at({0.0f, 0.0f, 0.0f})); }},
        {"one fewer", [](std::vector<CasterRecord>& c) { c.pop_back(); }},
        {"none", [](std::vector<CasterRecord>& c) { c.clear(); }},
        {"moved 1 mm", [](std::vector<CasterRecord>& c) { c[1].model[12] += 0.001f; }},
        {"another mesh", [](std::vector<CasterRecord>& c) { c[0].vertex_buffer = 99; }},
        {"another range", [](std::vector<CasterRecord>& c) { c[0].first_index = 6; }},
        {"a mesh rebuilt larger", [](std::vector<CasterRecord>& c) { c[2].bounds.max.y = 9.0f; }},
        {"two swapped", [](std::vector<CasterRecord>& c) { std::swap(c[0], c[1]); }},
    };
    for (const auto& row : rows) {
        std::vector<CasterRecord> changed = base;
        row.change(changed);
        EXPECT_NE(caster_fingerprint(changed), fp) << row.what;
    }
}

TEST(TexelRect, CoversTheProjectedBoxAndATexelMore) {
    // A 16 m square cascade over 128 texels: 8 texels a metre, the origin at texel 64.
    const Mat4 light = orthographic_rh_zo(8.0f, -50.0f, 50.0f);
    const Aabb unit{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        Aabb box;
        Mat4 model;
        TexelRect expected;
    } rows[] = {
        {"at the centre", unit, kIdentityMat4, {55, 55, 73, 73}},
        {"moved 2 m east, 1 m up", unit, mat4_translation({2.0f, 1.0f, 0.0f}), {71, 63, 89, 81}},
        {"reaching past the edge", unit, mat4_translation({-7.5f, 0.0f, 0.0f}), {0, 55, 13, 73}},
        {"wholly outside", unit, mat4_translation({30.0f, 0.0f, 0.0f}), {}},
        {"empty", Aabb{}, kIdentityMat4, {}},
        {"unbounded", Aabb{{-inf, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}, kIdentityMat4, {0, 0, 128, 128}},
    };
    for (const auto& row : rows) EXPECT_EQ(texel_rect(row.box, row.model, light, 128), row.expected) << row.what;
    EXPECT_EQ(unite({1, 2, 3, 4}, {}), (TexelRect{1, 2, 3, 4}));
    EXPECT_EQ(unite({1, 2, 3, 4}, {0, 3, 2, 9}), (TexelRect{0, 2, 3, 9}));
}

// ---------------------------------------------------------------------------
// Invalidation
// ---------------------------------------------------------------------------

// After two frames of one scene (the cache drawn, then kept), a third frame
// with one change: is the still casters' depth kept or drawn again, and are
// the moving casters drawn again?
TEST(ShadowCache, KeepsTheStillDepthUntilTheSunTheOriginsTexelOrAStillCasterChanges) {
    const CasterRecord aircraft = caster_at(kAircraft, 40);
    const TexelRect covered{1900, 2000, 2200, 2300};
    const struct {
        const char* what;
        Mat4 light;
        std::vector<CasterRecord> still;
        std::vector<CasterRecord> moving;
        StillDepth expected;
        bool draw_moving;
    } rows[] = {
        {"nothing changed", near_cascade(kAircraft), posts(), {aircraft}, StillDepth::Kept, false},
        {"the aircraft moved in a cascade that stays", near_cascade(kAircraft), posts(),
         {caster_at(kAircraft + Vec3{0.3f, 0.0f, 0.0f}, 40)}, StillDepth::Kept, true},
        {"the aircraft left the view", near_cascade(kAircraft), posts(), {}, StillDepth::Kept, true},
        // The chase view's near cascade has 2.3 cm texels.
        {"the origin crept 0.4 mm with the aircraft, within a texel", near_cascade(kAircraft + kCreep), posts(),
         {caster_at(kAircraft + kCreep, 40)}, StillDepth::Kept, true},
        {"the origin moved 5 cm with the aircraft, over two texels", near_cascade(kAircraft + kTaxi), posts(),
         {caster_at(kAircraft + kTaxi, 40)}, StillDepth::Redrawn, true},
        {"the sun moved", near_cascade(kAircraft, 12.1f), posts(), {aircraft}, StillDepth::Redrawn, true},
        {"a still caster added", near_cascade(kAircraft),
         [] {
             auto p = posts();
             p.push_back(caster_at({110.0f, 0.0f, -360.0f}));
             return p;
         }(),
         {aircraft}, StillDepth::Redrawn, true},
        {"a still caster removed", near_cascade(kAircraft),
         [] {
             auto p = posts();
             p.erase(p.begin() + 1);
             return p;
         }(),
         {aircraft}, StillDepth::Redrawn, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ShadowCache cache;
        const std::vector<CasterRecord> still = posts();
        const std::vector<CasterRecord> moving{aircraft};
        const Mat4 light = near_cascade(kAircraft);
        EXPECT_EQ(cache.plan(light, caster_fingerprint(still), caster_fingerprint(moving)).still, StillDepth::Redrawn);
        cache.moving_drawn(covered);
        const CascadePlan second = cache.plan(light, caster_fingerprint(still), caster_fingerprint(moving));
        EXPECT_EQ(second.still, StillDepth::Kept);
        EXPECT_FALSE(second.draw_moving);

        const CascadePlan third = cache.plan(row.light, caster_fingerprint(row.still), caster_fingerprint(row.moving));
        EXPECT_EQ(third.still, row.expected);
        EXPECT_EQ(third.draw_moving, row.draw_moving);
        // Kept and drawn over: last frame's aircraft texels come back first.
        const bool restores = row.expected == StillDepth::Kept && row.draw_moving;
        EXPECT_EQ(third.restore, restores ? covered : TexelRect{});
    }
}

TEST(ShadowCache, DrawsStraightIntoTheMapWhileTheCascadeKeepsMoving) {
    ShadowCache cache;
    const std::uint64_t still = caster_fingerprint(posts());
    const auto at = [](float east_m) { return near_cascade(kAircraft + Vec3{east_m, 0.0f, 0.0f}); };
    // Taxiing east: the first change is kept in case it is the last; the
    // ones after it are not; the first frame that repeats the last is.
    const struct {
        Mat4 light;
        std::uint64_t still;
        StillDepth expected;
    } frames[] = {
        {at(0.0f), still, StillDepth::Redrawn},   {at(0.0f), still, StillDepth::Kept},
        {at(5.0f), still, StillDepth::Redrawn},   {at(10.0f), still, StillDepth::Direct},
        {at(15.0f), still, StillDepth::Direct},   {at(15.0f), still, StillDepth::Redrawn},
        {at(15.0f), still, StillDepth::Kept},     {at(15.0f), still + 1, StillDepth::Redrawn},
        {at(15.0f), still + 2, StillDepth::Direct}, {at(15.0f), still + 2, StillDepth::Redrawn},
    };
    int i = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(cache.plan(f.light, f.still, 1).still, f.expected);
    }
    // A map drawn into by someone else: everything again.
    cache.invalidate();
    EXPECT_EQ(cache.plan(at(15.0f), still + 2, 1).still, StillDepth::Redrawn);
}

}  // namespace
}  // namespace corvane
