// The dialogs in the program's window, worked with the pointer and the
// keyboard through xdotool: the menu bar's settings tab opens Settings,
// "Sound" and "   Done   " work it; the airport search takes typed text
// and "Go to this Airport" moves the flight; the aircraft browser's row
// and "Open Aircraft" switch the aircraft. The suite runs alone on the
// display.
#include <algorithm>

#include <gtest/gtest.h>

#include "corvane/testing/ui_window.hpp"
#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/menus.hpp"

namespace corvane {
namespace {

class DialogsWin : public test::UiWindowTest {
protected:
    void SetUp() override { open_demo_window(false); }

    // A click on `label` once two passes in a row drew it in `window` (the
    // menu bar's "Sound" comes before the settings tab of that name).
    void click_in(std::string_view window, std::string_view label) {
        const UiProbeItem* item = nullptr;
        for (int i = 0, seen = 0; i < kPatience && seen < 2; ++i) {
            run(1);
            item = probe.find(label, window);
            seen = item ? seen + 1 : 0;
        }
        ASSERT_NE(item, nullptr) << label << " never drawn in " << window;
        move_to(item->centre());
        xdotool("click 1");
    }
};

TEST_F(DialogsWin, SettingsFromTheTabStripSoundAndDone) {
    run(5);
    move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
    click("⚙ Settings");
    ASSERT_TRUE(run_until([&] { return app->show_settings; }));
    click_in("Settings", "Sound");
    EXPECT_TRUE(run_until([&] { return app->settings.settings_tab == 1; }));
    click_in("Settings", "   Done   ");
    EXPECT_TRUE(run_until([&] { return !app->show_settings; }));
}

TEST_F(DialogsWin, TypedSearchAndGoMoveTheFlightToRenton) {
    app->show_airport_browser = true;
    run(5);
    click("##airport_search");
    run(3);
    xdotool("type --delay 30 rent");
    ASSERT_TRUE(run_until([&] { return app->airport_browser.search_text == "rent"; }))
        << app->airport_browser.search_text;
    click(airport_row_label(app->airport_browser.airports[3]));
    ASSERT_TRUE(run_until([&] { return app->airport_browser.selected_airport == 3; }));
    click("Go to this Airport");
    EXPECT_TRUE(run_until([&] { return app->scene.icao == "KRNT"; })) << app->status_text;
    EXPECT_FALSE(app->show_airport_browser);
}

TEST_F(DialogsWin, TheWrenRowAndOpenAircraftSwitchTheAircraft) {
    const auto wren = std::find_if(app->aircraft_list.begin(), app->aircraft_list.end(), [](const AircraftEntry& e) {
        return e.path.filename() == "Corvane_Wren.acf";
    });
    ASSERT_NE(wren, app->aircraft_list.end());
    app->show_aircraft_browser = true;
    run(5);
    click(aircraft_row_label(*wren));
    ASSERT_TRUE(run_until([&] { return app->aircraft_list[app->aircraft_index].path == wren->path; }));
    click("Open Aircraft");
    EXPECT_TRUE(run_until([&] { return app->aircraft_path == wren->path; })) << app->status_text;
    EXPECT_FALSE(app->show_aircraft_browser);
}

}  // namespace
}  // namespace corvane
