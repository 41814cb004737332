// Every aircraft of the demo's aircraft list on the demo field, flown as the
// frame flies it (terrain from the scene world under the aircraft, the
// field's elevation, calm air, the start controls): standing on its wheels
// it reads a load factor of 1, and every aircraft with engines starts to
// roll at a taxi throttle; set down at 30 kt a helicopter's skids slide it
// to a stop while wheels roll on. The table is the demo fleet's, which a
// test here holds to every aircraft file of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

namespace fs = std::filesystem;

// Every aircraft file in the tree's two aircraft folders (any letter case of
// ".acf"), relative to the tree, sorted.
std::vector<fs::path> aircraft_files_in_tree() {
    const fs::path root = CORVANE_DEMO_DIR;
    std::vector<fs::path> files;
    for (const char* folder : {"Aircraft", "Extra Aircraft"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (e.is_regular_file() && ext == ".acf") files.push_back(e.path().lexically_relative(root));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<test::GroundPlace> places() { return {test::runway_start_place(), test::first_gate_place()}; }

// Parked as the start leaves it, throttle closed.
struct Parked : test::DemoGroundFlight {
    Parked(const test::FleetAircraft& a, const test::GroundPlace& place)
        : DemoGroundFlight(a.path(), place.point, place.heading_rad) {
        controls.throttle = 0.0f;
    }
};

// The frame's step at 60 Hz and at the lowest rate it runs (20 Hz).
constexpr float kStepsS[] = {1.0f / 60.0f, 1.0f / 20.0f};

class DemoAircraft : public ::testing::TestWithParam<test::FleetAircraft> {};
using RestLoadFactor = DemoAircraft;
using FleetTaxi = DemoAircraft;

}  // namespace

// Parked with the half brake and the engines at idle, after the legs have
// taken the weight: the ground pushes up with the weight and nothing else
// acts, so the load factor (along the aircraft's vertical axis) is the cosine
// of the attitude the aircraft stands in, which for any aircraft standing
// on its gear reads 1.0 to the displays' one decimal. Anything else carrying
// the weight (a hard floor under a low glider) shows as a smaller reading.
TEST_P(RestLoadFactor, OnItsWheels) {
    constexpr float kSettleS = 3.0f, kWatchS = 5.0f;
    for (const float dt : kStepsS) {
        SCOPED_TRACE(::testing::Message() << "step " << dt << " s");
        Parked p(GetParam(), test::runway_start_place());
        for (float t = 0.0f; t < kSettleS; t += dt) p.step(dt);
        float least = 10.0f, most = -10.0f, worst_from_attitude = 0.0f;
        bool wheels = true;
        for (float t = 0.0f; t < kWatchS; t += dt) {
            p.step(dt);
            wheels = wheels && p.on_its_wheels();
            const FlightModel& m = p.model;
            const float attitude = std::cos(m.pitch_deg * kRadiansPerDegree) * std::cos(m.roll_deg * kRadiansPerDegree);
            worst_from_attitude = std::max(worst_from_attitude, std::fabs(m.g_load - attitude));
            least = std::min(least, m.g_load);
            most = std::max(most, m.g_load);
        }
        EXPECT_TRUE(wheels);
        EXPECT_LE(worst_from_attitude, 0.01f);
        EXPECT_GE(least, 0.95f);
        EXPECT_LE(most, 1.05f);
    }
}

// Brake off and the throttle at 40 %, from rest at the runway start and at
// the first gate, at the window's lowest step rate: within 10 s the
// aircraft rolls forward at 1 kt or more. A rotorcraft's rotor lifts rather
// than pushes, and a glider has no engine: neither is asked to.
TEST_P(FleetTaxi, RollsWithinTenSecondsAtFortyPercent) {
    constexpr float kTaxiThrottle = 0.4f, kWithinS = 10.0f, kRollingMps = 0.5f, kStepS = 1.0f / 20.0f;
    for (const test::GroundPlace& place : places()) {
        SCOPED_TRACE(place.name);
        Parked p(GetParam(), place);
        if (p.model.unpowered) GTEST_SKIP() << "no engine";
        if (p.model.rotorcraft) GTEST_SKIP() << "a rotor lifts, it does not push along the ground";
        p.controls.parking_brake = 0.0f;
        p.controls.throttle = kTaxiThrottle;
        float rolling_at_s = -1.0f;
        for (float t = 0.0f; t < kWithinS && rolling_at_s < 0.0f; t += kStepS) {
            p.step(kStepS);
            if (p.forward_mps() >= kRollingMps) rolling_at_s = t + kStepS;
        }
        EXPECT_GE(rolling_at_s, 0.0f) << "still at " << p.forward_mps() << " m/s after " << kWithinS << " s";
        EXPECT_TRUE(p.model.on_ground);
    }
}

// Set down at 30 kt on its heading with the controls idle (throttle closed,
// brakes off), at the window's lowest step rate: the helicopter's skids
// slide it to a stop within 10 s on the grass beside the runway and on the
// runway itself, as a skid does; the trainer on its wheels rolls on.
TEST(FleetGround, SkidsSlideToAStopWheelsRollOn) {
    constexpr float kSetDownMps = 30.0f / kKnotsPerMps, kWithinS = 10.0f, kStepS = 1.0f / 20.0f;
    constexpr float kStoppedMps = 0.05f;
    const test::GroundPlace runway = test::runway_start_place();
    // 150 m to the left of the runway's centre line: grass, level with it.
    const Vec3 left{-std::cos(runway.heading_rad), 0.0f, -std::sin(runway.heading_rad)};
    const test::GroundPlace grass{"grass", runway.point + left * 150.0f, runway.heading_rad};
    ASSERT_TRUE(test::demo_scene().paved_at(runway.point.x, runway.point.z));
    ASSERT_FALSE(test::demo_scene().paved_at(grass.point.x, grass.point.z));
    struct Case {
        const char* aircraft;
        test::GroundPlace place;
        bool stops;
    };
    const Case cases[] = {
        {"Bell206", grass, true},
        {"Bell206", runway, true},
        {"Trainer", grass, false},
        {"Trainer", runway, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.aircraft << " on the " << c.place.name);
        test::DemoGroundFlight f(test::fleet_aircraft(c.aircraft).path(), c.place.point, c.place.heading_rad);
        f.controls.throttle = 0.0f;
        f.controls.parking_brake = 0.0f;
        f.model.velocity = rotate(f.model.orientation, {0.0f, 0.0f, -kSetDownMps});
        for (float t = 0.0f; t < kWithinS; t += kStepS) f.step(kStepS);
        EXPECT_TRUE(f.model.on_ground);
        if (c.stops) {
            EXPECT_LT(f.speed_mps(), kStoppedMps);
        } else {
            EXPECT_GT(f.forward_mps(), 0.5f * kSetDownMps);
        }
    }
}

// The fleet table the fleet's tests run over holds every aircraft of the
// tree, so an aircraft added to the tree cannot go untested.
TEST(DemoFleet, ListsEveryAircraftFileOfTheTree) {
    std::vector<fs::path> listed;
    for (const test::FleetAircraft& a : test::demo_fleet()) listed.emplace_back(a.file);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, aircraft_files_in_tree());
}

INSTANTIATE_TEST_SUITE_P(DemoTree, RestLoadFactor, ::testing::ValuesIn(test::demo_fleet()),
                         [](const ::testing::TestParamInfo<test::FleetAircraft>& p) { return p.param.name; });
INSTANTIATE_TEST_SUITE_P(DemoTree, FleetTaxi, ::testing::ValuesIn(test::demo_fleet()),
                         [](const ::testing::TestParamInfo<test::FleetAircraft>& p) { return p.param.name; });
