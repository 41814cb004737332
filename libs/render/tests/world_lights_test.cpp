/*
 * Checks the line segments that the world-light functions append to a caller's vector: stars, rain
 * and snow, beacon beams, and carrier, road, approach, PAPI and runway lights. A typical test
 * builds a small world, calls one push function with an eye, an hour and perhaps a time, and
 * compares the number of segments. It then turns the segments back into lights with lights_of and
 * compares centre, half-size and colour. That decoding depends on the order in which segments are
 * appended and on the segments per star: 3 for carrier, road and approach lights, 5 for PAPI and
 * runway lights. Boundary hours and NaN or infinite inputs run through the same tables as ordinary
 * values.
 */
#include "corvane/render/world/world_lights.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/fdm/scene_world.hpp"

namespace corvane {
namespace {

// Stands in for a bad hour, time, eye or rain rate. As an hour it must give the night set in the
// beacon, carrier, road, approach and PAPI tests.
constexpr float kLightsNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Far enough that every distance-sized light has its largest size.
constexpr Vec3 kFarEye{0.0f, 0.0f, 200000.0f};

// A NaN component fails here, since no difference with NaN is within a tolerance. Tests that
// expect NaN must check for it separately.
void expect_vec(const Vec3& got, const Vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

Vec3 midpoint(const DebugLine& l) { return (l.start + l.end) * 0.5f; }

// A light decoded from its star: the first segment runs along x through the
// centre with the half-size as its half-length.
struct Light {
    Vec3 centre;
    // Taken from the x extent alone, so it carries the rounding of the light's x coordinate.
    float half = 0.0f;
    Rgba color{};
};

// Lights drawn as stars of `per` segments each.
std::vector<Light> lights_of(const std::vector<DebugLine>& lines, std::size_t per) {
    // A count that doesn't divide evenly means the wrong `per` or a stray segment, and later
    // lights would be decoded from the wrong lines. The loop bound keeps reads inside the vector:
    // 29 lines at 3 each give 9 lights, with 2 lines left over.
    EXPECT_EQ(lines.size() % per, 0u);
    std::vector<Light> out;
    for (std::size_t i = 0; i + per <= lines.size(); i += per) {
        // Just the first segment of each star is decoded; the others could be wrong without a test
        // noticing it through this helper.
        const DebugLine& l = lines[i];
        out.push_back({midpoint(l), (l.end.x - l.start.x) / 2.0f, l.color});
    }
    return out;
}

// A runway heading north from (0, 0, 0) (u = −z, right = +x, left = −x).
SceneRunway lights_north_runway(float length_m, float width_m = 45.0f, float x = 0.0f) {
    SceneRunway r;
    r.end_1 = {x, 0.0f, 0.0f};
    // North is −z, so the ground before end 1, where the approach lights stand, has positive z.
    r.end_2 = {x, 0.0f, -length_m};
    r.width_m = width_m;
    return r;
}

SceneWorld world_with_runways(std::size_t n, float length_m = 2000.0f) {
    // Parallel runways 500 m apart, at x = 0, 500, 1000 and so on, so a light's x tells which
    // runway it belongs to.
    SceneWorld w;
    for (std::size_t i = 0; i < n; ++i)
        w.runways.push_back(lights_north_runway(length_m, 45.0f, 500.0f * static_cast<float>(i)));
    return w;
}

// ---------------------------------------------------------------------------
// Light stars
// ---------------------------------------------------------------------------

TEST(LightStar, ThreeAxisSegmentsThroughThePoint) {
    const Rgba c{0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<DebugLine> lines{{}};  // an earlier entry stays untouched
    push_light_star(lines, {1.0f, 2.0f, 3.0f}, 0.5f, c);
    push_light_star(lines, {4.0f, 5.0f, 6.0f}, 0.0f, c);
    // One earlier entry and two stars of three segments: the function appends and doesn't clear. A
    // star of size 0 still adds its three segments, so counts don't depend on size.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].start, Vec3{});
    expect_vec(lines[1].start, {0.5f, 2.0f, 3.0f});
    expect_vec(lines[1].end, {1.5f, 2.0f, 3.0f});
    expect_vec(lines[2].start, {1.0f, 1.5f, 3.0f});
    expect_vec(lines[3].end, {1.0f, 2.0f, 3.5f});
    for (std::size_t i = 4; i < 7; ++i) {
        EXPECT_EQ(lines[i].start, lines[i].end) << i;  // half-size 0: zero length
        EXPECT_EQ(lines[i].start, (Vec3{4.0f, 5.0f, 6.0f}));
        EXPECT_EQ(lines[i].color, c);
    }
}

TEST(LightStar, ScaledStarSizeFollowsDistance) {
    struct Case {
        float distance_m;
        float half;
    };
    // The half-size grows with distance up to the full 2.0 at 180 m: 90 m gives 90 / 180 × 2.0 =
    // 1.0, and 500 m gives no more than 2.0. At 18 m the same rule would give 0.2, but the size
    // stops at 0.28, as it does at distance 0.
    const Case cases[] = {{18.0f, 0.14f * 2.0f}, {90.0f, 1.0f}, {180.0f, 2.0f}, {500.0f, 2.0f}, {0.0f, 0.28f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.distance_m);
        std::vector<DebugLine> lines;
        push_light_star_scaled({0.0f, 0.0f, k.distance_m}, lines, {}, 2.0f, {1, 1, 1, 1});
        // Three axis segments come first, then two diagonals, which is why lights_of can decode
        // these stars from their first segment too.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_NEAR(lines[0].end.x, k.half, 1e-5f);
        EXPECT_NEAR(lines[2].end.z, k.half, 1e-5f);
        // Diagonals in the x-y plane, 0.72 of the half-size along each axis.
        expect_vec(lines[3].start, {-0.72f * k.half, -0.72f * k.half, 0.0f}, 1e-5f);
        expect_vec(lines[4].end, {0.72f * k.half, -0.72f * k.half, 0.0f}, 1e-5f);
    }
}

// ---------------------------------------------------------------------------
// Rain and snow
// ---------------------------------------------------------------------------

TEST(RainStreaks, CountAndStyle) {
    struct Case {
        float precipitation;
        float temp_c;
        std::size_t count;
        bool snow;
    };
    // The count follows 180 × precipitation, with the rate capped at 1: 0.08 gives 14.4, so 14
    // streaks, and 0.5 gives 90. At 0.07 nothing is drawn, though the product would be 12.6. Snow
    // needs a temperature below 1.0, as 1.0 itself is still rain. NaN draws nothing, and positive
    // infinity is capped like any heavy rain.
    const Case cases[] = {
        {0.07f, 8.0f, 0, false},      {0.08f, 8.0f, 14, false}, {0.5f, 8.0f, 90, false},
        {2.0f, 8.0f, 180, false},     {1.0f, 0.5f, 180, true},  {1.0f, 1.0f, 180, false},
        {kLightsNaN, 8.0f, 0, false}, {kInf, 8.0f, 180, false}, {-kInf, 8.0f, 0, false},
    };
    const Vec3 forward{0.0f, 0.0f, -1.0f};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.precipitation);
        std::vector<DebugLine> lines;
        push_rain_streaks(lines, {}, forward, k.precipitation, k.temp_c, 1.0f);
        ASSERT_EQ(lines.size(), k.count);
        // front() and back() below are undefined on an empty vector.
        if (k.count == 0) continue;
        const Vec3 streak = lines.back().end - lines.back().start;
        if (k.snow) {
            // Snow drifts by a fixed offset with no share of the forward vector, whereas the rain
            // streak below leans back against it by 1.35.
            expect_vec(streak, {0.08f, -0.22f, 0.08f}, 1e-5f);
            EXPECT_EQ(lines.front().color, (Rgba{0.95f, 0.97f, 1.0f, 0.78f}));
        } else {
            expect_vec(streak, {0.0f, -1.65f, 1.35f}, 1e-5f);  // −1.35 forward, falling
            EXPECT_EQ(lines.front().color, (Rgba{0.74f, 0.84f, 0.96f, 0.55f}));
        }
    }
}

TEST(RainStreaks, BoxIsCentredOnTheEyeAndOnlyHeightsCycle) {
    const Vec3 eye{1000.0f, 300.0f, -2000.0f};
    std::vector<DebugLine> at0;
    std::vector<DebugLine> at3;
    // A rate of 1.0 gives the full 180 streaks, and the two lists differ in time alone, so entries
    // with the same index are the same streak.
    push_rain_streaks(at0, eye, {}, 1.0f, 10.0f, 0.0f);
    push_rain_streaks(at3, eye, {}, 1.0f, 10.0f, 3.7f);
    ASSERT_EQ(at0.size(), 180u);
    ASSERT_EQ(at3.size(), 180u);
    // The extremes start at 0, the eye's own place. Were all streaks on one side, the other
    // extreme would stay 0 and fail its 15 m check below.
    float min_x = 0.0f, max_x = 0.0f, min_z = 0.0f, max_z = 0.0f;
    for (std::size_t i = 0; i < at0.size(); ++i) {
        const Vec3 h = at0[i].start - eye;
        EXPECT_LE(std::fabs(h.x), 22.0f) << i;
        EXPECT_LE(std::fabs(h.z), 22.0f) << i;
        EXPECT_LE(std::fabs(h.y), 12.0f) << i;
        min_x = std::min(min_x, h.x), max_x = std::max(max_x, h.x);
        min_z = std::min(min_z, h.z), max_z = std::max(max_z, h.z);
        EXPECT_EQ(at0[i].start.x, at3[i].start.x) << i;
        EXPECT_EQ(at0[i].start.z, at3[i].start.z) << i;
    }
    // The streaks fill the box on both sides of the eye.
    EXPECT_LT(min_x, -15.0f);
    EXPECT_GT(max_x, 15.0f);
    EXPECT_LT(min_z, -15.0f);
    EXPECT_GT(max_z, 15.0f);
    // With x and z equal at both times, a changed height shows that time acts on y, so streaks
    // fall in place and don't slide sideways.
    EXPECT_NE(at0[5].start.y, at3[5].start.y);
}

// ---------------------------------------------------------------------------
// Beacon sweep
// ---------------------------------------------------------------------------

constexpr float kObstructionPeakT = 0.6283185f;  // sin(2.5 t) = 1
// At the bottom of the pulse the 18 obstruction segments are left out altogether, not drawn with
// size 0.
constexpr float kObstructionOffT = 1.8849556f;   // sin(2.5 t) = −1

TEST(BeaconSweep, HoursBeaconsAndObstructionLights) {
    SceneWorld none;
    SceneWorld six;
    // Two beacons more than get beams: the expected count stays at 4 × 11 segments.
    for (int i = 0; i < 6; ++i) six.beacons.push_back({{100.0f * static_cast<float>(i), 5.0f, 0.0f}, 1});
    struct Case {
        const SceneWorld* world;
        float hour;
        float t;
        std::size_t count;
        Vec3 first_start;
    };
    // Both limits, 7.2 and 17.8, still count as day. A world without beacons gets one sweep of 11
    // segments all the same, starting at (260, 26, 0). At night 18 obstruction segments follow the
    // beams, but a NaN or infinite time drops them and keeps the beams.
    const Case cases[] = {
        {&none, 7.2f, 0.0f, 0, {}},
        {&none, 17.8f, 0.0f, 0, {}},
        {&none, 12.0f, 0.0f, 0, {}},
        {&none, 17.81f, 0.0f, 11 + 18, {260.0f, 26.0f, 0.0f}},
        {&none, 7.19f, kObstructionOffT, 11, {260.0f, 26.0f, 0.0f}},
        {&six, 22.0f, 0.0f, 4 * 11 + 18, {0.0f, 27.0f, 0.0f}},
        {&six, kLightsNaN, kLightsNaN, 4 * 11, {0.0f, 27.0f, 0.0f}},
        {&six, 22.0f, kInf, 4 * 11, {0.0f, 27.0f, 0.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hour << " t " << k.t);
        std::vector<DebugLine> lines;
        push_beacon_sweep(lines, *k.world, k.hour, k.t);
        ASSERT_EQ(lines.size(), k.count);
        if (k.count == 0) continue;
        EXPECT_EQ(lines.front().start, k.first_start);
    }
    // Six beacons: the fourth is the last with beams (its mast is line 43).
    std::vector<DebugLine> lines;
    push_beacon_sweep(lines, six, 22.0f, 0.0f);
    // Each beacon takes 11 segments with its mast last, so the fourth mast is 3 × 11 + 10 = 43.
    // The beacon stands at y = 5, so the mast runs from 20 to 24 m above it.
    expect_vec(lines[43].start, {300.0f, 25.0f, 0.0f});
    expect_vec(lines[43].end, {300.0f, 29.0f, 0.0f});
}

TEST(BeaconSweep, BeamsTurnAndObstructionLightsPulse) {
    // After 2.5 s the beams point the opposite way, so the two times check the turning without
    // needing a trigonometric expectation.
    const SceneWorld none;
    // Line 4 is the white centre beam, line 5 the green one.
    for (const auto& [t, white_dir] : {std::pair{0.0f, 1.0f}, std::pair{2.5f, -1.0f}}) {
        SCOPED_TRACE(t);
        std::vector<DebugLine> lines;
        push_beacon_sweep(lines, none, 23.0f, t);
        const Vec3 white = lines[4].end - lines[4].start;
        const Vec3 green = lines[5].end - lines[5].start;
        EXPECT_NEAR(length(white), 260.0f, 1e-2f);
        // The direction (1, 0.09) has length √(1 + 0.09²) = √1.0081, and dividing by it keeps the
        // beam 260 m long: about 258.95 m across and 23.3 m up.
        EXPECT_NEAR(white.x, white_dir * 260.0f / std::sqrt(1.0081f), 0.05f);
        EXPECT_NEAR(white.y, 260.0f * 0.09f / std::sqrt(1.0081f), 0.05f);
        EXPECT_NEAR(white.z, 0.0f, 0.05f);
        EXPECT_NEAR(green.x, -white.x, 1e-3f);
        EXPECT_EQ(lines[4].color, (Rgba{1.0f, 0.98f, 0.9f, 0.85f}));
        EXPECT_EQ(lines[5].color, (Rgba{0.16f, 1.0f, 0.36f, 0.85f}));
    }
    std::vector<DebugLine> lines;
    push_beacon_sweep(lines, none, 23.0f, kObstructionPeakT);
    ASSERT_EQ(lines.size(), 29u);
    // Index 11 is the first segment after the single beacon's 11, so it belongs to the first
    // obstruction light; its length is twice the half-size.
    EXPECT_NEAR(lines[11].end.x - lines[11].start.x, 6.0f, 1e-4f);  // half-size 3.0
    expect_vec(midpoint(lines.back()), {-620.0f, 65.0f, -340.0f});
    EXPECT_EQ(lines.back().color, (Rgba{1.0f, 0.12f, 0.1f, 1.0f}));
}

// ---------------------------------------------------------------------------
// Carrier
// ---------------------------------------------------------------------------

TEST(CarrierLights, DayAndNightSets) {
    struct Case {
        float hour;
        std::size_t count;
        float ball_half;
        Vec3 last_centre;
    };
    // By day 7 lights of 3 segments make 21; at night 63 lights make 189. The limits 7.5 and 17.5
    // still count as day. By day the ball, index 6, is also the last light, so last_centre is the
    // ball at its lowest, 24.2 − 3.96 = 20.24.
    const Case cases[] = {
        {12.0f, 21, 1.8f * 0.85f, {-4432.0f, 24.2f - 3.96f, 190.0f}},
        {7.5f, 21, 1.8f * 0.85f, {-4432.0f, 24.2f - 3.96f, 190.0f}},
        {17.5f, 21, 1.8f * 0.85f, {-4432.0f, 24.2f - 3.96f, 190.0f}},
        {7.49f, 189, 1.8f * 1.4f, {-4404.0f, 8.8f, 352.0f}},
        {kLightsNaN, 189, 1.8f * 1.4f, {-4404.0f, 8.8f, 352.0f}},
    };
    const Vec3 eye{-4400.0f, 20.0f, 280.0f};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hour);
        std::vector<DebugLine> lines;
        push_carrier_lights(lines, eye, k.hour, 0.0f);
        ASSERT_EQ(lines.size(), k.count);
        const auto lights = lights_of(lines, 3);
        expect_vec(lights.front().centre, {-4437.6f, 24.2f, 190.0f});
        // Floats near 4432 are about 0.0005 apart, so a half-size taken from the difference of two
        // x values can't be checked much more closely than 0.001.
        EXPECT_NEAR(lights[6].half, k.ball_half, 1e-3f);  // decoded at x −4432
        expect_vec(lights.back().centre, k.last_centre);
    }
}

TEST(CarrierLights, BallFollowsTheEyeAngle) {
    const Rgba red{1.0f, 0.14f, 0.12f, 1.0f};
    const Rgba amber{1.0f, 0.72f, 0.1f, 1.0f};
    // Height gained over 1000 m on a 3.5° path, about 61.2 m. An eye at z = 1280 and y = 20 + 61.2
    // must see the ball centred at 24.2.
    const float on_path = 1000.0f * std::tan(3.5f * 3.14159265f / 180.0f);
    // A carrier on a sea 132 m below the field carries its lights and its
    // glide path down with it.
    constexpr float kSea = -132.0f;
    struct Case {
        Vec3 eye;
        float sea_level_y;
        float ball_y;
        Rgba color;
    };
    // The ball travels 3.96 m up or down from the centre and stops there, even for an eye at 5000
    // m. It is red at the bottom and amber in the centre and at the top. The last row keeps the
    // eye of the second but lowers the sea by 132 m: the eye is then 193.2 m over the reference
    // height at 1000 m, about 10.9°, and the ball goes to the top. A NaN eye gives a NaN height
    // and amber.
    const Case cases[] = {
        {{-4400.0f, 20.0f, 280.0f}, 0.0f, 24.2f - 3.96f, red},
        {{-4400.0f, 20.0f + on_path, 1280.0f}, 0.0f, 24.2f, amber},
        {{-4400.0f, 5000.0f, 290.0f}, 0.0f, 24.2f + 3.96f, amber},
        {{kLightsNaN, kLightsNaN, kLightsNaN}, 0.0f, kLightsNaN, amber},
        {{-4400.0f, kSea + 20.0f, 280.0f}, kSea, kSea + 24.2f - 3.96f, red},
        {{-4400.0f, kSea + 20.0f + on_path, 1280.0f}, kSea, kSea + 24.2f, amber},
        {{-4400.0f, 20.0f + on_path, 1280.0f}, kSea, kSea + 24.2f + 3.96f, amber},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(fmt::format("eye {} over a sea at {}", k.eye.y, k.sea_level_y));
        std::vector<DebugLine> lines;
        push_carrier_lights(lines, k.eye, 12.0f, k.sea_level_y);
        ASSERT_EQ(lines.size(), 21u);
        const Light ball = lights_of(lines, 3)[6];
        // A NaN expectation needs its own branch, because EXPECT_NEAR fails on NaN even when both
        // sides are NaN.
        if (std::isnan(k.ball_y)) {
            EXPECT_TRUE(std::isnan(ball.centre.y));
        } else {
            EXPECT_NEAR(ball.centre.y, k.ball_y, 1e-3f);
        }
        EXPECT_EQ(ball.color, k.color);
    }
}

// ---------------------------------------------------------------------------
// Road lights
// ---------------------------------------------------------------------------

TEST(RoadLights, DistanceAndHourDecideWhatIsDrawn) {
    // Both ends are the same point, so the distance is 4500 m however it is measured along the
    // segment. The limit itself is still in range; one centimetre more is not.
    const std::vector<RoadSegment> at_limit{{{4500.0f, 0.0f, 0.0f}, {4500.0f, 0.0f, 0.0f}}};
    const std::vector<RoadSegment> past_limit{{{4500.01f, 0.0f, 0.0f}, {4500.01f, 0.0f, 0.0f}}};
    const std::vector<RoadSegment> two{{{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}},
                                       {{0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 150.0f}}};
    struct Case {
        const std::vector<RoadSegment>* segments;
        float hour;
        Vec3 eye;
        std::size_t count;
    };
    const std::vector<RoadSegment> empty;
    // A drawn segment gives 15 lines: a lamp and two cars with two lights each, 5 stars of 3.
    // Hours 7.2 and 17.8 are still day. A NaN eye draws everything, since its distance can't be
    // told to exceed the limit, while an infinite eye draws nothing.
    const Case cases[] = {
        {&at_limit, 22.0f, {}, 15},
        {&past_limit, 22.0f, {}, 0},
        {&two, 7.2f, {}, 0},
        {&two, 17.8f, {}, 0},
        {&two, 17.81f, {}, 30},
        {&empty, 22.0f, {}, 0},
        {&two, kLightsNaN, {kLightsNaN, 0, 0}, 30},
        {&two, 22.0f, {kInf, 0, 0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hour << " " << k.segments->size());
        std::vector<DebugLine> lines;
        push_road_lights(lines, *k.segments, k.eye, k.hour, 0.0f);
        EXPECT_EQ(lines.size(), k.count);
    }
}

TEST(RoadLights, LampAndCarsOnTheirSides) {
    // Segment 0 is out of range but still counts: the drawn segment is odd,
    // so its lamp stands on the left.
    const std::vector<RoadSegment> segs{{{9000.0f, 0.0f, 0.0f}, {9100.0f, 0.0f, 0.0f}},
                                        {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}}};
    std::vector<DebugLine> lines;
    // Time 0 leaves the cars at their starting fractions, so the positions below follow from the
    // segment alone.
    push_road_lights(lines, segs, {50.0f, 0.0f, 0.0f}, 22.0f, 0.0f);
    ASSERT_EQ(lines.size(), 15u);
    const auto stars = lights_of(lines, 3);
    const Rgba white{1.0f, 0.98f, 0.9f, 1.0f};
    const Rgba red{1.0f, 0.12f, 0.1f, 1.0f};
    // East-bound segment: right is +z (south).
    expect_vec(stars[0].centre, {0.0f, 7.5f, -8.0f});
    EXPECT_NEAR(stars[0].half, 0.75f, 1e-6f);
    EXPECT_EQ(stars[0].color, (Rgba{1.0f, 0.72f, 0.26f, 1.0f}));
    // Car A: frac(0.37) of the way along, 4 m right, heading east.
    expect_vec(stars[1].centre, {37.0f + 2.2f, 1.1f, 4.0f});
    expect_vec(stars[2].centre, {37.0f - 2.2f, 1.1f, 4.0f});
    EXPECT_EQ(stars[1].color, white);
    EXPECT_EQ(stars[2].color, red);
    EXPECT_NEAR(stars[1].half, 0.65f, 1e-5f);
    EXPECT_NEAR(stars[2].half, 0.9f * 0.65f, 1e-5f);
    // Car B: 1 − frac(0.53) of the way, 4 m left, heading west.
    expect_vec(stars[3].centre, {47.0f - 2.2f, 1.1f, -4.0f});
    expect_vec(stars[4].centre, {47.0f + 2.2f, 1.1f, -4.0f});
    EXPECT_EQ(stars[3].color, white);
    EXPECT_EQ(stars[4].color, red);
}

TEST(RoadLights, ZeroLengthSegmentKeepsEverythingAtItsStart) {
    const Vec3 a{10.0f, 2.0f, 20.0f};
    const std::vector<RoadSegment> segs{{a, a}};
    std::vector<DebugLine> lines;
    // With no length there is no direction, so the side offsets and the headlight spacing must
    // vanish, whatever the time. Were the direction computed as 0 / 0, the NaN centres would fail
    // expect_vec.
    push_road_lights(lines, segs, {}, 3.0f, 12.3f);
    ASSERT_EQ(lines.size(), 15u);
    const auto stars = lights_of(lines, 3);
    expect_vec(stars[0].centre, a + Vec3{0.0f, 7.5f, 0.0f});
    for (std::size_t i = 1; i < 5; ++i) expect_vec(stars[i].centre, a + Vec3{0.0f, 1.1f, 0.0f});
}

// ---------------------------------------------------------------------------
// Approach lights
// ---------------------------------------------------------------------------

const Rgba kFlasherWhite{0.92f, 0.97f, 1.0f, 1.0f};

// Flashers are told apart by exact colour, and the order of the lights is kept. Another approach
// light given the same colour would be counted as a flasher.
std::vector<Light> flasher_lights(const std::vector<DebugLine>& lines) {
    std::vector<Light> out;
    for (const Light& l : lights_of(lines, 3)) {
        if (l.color == kFlasherWhite) out.push_back(l);
    }
    return out;
}

TEST(ApproachLights, HoursRunwaysAndCounts) {
    const SceneWorld one = world_with_runways(1);
    const SceneWorld three = world_with_runways(3);
    struct Case {
        const SceneWorld* world;
        float hour;
        float t;
        std::size_t lights;
    };
    // A runway has 208 steady lights, plus the flashers lit at time t: two at 0 s, three at 0.25 s
    // and none at −0.1 s. A NaN or infinite time counts as 0. The limits 7.5 and 17.5 are still
    // day. Three runways give 2 × 210 lights, as the third is skipped.
    const Case cases[] = {
        {&one, 7.49f, 0.0f, 208 + 2},   {&one, 7.5f, 0.0f, 0},          {&one, 17.5f, 0.0f, 0},
        {&one, 17.51f, 0.25f, 208 + 3}, {&three, 22.0f, 0.0f, 2 * 210}, {&one, kLightsNaN, kLightsNaN, 208 + 2},
        {&one, 22.0f, kInf, 208 + 2},   {&one, 22.0f, -0.1f, 208 + 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hour << " t " << k.t);
        std::vector<DebugLine> lines;
        push_approach_lights(lines, *k.world, kFarEye, k.hour, k.t);
        ASSERT_EQ(lines.size(), 3 * k.lights);
    }
    // The third runway (x = 1000) gets none.
    std::vector<DebugLine> lines;
    push_approach_lights(lines, three, kFarEye, 22.0f, 0.0f);
    for (const DebugLine& l : lines) EXPECT_LT(l.start.x, 800.0f);
}

TEST(ApproachLights, FirstAndLastLightsAndSizes) {
    const SceneWorld one = world_with_runways(1);
    std::vector<DebugLine> lines;
    push_approach_lights(lines, one, kFarEye, 22.0f, 0.0f);
    const auto lights = lights_of(lines, 3);
    ASSERT_EQ(lights.size(), 210u);
    // Threshold bar, j = −5: 5 × 4.5 m left of end 1.
    expect_vec(lights.front().centre, {-22.5f, 0.7f, 0.0f});
    // The far eye gives the full 1.85, and each kind of light then multiplies it: 1.35 for the
    // threshold bar, 3.4 for the bright flasher.
    EXPECT_NEAR(lights.front().half, 1.85f * 1.35f, 1e-5f);
    EXPECT_EQ(lights.front().color, (Rgba{0.12f, 1.0f, 0.36f, 1.0f}));
    // Last: the flasher on bar 24, 720 m out, raised 0.4 m over the bar.
    expect_vec(lights.back().centre, {0.0f, 1.3f, 720.0f});
    EXPECT_NEAR(lights.back().half, 1.85f * 3.4f, 1e-5f);

    // Near the eye the sizes shrink to the 0.28 floor.
    lines.clear();
    // The eye sits exactly on the first light, at distance 0. The floor applies before the bar's
    // own factor, so the half-size is 0.28 × 1.35 = 0.378.
    push_approach_lights(lines, one, {-22.5f, 0.7f, 0.0f}, 22.0f, 0.0f);
    EXPECT_NEAR(lights_of(lines, 3).front().half, 0.28f * 1.35f, 1e-6f);
}

TEST(ApproachLights, FlasherRunsInFromTheOuterBar) {
    const SceneWorld one = world_with_runways(1);
    struct Case {
        float t;
        // Listed by rising bar number, the order in which the lights are appended.
        std::vector<std::pair<float, float>> bars_and_halves;  // bar, half-size
    };
    const float big = 1.85f * 3.4f;
    const float small = 1.85f * 2.0f;
    // The flash moves 48 bars a second from bar 24 inwards. At 0.25 s it is 12 bars in, at bar 12,
    // with a smaller light on either side. At 0.49 s it is 23.52 bars in, which counts as 23, so
    // bar 1. Bars 0 and 25 don't exist, so at either end of the run there is one small light
    // instead of two.
    const Case cases[] = {
        {0.0f, {{23, small}, {24, big}}},
        {0.49f, {{1, big}, {2, small}}},
        {0.25f, {{11, small}, {12, big}, {13, small}}},
        {kLightsNaN, {{23, small}, {24, big}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        std::vector<DebugLine> lines;
        push_approach_lights(lines, one, kFarEye, 22.0f, k.t);
        const auto flash = flasher_lights(lines);
        // The loop indexes the expected list by the flashers found, so the sizes must agree first.
        ASSERT_EQ(flash.size(), k.bars_and_halves.size());
        for (std::size_t i = 0; i < flash.size(); ++i) {
            // Bars stand 30 m apart on the positive z side, before end 1.
            EXPECT_NEAR(flash[i].centre.z, 30.0f * k.bars_and_halves[i].first, 1e-3f);
            EXPECT_NEAR(flash[i].half, k.bars_and_halves[i].second, 1e-5f);
        }
    }
}

// ---------------------------------------------------------------------------
// PAPI and runway lights
// ---------------------------------------------------------------------------

const Rgba kRunwayWhite{1.0f, 0.97f, 0.88f, 1.0f};
const Rgba kRunwayAmber{1.0f, 0.76f, 0.14f, 1.0f};
const Rgba kRunwayRed{1.0f, 0.14f, 0.14f, 1.0f};
const Rgba kTaxiBlue{0.18f, 0.52f, 1.0f, 1.0f};

TEST(PapiLights, UnitColoursFollowTheEyeAngle) {
    // 45 m runway: h = 24, unit 0 at (−38, 1.1, −300).
    const SceneWorld one = world_with_runways(1);
    const Rgba W = kRunwayWhite;
    const Rgba R = kRunwayRed;
    struct Case {
        const char* name;
        Vec3 eye;
        std::array<Rgba, 4> colors;
    };
    // The angle comes from height over ground distance. 5 m up at 100 m is about 2.9°, which gives
    // two red and two white. At 5 m away the distance counts as 10, so 0.5 m up gives the same
    // 2.9° where the real distance would give 5.7°. At unit height all four are red, and a NaN eye
    // also gives red.
    const Case cases[] = {
        {"100 m behind, 5 m above", {-38.0f, 6.1f, -200.0f}, {R, R, W, W}},
        {"at unit height", {-38.0f, 1.1f, 2000.0f}, {R, R, R, R}},
        {"5 m away counts as 10", {-38.0f, 1.6f, -295.0f}, {R, R, W, W}},
        {"high above", {-38.0f, 500.0f, 2000.0f}, {W, W, W, W}},
        {"NaN eye", {kLightsNaN, kLightsNaN, kLightsNaN}, {R, R, R, R}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<DebugLine> lines;
        push_papi_lights(lines, one, k.eye, 12.0f);
        // By day a runway has just its four PAPI units, of 5 segments each.
        ASSERT_EQ(lines.size(), 20u);
        const auto units = lights_of(lines, 5);
        if (is_finite(k.eye)) {  // a NaN eye makes the star sizes NaN
            expect_vec(units[0].centre, {-38.0f, 1.1f, -300.0f});
            expect_vec(units[3].centre, {-57.5f, 1.1f, -300.0f});
        }
        for (std::size_t u = 0; u < 4; ++u) EXPECT_EQ(units[u].color, k.colors[u]) << u;
    }
}

TEST(PapiLights, HoursDecideTheNightSet) {
    const SceneWorld one = world_with_runways(1, 1000.0f);
    const SceneWorld three = world_with_runways(3, 1000.0f);
    // 1000 m runway at night: 4 PAPI, 34 edge, 16 centreline, 18 bar lights
    // and 33 in the approach row.
    constexpr std::size_t kNight = 4 + 34 + 16 + 18 + 33;
    struct Case {
        const SceneWorld* world;
        float hour;
        std::size_t lights;
        float papi_half;
    };
    // The limits 7.0 and 18.0 still count as day. At night the PAPI grows from 1.4 to 2.2 and 101
    // more lights join it. All three runways are lit here, whereas push_approach_lights stops
    // after two.
    const Case cases[] = {
        {&one, 7.0f, 4, 1.4f},
        {&one, 18.0f, 4, 1.4f},
        {&one, 18.01f, kNight, 2.2f},
        {&one, 6.99f, kNight, 2.2f},
        {&three, 12.0f, 12, 1.4f},
        {&three, 23.0f, 3 * kNight, 2.2f},
        {&one, kLightsNaN, kNight, 2.2f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hour);
        std::vector<DebugLine> lines;
        push_papi_lights(lines, *k.world, kFarEye, k.hour);
        ASSERT_EQ(lines.size(), 5 * k.lights);
        EXPECT_NEAR(lights_of(lines, 5).front().half, k.papi_half, 1e-5f);
    }
}

TEST(PapiLights, ThousandMetreRunwayAtNight) {
    const SceneWorld one = world_with_runways(1, 1000.0f);
    std::vector<DebugLine> lines;
    push_papi_lights(lines, one, kFarEye, 22.0f);
    const auto lights = lights_of(lines, 5);
    std::vector<Light> edges, centre, bars, row;
    for (const Light& l : lights) {
        // Each kind of light has its own height, so y sorts them. The PAPI units at 1.1 match no
        // branch and are left out. Changing one of these heights in the renderer would empty or
        // mix these groups.
        const float y = l.centre.y;
        if (std::fabs(y - 0.65f) < 1e-4f) edges.push_back(l);
        else if (std::fabs(y - 0.30f) < 1e-4f) centre.push_back(l);
        else if (std::fabs(y - 0.7f) < 1e-4f) bars.push_back(l);
        else if (std::fabs(y - 1.2f) < 1e-4f) row.push_back(l);
    }
    // Edge pairs at J = 0, 60 … 960, amber from 420; 24 m either side.
    ASSERT_EQ(edges.size(), 34u);
    // Each station has two lights, one on either side, so i / 2 is the station number: 17 stations
    // from 0 to 960 make 34 lights.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const float j = 60.0f * static_cast<float>(i / 2);
        EXPECT_NEAR(edges[i].centre.z, -j, 1e-3f);
        EXPECT_NEAR(std::fabs(edges[i].centre.x), 24.0f, 1e-4f);
        EXPECT_EQ(edges[i].color, j >= 420.0f ? kRunwayAmber : kRunwayWhite) << j;
        EXPECT_NEAR(edges[i].half, 1.35f, 1e-5f);
    }
    // Centreline 60 … 960, red from 720.
    ASSERT_EQ(centre.size(), 16u);
    EXPECT_NEAR(centre.front().centre.z, -60.0f, 1e-3f);
    EXPECT_NEAR(centre.back().centre.z, -960.0f, 1e-3f);
    for (const Light& l : centre) {
        EXPECT_EQ(l.color, -l.centre.z >= 720.0f ? kRunwayRed : kRunwayWhite) << l.centre.z;
        EXPECT_NEAR(l.half, 0.65f * 1.35f, 1e-5f);
    }
    // Threshold and end bars alternate green, red; 5.4 m apart.
    ASSERT_EQ(bars.size(), 18u);
    // The bars are appended in pairs, a green light at end 1 and then a red one at end 2, for nine
    // places 5.4 m apart: 8 × 5.4 = 43.2 m, from −21.6 to 21.6. So even indices lie at the
    // threshold and odd ones at the far end.
    expect_vec(bars[0].centre, {-21.6f, 0.7f, 0.0f});
    expect_vec(bars[17].centre, {21.6f, 0.7f, -1000.0f});
    EXPECT_EQ(bars[1].color, kRunwayRed);
    // Approach row: the crossbar at 300 m, red wings on the first three.
    ASSERT_EQ(row.size(), 33u);
    expect_vec(row.front().centre, {-4.5f, 1.2f, 50.0f});
    expect_vec(row[3].centre, {-11.0f, 1.2f, 50.0f});
    EXPECT_EQ(row[3].color, kRunwayRed);
    expect_vec(row.back().centre, {4.5f, 1.2f, 450.0f});
    bool crossbar = false;
    // The crossbar light is found by its place, 18 m left and 300 m out, so the check doesn't
    // depend on its position in the row.
    for (const Light& l : row) crossbar |= std::fabs(l.centre.x + 18.0f) < 1e-3f && std::fabs(l.centre.z - 300.0f) < 1e-3f;
    EXPECT_TRUE(crossbar);
}

TEST(PapiLights, ShortRunwayOffsetsShrink) {
    // A 50 m runway: u has length 0.5, so the PAPI stands 150 m past end 1.
    const SceneWorld w = world_with_runways(1, 50.0f);
    std::vector<DebugLine> lines;
    push_papi_lights(lines, w, kFarEye, 22.0f);
    const auto lights = lights_of(lines, 5);
    // The length counts as at least 100 m, so both unit directions shrink to 50 / 100 = 0.5. The
    // usual 38 m to the side and 300 m along become 19 and 150.
    expect_vec(lights[0].centre, {-19.0f, 1.1f, -150.0f});
    // The far-end bar stays at end 2: its centre light is the 10th bar light.
    std::vector<Light> bars;
    for (const Light& l : lights)
        if (std::fabs(l.centre.y - 0.7f) < 1e-4f) bars.push_back(l);
    ASSERT_EQ(bars.size(), 18u);
    // Pairs run threshold, then end, so index 9 is the second light of the fifth pair, the middle
    // one at x = 0. It uses end 2 itself and not the shortened direction; otherwise it would miss
    // z = −50.
    expect_vec(bars[9].centre, {0.0f, 0.7f, -50.0f});
    // Edge stations at J = 0 and 60 (L counts as 100), 30 m apart on the ground.
    std::vector<Light> edges;
    for (const Light& l : lights)
        if (std::fabs(l.centre.y - 0.65f) < 1e-4f) edges.push_back(l);
    ASSERT_EQ(edges.size(), 4u);
    // The second station, J = 60, lands 60 × 0.5 = 30 m along, and the 24 m side offset becomes
    // 12.
    EXPECT_NEAR(edges[2].centre.z, -30.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(edges[2].centre.x), 12.0f, 1e-4f);
}

TEST(PapiLights, PavementBlueLights) {
    // A straight outline along x, so a light's x divided by the spacing gives the index of its
    // point.
    const auto line_of = [](std::size_t n, float spacing, float z) {
        ScenePavement p;
        for (std::size_t i = 0; i < n; ++i) p.points.push_back({spacing * static_cast<float>(i), 0.0f, z});
        return p;
    };
    struct Case {
        const char* name;
        std::vector<ScenePavement> pavements;
        std::size_t lights;
        Vec3 first;
        Vec3 last;
    };
    // A point is lit when it is far enough from the last one kept, starting from point 0. At 20 m
    // spacing the point at 20 is too near and the one at 40 is lit, then 80; the point at 100 is
    // again too near. An outline of two points gets no lights, however long. In the last case the
    // first outline uses 199 of the 260 lights, leaving 61 for the second: 61 × 40 = 2440.
    const Case cases[] = {
        {"every other point of 20 m", {line_of(6, 20.0f, 0.0f)}, 2, {40, 0.55f, 0}, {80, 0.55f, 0}},
        {"all within 38 m", {line_of(3, 18.0f, 0.0f)}, 0, {}, {}},
        {"two points only", {line_of(2, 100.0f, 0.0f)}, 0, {}, {}},
        {"260 cap mid outline", {line_of(200, 40.0f, 0.0f), line_of(100, 40.0f, 90.0f)}, 260, {40, 0.55f, 0},
         {2440, 0.55f, 90}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneWorld w;
        w.pavements = k.pavements;
        std::vector<DebugLine> lines;
        push_papi_lights(lines, w, kFarEye, 22.0f);
        // The world has no runways, so all the segments come from the pavements.
        ASSERT_EQ(lines.size(), 5 * k.lights);
        if (k.lights == 0) continue;
        const auto lights = lights_of(lines, 5);
        expect_vec(lights.front().centre, k.first);
        expect_vec(lights.back().centre, k.last);
        EXPECT_NEAR(lights.front().half, 0.972f, 1e-5f);
        EXPECT_EQ(lights.front().color, kTaxiBlue);
    }
    // By day none.
    SceneWorld w;
    w.pavements = {line_of(6, 20.0f, 0.0f)};
    std::vector<DebugLine> lines;
    push_papi_lights(lines, w, kFarEye, 12.0f);
    EXPECT_TRUE(lines.empty());
}

TEST(PapiLights, RunwayWithUnboundedEndsStaysBounded) {
    // A station loop driven by such a length might never end: stepping by 60 m doesn't change a
    // float near 1e30. The test bounds the amount drawn and says nothing about where the lights
    // land.
    for (const float far : {kInf, 1e30f, kLightsNaN}) {
        SCOPED_TRACE(far);
        SceneWorld w;
        w.runways.push_back(lights_north_runway(100.0f));
        w.runways.back().end_2.z = -far;
        std::vector<DebugLine> lines;
        push_papi_lights(lines, w, kFarEye, 22.0f);
        push_approach_lights(lines, w, kFarEye, 22.0f, 0.0f);
        // PAPI, at most 1000 edge stations of three lights, bars and row.
        EXPECT_LE(lines.size(), 5u * (4 + 3000 + 18 + 33) + 3u * 211);
    }
}

}  // namespace
}  // namespace corvane
