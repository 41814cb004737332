// Pilot input in the program's window, worked with xdotool on a copy of the
// demo tree: a Ctrl+click into a slider's text field leaves no Ctrl held for
// the flight and, in flight, the throttle where it was (Ctrl held over the
// 3D view still pulls it back), a click whose press and release come 1 ms
// apart works a HUD button, a key the keyboard reports up leaves the held
// keys once a text field takes the keyboard, and Backspace taps at a few
// frames a second delete one character each. The suite runs alone on the
// display.
#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/app/key_codes.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class InputWin : public test::UiWindowTest {
protected:
    // A click on the HUD's title bar: the "Flight Controls" bar, shown after
    // the HUD, lies over its lower rows until the HUD is brought forward.
    void bring_hud_forward() {
        const UiProbeItem* hud = wait_for("Corvane HUD");
        ASSERT_NE(hud, nullptr);
        move_to(ImVec2(hud->centre().x, hud->min.y + 8.0f));
        xdotool("click 1");
        run(3);
    }
    // xdotool with `args` in the background while every frame takes 0.3 s,
    // so that its events come between the same two frames; then passes at
    // full speed until they have all been handed over.
    void xdotool_during_slow_frames(const std::string& args) {
        const std::filesystem::path done = dir / "xdotool_done";
        std::filesystem::remove(done);
        frame_sleep = 300ms;
        const int status = std::system(fmt::format("(xdotool {}; touch '{}') &", args, done.string()).c_str());
        ASSERT_EQ(status, 0);
        const bool finished = run_until([&] { return std::filesystem::exists(done); });
        frame_sleep = 0ms;
        ASSERT_TRUE(finished);
        run(8);
    }
};

TEST_F(InputWin, CtrlClicksIntoSlidersLeaveNoCtrlHeldAndTheThrottleAlone) {
    open_demo_window(true);
    // Ctrl held over the click: the time slider becomes a text field, which
    // has the keyboard when Ctrl is let go.
    const UiProbeItem* slider = wait_for("Local Time");
    ASSERT_NE(slider, nullptr);
    move_to(slider->centre());
    xdotool("keydown ctrl");
    run(2);
    xdotool("click 1");
    run(3);
    xdotool("keyup ctrl");
    run(3);
    xdotool("type --delay 40 12");
    run(6);
    press("Return");
    EXPECT_FLOAT_EQ(app->flight_model.weather.time_of_day_hours, 12.0f);
    EXPECT_FALSE(app->held_keys.held(kKeyLeftCtrl));

    click("  ▶  START FLIGHT  ");
    ASSERT_TRUE(run_until([&] { return !app->show_launcher; }));
    // F2 held for 2 s by the App's clock (ten frames 0.2 s apart, each
    // stepping the flight by 0.05 s): the throttle rises 0.55 a second of
    // steps, where a stuck Ctrl would hold it down as fast.
    const float before = app->controls.throttle;
    xdotool("keydown F2");
    for (int i = 0; i < 10; ++i) {
        now += 180ms;  // and run's own 20 ms
        run(1);
    }
    xdotool("keyup F2");
    run(3);
    EXPECT_NEAR(app->controls.throttle, before + 0.55f * 0.5f, 0.55f * 0.05f);
    EXPECT_TRUE(app->held_keys.empty());

    // In flight, three Ctrl+clicks on a Systems slider, each typing its
    // value into the field it becomes: Ctrl, held for a quarter of a second
    // each time over the window, leaves the throttle where it was.
    app->show_systems = true;
    app->controls.throttle = 0.72f;
    const UiProbeItem* altitude = wait_for("Target ALT ft");
    ASSERT_NE(altitude, nullptr);
    move_to(altitude->centre());
    for (const char* typed : {"3000", "4500", "6000"}) {
        xdotool("keydown ctrl");
        run(4);
        ASSERT_TRUE(app->held_keys.held(kKeyLeftCtrl));
        xdotool("click 1");
        run(4);
        xdotool("keyup ctrl");
        run(3);
        xdotool(fmt::format("type --delay 40 {}", typed));
        run(6);
        press("Return");
    }
    EXPECT_FLOAT_EQ(app->flight_model.ap_altitude_ft, 6000.0f);
    EXPECT_FLOAT_EQ(app->controls.throttle, 0.72f);

    // Held over the 3D view, Ctrl pulls the throttle back: 0.55 a second for
    // the ten 20 ms frames it is held (and the frames its events take).
    move_to(ImVec2(1100.0f, 700.0f));
    ASSERT_FALSE(ui_holds_modifier_keys(*app)) << "the point is over a window";
    xdotool("keydown ctrl");
    ASSERT_TRUE(run_until([&] { return app->held_keys.held(kKeyLeftCtrl); }));
    run(10);
    xdotool("keyup ctrl");
    ASSERT_TRUE(run_until([&] { return !app->held_keys.held(kKeyLeftCtrl); }));
    EXPECT_LT(app->controls.throttle, 0.72f - 0.55f * 0.2f + 1e-4f);
    EXPECT_GT(app->controls.throttle, 0.3f);
}

TEST_F(InputWin, ClicksOneMillisecondLongWorkAHudButton) {
    open_demo_window(false);
    bring_hud_forward();
    const UiProbeItem* camera = wait_for("Camera (C)");
    ASSERT_NE(camera, nullptr);
    move_to(camera->centre());
    ViewMode expected = next_view_mode(app->view_mode);
    xdotool("mousedown 1 sleep 0.001 mouseup 1");
    run(4);
    EXPECT_EQ(app->view_mode, expected);
    // Two such clicks between the same two frames: two changes.
    expected = next_view_mode(next_view_mode(expected));
    xdotool_during_slow_frames("mousedown 1 sleep 0.001 mouseup 1 sleep 0.08 mousedown 1 sleep 0.001 mouseup 1");
    EXPECT_EQ(app->view_mode, expected);
}

TEST_F(InputWin, TextFieldLetsGoOfKeysUpAndTakesEveryBackspaceTapAtSlowFrames) {
    open_demo_window(false);
    bring_hud_forward();
    // F1 down as far as the program saw (an event the keyboard never had):
    // the keyboard reports it up once the field has the keyboard.
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.state = SDL_PRESSED;
    f1.key.keysym.scancode = SDL_SCANCODE_F1;
    SDL_PushEvent(&f1);
    run(2);
    ASSERT_TRUE(app->held_keys.held(kKeyF1));
    click("##hud_airport_icao");
    run(5);  // the click, the field's first pass, the UI's claim on the keyboard
    EXPECT_FALSE(app->held_keys.held(kKeyF1));

    press("End");
    ASSERT_EQ(app->airport_icao, "KSEA");
    // Three taps 0.1 s apart.
    xdotool_during_slow_frames("key --delay 100 BackSpace BackSpace BackSpace");
    EXPECT_EQ(app->airport_icao, "K");
}

}  // namespace
}  // namespace corvane
