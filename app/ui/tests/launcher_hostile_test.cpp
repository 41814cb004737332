// The launcher over bad and missing input, clean under the sanitizers: no
// aircraft, no livery, no runway or gate; icon pictures that are cut short,
// empty, too wide or a folder; profile and pack folders that can't be
// written.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/gpu/image.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_test_support.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Each test here gives the launcher one group of bad inputs in a scratch folder, clicks its
// buttons by label and reads the App's state back. The bad data is in place before the first UI
// pass, because drawing alone already has to cope with it. What goes wrong shows up as a status
// text or a missing picture, while the remaining state has to stay usable. The check below covers
// one part of that: a NaN or infinity in a single component is enough to fail it.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(LauncherHostile, NoAircraftNoLiveryNoRunwayNoGateEveryButtonStillWorks) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.liveries.clear();
    // The livery list was just emptied, so this index points past its end. The check on
    // last_livery further down expects the saved name to fall back to "Default".
    app.livery_index = 5;
    app.aircraft_index = 3;
    app.aircraft_filter = "   ";
    test::UiDriver ui(app);
    ui.passes(2);
    for (const char* button : {"Active RWY", "Cruise 5,000 ft", "Save Profile", "CAVOK"}) {
        SCOPED_TRACE(button);
        // Reopened in each round, so that a button which closes the launcher can't leave the next
        // one without a target. The two passes draw it again before the click.
        app.show_launcher = true;
        ui.passes(2);
        ui.click(button);
        EXPECT_TRUE(finite(app.flight_model.position));
        EXPECT_TRUE(finite(app.flight_model.velocity));
    }
    EXPECT_EQ(app.profile.last_livery, "Default");
    app.show_launcher = true;
    ui.passes(2);
    ui.click("##launcher_livery");
    ui.passes(2);  // an empty list opens and closes
    EXPECT_TRUE(app.aircraft_icon_textures.empty());
}

TEST(LauncherHostile, BrokenIconPicturesGiveCardsWithoutAPicture) {
    test::ScratchDir dir;
    // One row of 16385 pixels at 4 bytes each, 65540 bytes in all. It encodes as a proper PNG, so
    // its width is the only thing wrong with it.
    std::vector<std::uint8_t> wide(std::size_t{4} * 16385, 90);
    auto too_wide = encode_png(wide, 16385, 1);
    ASSERT_TRUE(too_wide.has_value());
    auto fine = encode_png(std::vector<std::uint8_t>(4 * 4, 200), 2, 2);
    ASSERT_TRUE(fine.has_value());
    const std::string fine_png(reinterpret_cast<const char*>(fine->data()), fine->size());

    App app = test::launcher_test_app(dir.path);
    // Puts the aircraft file in a folder of its own name: "cut" gives the card "cut (Broken)" and
    // the file cut/cut.acf. The icons written below have to lie beside that file and carry the
    // same name.
    const auto add = [&](const char* name) {
        app.aircraft_list.push_back({fmt::format("{} (Broken)", name), "Broken", dir.write(fmt::format("{0}/{0}.acf", name))});
    };
    add("cut");
    // The first half keeps a valid PNG start, so the fault only shows once the data runs out.
    dir.write("cut/cut_icon11.png", fine_png.substr(0, fine_png.size() / 2));
    add("empty");
    dir.write("empty/empty_icon11.png", "");
    add("wide");
    dir.write("wide/wide_icon11.png",
              std::string(reinterpret_cast<const char*>(too_wide->data()), too_wide->size()));
    add("folder");
    // The icon's path exists but is a directory, so a test for existence alone would accept it.
    dir.mkdir("folder/folder_icon.png");
    test::UiDriver ui(app);
    ui.passes(4);
    EXPECT_TRUE(app.aircraft_icon_textures.empty());
    EXPECT_TRUE(app.ui_textures.images.empty());
    EXPECT_NE(ui.probe().find("folder (Broken)"), nullptr);  // the card is there, without a picture
}

TEST(LauncherHostile, ProfileAndPackFoldersThatCantBeWrittenLeaveTheValuesInMemory) {
    test::ScratchDir dir;
    // Plain files take the names of both folders, so nothing can be created beneath them, whatever
    // rights the test runs with.
    dir.write("corvane", "not a folder");
    dir.write("Custom Scenery", "not a folder");
    App app = test::launcher_test_app(dir.path);
    app.scenery_packs = {SceneryPackEntry{"Custom Scenery/Alpha Field/", false}};
    app.flight_model.weather.time_of_day_hours = 18.5f;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Save Profile");
    EXPECT_TRUE(app.status_text.starts_with("Save Profile failed: ")) << app.status_text;
    EXPECT_FLOAT_EQ(app.profile.time_of_day_hours, 18.5f);
    ui.click("Custom Scenery/Alpha Field/");
    EXPECT_TRUE(app.status_text.starts_with("Scenery pack list not saved: ")) << app.status_text;
    // The click turned the pack from off to on, and the failed write doesn't turn it back.
    EXPECT_TRUE(app.scenery_packs[0].enabled);
    EXPECT_EQ(dir.read("corvane"), "not a folder");
    EXPECT_EQ(dir.read("Custom Scenery"), "not a folder");
}

}  // namespace
}  // namespace corvane
