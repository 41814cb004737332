// The local map and the avionics windows drawn offscreen and compared with
// their reference pictures: the map of the demo airport, and the GNS 530,
// the CDU and the PFD each at rest and in a second state.
#include <cmath>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

TEST(MapAvionicsWindowsGl, LocalMapOfTheDemo) {
    App app = test::demo_ui_test_app();
    test::expect_ui_window_matches(app, "Local Map (IFR Low Enroute / IOS) — {}", "local_map_window");
}

TEST(MapAvionicsWindowsGl, Gns530AtRestAndAfterSwapsAtSpeed) {
    {
        App app = test::demo_ui_test_app();
        test::expect_ui_window_matches(app, "GARMIN GNS 530 — GPS / NAV / COM", "gns530_window_rest");
    }
    App app = test::demo_ui_test_app();
    std::swap(app.gns.com_active_mhz, app.gns.com_standby_mhz);
    app.gns.cdi_gps = false;
    app.flight_model.velocity = Vec3{0.0f, 0.0f, -80.0f};
    test::expect_ui_window_matches(app, "GARMIN GNS 530 — GPS / NAV / COM", "gns530_window_vloc");
}

TEST(MapAvionicsWindowsGl, CduAtStartAndOnTheProgressPage) {
    {
        App app = test::demo_ui_test_app();
        test::expect_ui_window_matches(app, "BOEING 737/747 FMC — CDU", "cdu_window_start");
    }
    App app = test::demo_ui_test_app();
    app.cdu.page = 2;
    app.cdu.append("2L4R");
    test::expect_ui_window_matches(app, "BOEING 737/747 FMC — CDU", "cdu_window_progress");
}

TEST(MapAvionicsWindowsGl, PfdAtRestAndBankedInAClimb) {
    {
        App app = test::demo_ui_test_app();
        test::expect_ui_window_matches(app, "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)", "pfd_window_rest");
    }
    App app = test::demo_ui_test_app();
    // Nose 10° up, 20° of bank, 120 kt, 3,000 ft over the field, heading 045.
    const float pitch = 10.0f * 3.14159265f / 180.0f, roll = 20.0f * 3.14159265f / 180.0f;
    const float yaw = -45.0f * 3.14159265f / 180.0f;
    const Quat q_yaw{0.0f, std::sin(yaw / 2.0f), 0.0f, std::cos(yaw / 2.0f)};
    const Quat q_pitch{std::sin(pitch / 2.0f), 0.0f, 0.0f, std::cos(pitch / 2.0f)};
    const Quat q_roll{0.0f, 0.0f, std::sin(roll / 2.0f), std::cos(roll / 2.0f)};
    app.flight_model.orientation = q_yaw * q_pitch * q_roll;
    app.flight_model.velocity = Vec3{43.6f, 0.0f, -43.6f};
    app.flight_model.position.y = 914.4f;
    test::expect_ui_window_matches(app, "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)", "pfd_window_climb");
}

}  // namespace
}  // namespace corvane
