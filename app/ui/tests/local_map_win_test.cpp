// The local map in the program's window on the display, worked through
// xdotool (Xvfb in the tests) on a copy of the demo tree, launcher closed:
// M opens it and a real click on the 3 NM button puts the aircraft on final;
// a long plan loaded from the Plugins menu draws on it.
// The suite runs alone on the display.
#include <gtest/gtest.h>

#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/testing/long_plans.hpp"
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
    // Trimmed for the approach: the throttle and flaps of the trainer's
    // own approach trim.
    EXPECT_GT(app->controls.throttle, 0.0f);
    EXPECT_LT(app->controls.throttle, 1.0f);
    EXPECT_EQ(app->controls.flap_request, 0.5f);
    EXPECT_TRUE(app->controls.gear_down);
    EXPECT_GT(app->flight_model.position.y - app->scene.runways[0].end_1.y, 200.0f);
}

// A 1,500-waypoint plan strewn within 8 NM of KSEA, loaded from the Plugins
// menu with the map open: every waypoint is in the map's view, the map's
// list passes the toolkit's 16-bit range, and the window goes on drawing.
TEST_F(WindowWin, LocalMapDrawsA1500WaypointPlanLoadedFromThePluginsMenu) {
    open_demo_window(false);
    const std::filesystem::path plan = dir / "demo" / "Output" / "FMS plans" / "long_1500.fms";
    ASSERT_TRUE(write_file_atomic(plan, test::fms_plan_text(test::scattered_plan(1'500))).has_value());
    app->fms_plans = list_fms_plans(dir / "demo");
    run(2);
    move_to(ImVec2(640.0f, 400.0f));  // the keys go to the window under the pointer
    press("m");
    ASSERT_TRUE(run_until([&] { return app->show_map; }));
    choose("Plugins", "Load SimBrief .fms Plan");
    click("long_1500.fms");
    ASSERT_TRUE(run_until([&] { return app->fms_route.waypoints().size() == 1'500; }));
    EXPECT_EQ(app->status_text.str(), "Loaded .fms: W0 -> W1499 (1500 WPs)");
    const int before = passes;
    run(5);
    EXPECT_EQ(passes, before + 5);
    EXPECT_TRUE(app->show_map);
    EXPECT_TRUE(probe.has_window("Local Map (IFR Low Enroute / IOS) — KSEA"));
}

}  // namespace
}  // namespace corvane
