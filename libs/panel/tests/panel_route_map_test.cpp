#include "corvane/panel/panel_route_map.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "corvane/panel/panel_font.hpp"
#include "panel_canvas.hpp"
#include "panel_golden.hpp"

namespace corvane {
namespace {

using test::Canvas;

constexpr PackedColor kRouteMagenta = pack_color(250, 68, 240);
constexpr PackedColor kRouteWhite = pack_color(240, 245, 250);
constexpr PackedColor kRouteAmber = pack_color(255, 190, 40);
constexpr PackedColor kCyan = pack_color(85, 235, 255);
constexpr PackedColor kEmpty = 0;  // an untouched canvas pixel

PanelRoute route_of(std::vector<RouteFix> fixes, std::vector<TcasTarget> traffic = {}, float range_nm = 20.0f) {
    return PanelRoute{.fixes = std::move(fixes), .traffic = std::move(traffic), .range_nm = range_nm};
}

// True when `text` drawn at (x, y) in `color` leaves `canvas` unchanged,
// i.e. the canvas already shows exactly that text there.
bool route_shows_text(const Canvas& canvas, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t scale,
                PackedColor color) {
    Canvas again(canvas.width(), canvas.height());
    std::copy(canvas.pixels().begin(), canvas.pixels().end(), again.pixels().begin());
    draw_text(again.layer(), x, y, text, scale, color);
    return again.copy() == canvas.copy();
}

TEST(PanelRouteMap, RangesBelowFiveMilesAreDrawnAtFive) {
    Canvas c(100, 400);
    draw_route_map(c.layer(), 50.0f, 380.0f, 320.0f, route_of({{0.0f, 5.0f, "A"}}, {}, 2.0f));
    // 5 nm ahead is 320 pixels up; the large diamond's top is 6 above.
    EXPECT_EQ(c.at(50, 54), kRouteMagenta);
    EXPECT_EQ(c.at(50, 66), kRouteMagenta);
    EXPECT_EQ(c.at(56, 60), kRouteMagenta);
    EXPECT_EQ(c.at(50, 60), kEmpty);
}

TEST(PanelRouteMap, ClipRectangleSelectsLegsFixesAndTargets) {
    const MapClipRect clip{40, 40, 60, 60};
    // A leg whose ends are both outside, though it crosses the rectangle.
    Canvas crossing(100, 100);
    draw_route_map(crossing.layer(), 50.0f, 50.0f, 100.0f,
                   route_of({{-10.0f, 0.0f, ""}, {10.0f, 0.0f, ""}}, {{-8.0f, 8.0f, 50}}), clip);
    EXPECT_EQ(crossing.copy(), Canvas(100, 100).copy());

    // One end inside: the leg, two pixels wide, up to the rectangle's edge
    // and no further (a display beside the map keeps its pixels).
    Canvas one_in(100, 100);
    draw_route_map(one_in.layer(), 50.0f, 50.0f, 100.0f, route_of({{0.0f, 0.0f, ""}, {10.0f, 0.0f, ""}}), clip);
    EXPECT_EQ(one_in.at(60, 50), kRouteMagenta);
    for (const std::int32_t x : {61, 70, 90, 99}) EXPECT_EQ(one_in.at(x, 50), kEmpty) << x;
    EXPECT_EQ(one_in.at(55, 51), kEmpty);
    // The outside fix has no diamond: nothing above or below its point.
    EXPECT_EQ(one_in.at(97, 49), kEmpty);
    EXPECT_EQ(one_in.at(50, 46), kRouteMagenta);
    EXPECT_TRUE(one_in.guards_intact());
}

TEST(PanelRouteMap, FixColoursAndIdents) {
    Canvas c(200, 200);
    draw_route_map(c.layer(), 100.0f, 100.0f, 100.0f,
                   route_of({{-10.0f, 0.0f, "AB"}, {0.0f, 10.0f, "CD"}, {10.0f, 0.0f, "EF"}}));
    // Idents right of their diamonds, small text for a radius of 100.
    EXPECT_TRUE(route_shows_text(c, 58, 96, "AB", 1, kRouteMagenta));
    EXPECT_TRUE(route_shows_text(c, 108, 46, "CD", 1, kRouteMagenta));
    EXPECT_TRUE(route_shows_text(c, 158, 96, "EF", 1, kRouteWhite));
    EXPECT_EQ(c.at(150, 96), kRouteWhite);  // the third fix's diamond
    EXPECT_EQ(c.at(50, 96), kRouteMagenta);
}

TEST(PanelRouteMap, TrafficSymbolsAndLabels) {
    struct Row {
        float right_nm, ahead_nm;
        std::int32_t rel_alt;
        bool advisory;
        const char* label;
    };
    const Row rows[] = {
        {3.0f, 4.0f, 12, true, "+12"},
        {3.0f, 4.0f, 13, false, "+13"},
        {3.0f, 4.0f, -13, false, "-13"},
        {3.0f, 4.0f, 0, true, "+00"},
        {3.0f, 4.0f, -5, true, "-05"},
        {6.0f, 3.0f, 0, false, "+00"},  // 6.7 nm away
        {3.0f, 4.0f, -150, false, "-99"},
        {3.0f, 4.0f, 150, false, "+99"},
        {3.0f, 4.0f, std::numeric_limits<std::int32_t>::min(), false, "-99"},
        {3.0f, 4.0f, std::numeric_limits<std::int32_t>::max(), false, "+99"},
    };
    for (const Row& row : rows) {
        Canvas c(160, 160);
        // 10 pixels per nm: the target lands at (110, 40).
        draw_route_map(c.layer(), 80.0f, 80.0f, 200.0f, route_of({}, {{row.right_nm, row.ahead_nm, row.rel_alt}}));
        const std::int32_t x = static_cast<std::int32_t>(80.0f + 10.0f * row.right_nm);
        const std::int32_t y = static_cast<std::int32_t>(80.0f - 10.0f * row.ahead_nm);
        const PackedColor color = row.advisory ? kRouteAmber : kCyan;
        // The amber square is 5 pixels from (x − 2, y − 2); the diamond has a
        // hollow centre.
        EXPECT_EQ(c.at(x, y), row.advisory ? kRouteAmber : kEmpty) << row.rel_alt;
        EXPECT_EQ(c.at(x, y - 4), row.advisory ? kEmpty : kCyan) << row.rel_alt;
        EXPECT_TRUE(route_shows_text(c, x - 10, y + 7, row.label, 1, color)) << row.rel_alt;
    }
}

TEST(PanelRouteMap, SymbolSizeChangesAboveARadiusOf200) {
    for (const float radius : {200.0f, 200.5f}) {
        Canvas c(120, 120);
        draw_route_map(c.layer(), 60.0f, 60.0f, radius, route_of({{0.0f, 0.0f, "X"}}, {{0.0f, 0.0f, 50}}));
        const bool large = radius > 200.0f;
        // Traffic diamond (half-size 4 or 7) over the fix diamond (4 or 6).
        EXPECT_EQ(c.at(60, 60 - (large ? 7 : 4)), kCyan) << radius;
        EXPECT_EQ(c.at(60 + 6, 60), large ? kRouteMagenta : kEmpty) << radius;
        EXPECT_TRUE(route_shows_text(c, large ? 70 : 68, 56, "X", large ? 2 : 1, kRouteMagenta)) << radius;
        EXPECT_TRUE(route_shows_text(c, 50, large ? 70 : 67, "+50", large ? 2 : 1, kCyan)) << radius;
    }
}

TEST(PanelRouteMap, PositionsThatAreNotNumbersAreNeverOnTheMap) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Canvas c(64, 64);
    draw_route_map(c.layer(), 32.0f, 32.0f, 30.0f,
                   route_of({{kNan, 0.0f, "NAN"}, {0.0f, kInf, "INF"}}, {{kNan, kNan, 5}, {-kInf, 0.0f, 5}}));
    draw_route_map(c.layer(), 32.0f, 32.0f, 30.0f, route_of({{1.0f, 1.0f, "A"}}, {}, kNan));
    EXPECT_EQ(c.copy(), Canvas(64, 64).copy());
    EXPECT_TRUE(c.guards_intact());
}

TEST(PanelGolden, RouteMapCard) {
    Canvas card(240, 200, pack_color(6, 9, 14));
    const PanelRoute route = route_of(
        {{-6.0f, -4.0f, "KSEA"}, {-2.0f, 3.0f, "SEA"}, {4.0f, 7.0f, "OLM"}, {9.0f, 5.5f, "CRVN"}, {14.0f, -3.0f, "PDX"}},
        {{2.5f, 2.0f, 8}, {-5.0f, 6.0f, -25}, {7.0f, -6.0f, 140}, {1.0f, -1.5f, -3}}, 16.0f);
    draw_route_map(card.layer(), 90.0f, 100.0f, 96.0f, route);
    // A second, large map clipped to the card's right part.
    draw_route_map(card.layer(), 200.0f, 150.0f, 210.0f, route, MapClipRect{160, 100, 239, 199});
    ASSERT_TRUE(card.guards_intact());
    EXPECT_TRUE(test::matches_panel_golden("route_map_card", card.pixels(), 240, 200));
}

}  // namespace
}  // namespace corvane
