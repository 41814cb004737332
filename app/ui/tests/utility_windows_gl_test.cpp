// The joystick, weather, airfoil polar, dataref inspector, plug-in admin,
// keyboard reference and logbook windows drawn offscreen, each alone over
// the fixed noon view, compared with reference pictures.
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "corvane/ui/joystick.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// The App every picture starts from: in flight at 1,500 ft, banking a
// little, with a few controls off centre.
App utility_picture_app() {
    // Each test below calls this anew, so what one test changes in its App can't reach another
    // test's picture. A value changed here, though, may alter several reference pictures at once.
    App app = test::flying_ui_test_app();
    app.scene.field_elevation_m = 130.0f;
    FlightModel& fm = app.flight_model;
    // The height counts from the field: 130 m of elevation + 327.2 m = 457.2 m, which is the 1,500
    // ft named above. Changing either number moves the altitude.
    fm.position = Vec3{0.0f, 327.2f, 0.0f};
    fm.ias_kt = 104.5f;
    fm.aoa_deg = 6.5f;
    fm.pitch_deg = 4.25f;
    fm.roll_deg = -12.5f;
    fm.heading_deg = 163.0f;
    fm.mach = 0.162f;
    fm.g_load = 1.02f;
    fm.n1_avg_pct = 78.4f;
    fm.wing_flex_deg = 0.35f;
    fm.skin_temp_c = 11.8f;
    app.controls.yoke_pitch = 0.3f;
    app.controls.yoke_roll = -0.5f;
    app.controls.throttle = 0.72f;
    app.controls.mixture = 1.0f;
    app.controls.prop_lever = 0.85f;
    return app;
}

TEST(InspectorWindowsGl, JoystickAxisAndNullzoneTabs) {
    App app = utility_picture_app();
    // Taken with the tab selection the App starts with, so this picture has to come before the
    // selection is switched below.
    test::expect_ui_window_matches(app, "Joystick & Equipment", "joystick_axis_tab");
    app.joystick_selection = kJoystickNullzoneTab;
    // Set between the two pictures: the axis tab is drawn with the profile's starting values, the
    // nullzone tab with these.
    app.profile.joy_deadzone = 0.12f;
    app.profile.joy_response_curve = 1.2f;
    test::expect_ui_window_matches(app, "Joystick & Equipment", "joystick_nullzone_tab");
}

TEST(InspectorWindowsGl, WeatherAtmosphere) {
    App app = utility_picture_app();
    app.weather_values = {3.5f, 0.9f, 29.38f, 22.0f};
    test::expect_ui_window_matches(app, "Weather & Atmosphere (1:1 ZP11)", "weather_window");
}

TEST(InspectorWindowsGl, AirfoilPolar) {
    App app = utility_picture_app();
    test::expect_ui_window_matches(app, "Airfoil Polar & Blade-Element Inspector (NACA 2412)", "airfoil_window");
}

TEST(InspectorWindowsGl, DatarefInspector) {
    App app = utility_picture_app();
    test::expect_ui_window_matches(app, "DataRef Inspector (4,095 ZPHM DataRefs)", "dataref_viewer_window");
}

TEST(InspectorWindowsGl, PluginAdmin) {
    App app = utility_picture_app();
    // Two names against one, so a swap of the two registry counts would change the picture.
    app.plugin_dataref_names = {"sim/a", "sim/b"};
    app.plugin_command_names = {"sim/c"};
    app.scripts.scripts.resize(1);
    // A number of its own, not derived from the scripts: it can be 3 while the one script above is
    // default-made and empty.
    app.scripts.declared_dataref_count = 3;
    // Three plug-ins with three different statuses. The members go by position: status, platform,
    // displayed name, then two left empty.
    app.plugins = {
        PluginInfo{PluginStatus::Unsupported, "Linux ELF", "lin_x64/corvane_sample.zph", {}, {}},
        PluginInfo{PluginStatus::ArchMismatch, "aarch64", "mac_arm64/corvane_sample.zph", {}, {}},
        PluginInfo{PluginStatus::Compatible, "windows-pe", "win_x64/corvane_sample.zph", {}, {}},
    };
    test::expect_ui_window_matches(app, "Plugin Admin (ZPHM 2.10)", "plugin_admin_window");
}

TEST(InspectorWindowsGl, KeyboardReference) {
    App app = utility_picture_app();
    test::expect_ui_window_matches(app, "Keyboard & Controls Reference (1:1 Zephra)", "keyboard_window");
}

TEST(InspectorWindowsGl, PilotLogbook) {
    App app = utility_picture_app();
    // 5,400 s is 90 minutes, or 1.5 hours. These totals are set apart from the flight state: the
    // 9,500 ft maximum stands beside an aircraft at 1,500 ft.
    app.profile.total_flight_sec = 5400.0;
    app.profile.total_landings = 7;
    app.profile.max_mach = 0.21f;
    app.profile.max_altitude_ft = 9500.0f;
    test::expect_ui_window_matches(app, "Pilot Logbook", "logbook_window");
}

}  // namespace
}  // namespace corvane
