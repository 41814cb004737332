// The menu bar without a window: its show rule, the tab strip, the status
// label and the small menus.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/windows.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

bool bar_drawn(const test::UiDriver& ui) { return ui.probe().find("File") != nullptr; }

TEST(MenuBar, ShowRule) {
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    ui.passes(2);  // the areas have their size
    EXPECT_FALSE(bar_drawn(ui));  // no pointer, auto-hide on

    // The band ends at 38 points, away from every window.
    ui.point_at(ImVec2(640.0f, 37.9f));
    ui.pass();
    EXPECT_TRUE(bar_drawn(ui));
    ui.point_at(ImVec2(640.0f, 38.0f));
    ui.pass();
    EXPECT_FALSE(bar_drawn(ui));

    // Auto-hide off: whatever the pointer does.
    app.profile.auto_hide_menubar = false;
    ui.point_away();
    ui.pass();
    EXPECT_TRUE(bar_drawn(ui));
    app.profile.auto_hide_menubar = true;
    ui.pass();
    EXPECT_FALSE(bar_drawn(ui));

    // Over the flight strip at the bottom of the screen.
    const UiProbeItem* strip = ui.probe().find(kAreaFlightStrip);
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->min.y, 700.0f);
    ui.point_at(strip->centre());
    ui.passes(2);
    EXPECT_TRUE(bar_drawn(ui));

    // A menu opened from the band stays while the pointer goes down into it.
    ui.point_at(ImVec2(640.0f, 10.0f));
    ui.pass();
    ui.click("File");
    const UiProbeItem* quit = ui.probe().find("Quit (Esc)");
    ASSERT_NE(quit, nullptr);
    ASSERT_GT(quit->min.y, kMenuBarBandPt);
    ui.point_at(quit->centre());
    ui.passes(3);
    EXPECT_TRUE(bar_drawn(ui));
    EXPECT_NE(ui.probe().find("Quit (Esc)"), nullptr);

    // No bar with the launcher, whatever else holds.
    app.profile.auto_hide_menubar = false;
    app.show_launcher = true;
    ui.point_at(ImVec2(640.0f, 10.0f));
    ui.passes(2);
    EXPECT_FALSE(bar_drawn(ui));
}

TEST(MenuBar, TabButtons) {
    App app = test::flying_ui_test_app();
    app.profile.auto_hide_menubar = false;
    test::UiDriver ui(app);
    ui.passes(2);

    struct Tab {
        const char* label;
        bool App::*flag;
    };
    for (const Tab& tab : {Tab{"⚙ Settings", &App::show_settings}, Tab{"Map", &App::show_map},
                           Tab{"ATC", &App::show_radios}}) {
        SCOPED_TRACE(tab.label);
        ui.click(tab.label);
        EXPECT_TRUE(app.*tab.flag);
        ui.click(tab.label);
        EXPECT_FALSE(app.*tab.flag);
    }
    // "Flight Config" sets the launcher's flag; the bar is gone from the next pass.
    ui.click("Flight Config");
    EXPECT_TRUE(app.show_launcher);
    ui.pass();
    EXPECT_FALSE(bar_drawn(ui));

    // The strip ends at the right edge, "⚙ Settings" last.
    app.show_launcher = false;
    ui.passes(2);
    const UiProbeItem* settings = ui.probe().find("⚙ Settings");
    const UiProbeItem* atc = ui.probe().find("ATC");
    ASSERT_TRUE(settings && atc);
    EXPECT_GT(settings->min.x, atc->max.x);
    EXPECT_GT(settings->max.x, 1200.0f);
    EXPECT_LE(settings->max.x, 1280.0f);
}

TEST(MenuBar, StatusLabelSpeed) {
    App app = test::flying_ui_test_app();
    UiPass pass;
    pass.flight.velocity = Vec3{6.0f, 0.0f, 8.0f};  // 10 m/s: 19.4 kt
    pass.alt_msl_ft = 433.0f;
    app.fps = 59.6f;
    struct Case {
        float ias_kt;
        const char* speed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{0.6f, "1"}, Case{0.5f, "19"}, Case{nan, "19"}, Case{120.4f, "120"}}) {
        pass.flight.ias_kt = c.ias_kt;
        EXPECT_EQ(menu_status_label(app, pass),
                  std::string("Corvane Trainer | KSEA | ") + c.speed + " kt | 433 ft | 60 FPS");
    }
    pass.flight.ias_kt = 0.0f;
    pass.flight.velocity = Vec3{nan, 0.0f, 0.0f};
    EXPECT_EQ(menu_status_label(app, pass), "Corvane Trainer | KSEA | 0 kt | 433 ft | 60 FPS");
}

// Opens a menu of the bar (the pointer in the band first).
void open_menu(test::UiDriver& ui, const char* title) {
    ui.point_at(ImVec2(640.0f, 10.0f));
    ui.pass();
    ui.click(title);
}

TEST(MenuBar, ViewMenu) {
    App app = test::flying_ui_test_app();
    app.view_mode = ViewMode::Tower;
    test::UiDriver ui(app);
    open_menu(ui, "View");
    for (const char* view : {"3D Cockpit (C)", "Chase View", "Orbit View"}) {
        const UiProbeItem* entry = ui.probe().find(view);
        ASSERT_NE(entry, nullptr) << view;
        EXPECT_EQ(entry->on, false) << view;  // the tower view has no entry
    }
    ui.click("Orbit View");
    EXPECT_EQ(app.view_mode, ViewMode::Orbit);
    ui.pass();
    EXPECT_EQ(ui.probe().find("Chase View"), nullptr);  // a selectable closes the menu

    app.head_yaw = app.head_target_yaw = 40.0f;
    app.head_pitch = app.head_target_pitch = 12.0f;
    open_menu(ui, "View");
    EXPECT_EQ(ui.probe().find("Orbit View")->on, true);
    ui.click("Reset Cockpit Head Look");
    EXPECT_EQ(app.head_yaw, 0.0f);
    EXPECT_EQ(app.head_pitch, -10.0f);
    EXPECT_EQ(app.head_target_yaw, 0.0f);
    EXPECT_EQ(app.head_target_pitch, -10.0f);
    ui.pass();
    EXPECT_EQ(ui.probe().find("Chase View"), nullptr);
}

TEST(MenuBar, CheckboxesLeaveTheirMenuOpen) {
    struct Entry {
        const char* menu;
        const char* label;
        bool App::*flag;
    };
    const Entry entries[] = {
        {"Environment", "Weather / Autopilot / Nav", &App::show_systems},
        {"Environment", "Radio Stack / ATC / ILS", &App::show_radios},
        {"Settings", "Rendering Options...", &App::show_rendering},
        {"Settings", "Joystick & Equipment...", &App::show_joystick},
        {"Settings", "Keyboard Reference (1:1 Zephra)...", &App::show_key_reference},
        {"Settings", "Mouse-Yoke Crosshair Box", &App::show_yoke_box},
        {"View", "2D Instrument Six-Pack", &App::show_gauge_row},
        {"View", "Flight Data HUD", &App::show_hud},
        {"View", "Cockpit Switches (1:1)", &App::show_cockpit_switches},
        {"View", "Show Instrument Click Regions", &App::show_click_regions},
        {"File", "Pilot Logbook...", &App::show_logbook},
    };
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.label);
        open_menu(ui, e.menu);
        const bool before = app.*e.flag;
        ui.click(e.label);
        EXPECT_EQ(app.*e.flag, !before);
        ui.pass();
        ASSERT_NE(ui.probe().find(e.label), nullptr) << testing::PrintToString(ui.probe().labels());  // still open
        EXPECT_EQ(ui.probe().find(e.label)->on, !before);
        ui.click(e.label);
        EXPECT_EQ(app.*e.flag, before);
        ui.point_away();
        ui.click_at(ImVec2(640.0f, 600.0f));  // a click elsewhere closes it
    }

    // The auto-hide setting, read by the show rule at once.
    open_menu(ui, "Settings");
    ui.click("Auto-Hide Top Menu Bar");
    EXPECT_FALSE(app.profile.auto_hide_menubar);
    ui.point_away();
    ui.click_at(ImVec2(640.0f, 600.0f));
    EXPECT_TRUE(bar_drawn(ui));
}

TEST(MenuBar, SoundMenuMutesAndIsEmptyWithoutAudio) {
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    open_menu(ui, "Sound");
    EXPECT_EQ(ui.probe().find("Mute Engine Audio (U)"), nullptr);
    EXPECT_EQ(ui.probe().find("Unmute Engine Audio (U)"), nullptr);

    // An engine without an output device, as the tests have: it starts muted.
    app.audio = AudioEngine::create_with(fail("no device"), true);
    ui.pass();
    ui.click("Unmute Engine Audio (U)");
    EXPECT_FALSE(app.audio->muted());
    ui.pass();
    EXPECT_EQ(ui.probe().find("Mute Engine Audio (U)"), nullptr);  // a button closes the menu
    open_menu(ui, "Sound");
    ui.click("Mute Engine Audio (U)");
    EXPECT_TRUE(app.audio->muted());
}

}  // namespace
}  // namespace corvane
