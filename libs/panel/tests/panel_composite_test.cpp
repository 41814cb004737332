/*
 * Builds small aircraft trees on disk, composes a panel from them and inspects the result pixel by
 * pixel. Composition picks a background, screens and places the instruments, resolves each to a
 * bitmap name, bakes static ones into the images and keeps animated ones with their layers for
 * repainting. The tests read both stages: the pristine images hold what was baked, while base and
 * lit also include what was painted on top. Files must be written before compose is called, since
 * it reads them from the tree.
 */
#include "corvane/panel/panel_composite.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "image_fixtures.hpp"
#include "panel_tree.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::panel_instrument;
using test::PanelTree;
using test::solid_bitmap;

constexpr PackedColor kGrey = pack_color(60, 60, 60);
constexpr PackedColor kCompositeWhite = pack_color(255, 255, 255);
constexpr PackedColor kBlack = pack_color(0, 0, 0);
// Also handed to panel_instrument as the panel's height. Instrument files count y upward from the
// bottom, so the helper needs the height to turn a row counted from the top into a stored y.
constexpr float kCompositeSide = 32.0f;  // the usual test panel: 32 × 32, grey

// The image is a bare byte vector, so the caller supplies its width. At width 32, pixel (10, 10)
// starts at byte 4 * (10 * 32 + 10) = 1320. Coordinates are not checked and must lie inside the
// image.
PackedColor pixel(const std::vector<std::uint8_t>& image, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
    const std::size_t i = 4 * (std::size_t{y} * width + x);
    return pack_color(image[i], image[i + 1], image[i + 2], image[i + 3]);
}

// A tree with a 32 × 32 grey panel.
struct GreyPanel : PanelTree {
    // Written in the constructor so that a background exists before the test body runs. A test
    // that needs another size starts from PanelTree instead.
    GreyPanel() { write_background(solid_bitmap(32, 32, kGrey)); }
};

// A grey PNG of 4097 × 4096 pixels at one bit each: 2 MB of file whose
// picture holds more pixels than a panel accepts.
std::string over_budget_png() {
    constexpr std::uint32_t kPngWidth = 4097, kPngHeight = 4096;
    // Keeps the fixture honest: if the budget were raised past 4097 * 4096 = 16781312 pixels, the
    // build would stop rather than let the refusal tests use an acceptable picture.
    static_assert(std::uint64_t{kPngWidth} * kPngHeight > kMaxPanelImagePixels);
    // Each row is a filter byte plus 4097 bits rounded up to 513 bytes, so 514 * 4096 = 2105344
    // bytes in all.
    const std::vector<std::uint8_t> rows(std::size_t{kPngHeight} * (1 + (kPngWidth + 7) / 8), 0);
    return std::string(as_text(test::make_png(kPngWidth, kPngHeight, 1, 0, rows)));
}

AcfAircraft aircraft_with(std::vector<AcfPanelInstrument> instruments) {
    AcfAircraft a;
    a.panel_instruments = std::move(instruments);
    return a;
}

// ---------------------------------------------------------------------------
// Background and mode
// ---------------------------------------------------------------------------

TEST(PanelCompose, PreviewOnlyAboveTwoThousandInstruments) {
    PanelTree t;
    t.write_background(solid_bitmap(8, 8, kGrey));
    // Both backgrounds are present throughout, so the instrument count alone decides which one is
    // chosen.
    t.write_background(solid_bitmap(8, 8, kCompositeWhite), "cockpit_3d/-PANELS-/Panel_Preview.png");
    AcfAircraft a;
    // Exactly 2000 still composes in instrument mode; the limit must be exceeded, not reached.
    a.panel_instruments.resize(2000);
    auto p = t.compose(a);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->preview);
    EXPECT_EQ(p->background.filename(), "Panel.png");

    a.panel_instruments.resize(2001);
    p = t.compose(a);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->preview);
    EXPECT_EQ(p->background.filename(), "Panel_Preview.png");
}

TEST(PanelCompose, PreviewWhitesOutTheTopLeftCornerAndLogsNoInstruments) {
    PanelTree t;
    // One pixel wider and one taller than the 960 x 545 corner that gets covered, so the sheet
    // shows through in the last column and the last row.
    t.write_background(solid_bitmap(961, 546, kCompositeWhite), "cockpit_3d/-PANELS-/Panel_Preview.png");
    AcfAircraft a;
    a.panel_instruments.resize(2001, panel_instrument("asi_ga", "asi_ga", 10, 10, 546));
    const auto p = t.compose(a);
    ASSERT_TRUE(p);
    // The covered corner comes out black. (959, 544) is its last pixel, and the two checks after
    // it step one pixel right and one pixel down.
    EXPECT_EQ(pixel(p->base, 961, 959, 544), kBlack);
    EXPECT_EQ(pixel(p->base, 961, 960, 544), kCompositeWhite);
    EXPECT_EQ(pixel(p->base, 961, 959, 545), kCompositeWhite);
    EXPECT_EQ(pixel(p->lit, 961, 959, 544), kBlack);
    // Outside the corner the lit image holds the display-rule copy of the sheet, where white 255
    // becomes 235.
    EXPECT_EQ(pixel(p->lit, 961, 960, 544), pack_color(235, 235, 235));
    // Nothing is animated here, so nothing was painted over the pristine copy.
    EXPECT_EQ(p->base, p->pristine_base);
    EXPECT_EQ(panel_load_message(*p),
              fmt::format("Loaded 1:1 Zephra cockpit panel {} (961x546, 0/2001 instruments resolved, 0 animated, "
                          "LIT=enabled)",
                          (t.aircraft_dir() / "cockpit_3d/-PANELS-/Panel_Preview.png").string()));
}

TEST(PanelCompose, APreviewFoundAloneIsAnInstrumentModeSheet) {
    PanelTree t;
    // With this the sole background and a single instrument, the sheet is used like an ordinary
    // panel: the file's name does not switch preview mode on.
    t.write_background(solid_bitmap(32, 32, kCompositeWhite), "cockpit_3d/-PANELS-/Panel_Preview.png");
    t.write_shared("asi_face", solid_bitmap(3, 3, pack_color(200, 0, 0)));
    const auto p = t.compose(aircraft_with({panel_instrument("asi_ga", "asi_face", 10, 10, kCompositeSide)}));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->preview);
    EXPECT_EQ(pixel(p->base, 32, 5, 5), kCompositeWhite);  // no white-out
    // The 3 x 3 face is centred on its position, covering columns and rows 9 to 11.
    EXPECT_EQ(pixel(p->base, 32, 10, 10), pack_color(200, 0, 0));
    EXPECT_EQ(p->resolved_count, 1u);
    EXPECT_EQ(p->instruments.size(), 1u);
}

TEST(PanelCompose, NoPanelWithoutADecodableBackgroundThatFitsTheGpu) {
    struct Row {
        const char* what;
        // No value and an empty string differ: the first leaves the file absent, so the search
        // moves on, while the second creates a file of zero bytes that ends the search.
        std::optional<std::string> bytes;  // Panel.png's content; none: no file
        std::uint32_t max_side;
        bool panel;
    };
    // 40 x 20, so the width is the longer side and the one measured against max_side in the last
    // two rows.
    const std::string good = test::png_bytes(solid_bitmap(40, 20, kGrey));
    // The 16385-pixel row allows 32768 for the GPU, so its refusal can only come from the
    // decoder's own limit. The last two rows bracket the GPU limit: a 40-pixel side fails at 39
    // and passes at 40.
    const Row rows[] = {
        {"no file: the next candidate", std::nullopt, 16384, true},
        {"0 bytes", std::string(), 16384, false},
        {"garbage", "not a picture at all", 16384, false},
        {"truncated", good.substr(0, good.size() / 2), 16384, false},
        {"wider than any decoded picture", test::png_bytes(solid_bitmap(16385, 1, kGrey)), 32768, false},
        {"more pixels than the panel's budget", over_budget_png(), 16384, false},
        {"wider than the GPU's textures", good, 39, false},
        {"as wide as the GPU's textures", good, 40, true},
    };
    for (const Row& row : rows) {
        PanelTree t;
        if (row.bytes) t.dir.write("aircraft/cockpit_3d/-PANELS-/Panel.png", *row.bytes);
        // A later candidate is not tried once an earlier one exists.
        t.write_background(solid_bitmap(4, 4, kGrey), "cockpit/-PANELS-/panel.png");
        // A usable 4 x 4 fallback is there in every row, so a missing panel means the bad first
        // candidate was not skipped in its favour.
        const auto p = t.compose(AcfAircraft{}, row.max_side);
        EXPECT_EQ(p.has_value(), row.panel) << row.what;
    }
}

TEST(PanelCompose, NothingResolvedLeavesTheBackgroundAndABlackLitImage) {
    GreyPanel t;
    // Neither the type nor the image has a file in the tree, so every candidate name fails to
    // resolve.
    const auto p = t.compose(aircraft_with({panel_instrument("mystery", "nothing_here", 10, 10, kCompositeSide)}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->base, std::vector<std::uint8_t>(test::solid_bitmap(32, 32, kGrey).pixels));
    // The lit image exists at full size even when nothing glows; callers get black pixels rather
    // than an empty buffer.
    EXPECT_EQ(p->lit, std::vector<std::uint8_t>(test::solid_bitmap(32, 32, kBlack).pixels));
    EXPECT_EQ(p->resolved_count, 0u);
    // The instrument is still counted, which is how the load message can give resolved out of
    // total.
    EXPECT_EQ(p->instrument_count, 1u);
    EXPECT_TRUE(p->instruments.empty());
}

// ---------------------------------------------------------------------------
// Placement and screening
// ---------------------------------------------------------------------------

TEST(PanelCompose, PlacementKeepsInstrumentsWithin128PixelsOfThePanel) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float x, y_up;
        bool kept;
    };
    // Both edges are inclusive: x may run from -128 to 32 + 128 = 160, and half a pixel more drops
    // the instrument. Upward y has the same range, since 160 up is row 32 - 160 = -128 and -128 up
    // is row 160.
    const Row rows[] = {
        {-128.0f, 10.0f, true},  {-128.5f, 10.0f, false}, {160.0f, 10.0f, true},   {160.5f, 10.0f, false},
        {10.0f, 160.0f, true},   {10.0f, 160.5f, false},  {10.0f, -128.0f, true},  {10.0f, -128.5f, false},
        {kNan, 10.0f, false},    {10.0f, kNan, false},    {kInf, 10.0f, false},    {10.0f, -kInf, false},
    };
    GreyPanel t;
    t.write_shared("asi_face", solid_bitmap(3, 3, kCompositeWhite));
    for (const Row& row : rows) {
        // Position is set on the fields directly afterwards, so the raw file values, NaN and
        // infinity included, reach composition without passing through the helper.
        AcfPanelInstrument i = panel_instrument("asi_ga", "asi_face", 0, 0, kCompositeSide);
        i.x = row.x;
        i.y = row.y_up;
        const auto p = t.compose(aircraft_with({i}));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->instruments.size(), row.kept ? 1u : 0u) << row.x << ", " << row.y_up;
        // A skipped instrument, a position that is not a number included,
        // draws nothing anywhere.
        if (!row.kept) {
            EXPECT_EQ(p->pristine_base, test::solid_bitmap(32, 32, kGrey).pixels);
        }
    }
}

TEST(PanelCompose, LowInstrumentPanelsCountPositionsFrom256AboveTheBottom) {
    PanelTree t;
    t.write_background(solid_bitmap(8, 300, kGrey));
    t.write_shared("asi_face", solid_bitmap(3, 3, kCompositeWhite));
    AcfAircraft a = aircraft_with({panel_instrument("asi_ga", "asi_face", 4, 300, 300)});
    // A stored y of 0 puts the instrument at the bottom edge, which makes the effect of the flag
    // easy to read off.
    a.panel_instruments[0].y = 0.0f;
    a.panel_has_negative_y = true;
    auto p = t.compose(a);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->instruments.size(), 1u);
    // The composed y counts down from the top: 300 - (0 + 256) = 44. Without the flag it is 300 -
    // 0 = 300, still within the margin around the panel.
    EXPECT_EQ(p->instruments[0].y, 44.0f);
    a.panel_has_negative_y = false;
    p = t.compose(a);
    ASSERT_EQ(p->instruments.size(), 1u);
    EXPECT_EQ(p->instruments[0].y, 300.0f);
}

TEST(PanelCompose, ScaleThatIsNotANumberReadsOne) {
    GreyPanel t;
    t.write_shared("asi_face", solid_bitmap(3, 3, kCompositeWhite));
    // Both values would spoil the geometry of a scaled blit, so each has to be replaced before it
    // is used.
    for (float size : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        AcfPanelInstrument i = panel_instrument("asi_ga", "asi_face", 10, 10, kCompositeSide);
        i.scale = size;
        const auto p = t.compose(aircraft_with({i}));
        ASSERT_EQ(p->instruments.size(), 1u);
        EXPECT_EQ(p->instruments[0].scale, 1.0f);
        // At scale 1 the 3 x 3 face ends at column and row 11. White there and grey at 12 show
        // that the drawing, not just the stored field, used 1.
        EXPECT_EQ(pixel(p->base, 32, 11, 11), kCompositeWhite);
        EXPECT_EQ(pixel(p->base, 32, 12, 12), kGrey);
    }
}

TEST(PanelCompose, ScreeningBeforeResolution) {
    struct Row {
        const char* type;
        const char* image;
        const char* dataref;
        std::vector<AcfShowCondition> conditions;
        bool resolved;
    };
    // Conditions are judged on starting values. An unknown dataref reads 0: it equals 0.005 but
    // not 0.01, so equality has a tolerance. The battery reads above 0.5. Conditions whose dataref
    // is empty or begins with an index are ignored, since comparing 0 with 9 would otherwise hide
    // the placard. A NaN threshold equals nothing.
    const Row rows[] = {
        {"gen_led", "led", "", {}, false},
        {"gen_led", "font_led", "sim/x", {}, true},  // a counter may use a font strip
        {"placard", "MyFont", "", {}, false},
        {"placard", "led", "", {}, true},
        {"dig_anything", "led", "", {}, false},
        {"EFIS_GS", "led", "", {}, false},
        {"gen_text", "led", "", {}, false},
        {"placard", "led", "", {{"sim/unknown/value", 0.005f, ShowCompare::Equal}}, true},
        {"placard", "led", "", {{"sim/unknown/value", 0.01f, ShowCompare::Equal}}, false},
        {"placard", "led", "", {{"sim/unknown/value", 0.01f, ShowCompare::NotEqual}}, true},
        {"placard", "led", "", {{"sim/cockpit2/electrical/battery_on", 0.5f, ShowCompare::Less}}, false},
        {"placard", "led", "", {{"sim/cockpit2/electrical/battery_on", 0.5f, ShowCompare::Greater}}, true},
        {"placard", "led", "", {{"[0]/array", 9.0f, ShowCompare::Equal}, {"", 9.0f, ShowCompare::Equal}}, true},
        {"placard", "led", "", {{"sim/x", std::numeric_limits<float>::quiet_NaN(), ShowCompare::Equal}}, false},
    };
    GreyPanel t;
    // Every image named in the rows has a file here, so an unresolved row was turned away by the
    // screening and not by a missing bitmap.
    t.write_shared("led", solid_bitmap(3, 3, kCompositeWhite));
    t.write_shared("font_led", solid_bitmap(3, 3, kCompositeWhite));
    t.write_shared("myfont", solid_bitmap(3, 3, kCompositeWhite));
    for (const Row& row : rows) {
        AcfPanelInstrument i = panel_instrument(row.type, row.image, 10, 10, kCompositeSide);
        i.dataref = row.dataref;
        i.show_conditions = row.conditions;
        const auto p = t.compose(aircraft_with({i}));
        EXPECT_EQ(p->resolved_count, row.resolved ? 1u : 0u) << row.type << " " << row.image;
    }
}

// ---------------------------------------------------------------------------
// Resolution
// ---------------------------------------------------------------------------

TEST(PanelCompose, BitmapCandidatesInOrder) {
    struct Row {
        const char* type;
        const char* name;
        const char* image;
        std::vector<std::string> want;
    };
    // Order is image, name, type, then the names derived from the type. Trailing ".png" is removed
    // repeatedly and before lower-casing, so "Gauge.png.png" gives "gauge" but "Gauge.PNG" gives
    // "gauge.png". A fixed alias goes ahead of the name with its prefix changed: "ins_asi" tries
    // "asi_adap_ga" before the plain "asi". The prefix "efis_" turns into "el_".
    const Row rows[] = {
        {"Placard", "Name", "Gauge.png.png", {"gauge", "name", "placard"}},
        {"placard", "name", "Gauge.PNG", {"gauge.png", "name", "placard"}},
        {"placard", "name", "", {"name", "placard"}},
        {"EFIS_Horizon.png", "n", "", {"n", "efis_horizon", "el_horizon"}},
        {"ins_dg", "n", "", {"n", "ins_dg", "dg"}},
        {"ins_asi", "n", "", {"n", "ins_asi", "asi_adap_ga", "asi"}},
        // One row per alias.
        {"dg_ga", "n", "", {"n", "dg_ga", "dg"}},
        {"asi_ga", "n", "", {"n", "asi_ga", "asi_adap_ga"}},
        {"ins_alt", "n", "", {"n", "ins_alt", "alt_ga", "alt"}},
        {"vvi_ga", "n", "", {"n", "vvi_ga", "vvi_2000_ga"}},
        {"vvi2k_ga", "n", "", {"n", "vvi2k_ga", "vvi_2000_ga"}},
        {"turn_ga", "n", "", {"n", "turn_ga", "turn_slip_ga"}},
        {"ins_turn", "n", "", {"n", "ins_turn", "turn_slip_ga", "turn"}},
        {"rad_fms", "n", "", {"n", "rad_fms", "fms"}},
        {"eng_rnd_ff", "n", "", {"n", "eng_rnd_ff", "engine_ff"}},
        {"ins_horizon", "n", "", {"n", "ins_horizon", "horizon_ga_vac_adj", "horizon"}},
        {"horiz_vac_adj", "n", "", {"n", "horiz_vac_adj", "horizon_ga_vac_adj"}},
        {"horizon_vac_ga", "n", "", {"n", "horizon_vac_ga", "horizon_ga_vac_adj"}},
        {"eng_rnd_rpm", "n", "", {"n", "eng_rnd_rpm", "engine_rpm_prop"}},
        {"eng_rnd_egt", "n", "", {"n", "eng_rnd_egt", "engine_egt"}},
        {"eng_rnd_oilt", "n", "", {"n", "eng_rnd_oilt", "engine_oilt"}},
        {"eng_rnd_oilp", "n", "", {"n", "eng_rnd_oilp", "engine_oilp"}},
        {"rad_gps_430", "n", "", {"n", "rad_gps_430", "garmin_430"}},
        {"rad_gps_530", "n", "", {"n", "rad_gps_530", "garmin_530"}},
        {"ins_vor1_obs", "n", "", {"n", "ins_vor1_obs", "vor_1_obs", "vor1_obs"}},
        {"ins_vor2_obs", "n", "", {"n", "ins_vor2_obs", "vor_2_obs", "vor2_obs"}},
        {"ins_thermo_dig", "n", "", {"n", "ins_thermo_dig", "thermo_digital", "thermo_dig"}},
        {"ins_adf_conven1_ga", "n", "", {"n", "ins_adf_conven1_ga", "adf_1_ga", "adf_conven1_ga"}},
        {"rad_gps_430_screen", "n", "", {"n", "rad_gps_430_screen", "garmin_430_screen"}},
        {"rad_gps_530_screen", "n", "", {"n", "rad_gps_530_screen", "garmin_530_screen"}},
        {"efis_hsi_fullround", "n", "", {"n", "efis_hsi_fullround", "el_hsi_full_circle", "el_hsi_fullround"}},
    };
    // The candidates depend on these three strings alone, so no tree or index is set up.
    for (const Row& row : rows) {
        AcfPanelInstrument i;
        i.type_name = row.type;
        i.name = row.name;
        i.image = row.image;
        EXPECT_EQ(panel_bitmap_candidates(i), row.want) << row.type;
    }
}

TEST(PanelCompose, KindFromTypeWordAndBitmap) {
    using Kind = PanelInstrumentKind;
    // "x" matches no test in the chain, so in rows that use it the other word decides by itself.
    struct Row {
        const char* type;
        const char* bitmap;
        Kind want;
    };
    // The chain stops at its first match, which makes the order part of the contract.
    // "rad_gps_530_screen" has to meet the screen test before the unit test that "my_gps_430"
    // meets, and "ins_thermo_asi" is a thermometer because that test precedes airspeed. Matching
    // ignores case, and a pair that meets no test is Static.
    const Row rows[] = {
        // Generic instruments by type alone, before the chain.
        {"GEN_LED", "asi_x", Kind::DigitCounter},
        {"gen_needle", "asi_x", Kind::KeyedNeedle},
        {"gen_rotary", "x", Kind::FrameStrip},
        {"Gen_Annunc", "x", Kind::FrameStrip},
        // One row per line of the chain, by its first test and, where it has
        // one, a later test alone.
        {"efis_horizon_x", "x", Kind::EfisAttitude},
        {"x", "el_horizon", Kind::EfisAttitude},
        {"efis_hsi", "x", Kind::EfisHsi},
        {"x", "hsi_glass_2", Kind::EfisHsi},
        {"efis_airspeed", "x", Kind::EfisAirspeed},
        {"x", "el_altitude", Kind::EfisAltitude},
        {"rad_gps_530_screen", "x", Kind::GnsScreen},
        {"x", "garmin_430_screen", Kind::GnsScreen},
        {"x", "my_garmin_530", Kind::GnsUnit},
        {"my_gps_430", "x", Kind::GnsUnit},
        {"rad_fms", "x", Kind::FmsCdu},
        {"markers", "x", Kind::AudioPanel},
        {"x", "rad_navcom1", Kind::NavCom1},
        {"navcom2_ga", "x", Kind::NavCom2},
        {"x", "rad_adf1_ga", Kind::AdfReceiver},
        {"x", "transponder_ga", Kind::Transponder},
        {"efis_alt_disp", "x", Kind::EfisReadout},
        {"x", "chrono_ga", Kind::Clock},
        {"ins_thermo", "x", Kind::OutsideAirTemperature},
        {"x", "compass_ga", Kind::Compass},
        {"compass_ga", "x", Kind::Compass},
        {"ins_hobbs", "x", Kind::HobbsMeter},
        {"ins_tailnum", "x", Kind::Registration},
        {"ins_asi_ga", "x", Kind::Airspeed},
        {"x", "asi_face", Kind::Airspeed},
        {"x", "horizon_ga", Kind::Attitude},
        {"alt_ga", "x", Kind::Altimeter},
        {"x", "alt_face", Kind::Altimeter},
        {"ins_vvi", "x", Kind::VerticalSpeed},
        {"ins_dg", "x", Kind::Heading},
        {"x", "dg", Kind::Heading},
        {"hsi_ga", "x", Kind::Heading},
        {"x", "turn_slip_ga", Kind::TurnCoordinator},
        {"ins_rpm_ga", "x", Kind::Tachometer},
        {"eng_rnd_oilt", "x", Kind::EngineGauge},
        {"ins_fuel_round_twin_ga", "x", Kind::EngineGauge},
        {"sqr_bat_amp", "x", Kind::EngineGauge},
        {"ins_vor1_obs", "x", Kind::CourseIndicator},
        {"placard", "plate", Kind::Static},
        // Earlier lines win.
        {"ins_thermo_asi", "x", Kind::OutsideAirTemperature},
        {"ins_rpm_vor", "x", Kind::Tachometer},
        {"x", "dg", Kind::Heading},
        {"x", "DG", Kind::Heading},
    };
    // Streams both words on failure, since many rows share the filler "x" on one side.
    for (const Row& row : rows)
        EXPECT_EQ(panel_instrument_kind(row.type, row.bitmap), row.want) << row.type << " / " << row.bitmap;
}

TEST(PanelCompose, AnIndexedDashOneNameResolvesAndNamesItsLayers) {
    GreyPanel t;
    // There is no plain "needle" file, so the name falls back to "needle-1". That becomes the base
    // for the layers: they are looked up as "needle-1-1" and "needle-1-2", not as "needle-2".
    t.write_shared("needle-1", solid_bitmap(3, 3, kCompositeWhite));
    t.write_shared("needle-1-1", solid_bitmap(5, 5, pack_color(1, 2, 3)));
    t.write_shared("needle-1-2", solid_bitmap(5, 5, pack_color(4, 5, 6)));
    const auto p = t.compose(aircraft_with({panel_instrument("gen_needle", "needle", 10, 10, kCompositeSide)}));
    ASSERT_EQ(p->instruments.size(), 1u);
    const PanelInstrument& i = p->instruments[0];
    EXPECT_EQ(i.kind, PanelInstrumentKind::KeyedNeedle);
    ASSERT_TRUE(i.layers[0] && i.layers[1] && i.layers[2]);
    // The red channels 1 and 4 differ, so they tell which file landed in which slot.
    EXPECT_EQ(i.layers[1]->pixels[0], 1);
    EXPECT_EQ(i.layers[2]->pixels[0], 4);
}

TEST(PanelCompose, FailureBitmapsAreRejected) {
    struct Row {
        const char* name;
        bool resolved;
    };
    // Most words that suggest a fault reject the bitmap, and "no" does so at either end of the
    // name. "rad_warn_flag" and "horizon_flag" are accepted exceptions to the flag rule, so a
    // change to that rule has to keep both.
    const Row rows[] = {
        {"warn_flag", false}, {"rad_warn_flag", true}, {"horizon_flag", true}, {"gyro_fail", false},
        {"gps_err", false},   {"lamp_no_power", false}, {"warn_red", false},   {"inop_lamp", false},
        {"red_x", false},     {"lamp_no", false},       {"no_lamp", false},    {"lamp_on", true},
    };
    GreyPanel t;
    // All files exist before the first compose, so each rejection rests on the name alone.
    for (const Row& row : rows) t.write_shared(row.name, solid_bitmap(3, 3, kCompositeWhite));
    for (const Row& row : rows) {
        const auto p = t.compose(aircraft_with({panel_instrument("placard", row.name, 10, 10, kCompositeSide)}));
        EXPECT_EQ(p->resolved_count, row.resolved ? 1u : 0u) << row.name;
        if (!row.resolved) {
            EXPECT_EQ(p->pristine_base, test::solid_bitmap(32, 32, kGrey).pixels);
        }
    }
}

// ---------------------------------------------------------------------------
// Layers and baking
// ---------------------------------------------------------------------------

TEST(PanelCompose, StripLikeBitmapResolvesWithoutALayerZero) {
    PanelTree t;
    t.write_background(solid_bitmap(300, 100, kGrey));
    // Centred at (150, 50), the 200 x 40 strip would cover columns 50 to 249 and rows 30 to 69,
    // well inside the background. Had it been drawn, the comparison below would show it.
    t.write_shared("asi_strip", solid_bitmap(200, 40, kCompositeWhite));
    const auto p = t.compose(aircraft_with({panel_instrument("asi_ga", "asi_strip", 150, 50, 100)}));
    EXPECT_EQ(p->resolved_count, 1u);
    ASSERT_EQ(p->instruments.size(), 1u);
    // The instrument stays in the list without a face: resolving a name and having a drawable
    // layer 0 are separate outcomes.
    EXPECT_FALSE(p->instruments[0].layers[0]);
    EXPECT_EQ(p->base, p->pristine_base);
    EXPECT_EQ(p->pristine_base, test::solid_bitmap(300, 100, kGrey).pixels);
}

TEST(PanelCompose, LargeLayersKeptOnlyForTurningCards) {
    GreyPanel t;
    t.write_shared("horizon_card", solid_bitmap(100, 100, kCompositeWhite));
    // At 100 x 300 this is far larger than the 32 x 32 panel. An attitude card may be that large
    // because just a part of it shows at a time; the same file under an airspeed type is dropped.
    t.write_shared("horizon_card-2", solid_bitmap(100, 300, kCompositeWhite));
    t.write_shared("horizon_card-4", solid_bitmap(100, 300, kCompositeWhite));
    const auto attitude = t.compose(aircraft_with({panel_instrument("ins_horiz", "horizon_card", 10, 10, kCompositeSide)}));
    ASSERT_EQ(attitude->instruments.size(), 1u);
    EXPECT_EQ(attitude->instruments[0].kind, PanelInstrumentKind::Attitude);
    EXPECT_TRUE(attitude->instruments[0].layers[2]);
    EXPECT_FALSE(attitude->instruments[0].layers[4]);  // the overlay is size-tested for every kind

    // Same image, other type: the airspeed test comes before the horizon test, so the type word
    // outweighs the bitmap's name and changes which layers are kept.
    const auto airspeed = t.compose(aircraft_with({panel_instrument("ins_asi", "horizon_card", 10, 10, kCompositeSide)}));
    ASSERT_EQ(airspeed->instruments.size(), 1u);
    EXPECT_EQ(airspeed->instruments[0].kind, PanelInstrumentKind::Airspeed);
    EXPECT_FALSE(airspeed->instruments[0].layers[2]);
}

TEST(PanelCompose, GenericLayersAndLayerFourExclusions) {
    GreyPanel t;
    for (const char* b : {"strip", "engine_x", "el_disp", "plate"}) {
        t.write_shared(b, solid_bitmap(3, 3, kCompositeWhite));
        // 64 x 8 is twice the panel's width and eight times as wide as high, so it survives where
        // layer 1 is taken untested and fails wherever the dial tests apply.
        t.write_shared(std::string(b) + "-1", solid_bitmap(64, 8, kCompositeWhite));  // strip-like and oversized
        t.write_shared(std::string(b) + "-4", solid_bitmap(3, 3, kCompositeWhite));
    }
    struct Row {
        const char* type;
        const char* image;
        bool layer1, layer4;
    };
    // All the "-4" files are a harmless 3 x 3, so where layer 4 is missing in the last two rows,
    // the engine or EFIS instrument is excluded by what it is and not by size.
    const Row rows[] = {
        {"gen_led", "strip", true, true},      // the counter's strip as it is
        {"gen_rotary", "strip", true, true},
        {"gen_needle", "strip", false, true},  // tested like a dial layer
        {"gen_switch", "strip", false, true},  // other generic types fetch no layer 1
        {"eng_rnd_x", "engine_x", false, false},
        {"efis_airspeed", "el_disp", false, false},
    };
    for (const Row& row : rows) {
        AcfPanelInstrument i = panel_instrument(row.type, row.image, 10, 10, kCompositeSide);
        // A digit counter without a dataref is screened out before resolution, so the first row
        // would not resolve without this.
        i.dataref = "sim/x";
        const auto p = t.compose(aircraft_with({i}));
        ASSERT_EQ(p->resolved_count, 1u) << row.type;
        if (p->instruments.empty()) continue;  // gen_switch is static
        EXPECT_EQ(bool(p->instruments[0].layers[1]), row.layer1) << row.type;
        EXPECT_EQ(bool(p->instruments[0].layers[4]), row.layer4) << row.type;
    }
}

TEST(PanelCompose, LayerZeroAndItsLitCounterpart) {
    const PackedColor red = pack_color(200, 30, 30), green = pack_color(30, 200, 30);
    struct Row {
        const char* type;
        const char* image;
        PackedColor lit_at_centre;
    };
    // Every face is the same white square, so the lit colour depends on type, name and "_lit" file
    // alone. White turns to 255,162,88 under the gauge rule and to 235 under the display rule.
    const Row rows[] = {
        {"asi_ga", "asi_face", pack_color(255, 162, 88)},       // gauge rule
        {"placard", "el_screen", pack_color(235, 235, 235)},    // display rule, self-lit
        {"placard", "rad_head", kBlack},                        // self-lit radio: no derived copy
        {"placard", "rad_lamp", green},                         // its own "_lit"
        {"placard", "plate", kBlack},                           // neither
        {"asi_ga", "asi_big_lit_owner", pack_color(255, 162, 88)},  // an oversized "_lit" is passed over
    };
    GreyPanel t;
    for (const char* b : {"asi_face", "el_screen", "rad_head", "rad_lamp", "plate", "asi_big_lit_owner"})
        t.write_shared(b, solid_bitmap(3, 3, kCompositeWhite));
    t.write_shared("rad_lamp_lit", solid_bitmap(3, 3, green));
    // 7 pixels wide against its owner's 3. Since it is passed over, the gauge-rule copy of the
    // face is used, and red must not appear.
    t.write_shared("asi_big_lit_owner_lit", solid_bitmap(7, 3, red));
    for (const Row& row : rows) {
        const auto p = t.compose(aircraft_with({panel_instrument(row.type, row.image, 10, 10, kCompositeSide)}));
        EXPECT_EQ(pixel(p->pristine_base, 32, 10, 10), kCompositeWhite) << row.image;
        EXPECT_EQ(pixel(p->pristine_lit, 32, 10, 10), row.lit_at_centre) << row.image;
        // The face ends at column 11. An oversized "_lit" accepted by mistake would span columns 7
        // to 13 and colour this pixel.
        EXPECT_EQ(pixel(p->pristine_lit, 32, 12, 10), kBlack) << row.image;
    }
}

TEST(PanelCompose, StaticsBakeTheirLayersExceptStrips) {
    GreyPanel t;
    t.write_shared("plate", solid_bitmap(3, 3, kCompositeWhite));
    // The sizes make each layer visible past the others. Around (10, 10), layer 0 covers columns 9
    // to 11, layer 1 columns 8 to 12, and layer 3 just column 10 but rows 8 to 12.
    t.write_shared("plate-1", solid_bitmap(5, 3, pack_color(0, 0, 200)));
    t.write_shared("plate-3", solid_bitmap(1, 5, pack_color(0, 200, 0)));
    t.write_shared("plate-2", solid_bitmap(20, 4, pack_color(200, 0, 0)));   // strip-like: dropped
    t.write_shared("el_plate", solid_bitmap(3, 3, kCompositeWhite));
    t.write_shared("el_plate-1", solid_bitmap(1, 1, pack_color(100, 0, 0)));

    // A placard has no moving part, so its layers go straight into the images and nothing is left
    // in the instrument list to repaint.
    auto p = t.compose(aircraft_with({panel_instrument("placard", "plate", 10, 10, kCompositeSide)}));
    EXPECT_TRUE(p->instruments.empty());
    EXPECT_EQ(pixel(p->base, 32, 8, 10), pack_color(0, 0, 200));   // layer 1 past layer 0's edge
    EXPECT_EQ(pixel(p->base, 32, 10, 8), pack_color(0, 200, 0));   // layer 3 over layer 1
    EXPECT_EQ(pixel(p->base, 32, 10, 10), pack_color(0, 200, 0));
    // The 20 x 4 strip would have reached columns 0 to 19, so red at column 18 would mean it had
    // been baked.
    EXPECT_EQ(pixel(p->base, 32, 18, 10), kGrey);                  // no strip
    EXPECT_EQ(pixel(p->lit, 32, 10, 10), kBlack);

    // A self-lit static bakes the display-rule copy of each layer too.
    p = t.compose(aircraft_with({panel_instrument("placard", "el_plate", 10, 10, kCompositeSide)}));
    // Layer 1 is a single pixel at the centre, where red 100 becomes 92. At (11, 11) the copy of
    // layer 0 is still visible as 235.
    EXPECT_EQ(pixel(p->lit, 32, 10, 10), pack_color(92, 0, 0));
    EXPECT_EQ(pixel(p->lit, 32, 11, 11), pack_color(235, 235, 235));
}

TEST(PanelCompose, TheAircraftsOwnBitmapsReplaceSharedOnes) {
    GreyPanel t;
    t.write_shared("plate", solid_bitmap(3, 3, kCompositeWhite));
    // Same stem as the shared file but another colour, so the pixel below tells which of the two
    // was loaded.
    t.write_own("plate", solid_bitmap(3, 3, pack_color(10, 20, 30)));
    const auto p = t.compose(aircraft_with({panel_instrument("placard", "plate", 10, 10, kCompositeSide)}));
    EXPECT_EQ(pixel(p->base, 32, 10, 10), pack_color(10, 20, 30));
}

TEST(PanelCompose, UnreadableBitmapsLeaveTheirLayerOut) {
    const std::string good = test::png_bytes(solid_bitmap(3, 3, kCompositeWhite));
    // The closing chunk of a PNG takes 12 bytes, so cutting off 20 also damages the chunk before
    // it; dropping the closing chunk alone would be a milder case.
    const std::string rows[] = {"", "garbage", good.substr(0, good.size() - 20),
                                test::png_bytes(solid_bitmap(16385, 1, kCompositeWhite)), over_budget_png()};
    for (const std::string& bytes : rows) {
        GreyPanel t;
        t.write_shared_raw("plate.png", bytes);
        t.write_shared_raw("asi_face.png", bytes);
        t.write_shared_raw("asi_face-1.png", bytes);
        // One static and one animated instrument, because the two take different ways through
        // composition: the first would be baked, the second keeps layer slots.
        const auto p = t.compose(aircraft_with({panel_instrument("placard", "plate", 10, 10, kCompositeSide),
                                                panel_instrument("asi_ga", "asi_face", 20, 20, kCompositeSide)}));
        ASSERT_TRUE(p);
        // Both count as resolved although neither file decodes: the count follows the index
        // lookup, not the load.
        EXPECT_EQ(p->resolved_count, 2u);
        EXPECT_EQ(p->base, p->pristine_base);
        EXPECT_EQ(p->pristine_base, test::solid_bitmap(32, 32, kGrey).pixels);
        // The placard has nothing to bake and leaves no entry; the airspeed indicator stays with
        // empty slots, which repainting has to tolerate.
        ASSERT_EQ(p->instruments.size(), 1u);
        EXPECT_FALSE(p->instruments[0].layers[0] || p->instruments[0].layers[1]);
    }
}

TEST(PanelCompose, FiveThousandInstrumentsLoadAndRepaint) {
    GreyPanel t;
    t.write_shared("asi_face", solid_bitmap(3, 3, kCompositeWhite));
    t.write_shared("asi_face-1", solid_bitmap(1, 9, kCompositeWhite));
    t.write_shared("plate", solid_bitmap(3, 3, kCompositeWhite));
    std::vector<AcfPanelInstrument> many;
    // Columns run from -4 to 35 and rows from 0 to 36, so some instruments overhang each edge of
    // the 32 x 32 panel and exercise the clipping. Odd numbers are animated dials, even ones
    // static plates.
    for (int n = 0; n < 5000; ++n)
        many.push_back(panel_instrument(n % 2 ? "asi_ga" : "placard", n % 2 ? "asi_face" : "plate",
                                        static_cast<float>(n % 40) - 4.0f, static_cast<float>(n % 37), kCompositeSide));
    auto p = t.compose(aircraft_with(std::move(many)));
    ASSERT_TRUE(p);
    // 5000 is past the preview threshold, but the tree has no preview sheet, so the ordinary
    // background is used and the instruments are still resolved.
    EXPECT_EQ(p->resolved_count, 5000u);
    EXPECT_EQ(p->instruments.size(), 2500u);
    DatarefMap store;
    store.set("sim/flightmodel/position/indicated_airspeed", 120.0f);
    // No pixels are compared afterwards; getting through 2500 overlapping dials is the check.
    repaint_panel(*p, store);
}

TEST(PanelCompose, PanelRootIsTheNearestFolderWithSharedBitmaps) {
    test::ScratchDir dir;
    dir.mkdir("Resources/bitmaps/cockpit");
    dir.mkdir("Aircraft/GA/Trainer");
    // The search climbs from the aircraft folder until a parent contains
    // Resources/bitmaps/cockpit.
    EXPECT_EQ(find_panel_root(dir / "Aircraft/GA/Trainer"), dir.path);
    dir.mkdir("Aircraft/GA/Resources/bitmaps/cockpit");
    EXPECT_EQ(find_panel_root(dir / "Aircraft/GA/Trainer"), dir / "Aircraft/GA");
    // A plain file at the nearest possible place must not end the search, so the answer stays one
    // level up.
    dir.write("Aircraft/GA/Trainer/Resources/bitmaps/cockpit", "a file, not a folder");
    EXPECT_EQ(find_panel_root(dir / "Aircraft/GA/Trainer"), dir / "Aircraft/GA");
    test::ScratchDir bare;
    // When no parent qualifies the starting folder itself comes back, even though x/y was not
    // created, so callers receive a path in either case.
    EXPECT_EQ(find_panel_root(bare / "x/y"), bare / "x/y");
}

}  // namespace
}  // namespace corvane
