// "GARMIN GNS 530 — GPS / NAV / COM": the screen's shape list read directly,
// and the window's swaps and CDI source driven through the UI pass.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/gns530.hpp"
#include "paint_shapes_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

const ImVec2 kGnsMin(10.0f, 20.0f);
const ImVec2 kGnsMax(10.0f + kGnsScreenWidthPt, 20.0f + kGnsScreenHeightPt);

TEST(Gns530Window, HeaderShowsGroundSpeedWithItsFloorAndTheTimeEnRoute) {
    struct Case {
        Vec3 velocity;
        const char* header;
    };
    const Case cases[] = {
        {Vec3{}, "DTK 162°  DIS 8.4NM  GS 118KT  ETE 04:16"},
        {Vec3{test::kNaN, 0.0f, 0.0f}, "DTK 162°  DIS 8.4NM  GS 118KT  ETE 04:16"},
        {Vec3{0.0f, 0.0f, -100.0f}, "DTK 162°  DIS 8.4NM  GS 194KT  ETE 02:36"},
    };
    for (const Case& c : cases) {
        const PaintShapes shapes = gns530_screen_shapes(kGnsMin, kGnsMax, c.velocity, {});
        const PaintShape* header = test::text_starting(shapes, "DTK");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text, c.header);
    }
}

// The map's names are the GPS plan's: the demo's KSEA gives KSEA, SEA on
// its 116.8 and PAE; another airport and route give theirs; a short route
// leaves the missing names empty.
TEST(Gns530Window, TheMapNamesTheGpsPlan) {
    const App demo = test::demo_ui_test_app();
    EXPECT_EQ(gns530_route_labels(demo), (GnsRouteLabels{"KSEA", "SEA 116.8", "PAE"}));

    App app = test::flying_ui_test_app();
    app.scene.icao = "EGLL";
    Navaid vor;
    vor.ident = "HTR";
    vor.frequency = 113.3f;
    app.nav_stations = {vor};
    app.fms_route.set_waypoints({{"HTR", 51.5, -0.5, 3000.0f}, {"CVS", 51.3, -0.4, 5000.0f}});
    EXPECT_EQ(gns530_route_labels(app), (GnsRouteLabels{"EGLL", "HTR 113.3", "CVS"}));
    const PaintShapes shapes = gns530_screen_shapes(kGnsMin, kGnsMax, {}, gns530_route_labels(app));
    EXPECT_NE(test::text_starting(shapes, "HTR 113.3"), nullptr);
    EXPECT_EQ(test::text_starting(shapes, "SEA"), nullptr);

    app.fms_route.set_waypoints({{"MINE", 51.5, -0.5, 3000.0f}});  // not a navaid: no frequency
    EXPECT_EQ(gns530_route_labels(app), (GnsRouteLabels{"EGLL", "MINE", ""}));
}

TEST(Gns530Window, FrequenciesShowTwoDecimalsInSevenCharacters) {
    EXPECT_EQ(gns_frequency_text(119.9f), " 119.90");
    EXPECT_EQ(gns_frequency_text(118.004f), " 118.00");
    EXPECT_EQ(gns_frequency_text(1.5f), "   1.50");
}

TEST(Gns530Window, SwapsExchangeExactlyAndCdiKeepsTheNeedle) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_gns530);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("⇄##com");
    EXPECT_EQ(app.gns.com_active_mhz, 121.70f);
    EXPECT_EQ(app.gns.com_standby_mhz, 119.90f);
    ui.click("⇄##com");
    EXPECT_EQ(app.gns.com_active_mhz, 119.90f);
    EXPECT_EQ(app.gns.com_standby_mhz, 121.70f);
    ui.click("⇄##nav");
    EXPECT_EQ(app.gns.nav_active_mhz, 116.80f);
    EXPECT_EQ(app.gns.nav_standby_mhz, 110.30f);

    EXPECT_NE(ui.probe().find_text("CDI: GPS ENR"), nullptr);
    ui.click("CDI");
    EXPECT_FALSE(app.gns.cdi_gps);
    ui.pass();
    EXPECT_NE(ui.probe().find_text("CDI: VLOC ILS"), nullptr);
    EXPECT_NE(gns_cdi_label(true).colour.packed(), gns_cdi_label(false).colour.packed());
    // The needle is part of the fixed picture: it does not follow the source.
    const PaintShape needle = gns530_screen_shapes(kGnsMin, kGnsMax, {}, {}).back();
    ASSERT_EQ(needle.points.size(), 2u);
    EXPECT_EQ(needle.points[0].x, 181.0f);
    EXPECT_EQ(needle.points[1].x, 181.0f);
}

TEST(Gns530Window, AGnsCommandAfterASwapSeesTheSwappedValues) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_gns530);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("⇄##com");
    run_click_command(app, "sim/radios/com1_standy_flip");
    EXPECT_EQ(app.gns.com_active_mhz, 119.90f);
    EXPECT_EQ(app.gns.com_standby_mhz, 121.70f);
}

}  // namespace
}  // namespace corvane
