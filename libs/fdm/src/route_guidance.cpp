#include "corvane/fdm/route_guidance.hpp"

#include <algorithm>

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

}  // namespace

std::optional<LateralGuidance> FmsRoute::lateral_guidance(double lat, double lon) {
    if (active >= waypoints.size()) return std::nullopt;
    const auto to_active = [&] {
        const RouteWaypoint& wp = waypoints[active];
        return great_circle(lat, lon, wp.latitude, wp.longitude);
    };
    GreatCircle gc = to_active();
    if (gc.distance_nm < kSequenceDistanceNm && active + 1 < waypoints.size()) {
        ++active;
        gc = to_active();
    }
    return LateralGuidance{gc.bearing_deg, gc.distance_nm};
}

VnavGuidance FmsRoute::vertical_guidance(float altitude_ft, float distance_nm, float ground_speed_kt) const {
    VnavGuidance g;
    if (active >= waypoints.size()) {
        g.mode = VnavGuidance::kNoWaypoint;
        return g;
    }
    g.target_altitude_ft = waypoints[active].altitude_ft;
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
    waypoints.clear();
    active = 0;
}

}  // namespace corvane
