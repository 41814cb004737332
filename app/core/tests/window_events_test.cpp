// Window events without a window: key bindings, cockpit manipulators and
// cockpit commands, fed as WindowEvents to handle_window_event.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/window_events.hpp"

namespace corvane {
namespace {

class WindowEvents : public ::testing::Test {
protected:
    App app;  // no window, no renderer: the bindings alone
    EventLoopControl loop;

    void press(KeyCode key, bool repeat = false) {
        handle_window_event(app, loop, WindowEvent::key_event(key, true, repeat));
    }
    void release(KeyCode key) { handle_window_event(app, loop, WindowEvent::key_event(key, false)); }
    void tap(KeyCode key) {
        press(key);
        release(key);
    }
    void send(const WindowEvent& e) { handle_window_event(app, loop, e); }

    // Hover a manipulator as the cursor's pick would.
    void hover(ObjManip::Kind kind) { app.hovered_manipulator = ObjCommand{ObjManip{std::move(kind)}}; }
    void click() {
        send(WindowEvent::mouse_button(PointerButton::Left, true));
    }
    void unclick() { send(WindowEvent::mouse_button(PointerButton::Left, false)); }
};

TEST_F(WindowEvents, FlapSpeedbrakeAndParkingBrakeKeys) {
    for (int i = 0; i < 3; ++i) tap(kKey2);
    EXPECT_FLOAT_EQ(app.controls.flap_request, 0.999f);
    tap(kKeyF);
    EXPECT_FLOAT_EQ(app.controls.flap_request, 1.0f);
    app.controls.flap_request = 0.2f;
    tap(kKey1);
    EXPECT_FLOAT_EQ(app.controls.flap_request, 0.0f);

    // Shift+4 changes the view and keeps the speedbrake; 4 alone extends it.
    press(kKeyLeftShift);
    tap(kKey4);
    release(kKeyLeftShift);
    EXPECT_EQ(app.view_mode, ViewMode::Orbit);
    EXPECT_EQ(app.status_text, "View: Circle / Orbit (Shift+4)");
    EXPECT_FLOAT_EQ(app.controls.speedbrake, 0.0f);
    tap(kKey4);
    EXPECT_FLOAT_EQ(app.controls.speedbrake, 0.25f);

    // B from the start value 0.5 releases, then sets 0.8.
    ASSERT_FLOAT_EQ(app.controls.parking_brake, 0.5f);
    tap(kKeyB);
    EXPECT_FLOAT_EQ(app.controls.parking_brake, 0.0f);
    tap(kKeyB);
    EXPECT_FLOAT_EQ(app.controls.parking_brake, 0.8f);
}

TEST_F(WindowEvents, PauseIgnoresRepeatAndKeysStayHeld) {
    press(kKeyP);
    EXPECT_TRUE(app.paused);
    EXPECT_EQ(app.status_text, "Simulation PAUSED (Press P to Resume)");
    press(kKeyP, /*repeat=*/true);
    press(kKeyP, /*repeat=*/true);
    EXPECT_TRUE(app.paused);
    EXPECT_TRUE(app.held_keys.held(kKeyP));
    release(kKeyP);
    EXPECT_FALSE(app.held_keys.held(kKeyP));
    tap(kKeyP);
    EXPECT_FALSE(app.paused);
    EXPECT_EQ(app.status_text, "Simulation Resumed");

    // Shift+P with an empty recorder: replay from cursor 0.
    press(kKeyRightShift);
    tap(kKeyP);
    EXPECT_TRUE(app.replay_mode);
    EXPECT_EQ(app.replay_cursor, 0u);
    EXPECT_FALSE(app.paused);
}

TEST_F(WindowEvents, YokeToggleAndLoopEnders) {
    tap(kKeyY);
    EXPECT_FLOAT_EQ(app.datarefs.get("sim/graphics/view/hide_yoke"), 1.0f);
    EXPECT_EQ(app.status_text, "3D Yoke: Visible (Y)");
    tap(kKeyY);
    EXPECT_EQ(app.status_text, "3D Yoke: Hidden (Y)");

    EXPECT_FALSE(loop.exit_requested);
    tap(kKeyEscape);
    EXPECT_TRUE(loop.exit_requested);
    EventLoopControl other;
    handle_window_event(app, other, WindowEvent::close_requested());
    EXPECT_TRUE(other.exit_requested);
    EXPECT_FALSE(other.failure);
}

TEST_F(WindowEvents, QuickLookStoreSavesOrSaysWhyNot) {
    test::ScratchDir dir;
    app.profile_path = dir / "corvane/corvane.toml";
    app.head_offset = Vec3{0.1f, 0.2f, 0.3f};
    app.head_yaw = 12.0f;
    app.head_pitch = -4.0f;
    press(kKeyLeftCtrl);
    tap(kKeyKeypad1 + 2);  // keypad 3
    release(kKeyLeftCtrl);
    EXPECT_EQ(app.status_text, "Saved 6-DOF Quick-Look #3 to profile");
    EXPECT_EQ(UserProfile::load(app.profile_path).quick_looks[3], (QuickLook{0.1f, 0.2f, 0.3f, 12.0f, -4.0f}));

    // A profile path that can't be written: the failure is told.
    dir.write("blocker", "a file");
    app.profile_path = dir / "blocker/corvane.toml";
    press(kKeyLeftCtrl);
    tap(kKeyKeypad0);
    release(kKeyLeftCtrl);
    EXPECT_TRUE(app.status_text.starts_with("Failed to save Quick-Look #0: ")) << app.status_text;

    // Keypad 5 recalls an empty slot: the cockpit eases to yaw and pitch 0.
    app.profile.quick_looks[5] = QuickLook{};
    app.head_target_yaw = 30.0f;
    tap(kKeyKeypad1 + 4);
    EXPECT_EQ(app.view_mode, ViewMode::Cockpit);
    EXPECT_EQ(app.status_text, "Quick-Look #5");
    EXPECT_FLOAT_EQ(app.head_target_yaw, 0.0f);
    EXPECT_FLOAT_EQ(app.head_target_pitch, 0.0f);
}

TEST_F(WindowEvents, ToggleAndPushManipulators) {
    const std::string ref = "sim/cockpit2/switches/beacon_on";
    struct Case {
        float start, expected;
    };
    for (const Case c : {Case{0.4f, 1.0f}, Case{0.5f, 1.0f}, Case{0.6f, 0.0f}}) {
        app.datarefs.set(ref, c.start);
        hover(ObjManip::Toggle{"hand", ref, 1.0f, 0.0f});
        click();
        EXPECT_FLOAT_EQ(app.datarefs.get(ref), c.expected) << "from " << c.start;
        unclick();
    }
    EXPECT_EQ(app.status_text, "Cockpit: beacon on -> 0.0");

    // Push: down at once, up only at the release, wherever the cursor went.
    const std::string horn = "sim/cockpit2/switches/horn";
    hover(ObjManip::Push{"button", horn, 1.0f, 0.0f});
    click();
    EXPECT_FLOAT_EQ(app.datarefs.get(horn), 1.0f);
    app.hovered_manipulator.reset();
    send(WindowEvent::cursor_moved(500.0f, 500.0f));
    EXPECT_FLOAT_EQ(app.datarefs.get(horn), 1.0f);
    unclick();
    EXPECT_FLOAT_EQ(app.datarefs.get(horn), 0.0f);
    EXPECT_FALSE(app.release_write);
}

TEST_F(WindowEvents, DragAndWheelManipulators) {
    const std::string ref = "sim/cockpit2/engine/actuators/throttle_ratio_all";
    send(WindowEvent::cursor_moved(100.0f, 300.0f));
    hover(ObjManip::DragAxis{"hand", ref, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f});
    click();
    send(WindowEvent::cursor_moved(100.0f, 160.0f));  // 140 px up
    EXPECT_FLOAT_EQ(app.datarefs.get(ref), 1.0f);
    EXPECT_FLOAT_EQ(app.controls.throttle, 1.0f);  // through set_dataref
    send(WindowEvent::cursor_moved(100.0f, 10.0f));
    EXPECT_FLOAT_EQ(app.datarefs.get(ref), 1.0f);
    unclick();
    EXPECT_FALSE(app.held_manipulator);

    // Axis with click step 0: 5 % of its range per wheel step; pixels / 30.
    const std::string knob = "sim/cockpit2/lights/panel_brightness";
    hover(ObjManip::Axis{"rotate", knob, 0.0f, 2.0f, 0.0f, 0.0f});
    send(WindowEvent::wheel_lines(1.0f));
    EXPECT_FLOAT_EQ(app.datarefs.get(knob), 0.1f);
    send(WindowEvent::wheel_pixels(-30.0f));
    EXPECT_FLOAT_EQ(app.datarefs.get(knob), 0.0f);
    send(WindowEvent::wheel_pixels(0.2f));  // below the dead band
    EXPECT_FLOAT_EQ(app.datarefs.get(knob), 0.0f);
}

TEST_F(WindowEvents, ClickedCommands) {
    // A GNS unit command publishes unit 1.
    hover(ObjManip::Command{"button", "sim/GPS/g430n1_zoom_in"});
    click();
    EXPECT_FLOAT_EQ(app.datarefs.get("corvane/g430n1/active"), 1.0f);
    EXPECT_FLOAT_EQ(app.datarefs.get("corvane/g430/range_nm"), app.g430_units[0].range_nm);
    EXPECT_FLOAT_EQ(app.datarefs.get("sim/cockpit2/radios/actuators/com1_frequency_hz"),
                    static_cast<float>(app.g430_units[0].com_active));
    EXPECT_EQ(app.status_text, "Command: g430n1 zoom in");
    unclick();

    // No handler knows it: its dataref toggles to 1, then back.
    const std::string unknown = "corvane/test/unknown_command";
    run_click_command(app, unknown);
    EXPECT_FLOAT_EQ(app.datarefs.get(unknown), 1.0f);
    run_click_command(app, unknown);
    EXPECT_FLOAT_EQ(app.datarefs.get(unknown), 0.0f);

    // Built-in effects of the name; only the first part found acts.
    app.flight_model.gear_retractable = true;
    const bool gear = app.controls.gear_down;
    run_click_command(app, "sim/flight_controls/landing_gear_toggle");
    EXPECT_NE(app.controls.gear_down, gear);
    run_click_command(app, "corvane/test/flaps_down");
    EXPECT_FLOAT_EQ(app.controls.flap_request, 0.25f);
}

// A UI that claims the keyboard and the pointer.
class ClaimingUi final : public WindowUiBridge {
public:
    bool keyboard = true, pointer = true;
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO&) override {}
    void apply_output(ImGuiIO&, CockpitCursor) override {}
    bool wants_keyboard() const override { return keyboard; }
    bool wants_pointer() const override { return pointer; }
};

// An App with a stand-in window and a UI that claims what a test says.
struct ClaimedApp {
    App app;
    EventLoopControl loop;
    ClaimingUi* ui = nullptr;

    ClaimedApp() {
        app.window = std::shared_ptr<SDL_Window>(reinterpret_cast<SDL_Window*>(&app), [](SDL_Window*) {});
        auto claiming = std::make_unique<ClaimingUi>();
        claiming->keyboard = claiming->pointer = false;
        ui = claiming.get();
        app.ui_input = std::move(claiming);
    }
    ~ClaimedApp() {
        app.ui_input.reset();
        app.window.reset();
    }
    ClaimedApp(const ClaimedApp&) = delete;
    ClaimedApp& operator=(const ClaimedApp&) = delete;
    void key(KeyCode key, bool pressed) { handle_window_event(app, loop, WindowEvent::key_event(key, pressed)); }
};

TEST_F(WindowEvents, UiConsumesWhatItClaims) {
    ClaimedApp a;
    a.ui->keyboard = a.ui->pointer = true;
    a.key(kKey2, true);
    a.key(kKey2, false);
    EXPECT_FLOAT_EQ(a.app.controls.flap_request, 0.0f);
    EXPECT_FALSE(a.app.held_keys.held(kKey2));
    handle_window_event(a.app, a.loop, WindowEvent::close_requested());  // never the UI's
    EXPECT_TRUE(a.loop.exit_requested);

    a.ui->keyboard = false;  // the pointer stays claimed
    a.key(kKey2, true);
    a.key(kKey2, false);
    EXPECT_FLOAT_EQ(a.app.controls.flap_request, 0.333f);
    handle_window_event(a.app, a.loop, WindowEvent::mouse_button(PointerButton::Right, true));
    EXPECT_FALSE(a.app.right_button_held);
}

TEST(HeldKeys, ReleaseReachesThemWhenTheUiTookTheKeyboard) {
    // Pressed for the flight, let go in a text field (a Ctrl+click into a
    // number field, a key held while clicking a field): none stays held.
    ClaimedApp a;
    for (const KeyCode key : {kKeyLeftCtrl, kKeyRightShift, kKeyF2, kKeyComma, kKeyW}) {
        a.ui->keyboard = false;
        a.key(key, true);
        ASSERT_TRUE(a.app.held_keys.held(key)) << key;
        a.ui->keyboard = true;
        a.key(key, false);
        EXPECT_TRUE(a.app.held_keys.empty()) << key;
    }
    // With Ctrl let go so, F2 raises the throttle again.
    a.ui->keyboard = false;
    a.key(kKeyF2, true);
    apply_held_key_controls(a.app, 0.05f);
    EXPECT_FLOAT_EQ(a.app.controls.throttle, 0.55f * 0.05f);

    // A press the UI consumes neither binds nor holds.
    a.ui->keyboard = true;
    const bool gear = a.app.controls.gear_down;
    a.key(kKeyG, true);
    EXPECT_EQ(a.app.controls.gear_down, gear);
    EXPECT_FALSE(a.app.held_keys.held(kKeyG));
}

TEST(HeldKeys, ShiftAndCtrlMoveTheThrottleOnlyOverTheView) {
    // Held with the pointer over a window (a Ctrl+click or a Shift+drag on
    // a slider) or with a text field taking the keys, Shift and Ctrl modify
    // what the UI does and leave the throttle where it is; held over the 3D
    // view they move it. They stay held keys all along: Shift+4 still
    // changes the view. Keys that are no modifiers fly wherever the pointer is.
    struct Case {
        const char* what;
        bool pointer, keyboard;
        KeyCode key;
        float throttle_after;  // from 0.5 after one 0.1 s frame
    };
    const Case cases[] = {
        {"Ctrl over the view", false, false, kKeyLeftCtrl, 0.5f - 0.055f},
        {"right Ctrl over the view", false, false, kKeyRightCtrl, 0.5f - 0.055f},
        {"Shift over the view", false, false, kKeyRightShift, 0.5f + 0.055f},
        {"Ctrl over a window", true, false, kKeyLeftCtrl, 0.5f},
        {"right Ctrl over a window", true, false, kKeyRightCtrl, 0.5f},
        {"Shift over a window", true, false, kKeyLeftShift, 0.5f},
        {"Ctrl into a text field", false, true, kKeyRightCtrl, 0.5f},
        {"Shift into a text field", false, true, kKeyRightShift, 0.5f},
        {"F1 over a window", true, false, kKeyF1, 0.5f - 0.055f},
        {"Page Up over a window", true, false, kKeyPageUp, 0.5f + 0.055f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClaimedApp a;
        a.app.controls.throttle = 0.5f;
        a.key(c.key, true);
        a.ui->pointer = c.pointer;
        a.ui->keyboard = c.keyboard;
        ASSERT_TRUE(a.app.held_keys.held(c.key));
        apply_held_key_controls(a.app, 0.1f);
        EXPECT_NEAR(a.app.controls.throttle, c.throttle_after, 1e-6f);
    }

    // Shift held over a window still makes Shift+4 the orbit view.
    ClaimedApp a;
    a.key(kKeyLeftShift, true);
    a.ui->pointer = true;
    a.key(kKey4, true);
    EXPECT_EQ(a.app.view_mode, ViewMode::Orbit);
    EXPECT_EQ(a.app.controls.speedbrake, 0.0f);

    // Without a window there is no UI to hold them: the throttle moves.
    App bare;
    bare.controls.throttle = 0.5f;
    bare.held_keys.press(kKeyLeftCtrl);
    apply_held_key_controls(bare, 0.1f);
    EXPECT_NEAR(bare.controls.throttle, 0.445f, 1e-6f);
}

TEST(HeldKeys, KeyboardStateLetsGoOfKeysItReportsUp) {
    ClaimedApp a;
    for (const KeyCode key : {kKeyLeftCtrl, kKeyF2, kKeyA, kKeyRightShift}) a.key(key, true);
    // Focus lost: the window library reports every key up.
    std::array<std::uint8_t, HeldKeys::kKeyCodes> keyboard{};
    handle_window_event(a.app, a.loop, WindowEvent::keyboard_state(keyboard));
    EXPECT_TRUE(a.app.held_keys.empty());

    // Only keys reported up go; a key down whose press the program never
    // took is not added; codes past a short report are up. The UI's claim
    // on the keyboard changes none of it.
    a.key(kKeyF2, true);
    a.key(kKeyA, true);
    a.key(kKeyRightCtrl, true);
    a.ui->keyboard = true;
    keyboard[kKeyF2] = keyboard[kKeyRightCtrl] = keyboard[kKeyW] = 1;
    handle_window_event(a.app, a.loop,
                        WindowEvent::keyboard_state(std::span<const std::uint8_t>(keyboard).first(kKeyRightCtrl)));
    EXPECT_TRUE(a.app.held_keys.held(kKeyF2));
    EXPECT_FALSE(a.app.held_keys.held(kKeyA));
    EXPECT_FALSE(a.app.held_keys.held(kKeyW));
    EXPECT_FALSE(a.app.held_keys.held(kKeyRightCtrl));
}

}  // namespace
}  // namespace corvane
