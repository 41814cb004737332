// The replay bar and the main menu in the program's window: Shift+P typed on
// the display shows the replay bar, xdotool clicks "Play" and then "Exit
// Replay (Shift+P)", and the replay flags follow; with the main menu's flag
// set, a click on QUIT ends the loop. Runs alone on the display.
#include <gtest/gtest.h>

#include "ui_window_fixture.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class OverlaysWin : public test::UiWindowTest {
protected:
    // A click on the widget `label` once two passes in a row drew it.
    void click(std::string_view label) {
        const UiProbeItem* item = wait_for(label);
        ASSERT_NE(item, nullptr);
        move_to(item->centre());
        xdotool("click 1");
        run(5);
    }
};

TEST_F(OverlaysWin, ReplayBarFromTheKeysAndQuitFromTheMainMenu) {
    run(60);  // frames for the recorder
    move_to(ImVec2(640.0f, 300.0f));
    xdotool("key shift+p");
    ASSERT_NE(wait_for("Exit Replay (Shift+P)"), nullptr);
    EXPECT_TRUE(app->replay_mode);
    EXPECT_FALSE(app->replay_playing);
    // From the first recorded frame (the replay stops by itself at the last).
    app->replay_cursor = 0;

    click("Play");
    EXPECT_TRUE(app->replay_playing);
    click("Exit Replay (Shift+P)");
    EXPECT_FALSE(app->replay_mode);
    EXPECT_FALSE(app->replay_playing);

    app->show_main_menu = true;
    const UiProbeItem* quit = wait_for("   QUIT");
    ASSERT_NE(quit, nullptr);
    move_to(quit->centre());
    xdotool("click 1");
    // The quit ends the loop long before its last pass.
    const int before = passes;
    now += 20ms;
    ASSERT_TRUE(run_event_loop_for(*loop, *app, 100).has_value());
    EXPECT_LT(passes - before, 20);
    EXPECT_TRUE(app->show_main_menu);
}

}  // namespace
}  // namespace corvane
