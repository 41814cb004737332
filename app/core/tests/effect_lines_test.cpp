// The effect line builders: force display, exhaust plume and aircraft lights.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/effect_lines.hpp"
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
    push_exhaust_plume_sprites(single, p, Quat{}, 1, 0.0f);
    ASSERT_EQ(single.size(), 17u);
    // At time 0 the core runs 4.2 m aft of the nozzle and every tip line ends 7.2 m aft.
    const Vec3 nozzle = p + Vec3{0.0f, 0.15f, 5.2f};
    expect_effect_near(single[0].start, nozzle);
    expect_effect_near(single[0].end, nozzle + Vec3{0.0f, 0.0f, 4.2f});
    for (std::size_t i = 2; i < single.size(); i += 2) expect_effect_near(single[i].end, nozzle + Vec3{0.0f, 0.0f, 7.2f});
    // Ring points sit 0.46 m around the nozzle.
    EXPECT_NEAR(length(single[1].start - nozzle), 0.46f, 1e-4f);

    std::vector<DebugLine> twin{DebugLine{}};  // only appends
    push_exhaust_plume_sprites(twin, p, Quat{}, 2, 0.0f);
    ASSERT_EQ(twin.size(), 35u);
    expect_effect_near(twin[1].start, p + Vec3{-0.72f, 0.22f, 5.1f});
    expect_effect_near(twin[18].start, p + Vec3{0.72f, 0.22f, 5.1f});

    // The flicker scales the lengths by 1 + 0.12 sin(37 t).
    const float t = 0.7f;
    std::vector<DebugLine> later;
    push_exhaust_plume_sprites(later, p, Quat{}, 4, t);
    EXPECT_EQ(later.size(), 34u);
    EXPECT_NEAR(line_length(later[0]), 4.2f * (1.0f + 0.12f * std::sin(37.0f * t)), 1e-4f);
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
