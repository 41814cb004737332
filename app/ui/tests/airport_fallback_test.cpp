// An airport that is not found, at start-up or from the launcher: the status
// says so, the ICAO field and the panel keep showing the airport loaded, and
// saving the profile keeps the user's own last airport. A profile that can't
// be read, or whose lines the program could not all use, is said in the
// status at start-up; what the program saved itself is read back whole.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/config/aircraft_files.hpp"
#include "corvane/config/user_profile.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_test_support.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

App created_at(const fs::path& root, const std::string& airport) {
    Cli cli;
    cli.zephra_dir = root;
    cli.airport = airport;
    AppEnv env;
    env.udp.bind_address = "";  // no socket
    env.now = [] { return AppClock::time_point(std::chrono::seconds(1000)); };
    auto app = App::create(std::move(cli), std::move(env));
    EXPECT_TRUE(app) << app.error().text;
    return std::move(*app);
}

void save_profile_with_airport(const fs::path& root, const std::string& icao) {
    UserProfile p;
    p.last_airport = icao;
    ASSERT_TRUE(p.save(profile_path(root)));
}

TEST(AirportFallback, AnUnknownCodeOnTheCommandLineIsSaidAndTheProfileKeepsItsAirport) {
    test::ScratchDir dir;
    const fs::path root = test::copy_demo_tree(dir);
    save_profile_with_airport(root, "KPDX");

    App app = created_at(root, "QXZ9");
    EXPECT_EQ(app.scene.icao, "CRVN");
    EXPECT_TRUE(app.scene_is_fallback);
    EXPECT_TRUE(app.status_text.starts_with("Airport QXZ9 not found; using CRVN (Corvane Test Field) instead. "))
        << app.status_text;
    EXPECT_EQ(app.profile.last_airport, "KPDX");

    // Saving on the fallback field keeps the user's airport...
    save_launcher_profile(app);
    EXPECT_EQ(UserProfile::load(profile_path(root)).last_airport, "KPDX");
    // ... and a real airport reached later is saved as the last one.
    move_to_airport(app, "KBFI");
    ASSERT_EQ(app.scene.icao, "KBFI") << app.status_text;
    EXPECT_FALSE(app.scene_is_fallback);
    EXPECT_EQ(app.airport_icao, "KBFI");
    save_launcher_profile(app);
    EXPECT_EQ(UserProfile::load(profile_path(root)).last_airport, "KBFI");
}

// The demo tree with its Seattle airports only: its apt.dat cut before the
// first airport away from Seattle (KJFK), so the quick airports KJFK and
// LOWI are not in it.
fs::path seattle_only_tree(const test::ScratchDir& dir) {
    const fs::path root = test::copy_demo_tree(dir);
    const fs::path apt = root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
    std::string text = read_file_text(apt, 64 * kMiB).value();
    const std::size_t away = text.find("\n1 13 1 0 KJFK ");
    EXPECT_NE(away, std::string::npos);
    text.replace(away + 1, std::string::npos, "99\n");
    EXPECT_TRUE(write_file_atomic(apt, text));
    return root;
}

// The launcher's quick airports: one the data tree lacks leaves the field
// and the panel on the airport loaded; one it has moves both there.
TEST(AirportFallback, AQuickAirportTheTreeLacksLeavesFieldAndPanelOnTheLoadedAirport) {
    test::ScratchDir dir;
    App app = test::launcher_app(seattle_only_tree(dir));
    ASSERT_EQ(app.scene.icao, "KSEA");
    test::UiDriver ui(app);
    ui.passes(2);
    struct Case {
        const char* button;
        const char* loaded;  // the scene's and the field's ICAO afterwards
        bool fails;
    };
    const Case cases[] = {{"KJFK", "KSEA", true}, {"LOWI", "KSEA", true}, {"KSEA", "KSEA", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        app.status_text.clear();
        apply_ui_requests(app, ui.click(c.button));
        ui.pass();
        EXPECT_EQ(app.scene.icao, c.loaded);
        EXPECT_EQ(app.airport_icao, c.loaded);
        EXPECT_EQ(app.status_text.starts_with("Airport error: "), c.fails) << app.status_text;
        EXPECT_FALSE(ui.text_starting_with(std::string(c.loaded) + " — Corvane Seattle Intl (").empty())
            << "the panel names the airport loaded";
    }
}

// A profile that can't be read (a folder in its place), or one with lines
// it could not use (a name past its limit, a logbook total out of range),
// is said in the status at start-up, before what was loaded; one read whole
// is not.
TEST(AirportFallback, AProfileNotReadWholeIsSaidInTheStatusAtStartUp) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: a folder in the file's place
        const char* status_starts;
    };
    const Case cases[] = {
        {"unreadable", std::nullopt, "The profile could not be read at start-up ("},
        {"two unusable lines",
         "callsign = \"N1\"\nprofile_name = \"" + std::string(kProfileNameMaxBytes + 1, 'n') +
             "\"\nmax_altitude_ft = 5e6\n",
         "2 lines of corvane.toml could not be used; the first save keeps the old file as corvane.toml.bak. "
         "Loaded Corvane Trainer at KSEA"},
        {"read whole", "callsign = \"N1\"\n", "Loaded Corvane Trainer at KSEA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        const fs::path root = test::copy_demo_tree(dir);
        if (c.file) {
            fs::create_directories(profile_path(root).parent_path());
            std::ofstream(profile_path(root), std::ios::binary) << *c.file;
        } else {
            fs::create_directories(profile_path(root));
        }
        const App app = created_at(root, "KSEA");
        EXPECT_TRUE(app.status_text.starts_with(c.status_starts)) << app.status_text;
        EXPECT_NE(app.status_text.find("Loaded Corvane Trainer at KSEA (Corvane Seattle Intl)"), std::string::npos);
    }
}

// A livery folder with a 200-byte name (CJK in UTF-8) chosen in the
// launcher and saved with the profile is selected again at the next start,
// with nothing said about the profile. The user's own file held a line the
// program can't use: the first run keeps it as corvane.toml.bak, and the
// second run, which reads the file the first one wrote, leaves that copy be.
TEST(ProfileAtStartUp, ALongLiveryNameIsRestoredAndTheUsersCopyKept) {
    test::ScratchDir dir;
    const fs::path root = test::copy_demo_tree(dir);
    std::string livery;
    for (int i = 0; i < 66; ++i) livery += "\xe6\xa9\x9f";  // U+6A5F
    livery += "-2";
    ASSERT_EQ(livery.size(), 200u);
    fs::create_directories(root / "Aircraft/General Aviation/Cessna 172SP/liveries" / livery);
    const std::string original = "# mine\ncallsign = \"N1\"\nfavourite_runway = \"16L\"\n";
    fs::create_directories(profile_path(root).parent_path());
    std::ofstream(profile_path(root), std::ios::binary) << original;
    const fs::path backup = profile_backup_path(profile_path(root));

    App first = created_at(root, "KSEA");
    EXPECT_TRUE(first.status_text.starts_with("1 line of corvane.toml could not be used;")) << first.status_text;
    const auto listed = std::find(first.liveries.begin(), first.liveries.end(), livery);
    ASSERT_NE(listed, first.liveries.end());
    first.livery_index = static_cast<std::size_t>(listed - first.liveries.begin());
    save_launcher_profile(first);
    ASSERT_EQ(first.status_text, "Saved " + profile_path(root).string());
    EXPECT_EQ(read_file_text(backup, kMiB).value(), original);

    App second = created_at(root, "KSEA");
    EXPECT_TRUE(second.status_text.starts_with("Loaded Corvane Trainer at KSEA")) << second.status_text;
    EXPECT_EQ(second.profile.file_record.unused_lines, 0u);
    EXPECT_EQ(livery_name_at(second.liveries, second.livery_index), livery);
    EXPECT_EQ(second.profile.callsign, "N1");
    save_launcher_profile(second);
    ASSERT_EQ(second.status_text, "Saved " + profile_path(root).string());
    EXPECT_EQ(read_file_text(backup, kMiB).value(), original);
}

}  // namespace
}  // namespace corvane
