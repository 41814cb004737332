#include "corvane/config/aircraft_files.hpp"

#include <gtest/gtest.h>

#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using test::TempDir;
using test::write_text;

TEST(Liveries, NoFolderGivesDefaultOnly) {
    TempDir t;
    EXPECT_EQ(list_liveries(t.path), std::vector<std::string>{"Default"});
    EXPECT_EQ(list_liveries(t.path / "missing"), std::vector<std::string>{"Default"});
    write_text(t.path / "liveries", "a file, not a folder");
    EXPECT_EQ(list_liveries(t.path), std::vector<std::string>{"Default"});
}

TEST(Liveries, FoldersInByteOrder) {
    TempDir t;
    const fs::path l = t.path / "liveries";
    for (const char* name : {".git", "Blue", "alpha", "Zulu", "10 Ten", "9 Nine"}) fs::create_directories(l / name);
    write_text(l / "readme.txt", "not a livery");
    fs::create_directories(t.path / "elsewhere");
    fs::create_directory_symlink(t.path / "elsewhere", l / "Linked");
    fs::create_directories(l / std::string("Bad\xff"));  // not UTF-8
    const std::vector<std::string> want = {"Default", "10 Ten", "9 Nine", "Blue", "Linked", "Zulu", "alpha"};
    EXPECT_EQ(list_liveries(t.path), want);
}

TEST(AircraftIcon, NamedCandidatesFirst) {
    TempDir t;
    const fs::path acf = t.path / "Trainer.acf";
    write_text(acf, "");
    EXPECT_EQ(find_aircraft_icon(acf), std::nullopt);

    write_text(t.path / "Trainer_icon.png", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Trainer_icon.png");
    write_text(t.path / "Trainer_icon11_thumb.png", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Trainer_icon11_thumb.png");
    write_text(t.path / "Trainer_icon11.png", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Trainer_icon11.png");
}

TEST(AircraftIcon, ListingStepMatchesAnyCase) {
    TempDir t;
    const fs::path acf = t.path / "Trainer.acf";
    write_text(acf, "");
    write_text(t.path / "Preview_ICON.PNG", "png");
    EXPECT_EQ(find_aircraft_icon(acf), t.path / "Preview_ICON.PNG");

    // The named candidates keep the stem's own case: "trainer_icon11.png"
    // is not a candidate for "Trainer", but the listing finds it, in name order.
    TempDir u;
    const fs::path acf2 = u.path / "Trainer.acf";
    write_text(u.path / "trainer_icon11.png", "png");
    write_text(u.path / "b_icon.png", "png");
    write_text(u.path / "icon.png", "png");  // no "_icon"
    EXPECT_EQ(find_aircraft_icon(acf2), u.path / "b_icon.png");
    // A folder of that name counts in the listing step as well (its kind is not tested).
    fs::create_directories(u.path / "a_icon.png");
    EXPECT_EQ(find_aircraft_icon(acf2), u.path / "a_icon.png");
}

TEST(AircraftIcon, MissingPartsGiveNone) {
    TempDir t;
    EXPECT_EQ(find_aircraft_icon(t.path / "nowhere" / "X.acf"), std::nullopt);
    EXPECT_EQ(find_aircraft_icon(fs::path()), std::nullopt);
    write_text(t.path / std::string("\xff_icon.png"), "png");
    EXPECT_EQ(find_aircraft_icon(t.path / std::string("\xff.acf")), std::nullopt);  // stem not UTF-8
}

}  // namespace
}  // namespace corvane
