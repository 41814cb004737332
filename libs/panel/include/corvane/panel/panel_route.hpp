#pragma once
// What the cockpit panel's map displays and plan pages show, rebuilt by the
// frame every frame: the flight's plan, its airport and the traffic around
// it, positions relative to the aircraft, x to the right and y ahead, in
// nautical miles. An empty ident is nothing to show; the displays then say
// so rather than show a place of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

struct RouteFix {
    float right_nm = 0.0f;
    float ahead_nm = 0.0f;
    std::string ident;
};

// One traffic target for the cockpit map and the TCAS display.
struct TcasTarget {
    float right_nm = 0.0f;
    float ahead_nm = 0.0f;
    std::int32_t rel_alt_hundreds_ft = 0;  // positive above
};

inline constexpr float kDefaultPanelMapRangeNm = 20.0f;

// The plan's waypoints the panel is given: from the one being flown to, at
// most this many. More than any of its maps shows within its range, and a
// plan of tens of thousands of waypoints costs the frame no more.
inline constexpr std::size_t kPanelRouteMaxFixes = 64;

struct PanelRoute {
    // The plan from the waypoint being flown to (the first), in flying order,
    // at most kPanelRouteMaxFixes; the plan's last waypoint, its destination,
    // is always the last.
    std::vector<RouteFix> fixes;
    std::vector<TcasTarget> traffic;
    float range_nm = kDefaultPanelMapRangeNm;
    RouteFix airport{};      // the flight's airport (its first runway's first end)
    std::string leg_from{};  // where the leg to the first fix starts: the waypoint before it, else the airport
    std::string station{};   // the airport's nearest VOR
};

}  // namespace corvane
