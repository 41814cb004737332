// Every aircraft of the demo's aircraft list on the demo field, flown as the
// frame flies it (terrain from the scene world under the aircraft, the
// field's elevation, calm air, the start controls): standing on its wheels
// it reads a load factor of 1, and every aircraft with engines starts to
// roll at a taxi throttle. The table is built from the aircraft files found
// in the tree's two aircraft folders (any letter case of ".acf"), so an
// aircraft added to the tree is covered without a line here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> demo_aircraft_list() {
    std::vector<fs::path> files;
    for (const char* folder : {"Aircraft", "Extra Aircraft"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(CORVANE_DEMO_DIR) / folder)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (e.is_regular_file() && ext == ".acf") files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string fleet_test_name(const fs::path& file) {
    std::string name = file.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

struct Place {
    const char* name;
    Vec3 point;
    float heading_rad = 0.0f;
};

// 35 m down the first runway on its heading, and the first gate.
std::vector<Place> places() {
    const SceneWorld& scene = test::demo_scene();
    std::vector<Place> out;
    if (!scene.runways.empty()) {
        const SceneRunway& r = scene.runways.front();
        out.push_back({"runway", r.end_1 + normalize_or_zero(r.end_2 - r.end_1) * test::kStartAlongRunwayM,
                       r.heading_rad});
    }
    if (!scene.start_locations.empty()) {
        const SceneStartLocation& g = scene.start_locations.front();
        out.push_back({"gate", g.position, g.heading_rad});
    }
    return out;
}

// One aircraft placed at rest on the ground in calm air with the start
// controls, stepped as the frame steps it.
struct Parked {
    Parked(const fs::path& file, const Place& place) {
        auto parsed = load_acf(file);
        EXPECT_TRUE(parsed.has_value()) << file;
        if (parsed) acf = *parsed;
        model = FlightModel(acf, CORVANE_DEMO_DIR, file.parent_path());
        model.weather.wind_speed_mps = 0.0f;
        const SceneWorld& scene = test::demo_scene();
        model.place_on_ground(place.point, place.heading_rad, scene.terrain_height(place.point.x, place.point.z));
        controls = test::start_controls();
        controls.throttle = 0.0f;
    }
    void step(float dt_s) {
        const SceneWorld& scene = test::demo_scene();
        model.ground_height = scene.terrain_height(model.position.x, model.position.z);
        model.step(dt_s, controls, scene.field_elevation_m, store);
    }
    // Ground speed along the nose, m/s.
    float forward_mps() const {
        const Vec3 v = rotate_inverse(model.orientation, model.velocity);
        return -v.z;
    }
    bool on_its_wheels() const {
        const bool legs = std::any_of(model.gear_legs.begin(), model.gear_legs.end(),
                                      [](const GearLeg& g) { return g.compression_m > 0.0f; });
        const bool airframe = std::any_of(model.airframe_contacts.begin(), model.airframe_contacts.end(),
                                          [](const AirframeContact& a) { return a.compression_m > 0.0f; });
        return model.on_ground && legs && !airframe;
    }

    AcfAircraft acf;
    FlightModel model;
    ControlInputs controls;
    DatarefMap store;
};

// The frame's step at 60 Hz and at the lowest rate it runs (20 Hz).
constexpr float kStepsS[] = {1.0f / 60.0f, 1.0f / 20.0f};

class DemoAircraft : public ::testing::TestWithParam<fs::path> {};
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
        Parked p(GetParam(), places().front());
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
    for (const Place& place : places()) {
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

INSTANTIATE_TEST_SUITE_P(DemoTree, RestLoadFactor, ::testing::ValuesIn(demo_aircraft_list()),
                         [](const ::testing::TestParamInfo<fs::path>& p) { return fleet_test_name(p.param); });
INSTANTIATE_TEST_SUITE_P(DemoTree, FleetTaxi, ::testing::ValuesIn(demo_aircraft_list()),
                         [](const ::testing::TestParamInfo<fs::path>& p) { return fleet_test_name(p.param); });
