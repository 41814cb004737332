/*
 * Checks the glass cockpit from datarefs to pixels. A store of datarefs becomes clamped readings,
 * which are drawn together with a route on a 2048-pixel sheet and probed there for exact colours
 * and texts. The fixture's tests share one canvas that is wiped before each drawing, so a picture
 * has to be examined before the next one is drawn. The repaint and golden tests go through a
 * loaded demo panel instead: the first compares partial repaints with full ones over a sequence of
 * states, the second compares crops with stored pictures.
 */
#include "corvane/panel/panel_glass.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/panel/panel_route_map.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "panel_canvas.hpp"
#include "panel_golden.hpp"
#include "panel_painting.hpp"
#include "panel_text_probe.hpp"

namespace corvane {
namespace {

using test::Canvas;
using test::shows_text;
constexpr float kGlassNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGlassInf = std::numeric_limits<float>::infinity();

constexpr std::int32_t kGlassSide = 2048;
// The background that means "nothing drawn here". Probes for untouched areas rely on no display
// painting in exactly this colour, and the golden test below spells out the same three channels.
constexpr PackedColor kSheet = pack_color(34, 37, 42);
constexpr PackedColor kGlassWhite = pack_color(245, 248, 252);
constexpr PackedColor kSky = pack_color(28, 128, 212);
constexpr PackedColor kGround = pack_color(138, 86, 40);
constexpr PackedColor kGreen = pack_color(65, 248, 115);
constexpr PackedColor kDialText = pack_color(235, 240, 248);
constexpr PackedColor kRadioText = pack_color(255, 175, 55);
constexpr PackedColor kPageText = pack_color(235, 240, 245);
constexpr PackedColor kActiveFix = pack_color(250, 70, 240);
constexpr PackedColor kGlassAmber = pack_color(255, 190, 40);

DatarefMap store_of(std::initializer_list<std::pair<const char*, float>> values) {
    DatarefMap store;
    for (const auto& [name, value] : values) store.set(name, value);
    return store;
}

// Both arguments come from the same store: the glass readings build on the general panel readings,
// so taking the two from different stores would mix two states.
GlassReadings readings_of(const DatarefMap& store) { return glass_readings(store, panel_readings(store)); }

// ---------------------------------------------------------------------------
// Readings
// ---------------------------------------------------------------------------

TEST(GlassReadings, FloorsAndClamps) {
    // An empty store shows what each display falls back to. The page values have floors of their
    // own: the page speed is 120 although no airspeed is stored.
    const GlassReadings empty = readings_of(DatarefMap{});
    EXPECT_EQ(empty.n1_pct, (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(empty.egt_c, (std::array<float, 2>{420.0f, 420.0f}));
    EXPECT_EQ(empty.speed_dial_kt, 100);
    EXPECT_EQ(empty.altitude_dial_ft, 1000);
    EXPECT_EQ(empty.squawk, 1200);
    EXPECT_EQ(empty.com1_mhz, 118.0f);
    EXPECT_EQ(empty.nav1_mhz, 108.0f);
    EXPECT_EQ(empty.page_speed_kt, 120);
    EXPECT_EQ(empty.page_altitude_ft, 1000);

    // The accessor returns float even for whole-number fields, so that one table and one
    // comparison serve them all.
    struct Row {
        const char* dataref;
        float value;
        std::function<float(const GlassReadings&)> field;
        float want;
    };
    const auto speed_dial = [](const GlassReadings& g) { return static_cast<float>(g.speed_dial_kt); };
    const auto altitude_dial = [](const GlassReadings& g) { return static_cast<float>(g.altitude_dial_ft); };
    const auto squawk = [](const GlassReadings& g) { return static_cast<float>(g.squawk); };
    const auto egt0 = [](const GlassReadings& g) { return g.egt_c[0]; };
    const auto n1_1 = [](const GlassReadings& g) { return g.n1_pct[1]; };
    // Out-of-range values stop at the nearer limit, but some low or broken ones take the fallback
    // instead: a squawk of 9999 becomes 7777 while 0 becomes 1200, and an EGT of minus infinity
    // reads 420 like an absent one. The heading wraps, so −10 gives 350. The radio dataref counts
    // hundredths: 12180 is 121.8.
    const Row rows[] = {
        {"sim/cockpit2/autopilot/altitude_dial_ft", 0.0f, altitude_dial, 1000.0f},
        {"sim/cockpit2/autopilot/altitude_dial_ft", 99999.0f, altitude_dial, 50000.0f},
        {"sim/cockpit2/autopilot/altitude_dial_ft", kGlassNaN, altitude_dial, 1000.0f},
        {"sim/cockpit2/autopilot/airspeed_dial_kts_mach", 450.0f, speed_dial, 399.0f},
        {"sim/cockpit2/autopilot/airspeed_dial_kts_mach", 0.78f, speed_dial, 100.0f},
        {"sim/cockpit/radios/transponder_code", 7700.0f, squawk, 7700.0f},
        {"sim/cockpit/radios/transponder_code", 0.0f, squawk, 1200.0f},
        {"sim/cockpit/radios/transponder_code", 9999.0f, squawk, 7777.0f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[0]", 1500.0f, egt0, 999.0f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[0]", 610.4f, egt0, 610.4f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[0]", -kGlassInf, egt0, 420.0f},
        {"sim/flightmodel/engine/ENGN_N1_[1]", 140.0f, n1_1, 115.0f},
        {"sim/cockpit2/engine/indicators/N1_percent[1]", 88.0f, n1_1, 88.0f},
        {"sim/cockpit2/engine/indicators/N1_percent[1]", kGlassNaN, n1_1, 0.0f},
        {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", -10.0f,
         [](const GlassReadings& g) { return static_cast<float>(g.heading_dial_deg); }, 350.0f},
        {"sim/flightmodel/position/indicated_airspeed", 1200.0f,
         [](const GlassReadings& g) { return static_cast<float>(g.airspeed_kt); }, 999.0f},
        {"sim/flightmodel/position/indicated_airspeed", 90.0f,
         [](const GlassReadings& g) { return static_cast<float>(g.page_speed_kt); }, 120.0f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 50000.0f,
         [](const GlassReadings& g) { return static_cast<float>(g.page_altitude_ft); }, 41000.0f},
        {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", -12000.0f,
         [](const GlassReadings& g) { return static_cast<float>(g.vvi_fpm); }, -9999.0f},
        {"sim/cockpit/radios/com1_freq_hz", 12180.0f, [](const GlassReadings& g) { return g.com1_mhz; }, 121.8f},
    };
    for (const Row& r : rows) {
        // A new store for each row keeps every other dataref absent, so no row can lean on a value
        // left by an earlier one.
        const DatarefMap store = store_of({{r.dataref, r.value}});
        EXPECT_FLOAT_EQ(r.field(readings_of(store)), r.want) << r.dataref << " = " << r.value;
    }
    // N1 is the larger of the engine's and the indicator's value.
    const DatarefMap both = store_of({{"sim/flightmodel/engine/ENGN_N1_[0]", 62.0f},
                                      {"sim/cockpit2/engine/indicators/N1_percent[0]", 64.5f},
                                      {"sim/flightmodel/engine/ENGN_N1_[1]", 70.0f},
                                      {"sim/cockpit2/engine/indicators/N1_percent[1]", kGlassNaN}});
    // For the first engine 64.5 beats 62. For the second the indicator is NaN and must not win or
    // spread, so the engine's own 70 stands.
    EXPECT_EQ(readings_of(both).n1_pct, (std::array<float, 2>{64.5f, 70.0f}));
}

// ---------------------------------------------------------------------------
// Pictures on a blank sheet
// ---------------------------------------------------------------------------

class GlassCockpit : public ::testing::Test {
protected:
    // The sheet has over four million pixels, so it is allocated once for the suite. The blank
    // copy has to be taken here, before anything is drawn, because every later picture starts from
    // it.
    static void SetUpTestSuite() {
        canvas_ = new Canvas(kGlassSide, kGlassSide, kSheet);
        blank_ = new std::vector<std::uint8_t>(canvas_->copy());
    }
    static void TearDownTestSuite() {
        delete canvas_;
        delete blank_;
    }

    // The sheet with the glass cockpit of `store` and `route` on it.
    static const Canvas& draw(const DatarefMap& store, const PanelRoute& route = {}) {
        // Restores the whole sheet, so nothing of the previous picture can satisfy or upset a
        // probe. The reference returned is to the shared canvas: after another call, an earlier
        // reference shows the new picture.
        std::memcpy(canvas_->pixels().data(), blank_->data(), blank_->size());
        draw_glass_cockpit(canvas_->layer(), readings_of(store), route);
        // Every drawing in the suite is also checked for writes outside the pixel buffer, whatever
        // the test itself looks at.
        EXPECT_TRUE(canvas_->guards_intact());
        return *canvas_;
    }

    // Both limits of the rectangle are inclusive, as in the map rectangles below; one pixel of
    // another colour is enough to answer false.
    static bool untouched(const Canvas& c, const MapClipRect& r) {
        for (std::int32_t y = r.y_min; y <= r.y_max; ++y)
            for (std::int32_t x = r.x_min; x <= r.x_max; ++x)
                if (c.at(x, y) != kSheet) return false;
        return true;
    }

    static inline Canvas* canvas_ = nullptr;
    static inline std::vector<std::uint8_t>* blank_ = nullptr;
};

// Both maps are 471 × 451 pixels, and the lower one lies 510 rows beneath the upper. A probe for
// one map therefore becomes a probe for the other by adding or subtracting 510, as with rows 1435
// and 1945 below.
constexpr MapClipRect kLowerMap{535, 1555, 1005, 2005};
constexpr MapClipRect kUpperMap{535, 1045, 1005, 1495};

TEST_F(GlassCockpit, LevelFlightWithoutData) {
    const Canvas& c = draw(DatarefMap{});
    // Each flight display must show the same picture, so the probes are relative to its centre
    // row.
    for (const std::int32_t y : kGlassPfdRows) {
        SCOPED_TRACE(y);
        // The horizon: a white band three rows high across the ball.
        for (const std::int32_t x : {122, 150, 175, 338}) {
            EXPECT_EQ(c.at(x, y - 2), kSky);
            EXPECT_EQ(c.at(x, y - 1), kGlassWhite);
            EXPECT_EQ(c.at(x, y + 1), kGlassWhite);
            EXPECT_EQ(c.at(x, y + 2), kGround);
        }
        // Columns 122 and 338, probed above, are the outermost of the ball on this row; one pixel
        // further out the sheet must still show.
        EXPECT_EQ(c.at(121, y), kSheet);
        EXPECT_EQ(c.at(339, y), kSheet);
        // Pitch bars 10° (42 pixels) below and above.
        EXPECT_EQ(c.at(210, y + 42), kGlassWhite);
        // The scale is 4.2 pixels per degree. Row 43 already shows the ground, and its mirror row
        // the sky, so a bar reaches no further from the horizon than row 42.
        EXPECT_EQ(c.at(210, y + 43), kGround);
        EXPECT_EQ(c.at(210, y - 42), kGlassWhite);
        EXPECT_EQ(c.at(210, y - 43), kSky);
        // Readings of zero keep their full width with leading zeros, and a climb rate of zero
        // carries a plus sign.
        EXPECT_TRUE(shows_text(c, 34, y - 10, "000", kGlassWhite, 3));
        EXPECT_TRUE(shows_text(c, 374, y - 10, "00000", kGlassWhite, 3));
        EXPECT_TRUE(shows_text(c, 382, y - 150, "+0000", kGreen, 2));
        EXPECT_TRUE(shows_text(c, 210, y + 182, "000", kGlassWhite, 2));
    }
    for (const std::int32_t h : kGlassN1Columns) {
        const std::int32_t v = kGlassN1Row;
        // Padded to four characters. A reading such as 105.0 takes five from the same left edge,
        // as the dial test below checks.
        EXPECT_TRUE(shows_text(c, h + 4, v - 37, " 0.0", kGlassWhite, 2));
        // All 17 arc points on one pixel at −210°.
        int green = 0;
        // The box encloses the gauge's full circle (centre h + 12, v + 16, radius 38), so a green
        // pixel anywhere on the arc would be counted.
        for (std::int32_t y = v - 30; y <= v + 60; ++y)
            for (std::int32_t x = h - 30; x <= h + 60; ++x) green += c.at(x, y) == kGreen;
        EXPECT_EQ(green, 1);
        // From that centre, 38 × cos −210° is −33 and 38 × sin −210° is 19, which gives h − 21 and
        // v + 35; rows grow downwards.
        EXPECT_EQ(c.at(h - 21, v + 35), kGreen);
    }
    EXPECT_TRUE(shows_text(c, 1126, 1723, "420", kGlassWhite, 2));
    EXPECT_TRUE(shows_text(c, 1276, 1723, "420", kGlassWhite, 2));
    // The windows show the readings' floors, not zeros: 100 for the speed and 01000 for the
    // altitude. Only the heading has 0 as a proper value.
    EXPECT_TRUE(shows_text(c, 1724, 1034, "100", kDialText, 4));
    EXPECT_TRUE(shows_text(c, 1724, 1094, "000", kDialText, 4));
    EXPECT_TRUE(shows_text(c, 1860, 1094, "01000", kDialText, 4));
    EXPECT_TRUE(shows_text(c, 1732, 1280, "118.00", kRadioText, 3));
    EXPECT_TRUE(shows_text(c, 1732, 1332, "108.00", kRadioText, 3));
    EXPECT_TRUE(shows_text(c, 1472, 1226, "1200", kRadioText, 3));
    for (const std::int32_t left : kGlassFmcLefts) {
        EXPECT_TRUE(shows_text(c, left + 68, 560, "ACT RTE 1 LEGS   1/2", kPageText, 2));
        // No plan, and the page says so.
        EXPECT_TRUE(shows_text(c, left + 14, 602, "NO FLIGHT PLAN", kPageText, 2));
        EXPECT_TRUE(shows_text(c, left + 14, 796, "<INDEX        PERF INIT>", pack_color(85, 225, 250), 2));
        EXPECT_TRUE(shows_text(c, left + 14, 834, "FMC READY  VNAV/LNAV ARM", pack_color(70, 245, 115), 2));
    }
    // No route, no maps.
    EXPECT_TRUE(untouched(c, kLowerMap));
    EXPECT_TRUE(untouched(c, kUpperMap));
}

// The first row of column x, from `top` down to `bottom` (excluded), where
// `at` gives `ground`; `bottom` when there is none.
template <class At>
std::int32_t first_ground_row(At at, std::int32_t x, std::int32_t top, std::int32_t bottom, PackedColor ground) {
    for (std::int32_t y = top; y < bottom; ++y)
        if (at(x, y) == ground) return y;
    // Two misses give a difference of 0, which the expected differences of 43, 5 and 8 rows all
    // reject, so a missing horizon cannot pass as a level one.
    return bottom;
}

TEST_F(GlassCockpit, BankedRightBothHorizonsAreLowOnTheLeft) {
    const DatarefMap store = store_of({{"sim/flightmodel/position/phi", 15.0f}});

    // The glass ball, 80 pixels either side of its centre: tan 15° × 160
    // is 43 rows of difference.
    const Canvas& glass = draw(store);
    const std::int32_t y = kGlassPfdRows[0], x = kGlassPfdColumn;
    const auto on_glass = [&](std::int32_t px, std::int32_t py) { return glass.at(px, py); };
    // The search covers the 112 rows on either side of the centre; the end row is excluded, hence
    // 113.
    const std::int32_t glass_left = first_ground_row(on_glass, x - 80, y - 112, y + 113, kGround);
    const std::int32_t glass_right = first_ground_row(on_glass, x + 80, y - 112, y + 113, kGround);
    EXPECT_NEAR(glass_left - glass_right, 43, 2);
    // So is the pitch bar above it (centred 42 pixels up the ball's tilted
    // vertical, 9 pixels left of the centre column).
    const std::int32_t bar_left = first_ground_row(on_glass, x - 10, y - 112, y + 113, kGlassWhite);
    // The search works for any colour, here the bar's white. Coming from the top it meets the
    // upper bar before the horizon. Over 20 columns the expected difference is 20 × tan 15° = 5.4
    // rows.
    const std::int32_t bar_right = first_ground_row(on_glass, x + 10, y - 112, y + 113, kGlassWhite);
    EXPECT_NEAR(bar_left - bar_right, 5, 1);

    // The attitude instrument's card, sky over ground, 15 pixels either side.
    constexpr PackedColor kCardGround = pack_color(140, 88, 42);
    PanelBitmap card = test::solid_bitmap(60, 30, pack_color(40, 130, 215));
    const PanelBitmap ground = test::solid_bitmap(60, 30, kCardGround);
    // Pixels are stored row by row, so appending the ground puts it beneath the sky. The height
    // has to be raised to 60 to match, since inserting pixels leaves the bitmap's dimensions as
    // they were.
    card.pixels.insert(card.pixels.end(), ground.pixels.begin(), ground.pixels.end());
    card.height = 60;
    PanelInstrument attitude = test::instrument(PanelInstrumentKind::Attitude, 64.0f, 64.0f, 1.5f);
    attitude.layers[0] = test::solid_bitmap(40, 40, pack_color(10, 10, 10));
    attitude.layers[1] = card;
    const PanelComposite painted = test::paint_one(attitude, store, 128, 128);
    const auto on_card = [&](std::int32_t px, std::int32_t py) {
        // Four bytes per pixel and 128 pixels per row. The widening comes before the
        // multiplication.
        const std::size_t i = 4 * (static_cast<std::size_t>(py) * 128 + static_cast<std::size_t>(px));
        return pack_color(painted.base[i], painted.base[i + 1], painted.base[i + 2], painted.base[i + 3]);
    };
    const std::int32_t card_left = first_ground_row(on_card, 64 - 15, 40, 89, kCardGround);
    const std::int32_t card_right = first_ground_row(on_card, 64 + 15, 40, 89, kCardGround);
    // 30 columns × tan 15° = 8 rows. The difference is taken left minus right as on the glass, so
    // a card that banked the other way would give −8 and fail: the two instruments must agree on
    // the sign of the bank.
    EXPECT_NEAR(card_left - card_right, 8, 2);
}

TEST_F(GlassCockpit, PitchBarsLeaveTheBall) {
    const std::int32_t y = kGlassPfdRows[0];
    // At 4.2 pixels per degree the horizon moves 25 × 4.2 = 105 rows down. The bar for 10° up then
    // lies at (25 − 10) × 4.2 = 63, inside the ball, and the one for 10° down at (25 + 10) × 4.2 =
    // 147, outside it.
    const Canvas& climbing = draw(store_of({{"sim/flightmodel/position/theta", 25.0f}}));
    EXPECT_EQ(climbing.at(210, y + 63), kGlassWhite);   // t = 63: drawn
    EXPECT_EQ(climbing.at(210, y + 147), kSheet);  // t = 147: not drawn
    EXPECT_EQ(climbing.at(150, y + 105), kGlassWhite);  // the horizon 25° down
    // This overwrites the sheet that climbing refers to, so the checks of the climb have to stand
    // before it.
    const Canvas& steep = draw(store_of({{"sim/flightmodel/position/theta", 40.0f}}));
    EXPECT_EQ(steep.at(150, y + 112), kSky);       // horizon held at 30°, below the ball
    EXPECT_EQ(steep.at(210, y + 126), kSheet);     // t = 126: not drawn
    // Only the horizon is held at 30°; the bar keeps the full pitch, (40 − 10) × 4.2 = 126. If it
    // followed the held horizon it would appear here, at 126 − 42 = 84.
    EXPECT_EQ(steep.at(210, y + 84), kSky);
}

TEST_F(GlassCockpit, DialAndTransponderWindows) {
    const Canvas& c = draw(store_of({{"sim/cockpit2/autopilot/airspeed_dial_kts_mach", 450.0f},
                                     {"sim/cockpit2/autopilot/altitude_dial_ft", 37000.0f},
                                     {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 725.0f},
                                     {"sim/cockpit/radios/transponder_code", 7700.0f},
                                     {"sim/cockpit/radios/com1_freq_hz", 12180.0f},
                                     {"sim/cockpit2/engine/indicators/N1_percent[0]", 105.0f},
                                     {"sim/cockpit2/engine/indicators/EGT_deg_C[1]", 612.6f}}));
    EXPECT_TRUE(shows_text(c, 1724, 1034, "399", kDialText, 4));
    // The dial wraps by whole turns: 725 − 2 × 360 = 5, padded to three digits.
    EXPECT_TRUE(shows_text(c, 1724, 1094, "005", kDialText, 4));
    EXPECT_TRUE(shows_text(c, 1860, 1094, "37000", kDialText, 4));
    EXPECT_TRUE(shows_text(c, 1472, 1226, "7700", kRadioText, 3));
    EXPECT_TRUE(shows_text(c, 1732, 1280, "121.80", kRadioText, 3));
    EXPECT_TRUE(shows_text(c, kGlassN1Columns[0] + 4, kGlassN1Row - 37, "105.0", kGlassWhite, 2));
    // 612.6 is rounded, not cut. The second engine's value belongs in the right-hand of the two
    // temperature fields.
    EXPECT_TRUE(shows_text(c, 1276, 1723, "613", kGlassWhite, 2));
    // At 105 % the arc ends pointing right of its centre.
    EXPECT_EQ(c.at(kGlassN1Columns[0] + 12 + 38, kGlassN1Row + 16), kGreen);
}

TEST_F(GlassCockpit, RoutePages) {
    PanelRoute route;
    // Distances are straight lines from the aircraft: 3 and −4 give 5.0, so a fix behind counts
    // like one ahead. 80 and 70 give 106.3, which is capped, and 12.24 prints as 12.2.
    route.fixes = {{80.0f, 70.0f, "FAR"}, {900.0f, 0.0f, "AWAY"}, {3.0f, -4.0f, "NEAR"},
                   {0.0f, 12.24f, "FOUR"}, {1.0f, 1.0f, "FIFTH"}, {2.0f, 2.0f, "SIXTH"}};
    const DatarefMap store = store_of({{"sim/flightmodel/position/indicated_airspeed", 250.0f},
                                       {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 8200.0f}});
    const Canvas& c = draw(store, route);
    // Identifiers and distances are each padded to five characters, which keeps the columns
    // aligned. The speed and altitude repeat the current readings on every row, and only the first
    // fix has the active colour.
    for (const std::int32_t left : kGlassFmcLefts) {
        // Distances of 99.9 nm and more read 99.9.
        EXPECT_TRUE(shows_text(c, left + 14, 602, "FAR   99.9NM  250/08200", kActiveFix, 2));
        EXPECT_TRUE(shows_text(c, left + 14, 646, "AWAY  99.9NM  250/08200", kPageText, 2));
        EXPECT_TRUE(shows_text(c, left + 14, 690, "NEAR   5.0NM  250/08200", kPageText, 2));
        EXPECT_TRUE(shows_text(c, left + 14, 734, "FOUR  12.2NM  250/08200", kPageText, 2));
        // The rows are 44 pixels apart, so a fifth would begin at 734 + 44 = 778. The 24 blanks
        // cover a full row of text.
        EXPECT_TRUE(shows_text(c, left + 14, 778, std::string(24, ' '), kPageText, 2));  // four rows only
    }
    EXPECT_FALSE(untouched(c, kLowerMap));
    EXPECT_FALSE(untouched(c, kUpperMap));
}

TEST_F(GlassCockpit, LegsStayOnTheirMaps) {
    // From the maps' centres to a fix far up and left: the upper map's leg
    // heads across the right flight-management page, the lower one's across
    // the upper map; each stops at its own map's edge.
    PanelRoute route;
    route.fixes = {{0.0f, 0.0f, "HERE"}, {-40.0f, 60.0f, "FAR"}};
    const Canvas& c = draw(DatarefMap{}, route);
    // Two steps of green away from the colour of the active fix on the pages, so the exact
    // comparison below does not count that row's text as part of a leg.
    constexpr PackedColor kLeg = pack_color(250, 68, 240);
    EXPECT_EQ(c.at(771, 1435), kLeg);
    EXPECT_EQ(c.at(771, 1945), kLeg);
    const auto on = [](const MapClipRect& m, std::int32_t x, std::int32_t y) {
        return x >= m.x_min && x <= m.x_max && y >= m.y_min && y <= m.y_max;
    };
    // The two maps do not overlap, as the upper ends at row 1495 and the lower begins at 1555, so
    // the order in which a pixel is tested against them does not matter.
    int upper = 0, lower = 0, elsewhere = 0;
    for (std::int32_t y = 0; y < kGlassSide; ++y)
        for (std::int32_t x = 0; x < kGlassSide; ++x) {
            if (c.at(x, y) != kLeg) continue;
            (on(kUpperMap, x, y) ? upper : on(kLowerMap, x, y) ? lower : elsewhere) += 1;
        }
    // The lower bounds show that both legs were really drawn; with the last check alone, an empty
    // map would pass.
    EXPECT_GT(upper, 400);
    EXPECT_GT(lower, 400);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(GlassCockpit, TrafficAloneStillDrawsBothMaps) {
    PanelRoute route;
    route.traffic = {{2.0f, 3.0f, 5}};
    const Canvas& c = draw(DatarefMap{}, route);
    // The page depends on the fixes alone, whereas either fixes or traffic bring up the maps.
    EXPECT_TRUE(shows_text(c, 14 + 14, 602, "NO FLIGHT PLAN", kPageText, 2));
    // An advisory 2 nm right and 3 nm ahead at 16 pixels per nm.
    EXPECT_EQ(c.at(800, 1945 - 48 - 3), kGlassAmber);
    // 3 nm × 16 = 48 rows up from the aircraft's row, and 3 more rows within the symbol; the upper
    // map repeats it 510 rows higher.
    EXPECT_EQ(c.at(800, 1435 - 48 - 3), kGlassAmber);
}

TEST_F(GlassCockpit, BrokenReadingsAndLongRoutesStayOnTheSheet) {
    PanelRoute route;
    // Far more fixes than a page or map can show, out to 999 nm, with a NaN in every seventh so
    // that broken and usable legs meet.
    for (int i = 0; i < 1000; ++i)
        route.fixes.push_back({static_cast<float>(i % 50) - 25.0f, i % 7 == 0 ? kGlassNaN : static_cast<float>(i), "FIX"});
    // The smallest 32-bit integer has no positive counterpart in its type, so a label that simply
    // dropped the sign would overflow.
    route.traffic = {{kGlassInf, kGlassNaN, std::numeric_limits<std::int32_t>::min()}, {1.0f, 1.0f, 0}};
    // 3e38 is finite and passes a test for finite numbers, but it is close to the float limit of
    // about 3.4e38, so even a multiplication by 2 gives infinity.
    for (const float v : {kGlassNaN, kGlassInf, -kGlassInf, 3e38f}) {
        DatarefMap store;
        for (const char* name :
             {"sim/flightmodel/position/theta", "sim/flightmodel/position/phi", "sim/flightmodel/position/psi",
              "sim/flightmodel/position/indicated_airspeed", "sim/cockpit2/gauges/indicators/altitude_ft_pilot",
              "sim/cockpit2/gauges/indicators/vvi_fpm_pilot", "sim/cockpit2/autopilot/flight_director_pitch_deg",
              "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", "sim/cockpit2/autopilot/airspeed_dial_kts_mach",
              "sim/cockpit2/autopilot/altitude_dial_ft", "sim/flightmodel/engine/ENGN_N1_[0]",
              "sim/cockpit2/engine/indicators/N1_percent[1]", "sim/cockpit2/engine/indicators/EGT_deg_C[0]",
              "sim/cockpit/radios/com1_freq_hz", "sim/cockpit/radios/nav1_freq_hz",
              "sim/cockpit/radios/transponder_code"})
            store.set(name, v);
        const GlassReadings g = readings_of(store);
        // NaN fails both comparisons, so this also demands that the reading is a number.
        for (const float n1 : g.n1_pct) EXPECT_TRUE(n1 >= 0.0f && n1 <= 115.0f) << v;
        draw(store, route);
        // Nothing lands in the sheet's top-right corner, far from every part.
        EXPECT_EQ(canvas_->at(2047, 0), kSheet);
        // The same on a layer smaller than the sheet.
        Canvas small(600, 300, kSheet);
        // The layer ends at row 300 while the maps begin at row 1045, so whole displays lie
        // outside it and have to be clipped instead of written past its end.
        draw_glass_cockpit(small.layer(), g, route);
        EXPECT_TRUE(small.guards_intact());
    }
}

// ---------------------------------------------------------------------------
// The Wren's blank sheet in the panel
// ---------------------------------------------------------------------------

// A descent in a left turn on approach: idle engines, nothing set on the
// autopilot, squawking 7700, traffic around but no route.
void set_approach_state(DatarefMap& s) {
    s.set("sim/flightmodel/position/indicated_airspeed", 182.0f);
    s.set("sim/flightmodel/position/theta", -3.5f);
    s.set("sim/flightmodel/position/phi", -28.0f);
    s.set("sim/flightmodel/position/psi", 352.4f);
    s.set("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", -940.0f);
    s.set("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 2430.0f);
    s.set("sim/cockpit2/autopilot/flight_director_pitch_deg", -2.0f);
    s.set("sim/cockpit2/engine/indicators/N1_percent[0]", 31.5f);
    s.set("sim/cockpit2/engine/indicators/N1_percent[1]", 30.8f);
    s.set("sim/cockpit/radios/transponder_code", 7700.0f);
}

PanelRoute approach_traffic() {
    PanelRoute r;
    // Traffic without fixes: the maps are drawn while the pages report that there is no flight
    // plan.
    r.traffic = {{-1.5f, 2.0f, -4}, {5.0f, 11.0f, 30}, {-12.0f, -6.0f, 2}};
    return r;
}

// ---------------------------------------------------------------------------
// Repainting only what changed
// ---------------------------------------------------------------------------

// Pixels inside the rectangles (which may overlap; counted once each).
std::uint64_t area_of(const std::vector<PanelRect>& rects) {
    // Pixels shared by two rectangles are added twice, so the sum is never less than the area
    // really covered, and a limit on the sum also limits that area. Right and bottom are
    // exclusive.
    std::uint64_t area = 0;
    for (const PanelRect& r : rects)
        area += static_cast<std::uint64_t>(r.right - r.left) * static_cast<std::uint64_t>(r.bottom - r.top);
    return area;
}

TEST(GlassRepaint, RedrawingWhatChangedGivesTheWholePicture) {
    auto panel = test::load_demo_glass_panel();
    ASSERT_TRUE(panel);
    // A full copy, so the two panels start from the same pixels and share none of them afterwards.
    PanelComposite whole = *panel;  // repainted from scratch at every step

    PanelRoute moved = test::demo_glass_route();
    // At 16 pixels per nm this is about one pixel, roughly the smallest movement that still
    // changes the maps.
    for (RouteFix& f : moved.fixes) f.ahead_nm -= 0.07f;
    PanelRoute long_idents = moved;
    long_idents.fixes[2].ident = "ALKIA-TRANSITION-WEST";  // runs past the map and over the N1 gauges
    long_idents.fixes[3] = {4.6f, -6.0f, "OLYMPIA-VOR-DME"};
    // 14.6 × 16 = 234 pixels left of the aircraft is right at the map's left edge, so the label
    // reaches beyond the map. The next step checks that such overhanging text is removed again.
    long_idents.traffic.push_back({-14.6f, -3.0f, -99});
    const auto airliner = [](float t) { return [t](DatarefMap& s) { test::set_demo_airliner_state(s, t); }; };
    // One state to repaint to, from whatever the previous step left behind. The pixel limit
    // applies to partial repaints only, and its default of a full sheet leaves the step
    // practically unbounded.
    struct Step {
        const char* what;
        std::function<void(DatarefMap&)> set;
        PanelRoute route;
        bool expect_whole;
        std::uint64_t most_changed_px = 2048u * 2048u;
    };
    // The order matters, since each step is judged against the picture before it. A change of
    // panel lights alters the whole lit image and so forces a full repaint. That is why the steps
    // after the dimming set 0.3 again: each begins with an empty store, and leaving it out would
    // bring back the default, as the last step does on purpose.
    const Step steps[] = {
        {"first repaint", airliner(0.0f), test::demo_glass_route(), true},
        // The balls, the windows, the N1 gauges, the page rows and the maps'
        // symbols: a tenth of the sheet at most.
        {"a frame later", airliner(1.0f / 60.0f), moved, false, 2048u * 2048u / 10},
        {"nothing moved", airliner(1.0f / 60.0f), moved, false, 0},
        {"long idents and a label past the maps", airliner(0.5f), long_idents, false},
        {"back to short idents", airliner(0.5f), moved, false},
        {"panel lights turned down", [](DatarefMap& s) {
             test::set_demo_airliner_state(s, 0.5f);
             s.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.3f);
         }, moved, true},
        {"no route: the maps go", [](DatarefMap& s) {
             test::set_demo_airliner_state(s, 0.5f);
             s.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.3f);
         }, {}, false},
        {"readings that are not numbers", [](DatarefMap& s) {
             test::set_demo_airliner_state(s, 0.5f);
             s.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.3f);
             s.set("sim/flightmodel/position/phi", kGlassNaN);
             s.set("sim/flightmodel/position/theta", kGlassInf);
             s.set("sim/cockpit/radios/com1_freq_hz", 3e38f);
         }, moved, false},
        {"approach, panel lights at their default", set_approach_state, approach_traffic(), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        DatarefMap store;
        step.set(store);
        panel->route = whole.route = step.route;
        repaint_panel(*panel, store);
        // Forgetting the last repaint makes the reference panel start from scratch. Without this
        // it would repaint partially as well and could carry the same leftovers as the panel under
        // test.
        whole.last_repaint = {};
        repaint_panel(whole, store);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print millions of bytes.
        EXPECT_TRUE(panel->base == whole.base);
        EXPECT_TRUE(panel->lit == whole.lit);
        const PanelRepaintRecord& r = panel->last_repaint;
        EXPECT_EQ(r.whole, step.expect_whole);
        if (!r.whole) {
            EXPECT_LE(area_of(r.changed), step.most_changed_px);
        }
    }
    // Nothing moved: nothing to restore, draw or upload.
    DatarefMap store;
    // The same state as the last step, with the route still in place from it, so the inputs are
    // equal although the store is a new object.
    set_approach_state(store);
    repaint_panel(*panel, store);
    EXPECT_FALSE(panel->last_repaint.whole);
    EXPECT_TRUE(panel->last_repaint.changed.empty());
}

struct GlassCrop {
    const char* name;
    std::uint32_t x, y, width, height;
};
// The lower primary flight display, the engine gauges, the autopilot and
// radio windows, the transponder, the left flight-management page and the
// lower map.
constexpr GlassCrop kGlassCrops[] = {{"pfd", 0, 1600, 496, 376},    {"engines", 1080, 1570, 264, 180},
                                     {"windows", 1712, 1016, 328, 348}, {"xpdr", 1456, 1212, 128, 48},
                                     {"fmc", 8, 540, 408, 336},      {"map", 520, 1545, 500, 500}};

TEST(PanelGolden, GlassCockpit) {
    auto panel = test::load_demo_glass_panel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->width, 2048u);
    ASSERT_EQ(panel->height, 2048u);
    // With no instruments on the panel, everything in the crops beyond the blank sheet comes from
    // the glass displays.
    ASSERT_TRUE(panel->instruments.empty());

    struct State {
        const char* name;
        std::function<void(DatarefMap&)> set;
        PanelRoute route;
    };
    const State states[] = {
        {"climb", [](DatarefMap& s) { test::set_demo_airliner_state(s, 0.0f); }, test::demo_glass_route()},
        {"approach", set_approach_state, approach_traffic()},
    };
    // Both states are painted on the same panel, the second over the first, so anything the climb
    // left behind inside a crop would show up in the approach pictures.
    for (const State& state : states) {
        DatarefMap store;
        state.set(store);
        panel->route = state.route;
        repaint_panel(*panel, store);
        for (const GlassCrop& c : kGlassCrops)
            EXPECT_TRUE(test::matches_panel_golden(std::string("glass_") + state.name + "_" + c.name,
                                                   test::crop_rgba(panel->base, panel->width, c.x, c.y, c.width, c.height),
                                                   c.width, c.height));
    }
    // The lit image: the displays in their own colours, dimmed with the
    // panel lights (0.6 here); the blank sheet is dark.
    DatarefMap store;
    test::set_demo_airliner_state(store, 0.0f);
    panel->route = test::demo_glass_route();
    repaint_panel(*panel, store);
    // The lit checks rely on the flight display being the first crop in the table.
    const GlassCrop& pfd = kGlassCrops[0];
    EXPECT_TRUE(test::matches_panel_golden("glass_climb_pfd_lit",
                                           test::crop_rgba(panel->lit, panel->width, pfd.x, pfd.y, pfd.width, pfd.height),
                                           pfd.width, pfd.height));

    // At full panel lights the lit image shows the displays exactly as the
    // base image does.
    store.set("sim/cockpit2/switches/instrument_brightness_ratio", 1.0f);
    repaint_panel(*panel, store);
    const auto base = test::crop_rgba(panel->base, panel->width, pfd.x, pfd.y, pfd.width, pfd.height);
    const auto lit = test::crop_rgba(panel->lit, panel->width, pfd.x, pfd.y, pfd.width, pfd.height);
    std::size_t painted = 0, differing = 0, dark = 0;
    for (std::size_t i = 0; i < base.size(); i += 4) {
        // A pixel counts as sheet by its colour in the base image; alpha is left out here, while
        // the comparison of painted pixels below takes in all four bytes.
        const bool sheet = base[i] == 34 && base[i + 1] == 37 && base[i + 2] == 42;
        if (sheet) {
            dark += lit[i] == 0 && lit[i + 1] == 0 && lit[i + 2] == 0;
        } else {
            ++painted;
            differing += std::memcmp(&base[i], &lit[i], 4) != 0;
        }
    }
    EXPECT_EQ(differing, 0u);
    // The crop holds 496 × 376 = 186,496 pixels. These floors prove that both branches of the loop
    // saw plenty of them; on a blank picture the count of differing pixels would be 0 without
    // showing anything.
    EXPECT_GT(painted, 50000u);
    EXPECT_GT(dark, 10000u);
}

}  // namespace
}  // namespace corvane
