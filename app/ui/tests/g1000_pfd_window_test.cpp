// "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)": the display's shape list
// read directly, and the window drawn through the UI pass.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/g1000_pfd.hpp"
#include "paint_shapes_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// Builds the display's shape list from chosen inputs and checks where shapes land and what their
// texts say, then draws the window once through the UI pass. The shape tests share one fixed
// rectangle with its top-left corner at the origin, so expected coordinates can be read as plain
// points. Inputs are given by designated initialisers, and a field that is not named keeps its
// default. Shapes have no names, so tests find them by kind, stroke, anchor, colour or leading
// text.
const ImVec2 kPfdMin(0.0f, 0.0f);
const ImVec2 kPfdMax(kPfdWidthPt, kPfdHeightPt);

// Takes the first Line whose stroke is exactly 2, so the list must hold one and no other such line
// may come before it. The reference points into the caller's list: a caller passing a temporary
// has to copy the shape in the same statement, as the pitch test does.
const PaintShape& horizon(const PaintShapes& shapes) {
    return *std::find_if(shapes.begin(), shapes.end(), [](const PaintShape& s) {
        return s.kind == PaintKind::Line && s.stroke == 2.0f;
    });
}

TEST(PfdWindow, AtRestSpeedIsNinetySixAndTrueAirspeedOneHundred) {
    const PaintShapes shapes = pfd_shapes(kPfdMin, kPfdMax, {});
    EXPECT_NE(test::text_starting(shapes, " 96"), nullptr);
    EXPECT_NE(test::text_starting(shapes, "TAS 100KT"), nullptr);
    EXPECT_NE(test::text_starting(shapes, "29.92 IN"), nullptr);
}

TEST(PfdWindow, HorizonStopsAtTwentyFiveDegreesOfPitch) {
    for (const float pitch : {25.0f, 40.0f, 90.0f, 1e9f, test::kInf}) {
        const PaintShape line = horizon(pfd_shapes(kPfdMin, kPfdMax, {.pitch_deg = pitch}));
        // The mean of the two end heights is the horizon's height at its middle. Level lies at 134
        // and 25 degrees move it 75 pt, so every larger pitch, infinity included, must stay at
        // 209, and the negative ones at 59.
        EXPECT_FLOAT_EQ((line.points[0].y + line.points[1].y) / 2.0f, 134.0f + 75.0f) << pitch;
        const PaintShape down = horizon(pfd_shapes(kPfdMin, kPfdMax, {.pitch_deg = -pitch}));
        EXPECT_FLOAT_EQ((down.points[0].y + down.points[1].y) / 2.0f, 134.0f - 75.0f) << pitch;
    }
}

TEST(PfdWindow, TapeLabelsNearZeroReadZero) {
    // Standing at sea level: altitude labels below 0 read 0, drawn at the height of 0.
    const PaintShapes shapes = pfd_shapes(kPfdMin, kPfdMax, {.altitude_ft = 0.0f});
    // These point into `shapes`, which has to outlive them unchanged.
    std::vector<const PaintShape*> labels;
    for (const PaintShape& s : shapes)
        if (s.kind == PaintKind::Text && s.anchor == PaintAnchor::LeftCentre) labels.push_back(&s);
    ASSERT_FALSE(labels.empty());
    for (const PaintShape* s : labels) {
        EXPECT_FALSE(s->text.starts_with("-")) << s->text;
        if (s->text == "0") {
            EXPECT_FLOAT_EQ(s->points[0].y, 133.0f);
        }
    }
    // At least four zeros means the label for 0 itself and three or more from below it that were
    // raised to 0.
    EXPECT_GE(std::count_if(labels.begin(), labels.end(), [](const PaintShape* s) { return s->text == "0"; }), 4);
}

TEST(PfdWindow, HeadingIsReducedBeforeItIsRounded) {
    struct Case {
        float heading;
        const char* text;
    };
    // 359.6 is already in range and rounds to 360; rounding first and reducing after would give
    // 000. 720.4 reduces to 0.4 and reads 000, -90 wraps to 270, and NaN falls back to 000.
    for (const Case c : {Case{359.6f, "360°"}, Case{0.0f, "000°"}, Case{-90.0f, "270°"}, Case{720.4f, "000°"},
                         Case{test::kNaN, "000°"}}) {
        EXPECT_EQ(pfd_heading_text(c.heading), c.text) << c.heading;
    }
    // North sits straight up with heading 0, to the left with heading 90.
    const PaintShapes north_up = pfd_shapes(kPfdMin, kPfdMax, {.heading_deg = 0.0f});
    EXPECT_NEAR(test::text_starting(north_up, "N")->points[0].x, kPfdWidthPt / 2.0f, 1e-3f);
    const PaintShapes east_up = pfd_shapes(kPfdMin, kPfdMax, {.heading_deg = 90.0f});
    EXPECT_NEAR(test::text_starting(east_up, "N")->points[0].x, kPfdWidthPt / 2.0f - 40.0f, 1e-3f);
}

TEST(PfdWindow, FlightDirectorOffDrawsNoCommandBars) {
    const UiColor magenta = ui_rgb(232, 80, 245);
    // The default input has the flight director on, and its bars are the one Polyline in this
    // colour.
    EXPECT_EQ(test::count_of(pfd_shapes(kPfdMin, kPfdMax, {}), PaintKind::Polyline, magenta), 1u);
    EXPECT_EQ(test::count_of(pfd_shapes(kPfdMin, kPfdMax, {.flight_director = false}), PaintKind::Polyline, magenta),
              0u);
}

TEST(PfdWindow, NonFiniteAndHugeInputsDrawFiniteShapes) {
    for (const float bad : {test::kNaN, test::kInf, -test::kInf, 1e9f, -1e9f}) {
        SCOPED_TRACE(bad);
        const PaintShapes shapes = pfd_shapes(kPfdMin, kPfdMax,
                                              {.heading_deg = bad, .pitch_deg = bad, .roll_deg = bad,
                                               .tas_kt = bad, .altitude_ft = bad,
                                               .course_deg = bad});
        test::expect_finite(shapes);
        // Without a lower bound, an empty list would pass the finite check.
        EXPECT_GE(shapes.size(), 30u);
    }
}

TEST(PfdWindow, WindowDrawsThroughTheUiPass) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_pfd);
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.probe().find("ALERTS"), nullptr);
}

}  // namespace
}  // namespace corvane
