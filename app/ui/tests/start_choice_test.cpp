// What the pass carries out after the launcher: the final approach and
// cruise starts from the first runway with the indicated airspeed they
// report, the livery change (which wins the status text when both come in
// one pass), and the demo's QuickFlight tile.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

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

// An aircraft the trim cannot fly (no wing) starts at the start's own speed,
// and reports it as the airspeed indicator reads it at the start's height.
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
         "Final Approach 3 NM to KSEA (69 kt, 3° GS)"},
        {"Final ILS (3 NM)", EngineKind::Jet, -35.0f + 5556.0f, 291.17764f, 72.0f, 58.0f, 0.45f, 0.5f, true, false,
         "Final Approach 3 NM to KSEA (138 kt, 3° GS)"},
        {"Cruise 5,000 ft", EngineKind::Piston, -35.0f, 1524.0f, 58.0f, 78.0f, 0.72f, 0.0f, false, true,
         "Airborne Cruise 5,000 ft over KSEA (105 kt)"},
        {"Cruise 5,000 ft", EngineKind::Jet, -35.0f, 1524.0f, 128.0f, 78.0f, 0.72f, 0.0f, false, true,
         "Airborne Cruise 5,000 ft over KSEA (231 kt)"},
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
// not the true airspeed the trim flies (96, 172 and 651 kt for the King
// Air's final, the 747's final and the F-4's cruise).
TEST(StartChoice, AirStartsReportTheIndicatedAirspeedTheInstrumentsShow) {
    struct Case {
        std::string_view aircraft;
        PendingStart start;
        const char* message;
    };
    const Case cases[] = {
        {"KingAir", PendingStart::FinalApproach, "Final Approach 3 NM to KSEA (90 kt, 3° GS)"},
        {"KingAir", PendingStart::Cruise, "Airborne Cruise 5,000 ft over KSEA (123 kt)"},
        {"B747_400", PendingStart::FinalApproach, "Final Approach 3 NM to KSEA (165 kt, 3° GS)"},
        {"B747_400", PendingStart::Cruise, "Airborne Cruise 5,000 ft over KSEA (289 kt)"},
        {"F4", PendingStart::FinalApproach, "Final Approach 3 NM to KSEA (171 kt, 3° GS)"},
        {"F4", PendingStart::Cruise, "Airborne Cruise 5,000 ft over KSEA (597 kt)"},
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
