// The launcher's frame: "Save Profile" (what it writes, what it says, a
// failed write), START FLIGHT with and without the cold-and-dark option,
// the other footer buttons and the callsign field.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/config/user_profile.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_test_support.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Here the launcher's footer and callsign field are driven over a scratch folder, and the App in
// memory is compared with the profile on disk. Save Profile is the only one of these actions
// expected to write that file; quitting and editing the callsign have to leave it missing. START
// FLIGHT changes the App directly, while Quit only shows in the UiRequests that its click returns.
constexpr const char* kStartFlight = "  ▶  START FLIGHT  ";

TEST(Launcher, SaveProfileWritesAirportLiveryAndHourThenSaysSaved) {
    struct Case {
        std::size_t livery_index;
        const char* saved_livery;
    };
    // Index 1 picks the second of the two liveries. Index 7 is past the end of the list, and the
    // name saved is then "Default".
    for (const Case c : {Case{1, "Club Blue"}, Case{7, "Default"}}) {
        SCOPED_TRACE(c.saved_livery);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        app.scene.icao = "KBFI";
        app.liveries = {"Default", "Club Blue"};
        app.livery_index = c.livery_index;
        app.flight_model.weather.time_of_day_hours = 14.25f;
        // The weather's wind and the profile's wind differ, so the 7 read back below shows that
        // the profile's own value was kept and the weather's 12 was not copied over it.
        app.flight_model.weather.wind_speed_mps = 12.0f;
        app.profile.wind_speed_mps = 7.0f;
        app.profile.callsign = "CRV42";
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click("Save Profile");

        EXPECT_EQ(app.status_text, "Saved " + app.profile_path.string());
        // Loaded from disk again instead of looking at app.profile, so the checks cover what was
        // really written.
        const UserProfile saved = UserProfile::load(app.profile_path);
        EXPECT_EQ(saved.last_airport, "KBFI");
        EXPECT_EQ(saved.last_livery, c.saved_livery);
        EXPECT_FLOAT_EQ(saved.time_of_day_hours, 14.25f);
        EXPECT_EQ(saved.callsign, "CRV42");
        EXPECT_FLOAT_EQ(saved.wind_speed_mps, 7.0f);  // the launcher saves no wind
        EXPECT_TRUE(app.show_launcher);
    }
}

TEST(Launcher, AFailedProfileSaveSaysSoAndKeepsTheNewValues) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    // The profile's path runs through this name. As it is now a file, the folder can't be made and
    // the save has to fail.
    dir.write("corvane", "a file where the profile's folder should be");
    app.scene.icao = "KPAE";
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Save Profile");
    EXPECT_TRUE(app.status_text.starts_with("Save Profile failed: ")) << app.status_text;
    // The new airport stays in the profile although nothing reached the disk, so a later save can
    // still write it.
    EXPECT_EQ(app.profile.last_airport, "KPAE");
    EXPECT_FALSE(fs::exists(app.profile_path));
}

// The seven values are battery_on, generator_on, apu_running, engine_running, n1_avg_pct, throttle
// and mixture. The ready run goes through the same checks and expects all seven to be on or
// unchanged, which ties the zeroing to the option and not to the button.
TEST(Launcher, StartFlightClosesIntoTheCockpitAndColdAndDarkZeroesExactlySevenValues) {
    for (const bool cold : {false, true}) {
        SCOPED_TRACE(cold ? "cold and dark" : "ready");
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        app.cold_and_dark_start = cold;
        // A reference into the App, so the checks after the click see the changed model and not an
        // earlier copy.
        FlightModel& fm = app.flight_model;
        // The values set here are on or above zero, because a reset would go unnoticed on a value
        // that was already off or 0.
        fm.apu_running = true;
        fm.starter = true;
        fm.n1_avg_pct = 41.0f;
        fm.position = Vec3{12.0f, 1.5f, -40.0f};
        app.controls.throttle = 0.6f;
        app.controls.mixture = 0.9f;
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click(kStartFlight);

        EXPECT_FALSE(app.show_launcher);
        EXPECT_EQ(app.view_mode, ViewMode::Cockpit);
        EXPECT_EQ(fm.battery_on, !cold);
        EXPECT_EQ(fm.generator_on, !cold);
        EXPECT_EQ(fm.apu_running, !cold);
        EXPECT_EQ(fm.engine_running, !cold);
        EXPECT_FLOAT_EQ(fm.n1_avg_pct, cold ? 0.0f : 41.0f);
        EXPECT_FLOAT_EQ(app.controls.throttle, cold ? 0.0f : 0.6f);
        EXPECT_FLOAT_EQ(app.controls.mixture, cold ? 0.0f : 0.9f);
        // Everything else stays, the aircraft where it was.
        EXPECT_TRUE(fm.avionics_bus_on);
        // Stays on even in the cold start, since the starter isn't one of the seven.
        EXPECT_TRUE(fm.starter);
        // This is a separate value from fm.battery_on: the cold start turns that one off and
        // leaves the one in the controls on.
        EXPECT_TRUE(app.controls.battery);
        EXPECT_FLOAT_EQ(fm.position.x, 12.0f);
        EXPECT_FLOAT_EQ(fm.position.z, -40.0f);
        // No start is left waiting either, which fits the aircraft staying where it was.
        EXPECT_EQ(app.pending_start, PendingStart::None);
    }
}

TEST(Launcher, TheFooterOpensTheJoystickAndKeysWindowsAndQuitsWithoutSaving) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Joystick");
    ui.click("Keys (1:1 ZP)");
    EXPECT_TRUE(app.show_joystick);
    EXPECT_TRUE(app.show_key_reference);
    EXPECT_TRUE(app.show_launcher);  // the windows open over it (LauncherButtons)

    // Quitting is a request handed back by the click. The App lives on, so the file check can
    // follow.
    EXPECT_TRUE(ui.click("Quit").quit);
    EXPECT_FALSE(fs::exists(app.profile_path));
}

TEST(Launcher, TheCallsignFieldEditsTheProfileInMemoryOnly) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.profile.callsign = "N1";
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("##callsign");
    // The typed digits have to land behind the old text: "N1" and "23" give "N123". If the click
    // selected the old text, "23" alone would be left.
    ui.type("23");
    ui.passes(2);
    EXPECT_EQ(app.profile.callsign, "N123");
    EXPECT_FALSE(fs::exists(app.profile_path));
}

}  // namespace
}  // namespace corvane
