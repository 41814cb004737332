// The Aircraft menu without a window: the switch list, the entries that keep
// the menu open and those that close it, refuelling and the catapult.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "ui_test_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Drives the Aircraft menu through a UiDriver built over an App: the driver opens the menu and
// clicks an entry by its label, click returns the requests made, and the probe tells which items
// were drawn and whether they are on. The menu tests read the App right after a click, then run
// one more pass before asking whether the menu is still there. The refuelling and catapult tests
// need no menu and call refuel_in_flight and fire_catapult on a plain App.
std::vector<AircraftEntry> three_aircraft() {
    return {
        {"Corvane Trainer (General Aviation)", "General Aviation", "/sim/Aircraft/GA/trainer.acf"},
        {"Corvane Wren (Corvane Designs)", "Corvane Designs", "/sim/Extra Aircraft/Wren/wren.acf"},
        {"Heavy (Heavy Metal)", "Heavy Metal", "/sim/Aircraft/Heavy/heavy.acf"},
    };
}

// The menu counts as open when the probe finds its catapult entry, so this label must follow the
// menu's text: after a rename the result would be false even with the menu open.
bool menu_open(const test::UiDriver& ui) { return ui.probe().find("Fire Carrier Catapult Launch") != nullptr; }

TEST(AircraftMenu, SwitchListRequestsTheClickedAircraftAgainWhenSelected) {
    App app = test::flying_ui_test_app();
    app.aircraft_list = three_aircraft();
    // Index 1 is the Wren, so its entry must be on and Heavy's off.
    app.aircraft_index = 1;
    test::UiDriver ui(app);
    ui.open_menu("Aircraft");
    const UiProbeItem* selected = ui.probe().find("Corvane Wren (Corvane Designs)");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->on, true);
    EXPECT_EQ(ui.probe().find("Heavy (Heavy Metal)")->on, false);

    // The selected one again: requested all the same; the menu closes.
    UiRequests r = ui.click("Corvane Wren (Corvane Designs)");
    // An assert, not an expect, because the next line dereferences the optional.
    ASSERT_TRUE(r.aircraft_path);
    EXPECT_EQ(*r.aircraft_path, fs::path("/sim/Extra Aircraft/Wren/wren.acf"));
    EXPECT_EQ(app.aircraft_index, 1u);
    ui.pass();
    EXPECT_FALSE(menu_open(ui));

    // The first click closed the menu, so it has to be opened again before another entry can be
    // clicked.
    ui.open_menu("Aircraft");
    r = ui.click("Heavy (Heavy Metal)");
    ASSERT_TRUE(r.aircraft_path);
    EXPECT_EQ(*r.aircraft_path, fs::path("/sim/Aircraft/Heavy/heavy.acf"));
    EXPECT_EQ(app.aircraft_index, 2u);
    EXPECT_FALSE(r.airport_icao);
}

TEST(AircraftMenu, CheckboxesKeepTheMenuOpen) {
    struct Entry {
        const char* label;
        // Returns a reference into the App it is given, so one entry serves to read the flag
        // before and after the click. The lambdas must spell out bool&: a deduced return type
        // would be a plain bool, which cannot bind to it.
        std::function<bool&(App&)> flag;
    };
    const Entry entries[] = {
        {"Weight & Fuel...", [](App& a) -> bool& { return a.show_weight_balance; }},
        {"Electrical / APU / Fuel...", [](App& a) -> bool& { return a.show_aircraft_systems; }},
        {"Ground Services (Pushback / GPU)...", [](App& a) -> bool& { return a.show_ground_services; }},
        {"Interactive Flight Checklists...", [](App& a) -> bool& { return a.show_checklists; }},
        {"Equipment Failures...", [](App& a) -> bool& { return a.show_failures; }},
        {"Tailhook Down (Carrier Trap)", [](App& a) -> bool& { return a.controls.tailhook; }},
        {"Deploy Drag Chute", [](App& a) -> bool& { return a.controls.drag_chute; }},
        {"Show Force Vectors (V)", [](App& a) -> bool& { return a.show_force_vectors; }},
        {"Airfoil Polar Inspector (.afl)", [](App& a) -> bool& { return a.show_airfoil_inspector; }},
    };
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    ui.open_menu("Aircraft");
    // The menu is opened once for the whole list, so each click depends on the one before having
    // left it open.
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.label);
        const bool before = e.flag(app);
        ui.click(e.label);
        EXPECT_EQ(e.flag(app), !before);
        ui.pass();
        // Stops the test here if the menu has closed: the next line dereferences what the probe
        // finds.
        ASSERT_TRUE(menu_open(ui));
        EXPECT_EQ(ui.probe().find(e.label)->on, !before);
    }
}

TEST(AircraftMenu, ButtonsActAndCloseTheMenu) {
    struct Case {
        const char* label;
        std::function<void(App&)> check;
    };
    const Case cases[] = {
        {"Toggle Landing Gear (G)", [](App& a) { EXPECT_FALSE(a.controls.gear_down); }},
        {"Toggle Cabin Doors (O)", [](App& a) { EXPECT_EQ(a.canopy_ratio, 1.0f); }},  // 0.5 opens
        {"Aerial Refueling Hookup (100% Fuel)",
         [](App& a) { EXPECT_NEAR(a.flight_model.fuel_kg, a.flight_model.fuel_capacity_kg, 0.01f); }},
        {"Fire Carrier Catapult Launch", [](App& a) { EXPECT_EQ(a.flight_model.jato_timer, 2.5f); }},
    };
    // Each case gets its own App and driver, since the click closes the menu and changes the state
    // the next case would start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        App app = test::flying_ui_test_app();
        app.flight_model.gear_retractable = true;  // fixed gear stays down: FixedGearKey
        app.controls.gear_down = true;
        app.canopy_ratio = 0.5f;
        app.flight_model.fuel_kg = 20.0f;
        test::UiDriver ui(app);
        ui.open_menu("Aircraft");
        ui.click(c.label);
        c.check(app);
        ui.pass();
        EXPECT_FALSE(menu_open(ui));
    }
}

// With tanks, every one is filled: the burn brings the tanks to the model's
// fuel by scaling them (at most twice), which would leave an empty tank
// empty and take most of the fuel back at the next step.
TEST(AircraftMenu, RefuellingFillsTheTanksAndRecomputesTheMass) {
    struct Case {
        const char* name;
        float fuel_kg, capacity_kg, stale_mass_kg;
        std::vector<FuelTank> tanks;
    };
    // The mass must come to 700 dry + 150 payload + 200 fuel = 1050 kg in each case. The stale
    // masses all differ from that, so a mass left alone fails, even in the full case where the
    // fuel does not change. In the last case the tanks agree with the totals: 80 + 120 = 200 kg
    // capacity, 0 + 30 = 30 kg fuel.
    const Case cases[] = {
        {"half full", 60.0f, 200.0f, 1000.0f, {}},
        {"already full", 200.0f, 200.0f, 5.0f, {}},
        {"one tank dry", 30.0f, 200.0f, 880.0f, {FuelTank{0, 80.0f, 0.0f, {}}, FuelTank{1, 120.0f, 30.0f, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        FlightModel& fm = app.flight_model;
        fm.fuel_kg = c.fuel_kg;
        fm.fuel_capacity_kg = c.capacity_kg;
        fm.tanks = c.tanks;
        fm.dry_mass_kg = 700.0f;
        fm.payload_kg = 150.0f;
        fm.mass_kg = c.stale_mass_kg;
        refuel_in_flight(app);
        EXPECT_EQ(fm.fuel_kg, 200.0f);
        EXPECT_EQ(fm.mass_kg, 1050.0f);
        // Checks each tank by itself, as a right total could still hide an empty one; the cases
        // without tanks pass through with nothing to compare.
        for (const FuelTank& t : fm.tanks) EXPECT_EQ(t.fuel_kg, t.capacity_kg);
        EXPECT_EQ(app.status_text, "Aerial Refueling complete: fuel 100%!");
    }
}

TEST(AircraftMenu, CatapultReleasesTheBrakeWithFullThrottle) {
    App app;
    // Brake and throttle start away from the expected 0 and 1, so both have to be changed by the
    // call.
    app.controls.parking_brake = 1.0f;
    app.controls.throttle = 0.2f;
    fire_catapult(app);
    EXPECT_EQ(app.controls.parking_brake, 0.0f);
    EXPECT_EQ(app.controls.throttle, 1.0f);
    EXPECT_EQ(app.flight_model.jato_timer, 2.5f);
    EXPECT_EQ(app.status_text, "STEAM CATAPULT LAUNCH!");
}

TEST(AircraftMenu, AnEmptyListStillOpensTheMenu) {
    App app = test::flying_ui_test_app();
    // No entry is added here to match index 3; drawing the menu must leave the index as it is,
    // neither clamped nor reset.
    app.aircraft_index = 3;
    test::UiDriver ui(app);
    ui.open_menu("Aircraft");
    ui.pass();
    EXPECT_TRUE(menu_open(ui));
    EXPECT_EQ(app.aircraft_index, 3u);
}

}  // namespace
}  // namespace corvane
