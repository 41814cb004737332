// Every airborne placement puts each aircraft of the demo fleet in its own
// trimmed flight: the local map's 3 NM and 10 NM finals and the launcher's
// final approach start on the 3° glide path at its approach speed (at least
// the placement's own speed), gear down, approach flaps, brakes off; the
// launcher's cruise start level at its cruise speed, clean. Attitude,
// throttle and elevator trim come from a trim of its own model, so live
// frames flown hands off from there keep the speed, the attitude and (on
// a final) the glide path. The glider glides on its own path; the
// helicopter has no wing to trim and is placed as before.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "corvane/app/frame.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "corvane/ui/local_map.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/windows.hpp"
#include "coupled_landing.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr float kFlownS = 2.0f;
constexpr float kFrameS = 1.0f / 20.0f;
constexpr float kGlidePathTan = 0.052407779f;  // tan 3°

struct Placement {
    const char* name;
    float distance_m;     // before the first runway's first end on its axis; 0: the launcher's start point
    bool final_approach;  // else cruise
    bool launcher;
};

constexpr Placement kPlacements[] = {
    {"map 3 NM final", kFinal3NmDistanceM, true, false},
    {"map 10 NM final", kFinal10NmDistanceM, true, false},
    {"launcher final", 0.0f, true, true},
    {"launcher cruise", 0.0f, false, true},
};

class FinalPlacementTrimmed : public ::testing::TestWithParam<test::FleetAircraft> {};

void place(App& app, const Placement& p) {
    if (!p.launcher) {
        ASSERT_TRUE(place_on_final(app.flight_model, app.controls, app.scene, app.aircraft.engine_kind, p.distance_m));
        return;
    }
    app.pending_start = p.final_approach ? PendingStart::FinalApproach : PendingStart::Cruise;
    UiPass pass;
    apply_start_choice(app, pass);
}

TEST_P(FinalPlacementTrimmed, FliesItsOwnTrimFromEveryAirborneStart) {
    const test::FleetAircraft& aircraft = GetParam();
    const bool glider = aircraft.kind == test::FleetKind::Glider;
    const bool trims = aircraft.kind != test::FleetKind::Rotorcraft;
    const auto acf = load_acf(aircraft.path());
    ASSERT_TRUE(acf);
    const bool jet = acf->engine_kind == EngineKind::Jet;
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        App app = test::demo_app_with(aircraft);
        ASSERT_FALSE(app.scene.runways.empty());
        const SceneRunway rw = app.scene.runways.front();
        place(app, p);
        FlightModel& fm = app.flight_model;
        const ControlInputs& c = app.controls;
        EXPECT_FALSE(fm.on_ground);
        EXPECT_EQ(c.parking_brake, 0.0f);
        if (p.final_approach) {
            EXPECT_TRUE(c.gear_down);
            if (!p.launcher) {
                EXPECT_NEAR(fm.position.y, rw.end_1.y + p.distance_m * kGlidePathTan, 1e-3f);
            }
        }
        if (!trims) continue;

        // The speed: its own approach or cruise speed, at least the
        // placement's, through the air.
        const float elevation = app.scene.field_elevation_m;
        FlightModel reference = fm;
        const Result<float> own = p.final_approach ? approach_speed_mps(reference, elevation)
                                                   : cruise_speed_mps(reference, elevation);
        ASSERT_TRUE(own) << own.error().text;
        const float least = p.final_approach ? (p.launcher ? (jet ? 72.0f : 36.0f) : (jet ? 78.0f : 36.0f))
                                             : (jet ? 128.0f : 58.0f);
        const float speed = length(fm.velocity);
        if (p.final_approach) {
            EXPECT_NEAR(speed, std::max(*own, least), 0.05f);
            EXPECT_EQ(c.flap_request, approach_flap_ratio(fm));
            if (!glider) {
                EXPECT_NEAR(fm.velocity.y / speed, -std::sin(3.0f * kRadiansPerDegree), 1e-4f);
            }
        } else {
            EXPECT_GE(speed, *own - 0.05f);
            EXPECT_EQ(c.flap_request, 0.0f);
            if (glider) {
                EXPECT_LT(fm.velocity.y, 0.0f);
            } else {
                EXPECT_NEAR(fm.velocity.y, 0.0f, 1e-3f);
            }
        }
        EXPECT_GE(c.throttle, 0.0f);
        EXPECT_LE(c.throttle, 1.0f);
        EXPECT_GE(c.elevator_trim, -0.5f);
        EXPECT_LE(c.elevator_trim, 0.5f);
        EXPECT_EQ(c.yoke_pitch, 0.0f);
        EXPECT_NEAR(fm.roll_deg, 0.0f, 1e-3f);

        // Hands off from there: trimmed, it flies on as placed.
        const float pitch = fm.pitch_deg, path = fm.velocity.y / speed;
        for (float t = 0.0f; t < kFlownS; t += kFrameS) fly_live(app, kFrameS);
        const float flown = length(fm.velocity);
        EXPECT_NEAR(flown, speed, 0.01f * speed);
        EXPECT_NEAR(fm.pitch_deg, pitch, 0.5f);
        EXPECT_NEAR(fm.roll_deg, 0.0f, 1.0f);
        EXPECT_NEAR(fm.velocity.y / flown, path, 0.005f);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoFleet, FinalPlacementTrimmed, ::testing::ValuesIn(test::demo_fleet()),
                         [](const auto& p) { return test::fleet_test_name(p.param); });

}  // namespace
}  // namespace corvane
