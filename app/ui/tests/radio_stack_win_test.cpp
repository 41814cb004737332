// The radio stack in the program's window on the display, worked through
// xdotool (Xvfb in the tests) on a copy of the demo tree, launcher closed:
// Enter opens it and a real click on "Clearance" issues the IFR clearance.
// The suite runs alone on the display.
#include <string>

#include <gtest/gtest.h>

#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

// The window tests' shared fixture: each test opens the demo window itself.
using WindowWin = test::UiWindowTest;

TEST_F(WindowWin, RadioStackOpensWithEnterAndClearanceIsClicked) {
    open_demo_window(false);
    run(2);
    ASSERT_FALSE(app->show_radios);
    move_to(ImVec2(640.0f, 400.0f));  // the keys go to the window under the pointer
    press("Return");
    click("Clearance");
    EXPECT_TRUE(app->show_radios);
    ASSERT_TRUE(run_until([&] { return app->atc.phase != 0; }));
    EXPECT_EQ(app->atc.phase, 1);
    EXPECT_NE(app->atc.log.back().find("cleared IFR as filed"), std::string::npos) << app->atc.log.back();
}

}  // namespace
}  // namespace corvane
