/*
 * Exercises the GNS unit screens by comparing pixels, laid-out texts and derived inputs with
 * worked-out values. Data takes two steps: gns_unit_inputs turns a dataref store, a panel
 * instrument and a route into GnsScreenInputs, and draw_gns430 paints those inputs on a layer,
 * while gns_screen_layout returns the same unit's texts and rules without pixels. The drawing
 * tests fill in the inputs by hand through unit() and render them with drawn(), which also checks
 * the canvas guards; the panel tests go through the store. One test compares repaint_panel with
 * the two steps done by hand, and the last one compares a sheet of pages with a stored picture.
 */
#include "corvane/panel/panel_gns.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "panel_canvas.hpp"
#include "panel_golden.hpp"
#include "panel_text_probe.hpp"

namespace corvane {
namespace {

using test::Canvas;
using test::shows_text;
using K = PanelInstrumentKind;
constexpr const GnsPalette& C = kGnsPalette;
// Broken numbers stand in for missing or corrupt data: the tests expect a defined fallback or a
// clamped value for them, not an undefined float-to-integer conversion.
constexpr float kGnsNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGnsInf = std::numeric_limits<float>::infinity();
constexpr PackedColor kGnsBackground = pack_color(1, 2, 3);

// A 200 × 90 unit at (10, 10): the page area starts at column 76 (split),
// is 134 pixels wide and fits 21 characters; page texts start at column 80.
constexpr std::int32_t kGnsX = 10, kGnsY = 10;
// The frequencies column takes 33 hundredths of the width, truncated: 200 × 33 / 100 = 66, so the
// split is 10 + 66 = 76. Page texts start 4 pixels further, and the deviation bar is centred at 76
// + 134 / 2 = 143. These constants hold just for the default width; tests with other widths work
// out their own split.
constexpr std::int32_t kSplit = 76, kTextX = 80, kCdiCentre = 143;

// Fields not set here keep the defaults of GnsScreenInputs, so a test states just the values it is
// about. Changing the position or the default size moves the pixel positions that most drawing
// tests compute from kGnsX, kGnsY and kSplit.
GnsScreenInputs unit(std::int32_t w = 200, std::int32_t h = 90) {
    GnsScreenInputs in;
    in.x = kGnsX;
    in.y = kGnsY;
    in.w = w;
    in.h = h;
    return in;
}

// The default canvas leaves 20 pixels free to the right of a default unit and 20 below it. The
// guard check sits here so that each test using this helper also proves that nothing was written
// outside the layer. It has to be an EXPECT, because the ASSERT macros return without a value and
// cannot be used in a function that returns a Canvas.
Canvas drawn(const GnsScreenInputs& in, std::int32_t width = 230, std::int32_t height = 120) {
    Canvas c(width, height, kGnsBackground);
    draw_gns430(c.layer(), in);
    EXPECT_TRUE(c.guards_intact());
    return c;
}

// Each fix lies 1 nm right of the aircraft and 3 nm further ahead than the one before. The
// addition happens before the value is used, so the first fix is 5 nm ahead, then 8, 11, 14 and
// 17.
std::vector<RouteFix> fixes(std::initializer_list<const char*> idents) {
    std::vector<RouteFix> out;
    float ahead = 2.0f;
    for (const char* ident : idents) out.push_back({1.0f, ahead += 3.0f, ident});
    return out;
}

// ---------------------------------------------------------------------------
// Frequencies column
// ---------------------------------------------------------------------------

TEST(GnsScreen, FrequencyWindows) {
    struct Row {
        float com_active, com_standby, nav_active, nav_standby;
        const char *com_active_text, *com_standby_text, *nav_active_text, *nav_standby_text;
    };
    // Frequencies are in hundredths of a megahertz, valid from 10000 to 14000 with both ends
    // included; anything else shows the window's own fallback. The range is tested before
    // rounding: 9999.9 would round to 10000 but still falls back to 119.900, and 14000.1 falls
    // back to 121.700. Rounding follows for valid values, so 12002.5 reads 120.03 and 13999.6
    // reads 140.00. COM windows have three decimals and NAV windows two.
    const Row rows[] = {
        {11800, 12170, 11030, 11680, "118.000", "121.700", "110.30", "116.80"},
        {9000, 0, 0, 20000, "119.900", "121.700", "110.30", "116.80"},
        {10000, 14000, 10000, 14000, "100.000", "140.000", "100.00", "140.00"},
        {9999.9f, 14000.1f, 12002.5f, 13999.6f, "119.900", "121.700", "120.03", "140.00"},
        {kGnsNaN, kGnsInf, -kGnsInf, kGnsNaN, "119.900", "121.700", "110.30", "116.80"},
    };
    for (const Row& r : rows) {
        GnsScreenInputs in = unit();
        in.com_active = r.com_active;
        in.com_standby = r.com_standby;
        in.nav_active = r.nav_active;
        in.nav_standby = r.nav_standby;
        const Canvas c = drawn(in);
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 2, "COM", C.label));
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 10, r.com_active_text, C.bright_white));
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 20, r.com_standby_text, C.dark));
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 32, "VLOC", C.label));
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 41, r.nav_active_text, C.bright_white));
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 50, r.nav_standby_text, C.standby_blue));
    }
}

// The selection box lies behind the standby window being tuned, COM or NAV, and that window's text
// turns dark to stay readable on it. The pixels just outside each edge are checked too, so a box
// one pixel too large fails.
TEST(GnsScreen, TheSelectionBoxFollowsTheTunedWindow) {
    for (const bool tune_nav : {false, true}) {
        SCOPED_TRACE(tune_nav);
        GnsScreenInputs in = unit();
        in.tune_nav = tune_nav;
        const Canvas c = drawn(in);
        // The box starts two rows above its text, at row 18 for the COM standby text on row 20 and
        // at row 48 for the NAV one on row 50, and is ten rows high: top to top + 9.
        const std::int32_t top = kGnsY + (tune_nav ? 48 : 18);
        const std::int32_t other = kGnsY + (tune_nav ? 18 : 48);
        EXPECT_EQ(c.at(kGnsX + 1, top - 1), C.column_fill);
        EXPECT_EQ(c.at(kGnsX + 1, top), C.selection);
        EXPECT_EQ(c.at(kGnsX + 1, top + 9), C.selection);
        EXPECT_EQ(c.at(kGnsX + 1, top + 10), C.column_fill);
        EXPECT_EQ(c.at(kGnsX + 64, top), C.selection);  // columns x + 1 … split − 2
        EXPECT_EQ(c.at(kGnsX + 65, top), C.column_fill);
        EXPECT_EQ(c.at(kGnsX + 0, top), C.column_fill);
        EXPECT_EQ(c.at(kGnsX + 1, other), C.column_fill);
        // No frequencies are set here, so the windows show 121.700 and 116.80. Both texts are
        // checked in both modes, because the window that loses the box must also go back to the
        // standby colour.
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 20, "121.700", tune_nav ? C.standby_blue : C.dark));
        EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 50, "116.80", tune_nav ? C.dark : C.standby_blue));
    }
}

TEST(GnsScreen, CdiSourceLine) {
    struct Row {
        bool cdi_gps, obs;
        const char* text;
        PackedColor color;
    };
    // OBS takes precedence in the wording while the CDI source alone picks the colour: with OBS
    // on, both sources read GPS OBS, in magenta for the GPS and in green for VLOC.
    const Row rows[] = {{true, true, "GPS OBS", C.magenta},
                        {true, false, "GPS ENR", C.magenta},
                        {false, true, "GPS OBS", C.green},
                        {false, false, "VLOC", C.green}};
    for (const Row& r : rows) {
        GnsScreenInputs in = unit();
        in.cdi_gps = r.cdi_gps;
        in.obs = r.obs;
        // The line is placed from the bottom edge, 10 rows above it, so on a 90-row unit it starts
        // at row 80.
        EXPECT_TRUE(shows_text(drawn(in), kGnsX + 3, kGnsY + 90 - 10, r.text, r.color));
    }
}

// ---------------------------------------------------------------------------
// Navigation page
// ---------------------------------------------------------------------------

TEST(GnsScreen, DeviationBar) {
    struct Row {
        float deviation;
        std::int32_t offset;
    };
    // One dot is 10 pixels and the bar stops at two dots. So 3.0 is held at 20, -0.55 gives -5.5
    // and lands on -5 because the fraction is dropped toward zero, not-a-number centres the bar,
    // and minus infinity is held at -20.
    const Row rows[] = {{3.0f, 20}, {2.0f, 20}, {-0.55f, -5}, {0.0f, 0}, {kGnsNaN, 0}, {-kGnsInf, -20}};
    for (const bool gps : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.deviation);
            GnsScreenInputs in = unit();
            in.deviation_dot = r.deviation;
            in.cdi_gps = gps;
            const Canvas c = drawn(in);
            const std::int32_t d = kCdiCentre + r.offset;
            const PackedColor bar = gps ? C.magenta : C.green;
            // The bar covers columns d - 1 to d + 1 and rows 20 to 32. Two pixels inside it and
            // one just past its right and lower edges pin down the position; the colour follows
            // the CDI source.
            EXPECT_EQ(c.at(d - 1, kGnsY + 20), bar);
            EXPECT_EQ(c.at(d + 1, kGnsY + 32), bar);
            EXPECT_NE(c.at(d + 2, kGnsY + 20), bar);
            EXPECT_NE(c.at(d, kGnsY + 33), bar);
        }
    }
    // The dots and the track line.
    GnsScreenInputs in = unit();
    // At 1.5 dots the bar sits 15 pixels right of the centre, clear of the four dots checked
    // below. The heading is wrapped and then rounded, -90.4 to 269.6 to 270, and the speed of 96.5
    // rounds up to a zero-padded 097.
    in.deviation_dot = 1.5f;
    in.heading_deg = -90.4f;
    in.airspeed_kt = 96.5f;
    const Canvas c = drawn(in);
    for (const std::int32_t dot : {-20, -10, 0, 10})
        EXPECT_EQ(c.at(kCdiCentre + dot, kGnsY + 25), C.white) << dot;
    EXPECT_TRUE(shows_text(c, kTextX, kGnsY + 37, "TRK270 GS097", C.green));
    EXPECT_TRUE(shows_text(c, kTextX, kGnsY + 80, "NAV1 CDI", C.cyan));
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

TEST(GnsScreen, PageTitlesAndFooters) {
    struct Row {
        std::uint8_t page;
        const char* title;
        PackedColor title_color;
        const char* footer;
        PackedColor footer_color;
    };
    // Page 0 has no title of this kind and is covered by other tests. The counts in footers such
    // as FPL 3/4 and NRST 4/4 appear although no plan or airport is given, so they do not depend
    // on one.
    const Row rows[] = {
        {1, "MAP 20NM", C.cyan, "NAV2 MAP", C.green},        {2, "ACTIVE FPL", C.cyan, "FPL 3/4", C.cyan},
        {3, "NEAREST APT", C.cyan, "NRST 4/4", C.cyan},      {4, "DIRECT TO", C.magenta, "D->  ENT/CLR", C.magenta},
        {5, "PROCEDURES", C.cyan, "PROC LOAD ENT", C.green}, {6, "VNAV PROFILE", C.cyan, "VNAV ACTIVE", C.cyan},
        {7, "MESSAGES", C.yellow, "MSG  CLR EXIT", C.yellow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        GnsScreenInputs in = unit();
        in.page = r.page;
        in.range_nm = 20.0f;
        const Canvas c = drawn(in);
        EXPECT_TRUE(shows_text(c, kTextX, kGnsY + 3, r.title, r.title_color));
        EXPECT_TRUE(shows_text(c, kTextX, kGnsY + 80, r.footer, r.footer_color));
        // A separator under the title on every page but the map.
        EXPECT_EQ(c.at(kTextX, kGnsY + 12) == r.title_color, r.page != 1);
        // Comparing two truth values checks both directions at once: pages 2 to 7 must have the
        // separator up to this column, and the map page must not have it.
        EXPECT_EQ(c.at(kGnsX + 200 - 4, kGnsY + 12) == r.title_color, r.page != 1);
    }
    // The range is padded to two figures, so 2 nm reads with two spaces and the title keeps its
    // length.
    GnsScreenInputs in = unit();
    in.page = 1;
    in.range_nm = 2.0f;
    EXPECT_TRUE(shows_text(drawn(in), kTextX, kGnsY + 3, "MAP  2NM", C.cyan));

    // Only the low three bits count.
    for (const auto& [page, same_as] : {std::pair<std::uint8_t, std::uint8_t>{9, 1}, {255, 7}, {8, 0}}) {
        // The page is reduced by keeping its low three bits: 9 becomes 1, 255 becomes 7 and 8
        // becomes 0. Comparing whole canvases shows that no part of the screen uses the unreduced
        // number.
        GnsScreenInputs a = unit(), b = unit();
        a.page = page;
        b.page = same_as;
        EXPECT_EQ(drawn(a).copy(), drawn(b).copy()) << int{page};
    }
}

TEST(GnsScreen, FixedPages) {
    struct Row {
        std::uint8_t page;
        std::vector<std::tuple<std::int32_t, const char*, PackedColor>> lines;
    };
    // These lines are the same whatever the flight does: the inputs given here hold nothing but
    // the page. The line of page 6 that names a fix depends on the plan and is checked in the next
    // test.
    const Row rows[] = {
        {6, {{16, "TGT  2500FT", C.white}, {28, "VSR -500FPM", C.green}}},
        {7, {{16, "RAIM AVAIL", C.green}, {28, "APR ARMED", C.white}, {40, "GPS 3D NAV", C.cyan}}},
    };
    for (const Row& r : rows) {
        GnsScreenInputs in = unit();
        in.page = r.page;
        const Canvas c = drawn(in);
        for (const auto& [row, text, color] : r.lines) EXPECT_TRUE(shows_text(c, kTextX, kGnsY + row, text, color));
    }
}

// The pages that name places name the flight's: its plan (HTR 3 nm right
// and 4 nm ahead, then CVS), the leg's start and the airport; without
// them each page says so.
TEST(GnsScreen, PagesNameTheFlightsPlanAndAirport) {
    // Positions are relative to the aircraft, in nautical miles right and ahead, so negative
    // numbers mean left and behind. With 3 and 4 the distance to HTR is 5.0 nm, and with -5 and
    // -12 the distance to CVS is 13.0 nm.
    const std::vector<RouteFix> plan = {{3.0f, 4.0f, "HTR"}, {-5.0f, -12.0f, "CVS"}};
    const std::vector<RouteFix> airports = {{0.0f, -1.2f, "EGLL"}};
    struct Row {
        std::uint8_t page;
        bool given;
        std::vector<std::tuple<std::int32_t, std::int32_t, const char*, PackedColor>> lines;  // column, row
    };
    // A track is the angle from the nose plus the heading, wrapped to 360. CVS, left and behind,
    // is 202.6 degrees from the nose; with heading 90 this gives 292.6, shown as 293. Page 0
    // measures to the first fix of the plan, while page 4 aims at the last of the two. The row of
    // blanks on page 3 stands for an empty second line, since a single airport is given.
    const Row rows[] = {
        {0, true, {{kTextX, 4, "EGLL->HTR", C.magenta}, {kTextX, 47, "DIS 5.0NM", C.white}}},
        {0, false, {{kTextX, 4, "NO ACTIVE LEG", C.magenta}, {kTextX, 47, "DIS ----", C.white}}},
        {2, true, {{kTextX, 16, ">HTR   5.0NM", C.magenta}, {kTextX, 27, " CVS  13.0NM", C.white}}},
        {2, false, {{kTextX, 16, "NO ACTIVE FPL", C.white}}},
        // Heading 90: EGLL lies 1.2 nm behind, on 270.
        {3, true, {{kTextX, 16, "EGLL 270  1.2NM", C.green}, {kTextX, 27, "               ", C.white}}},
        {3, false, {{kTextX, 16, "NO AIRPORT", C.white}}},
        // Heading 90: CVS lies 5 nm left and 12 nm behind, on a track of 293.
        {4, true, {{kSplit + 6, 17, "WPT  CVS", C.dark}, {kTextX, 30, "DTK 293  13NM", C.white}}},
        {4, false, {{kSplit + 6, 17, "WPT  ----", C.dark}, {kTextX, 30, "DTK ---  --NM", C.white}}},
        {6, true, {{kTextX, 40, "BY  HTR 4NM", C.magenta}}},
        {6, false, {{kTextX, 40, "BY ----", C.magenta}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "page " << int{r.page} << (r.given ? " with" : " without") << " a plan");
        GnsScreenInputs in = unit();
        in.page = r.page;
        in.heading_deg = 90.0f;
        if (r.given) {
            in.route_fixes = plan;
            in.nearest_airports = airports;
            in.leg_from = "EGLL";
        }
        const Canvas c = drawn(in);
        for (const auto& [column, row, text, color] : r.lines)
            EXPECT_TRUE(shows_text(c, column, kGnsY + row, text, color));
    }
}

TEST(GnsScreen, PageTextsAreCutToThePageWidth) {
    // 164 wide: a page area of 110 pixels holds 17 characters.
    const std::vector<RouteFix> route = {{1.0f, 1.0f, "ABCDEFGHIKLMNOPRS"}};
    const std::vector<RouteFix> airports = {{1.8f, 0.0f, "KSEAXYZ"}};
    // The column is 164 × 33 / 100 = 54 pixels wide, which leaves the page 110.
    GnsScreenInputs in = unit(164);
    const std::int32_t split = kGnsX + 54;
    in.page = 3;
    in.nearest_airports = airports;
    // The airport's row takes its whole-mile form, which fits.
    EXPECT_TRUE(shows_text(drawn(in), split + 4, kGnsY + 16, "KSEAXYZ 090  2N", C.green));
    in.page = 4;
    // The ident has 17 letters and the line's prefix takes five of the 17 places, so 12 letters
    // are left. The blank at the end of the expected text asks for an empty cell after the cut.
    in.route_fixes = route;
    EXPECT_TRUE(shows_text(drawn(in), split + 6, kGnsY + 17, "WPT  ABCDEFGHIKLM ", C.dark));
    // The frequencies column keeps its texts inside it: a column of 40
    // pixels holds six characters, so the COM windows drop the third
    // decimal; one of 7 pixels holds none.
    GnsScreenInputs narrow = unit(124, 66);
    // A width of 124 gives a column of 40 pixels, since 124 × 33 / 100 is 40.92 and the fraction
    // is dropped. The trailing blank in the expected COM text makes sure that no seventh character
    // follows.
    narrow.com_active = 11830.0f;
    narrow.nav_standby = 11390.0f;
    const Canvas c = drawn(narrow);
    EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 10, "118.30 ", C.bright_white));
    EXPECT_TRUE(shows_text(c, kGnsX + 3, kGnsY + 50, "113.90", C.standby_blue));
    // Here the column is 24 × 33 / 100 = 7 pixels wide. The standby frequency is valid, so the
    // window stays empty for lack of room and not for lack of a value.
    GnsScreenInputs tiny = unit(24, 90);
    tiny.nav_standby = 11390.0f;
    const Canvas t = drawn(tiny);
    // The scan covers the seven glyph rows of the NAV standby window over the full width of the
    // unit, so a text that spilled from the column into the page would be found as well.
    for (std::int32_t y = kGnsY + 50; y < kGnsY + 57; ++y)
        for (std::int32_t x = kGnsX; x < kGnsX + 24; ++x) EXPECT_NE(t.at(x, y), C.standby_blue) << x << ", " << y;
}

TEST(GnsScreen, FlightPlanRows) {
    // The distances are chosen for their edge cases: PAE is exactly 5 nm away, BLI is 100 nm away
    // and is held at 99 or 99.9 so that it does not need another figure, and NAN has no usable
    // distance and is listed by its ident alone.
    const std::vector<RouteFix> route = {{3.0f, 4.0f, "PAE"}, {60.0f, 80.0f, "BLI"}, {kGnsNaN, 1.0f, "NAN"}};
    struct Row {
        std::int32_t w;  // page width w − w × 33 / 100
        const char *first, *second;
    };
    // Page widths 79 and 80 hold 11 and 12 characters: tenths from 12 on.
    const Row rows[] = {{117, ">PAE  5N", " BLI 99N"}, {118, ">PAE   5.0NM", " BLI  99.9NM"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.w);
        GnsScreenInputs in = unit(r.w);
        in.page = 2;
        in.route_fixes = route;
        const Canvas c = drawn(in);
        // Both widths have a 38-pixel column, as 117 × 33 / 100 and 118 × 33 / 100 both truncate
        // to 38. The one extra pixel therefore goes to the page, which is what brings in the
        // twelfth character.
        const std::int32_t text_x = kGnsX + r.w * 33 / 100 + 4;
        EXPECT_TRUE(shows_text(c, text_x, kGnsY + 16, r.first, C.magenta));
        EXPECT_TRUE(shows_text(c, text_x, kGnsY + 27, r.second, C.white));
        EXPECT_TRUE(shows_text(c, text_x, kGnsY + 38, " NAN", C.white));
    }
}

TEST(GnsScreen, FiveFixesListFourAndAimAtTheFifth) {
    // The distances come from fixes(): ONE is 1 nm right and 5 ahead, the root of 26 or 5.1 nm,
    // and FOUR at 14 ahead is 14.0 nm away.
    const std::vector<RouteFix> route = fixes({"ONE", "TWO", "THREE", "FOUR", "FIVE"});
    GnsScreenInputs in = unit();
    in.route_fixes = route;
    in.page = 2;
    const Canvas plan = drawn(in);
    EXPECT_TRUE(shows_text(plan, kTextX, kGnsY + 16, ">ONE   5.1NM", C.magenta));
    EXPECT_TRUE(shows_text(plan, kTextX, kGnsY + 49, " FOUR 14.0NM", C.white));
    // Rows are 11 pixels apart, at 16, 27, 38 and 49. A fifth would start at 60, so that place
    // must be blank.
    EXPECT_TRUE(shows_text(plan, kTextX, kGnsY + 60, "             ", C.white));
    in.page = 4;
    const Canvas direct = drawn(in);
    EXPECT_TRUE(shows_text(direct, kSplit + 6, kGnsY + 17, "WPT  FIVE", C.dark));
    // The box behind the waypoint spans rows 15 to 25 and is 10 pixels narrower than the page, 124
    // here. The next column and the next row must already show the page fill.
    EXPECT_EQ(direct.at(kSplit + 4, kGnsY + 15), C.selection);
    EXPECT_EQ(direct.at(kSplit + 4 + 134 - 10 - 1, kGnsY + 25), C.selection);
    EXPECT_EQ(direct.at(kSplit + 4 + 134 - 10, kGnsY + 25), C.page_fill);
    EXPECT_EQ(direct.at(kSplit + 4, kGnsY + 26), C.page_fill);
    EXPECT_TRUE(shows_text(direct, kTextX, kGnsY + 30, "DTK 003  17NM", C.white));  // 1 nm right, 17 ahead
    EXPECT_TRUE(shows_text(direct, kTextX, kGnsY + 42, "ACTIVATE? ENT", C.yellow));
}

TEST(GnsScreen, ProcedureSelection) {
    const char* lines[] = {"ILS RWY 16L", "RNAV RWY 16R", "VIS RWY 34R"};
    // The index is taken modulo the three procedures: 4 selects the second and the largest 64-bit
    // value, a multiple of three, the first. That value also shows that the index is not narrowed
    // to a signed type first, where it would become -1 and select none.
    const std::pair<std::uint64_t, int> rows[] = {{0, 0}, {4, 1}, {2, 2}, {std::numeric_limits<std::uint64_t>::max(), 0}};
    for (const auto& [index, selected] : rows) {
        SCOPED_TRACE(index);
        GnsScreenInputs in = unit();
        in.page = 5;
        in.procedure_index = index;
        const Canvas c = drawn(in);
        for (int m = 0; m < 3; ++m) {
            const std::int32_t top = kGnsY + 12 * m;
            const bool on = m == selected;
            EXPECT_TRUE(shows_text(c, kSplit + 5, top + 17, lines[m], on ? C.dark : C.white));
            // Each of the three lines is checked for the box or for its absence, so exactly one
            // can be highlighted. The box starts two rows above the text and is ten rows high, at
            // 12 rows a line, which leaves two rows free between neighbours.
            EXPECT_EQ(c.at(kSplit + 3, top + 15) == C.selection, on);
            EXPECT_EQ(c.at(kSplit + 3, top + 24) == C.selection, on);
            EXPECT_EQ(c.at(kSplit + 3 + 126 - 1, top + 20) == C.selection, on);  // max(pw′ − 8, 20) wide
            EXPECT_NE(c.at(kSplit + 3 + 126, top + 20), C.selection);
        }
    }
}

// ---------------------------------------------------------------------------
// Map page
// ---------------------------------------------------------------------------

TEST(GnsScreen, MapTurnsWithTheHeading) {
    // A large unit with a long range keeps the demonstration route unclamped.
    GnsScreenInputs in = unit(400, 400);
    in.range_nm = 100.0f;
    // The aircraft sits at the middle of the page area, 4 rows below its vertical middle. The
    // column is 132 pixels wide and the page 268, so the centre is 10 + 132 + 134 = 276 across and
    // 10 + 200 + 4 = 214 down.
    const float cx = static_cast<float>(kGnsX + 132 + 268 / 2), cy = static_cast<float>(kGnsY + 200 + 4);
    for (const auto& [right, down] : {std::pair{-10.0f, 16.0f}, {0.0f, -3.0f}, {12.0f, -20.0f}}) {
        in.heading_deg = 0.0f;
        const auto north = gns_map_point(in, right, down);
        in.heading_deg = 90.0f;
        const auto east = gns_map_point(in, right, down);
        ASSERT_TRUE(north && east);
        // A quarter turn anticlockwise on screen: (dx, dy) becomes (dy, −dx).
        EXPECT_NEAR(east->x - cx, north->y - cy, 1e-3f);
        EXPECT_NEAR(east->y - cy, -(north->x - cx), 1e-3f);
        // The ring radius r is 0.34 of the smaller page side, 268 × 0.34 = 91.12. A range of 100
        // gives a scale of 0.1 × 91.12 / 24, about 0.38 pixels a unit, so a point 10 to the left
        // lands about 3.8 pixels left of the centre.
        EXPECT_NEAR(north->x - cx, right * 0.1f * 91.12f / 24.0f, 1e-3f);  // k = 10 / range × r / 24
    }

    // On the 200 × 90 unit a point at (−10, 16) is clamped into the
    // bottom-left corner of the page area; at heading 90 it turns to the
    // bottom right.
    GnsScreenInputs small = unit();
    // The margins differ from side to side: 4 pixels at the left, 18 at the right and 14 at the
    // bottom. The corner is therefore at column 80 and row 86.
    const auto corner = gns_map_point(small, -10.0f, 16.0f);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->x, static_cast<float>(kSplit + 4));
    EXPECT_EQ(corner->y, static_cast<float>(kGnsY + 90 - 14));
    small.heading_deg = 90.0f;
    const auto turned = gns_map_point(small, -10.0f, 16.0f);
    ASSERT_TRUE(turned);
    // At heading 90 the point that was left and below becomes right and below, so this time the
    // right margin limits it, at 210 - 18 = 192.
    EXPECT_EQ(turned->x, static_cast<float>(kGnsX + 200 - 18));
}

// The map draws the plan it is given, heading-up whatever the heading: its
// legs with an end on the map, and a square and the ident at each fix on
// the map; a fix beyond the page area gets neither, but its leg to a fix on
// the map is drawn to the page's edge.
TEST(GnsScreen, TheMapDrawsTheGivenPlan) {
    // Fixes are already given relative to the aircraft's nose, so the heading must not turn them
    // again. Running three headings against the same expected positions catches a second rotation.
    const std::vector<RouteFix> plan = {{6.0f, 6.0f, "HTR"}, {-12.0f, 12.0f, "CVS"}, {0.0f, 300.0f, "FAR"}};
    for (const float heading : {0.0f, 90.0f, 237.0f}) {
        SCOPED_TRACE(heading);
        GnsScreenInputs in = unit();
        in.page = 1;
        in.range_nm = 10.0f;
        in.heading_deg = heading;
        in.route_fixes = plan;
        const Canvas c = drawn(in);
        // k = 10 / 10 × r / 24 pixels per nm, r = 90 × 0.34.
        const float k = 30.6f / 24.0f;
        // The page is 134 wide and 90 high, so the height sets the ring radius. The scale is 1.275
        // pixels a mile, which puts HTR 7.65 pixels right of and above the centre at (143, 59).
        const float cx = static_cast<float>(kSplit + 67), cy = static_cast<float>(kGnsY + 45 + 4);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto f = gns_map_fix(in, plan[i]);
            ASSERT_TRUE(f && f->on_map);
            EXPECT_NEAR(f->point.x, cx + plan[i].right_nm * k, 1e-3f);
            EXPECT_NEAR(f->point.y, cy - plan[i].ahead_nm * k, 1e-3f);
            // Drawing uses the position with its fraction dropped: HTR at 150.65 is drawn around
            // column 150. The mark reaches from 2 pixels before that point to 1 pixel after it,
            // and the ident starts 3 pixels to its right.
            const auto px = static_cast<std::int32_t>(f->point.x), py = static_cast<std::int32_t>(f->point.y);
            EXPECT_EQ(c.at(px - 2, py - 2), C.cyan);
            EXPECT_EQ(c.at(px + 1, py + 1), C.cyan);
            EXPECT_TRUE(shows_text(c, px + 3, py - 3, plan[i].ident, C.white));
        }
        // A fix outside the page still yields a point, so an empty result and on_map being false
        // mean different things: the first says that the page is too small for points, the second
        // that this fix is beyond it. FAR would be 382.5 pixels above the centre and is held at
        // the top margin of 12 rows.
        const auto far = gns_map_fix(in, plan[2]);
        ASSERT_TRUE(far);
        EXPECT_FALSE(far->on_map);
        EXPECT_EQ(far->point.y, static_cast<float>(kGnsY + 12));  // clamped to the top of the page area
        // The clamped position is where the leg from CVS ends, so it carries the leg's colour
        // although the fix has no mark of its own.
        EXPECT_EQ(c.at(static_cast<std::int32_t>(far->point.x), kGnsY + 12), C.magenta);
        EXPECT_FALSE(shows_text(c, static_cast<std::int32_t>(far->point.x) + 3, kGnsY + 12 - 3, "FAR", C.white));
    }
    // Without a plan: the ring and the aircraft only.
    GnsScreenInputs empty = unit();
    empty.page = 1;
    const Canvas c = drawn(empty);
    // ASSERT ends the test at the first wrong pixel instead of reporting each pixel of a stray
    // line.
    for (std::int32_t y = 0; y < c.height(); ++y)
        for (std::int32_t x = 0; x < c.width(); ++x) ASSERT_NE(c.at(x, y), C.magenta) << x << ", " << y;
    EXPECT_EQ(c.at(kSplit + 67, kGnsY + 45 + 4 - 5), C.yellow);
    EXPECT_EQ(c.at(kSplit + 67, kGnsY + 45 + 4 + 4), C.yellow);
}

TEST(GnsScreen, AMapPageTooSmallForPointsShowsRingAndAircraftOnly) {
    struct Row {
        std::int32_t w, h;
        bool holds_points;
    };
    // Page widths 21 and 22 (w 31 and 32); heights 25 and 26.
    const Row rows[] = {{31, 90, false}, {32, 90, true}, {200, 25, false}, {200, 26, true}, {0, 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << " x " << r.h);
        // Both fixes are within a mile or so of the aircraft, so it is the size of the page and
        // not their distance that decides whether they get a point.
        const std::vector<RouteFix> plan = {{0.0f, 1.0f, "A"}, {0.5f, -1.0f, "B"}};
        GnsScreenInputs in = unit(r.w, r.h);
        in.page = 1;
        in.route_fixes = plan;
        // The limits follow from the margins. Across, 4 + 18 = 22 pixels leave exactly one column
        // between the left and right bounds, and down, 12 + 14 = 26 rows leave one row. One pixel
        // less would put the lower bound above the upper one, so no point is returned.
        EXPECT_EQ(gns_map_point(in, 0.0f, 0.0f).has_value(), r.holds_points);
        EXPECT_EQ(gns_map_fix(in, plan[0]).has_value(), r.holds_points);
        const Canvas c = drawn(in, 260, 140);
        bool magenta = false, ring = false, yellow = false;
        for (std::int32_t y = 0; y < c.height(); ++y)
            for (std::int32_t x = 0; x < c.width(); ++x) {
                magenta = magenta || c.at(x, y) == C.magenta;
                ring = ring || c.at(x, y) == C.range_ring;
                yellow = yellow || c.at(x, y) == C.yellow;
            }
        // The check goes one way: where points fit, the legs may or may not show, but where none
        // fits no magenta may appear. The ring and the aircraft are expected even for a unit of 0
        // × 0.
        EXPECT_TRUE(r.holds_points || !magenta);  // no plan where no point fits
        EXPECT_TRUE(ring);
        EXPECT_TRUE(yellow);
    }
}

// ---------------------------------------------------------------------------
// Texts fit the unit
// ---------------------------------------------------------------------------

// The screens of the demo's GNS units, as their panels place them: the
// trainer's wide 530 and its 430 screen, the narrow 530 of the Baron and the
// King Air, the King Air's 430 screen and those of the other aircraft.
std::vector<std::pair<std::string, GnsScreenRect>> demo_gns_screens() {
    const char* aircraft[] = {"General Aviation/Cessna 172SP/Cessna_172SP.acf", "General Aviation/Baron B58/Baron_58.acf",
                              "General Aviation/KingAir C90B/KingAirC90B.acf", "General Aviation/Columbia-400/c400.acf",
                              "General Aviation/Cirrus TheJet/c4.acf"};
    std::vector<std::pair<std::string, GnsScreenRect>> out;
    for (const char* file : aircraft) {
        // The aircraft are read from the demo directory that the build names in CORVANE_DEMO_DIR,
        // so these tests need its files on disk.
        const std::filesystem::path acf = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" / file;
        const auto a = load_acf(acf);
        EXPECT_TRUE(a.has_value()) << file;
        // A file that does not load is reported and skipped, so one run names each aircraft that
        // failed. The count of screens checked by the caller then stops the test from going on
        // with a shorter list.
        if (!a) continue;
        const auto panel = compose_panel(*a, acf.parent_path(), find_panel_root(acf.parent_path()), 16384);
        EXPECT_TRUE(panel.has_value()) << file;
        if (!panel) continue;
        for (const PanelInstrument& i : panel->instruments)
            if (i.kind == K::GnsUnit || i.kind == K::GnsScreen) out.emplace_back(file, gns_screen_rect(i));
    }
    return out;
}

// A unit at `rect` showing the longest texts its windows and pages take:
// three-decimal COM frequencies, a three-figure speed, heading 359, the
// widest map range and the second procedure selected.
GnsScreenInputs long_texts_unit(const GnsScreenRect& rect) {
    GnsScreenInputs in;
    in.x = rect.x;
    in.y = rect.y;
    in.w = rect.w;
    in.h = rect.h;
    in.com_active = 11830.0f;
    // 136.975 MHz needs all three decimals, which makes it the frequency that shows whether a
    // narrow column shortens the text or cuts it.
    in.com_standby = 13697.5f;
    in.nav_active = 11030.0f;
    in.nav_standby = 11390.0f;
    in.heading_deg = 359.0f;
    in.airspeed_kt = 999.0f;
    in.cdi_gps = true;
    in.range_nm = 100.0f;
    in.procedure_index = 1;
    return in;
}

struct TextBox {
    // 64-bit edges leave room for adding a text's full length to a position near the 32-bit limit.
    std::int64_t left, top, right, bottom;  // inclusive
    // Because both ends belong to the box, two boxes meet as soon as they share one pixel, and
    // boxes in adjacent columns do not.
    bool meets(const TextBox& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
};
TextBox box_of(const GnsScreenText& t) {
    // The last column of a text's final cell is the gap to a next character and holds no ink.
    // Subtracting 2 drops both that gap and the one past the end, so a text may stand with its gap
    // on the screen's edge without counting as outside.
    return {t.x, t.y, t.x + kPanelCellColumns * static_cast<std::int64_t>(t.text.size()) - 2, t.y + kPanelGlyphRows - 1};
}

// Every text of every page lies inside its screen, on one side of the
// column's edge, off the page's rules and clear of every other text (but the
// map's idents, which lie where their fixes do), with the longest idents,
// distances and speeds the pages show; TANGO lies at the map's right edge.
TEST(GnsTextFits, EveryPageOnEveryDemoUnit) {
    const auto screens = demo_gns_screens();
    // Without this exact count, a demo aircraft that failed to load or lost a screen would quietly
    // reduce what the loops below cover.
    ASSERT_EQ(screens.size(), 7u);
    const std::vector<RouteFix> plan = {{-40.0f, 60.0f, "ALPHA"}, {30.0f, 80.0f, "BRAVO"}, {5.0f, 20.0f, "KILO"},
                                        {-3.0f, -9.0f, "SIERA"}, {250.0f, 0.0f, "TANGO"}};
    // Recognises a text that is exactly an ident of the plan. On the map page two such texts may
    // overlap, but an ident that runs into any other text still fails.
    const auto fix_ident = [&](const GnsScreenText& t) {
        return std::any_of(plan.begin(), plan.end(), [&](const RouteFix& f) { return f.ident == t.text; });
    };
    const std::vector<RouteFix> airports = {{0.4f, -93.1f, "KBFI"}, {20.0f, 40.0f, "KSEA"}, {-5.0f, 70.0f, "KPAE"},
                                            {60.0f, -20.0f, "CYVR"}};
    for (const auto& [aircraft, rect] : screens)
        for (std::uint8_t page = 0; page < 8; ++page)
            for (const bool given : {true, false})
                for (const bool obs : {true, false}) {
                    SCOPED_TRACE(testing::Message() << aircraft << " " << rect.w << " x " << rect.h << ", page "
                                                    << int{page} << (given ? " with" : " without") << " a plan"
                                                    << (obs ? ", OBS" : ""));
                    GnsScreenInputs in = long_texts_unit(rect);
                    in.obs = obs;
                    in.page = page;
                    if (given) {
                        in.route_fixes = plan;
                        in.nearest_airports = airports;
                        in.leg_from = "KBFI";
                    }
                    // The layout gives texts and rules as data, so overlaps can be found by
                    // comparing boxes; in a picture, two texts on the same pixels could not be
                    // told apart. The loops go through 7 screens × 8 pages × 2 plans × 2 OBS
                    // states, 224 layouts.
                    const GnsScreenLayout layout = gns_screen_layout(in);
                    ASSERT_FALSE(layout.texts.empty());
                    // The first rule is taken to be the column's edge, so the layout has to keep
                    // that rule at the front of its list.
                    const std::int64_t split = layout.rules.front().x0;
                    const TextBox screen{rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1};
                    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
                        const GnsScreenText& t = layout.texts[i];
                        const TextBox b = box_of(t);
                        EXPECT_TRUE(b.left >= screen.left && b.right <= screen.right && b.top >= screen.top &&
                                    b.bottom <= screen.bottom)
                            << "\"" << t.text << "\" leaves the screen";
                        EXPECT_TRUE(b.right < split || b.left >= split) << "\"" << t.text << "\" crosses the column's edge";
                        // A rule's ends may come in either order, so they are sorted first; an
                        // unsorted box would have its right edge before its left one and meet
                        // nothing.
                        for (const GnsScreenRule& r : layout.rules)
                            EXPECT_FALSE(b.meets({std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1),
                                                  std::max(r.y0, r.y1)}))
                                << "\"" << t.text << "\" on the rule (" << r.x0 << ", " << r.y0 << ") - (" << r.x1
                                << ", " << r.y1 << ")";
                        // Starting at i + 1 compares each pair once and never a text with itself.
                        for (std::size_t j = i + 1; j < layout.texts.size(); ++j)
                            EXPECT_FALSE(b.meets(box_of(layout.texts[j])) &&
                                         !(page == 1 && fix_ident(t) && fix_ident(layout.texts[j])))
                                << "\"" << t.text << "\" runs into \"" << layout.texts[j].text << "\"";
                    }
                }
}

// On the narrowest unit (the Baron's 530: a screen of 124 × 66, a 40-pixel
// column and 12 characters a page line) the texts that did not fit take
// their shorter forms whole.
TEST(GnsTextFits, TheNarrowUnitShowsShortFormsWhole) {
    const std::vector<RouteFix> plan = {{3.0f, 4.0f, "ALPHA"}, {-30.0f, 90.0f, "BRAVO"}};
    struct Row {
        std::uint8_t page;
        bool given;
        bool obs;
        std::vector<const char*> shown;
    };
    // The page line holds 12 characters. NO ACTIVE LEG needs 13 and becomes NO ACTV LEG, while
    // TRK359 GS999 just fits. BRAVO is 30 left and 90 ahead: 94.9 nm reads 95, and 18.4 degrees
    // left of heading 359 gives track 341. In the six-place column 136.975 becomes 136.98, and GPS
    // ENR and GPS OBS shrink to GPS and OBS.
    const Row rows[] = {
        {0, false, false, {"118.30", "136.98", "110.30", "113.90", "GPS", "NO ACTV LEG", "TRK359 GS999", "NAV1 CDI"}},
        {0, true, true, {"OBS", "KBFI->ALPHA", "DIS 5.0NM"}},
        {2, false, false, {"NO ACTV FPL", "FPL 3/4"}},
        {2, true, false, {">ALPHA 5N", " BRAVO95N"}},
        {4, false, false, {"WPT  ----", "DTK--- --NM", "ACTIVATE?", "D->  ENT/CLR"}},
        {4, true, false, {"WPT  BRAVO", "DTK341 95NM"}},
        {5, false, false, {"RNAV RWY 16R", "PROC ENT"}},
        {6, true, false, {"VNAV PROFILE", "BY ALPHA 4NM"}},
        {7, false, false, {"CLR EXIT"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "page " << int{r.page} << (r.given ? " with" : " without") << " a plan");
        GnsScreenInputs in = long_texts_unit({kGnsX, kGnsY, 124, 66});
        in.obs = r.obs;
        in.page = r.page;
        if (r.given) {
            in.route_fixes = plan;
            in.leg_from = "KBFI";
        }
        std::vector<std::string> texts;
        for (const GnsScreenText& t : gns_screen_layout(in).texts) texts.push_back(t.text);
        // Texts are compared whole, so a long form cut off at the edge does not pass for the short
        // form. The full list is printed on failure, because the layout may have chosen another
        // form.
        for (const char* want : r.shown)
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end())
                << "no \"" << want << "\" in " << testing::PrintToString(texts);
    }
}

// ---------------------------------------------------------------------------
// GNS instruments on the panel
// ---------------------------------------------------------------------------

PanelInstrument gns_instrument(PanelInstrumentKind kind, float x, float y, std::uint32_t w, std::uint32_t h,
                               float scale = 1.0f) {
    PanelInstrument i;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.scale = scale;
    // A width of 0 leaves layer 0 without a bitmap, which is how the tests ask for the size used
    // when an instrument has no picture.
    if (w > 0) i.layers[0] = test::solid_bitmap(w, h, pack_color(40, 40, 40));
    return i;
}

TEST(GnsPanel, ScreenRectangles) {
    struct Row {
        PanelInstrument inst;
        GnsScreenRect want;
    };
    // The numbers fit fixed shares of the scaled picture, with fractions dropped. A whole unit's
    // screen is 62% by 60% of it, starting 25% left of and 36% above the instrument's position:
    // 638 - 50 = 588 and 152 - 39.6 gives 112. A bare screen is 96% each way and centred: 140 ×
    // 0.96 gives 134, starting at 890 - 67.2, so 822. A position that is not a number becomes 0,
    // and one too large for 32 bits stops at the largest value.
    const Row rows[] = {
        {gns_instrument(K::GnsUnit, 638, 152, 200, 110), {588, 112, 124, 66}},
        {gns_instrument(K::GnsScreen, 890, 270, 140, 80), {822, 231, 134, 76}},
        {gns_instrument(K::GnsUnit, 100, 100, 0, 0), {50, 64, 124, 60}},      // 200 × 100 without layer 0
        {gns_instrument(K::GnsScreen, 100, 100, 0, 0, 2.0f), {4, 52, 192, 96}},
        {gns_instrument(K::GnsScreen, 100, 100, 100, 50, 2.0f), {4, 52, 192, 96}},
        {gns_instrument(K::GnsUnit, kGnsNaN, 3e38f, 100, 50), {0, std::numeric_limits<std::int32_t>::max(), 62, 30}},
    };
    for (const Row& r : rows) {
        const GnsScreenRect got = gns_screen_rect(r.inst);
        EXPECT_EQ(got.x, r.want.x);
        EXPECT_EQ(got.y, r.want.y);
        EXPECT_EQ(got.w, r.want.w);
        EXPECT_EQ(got.h, r.want.h);
    }
}

GnsScreenInputs inputs_for(GnsUnitNumber unit, std::initializer_list<std::pair<const char*, float>> values) {
    DatarefMap store;
    for (const auto& [name, value] : values) store.set(name, value);
    const PanelInstrument inst = gns_instrument(PanelInstrumentKind::GnsUnit, 100, 100, 200, 110);
    // The empty route is static, so anything in the returned inputs that refers to it stays valid
    // after this function returns.
    static const PanelRoute kNoRoute;
    return gns_unit_inputs(inst, unit, panel_readings(store), store, kNoRoute);
}

TEST(GnsPanel, UnitDefaultsWithoutDatarefs) {
    // An active frequency without a dataref stays 0 for unit 1, outside the valid range, and is
    // replaced by the window's fallback on drawing. The standby ones already get their defaults
    // here, as do all four of unit 2.
    const GnsScreenInputs one = inputs_for(GnsUnitNumber::One, {});
    EXPECT_EQ(one.page, 0);
    EXPECT_EQ(one.range_nm, 2.0f);
    EXPECT_EQ(one.com_active, 0.0f);
    EXPECT_EQ(one.com_standby, 12170.0f);
    EXPECT_EQ(one.nav_active, 0.0f);
    EXPECT_EQ(one.nav_standby, 11680.0f);
    EXPECT_TRUE(one.cdi_gps);  // HSI source 0
    EXPECT_FALSE(one.tune_nav || one.obs);
    EXPECT_EQ(one.procedure_index, 0u);

    const GnsScreenInputs two = inputs_for(GnsUnitNumber::Two, {});
    EXPECT_EQ(two.page, 0);
    EXPECT_EQ(two.range_nm, 2.0f);
    EXPECT_EQ(two.com_active, 12040.0f);
    EXPECT_EQ(two.com_standby, 12800.0f);
    EXPECT_EQ(two.nav_active, 11340.0f);
    EXPECT_EQ(two.nav_standby, 11720.0f);
    EXPECT_TRUE(two.cdi_gps);  // unit 2 not active
}

TEST(GnsPanel, UnitInputsFromTheStore) {
    using U = GnsUnitNumber;
    struct Row {
        const char* what;
        U unit;
        std::vector<std::pair<const char*, float>> store;
        std::function<void(const GnsScreenInputs&)> expect;
    };
    // Ranges are looked up in order: the unit's own, the shared one, then 2; a value below 2 or
    // not a number is passed over, and the result is held at 100. Pages keep their low three bits,
    // so -1 becomes 7 and 9 becomes 1. Unit 1 uses its own page while active. Unit 2 uses its own
    // when that is above 0 or the unit is active, and the shared page otherwise.
    const Row rows[] = {
        {"unit 1 range 1.5 falls back to the shared range", U::One,
         {{"corvane/g430n1/range_nm", 1.5f}, {"corvane/g430/range_nm", 10.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.range_nm, 10.0f); }},
        {"... and without it to 2", U::One, {{"corvane/g430n1/range_nm", 1.5f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.range_nm, 2.0f); }},
        {"ranges are clamped to 100", U::Two, {{"corvane/g430n2/range_nm", 250.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.range_nm, 100.0f); }},
        {"a range that is not a number reads 2", U::One, {{"corvane/g430n1/range_nm", kGnsNaN}, {"corvane/g430/range_nm", kGnsNaN}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.range_nm, 2.0f); }},
        {"HSI source 1 (NAV2) is not the GPS", U::One, {{"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 1.0f}},
         [](const GnsScreenInputs& in) { EXPECT_FALSE(in.cdi_gps); }},
        {"HSI source 2 is the GPS", U::One, {{"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 2.0f}},
         [](const GnsScreenInputs& in) { EXPECT_TRUE(in.cdi_gps); }},
        {"procedure -3 is 0", U::One, {{"corvane/g430n1/proc_idx", -3.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.procedure_index, 0u); }},
        {"procedure 2.6 is 3", U::Two, {{"corvane/g430n2/proc_idx", 2.6f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.procedure_index, 3u); }},
        {"page -1 of an active unit 1 is 7", U::One, {{"corvane/g430n1/active", 1.0f}, {"corvane/g430n1/page", -1.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.page, 7); }},
        {"an inactive unit 1 shows the shared page", U::One, {{"corvane/g430n1/page", 3.0f}, {"corvane/g430/page", 9.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.page, 1); }},
        {"unit 2's own page when above 0", U::Two, {{"corvane/g430n2/page", 5.0f}, {"corvane/g430/page", 2.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.page, 5); }},
        {"unit 2's page 0 holds while it is active", U::Two, {{"corvane/g430n2/active", 1.0f}, {"corvane/g430/page", 2.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.page, 0); }},
        {"an inactive unit 2 on page 0 shows the shared page", U::Two, {{"corvane/g430/page", 2.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.page, 2); }},
        {"pages of a billion wrap like any other", U::Two, {{"corvane/g430n2/page", 1e9f + 64.0f}},
         [](const GnsScreenInputs& in) { EXPECT_EQ(in.page, 0); }},
        {"an active unit 2 follows its CDI switch", U::Two, {{"corvane/g430n2/active", 1.0f}},
         [](const GnsScreenInputs& in) { EXPECT_FALSE(in.cdi_gps); }},
        {"unit 2 on the GPS", U::Two, {{"corvane/g430n2/active", 1.0f}, {"corvane/g430n2/cdi_gps", 1.0f}},
         [](const GnsScreenInputs& in) { EXPECT_TRUE(in.cdi_gps); }},
        {"unit 1's radios and knobs", U::One,
         {{"sim/cockpit/radios/com1_freq_hz", 11830.0f}, {"sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 12450.0f},
          {"sim/cockpit/radios/nav1_freq_hz", 11030.0f}, {"sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", 900.0f},
          {"corvane/g430n1/tune_nav", 1.0f}, {"corvane/g430n1/obs", 0.5f}},
         [](const GnsScreenInputs& in) {
             EXPECT_EQ(in.com_active, 11830.0f);
             EXPECT_EQ(in.com_standby, 12450.0f);
             EXPECT_EQ(in.nav_active, 11030.0f);
             // The standby of 900 is below the valid range, so unit 1's default is used instead of
             // the stored value.
             EXPECT_EQ(in.nav_standby, 11680.0f);
             EXPECT_TRUE(in.tune_nav);
             // A switch at exactly 0.5 still counts as off; it has to be above the half.
             EXPECT_FALSE(in.obs);
         }},
        {"unit 2's radios", U::Two,
         {{"sim/cockpit/radios/com2_freq_hz", 12490.0f}, {"sim/cockpit/radios/nav2_freq_hz", 11680.0f},
          {"sim/cockpit2/radios/actuators/com2_standby_frequency_hz", 13000.0f}, {"corvane/g430n2/obs", 1.0f}},
         [](const GnsScreenInputs& in) {
             EXPECT_EQ(in.com_active, 12490.0f);
             EXPECT_EQ(in.nav_active, 11680.0f);
             EXPECT_EQ(in.com_standby, 13000.0f);
             EXPECT_TRUE(in.obs);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DatarefMap store;
        for (const auto& [name, value] : r.store) store.set(name, value);
        const PanelInstrument inst = gns_instrument(PanelInstrumentKind::GnsUnit, 100, 100, 200, 110);
        // The temporary route and readings live until the end of this statement, which covers the
        // call of the row's check. Keeping the inputs in a variable for later use would need a
        // route that lives longer.
        r.expect(gns_unit_inputs(inst, r.unit, panel_readings(store), store, PanelRoute{}));
    }
}

TEST(GnsPanel, ListOrderDecidesTheUnit) {
    // A screen-only 530, then a whole 430, then a third screen: units 1, 2, 2.
    PanelComposite panel;
    panel.width = 420;
    panel.height = 140;
    panel.pristine_base = test::solid_bitmap(420, 140, pack_color(60, 60, 60)).pixels;
    panel.pristine_lit = test::solid_bitmap(420, 140, pack_color(0, 0, 0)).pixels;
    // The painted layers start as copies of the pristine ones, so the check at the end can tell
    // whether repainting changed anything.
    panel.base = panel.pristine_base;
    panel.lit = panel.pristine_lit;
    panel.instruments = {gns_instrument(K::GnsScreen, 70, 60, 140, 80), gns_instrument(K::GnsUnit, 210, 70, 200, 110),
                         gns_instrument(K::GnsScreen, 350, 60, 140, 80)};
    panel.route.fixes = fixes({"ALPHA", "BRAVO"});
    panel.route.airport = {0.5f, -1.0f, "EGLL"};
    panel.route.leg_from = "EGLL";

    DatarefMap store;
    // Unit 1 is active and shows its page 2, unit 2 shows its own page 5. The different pages make
    // a wrongly numbered screen differ in its pixels.
    store.set("corvane/g430n1/active", 1.0f);
    store.set("corvane/g430n1/page", 2.0f);
    store.set("corvane/g430n2/page", 5.0f);
    store.set("corvane/g430n2/proc_idx", 1.0f);
    // A brightness well below 1 would show in the lit layer if the screens were tinted like a
    // lamp-lit instrument.
    store.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.3f);
    repaint_panel(panel, store);

    // The expected picture is built from the pristine layers by the direct route: inputs for each
    // instrument, then the same drawing in both layers. The first screen in the list is unit 1 and
    // each later one unit 2.
    PanelComposite want = panel;
    want.base = want.pristine_base;
    want.lit = want.pristine_lit;
    const PanelReadings readings = panel_readings(store);
    const GnsUnitNumber units[] = {GnsUnitNumber::One, GnsUnitNumber::Two, GnsUnitNumber::Two};
    for (std::size_t i = 0; i < 3; ++i) {
        const GnsScreenInputs in = gns_unit_inputs(want.instruments[i], units[i], readings, store, want.route);
        draw_gns430(want.base_layer(), in);
        draw_gns430(want.lit_layer(), in);  // self-lit: no tint
    }
    EXPECT_EQ(panel.base, want.base);
    EXPECT_EQ(panel.lit, want.lit);
    // Equality alone would also hold if neither side had drawn anything, so the base must differ
    // from its pristine state as well.
    EXPECT_NE(panel.base, panel.pristine_base);
}

// ---------------------------------------------------------------------------
// Hostile input
// ---------------------------------------------------------------------------

TEST(GnsHostile, TinyFarAndBrokenScreensStayInsideTheLayer) {
    // A thousand fixes far exceed the four rows of the plan page. Their idents run from 0 to 39
    // characters, so empty and overlong ones are both included.
    std::vector<RouteFix> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back({kGnsNaN, static_cast<float>(i), std::string(static_cast<std::size_t>(i % 40), 'X')});
    many.push_back({kGnsInf, -kGnsInf, "\xff\xfe"});
    PanelRoute broken;
    broken.fixes = many;
    broken.airport = {kGnsNaN, kGnsInf, std::string(300, 'A')};
    broken.leg_from = "\xff\xfe\x01";
    const float values[] = {0.0f, kGnsNaN, kGnsInf, -kGnsInf, 3e38f};
    const std::int32_t sizes[] = {0, 1, 7, 21, 22, 30, -30};
    // The places cover a screen partly off the layer, one near its middle, and positions at both
    // ends of the 32-bit range. With x five below the maximum, adding a width of 30 in 32 bits
    // would overflow.
    const std::pair<std::int32_t, std::int32_t> places[] = {
        {-10, -10}, {20, 20}, {40, 5}, {std::numeric_limits<std::int32_t>::max() - 5, 0},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}};
    // One canvas serves all 9800 combinations, since the pictures do not matter. Checking the
    // guards once after the loops is enough, because a write outside the layer stays visible
    // there.
    Canvas canvas(48, 48);
    for (const std::int32_t w : sizes)
        for (const std::int32_t h : sizes)
            for (const auto& [x, y] : places)
                for (const float v : values)
                    for (std::uint8_t page = 0; page < 8; ++page) {
                        // The fields are given by position, so the order must match their
                        // declaration in GnsScreenInputs. The three switches depend on the page by
                        // different divisors, which mixes their states without three more loops.
                        GnsScreenInputs in{x, y, w, h, v, v, v, v, v, v, v, page % 2 == 0, page, v, many, page % 3 == 0,
                                           page % 5 == 0, std::numeric_limits<std::uint64_t>::max(), many,
                                           broken.leg_from};
                        draw_gns430(canvas.layer(), in);
                        (void)gns_map_point(in, v, -v);
                        (void)gns_map_fix(in, RouteFix{v, -v, "X"});
                    }
    EXPECT_TRUE(canvas.guards_intact());

    // Every dataref the units read, broken.
    for (const float v : {kGnsNaN, kGnsInf, -kGnsInf, 1e9f, -1e9f}) {
        DatarefMap store;
        for (const char* name :
             {"corvane/g430n1/active", "corvane/g430n1/page", "corvane/g430n1/range_nm", "corvane/g430n1/tune_nav",
              "corvane/g430n1/obs", "corvane/g430n1/proc_idx", "corvane/g430n2/active", "corvane/g430n2/page",
              "corvane/g430n2/range_nm", "corvane/g430n2/cdi_gps", "corvane/g430n2/tune_nav", "corvane/g430n2/obs",
              "corvane/g430n2/proc_idx", "corvane/g430/page", "corvane/g430/range_nm",
              "sim/cockpit2/radios/actuators/HSI_source_select_pilot", "sim/flightmodel/position/psi",
              "sim/flightmodel/position/indicated_airspeed", "sim/cockpit/radios/nav1_hdef_dot"})
            store.set(name, v);
        for (const GnsUnitNumber unit : {GnsUnitNumber::One, GnsUnitNumber::Two}) {
            // This instrument's screen is 38 × 38 and its page 26 wide, above the 22 × 26 that map
            // points need, so here the broken route also reaches the code that places fixes on the
            // map.
            const PanelInstrument inst = gns_instrument(PanelInstrumentKind::GnsScreen, 24, 24, 40, 40);
            GnsScreenInputs in = gns_unit_inputs(inst, unit, panel_readings(store), store, broken);
            // Whatever the store holds, the inputs must come out with a page from 0 to 7 and a
            // range from 2 to 100.
            EXPECT_LT(in.page, 8);
            EXPECT_GE(in.range_nm, 2.0f);
            EXPECT_LE(in.range_nm, 100.0f);
            // The broken page dataref would reach one page for each value, so the page is set by
            // hand to draw all eight with the same inputs.
            for (std::uint8_t page = 0; page < 8; ++page) {
                in.page = page;
                draw_gns430(canvas.layer(), in);
            }
        }
    }
    EXPECT_TRUE(canvas.guards_intact());
}

// ---------------------------------------------------------------------------
// Reference picture
// ---------------------------------------------------------------------------

// Eight 200 × 90 units, pages 0 to 7, with a four-fix plan from KSEA;
// the knobs, modes and radios differ from card to card.
TEST(PanelGolden, GnsPages) {
    const std::vector<RouteFix> route = {{-1.8f, 8.2f, "SEA"}, {4.0f, 17.5f, "ALKIA"}, {9.5f, 30.2f, "PAE"},
                                         {12.0f, 61.0f, "BLI"}};
    const std::vector<RouteFix> airports = {{0.6f, -1.7f, "KSEA"}};
    // The size follows from the grid: two columns at a step of 204 plus a margin of 4 make 412,
    // and four rows at a step of 94 plus 4 make 380. Page 5, in the second column and third row,
    // starts at (208, 192).
    Canvas sheet(412, 380, pack_color(28, 30, 34));
    for (std::uint8_t page = 0; page < 8; ++page) {
        GnsScreenInputs in;
        in.x = 4 + 204 * (page % 2);
        in.y = 4 + 94 * (page / 2);
        in.w = 200;
        in.h = 90;
        in.com_active = 11830.0f;
        // A standby of 0 is out of range, so pages 0, 3 and 6 show the fallback in that window and
        // the other pages the given 124.50.
        in.com_standby = page % 3 == 0 ? 0.0f : 12450.0f;
        in.nav_active = 11030.0f;
        in.nav_standby = 11390.0f;
        // Headings run from 127 to 302 and deviations from -1.2 to 1.6 dots, so the bar stands on
        // both sides of the centre across the cards.
        in.heading_deg = 127.0f + 25.0f * static_cast<float>(page);
        in.airspeed_kt = 96.4f;
        in.deviation_dot = -1.2f + 0.4f * static_cast<float>(page);
        in.cdi_gps = page % 2 == 0;
        in.page = page;
        in.range_nm = 10.0f;
        in.route_fixes = route;
        in.nearest_airports = airports;
        in.leg_from = "KSEA";
        in.tune_nav = page % 4 >= 2;
        in.obs = page == 6;
        // Page 5 is the one that lists procedures, and its index of 5 selects the third line, 5
        // modulo 3 being 2.
        in.procedure_index = page;
        draw_gns430(sheet.layer(), in);
    }
    // This ends the test before the comparison if drawing wrote outside the sheet, as a picture
    // from such a run says nothing reliable about the pages.
    ASSERT_TRUE(sheet.guards_intact());
    EXPECT_TRUE(test::matches_panel_golden("gns_pages", sheet.pixels(), 412, 380));
}

}  // namespace
}  // namespace corvane
