// The moves a user makes from the windows, each ending as a start at that
// airport would: the launcher's airport and START FLIGHT, a situation
// snapshot of another airport.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/presentation.hpp"
#include "corvane/config/situation.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/menus.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStartFlightLabel = "  ▶  START FLIGHT  ";

// App::create over the demo tree (only read) at `icao`, the launcher open.
App demo_at(std::string_view icao) { return test::created_ui_test_app(CORVANE_DEMO_DIR, true, icao); }

// What the airport brings, as text, for comparing two Apps.
std::string world_of_airport(const App& app) {
    std::ostringstream out;
    out << app.scene.icao << " atc " << app.atc.station << " " << app.atc.runway << " traffic";
    for (const TrafficAircraft& a : app.traffic.aircraft)
        out << " " << a.callsign << "@" << a.position.x << "," << a.position.z << "/" << a.taxi_path.size();
    out << " route";
    for (const RouteWaypoint& w : app.fms_route.waypoints()) out << " " << w.ident;
    out << " navaids";
    for (const Navaid& n : app.navaids) out << " " << n.ident;
    out << " fixes " << app.fixes.size() << " aircraft " << app.flight_model.position.x << ","
        << app.flight_model.position.z << " field " << app.airport_icao;
    return out.str();
}

// KBFI typed into the launcher and loaded (the frame applies the request),
// then START FLIGHT: the flight of `--airport KBFI`.
TEST(AirportMove, TheLaunchersFlightIsTheChosenAirportsFlight) {
    App app = demo_at("KSEA");
    ASSERT_TRUE(app.show_launcher);
    app.airport_icao.clear();  // the field emptied by the user
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("##launcher_icao");
    ui.type("KBFI");
    ui.pass();
    apply_ui_requests(app, ui.click("Load ICAO"));
    ui.passes(2);
    ui.click(kStartFlightLabel);
    EXPECT_FALSE(app.show_launcher);
    EXPECT_EQ(world_of_airport(app), world_of_airport(demo_at("KBFI")));
    EXPECT_EQ(app.atc.station, "KBFI");
}

// A snapshot of another airport moves the flight there and puts the
// aircraft where the snapshot has it (its own airport's local frame); one of
// an airport the tree lacks changes nothing but the status.
TEST(AirportMove, ASituationOfAnotherAirportMovesThere) {
    test::ScratchDir dir;
    App app = demo_at("KSEA");
    app.profile_path = dir / "corvane/corvane.toml";
    const auto load = [&](std::string_view icao) {
        Situation s;
        s.airport_icao = std::string(icao);
        s.pos_x = 120.0f;
        s.pos_y = 300.0f;
        s.pos_z = -450.0f;
        ASSERT_TRUE(s.save(situation_path(app)));
        load_situation(app);
    };
    load("ZZZZ");
    EXPECT_EQ(app.status_text, "Load .sit failed: airport 'ZZZZ' not found in apt.dat");
    EXPECT_EQ(app.scene.icao, "KSEA");

    load("KBFI");
    EXPECT_EQ(app.status_text, "Loaded Situation (KBFI)");
    EXPECT_EQ(app.scene.icao, "KBFI");
    EXPECT_EQ(app.atc.station, "KBFI");
    EXPECT_EQ(app.flight_model.position, (Vec3{120.0f, 300.0f, -450.0f}));
    App fresh = demo_at("KBFI");
    fresh.flight_model.position = app.flight_model.position;
    EXPECT_EQ(world_of_airport(app), world_of_airport(fresh));
}

}  // namespace
}  // namespace corvane
