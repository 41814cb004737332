// What the pass carries out after the launcher: the final approach and
// cruise starts from the first runway with the indicated airspeed they
// report, trimmed for every powered aircraft of the demo fleet at any fuel,
// the livery change (which wins the status text when both come in one
// pass), and the demo's QuickFlight tile.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "corvane/testing/hands_off.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/windows.hpp"
#include "coupled_landing.hpp"
#include "launcher_test_support.hpp"

namespace corvane {
namespace {

// The airspeed dial of the gauge row as the next pass draws it from `app`'s
// flight model.
std::string airspeed_dial_text(const App& app) {
    UiPass pass;
    pass.flight = take_flight_snapshot(app.flight_model);
    return gauge_row_dials(gauge_row_values(app, pass))[0].value;
}

// An aircraft the trim cannot fly (no wing, a fixed gear) starts at the
// start's own speed over the ground, its gear handle down, and reports the
// speed as the airspeed indicator reads it at the start's height in the
// start-up wind (3 m/s from 210°, partly behind it), and that it is not
// trimmed.
TEST(StartChoice, AirStartsFlyAlongTheFirstRunwayAtTheirHeightAndSpeed) {
    struct Case {
        const char* button;
        EngineKind engine;
        float z, height_m, speed_mps;  // the runway points north from z = 0: flight along −z
        float n1, throttle, flaps;
        bool gear_down, autopilot_after;
        const char* message;
    };
    const Case cases[] = {
        {"Final ILS (3 NM)", EngineKind::Piston, -35.0f + 5556.0f, 291.17764f, 36.0f, 58.0f, 0.45f, 0.5f, true, false,
         "Final Approach 3 NM to KSEA (64 kt, 3° GS); not trimmed (Stall speed: the aircraft has no lifting surface)"},
        {"Final ILS (3 NM)", EngineKind::Jet, -35.0f + 5556.0f, 291.17764f, 72.0f, 58.0f, 0.45f, 0.5f, true, false,
         "Final Approach 3 NM to KSEA (133 kt, 3° GS); not trimmed (Stall speed: the aircraft has no lifting surface)"},
        {"Cruise 5,000 ft", EngineKind::Piston, -35.0f, 1524.0f, 58.0f, 78.0f, 0.72f, 0.0f, true, true,
         "Airborne Cruise 5,000 ft over KSEA (100 kt); not trimmed (Stall speed: the aircraft has no lifting surface)"},
        {"Cruise 5,000 ft", EngineKind::Jet, -35.0f, 1524.0f, 128.0f, 78.0f, 0.72f, 0.0f, true, true,
         "Airborne Cruise 5,000 ft over KSEA (226 kt); not trimmed (Stall speed: the aircraft has no lifting surface)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        app.scene.runways = {test::test_runway(Vec3{}, 0.0f)};
        app.aircraft.engine_kind = c.engine;
        app.flight_model.ap_master = true;
        app.controls.parking_brake = 0.5f;
        app.controls.gear_down = !c.gear_down;
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click(c.button);

        const FlightModel& fm = app.flight_model;
        EXPECT_NEAR(fm.position.x, 0.0f, 1e-3f);
        EXPECT_NEAR(fm.position.z, c.z, 1e-3f);
        EXPECT_FLOAT_EQ(fm.position.y, c.height_m);
        EXPECT_NEAR(fm.velocity.x, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(fm.velocity.y, 0.0f);
        EXPECT_NEAR(fm.velocity.z, -c.speed_mps, 1e-4f);
        EXPECT_NEAR(fm.heading_deg, 0.0f, 1e-3f);
        EXPECT_FALSE(fm.on_ground);
        EXPECT_FLOAT_EQ(fm.n1_avg_pct, c.n1);
        EXPECT_EQ(fm.ap_master, c.autopilot_after);
        EXPECT_FLOAT_EQ(app.controls.throttle, c.throttle);
        EXPECT_FLOAT_EQ(app.controls.flap_request, c.flaps);
        EXPECT_EQ(app.controls.gear_down, c.gear_down);
        EXPECT_EQ(app.controls.parking_brake, 0.0f);
        EXPECT_EQ(app.view_mode, ViewMode::Cockpit);
        EXPECT_FALSE(app.show_launcher);
        EXPECT_EQ(app.status_text, c.message);
        EXPECT_NE(app.status_text.find(fmt::format("({}", airspeed_dial_text(app))), std::string::npos);
    }
}

// Trimmed demo aircraft in the start-up wind (3 m/s from 210°, a light
// headwind on the first runway): the message gives the indicated airspeed
// the instruments show right after the placement, as the dial rounds it,
// not the true airspeed the trim flies (96, 168 and 651 kt for the King
// Air's final, the 747's final and the F-4's cruise).
TEST(StartChoice, AirStartsReportTheIndicatedAirspeedTheInstrumentsShow) {
    struct Case {
        std::string_view aircraft;
        PendingStart start;
        const char* message;
    };
    const Case cases[] = {
        {"KingAir", PendingStart::FinalApproach, "Final Approach 3 NM to KSEA (94 kt, 3° GS)"},
        {"KingAir", PendingStart::Cruise, "Airborne Cruise 5,000 ft over KSEA (126 kt)"},
        {"B747_400", PendingStart::FinalApproach, "Final Approach 3 NM to KSEA (164 kt, 3° GS)"},
        {"B747_400", PendingStart::Cruise, "Airborne Cruise 5,000 ft over KSEA (292 kt)"},
        {"F4", PendingStart::FinalApproach, "Final Approach 3 NM to KSEA (175 kt, 3° GS)"},
        {"F4", PendingStart::Cruise, "Airborne Cruise 5,000 ft over KSEA (600 kt)"},
    };
    const auto& fleet = test::demo_fleet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto aircraft =
            std::find_if(fleet.begin(), fleet.end(), [&](const auto& a) { return a.name == c.aircraft; });
        ASSERT_NE(aircraft, fleet.end());
        App app = test::demo_app_with(*aircraft);
        app.flight_model.weather.wind_speed_mps = WeatherState{}.wind_speed_mps;
        app.pending_start = c.start;
        UiPass pass;
        apply_start_choice(app, pass);
        EXPECT_EQ(app.status_text, c.message);
        const std::string shown = airspeed_dial_text(app);
        EXPECT_NE(app.status_text.find(fmt::format("({}", shown)), std::string::npos) << shown;
    }
}

// A start left hands off for a minute at the window's 20 Hz, measured
// against the airspeed it started at. The ground is taken far below: a
// minute down the glide path would reach the runway, while three minutes at
// the steepest final's sink (about 1,100 ft/min) come down half as far as
// this: every start stays aloft for its three minutes.
constexpr float kGroundBelowM = 2000.0f;

test::HandsOffFlight fly_hands_off(App& app) {
    FlightModel& fm = app.flight_model;
    fm.ground_height = fm.position.y - kGroundBelowM;
    return test::fly_hands_off(fm, app.controls, app.scene.field_elevation_m, fm.tas_mps);
}

// Flies `h`, a start's first minute, on to three minutes.
void fly_on_to_three_minutes(App& app, test::HandsOffFlight& h) {
    test::fly_on_hands_off(app.flight_model, app.controls, app.scene.field_elevation_m, h,
                           test::kHandsOffLongS - h.flown_s);
}

// Every powered aircraft of the demo fleet, on the final and in cruise, with
// a tenth of its tanks, the fuel it is built with and full tanks (as a
// loaded situation or the fuel sliders leave them): the start trims it (the
// status adds nothing to the start's message), with a fixed gear's handle
// down, and hands off in calm air it holds its attitude and speed for a
// minute and its path for three (a slow divergence of the path may show
// only after the first minute). One row per aircraft, its six starts flown
// from one App.
struct FuelStart {
    PendingStart start;
    float fuel_ratio;  // of the tanks' capacity; negative: as built
    const char* name;
};
constexpr FuelStart kFuelStarts[] = {
    {PendingStart::FinalApproach, 0.1f, "final, a tenth of the tanks"},
    {PendingStart::FinalApproach, -1.0f, "final, the fuel as built"},
    {PendingStart::FinalApproach, 1.0f, "final, full tanks"},
    {PendingStart::Cruise, 0.1f, "cruise, a tenth of the tanks"},
    {PendingStart::Cruise, -1.0f, "cruise, the fuel as built"},
    {PendingStart::Cruise, 1.0f, "cruise, full tanks"},
};

// Fills `fm`'s tanks to `fuel_ratio` of their capacity (negative: leaves
// them as built), its mass the fuel's.
void fuel_to(FlightModel& fm, float fuel_ratio) {
    if (fuel_ratio >= 0.0f) load_fuel(fm, fuel_ratio * fm.fuel_capacity_kg);
}

class StartChoiceFuel : public ::testing::TestWithParam<test::FleetAircraft> {};

TEST_P(StartChoiceFuel, TrimsAtAnyFuelAndHoldsHandsOffForThreeMinutes) {
    App app = test::demo_app_with(GetParam());
    const FlightModel built = app.flight_model;
    const ControlInputs controls = app.controls;
    for (const FuelStart& s : kFuelStarts) {
        SCOPED_TRACE(s.name);
        app.flight_model = built;
        app.controls = controls;
        fuel_to(app.flight_model, s.fuel_ratio);
        app.pending_start = s.start;
        UiPass pass;
        apply_start_choice(app, pass);
        EXPECT_EQ(std::string_view(app.status_text).find(';'), std::string::npos) << app.status_text;
        EXPECT_FALSE(app.flight_model.on_ground);
        EXPECT_TRUE(app.controls.gear_down || app.flight_model.gear_retractable);
        test::HandsOffFlight h = fly_hands_off(app);
        test::expect_held_hands_off(h);
        fly_on_to_three_minutes(app, h);
        test::expect_kept_its_path(h);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoFleet, StartChoiceFuel, ::testing::ValuesIn(test::demo_powered_fleet()),
                         [](const auto& p) { return test::fleet_test_name(p.param); });

// A P-18 loaded a third over its built mass: level flight takes more than
// full throttle at every speed its wing holds. The cruise start says so and
// glides at idle, trimmed, rather than starting level below its stall speed
// (a dive): hands off its attitude and speed hold, nose never far down.
TEST(StartChoice, ACruiseNoThrottleHoldsGlidesAtIdleAndSaysSo) {
    const auto& fleet = test::demo_fleet();
    const auto p18 =
        std::find_if(fleet.begin(), fleet.end(), [](const auto& a) { return a.name == std::string_view("P180"); });
    ASSERT_NE(p18, fleet.end());
    App app = test::demo_app_with(*p18);
    FlightModel& fm = app.flight_model;
    fuel_to(fm, 1.0f);
    fm.payload_kg = fm.mass_kg / 3.0f;
    fm.mass_kg += fm.payload_kg;
    app.pending_start = PendingStart::Cruise;
    UiPass pass;
    apply_start_choice(app, pass);
    EXPECT_NE(app.status_text.find("; gliding at idle (Cruise speed: level flight does not trim at any speed)"),
              std::string::npos)
        << app.status_text;
    EXPECT_EQ(app.controls.throttle, 0.0f);
    const test::HandsOffFlight h = fly_hands_off(app);
    test::expect_held_hands_off(h);
    EXPECT_GT(h.lowest_pitch_deg, -10.0f);
}

TEST(StartChoice, WithoutARunwayTheAirStartsBeginAtTheOriginHeadingNorth) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Final ILS (3 NM)");
    EXPECT_NEAR(app.flight_model.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(app.flight_model.position.z, 5556.0f, 1e-3f);
    EXPECT_NEAR(app.flight_model.velocity.z, -36.0f, 1e-4f);
}

// A launcher whose body asks for a final approach and a livery at once.
void final_approach_and_livery(App& app, UiPass& pass) {
    app.pending_start = PendingStart::FinalApproach;
    pass.livery_changed = true;
}

TEST(StartChoice, ALiveryChangeAppliesTheChosenNameAndWinsTheStatusOverAStart) {
    struct Case {
        std::size_t livery_index;
        const char* applied;
    };
    for (const Case c : {Case{2, "Trainer Red"}, Case{3, "Default"}}) {
        SCOPED_TRACE(c.applied);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        app.liveries = {"Default", "Club Blue", "Trainer Red"};
        app.livery_index = c.livery_index;
        std::array<UiWindow, kUiWindowCount> rows;
        std::copy(ui_window_table().begin(), ui_window_table().end(), rows.begin());
        rows[0].body = final_approach_and_livery;
        app.ui_pass = [&rows](App& a) { return ui_pass_with(a, rows); };
        test::UiDriver ui(app);
        ui.pass();
        EXPECT_EQ(app.status_text, fmt::format("Applied livery: {}", c.applied));
        EXPECT_NEAR(app.flight_model.position.z, 5556.0f, 1e-3f);  // the start was applied first
        EXPECT_FALSE(app.show_launcher);
    }
}

TEST(StartChoice, PickingALiveryInTheBoxAppliesIt) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.liveries = {"Default", "Club Blue", "Trainer Red"};
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("##launcher_livery");
    ui.pass();
    ui.click("Trainer Red");
    EXPECT_EQ(app.livery_index, 2u);
    EXPECT_EQ(app.status_text, "Applied livery: Trainer Red");
    EXPECT_TRUE(app.show_launcher);
}

TEST(StartChoice, TheDemoTileBecomesOneTexture) {
    App app = test::launcher_test_app(CORVANE_DEMO_DIR);
    test::hide_all_ui(app);
    app.show_quickflight = true;
    test::UiDriver ui(app);
    ui.passes(3);
    ASSERT_TRUE(app.qflite_texture);
    ASSERT_EQ(app.ui_textures.images.size(), 1u);
    EXPECT_EQ(app.ui_textures.images.begin()->second.width, 2048u);
}

}  // namespace
}  // namespace corvane
