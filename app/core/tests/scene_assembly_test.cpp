// Scene assembly without a GPU: the overlay line steps, traffic placements,
// sound triggers, cockpit map data and the flight events of the frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/fake_audio_output.hpp"
#include "corvane/testing/vec3_near.hpp"

namespace corvane {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

constexpr test::Vec3Near expect_scene_near{1e-3f};

// ---------------------------------------------------------------------------
// Overlay lines
// ---------------------------------------------------------------------------

TEST(RainCurtain, LineCountByPrecipitation) {
    struct Case {
        float precipitation;
        std::size_t lines;
    };
    const Case cases[] = {{0.0f, 0},   {0.05f, 0},   {0.0501f, 7},
                          {0.5f, 70},  {1.0f, 140},  {3.0f, 140},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 140}};
    for (const Case& c : cases) {
        std::vector<DebugLine> lines;
        push_rain_curtain(lines, {}, c.precipitation, 0.0f);
        EXPECT_EQ(lines.size(), c.lines) << c.precipitation;
    }
}

TEST(RainCurtain, StreaksAroundTheEyeWrapTheirHeight) {
    const Vec3 eye{100.0f, 50.0f, -30.0f};
    std::vector<DebugLine> lines;
    push_rain_curtain(lines, eye, 0.1f, -5.0f);
    ASSERT_EQ(lines.size(), 14u);
    // i = 0: a = 0, b = fmod(43, 28) = 15, h = fmod(−5, 24) + 24 = 19.
    expect_scene_near(lines[0].start, eye + Vec3{0.0f, 12.0f - 19.0f, 15.0f});
    expect_scene_near(lines[0].end, lines[0].start + Vec3{0.18f, -1.65f, 0.12f});
    EXPECT_EQ(lines[0].color, (Rgba{0.76f, 0.84f, 0.94f, 0.72f}));
    for (const DebugLine& l : lines) {
        EXPECT_LT(std::fabs(l.start.x - eye.x), 28.0f);
        EXPECT_LT(std::fabs(l.start.z - eye.z), 28.0f);
        EXPECT_LE(l.start.y, eye.y + 12.0f);
        EXPECT_GT(l.start.y, eye.y + 12.0f - 24.0f);
    }
}

TEST(CloudOutlines, CoverCountAndHeights) {
    WeatherState clear;
    clear.visibility_m = 40000.0f;
    clear.precipitation = 0.0f;
    std::vector<DebugLine> none;
    push_cloud_outlines(none, {}, clear, 0.0f);
    EXPECT_TRUE(none.empty());

    // No visibility: full cover, 36 clouds of six lines from 650 m up, and
    // never closer than 180 m above a high eye.
    WeatherState murk = clear;
    murk.visibility_m = 0.0f;
    for (const float eye_y : {0.0f, 3000.0f}) {
        std::vector<DebugLine> lines;
        push_cloud_outlines(lines, {0.0f, eye_y, 0.0f}, murk, 0.0f);
        ASSERT_EQ(lines.size(), 216u) << eye_y;
        const float lowest = std::min_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                                 return a.start.y < b.start.y;
                             })->start.y;
        EXPECT_FLOAT_EQ(lowest, std::max(650.0f, eye_y + 180.0f)) << eye_y;
    }

    // Half cover (visibility 20 km): trunc(0.5 × 26 + 10) = 23 clouds.
    WeatherState half = clear;
    half.visibility_m = 20000.0f;
    std::vector<DebugLine> lines;
    push_cloud_outlines(lines, {}, half, 0.0f);
    EXPECT_EQ(lines.size(), 23u * 6u);
}

TEST(CloudOutlines, ShapeColourAndDrift) {
    WeatherState w;
    w.visibility_m = 0.0f;
    w.wind_from_deg = 90.0f;
    w.wind_speed_mps = 10.0f;
    const Vec3 eye{500.0f, 0.0f, -200.0f};

    w.time_of_day_hours = 12.0f;
    std::vector<DebugLine> still;
    push_cloud_outlines(still, eye, w, 0.0f);
    // Cloud 0: radius 900 m straight east of the eye, half size 220 m, three
    // levels 26 m apart shrinking to 0.78 and 0.56.
    expect_scene_near(still[0].start, {eye.x + 900.0f - 220.0f, 650.0f, eye.z});
    expect_scene_near(still[0].end, {eye.x + 900.0f + 220.0f, 650.0f, eye.z});
    expect_scene_near(still[1].start, {eye.x + 900.0f, 650.0f, eye.z - 0.7f * 220.0f});
    EXPECT_NEAR(still[2].end.x - still[2].start.x, 2.0f * 0.78f * 220.0f, 1e-3f);
    EXPECT_FLOAT_EQ(still[2].start.y, 676.0f);
    EXPECT_NEAR(still[4].end.x - still[4].start.x, 2.0f * 0.56f * 220.0f, 1e-3f);
    EXPECT_FLOAT_EQ(still[4].start.y, 702.0f);
    EXPECT_EQ(still[0].color, (Rgba{0.92f, 0.94f, 0.98f, 0.72f}));

    // A wind from the east moves the clouds west as the propeller turns:
    // dx = −2 sin(90°) × 10 × (100 × 0.01) = −20.
    std::vector<DebugLine> drifted;
    push_cloud_outlines(drifted, eye, w, 100.0f);
    EXPECT_NEAR(drifted[0].start.x - still[0].start.x, -20.0f, 1e-3f);
    EXPECT_NEAR(drifted[0].start.z - still[0].start.z, 0.0f, 1e-3f);

    struct Case {
        float hour;
        Rgba color;
    };
    for (const Case c : {Case{6.5f, {0.95f, 0.68f, 0.48f, 0.65f}}, Case{3.0f, {0.16f, 0.20f, 0.28f, 0.55f}},
                         Case{std::numeric_limits<float>::quiet_NaN(), {0.16f, 0.20f, 0.28f, 0.55f}}}) {
        w.time_of_day_hours = c.hour;
        std::vector<DebugLine> lines;
        push_cloud_outlines(lines, eye, w, 0.0f);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].color, c.color) << c.hour;
    }
}

FlightModel airborne_model(std::uint64_t engines) {
    FlightModel m;
    m.on_ground = false;
    m.position = {0.0f, 9000.0f, 0.0f};  // high: the trail grows
    m.engine_count = engines;
    return m;
}

TEST(WingtipTrail, SpacingGrowthAndFade) {
    for (const auto& [engines, apart] : {std::pair{1u, 5.45f}, std::pair{2u, 5.45f}, std::pair{4u, 28.0f}}) {
        std::vector<TrailSample> trail;
        advance_wingtip_trail(trail, airborne_model(engines));
        ASSERT_EQ(trail.size(), 1u);
        EXPECT_NEAR(length(trail[0].right - trail[0].left), apart, 1e-4f) << engines;
        expect_scene_near(trail[0].left, {-apart / 2.0f, 9000.0f, 2.5f});
    }

    // At most 90 samples, the oldest going first; two lines per step.
    FlightModel m = airborne_model(1);
    std::vector<TrailSample> trail;
    for (int i = 0; i < 100; ++i) {
        m.position.z = -static_cast<float>(i);
        advance_wingtip_trail(trail, m);
    }
    ASSERT_EQ(trail.size(), 90u);
    EXPECT_FLOAT_EQ(trail.front().left.z, -10.0f + 2.5f);
    std::vector<DebugLine> lines;
    push_wingtip_trail(lines, trail);
    EXPECT_EQ(lines.size(), 2u * 89u);
    EXPECT_EQ(lines[0].start, trail[0].left);
    EXPECT_EQ(lines[1].end, trail[1].right);

    // Low and unloaded, or on the ground, the trail shrinks by one a frame;
    // a high g load or angle of attack grows it again at low level.
    FlightModel low = m;
    low.position.y = 500.0f;
    advance_wingtip_trail(trail, low);
    EXPECT_EQ(trail.size(), 89u);
    low.on_ground = true;
    advance_wingtip_trail(trail, low);
    EXPECT_EQ(trail.size(), 88u);
    low.on_ground = false;
    low.g_load = 2.5f;
    advance_wingtip_trail(trail, low);
    EXPECT_EQ(trail.size(), 89u);
    low.g_load = 1.0f;
    low.aoa_deg = 11.0f;
    advance_wingtip_trail(trail, low);
    EXPECT_EQ(trail.size(), 90u);

    std::vector<TrailSample> empty;
    advance_wingtip_trail(empty, FlightModel{});  // on the ground: nothing to drop
    EXPECT_TRUE(empty.empty());
}

// ---------------------------------------------------------------------------
// Traffic placements
// ---------------------------------------------------------------------------

TEST(TrafficPlacements, GroupsTintsAndSizes) {
    AiTraffic ai;
    ASSERT_FALSE(ai.aircraft.empty());
    ai.aircraft[0].kind = 0;
    std::vector<TrafficPlacement> out;
    push_ai_traffic_placements(out, ai);
    ASSERT_EQ(out.size(), ai.aircraft.size());
    EXPECT_FALSE(out[0].large);
    EXPECT_EQ(out[1].large, ai.aircraft[1].kind == 1);
    EXPECT_EQ(out[0].position, ai.aircraft[0].position);
    EXPECT_EQ(out[0].tint, (Rgba{0.14f, 0.44f, 0.82f, 1.0f}));

    std::map<std::string, PeerState> peers;
    peers["B"].position = {1.0f, 2.0f, 3.0f};
    peers["A"].orientation = {0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<TrafficPlacement> peer_out;
    push_peer_placements(peer_out, peers);
    ASSERT_EQ(peer_out.size(), 2u);
    EXPECT_EQ(peer_out[0].rotation, (Quat{0.0f, 0.0f, 1.0f, 0.0f}));  // map order: A first
    EXPECT_EQ(peer_out[1].position, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(peer_out[0].large);
    EXPECT_EQ(peer_out[0].tint, (Rgba{0.22f, 0.78f, 1.0f, 1.0f}));

    // A plug-in object heading east, level: its nose points +x.
    PluginObjectInstance obj;
    obj.x_m = 5.0f;
    obj.heading_deg = 90.0f;
    std::vector<TrafficPlacement> obj_out;
    push_plugin_placements(obj_out, std::span(&obj, 1));
    ASSERT_EQ(obj_out.size(), 1u);
    expect_scene_near(rotate(obj_out[0].rotation, {0.0f, 0.0f, -1.0f}), {1.0f, 0.0f, 0.0f}, 1e-5f);
    EXPECT_TRUE(obj_out[0].large);
    EXPECT_EQ(obj_out[0].tint, (Rgba{0.96f, 0.62f, 0.16f, 1.0f}));
}

TEST(TrafficPlacements, OnlinePilotsWithinRangeOfTheAircraft) {
    SceneWorld scene;
    scene.origin_lat = 47.449;
    scene.origin_lon = -122.309;
    scene.origin_elevation_m = 100.0f;
    // Longitude of a point x metres east of the origin.
    const double metres_per_deg_lon =
        std::cos(scene.origin_lat * std::numbers::pi / 180.0) * 6378137.0 * std::numbers::pi / 180.0;
    const auto pilot_at = [&](double x_m, float alt_ft) {
        FsdPilot p;
        p.latitude_deg = scene.origin_lat;
        p.longitude_deg = scene.origin_lon + x_m / metres_per_deg_lon;
        p.altitude_ft = alt_ft;
        return p;
    };
    // The aircraft is 60 km east of the origin: range is measured from it.
    const Vec3 aircraft{60000.0f, 0.0f, 0.0f};
    std::map<std::string, FsdPilot> pilots;
    pilots["A_NEAR_AIRCRAFT"] = pilot_at(100000.0, 1000.0f);   // 40 km from the aircraft, 100 km from the origin
    pilots["B_AT_ORIGIN"] = pilot_at(0.0, 328.084f);           // 60 km away
    pilots["C_BEHIND_ORIGIN"] = pilot_at(-20000.0, 1000.0f);   // 80 km away, 20 km from the origin
    pilots["D_ABOVE"] = pilot_at(60000.0, 250000.0f);          // 76 km straight up

    std::vector<TrafficPlacement> out;
    push_online_pilot_placements(out, pilots, scene, aircraft);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].position.x, 100000.0f, 0.5f);
    EXPECT_NEAR(out[0].position.y, 1000.0f * 0.3048f - 100.0f, 1e-3f);
    EXPECT_NEAR(out[1].position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(out[1].position.y, 0.0f, 1e-3f);
    EXPECT_TRUE(out[0].large);
    EXPECT_EQ(out[0].tint, (Rgba{0.16f, 0.72f, 0.94f, 1.0f}));

    // Reported attitude: heading 90, pitch 10 up, bank 20 right.
    FsdPilot turning = pilot_at(60000.0, 0.0f);
    turning.heading_deg = 90.0f;
    turning.pitch_deg = 10.0f;
    turning.bank_deg = 20.0f;
    std::map<std::string, FsdPilot> one{{"E", turning}};
    std::vector<TrafficPlacement> att;
    push_online_pilot_placements(att, one, scene, aircraft);
    ASSERT_EQ(att.size(), 1u);
    const Vec3 nose = rotate(att[0].rotation, {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(nose.x, std::cos(10.0f * kPi / 180.0f), 1e-5f);
    EXPECT_NEAR(nose.y, std::sin(10.0f * kPi / 180.0f), 1e-5f);
    const Vec3 right_wing = rotate(att[0].rotation, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(right_wing.y, -std::sin(20.0f * kPi / 180.0f) * std::cos(10.0f * kPi / 180.0f), 1e-5f);  // right wing down
}

// ---------------------------------------------------------------------------
// Sound triggers and the cockpit map
// ---------------------------------------------------------------------------

TEST(SoundTriggerStep, DemoFlapLeverFiresOnceOnAChange) {
    auto set = load_snd(std::filesystem::path(CORVANE_DEMO_DIR) /
                        "Aircraft/General Aviation/Cessna 172SP/fmod/Cessna_172SP.snd");
    ASSERT_TRUE(set);
    const std::string flap = "sim/cockpit2/controls/flap_handle_deploy_ratio";
    DatarefMap d;
    d.set(flap, 0.0f);
    PreviousValues prev;
    std::uint64_t fired = 0;

    // The first frame has no previous values: every change counts 0.
    d.set(flap, 0.5f);
    EXPECT_FALSE(fire_sound_triggers(*set, d, prev, fired));
    EXPECT_EQ(fired, 0u);
    EXPECT_FLOAT_EQ(prev.at(flap), 0.5f);
    // The lever moves: the trigger fires in that frame only.
    d.set(flap, 0.75f);
    EXPECT_TRUE(fire_sound_triggers(*set, d, prev, fired));
    EXPECT_EQ(fired, 1u);
    EXPECT_FALSE(fire_sound_triggers(*set, d, prev, fired));
    EXPECT_EQ(fired, 1u);
}

TEST(SoundTriggerStep, SkipsUnnamedAndEmptyTriggersAndSaturates) {
    DatarefCondition always;
    always.dataref = "x";
    always.op = ConditionOp::Less;
    always.threshold = 1.0f;
    SoundSet set;
    set.triggers.resize(3);
    set.triggers[0].start_conditions = {always};  // no event name
    set.triggers[1].event_name = "/empty";        // no conditions
    set.triggers[2].event_name = "/always";
    set.triggers[2].start_conditions = {always};
    DatarefMap d;
    PreviousValues prev;
    std::uint64_t fired = std::numeric_limits<std::uint64_t>::max() - 1;
    EXPECT_TRUE(fire_sound_triggers(set, d, prev, fired));
    EXPECT_TRUE(fire_sound_triggers(set, d, prev, fired));
    EXPECT_EQ(fired, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(prev.size(), 1u);  // only the counted trigger records its dataref
}

TEST(PanelRouteStep, FixesAndTargetsAroundTheAircraft) {
    SceneWorld scene;
    scene.icao = "KSEA";
    scene.origin_lat = 47.0;
    scene.origin_lon = -122.0;
    const double m_per_deg_lat = 6378137.0 * std::numbers::pi / 180.0;
    FmsRoute plan;
    plan.set_waypoints({
        {"NORTH", 47.0 + 1852.0 / m_per_deg_lat, -122.0, 3000.0f},
        {"HERE", 47.0, -122.0, 0.0f},
    });
    Navaid ndb, vor;
    ndb.ident = "NB";
    vor.ident = "VR";
    vor.kind = NavaidKind::Vor;
    const std::vector<Navaid> navaids{ndb, vor};
    // Heading east: right is south (+z), forward is east (+x).
    const Quat east = quat_about_y(-kPi / 2.0f);
    const Vec3 p{-1852.0f, 300.0f, 0.0f};  // 1 nm west of the airport
    const TrafficPlacement traffic{Quat{}, {}, {0.0f, 300.0f + 30.48f * 25.0f, 0.0f}, true};
    const auto build = [&](const FmsRoute& route) {
        return build_panel_route(route, scene, navaids, p, aircraft_right(east), aircraft_forward(east),
                                 std::span(&traffic, 1));
    };
    const PanelRoute route = build(plan);
    ASSERT_EQ(route.fixes.size(), 2u);
    EXPECT_EQ(route.fixes[0].ident, "NORTH");
    EXPECT_NEAR(route.fixes[0].right_nm, -1.0f, 1e-4f);  // north is on the left
    EXPECT_NEAR(route.fixes[0].ahead_nm, 1.0f, 1e-4f);
    ASSERT_EQ(route.traffic.size(), 1u);
    EXPECT_NEAR(route.traffic[0].ahead_nm, 1.0f, 1e-5f);
    EXPECT_EQ(route.traffic[0].rel_alt_hundreds_ft, 25);
    EXPECT_FLOAT_EQ(route.range_nm, 20.0f);
    // The airport 1 nm ahead, the leg from it, the nearest VOR.
    EXPECT_EQ(route.airport.ident, "KSEA");
    EXPECT_NEAR(route.airport.right_nm, 0.0f, 1e-5f);
    EXPECT_NEAR(route.airport.ahead_nm, 1.0f, 1e-5f);
    EXPECT_EQ(route.leg_from, "KSEA");
    EXPECT_EQ(route.station, "VR");

    // Flying to the second waypoint: the plan from it, the leg from the first.
    plan.active = 1;
    const PanelRoute onwards = build(plan);
    ASSERT_EQ(onwards.fixes.size(), 1u);
    EXPECT_EQ(onwards.fixes[0].ident, "HERE");
    EXPECT_EQ(onwards.leg_from, "NORTH");

    // No plan, no airport, no VOR: nothing named.
    const PanelRoute bare = build_panel_route(FmsRoute{}, SceneWorld{}, {}, p, aircraft_right(east),
                                              aircraft_forward(east), {});
    EXPECT_TRUE(bare.fixes.empty());
    EXPECT_TRUE(bare.airport.ident.empty() && bare.leg_from.empty() && bare.station.empty());
}

// A plan of 60,000 waypoints: the panel gets the active one and the next
// ones up to its bound, the destination last.
TEST(PanelRouteStep, ALongPlanIsBoundedAndEndsAtItsDestination) {
    SceneWorld scene;
    scene.origin_lat = 47.0;
    scene.origin_lon = -122.0;
    FmsRoute plan;
    for (int i = 0; i < 60000; ++i)
        plan.add({fmt::format("W{}", i), 47.0 + 1e-5 * i, -122.0, 3000.0f});
    plan.active = 100;
    const PanelRoute route = build_panel_route(plan, scene, {}, Vec3{}, aircraft_right(Quat{}),
                                               aircraft_forward(Quat{}), {});
    ASSERT_EQ(route.fixes.size(), kPanelRouteMaxFixes);
    EXPECT_EQ(route.fixes.front().ident, "W100");
    EXPECT_EQ(route.fixes[kPanelRouteMaxFixes - 2].ident, fmt::format("W{}", 100 + kPanelRouteMaxFixes - 2));
    EXPECT_EQ(route.fixes.back().ident, "W59999");
    EXPECT_EQ(route.leg_from, "W99");
    // Exactly the bound left: all of it.
    plan.active = 60000 - kPanelRouteMaxFixes;
    const PanelRoute tail = build_panel_route(plan, scene, {}, Vec3{}, aircraft_right(Quat{}),
                                              aircraft_forward(Quat{}), {});
    ASSERT_EQ(tail.fixes.size(), kPanelRouteMaxFixes);
    EXPECT_EQ(tail.fixes[kPanelRouteMaxFixes - 2].ident, "W59998");
}

// ---------------------------------------------------------------------------
// Flight events
// ---------------------------------------------------------------------------

TEST(GroundServices, OnlyOnTheGroundWithAServiceActive) {
    FlightModel m;
    ControlInputs c;
    EXPECT_FALSE(ground_service_state(m, c));
    c.canopy = 0.05f;
    EXPECT_FALSE(ground_service_state(m, c));
    c.canopy = 0.06f;
    auto door = ground_service_state(m, c);
    ASSERT_TRUE(door);
    EXPECT_FLOAT_EQ(door->fuel_truck, 0.06f);
    EXPECT_FALSE(door->pushback_tug);
    c.canopy = 0.0f;
    m.pushback = 255;
    m.ground_power = true;
    m.position = {1.0f, 2.0f, 3.0f};
    auto tug = ground_service_state(m, c);
    ASSERT_TRUE(tug);
    EXPECT_TRUE(tug->pushback_tug);
    EXPECT_TRUE(tug->ground_power);
    EXPECT_EQ(tug->position, m.position);
    m.on_ground = false;
    EXPECT_FALSE(ground_service_state(m, c));
}

TEST(LandingGrade, BandsAndRounding) {
    struct Case {
        float vs_fpm;
        const char* text;
    };
    const Case cases[] = {
        {-109.9f, "BUTTER LANDING! (-110 fpm)"},  // graded on the value, shown rounded
        {-110.0f, "SMOOTH LANDING (-110 fpm)"},
        {50.0f, "BUTTER LANDING! (+50 fpm)"},
        {-239.9f, "SMOOTH LANDING (-240 fpm)"},
        {-240.0f, "FIRM LANDING (-240 fpm)"},
        {-419.0f, "FIRM LANDING (-419 fpm)"},
        {-420.0f, "HARD LANDING! (-420 fpm)"},
        {-1500.0f, "HARD LANDING! (-1500 fpm)"},
    };
    for (const Case& c : cases) EXPECT_EQ(landing_grade(c.vs_fpm), c.text) << c.vs_fpm;
}

TEST(Gpws, CalloutsSinkRateAndGround) {
    struct Case {
        float prev_ft, agl_ft, vs_fpm;
        bool on_ground;
        const char* alert;
        std::vector<std::string> log;
        int tones;
    };
    const Case cases[] = {
        {600.0f, 450.0f, -1000.0f, false, "FIVE HUNDRED", {"GPWS Callout: FIVE HUNDRED"}, 1},
        {600.0f, 40.0f, -1000.0f, false, "FIFTY — RETARD",
         {"GPWS Callout: FIVE HUNDRED", "GPWS Callout: MINIMUMS", "GPWS Callout: ONE HUNDRED",
          "GPWS Callout: FIFTY — RETARD"},
         4},
        {500.0f, 499.0f, -100.0f, false, "FIVE HUNDRED", {"GPWS Callout: FIVE HUNDRED"}, 1},  // threshold ≤ previous
        {499.0f, 300.0f, -1000.0f, false, "old", {}, 0},                                       // nothing crossed
        {600.0f, 400.0f, -2000.0f, false, "PULL UP! SINK RATE", {}, 1},                        // sink rate only
        {600.0f, 520.0f, -2000.0f, false, "old", {}, 0},                                       // above 500 ft
        {600.0f, 0.0f, -1000.0f, true, "", {}, 0},                                             // ground clears
    };
    for (const Case& c : cases) {
        std::string alert = "old";  // raised a frame before
        float hold_s = kAlertHoldS;
        std::vector<std::string> log;
        float prev = c.prev_ft;
        EXPECT_EQ(update_gpws(alert, hold_s, log, prev, c.agl_ft, c.vs_fpm, c.on_ground, 0.05f), c.tones) << c.agl_ft;
        EXPECT_EQ(alert, c.alert) << c.agl_ft;
        EXPECT_EQ(log, c.log) << c.agl_ft;
        EXPECT_FLOAT_EQ(prev, c.agl_ft);
    }

    // Thresholds crossed during a sink-rate frame are not called out later.
    std::string alert;
    float hold_s = 0.0f;
    std::vector<std::string> log;
    float prev = 600.0f;
    update_gpws(alert, hold_s, log, prev, 400.0f, -2000.0f, false, 0.05f);
    EXPECT_EQ(update_gpws(alert, hold_s, log, prev, 300.0f, -1000.0f, false, 0.05f), 0);
    EXPECT_TRUE(log.empty());
}

// A silent App at rest, with an audio engine over the recording output.
struct EventsFixture {
    test::FakeLog audio_log;  // outlives the engine
    App app;
    std::vector<Particle> particles;
    AppClock::time_point clock{std::chrono::seconds(100)};

    EventsFixture() {
        app.now = [this] { return clock; };
        app.audio = AudioEngine::create_with(test::fake_output(audio_log), false, [this] { return clock; });
        app.flight_model.gear_depth = 1.2f;
    }
    void air(float y_m) {
        app.flight_model.on_ground = false;
        app.flight_model.position.y = y_m;
    }
    void ground(float vs_fpm) {
        app.flight_model.on_ground = true;
        app.flight_model.position.y = 1.2f;
        app.flight_model.vs_fpm = 0.0f;  // the hard floor's, after the contact
        app.flight_model.touchdown_vs_fpm = vs_fpm;
    }
    void frame(float dt_s = 0.05f) {
        clock += std::chrono::seconds(1);  // past every tone's gap
        record_flight_events(app, particles, dt_s);
    }
};

TEST(FlightEvents, FirstTouchdownChirpsSmokesAndCountsWithItsBanner) {
    EventsFixture f;
    f.frame();  // on the ground from the start: no landing
    EXPECT_EQ(f.app.profile.total_landings, 0u);
    EXPECT_FALSE(f.app.landing_banner);

    f.air(3.0f);
    f.frame();
    f.ground(-300.0f);
    f.frame();
    EXPECT_EQ(f.app.profile.total_landings, 1u);
    ASSERT_TRUE(f.app.landing_banner);
    EXPECT_EQ(f.app.landing_banner->text, "FIRM LANDING (-300 fpm)");
    EXPECT_EQ(f.app.landing_banner->set_at, f.clock);
    ASSERT_EQ(f.particles.size(), 8u);  // tyre smoke under the wheels
    EXPECT_NEAR(f.particles[0].position.y, 0.25f + 0.05f * f.particles[0].velocity.y, 1e-4f);
    EXPECT_EQ(f.audio_log.one_shots.size(), 1u);  // the chirp
    EXPECT_TRUE(f.app.was_on_ground);
}

// Flights of touchdowns, spells in the air and on the ground, frame by frame
// at 20 Hz: a bounce belongs to the landing it follows (its tyres chirp and
// smoke again, but it counts nothing and keeps the first touchdown's
// grade); a touchdown after a climb above 50 ft, or after a placement on
// the ground, is a landing of its own.
TEST(FlightEvents, ALandingIsCountedOnceAndGradedByItsFirstTouchdown) {
    enum class Step { Fly, Touch, Roll, Placed };
    struct Event {
        Step step;
        float value = 0.0f;     // seconds for Fly and Roll, ft/min for Touch
        float height_m = 0.0f;  // Fly: the CG above its standing height
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::uint32_t landings;
        const char* banner;
        std::size_t banner_touch;  // the touchdown (counted from 0) the banner was set at
        std::size_t chirps;
    };
    using enum Step;
    const Case cases[] = {
        {"a firm landing with a bounce",
         {{Fly, 60.0f, 300.0f}, {Touch, -300.0f}, {Fly, 1.0f, 0.3f}, {Touch, -90.0f}, {Roll, 20.0f}},
         1, "FIRM LANDING (-300 fpm)", 0, 2},
        {"a hard landing, a 10 s balloon to 7 m and two bounces",
         {{Fly, 60.0f, 300.0f}, {Touch, -860.0f}, {Fly, 10.0f, 7.0f}, {Touch, -590.0f}, {Fly, 2.5f, 0.5f},
          {Touch, -160.0f}, {Fly, 0.05f, 0.01f}, {Touch, -30.0f}},
         1, "HARD LANDING! (-860 fpm)", 0, 4},
        {"contact lost for a frame late in the roll-out",
         {{Fly, 60.0f, 300.0f}, {Touch, -150.0f}, {Roll, 30.0f}, {Fly, 0.05f, 0.02f}, {Touch, -20.0f}},
         1, "SMOOTH LANDING (-150 fpm)", 0, 2},
        {"a touch-and-go and a circuit",
         {{Fly, 60.0f, 300.0f}, {Touch, -150.0f}, {Roll, 10.0f}, {Fly, 180.0f, 300.0f}, {Touch, -90.0f}},
         2, "BUTTER LANDING! (-90 fpm)", 1, 2},
        {"a go-around after a touch, climbing through 50 ft",
         {{Fly, 60.0f, 300.0f}, {Touch, -300.0f}, {Fly, 20.0f, 15.3f}, {Touch, -100.0f}},
         2, "BUTTER LANDING! (-100 fpm)", 1, 2},
        {"placed on the runway, lifted off and set down",
         {{Placed}, {Fly, 1.0f, 1.0f}, {Touch, -200.0f}},
         1, "SMOOTH LANDING (-200 fpm)", 0, 1},
        {"a bounce, a reset to the runway and a hop",
         {{Fly, 60.0f, 300.0f}, {Touch, -300.0f}, {Fly, 0.5f, 0.5f}, {Placed}, {Fly, 1.0f, 1.0f}, {Touch, -100.0f}},
         2, "BUTTER LANDING! (-100 fpm)", 1, 2},
        {"a landing, a reset on the roll-out and a hop",
         {{Fly, 60.0f, 300.0f}, {Touch, -300.0f}, {Roll, 5.0f}, {Placed}, {Fly, 1.0f, 1.0f}, {Touch, -100.0f}},
         2, "BUTTER LANDING! (-100 fpm)", 1, 2},
    };
    constexpr float kFrameS = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventsFixture f;
        FlightModel& m = f.app.flight_model;
        std::vector<AppClock::time_point> touched_at;
        for (const Event& e : c.events) {
            switch (e.step) {
            case Fly:
                // The call-outs' tones would count with the chirps: the
                // previous frame's height starts above them all.
                f.app.previous_agl_ft = 0.0f;
                f.air(m.rest_height_m + e.height_m);
                for (float t = 0.0f; t < e.value - 1e-3f; t += kFrameS) f.frame(kFrameS);
                break;
            case Touch:
                f.ground(e.value);
                f.frame(kFrameS);
                touched_at.push_back(f.clock);
                m.touchdown_vs_fpm.reset();  // the next step clears it
                break;
            case Roll:
                for (float t = 0.0f; t < e.value - 1e-3f; t += kFrameS) f.frame(kFrameS);
                break;
            case Placed:
                reset_to_runway(f.app);  // the R key
                f.frame(kFrameS);
                break;
            }
        }
        EXPECT_EQ(f.app.profile.total_landings, c.landings);
        ASSERT_TRUE(f.app.landing_banner);
        EXPECT_EQ(f.app.landing_banner->text, c.banner);
        ASSERT_LT(c.banner_touch, touched_at.size());
        EXPECT_EQ(f.app.landing_banner->set_at, touched_at[c.banner_touch]);
        EXPECT_EQ(f.audio_log.one_shots.size(), c.chirps);
    }
}

// Touchdowns flown by the model at 124 kt, the gear a hair above the runway:
// the grade reads the vertical speed before the gear met the ground, though
// the hard floor stops even a crash within the step. A reset onto the runway
// while airborne is no landing.
TEST(FlightEvents, TouchdownsFlownIntoTheRunwayAndAReset) {
    struct Case {
        float vs_fpm;  // NaN: the runway reset
        const char* banner;
    };
    const Case cases[] = {
        {-100.0f, "BUTTER LANDING! (-100 fpm)"},
        {-300.0f, "FIRM LANDING (-300 fpm)"},
        {-700.0f, "HARD LANDING! (-700 fpm)"},
        {-12500.0f, "HARD LANDING! (-12500 fpm)"},
        {std::numeric_limits<float>::quiet_NaN(), nullptr},
    };
    for (const Case& c : cases) {
        EventsFixture f;
        FlightModel& m = f.app.flight_model;
        DatarefMap store;
        m.place_on_ground({}, 0.0f, 0.0f);
        m.position.y = 60.0f;
        m.on_ground = false;
        f.frame();  // airborne
        if (std::isnan(c.vs_fpm)) {
            m.place_on_ground({}, 0.0f, 0.0f);  // what the R key does
        } else {
            float lowest = 0.0f;
            for (const GearLeg& g : m.gear_legs) lowest = std::min(lowest, g.contact.y);
            m.position.y = -lowest - 0.001f;
            m.velocity = {0.0f, c.vs_fpm / 196.8504f, -64.0f};
        }
        m.step(1.0f / 60.0f, ControlInputs{}, 0.0f, store);
        ASSERT_TRUE(m.on_ground) << c.vs_fpm;
        if (c.vs_fpm < -1000.0f) {
            EXPECT_GT(m.vs_fpm, -1000.0f);  // the floor has stopped the crash
        }
        f.frame();
        if (!c.banner) {
            EXPECT_FALSE(f.app.landing_banner);
            EXPECT_EQ(f.app.profile.total_landings, 0u);
            EXPECT_TRUE(f.particles.empty());
            continue;
        }
        ASSERT_TRUE(f.app.landing_banner) << c.vs_fpm;
        EXPECT_EQ(f.app.landing_banner->text, c.banner);
        EXPECT_EQ(f.app.profile.total_landings, 1u);
    }
}

TEST(FlightEvents, LogbookGrowsByFrameTime) {
    EventsFixture f;
    f.app.scene.field_elevation_m = 100.0f;
    f.air(1000.0f);
    f.app.flight_model.mach = 0.3f;
    f.frame(0.05f);
    f.frame(0.01f);
    EXPECT_NEAR(f.app.profile.total_flight_sec, 0.06f, 1e-6f);
    EXPECT_FLOAT_EQ(f.app.profile.max_mach, 0.3f);
    EXPECT_NEAR(f.app.profile.max_altitude_ft, 1100.0f / 0.3048f, 0.01f);

    // A Mach number that is not a number leaves the maximum; the ground adds no time.
    f.app.flight_model.mach = std::numeric_limits<float>::quiet_NaN();
    f.frame(0.05f);
    EXPECT_FLOAT_EQ(f.app.profile.max_mach, 0.3f);
    f.ground(-50.0f);
    const double before = f.app.profile.total_flight_sec;
    f.frame(0.05f);
    EXPECT_EQ(f.app.profile.total_flight_sec, before);
}

TEST(FlightEvents, LongLogbooksStillCountEveryFrame) {
    // A minute at 60 frames a second on top of 10 h, 73 h and 146 h: a
    // float total counted 56 s, 112 s and nothing.
    for (const double start_s : {36000.0, 262800.0, 525600.0}) {
        SCOPED_TRACE(start_s);
        EventsFixture f;
        f.air(1000.0f);
        f.app.profile.total_flight_sec = start_s;
        for (int i = 0; i < 3600; ++i) record_flight_events(f.app, f.particles, 1.0f / 60.0f);
        EXPECT_NEAR(f.app.profile.total_flight_sec - start_s, 60.0, 1e-3);
    }
}

TEST(FlightEvents, ContrailVapourAndStall) {
    EventsFixture f;
    FlightModel& m = f.app.flight_model;
    m.span_m = 10.0f;
    f.air(9000.0f);
    m.oat_c = -40.0f;
    f.frame();
    ASSERT_EQ(f.particles.size(), 1u);  // contrail puff 4 m aft, 0.5 m below
    expect_scene_near(f.particles[0].position, {0.0f, 8999.5f, 4.0f});
    EXPECT_FLOAT_EQ(f.particles[0].life, 5.5f);

    m.oat_c = -20.0f;
    m.aoa_deg = 15.0f;
    m.ias_kt = 60.0f;
    f.particles.clear();
    const std::size_t tones = f.audio_log.one_shots.size();
    f.frame();
    ASSERT_EQ(f.particles.size(), 2u);  // vapour at both wingtips, 0.48 span out
    EXPECT_FLOAT_EQ(f.particles[0].position.x, -4.8f);
    EXPECT_FLOAT_EQ(f.particles[1].position.x, 4.8f);
    EXPECT_EQ(f.audio_log.one_shots.size(), tones + 1);  // stall warning
}

// The stall tone sounds past the model's own warning angle (here 11°, about
// the trainer's: 2° before its wing lifts most), airborne above 25 kt; never
// on the water, which counts as the ground for the whole logbook.
TEST(FlightEvents, StallToneFromTheModelsOwnAngleAndNeverOnTheWater) {
    enum class Where { Air, Water };
    struct Case {
        const char* what;
        Where where;
        float aoa_deg, ias_kt;
        bool tone;
    };
    const Case cases[] = {
        {"just below the warning", Where::Air, 10.9f, 60.0f, false},
        {"just past it", Where::Air, 11.1f, 60.0f, true},
        {"past it, too slow", Where::Air, 13.0f, 24.0f, false},
        {"past it, afloat", Where::Water, 13.0f, 60.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventsFixture f;
        FlightModel& m = f.app.flight_model;
        m.stall_warning_aoa_deg = 11.0f;
        f.air(100.0f);
        f.frame();  // airborne
        m.on_water = c.where == Where::Water;
        m.aoa_deg = c.aoa_deg;
        m.ias_kt = c.ias_kt;
        const double flown_s = f.app.profile.total_flight_sec;
        const std::size_t tones = f.audio_log.one_shots.size();
        f.frame(0.05f);
        EXPECT_EQ(f.audio_log.one_shots.size(), tones + (c.tone ? 1u : 0u));
        EXPECT_EQ(f.app.profile.total_flight_sec > flown_s, c.where == Where::Air);
        EXPECT_EQ(f.app.was_on_ground, c.where == Where::Water);
    }
}

// Coming down onto the water is a landing as onto a runway: counted, with
// its banner; staying afloat is none.
TEST(FlightEvents, ATouchdownOnTheWaterIsALanding) {
    EventsFixture f;
    FlightModel& m = f.app.flight_model;
    f.air(3.0f);
    f.frame();
    m.on_water = true;
    m.touchdown_vs_fpm = -150.0f;
    f.frame();
    EXPECT_EQ(f.app.profile.total_landings, 1u);
    ASSERT_TRUE(f.app.landing_banner);
    EXPECT_EQ(f.app.landing_banner->text, "SMOOTH LANDING (-150 fpm)");
    m.touchdown_vs_fpm.reset();
    f.frame();
    EXPECT_EQ(f.app.profile.total_landings, 1u);
}

TEST(FlightEvents, GpwsRunsOnTheFrameHeight) {
    EventsFixture f;
    f.app.previous_agl_ft = 600.0f;
    f.app.flight_model.ground_height = 10.0f;
    f.app.flight_model.vs_fpm = -1000.0f;
    f.air(10.0f + 450.0f * 0.3048f);
    f.frame();
    EXPECT_EQ(f.app.alert_text, "FIVE HUNDRED");
    EXPECT_EQ(f.app.message_log.back(), "GPWS Callout: FIVE HUNDRED");
    EXPECT_NEAR(f.app.previous_agl_ft, 450.0f, 1e-3f);
    EXPECT_EQ(f.audio_log.one_shots.size(), 1u);
}

// A warning shows while its condition holds and clears a few seconds after
// it has passed: the sink rate pulled out of into a climb, a call-out, the
// windshear, each within kAlertHoldS and a frame.
TEST(AlertClears, EachWarningGoesAFewSecondsAfterItsConditionPassed) {
    constexpr float kFrameS = 0.05f;
    struct Case {
        const char* what;
        const char* text;
        void (*raise)(App&);        // the frames that raise it
        void (*after)(FlightModel&);  // and the flight after them
    };
    const Case cases[] = {
        {"sink rate, then a climb 1,400 ft up", "PULL UP! SINK RATE",
         [](App& app) {
             app.flight_model.vs_fpm = -2000.0f;
             app.flight_model.position.y = 400.0f * kMetresPerFoot;
         },
         [](FlightModel& m) {
             m.vs_fpm = 500.0f;
             m.position.y = 1400.0f * kMetresPerFoot;
         }},
        {"a call-out", "FIVE HUNDRED",
         [](App& app) {
             app.previous_agl_ft = 520.0f;
             app.flight_model.vs_fpm = -700.0f;
             app.flight_model.position.y = 480.0f * kMetresPerFoot;
         },
         [](FlightModel& m) { m.position.y = 300.0f * kMetresPerFoot; }},
        {"windshear", "WINDSHEAR! WINDSHEAR!",
         [](App& app) {
             app.flight_model.windshear_active = true;
             update_audio(app);
         },
         [](FlightModel& m) { m.windshear_active = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventsFixture f;
        f.air(1000.0f);
        for (int i = 0; i < 20; ++i) {  // a second of it
            c.raise(f.app);
            f.frame(kFrameS);
            EXPECT_EQ(f.app.alert_text, c.text);
        }
        c.after(f.app.flight_model);
        float shown_s = 0.0f;
        for (int i = 0; i < 200 && !f.app.alert_text.empty(); ++i) {
            update_audio(f.app);
            f.frame(kFrameS);
            shown_s += kFrameS;
        }
        EXPECT_EQ(f.app.alert_text, "");
        EXPECT_GT(shown_s, kAlertHoldS - 2.0f * kFrameS);  // held, not dropped at once
        EXPECT_LE(shown_s, kAlertHoldS + kFrameS);
    }
}

// ---------------------------------------------------------------------------
// Weather inputs
// ---------------------------------------------------------------------------

TEST(WeatherEffects, LightningAndWiper) {
    WeatherState w;
    const float peak = kPi / 8.0f;  // sin(4 × orbit) = 1
    struct Case {
        float precipitation, orbit, prop;
        float lightning;
        bool wiper;
    };
    const Case cases[] = {
        {0.9f, peak, 0.0f, 1.0f, true}, {0.65f, peak, 0.0f, 0.0f, true}, {0.9f, 0.0f, 0.0f, 0.0f, true},
        {0.15f, peak, 0.0f, 0.0f, false}, {0.16f, 0.3f, 40.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        w.precipitation = c.precipitation;
        const WeatherEffects fx = weather_effects(w, c.orbit, c.prop);
        EXPECT_FLOAT_EQ(fx.precipitation, c.precipitation);
        EXPECT_EQ(fx.lightning, c.lightning) << c.precipitation << " " << c.orbit;
        ASSERT_EQ(fx.wiper_deg.has_value(), c.wiper) << c.precipitation;
        if (c.wiper) {
            EXPECT_FLOAT_EQ(*fx.wiper_deg, std::fabs(std::sin(5.0f * c.orbit + 0.02f * c.prop)) * 70.0f);
        }
    }
}

}  // namespace
}  // namespace corvane
