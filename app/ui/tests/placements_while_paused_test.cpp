// Every way of placing the aircraft, one after another on the demo tree with
// the simulation paused: the cockpit's instruments (the datarefs they read)
// show the placed flight at once, as the HUD does, not what the last step
// published before the placement.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "corvane/ui/launcher.hpp"
#include "corvane/ui/windows.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// Runs a table of placements against one paused App and compares three instrument datarefs with
// the flight model after each. The rows share that App, so each placement starts from the state
// the previous one left, and the winch launch has to follow the switch to the glider. Some rows
// call the placing function directly, others click the button that leads to it.
constexpr const char* kAirspeed = "sim/cockpit2/gauges/indicators/airspeed_kts_pilot";
constexpr const char* kAltimeter = "sim/cockpit2/gauges/indicators/altitude_ft_pilot";
constexpr const char* kPitch = "sim/flightmodel/position/theta";
const std::filesystem::path kGlider = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/Gliders/ASK21/ASK21.acf";

TEST(PlacementsWhilePaused, TheInstrumentsShowEveryPlacementAtOnce) {
    App app = test::demo_ui_test_app();
    app.paused = true;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(2);
    // Two passes let the opened window be drawn before its button is looked up. The flag is
    // cleared afterwards so the window doesn't stay open over later rows.
    const auto click_in = [&](bool App::*window, const char* button) {
        app.*window = true;
        ui.passes(2);
        ui.click(button);
        app.*window = false;
    };
    struct Case {
        const char* what;
        std::function<void()> place;
        bool airborne;
    };
    const Case cases[] = {
        {"the launcher's cruise start",
         [&] {
             app.pending_start = PendingStart::Cruise;
             UiPass pass;
             apply_start_choice(app, pass);
         },
         true},
        {"the R key", [&] { reset_to_runway(app); }, false},
        {"the map's 3 NM final", [&] { click_in(&App::show_map, "✈ 3 NM Final (ILS 16L)"); }, true},
        {"the launcher's runway start", [&] { start_on_active_runway(app); }, false},
        {"the carrier deck", [&] { place_on_carrier(app); }, false},
        {"a gate",
         [&] {
             // A failed ASSERT returns from this lambda alone, before front() could touch an empty
             // list; the loop below has to stop the test itself.
             ASSERT_FALSE(app.scene.start_locations.empty());
             start_at_gate(app, app.scene.start_locations.front());
         },
         false},
        {"a move to another airport", [&] { ASSERT_TRUE(move_to_airport(app, "KRNT")); }, false},
        {"a switch to the glider", [&] { switch_aircraft(app, kGlider); }, false},
        {"the glider's winch launch", [&] { click_in(&App::show_systems, "Winch Launch (300m)"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the last step would have left: another flight altogether.
        app.datarefs.set(kAirspeed, 999.0f);
        // A placement that published nothing would leave these values behind and fail the
        // comparisons below.
        app.datarefs.set(kAltimeter, -999.0f);
        app.datarefs.set(kPitch, 99.0f);
        c.place();
        // Ends the test after a fatal failure inside place(), as later rows build on this one.
        if (HasFatalFailure()) return;
        const FlightModel& fm = app.flight_model;
        EXPECT_EQ(fm.on_ground, !c.airborne);
        EXPECT_FLOAT_EQ(app.datarefs.get(kAirspeed), fm.ias_kt);
        // Height is the field's elevation plus the height in the local frame, in feet: 100 m and
        // 50 m give about 492 ft.
        EXPECT_NEAR(app.datarefs.get(kAltimeter), (app.scene.field_elevation_m + fm.position.y) * kFeetPerMetre,
                    0.5f);
        EXPECT_FLOAT_EQ(app.datarefs.get(kPitch), fm.pitch_deg);
    }
}

}  // namespace
}  // namespace corvane
