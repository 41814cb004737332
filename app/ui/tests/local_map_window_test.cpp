// "Local Map (IFR Low Enroute / IOS)" with its instructor station: the
// map's shape list read directly, and the window driven through the UI pass.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/data_series.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/local_map.hpp"
#include "paint_shapes_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// Tests the map at two levels. Drawing, labels, instructor texts and the placing on final are
// called as plain functions: inputs go in, and shapes, strings or a changed flight model come out.
// Shapes are told apart by kind and exact colour, so a colour changed in the map also changes the
// counts here. The remaining tests build an App that shows only the map, edit its scene or flight
// model, run passes through UiDriver, then type or click by label and read the App. World x runs
// east, y up and z south in metres, while y on the map grows downwards.
const ImVec2 kMapMin(100.0f, 50.0f);
// The rectangle starts at (100, 50) and not at zero, so expected positions have to be taken from
// its own corners, as the check on the SEA label does with the middle height.
const ImVec2 kMapMax(100.0f + kLocalMapWidthPt, 50.0f + kLocalMapHeightPt);

// The runway heads north because end_2 lies at negative z. The finals are measured from end_1, and
// its height of 2 m is added to the glide path height expected of the 3 NM button.
SceneRunway north_runway() {
    SceneRunway rw;
    rw.ident_1 = "36";
    rw.ident_2 = "18";
    rw.end_1 = Vec3{0.0f, 2.0f, 0.0f};
    rw.end_2 = Vec3{0.0f, 2.0f, -3000.0f};
    rw.heading_rad = 0.0f;
    return rw;
}

// ---------------------------------------------------------------------------
// Local map
// ---------------------------------------------------------------------------

TEST(LocalMapWindow, TerrainIsSixteenBySixteenQueriesWhateverTheRange) {
    // The two ranges are the limits the range field is held to, so the number of queries is
    // checked at both ends.
    for (const float range : {2.0f, 30.0f}) {
        int queries = 0;
        float far_east = 0.0f;
        // The terrain callback doubles as the probe: it counts its calls and keeps the greatest x
        // it was asked for, which is the centre of the easternmost column.
        LocalMapInputs in{.terrain = [&](float x, float) { ++queries; far_east = std::max(far_east, x); return 0.0f; },
                          .range_nm = range};
        const PaintShapes shapes = local_map_shapes(kMapMin, kMapMax, in);
        EXPECT_EQ(queries, 256) << range;
        // The last column's centre lies 15.5/16 of the half width east.
        const float radius_m = range * 1852.0f;
        // The range spans 0.48 of the map's height, so the wider half width covers more ground
        // than the range itself. At 2 NM, 3704 m over 175.2 points is 21.14 m a point, and 227.5
        // points make about 4810 m.
        const float half_width_m = radius_m * (kLocalMapWidthPt / 2.0f) / (0.48f * kLocalMapHeightPt);
        // Column 16 has its centre 15.5/16 of the full width from the left edge, so 7.5/16 of the
        // width from the middle, or 15/16 of the half width: about 4509 m at 2 NM.
        EXPECT_NEAR(far_east, half_width_m * 15.0f / 16.0f, radius_m * 1e-4f) << range;
    }
}

TEST(LocalMapWindow, TerrainColoursByHeightAgainstTheAircraft) {
    struct Case {
        float terrain_m, aircraft_y_m;
        UiColor fill;
    };
    // In the first case the terrain is higher than the aircraft and still gets the low colour, so
    // the water line is tested before the height difference. Between 0.5 m and 0.6 m the rule
    // changes over. The last two cases place the aircraft 91.44 m and 304.8 m above the ground,
    // which are 300 ft and 1000 ft.
    const Case cases[] = {
        {0.5f, 0.0f, ui_rgb(16, 48, 86, 90)},                  // at the water line: low colour
        {0.6f, 0.0f, ui_rgb(210, 42, 42, 115)},                // above the aircraft
        {100.0f, 100.0f + 300.0f * 0.3048f, ui_rgb(220, 180, 35, 95)},   // 300 ft below
        {100.0f, 100.0f + 1000.0f * 0.3048f, ui_rgb(28, 128, 62, 75)},   // 1000 ft below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} m under {} m", c.terrain_m, c.aircraft_y_m));
        const LocalMapInputs in{.terrain = [&](float, float) { return c.terrain_m; },
                                .aircraft_position = Vec3{0.0f, c.aircraft_y_m, 0.0f}};
        // The terrain is flat, so all 16 × 16 cells must take the one colour; a single cell
        // coloured otherwise brings the count below 256.
        EXPECT_EQ(test::count_of(local_map_shapes(kMapMin, kMapMax, in), PaintKind::FilledRect, c.fill), 256u);
    }
}

TEST(LocalMapWindow, RunwaysDrawConesBeforeTheirLines) {
    const std::vector<SceneRunway> none;
    // Two runways are needed to see the order. With one, a loop that drew each runway's cone and
    // then its line would pass as well; with two it would put the second cone over the first line.
    const std::vector<SceneRunway> two{north_runway(), north_runway()};
    const UiColor cone = ui_rgb(34, 197, 94, 58);
    const UiColor runway = ui_rgb(200, 210, 220);
    EXPECT_EQ(test::count_of(local_map_shapes(kMapMin, kMapMax, {.runways = none}), PaintKind::FilledPolygon, cone),
              0u);
    EXPECT_EQ(test::count_of(local_map_shapes(kMapMin, kMapMax, {.runways = none}), PaintKind::Line, runway), 0u);

    const PaintShapes shapes = local_map_shapes(kMapMin, kMapMax, {.runways = two});
    EXPECT_EQ(test::count_of(shapes, PaintKind::FilledPolygon, cone), 2u);
    EXPECT_EQ(test::count_of(shapes, PaintKind::Line, runway), 2u);
    const auto last_cone = std::find_if(shapes.rbegin(), shapes.rend(), [&](const PaintShape& s) {
        return s.colour.packed() == cone.packed();
    });
    const auto first_line = std::find_if(shapes.begin(), shapes.end(), [&](const PaintShape& s) {
        return s.colour.packed() == runway.packed();
    });
    // For a reverse iterator, rend() minus it is the forward index plus one. One is therefore
    // added to the line's index too, and the comparison says that the last cone comes before the
    // first runway line.
    EXPECT_LT(shapes.rend() - last_cone, first_line - shapes.begin() + 1);
    // The cone opens to the south of a runway heading north, 8500 m long.
    const PaintShape& c = *std::find_if(shapes.begin(), shapes.end(), [&](const PaintShape& s) {
        return s.colour.packed() == cone.packed();
    });
    // A greater y is lower on the map, thus further south, the side from which a runway heading
    // north is approached.
    EXPECT_GT(c.points[1].y, c.points[0].y);
}

TEST(LocalMapWindow, TrackTakesEveryTwelfthRecorderFrame) {
    struct Case {
        std::size_t frames, points;
    };
    // The count is the number of frames over twelve, rounded up, as frame 0 is taken too: 12
    // frames give frame 0 alone, 13 give frames 0 and 12, and 25 add frame 24.
    for (const Case c : {Case{12, 1}, Case{13, 2}, Case{24, 2}, Case{25, 3}, Case{3600, 300}}) {
        RecorderRing ring;
        for (std::size_t i = 0; i < c.frames; ++i) ring.push(RecorderFrame{});
        const MapProjection map{.min_x = 0.0f, .min_y = 0.0f, .max_x = 10.0f, .max_y = 10.0f};
        EXPECT_EQ(recorder_track_points(ring, kLocalMapTrackStep, map).size(), c.points) << c.frames;
        const PaintShapes shapes = local_map_shapes(kMapMin, kMapMax, {.recorder = &ring});
        // A single point makes no line, so 12 frames give a track point but no polyline.
        EXPECT_EQ(test::count_of(shapes, PaintKind::Polyline, ui_rgb(250, 204, 21)), c.points >= 2 ? 1u : 0u)
            << c.frames;
    }
}

TEST(LocalMapWindow, RouteLineNeedsTwoWaypointsAndEachGetsItsDot) {
    const std::vector<RouteWaypoint> all{{"SEA", 0.0, 0.0}, {"PAE", 0.01, 0.0}, {"KBLI", 0.02, 0.01}};
    const UiColor magenta = ui_rgb(232, 80, 245);
    for (std::size_t n : {0u, 1u, 3u}) {
        FmsRoute route;
        // Takes the first n waypoints, so n must not exceed the three in the list.
        route.set_waypoints({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)});
        const PaintShapes shapes = local_map_shapes(kMapMin, kMapMax, {.route = &route});
        // The line and the dots share one colour and are separated by shape kind alone. With one
        // waypoint there is a dot and a label but no line.
        EXPECT_EQ(test::count_of(shapes, PaintKind::Polyline, magenta), n >= 2 ? 1u : 0u) << n;
        EXPECT_EQ(test::count_of(shapes, PaintKind::FilledCircle, magenta), n) << n;
        EXPECT_EQ(test::count_of(shapes, PaintKind::Text, ui_rgb(245, 160, 255)), n) << n;
    }
}

TEST(LocalMapWindow, ItemsOnTheEdgeAreDrawnOnePointBeyondIsNot) {
    // 2 NM: 1 point is 3704 / 175.2 metres; the right edge is 227.5 points east.
    const float metres_per_point = 2.0f * 1852.0f / (0.48f * kLocalMapHeightPt);
    const float edge_m = (kLocalMapWidthPt / 2.0f) * metres_per_point;
    std::vector<TrafficAircraft> traffic(2);
    traffic[0].callsign = "EDGE";
    // Held back by a millionth, about 5 mm in 4810 m, so that float rounding in the projection
    // cannot push the aircraft over the edge.
    traffic[0].position = Vec3{edge_m * (1.0f - 1e-6f), 0.0f, 0.0f};
    traffic[1].callsign = "BEYOND";
    // One map point further is about 21 m more at this range, well clear of rounding, so the
    // aircraft must be left out altogether.
    traffic[1].position = Vec3{edge_m + metres_per_point, 0.0f, 0.0f};
    const PaintShapes shapes = local_map_shapes(kMapMin, kMapMax, {.range_nm = 2.0f, .traffic = traffic});
    EXPECT_NE(test::text_starting(shapes, "EDGE"), nullptr);
    EXPECT_EQ(test::text_starting(shapes, "BEYOND"), nullptr);
}

TEST(LocalMapWindow, NavaidsFixesAndPilotsInViewOnly) {
    // Origin (47, −122); 0.01° of latitude is 1113 m, inside 2 NM; 1° is not.
    const auto navaid = [](const char* ident, double lat, float mhz) {
        Navaid n;
        n.ident = ident;
        n.lat = lat;
        n.lon = -122.0;
        n.frequency = mhz;
        return n;
    };
    const auto fix = [](const char* ident, double lat) {
        Fix f;
        f.ident = ident;
        f.lat = lat;
        f.lon = -122.0;
        return f;
    };
    const auto pilot = [](const char* callsign, double lon, float altitude_ft) {
        FsdPilot p;
        p.callsign = callsign;
        p.latitude_deg = 47.0;
        p.longitude_deg = lon;
        p.altitude_ft = altitude_ft;
        return p;
    };
    const std::vector<Navaid> navaids{navaid("SEA", 47.01, 116.8f), navaid("FAR", 48.0, 117.0f)};
    const std::vector<Fix> fixes{fix("NEAR", 46.99), fix("AWAY", 46.0)};
    // AAL1 is 0.01° of longitude east of the origin, about 760 m at latitude 47. BAW2 is 2° east,
    // some 150 km, far outside the 2 NM range.
    const std::map<std::string, FsdPilot> pilots{{"AAL1", pilot("AAL1", -121.99, 12345.0f)},
                                                 {"BAW2", pilot("BAW2", -120.0, 5000.0f)}};
    const LocalMapInputs in{.origin_lat = 47.0, .origin_lon = -122.0, .range_nm = 2.0f, .navaids = navaids,
                            .fixes = fixes, .pilots = &pilots};
    const PaintShapes shapes = local_map_shapes(kMapMin, kMapMax, in);
    const PaintShape* sea = test::text_starting(shapes, "SEA ");
    ASSERT_NE(sea, nullptr);
    // The frequency is written with two decimals, so 116.8 reads 116.80.
    EXPECT_EQ(sea->text, "SEA 116.80");
    EXPECT_LT(sea->points[0].y, (kMapMin.y + kMapMax.y) / 2.0f);  // north is up
    EXPECT_NE(test::text_starting(shapes, "NEAR"), nullptr);
    EXPECT_NE(test::text_starting(shapes, "AAL1 FL123"), nullptr);
    for (const char* away : {"FAR", "AWAY", "BAW2"}) EXPECT_EQ(test::text_starting(shapes, away), nullptr) << away;
    // No network client: no pilots.
    LocalMapInputs offline = in;
    offline.pilots = nullptr;
    EXPECT_EQ(test::text_starting(local_map_shapes(kMapMin, kMapMax, offline), "AAL1"), nullptr);
}

TEST(LocalMapWindow, PilotLabelsRoundHalvesAwayAndSaturate) {
    struct Case {
        float altitude_ft;
        const char* label;
    };
    // The altitude is divided by 100 and rounded: 3450 ft is 34.5 and becomes 35, 3449 ft becomes
    // 34, and −50 ft is −0.5 and becomes −1. The sign counts towards the three zero-padded places,
    // hence "-01". Values past the 32-bit integer range stop at its limits, and NaN reads as zero.
    const Case cases[] = {
        {3450.0f, "N1 FL035"}, {3449.0f, "N1 FL034"}, {-50.0f, "N1 FL-01"}, {0.0f, "N1 FL000"},
        {1e30f, "N1 FL2147483647"}, {-1e30f, "N1 FL-2147483648"},
        {test::kNaN, "N1 FL000"},   {test::kInf, "N1 FL2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(pilot_map_label("N1", c.altitude_ft), c.label) << c.altitude_ft;
}

TEST(LocalMapWindow, NonFiniteAircraftStillDrawsFiniteShapes) {
    const std::vector<SceneRunway> runways{north_runway()};
    // 1e30 is finite itself, but its square does not fit in a float, so it reaches overflow inside
    // the calculation where the other three are bad from the start. The range gets the bad value
    // too, which puts the map scale under the same test.
    for (const float bad : {test::kNaN, test::kInf, -test::kInf, 1e30f}) {
        const PaintShapes shapes = local_map_shapes(
            kMapMin, kMapMax,
            {.runways = runways, .aircraft_position = Vec3{bad, bad, bad}, .heading_deg = bad, .range_nm = bad});
        test::expect_finite(shapes);
        EXPECT_FALSE(shapes.empty());
    }
}

TEST(LocalMapWindow, RangeTypedIsHeldToTwoToThirty) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
    test::UiDriver ui(app);
    ui.passes(2);
    struct Case {
        const char* typed;
        float expected;
    };
    // The cases share one App, so each begins with the range the previous one left. "nan" stands
    // first, before another entry has changed the range; moved down the list, its expected 8 might
    // no longer hold.
    for (const Case c : {Case{"nan", 8.0f}, Case{"0", 2.0f}, Case{"1e9", 30.0f}, Case{"inf", 30.0f}, Case{"12.5", 12.5f}}) {
        ui.type_into("##map_range", c.typed);
        EXPECT_EQ(app.map_range_nm, c.expected) << c.typed;
    }
}

// ---------------------------------------------------------------------------
// Instructor station
// ---------------------------------------------------------------------------

TEST(LocalMapWindow, ThreeMileFinalFromTheButton) {
    for (const EngineKind engine : {EngineKind::Piston, EngineKind::Jet}) {
        App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
        // The button's label carries the name of the scene's first runway, so the runway has to be
        // set before the passes for the click to find "RWY 36".
        app.scene.runways = {north_runway()};
        app.aircraft.engine_kind = engine;
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click("✈ 3 NM Final (RWY 36)");
        // The approach speed in m/s depends on the engine kind alone.
        const float v = engine == EngineKind::Jet ? 78.0f : 36.0f;
        const FlightModel& fm = app.flight_model;
        EXPECT_FLOAT_EQ(fm.position.x, 0.0f);
        // A 3° path over 3 NM: 5556 m × tan 3° is 291.18 m, added to the threshold's own height of
        // 2 m.
        EXPECT_FLOAT_EQ(fm.position.y, 2.0f + 291.17764f);
        // Positive z is south, so the aircraft stands 3 NM before the threshold and flies towards
        // negative z.
        EXPECT_FLOAT_EQ(fm.position.z, 5556.0f);
        EXPECT_FLOAT_EQ(fm.velocity.z, -v);
        EXPECT_EQ(fm.velocity.x, 0.0f);
        // The aircraft starts on the glide path but in level flight; no rate of descent is given
        // to it.
        EXPECT_EQ(fm.velocity.y, 0.0f);
        EXPECT_EQ(fm.orientation, (Quat{0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_FALSE(fm.on_ground);
        EXPECT_EQ(app.controls.throttle, 0.45f);
        EXPECT_EQ(app.controls.flap_request, 0.5f);
        EXPECT_TRUE(app.controls.gear_down);

        // The model flies on from there: northwards, still in the air.
        for (int i = 0; i < 30; ++i) app.flight_model.step(1.0f / 60.0f, app.controls, 0.0f, app.datarefs);
        EXPECT_LT(app.flight_model.position.z, 5556.0f);
        EXPECT_FALSE(app.flight_model.on_ground);
        EXPECT_GT(app.flight_model.position.y, 200.0f);
    }
}

TEST(LocalMapWindow, FinalPositionsAlongTheRunwayHeading) {
    SceneWorld world;
    SceneRunway rw;
    rw.end_1 = Vec3{100.0f, 0.0f, 0.0f};
    rw.end_2 = Vec3{3100.0f, 0.0f, 0.0f};  // towards the east
    rw.heading_rad = std::numbers::pi_v<float> / 2.0f;
    world.runways = {rw};
    FlightModel model = FlightModel::create(AcfAircraft{}, {}, {});
    ControlInputs controls;
    // Ten miles are 18520 m, and × tan 3° that gives 970.59 m above a threshold at height zero.
    // The runway heads east, so the start lies west of the threshold, at x = −18420.
    ASSERT_TRUE(place_on_final(model, controls, world, EngineKind::Piston, kFinal10NmDistanceM));
    EXPECT_FLOAT_EQ(model.position.x, 100.0f - 18520.0f);
    EXPECT_NEAR(model.position.y, 970.5921f, 1e-3f);
    EXPECT_FLOAT_EQ(model.velocity.x, 36.0f);
    // Heading turns clockwise seen from above, which is a negative rotation about the upward y
    // axis. A quaternion holds half the angle, so 90° east becomes −π/4.
    EXPECT_NEAR(model.orientation.y, std::sin(-std::numbers::pi_v<float> / 4.0f), 1e-6f);
    EXPECT_NEAR(model.orientation.w, std::cos(-std::numbers::pi_v<float> / 4.0f), 1e-6f);

    // Both ends in one place: straight above the threshold, standing still.
    world.runways[0].end_2 = world.runways[0].end_1;
    // heading_rad still says east here, yet the aircraft is not moved west. The direction
    // therefore comes from the two runway ends, and with no distance between them both the offset
    // and the jet's 78 m/s fall to zero instead of dividing by zero.
    ASSERT_TRUE(place_on_final(model, controls, world, EngineKind::Jet, kFinal3NmDistanceM));
    EXPECT_EQ(model.position.x, 100.0f);
    EXPECT_EQ(model.velocity.x, 0.0f);
}

TEST(LocalMapWindow, TenMileFinalSetsTheApproachStateOfAParkedAircraft) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
    app.scene.runways = {north_runway()};
    // Starting from rest, the −36 m/s checked below can only come from the button.
    app.flight_model.velocity = Vec3{};
    app.controls.parking_brake = 0.8f;  // set, as at the gate
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("✈ 10 NM Final (RWY 36)");
    EXPECT_FLOAT_EQ(app.flight_model.position.z, 18520.0f);
    EXPECT_FLOAT_EQ(app.flight_model.velocity.z, -36.0f);
    EXPECT_EQ(app.controls.throttle, 0.45f);
    EXPECT_TRUE(app.controls.gear_down);
    EXPECT_EQ(app.controls.parking_brake, 0.0f);  // released in flight
}

TEST(LocalMapWindow, WithoutRunwaysBothButtonsDoNothing) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
    app.scene.runways.clear();
    const Vec3 before = app.flight_model.position;
    const float throttle = app.controls.throttle;
    test::UiDriver ui(app);
    ui.passes(2);
    // The buttons stay in the window without a runway and say so in their labels; a click must
    // leave position and throttle exactly as they were.
    ui.click("✈ 3 NM Final (no runway)");
    ui.click("✈ 10 NM Final (no runway)");
    EXPECT_EQ(app.flight_model.position, before);
    EXPECT_EQ(app.controls.throttle, throttle);
}

// The airport lines and the finals' runway follow the scene: its
// elevation, its first runway with that runway's course, and the
// localizer's frequency only where the navaids hold one for that runway.
TEST(LocalMapWindow, InstructorLinesNameTheScenesFirstRunway) {
    const auto localizer = [](std::string name, float mhz) {
        Navaid n;
        n.ident = "IXXX";
        n.name = std::move(name);
        n.frequency = mhz;
        n.kind = NavaidKind::Localizer;
        return n;
    };
    const auto runway = [](std::string ident, float heading_deg) {
        SceneRunway rw;
        rw.ident_1 = std::move(ident);
        rw.heading_rad = heading_deg * kRadiansPerDegree;
        return rw;
    };
    // Differs from the KSEA 16L localizer only in its kind and frequency.
    Navaid vor = localizer("KSEA 16L ILS-cat-I", 116.8f);
    vor.kind = NavaidKind::Vor;
    struct Case {
        const char* icao;
        float elevation_m;
        std::vector<SceneRunway> runways;
        std::vector<Navaid> navaids;
        InstructorLines lines;
    };
    // In the KSEA case the localizer of 16C is listed before that of 16L, so the match has to go
    // by the runway's name and not by the order of the list. Heights are rounded to whole feet:
    // 131.98 m is 433 ft. A heading of −0.2° is 359.8° and reads 360, not 000. Without runways the
    // course is dashes, even where a localizer exists.
    const Case cases[] = {
        {"KSEA", 131.98f, {runway("16L", 161.6f), runway("16C", 161.6f)},
         {localizer("KSEA 16C ILS-cat-I", 111.1f), localizer("KSEA 16L ILS-cat-I", 110.3f)},
         {"APT:  KSEA (433 ft)", "ILS:  16L 110.30 MHz", "CRS:  162°  GS 3.0°", "ILS 16L"}},
        {"EGLL", 25.0f, {runway("09L", 89.7f)}, {localizer("KSEA 16L ILS-cat-I", 110.3f)},
         {"APT:  EGLL (82 ft)", "RWY:  09L", "CRS:  090°  GS 3.0°", "RWY 09L"}},
        // Another airport's localizer for a runway of the same name, and a
        // VOR that names the runway, are not the runway's localizer.
        {"KBFI", 6.4f, {runway("16L", -0.2f)}, {localizer("KSEA 16L ILS-cat-I", 110.3f), vor},
         {"APT:  KBFI (21 ft)", "RWY:  16L", "CRS:  360°  GS 3.0°", "RWY 16L"}},
        {"XNON", 0.0f, {}, {localizer("XNON 09 LOC", 109.5f)},
         {"APT:  XNON (0 ft)", "RWY:  none", "CRS:  ---  GS 3.0°", "no runway"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icao);
        SceneWorld world;
        world.icao = c.icao;
        world.field_elevation_m = c.elevation_m;
        world.runways = c.runways;
        const InstructorLines lines = instructor_lines(world, c.navaids);
        EXPECT_EQ(lines.airport, c.lines.airport);
        EXPECT_EQ(lines.approach, c.lines.approach);
        EXPECT_EQ(lines.course, c.lines.course);
        EXPECT_EQ(lines.final_runway, c.lines.final_runway);
    }
}

// At the demo's Renton, whose nav data holds no localizer, the window names
// its first runway and its buttons say so.
TEST(LocalMapWindow, AnAirportWithoutALocalizerNamesItsRunway) {
    App app = test::show_only(test::demo_ui_test_app(), &App::show_map);
    move_to_airport(app, "KRNT");
    ASSERT_EQ(app.scene.icao, "KRNT");
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.probe().find_text("APT:  KRNT (32 ft)"), nullptr);
    EXPECT_NE(ui.probe().find_text("RWY:  16"), nullptr);
    // An empty string means that no text with this beginning was drawn: the RWY line replaces the
    // ILS line and does not join it.
    EXPECT_EQ(ui.text_starting_with("ILS:"), "");
    ui.click("✈ 3 NM Final (RWY 16)");
    EXPECT_FALSE(app.flight_model.on_ground);
}

TEST(LocalMapWindow, InstructorIasIsTheIndicatedAirspeed) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
    // The horizontal part alone is 40 m/s, so a window that showed ground speed would print a
    // different figure.
    app.flight_model.velocity = Vec3{0.0f, -30.0f, 40.0f};  // 50 m/s, much of it vertical
    test::UiDriver ui(app);
    ui.passes(2);
    const FlightSnapshot snapshot = take_flight_snapshot(app.flight_model);
    EXPECT_EQ(ui.text_starting_with("IAS:"), fmt::format("IAS:  {:5.1f} kt", snapshot.ias_kt));
}

}  // namespace
}  // namespace corvane
