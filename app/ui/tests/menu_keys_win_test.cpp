// Keys while a menu or a drop-down list of the UI is open, in the program's
// window on a copy of the demo tree worked by xdotool: the keys are the
// UI's, so a flight key does nothing and Escape closes what is open while
// the flight goes on; with nothing open the bindings act and Escape ends
// the program.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

// Passes given to Escape: it reaches the UI in the first or second, which
// closes the menu in the next.
constexpr int kEscapePasses = 8;

class MenuKeys : public test::UiWindowTest {};

TEST_F(MenuKeys, EscapeAndAFlightKeyGoToAnOpenMenuOrListElseToTheFlight) {
    open_demo_window(false);
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string shown_while_open;  // an item of what is open
    };
    const std::string second_aircraft = app->aircraft_list.at(1).label;
    const Case cases[] = {
        {"Aircraft menu",
         [&] {
             move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
             click("Aircraft");
         },
         "Toggle Landing Gear (G)"},
        {"HUD aircraft list", [&] { click("##aircraft_picker"); }, second_aircraft},
        {"nothing", [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool open = !c.shown_while_open.empty();
        c.open();
        if (open) {
            ASSERT_NE(wait_for(c.shown_while_open), nullptr);
        }
        run(4);

        // B, the parking brake: the flight's only with nothing open.
        const float brake = app->controls.parking_brake;
        press("b");
        EXPECT_EQ(app->controls.parking_brake != brake, !open);
        if (open) {
            EXPECT_NE(probe.find(c.shown_while_open), nullptr) << "closed by B";
        }

        // Escape: closes what is open and the flight goes on, or ends it.
        xdotool("key Escape");
        const int ran = passes_run(kEscapePasses);
        if (open) {
            EXPECT_EQ(ran, kEscapePasses);
            EXPECT_EQ(probe.find(c.shown_while_open), nullptr) << "still open";
        } else {
            EXPECT_LT(ran, kEscapePasses);
        }
    }
}

}  // namespace
}  // namespace corvane
