// Lists of any length in the UI: the local map's route drawn only where it
// meets the map and only as far as the map draws, whatever the plan's
// length, through the UI pass too.
#include <algorithm>
#include <array>
#include <utility>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/app.hpp"
#include "corvane/app/data_series.hpp"
#include "corvane/render/ui_imgui.hpp"
#include "corvane/testing/long_plans.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/local_map.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "paint_shapes_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

const ImVec2 kLongListMapMin(100.0f, 50.0f);
const ImVec2 kLongListMapMax(100.0f + kLocalMapWidthPt, 50.0f + kLocalMapHeightPt);
const UiColor kLongListRouteMagenta = ui_rgb(232, 80, 245);
const UiColor kLongListRouteLabel = ui_rgb(245, 160, 255);

FmsRoute long_list_route(std::vector<RouteWaypoint> plan) {
    FmsRoute route;
    route.set_waypoints(std::move(plan));
    return route;
}

// The map's inputs about KSEA with `route`, which must outlive them.
LocalMapInputs long_list_map_inputs(const FmsRoute& route) {
    return LocalMapInputs{.origin_lat = test::kKseaLatDeg, .origin_lon = test::kKseaLonDeg, .route = &route};
}

std::vector<const PaintShape*> long_list_route_lines(const PaintShapes& shapes) {
    std::vector<const PaintShape*> out;
    for (const PaintShape& s : shapes)
        if (s.kind == PaintKind::Polyline && s.colour.packed() == kLongListRouteMagenta.packed()) out.push_back(&s);
    return out;
}

// ---------------------------------------------------------------------------
// The route on the local map
// ---------------------------------------------------------------------------

// A long route of which about a hundred points lie in the map's view: only
// the legs that reach the map become lines, only the points in view get a
// dot and a label, so the 100,000-point plan draws what its visible
// stretch alone draws.
TEST(LongLists, ALongRouteDrawsOnlyWhatMeetsTheMap) {
    const std::vector<RouteWaypoint> plan = test::raster_plan(100'000);
    const PaintShapes shapes = local_map_shapes(kLongListMapMin, kLongListMapMax, long_list_map_inputs(long_list_route(plan)));
    const std::size_t dots = test::count_of(shapes, PaintKind::FilledCircle, kLongListRouteMagenta);
    EXPECT_GE(dots, 100u);
    EXPECT_LE(dots, 110u);
    EXPECT_EQ(test::count_of(shapes, PaintKind::Text, kLongListRouteLabel), dots);
    const auto lines = long_list_route_lines(shapes);
    ASSERT_EQ(lines.size(), 1u);  // the aircraft's row, one stretch
    EXPECT_LE(lines[0]->points.size(), dots + 10);
    for (const ImVec2 p : lines[0]->points) {
        EXPECT_GE(p.x, kLongListMapMin.x - 12.0f - 5.0f);  // the last leg's far end, within a step of the margin
        EXPECT_LE(p.x, kLongListMapMax.x + 12.0f + 5.0f);
    }
    EXPECT_LT(shapes.size(), 600u);
}

// A plan in view with no more waypoints than the map draws is one line
// through every point in route order, a dot and a label each. One with
// more draws that many from its first waypoint, or from the leg into its
// active waypoint once the flight is past the first.
TEST(LongLists, APlanInViewIsOneLineThroughItsPointsAsFarAsTheMapDraws) {
    struct Case {
        std::size_t waypoints, active, first_drawn, drawn;
    };
    for (const Case c : {Case{100, 0, 0, 100}, Case{100, 60, 0, 100}, Case{1'500, 0, 0, 128},
                         Case{1'500, 1, 0, 128}, Case{1'500, 900, 899, 128}, Case{1'500, 1'450, 1'449, 51}}) {
        SCOPED_TRACE(::testing::Message() << c.waypoints << " waypoints, active " << c.active);
        const std::vector<RouteWaypoint> plan = test::scattered_plan(c.waypoints);
        FmsRoute route = long_list_route(plan);
        route.active = c.active;
        const PaintShapes shapes = local_map_shapes(kLongListMapMin, kLongListMapMax, long_list_map_inputs(route));
        const auto lines = long_list_route_lines(shapes);
        ASSERT_EQ(lines.size(), 1u);
        const MapProjection map{.scale = 0.48f * kLocalMapHeightPt / (8.0f * 1852.0f), .min_x = kLongListMapMin.x,
                                .min_y = kLongListMapMin.y, .max_x = kLongListMapMax.x, .max_y = kLongListMapMax.y};
        const std::vector<RouteWaypoint> drawn(plan.begin() + static_cast<std::ptrdiff_t>(c.first_drawn),
                                               plan.begin() + static_cast<std::ptrdiff_t>(c.first_drawn + c.drawn));
        const std::vector<ScreenPoint> points = local_map_points(drawn, test::kKseaLatDeg, test::kKseaLonDeg, map);
        ASSERT_EQ(lines[0]->points.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(lines[0]->points[i].x, points[i].x);
            EXPECT_EQ(lines[0]->points[i].y, points[i].y);
        }
        EXPECT_EQ(test::count_of(shapes, PaintKind::FilledCircle, kLongListRouteMagenta), c.drawn);
        EXPECT_EQ(test::count_of(shapes, PaintKind::Text, kLongListRouteLabel), c.drawn);
        const std::string first_label = drawn.front().ident, last_label = drawn.back().ident;
        EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [&](const PaintShape& s) { return s.text == first_label; }));
        EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [&](const PaintShape& s) { return s.text == last_label; }));
    }
}

// Legs away from the map and legs with a point that is not a number break
// the line.
TEST(LongLists, LegsAwayFromTheMapAndPointsThatAreNoNumberAreLeftOut) {
    // In view, 60 NM east, 60 NM east and 1 NM north, not a number, in
    // view, in view: the leg out of the view is drawn, the leg far away and
    // the legs of the point that is not a number are not.
    std::vector<RouteWaypoint> broken = test::scattered_plan(6);
    broken[1].latitude = test::kKseaLatDeg;
    broken[1].longitude = test::kKseaLonDeg + 60.0 / 40.6;
    broken[2].latitude = test::kKseaLatDeg + 1.0 / 60.0;
    broken[2].longitude = broken[1].longitude;
    broken[3].latitude = std::nan("");
    const PaintShapes shapes = local_map_shapes(kLongListMapMin, kLongListMapMax, long_list_map_inputs(long_list_route(broken)));
    const auto parts = long_list_route_lines(shapes);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->points.size(), 2u);
    EXPECT_GT(parts[0]->points[1].x, kLongListMapMax.x + 1000.0f);
    EXPECT_EQ(parts[1]->points.size(), 2u);
    EXPECT_EQ(test::count_of(shapes, PaintKind::FilledCircle, kLongListRouteMagenta), 3u);
    test::expect_finite(shapes);
}

// The route drawn is the route projected point by point: over plans strewn
// across the map's edges (no more waypoints than the map draws), at the
// least and most range and with the aircraft off the origin, the legs drawn
// are exactly those whose bounds come within 12 points of the map, and the
// dots exactly the points in view, edges included.
TEST(LongLists, TheRouteDrawnIsTheRouteProjectedPointByPoint) {
    struct Case {
        float range_nm;
        Vec3 aircraft;
        double plan_radius_nm;
    };
    for (const Case c : {Case{8.0f, {}, 14.0}, Case{2.0f, {1500.0f, 0.0f, -900.0f}, 3.5},
                         Case{30.0f, {-90000.0f, 0.0f, 0.0f}, 52.0}}) {
        SCOPED_TRACE(c.range_nm);
        const std::vector<RouteWaypoint> plan = test::scattered_plan(128, c.plan_radius_nm);
        const FmsRoute route = long_list_route(plan);
        LocalMapInputs in = long_list_map_inputs(route);
        in.range_nm = c.range_nm;
        in.aircraft_position = c.aircraft;
        const PaintShapes shapes = local_map_shapes(kLongListMapMin, kLongListMapMax, in);

        const float scale = 0.48f * kLocalMapHeightPt / (c.range_nm * 1852.0f);
        const MapProjection map{.center_x = c.aircraft.x, .center_z = c.aircraft.z, .scale = scale,
                                .min_x = kLongListMapMin.x, .min_y = kLongListMapMin.y, .max_x = kLongListMapMax.x, .max_y = kLongListMapMax.y};
        const std::vector<ScreenPoint> p = local_map_points(plan, test::kKseaLatDeg, test::kKseaLonDeg, map);
        std::vector<std::pair<float, float>> dots, drawn_dots;
        for (const ScreenPoint& q : p)
            if (q.x >= kLongListMapMin.x && q.x <= kLongListMapMax.x && q.y >= kLongListMapMin.y && q.y <= kLongListMapMax.y) dots.emplace_back(q.x, q.y);
        std::vector<std::array<float, 4>> legs, drawn_legs;
        for (std::size_t i = 1; i < p.size(); ++i) {
            const ScreenPoint a = p[i - 1], b = p[i];
            if (std::max(a.x, b.x) >= kLongListMapMin.x - 12.0f && std::min(a.x, b.x) <= kLongListMapMax.x + 12.0f &&
                std::max(a.y, b.y) >= kLongListMapMin.y - 12.0f && std::min(a.y, b.y) <= kLongListMapMax.y + 12.0f)
                legs.push_back({a.x, a.y, b.x, b.y});
        }
        for (const PaintShape& s : shapes) {
            if (s.kind == PaintKind::FilledCircle && s.colour.packed() == kLongListRouteMagenta.packed())
                drawn_dots.emplace_back(s.points[0].x, s.points[0].y);
            if (s.kind == PaintKind::Polyline && s.colour.packed() == kLongListRouteMagenta.packed())
                for (std::size_t i = 1; i < s.points.size(); ++i)
                    drawn_legs.push_back({s.points[i - 1].x, s.points[i - 1].y, s.points[i].x, s.points[i].y});
        }
        EXPECT_GT(dots.size(), 20u);
        EXPECT_LT(dots.size(), plan.size());
        EXPECT_EQ(drawn_dots, dots);
        EXPECT_GT(legs.size(), 40u);
        EXPECT_EQ(drawn_legs, legs);
    }
}

// ---------------------------------------------------------------------------
// Through the UI pass
// ---------------------------------------------------------------------------

constexpr const char* kLongListMapTitle = "Local Map (IFR Low Enroute / IOS) — KSEA";

App long_list_map_app(std::vector<RouteWaypoint> plan) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
    app.scene.origin_lat = test::kKseaLatDeg;
    app.scene.origin_lon = test::kKseaLonDeg;
    app.fms_route.set_waypoints(std::move(plan));
    return app;
}

// The UI pass with the local map open over plans of 1,500 and 100,000
// waypoints strewn within 8 NM of KSEA (every one in view, as the .fms
// files of the report were): the map's list is the same for both, what it
// draws of the plan being bounded, what every draw command of the window
// can colour stays in its rectangle, and the renderer gets every index
// within its list.
TEST(LongLists, TheUiPassDrawsTheLocalMapWithPlansOfAnyLength) {
    int vertices_of_first = -1;
    for (const std::size_t n : {std::size_t{1'500}, std::size_t{100'000}}) {
        SCOPED_TRACE(n);
        App app = long_list_map_app(test::scattered_plan(n));
        test::UiDriver ui(app);
        ui.passes(2);
        ImGuiContext* const previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(app.ui_ctx.get());
        const ImGuiWindow* window = ImGui::FindWindowByName(kLongListMapTitle);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->WasActive);
        const ImRect rect = window->Rect();
        const ImDrawList& list = *window->DrawList;
        if (vertices_of_first < 0) vertices_of_first = list.VtxBuffer.Size;
        EXPECT_EQ(list.VtxBuffer.Size, vertices_of_first);
        // What each command can colour, its triangles' bounds cut by its
        // clip rectangle, lies in the window (its edge's smoothing aside).
        ImRect inside = rect;
        inside.Expand(1.0f);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.ElemCount == 0) continue;
            ImRect bounds(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
            for (unsigned int i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i)
                bounds.Add(list.VtxBuffer[static_cast<int>(list.IdxBuffer[static_cast<int>(i)] + cmd.VtxOffset)].pos);
            bounds.ClipWithFull(ImRect(cmd.ClipRect));
            if (bounds.GetWidth() <= 0.0f || bounds.GetHeight() <= 0.0f) continue;  // nothing shows
            EXPECT_TRUE(inside.Contains(bounds)) << bounds.Min.x << "," << bounds.Min.y << " " << bounds.Max.x << ","
                                                 << bounds.Max.y;
        }
        // The renderer's copy.
        const UiPrimitives prims = ui_primitives_from(ImGui::GetDrawData());
        for (const UiDrawList& l : prims.lists)
            EXPECT_TRUE(std::all_of(l.indices.begin(), l.indices.end(),
                                    [&](std::uint32_t i) { return i < l.vertices.size(); }));
        ImGui::SetCurrentContext(previous);
    }
}

}  // namespace
}  // namespace corvane
