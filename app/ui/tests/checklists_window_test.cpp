// "Interactive Flight Checklists": each item's condition from the live
// state, and the window drawn through the UI pass without writing anything.
#include <array>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/ui/checklists.hpp"
#include "trainer_ui_app.hpp"

namespace corvane {
namespace {

// Checks the flight checklist from two sides: which items count as done for a given flight model
// and controls, and whether its window appears in a drawn frame. The first test changes one piece
// of state per case and looks the item up by its exact text, so the order of the list doesn't
// matter there. The second draws frames from the start state and compares the whole list by
// position, so reordering the items breaks it. An unknown text records a failure and returns
// false, which keeps a misspelt item from passing a case that expects false.
bool done(const FlightModel& m, const ControlInputs& c, std::string_view text) {
    for (const ChecklistItem& item : checklist_items(m, c))
        if (item.text == text) return item.done;
    ADD_FAILURE() << "no item " << text;
    return false;
}

TEST(ChecklistsWindow, ItemsFollowTheLiveState) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture; they reach the
        // state only through their two arguments.
        void (*set)(FlightModel&, ControlInputs&);
        const char* item;
        bool done;
    };
    // The pairs of values pin each limit from both sides: a brake of 0.05 still counts as set
    // while 0.049 is released, and ice at 0.15 fails while 0.14 passes. Flaps at 0.15 satisfy
    // takeoff but not approach; 0.3 satisfies both.
    const Case cases[] = {
        {"brake 0.05 is set", [](FlightModel&, ControlInputs& c) { c.parking_brake = 0.05f; },
         "Parking Brakes RELEASED (B)", false},
        {"brake 0.049", [](FlightModel&, ControlInputs& c) { c.parking_brake = 0.049f; },
         "Parking Brakes RELEASED (B)", true},
        {"flaps 0.15 for takeoff", [](FlightModel&, ControlInputs& c) { c.flap_request = 0.15f; },
         "Takeoff Flaps SET", true},
        {"flaps 0.15 not for the approach", [](FlightModel&, ControlInputs& c) { c.flap_request = 0.15f; },
         "Approach Flaps EXTENDED", false},
        {"flaps 0.3 for takeoff", [](FlightModel&, ControlInputs& c) { c.flap_request = 0.3f; }, "Takeoff Flaps SET",
         true},
        {"flaps 0.3 for the approach", [](FlightModel&, ControlInputs& c) { c.flap_request = 0.3f; },
         "Approach Flaps EXTENDED", true},
        {"ice 0.15", [](FlightModel& m, ControlInputs&) { m.ice_ratio = 0.15f; },
         "Wings Clear of Ice / Anti-Ice Checked", false},
        {"ice 0.14", [](FlightModel& m, ControlInputs&) { m.ice_ratio = 0.14f; },
         "Wings Clear of Ice / Anti-Ice Checked", true},
        {"GPU without battery",
         [](FlightModel& m, ControlInputs&) {
             // The start state has the battery on, so it must go off here or the item would pass
             // without ground power.
             m.battery_on = false;
             m.ground_power = true;
         },
         "Battery or GPU 28V Power ON", true},
        {"neither battery nor GPU", [](FlightModel& m, ControlInputs&) { m.battery_on = false; },
         "Battery or GPU 28V Power ON", false},
        {"selector LEFT", [](FlightModel& m, ControlInputs&) { m.tank_selector = 1; }, "Fuel Selector BOTH / ON", true},
        {"selector RIGHT", [](FlightModel& m, ControlInputs&) { m.tank_selector = 3; }, "Fuel Selector BOTH / ON",
         true},
        {"selector OFF", [](FlightModel& m, ControlInputs&) { m.tank_selector = 0; }, "Fuel Selector BOTH / ON", false},
        {"beacon without nav lights", [](FlightModel&, ControlInputs& c) { c.nav_lights = false; },
         "Beacon & Nav Lights ON", false},
        {"engine stopped", [](FlightModel& m, ControlInputs&) { m.engine_running = false; },
         "Engine Running / Idle Stable", false},
        {"landing lights", [](FlightModel&, ControlInputs& c) { c.landing_lights = true; }, "Landing Lights ON", true},
        {"gear up", [](FlightModel&, ControlInputs& c) { c.gear_down = false; }, "Landing Gear DOWN & Locked (G)",
         false},
    };
    test::TrainerUi t;  // the start state: battery, beacon, nav lights, gear down, brake 0.5
    for (const Case& c : cases) {
        // Fresh copies for each case, so one case's change never reaches the next.
        FlightModel m = t.app.flight_model;
        ControlInputs controls = t.app.controls;
        c.set(m, controls);
        EXPECT_EQ(done(m, controls, c.item), c.done) << c.what;
    }
}

TEST(ChecklistsWindow, ShowsInTheFrameOverTheStartState) {
    test::TrainerUi t;
    t.app.show_checklists = true;
    t.frames(3);
    EXPECT_TRUE(t.ui.probe().has_window("Interactive Flight Checklists"));
    // The start state: power, fuel, lights, engine and gear done; the
    // brake set, flaps up, landing lights off; no ice.
    const std::array<bool, kChecklistItemCount> start = {true, true, true, true, false, false, false, true, false, true};
    // Read after the three frames, so a frame that altered an item's state would show up as a
    // mismatch.
    const auto items = checklist_items(t.app.flight_model, t.app.controls);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].done, start[i]) << items[i].text;
}

}  // namespace
}  // namespace corvane
