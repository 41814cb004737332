// "BOEING 737/747 FMC — CDU": the screen's shape list read directly, and
// the window's keys driven through the UI pass.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/fmc_cdu.hpp"
#include "paint_shapes_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

const ImVec2 kCduMin(0.0f, 0.0f);
const ImVec2 kCduMax(kCduScreenWidthPt, kCduScreenHeightPt);

TEST(CduWindow, StartsOnTheLegsPageWithTheDefaultLineAndExecLit) {
    const CduScratchpad pad;
    const PaintShapes shapes = cdu_screen_shapes(kCduMin, kCduMax, pad);
    EXPECT_NE(test::text_starting(shapes, "     ACT RTE 1 LEGS      1/2"), nullptr);
    EXPECT_EQ(shapes.back().text, kCduEmptyScratchpad);
    EXPECT_TRUE(pad.changed);
    // Right texts end 8 points in from the right edge.
    const PaintShape* right = test::text_starting(shapes, "250/ 4000A");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->anchor, PaintAnchor::RightTop);
    EXPECT_EQ(right->points[0].x, kCduScreenWidthPt - 8.0f);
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
    const PaintShapes shapes = cdu_screen_shapes(kCduMin, kCduMax, pad);
    EXPECT_LT(shapes.back().text.size(), 100u);
    EXPECT_GT(shapes.back().text.size(), 50u);
    EXPECT_NE(test::text_starting(shapes, "     ACT RTE 1 LEGS"), nullptr);

    pad.text = std::string(200, '\xC2');  // cut between whole characters only
    for (std::size_t i = 1; i < pad.text.size(); i += 2) pad.text[i] = '\xB7';
    EXPECT_EQ(cdu_screen_shapes(kCduMin, kCduMax, pad).back().text.size() % 2, 0u);
}

}  // namespace
}  // namespace corvane
