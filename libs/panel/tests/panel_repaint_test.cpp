/*
 * Checks how simulator values in a DatarefMap become gauge readings, and how repaint_panel turns
 * those readings into pixels. The first tests feed panel_readings one value at a time and pin
 * defaults, scales, stops and rounding. The painting tests build a small flat panel, repaint it,
 * and compare its base and lit images byte for byte with a second panel drawn directly with the
 * canvas primitives. That second drawing takes some angles from panel_readings, so the reading
 * tests are what pin those angles. The last tests cover dimming, repeated repaints, non-finite
 * input and wrongly sized images.
 */
#include "corvane/panel/panel_repaint.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "panel_canvas.hpp"

namespace corvane {
namespace {

using test::solid_bitmap;
using K = PanelInstrumentKind;

// Turns rpm into radians per second, the unit the engine speed is stored in: 1500 rpm is 1500 × 2π
// / 60, about 157.08.
constexpr float kTacradPerRpm = 6.2831855f / 60.0f;

// ---------------------------------------------------------------------------
// Readings
// ---------------------------------------------------------------------------

TEST(PanelReadings, AnEmptyStoreReadsAsARestingAircraft) {
    // No value is set, so each expectation here is a default or is derived from defaults. Needles
    // at -90° are at their zero position, because needle angles are the dial rotation minus 90.
    const PanelReadings r = panel_readings(DatarefMap{});
    // The labels are tens of degrees, 30° apart around the heading. At heading 0 the left one
    // wraps to 33 (330°) instead of going negative.
    EXPECT_EQ(r.compass_tens, (std::array<std::int32_t, 3>{33, 0, 3}));
    EXPECT_EQ(r.heading_int, 0);
    EXPECT_EQ(r.transponder_code, 1200);
    EXPECT_FLOAT_EQ(r.backlight, 0.85f);
    // The tint follows the backlight with each channel cut down to a whole number: red is 255 ×
    // 0.85 = 216.75, which becomes 216.
    EXPECT_EQ(r.backlight_tint, pack_color(216, 146, 81));
    EXPECT_FLOAT_EQ(r.airspeed_needle_deg, -90.0f);
    EXPECT_FLOAT_EQ(r.vvi_needle_deg, -90.0f);
    EXPECT_FLOAT_EQ(r.rpm_needle_deg, -210.0f);
    EXPECT_NEAR(r.twin_needle_deg, -1.8f, 1e-4f);
    EXPECT_FLOAT_EQ(r.altimeter_hundreds_deg, 0.0f);
    EXPECT_FALSE(r.com1_parts.valid || r.nav1_parts.valid || r.com2_parts.valid || r.nav2_parts.valid);
    EXPECT_EQ(r.com2_gns, 12040.0f);
    EXPECT_EQ(r.nav2_gns, 11340.0f);
    EXPECT_FLOAT_EQ(r.heading_bug_needle_deg, -90.0f);
}

TEST(PanelReadings, DerivedValues) {
    struct Row {
        const char* dataref;
        float value;
        // A pointer to member lets one table check different float fields; integer fields cannot
        // go in it and have their own test below.
        float PanelReadings::*field;
        float want;
    };
    // Rows pair ordinary values with ones past a stop. Airspeed turns 1.6° per knot and stops at
    // 320°, so 200 and 250 kt agree, and 100 kt gives 160 - 90 = 70. The altimeter hands use the
    // remainder: 12345 ft leaves 345 × 0.36 = 124.2° and 2345 × 0.036 = 84.42°. The remainder
    // keeps its sign, so -500 ft gives -180° and -18° and not a wrapped angle. Engine speed turns
    // 0.08° per rpm from -210°, and 9000 rpm stops at 30°. A negative brightness reads like a
    // missing one, 0.85, while 0.02 is raised to 0.05.
    const Row rows[] = {
        {"sim/flightmodel/position/indicated_airspeed", 250.0f, &PanelReadings::airspeed_rotation_deg, 320.0f},
        {"sim/flightmodel/position/indicated_airspeed", 200.0f, &PanelReadings::airspeed_rotation_deg, 320.0f},
        {"sim/flightmodel/position/indicated_airspeed", -20.0f, &PanelReadings::airspeed_rotation_deg, 0.0f},
        {"sim/flightmodel/position/indicated_airspeed", 100.0f, &PanelReadings::airspeed_needle_deg, 70.0f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 12345.0f, &PanelReadings::altimeter_hundreds_deg, 124.2f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 12345.0f, &PanelReadings::altimeter_thousands_deg, 84.42f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", -500.0f, &PanelReadings::altimeter_hundreds_deg, -180.0f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", -500.0f, &PanelReadings::altimeter_thousands_deg, -18.0f},
        {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 3000.0f, &PanelReadings::vvi_needle_deg, 75.0f},
        {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", -3000.0f, &PanelReadings::vvi_needle_deg, -255.0f},
        {"sim/flightmodel/engine/POINT_tacrad[0]", 1500.0f * kTacradPerRpm, &PanelReadings::rpm_needle_deg, -90.0f},
        {"sim/flightmodel/engine/POINT_tacrad[0]", 9000.0f * kTacradPerRpm, &PanelReadings::rpm_needle_deg, 30.0f},
        {"sim/flightmodel/engine/POINT_tacrad[0]", 3200.0f * kTacradPerRpm, &PanelReadings::twin_needle_deg, 27.0f},
        {"sim/cockpit/radios/nav1_hdef_dot", 4.0f, &PanelReadings::course_deviation_dot, 2.5f},
        {"sim/cockpit/radios/nav1_hdef_dot", -4.0f, &PanelReadings::lateral_ratio, -1.0f},
        {"sim/flightmodel/position/phi", 45.0f, &PanelReadings::turn_rotation_deg, 16.5f},
        {"sim/flightmodel/position/phi", 45.0f, &PanelReadings::roll_rotation_deg, -45.0f},
        {"sim/flightmodel/position/theta", 45.0f, &PanelReadings::pitch_shift_px, 66.0f},
        {"sim/flightmodel/position/theta", 30.0f, &PanelReadings::fd_pitch_offset, 16.5f},
        {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 170.0f, &PanelReadings::heading_bug_needle_deg, -30.0f},
        {"sim/cockpit2/switches/instrument_brightness_ratio", 0.02f, &PanelReadings::backlight, 0.05f},
        {"sim/cockpit2/switches/instrument_brightness_ratio", -1.0f, &PanelReadings::backlight, 0.85f},
        {"sim/cockpit2/switches/instrument_brightness_ratio", 2.0f, &PanelReadings::backlight, 1.0f},
    };
    for (const Row& row : rows) {
        // A new store for each row keeps the other inputs at their defaults. The heading bug row
        // relies on this, since its angle is measured against a heading of 0.
        DatarefMap store;
        store.set(row.dataref, row.value);
        // The tolerance is absolute, in the field's own unit, and leaves room for the rounding in
        // the rpm conversion and the remainders.
        EXPECT_NEAR(panel_readings(store).*row.field, row.want, 2e-3f) << row.dataref << " = " << row.value;
    }
}

TEST(PanelReadings, IntegersAndRadios) {
    const auto with = [](const char* name, float value) {
        DatarefMap store;
        store.set(name, value);
        return panel_readings(store);
    };
    EXPECT_EQ(with("sim/flightmodel/position/psi", 5.4f).heading_int, 5);
    EXPECT_EQ(with("sim/flightmodel/position/psi", 5.4f).compass_tens, (std::array<std::int32_t, 3>{33, 0, 3}));
    // Rounding comes before the final wrap: 359.6 rounds to 360 and must show as 0, never as 360.
    // Below, -90 wraps up to 270 and 1000 loses two full turns to give 280.
    EXPECT_EQ(with("sim/flightmodel/position/psi", 359.6f).heading_int, 0);
    EXPECT_EQ(with("sim/flightmodel/position/psi", -90.0f).heading_int, 270);
    EXPECT_EQ(with("sim/flightmodel/position/psi", 1000.0f).heading_int, 280);
    // A code that is not a usable number falls back to 1200, the same as a missing one, while too
    // large a code is held at 65535, the top of a 16-bit range.
    EXPECT_EQ(with("sim/cockpit/radios/transponder_code", 0.5f).transponder_code, 1200);
    EXPECT_EQ(with("sim/cockpit/radios/transponder_code", 70000.0f).transponder_code, 65535);
    EXPECT_EQ(with("sim/cockpit/radios/transponder_code", 7700.4f).transponder_code, 7700);
    // Rounded to the nearest ten, with the half going up: 12345 becomes 12350.
    EXPECT_EQ(with("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 12345.0f).altitude_tens, 12350);
    EXPECT_EQ(with("sim/cockpit2/engine/indicators/N1_percent[0]", 150.0f).n1_int, 110);
    EXPECT_EQ(with("sim/cockpit2/switches/instrument_brightness_ratio", 0.02f).backlight_tint, pack_color(12, 8, 4));

    // Frequencies are stored in steps of 10 kHz, so 11830 is 118.30 MHz. It splits into 118 and
    // 30, which makes the khz part the two digits after the point and not a count of kilohertz.
    const PanelReadings::Frequency com = with("sim/cockpit/radios/com1_freq_hz", 11830.0f).com1_parts;
    EXPECT_EQ(com.mhz, 118);
    EXPECT_EQ(com.khz, 30);
    EXPECT_TRUE(com.valid);
    // The upper limit of 14000 is itself valid and 14001 is not.
    EXPECT_TRUE(with("sim/cockpit/radios/nav2_freq_hz", 14000.0f).nav2_parts.valid);
    EXPECT_FALSE(with("sim/cockpit/radios/nav2_freq_hz", 14001.0f).nav2_parts.valid);
    EXPECT_FALSE(with("sim/cockpit/radios/com2_freq_hz", 9000.0f).com2_parts.valid);
    EXPECT_EQ(with("sim/cockpit/radios/com2_freq_hz", 12500.0f).com2_gns, 12500.0f);
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

constexpr std::int32_t kRepaintSide = 96;
constexpr float kRepaintCentre = 48.0f;
constexpr float kRepaintScale = 1.5f;
// Works out to 0.45 × 40 × 1.5 = 27 pixels. Needle lengths and clip circles below are fractions of
// it, so a change to the size of the face bitmap must be made here too.
constexpr float kRepaintRadius = 0.45f * 40.0f * kRepaintScale;  // layer 0 is 40 × 40
constexpr PackedColor kRepaintGrey = pack_color(60, 60, 60);

// Working and pristine images start out equal and have the size that width and height announce,
// which repaint_panel insists on. Grey base and black lit images differ, so a draw sent to the
// wrong one shows up.
PanelComposite blank_panel() {
    PanelComposite p;
    p.width = p.height = kRepaintSide;
    p.pristine_base = solid_bitmap(kRepaintSide, kRepaintSide, kRepaintGrey).pixels;
    p.pristine_lit = solid_bitmap(kRepaintSide, kRepaintSide, pack_color(0, 0, 0)).pixels;
    p.base = p.pristine_base;
    p.lit = p.pristine_lit;
    return p;
}

PanelBitmap bar(std::uint32_t w, std::uint32_t h, PackedColor c) { return solid_bitmap(w, h, c); }

// What a painter is expected to draw, made with the primitives directly.
struct Expected {
    PanelComposite panel = blank_panel();
    PanelLayer base() { return panel.base_layer(); }
    PanelLayer lit() { return panel.lit_layer(); }
    void blit(const PanelBitmap& b, float deg, PackedColor tint, float dx = 0, float dy = 0,
              std::optional<ClipCircle> clip = std::nullopt) {
        // Both images get the same geometry; only the lit one is given the tint. The angle arrives
        // in degrees and is converted here.
        blit_rotated(base(), b, kRepaintCentre, kRepaintCentre, kRepaintScale, deg * kRadiansPerDegree, dx, dy, clip);
        blit_rotated_lit(lit(), b, kRepaintCentre, kRepaintCentre, kRepaintScale, deg * kRadiansPerDegree, dx, dy, clip, tint);
    }
    // Overlays go to the base image alone, so a painter that also put one in the lit image would
    // fail the comparison.
    void overlay(const PanelBitmap& b) { blit_rotated(base(), b, kRepaintCentre, kRepaintCentre, kRepaintScale, 0, 0, 0); }
    void needle(float length, float deg, PackedColor color, PackedColor tint) {
        draw_needle(base(), kRepaintCentre, kRepaintCentre, length, deg * kRadiansPerDegree, color);
        draw_needle(lit(), kRepaintCentre, kRepaintCentre, length, deg * kRadiansPerDegree, tint);
    }
};

TEST(PanelRepaint, DialPainters) {
    // The bitmaps differ in size and colour, so using the wrong layer changes the pixels. The face
    // is never drawn in the expected images: layer 0 only supplies the size from which the radius
    // comes.
    const PanelBitmap face = bar(40, 40, pack_color(10, 10, 10));
    const PanelBitmap one = bar(4, 30, pack_color(250, 240, 230));
    const PanelBitmap two = bar(6, 24, pack_color(230, 250, 240));
    const PanelBitmap three = bar(30, 4, pack_color(240, 230, 250));
    // The partial alpha lets what lies beneath affect the result, so the overlay has to come after
    // the needles and the text.
    const PanelBitmap four = bar(9, 9, pack_color(200, 200, 255, 180));
    const PackedColor tint = pack_color(216, 146, 81);  // backlight 0.85
    const PackedColor white = pack_color(245, 245, 245);
    const ClipCircle card_clip{kRepaintCentre, kRepaintCentre, 0.9f * kRepaintRadius};

    struct Row {
        const char* what;
        K kind;
        std::array<bool, 5> layers;  // which of layers 0 … 4 the instrument has
        std::vector<std::pair<const char*, float>> store;
        // Receives the readings of the same store that was painted, so a row can either state its
        // angle outright or reuse the computed one.
        std::function<void(Expected&, const PanelReadings&)> expect;
    };
    const Row rows[] = {
        {"airspeed 250 kt: the needle stops at 320°; overlay on base only", K::Airspeed,
         {true, true, false, false, true}, {{"sim/flightmodel/position/indicated_airspeed", 250.0f}},
         [&](Expected& e, const PanelReadings&) {
             e.blit(one, 320.0f, tint);
             e.overlay(four);
         }},
        {"airspeed: layer 2 is the needle when present", K::Airspeed, {true, true, true, false, false},
         {{"sim/flightmodel/position/indicated_airspeed", 50.0f}}, [&](Expected& e, const PanelReadings&) { e.blit(two, 80.0f, tint); }},
        {"airspeed without a needle bitmap: a vector needle", K::Airspeed, {true, false, false, false, false},
         {{"sim/flightmodel/position/indicated_airspeed", 100.0f}},
         [&](Expected& e, const PanelReadings&) { e.needle(0.82f * kRepaintRadius, 70.0f, white, tint); }},
        {"altimeter without hands: two vector hands and the barometer window", K::Altimeter,
         {true, false, false, false, false}, {{"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 2500.0f}},
         [&](Expected& e, const PanelReadings&) {
             // At 2500 ft the thousands hand has turned 2500 × 0.036 = 90° and the hundreds hand
             // 500 × 0.36 = 180°. Vector needles take an angle 90° smaller than bitmaps do for the
             // same reading, hence the subtraction.
             e.needle(0.56f * kRepaintRadius, 90.0f - 90.0f, pack_color(230, 230, 230), tint);
             e.needle(0.84f * kRepaintRadius, 180.0f - 90.0f, pack_color(255, 255, 255), tint);
             // The cast drops the fraction: 48 + 0.3 × 27 = 56.1 puts the text at x = 56. The
             // store holds no barometer setting, so the window shows the default 29.92.
             const auto x = static_cast<std::int32_t>(kRepaintCentre + 0.3f * kRepaintRadius);
             draw_text(e.base(), x, 45, "29.92", 1, pack_color(235, 235, 235));
             draw_text(e.lit(), x, 45, "29.92", 1, tint);
         }},
        {"altimeter hands: thousands (layer 2) then hundreds (layer 3)", K::Altimeter, {true, false, true, true, true},
         {{"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 2500.0f}},
         [&](Expected& e, const PanelReadings&) {
             // Order matters where the hands cross: hundreds lie over thousands, the barometer
             // text over both, and the overlay over everything.
             e.blit(two, 90.0f, tint);
             e.blit(three, 180.0f, tint);
             const auto x = static_cast<std::int32_t>(kRepaintCentre + 0.3f * kRepaintRadius);
             draw_text(e.base(), x, 45, "29.92", 1, pack_color(235, 235, 235));
             draw_text(e.lit(), x, 45, "29.92", 1, tint);
             e.overlay(four);
         }},
        {"vertical speed +3000 ft/min: at the +2000 stop", K::VerticalSpeed, {true, true, false, false, false},
         {{"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 3000.0f}}, [&](Expected& e, const PanelReadings&) { e.blit(one, 165.0f, tint); }},
        {"vertical speed without a needle bitmap", K::VerticalSpeed, {true, false, false, false, false},
         {{"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", -3000.0f}},
         [&](Expected& e, const PanelReadings&) { e.needle(0.8f * kRepaintRadius, -255.0f, white, tint); }},
        {"turn coordinator: cards turn, the ball slides at most 8°", K::TurnCoordinator,
         {true, true, true, true, true},
         {{"sim/flightmodel/position/phi", -40.0f}, {"sim/cockpit2/gauges/indicators/slip_deg", 12.0f}},
         [&](Expected& e, const PanelReadings& r) {
             e.blit(one, r.turn_rotation_deg, tint, 0, 0, card_clip);
             e.blit(two, r.turn_rotation_deg, tint, 0, 0, card_clip);
             // The slip of 12 is held at 8, which moves the ball 1.5 × 8 × 1.4 = 16.8 pixels
             // sideways. It does not turn with the cards.
             e.blit(three, 0.0f, tint, kRepaintScale * 8.0f * 1.4f, 0, card_clip);
             e.overlay(four);
         }},
        {"tachometer 1500 rpm: straight up, no overlay", K::Tachometer, {true, true, false, false, true},
         {{"sim/flightmodel/engine/POINT_tacrad[0]", 1500.0f * kTacradPerRpm}},
         [&](Expected& e, const PanelReadings& r) { e.blit(one, r.rpm_needle_deg + 90.0f, tint); }},
        {"tachometer without a needle bitmap", K::Tachometer, {true, false, false, false, false}, {},
         [&](Expected& e, const PanelReadings&) { e.needle(0.78f * kRepaintRadius, -210.0f, white, tint); }},
        {"course indicator: 4 dots shift the bar as 2.5 do; layer 3 is the overlay", K::CourseIndicator,
         {true, true, true, true, true}, {{"sim/cockpit/radios/nav1_hdef_dot", 4.0f}},
         [&](Expected& e, const PanelReadings&) {
             const ClipCircle clip{kRepaintCentre, kRepaintCentre, 0.88f * kRepaintRadius};
             e.blit(one, 0.0f, tint, 0, 0, clip);
             e.blit(two, 0.0f, tint, kRepaintScale * 22.5f, 0, clip);
             e.overlay(three);
         }},
        {"engine gauge: layers 2 and 3 turn by ±g, layer 1 unused", K::EngineGauge, {true, true, true, true, true},
         {{"sim/flightmodel/engine/POINT_tacrad[0]", 3200.0f * kTacradPerRpm}},
         [&](Expected& e, const PanelReadings& r) {
             // The two layers turn by equal and opposite angles, 27° and -27° at 3200 rpm, so a
             // lost sign would show.
             e.blit(two, r.twin_needle_deg, tint, 0, 0, card_clip);
             e.blit(three, -r.twin_needle_deg, tint, 0, 0, card_clip);
             e.overlay(four);
         }},
    };
    const PanelBitmap* bitmaps[] = {&face, &one, &two, &three, &four};
    for (const Row& row : rows) {
        PanelComposite panel = blank_panel();
        PanelInstrument inst;
        inst.kind = row.kind;
        inst.x = inst.y = kRepaintCentre;
        inst.scale = kRepaintScale;
        // The index in this table is the layer number. Layers not copied stay empty, which is what
        // sends a painter to its vector needle.
        for (std::size_t k = 0; k < 5; ++k)
            if (row.layers[k]) inst.layers[k] = *bitmaps[k];
        panel.instruments.push_back(inst);
        DatarefMap store;
        for (const auto& [name, value] : row.store) store.set(name, value);
        repaint_panel(panel, store);

        Expected want;
        row.expect(want, panel_readings(store));
        EXPECT_EQ(panel.base, want.panel.base) << row.what;
        EXPECT_EQ(panel.lit, want.panel.lit) << row.what;
        // Guards against a row that passes because neither side drew anything.
        EXPECT_NE(panel.base, panel.pristine_base) << row.what;
    }
}

TEST(PanelRepaint, SelfLitInstrumentsKeepFullBrightness) {
    PanelComposite panel = blank_panel();
    PanelInstrument inst;
    inst.kind = K::Airspeed;
    inst.x = inst.y = kRepaintCentre;
    // The setting of 0.02 would tint an ordinary needle almost black, (12, 8, 4). An emissive
    // instrument must put plain white in the lit image instead.
    inst.emissive = true;
    panel.instruments.push_back(inst);
    DatarefMap store;
    store.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.02f);
    repaint_panel(panel, store);
    Expected want;
    // With no layer 0 to measure and the scale left at its default, the radius is 52, giving a
    // needle of 0.82 × 52 = 42.64 pixels. The angle of -90° is zero airspeed.
    draw_needle(want.lit(), kRepaintCentre, kRepaintCentre, 0.82f * 52.0f, -90.0f * kRadiansPerDegree, pack_color(255, 255, 255));
    EXPECT_EQ(panel.lit, want.panel.lit);
}

TEST(PanelRepaint, OnlyAPanelWithoutInstrumentsIsDimmed) {
    struct Row {
        float setting;
        bool with_instrument;
        std::uint8_t want;
    };
    // Each lit channel starts at 100, so the wanted value reads as a percentage. Zero stands for a
    // setting left out, which gives the default 85. A setting of 0.02 yields 15, so dimming has a
    // higher floor than the 0.05 of the backlight. From 0.98 up the image is left as it is, and
    // one instrument is enough to turn dimming off.
    const Row rows[] = {
        {0.0f, false, 85},  {0.02f, false, 15}, {0.5f, false, 50},  {0.97f, false, 97},
        {0.98f, false, 100}, {1.0f, false, 100}, {0.02f, true, 100},
    };
    for (const Row& row : rows) {
        PanelComposite panel = blank_panel();
        // Only the pristine image is replaced. The working one is still black, so the expected
        // values also prove that repainting copies from the pristine image first.
        panel.pristine_lit = solid_bitmap(kRepaintSide, kRepaintSide, pack_color(100, 100, 100, 200)).pixels;
        if (row.with_instrument) {
            PanelInstrument far_away;  // draws nothing on the panel
            far_away.kind = K::Airspeed;
            far_away.x = -1000.0f;
            panel.instruments.push_back(far_away);
        }
        DatarefMap store;
        if (row.setting != 0.0f) store.set("sim/cockpit2/switches/instrument_brightness_ratio", row.setting);
        repaint_panel(panel, store);
        EXPECT_EQ(panel.lit[0], row.want) << row.setting;
        // Dimming scales the colour channels and must leave alpha alone.
        EXPECT_EQ(panel.lit[3], 200) << row.setting;
        EXPECT_EQ(panel.base, panel.pristine_base);
    }
}

TEST(PanelRepaint, EveryRepaintStartsFromThePristineImages) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    DatarefMap flying;
    test::set_demo_flight_state(flying, 3.0f);
    // Paints a flight state first, so that any needle left over from it would show after the
    // second repaint with an empty store.
    repaint_panel(*panel, flying);
    repaint_panel(*panel, DatarefMap{});
    const std::vector<std::uint8_t> base = panel->base, lit = panel->lit;
    auto fresh = test::load_demo_panel();
    repaint_panel(*fresh, DatarefMap{});
    EXPECT_EQ(base, fresh->base);
    EXPECT_EQ(lit, fresh->lit);
}

TEST(PanelRepaint, ReadingsThatAreNotNumbersDrawNothingWrong) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    DatarefMap reference;
    test::set_demo_flight_state(reference, 0.0f);
    // The two finite values lie just below the largest float, so they pass a test for infinity and
    // yet may overflow once scaled. Converting such results, or a NaN, to an integer is undefined
    // in C++ unless they are limited first.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), 3e38f, -3e38f}) {
        DatarefMap store;
        // Takes the names from the demo state, so all the inputs it sets are bad at once.
        for (const DatarefEntry& e : reference.iter()) store.set(e.name, bad);
        // The check that follows compares 64 bytes, the first 16 pixels of the top row at four
        // bytes each.
        repaint_panel(*panel, store);
        // The top-left corner is background: nothing lands there.
        EXPECT_EQ(std::vector<std::uint8_t>(panel->base.begin(), panel->base.begin() + 64),
                  std::vector<std::uint8_t>(panel->pristine_base.begin(), panel->pristine_base.begin() + 64));
    }
}

TEST(PanelRepaintDeathTest, ImagesOfTheWrongSizeStopTheProgram) {
    PanelComposite panel = blank_panel();
    // One missing byte is enough: the lit image no longer matches the panel's width and height,
    // and repaint_panel must stop before it draws.
    panel.lit.pop_back();
    // The statement runs in a child process, so the test itself survives. The child's error output
    // must contain the function's name.
    EXPECT_DEATH(repaint_panel(panel, DatarefMap{}), "repaint_panel");
}

}  // namespace
}  // namespace corvane
