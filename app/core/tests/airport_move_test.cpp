// A move to another airport rebuilds everything the airport brings, as a
// start there does: on a copy of the demo tree with EGLL added from a small
// fixture of our own (tests/data/airport_move: an invented layout at the
// field's real position and elevation, invented navaids and fixes). A field
// without a land runway is refused at start and on a move
// (tests/data/fields_without_runway, invented fields).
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
#include "corvane/app/scene_assembly.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/panel/panel_gns.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "corvane/testing/panel_text.hpp"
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
    out << "\nstations";
    for (const Navaid& n : app.nav_stations) out << " " << n.ident;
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
    const FlightModel& flight = app.flight_model;
    const PanelRoute panel = build_panel_route(app.fms_route, app.scene, app.nav_stations, flight.position,
                                               aircraft_right(flight.orientation), aircraft_forward(flight.orientation),
                                               {});
    out << "\npanel " << panel.airport.ident << "@" << panel.airport.right_nm << "," << panel.airport.ahead_nm << " from "
        << panel.leg_from << " station " << panel.station;
    for (const RouteFix& fix : panel.fixes) out << " " << fix.ident << "@" << fix.right_nm << "," << fix.ahead_nm;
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

// After a move the cockpit panel names the new airport and the plan from
// it, as the frame hands them over; nothing of Seattle's is left: the demo
// trainer's GNS 530 on its navigation, map, nearest and direct-to pages,
// and its flight-management box.
TEST_F(AirportMove, ThePanelNamesTheNewAirportAndItsPlan) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    const auto first_of = [&](PanelInstrumentKind kind) {
        const auto it = std::find_if(panel->instruments.begin(), panel->instruments.end(),
                                     [&](const PanelInstrument& i) { return i.kind == kind; });
        return it == panel->instruments.end() ? nullptr : &*it;
    };
    const PanelInstrument* gns = first_of(PanelInstrumentKind::GnsUnit);
    const PanelInstrument* fms = first_of(PanelInstrumentKind::FmsCdu);
    ASSERT_TRUE(gns && fms);
    const GnsPalette& c = kGnsPalette;
    struct Case {
        const char* icao;
        const char* first_fix;  // the nearest VOR
        const char* last_fix;
    };
    for (const Case& k : {Case{"KBFI", "SEA", "PAE"}, Case{"EGLL", "HTR", "CVS"}}) {
        SCOPED_TRACE(k.icao);
        App app = started_at(root, "KSEA");
        ASSERT_TRUE(move_to_airport(app, k.icao));
        panel->route = assemble_scene(app, camera_pose(app), 0.0f).route;
        const PanelRoute& route = panel->route;
        ASSERT_FALSE(route.fixes.empty());
        EXPECT_EQ(route.fixes.front().ident, k.first_fix);
        EXPECT_EQ(route.fixes.back().ident, k.last_fix);
        EXPECT_EQ(route.airport.ident, k.icao);

        const auto shows = [&](std::int32_t x, std::int32_t y, const std::string& text, PackedColor ink) {
            return test::panel_shows_text(panel->base, static_cast<std::int32_t>(panel->width),
                                          static_cast<std::int32_t>(panel->height), x, y, text, ink);
        };
        for (const GnsPage page : {GnsPage::Navigation, GnsPage::Map, GnsPage::Nearest, GnsPage::DirectTo}) {
            SCOPED_TRACE(static_cast<int>(page));
            DatarefMap store;
            store.set("corvane/g430n1/active", 1.0f);
            store.set("corvane/g430n1/page", static_cast<float>(page));
            store.set("corvane/g430n1/range_nm", 10.0f);
            repaint_panel(*panel, store);
            const GnsScreenInputs in = gns_unit_inputs(*gns, GnsUnitNumber::One, panel_readings(store), store, route);
            const std::int32_t split = in.x + in.w * 33 / 100, text_x = split + 4;
            switch (page) {
            case GnsPage::Navigation:
                EXPECT_TRUE(shows(text_x, in.y + 4, fmt::format("{}->{}", k.icao, k.first_fix), c.magenta));
                break;
            case GnsPage::Map: {
                // Each fix on the map carries its ident, unless the
                // aircraft's symbol (drawn last, at the centre) covers it.
                const auto centre = gns_map_point(in, 0.0f, 0.0f);
                ASSERT_TRUE(centre);
                int labels = 0;
                for (const RouteFix& fix : route.fixes) {
                    const auto at = gns_map_fix(in, fix);
                    ASSERT_TRUE(at);
                    if (!at->on_map) continue;
                    const auto x = static_cast<std::int32_t>(at->point.x) + 3;
                    const auto y = static_cast<std::int32_t>(at->point.y) - 3;
                    const auto right = static_cast<float>(x + 6 * static_cast<std::int32_t>(fix.ident.size()));
                    if (static_cast<float>(x) <= centre->x + 4.0f && right >= centre->x - 4.0f &&
                        static_cast<float>(y) <= centre->y + 4.0f && static_cast<float>(y + 7) >= centre->y - 5.0f)
                        continue;
                    ++labels;
                    EXPECT_TRUE(shows(x, y, fix.ident, c.white));
                }
                EXPECT_GE(labels, 1);
                break;
            }
            case GnsPage::Nearest: {
                // The airport's bearing from the aircraft and its distance.
                const float d = std::hypot(route.airport.right_nm, route.airport.ahead_nm);
                const float off_nose_deg = std::atan2(route.airport.right_nm, route.airport.ahead_nm) * 57.29578f;
                const long bearing = (std::lround(std::fmod(in.heading_deg + off_nose_deg + 720.0f, 360.0f))) % 360;
                EXPECT_TRUE(shows(text_x, in.y + 16, fmt::format("{:<4} {:03} {:4.1f}NM", k.icao, bearing, d), c.green));
                EXPECT_TRUE(shows(text_x, in.y + 27, std::string(15, ' '), c.white));  // no other airport
                break;
            }
            default:
                EXPECT_TRUE(shows(split + 6, in.y + 17, fmt::format("WPT  {}", k.last_fix), c.dark));
                break;
            }
        }
        // The flight-management box: 0.4 W left and 0.42 H up of its centre.
        const auto& face = fms->layers[0];
        const float w = face ? fms->scale * static_cast<float>(face->width) : 180.0f;
        const float h = face ? fms->scale * static_cast<float>(face->height) : 140.0f;
        EXPECT_TRUE(shows(static_cast<std::int32_t>(fms->x - 0.4f * w) + 4, static_cast<std::int32_t>(fms->y - 0.42f * h) + 15,
                          fmt::format("{} - {}", k.icao, k.last_fix), pack_color(245, 70, 235)));
    }
}

// The demo tree with the fields of tests/data/fields_without_runway after
// its own: a land airport, then a heliport, a seaplane base and a land
// airport with a water runway only, each with a windsock, the first three
// with a start location.
fs::path demo_with_fields_without_runway(const test::ScratchDir& dir) {
    const fs::path root = test::copy_demo(dir);
    append_file(root / kAptDat, fs::path(CORVANE_TEST_DATA_DIR) / "fields_without_runway/apt.dat");
    return root;
}

// A field without a land runway is refused on the command line and on a
// move (the road of the launcher, the HUD, the airport browser, the
// Location menu and a snapshot) as one apt.dat lacks, with the reason: the
// start takes the fallback field, the move changes nothing but the status.
// The field before them loads whole, none of their rows in it.
TEST(AirportWithoutLandRunway, IsRefusedWithItsReasonAndTheFieldBeforeLoadsWhole) {
    test::ScratchDir dir;
    const fs::path root = demo_with_fields_without_runway(dir);
    App app = started_at(root, "CL01");
    ASSERT_EQ(app.scene.icao, "CL01");
    EXPECT_FALSE(app.scene_is_fallback);
    EXPECT_EQ(app.scene.runways.size(), 1u);
    EXPECT_EQ(app.scene.pavements.size(), 1u);
    ASSERT_EQ(app.scene.start_locations.size(), 1u);
    EXPECT_EQ(app.scene.start_locations[0].name, "Ramp 1");
    EXPECT_EQ(app.scene.windsocks.size(), 1u);

    struct Case {
        const char* asked;
        const char* reason;
    };
    const Case cases[] = {
        {"CH01", "CH01 is a heliport: no land runway to start on"},
        {"cs01", "CS01 is a seaplane base: no land runway to start on"},  // named as apt.dat writes it
        {"CW01", "CW01 has no land runway to start on"},
    };
    app.flight_model.position = Vec3{12.0f, 300.0f, -40.0f};
    app.controls.throttle = 0.7f;
    const std::string before = airport_world_text(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const auto moved = move_to_airport(app, c.asked);
        ASSERT_FALSE(moved.has_value());
        EXPECT_EQ(moved.error().kind, ErrorKind::NotFound);
        EXPECT_EQ(app.status_text, fmt::format("Airport error: {}", c.reason));
        EXPECT_EQ(airport_world_text(app), before);
        EXPECT_EQ(app.controls.throttle, 0.7f);
    }
    // Started there (after the moves: a start sets the plug-in host's
    // position, which is the process's).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        test::LogCapture log;
        const App started = started_at(root, c.asked);
        EXPECT_EQ(started.scene.icao, "CRVN");
        EXPECT_TRUE(started.scene_is_fallback);
        EXPECT_TRUE(started.status_text.starts_with(fmt::format("{}; using CRVN (Corvane Test Field) instead. ", c.reason)))
            << started.status_text;
        EXPECT_EQ(log.starting_with("warning|Airport lookup failed"),
                  std::vector<std::string>{
                      fmt::format("warning|Airport lookup failed ({}); using fallback runway", c.reason)});
    }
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
