// The launcher's weather and mods sections: the presets, sliders that move
// nothing by being shown, and the scenery pack list written at once (byte
// for byte, never for an empty list, a failure said).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "corvane/config/scenery_packs.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_test_support.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Weather buttons and sliders are checked through the flight model's WeatherState, the pack
// switches through both app.scenery_packs and the list file under "Custom Scenery". Presets and
// switches act on the click itself, with no save step in between. Files and pack lists are set up
// before the first pass, and a pack's path serves as the label to click. Several tests check the
// opposite as well: that showing the launcher or clicking something else changes or writes
// nothing.
TEST(LauncherWeather, EachPresetSetsItsFourValuesAndNothingElse) {
    struct Case {
        const char* button;
        float precipitation, turbulence, visibility_m, wind_mps;
    };
    // The two zeros of "CAVOK" might pass on a fresh App by chance. Running it after "Storm" means
    // that 0.95 and 0.75 really have to be cleared.
    const Case cases[] = {
        {"CAVOK", 0.0f, 0.0f, 25000.0f, 2.5f},
        {"Scattered", 0.0f, 0.15f, 16000.0f, 6.0f},
        {"Rain / IMC", 0.6f, 0.35f, 3200.0f, 9.0f},
        {"Storm", 0.95f, 0.75f, 1600.0f, 15.0f},
    };
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    // A reference to the live weather: the loop writes to it before each click and reads the
    // preset's result from it afterwards.
    WeatherState& w = app.flight_model.weather;
    test::UiDriver ui(app);
    ui.passes(2);
    // Each from the state the one before left, "CAVOK" after "Storm" last.
    for (const Case& c : {cases[3], cases[0], cases[2], cases[1], cases[3], cases[0]}) {
        SCOPED_TRACE(c.button);
        // The hour and the wind direction are set anew in every round, to values that have to
        // survive the preset.
        w.time_of_day_hours = 9.75f;
        w.wind_from_deg = 123.0f;
        ui.click(c.button);
        EXPECT_FLOAT_EQ(w.precipitation, c.precipitation);
        EXPECT_FLOAT_EQ(w.turbulence, c.turbulence);
        EXPECT_FLOAT_EQ(w.visibility_m, c.visibility_m);
        EXPECT_FLOAT_EQ(w.wind_speed_mps, c.wind_mps);
        EXPECT_FLOAT_EQ(w.time_of_day_hours, 9.75f);
        EXPECT_FLOAT_EQ(w.wind_from_deg, 123.0f);
    }
}

// Values set elsewhere past the sliders' ends are shown as they are and
// kept until a slider is moved.
TEST(LauncherWeather, ShowingTheLauncherMovesNoValueOutsideTheSliders) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.flight_model.weather.time_of_day_hours = 22.0f;  // a night start chosen elsewhere
    app.flight_model.weather.wind_speed_mps = 31.0f;
    test::UiDriver ui(app);
    // A slider that clamped its value while being drawn would write it back without any input,
    // turning 22 into 21. Several idle passes have to leave both values alone.
    ui.passes(4);
    EXPECT_FLOAT_EQ(app.flight_model.weather.time_of_day_hours, 22.0f);
    EXPECT_FLOAT_EQ(app.flight_model.weather.wind_speed_mps, 31.0f);
    const UiProbeItem* hour = ui.probe().find("Local Time");
    const UiProbeItem* wind = ui.probe().find("Wind (m/s)");
    ASSERT_TRUE(hour && wind);
    // The text shows the real value too, not the slider's end of 21.
    EXPECT_EQ(hour->shown_value, "22.00 h");
    EXPECT_EQ(wind->shown_value, "31.00");

    // Where the click lands on the slider decides the new hour, so only the range of 5 to 21 is
    // checked. The wind slider wasn't touched and keeps its 31, though that is also past its end.
    ui.click("Local Time");
    EXPECT_GE(app.flight_model.weather.time_of_day_hours, 5.0f);
    EXPECT_LE(app.flight_model.weather.time_of_day_hours, 21.0f);
    EXPECT_FLOAT_EQ(app.flight_model.weather.wind_speed_mps, 31.0f);
}

// One pack on and one off, plus a note line that is no pack entry. The rewritten texts expected
// below hold the header and the pack lines only, so the note is gone after the first switch.
constexpr std::string_view kPackList =
    "I\n1000 Version\nSCENERY\n\n"
    "# a hand-written note\n"
    "SCENERY_PACK Custom Scenery/Alpha Field/\n"
    "SCENERY_PACK_DISABLED Custom Scenery/Beta Mesh/\n";

TEST(LauncherWeather, ASwitchedPackRewritesTheListAtOnceByteForByte) {
    test::ScratchDir dir;
    dir.write("Custom Scenery/scenery_packs.ini", kPackList);
    App app = test::launcher_test_app(dir.path);
    app.scenery_packs = read_scenery_packs(dir.path);
    test::UiDriver ui(app);
    ui.passes(2);

    // Switching Alpha off changes the keyword at the start of its line. The order of the packs and
    // Beta's line stay as they were.
    ui.click("Custom Scenery/Alpha Field/");
    EXPECT_EQ(dir.read("Custom Scenery/scenery_packs.ini"),
              "I\n1000 Version\nSCENERY\n\n"
              "SCENERY_PACK_DISABLED Custom Scenery/Alpha Field/\n"
              "SCENERY_PACK_DISABLED Custom Scenery/Beta Mesh/\n");
    // The file is read only after both clicks, so the second write has to carry the first one's
    // change as well.
    ui.click("Custom Scenery/Alpha Field/");
    ui.click("Custom Scenery/Beta Mesh/");
    EXPECT_EQ(dir.read("Custom Scenery/scenery_packs.ini"),
              "I\n1000 Version\nSCENERY\n\n"
              "SCENERY_PACK Custom Scenery/Alpha Field/\n"
              "SCENERY_PACK Custom Scenery/Beta Mesh/\n");
    // A write that succeeds says nothing; the status text is used here for failures.
    EXPECT_TRUE(app.status_text.empty());
}

TEST(LauncherWeather, AnEmptyPackListNeverWritesTheFile) {
    test::ScratchDir dir;
    // With the folder in place a write would succeed and leave the file behind, so a missing file
    // means that no write took place.
    dir.mkdir("Custom Scenery");
    App app = test::launcher_test_app(dir.path);
    test::UiDriver ui(app);
    ui.passes(4);
    // A click that has nothing to do with packs has to leave the file unwritten too, not just the
    // idle passes before it.
    ui.click("CAVOK");
    EXPECT_FALSE(fs::exists(dir / "Custom Scenery/scenery_packs.ini"));
}

TEST(LauncherWeather, AFailedPackListWriteSaysSoAndKeepsTheSwitch) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);  // no "Custom Scenery" folder
    app.scenery_packs = {SceneryPackEntry{"Custom Scenery/Alpha Field/", true}};
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Custom Scenery/Alpha Field/");
    EXPECT_TRUE(app.status_text.starts_with("Scenery pack list not saved: ")) << app.status_text;
    // The switch went from on to off and isn't taken back, so the list in memory is now ahead of
    // the disk.
    EXPECT_FALSE(app.scenery_packs[0].enabled);
}

}  // namespace
}  // namespace corvane
