// The panel's moving map. Phases: scale, legs, fixes, traffic; later items
// overwrite earlier ones.
#include "corvane/panel/panel_route_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_instruments.hpp"

namespace corvane {

namespace {

constexpr PackedColor kRouteMagenta = pack_color(250, 68, 240);
constexpr PackedColor kFixWhite = pack_color(240, 245, 250);
constexpr PackedColor kAdvisoryAmber = pack_color(255, 190, 40);
constexpr PackedColor kTrafficCyan = pack_color(85, 235, 255);

// Symbol sizes (pixels) and text scale for small and large maps.
struct MapSymbols {
    float fix_half = 4.0f;
    float traffic = 4.0f;
    std::uint32_t text_scale = 1;
};
constexpr MapSymbols kSmallSymbols{4.0f, 4.0f, 1};
constexpr MapSymbols kLargeSymbols{6.0f, 7.0f, 2};

// The first two fixes are the active leg.
constexpr std::size_t kActiveFixes = 2;
// Traffic advisory: nearer than this (nm) and closer in altitude (hundreds of feet).
constexpr float kAdvisoryRangeNm = 6.5f;
constexpr std::int64_t kAdvisoryAltitude = 13;
constexpr std::int64_t kLabelLimit = 99;
constexpr float kAdvisoryHalfSide = 0.7f;   // × the traffic symbol size
constexpr float kAdvisorySide = 1.4f;
constexpr float kIdentGap = 4.0f;
constexpr float kTextRise = 4.0f;
constexpr float kLabelLeft = 10.0f;
constexpr float kLabelDrop = 3.0f;

std::int32_t trunc_i(float v) { return saturating_cast<std::int32_t>(v); }

struct MapPoint {
    float x = 0.0f, y = 0.0f;
    bool inside = false;
};

// Where the map's shapes go: straight onto a layer, or into a draw list.
struct LayerPen {
    PanelLayer layer;
    void line(float x1, float y1, float x2, float y2, PackedColor c) { draw_line(layer, x1, y1, x2, y2, c); }
    void line(float x1, float y1, float x2, float y2, PackedColor c, const PanelRect& clip) {
        draw_line(layer, x1, y1, x2, y2, c, clip);
    }
    void fill(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, PackedColor c) {
        fill_rect(layer, l, t, r, b, c);
    }
    void text(std::int32_t x, std::int32_t y, std::string_view s, std::uint32_t scale, PackedColor c) {
        draw_text(layer, x, y, s, scale, c);
    }
};

template <class Pen>
void diamond(Pen& pen, float x, float y, float half, PackedColor color) {
    pen.line(x, y - half, x + half, y, color);
    pen.line(x + half, y, x, y + half, color);
    pen.line(x, y + half, x - half, y, color);
    pen.line(x - half, y, x, y - half, color);
}

// The clip rectangle's pixels as a half-open rectangle.
PanelRect clip_pixels(const MapClipRect& clip) {
    const auto after = [](std::int32_t v) { return shift_px(v, 1); };
    return {clip.x_min, clip.y_min, after(clip.x_max), after(clip.y_max)};
}

template <class Pen>
void route_map(Pen& pen, float center_x, float center_y, float radius, const PanelRoute& route,
               std::optional<MapClipRect> clip) {
    // Scale: pixels per nm, and where a route position lands.
    const float k = radius / std::max(route.range_nm, kMinMapRangeNm);
    const MapSymbols& sym = radius <= kSmallMapMaxRadius ? kSmallSymbols : kLargeSymbols;
    const auto place = [&](float right_nm, float ahead_nm) {
        MapPoint p{center_x + right_nm * k, center_y - ahead_nm * k, false};
        p.inside = std::isfinite(p.x) && std::isfinite(p.y);
        if (p.inside && clip) {
            const std::int32_t px = trunc_i(p.x), py = trunc_i(p.y);
            p.inside = px >= clip->x_min && px <= clip->x_max && py >= clip->y_min && py <= clip->y_max;
        }
        return p;
    };

    // Legs, two pixels wide, when either end is on the map; a map with a
    // clip rectangle keeps them inside it, off the displays around it.
    const auto leg = [&](float x1, float y1, float x2, float y2) {
        if (clip)
            pen.line(x1, y1, x2, y2, kRouteMagenta, clip_pixels(*clip));
        else
            pen.line(x1, y1, x2, y2, kRouteMagenta);
    };
    const auto& fixes = route.fixes;
    for (std::size_t i = 1; i < fixes.size(); ++i) {
        const MapPoint a = place(fixes[i - 1].right_nm, fixes[i - 1].ahead_nm);
        const MapPoint b = place(fixes[i].right_nm, fixes[i].ahead_nm);
        if (!a.inside && !b.inside) continue;
        leg(a.x, a.y, b.x, b.y);
        leg(a.x + 1.0f, a.y, b.x + 1.0f, b.y);
    }

    // Fixes with their idents.
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const MapPoint p = place(fixes[i].right_nm, fixes[i].ahead_nm);
        if (!p.inside) continue;
        const PackedColor color = i < kActiveFixes ? kRouteMagenta : kFixWhite;
        diamond(pen, p.x, p.y, sym.fix_half, color);
        pen.text(trunc_i(p.x + sym.fix_half + kIdentGap), trunc_i(p.y - kTextRise), fixes[i].ident, sym.text_scale,
                 color);
    }

    // Traffic with relative altitudes (64-bit: any 32-bit value has a magnitude).
    for (const TcasTarget& t : route.traffic) {
        const MapPoint p = place(t.right_nm, t.ahead_nm);
        if (!p.inside) continue;
        const std::int64_t rel_alt = t.rel_alt_hundreds_ft;
        const float distance_nm = std::sqrt(t.right_nm * t.right_nm + t.ahead_nm * t.ahead_nm);
        const bool advisory = distance_nm < kAdvisoryRangeNm && std::abs(rel_alt) < kAdvisoryAltitude;
        const PackedColor color = advisory ? kAdvisoryAmber : kTrafficCyan;
        if (advisory) {
            const std::int32_t left = trunc_i(p.x - kAdvisoryHalfSide * sym.traffic);
            const std::int32_t top = trunc_i(p.y - kAdvisoryHalfSide * sym.traffic);
            const std::int32_t side = trunc_i(kAdvisorySide * sym.traffic);
            pen.fill(left, top, shift_px(left, side), shift_px(top, side), color);
        } else {
            diamond(pen, p.x, p.y, sym.traffic, color);
        }
        const std::int64_t shown = std::clamp(rel_alt, -kLabelLimit, kLabelLimit);
        std::array<char, 8> label{};
        const auto end = shown >= 0 ? fmt::format_to_n(label.data(), label.size(), "+{:02}", shown)
                                    : fmt::format_to_n(label.data(), label.size(), "-{:02}", -shown);
        pen.text(trunc_i(p.x - kLabelLeft), trunc_i(p.y + sym.traffic + kLabelDrop),
                 std::string_view(label.data(), end.size), sym.text_scale, color);
    }
}

}  // namespace

void draw_route_map(PanelLayer layer, float center_x, float center_y, float radius, const PanelRoute& route,
                    std::optional<MapClipRect> clip) {
    LayerPen pen{layer};
    route_map(pen, center_x, center_y, radius, route, clip);
}

void draw_route_map(PanelDrawList& list, float center_x, float center_y, float radius, const PanelRoute& route,
                    std::optional<MapClipRect> clip) {
    route_map(list, center_x, center_y, radius, route, clip);
}

}  // namespace corvane
