// The replay bar and the main menu in the program's window: Shift+P typed on
// the display shows the replay bar, xdotool clicks "Play" and then "Exit
// Replay (Shift+P)", and the replay flags follow; with the main menu's flag
// set, a click on QUIT ends the loop; over a cockpit knob the window shows
// the program's own hand cursor. Runs alone on the display.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class OverlaysWin : public test::UiWindowTest {
protected:
    void SetUp() override { open_demo_window(false); }
    bool holds_toolkit_cursor() {
        ImGui::SetCurrentContext(app->ui_ctx.get());
        return (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange) != 0;
    }
};

TEST_F(OverlaysWin, ReplayBarFromTheKeysAndQuitFromTheMainMenu) {
    run(20);  // frames for the recorder
    move_to(ImVec2(640.0f, 300.0f));
    press("shift+p");
    ASSERT_NE(wait_for("Exit Replay (Shift+P)"), nullptr);
    EXPECT_TRUE(app->replay_mode);
    EXPECT_FALSE(app->replay_playing);
    // From the first recorded frame (the replay stops by itself at the last).
    app->replay_cursor = 0;

    click("Play");
    run(5);
    EXPECT_TRUE(app->replay_playing);
    click("Exit Replay (Shift+P)");
    run(5);
    EXPECT_FALSE(app->replay_mode);
    EXPECT_FALSE(app->replay_playing);

    // Over a cockpit knob the window shows the open hand and holds the
    // toolkit's cursor changes off; away from it, the toolkit's cursor again.
    move_to(ImVec2(640.0f, 300.0f));
    SDL_Cursor* toolkit_cursor = SDL_GetCursor();
    app->hovered_manipulator = ObjCommand{ObjManip{ObjManip::CommandKnob{"rotate_small", "sim/a", "sim/b"}}};
    run(2);
    EXPECT_EQ(app->cockpit_cursor, CockpitCursor::OpenHand);
    EXPECT_NE(SDL_GetCursor(), toolkit_cursor);
    EXPECT_TRUE(holds_toolkit_cursor());
    app->hovered_manipulator.reset();
    run(2);
    EXPECT_FALSE(holds_toolkit_cursor());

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
