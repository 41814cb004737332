// Flight-plan route guidance: lateral sequencing and the vertical path.
#include "corvane/fdm/route_guidance.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/navaids.hpp"
#include "corvane/formats/units.hpp"

using namespace corvane;

namespace {

// Degrees of latitude per nautical mile on the great-circle earth.
constexpr double kDegPerNm = 1.0 / (kEarthRadiusNm * kRadiansPerDegreeF64);

FmsRoute three_waypoints() {
    FmsRoute r;
    r.set_waypoints({{"ONE", 47.0, -122.0, 3000.0f}, {"TWO", 47.3, -122.0, 5000.0f}, {"THREE", 47.3, -121.6, 7000.0f}});
    return r;
}

}  // namespace

TEST(RouteLateral, EmptyRouteGivesNothing) {
    FmsRoute r;
    EXPECT_FALSE(r.lateral_guidance(47.0, -122.0).has_value());
    EXPECT_EQ(r.vertical_guidance(3000.0f, 5.0f, 120.0f).mode, VnavGuidance::kNoWaypoint);

    // Cleared after flying part of a route: the same, and the index is back at 0.
    FmsRoute flown = three_waypoints();
    flown.active = 2;
    flown.clear();
    EXPECT_TRUE(flown.waypoints().empty());
    EXPECT_EQ(flown.active, 0u);
    EXPECT_FALSE(flown.lateral_guidance(47.0, -122.0).has_value());
}

TEST(RouteLateral, SequencesNearAWaypoint) {
    FmsRoute r = three_waypoints();
    // 10 nm south of the first waypoint: bearing north, nothing advances.
    const auto far = r.lateral_guidance(47.0 - 10.0 * kDegPerNm, -122.0);
    ASSERT_TRUE(far.has_value());
    EXPECT_NEAR(far->distance_nm, 10.0f, 1e-3f);
    EXPECT_NEAR(far->bearing_deg, 0.0f, 1e-3f);
    EXPECT_EQ(r.active, 0u);

    // 0.5 nm short of it: guidance to the next waypoint, one step only.
    const double lat = 47.0 - 0.5 * kDegPerNm;
    const auto near = r.lateral_guidance(lat, -122.0);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(r.active, 1u);
    const GreatCircle to_two = great_circle(lat, -122.0, 47.3, -122.0);
    EXPECT_EQ(near->distance_nm, to_two.distance_nm);
    EXPECT_EQ(near->bearing_deg, to_two.bearing_deg);

    // Right on the second waypoint: it advances to the third, not beyond.
    const auto on = r.lateral_guidance(47.3, -122.0);
    ASSERT_TRUE(on.has_value());
    EXPECT_EQ(r.active, 2u);
    EXPECT_NEAR(on->bearing_deg, 90.0f, 0.5f);
}

TEST(RouteLateral, LastWaypointIsNeverPassed) {
    FmsRoute r = three_waypoints();
    r.active = 2;
    float last = 1e9f;
    for (const double nm : {2.0, 0.7, 0.3, 0.0}) {
        const auto g = r.lateral_guidance(47.3 - nm * kDegPerNm, -121.6);
        ASSERT_TRUE(g.has_value());
        EXPECT_LT(g->distance_nm, last);
        last = g->distance_nm;
        EXPECT_EQ(r.active, 2u);
    }
    EXPECT_EQ(last, 0.0f);
}

TEST(RouteVertical, PathTable) {
    struct Case {
        const char* what;
        float altitude_ft, target_ft, distance_nm, ground_speed_kt;
        float out_distance_nm, vertical_speed_fpm;
        std::uint8_t mode;
    };
    const Case cases[] = {
        {"climb, 5 minutes to go", 3000.0f, 5000.0f, 10.0f, 120.0f, 10.0f, 400.0f, 0},
        {"climb, limited to 2500", 3000.0f, 5000.0f, 1.0f, 120.0f, 1.0f, 2500.0f, 0},
        {"climb, at least 300", 4800.0f, 5000.0f, 30.0f, 120.0f, 30.0f, 300.0f, 0},
        {"ground speed 0 counts as 40", 3000.0f, 5000.0f, 2.0f, 0.0f, 2.0f, 2000.0f / 3.0f, 0},
        {"at least half a minute to go", 4800.0f, 5000.0f, 0.0f, 120.0f, 0.0f, 400.0f, 0},
        {"within 100 ft above", 4900.0f, 5000.0f, 10.0f, 120.0f, 10.0f, 0.0f, 0},
        {"within 100 ft below", 5100.0f, 5000.0f, 10.0f, 120.0f, 10.0f, 0.0f, 0},
        {"descent pending", 10000.0f, 5000.0f, 20.0f, 120.0f, 20.0f - 5000.0f / 318.0f, 0.0f, 0},
        {"descent begun", 10000.0f, 5000.0f, 16.0f, 120.0f, 16.0f - 5000.0f / 318.0f, -625.0f, 1},
        {"descent, at least 300", 5200.0f, 5000.0f, 1.0f, 40.0f, 1.0f - 200.0f / 318.0f, -300.0f, 1},
        {"descent, limited to 2800", 10000.0f, 5000.0f, 15.9f, 600.0f, 15.9f - 5000.0f / 318.0f, -2800.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FmsRoute r;
        r.set_waypoints({{"WPT", 47.0, -122.0, c.target_ft}});
        const VnavGuidance g = r.vertical_guidance(c.altitude_ft, c.distance_nm, c.ground_speed_kt);
        EXPECT_EQ(g.target_altitude_ft, c.target_ft);
        EXPECT_NEAR(g.distance_nm, c.out_distance_nm, 1e-4f);
        EXPECT_NEAR(g.vertical_speed_fpm, c.vertical_speed_fpm, 1e-2f);
        EXPECT_EQ(g.mode, c.mode);
    }
    // The 5000 ft descent in round figures: top of descent 4.28 and 0.28 nm away.
    FmsRoute r;
    r.set_waypoints({{"WPT", 47.0, -122.0, 5000.0f}});
    EXPECT_NEAR(r.vertical_guidance(10000.0f, 20.0f, 120.0f).distance_nm, 4.28f, 0.005f);
    EXPECT_NEAR(r.vertical_guidance(10000.0f, 16.0f, 120.0f).distance_nm, 0.28f, 0.005f);
}

// Each box bounds the legs of its run, the leg from the previous run's last
// waypoint included, whether the route was set whole or waypoint by
// waypoint; a waypoint that is not a number makes its run's box span
// everything, and clear leaves none.
TEST(RouteLegBoxes, EveryLegLiesInItsRunsBox) {
    const std::size_t n = 3 * FmsRoute::kLegsPerBox + 5;
    std::vector<RouteWaypoint> plan;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        plan.push_back({"W", 47.0 + 0.01 * std::sin(t), -122.0 + 0.003 * t, 3000.0f});
    }
    plan[FmsRoute::kLegsPerBox + 3].latitude = std::nan("");

    FmsRoute whole, added;
    whole.set_waypoints(plan);
    for (const RouteWaypoint& w : plan) added.add(w);
    for (const FmsRoute* r : {&whole, &added}) {
        ASSERT_EQ(r->leg_boxes().size(), 4u);
        for (std::size_t i = 1; i < n; ++i) {
            const RouteLegBox& box = r->leg_boxes()[i / FmsRoute::kLegsPerBox];
            for (const RouteWaypoint* w : {&plan[i - 1], &plan[i]}) {
                if (std::isnan(w->latitude)) continue;
                EXPECT_TRUE(w->latitude >= box.lat_lo && w->latitude <= box.lat_hi) << i;
                EXPECT_TRUE(w->longitude >= box.lon_lo && w->longitude <= box.lon_hi) << i;
            }
        }
        EXPECT_TRUE(std::isinf(r->leg_boxes()[1].lat_lo));  // the run holding the point that is not a number
        EXPECT_FALSE(std::isinf(r->leg_boxes()[2].lat_lo));
        EXPECT_LT(r->leg_boxes()[2].lon_hi - r->leg_boxes()[2].lon_lo, 0.003 * (FmsRoute::kLegsPerBox + 0.5));
    }
    whole.clear();
    EXPECT_TRUE(whole.leg_boxes().empty());
}
