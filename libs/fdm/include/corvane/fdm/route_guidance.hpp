#pragma once
// Flight-plan route guidance: the active route as an ordered list of
// waypoints with one active waypoint. Lateral guidance steers to the active
// waypoint and moves on to the next one near it; vertical guidance gives the
// vertical speed that meets the active waypoint's altitude, descending on a
// fixed path of 318 ft per nautical mile.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct RouteWaypoint {
    std::string ident;
    double latitude = 0.0;     // degrees
    double longitude = 0.0;    // degrees
    float altitude_ft = 0.0f;  // ft
};

// Bearing and distance to the active waypoint.
struct LateralGuidance {
    float bearing_deg = 0.0f;  // initial great-circle bearing, 0..360
    float distance_nm = 0.0f;
};

struct VnavGuidance {
    // Vertical guidance mode.
    static constexpr std::uint8_t kClimbOrHold = 0;
    static constexpr std::uint8_t kDescend = 1;
    static constexpr std::uint8_t kNoWaypoint = 2;

    float target_altitude_ft = 0.0f;  // the active waypoint's altitude
    float distance_nm = 0.0f;         // to the top of descent while a descent is pending, else to the waypoint
    float vertical_speed_fpm = 0.0f;  // 0: hold the altitude
    std::uint8_t mode = kNoWaypoint;  // with kNoWaypoint the other fields carry no meaning
};

struct FmsRoute {
    std::vector<RouteWaypoint> waypoints;  // flying order
    std::size_t active = 0;                // index of the waypoint being flown to

    // Bearing and distance from (lat, lon) (degrees) to the active waypoint.
    // Within 0.8 nm of it, when another waypoint follows, the route moves on
    // to that one first (at most one step per call; the last waypoint is
    // never passed). Nothing when no waypoint is active.
    std::optional<LateralGuidance> lateral_guidance(double lat, double lon);

    // Vertical speed to meet the active waypoint's altitude from
    // `altitude_ft`, with `distance_nm` to the waypoint (from lateral
    // guidance) and `ground_speed_kt` (at least 40 is assumed).
    VnavGuidance vertical_guidance(float altitude_ft, float distance_nm, float ground_speed_kt) const;

    // Removes every waypoint; the first waypoint added next is active.
    void clear();
};

}  // namespace corvane
