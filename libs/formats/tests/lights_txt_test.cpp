/*
 * Checks the reader of named light rows, from text in memory and from a data folder. A table of
 * single rows fixes which rows are kept and how their numbers are bounded. The later tests cover
 * what spans rows or files: repeated names, line ends, a file not there and bytes that are not
 * UTF-8.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/lights_txt.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;

TEST(LightsTxt, RowsAndClamps) {
    // A row with `kept` false leaves `want` empty, since only the emptiness of the map is checked
    // for it.
    struct Case {
        const char* name;
        std::string row;
        bool kept;
        NamedLight want;  // name, kind, r, g, b, a, size, c15, c16
    };
    // A kept row has at least seven words: kind, name, four colour values and size. Red 3 is cut
    // to 2, alpha 2 to 1 and size 20 to 12; a NaN ends at the lower bound, so size reads 0.05.
    const std::vector<Case> cases = {
        {"clamped colour, alpha and size", "BILLBOARD_HW beacon 1.5 0.8 3 2 20", true,
         {"beacon", "BILLBOARD_HW", 1.5f, 0.8f, 2.0f, 1.0f, 12.0f, 0, 0}},
        {"lower bounds", "CONE_SW low -1 -2 -3 -0.5 0", true, {"low", "CONE_SW", 0, 0, 0, 0, 0.05f, 0, 0}},
        {"a word in the red column reads 1", "SPILL_SW w red 0.5 0.5 0.5 2", true,
         {"w", "SPILL_SW", 1.0f, 0.5f, 0.5f, 0.5f, 2.0f, 0, 0}},
        {"nan stays in range", "CONE_HW n nan 1 1 nan nan", true, {"n", "CONE_HW", 0, 1, 1, 0, 0.05f, 0, 0}},
        {"exactly 15 words", "SPILL_HW_DIR d 1 1 1 1 1 8 9 10 11 12 13 14 15.5", true,
         {"d", "SPILL_HW_DIR", 1, 1, 1, 1, 1, 15.5f, 0}},
        {"16 words, the 16th a word", "SPILL_HW_FLA f 1 1 1 1 1 8 9 10 11 12 13 14 -3 x 17", true,
         {"f", "SPILL_HW_FLA", 1, 1, 1, 1, 1, -3.0f, 0}},
        {"16 words", "BILLBOARD_SW s 1 1 1 1 1 8 9 10 11 12 13 14 x 2.25", true,
         {"s", "BILLBOARD_SW", 1, 1, 1, 1, 1, 0, 2.25f}},
        {"six words skipped", "BILLBOARD_HW six 1 1 1 1", false, {}},
        {"lower-case keyword skipped", "billboard_hw lc 1 1 1 1 1", false, {}},
        {"other keyword skipped", "OVERLAY_HW o 1 1 1 1 1", false, {}},
        {"comment skipped", "#BILLBOARD_HW c 1 1 1 1 1", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row has no line feed, so this also covers a last line cut short.
        const NamedLightMap m = parse_lights_txt(c.row);
        if (!c.kept) {
            EXPECT_TRUE(m.empty());
            continue;
        }
        // Stops the test before `at`, which throws for a name not in the map.
        ASSERT_EQ(m.size(), 1u);
        const NamedLight& l = m.at(c.want.name);
        EXPECT_EQ(l.name, c.want.name);
        EXPECT_EQ(l.kind, c.want.kind);
        EXPECT_FLOAT_EQ(l.red, c.want.red);
        EXPECT_FLOAT_EQ(l.green, c.want.green);
        EXPECT_FLOAT_EQ(l.blue, c.want.blue);
        EXPECT_FLOAT_EQ(l.alpha, c.want.alpha);
        EXPECT_FLOAT_EQ(l.size, c.want.size);
        EXPECT_FLOAT_EQ(l.column_15, c.want.column_15);
        EXPECT_FLOAT_EQ(l.column_16, c.want.column_16);
    }
}

TEST(LightsTxt, FirstDefinitionWinsAndLineEndsDoNotMatter) {
    const std::string unix_text =
        "# named lights\n"
        "\n"
        "  CONE_HW  taxi  0.2 1 0.2 1 1.5  \n"
        "BILLBOARD_SW taxi 1 0 0 1 3\n"
        "SPILL_SW Taxi 1 1 1 1 1\n";
    // The same text with CR LF line ends; a carriage return kept in the last word would spoil its
    // number.
    std::string dos_text;
    for (char ch : unix_text) {
        if (ch == '\n') dos_text += '\r';
        dos_text += ch;
    }
    for (const std::string* text : std::vector<const std::string*>{&unix_text, &dos_text}) {
        const NamedLightMap m = parse_lights_txt(*text);
        // Three light rows give two entries: the second "taxi" is dropped, "Taxi" is its own key.
        ASSERT_EQ(m.size(), 2u);  // names are case-sensitive
        EXPECT_EQ(m.at("taxi").kind, "CONE_HW");
        EXPECT_FLOAT_EQ(m.at("taxi").size, 1.5f);
        EXPECT_EQ(m.at("Taxi").kind, "SPILL_SW");
    }
}

TEST(LightsTxt, LoadFromRoot) {
    test::ScratchDir dir;
    // Nothing is written yet: a missing file gives an empty map.
    EXPECT_TRUE(load_named_lights(dir.path).empty());
    dir.write("Resources/bitmaps/world/lites/lights.txt", "CONE_HW n\xff 1 1 1 1 1\n");
    const NamedLightMap m = load_named_lights(dir.path);
    ASSERT_EQ(m.size(), 1u);
    // The lone 0xFF byte becomes U+FFFD, in the map's key too.
    EXPECT_TRUE(m.contains("n\xEF\xBF\xBD"));

    const NamedLightMap demo = load_named_lights(CORVANE_DEMO_DIR);
    EXPECT_GE(demo.size(), 5u);
}
