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

// The bounds in latitude and longitude (degrees) of a run of route legs.
// A run holding a coordinate that is not a number spans every value, so a
// test against it never leaves that run out.
struct RouteLegBox {
    double lat_lo = 0.0, lat_hi = 0.0, lon_lo = 0.0, lon_hi = 0.0;
};

class FmsRoute {
public:
    // How many legs one RouteLegBox bounds.
    static constexpr std::size_t kLegsPerBox = 64;

    std::size_t active = 0;  // index of the waypoint being flown to

    // The waypoints in flying order.
    const std::vector<RouteWaypoint>& waypoints() const { return waypoints_; }

    // Appends a waypoint.
    void add(RouteWaypoint waypoint);
    // Replaces every waypoint; the first one is active.
    void set_waypoints(std::vector<RouteWaypoint> waypoints);
    // Removes every waypoint and gives their memory back; the first
    // waypoint added next is active.
    void clear();

    // Box k bounds the legs into waypoints k * kLegsPerBox .. (k + 1) *
    // kLegsPerBox - 1 (the leg into waypoint i runs from waypoint i - 1):
    // a view can pass over a whole run of a long route whose box lies
    // outside it without reading its waypoints.
    const std::vector<RouteLegBox>& leg_boxes() const { return leg_boxes_; }

    // Bearing and distance from (lat, lon) (degrees) to the active waypoint.
    // Within 0.8 nm of it, when another waypoint follows, the route moves on
    // to that one first (at most one step per call; the last waypoint is
    // never passed). Nothing when no waypoint is active.
    std::optional<LateralGuidance> lateral_guidance(double lat, double lon);

    // Vertical speed to meet the active waypoint's altitude from
    // `altitude_ft`, with `distance_nm` to the waypoint (from lateral
    // guidance) and `ground_speed_kt` (at least 40 is assumed).
    VnavGuidance vertical_guidance(float altitude_ft, float distance_nm, float ground_speed_kt) const;

private:
    // Every change of the waypoints goes through add, set_waypoints and
    // clear, which keep leg_boxes_ in step with them.
    std::vector<RouteWaypoint> waypoints_;
    std::vector<RouteLegBox> leg_boxes_;
};

}  // namespace corvane
