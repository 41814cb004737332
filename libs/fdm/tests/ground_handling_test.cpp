// Every aircraft file of the demo tree on the demo field, flown as the frame
// flies it (terrain from the scene world under the aircraft, 60 Hz, the
// field's elevation): parked with the brake set it stands still, and on a
// hands-off take-off roll at full throttle it keeps to the runway. The table
// is the demo fleet's, which lists every aircraft file of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr int kHandlingFramesPerS = 60;
constexpr float kFrameS = 1.0f / kHandlingFramesPerS;

using test::GroundPlace;

// One aircraft of the tree, placed at `start` in calm air with the start
// controls (engines running at idle), stepped frame by frame.
struct GroundFlight : test::DemoGroundFlight {
    GroundFlight(const std::filesystem::path& file, const GroundPlace& s)
        : DemoGroundFlight(file, s.point, s.heading_rad), start(s) {}
    void frame(float dt_s = kFrameS) { step(dt_s); }
    // Metres right of the line through the start point along its heading.
    float offset_m() const {
        const Vec3 d = model.position - start.point;
        return d.x * std::cos(start.heading_rad) + d.z * std::sin(start.heading_rad);
    }
    float heading_change_deg() const {
        return std::remainder(model.heading_deg - start.heading_rad * 57.29578f, 360.0f);
    }
    bool finite() const {
        return is_finite(model.position) && is_finite(model.velocity) && is_finite(model.angular_rate) &&
               is_finite(model.orientation) && std::isfinite(model.roll_deg) && std::isfinite(model.pitch_deg) &&
               std::isfinite(model.heading_deg);
    }

    GroundPlace start;
};

class EveryAircraft : public ::testing::TestWithParam<test::FleetAircraft> {};

}  // namespace

// Parked on the runway start (the start controls' half brake) and at the
// first gate (full brake), engines at idle, for a minute: it never leaves the
// ground, stands level within 2°, and after the first second (the legs take
// the weight) keeps its pitch within 1°, its height within 0.3 m, its
// heading within 0.5° and its speed below 0.2 m/s.
TEST_P(EveryAircraft, GroundRest) {
    const struct {
        const char* where;
        GroundPlace start;
        float brake;
    } places[] = {{"runway", test::runway_start_place(), 0.5f}, {"gate", test::first_gate_place(), 1.0f}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        GroundFlight f(GetParam().path(), place.start);
        f.controls.parking_brake = place.brake;
        f.controls.throttle = 0.0f;
        bool airborne = false, finite = true;
        float worst_roll = 0.0f, worst_pitch = 0.0f, worst_height = 0.0f, worst_heading = 0.0f, fastest = 0.0f;
        float pitch_1s = 0.0f, height_1s = 0.0f;
        for (int i = 0; i < 60 * kHandlingFramesPerS && finite; ++i) {
            f.frame();
            finite = f.finite();
            airborne = airborne || (!f.model.on_ground && !f.model.on_water);
            worst_heading = std::max(worst_heading, std::fabs(f.heading_change_deg()));
            if (i + 1 == kHandlingFramesPerS) {
                pitch_1s = f.model.pitch_deg;
                height_1s = f.model.position.y - f.model.ground_height;
            }
            if (i + 1 < kHandlingFramesPerS) continue;
            worst_roll = std::max(worst_roll, std::fabs(f.model.roll_deg));
            worst_pitch = std::max(worst_pitch, std::fabs(f.model.pitch_deg - pitch_1s));
            worst_height = std::max(worst_height, std::fabs(f.model.position.y - f.model.ground_height - height_1s));
            fastest = std::max(fastest, f.speed_mps());
        }
        EXPECT_TRUE(finite);
        EXPECT_FALSE(airborne);
        EXPECT_LE(worst_roll, 2.0f);
        EXPECT_LE(worst_pitch, 1.0f);
        EXPECT_LE(worst_heading, 0.5f);
        EXPECT_LE(worst_height, 0.3f);
        EXPECT_LE(fastest, 0.2f);
    }
}

// At the lowest frame rate the step runs (20 Hz) the legs carry the weight
// as they do at 60 Hz: ten seconds parked end in the same attitude and
// height within 1° and 5 cm, never in the air.
TEST_P(EveryAircraft, ParkedAtTheLowestFrameRate) {
    const auto parked = [&](float dt_s) {
        GroundFlight f(GetParam().path(), test::runway_start_place());
        f.controls.throttle = 0.0f;
        bool airborne = false;
        const SceneWorld& scene = test::demo_scene();
        for (float t = 0.0f; t < 10.0f; t += dt_s) {
            f.model.ground_height = scene.terrain_height(f.model.position.x, f.model.position.z);
            f.model.step(dt_s, f.controls, scene.field_elevation_m, f.store);
            airborne = airborne || (!f.model.on_ground && !f.model.on_water);
        }
        EXPECT_FALSE(airborne) << dt_s;
        return std::array<float, 3>{f.model.pitch_deg, f.model.roll_deg, f.model.position.y - f.model.ground_height};
    };
    const auto fast = parked(kFrameS);
    const auto slow = parked(0.05f);
    EXPECT_NEAR(slow[0], fast[0], 1.0f);
    EXPECT_NEAR(slow[1], fast[1], 1.0f);
    EXPECT_NEAR(slow[2], fast[2], 0.05f);
}

// The take-off roll: from the runway start, brakes off, full throttle, hands
// off the rudder and the yoke, in calm air, to lift-off or 40 s. An aircraft
// whose file gives it no engine has none.
struct TakeoffRun {
    bool ran = false;
    bool finite = true;
    float worst_offset_m = 0.0f;
    float worst_heading_deg = 0.0f;
};

TakeoffRun takeoff_roll(const std::filesystem::path& file) {
    GroundFlight f(file, test::runway_start_place());
    TakeoffRun run;
    if (f.acf.unpowered) return run;
    run.ran = true;
    f.controls.parking_brake = 0.0f;
    f.controls.throttle = 1.0f;
    for (int i = 0; i < 40 * kHandlingFramesPerS && run.finite && f.model.on_ground; ++i) {
        f.frame();
        run.finite = f.finite();
        run.worst_offset_m = std::max(run.worst_offset_m, std::fabs(f.offset_m()));
        run.worst_heading_deg = std::max(run.worst_heading_deg, std::fabs(f.heading_change_deg()));
    }
    return run;
}

// It turns no more than 5° on the way: a swing the rudder would hold.
TEST_P(EveryAircraft, TakeoffRollHoldsItsHeading) {
    const TakeoffRun run = takeoff_roll(GetParam().path());
    if (!run.ran) GTEST_SKIP() << "no engine";
    EXPECT_TRUE(run.finite);
    EXPECT_LE(run.worst_heading_deg, 5.0f);
}

// It stays within 15 m of the centre line. Hands off, the propellers' yaw
// bends the track of an aircraft running on its main wheels alone (its nose
// wheel lifted, or running free at take-off speeds), so one that ran long
// that way before lifting off would leave the runway.
TEST_P(EveryAircraft, TakeoffRollKeepsToTheCentreLine) {
    const TakeoffRun run = takeoff_roll(GetParam().path());
    if (!run.ran) GTEST_SKIP() << "no engine";
    EXPECT_LE(run.worst_offset_m, 15.0f);
}

// The trainer's hands-off take-off roll at full throttle, in calm air and in
// the model's default wind, runs the same at the frame rates the window
// sees, down to the lowest the step takes (20 Hz): the same lateral offset
// and heading at lift-off within a couple of metres and degrees.
TEST(GroundContact, TakeoffRollIsTheSameAtEveryFrameRate) {
    const WeatherState default_weather;
    struct Track {
        bool lifted_off = false;
        float offset_m = 0.0f, heading_deg = 0.0f, worst_offset_m = 0.0f;
    };
    const auto roll = [](float dt_s, float wind_mps, float wind_from_deg) {
        GroundFlight f(test::demo_trainer_dir() / "Cessna_172SP.acf", test::runway_start_place());
        f.model.weather.wind_speed_mps = wind_mps;
        f.model.weather.wind_from_deg = wind_from_deg;
        f.controls.parking_brake = 0.0f;
        f.controls.throttle = 1.0f;
        Track track;
        for (float t = 0.0f; t < 40.0f && !track.lifted_off; t += dt_s) {
            f.frame(dt_s);
            track.lifted_off = !f.model.on_ground;
            track.offset_m = f.offset_m();
            track.heading_deg = f.heading_change_deg();
            track.worst_offset_m = std::max(track.worst_offset_m, std::fabs(track.offset_m));
        }
        return track;
    };
    const struct {
        const char* air;
        float wind_mps, from_deg;
    } airs[] = {{"calm", 0.0f, 0.0f}, {"default wind", default_weather.wind_speed_mps, default_weather.wind_from_deg}};
    for (const auto& air : airs) {
        const Track reference = roll(1.0f / 60.0f, air.wind_mps, air.from_deg);
        EXPECT_TRUE(reference.lifted_off) << air.air;
        for (const float hz : {20.0f, 30.0f}) {
            SCOPED_TRACE(::testing::Message() << air.air << " at " << hz << " Hz");
            const Track track = roll(1.0f / hz, air.wind_mps, air.from_deg);
            EXPECT_TRUE(track.lifted_off);
            EXPECT_NEAR(track.offset_m, reference.offset_m, 2.0f);
            EXPECT_NEAR(track.heading_deg, reference.heading_deg, 2.0f);
            EXPECT_NEAR(track.worst_offset_m, reference.worst_offset_m, 2.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoTree, EveryAircraft, ::testing::ValuesIn(test::demo_fleet()),
                         [](const ::testing::TestParamInfo<test::FleetAircraft>& p) { return p.param.name; });

