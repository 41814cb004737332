// The HUD, the Aircraft menu and the Location menu's gate list drawn
// offscreen over the fixed noon view and compared with reference pictures.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/testing/demo_world.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// The demo tree's own two aircraft, the trainer and the Wren.
std::vector<AircraftEntry> two_demo_aircraft() {
    std::vector<AircraftEntry> all = list_aircraft(test::demo_root());
    std::erase_if(all, [](const AircraftEntry& e) {
        const std::string file = e.path.filename().string();
        return file != "Cessna_172SP.acf" && file != "Corvane_Wren.acf";
    });
    return all;
}

App picture_app() {
    App app = test::flying_ui_test_app();
    app.scene.name = "Corvane Seattle Intl";
    app.scene.field_elevation_m = 131.064f;  // 430 ft
    app.fps = 60.0f;
    app.aircraft_list = two_demo_aircraft();
    app.aircraft_index = 1;
    app.airport_icao = "KSEA";
    app.status_text = "Loaded Corvane Trainer at KSEA (Corvane Seattle Intl)";
    return app;
}

// A climb out of KSEA: the numbers of every grid row away from zero.
void set_flight_state(App& app) {
    FlightModel& fm = app.flight_model;
    fm.ias_kt = 96.4f;
    fm.position = Vec3{120.0f, 457.2f, -2400.0f};  // 1500 ft above the field
    fm.ground_height = 12.0f;
    fm.vs_fpm = 720.0f;
    fm.heading_deg = 163.6f;
    fm.pitch_deg = 7.3f;
    fm.roll_deg = -4.2f;
    fm.aoa_deg = 5.1f;
    fm.slip_deg = 0.4f;
    fm.engine_rpm = 2450.0f;
    fm.fuel_kg = 118.3f;
    fm.fuel_capacity_kg = 144.0f;
    fm.fuel_flow_kgs = 0.0097f;
    fm.on_ground = false;
    app.controls.throttle = 0.92f;
    app.controls.flap_request = 0.333f;
    app.controls.parking_brake = 0.0f;
    app.controls.elevator_trim = 0.05f;
    app.audio = AudioEngine::create_with(fail("no device"), false);
}

TEST(HudGl, FlightState) {
    App app = picture_app();
    set_flight_state(app);
    test::hide_all_ui(app);
    app.show_hud = true;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(3);
    const UiProbeItem* hud = ui.probe().find("Corvane HUD");
    ASSERT_NE(hud, nullptr);
    const test::UiPicture frame = test::render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());
    // The top of the window at full size below its title bar: the two
    // lines and the grid.
    constexpr float kTitleBarPt = 20.0f;
    const test::UiPicture top = test::cut(frame, hud->min.x, hud->min.y + kTitleBarPt, test::kUiReferenceMaxWidth,
                                          test::kUiReferenceMaxHeight);
    test::expect_image_matches("hud_flight_state", top.rgba, top.width, top.height);
}

TEST(HudGl, AircraftMenuWithTheTwoDemoAircraft) {
    App app = picture_app();
    ASSERT_EQ(app.aircraft_list.size(), 2u);
    test::hide_all_ui(app);
    test::UiDriver ui(app);
    ui.open_menu("Aircraft");
    const UiProbeItem* trainer = ui.probe().find("Cessna 172SP (General Aviation)");
    ASSERT_NE(trainer, nullptr);
    ui.point_at(trainer->centre());
    ui.passes(2);
    const test::UiPicture frame = test::render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());
    // The menu bar's top-left corner with the menu open.
    const test::UiPicture menu = test::cut(frame, 0, 0, test::kUiReferenceMaxWidth, test::kUiReferenceMaxHeight);
    test::expect_image_matches("hud_aircraft_menu", menu.rgba, menu.width, menu.height);
}

TEST(HudGl, KseaGateSubMenu) {
    auto world = test::load_demo_ksea_world();
    ASSERT_TRUE(world);
    App app = picture_app();
    app.scene = std::move(*world);
    test::hide_all_ui(app);
    test::UiDriver ui(app);
    ui.open_sub_menu("Location", gate_menu_label(app.scene.start_locations.size()));
    const UiProbeItem* first = ui.probe().find(app.scene.start_locations.front().name);
    ASSERT_NE(first, nullptr);
    ui.point_at(first->centre());
    ui.passes(2);
    const test::UiPicture frame = test::render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());
    // The sub-menu whole at full size, up to its last gate's corner, the
    // Location menu's right part beside it.
    const UiProbeItem* last = ui.probe().find(app.scene.start_locations.back().name);
    ASSERT_NE(last, nullptr);
    const float w = test::kUiReferenceMaxWidth, h = test::kUiReferenceMaxHeight, margin = 12.0f;
    const test::UiPicture cut = test::cut(frame, last->max.x + margin - w, last->max.y + margin - h, w, h);
    test::expect_image_matches("hud_gate_sub_menu", cut.rgba, cut.width, cut.height);
}

}  // namespace
}  // namespace corvane
