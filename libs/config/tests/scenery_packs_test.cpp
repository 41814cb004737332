/*
 * Checks reading and writing of the scenery pack list, as text and then as a file inside a scratch
 * folder. Parsing turns pack lines into entries with a path and an enabled flag, and formatting
 * writes a fixed header followed by one line per entry. Entries keep their file order in both
 * directions. What the parser skips is therefore gone after a read and a write.
 */
#include "corvane/config/scenery_packs.hpp"

#include <gtest/gtest.h>

#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {


constexpr std::string_view kHeader = "I\n1000 Version\nSCENERY\n\n";

TEST(SceneryPacks, ReadsPackLinesOnly) {
    // The keyword must be in capitals, followed by a space and a path that is not blank; a tab
    // after it does not count. Blanks around the line and the path are trimmed, but those inside
    // the path stay. The last line needs no line break.
    const auto packs = parse_scenery_packs(
        "I\r\n1000 Version\r\nSCENERY\r\n\r\n"
        "SCENERY_PACK Custom Scenery/KSEA Demo/\r\n"
        "  \tSCENERY_PACK_DISABLED Custom Scenery/Old Mesh/  \n"
        "SCENERY_PACK\n"
        "SCENERY_PACK    \n"
        "SCENERY_PACK_DISABLED\n"
        "SCENERY_PACK_DISABLED   \n"
        "scenery_pack Custom Scenery/lower/\n"
        "SCENERY_PACK\tCustom Scenery/Tabbed/\n"
        "# SCENERY_PACK Custom Scenery/Comment/\n"
        "SCENERY_PACK   Custom Scenery/With  Inner Spaces/   \n"
        "SCENERY_PACK *GLOBAL_AIRPORTS*");
    const std::vector<SceneryPackEntry> want = {
        {"Custom Scenery/KSEA Demo/", true},
        {"Custom Scenery/Old Mesh/", false},
        {"Custom Scenery/With  Inner Spaces/", true},
        {"*GLOBAL_AIRPORTS*", true},
    };
    EXPECT_EQ(packs, want);
}

TEST(SceneryPacks, WritesHeaderAndPackLines) {
    EXPECT_EQ(format_scenery_packs({}), kHeader);
    EXPECT_EQ(format_scenery_packs({{"Custom Scenery/A/", true}, {"Custom Scenery/B/", false}}),
              "I\n1000 Version\nSCENERY\n\nSCENERY_PACK Custom Scenery/A/\nSCENERY_PACK_DISABLED Custom Scenery/B/\n");
    // A line break in a path cannot smuggle in a pack line of its own.
    EXPECT_EQ(format_scenery_packs({{"Custom Scenery/A\nSCENERY_PACK /etc/", false}}),
              "I\n1000 Version\nSCENERY\n\nSCENERY_PACK_DISABLED Custom Scenery/ASCENERY_PACK /etc/\n");
}

TEST(SceneryPacks, FileRoundTrip) {
    test::ScratchDir t;
    // A missing file reads as an empty list, not as an error.
    EXPECT_TRUE(read_scenery_packs(t.path).empty());

    // Without "Custom Scenery" the write fails and creates nothing.
    EXPECT_FALSE(write_scenery_packs(t.path, {{"Custom Scenery/A/", true}}));
    EXPECT_FALSE(fs::exists(t.path / "Custom Scenery"));

    const fs::path file = "Custom Scenery/scenery_packs.ini";
    t.write(file,
            "I\n1000 Version\nSCENERY\n\n# my note\nSCENERY_PACK Custom Scenery/Z/\n"
            "SCENERY_PACK_DISABLED Custom Scenery/A/\nFOO bar\nSCENERY_PACK Custom Scenery/M/\n");
    auto packs = read_scenery_packs(t.path);
    ASSERT_EQ(packs.size(), 3u);
    packs[1].enabled = true;
    ASSERT_TRUE(write_scenery_packs(t.path, packs));
    // The note and the FOO line are dropped because only parsed entries are written back. The
    // order Z, A, M shows that nothing is sorted.
    EXPECT_EQ(t.read(file),
              "I\n1000 Version\nSCENERY\n\nSCENERY_PACK Custom Scenery/Z/\nSCENERY_PACK Custom Scenery/A/\n"
              "SCENERY_PACK Custom Scenery/M/\n");
    EXPECT_EQ(read_scenery_packs(t.path), packs);

    ASSERT_TRUE(write_scenery_packs(t.path, {}));
    EXPECT_EQ(t.read(file), kHeader);

    // A single byte that is not valid UTF-8 makes the whole file read as empty, even though the
    // line has the right form.
    t.write(file, "SCENERY_PACK Custom Scenery/Caf\xe9/\n");  // not UTF-8
    EXPECT_TRUE(read_scenery_packs(t.path).empty());
}

}  // namespace
}  // namespace corvane
