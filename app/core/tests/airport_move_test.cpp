// A move to another airport rebuilds everything the airport brings, as a
// start there does: on a copy of the demo tree with EGLL added from a small
// fixture of our own (tests/data/airport_move: an invented layout at the
// field's real position and elevation, invented navaids and fixes).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/airport_surroundings.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/zphm/plugin_host.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAptDat = "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
constexpr std::string_view kNavDat = "Resources/default data/earth_nav.dat";
constexpr std::string_view kFixDat = "Resources/default data/earth_fix.dat";

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void append_file(const fs::path& to, const fs::path& from) {
    std::ofstream(to, std::ios::binary | std::ios::app) << "\n" << read_text(from);
}

// The demo tree with the EGLL fixture: its airport ahead of the demo's
// airports (the first record of a code is the one loaded, whatever else the
// tree holds), its navaids and fixes after the demo's.
fs::path demo_with_egll(const test::ScratchDir& dir) {
    const fs::path root = test::copy_demo(dir);
    const fs::path fixture = fs::path(CORVANE_TEST_DATA_DIR) / "airport_move";
    std::string apt = read_text(root / kAptDat);
    const auto first_airport = apt.find("\n1 ");
    apt.insert(first_airport == std::string::npos ? apt.size() : first_airport + 1,
               read_text(fixture / "egll_apt.dat") + "\n");
    std::ofstream(root / kAptDat, std::ios::binary | std::ios::trunc) << apt;
    append_file(root / kNavDat, fixture / "egll_nav.dat");
    append_file(root / kFixDat, fixture / "egll_fix.dat");
    return root;
}

App started_at(const fs::path& root, std::string_view icao) {
    Cli cli = test::demo_cli(root);
    cli.airport = std::string(icao);
    return test::create_ok(std::move(cli));
}

float horizontal_m(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Everything the airport brings, as text, for comparing two Apps.
std::string airport_world_text(const App& app) {
    std::ostringstream out;
    const SceneWorld& s = app.scene;
    out << "scene " << s.icao << " " << s.origin_lat << " " << s.origin_lon << " " << s.runways.size() << " tiles";
    for (const TileKey& k : s.handled_tiles) out << " " << k.lat << "/" << k.lon;
    out << "\nnavaids";
    for (const Navaid& n : app.navaids) out << " " << n.ident;
    out << "\nfixes";
    for (const Fix& f : app.fixes) out << " " << f.ident;
    out << "\natc " << app.atc.station << " " << app.atc.runway << " " << app.atc.callsign;
    for (const std::string& line : app.atc.log) out << " | " << line;
    out << "\ntraffic " << app.traffic.enabled;
    for (const TrafficAircraft& a : app.traffic.aircraft) {
        out << " " << a.callsign << "@" << a.position.x << "," << a.position.y << "," << a.position.z << "/"
            << a.taxi_path.size() << "/" << a.next_point;
    }
    out << "\nroute " << app.fms_route.active;
    for (const RouteWaypoint& w : app.fms_route.waypoints())
        out << " " << w.ident << "@" << w.latitude << "," << w.longitude << "," << w.altitude_ft;
    out << "\ngps";
    for (const std::string& ident : gns_direct_to_idents(app)) out << " " << ident;
    const FlightModel& fm = app.flight_model;
    out << "\naircraft " << fm.position.x << "," << fm.position.y << "," << fm.position.z << " " << fm.heading_deg
        << " recorded " << fm.recorder.size();
    out << "\nfield " << app.airport_icao << " fallback " << app.scene_is_fallback << " profile "
        << app.profile.last_airport;
    static_cast<void>(plugin_host().with_state([&](const PluginHostState& host) {
        out << "\nplugin host " << host.latitude_deg << "," << host.longitude_deg << " " << host.nav_aids.size();
    }));
    return out.str();
}

class AirportMove : public ::testing::Test {
protected:
    test::ScratchDir dir;
    fs::path root = demo_with_egll(dir);
};

// KSEA to each airport of the table: ATC on the new field's first runway
// under its name, the new region's traffic around the new field with its
// airliner taxiing from the new field's first gate, the route from the new
// field's nearest VOR, the GPS plan led by the new field, the aircraft on the
// new runway; nothing of KSEA's world left.
TEST_F(AirportMove, FromKseaTheNewAirportsWorldOnly) {
    struct Case {
        const char* icao;
        const char* runway;           // the ATC runway
        const char* first_callsign;   // of the circling traffic
        const char* taxiing;          // nullptr: no taxiing airliner
        const char* first_waypoint;   // the nearest VOR
    };
    const App at_ksea = started_at(root, "KSEA");
    std::set<std::string> ksea_only;
    for (const TrafficAircraft& a : at_ksea.traffic.aircraft) ksea_only.insert(a.callsign);
    ASSERT_TRUE(ksea_only.count("ASA204"));

    for (const Case& c : {Case{"KBFI", "14R", "UAL412", "ASA204", "SEA"},
                          Case{"CRVN", "36", "UAL412", nullptr, "SEA"},
                          Case{"EGLL", "09L", "BAW412", "BAW204", "HTR"}}) {
        SCOPED_TRACE(c.icao);
        App app = started_at(root, "KSEA");
        app.flight_model.position = Vec3{500.0f, 300.0f, -900.0f};  // flying
        app.flight_model.recorder.push(app.flight_model.recorder_frame(0.0f, 0.5f));
        ASSERT_TRUE(move_to_airport(app, c.icao)) << app.status_text;
        const SceneWorld& s = app.scene;
        EXPECT_EQ(s.icao, c.icao);

        // ATC: the facility and runway of the new field.
        EXPECT_EQ(app.atc.station, c.icao);
        EXPECT_EQ(app.atc.runway, c.runway);
        ASSERT_EQ(app.atc.log.size(), 1u);
        EXPECT_EQ(app.atc.log.front(), fmt::format("{} ATIS: Runway {} in use, Altimeter 29.92.", c.icao, c.runway));
        app.atc.clearance();
        EXPECT_TRUE(app.atc.log.back().starts_with(std::string(c.icao) + " Delivery: ")) << app.atc.log.back();
        EXPECT_TRUE(app.atc.log.back().ends_with(fmt::format("expect Runway {}.", c.runway)));

        // Traffic: the new region's callsigns, all within the new field's
        // range; the airliner taxiing from the new field's first gate.
        const TrafficCallsigns& region = traffic_callsigns_for(c.icao, s.origin_lat, s.origin_lon);
        EXPECT_EQ(region.circling[0], c.first_callsign);
        ASSERT_EQ(app.traffic.aircraft.size(), c.taxiing ? 7u : 6u);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(app.traffic.aircraft[i].callsign, region.circling[i]);
        const bool other_region = std::string_view(c.first_callsign) != "UAL412";
        for (const TrafficAircraft& a : app.traffic.aircraft) {
            EXPECT_LT(horizontal_m(a.position, Vec3{}), 7000.0f) << a.callsign;
            EXPECT_FALSE(other_region && ksea_only.count(a.callsign)) << a.callsign;
        }
        if (c.taxiing) {
            const TrafficAircraft& taxi = app.traffic.aircraft.back();
            EXPECT_EQ(taxi.callsign, c.taxiing);
            ASSERT_GE(taxi.taxi_path.size(), 2u);
            EXPECT_EQ(taxi.position, taxi.taxi_path.front());
            // From the taxi network's node at the gate to the one at the runway.
            EXPECT_LT(horizontal_m(taxi.taxi_path.front(), s.start_locations.front().position), 250.0f);
            EXPECT_LT(horizontal_m(taxi.taxi_path.back(), s.runways.front().end_1), 250.0f);
        }

        // Route and GPS plan from the new field; navaids and fixes around it.
        ASSERT_FALSE(app.fms_route.waypoints().empty());
        EXPECT_EQ(app.fms_route.waypoints().front().ident, c.first_waypoint);
        EXPECT_EQ(app.fms_route.active, 0u);
        for (const RouteWaypoint& w : app.fms_route.waypoints())
            EXPECT_LT(great_circle(s.origin_lat, s.origin_lon, w.latitude, w.longitude).distance_nm, 30.0f) << w.ident;
        for (const Navaid& n : app.navaids)
            EXPECT_LT(great_circle(s.origin_lat, s.origin_lon, n.lat, n.lon).distance_nm, 30.0f) << n.ident;
        for (const Fix& f : app.fixes)
            EXPECT_LT(great_circle(s.origin_lat, s.origin_lon, f.lat, f.lon).distance_nm, 25.0f) << f.ident;
        EXPECT_EQ(gns_direct_to_idents(app).front(), c.icao);

        // The aircraft on the new runway; the flight at KSEA is not kept.
        const StartPoint start = runway_start_point(s.runways);
        EXPECT_NEAR(app.flight_model.position.x, start.x, 0.01f);
        EXPECT_NEAR(app.flight_model.position.z, start.z, 0.01f);
        EXPECT_TRUE(app.flight_model.recorder.empty());
        EXPECT_EQ(app.airport_icao, c.icao);
    }
}

// A start at an airport, a move anywhere and a move back: the same world as
// a fresh start there. And a move to an airport: the world of a start there
// (the launcher's flight is the `--airport` one).
TEST_F(AirportMove, MovingBackEqualsAFreshStart) {
    const std::string fresh_ksea = airport_world_text(started_at(root, "KSEA"));
    for (const char* via : {"KBFI", "CRVN", "EGLL"}) {
        SCOPED_TRACE(via);
        App app = started_at(root, "KSEA");
        ASSERT_TRUE(move_to_airport(app, via));
        EXPECT_EQ(airport_world_text(app), airport_world_text(started_at(root, via)));
        ASSERT_TRUE(move_to_airport(app, "KSEA"));
        EXPECT_EQ(airport_world_text(app), fresh_ksea);
    }
}

// A route the user loaded, searched or added to stays through a move; the
// traffic switch too.
TEST_F(AirportMove, TheUsersRouteAndSwitchesStay) {
    App app = started_at(root, "KSEA");
    app.fms_route.clear();
    app.fms_route.add(RouteWaypoint{"MINE", 47.0, -122.0, 9000.0f});
    app.route_is_users = true;
    app.traffic.enabled = false;
    ASSERT_TRUE(move_to_airport(app, "EGLL"));
    ASSERT_EQ(app.fms_route.waypoints().size(), 1u);
    EXPECT_EQ(app.fms_route.waypoints().front().ident, "MINE");
    EXPECT_FALSE(app.traffic.enabled);
    EXPECT_EQ(gns_direct_to_idents(app), (std::vector<std::string>{"EGLL", "MINE"}));
    EXPECT_EQ(app.traffic.aircraft.front().callsign, "BAW412");
}

// The default route: the nearest VORs (DMEs, NDBs and repeats skipped) at
// 3,000 and 5,000 ft above the field's elevation rounded down to 1,000 ft.
TEST(AirportRoute, NearestVorsAboveTheField) {
    SceneWorld scene;
    const auto navaid = [](const char* ident, NavaidKind kind) {
        Navaid n;
        n.ident = ident;
        n.kind = kind;
        return n;
    };
    const std::vector<Navaid> navaids{navaid("AA", NavaidKind::Ndb), navaid("BB", NavaidKind::Vor),
                                      navaid("BB", NavaidKind::Dme), navaid("BB", NavaidKind::Vor),
                                      navaid("CC", NavaidKind::Localizer), navaid("DD", NavaidKind::Vor),
                                      navaid("EE", NavaidKind::Vor)};
    struct Case {
        float field_ft;
        float first_ft, second_ft;
    };
    for (const Case& c : {Case{433.0f, 3000.0f, 5000.0f}, Case{1907.0f, 4000.0f, 6000.0f},
                          Case{-12.0f, 3000.0f, 5000.0f}, Case{std::nanf(""), 3000.0f, 5000.0f}}) {
        scene.field_elevation_m = c.field_ft * 0.3048f;
        const FmsRoute route = default_route(scene, navaids);
        ASSERT_EQ(route.waypoints().size(), 2u);
        EXPECT_EQ(route.waypoints()[0].ident, "BB");
        EXPECT_EQ(route.waypoints()[1].ident, "DD");
        EXPECT_EQ(route.waypoints()[0].altitude_ft, c.first_ft) << c.field_ft;
        EXPECT_EQ(route.waypoints()[1].altitude_ft, c.second_ft) << c.field_ft;
        EXPECT_EQ(route.active, 0u);
    }
    EXPECT_TRUE(default_route(scene, {}).waypoints().empty());
}

}  // namespace
}  // namespace corvane
