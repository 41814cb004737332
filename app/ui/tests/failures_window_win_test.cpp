// Equipment failures in the program's window, worked by the pointer through
// xdotool (Xvfb in the tests) on a copy of the demo tree: in flight, the
// Aircraft menu's "Equipment Failures..." opens the window, a click on the
// total loss of engine 1 fails it and the engine stops, "Fix All Systems"
// repairs it. The suite runs alone on the display.
#include <gtest/gtest.h>

#include "corvane/testing/ui_window.hpp"
#include "corvane/ui/menus.hpp"

namespace corvane {
namespace {

// The window tests' shared fixture: each test opens the demo window itself.
using WindowWin = test::UiWindowTest;

TEST_F(WindowWin, FailuresFromTheAircraftMenuStopEngineOneInFlight) {
    open_demo_window(false);
    FlightModel& fm = app->flight_model;
    // 600 m above the field at 50 m/s along the nose, cruise power.
    fm.position.y = 600.0f;
    fm.velocity = rotate(fm.orientation, Vec3{0.0f, 0.0f, -50.0f});
    fm.on_ground = false;
    app->controls.parking_brake = 0.0f;
    app->controls.throttle = 0.7f;
    run(5);
    ASSERT_FALSE(fm.on_ground);
    ASSERT_TRUE(fm.engines[0].running);

    move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
    click("Aircraft");
    click("Equipment Failures...");
    ASSERT_TRUE(run_until([&] { return app->show_failures; }));
    // Away from the menu, which a click in the scene closes.
    move_to(ImVec2(640.0f, 700.0f));
    xdotool("click 1");
    run(3);

    click("Always Working##eng_1_fail");
    ASSERT_TRUE(run_until([&] { return !fm.engines[0].running; }));
    EXPECT_TRUE(is_failed(app->failures.items, "eng_1_fail"));
    EXPECT_TRUE(fm.all_engines_failed && fm.engine_failed[0]);
    EXPECT_FALSE(fm.on_ground);

    click("Fix All Systems");
    ASSERT_TRUE(run_until([&] { return !fm.all_engines_failed; }));
    EXPECT_EQ(count_failed_items(app->failures.items), 0u);
    EXPECT_FALSE(fm.engine_failed[0]);
}

}  // namespace
}  // namespace corvane
