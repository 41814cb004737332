// The launcher's Joystick and Keys buttons open their windows over the
// launcher before a flight starts: the same windows as in flight, in front
// of the launcher, working, staying in front when the launcher is clicked,
// closing with their close buttons and still open after START FLIGHT.
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/key_bindings.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/joystick.hpp"
#include "launcher_test_support.hpp"

namespace corvane {
namespace {

constexpr std::string_view kButtonsLauncherTitle = "Corvane — Flight Configuration";
constexpr std::string_view kButtonsJoystickTitle = "Joystick & Equipment";
constexpr std::string_view kButtonsKeysTitle = "Keyboard & Controls Reference (1:1 Zephra)";

// Whether the last pass drew the window `title` after the launcher, which
// puts it in front of the launcher.
bool drawn_over_launcher(const UiProbe& probe, std::string_view title) {
    bool launcher_seen = false;
    for (const UiProbeItem& item : probe.items()) {
        if (item.kind != UiProbeKind::Window) continue;
        if (item.label == kButtonsLauncherTitle) launcher_seen = true;
        if (item.label == title) return launcher_seen;
    }
    return false;
}

bool rects_overlap(const UiProbeItem& a, const UiProbeItem& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(LauncherButtons, JoystickAndKeysOpenTheirWindowsOverTheLauncher) {
    App app = test::launcher_app(CORVANE_DEMO_DIR);
    ASSERT_TRUE(app.show_launcher);
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_FALSE(ui.probe().has_window(kButtonsJoystickTitle));
    EXPECT_FALSE(ui.probe().has_window(kButtonsKeysTitle));

    ui.click("Joystick", kButtonsLauncherTitle);
    ui.pass();
    ASSERT_TRUE(ui.probe().has_window(kButtonsJoystickTitle));
    EXPECT_TRUE(drawn_over_launcher(ui.probe(), kButtonsJoystickTitle));
    EXPECT_TRUE(app.show_launcher);

    // Its tabs answer where it lies over the launcher, also after a click
    // into the launcher.
    ASSERT_TRUE(ui.probe().find(kButtonsLauncherTitle) && ui.probe().find("Keys", kButtonsJoystickTitle));
    const UiProbeItem launcher = *ui.probe().find(kButtonsLauncherTitle);
    ASSERT_TRUE(rects_overlap(launcher, *ui.probe().find("Keys", kButtonsJoystickTitle)))
        << "the tab lies over the launcher";
    ui.click("Keys", kButtonsJoystickTitle);
    EXPECT_EQ(app.joystick_selection, kJoystickKeysTab);
    ui.click_at(ImVec2(launcher.max.x - 4.0f, launcher.max.y - 4.0f));  // the launcher's own corner
    ui.click("Axis", kButtonsJoystickTitle);
    EXPECT_EQ(app.joystick_selection, kJoystickAxisTab);
    ui.pass();
    EXPECT_TRUE(drawn_over_launcher(ui.probe(), kButtonsJoystickTitle));

    ui.click("Keys (1:1 ZP)", kButtonsLauncherTitle);
    ui.pass();
    ASSERT_TRUE(ui.probe().has_window(kButtonsKeysTitle));
    EXPECT_TRUE(drawn_over_launcher(ui.probe(), kButtonsKeysTitle));
    EXPECT_NE(ui.probe().find_text(key_help_rows().front().keys), nullptr);
    EXPECT_TRUE(app.show_launcher);

    // The same windows in flight: still open after START FLIGHT.
    ui.click("  ▶  START FLIGHT  ", kButtonsLauncherTitle);
    ui.pass();
    EXPECT_FALSE(app.show_launcher);
    EXPECT_TRUE(ui.probe().has_window(kButtonsJoystickTitle));
    EXPECT_TRUE(ui.probe().has_window(kButtonsKeysTitle));
}

TEST(LauncherButtons, TheWindowsCloseOverTheLauncher) {
    App app = test::launcher_app(CORVANE_DEMO_DIR);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Joystick", kButtonsLauncherTitle);
    ui.click("Keys (1:1 ZP)", kButtonsLauncherTitle);
    ui.pass();
    ASSERT_TRUE(app.show_joystick && app.show_key_reference);
    for (const std::string_view title : {kButtonsJoystickTitle, kButtonsKeysTitle}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(ui.probe().find(title));
        const UiProbeItem window = *ui.probe().find(title);
        // The close button sits at the right end of the title bar.
        const float title_bar_pt = window.inner_min.y - window.min.y;
        ui.click_at(ImVec2(window.max.x - 0.5f * title_bar_pt, window.min.y + 0.5f * title_bar_pt));
        ui.pass();
        EXPECT_FALSE(ui.probe().has_window(title));
    }
    EXPECT_FALSE(app.show_joystick);
    EXPECT_FALSE(app.show_key_reference);
    EXPECT_TRUE(app.show_launcher);
}

}  // namespace
}  // namespace corvane
