// AI traffic circles and taxi paths, and the TCAS advisory.
#include "corvane/fdm/ai_traffic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "corvane/formats/units.hpp"

using namespace corvane;

namespace {

// A traffic whose only aircraft are the given circling intruders, each at
// local (x, y, z).
AiTraffic intruders(std::initializer_list<std::pair<const char*, Vec3>> list) {
    AiTraffic t;
    t.aircraft.clear();
    for (const auto& [callsign, pos] : list) {
        TrafficAircraft a;
        a.callsign = callsign;
        a.position = pos;
        t.aircraft.push_back(a);
    }
    return t;
}

// Short names for the table below.
constexpr float kNm = kMetresPerNauticalMile;
constexpr float kFt = kMetresPerFoot;

// The own aircraft at `p`, flying 3,000 ft above the ground: no inhibit holds.
TcasOwnAircraft aloft(const Vec3& p) { return TcasOwnAircraft{p, 3000.0f * kFt, false}; }

}  // namespace

TEST(AiTraffic, SixBuiltInCircles) {
    const AiTraffic t;
    EXPECT_TRUE(t.enabled);
    ASSERT_EQ(t.aircraft.size(), 6u);
    const char* callsigns[] = {"UAL412", "ASA108", "DAL291", "SWA744", "N518SP", "FDX88"};
    for (std::size_t i = 0; i < 6; ++i) {
        const TrafficAircraft& a = t.aircraft[i];
        SCOPED_TRACE(a.callsign);
        EXPECT_EQ(a.callsign, callsigns[i]);
        EXPECT_EQ(a.kind, i == 4 ? 0 : 1);
        EXPECT_TRUE(a.taxi_path.empty());
        EXPECT_EQ(a.next_point, 0u);
        EXPECT_NEAR(length(a.orientation), 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(a.position.y, a.altitude);
    }
    const TrafficAircraft& ual = t.aircraft[0];
    EXPECT_FLOAT_EQ(ual.position.x, 400.0f + 2400.0f * std::cos(0.2f));
    EXPECT_FLOAT_EQ(ual.position.z, -1800.0f + 2400.0f * std::sin(0.2f));
    EXPECT_FLOAT_EQ(ual.speed_mps, 82.0f);
    EXPECT_FLOAT_EQ(ual.altitude, 420.0f);

    // The pose flies along the circle with a 12° bank: the nose (−z body)
    // points along the direction of motion, the wing (x body) dips 12°.
    const float a = ual.angle;
    const Vec3 along{-std::sin(a), 0.0f, std::cos(a)};
    const Vec3 nose = rotate(ual.orientation, Vec3{0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(dot(nose, along), 1.0f, 1e-5f);
    const Vec3 wing = rotate(ual.orientation, Vec3{1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(std::fabs(wing.y), std::sin(12.0f * 0.017453292f), 1e-5f);
}

TEST(AiTraffic, CirclesAdvance) {
    AiTraffic t;
    TrafficAircraft& tight = t.aircraft[4];
    tight.circle_radius = 150.0f;
    tight.angle = 0.0f;
    t.update(0.5f);
    // Turns as if the radius were 200; the position keeps 150.
    EXPECT_FLOAT_EQ(tight.angle, 48.0f / 200.0f * 0.5f);
    EXPECT_FLOAT_EQ(tight.position.x, 200.0f + 150.0f * std::cos(tight.angle));

    // The angle wraps below 2π and keeps the sign of a negative dividend.
    TrafficAircraft& ual = t.aircraft[0];
    ual.angle = 6.28f;
    t.update(1.0f);
    EXPECT_NEAR(ual.angle, std::fmod(6.28f + 82.0f / 2400.0f, 6.2831855f), 1e-6f);
    EXPECT_LT(ual.angle, 0.1f);
    ual.angle = -1.0f;
    ual.speed_mps = -2400.0f * 6.0f;  // about one turn backwards per second
    t.update(1.0f);
    EXPECT_LT(ual.angle, 0.0f);
    EXPECT_GT(ual.angle, -6.2831855f);
}

TEST(AiTraffic, DisabledTrafficNeitherMovesNorAdvises) {
    AiTraffic t;
    t.enabled = false;
    const std::vector<TrafficAircraft> before = t.aircraft;
    t.update(1.0f);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(t.aircraft[i].position, before[i].position);
        EXPECT_EQ(t.aircraft[i].angle, before[i].angle);
    }
    // Own aircraft right on top of UAL412: still nothing.
    EXPECT_FALSE(t.tcas_advisory(aloft(before[0].position)).has_value());
    t.enabled = true;
    EXPECT_TRUE(t.tcas_advisory(aloft(before[0].position)).has_value());
}

TEST(AiTraffic, TaxiPathIsDrivenAndRepeated) {
    AiTraffic t;
    t.set_taxi_path("ASA204", {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {100.0f, 0.0f, -50.0f}});
    ASSERT_EQ(t.aircraft.size(), 7u);
    TrafficAircraft& a = t.aircraft[6];
    EXPECT_EQ(a.callsign, "ASA204");
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.next_point, 1u);
    EXPECT_FLOAT_EQ(a.speed_mps, 8.5f);
    EXPECT_EQ(a.position, Vec3{});
    EXPECT_EQ(a.orientation, (Quat{0.0f, 0.0f, 0.0f, 1.0f}));

    // One second east at 8.5 m/s, nose east (heading 90°).
    t.update(1.0f);
    EXPECT_FLOAT_EQ(a.position.x, 8.5f);
    EXPECT_FLOAT_EQ(a.position.z, 0.0f);
    const Vec3 nose = rotate(a.orientation, Vec3{0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(nose.x, 1.0f, 1e-6f);
    EXPECT_NEAR(nose.z, 0.0f, 1e-6f);

    // A long step stops at the point; the next frame switches to the next
    // point without moving.
    t.update(100.0f);
    EXPECT_FLOAT_EQ(a.position.x, 100.0f);
    EXPECT_EQ(a.next_point, 1u);
    t.update(0.1f);
    EXPECT_EQ(a.next_point, 2u);
    EXPECT_FLOAT_EQ(a.position.x, 100.0f);

    // North to the last point, then back to the first.
    t.update(100.0f);
    EXPECT_EQ(a.position, (Vec3{100.0f, 0.0f, -50.0f}));
    t.update(0.1f);
    EXPECT_EQ(a.next_point, 0u);
    t.update(1.0f);
    EXPECT_LT(a.position.x, 100.0f);
    EXPECT_GT(a.position.z, -50.0f);
}

TEST(AiTraffic, SetTaxiPathRules) {
    AiTraffic t;
    // One point changes nothing.
    t.set_taxi_path("ASA204", {{5.0f, 0.0f, 5.0f}});
    EXPECT_EQ(t.aircraft.size(), 6u);

    // Twice for one callsign: one aircraft, restarted on the new path.
    t.set_taxi_path("ASA204", {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}});
    t.update(2.0f);
    t.set_taxi_path("ASA204", {{-20.0f, 0.0f, 10.0f}, {-20.0f, 0.0f, 200.0f}, {0.0f, 0.0f, 0.0f}});
    ASSERT_EQ(t.aircraft.size(), 7u);
    EXPECT_EQ(t.aircraft[6].position, (Vec3{-20.0f, 0.0f, 10.0f}));
    EXPECT_EQ(t.aircraft[6].next_point, 1u);
    EXPECT_EQ(t.aircraft[6].taxi_path.size(), 3u);

    // A built-in aircraft given a path leaves its circle for it.
    t.set_taxi_path("N518SP", {{1.0f, 0.0f, 1.0f}, {50.0f, 0.0f, 1.0f}});
    EXPECT_EQ(t.aircraft.size(), 7u);
    EXPECT_FLOAT_EQ(t.aircraft[4].speed_mps, 8.5f);
    EXPECT_EQ(t.aircraft[4].position, (Vec3{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(t.aircraft[4].kind, 0);
}

TEST(Tcas, AdvisoryTable) {
    struct Case {
        const char* what;
        AiTraffic traffic;
        const char* callsign;  // nullptr: no advisory
        const char* message;
        bool resolution;
    };
    const Case cases[] = {
        {"exactly 1200 ft above", intruders({{"HI", {0.0f, 1200.0f * kFt, 0.0f}}}), nullptr, "", false},
        {"exactly 3 nm away", intruders({{"FAR", {3.0f * kNm, 0.0f, 0.0f}}}), nullptr, "", false},
        {"1199 ft above, 2.9 nm", intruders({{"TA", {0.0f, 1199.0f * kFt, -2.9f * kNm}}}), "TA", "TRAFFIC! TRAFFIC!",
         false},
        {"1.2 nm and 499 ft", intruders({{"EDGE", {1.2f * kNm, 499.0f * kFt, 0.0f}}}), "EDGE", "TRAFFIC! TRAFFIC!",
         false},
        {"1.1 nm and 500 ft", intruders({{"EDGE", {1.1f * kNm, 500.0f * kFt, 0.0f}}}), "EDGE", "TRAFFIC! TRAFFIC!",
         false},
        {"same height", intruders({{"LVL", {0.0f, 0.0f, 1.0f * kNm}}}), "LVL", "DESCEND! DESCEND!", true},
        {"intruder above", intruders({{"UP", {0.0f, 300.0f * kFt, 1.0f * kNm}}}), "UP", "DESCEND! DESCEND!", true},
        {"intruder below", intruders({{"DN", {0.0f, -300.0f * kFt, 1.0f * kNm}}}), "DN", "CLIMB! CLIMB!", true},
        // A resolution advisory outranks any traffic advisory, earlier or later.
        {"nearer TA after an RA", intruders({{"RA", {1.0f * kNm, 0.0f, 0.0f}}, {"TA", {0.9f * kNm, 600.0f * kFt, 0.0f}}}),
         "RA", "DESCEND! DESCEND!", true},
        {"RA after a nearer TA", intruders({{"TA", {0.5f * kNm, 600.0f * kFt, 0.0f}}, {"RA", {1.0f * kNm, 0.0f, 0.0f}}}),
         "RA", "DESCEND! DESCEND!", true},
        // Within one class the nearer wins; on a tie the earlier stays.
        {"two RAs", intruders({{"RA1", {1.0f * kNm, 0.0f, 0.0f}}, {"RA2", {0.0f, -100.0f * kFt, 0.5f * kNm}}}), "RA2",
         "CLIMB! CLIMB!", true},
        {"two TAs", intruders({{"TA1", {2.0f * kNm, 0.0f, 0.0f}}, {"TA2", {1.5f * kNm, 0.0f, 0.0f}}}), "TA2",
         "TRAFFIC! TRAFFIC!", false},
        {"equal distance", intruders({{"TA1", {2.0f * kNm, 0.0f, 0.0f}}, {"TA2", {-2.0f * kNm, 0.0f, 0.0f}}}), "TA1",
         "TRAFFIC! TRAFFIC!", false},
        {"nothing in range", intruders({{"A", {5.0f * kNm, 0.0f, 0.0f}}, {"B", {0.0f, 2000.0f * kFt, 0.0f}}}), nullptr,
         "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<TcasAdvisory> adv = c.traffic.tcas_advisory(aloft(Vec3{}));
        if (c.callsign == nullptr) {
            EXPECT_FALSE(adv.has_value());
            continue;
        }
        ASSERT_TRUE(adv.has_value());
        EXPECT_EQ(adv->callsign, c.callsign);
        EXPECT_EQ(adv->message, c.message);
        EXPECT_EQ(adv->resolution, c.resolution);
    }
}

TEST(Tcas, DistanceAndHeightAreRelativeToTheOwnAircraft) {
    const AiTraffic t = intruders({{"X", {1000.0f, 500.0f, -2000.0f}}});
    const Vec3 own{1000.0f + 0.6f * kNm * 0.6f, 500.0f - 200.0f * kFt, -2000.0f + 0.6f * kNm * 0.8f};
    const std::optional<TcasAdvisory> adv = t.tcas_advisory(aloft(own));
    ASSERT_TRUE(adv.has_value());
    EXPECT_NEAR(adv->distance_nm, 0.6f, 1e-4f);
    EXPECT_NEAR(adv->altitude_difference_ft, 200.0f, 1e-2f);
    EXPECT_TRUE(adv->resolution);
    EXPECT_EQ(adv->message, "DESCEND! DESCEND!");
}

// The standard inhibits: no resolution advisory while the own aircraft is on
// the ground or less than 1,000 ft above it (the intruder is then a traffic
// advisory), and no advisory at all against traffic on the ground. The
// intruders sit 0.5 nm away and 100 ft above the own aircraft, or on the
// ground right under it (the taxi case of the runway: 27 ft below).
TEST(TcasInhibits, OwnHeightAndIntruderOnTheGround) {
    constexpr float kGroundY = 0.0f;
    const auto airborne_intruder = [](float own_y) {
        return intruders({{"AIR", {0.5f * kNm, own_y + 100.0f * kFt, 0.0f}}});
    };
    const auto taxiing_intruder = [] {
        AiTraffic t = intruders({});
        t.set_taxi_path("TAXI", {{0.0f, kGroundY, 0.0f}, {200.0f, kGroundY, 0.0f}});
        return t;
    };
    struct Case {
        const char* what;
        float own_agl_ft;
        bool own_on_ground;
        bool intruder_on_ground;
        std::optional<bool> resolution;  // none: no advisory
    };
    const Case cases[] = {
        {"own on the ground, airborne intruder", 0.0f, true, false, false},
        {"own at 27 ft, airborne intruder", 27.0f, false, false, false},
        {"own at 500 ft, airborne intruder", 500.0f, false, false, false},
        {"own at 999 ft, airborne intruder", 999.0f, false, false, false},
        {"own at 1,000 ft, airborne intruder", 1000.0f, false, false, true},
        {"own at 1,500 ft, airborne intruder", 1500.0f, false, false, true},
        {"own on the ground, intruder on the ground", 0.0f, true, true, std::nullopt},
        {"own at 27 ft, intruder taxiing under it", 27.0f, false, true, std::nullopt},
        {"own at 500 ft, intruder on the ground", 500.0f, false, true, std::nullopt},
        {"own at 1,500 ft, intruder on the ground", 1500.0f, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float own_y = kGroundY + c.own_agl_ft * kFt;
        const AiTraffic t = c.intruder_on_ground ? taxiing_intruder() : airborne_intruder(own_y);
        const TcasOwnAircraft own{{0.0f, own_y, 0.0f}, c.own_agl_ft * kFt, c.own_on_ground};
        const std::optional<TcasAdvisory> adv = t.tcas_advisory(own);
        ASSERT_EQ(adv.has_value(), c.resolution.has_value());
        if (!adv) continue;
        EXPECT_EQ(adv->resolution, *c.resolution);
        EXPECT_EQ(adv->message, *c.resolution ? "DESCEND! DESCEND!" : "TRAFFIC! TRAFFIC!");
        EXPECT_NEAR(adv->altitude_difference_ft, 100.0f, 0.05f);
    }
    // A height that is not a number counts as near the ground.
    const TcasOwnAircraft unknown{{0.0f, 1500.0f * kFt, 0.0f}, std::nanf(""), false};
    const auto adv = airborne_intruder(1500.0f * kFt).tcas_advisory(unknown);
    ASSERT_TRUE(adv.has_value());
    EXPECT_FALSE(adv->resolution);
}

// The circling callsigns and the taxiing airliner's are the airport's
// region's: by a four-letter ICAO code's first letters, else by where the
// field lies.
TEST(AiTraffic, CallsignsOfTheAirportsRegion) {
    struct Case {
        const char* icao;
        double lat, lon;
        const char* first;
        const char* taxiing;
    };
    for (const Case& c : {Case{"KSEA", 47.45, -122.31, "UAL412", "ASA204"},
                          Case{"CRVN", 47.43, -122.31, "UAL412", "ASA204"},
                          Case{"EGLL", 51.48, -0.46, "BAW412", "BAW204"},
                          Case{"EIDW", 53.42, -6.27, "BAW412", "BAW204"},
                          Case{"LOWI", 47.26, 11.34, "DLH412", "DLH204"},
                          Case{"LFAB", 49.88, 1.09, "DLH412", "DLH204"},  // in the British box, French by its code
                          Case{"RJTT", 35.55, 139.78, "UAE412", "UAE204"},
                          Case{"0B7", 44.12, -72.83, "UAL412", "ASA204"},  // a local code: by position
                          Case{"X1", 51.0, -1.0, "BAW412", "BAW204"},
                          Case{"", -33.9, 151.2, "UAE412", "UAE204"}}) {
        SCOPED_TRACE(c.icao);
        const TrafficCallsigns& callsigns = traffic_callsigns_for(c.icao, c.lat, c.lon);
        EXPECT_EQ(callsigns.circling[0], c.first);
        EXPECT_EQ(callsigns.taxiing, c.taxiing);
        const AiTraffic t(callsigns);
        ASSERT_EQ(t.aircraft.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(t.aircraft[i].callsign, callsigns.circling[i]);
            // The circles are the built-in ones whatever the callsigns.
            EXPECT_EQ(t.aircraft[i].position, AiTraffic().aircraft[i].position);
        }
    }
}
