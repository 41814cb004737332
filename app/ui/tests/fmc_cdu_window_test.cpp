// "BOEING 737/747 FMC — CDU": the screen's shape list read directly, and
// the window's keys driven through the UI pass.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/fmc_cdu.hpp"
#include "paint_shapes_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

const ImVec2 kCduMin(0.0f, 0.0f);
const ImVec2 kCduMax(kCduScreenWidthPt, kCduScreenHeightPt);

// A plan from EGLL: HTR, CVS, then three more; the aircraft at EGLL's
// first runway's first end.
constexpr double kEgllLat = 51.4775, kEgllLon = -0.4614;
FmsRoute egll_plan() {
    FmsRoute route;
    route.set_waypoints({{"HTR", 51.487, -0.467, 3000.0f}, {"CVS", 51.304, -0.447, 5000.0f},
                         {"MID", 51.05, -0.62, 12000.0f}, {"GOXLU", 50.9, -0.9, 24000.0f},
                         {"DVR", 51.16, 1.36, 24000.0f}, {"LFPG", 49.0, 2.55, 3000.0f}});
    return route;
}

TEST(CduWindow, StartsOnTheLegsPageWithTheDefaultLineAndExecLit) {
    const CduScratchpad pad;
    const CduPlan plan = cdu_plan(egll_plan(), kEgllLat, kEgllLon);
    const PaintShapes shapes = cdu_screen_shapes(kCduMin, kCduMax, pad, plan);
    EXPECT_NE(test::text_starting(shapes, "     ACT RTE 1 LEGS      1/2"), nullptr);
    EXPECT_EQ(shapes.back().text, "DIRECT HTR · VNAV PATH ACTIVE");
    EXPECT_TRUE(pad.changed);
    // Right texts end 8 points in from the right edge.
    const PaintShape* right = test::text_starting(shapes, "---/ 03000");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->anchor, PaintAnchor::RightTop);
    EXPECT_EQ(right->points[0].x, kCduScreenWidthPt - 8.0f);
}

// The legs and progress pages list the flight's plan from its active
// waypoint: each leg's course and length, the distance along the plan and
// the destination; without a plan they say so. No Seattle place is left.
TEST(CduWindow, ThePagesListTheFlightsPlan) {
    FmsRoute route = egll_plan();
    const CduPlan plan = cdu_plan(route, kEgllLat, kEgllLon);
    ASSERT_EQ(plan.legs.size(), kCduLegRows);
    EXPECT_TRUE(plan.more);
    EXPECT_EQ(plan.destination, "LFPG");
    const GreatCircle to_htr = great_circle(kEgllLat, kEgllLon, 51.487, -0.467);
    const GreatCircle htr_cvs = great_circle(51.487, -0.467, 51.304, -0.447);
    EXPECT_FLOAT_EQ(plan.legs[1].length_nm, htr_cvs.distance_nm);
    EXPECT_FLOAT_EQ(plan.legs[1].along_nm, to_htr.distance_nm + htr_cvs.distance_nm);
    float along_nm = to_htr.distance_nm;
    for (std::size_t i = 1; i < route.waypoints().size(); ++i) {
        const RouteWaypoint &a = route.waypoints()[i - 1], &b = route.waypoints()[i];
        along_nm += great_circle(a.latitude, a.longitude, b.latitude, b.longitude).distance_nm;
    }
    EXPECT_FLOAT_EQ(plan.destination_nm, along_nm);  // along the plan

    struct Case {
        std::uint8_t page;
        const char* text;
    };
    CduScratchpad pad;
    for (const Case& c : {Case{0, "MID"}, Case{0, "GOXLU"}, Case{0, "---/ FL240"}, Case{2, "HTR "}, Case{2, "CVS "},
                          Case{2, "DEST LFPG"}}) {
        pad.page = c.page;
        const PaintShapes shapes = cdu_screen_shapes(kCduMin, kCduMax, pad, plan);
        bool found = false;
        for (const PaintShape& s : shapes) found = found || s.text.find(c.text) != std::string::npos;
        EXPECT_TRUE(found) << int{c.page} << " " << c.text;
        for (const PaintShape& s : shapes)
            for (const char* seattle : {"SEA", "PAE", "KBLI", "CYVR", "26R"})
                EXPECT_EQ(s.text.find(seattle), std::string::npos) << s.text;
    }
    pad.page = 0;
    EXPECT_NE(test::text_starting(cdu_screen_shapes(kCduMin, kCduMax, pad, plan),
                                  fmt::format("{:03}° {:5.1f}NM  CVS", static_cast<int>(std::lround(htr_cvs.bearing_deg)),
                                              htr_cvs.distance_nm)),
              nullptr);

    // The active waypoint moved on to DVR: two legs left, then the route's end.
    route.active = 4;
    const CduPlan rest = cdu_plan(route, kEgllLat, kEgllLon);
    ASSERT_EQ(rest.legs.size(), 2u);
    EXPECT_FALSE(rest.more);
    EXPECT_EQ(rest.legs[0].ident, "DVR");
    EXPECT_NE(test::text_starting(cdu_screen_shapes(kCduMin, kCduMax, pad, rest), "----- ROUTE END -----"), nullptr);

    // A plan of 60,000 waypoints: its legs counted one by one up to the
    // bound, then the rest as one great circle to the destination.
    FmsRoute long_route;
    for (int i = 0; i < 60000; ++i) long_route.add({"W", 51.0 + 1e-3 * i, -0.5, 3000.0f});
    const CduPlan long_plan = cdu_plan(long_route, 51.0, -0.5);
    EXPECT_EQ(long_plan.legs.size(), kCduLegRows);
    const RouteWaypoint& end = long_route.waypoints().back();
    EXPECT_NEAR(long_plan.destination_nm, great_circle(51.0, -0.5, end.latitude, end.longitude).distance_nm,
                0.5);  // due north all the way

    // No plan.
    const CduPlan none = cdu_plan(FmsRoute{}, kEgllLat, kEgllLon);
    EXPECT_TRUE(none.legs.empty() && none.destination.empty());
    for (const std::uint8_t page : {std::uint8_t{0}, std::uint8_t{2}}) {
        pad.page = page;
        const PaintShapes shapes = cdu_screen_shapes(kCduMin, kCduMax, pad, none);
        EXPECT_NE(test::text_starting(shapes, "NO ACTIVE ROUTE"), nullptr);
        EXPECT_EQ(shapes.back().text, "NO ACTIVE ROUTE");
    }
}

TEST(CduWindow, KeysTypeClearExecuteAndSwitchPages) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_cdu);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("CLR");
    EXPECT_EQ(app.cdu.text, "");
    EXPECT_TRUE(app.cdu.changed);
    ui.click("EXEC");
    EXPECT_FALSE(app.cdu.changed);
    ui.click("2L");
    ui.click("4R");
    EXPECT_EQ(app.cdu.text, "2L4R");
    EXPECT_TRUE(app.cdu.changed);
    ui.click("CLR");
    EXPECT_EQ(app.cdu.text, "");

    struct Case {
        const char* key;
        std::uint8_t page;
    };
    for (const Case c : {Case{"INIT REF", 1}, Case{"RTE", 1}, Case{"CLB", 1}, Case{"CRZ", 1}, Case{"DES", 1},
                         Case{"PROG", 2}, Case{"RTE", 2}, Case{"LEGS", 0}, Case{"DES", 0}}) {
        ui.click(c.key);
        EXPECT_EQ(app.cdu.page, c.page) << c.key;
    }
}

TEST(CduWindow, LongScratchpadIsCutToTheScreenAndABadPageShowsTheLegs) {
    CduScratchpad pad;
    pad.text = std::string(100000, 'X');
    pad.page = 7;
    const PaintShapes shapes = cdu_screen_shapes(kCduMin, kCduMax, pad, CduPlan{});
    EXPECT_LT(shapes.back().text.size(), 100u);
    EXPECT_GT(shapes.back().text.size(), 50u);
    EXPECT_NE(test::text_starting(shapes, "     ACT RTE 1 LEGS"), nullptr);

    pad.text = std::string(200, '\xC2');  // cut between whole characters only
    for (std::size_t i = 1; i < pad.text.size(); i += 2) pad.text[i] = '\xB7';
    EXPECT_EQ(cdu_screen_shapes(kCduMin, kCduMax, pad, CduPlan{}).back().text.size() % 2, 0u);
}

}  // namespace
}  // namespace corvane
