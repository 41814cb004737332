// Generic dataref instruments: the key-frame lookup, counter texts and strip
// frames, and what the three kinds draw for absent and stored datarefs.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/units.hpp"
#include "corvane/panel/panel_fallback.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "panel_painting.hpp"

namespace corvane {
namespace {

using K = PanelInstrumentKind;
using Keys = std::vector<std::pair<float, float>>;

constexpr float kGenericNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGenericInf = std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------------------
// Value rules
// ---------------------------------------------------------------------------

TEST(PanelGeneric, KeyFrameLookup) {
    // A straight scale of 2.7 output units per input unit, so 50 must give 50 × 2.7 = 135. Inputs
    // outside 0 … 100 take the nearer end's output and are not extrapolated: −5 gives 0 and 150
    // gives 270.
    const Keys ramp = {{0.0f, 0.0f}, {100.0f, 270.0f}};
    struct Row {
        const char* what;
        Keys keys;
        float v;
        std::optional<float> want;
    };
    // The end tests look at the first input before any bracket. With the descending pairs 100 → 0
    // and 0 → 270, a value of 50 lies below the first input and gives 0, while 150 finds no
    // bracket and gives the last output, 270. A NaN value compares false with every input, so it
    // also ends at the last output.
    const Row rows[] = {
        {"no pairs", {}, 5.0f, std::nullopt},
        {"one pair, below", {{5.0f, 40.0f}}, 0.0f, 40.0f},
        {"one pair, above", {{5.0f, 40.0f}}, 10.0f, 40.0f},
        {"below the first input", ramp, -5.0f, 0.0f},
        {"on the first input", ramp, 0.0f, 0.0f},
        {"between", ramp, 50.0f, 135.0f},
        {"on the last input", ramp, 100.0f, 270.0f},
        {"above the last input", ramp, 150.0f, 270.0f},
        {"second of three segments", {{0.0f, 0.0f}, {10.0f, 100.0f}, {20.0f, 0.0f}}, 15.0f, 50.0f},
        {"repeated input: the first bracket wins", {{0.0f, 0.0f}, {5.0f, 10.0f}, {5.0f, 20.0f}, {10.0f, 30.0f}}, 5.0f,
         10.0f},
        {"past a repeated input", {{0.0f, 0.0f}, {5.0f, 10.0f}, {5.0f, 20.0f}, {10.0f, 30.0f}}, 7.5f, 25.0f},
        // 5 and the next float above it are less than 1e-6 apart: no division.
        {"inputs closer than 1e-6", {{0.0f, 0.0f}, {5.0f, 10.0f}, {std::nextafter(5.0f, 6.0f), 20.0f}, {10.0f, 30.0f}},
         std::nextafter(5.0f, 6.0f), 10.0f},
        {"descending, below the first input", {{100.0f, 0.0f}, {0.0f, 270.0f}}, 50.0f, 0.0f},
        {"descending, above it", {{100.0f, 0.0f}, {0.0f, 270.0f}}, 150.0f, 270.0f},
        {"no pair brackets the value", {{0.0f, 0.0f}, {kGenericNaN, 50.0f}, {10.0f, 100.0f}}, 5.0f, 100.0f},
        {"NaN value", ramp, kGenericNaN, 270.0f},
        {"infinite values", ramp, kGenericInf, 270.0f},
        {"minus infinity", ramp, -kGenericInf, 0.0f},
    };
    for (const Row& row : rows) {
        const std::optional<float> got = key_frame_lookup(row.keys, row.v);
        // An assertion, not an expectation: a mismatch leaves the test here, so a value in got
        // below means that want holds one too and may be dereferenced.
        ASSERT_EQ(got.has_value(), row.want.has_value()) << row.what;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *row.want) << row.what;
        }
    }
}

TEST(PanelGeneric, CounterTexts) {
    struct Row {
        std::uint8_t digits, decimals;
        float value;
        const char* want;
    };
    // The digit count includes the decimals: 5 digits with 1 decimal leave four whole digits, so
    // 123.6 reads 0123.6. The sign is dropped (−12.3 reads 012), halves round away from zero (2.5
    // reads 03), and NaN reads as zero. Without decimals the number passes through a 64-bit
    // integer, so 1e30 stops at 9223372036854775807.
    const Row rows[] = {
        {3, 0, -12.3f, "012"},    {5, 1, 123.6f, "0123.6"}, {4, 0, 56.6f, "0057"},  {2, 0, 27.6f, "28"},
        {3, 1, 27.6f, "27.6"},    {8, 0, 1.0f, "0000001"},  {9, 0, 1.0f, "0000001"}, {255, 0, 1.0f, "0000001"},
        {0, 0, 5.0f, "5"},        {0, 3, 5.0f, "5"},        {3, 4, 1.5f, "1.50"},    {3, 5, 1.5f, "1.50"},
        {1, 0, 123.0f, "123"},    {2, 0, kGenericNaN, "00"},       {2, 0, 2.5f, "03"},
        {2, 0, 1e30f, "9223372036854775807"},
    };
    // One string serves every row, so each call has to replace the previous text; appending to it
    // would fail from the second row on.
    std::string text;
    for (const Row& row : rows) {
        format_counter_text(text, row.value, row.digits, row.decimals);
        // The braces widen the 8-bit counts to int; streamed as they are, they would print as
        // characters.
        EXPECT_EQ(text, row.want) << int{row.digits} << " digits, " << int{row.decimals} << " decimals, " << row.value;
    }
    // Digit counts are held to 1 … 7, which is why 8, 9 and 255 digits gave the same
    // seven-character text above.
    EXPECT_EQ(counter_digits(9), 7);
    EXPECT_EQ(counter_digits(0), 1);
    // At least one digit is kept for the whole part: 3 digits allow 2 decimals however many are
    // asked for, and 0 digits, raised to 1, allow none.
    EXPECT_EQ(counter_decimals(3, 5), 2);
    EXPECT_EQ(counter_decimals(0, 4), 0);
    // Long numbers are not cut.
    format_counter_text(text, 1e30f, 3, 1);
    // The exact value of the float nearest to 1e30. With a decimal asked for, the text is not
    // bounded by the 64-bit integer that limits the row without decimals.
    EXPECT_EQ(text, "1000000015047466219876688855040.0");
}

TEST(PanelGeneric, StripFrames) {
    struct Row {
        std::uint32_t width, height;
        std::size_t keys;
        std::uint64_t want;
    };
    // Without key frames the count is width / height, rounded and held to 2 … 16: 200 / 64 = 3.1
    // gives 3, 224 / 64 = 3.5 gives 4, and 2000 / 50 = 40 gives 16. A height of 0 gives 2. Key
    // frames can only raise the count, even past 16: 40 of them give 40, but one leaves 640 / 64
    // at 10.
    const Row rows[] = {
        {640, 64, 0, 10}, {64, 64, 0, 2},  {2000, 50, 0, 16}, {100, 64, 0, 2}, {200, 64, 0, 3},
        {224, 64, 0, 4},  {640, 0, 0, 2},  {64, 64, 3, 3},    {640, 64, 1, 10}, {64, 64, 40, 40},
    };
    for (const Row& row : rows)
        EXPECT_EQ(strip_frame_count(row.width, row.height, row.keys), row.want)
            << row.width << " x " << row.height << ", " << row.keys << " key frames";

    // An index is rounded and then held to 0 … count − 1, so 2.5 gives 3 and 99 gives 9. NaN has
    // no nearest frame and takes the first.
    EXPECT_EQ(strip_frame_index(kGenericNaN, 10), 0u);
    EXPECT_EQ(strip_frame_index(-3.0f, 10), 0u);
    EXPECT_EQ(strip_frame_index(2.5f, 10), 3u);
    EXPECT_EQ(strip_frame_index(99.0f, 10), 9u);
    EXPECT_EQ(strip_frame_index(kGenericInf, 10), 9u);
}

TEST(PanelGeneric, AbsentMeansNoEntryUnderTheNameOrItsStem) {
    DatarefMap store;
    store.set("sim/a", 0.0f);
    store.set("sim/b[0]", 2.0f);
    EXPECT_FALSE(dataref_is_absent(store, "sim/a"));
    EXPECT_FALSE(dataref_is_absent(store, "sim/a[0]"));  // the stem is stored
    EXPECT_FALSE(dataref_is_absent(store, "sim/b[0]"));
    EXPECT_TRUE(dataref_is_absent(store, "sim/b"));      // no stem lookup the other way
    EXPECT_TRUE(dataref_is_absent(store, "sim/a[1]"));
    EXPECT_TRUE(dataref_is_absent(store, "sim/c"));
    EXPECT_TRUE(dataref_is_absent(store, "[0]"));
    EXPECT_TRUE(dataref_is_absent(store, ""));

    // A stored value is shown, 0 and tiny values included; only an absent
    // one takes the fallback.
    EXPECT_EQ(generic_dataref_value(store, "sim/cockpit2/electrical/bus_volts[0]"), 28.0f);
    // Stored under the stem only, yet the indexed name must find it. The 0 has to replace the
    // fallback of 28 seen just before, since a bus without power is a reading, not a missing one.
    store.set("sim/cockpit2/electrical/bus_volts", 0.0f);
    EXPECT_EQ(generic_dataref_value(store, "sim/cockpit2/electrical/bus_volts[0]"), 0.0f);
    store.set("sim/cockpit2/electrical/bus_volts", 0.00001f);
    EXPECT_EQ(generic_dataref_value(store, "sim/cockpit2/electrical/bus_volts[0]"), 0.00001f);
    // This name is absent too, but its fallback is 0: being absent does not by itself mean a
    // non-zero value.
    EXPECT_EQ(generic_dataref_value(store, "sim/cockpit2/switches/landing_lights_on"), 0.0f);
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

constexpr std::int32_t kGenericSide = 96;
constexpr float kGenericCentre = 48.0f;
constexpr float kGenericScale = 1.5f;
constexpr PackedColor kGenericTint = pack_color(216, 146, 81);

// One instrument, the datarefs it is painted with and the picture it must give. The expectation
// draws with the low-level blitters on a blank panel, so the test checks which value, frame or
// angle was chosen, not the blitters themselves.
struct GenericCase {
    const char* what;
    PanelInstrument inst;
    DatarefMap store;
    // Draws the expected instrument on the base and lit images.
    std::function<void(PanelLayer base, PanelLayer lit)> expect;
};

// The bitmap goes into layer 1, where the three generic kinds take their picture from; layer 0
// stays as test::instrument leaves it.
PanelInstrument generic(K kind, const char* dataref, PanelBitmap bitmap, Keys keys = {}, std::uint8_t digits = 3,
                        std::uint8_t decimals = 0) {
    PanelInstrument i = test::instrument(kind, kGenericCentre, kGenericCentre, kGenericScale);
    i.dataref = dataref;
    i.layers[1] = std::move(bitmap);
    i.key_frames = std::move(keys);
    i.digits = digits;
    i.decimals = decimals;
    return i;
}

TEST(PanelGeneric, AbsentAndStoredValuesOnThePanel) {
    const PanelBitmap digits = test::noise_bitmap(100, 10, 7);  // ten digit cells
    const PanelBitmap two_frames = test::noise_bitmap(64, 32, 8);
    const PanelBitmap needle = test::solid_bitmap(4, 30, pack_color(250, 240, 230));
    const char* volts = "sim/cockpit2/electrical/bus_volts[0]";
    const char* battery = "sim/cockpit2/electrical/battery_on";
    // The returned closure outlives this call, so it copies the text pointer and refers only to
    // the bitmap, which lives as long as the test. The two helpers below copy their index and
    // angle for the same reason.
    const auto counter = [&](const char* text) {
        return [&digits, text](PanelLayer base, PanelLayer lit) {
            draw_digit_strip(base, digits, kGenericCentre, kGenericCentre, kGenericScale, text);
            draw_digit_strip(lit, digits, kGenericCentre, kGenericCentre, kGenericScale, text);
        };
    };
    const auto frame = [&](std::uint64_t index) {
        return [&two_frames, index](PanelLayer base, PanelLayer lit) {
            blit_strip_frame(base, two_frames, kGenericCentre, kGenericCentre, kGenericScale, index, 2);
            blit_strip_frame(lit, two_frames, kGenericCentre, kGenericCentre, kGenericScale, index, 2);
        };
    };
    // Unlike the counters and strips, which are drawn alike on both images, a needle takes the
    // tint on the lit image only.
    const auto turned = [&](float deg) {
        return [&needle, deg](PanelLayer base, PanelLayer lit) {
            blit_rotated(base, needle, kGenericCentre, kGenericCentre, kGenericScale, deg * kRadiansPerDegree, 0, 0);
            blit_rotated_lit(lit, needle, kGenericCentre, kGenericCentre, kGenericScale, deg * kRadiansPerDegree, 0, 0, std::nullopt, kGenericTint);
        };
    };
    const Keys ramp = {{0.0f, 0.0f}, {100.0f, 270.0f}};
    // The strip with key frames shows that the lookup comes before the frame choice: 8 between 0 →
    // 1 and 10 → 0 gives 0.2, which rounds to frame 0, whereas 8 used directly would stop at frame
    // 1.
    GenericCase cases[] = {
        {"bus volts absent: 28", generic(K::DigitCounter, volts, digits, {}, 2), {}, counter("28")},
        {"bus volts stored 0: 00", generic(K::DigitCounter, volts, digits, {}, 2),
         test::store_of({{"sim/cockpit2/electrical/bus_volts", 0.0f}}), counter("00")},
        {"bus volts 27.6 with one decimal", generic(K::DigitCounter, volts, digits, {}, 3, 1),
         test::store_of({{volts, 27.6f}}), counter("27.6")},
        {"battery stored 0: frame 0", generic(K::FrameStrip, battery, two_frames), test::store_of({{battery, 0.0f}}),
         frame(0)},
        {"battery absent: on", generic(K::FrameStrip, battery, two_frames), {}, frame(1)},
        {"key frames step the strip", generic(K::FrameStrip, "sim/x", two_frames, {{0.0f, 1.0f}, {10.0f, 0.0f}}),
         test::store_of({{"sim/x", 8.0f}}), frame(0)},
        {"needle at 50 of 0 … 100 → 270°", generic(K::KeyedNeedle, "sim/x", needle, ramp),
         test::store_of({{"sim/x", 50.0f}}), turned(135.0f)},
        {"needle of an absent altitude: its fallback 430 stops at 270°",
         generic(K::KeyedNeedle, "sim/my/altitude", needle, ramp),
         {},
         turned(270.0f)},
        {"needle without key frames stays upright", generic(K::KeyedNeedle, "sim/x", needle),
         test::store_of({{"sim/x", 50.0f}}), turned(0.0f)},
    };
    for (GenericCase& c : cases) {
        const PanelComposite painted = test::paint_one(c.inst, c.store, kGenericSide, kGenericSide);
        PanelComposite want = test::blank_panel(kGenericSide, kGenericSide);
        c.expect(want.base_layer(), want.lit_layer());
        EXPECT_EQ(painted.base, want.base) << c.what;
        EXPECT_EQ(painted.lit, want.lit) << c.what;
        // Keeps the comparisons from passing on nothing: an instrument that drew no pixel would
        // match an expectation that drew none either.
        EXPECT_NE(painted.base, painted.pristine_base) << c.what;
    }
}

}  // namespace
}  // namespace corvane
