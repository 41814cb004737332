// Every entry of the Aircraft, Location and Plugins menus and every HUD
// button on an App with nothing behind it: no aircraft, gates, runways or
// plans, a position that is not a number, an airway file of garbage. Clean
// under the sanitizers, and nothing changed that the click did not name.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"

namespace corvane {
namespace {

constexpr float kMenusNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FlightMenusHostile, EveryEntryOnAnEmptyApp) {
    test::ScratchDir dir;
    dir.write(kAirwayFilePath, std::string("\0\xff\n99 1 2\n\n", 10));
    App app;
    app.ui_ctx = create_ui_context();
    app.sim_root = dir.path;
    app.show_launcher = false;
    app.aircraft_index = 5;
    app.udp_settings.bind_address = "";  // opening fails at once
    app.flight_model.position = Vec3{kMenusNaN, kMenusNaN, kMenusNaN};
    app.flight_model.fuel_capacity_kg = kMenusNaN;
    app.fps = kMenusNaN;

    test::UiDriver ui(app);
    const struct {
        const char* menu;
        const char* sub_menu;  // null: an entry of the menu itself
        const char* entry;
    } entries[] = {
        {"Aircraft", nullptr, "Toggle Landing Gear (G)"},
        {"Aircraft", nullptr, "Toggle Cabin Doors (O)"},
        {"Aircraft", nullptr, "Aerial Refueling Hookup (100% Fuel)"},
        {"Aircraft", nullptr, "Fire Carrier Catapult Launch"},
        {"Location", nullptr, "Go to Aircraft Carrier (Puget Sound)"},
        {"Location", nullptr, "Go to 0B7"},
        {"Plugins", nullptr, "Start Zephra UDP :49000 / EFB :49002"},
        {"Plugins", "Auto-Route Airways (earth_awy.dat)", "KSEA -> KPDX (Portland)"},
        {"Plugins", "Auto-Route Airways (earth_awy.dat)", "KSEA -> KGEG (Spokane)"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        if (e.sub_menu)
            ui.open_sub_menu(e.menu, e.sub_menu);
        else
            ui.open_menu(e.menu);
        ui.click(e.entry);
        ui.point_away();
        ui.click_at(ImVec2(900.0f, 700.0f));  // closes what stayed open
    }
    EXPECT_FALSE(app.udp);
    EXPECT_TRUE(app.status_text.starts_with("Auto-Route failed: ")) << app.status_text;
    EXPECT_EQ(app.fms_route.waypoints().size(), 2u);  // the start route, kept

    // The HUD's buttons, the HUD in front of the "Flight Controls" bar.
    ui.passes(2);
    ui.click("Corvane HUD");
    for (const char* button : {"Release Brakes (B)", "Reset Runway (R)", "Camera (C)", "Doors (O)", "Go"})
        ui.click(button, "Corvane HUD");
    // The runway reset put the aircraft at the origin: there is no runway.
    EXPECT_EQ(app.flight_model.position.x, 0.0f);
    EXPECT_EQ(app.flight_model.position.z, 0.0f);
}

}  // namespace
}  // namespace corvane
