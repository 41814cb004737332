// The local map and the avionics windows drawn offscreen and compared with
// their reference pictures: the map of the demo airport, and the GNS 530,
// the CDU and the PFD each at rest and in a second state.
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
    // Nose 10° up, right wing 20° down, 120 kt, 3,000 ft over the field, heading 045.
    app.flight_model.pitch_deg = 10.0f;
    app.flight_model.roll_deg = 20.0f;
    app.flight_model.heading_deg = 45.0f;
    app.flight_model.velocity = Vec3{43.6f, 0.0f, -43.6f};
    app.flight_model.tas_mps = length(app.flight_model.velocity);  // in calm air
    app.flight_model.position.y = 914.4f;
    test::expect_ui_window_matches(app, "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)", "pfd_window_climb");
}

}  // namespace
}  // namespace corvane
