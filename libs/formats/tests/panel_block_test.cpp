/*
 * Passes panel text to parse_panel_block and checks the instruments it returns. An instrument line
 * opens an entry, the capitalised attribute lines after it fill that entry, and the next
 * instrument line or the end line completes it. The tests fix the defaults, the clamping and the
 * lines that are ignored, along with the small number parser parse_acf_number.
 */
#include <gtest/gtest.h>

#include "corvane/formats/panel_block.hpp"

using namespace corvane;

namespace {

// The body must end with a line break, or its last line would run into the end marker.
std::vector<AcfPanelInstrument> block3d(const std::string& body) {
    return parse_panel_block("PANEL_3D_BEGIN\n" + body + "PANEL_3D_END\n", "PANEL_3D_BEGIN", "PANEL_3D_END");
}

}  // namespace

TEST(PanelBlock, InstrumentWithAttributes) {
    // Extra words after the name are ignored, and so is the unknown TOOLTIP line. The key frame
    // with x is dropped whole, and a second IMAGE replaces the first. SIZE 9 is clamped to 4.
    const auto list = block3d(
        "  needle_dial airspeed extra words\n"
        "POS 10 -30\r\n"
        "SIZE 9\n"
        "DATAREF sim/cockpit2/gauges/indicators/airspeed_kts_pilot\n"
        "IMAGE first.png\n"
        "IMAGE second.png\n"
        "KEY_FRAME 0 0\n"
        "KEY_FRAME 160 270\n"
        "KEY_FRAME 1 x\n"
        "TOOLTIP ignored words\n");
    ASSERT_EQ(list.size(), 1u);
    const auto& i = list[0];
    EXPECT_EQ(i.type_name, "needle_dial");
    EXPECT_EQ(i.name, "airspeed");
    EXPECT_EQ(i.x, 10.0f);
    EXPECT_EQ(i.y, -30.0f);
    EXPECT_EQ(i.scale, 4.0f);
    EXPECT_EQ(i.dataref, "sim/cockpit2/gauges/indicators/airspeed_kts_pilot");
    EXPECT_EQ(i.image, "second.png");
    EXPECT_EQ(i.key_frames, (std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {160.0f, 270.0f}}));
}

TEST(PanelBlock, DigitsDecimalsAndSize) {
    struct Case {
        const char* line;
        int digits, decimals;
        float scale;
    };
    // Values that parse are clamped: DIGITS to 1 to 8, DECIMALS to at most 4, SIZE to at least
    // 0.1. Those that don't parse leave the defaults 3, 0 and 1. That is why DIGITS 20 gives 8
    // while 300, above the 255 that parse_acf_number accepts, gives 3. A nan or infinite SIZE is
    // ignored, not clamped.
    const Case cases[] = {
        {"DIGITS 0", 1, 0, 1.0f},   {"DIGITS 20", 8, 0, 1.0f},  {"DIGITS 300", 3, 0, 1.0f},
        {"DIGITS -1", 3, 0, 1.0f},  {"DIGITS +5", 5, 0, 1.0f},  {"DECIMALS 9", 3, 4, 1.0f},
        {"DECIMALS 2", 3, 2, 1.0f}, {"SIZE 0.01", 3, 0, 0.1f},  {"SIZE abc", 3, 0, 1.0f},
        {"SIZE", 3, 0, 1.0f},       {"SIZE nan", 3, 0, 1.0f},   {"SIZE inf", 3, 0, 1.0f},
        {"SIZE -inf", 3, 0, 1.0f},
    };
    for (const auto& c : cases) {
        const auto list = block3d(std::string("lamp l\n") + c.line + "\n");
        ASSERT_EQ(list.size(), 1u) << c.line;
        EXPECT_EQ(list[0].digits, c.digits) << c.line;
        EXPECT_EQ(list[0].decimals, c.decimals) << c.line;
        EXPECT_EQ(list[0].scale, c.scale) << c.line;
    }
}

TEST(PanelBlock, ShowConditionsNeedValueThenName) {
    // The line with its operands swapped and the one without a name are dropped, so four of the
    // six conditions remain, in text order.
    const auto list = block3d(
        "lamp l\n"
        "SHOW_LESS 0.5 sim/a\n"
        "SHOW_LESS sim/a 0.5\n"
        "SHOW_EQUAL 1 sim/b\n"
        "SHOW_NOT_EQUAL 2 sim/c\n"
        "SHOW_GREATER -1 sim/d\n"
        "SHOW_GREATER 3\n");
    ASSERT_EQ(list.size(), 1u);
    const auto& c = list[0].show_conditions;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].dataref, "sim/a");
    EXPECT_EQ(c[0].value, 0.5f);
    EXPECT_EQ(c[0].compare, ShowCompare::Less);
    EXPECT_EQ(c[1].compare, ShowCompare::Equal);
    EXPECT_EQ(c[2].compare, ShowCompare::NotEqual);
    EXPECT_EQ(c[3].compare, ShowCompare::Greater);
    EXPECT_EQ(c[3].value, -1.0f);
}

TEST(PanelBlock, InstrumentLinesAndStructure) {
    struct Case {
        std::string text;
        std::vector<std::string> types;
    };
    // "Foo bar" opens an instrument, but the all-capitals "FOO bar" and the single word "lonely"
    // don't. In the second text a1 is completed by the line for b2, while b2 is never completed.
    const std::vector<Case> cases = {
        // attribute ahead of any instrument, unknown capitals, comment lines
        {"PANEL_3D_BEGIN\nPOS 1 2\nFOO bar\nFoo bar\n# dial x\nlonely\nPANEL_3D_END\n", {"Foo"}},
        // no end line: the last instrument is dropped
        {"PANEL_3D_BEGIN\na1 x\nb2 y\n", {"a1"}},
        // end line before the begin line: nothing
        {"PANEL_3D_END\nPANEL_3D_BEGIN\na1 x\nPANEL_3D_END\n", {}},
        // lines outside the block are not read
        {"dial x\nPANEL_3D_BEGIN\n  lamp y  \nPANEL_3D_END\ndial z\n", {"lamp"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> types;
        for (const auto& i : parse_panel_block(c.text, "PANEL_3D_BEGIN", "PANEL_3D_END")) types.push_back(i.type_name);
        EXPECT_EQ(types, c.types) << c.text;
    }
}

TEST(PanelBlock, ParseAcfNumber) {
    // Accepts whole numbers from 0 to 255 with an optional plus sign. The entire text must be a
    // number, so "1a" gives nothing instead of 1.
    EXPECT_EQ(parse_acf_number("0"), 0);
    EXPECT_EQ(parse_acf_number("+255"), 255);
    EXPECT_EQ(parse_acf_number("256"), std::nullopt);
    EXPECT_EQ(parse_acf_number("-1"), std::nullopt);
    EXPECT_EQ(parse_acf_number(""), std::nullopt);
    EXPECT_EQ(parse_acf_number("1a"), std::nullopt);
}
