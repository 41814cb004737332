// The effect line builders: force display, exhaust plume (at the demo jets'
// own nozzles) and aircraft lights.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/effect_lines.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/testing/vec3_near.hpp"

namespace corvane {
namespace {

float line_length(const DebugLine& l) { return length(l.end - l.start); }
Vec3 midpoint(const DebugLine& l) { return (l.start + l.end) * 0.5f; }

constexpr test::Vec3Near expect_effect_near{1e-4f};

TEST(ForceVectorLines, ScaleAndColourByKind) {
    EXPECT_TRUE(force_vectors_to_lines({}).empty());

    const Vec3 origin{1.0f, 2.0f, 3.0f};
    const ForceVector forces[] = {
        {origin, {0.0f, 1000.0f, 0.0f}, ForceVector::Lift},
        {origin, {0.0f, 0.0f, 1000.0f}, ForceVector::Drag},
        {origin, {0.0f, 0.0f, -1000.0f}, ForceVector::Thrust},
    };
    const auto lines = force_vectors_to_lines(forces);
    ASSERT_EQ(lines.size(), 3u);
    const float want_m[] = {2.2f, 5.5f, 1.4f};
    const Rgba want_color[] = {{0.15f, 0.95f, 0.35f, 1.0f}, {0.98f, 0.25f, 0.2f, 1.0f}, {0.2f, 0.85f, 1.0f, 1.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].start, origin);
        EXPECT_NEAR(line_length(lines[i]), want_m[i], 1e-4f) << i;
        EXPECT_EQ(lines[i].color, want_color[i]) << i;
    }
    // The thrust line points along its force.
    EXPECT_NEAR(lines[2].end.z, origin.z - 1.4f, 1e-4f);
}

TEST(ExhaustPlume, NozzlesLengthsAndFlicker) {
    const Vec3 p{10.0f, 20.0f, 30.0f};
    std::vector<DebugLine> single;
    push_exhaust_plume_sprites(single, p, Quat{}, {}, 1, 0.0f);
    ASSERT_EQ(single.size(), 17u);
    // At time 0 the core runs 4.2 m aft of the nozzle and every tip line ends 7.2 m aft.
    const Vec3 nozzle = p + Vec3{0.0f, 0.15f, 5.2f};
    expect_effect_near(single[0].start, nozzle);
    expect_effect_near(single[0].end, nozzle + Vec3{0.0f, 0.0f, 4.2f});
    for (std::size_t i = 2; i < single.size(); i += 2) expect_effect_near(single[i].end, nozzle + Vec3{0.0f, 0.0f, 7.2f});
    // Ring points sit 0.46 m around the nozzle.
    EXPECT_NEAR(length(single[1].start - nozzle), 0.46f, 1e-4f);

    std::vector<DebugLine> twin{DebugLine{}};  // only appends
    push_exhaust_plume_sprites(twin, p, Quat{}, {}, 2, 0.0f);
    ASSERT_EQ(twin.size(), 35u);
    expect_effect_near(twin[1].start, p + Vec3{-0.72f, 0.22f, 5.1f});
    expect_effect_near(twin[18].start, p + Vec3{0.72f, 0.22f, 5.1f});

    // The flicker scales the lengths by 1 + 0.12 sin(37 t).
    const float t = 0.7f;
    std::vector<DebugLine> later;
    push_exhaust_plume_sprites(later, p, Quat{}, {}, 4, t);
    EXPECT_EQ(later.size(), 34u);
    EXPECT_NEAR(line_length(later[0]), 4.2f * (1.0f + 0.12f * std::sin(37.0f * t)), 1e-4f);
}

// ---------------------------------------------------------------------------
// PlumeAtNozzles
// ---------------------------------------------------------------------------

// Given nozzles: one plume at each, in their order, whatever the engine count.
TEST(PlumeAtNozzles, APlumeStartsAtEachNozzleGiven) {
    const Vec3 p{10.0f, 20.0f, 30.0f};
    const Quat yaw90 = quat_about_y(std::numbers::pi_v<float> / 2.0f);
    const Vec3 nozzles[] = {{-4.2f, 0.0f, 12.5f}, {4.2f, 0.0f, 12.5f}, {0.0f, 1.0f, 14.0f}};
    std::vector<DebugLine> lines;
    push_exhaust_plume_sprites(lines, p, yaw90, nozzles, 2, 0.0f);
    ASSERT_EQ(lines.size(), 3u * 17u);
    for (std::size_t k = 0; k < 3; ++k) {
        expect_effect_near(lines[17 * k].start, p + rotate(yaw90, nozzles[k]));
        expect_effect_near(lines[17 * k].end, p + rotate(yaw90, nozzles[k] + Vec3{0.0f, 0.0f, 4.2f}));
    }
}

// Whether the segment from a to b passes through the triangle (u, v, w),
// touching it at a (where a plume leaves its nozzle's face) aside.
bool segment_crosses(const Vec3& a, const Vec3& b, const Vec3& u, const Vec3& v, const Vec3& w) {
    constexpr float kParallel = 1e-7f;
    constexpr float kTouchM = 1e-3f;
    const Vec3 d = b - a;
    const Vec3 e1 = v - u, e2 = w - u;
    const Vec3 h = cross(d, e2);
    const float det = dot(e1, h);
    if (std::abs(det) < kParallel) return false;
    const Vec3 s = a - u;
    const float f = 1.0f / det;
    const float bu = f * dot(s, h);
    if (bu < 0.0f || bu > 1.0f) return false;
    const Vec3 q = cross(s, e1);
    const float bv = f * dot(d, q);
    if (bv < 0.0f || bu + bv > 1.0f) return false;
    const float t = f * dot(e2, q);
    return t * length(d) > kTouchM && t <= 1.0f;
}

// The demo's jets as drawn: a nozzle per engine, and every plume line from
// it aft clear of the airframe, so no part of the model hides the flames.
// The SR-71's two start at the tails of its nacelles, 4.2 m out and 12.5 m
// aft, far behind a fighter's places inside its 30 m fuselage.
TEST(PlumeAtNozzles, TheDemoJetsFlamesStartOutsideTheirAirframes) {
    const char* jets[] = {"Mega-Planes!/SR-71 Blackbird-D21a/SR-71.ACF", "Fighters/F-4 Phantom/F-4.acf",
                          "Fighters/FA-22 Raptor/FA-22A.acf", "Fighters/Viggen JA37/VIGGEN37.acf",
                          "Zephras/X-15/X-15.ACF", "Mega-Planes!/B-52G NASA/B-52G NASA.acf"};
    for (const char* jet : jets) {
        SCOPED_TRACE(jet);
        const std::filesystem::path file = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" / jet;
        const auto aircraft = load_acf(file);
        ASSERT_TRUE(aircraft);
        const AircraftPlan plan = plan_aircraft(*aircraft, file.parent_path(), std::nullopt);
        ASSERT_FALSE(plan.parts.empty());
        const std::vector<Vec3> nozzles = engine_nozzles(*aircraft, plan);
        ASSERT_EQ(nozzles.size(), aircraft->engine_count);
        std::vector<DebugLine> lines;
        push_exhaust_plume_sprites(lines, {}, Quat{}, nozzles, aircraft->engine_count, 0.0f);
        ASSERT_EQ(lines.size(), 17u * nozzles.size());
        int crossings = 0;
        for (const AircraftPartPlan& part : plan.parts) {
            const auto corner = [&](std::size_t i) {
                const ObjVertex& v = part.model.vertices[part.model.indices[i]];
                return part.offset + Vec3{v.x, v.y, v.z};
            };
            for (std::size_t i = 0; i + 2 < part.model.indices.size(); i += 3)
                for (const DebugLine& l : lines)
                    if (segment_crosses(l.start, l.end, corner(i), corner(i + 1), corner(i + 2))) ++crossings;
        }
        EXPECT_EQ(crossings, 0);
    }

    const std::filesystem::path sr71 = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" / jets[0];
    const auto aircraft = load_acf(sr71);
    ASSERT_TRUE(aircraft);
    const std::vector<Vec3> nozzles =
        engine_nozzles(*aircraft, plan_aircraft(*aircraft, sr71.parent_path(), std::nullopt));
    ASSERT_EQ(nozzles.size(), 2u);
    constexpr test::Vec3Near within_a_millimetre{1e-3f};
    within_a_millimetre(nozzles[0], {-4.2f, 0.0f, 12.5f});
    within_a_millimetre(nozzles[1], {4.2f, 0.0f, 12.5f});
}

TEST(LightSprites, CountsFollowSwitchesAndBlinking) {
    ControlInputs all_on;
    all_on.nav_lights = all_on.beacon = all_on.strobe_lights = all_on.landing_lights = true;
    // t 0: beacon and strobes dark; t 0.5: beacon lit only; t 0.25: both lit.
    struct Case {
        float t;
        std::size_t lines;
    };
    for (const Case c : {Case{0.0f, 10}, Case{0.5f, 13}, Case{0.25f, 19}}) {
        std::vector<DebugLine> lines;
        push_light_sprites(lines, {}, Quat{}, all_on, c.t);
        EXPECT_EQ(lines.size(), c.lines) << c.t;
    }
    std::vector<DebugLine> none;
    push_light_sprites(none, {}, Quat{}, ControlInputs{}, 0.25f);
    EXPECT_TRUE(none.empty());
}

TEST(LightSprites, BodyPointsTurnWithTheAircraft) {
    ControlInputs c;
    c.nav_lights = true;
    c.landing_lights = true;
    const Vec3 p{100.0f, 50.0f, -20.0f};
    const Quat yaw90 = quat_about_y(std::numbers::pi_v<float> / 2.0f);
    std::vector<DebugLine> lines;
    push_light_sprites(lines, p, yaw90, c, 0.0f);
    ASSERT_EQ(lines.size(), 10u);
    // The left wingtip (−5.4, 0.75, 0.1) turned 90° about +y.
    expect_effect_near(midpoint(lines[0]), p + Vec3{0.1f, 0.75f, 5.4f});
    EXPECT_EQ(lines[0].color, (Rgba{1.0f, 0.15f, 0.15f, 1.0f}));
    EXPECT_NEAR(line_length(lines[0]), 0.5f, 1e-5f);
    // Stars stay on the local axes whatever the attitude.
    EXPECT_NEAR(lines[0].end.x - lines[0].start.x, 0.5f, 1e-5f);
    // The landing beam runs from the lamp to (−1.8, −0.6, −24).
    const DebugLine& beam = lines[9];
    expect_effect_near(beam.start, p + rotate(yaw90, {-1.8f, 0.65f, -0.4f}));
    expect_effect_near(beam.end, p + rotate(yaw90, {-1.8f, -0.6f, -24.0f}));
    EXPECT_EQ(beam.color, (Rgba{1.0f, 0.96f, 0.78f, 0.85f}));
}

}  // namespace
}  // namespace corvane
