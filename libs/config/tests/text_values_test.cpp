// Texts of the program's key = value files (profile, situation snapshot)
// written and read back, and a profile kept behind a symbolic link.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/config/situation.hpp"
#include "corvane/config/user_profile.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Texts whose ends or insides the line rules could take for something else.
const std::vector<std::string> kTexts = {
    "Joe \"Ace\"",                 // a quote at the end
    "\"Ace\" Joe",                 // and at the start
    "\"quoted\"",                  // at both
    "\"",                          // only one
    "\"\"",                        // only two
    "in \"the\" middle",
    "a = b",
    "=",
    "# not a comment",
    "#",
    "  blanks at both ends  ",
    "\ttabs\t",
    "Zürich ✈ Ωmega",
    "'single'",
    "back\\slash\\",
    "\" = # \"",
    "",
};

std::string shown(const std::string& text) { return fmt::format("[{}]", text); }

TEST(TextRoundTrip, ProfileAndSnapshotTextsComeBackAsWritten) {
    test::ScratchDir dir;
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(shown(text));
        UserProfile p;
        p.profile_name = text;
        p.last_livery = text;
        p.zephra_dir = text;
        ASSERT_TRUE(p.save(dir / "corvane.toml"));
        const UserProfile back = UserProfile::load(dir / "corvane.toml");
        EXPECT_EQ(shown(back.profile_name), shown(text));
        EXPECT_EQ(shown(back.last_livery), shown(text));
        EXPECT_EQ(shown(back.zephra_dir.string()), shown(text));
        EXPECT_EQ(back.file_record.unused_lines, 0u);

        Situation s;
        s.airport_icao = text;
        ASSERT_TRUE(s.save(dir / "corvane.sit"));
        const auto loaded = Situation::load(dir / "corvane.sit");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(shown(loaded->airport_icao), shown(text));
    }
}

TEST(TextRoundTrip, FilesOfTodaysFormReadAsBefore) {
    // As the writer has always written texts, between one pair of quotes,
    // and as hands write them: without quotes, or with a quote at one end.
    const UserProfile p = UserProfile::parse(
        "# Corvane User Profile\n[profile]\n"
        "profile_name = \"Default Pilot\"\n"
        "callsign = N42\"\n"
        "last_livery =  Club Blue \n"
        "last_airport = \"KPDX\n"
        "zephra_dir = \"/srv/zephra 10\"\n"
        "auto_hide_menubar = \"false\"\n"
        "quick_look_3 = \"1.000,2.000,3.000,4.0,5.0\"\n");
    EXPECT_EQ(p.profile_name, "Default Pilot");
    EXPECT_EQ(p.callsign, "N42");
    EXPECT_EQ(p.last_livery, "Club Blue");
    EXPECT_EQ(p.last_airport, "KPDX");
    EXPECT_EQ(p.zephra_dir, fs::path("/srv/zephra 10"));
    EXPECT_FALSE(p.auto_hide_menubar);
    EXPECT_EQ(p.quick_looks[3], (QuickLook{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(p.file_record.unused_lines, 0u);

    for (const char* line : {"airport_icao = \"KBFI\"\n", "airport_icao = KBFI\n", "airport_icao = KBFI\"\"\n"}) {
        const auto s = Situation::parse(line);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->airport_icao, "KBFI") << line;
    }
}

TEST(LinkedProfile, ASaveWritesThroughTheLinkAndKeepsIt) {
    // A profile kept among the user's dotfiles, linked from the root: by a
    // relative link, an absolute one, and a link to a link.
    struct Case {
        const char* what;
        std::vector<std::pair<fs::path, fs::path>> links;  // link (under the root) -> where it points
    };
    test::ScratchDir dir;
    const fs::path root = dir / "root";
    const fs::path kept = dir / "dotfiles" / "corvane.toml";
    const fs::path path = profile_path(root);
    const Case cases[] = {
        {"relative", {{path, "../../dotfiles/corvane.toml"}}},
        {"absolute", {{path, kept}}},
        {"chain", {{path, "hop.toml"}, {root / "corvane" / "hop.toml", kept}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::remove_all(kept.parent_path());
        // A line the profile cannot use: the first save keeps a copy.
        const std::string old = "callsign = \"OLD\"\nmy_note = 1\n";
        dir.write("dotfiles/corvane.toml", old);
        fs::create_directories(path.parent_path());
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);

        UserProfile p = UserProfile::load(path);
        ASSERT_EQ(p.callsign, "OLD");
        p.callsign = "NEW";
        ASSERT_TRUE(p.save(path));
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), to);
        }
        EXPECT_EQ(dir.read("dotfiles/corvane.toml"), p.to_text());
        EXPECT_EQ(UserProfile::load(path).callsign, "NEW");
        EXPECT_EQ(dir.read("root/corvane/corvane.toml.bak"), old);
        // Nothing else is left in either folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
    }

    // Links that lead round in a circle: the save fails and writes nothing.
    fs::remove_all(root);
    fs::create_directories(path.parent_path());
    fs::create_symlink("other.toml", path);
    fs::create_symlink("corvane.toml", root / "corvane" / "other.toml");
    UserProfile p;
    p.file_record.state = ProfileFileState::Missing;
    p.file_record.first_save_done = true;
    const auto saved = p.save(path);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().text.find("Too many levels of symbolic links"), std::string::npos) << saved.error().text;
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace corvane
