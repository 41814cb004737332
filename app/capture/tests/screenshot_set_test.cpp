// The screenshot set without a GPU: every flown leg on the demo tree with
// its step counts, control scripts, end conditions and origin elevations,
// and the posed values (store values, the night approach, the pose by the
// runway, the contrails).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/capture/flight_legs.hpp"
#include "corvane/capture/screenshot_set.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/testing/vec3_near.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kDemoTree = CORVANE_DEMO_DIR;

// The demo App (the trainer at KSEA), built once for the suite.
const App& demo_app() {
    static const App app = test::create_ok(test::demo_cli(kDemoTree));
    return app;
}

// A further aircraft's flight model placed 35 m down KSEA's first runway.
FlightModel placed(std::string_view relative) {
    const auto acf = load_acf(kDemoTree / relative);
    EXPECT_TRUE(acf) << relative;
    FlightModel model(*acf, kDemoTree, (kDemoTree / relative).parent_path());
    place_on_first_runway(model, demo_app().scene);
    return model;
}

constexpr std::string_view k747 = "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf";
constexpr std::string_view kGlider = "Aircraft/Gliders/ASK21/ASK21.acf";

// Each step's record as the leg's watcher saw it.
struct Seen {
    ControlInputs controls;
    float height_m = 0.0f;   // above ground at the step's start
    float ias_kt = 0.0f;
    float ground_m = 0.0f;
    float origin_m = 0.0f;
};
struct Watcher {
    std::vector<Seen> steps;
    StepWatch watch() {
        return [this](const LegStep& s) {
            EXPECT_EQ(s.index, static_cast<int>(steps.size()));
            steps.push_back({s.controls, height_above_ground_m(s.model), s.model.ias_kt, s.model.ground_height,
                             s.origin_elevation_m});
        };
    }
};

TEST(CaptureScreenshots, CockpitSwitchGifFollowsItsScript) {
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const ControlInputs c = cockpit_switch_controls(i);
        const bool pump_off = (i >= 4 && i <= 7) || (i >= 12 && i <= 15) || (i >= 20 && i <= 23);
        EXPECT_EQ(c.fuel_pump, !pump_off);
        EXPECT_EQ(c.throttle == 1.0f, i >= 20) << c.throttle;
        EXPECT_EQ(c.pitot_heat, i >= 16);
        EXPECT_EQ(c.landing_lights, i >= 8);
        EXPECT_EQ(c.strobe_lights, i >= 12);
        EXPECT_EQ(c.parking_brake, 0.5f);
        EXPECT_TRUE(c.beacon && c.nav_lights && c.battery && c.avionics);
    }
    const ControlInputs last = cockpit_switch_controls(23);
    EXPECT_EQ(last.flap_request, 1.0f);
    EXPECT_NEAR(last.mixture, 0.65f, 1e-6f);
    EXPECT_NEAR(last.elevator_trim, 0.3f, 1e-6f);
}

TEST(CaptureScreenshots, AppLegsSettleSwitchThenRollAndClimbAwayIn840Steps) {
    App app = test::create_ok(test::demo_cli(kDemoTree));
    const float field = app.scene.field_elevation_m;
    Watcher settle, switches, roll;
    EXPECT_EQ(fly_app_settle(app.flight_model, app.scene, app.datarefs, settle.watch()).steps, 90);
    const LegResult a2 = fly_cockpit_switches(app.flight_model, app.scene, app.datarefs, switches.watch());
    ASSERT_EQ(a2.frames.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(a2.frames[static_cast<std::size_t>(i)].step, i);
    EXPECT_FALSE(switches.steps[4].controls.fuel_pump);

    const LegResult a3 = fly_takeoff_roll(app.flight_model, app.scene, app.datarefs, roll.watch());
    EXPECT_EQ(a3.steps, 840);
    ASSERT_EQ(a3.frames.size(), 24u);
    for (std::size_t k = 0; k < a3.frames.size(); ++k) EXPECT_EQ(a3.frames[k].step, 240 + 25 * static_cast<int>(k));
    // The frames' stores are the store after their step: the gear and engine
    // values the step published, copied, not shared.
    EXPECT_NE(a3.frames.front().store.get("sim/flightmodel/position/indicated_airspeed"),
              a3.frames.back().store.get("sim/flightmodel/position/indicated_airspeed"));

    bool pulled = false;
    for (std::size_t i = 0; i < roll.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Seen& s = roll.steps[i];
        EXPECT_EQ(s.controls.yoke_roll, i >= 661 && i <= 719 ? 0.1f : 0.0f);
        // Back to 0.24 once past 50 kt at the step's start, and never reset.
        pulled = pulled || s.ias_kt > 50.0f;
        EXPECT_EQ(s.controls.yoke_pitch, pulled ? 0.24f : 0.0f);
        EXPECT_EQ(s.controls.throttle, 1.0f);
        EXPECT_EQ(s.controls.parking_brake, 0.0f);
    }
    EXPECT_TRUE(pulled);
    // The trainer is flying at the end.
    EXPECT_FALSE(app.flight_model.on_ground);
    EXPECT_GT(height_above_ground_m(app.flight_model), 8.0f);

    for (const Watcher* w : {&settle, &switches, &roll})
        for (const Seen& s : w->steps) EXPECT_EQ(s.origin_m, field);
}

TEST(CaptureScreenshots, Boeing747ClimbsOutRaisingTheGearOnlyPast35Metres) {
    FlightModel model = placed(k747);
    DatarefMap store;
    Watcher w;
    const LegResult leg = fly_climb_out(model, demo_app().scene, store, w.watch());
    // Above 60 m before the step limit, gear up on the way.
    EXPECT_LT(leg.steps, 2280);
    EXPECT_GT(height_above_ground_m(model), 60.0f);
    EXPECT_FALSE(leg.controls.gear_down);
    EXPECT_EQ(leg.controls.yoke_pitch, 0.42f);
    bool passed = false, pulled = false;
    for (std::size_t i = 0; i < w.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Seen& s = w.steps[i];
        passed = passed || s.height_m > 35.0f;
        pulled = pulled || s.ias_kt > 140.0f;
        EXPECT_EQ(s.controls.gear_down, !passed);
        EXPECT_EQ(s.controls.yoke_pitch, pulled ? 0.42f : 0.0f);
        EXPECT_EQ(s.origin_m, demo_app().scene.field_elevation_m);
    }
}

// The height-conditioned legs end when their height is passed, or at their
// step limit with an aircraft that never gets there (a glider, a 747).
TEST(CaptureScreenshots, HeightLegsEndAboveTheirHeightOrAtTheirLimit) {
    using Leg = LegResult (*)(FlightModel&, const SceneWorld&, DatarefMap&, const StepWatch&);
    struct Case {
        std::string_view aircraft;
        Leg leg;
        float end_above_m;
        int limit;
        bool climbs;
    };
    const Case cases[] = {
        {"Aircraft/Helicopters/Bell 206/Jetranger.acf", fly_hover, 18.0f, 360, true},
        {"Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", fly_vertical_takeoff, 22.0f, 360, true},
        {k747, fly_hover, 18.0f, 360, false},
        {kGlider, fly_climb_out, 60.0f, 2280, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aircraft);
        FlightModel model = placed(c.aircraft);
        DatarefMap store;
        const LegResult leg = c.leg(model, demo_app().scene, store, {});
        if (c.climbs) {
            EXPECT_LT(leg.steps, c.limit);
            EXPECT_GT(height_above_ground_m(model), c.end_above_m);
        } else {
            EXPECT_EQ(leg.steps, c.limit);
            EXPECT_LE(height_above_ground_m(model), c.end_above_m);
        }
    }
}

TEST(CaptureScreenshots, FastFlightStartsAboveTheRunwayAt240MetresPerSecond) {
    FlightModel model = placed("Aircraft/Fighters/FA-22 Raptor/FA-22A.acf");
    const StartPoint s = runway_start_point(demo_app().scene.runways);
    DatarefMap store;
    Watcher w;
    EXPECT_EQ(fly_fast_flight(model, demo_app().scene, store, w.watch()).steps, 90);
    ASSERT_FALSE(w.steps.empty());
    const Seen& first = w.steps.front();
    EXPECT_FALSE(first.controls.gear_down);
    EXPECT_EQ(first.controls.throttle, 1.0f);
    for (const Seen& seen : w.steps) EXPECT_EQ(seen.ground_m, 0.0f);  // no ground refresh
    // The first step started from the set pose: 260 m up at 240 m/s.
    const float along = 90.0f / 60.0f * 240.0f;
    EXPECT_NEAR(std::hypot(model.position.x - (s.x + 80.0f), model.position.z - (s.z + 120.0f)), along, 0.2f * along);
    EXPECT_GT(model.position.y, 260.0f);
}

// Every leg flies over the field's elevation but the two 737 settles, which
// also end with the six gear names down.
TEST(CaptureScreenshots, Only737SettlesStepWithOriginElevationZero) {
    const float field = demo_app().scene.field_elevation_m;
    ASSERT_GT(field, 100.0f);  // KSEA lies 433 ft above the sea
    struct Case {
        const char* name;
        FlightLeg leg;
        std::string_view aircraft;
        float origin_m;
        float throttle;
    };
    const Case cases[] = {
        {"showcase settle", fly_showcase_settle, kShowcase737Path, 0.0f, 0.45f},
        {"leg P", fly_737_settle, kShowcase737Path, 0.0f, 0.72f},
        {"leg C", fly_hover, "Aircraft/Helicopters/Bell 206/Jetranger.acf", field, 0.86f},
        {"leg D", fly_fast_flight, "Aircraft/Fighters/FA-22 Raptor/FA-22A.acf", field, 1.0f},
        {"leg E", fly_vertical_takeoff, "Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", field, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightModel model = placed(c.aircraft);
        DatarefMap store;
        Watcher w;
        c.leg(model, demo_app().scene, store, w.watch());
        ASSERT_FALSE(w.steps.empty());
        for (const Seen& s : w.steps) {
            EXPECT_EQ(s.origin_m, c.origin_m);
            EXPECT_EQ(s.controls.throttle, c.throttle);
        }
        if (c.origin_m != 0.0f) continue;
        EXPECT_EQ(w.steps.size(), 30u);
        EXPECT_EQ(w.steps.front().controls.parking_brake, 0.5f);
        EXPECT_EQ(w.steps.front().controls.flap_request, 0.25f);
        EXPECT_TRUE(w.steps.front().controls.landing_lights && w.steps.front().controls.strobe_lights);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(store.get(fmt::format("sim/flightmodel2/gear/deploy_ratio[{}]", i)), 1.0f) << i;
    }
}

TEST(CaptureScreenshots, PosedStoreValuesInTheirOrder) {
    const auto names = [](ShotValues v) {
        std::vector<std::string> out;
        for (const StoreValue& s : shot_store_values(v)) out.push_back(fmt::format("{}={:.0f}", s.name, s.value));
        return out;
    };
    const std::string gear = "sim/flightmodel2/gear/deploy_ratio";
    const std::string disc = "sim/flightmodel2/engines/prop_is_disc";
    // Output 21: five gear names.
    EXPECT_EQ(names(ShotValues::FiveGearUp),
              (std::vector<std::string>{gear + "[0]=0", gear + "[1]=0", gear + "[2]=0", gear + "[3]=0", gear + "[4]=0"}));
    // Output 27: discs and gear interleaved.
    EXPECT_EQ(names(ShotValues::FourDiscsGearDown),
              (std::vector<std::string>{disc + "[0]=1", gear + "[0]=1", disc + "[1]=1", gear + "[1]=1", disc + "[2]=1",
                                        gear + "[2]=1", disc + "[3]=1", gear + "[3]=1"}));
    EXPECT_EQ(names(ShotValues::TwinDiscsGearDown),
              (std::vector<std::string>{disc + "[0]=1", disc + "[1]=1", gear + "[0]=1", gear + "[1]=1", gear + "[2]=1",
                                        gear + "[3]=1"}));
    EXPECT_TRUE(names(ShotValues::None).empty());
    // The cruising 747 is the one posed group with five gear names.
    for (const PosedGroup& g : kPosedGroups)
        EXPECT_EQ(g.values == ShotValues::FiveGearUp, g.file == "b747_contrails_cruise.png") << g.file;
}

// A scene with one runway from (0, 0, 0) to `far_end`.
SceneWorld one_runway(const Vec3& far_end, float heading_rad) {
    SceneWorld scene;
    SceneRunway r;
    r.end_2 = far_end;
    r.heading_rad = heading_rad;
    scene.runways.push_back(r);
    return scene;
}

constexpr test::Vec3Near expect_set_near{1e-3f};

TEST(CaptureScreenshots, NightApproachHangsBeforeTheThresholdOrAboveItWithoutLength) {
    EXPECT_FALSE(night_approach_pose(SceneWorld{}));

    // A runway to the east: 520 m west of the threshold, eye 13.5 m further
    // back and 4.2 m to the right (south), target 280 m down the runway.
    const auto east = night_approach_pose(one_runway({3000.0f, 0.0f, 0.0f}, 1.5707964f));
    ASSERT_TRUE(east);
    expect_set_near(east->position, {-520.0f, 43.0f, 0.0f});
    expect_set_near(east->eye, {-533.5f, 47.0f, 4.2f});
    expect_set_near(east->target, {280.0f, 2.0f, 0.0f});
    // Nose on the heading (east), 2.5° down.
    const Vec3 nose = rotate(east->orientation, Vec3{0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(nose.x, std::cos(0.0436332f), 1e-4f);
    EXPECT_NEAR(nose.y, -std::sin(0.0436332f), 1e-4f);

    // Zero length: straight above the threshold.
    const auto still = night_approach_pose(one_runway({}, 0.0f));
    ASSERT_TRUE(still);
    expect_set_near(still->position, {0.0f, 43.0f, 0.0f});
    expect_set_near(still->eye, {0.0f, 47.0f, 0.0f});
    expect_set_near(still->target, {0.0f, 2.0f, 0.0f});
}

TEST(CaptureScreenshots, KingAirPoseByTheRunwayOrAtTheOriginWithout) {
    const FixedPose origin = pose_by_runway(SceneWorld{});
    expect_set_near(origin.position, {35.0f, 95.0f, -320.0f});
    // Heading 0 (north), right wing 0.12 rad down.
    expect_set_near(rotate(origin.orientation, Vec3{0.0f, 0.0f, -1.0f}), {0.0f, 0.0f, -1.0f}, 1e-5f);
    EXPECT_NEAR(rotate(origin.orientation, Vec3{1.0f, 0.0f, 0.0f}).y, -std::sin(0.12f), 1e-5f);
    const BodyVectors b = body_vectors(origin.orientation);
    expect_set_near(origin.eye, origin.position + 16.0f * b.fwd - 16.5f * b.right + Vec3{0.0f, 4.2f, 0.0f});
    expect_set_near(origin.target, {35.0f, 95.6f, -320.0f});

    // On the demo's KSEA: 35 m down runway 16L, then offset along the world axes.
    const StartPoint s = runway_start_point(demo_app().scene.runways);
    expect_set_near(pose_by_runway(demo_app().scene).position, {s.x + 35.0f, 95.0f, s.z - 320.0f});
}

TEST(CaptureScreenshots, ContrailsRunAftOfEachEngineInThreeLayers) {
    const std::vector<DebugLine> lines = contrail_lines();
    ASSERT_EQ(lines.size(), 12u);
    const Vec3 p{0.0f, 9800.0f, 0.0f};
    const Quat q{0.0156046934f, -0.222559974f, -0.0681798756f, 0.972406864f};
    // Engine −21, lowest layer first; engine 21, top layer last.
    expect_set_near(lines.front().start, p + rotate(q, Vec3{-21.0f, -1.5f, 6.0f}) + Vec3{0.0f, -0.35f, 0.0f});
    expect_set_near(lines.front().end, p + rotate(q, Vec3{-21.0f, -1.5f, 420.0f}) + Vec3{0.0f, -1.225f, 0.0f});
    expect_set_near(lines.back().end, p + rotate(q, Vec3{21.0f, -1.5f, 420.0f}) + Vec3{0.0f, 1.225f, 0.0f});
    expect_set_near(lines[4].start, p + rotate(q, Vec3{-12.0f, -1.5f, 6.0f}));
    for (const DebugLine& l : lines) EXPECT_EQ(l.color, (Rgba{0.95f, 0.97f, 1.0f, 0.85f}));
}

// The take-off leg flies without rudder in the wind the scene sets; the
// trainer stays on the runway: within 15 m of the centre line until it lifts
// off, its nose wheel holding it against the fin's turn into the 2.3 m/s
// crosswind component.
TEST(CaptureScreenshots, TakeoffLegStaysOnTheRunwayToLiftOff) {
    App app = test::create_ok(test::demo_cli(kDemoTree));
    fly_app_settle(app.flight_model, app.scene, app.datarefs);
    fly_cockpit_switches(app.flight_model, app.scene, app.datarefs);
    const StartPoint s = runway_start_point(app.scene.runways);
    const Vec3 right{std::cos(s.heading_rad), 0.0f, std::sin(s.heading_rad)};
    float worst_m = 0.0f;
    bool lifted_off = false;
    const StepWatch watch = [&](const LegStep& step) {
        // The pose before each step: the placement, then each step's result.
        if (lifted_off || (step.index > 0 && !step.model.on_ground)) {
            lifted_off = true;
            return;
        }
        const Vec3 p = step.model.position;
        worst_m = std::max(worst_m, std::fabs((p.x - s.x) * right.x + (p.z - s.z) * right.z));
    };
    fly_takeoff_roll(app.flight_model, app.scene, app.datarefs, watch);
    EXPECT_TRUE(lifted_off);
    EXPECT_LE(worst_m, 15.0f);
}

}  // namespace
}  // namespace corvane
