#pragma once
// The moving map of the panel's displays: legs between the route's fixes, a
// diamond and ident at every fix, and every traffic target as a TCAS symbol
// with its relative altitude. Aircraft-centred and heading-up: the route's
// positions are already relative to the aircraft, x right and y ahead.
#include <cstdint>
#include <optional>

#include "corvane/panel/panel_draw_list.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

// Decides which legs, fixes and targets a map draws at all (layer pixels,
// bounds inclusive), and keeps the legs it accepts inside it; fix and
// traffic symbols and their texts are not cut.
struct MapClipRect {
    std::int32_t x_min = 0;
    std::int32_t y_min = 0;
    std::int32_t x_max = 0;
    std::int32_t y_max = 0;
};

// Maps below this range (nm) are drawn at it.
inline constexpr float kMinMapRangeNm = 5.0f;
// Radii above this (pixels) get the large symbols and text.
inline constexpr float kSmallMapMaxRadius = 200.0f;

// Draws `route` around (center_x, center_y) with `radius` pixels for the
// route's range: all legs (two pixels wide, magenta), then all fixes (the
// first two magenta, the others white), then all traffic (an amber square
// within 6.5 nm and 1300 ft, else a cyan diamond, labelled "+12" / "-05",
// limited to ±99). A leg is drawn when either end is inside `clip`, and
// only as far as it runs inside it (so a far leg cannot cross the displays
// around the map); a fix or target only when it is inside. A position that
// is not finite is never inside.
void draw_route_map(PanelLayer layer, float center_x, float center_y, float radius, const PanelRoute& route,
                    std::optional<MapClipRect> clip = std::nullopt);
// The same map recorded into a draw list.
void draw_route_map(PanelDrawList& list, float center_x, float center_y, float radius, const PanelRoute& route,
                    std::optional<MapClipRect> clip = std::nullopt);

}  // namespace corvane
