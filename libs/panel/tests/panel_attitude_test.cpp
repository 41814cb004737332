// Attitude and heading instruments, and the small shapes the electronic
// displays draw.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "panel_painting.hpp"

namespace corvane {
namespace {

using K = PanelInstrumentKind;
using test::Canvas;
using test::solid_bitmap;

// Paints single instruments on a small blank panel and compares the pixels with an expected image
// built from the same drawing calls, or with colours probed at computed positions. Most tests go
// the same way: an instrument is placed at the centre, dataref values go into a store, and a
// repaint fills the base image and the lit one. Sizes follow from J, which is 0.45 of the face's
// shorter side times the scale, or 52 times the scale without a face. The last test feeds unusable
// numbers, texts and positions to the instrument kinds and looks for pixels where none belong.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr PackedColor kTint = pack_color(216, 146, 81);  // the default backlight's tint
// Marks both the flight-director pitch bar and the heading bug; the tests find those shapes by
// looking for this exact colour.
constexpr PackedColor kMagenta = pack_color(245, 70, 235);
constexpr const char* kPitch = "sim/flightmodel/position/theta";
constexpr const char* kRoll = "sim/flightmodel/position/phi";
constexpr const char* kBug = "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot";
constexpr const char* kBacklight = "sim/cockpit2/switches/instrument_brightness_ratio";

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------

TEST(PanelShapes, BoxesMarkersAndPointArcs) {
    const PackedColor c = pack_color(1, 2, 3);
    Canvas boxes(16, 16);
    // Columns and rows 14 … 18 are asked for and 14 … 15 exist, so the last pixel is set while
    // column 13 stays empty.
    fill_box(boxes.layer(), 14, 14, 5, 5, c);  // cut at the layer's edge
    fill_box(boxes.layer(), 2, 2, 0, 5, c);    // empty
    fill_box(boxes.layer(), 2, 2, -4, 5, c);
    EXPECT_EQ(boxes.at(15, 15), c);
    EXPECT_EQ(boxes.at(13, 15), 0u);
    EXPECT_EQ(boxes.at(2, 2), 0u);
    // The far edges would be INT32_MAX + 98 and INT32_MAX + 100. Wrapped to negative numbers they
    // would turn the boxes inside out; saturated, both boxes stay beyond the layer and (0, 0)
    // keeps its 0.
    fill_box(boxes.layer(), std::numeric_limits<std::int32_t>::max() - 2, 0, 100, 100, c);  // no wrap-round
    fill_box(boxes.layer(), 0, std::numeric_limits<std::int32_t>::max(), 100, 100, c);
    EXPECT_EQ(boxes.at(0, 0), 0u);
    EXPECT_TRUE(boxes.guards_intact());

    // A marker covers (trunc − 3) … (trunc + 2); one at NaN is not drawn in
    // the corner.
    Canvas markers(16, 16);
    // Both coordinates truncate to 8, so the marker covers 5 … 10 each way. Rounding 8.9 up to 9
    // would move its columns to 6 … 11 and fail the checks at (5, 5) and (11, 8).
    draw_marker(markers.layer(), 8.9f, 8.2f, c);
    EXPECT_EQ(markers.at(5, 5), c);
    EXPECT_EQ(markers.at(10, 10), c);
    EXPECT_EQ(markers.at(11, 8), 0u);
    EXPECT_EQ(markers.at(4, 8), 0u);
    Canvas untouched(16, 16);
    draw_marker(untouched.layer(), kNaN, 1.0f, c);
    draw_marker(untouched.layer(), 1.0f, std::numeric_limits<float>::infinity(), c);
    // The whole buffers are compared, so a marker with one bad coordinate may not leave a pixel
    // anywhere, not just none in the corner.
    EXPECT_EQ(untouched.copy(), Canvas(16, 16).copy());

    // k = 4 over a half turn of radius 5 around (8, 8): five points.
    Canvas arc(16, 16);
    // The angles are −180°, −135°, −90°, −45° and 0°. Rows grow downwards, so negative angles lie
    // above the centre: at −135° the point is (8 − 3.54, 8 − 3.54) = (4.46, 4.46), which rounds to
    // (4, 4).
    draw_point_arc(arc.layer(), 8.0f, 8.0f, 5.0f, -180.0f * kRadiansPerDegree, 0.0f, 4, c);
    int lit = 0;
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 16; ++x) lit += arc.at(x, y) == c;
    // The count catches stray or merged points, which the five position checks on the next line
    // would not notice by themselves.
    EXPECT_EQ(lit, 5);
    for (auto [x, y] : {std::pair{3, 8}, {4, 4}, {8, 3}, {12, 4}, {13, 8}}) EXPECT_EQ(arc.at(x, y), c) << x << "," << y;
    // Points off the layer are skipped one by one; k = 0 is one point.
    Canvas edge(16, 16);
    // Three quarters of this circle lie off the layer, yet (3, 0) and (0, 3) must still be lit: a
    // point outside is passed over without ending the loop. The arc around NaN must leave (0, 0)
    // dark, and the last one, with radius 0 and k = 0, lights just its centre.
    draw_point_arc(edge.layer(), 0.0f, 0.0f, 3.0f, 0.0f, 360.0f * kRadiansPerDegree, 360, c);
    draw_point_arc(edge.layer(), kNaN, 0.0f, 3.0f, 0.0f, 1.0f, 10, c);
    draw_point_arc(edge.layer(), 10.0f, 10.0f, 0.0f, 0.0f, 1.0f, 0, c);
    EXPECT_EQ(edge.at(3, 0), c);
    EXPECT_EQ(edge.at(0, 3), c);
    EXPECT_EQ(edge.at(10, 10), c);
    EXPECT_EQ(edge.at(0, 0), 0u);
    EXPECT_TRUE(edge.guards_intact());
}

// ---------------------------------------------------------------------------
// Attitude indicator
// ---------------------------------------------------------------------------

constexpr std::int32_t kSide = 128;
// The middle of the panel as a float. With J = 52 a dial spans 12 … 116 and so fits inside the 128
// pixels.
constexpr float kCentre = 64.0f;

// Rebuilds the expected picture layer by layer and compares it byte for byte with the painted one,
// so the order of the blits, their clipping and their turning are all fixed here. The face appears
// in no expected blit; it matters only through its size, which sets J.
TEST(PanelAttitude, CardPitchesAtMostThirtyDegreesAndTurnsInsideTheBezel) {
    const PanelBitmap face = solid_bitmap(40, 40, pack_color(10, 10, 10));
    // A card taller than the dial and its travel: every row another colour.
    PanelBitmap card = solid_bitmap(60, 200, 0);
    // Blue is 30 + y, running from 30 in the top row to 229 in row 199, so it fits a byte and a
    // shift by a single row changes the picture. The shift by 8 * c takes the packed colour apart
    // with red in the lowest byte, the order in which the pixels are stored.
    for (std::uint32_t y = 0; y < card.height; ++y)
        for (std::uint32_t x = 0; x < card.width; ++x)
            for (int c = 0; c < 4; ++c)
                card.pixels[4 * (y * card.width + x) + static_cast<std::uint32_t>(c)] =
                    static_cast<std::uint8_t>(pack_color(90, 160, static_cast<std::uint8_t>(30 + y)) >> (8 * c));
    const PackedColor sky = pack_color(90, 160, 30), ground = pack_color(90, 160, 229);
    const PanelBitmap ring = solid_bitmap(50, 6, pack_color(250, 250, 250));
    const PanelBitmap symbol = solid_bitmap(20, 4, pack_color(250, 200, 0));
    const PanelBitmap glass = solid_bitmap(9, 9, pack_color(200, 200, 255, 128));
    const float scale = 1.5f;
    // J is 0.45 × 40 × 1.5 = 27 panel pixels, and the card's circle of 0.9 J below has a radius of
    // 24.3.
    const float radius = 0.45f * 40.0f * scale;
    PanelInstrument inst = test::instrument(K::Attitude, kCentre, kCentre, scale);
    inst.layers = {face, card, ring, symbol, glass};

    const auto painted = [&](float pitch) {
        return test::paint_one(inst, test::store_of({{kPitch, pitch}, {kRoll, 20.0f}}), kSide, kSide);
    };
    PanelComposite want = test::blank_panel(kSide, kSide);
    const ClipCircle clip{kCentre, kCentre, 0.9f * radius};
    // Draws one layer into both images with the same turn, shift and clip; the lit copy also takes
    // the backlight's tint. It writes into `want`, so the calls below must stand in painting
    // order.
    const auto both = [&](const PanelBitmap& b, float deg, float dy, std::optional<ClipCircle> c) {
        blit_rotated(want.base_layer(), b, kCentre, kCentre, scale, deg * kRadiansPerDegree, 0, dy, c);
        blit_rotated_lit(want.lit_layer(), b, kCentre, kCentre, scale, deg * kRadiansPerDegree, 0, dy, c, kTint);
    };
    // 45° pitches the card as far as 30°, over its sky and ground (its top
    // and bottom rows), which fill the dial where the card does not reach.
    const float card_y = kCentre + 66.0f * scale;
    // The sky and ground go first so that the card covers them where it reaches. Bank 20° turns
    // the card by −20°, against the roll.
    fill_horizon_disc(want.base_layer(), clip, kCentre, card_y, -20.0f * kRadiansPerDegree, sky, ground);
    fill_horizon_disc_lit(want.lit_layer(), clip, kCentre, card_y, -20.0f * kRadiansPerDegree, sky, ground, kTint);
    both(card, -20.0f, 66.0f * scale, clip);
    // The ring turns with the bank but does not move with pitch. The symbol after it neither turns
    // nor is clipped, and the glass comes last, half transparent and on the base image alone, so
    // it adds no light.
    both(ring, -20.0f, 0.0f, clip);
    both(symbol, 0.0f, 0.0f, std::nullopt);
    blit_rotated(want.base_layer(), glass, kCentre, kCentre, scale, 0, 0, 0);

    const PanelComposite at45 = painted(45.0f);
    EXPECT_EQ(at45.base, want.base);
    EXPECT_EQ(at45.lit, want.lit);
    // 30° and 45° must agree to the byte, while 29° must differ: one degree less than the stop
    // moves the card by 3.3 pixels, and its rows all differ in colour.
    EXPECT_EQ(painted(30.0f).base, at45.base);
    EXPECT_NE(painted(29.0f).base, at45.base);

    // The card stays within 0.9 J of the centre: 24.3 pixels.
    const PanelComposite level = painted(0.0f);
    const auto at = [&](const PanelComposite& p, std::int32_t x, std::int32_t y) {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x));
        return pack_color(p.base[i], p.base[i + 1], p.base[i + 2]);
    };
    // Column 88 is 24 pixels from the centre, inside the 24.3, and must not show the panel's grey;
    // 25 pixels to the right or above is outside and must. The symbol and glass reach neither
    // place.
    EXPECT_NE(at(level, 64 + 24, 64), pack_color(60, 60, 60));
    EXPECT_EQ(at(level, 64 + 25, 64), pack_color(60, 60, 60));
    EXPECT_EQ(at(level, 64, 64 - 25), pack_color(60, 60, 60));
}

// The attitude indicators of the demo's panels (the shared one and the
// trainer's electronic display) and one whose card, a disc of sky and ground
// 30 pixels across, is far smaller than its dial, each moved to (kCentre,
// kCentre): at every pitch and bank the dial (0.9 J around the centre) is
// painted all over and nothing of the card or its sky and ground lies
// outside it.
std::vector<PanelInstrument> attitude_indicators() {
    std::vector<PanelInstrument> out;
    // A lambda without a result, because ASSERT_TRUE returns from the function it stands in and
    // cannot be used in one that returns a vector. A failure leaves just this lambda, and the
    // remaining indicators are still collected.
    const auto add_from = [&](const std::optional<PanelComposite>& panel) {
        ASSERT_TRUE(panel.has_value());
        // The loop takes copies, since the panel is const and the instrument is moved to the
        // centre before it goes into the list. Its scale and layers stay as composed.
        for (PanelInstrument i : panel->instruments)
            if (i.kind == K::Attitude || i.kind == K::EfisAttitude) {
                i.x = i.y = kCentre;
                out.push_back(std::move(i));
            }
    };
    add_from(test::load_demo_panel());
    const std::filesystem::path baron = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Baron B58";
    const auto acf = load_acf(baron / "Baron_58.acf");
    EXPECT_TRUE(acf.has_value());
    // EXPECT_TRUE above reports a failed load but goes on, so the aircraft may be dereferenced
    // only behind this check.
    if (acf) add_from(compose_panel(*acf, baron, find_panel_root(baron), 16384));

    PanelBitmap small_card{30, 30, std::vector<std::uint8_t>(4 * 30 * 30, 0)};
    for (std::uint32_t y = 0; y < 30; ++y)
        for (std::uint32_t x = 0; x < 30; ++x) {
            // The disc is centred between pixels 14 and 15, and pixels more than 15 from there
            // keep their zero alpha. Against the 88-pixel face the dial's radius is 0.9 × 0.45 ×
            // 88 ≈ 35.6 of the same pixels, so the card leaves more than half of that radius to
            // the sky and ground fill.
            const float dx = static_cast<float>(x) - 14.5f, dy = static_cast<float>(y) - 14.5f;
            if (dx * dx + dy * dy > 15.0f * 15.0f) continue;
            const PackedColor c = y < 15 ? pack_color(40, 130, 215) : pack_color(140, 88, 42);
            for (int k = 0; k < 4; ++k) small_card.pixels[4 * (y * 30 + x) + static_cast<std::uint32_t>(k)] = static_cast<std::uint8_t>(c >> (8 * k));
        }
    PanelInstrument small = test::instrument(K::Attitude, kCentre, kCentre);
    small.layers = {solid_bitmap(88, 88, pack_color(16, 17, 19)), small_card, std::nullopt,
                    solid_bitmap(40, 4, pack_color(250, 150, 30)), std::nullopt};
    out.push_back(small);
    return out;
}

TEST(GaugeClip, PanelAttitudeFillsExactlyItsDial) {
    const std::vector<PanelInstrument> indicators = attitude_indicators();
    // Stops the test here when indicators are missing; with an empty list the loops below would
    // check nothing and pass.
    ASSERT_GE(indicators.size(), 4u);  // the trainer's two, the Baron's, the small card
    // Seven pitches and four banks give 28 attitudes for each indicator. They include pitches
    // beyond the 30° stop and banks that stand the card on its side or head.
    const float pitches[] = {-90.0f, -30.0f, -11.0f, 0.0f, 11.0f, 45.0f, 90.0f};
    const float banks[] = {0.0f, 56.0f, -120.0f, 180.0f};
    for (std::size_t n = 0; n < indicators.size(); ++n) {
        const PanelInstrument& inst = indicators[n];
        // Everything of the instrument but its card and the ring turning with it.
        PanelInstrument fixed_parts = inst;
        // Painted with the same store, this copy shows what may lawfully appear outside the dial,
        // such as a fixed symbol wider than it. A difference out there must come from the card or
        // the ring.
        fixed_parts.layers[1] = fixed_parts.layers[2] = std::nullopt;
        const auto& face = inst.layers[0];
        // The same J the painter uses, with 52 standing in when there is no face. The comparison
        // below is on squared distances, so the radius 0.9 J is squared here once.
        const float j = (face ? 0.45f * static_cast<float>(std::min(face->width, face->height)) : 52.0f) * inst.scale;
        const float clip_sq = 0.9f * j * 0.9f * j;
        for (const float pitch : pitches)
            for (const float bank : banks) {
                SCOPED_TRACE(testing::Message() << "indicator " << n << ", pitch " << pitch << ", bank " << bank);
                const DatarefMap store = test::store_of({{kPitch, pitch}, {kRoll, bank}});
                const PanelComposite full = test::paint_one(inst, store, kSide, kSide);
                const PanelComposite fixed = test::paint_one(fixed_parts, store, kSide, kSide);
                // Misses are counted over the 16384 pixels and reported once per attitude, which
                // keeps a broken clip from printing thousands of failures.
                int unfilled = 0, spilled = 0;
                for (std::int32_t y = 0; y < kSide; ++y)
                    for (std::int32_t x = 0; x < kSide; ++x) {
                        const float dx = static_cast<float>(x) - kCentre, dy = static_cast<float>(y) - kCentre;
                        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x));
                        const auto rgba = [&](const std::vector<std::uint8_t>& p) {
                            return pack_color(p[i], p[i + 1], p[i + 2], p[i + 3]);
                        };
                        // Inside the circle a pixel equal to the untouched background counts as
                        // unpainted, so the dial must cover the panel completely, its rim
                        // included. Outside, both images are held against the copy without card
                        // and ring, because light could spill where the base does not.
                        if (dx * dx + dy * dy <= clip_sq)
                            unfilled += rgba(full.base) == rgba(full.pristine_base);
                        else
                            spilled += rgba(full.base) != rgba(fixed.base) || rgba(full.lit) != rgba(fixed.lit);
                    }
                EXPECT_EQ(unfilled, 0) << "pixels of the dial left unpainted";
                EXPECT_EQ(spilled, 0) << "pixels painted outside the dial";
            }
    }
}

// Rows of the flight-director pitch bar: the only magenta in column x − 10.
std::optional<std::int32_t> pitch_bar_row(const PanelComposite& p, std::int32_t column) {
    // Stays empty when the colour is missing, and the early return also gives empty when it occurs
    // twice. Either way the comparison with an expected row fails.
    std::optional<std::int32_t> row;
    for (std::int32_t y = 0; y < kSide; ++y) {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(column));
        if (pack_color(p.base[i], p.base[i + 1], p.base[i + 2], p.base[i + 3]) != kMagenta) continue;
        if (row) return std::nullopt;  // more than one
        row = y;
    }
    return row;
}

TEST(PanelAttitude, FlightDirectorPitchBarFollowsPitchWithinFifteenDegrees) {
    // Scale 2: 1.1 pixels per degree become 2.2.
    struct Row {
        float pitch, fd_pitch;
        std::int32_t want_row;
    };
    // The bar's offset is pitch minus the director's pitch, held to ±15°, times 2.2. Pitch 10°
    // gives 22 rows down; 30° is held at 15° and gives 33; 10° against 5° gives 11; −40° against
    // −20° is −20°, held at −15°, and gives 33 rows up.
    const Row rows[] = {{10.0f, 0.0f, 64 + 22}, {30.0f, 0.0f, 64 + 33}, {0.0f, 0.0f, 64}, {10.0f, 5.0f, 64 + 11}, {-40.0f, -20.0f, 64 - 33}};
    for (const Row& row : rows) {
        const PanelInstrument inst = test::instrument(K::EfisAttitude, kCentre, kCentre, 2.0f);
        const PanelComposite p = test::paint_one(
            inst, test::store_of({{kPitch, row.pitch}, {"sim/cockpit2/autopilot/flight_director_pitch_deg", row.fd_pitch}}),
            kSide, kSide);
        EXPECT_EQ(pitch_bar_row(p, 64 - 10), row.want_row) << row.pitch << " / " << row.fd_pitch;
    }
}

TEST(PanelAttitude, ElectronicOverlayIsTheSameOnBothImagesWhateverTheBacklight) {
    PanelInstrument inst = test::instrument(K::EfisAttitude, kCentre, kCentre, 1.0f);
    PanelComposite panel = test::blank_panel(kSide, kSide);
    // Both images start from the same background, so after the repaint a difference between them
    // can come only from the drawing. The backlight at 0.02 would show up as such a difference if
    // the display were dimmed by it.
    panel.pristine_lit = panel.pristine_base;
    panel.instruments.push_back(inst);
    repaint_panel(panel, test::store_of({{kBacklight, 0.02f}, {kPitch, 5.0f}, {"sim/cockpit/radios/nav1_hdef_dot", 1.0f},
                                         {"sim/flightmodel/position/indicated_airspeed", 95.0f}}));
    EXPECT_EQ(panel.base, panel.lit);
    // Equality of the two images alone would also hold if nothing were drawn.
    EXPECT_NE(panel.base, panel.pristine_base);

    // The airspeed and altitude texts sit 1.15 J left and 0.72 J right of
    // the centre (J = 52 without layer 0).
    PanelComposite want = test::blank_panel(kSide, kSide);
    want.pristine_lit = want.pristine_base;
    // 64 − 1.15 × 52 = 4.2 and 64 + 0.72 × 52 = 101.4 truncate to columns 4 and 101. The store
    // holds no altitude, which reads 0000, and 95 knots is padded to three digits.
    draw_text(want.base_layer(), 4, 60, "095", 1, pack_color(80, 255, 120));
    draw_text(want.base_layer(), 101, 60, "0000", 1, pack_color(80, 255, 120));
    for (std::int32_t y = 60; y < 67; ++y)
        for (std::int32_t x : {4, 5, 6, 20, 101, 102, 124}) {
            const std::size_t i = 4 * (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x));
            // The index is that of the pixel's first byte, so red alone is compared at the sampled
            // columns.
            EXPECT_EQ(panel.base[i], want.base[i]) << x << "," << y;
        }
}

// ---------------------------------------------------------------------------
// Heading indicator
// ---------------------------------------------------------------------------

TEST(PanelHeading, StripShapedLayersAreNotPartOfTheFace) {
    struct Row {
        std::size_t layer;
        std::uint32_t width, height;
        bool drawn;
    };
    // In layer 3, 300 × 48 is left out while 300 × 60, 240 × 49 and 59 × 10 are drawn, so a change
    // to the limit shows from several sides. Layer 4 follows the same cases, and layer 2 is drawn
    // even at 300 × 40.
    const Row rows[] = {
        {3, 300, 40, false}, {3, 300, 60, true}, {3, 300, 48, false}, {3, 59, 10, true},
        {3, 240, 49, true},  {4, 300, 40, false}, {4, 300, 60, true}, {2, 300, 40, true},
    };
    for (const Row& row : rows) {
        // At a quarter of its size a 300-pixel layer is 75 wide and fits the panel. One layer is
        // set per case, so a changed pixel can come only from that layer.
        PanelInstrument inst = test::instrument(K::Heading, kCentre, kCentre, 0.25f);
        inst.layers[row.layer] = solid_bitmap(row.width, row.height, pack_color(250, 250, 250));
        const PanelComposite p = test::paint_one(inst, DatarefMap{}, kSide, kSide);
        EXPECT_EQ(p.base != p.pristine_base, row.drawn) << row.layer << ": " << row.width << " x " << row.height;
        // The overlay (layer 4) lights nothing.
        EXPECT_EQ(p.lit != p.pristine_lit, row.drawn && row.layer != 4) << row.layer;
    }
}

TEST(PanelHeading, CardTurnsAgainstTheHeadingClippedToTheFullRadius) {
    // The noise has no symmetry to hide behind, so a card turned the wrong way gives another
    // picture. At 80 pixels it is also larger than the dial, 36 across, which makes the clip
    // visible.
    const PanelBitmap card = test::noise_bitmap(80, 80, 3);
    PanelInstrument inst = test::instrument(K::Heading, kCentre, kCentre, 1.0f);
    inst.layers[0] = solid_bitmap(40, 40, pack_color(10, 10, 10));  // J = 18
    inst.layers[1] = card;
    const PanelComposite p =
        test::paint_one(inst, test::store_of({{"sim/flightmodel/position/psi", 90.0f}}), kSide, kSide);
    PanelComposite want = test::blank_panel(kSide, kSide);
    // The circle is the full J, 0.45 × 40 = 18, not the 0.9 J that clips the attitude card.
    const ClipCircle clip{kCentre, kCentre, 18.0f};
    blit_rotated(want.base_layer(), card, kCentre, kCentre, 1.0f, -90.0f * kRadiansPerDegree, 0, 0, clip);
    blit_rotated_lit(want.lit_layer(), card, kCentre, kCentre, 1.0f, -90.0f * kRadiansPerDegree, 0, 0, clip, kTint);
    EXPECT_EQ(p.base, want.base);
    EXPECT_EQ(p.lit, want.lit);
}

// ---------------------------------------------------------------------------
// Electronic heading display
// ---------------------------------------------------------------------------

PackedColor base_at(const PanelComposite& p, std::int32_t x, std::int32_t y) {
    // Four bytes per pixel, row after row. All four are packed, so the colour compared includes
    // its alpha, and the caller must keep x and y inside the image.
    const std::size_t i = 4 * (static_cast<std::size_t>(y) * p.width + static_cast<std::size_t>(x));
    return pack_color(p.base[i], p.base[i + 1], p.base[i + 2], p.base[i + 3]);
}

TEST(PanelHsi, BugStopsSixtyDegreesEitherSideOfTheLubberLine) {
    // J = 52: the compass centre is at (64, 82.2), the bug 47.84 from it.
    const PanelInstrument inst = test::instrument(K::EfisHsi, kCentre, kCentre, 1.0f);
    const auto with_bug = [&](float bug) { return test::paint_one(inst, test::store_of({{kBug, bug}}), kSide, kSide); };
    const PanelComposite far_right = with_bug(170.0f);
    // The store has no heading, which reads 0, so 170° is held at the 60° stop and must give the
    // same picture as 60° itself.
    EXPECT_EQ(far_right.base, with_bug(60.0f).base);
    // At −30° screen angle: (64 + 41.43, 82.2 − 23.92) = (105.43, 58.28).
    // The marker covers 102 … 107 × 55 … 60; (107, 56) and its mirror image
    // lie off the compass arc.
    EXPECT_EQ(base_at(far_right, 102, 55), kMagenta);
    EXPECT_EQ(base_at(far_right, 107, 60), kMagenta);
    EXPECT_EQ(base_at(far_right, 107, 56), kMagenta);
    // Column 21 mirrors column 107 about 64. With the bug to the right it shows the screen's own
    // colour; with the bug to the left the two swap.
    EXPECT_EQ(base_at(far_right, 21, 56), pack_color(6, 9, 14));
    const PanelComposite far_left = with_bug(-170.0f);
    EXPECT_EQ(far_left.base, with_bug(-60.0f).base);
    EXPECT_EQ(base_at(far_left, 21, 56), kMagenta);
    EXPECT_EQ(base_at(far_left, 107, 56), pack_color(6, 9, 14));
}

// The display's card turns with the heading: the long mark of north stands
// straight up at heading 0, 40° to the left of it at heading 40, and a
// heading between two marks leaves the top free; a turn of 360° changes
// nothing.
TEST(HeadingCard, TheElectronicDisplaysCardTurnsWithTheHeading) {
    // J = 52: the card's centre is at (64, 82.2), its arc 47.84 from it and
    // the long marks reach 5 pixels beyond, the short ones 3.
    const PanelInstrument inst = test::instrument(K::EfisHsi, kCentre, kCentre, 1.0f);
    constexpr PackedColor kCard = pack_color(220, 235, 225);
    // The bug stands aside, at its stop 60° to the right.
    const auto at_heading = [&](float heading) {
        // The bug is set relative to the heading, so it rests at the right-hand stop whatever the
        // heading is and stays clear of the marks probed below.
        const DatarefMap store = test::store_of({{"sim/flightmodel/position/psi", heading}, {kBug, heading + 90.0f}});
        return test::paint_one(inst, store, kSide, kSide);
    };
    // A card pixel within one pixel of 52 from the centre at `deg` from straight up.
    const auto mark_at = [&](const PanelComposite& p, float deg) {
        // The angle counts from straight up, so the sine moves x and the cosine is taken off y.
        // Radius 52 lies beyond the arc at 47.84 and the short marks' end at 50.84, but within the
        // long marks' end at 52.84.
        const float a = deg * kRadiansPerDegree;
        const auto x = static_cast<std::int32_t>(kCentre + 52.0f * std::sin(a));
        const auto y = static_cast<std::int32_t>(82.2f - 52.0f * std::cos(a));
        // The computed point is truncated and the marks are themselves rounded to pixels, so the
        // neighbours count as well.
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dx = -1; dx <= 1; ++dx)
                if (base_at(p, x + dx, y + dy) == kCard) return true;
        return false;
    };
    EXPECT_TRUE(mark_at(at_heading(0.0f), 0.0f));
    EXPECT_TRUE(mark_at(at_heading(40.0f), -40.0f));
    EXPECT_TRUE(mark_at(at_heading(40.0f), 20.0f));  // 060
    // At heading 5 the north mark is 5° to the left, about 4.5 pixels away at radius 52 and so
    // beyond the probe's one-pixel reach. The next check finds it there.
    EXPECT_FALSE(mark_at(at_heading(5.0f), 0.0f));
    EXPECT_TRUE(mark_at(at_heading(5.0f), -5.0f));
    // 437 is 77 + 360, and the bug is 90° ahead in both stores. The check after this one keeps a
    // card that never turns from passing.
    EXPECT_EQ(at_heading(77.0f).base, at_heading(437.0f).base);
    EXPECT_NE(at_heading(77.0f).base, at_heading(80.0f).base);
}

TEST(PanelHsi, DrawsTheSameScreenOnAnyAircraftAndOnBothImages) {
    PanelInstrument bare = test::instrument(K::EfisHsi, kCentre, kCentre, 1.0f);
    PanelInstrument with_bitmaps = bare;
    // Starts at 1, so layer 0 stays empty and both instruments keep J = 52. The noise in the other
    // layers must leave no trace on the screen.
    for (std::size_t k = 1; k < kPanelLayerCount; ++k) with_bitmaps.layers[k] = test::noise_bitmap(30, 30, 11);
    // Each call paints a fresh panel whose two backgrounds are equal, with a dim backlight, so
    // base and lit can be compared directly and no call sees another's pixels.
    const auto paint = [&](const PanelInstrument& inst, const PanelRoute& route) {
        PanelComposite panel = test::blank_panel(kSide, kSide);
        panel.pristine_lit = panel.pristine_base;
        panel.instruments.push_back(inst);
        panel.route = route;
        repaint_panel(panel, test::store_of({{kBacklight, 0.02f}}));
        return panel;
    };
    const PanelComposite p = paint(bare, {});
    EXPECT_EQ(p.base, p.lit);
    EXPECT_EQ(p.base, paint(with_bitmaps, {}).base);

    EXPECT_EQ(base_at(p, 30, 110), pack_color(6, 9, 14));       // the screen
    // 64 − 47.84 × cos 25° = 20.6 and 82.2 − 47.84 × sin 25° = 62.0, which round to (21, 62).
    EXPECT_EQ(base_at(p, 21, 62), pack_color(220, 235, 225));   // the outer arc at −155°
    EXPECT_EQ(base_at(p, 64, 40), kMagenta);                    // the bug straight up
    PanelComposite text = test::blank_panel(kSide, kSide);
    text.base = p.base;
    // Drawing the heading text once more over the painted image must change nothing. A glyph pixel
    // in another place or colour would make the images differ.
    draw_text(text.base_layer(), 54, 16, "000", 1, pack_color(60, 255, 110));
    EXPECT_EQ(text.base, p.base);  // already there

    // The flight's airport and the nearest VOR by name; without them, no
    // labels (the screen above has none).
    PanelRoute named;
    named.airport.ident = "EGLL";
    named.station = "HTR";
    // `text` still holds the screen without labels, so the two names drawn onto it must be the
    // whole difference a named route makes.
    draw_text(text.base_layer(), 72, 40, "EGLL", 1, pack_color(70, 235, 255));
    draw_text(text.base_layer(), 30, 51, "HTR", 1, pack_color(70, 235, 255));
    EXPECT_EQ(text.base, paint(bare, named).base);

    // The route map around the compass centre: a fix 10 nm ahead on a 20 nm
    // map is 0.45 × 46.8 ≈ 21 pixels up.
    const PanelRoute route{.fixes = {{0.0f, 0.0f, ""}, {0.0f, 10.0f, ""}}, .traffic = {}, .range_nm = 20.0f};
    const PanelComposite mapped = paint(bare, route);
    EXPECT_NE(mapped.base, p.base);
    // The map obeys the same rule as the rest of the screen: it is equal on both images although
    // the backlight is nearly off.
    EXPECT_EQ(mapped.base, mapped.lit);
}

// ---------------------------------------------------------------------------
// Hostile input, every kind
// ---------------------------------------------------------------------------

TEST(PanelInstruments, HostileValuesLayersAndPositionsStayInsideTheImages) {
    const float inf = std::numeric_limits<float>::infinity();
    // Layer 1 is a 14-cell digit strip and a frame strip, layer 2 is
    // strip-shaped.
    const PanelBitmap layers[kPanelLayerCount] = {
        solid_bitmap(40, 40, pack_color(10, 10, 10)), test::noise_bitmap(70, 5, 1), test::noise_bitmap(60, 12, 2),
        test::noise_bitmap(24, 24, 3), test::noise_bitmap(9, 9, 4)};
    const char* names[] = {"sim/flightmodel/position/indicated_airspeed", kPitch, kRoll,
                           "sim/flightmodel/position/psi", "sim/flightmodel/engine/POINT_tacrad[0]",
                           "sim/cockpit2/gauges/indicators/vvi_fpm_pilot",
                           "sim/cockpit2/gauges/indicators/altitude_ft_pilot", "sim/cockpit/radios/nav1_hdef_dot",
                           "sim/cockpit/radios/nav1_vdef_dot", kBug, "sim/cockpit2/autopilot/flight_director_pitch_deg",
                           "sim/cockpit2/autopilot/flight_director_roll_deg", "sim/cockpit/radios/com1_freq_hz",
                           "sim/cockpit/radios/nav1_freq_hz", "sim/cockpit/radios/transponder_code",
                           "sim/cockpit/radios/transponder_mode", "sim/cockpit/radios/transponder_id",
                           "sim/weather/temperature_ambient_c", "sim/cockpit2/gauges/indicators/slip_deg", kBacklight,
                           "sim/own/value"};
    // The first store stays empty, so missing datarefs are covered too. Five more follow, each
    // giving one bad value to the whole list of names.
    std::vector<DatarefMap> stores(1);
    for (float bad : {kNaN, inf, -inf, 1e30f, -1e30f}) {
        // The reference is used only until the next round, since adding another store may move the
        // vector's elements.
        DatarefMap& s = stores.emplace_back();
        for (const char* name : names) s.set(name, bad);
    }
    // In turn: no keys, keys with NaN on either side, an ordinary pair, and infinite keys that run
    // downwards. The layer mask modulo 4 picks the set.
    const std::vector<std::pair<float, float>> key_sets[] = {
        {}, {{kNaN, 0.0f}, {1.0f, kNaN}}, {{0.0f, 0.0f}, {100.0f, 270.0f}}, {{1.0f, inf}, {-inf, 3.0f}, {kNaN, kNaN}}};
    // Mixes usable and unusable fixes, an airport at no position, names of 200 letters on a panel
    // 128 pixels wide, and a leg name whose bytes are not valid UTF-8.
    const PanelRoute route{.fixes = {{0.0f, 1.0f, "AB"}, {kNaN, inf, "CD"}, {1e30f, -1e30f, "EF"}},
                           .traffic = {{0.5f, 0.5f, 3}},
                           .range_nm = 20.0f,
                           .airport = {kNaN, -inf, std::string(200, 'Q')},
                           .leg_from = "\xff\xfe",
                           .station = std::string(200, 'Z')};

    // Every kind with each combination of layers near the middle, and the
    // attitude, heading, readout and generic kinds wholly outside the panel.
    PanelComposite inside = test::blank_panel(kSide, kSide);
    PanelComposite outside = test::blank_panel(kSide, kSide);
    inside.route = outside.route = route;
    // These kinds are painted in the middle but skipped before the outside copies are made. The
    // numbers are values of PanelInstrumentKind, so reordering that enum would change which kinds
    // are left out.
    const auto round_dial = [](std::size_t kind) {
        return kind == 1 || kind == 3 || kind == 4 || (kind >= 6 && kind <= 9) || kind == 21 || kind == 22;
    };
    // Each bit of the mask stands for one layer, so the inner loop runs through all combinations,
    // from no layer to all of them.
    for (std::size_t kind = 1; kind < kPanelInstrumentKindCount; ++kind)
        for (unsigned mask = 0; mask < (1u << kPanelLayerCount); ++mask) {
            PanelInstrument inst = test::instrument(static_cast<K>(kind), kCentre, kCentre, 1.0f);
            for (std::size_t k = 0; k < kPanelLayerCount; ++k)
                if (mask & (1u << k)) inst.layers[k] = layers[k];
            inst.dataref = "sim/own/value";
            inst.key_frames = key_sets[mask % 4];
            // Masks 0 to 3 already give the four pairings of digits and decimals: 0 and 0, 255 and
            // 255, 0 and 255, 255 and 0.
            inst.digits = mask % 2 ? 255 : 0;
            inst.decimals = mask % 3 ? 255 : 0;
            // The centred copy must be stored before the loop below overwrites the instrument's
            // position.
            inside.instruments.push_back(inst);
            if (round_dial(kind)) continue;
            // One position is plainly to the left of the panel; the others do not fit a 32-bit
            // integer, 3e9 being just over its largest value of about 2.1e9. A wrapping conversion
            // could bring them back onto the panel.
            for (const auto& [x, y] : {std::pair{-2000.0f, 64.0f}, {64.0f, 1e30f}, {-1e30f, -1e30f}, {3e9f, 3e9f}}) {
                inst.x = x;
                inst.y = y;
                outside.instruments.push_back(inst);
            }
        }
    for (const DatarefMap& store : stores) {
        // The inside panel has no expected picture: its repaint has to get through the bad values.
        // The outside panel must equal its background in both images after each store.
        repaint_panel(inside, store);
        repaint_panel(outside, store);
        EXPECT_EQ(outside.base, outside.pristine_base);
        EXPECT_EQ(outside.lit, outside.pristine_lit);
    }
}

}  // namespace
}  // namespace corvane
