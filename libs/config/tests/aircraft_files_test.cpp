#include "corvane/config/aircraft_files.hpp"

#include <gtest/gtest.h>

#include "corvane/config/user_profile.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {


TEST(Liveries, NoFolderGivesDefaultOnly) {
    test::ScratchDir t;
    EXPECT_EQ(list_liveries(t.path), std::vector<std::string>{"Default"});
    EXPECT_EQ(list_liveries(t.path / "missing"), std::vector<std::string>{"Default"});
    t.write("liveries", "a file, not a folder");
    EXPECT_EQ(list_liveries(t.path), std::vector<std::string>{"Default"});
}

TEST(Liveries, FoldersInByteOrder) {
    test::ScratchDir t;
    const fs::path l = t.path / "liveries";
    for (const char* name : {".git", "Blue", "alpha", "Zulu", "10 Ten", "9 Nine"}) fs::create_directories(l / name);
    t.write("liveries/readme.txt", "not a livery");
    fs::create_directories(t.path / "elsewhere");
    fs::create_directory_symlink(t.path / "elsewhere", l / "Linked");
    fs::create_directories(l / std::string("Bad\xff"));  // not UTF-8
    const std::vector<std::string> want = {"Default", "10 Ten", "9 Nine", "Blue", "Linked", "Zulu", "alpha"};
    EXPECT_EQ(list_liveries(t.path), want);
}

// Every listed livery is stored by the profile as it is and found again at
// the next start; a name with a line break, which the profile's one line
// cannot hold, is not listed.
TEST(Liveries, EveryListedNameSurvivesTheProfile) {
    test::ScratchDir t;
    const fs::path l = t.path / "liveries";
    for (const char* name : {"Two\nLines", "Carriage\rReturn", "Ends\n", " \"Quoted\" = #1 ", "Plain"})
        fs::create_directories(l / name);
    const std::vector<std::string> listed = list_liveries(t.path);
    EXPECT_EQ(listed, (std::vector<std::string>{"Default", " \"Quoted\" = #1 ", "Plain"}));
    for (const std::string& name : listed) {
        UserProfile profile;
        profile.last_livery = name;
        EXPECT_EQ(UserProfile::parse(profile.to_text()).last_livery, name);
    }
}

TEST(Liveries, NameAtAnIndexOutsideTheListIsDefault) {
    const std::vector<std::string> liveries = {"Default", "Club Blue", "Trainer Red"};
    EXPECT_EQ(livery_name_at(liveries, 2), "Trainer Red");
    EXPECT_EQ(livery_name_at(liveries, 3), "Default");
    EXPECT_EQ(livery_name_at({}, 0), "Default");
}

TEST(AircraftIcon, NamedCandidatesFirst) {
    test::ScratchDir t;
    const fs::path acf = t.write("Trainer.acf");
    EXPECT_EQ(find_aircraft_icon(acf), std::nullopt);

    t.write("Trainer_icon.png", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Trainer_icon.png");
    t.write("Trainer_icon11_thumb.png", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Trainer_icon11_thumb.png");
    t.write("Trainer_icon11.png", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Trainer_icon11.png");
}

TEST(AircraftIcon, ListingStepMatchesAnyCase) {
    test::ScratchDir t;
    const fs::path acf = t.write("Trainer.acf");
    t.write("Preview_ICON.PNG", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Preview_ICON.PNG");

    // The named candidates keep the stem's own case: "trainer_icon11.png"
    // is not a candidate for "Trainer", but the listing finds it, in name order.
    test::ScratchDir u;
    const fs::path acf2 = u.path / "Trainer.acf";
    u.write("trainer_icon11.png", "png");
    u.write("b_icon.png", "png");
    u.write("icon.png", "png");  // no "_icon"
    EXPECT_EQ(find_aircraft_icon(acf2), u.path / "b_icon.png");
    // A folder of that name counts in the listing step as well (its kind is not tested).
    fs::create_directories(u.path / "a_icon.png");
    EXPECT_EQ(find_aircraft_icon(acf2), u.path / "a_icon.png");
}

TEST(AircraftIcon, MissingPartsGiveNone) {
    test::ScratchDir t;
    EXPECT_EQ(find_aircraft_icon(t.path / "nowhere" / "X.acf"), std::nullopt);
    EXPECT_EQ(find_aircraft_icon(fs::path()), std::nullopt);
    t.write(std::string("\xff_icon.png"), "png");
    EXPECT_EQ(find_aircraft_icon(t.path / std::string("\xff.acf")), std::nullopt);  // stem not UTF-8
}

}  // namespace
}  // namespace corvane
