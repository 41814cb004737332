#pragma once
// What the cockpit panel's map displays show, rebuilt by the frame every
// frame: route fixes and traffic targets relative to the aircraft, x to the
// right and y ahead, in nautical miles.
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

struct PanelRoute {
    std::vector<RouteFix> fixes;
    std::vector<TcasTarget> traffic;
    float range_nm = kDefaultPanelMapRangeNm;
};

}  // namespace corvane
