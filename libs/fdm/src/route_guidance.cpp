/*
 * Holds a flight plan's waypoints and turns the aircraft's position into a bearing to fly and a
 * vertical speed to hold. Adding a waypoint also extends a parallel list of latitude/longitude
 * boxes, one per run of legs. Both kinds of guidance work on the waypoint at `active`, but only
 * the lateral one moves it on. The vertical one takes its distance from the caller, which has to
 * measure it to that same waypoint.
 */
#include "corvane/fdm/route_guidance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "corvane/formats/navaids.hpp"

namespace corvane {

namespace {

constexpr float kSequenceDistanceNm = 0.8f;
constexpr float kDescentPathFtPerNm = 318.0f;
constexpr float kAltitudeWindowFt = 100.0f;
constexpr float kTopOfDescentLeadNm = 0.5f;

// Minutes to cover `distance_nm`, never less than half a minute.
float minutes_to_go(float distance_nm, float ground_speed_kt) {
    return std::max(distance_nm / std::max(ground_speed_kt, 40.0f) * 60.0f, 0.5f);
}

// A box holding only (lat, lon); one spanning every value when either is
// not a number.
RouteLegBox box_of(double lat, double lon) {
    // `std::min` and `std::max` in `grow` would silently drop a NaN; the infinite box leaves the
    // whole run unbounded instead.
    if (std::isnan(lat) || std::isnan(lon)) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        return RouteLegBox{-kInf, kInf, -kInf, kInf};
    }
    return RouteLegBox{lat, lat, lon, lon};
}

void grow(RouteLegBox& box, const RouteLegBox& by) {
    box.lat_lo = std::min(box.lat_lo, by.lat_lo);
    box.lat_hi = std::max(box.lat_hi, by.lat_hi);
    box.lon_lo = std::min(box.lon_lo, by.lon_lo);
    box.lon_hi = std::max(box.lon_hi, by.lon_hi);
}

}  // namespace

void FmsRoute::add(RouteWaypoint waypoint) {
    // Read before the push, so `i` is the new waypoint's own index and the number of the leg that
    // ends there.
    const std::size_t i = waypoints_.size();
    const RouteLegBox here = box_of(waypoint.latitude, waypoint.longitude);
    waypoints_.push_back(std::move(waypoint));
    if (i % kLegsPerBox == 0) {
        // A new run begins with the leg into waypoint i, from waypoint i - 1.
        RouteLegBox box = here;
        if (i > 0) grow(box, box_of(waypoints_[i - 1].latitude, waypoints_[i - 1].longitude));
        leg_boxes_.push_back(box);
    } else {
        grow(leg_boxes_.back(), here);
    }
}

void FmsRoute::set_waypoints(std::vector<RouteWaypoint> waypoints) {
    clear();
    waypoints_.reserve(waypoints.size());
    for (RouteWaypoint& w : waypoints) add(std::move(w));
}

// Moves on by at most one waypoint per call. The last one is never passed, so guidance keeps
// pointing at it.
std::optional<LateralGuidance> FmsRoute::lateral_guidance(double lat, double lon) {
    if (active >= waypoints_.size()) return std::nullopt;
    const auto to_active = [&] {
        const RouteWaypoint& wp = waypoints_[active];
        return great_circle(lat, lon, wp.latitude, wp.longitude);
    };
    GreatCircle gc = to_active();
    if (gc.distance_nm < kSequenceDistanceNm && active + 1 < waypoints_.size()) {
        ++active;
        gc = to_active();
    }
    return LateralGuidance{gc.bearing_deg, gc.distance_nm};
}

// From 10000 ft to a 4000 ft waypoint `delta` is -6000, about 18.9 nm of descent path. At 25 nm
// out the returned distance is 6.1 nm and the aircraft stays level; at 15 nm it is -3.9, and at
// 120 kt the 7.5 minutes left give -800 fpm.
VnavGuidance FmsRoute::vertical_guidance(float altitude_ft, float distance_nm, float ground_speed_kt) const {
    VnavGuidance g;
    if (active >= waypoints_.size()) {
        g.mode = VnavGuidance::kNoWaypoint;
        return g;
    }
    g.target_altitude_ft = waypoints_[active].altitude_ft;
    const float delta = g.target_altitude_ft - altitude_ft;
    g.mode = VnavGuidance::kClimbOrHold;
    if (delta < -kAltitudeWindowFt) {
        // The top of descent lies |delta| / 318 nm before the waypoint.
        g.distance_nm = distance_nm + delta / kDescentPathFtPerNm;
        if (g.distance_nm > kTopOfDescentLeadNm) {
            g.vertical_speed_fpm = 0.0f;
        } else {
            g.vertical_speed_fpm = std::clamp(delta / minutes_to_go(distance_nm, ground_speed_kt), -2800.0f, -300.0f);
            g.mode = VnavGuidance::kDescend;
        }
        return g;
    }
    g.distance_nm = distance_nm;
    if (delta > kAltitudeWindowFt) {
        g.vertical_speed_fpm = std::clamp(delta / minutes_to_go(distance_nm, ground_speed_kt), 300.0f, 2500.0f);
    } else {
        g.vertical_speed_fpm = 0.0f;
    }
    return g;
}

void FmsRoute::clear() {
    // Swapped with empty ones rather than cleared: a long plan's storage
    // goes with it.
    std::vector<RouteWaypoint>().swap(waypoints_);
    // Both lists must empty together: `add` decides from the waypoint count alone whether there is
    // a box to grow.
    std::vector<RouteLegBox>().swap(leg_boxes_);
    active = 0;
}

}  // namespace corvane
