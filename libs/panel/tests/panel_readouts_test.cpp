// The text readouts, radios, lamps and transponder: each instrument alone on
// a blank panel, compared with the texts and shapes it should show drawn
// into a blank panel with the font and the primitives directly.
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "corvane/testing/panel_text.hpp"
#include "panel_painting.hpp"

namespace corvane {
namespace {

using K = PanelInstrumentKind;
using Values = std::vector<std::pair<std::string_view, float>>;

// The instrument's centre and scale in every row: the fractions show where a
// position is truncated and where a size is scaled.
constexpr float kReadoutX = 100.6f, kReadoutY = 60.3f, kReadoutScale = 1.25f;
// Both the painted and the expected panel are made at this size, because check compares whole
// layers. The largest shape here, the flight-management box from x 28 to 172 and y 1 to 79, still
// fits, so no expected box is clipped at an edge.
constexpr std::int32_t kWidth = 200, kHeight = 120;
constexpr PackedColor kReadoutTint = pack_color(216, 146, 81);  // the backlight tint at the default 0.85

// The names the rows publish values under. A name absent from a row's store stays unpublished,
// which is how the fallback values are tested.
constexpr const char* kHeading = "sim/flightmodel/position/psi";
constexpr const char* kTemperature = "sim/weather/temperature_ambient_c";
constexpr const char* kCom1 = "sim/cockpit/radios/com1_freq_hz";
constexpr const char* kNav1 = "sim/cockpit/radios/nav1_freq_hz";
constexpr const char* kCode = "sim/cockpit/radios/transponder_code";
constexpr const char* kMode = "sim/cockpit/radios/transponder_mode";
constexpr const char* kIdent = "sim/cockpit/radios/transponder_id";

// The hand-drawn side of each comparison. It starts as the same kind of blank panel and gets only
// what a row's expect function draws, so a stray pixel from the instrument fails as surely as a
// missing one. Positions are written as finished whole pixels, so the instrument's own rounding is
// not repeated here.
struct ExpectedReadout {
    PanelComposite panel = test::blank_panel(kWidth, kHeight);
    PanelLayer base() { return panel.base_layer(); }
    PanelLayer lit() { return panel.lit_layer(); }
    // The font size stays 1 although the instruments are placed at scale 1.25: the scale moves a
    // text's origin but does not enlarge its glyphs. Two colours are taken because some readouts
    // are dark on the base image and bright on the lit one.
    void text(std::int32_t x, std::int32_t y, std::string_view s, PackedColor on_base, PackedColor on_lit) {
        draw_text(base(), x, y, s, 1, on_base);
        draw_text(lit(), x, y, s, 1, on_lit);
    }
    void text(std::int32_t x, std::int32_t y, std::string_view s, PackedColor color) { text(x, y, s, color, color); }
    // Takes a width and height, which fill_rect needs turned into right and bottom edges. Both
    // images get the same colour; a shape that belongs to one image only has to be drawn with
    // fill_rect directly.
    void box(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h, PackedColor color) {
        fill_rect(base(), left, top, left + w, top + h, color);
        fill_rect(lit(), left, top, left + w, top + h, color);
    }
};

// One case: what the simulator publishes and a function that draws the result. The string views in
// store and in the expect lambdas refer to string literals, so they stay valid when check runs
// later.
struct ReadoutRow {
    const char* what;
    K kind;
    bool with_layer0;  // an 80 × 40 layer 0
    Values store;
    std::function<void(ExpectedReadout&)> expect;
};

// Paints one instrument from a fresh store, so rows cannot affect each other, then compares both
// images in full. The expectations are non-fatal: a wrong base image does not hide the result for
// the lit one, and later rows still run.
void check(const ReadoutRow& row) {
    PanelInstrument inst = test::instrument(row.kind, kReadoutX, kReadoutY, kReadoutScale);
    // Layer 0 matters here for its size. No expected drawing contains this grey, so the rows that
    // use it also fail if the bitmap itself is painted.
    if (row.with_layer0) inst.layers[0] = test::solid_bitmap(80, 40, pack_color(10, 10, 10));
    DatarefMap store;
    for (const auto& [name, value] : row.store) store.set(name, value);
    const PanelComposite painted = test::paint_one(inst, store, kWidth, kHeight);
    ExpectedReadout want;
    row.expect(want);
    EXPECT_EQ(painted.base, want.panel.base) << row.what;
    EXPECT_EQ(painted.lit, want.panel.lit) << row.what;
}

// ---------------------------------------------------------------------------
// Radio heads
// ---------------------------------------------------------------------------

TEST(PanelReadouts, RadioHeads) {
    const PackedColor orange = pack_color(255, 130, 35);
    // Without layer 0 the texts sit 0.36 × 200 left and 0.14 × 200 right of
    // the centre, 14 above it; with an 80 × 40 layer 0 at 1.25, W = 100.
    const auto radio = [&](std::string_view com, std::string_view nav) {
        // Captures by copy because the returned function is called after radio has returned, when
        // com and nav no longer exist as parameters. The same holds for the other row helpers
        // below.
        return [=](ExpectedReadout& e) {
            e.text(28, 46, com, orange);
            e.text(128, 46, nav, orange);
        };
    };
    // The stored value is hundredths of the number shown: 11830 reads 118.300 on the com side,
    // with three decimals, and 10995 reads 109.95 on the nav side, with two. An absent value and
    // an out-of-range one give the same fallback, and each head has its own pair. Com and nav are
    // checked against the range separately, as the 9000 row shows with nav absent.
    const ReadoutRow rows[] = {
        {"tuned", K::NavCom1, false, {{kCom1, 11830.0f}, {kNav1, 10995.0f}}, radio("118.300", "109.95")},
        {"out of range falls back", K::NavCom1, false, {{kCom1, 9000.0f}}, radio("119.900", "116.80")},
        {"14000 is in range", K::NavCom1, false, {{kCom1, 14000.0f}, {kNav1, 14000.0f}}, radio("140.000", "140.00")},
        {"14001 is not", K::NavCom1, false, {{kCom1, 14001.0f}, {kNav1, 14001.0f}}, radio("119.900", "116.80")},
        {"second head, sized by layer 0", K::NavCom2, true, {},
         [&](ExpectedReadout& e) {
             e.text(64, 46, "120.400", orange);
             e.text(114, 46, "113.40", orange);
         }},
        {"second head tuned", K::NavCom2, false,
         {{"sim/cockpit/radios/com2_freq_hz", 12490.0f}, {"sim/cockpit/radios/nav2_freq_hz", 11680.0f}},
         radio("124.900", "116.80")},
    };
    for (const ReadoutRow& row : rows) check(row);
}

// ---------------------------------------------------------------------------
// Transponder
// ---------------------------------------------------------------------------

TEST(PanelReadouts, Transponder) {
    const PackedColor cyan = pack_color(90, 220, 255), amber = pack_color(255, 155, 45),
                      green = pack_color(65, 245, 95);
    // Origin (trunc(100.6 − 28.8), trunc(60.3 − 8.8)) = (71, 51).
    const auto shows = [&](std::string_view mode, std::string_view code, bool ident) {
        // The three texts start 28 pixels apart, at 71, 99 and 127. The last is drawn only with
        // ident set, so a row without it also checks that the space stays blank.
        return [=](ExpectedReadout& e) {
            e.text(71, 51, mode, cyan);
            e.text(99, 51, code, amber);
            if (ident) e.text(127, 51, "IDNT", green);
        };
    };
    // The mode is rounded and limited to 0 to 3, for OFF, STBY, ON and ALT: 2.4 gives 2, 200 gives
    // 3 and -7 gives 0. Ident needs a value above 0.5, so exactly 0.5 leaves it off. An absent
    // code reads 1200, whereas one that is too high is held at 7777 instead of falling back.
    const ReadoutRow rows[] = {
        {"empty store: off, 1200", K::Transponder, false, {}, shows("OFF ", "1200", false)},
        {"emergency code", K::Transponder, false, {{kCode, 7700.0f}, {kMode, 3.0f}}, shows("ALT ", "7700", false)},
        {"codes above 7777 show 7777", K::Transponder, false, {{kCode, 9999.0f}, {kMode, 1.0f}},
         shows("STBY", "7777", false)},
        {"mode 200 reads altitude", K::Transponder, false, {{kMode, 200.0f}}, shows("ALT ", "1200", false)},
        {"mode 2.4 rounds to on; ident 0.6", K::Transponder, false, {{kMode, 2.4f}, {kIdent, 0.6f}},
         shows("ON  ", "1200", true)},
        {"ident 0.5 is not set", K::Transponder, false, {{kIdent, 0.5f}}, shows("OFF ", "1200", false)},
        {"negative mode clamps to off", K::Transponder, false, {{kMode, -7.0f}}, shows("OFF ", "1200", false)},
    };
    for (const ReadoutRow& row : rows) check(row);
}

// ---------------------------------------------------------------------------
// Thermometer, digit windows and fixed readouts
// ---------------------------------------------------------------------------

TEST(PanelReadouts, ThermometerShowsPublishedZeroAndStandardTemperatureOnlyWhenAbsent) {
    const PackedColor on_base = pack_color(24, 34, 22), on_lit = pack_color(160, 210, 145);
    // The start column is the same for +15C and +0C, so the text is not centred by its length.
    const auto shows = [&](std::string_view text) {
        return [=](ExpectedReadout& e) { e.text(88, 56, text, on_base, on_lit); };
    };
    // The sign is taken after rounding: -0.4 and -0.004 both become 0 and read +0C, while -2.6
    // becomes -3. A published 0 must stay distinct from an absent value, which reads 15.
    const ReadoutRow rows[] = {
        {"absent", K::OutsideAirTemperature, false, {}, shows("+15C")},
        {"published 0", K::OutsideAirTemperature, false, {{kTemperature, 0.0f}}, shows("+0C")},
        {"-0.4 rounds to an unsigned zero", K::OutsideAirTemperature, false, {{kTemperature, -0.4f}}, shows("+0C")},
        {"-0.004", K::OutsideAirTemperature, false, {{kTemperature, -0.004f}}, shows("+0C")},
        {"-2.6", K::OutsideAirTemperature, false, {{kTemperature, -2.6f}}, shows("-3C")},
        {"8.4", K::OutsideAirTemperature, false, {{kTemperature, 8.4f}}, shows("+8C")},
    };
    for (const ReadoutRow& row : rows) check(row);
}

TEST(PanelReadouts, CompassStripAndDigitWindows) {
    const PackedColor heading_orange = pack_color(255, 145, 45), tape = pack_color(240, 255, 240);
    // line_end is a float and is reckoned from the truncated top, not from the instrument's
    // centre: 51 + 0.48 × 36 = 68.28 in the first row. The line's x keeps its fraction, 100.6.
    const auto compass = [](std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h, float line_end,
                            std::string_view figures) {
        return [=](ExpectedReadout& e) {
            e.box(left, top, w, h, pack_color(14, 16, 18));
            e.text(left + 4, top + 5, figures, pack_color(235, 235, 235));
            // The index line comes last, over the box and the figures, and is drawn on each image
            // in turn since ExpectedReadout has no helper for lines.
            for (PanelLayer l : {e.base(), e.lit()})
                draw_line(l, kReadoutX, static_cast<float>(top), kReadoutX, line_end, pack_color(255, 210, 60));
        };
    };
    // The strip shows tens of degrees, with neighbours 30° to either side and wrapping at north:
    // 33, 00, 03 around 5.4°. The digit windows round and pad with zeros: 7.5 gives 008, and 359.6
    // rounds to 360, which must read 000. Altitude has five digits and starts 7 pixels further
    // left than the three-digit windows.
    const ReadoutRow rows[] = {
        // 72 × 36 without layer 0: box from (trunc(100.6 − 25.92), trunc(60.3 − 8.64)), 51 × 17.
        {"compass at 5.4°", K::Compass, false, {{kHeading, 5.4f}}, compass(74, 51, 51, 17, 51.0f + 0.48f * 36.0f, "33  00  03")},
        // Layer 0 of 80 × 40 at 1.25: W = 100, H = 50.
        {"compass sized by layer 0", K::Compass, true, {{kHeading, 127.0f}},
         compass(64, 48, 72, 24, 48.0f + 0.48f * 50.0f, "09  12  15")},
        {"heading digits at 5.4°", K::EfisReadout, false, {{kHeading, 5.4f}},
         [&](ExpectedReadout& e) { e.text(85, 56, "005", heading_orange); }},
        {"heading digits at 359.6°", K::EfisReadout, false, {{kHeading, 359.6f}},
         [&](ExpectedReadout& e) { e.text(85, 56, "000", heading_orange); }},
        {"airspeed digits", K::EfisAirspeed, false, {{"sim/flightmodel/position/indicated_airspeed", 7.5f}},
         [&](ExpectedReadout& e) { e.text(85, 56, "008", tape); }},
        {"altitude digits", K::EfisAltitude, false, {{"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 3480.4f}},
         [&](ExpectedReadout& e) { e.text(78, 56, "03480", tape); }},
    };
    for (const ReadoutRow& row : rows) check(row);
}

// All rows but the last use an empty store, so their texts and lamps show without any published
// value.
TEST(PanelReadouts, FixedReadoutsLampsAndTextBox) {
    const ReadoutRow rows[] = {
        {"clock", K::Clock, false, {},
         [](ExpectedReadout& e) { e.text(85, 56, "15:11", pack_color(24, 34, 22), pack_color(160, 210, 145)); }},
        {"registration: lit in the backlight tint", K::Registration, false, {},
         [](ExpectedReadout& e) { e.text(73, 56, "N172SP", pack_color(230, 232, 236), kReadoutTint); }},
        {"hour meter: the lit image stays untouched", K::HobbsMeter, false, {},
         [](ExpectedReadout& e) {
             // Drawn with fill_rect and draw_text on the base image alone, because box and text
             // would also mark the lit one.
             fill_rect(e.base(), 81, 55, 81 + 30, 55 + 9, pack_color(22, 22, 24));
             draw_text(e.base(), 83, 56, "6880", 1, pack_color(235, 235, 235));
         }},
        {"ADF window", K::AdfReceiver, false, {}, [](ExpectedReadout& e) { e.text(87, 51, "210", pack_color(255, 135, 35)); }},
        {"audio panel lamps", K::AudioPanel, false, {},
         [](ExpectedReadout& e) {
             e.box(28, 54, 5, 5, pack_color(55, 165, 255));
             e.box(44, 54, 5, 5, pack_color(255, 195, 45));
             // The three small lamps are 32 pixels apart and one pixel smaller each way than the
             // two before them.
             for (std::int32_t left : {92, 124, 156}) e.box(left, 54, 4, 4, pack_color(65, 245, 95));
         }},
        {"flight-management text box", K::FmsCdu, false,
         {{"sim/flightmodel/position/indicated_airspeed", 95.4f},
          {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 3481.0f},
          {"sim/cockpit2/engine/indicators/N1_percent[0]", 62.0f},
          {"sim/cockpit2/engine/indicators/N2_percent[0]", 78.4f},
          {"sim/cockpit2/engine/indicators/EGT_deg_C[0]", 610.0f}},
         [](ExpectedReadout& e) {
             // 180 × 140 without layer 0: from (trunc(100.6 − 72), trunc(60.3 − 58.8)), 144 × 78.
             e.box(28, 1, 144, 78, pack_color(8, 12, 16));
             e.text(32, 5, "ACT RTE 1", pack_color(235, 240, 245));
             e.text(32, 16, "NO ROUTE", pack_color(245, 70, 235));  // the panel was given none
             // Airspeed is padded to three digits, 95.4 giving 095, and altitude is shown in steps
             // of ten, 3481 giving 3480.
             e.text(32, 27, "IAS 095 ALT 3480", pack_color(70, 245, 115));
             e.text(32, 38, "N1 62 N2 78 E610", pack_color(70, 235, 255));
         }},
    };
    for (const ReadoutRow& row : rows) check(row);
}

// The flight-management box's route: from the flight's airport to the
// plan's destination (its last fix); a missing end reads "----".
TEST(PanelReadouts, TheFlightManagementBoxNamesTheFlightsRoute) {
    struct Row {
        const char* airport;
        std::vector<RouteFix> fixes;
        const char* shown;
    };
    // The four combinations of present and missing ends. With two fixes the last one, CVS, is
    // named and HTR is skipped; only when both ends are missing does the line read NO ROUTE.
    const Row rows[] = {
        {"EGLL", {{1.0f, 5.0f, "HTR"}, {2.0f, 9.0f, "CVS"}}, "EGLL - CVS"},
        {"EGLL", {}, "EGLL - ----"},
        {"", {{2.0f, 9.0f, "CVS"}}, "---- - CVS"},
        {"", {}, "NO ROUTE"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shown);
        PanelComposite panel = test::blank_panel(kWidth, kHeight);
        panel.instruments.push_back(test::instrument(K::FmsCdu, kReadoutX, kReadoutY, kReadoutScale));
        // The route lives on the panel and not in the dataref store, so check cannot be used here.
        // It has to be set before repaint_panel, which draws the line from it.
        panel.route.airport.ident = r.airport;
        panel.route.fixes = r.fixes;
        repaint_panel(panel, DatarefMap{});
        // Looks only at the route line in the base image, at the place and in the colour that NO
        // ROUTE has in the full comparison above.
        EXPECT_TRUE(test::panel_shows_text(panel.base, kWidth, kHeight, 32, 16, r.shown, pack_color(245, 70, 235)));
    }
}

// ---------------------------------------------------------------------------
// Positions far from the panel
// ---------------------------------------------------------------------------

TEST(PanelReadouts, PositionsSaturateInsteadOfWrapping) {
    // The position is cut toward zero and then shifted: 100.6 gives 100 − 15 = 85, and -0.6 gives
    // 0 − 15 = -15, where rounding down would give -16. NaN counts as 0. 3e9 exceeds the 32-bit
    // maximum of 2147483647 and stays there even after adding 56.
    EXPECT_EQ(panel_px(100.6f, -15), 85);
    EXPECT_EQ(panel_px(-0.6f, -15), -15);
    EXPECT_EQ(panel_px(std::numeric_limits<float>::quiet_NaN(), 4), 4);
    EXPECT_EQ(panel_px(3e9f, 56), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(panel_px(-3e9f, -56), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(shift_px(std::numeric_limits<std::int32_t>::max() - 10, 56), std::numeric_limits<std::int32_t>::max());

    // A transponder whose origin is at the 32-bit limit draws nothing and
    // does not wrap round onto the layer.
    test::Canvas c(64, 16);
    // From 30 below the maximum, the code's column at +28 still fits but the ident's at +56 does
    // not, so the shift between texts must saturate too. Ident is set so that this third text is
    // attempted.
    draw_transponder(c.layer(), std::numeric_limits<std::int32_t>::max() - 30, 0, 7700, 3, true);
    draw_transponder(c.layer(), std::numeric_limits<std::int32_t>::min(), 0, 7700, 3, true);
    EXPECT_EQ(c.copy(), test::Canvas(64, 16).copy());
    // Asked as well as the pixel comparison, since a stray write could land outside the pixels
    // compared.
    EXPECT_TRUE(c.guards_intact());
}

}  // namespace
}  // namespace corvane
