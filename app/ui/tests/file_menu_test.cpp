// The File menu and its actions without a window: runway reset, replay,
// recorder export, situation snapshots (with the refused ones), launcher,
// quit.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/app/app.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/config/situation.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "corvane/ui/menus.hpp"
#include "launcher_test_support.hpp"
#include "ui_test_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

class FileMenu : public ::testing::Test {
protected:
    FileMenu() { app.profile_path = dir / "corvane/corvane.toml"; }

    // Opens File from the band and clicks `entry`.
    UiRequests choose(const char* entry) {
        ui.point_at(ImVec2(640.0f, 10.0f));
        ui.pass();
        ui.click("File");
        return ui.click(entry);
    }

    void write_sit(std::string_view text) {
        fs::create_directories(situation_path(app).parent_path());
        std::ofstream(situation_path(app), std::ios::binary) << text;
    }

    test::ScratchDir dir;
    App app = test::flying_ui_test_app();
    test::UiDriver ui{app};
};

// The same set-up, for the hostile files loaded through the menu.
class HostileFiles : public FileMenu {};

SceneRunway runway(Vec3 end_1, Vec3 end_2, float heading_rad) {
    SceneRunway r;
    r.end_1 = end_1;
    r.end_2 = end_2;
    r.heading_rad = heading_rad;
    return r;
}

TEST_F(FileMenu, ResetToRunway) {
    struct Case {
        const char* name;
        std::vector<SceneRunway> runways;
        float x, z, heading_rad;
    };
    const Case cases[] = {
        {"no runway", {}, 0.0f, 0.0f, 0.0f},
        {"zero length", {runway({30, 0, -40}, {30, 0, -40}, 1.0f)}, 30.0f, -40.0f, 1.0f},
        {"north", {runway({10, 0, 500}, {10, 0, -1500}, 0.0f)}, 10.0f, 465.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.scene.runways = c.runways;
        app.flight_model.position = Vec3{900, 300, 900};
        app.controls.throttle = 0.8f;
        app.controls.parking_brake = 0.0f;
        app.replay_mode = true;  // reset ends replay
        choose("Reset to Runway (R)");
        const FlightModel& fm = app.flight_model;
        EXPECT_NEAR(fm.position.x, c.x, 1e-3f);
        EXPECT_NEAR(fm.position.z, c.z, 1e-3f);
        EXPECT_TRUE(fm.on_ground);
        EXPECT_NEAR(fm.heading_deg, c.heading_rad * 57.29578f, 1e-2f);
        EXPECT_EQ(app.controls.throttle, 0.0f);
        EXPECT_EQ(app.controls.parking_brake, 0.5f);
        EXPECT_FALSE(app.replay_mode);
    }
}

TEST_F(FileMenu, ReplayToggleAndAnEmptyRecorderExport) {
    choose("Toggle Flight Replay (Shift+P)");
    EXPECT_TRUE(app.replay_mode);
    EXPECT_FALSE(app.replay_playing);
    EXPECT_EQ(app.replay_cursor, 0u);
    for (int i = 0; i < 5; ++i) app.flight_model.recorder.push(RecorderFrame{});
    app.replay_playing = true;
    toggle_replay(app);
    EXPECT_FALSE(app.replay_mode);
    EXPECT_FALSE(app.replay_playing);
    EXPECT_EQ(app.replay_cursor, 4u);

    app.flight_model.recorder = RecorderRing();
    choose("Export Flight Data Recorder (.fdr)");
    const fs::path path = dir / "corvane/corvane.fdr";
    EXPECT_EQ(app.status_text, "Exported 0 frames to " + path.string());
    auto text = read_file_text(path, 16 * kMiB);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find("DATA"), std::string::npos);
}

// The export's ACFT line and a profile save name the aircraft flown,
// relative to the installation root: the one started in (the profile's own
// last aircraft is not flown at start), then each one switched to; a switch
// that fails keeps it.
TEST(RecorderExport, TheAircraftLineNamesTheAircraftFlown) {
    constexpr const char* kBaron = "Aircraft/General Aviation/Baron B58/Baron_58.acf";
    constexpr const char* k737 = "Aircraft/Heavy Metal/B737-800X/b738.acf";
    constexpr const char* kTrainer = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
    test::ScratchDir dir;
    const fs::path root = test::copy_demo_tree(dir);
    UserProfile stored;
    stored.last_aircraft = "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf";
    ASSERT_TRUE(stored.save(profile_path(root)));
    App app = test::created_ui_test_app(root, false, {}, kBaron);
    ASSERT_EQ(app.aircraft_path, root / kBaron);

    struct Step {
        const char* switch_to;  // none: as started
        const char* flown;
    };
    const Step steps[] = {{nullptr, kBaron}, {k737, k737}, {"Aircraft/Nowhere/missing.acf", k737}, {kTrainer, kTrainer}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.flown);
        if (step.switch_to) switch_aircraft(app, root / step.switch_to);
        fly_live(app, 0.05f);
        export_flight_recorder(app);
        const auto text = read_file_text(recorder_export_path(app), 16 * kMiB);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(text->starts_with(fmt::format("A\n2\nACFT,{}\nCOMM,", step.flown))) << text->substr(0, 120);
        save_launcher_profile(app);
        EXPECT_EQ(UserProfile::load(profile_path(root)).last_aircraft, step.flown);
    }
}

TEST_F(FileMenu, SituationRoundTrip) {
    FlightModel& fm = app.flight_model;
    fm.position = Vec3{12.5f, 300.0f, -40.25f};
    fm.orientation = Quat{0.0f, 0.6f, 0.0f, 0.8f};
    fm.velocity = Vec3{1.0f, -2.0f, 55.0f};
    fm.fuel_kg = 77.0f;
    fm.weather.time_of_day_hours = 18.25f;
    fm.weather.wind_speed_mps = 7.0f;
    fm.weather.wind_from_deg = 270.0f;
    fm.on_ground = false;
    app.controls.gear_down = false;
    app.controls.flap_request = 0.5f;
    choose("Save Situation (.sit)");
    EXPECT_EQ(app.status_text, "Saved Situation to " + (dir / "corvane/corvane.sit").string());

    fm.position = Vec3{};
    fm.orientation = Quat{};
    fm.velocity = Vec3{};
    fm.fuel_kg = 1.0f;
    fm.weather = WeatherState{};
    app.controls.gear_down = true;
    app.controls.flap_request = 0.0f;
    choose("Load Situation (.sit)");
    EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
    EXPECT_FLOAT_EQ(fm.position.x, 12.5f);
    EXPECT_FLOAT_EQ(fm.position.y, 300.0f);
    EXPECT_FLOAT_EQ(fm.position.z, -40.25f);
    EXPECT_FLOAT_EQ(fm.orientation.y, 0.6f);
    EXPECT_FLOAT_EQ(fm.orientation.w, 0.8f);
    EXPECT_FLOAT_EQ(fm.velocity.z, 55.0f);
    EXPECT_FLOAT_EQ(fm.fuel_kg, 77.0f);
    EXPECT_FLOAT_EQ(fm.weather.time_of_day_hours, 18.25f);
    EXPECT_FLOAT_EQ(fm.weather.wind_speed_mps, 7.0f);
    EXPECT_FLOAT_EQ(fm.weather.wind_from_deg, 270.0f);
    EXPECT_FALSE(app.controls.gear_down);
    EXPECT_FLOAT_EQ(app.controls.flap_request, 0.5f);
}

// Every state the flight model flies in is saved and loaded again: high
// above the field, far out, fast, and at the model's own ends, where its
// step holds an aircraft pushed past them.
TEST_F(FileMenu, EveryStateTheModelFliesInIsSavedAndLoadedAgain) {
    struct Case {
        const char* name;
        Vec3 position, velocity;
    };
    const Case cases[] = {
        {"41,000 m", {0.0f, 41'000.0f, 0.0f}, {0.0f, 20.0f, -300.0f}},
        {"1,001 km out", {1'001'000.0f, 3'000.0f, -400'000.0f}, {0.0f, 0.0f, -200.0f}},
        {"1,600 m/s", {0.0f, 12'000.0f, 0.0f}, {1'600.0f, -1'600.0f, 1'600.0f}},
        {"past the model's ends", {3e7f, 5e7f, -2e7f}, {9'000.0f, 4'000.0f, -5'000.0f}},
    };
    FlightModel& fm = app.flight_model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_to_runway(app);
        fm.on_ground = false;
        fm.position = c.position;
        fm.velocity = c.velocity;
        fm.step(0.05f, app.controls, app.scene.field_elevation_m, app.datarefs);
        const Vec3 flown_at = fm.position, flown_mps = fm.velocity;
        ASSERT_FALSE(fm.on_ground);
        choose("Save Situation (.sit)");
        ASSERT_EQ(app.status_text, "Saved Situation to " + situation_path(app).string());

        reset_to_runway(app);
        choose("Load Situation (.sit)");
        ASSERT_EQ(app.status_text, "Loaded Situation (KSEA)");
        EXPECT_FALSE(fm.on_ground);
        // As written: three decimals, or the float's own step far out.
        const auto near = [](float loaded, float flown) {
            return std::fabs(loaded - flown) <= std::max(1e-3f, 1e-7f * std::fabs(flown));
        };
        EXPECT_TRUE(near(fm.position.x, flown_at.x) && near(fm.position.y, flown_at.y) &&
                    near(fm.position.z, flown_at.z))
            << fm.position.x << " " << fm.position.y << " " << fm.position.z;
        EXPECT_TRUE(near(fm.velocity.x, flown_mps.x) && near(fm.velocity.y, flown_mps.y) &&
                    near(fm.velocity.z, flown_mps.z))
            << fm.velocity.x << " " << fm.velocity.y << " " << fm.velocity.z;
    }
    // The last case was held at the model's ends, and loaded there.
    EXPECT_EQ(fm.position.x, FlightModel::kMaxPositionM);
    EXPECT_EQ(fm.position.y, FlightModel::kMaxPositionM);
    EXPECT_EQ(fm.position.z, -FlightModel::kMaxPositionM);
    EXPECT_NEAR(fm.velocity.x, FlightModel::kMaxSpeedMps, 1.0f);
}

TEST_F(FileMenu, AnOrientationOfLengthTwoLoadsAsItsUnitRotation) {
    write_sit("airport_icao = \"KSEA\"\npos_y = 500\nquat_x = 1\nquat_y = 1\nquat_z = 1\nquat_w = 1\n");
    load_situation(app);
    EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
    for (const float c : {app.flight_model.orientation.x, app.flight_model.orientation.y,
                          app.flight_model.orientation.z, app.flight_model.orientation.w})
        EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(FileMenu, RefusedSnapshotsChangeNothingButTheStatus) {
    struct Case {
        std::string text;
        const char* status;
    };
    app.sim_root = CORVANE_DEMO_DIR;  // read only: no move succeeds
    const Case cases[] = {
        // Of an airport the tree lacks: the move to it fails.
        {"airport_icao = \"ZZZZ\"\npos_x = 5\n", "Load .sit failed: airport 'ZZZZ' not found in apt.dat"},
        {"quat_x = 0\nquat_y = 0\nquat_z = 0\nquat_w = 0\n", "Load .sit failed: the orientation has length zero"},
        {"pos_y = 500\nquat_w = 0\nquat_x = 1e-30\n", nullptr},  // tiny, but a rotation
        {std::string("pos_x = 5\n\xff\xfe\n", 13), nullptr},  // not text: the reader's error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app.flight_model.position = Vec3{1, 2, 3};
        app.flight_model.orientation = Quat{0, 0, 0, 1};
        write_sit(c.text);
        load_situation(app);
        if (!c.status) {
            if (app.status_text.starts_with("Loaded")) {
                EXPECT_FLOAT_EQ(app.flight_model.orientation.x, 1.0f);  // the tiny one, made unit
                continue;
            }
            EXPECT_TRUE(app.status_text.starts_with("Load .sit failed: ")) << app.status_text;
        } else {
            EXPECT_EQ(app.status_text, c.status);
        }
        EXPECT_EQ(app.flight_model.position.x, 1.0f);
        EXPECT_EQ(app.flight_model.orientation.w, 1.0f);
    }
    // No file at all.
    fs::remove(situation_path(app));
    load_situation(app);
    EXPECT_TRUE(app.status_text.starts_with("Load .sit failed: ")) << app.status_text;
    // A pipe in its place: refused at once rather than waited on.
    ASSERT_EQ(::mkfifo(situation_path(app).c_str(), 0600), 0);
    load_situation(app);
    EXPECT_EQ(app.status_text, fmt::format("Load .sit failed: {}: not a regular file", situation_path(app).string()));
    EXPECT_EQ(app.flight_model.position.x, 1.0f);
}

TEST_F(FileMenu, NumbersThatDoNotParseKeepTheSnapshotDefaults) {
    write_sit("garbage = = =\n[x]\npos_x = lots\npos_z = 5\nvel_y = 1.5.2\n");
    load_situation(app);
    EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
    const FlightModel& fm = app.flight_model;
    EXPECT_EQ(fm.position.x, 0.0f);
    EXPECT_EQ(fm.position.z, 5.0f);
    EXPECT_EQ(fm.velocity.y, 0.0f);
    EXPECT_EQ(fm.orientation.w, 1.0f);
    EXPECT_EQ(fm.fuel_kg, Situation{}.fuel_kg);
}

// Finite but absurd values, or ones that are not finite, refuse the whole
// snapshot: the flight goes on as it was and the file stays as it is.
TEST_F(HostileFiles, SituationWithValuesNoAircraftHasChangesNothing) {
    const std::string text =
        "airport_icao = \"KSEA\"\npos_x = 5\npos_y = 3.4e38\nflaps = 3.4e38\ntime_of_day_hours = 1e30\n";
    write_sit(text);
    app.flight_model.position = Vec3{1, 2, 3};
    app.controls.flap_request = 0.25f;
    choose("Load Situation (.sit)");
    EXPECT_EQ(app.status_text, "Load .sit failed: line 3: pos_y 3.4e+38 is outside -1e+07..1e+07");
    EXPECT_EQ(app.flight_model.position.x, 1.0f);
    EXPECT_EQ(app.controls.flap_request, 0.25f);

    write_sit("pos_z = 5\nvel_y = 1e39\n");
    load_situation(app);
    EXPECT_EQ(app.status_text, "Load .sit failed: line 2: vel_y inf is outside -3000..3000");
    EXPECT_EQ(app.flight_model.position.z, 3.0f);
}

// A snapshot whose airport text is 3 MB (within the snapshot's size limit):
// refused, and the status that quotes it is cut to the display length, so
// one UI pass draws it (the HUD shows the status) without growing a draw
// list past the toolkit's limit.
TEST_F(HostileFiles, ASnapshotWithA3MbAirportNameIsRefusedAndDrawnCut) {
    const std::string name(3u << 20, 'x');
    const std::string text = "airport_icao = \"" + name + "\"\npos_x = 5\n";
    write_sit(text);
    app.sim_root = CORVANE_DEMO_DIR;  // read only: the move to that airport fails
    app.show_hud = true;
    app.flight_model.position = Vec3{1, 2, 3};
    choose("Load Situation (.sit)");
    EXPECT_TRUE(app.status_text.starts_with("Load .sit failed: airport 'XXXX")) << app.status_text.str().substr(0, 80);
    EXPECT_LE(app.status_text.size(), kDisplayTextMaxBytes);
    EXPECT_TRUE(app.status_text.str().ends_with(kCutMark));
    EXPECT_EQ(app.flight_model.position.x, 1.0f);
    EXPECT_EQ(fs::file_size(situation_path(app)), text.size());  // the file is left as it was

    ui.point_away();
    ui.pass();
    const UiProbeItem* shown = ui.probe().find_text(app.status_text);
    ASSERT_NE(shown, nullptr);
    for (const std::string& t : ui.probe().texts()) EXPECT_LE(t.size(), kDisplayTextMaxBytes);
}

// Paused on the demo's runway, an airborne snapshot (3,117 ft, 120 kt)
// loads into the air: the HUD says AIR and the cockpit's airspeed and
// altimeter show it before any step; a save made at once writes it in the
// air, and loading that file after a reset to the runway puts the aircraft
// back up there.
TEST(SituationWhilePaused, AnAirborneLoadStaysInTheAirAndIsSavedSo) {
    test::ScratchDir dir;
    App app = test::demo_ui_test_app();
    app.profile_path = dir / "corvane/corvane.toml";
    app.paused = true;
    app.show_hud = true;
    test::UiDriver ui(app);
    const auto choose = [&](const char* entry) {
        ui.point_at(ImVec2(640.0f, 10.0f));
        ui.pass();
        ui.click("File");
        ui.click(entry);
        ui.point_away();
        ui.passes(2);
    };
    const FlightModel& fm = app.flight_model;
    ASSERT_TRUE(fm.on_ground);

    const float field_m = app.scene.field_elevation_m;
    Situation s;
    s.airport_icao = app.scene.icao;
    s.pos_x = 200.0f;
    s.pos_y = 3117.0f * kMetresPerFoot - field_m;
    s.pos_z = 1500.0f;
    s.vel_z = -120.0f * kMpsPerKnot;
    s.fuel_kg = 60.0f;
    s.gear_down = true;
    s.on_ground = false;
    ASSERT_TRUE(s.save(situation_path(app)));

    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        choose("Load Situation (.sit)");
        ASSERT_EQ(app.status_text, "Loaded Situation (KSEA)");
        EXPECT_FALSE(fm.on_ground);
        EXPECT_FLOAT_EQ(fm.position.y, s.pos_y);
        const std::vector<std::string> drawn = ui.probe().texts();
        const auto hud_says = [&](std::string_view ground) {
            return std::count_if(drawn.begin(), drawn.end(), [&](const std::string& t) { return t.ends_with(ground); });
        };
        EXPECT_EQ(hud_says(" / AIR"), 1);
        EXPECT_EQ(hud_says(" / GND"), 0);
        EXPECT_GT(fm.ias_kt, 100.0f);
        EXPECT_FLOAT_EQ(app.datarefs.get("sim/cockpit2/gauges/indicators/airspeed_kts_pilot"), fm.ias_kt);
        EXPECT_NEAR(app.datarefs.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), 3117.0f, 0.5f);

        choose("Save Situation (.sit)");
        const auto saved = Situation::load(situation_path(app));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->on_ground, std::optional<bool>(false));
        EXPECT_FLOAT_EQ(saved->pos_y, s.pos_y);

        reset_to_runway(app);
        ASSERT_TRUE(fm.on_ground);
    }
}

TEST_F(FileMenu, LauncherLogbookAndQuit) {
    choose("Corvane Launcher");
    EXPECT_TRUE(app.show_launcher);
    EXPECT_EQ(app.view_mode, ViewMode::Orbit);
    app.view_mode = ViewMode::Cockpit;
    open_launcher(app);  // already open: the view still goes to orbit
    EXPECT_EQ(app.view_mode, ViewMode::Orbit);
    app.show_launcher = false;

    EXPECT_TRUE(choose("Quit (Esc)").quit);
}

}  // namespace
}  // namespace corvane
