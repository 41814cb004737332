// The launcher in the program's window, worked by the pointer and the
// keyboard through xdotool (Xvfb in the tests), on a copy of the demo tree:
// the program starts with the launcher; an unknown ICAO is reported and the
// airport stays; "KBFI" typed and loaded moves the scene there; START FLIGHT
// closes the launcher into the cockpit view with the aircraft on KBFI's
// first runway. The suite runs alone on the display.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/camera.hpp"
#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

class LauncherWin : public test::UiWindowTest {
protected:
    void SetUp() override { open_demo_window(true); }

    // `icao` typed into the emptied ICAO field, then "Load ICAO". The field
    // is emptied while it is not being edited: a ctrl+a select-all from
    // xdotool could reach the field as a typed "a" on a busy machine.
    void load_icao(std::string_view icao) {
        app->airport_icao.clear();
        run(2);
        click("##launcher_icao");
        run(3);
        xdotool(fmt::format("type --delay 40 {}", icao));
        ASSERT_TRUE(run_until([&] { return app->airport_icao == icao; })) << "field: " << app->airport_icao;
        click("Load ICAO");
    }
};

TEST_F(LauncherWin, LoadAnAirportByItsCodeAndStartTheFlight) {
    ASSERT_TRUE(app->show_launcher);
    ASSERT_EQ(app->scene.icao, "KSEA");

    load_icao("QQQQ");
    ASSERT_TRUE(run_until([&] { return app->status_text.starts_with("Airport error"); })) << app->status_text;
    EXPECT_EQ(app->status_text, "Airport error: airport 'QQQQ' not found in apt.dat");
    EXPECT_EQ(app->scene.icao, "KSEA");

    load_icao("KBFI");
    ASSERT_TRUE(run_until([&] { return app->scene.icao == "KBFI"; })) << app->status_text;
    EXPECT_TRUE(app->show_launcher);

    click("  ▶  START FLIGHT  ");
    ASSERT_TRUE(run_until([&] { return !app->show_launcher; }));
    EXPECT_EQ(app->view_mode, ViewMode::Cockpit);
    const StartPoint start = runway_start_point(app->scene.runways);
    EXPECT_NEAR(app->flight_model.position.x, start.x, 2.0f);
    EXPECT_NEAR(app->flight_model.position.z, start.z, 2.0f);
}

}  // namespace
}  // namespace corvane
