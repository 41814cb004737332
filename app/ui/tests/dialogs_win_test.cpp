// The dialogs in the program's window, worked with the pointer and the
// keyboard through xdotool: the menu bar's settings tab opens Settings,
// "Sound" and "   Done   " work it; the airport search takes typed text
// and "Go to this Airport" moves the flight; the aircraft browser's row
// and "Open Aircraft" switch the aircraft. The suite runs alone on the
// display.
#include <algorithm>

#include <gtest/gtest.h>

#include "corvane/ui/dialogs.hpp"
#include "ui_window_fixture.hpp"

namespace corvane {
namespace {

class DialogsWin : public test::UiWindowFixture {
protected:
    // Passes until `done` holds; false when it never does.
    template <typename Done>
    bool run_until(Done done) {
        for (int i = 0; i < test::kPatience && !done(); ++i) run(1);
        return done();
    }
};

TEST_F(DialogsWin, SettingsFromTheTabStripSoundAndDone) {
    run(5);
    move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
    click_on("⚙ Settings");
    ASSERT_TRUE(run_until([&] { return app->show_settings; }));
    click_on("Sound", "Settings");
    EXPECT_TRUE(run_until([&] { return app->settings.settings_tab == 1; }));
    click_on("   Done   ", "Settings");
    EXPECT_TRUE(run_until([&] { return !app->show_settings; }));
}

TEST_F(DialogsWin, TypedSearchAndGoMoveTheFlightToRenton) {
    app->show_airport_browser = true;
    run(5);
    click_on("##airport_search");
    run(3);
    xdotool("type --delay 30 rent");
    ASSERT_TRUE(run_until([&] { return app->airport_browser.search_text == "rent"; }))
        << app->airport_browser.search_text;
    click_on(airport_row_label(app->airport_browser.airports[3]));
    ASSERT_TRUE(run_until([&] { return app->airport_browser.selected_airport == 3; }));
    click_on("Go to this Airport");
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
    click_on(aircraft_row_label(*wren));
    ASSERT_TRUE(run_until([&] { return app->aircraft_list[app->aircraft_index].path == wren->path; }));
    click_on("Open Aircraft");
    EXPECT_TRUE(run_until([&] { return app->aircraft_path == wren->path; })) << app->status_text;
    EXPECT_FALSE(app->show_aircraft_browser);
}

}  // namespace
}  // namespace corvane
