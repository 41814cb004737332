/*
 * Checks how the text of a forest definition becomes a texture name, a spacing and a list of
 * trees, each a rectangle in texture coordinates with a height range and an aspect. A SCALE line
 * sets the divisor that turns the pixel values of later TREE lines into coordinates. Bad values
 * are replaced, clamped or skipped instead of reported, so parse_forest returns a plain ForestDef,
 * while load_forest reads a file first and can fail.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/forest.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;

namespace {

struct TreeCase {
    const char* name;
    std::string text;
    ForestTree tree;  // the expected first (and only) variant
};

void expect_tree(const ForestTree& got, const ForestTree& want, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_FLOAT_EQ(got.u_min, want.u_min);
    EXPECT_FLOAT_EQ(got.v_min, want.v_min);
    EXPECT_FLOAT_EQ(got.u_max, want.u_max);
    EXPECT_FLOAT_EQ(got.v_max, want.v_max);
    EXPECT_FLOAT_EQ(got.min_height, want.min_height);
    EXPECT_FLOAT_EQ(got.max_height, want.max_height);
    EXPECT_FLOAT_EQ(got.aspect, want.aspect);
}

}  // namespace

// In the first case u runs from 512/1024 = 0.5 to (512 + 256)/1024 = 0.75, and v from 1 - 256/1024
// = 0.75 to 1. The aspect is width over height, held to 0.35..1.1: 1000 by 10 gives 100 and ends
// at 1.1.
TEST(Forest, TreeVariants) {
    // ForestTree fields: u_min, v_min, u_max, v_max, min_height, max_height, aspect.
    const std::vector<TreeCase> cases = {
        {"default scale 1024", "TREE 512 0 256 256 0 0 12 20", {0.5f, 0.75f, 0.75f, 1.0f, 12, 20, 1.0f}},
        {"explicit scales, tenth word ignored", "SCALE_X 1024\nSCALE_Y 1024\nTREE 0 0 256 512 0 50 12 20 0",
         {0.0f, 0.5f, 0.25f, 1.0f, 12, 20, 0.5f}},
        {"width not a number takes 64", "TREE 0 0 wide 128 0 0 12 20", {0.0f, 0.875f, 0.0625f, 1.0f, 12, 20, 0.5f}},
        {"max below min is raised", "TREE 0 0 64 128 0 0 12 8", {0.0f, 0.875f, 0.0625f, 1.0f, 12, 12, 0.5f}},
        {"unreadable values take their defaults", "TREE x x x x x x x x",
         {0.0f, 0.875f, 0.0625f, 1.0f, 10, 18, 0.5f}},
        {"min at least 3, max nan takes min", "TREE 0 0 64 128 0 0 1 nan", {0.0f, 0.875f, 0.0625f, 1.0f, 3, 3, 0.5f}},
        {"SCALE_X 0 means 1: pixel 5 clamps to 1", "SCALE_X 0\nTREE 5 0 64 128 0 0 12 20",
         {1.0f, 0.875f, 1.0f, 1.0f, 12, 20, 0.5f}},
        {"SCALE_Y nan means 1", "SCALE_Y nan\nTREE 0 0 64 128 0 0 12 20", {0.0f, 0.0f, 0.0625f, 1.0f, 12, 20, 0.5f}},
        {"aspect clamped high", "TREE 0 0 1000 10 0 0 12 20", {0.0f, 1.0f - 10.0f / 1024, 1000.0f / 1024, 1.0f, 12, 20, 1.1f}},
        {"aspect clamped low, width at least 1", "TREE 0 0 -5 1000 0 0 12 20",
         {0.0f, 1.0f - 1000.0f / 1024, 1.0f / 1024, 1.0f, 12, 20, 0.35f}},
        {"a nan pixel position clamps to 0", "TREE nan 0 64 128 0 0 12 20", {0.0f, 0.875f, 0.0f, 1.0f, 12, 20, 0.5f}},
    };
    // In the last case the nan position reaches the right edge too, so u_min and u_max both end at
    // 0, while the aspect still comes from 64/128 = 0.5.
    for (const auto& c : cases) {
        const ForestDef def = parse_forest(c.text);
        ASSERT_EQ(def.trees.size(), 1u) << c.name;
        expect_tree(def.trees[0], c.tree, c.name);
    }
}

TEST(Forest, KeywordsSpacingAndIgnoredLines) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> texture;
        // 18 when no number can be read, otherwise held to 8..60. nan does read as a number, so it
        // ends at 8 and not at 18.
        float spacing;
        // A TREE line counts only with at least eight values after the keyword.
        std::size_t trees;
    };
    const std::vector<Case> cases = {
        {"empty file", "", std::nullopt, 18.0f, 0},
        {"header only", "A\n800\nFOREST\n", std::nullopt, 18.0f, 0},
        {"last TEXTURE wins", "TEXTURE a.png\nTEXTURE b.png extra\n", "b.png", 18.0f, 0},
        {"TEXTURE without a name", "TEXTURE\n", std::nullopt, 18.0f, 0},
        {"SPACING 2 gives 8", "SPACING 2", std::nullopt, 8.0f, 0},
        {"SPACING 100 gives 60", "SPACING 100", std::nullopt, 60.0f, 0},
        {"SPACING 25 kept", "SPACING 25", std::nullopt, 25.0f, 0},
        {"SPACING without a value", "SPACING", std::nullopt, 18.0f, 0},
        {"SPACING with a word", "SPACING wide", std::nullopt, 18.0f, 0},
        {"SPACING nan stays in range", "SPACING nan", std::nullopt, 8.0f, 0},
        {"TREE with eight words ignored", "TREE 0 0 64 128 0 0 12", std::nullopt, 18.0f, 0},
        {"comment holding a keyword", "# TREE 0 0 64 128 0 0 12 20\n  #SPACING 30", std::nullopt, 18.0f, 0},
        {"keywords are case-sensitive", "tree 0 0 64 128 0 0 12 20\nspacing 30\ntexture x.png", std::nullopt, 18.0f, 0},
        {"CRLF and blanks", "\r\n  TEXTURE  t.png  \r\n\tTREE 0 0 64 128 0 0 12 20\r\n", "t.png", 18.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ForestDef def = parse_forest(c.text);
        EXPECT_EQ(def.texture, c.texture);
        EXPECT_FLOAT_EQ(def.spacing, c.spacing);
        EXPECT_EQ(def.trees.size(), c.trees);
    }
}

// A tree is converted with the scale in force at its own line: 256 pixels make 256/1024 = 0.25 for
// the first tree and 256/512 = 0.5 for the second.
TEST(Forest, ScaleAppliesOnlyToLaterTrees) {
    const ForestDef def = parse_forest(
        "TREE 0 0 256 256 0 0 12 20\n"
        "SCALE_X 512\nSCALE_Y 512\n"
        "TREE 0 0 256 256 0 0 12 20\n");
    ASSERT_EQ(def.trees.size(), 2u);
    EXPECT_FLOAT_EQ(def.trees[0].u_max, 0.25f);
    EXPECT_FLOAT_EQ(def.trees[0].v_min, 0.75f);
    EXPECT_FLOAT_EQ(def.trees[1].u_max, 0.5f);
    EXPECT_FLOAT_EQ(def.trees[1].v_min, 0.5f);
}

TEST(Forest, LoadReadsLoneCarriageReturnsAndBadBytes) {
    test::ScratchDir dir;
    // Unless lone carriage returns end a line, the whole text would be one line starting with A
    // and no keyword would be found. The literal is split after \xff because the compiler would
    // take the following "ee" as more hex digits.
    const auto file = dir.write("f.for", "A\r800\rFOREST\rTEXTURE tr\xff" "ees.png\rSPACING 30\rTREE 0 0 64 128 0 0 12 20");
    const auto def = load_forest(file);
    ASSERT_TRUE(def);
    // The bad byte becomes U+FFFD, written here as its three UTF-8 bytes, and the rest of the name
    // survives.
    EXPECT_EQ(def->texture, std::optional<std::string>("tr\xEF\xBF\xBD" "ees.png"));
    EXPECT_FLOAT_EQ(def->spacing, 30.0f);
    EXPECT_EQ(def->trees.size(), 1u);

    EXPECT_FALSE(load_forest(dir.path / "missing.for"));
}

TEST(Forest, DemoForestHasTreesAndTexture) {
    const auto def = load_forest(std::filesystem::path(CORVANE_DEMO_DIR) /
                                     "Resources/default scenery/1000 forests/broad_cld_wet.for");
    ASSERT_TRUE(def) << def.error().text;
    EXPECT_TRUE(def->texture.has_value());
    EXPECT_GE(def->trees.size(), 3u);
    for (const ForestTree& t : def->trees) {
        // Strictly less, because clamping can squeeze a rectangle to nothing, as SCALE_X 0 does
        // above when u_min and u_max both end at 1.
        EXPECT_LT(t.u_min, t.u_max);
        EXPECT_LT(t.v_min, t.v_max);
        EXPECT_GE(t.max_height, 18.0f);  // the scenery loader reads the maximum as at least 18
    }
}
