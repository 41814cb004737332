#pragma once
// "GARMIN GNS 530 — GPS / NAV / COM" apart from its drawing: the screen's
// shapes and the texts of its header and radio column. The body is
// `ui_gns530` (gns530.cpp).
#include <array>
#include <string>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/ui/paint_shapes.hpp"

namespace corvane {

inline constexpr float kGnsScreenWidthPt = 330.0f;
inline constexpr float kGnsScreenHeightPt = 225.0f;

// Ground speed shown: |velocity| in knots, at least 118 (not a number: 118).
float gns_ground_speed_kt(Vec3 velocity_mps);
// A frequency with two decimals, right-aligned in seven characters.
std::string gns_frequency_text(float mhz);
// The CDI source line of the radio column.
struct GnsCdiLabel {
    std::string_view text;
    UiColor colour;
};
GnsCdiLabel gns_cdi_label(bool cdi_gps);
// The names on the map's three route points, from the GPS plan: the
// airport's ICAO, the route's first waypoint (with its frequency, one
// decimal, when it is a navaid in range of the airport) and its second; ""
// where the route has no such waypoint.
using GnsRouteLabels = std::array<std::string, 3>;
GnsRouteLabels gns530_route_labels(const App& app);
PaintShapes gns530_screen_shapes(ImVec2 min, ImVec2 max, Vec3 velocity_mps, const GnsRouteLabels& labels);

}  // namespace corvane
