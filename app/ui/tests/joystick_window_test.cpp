// "Joystick & Equipment" through the UI pass: the axis bars from the
// control inputs, the tabs, "Rescan USB", the response plot and "Save
// Calibration" (what it writes, and a folder it may not write to).
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "corvane/config/user_profile.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/joystick.hpp"
#include "one_window_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Tests the joystick window at two levels. The axis bars and the response plot are computed by
// calling their functions directly on hand-made inputs. The other tests build an App showing one
// window, let a UiDriver run passes over it, click widgets by label, and read the outcome from the
// App, the probe or the profile file. Two passes come before the first probe lookup or click. Each
// test makes its own App, so no state carries from one to the next.
constexpr std::string_view kJoystickTitle = "Joystick & Equipment";

TEST(JoystickWindow, AxisBarsShowTheControlInputs) {
    struct Case {
        float stick;  // yoke pitch, roll and heading
        float lever;  // throttle, propeller and mixture
        const char* stick_text;
        const char* lever_text;
    };
    // A stick runs from -1 to 1 and shows as (stick + 1) / 2, so 0 reads 50%; a lever runs from 0
    // to 1 and shows as it is. Out-of-range values stop at the ends: stick -3 gives 0%, lever 7
    // gives 100%. NaN must read 0%. The text is padded to four characters.
    const Case cases[] = {
        {-1.0f, 0.0f, "  0%", "  0%"},
        {0.0f, 0.5f, " 50%", " 50%"},
        {1.0f, 1.0f, "100%", "100%"},
        {-3.0f, 7.0f, "  0%", "100%"},  // clamped
        {NAN, NAN, "  0%", "  0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        ControlInputs controls;
        controls.yoke_pitch = controls.yoke_roll = controls.yoke_heading = c.stick;
        controls.throttle = controls.prop_lever = controls.mixture = c.lever;
        const auto bars = joystick_axis_bars(controls, JoystickHardware{});
        const char* roles[] = {"Pitch", "Roll", "Yaw", "Throttle", "Prop / Collective", "Mixture"};
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].role, roles[i]);
            // The first three roles are the yoke axes, the rest are levers, hence the split at
            // index 3.
            EXPECT_EQ(joystick_bar_text(bars[i].fraction), i < 3 ? c.stick_text : c.lever_text) << roles[i];
        }
    }
    // The hardware throttle, when there is one, stands for the control's.
    ControlInputs controls;
    controls.throttle = 0.2f;
    // Index 3 is the throttle bar; with 0.2 in the controls and 0.9 from the hardware it must read
    // 90%.
    EXPECT_EQ(joystick_bar_text(joystick_axis_bars(controls, JoystickHardware{{}, 0.9f})[3].fraction), " 90%");
}

TEST(JoystickWindow, TheAxisTabListsDevicesAndRolesPadded) {
    App app = test::one_window_app(kJoystickTitle);
    // The ids print as upper-case hex with at least four digits: 0x46d becomes 046D, 0 becomes
    // 0000, and 0x1ABCD keeps all five.
    app.joystick.devices = {{"Stick", 0x46d, 0xc215}, {"Pedals", 0, 0x1ABCD}};
    test::UiDriver ui(app);
    ui.passes(2);
    const std::vector<std::string> texts = ui.probe().texts(kJoystickTitle);
    const std::vector<std::string> expected = {
        "• Stick (VID:046D PID:C215)", "• Pedals (VID:0000 PID:1ABCD)", "Pitch             ", "Roll              ",
        "Yaw               ",          "Throttle          ",            "Prop / Collective ", "Mixture           ",
    };
    EXPECT_EQ(texts, expected);
    for (const char* box : {"Enable USB Joystick / HOTAS", "Reverse Pitch", "Reverse Throttle"})
        EXPECT_NE(ui.probe().find(box, kJoystickTitle), nullptr) << box;
}

TEST(JoystickWindow, TabsSwitchAndBothButtonTabsShowTheSameRows) {
    App app = test::one_window_app(kJoystickTitle);
    test::UiDriver ui(app);
    ui.passes(2);
    ASSERT_EQ(app.joystick_selection, 0u);
    std::vector<std::vector<std::string>> shown;
    for (std::size_t tab = 0; tab < kJoystickTabs.size(); ++tab) {
        ui.click(std::string(kJoystickTabs[tab]), kJoystickTitle);
        // The click changes the selection; this further pass draws the window with it, so the
        // probe's texts belong to the new tab.
        ui.pass();
        EXPECT_EQ(app.joystick_selection, tab);
        EXPECT_EQ(ui.probe().find(std::string(kJoystickTabs[tab]), kJoystickTitle)->on, true);
        shown.push_back(ui.probe().texts(kJoystickTitle));
    }
    // Stops the test before the fixed indices below could run past the end: a heading at 0, then
    // 14 texts from the first button label to the last command.
    ASSERT_EQ(shown[1].size(), 15u);
    EXPECT_EQ(shown[1].front(), "Assign Joystick Buttons to Zephra 10 Commands:");
    EXPECT_EQ(shown[1][1], "BTN 01 (Trigger)  ");
    EXPECT_EQ(shown[1][14], "sim/flight_controls/landing_gear_toggle");
    EXPECT_EQ(shown[2], shown[1]);
    // The key rows scroll in an area of their own: the key help (KeyHelp).
    EXPECT_EQ(shown[3], std::vector<std::string>{"Classic Zephra 10 Keyboard Bindings:"});
    EXPECT_TRUE(shown[4].empty());  // the plot and its two sliders
    EXPECT_NE(ui.probe().find("Center Nullzone", kJoystickTitle), nullptr);
    EXPECT_NE(ui.probe().find("Control Response", kJoystickTitle), nullptr);

    // The tab outlives the window.
    app.show_joystick = false;
    // One pass with the window closed, so that reopening it really follows a frame without it.
    ui.pass();
    app.show_joystick = true;
    ui.passes(2);
    // 4 is the tab the loop clicked last.
    EXPECT_EQ(app.joystick_selection, 4u);
}

TEST(JoystickWindow, RescanChangesNothing) {
    App app = test::one_window_app(kJoystickTitle);
    app.joystick.devices = {{"Stick", 1, 2}};
    app.status_text = "before";
    // Comparing the whole profile as text catches a change to any setting it writes, not just the
    // joystick ones.
    const std::string profile_before = app.profile.to_text();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Rescan USB", kJoystickTitle);
    ASSERT_EQ(app.joystick.devices.size(), 1u);
    EXPECT_EQ(app.joystick.devices[0].device_name, "Stick");
    EXPECT_FALSE(app.joystick.throttle_axis);
    EXPECT_EQ(app.profile.to_text(), profile_before);
    EXPECT_EQ(app.status_text, "before");
    EXPECT_EQ(app.joystick_selection, 0u);
}

TEST(JoystickWindow, TheResponsePlotIsTheDiagonalOrFlatInTheNullZone) {
    // The origin is off zero and differs in x and y, so a plot that ignored it or swapped the axes
    // would fail.
    const ImVec2 min(100.0f, 50.0f);
    const float w = kJoystickPlotSizePt.x, h = kJoystickPlotSizePt.y;
    UserProfile linear;
    linear.joy_deadzone = 0.0f;
    linear.joy_response_curve = 0.0f;
    const auto diagonal = joystick_curve_plot(linear, min);
    ASSERT_EQ(diagonal.size(), 45u);
    // Screen y grows downwards, hence the 1 - ...: a point a quarter of the way across must lie at
    // min.y + 0.75 * h.
    for (const ImVec2& p : diagonal)  // from the bottom-left to the top-right corner
        EXPECT_NEAR((p.x - min.x) / w, 1.0f - (p.y - min.y) / h, 1e-5f);
    EXPECT_EQ(diagonal.front().x, min.x);
    EXPECT_EQ(diagonal.front().y, min.y + h);
    EXPECT_EQ(diagonal.back().x, min.x + w);
    EXPECT_EQ(diagonal.back().y, min.y);

    UserProfile nullzone;
    nullzone.joy_deadzone = 0.2f;
    for (const ImVec2& p : joystick_curve_plot(nullzone, min)) {
        // Turns the plot's x back into a stick position: 0.4 of the width is -0.2 and 0.6 is 0.2,
        // so the flat stretch lies between them.
        const float x = (p.x - min.x) / w * 2.0f - 1.0f;
        if (std::abs(x) <= 0.2f) EXPECT_FLOAT_EQ(p.y, min.y + 0.5f * h) << x;
        else EXPECT_NE(p.y, min.y + 0.5f * h) << x;
    }
}

TEST(JoystickWindow, SaveWritesTheCalibrationAndSaysSo) {
    test::ScratchDir dir;
    App app = test::one_window_app(kJoystickTitle, dir.path);
    // 0.125 and 1.75 are exact in binary and fit in three decimals, so the reloaded floats can be
    // compared with plain equality.
    app.profile.joy_deadzone = 0.125f;
    app.profile.joy_response_curve = 1.75f;
    app.profile.joy_invert_pitch = true;
    app.profile.joy_enabled = false;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Save Calibration", kJoystickTitle);
    EXPECT_EQ(app.status_text, "Saved Joystick calibration to corvane.toml");
    const auto text = read_file_text(app.profile_path, kProfileFileMaxBytes);
    ASSERT_TRUE(text.has_value());
    // The leading newline ties the section header to the start of a line, and the single string
    // also fixes the order of the keys.
    EXPECT_NE(text->find("\n[joystick]\njoy_enabled = false\njoy_deadzone = 0.125\njoy_response_curve = 1.750\n"
                         "joy_invert_pitch = true\njoy_invert_throttle = false\n"),
              std::string::npos)
        << *text;
    const UserProfile back = UserProfile::load(app.profile_path);
    EXPECT_EQ(back.joy_deadzone, 0.125f);
    EXPECT_EQ(back.joy_response_curve, 1.75f);
    EXPECT_TRUE(back.joy_invert_pitch);
    EXPECT_FALSE(back.joy_invert_throttle);
    EXPECT_FALSE(back.joy_enabled);
}

// A folder the program may not write to. Root may write anywhere, so the
// save then runs in a child that has given root up.
TEST(JoystickWindow, AReadOnlyFolderFailsTheSaveAndKeepsTheOldFile) {
    // The first save also keeps a copy of the old file, a later one does not, so the failure is
    // tried on both paths.
    for (const bool first_save : {true, false}) {
        SCOPED_TRACE(first_save ? "first save (keeps a copy)" : "later save");
        test::ScratchDir dir;
        const fs::path folder = dir.mkdir("corvane");
        const std::string old = "# Corvane User Profile\njoy_deadzone = 0.010\n";
        // Must be written while the folder still has its write bit. The scratch folder itself gets
        // 0755 so that the child can still reach the file after giving up root.
        dir.write("corvane/corvane.toml", old);
        ::chmod(dir.path.c_str(), 0755);
        ::chmod(folder.c_str(), 0555);
        // The statement runs in a child process, so its App is lost and only the exit code comes
        // back: 0 for the expected message with the setting kept, 1 otherwise, 3 if root could not
        // be given up. The group goes first, because without root it could no longer be changed.
        // _Exit runs no destructors, so the child does not clear the scratch folder the parent
        // still reads.
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
                App app = test::one_window_app(kJoystickTitle, dir.path);
                app.profile = UserProfile::load(app.profile_path);
                app.profile.file_record.first_save_done = !first_save;
                app.profile.joy_deadzone = 0.2f;
                test::UiDriver ui(app);
                ui.passes(2);
                ui.click("Save Calibration", kJoystickTitle);
                const bool said = app.status_text.starts_with("Failed to save Joystick calibration: ");
                std::_Exit(said && app.profile.joy_deadzone == 0.2f ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        ::chmod(folder.c_str(), 0755);
        // The child had 0.2 in its profile and the file holds 0.010, so even a partial write would
        // show here.
        EXPECT_EQ(dir.read("corvane/corvane.toml"), old);
        EXPECT_FALSE(fs::exists(folder / "corvane.toml.bak"));
    }
}

}  // namespace
}  // namespace corvane
