// The Location menu without a window: quick airports, the carrier deck and
// the gate sub-menu.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// Works the Location menu's entries by their labels and reads what each leaves behind in the App.
// Gates and the carrier deck act within the click: they move the flight model, set throttle and
// parking brake, and write the status line. A quick airport only fills the field and returns a
// request, leaving the scene alone. The gates made here are numbered from 1 and stand 10 m apart
// going east; tests put them in the scene before opening the menu, whose label shows their count.
std::vector<SceneStartLocation> gates(std::size_t n) {
    std::vector<SceneStartLocation> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(SceneStartLocation{fmt::format("Gate {}", i + 1), Vec3{10.0f * static_cast<float>(i), 0, -30},
                                         0.0f});
    return out;
}

TEST(LocationMenu, GateSubMenuOnlyWithGatesAndAtMost16) {
    struct Case {
        std::size_t gates;
        const char* sub_menu;  // null: none
        std::size_t listed;
    };
    // The label gives the full number of gates even where the list stops at 16, so 40 gates read
    // "(40)" with 16 entries.
    for (const Case& c : {Case{0, nullptr, 0}, Case{3, "Spawn at Gate (3)", 3}, Case{40, "Spawn at Gate (40)", 16}}) {
        SCOPED_TRACE(c.gates);
        App app = test::flying_ui_test_app();
        app.scene.start_locations = gates(c.gates);
        test::UiDriver ui(app);
        ui.open_menu("Location");
        if (!c.sub_menu) {
            // Searched by prefix, so that an entry reading "Spawn at Gate (0)" would be caught
            // too.
            for (const UiProbeItem& item : ui.probe().items())
                EXPECT_FALSE(item.label.starts_with("Spawn at Gate")) << item.label;
            continue;
        }
        ui.click(c.sub_menu);
        // The entries of the opened sub-menu are looked for after one more pass.
        ui.pass();
        std::size_t listed = 0;
        for (std::size_t i = 1; i <= c.gates; ++i)
            if (ui.probe().find(fmt::format("Gate {}", i))) ++listed;
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(LocationMenu, GateSpawnParksOnTheGateWithItsHeading) {
    App app = test::flying_ui_test_app();
    app.scene.start_locations = gates(2);
    // Gate 2 is index 1. Its position and heading differ from what gates() gave it, so the values
    // checked below can only come from this record.
    app.scene.start_locations[1].position = Vec3{120.0f, 7.0f, -45.0f};
    app.scene.start_locations[1].heading_rad = 1.5708f;
    // Throttle and height start as in flight, so the spawn has to undo both.
    app.controls.throttle = 0.7f;
    app.flight_model.position = Vec3{0.0f, 500.0f, 0.0f};
    test::UiDriver ui(app);
    ui.open_sub_menu("Location", "Spawn at Gate (2)");
    ui.click("Gate 2");
    const FlightModel& fm = app.flight_model;
    EXPECT_EQ(fm.position.x, 120.0f);
    EXPECT_EQ(fm.position.z, -45.0f);
    EXPECT_TRUE(fm.on_ground);
    EXPECT_NEAR(fm.heading_deg, 90.0f, 0.01f);
    // The ground height is the terrain's at the gate's x and z, not the 7 m stored with the gate.
    EXPECT_EQ(fm.ground_height, app.scene.terrain_height(120.0f, -45.0f));
    EXPECT_EQ(app.controls.throttle, 0.0f);
    EXPECT_EQ(app.controls.parking_brake, 1.0f);
    EXPECT_EQ(app.status_text, "Spawned at Gate 2 (90°)");
    ui.pass();
    EXPECT_EQ(ui.probe().find("Go to KSEA"), nullptr);  // closed
}

TEST(LocationMenu, QuickAirportsFillTheFieldAndTheRequest) {
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    for (const std::string_view icao : kQuickAirports) {
        SCOPED_TRACE(icao);
        // The menu is opened anew for each airport, as one App serves the whole loop.
        ui.open_menu("Location");
        const UiRequests r = ui.click(fmt::format("Go to {}", icao));
        ASSERT_TRUE(r.airport_icao);
        EXPECT_EQ(*r.airport_icao, icao);
        EXPECT_EQ(app.airport_icao, icao);
        EXPECT_EQ(app.scene.icao, "KSEA");  // the frame moves, after the pass
    }
}

TEST(LocationMenu, CarrierDeckIsTheSameLocalSpotAtEveryAirport) {
    // The deck stands 20 m above the sea, which lies at −field elevation.
    struct Case {
        double origin_lat;
        float field_elevation_m;
    };
    // The second case has another latitude and a field at sea level; x and z must not change with
    // either.
    for (const Case c : {Case{47.449, 132.0f}, Case{-33.9, 0.0f}}) {
        const double origin_lat = c.origin_lat;
        SCOPED_TRACE(origin_lat);
        App app = test::flying_ui_test_app();
        app.scene.origin_lat = origin_lat;
        app.scene.field_elevation_m = c.field_elevation_m;
        app.controls.throttle = 1.0f;
        test::UiDriver ui(app);
        ui.open_menu("Location");
        ui.click("Go to Aircraft Carrier (Puget Sound)");
        const FlightModel& fm = app.flight_model;
        EXPECT_EQ(fm.position.x, -4404.0f);
        EXPECT_EQ(fm.position.z, 295.0f);
        // With a field at 132 m the sea lies at −132, so the deck is at −112 and the aircraft
        // rests its own rest height above that. At sea level the deck is simply at 20.
        EXPECT_NEAR(fm.position.y, 20.0f - c.field_elevation_m + fm.rest_height_m, 1e-4f);
        EXPECT_NEAR(fm.heading_deg, 0.0f, 0.01f);
        EXPECT_EQ(app.controls.throttle, 0.0f);
        EXPECT_EQ(app.controls.parking_brake, 1.0f);
        // The carrier is reached within the loaded scene: neither the airport nor the origin
        // changes.
        EXPECT_EQ(app.scene.icao, "KSEA");
        EXPECT_EQ(app.scene.origin_lat, origin_lat);
        EXPECT_EQ(app.status_text, "Positioned on USS Nimitz Carrier Deck (Puget Sound)");
    }
}

TEST(LocationMenu, LocalMapCheckboxKeepsTheMenuOpen) {
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    ui.open_menu("Location");
    ui.click("Local Map (M)");
    EXPECT_TRUE(app.show_map);
    // An entry that closes the menu would show only in the next pass, as with the gate spawn, so
    // the check waits for one.
    ui.pass();
    EXPECT_NE(ui.probe().find("Go to KSEA"), nullptr);
}

}  // namespace
}  // namespace corvane
