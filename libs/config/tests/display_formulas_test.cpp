/*
 * Checks the text and numbers that the display helpers produce: times, temperature, joystick and
 * polar curves, data output rows, the CG marker, the airport filter and the CDU scratchpad.
 * Formatters are compared as whole strings, so a change in rounding, padding or a limit shows up
 * as a text mismatch. Curve points are sampled at known indexes and mostly compared with a
 * tolerance, because float arithmetic may differ in the last digits. Each test builds its own
 * inputs, so none depends on another having run.
 */
#include "corvane/config/display_formulas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corvane/config/builtin_tables.hpp"

namespace corvane {
namespace {

// Time is nm / kt * 3600, rounded to whole seconds and then split: 10 nm at 120 kt is 300 s, so
// 05:00. A zero or negative distance gives dashes, as does 4.9 kt, while 5.0 kt still gives a
// time. Minutes stop at 99 but the seconds come from the full total: 401 nm is 12030 s, which
// leaves 30.
TEST(DisplayFormulas, FormatEte) {
    struct Case {
        float nm, kt;
        const char* text;
    };
    const Case cases[] = {
        {10.0f, 120.0f, "05:00"},
        {10.0f, 4.9f, "--:--"},
        {0.0f, 120.0f, "--:--"},
        {-3.0f, 120.0f, "--:--"},
        {10.0f, 5.0f, "99:00"},      // 7200 s: capped minutes, seconds of the real total
        {300.0f, 120.0f, "99:00"},   // 150 minutes
        {401.0f, 120.0f, "99:30"},   // 200.5 minutes
        {1.0f, 120.0f, "00:30"},
        {0.01f, 120.0f, "00:00"},    // rounds to 0 s
        {1.0f, 7.0f, "08:34"},       // 514.29 s rounds to 514
        {1e30f, 5.0f, "99:15"},      // saturates to the largest count: 4294967295 s
    };
    for (const Case& c : cases) EXPECT_EQ(format_ete(c.nm, c.kt), c.text) << c.nm << " nm at " << c.kt << " kt";
}

// Negative and NaN input both read as zero. Minutes are not carried into hours, so 6000 s needs
// three digits, 100:00.0.
TEST(DisplayFormulas, FormatMinSec) {
    struct Case {
        float s;
        const char* text;
    };
    const Case cases[] = {
        {-3.0f, "00:00.0"}, {0.0f, "00:00.0"},  {75.3f, "01:15.3"},
        {3600.0f, "60:00.0"}, {5.04f, "00:05.0"}, {6000.0f, "100:00.0"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_min_sec(c.s), c.text) << c.s;
}

TEST(DisplayFormulas, IsaTemperature) {
    // The lapse is 1.98 degrees per 1000 ft: 15 - 5 * 1.98 = 5.1.
    EXPECT_NEAR(isa_temperature(5000.0f, 15.0f), 5.1f, 1e-4f);
    EXPECT_NEAR(isa_temperature(36089.0f, 15.0f), -56.456f, 1e-3f);
    // Altitude is limited at both ends: above 36089 ft the temperature stays constant, and below
    // sea level the base value comes back unchanged.
    EXPECT_EQ(isa_temperature(40000.0f, 15.0f), isa_temperature(36089.0f, 15.0f));
    EXPECT_EQ(isa_temperature(-1000.0f, 15.0f), 15.0f);
    EXPECT_EQ(isa_temperature(0.0f, -5.0f), -5.0f);
}

TEST(DisplayFormulas, JoystickCurve) {
    // A request for 0 segments is raised to two, which leaves the ends and the centre.
    const auto three = joystick_curve_points(0.04f, 0.35f, 0);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].x, -1.0f);
    EXPECT_EQ(three[1].x, 0.0f);
    EXPECT_EQ(three[2].x, 1.0f);
    EXPECT_EQ(three[0].y, -1.0f);
    EXPECT_EQ(three[1].y, 0.0f);
    EXPECT_EQ(three[2].y, 1.0f);

    // 44 segments give 45 points over -1..1, so index 33 is x = -1 + 2 * 33 / 44 = 0.5.
    const auto pts = joystick_curve_points(0.04f, 0.35f, 44);
    ASSERT_EQ(pts.size(), 45u);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(pts[i].y, -pts[pts.size() - 1 - i].y, 1e-6f);  // odd function
        if (i > 0) {
            EXPECT_GE(pts[i].y, pts[i - 1].y);  // never decreasing
        }
    }
    // x = 0.5: ((0.5 - 0.04) / 0.96) ^ 1.35
    EXPECT_NEAR(pts[33].y, std::pow(0.46f / 0.96f, 1.35f), 1e-5f);

    // A dead zone of 0.5 acts as 0.35; a curve of 7 acts as 2.5.
    const auto wide = joystick_curve_points(0.5f, 7.0f, 20);
    // Exact equality is fair here, since both calls run the same arithmetic once the arguments
    // have been limited.
    const auto clamped = joystick_curve_points(0.35f, 2.5f, 20);
    for (std::size_t i = 0; i < wide.size(); ++i) EXPECT_EQ(wide[i].y, clamped[i].y);
    EXPECT_EQ(wide[7].y, 0.0f);   // x = -0.3, inside 0.35
    EXPECT_NE(wide[6].y, 0.0f);   // x = -0.4, outside
}

TEST(DisplayFormulas, PolarPreview) {
    // One segment is raised to four, which spreads -12..18 degrees in steps of 7.5.
    const auto p = polar_preview_points(1);
    ASSERT_EQ(p.size(), 5u);
    const float alphas[] = {-12.0f, -4.5f, 3.0f, 10.5f, 18.0f};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(p[i].alpha_deg, alphas[i], 1e-5f);
    EXPECT_NEAR(p[4].cl, 0.75f, 1e-6f);        // the stall floor
    EXPECT_NEAR(p[4].cd, 0.3017375f, 1e-5f);
    EXPECT_NEAR(p[0].cl, -1.02f, 1e-5f);       // 0.105 * -12 + 0.24
    EXPECT_NEAR(p[3].cl, 1.3425f, 1e-5f);
    EXPECT_NEAR(p[2].cd, 0.008f + 0.00055f * 2.25f, 1e-6f);

    const auto fine = polar_preview_points(300);  // 0.1° steps
    ASSERT_EQ(fine.size(), 301u);
    EXPECT_NEAR(fine[254].alpha_deg, 13.4f, 1e-4f);
    // The straight line would give 0.105 * 13.4 + 0.24 = 1.647 here, so the limit of 1.62 applies;
    // at 13.0 degrees it gives 1.605 and is left alone.
    EXPECT_EQ(fine[254].cl, 1.62f);  // clamped at the top below the stall
    EXPECT_NEAR(fine[250].cl, 1.605f, 1e-5f);
    // At 14 degrees the 1.62 limit no longer holds: the line gives 1.71, less a squared loss of
    // 0.01782, which is about 1.692.
    EXPECT_NEAR(fine[260].cl, 0.105f * 14.0f + 0.24f - 2.2f * 0.09f * 0.09f, 1e-4f);
}

TEST(DisplayFormulas, DataOutputRows) {
    DataOutputValues v;
    v.frame_rate = 60.0f;
    v.ias_kt = 95.3f;
    v.tas_kt = 101.0f;
    v.mach = 0.153f;
    v.load_factor_g = 1.0f;
    v.pitch_deg = -2.5f;
    v.roll_deg = 15.0f;
    v.heading_mag_deg = 270.0f;
    v.latitude_deg = 47.4498889;
    v.longitude_deg = -122.3117778;
    v.alt_msl_ft = 1234.4f;
    v.alt_agl_ft = 801.0f;
    v.n1_pct = 88.8f;
    const auto rows = data_output_screen_rows(v);
    // The rate fills both f-act and f-sim, and the frame time is its inverse: 1 / 60 = 0.0167. The
    // rows are compared with their padding, so trailing blanks count.
    EXPECT_EQ(rows[0], "f-act   60.00 /sec | f-sim   60.00 /sec | frame 0.0167 time");
    EXPECT_EQ(rows[1], "Vind     95.3 kias | Vtrue   101.0 ktas | Mach   0.153      ");
    EXPECT_EQ(rows[2], "Gload    1.00 norm | pitch   -2.50 deg  | roll   15.00 deg ");
    EXPECT_EQ(rows[3], "hding   270.0 mag  | lat    47.4499 deg | lon  -122.3118 deg");
    EXPECT_EQ(rows[4], "altmsl   1234 ft   | altagl    801 ft   | N1      88.8 %   ");

    v.frame_rate = 0.5f;  // the simulated rate never drops below 19.9; the frame time uses at least 1
    EXPECT_EQ(data_output_screen_rows(v)[0], "f-act    0.50 /sec | f-sim   19.90 /sec | frame 1.0000 time");
}

// Maps -12..12 linearly onto 0..1 and limits the result: (6 + 12) / 24 = 0.75.
TEST(DisplayFormulas, CgOffsetFraction) {
    EXPECT_EQ(cg_offset_fraction(0.0f), 0.5f);
    EXPECT_EQ(cg_offset_fraction(-12.0f), 0.0f);
    EXPECT_EQ(cg_offset_fraction(-30.0f), 0.0f);
    EXPECT_EQ(cg_offset_fraction(12.0f), 1.0f);
    EXPECT_EQ(cg_offset_fraction(15.0f), 1.0f);
    EXPECT_EQ(cg_offset_fraction(6.0f), 0.75f);
}

// The result holds indexes into the airport list, in list order. The query is trimmed, then
// matched as a substring of the ICAO code or the name without regard to ASCII letter case; a blank
// query keeps every airport.
TEST(DisplayFormulas, FilterAirports) {
    AirportSelectState s = builtin_airports();
    struct Case {
        const char* query;
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4, 5}},
        {"   ", {0, 1, 2, 3, 4, 5}},
        {"  sea  ", {0}},            // ICAO match
        {"king", {1}},               // name match
        {"INTL", {0, 1, 4, 5}},
        {"k", {0, 1, 2, 3, 4}},      // "KSEA", "Boeing Field / King ...", ... (CYVR has no k)
        {"zzz", {}},
        {"S\xc3\xa9", {}},           // non-ASCII letters match only the same bytes
    };
    for (const Case& c : cases) {
        s.search_text = c.query;
        EXPECT_EQ(filter_airports(s), c.expected) << '"' << c.query << '"';
    }
    // Puts a two-byte UTF-8 letter into one name, so the byte-for-byte match is also shown to
    // succeed.
    s.airports[3].name = "R\xc3\xa9nton";
    s.search_text = "\xc3\xa9";
    EXPECT_EQ(filter_airports(s), std::vector<std::size_t>{3});
}

TEST(DisplayFormulas, CduScratchpad) {
    CduScratchpad pad;
    EXPECT_TRUE(pad.changed);
    EXPECT_EQ(pad.page, 0);
    pad.changed = false;
    pad.append("2L");
    pad.append("4R");
    EXPECT_EQ(pad.text, "2L4R");
    EXPECT_TRUE(pad.changed);
    pad.changed = false;
    // Even an empty append raises the flag, so changed means that append was called, not that the
    // text differs.
    pad.append("");
    EXPECT_TRUE(pad.changed);
    EXPECT_EQ(pad.text, "2L4R");
}

}  // namespace
}  // namespace corvane
