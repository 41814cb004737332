// The local map in the program's window on the display, worked through
// xdotool (Xvfb in the tests) on a copy of the demo tree, launcher closed:
// M opens it and a real click on the 3 NM button puts the aircraft on final.
// The suite runs alone on the display.
#include <gtest/gtest.h>

#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

using WindowWin = test::UiWindowTest;

TEST_F(WindowWin, LocalMapOpensWithMAndThreeMileFinalIsClicked) {
    open_demo_window(false);
    run(2);
    ASSERT_FALSE(app->show_map);
    ASSERT_FALSE(app->scene.runways.empty());
    move_to(ImVec2(640.0f, 400.0f));  // the keys go to the window under the pointer
    press("m");
    ASSERT_TRUE(run_until([&] { return app->show_map; }));
    click("✈ 3 NM Final (ILS 16L)");
    ASSERT_TRUE(run_until([&] { return !app->flight_model.on_ground; }));
    EXPECT_EQ(app->controls.throttle, 0.45f);
    EXPECT_TRUE(app->controls.gear_down);
    EXPECT_GT(app->flight_model.position.y - app->scene.runways[0].end_1.y, 200.0f);
}

}  // namespace
}  // namespace corvane
