// "Pilot Logbook" through the UI pass: the totals as the profile holds them,
// "Save Logbook to corvane.toml" (what it writes and says, a failed write),
// and profiles that arrive damaged: nothing crashes, the notice line says
// what the record could not take, the first save keeps the old file and an
// unreadable file is never replaced.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/config/user_profile.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "one_window_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

constexpr std::string_view kLogbookTitle = "Pilot Logbook";
constexpr const char* kSave = "Save Logbook to corvane.toml";

TEST(LogbookWindow, TheTotalsAsTheProfileHoldsThem) {
    struct Case {
        double flight_sec;
        std::uint32_t landings;
        float mach, altitude_ft;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0.0, 0, 0.0f, 0.0f,
         {"Pilot: Default Pilot (N172SP)", "Total Flight Time : 0.00 hrs (0 s)", "Total Landings    : 0",
          "Max Mach Reached  : M 0.00", "Max Altitude MSL  : 0 ft"}},
        {5400.0, 12, 0.456f, 12500.6f,
         {"Pilot: Default Pilot (N172SP)", "Total Flight Time : 1.50 hrs (5400 s)", "Total Landings    : 12",
          "Max Mach Reached  : M 0.46", "Max Altitude MSL  : 12501 ft"}},
        // Far past the hours a float total could count.
        {3.6e9, 4294967295u, 2.0f, 60000.0f,
         {"Pilot: Default Pilot (N172SP)", "Total Flight Time : 1000000.00 hrs (3600000000 s)",
          "Total Landings    : 4294967295", "Max Mach Reached  : M 2.00", "Max Altitude MSL  : 60000 ft"}},
    };
    for (const Case& c : cases) {
        App app = test::one_window_app(kLogbookTitle);
        app.profile.total_flight_sec = c.flight_sec;
        app.profile.total_landings = c.landings;
        app.profile.max_mach = c.mach;
        app.profile.max_altitude_ft = c.altitude_ft;
        test::UiDriver ui(app);
        ui.passes(2);
        EXPECT_EQ(ui.probe().texts(kLogbookTitle), c.lines);
        // The colons line up in the monospaced font.
        for (std::size_t i = 1; i < c.lines.size(); ++i) EXPECT_EQ(c.lines[i].find(':'), 18u) << c.lines[i];
    }
}

TEST(LogbookWindow, SaveWritesTheLogbookAndSaysSo) {
    test::ScratchDir dir;
    App app = test::one_window_app(kLogbookTitle, dir.path);
    app.profile.total_flight_sec = 5400.0;
    app.profile.total_landings = 3;
    app.profile.max_mach = 0.25f;
    app.profile.max_altitude_ft = 9500.0f;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click(kSave, kLogbookTitle);
    EXPECT_EQ(app.status_text, "Pilot Logbook saved to corvane.toml");
    const auto text = read_file_text(app.profile_path, kProfileFileMaxBytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\n[logbook]\ntotal_flight_sec = 5400.0\ntotal_landings = 3\nmax_mach = 0.25\n"
                         "max_altitude_ft = 9500\naircraft_flown = 0\n"),
              std::string::npos)
        << *text;
    EXPECT_EQ(text->rfind("# Corvane User Profile\n", 0), 0u);
    EXPECT_NE(text->find("\n[joystick]\n"), std::string::npos);  // the whole profile
}

TEST(LogbookWindow, AFailedSaveSaysSoAndTheTotalsStay) {
    test::ScratchDir dir;
    dir.write("corvane", "a file where the profile's folder should be");
    App app = test::one_window_app(kLogbookTitle, dir.path);
    app.profile.total_flight_sec = 60.0;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click(kSave, kLogbookTitle);
    EXPECT_TRUE(app.status_text.starts_with("Failed to save Pilot Logbook: ")) << app.status_text;
    EXPECT_EQ(app.profile.total_flight_sec, 60.0);
    EXPECT_EQ(dir.read("corvane"), "a file where the profile's folder should be");
}

TEST(LogbookWindow, DamagedProfilesLoseNothing) {
    struct Case {
        const char* name;
        std::string file;      // the profile's bytes at start-up
        bool notice;           // the window says lines were not used
        double flight_sec;     // the total the window shows
    };
    const std::string head = "# Corvane User Profile\n[logbook]\ntotal_landings = 4\n";
    const Case cases[] = {
        {"garbage lines", head + "@@@@\n=\n\x01\x02\x03 = \"\n[[[\ntotal_flight_sec = 30\n", true, 30.0},
        {"total nan", head + "total_flight_sec = nan\n", true, 0.0},
        {"total inf", head + "total_flight_sec = inf\nmax_mach = inf\n", true, 0.0},
        {"total -5", head + "total_flight_sec = -5\n", false, 0.0},
        {"total 1e39", head + "total_flight_sec = 1e39\nmax_altitude_ft = 1e39\n", true, 0.0},  // past any run
        {"not UTF-8", head + "profile_name = \"\xc3\x28\xff\"\ntotal_flight_sec = 90\n", true, 90.0},
        {"cut mid-line", head + "total_flight_sec = 120\nmax_alt", true, 120.0},
        {"empty", "", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        dir.write("corvane/corvane.toml", c.file);
        App app = test::one_window_app(kLogbookTitle, dir.path);
        app.profile = UserProfile::load(app.profile_path);
        test::UiDriver ui(app);
        ui.passes(2);
        EXPECT_EQ(app.profile.total_flight_sec, c.flight_sec);
        const std::vector<std::string> texts = ui.probe().texts(kLogbookTitle);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().find("the first save keeps the old file as corvane.toml.bak") != std::string::npos,
                  c.notice)
            << texts.back();

        ui.click(kSave, kLogbookTitle);
        EXPECT_EQ(app.status_text, "Pilot Logbook saved to corvane.toml");
        // A copy is kept of a file with lines the record could not take,
        // byte for byte; a file read whole is written back whole.
        const fs::path backup = dir.path / "corvane/corvane.toml.bak";
        EXPECT_EQ(fs::exists(backup), c.notice);
        if (c.notice) {
            EXPECT_EQ(dir.read("corvane/corvane.toml.bak"), c.file);
        }
        EXPECT_EQ(UserProfile::load(app.profile_path).total_landings, c.file.empty() ? 0u : 4u);
        ui.pass();
        if (c.notice) {
            EXPECT_NE(ui.probe().texts(kLogbookTitle).back().find("the old file is kept as corvane.toml.bak"),
                      std::string::npos);
        }

        // Later saves of the run keep that copy as it is.
        app.profile.total_landings = 9;
        ui.click(kSave, kLogbookTitle);
        EXPECT_EQ(fs::exists(backup), c.notice);
        if (c.notice) {
            EXPECT_EQ(dir.read("corvane/corvane.toml.bak"), c.file);
        }
    }
}

TEST(LogbookWindow, AnUnreadableProfileIsNeverReplaced) {
    test::ScratchDir dir;
    dir.write("corvane/corvane.toml/notes.txt", "mine");  // a folder that cannot be read as the file
    App app = test::one_window_app(kLogbookTitle, dir.path);
    app.profile = UserProfile::load(app.profile_path);
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_TRUE(ui.probe().texts(kLogbookTitle).back().starts_with("The profile could not be read at start-up ("));
    app.profile.total_flight_sec = 100.0;
    ui.click(kSave, kLogbookTitle);
    EXPECT_TRUE(app.status_text.starts_with(
        "Failed to save Pilot Logbook: the profile could not be read at start-up ("))
        << app.status_text;
    EXPECT_EQ(app.profile.total_flight_sec, 100.0);
    EXPECT_EQ(dir.read("corvane/corvane.toml/notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(dir.path / "corvane/corvane.toml.bak"));
}

}  // namespace
}  // namespace corvane
