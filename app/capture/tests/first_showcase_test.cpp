// The first showcase's pure pieces: the traffic at both ends of its phase,
// the touchdown frames and the taxi ribbon with and without a taxi route.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/camera.hpp"
#include "corvane/capture/first_showcase.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/testing/vec3_near.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A pose turned off the axes (heading 2 rad, a little nose up), so that a
// mix-up of fwd and right or of world and body up shows.
const Vec3 kP{120.0f, 4.0f, -300.0f};
const Quat kQ = quat_about_y(-2.0f) * quat_about_x(0.05f);

constexpr test::Vec3Near expect_showcase_near{1e-3f};

TEST(CaptureShowcase, TrafficStartsAndEndsWhereItsTableSays) {
    const BodyVectors b = body_vectors(kQ);
    const Vec3 up{0.0f, 1.0f, 0.0f};
    struct Case {
        float s;
        Vec3 departing, taxiing, arriving;
    };
    const Case cases[] = {
        {0.0f, kP + 45.0f * b.fwd - 28.0f * b.right + 14.0f * up, kP - 25.0f * b.fwd + 32.0f * b.right + 1.4f * up,
         kP + 180.0f * b.fwd + 14.0f * b.right + 34.0f * up},
        {1.0f, kP + 100.0f * b.fwd - 28.0f * b.right + 26.0f * up, kP - 7.0f * b.fwd + 32.0f * b.right + 1.4f * up,
         kP + 142.0f * b.fwd + 14.0f * b.right + 28.0f * up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        const std::vector<TrafficPlacement> t = place_showcase_traffic(kP, b.fwd, b.right, kQ, c.s);
        ASSERT_EQ(t.size(), 3u);
        expect_showcase_near(t[0].position, c.departing);
        expect_showcase_near(t[1].position, c.taxiing);
        expect_showcase_near(t[2].position, c.arriving);
        EXPECT_TRUE(t[0].large);
        EXPECT_TRUE(t[1].large);
        EXPECT_FALSE(t[2].large);  // drawn at 0.3 of full size
        EXPECT_EQ(t[0].tint, (Rgba{0.16f, 0.48f, 0.88f, 1.0f}));
        EXPECT_EQ(t[1].tint, (Rgba{0.88f, 0.24f, 0.22f, 1.0f}));
        EXPECT_EQ(t[2].tint, (Rgba{0.95f, 0.78f, 0.18f, 1.0f}));
        // Departing climbs nose up; taxiing keeps the pose; arriving faces it.
        EXPECT_EQ(t[1].rotation, kQ);
        const Vec3 nose{0.0f, 0.0f, -1.0f};
        EXPECT_NEAR(dot(rotate(t[0].rotation, nose), rotate(kQ, Vec3{0.0f, 1.0f, 0.0f})), std::sin(0.14f), 1e-4f);
        expect_showcase_near(rotate(t[2].rotation, nose), -1.0f * b.fwd);
    }
}

TEST(CaptureShowcase, TouchdownFlaresOntoTheRunwayWithSmokeFromFrameFourToFourteen) {
    const BodyVectors b = body_vectors(kQ);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const float f = gif_fraction(i);
        const TouchdownFrame t = touchdown_frame(kP, kQ, b, i, f);
        const Vec3 on_runway = kP + (95.0f * f) * b.fwd;
        const float height = t.position.y - on_runway.y;
        EXPECT_EQ(height == 0.0f, i >= 7) << height;
        EXPECT_NEAR(t.position.x, on_runway.x, 1e-3f);
        EXPECT_NEAR(t.position.z, on_runway.z, 1e-3f);
        // The pitch about the body's own x axis: level with the pose from frame 10.
        const Quat pitch = conjugate(kQ) * t.orientation;
        EXPECT_EQ(std::fabs(pitch.x) < 1e-6f, i >= 10) << pitch.x;
        EXPECT_EQ(t.smoke, i >= 4 && i <= 14);
    }
    const TouchdownFrame first = touchdown_frame(kP, kQ, b, 0, 0.0f);
    expect_showcase_near(first.position, kP + Vec3{0.0f, 3.2f, 0.0f});
    EXPECT_NEAR((conjugate(kQ) * first.orientation).x, std::sin(0.085f / 2.0f), 1e-6f);
}

// A small airport: one runway, a taxi network from the ramp to its first
// end, one start location on the ramp.
AptAirport small_field(bool with_start) {
    const char* text =
        "I\n1000 Version\n\n"
        "1 100 1 0 KTST Test Field\n"
        "100 30.00 1 0 0.25 0 0 0 18 47.4600000 -122.3000000 0 0 0 0 0 0 36 47.4400000 -122.3000000 0 0 0 0 0 0\n"
        "1201 47.4600000 -122.3000000 both 1 rwy18\n"
        "1201 47.4600000 -122.2980000 both 2 mid\n"
        "1201 47.4520000 -122.2980000 both 3 ramp\n"
        "1202 1 2 twoway taxiway A\n"
        "1202 2 3 twoway taxiway B\n";
    std::string apt = text;
    if (with_start) apt += "1300 47.4520000 -122.2975000 0.0 gate jets Gate 1\n";
    apt += "99\n";
    auto airport = parse_apt_dat(apt, "KTST");
    EXPECT_TRUE(airport) << airport.error().text;
    return *airport;
}

TEST(CaptureShowcase, TaxiRibbonFollowsTheRouteOrFallsBackAlongThePose) {
    const BodyVectors b = body_vectors(kQ);
    const std::vector<Vec3> fallback{kP + 18.0f * b.right, kP + 18.0f * b.right + 60.0f * b.fwd,
                                     kP + 110.0f * b.fwd, kP + 240.0f * b.fwd};
    const auto expect_fallback = [&](const std::vector<Vec3>& ribbon) {
        ASSERT_EQ(ribbon.size(), fallback.size());
        for (std::size_t i = 0; i < ribbon.size(); ++i) expect_showcase_near(ribbon[i], fallback[i]);
    };

    const SceneWorld with_start = SceneWorld::build(small_field(true));
    const std::vector<Vec3> route = showcase_taxi_ribbon(with_start, kP, b);
    ASSERT_EQ(route.size(), 3u);  // ramp, mid, runway end
    expect_showcase_near(route.back(), with_start.runways.front().end_1);

    SCOPED_TRACE("no start location");
    expect_fallback(showcase_taxi_ribbon(SceneWorld::build(small_field(false)), kP, b));
    SCOPED_TRACE("no airport");
    expect_fallback(showcase_taxi_ribbon(SceneWorld{}, kP, b));
}

}  // namespace
}  // namespace corvane
