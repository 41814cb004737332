#pragma once
// "BOEING 737/747 FMC — CDU" apart from its drawing: the flight's plan as
// the pages list it, and the screen's shapes over the scratchpad and that
// plan. The body is `ui_fmc_cdu` (fmc_cdu.cpp).
#include <cstddef>
#include <string>
#include <vector>

#include "corvane/config/display_formulas.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/ui/paint_shapes.hpp"

namespace corvane {

inline constexpr float kCduScreenWidthPt = 308.0f;
inline constexpr float kCduScreenHeightPt = 224.0f;
// The legs one page lists, and the legs the distance to the destination
// follows one by one.
inline constexpr std::size_t kCduLegRows = 4;
inline constexpr std::size_t kCduCountedLegs = 256;

// One leg of the plan: to `ident`, its true course (0..360) and length in
// nm (from the aircraft for the first), the distance along the plan from
// the aircraft to its end, and the waypoint's altitude.
struct CduLeg {
    std::string ident;
    float course_deg = 0.0f;
    float length_nm = 0.0f;
    float along_nm = 0.0f;
    float altitude_ft = 0.0f;
};

// The plan from its active waypoint as the pages show it: its first
// kCduLegRows legs, whether more follow, and the destination (the plan's
// last waypoint) with its distance from the aircraft along the plan (past
// kCduCountedLegs legs, the rest as one great circle). No legs and an empty
// destination without a plan.
struct CduPlan {
    std::vector<CduLeg> legs;
    bool more = false;
    std::string destination;
    float destination_nm = 0.0f;
};

// The plan of `route` seen from the aircraft at `lat`, `lon` (degrees).
// Looks at no more than kCduCountedLegs legs and the last waypoint, however
// long the plan.
CduPlan cdu_plan(const FmsRoute& route, double lat, double lon);

// What the scratchpad line shows while it is empty: "DIRECT {first
// waypoint} · VNAV PATH ACTIVE", or "NO ACTIVE ROUTE" without a plan.
std::string cdu_empty_scratchpad(const CduPlan& plan);

// A page number beyond the last shows the route legs page.
PaintShapes cdu_screen_shapes(ImVec2 min, ImVec2 max, const CduScratchpad& pad, const CduPlan& plan);

}  // namespace corvane
