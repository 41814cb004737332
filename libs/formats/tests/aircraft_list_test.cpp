/*
 * Checks how aircraft files below a root folder become a sorted list of entries with a label, a
 * folder and a path. The tests build small trees in a scratch folder, except the last, which reads
 * the demo tree. They then call list_aircraft on the root, or walk_aircraft_folder on one folder,
 * and compare the entries. list_aircraft returns a list of its own, while walk_aircraft_folder
 * adds to a vector the caller holds, so several walks add up until that vector is cleared.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// Keeps the list's order, so one comparison of labels checks both which entries were found and how
// they are sorted.
std::vector<std::string> labels_of(const std::vector<AircraftEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.label);
    return out;
}

}  // namespace

TEST(AircraftList, LabelsFoldersAndByteOrder) {
    test::ScratchDir dir;
    struct Case {
        const char* rel;  // under the root
        const char* label;
        const char* folder;
    };
    // The label is the file name without its extension, underscores turned to blanks, then the
    // first folder below the scanned one. "a/b/c/d/deep.acf" therefore gives "deep (a)". A file
    // lying directly in the scanned folder has no such folder, and its own file name, underscore
    // and extension included, takes that place.
    const std::vector<Case> cases = {
        {"Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf", "Cessna 172SP (General Aviation)",
         "General Aviation"},
        {"Extra Aircraft/Gliders/Sail/Wing/Sail_Plane.ACF", "Sail Plane (Gliders)", "Gliders"},
        {"Aircraft/Loose_One.acf", "Loose One (Loose_One.acf)", "Loose_One.acf"},
        {"Aircraft/a/b/c/d/deep.acf", "deep (a)", "a"},
        {"Aircraft/Zeta/zulu.Acf", "zulu (Zeta)", "Zeta"},
    };
    for (const auto& c : cases) dir.write(c.rel, "I\n1100 Version\n");
    // Not aircraft files.
    dir.write("Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf.bak");
    // To std::filesystem a leading dot starts the name and not an extension, so this file has the
    // stem ".acf" and no extension at all.
    dir.write("Aircraft/General Aviation/Cessna 172SP/.acf");
    dir.write("Aircraft/General Aviation/Cessna 172SP/notes.txt");
    // The name alone would match, so the entry must also be a file to be listed.
    dir.mkdir("Aircraft/Folders/looks_like.acf");

    const auto list = list_aircraft(dir.path);
    // Upper-case initials sort before every lower-case one.
    EXPECT_EQ(labels_of(list),
              (std::vector<std::string>{"Cessna 172SP (General Aviation)", "Loose One (Loose_One.acf)",
                                        "Sail Plane (Gliders)", "deep (a)", "zulu (Zeta)"}));
    for (const auto& c : cases) {
        auto it = std::find_if(list.begin(), list.end(), [&](const AircraftEntry& e) { return e.label == c.label; });
        // Stops the test here, since the lines below dereference `it`.
        ASSERT_NE(it, list.end()) << c.label;
        EXPECT_EQ(it->folder, c.folder);
        EXPECT_EQ(it->path, dir.path / c.rel);
    }
}

TEST(AircraftList, EqualLabelsKeepRootOrderAndMissingRootsAreEmpty) {
    test::ScratchDir dir;
    // Neither of the two aircraft folders exists yet, which gives an empty list and no error.
    EXPECT_TRUE(list_aircraft(dir.path).empty());
    // All three files get the label "Trainer (Trainers)", so the label cannot order them. "Extra
    // Aircraft" is written first yet expected last: creation order has no influence.
    dir.write("Extra Aircraft/Trainers/T/Trainer.acf");
    dir.write("Aircraft/Trainers/T/Trainer.acf");
    dir.write("Aircraft/Trainers/U/Trainer.acf");
    const auto list = list_aircraft(dir.path);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, dir.path / "Aircraft/Trainers/T/Trainer.acf");
    EXPECT_EQ(list[1].path, dir.path / "Aircraft/Trainers/U/Trainer.acf");
    EXPECT_EQ(list[2].path, dir.path / "Extra Aircraft/Trainers/T/Trainer.acf");
}

TEST(AircraftList, SymlinkedFoldersAreNotFollowed) {
    test::ScratchDir dir;
    dir.write("Aircraft/Jets/J/Jet.acf");
    dir.write("Elsewhere/Far/Far.acf");
    // Entering this link would lead back to "Aircraft" from inside it, and Jet.acf would turn up
    // again and again.
    fs::create_directory_symlink(dir.path / "Aircraft", dir.path / "Aircraft/Jets/loop");  // a loop
    fs::create_directory_symlink(dir.path / "Elsewhere", dir.path / "Aircraft/Linked");
    // Has the right extension but leads to a folder, so it is neither listed nor entered.
    fs::create_directory_symlink(dir.path / "Elsewhere/Far", dir.path / "Aircraft/Jets/Far.acf");
    // A link to a file does count, under the link's own name and place: "Alias (Jets)", not "Far".
    fs::create_symlink(dir.path / "Elsewhere/Far/Far.acf", dir.path / "Aircraft/Jets/Alias.acf");
    const auto list = list_aircraft(dir.path);
    EXPECT_EQ(labels_of(list), (std::vector<std::string>{"Alias (Jets)", "Jet (Jets)"}));
}

TEST(AircraftList, WalkOutsideTheScannedFolderSaysOther) {
    test::ScratchDir dir;
    dir.write("One/x/A.acf");
    dir.write("Two/B.acf");
    std::vector<AircraftEntry> out;
    // The second argument is the folder walked; the first is only the base from which the label's
    // folder is worked out. "One" does not lie below "Two", hence "Other".
    walk_aircraft_folder(dir.path / "Two", dir.path / "One", out);
    // The trailing slash on the base must make no difference: B.acf still counts as lying directly
    // in it.
    walk_aircraft_folder(dir.path / "Two/", dir.path / "Two", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].label, "A (Other)");
    EXPECT_EQ(out[1].label, "B (B.acf)");

    // Names that are not valid text: "Aircraft" for the name, "Other" for the folder.
    dir.write("Three/Bad\xff/X\xfe.acf");
    // The walk appends, so the two entries from above would otherwise spoil the count of one.
    out.clear();
    walk_aircraft_folder(dir.path / "Three", dir.path / "Three", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].label, "Aircraft (Other)");
    EXPECT_EQ(out[0].folder, "Other");
}

TEST(AircraftList, DemoTreeListsItsAircraft) {
    const fs::path demo = CORVANE_DEMO_DIR;
    const auto list = list_aircraft(demo);
    auto listed = [&](const fs::path& p) {
        return std::any_of(list.begin(), list.end(), [&](const AircraftEntry& e) { return e.path == p; });
    };
    const fs::path wren = demo / "Extra Aircraft/Corvane Designs/Corvane Wren/Corvane_Wren.acf";
    EXPECT_TRUE(listed(wren));
    const auto acf = load_acf(wren);
    ASSERT_TRUE(acf) << acf.error().message();
    EXPECT_EQ(acf->name, "Corvane Wren");
    EXPECT_EQ(acf->engine_count, 1u);
    // The expected mass is 1320 pounds in kilograms, about 598.7. The tolerance leaves room for
    // float rounding.
    EXPECT_NEAR(acf->max_mass_kg, 1320 * 0.45359236f, 1e-3);
    const fs::path trainer = demo / "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
    // The trainer is checked only where the demo tree has it. With it the list holds at least two
    // aircraft, the Wren being the other.
    if (fs::exists(trainer)) {
        EXPECT_TRUE(listed(trainer));
        EXPECT_GE(list.size(), 2u);
    }
}
