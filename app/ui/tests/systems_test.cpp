// "Systems: Autopilot / Weather / Nav" driven through the UI pass: VNAV
// along the route, the disconnect tone, "Track" on a navaid, METAR reports
// and presets, the sections of thrust-vectoring aircraft and gliders, the
// winch, and typed values that are not numbers.
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/fake_audio_output.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/radio_systems.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

App systems_app() { return test::show_only(test::demo_ui_test_app(), &App::show_systems); }

TEST(SystemsWindow, VnavWithoutARouteDoesNothing) {
    App app = systems_app();
    app.fms_route.clear();
    const float altitude_target = app.flight_model.ap_altitude_ft;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("VNAV");
    ui.pass();
    EXPECT_TRUE(app.flight_model.ap_vnav);
    EXPECT_EQ(app.flight_model.ap_altitude_ft, altitude_target);
    EXPECT_EQ(ui.text_starting_with("VNAV TGT"), "");
}

// Above the active waypoint VNAV descends: V/S is ticked and its slider
// shows in the frame of the click; below it (a climb) V/S stays as it was.
TEST(SystemsWindow, VnavDescentTicksVerticalSpeedInTheSameFrame) {
    struct Case {
        float height_m;
        bool descends;
    };
    for (const Case& c : {Case{2500.0f, true}, Case{10.0f, false}}) {
        SCOPED_TRACE(c.height_m);
        App app = systems_app();
        app.flight_model.position.y = c.height_m;
        app.flight_model.ap_vs_mode = false;
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click("VNAV");
        const FlightModel& fm = app.flight_model;
        EXPECT_EQ(fm.ap_vs_mode, c.descends);
        EXPECT_EQ(ui.probe().find("Target V/S fpm") != nullptr, c.descends);
        EXPECT_EQ(fm.ap_altitude_ft, app.fms_route.waypoints()[app.fms_route.active].altitude_ft);
        EXPECT_EQ(fm.vnav_target_alt_ft, fm.ap_altitude_ft);
        if (c.descends) {
            EXPECT_LT(fm.ap_vs_fpm, 0.0f);
        }
        EXPECT_NE(ui.text_starting_with(fmt::format("VNAV TGT {:.0f}ft | T/D ", fm.ap_altitude_ft)), "");
    }
}

TEST(SystemsWindow, MasterOffSoundsTheDisconnectToneOnceTrackNever) {
    test::FakeLog log;  // outlives the App's engine
    App app = systems_app();
    auto clock = std::make_shared<AudioEngine::Clock::time_point>();
    app.audio.emplace(AudioEngine::create_with(test::fake_output(log), false, [clock] { return *clock; }));
    app.flight_model.ap_master = true;
    test::UiDriver ui(app);
    ui.passes(2);
    const auto clicked = [&](const char* label) {
        *clock += std::chrono::seconds(2);  // past the tones' gap
        ui.click(label);
        return log.one_shots.size();
    };
    EXPECT_EQ(clicked("AP Master"), 1u);  // off
    EXPECT_FALSE(app.flight_model.ap_master);
    EXPECT_EQ(clicked("AP Master"), 1u);  // on
    EXPECT_EQ(clicked("AP Master"), 2u);  // off
    EXPECT_EQ(clicked("Track##0"), 2u);
    EXPECT_TRUE(app.flight_model.ap_master);
}

// A mode that steers only under the master, switched on while the master
// is off, says so in the status line; the autothrottle's modes work
// without the master and say nothing.
TEST(SystemsWindow, ModesThatNeedTheMasterSaySoWhenItIsOff) {
    struct Case {
        const char* label;
        bool FlightModel::*mode;
        bool needs_master;
    };
    const Case cases[] = {
        {"HDG", &FlightModel::ap_hdg_mode, true}, {"NAV", &FlightModel::ap_nav_mode, true},
        {"ALT", &FlightModel::ap_alt_mode, true}, {"V/S", &FlightModel::ap_vs_mode, true},
        {"VNAV", &FlightModel::ap_vnav, true},    {"A/T", &FlightModel::autothrottle, false},
        {"MACH", &FlightModel::at_mach_mode, false},
    };
    for (const Case& c : cases) {
        for (const bool master : {false, true}) {
            SCOPED_TRACE(fmt::format("{} with the master {}", c.label, master ? "on" : "off"));
            App app = systems_app();
            FlightModel& fm = app.flight_model;
            fm.ap_master = master;
            fm.*(c.mode) = false;
            test::UiDriver ui(app);
            ui.passes(2);
            app.status_text = "before";
            ui.click(c.label);
            EXPECT_TRUE(fm.*(c.mode));
            EXPECT_EQ(app.status_text, c.needs_master && !master ? kAutopilotMasterOff : "before");
        }
    }
}

TEST(SystemsWindow, TrackOnTheThirdOfNineNavaids) {
    App app = systems_app();
    app.navaids.clear();
    for (int i = 0; i < 9; ++i) {
        Navaid n;
        n.ident = fmt::format("N{}", i);
        n.kind = NavaidKind::Vor;
        n.frequency = 112.0f + 0.1f * static_cast<float>(i);
        n.distance_nm = 2.0f * static_cast<float>(i + 1);
        n.bearing_deg = 10.0f * static_cast<float>(i);
        app.navaids.push_back(n);
    }
    app.flight_model.ap_hdg_mode = false;
    app.flight_model.ap_master = false;
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.text_starting_with("Nearby Navaids (9)"), "");
    int track_buttons = 0;
    for (const UiProbeItem& item : ui.probe().items()) track_buttons += item.label == "Track" ? 1 : 0;
    EXPECT_EQ(track_buttons, 6);
    EXPECT_NE(ui.text_starting_with("N2"), "");
    EXPECT_NE(ui.text_starting_with("112.20"), "");
    EXPECT_NE(ui.text_starting_with(" 6.0nm 020°"), "");

    ui.click("Track##2");
    const FlightModel& fm = app.flight_model;
    EXPECT_EQ(fm.desired_track_deg, 20.0f);
    EXPECT_EQ(fm.ap_heading_deg, 20.0f);
    EXPECT_TRUE(fm.ap_nav_mode);
    EXPECT_TRUE(fm.ap_master);
    EXPECT_FALSE(fm.ap_hdg_mode);
    EXPECT_EQ(app.status_text, "AP NAV tracking N2 (112.20 MHz, 020°)");
}

TEST(SystemsWindow, MetarApplyAndPresets) {
    App app = systems_app();
    test::UiDriver ui(app);
    ui.passes(2);
    WeatherState& weather = app.flight_model.weather;

    // The typed report: its summary in the status line.
    ui.click("Apply");
    EXPECT_TRUE(app.status_text.starts_with("METAR applied: wind 210°/14kt")) << app.status_text;
    EXPECT_EQ(weather.wind_from_deg, 210.0f);

    // A preset replaces the field and applies it; the status stays.
    app.status_text = "before";
    ui.click("KSEA Clear");
    EXPECT_EQ(app.metar_text, "KSEA 021200Z 18006KT 10SM CAVOK");
    EXPECT_EQ(weather.wind_from_deg, 180.0f);
    EXPECT_EQ(app.status_text, "before");
    for (const MetarPreset& preset : kMetarPresets) {
        ui.click(preset.label);
        EXPECT_EQ(app.metar_text, preset.report);
    }

    // Reports that change nothing: the error text, the weather as it was.
    std::string garbage(64 * 1024, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(0x80 + (i * 37) % 0x80);
    struct Case {
        std::string report;
        const char* error;
    };
    for (const Case& c : {Case{"", "Empty METAR string"}, Case{garbage, "No valid METAR weather tokens recognized"},
                          Case{"\xff\xfe 21\xc3\x28KT", "No valid METAR weather tokens recognized"}}) {
        SCOPED_TRACE(c.error);
        const WeatherState before = weather;
        app.metar_text = c.report;
        ui.pass();
        ui.click("Apply");
        EXPECT_EQ(app.status_text, c.error);
        EXPECT_EQ(weather.wind_speed_mps, before.wind_speed_mps);
        EXPECT_EQ(weather.wind_from_deg, before.wind_from_deg);
        EXPECT_EQ(weather.visibility_m, before.visibility_m);
        EXPECT_EQ(weather.precipitation, before.precipitation);
    }
}

// A METAR's 90 kt wind is past the "Wind m/s" slider's 25: the slider shows
// the wind the aircraft flies in, frame after frame, until the pilot moves
// it, which sets a wind inside its range.
TEST(SystemsWindow, AMetarWindPastTheSliderIsShownAndKeptUntilMoved) {
    App app = systems_app();
    app.metar_text = "KSEA 021253Z 21090KT 10SM";
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Apply");
    const float wind_mps = app.flight_model.weather.wind_speed_mps;
    EXPECT_EQ(wind_mps, WeatherState::kMaxWindMps);
    ui.passes(3);
    EXPECT_EQ(app.flight_model.weather.wind_speed_mps, wind_mps);
    const UiProbeItem* slider = ui.probe().find("Wind m/s");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->shown_value, fmt::format("{:.1f}", wind_mps));

    ui.click("Wind m/s");
    EXPECT_GE(app.flight_model.weather.wind_speed_mps, 0.0f);
    EXPECT_LE(app.flight_model.weather.wind_speed_mps, 25.0f);
    slider = ui.probe().find("Wind m/s");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->shown_value, fmt::format("{:.1f}", app.flight_model.weather.wind_speed_mps));
}

TEST(SystemsWindow, NozzleAndWinchSectionsOnlyForTheirAircraft) {
    struct Case {
        bool vectored, glider;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(fmt::format("vectored {} glider {}", c.vectored, c.glider));
        App app = systems_app();
        app.flight_model.vectored_thrust = c.vectored;
        app.flight_model.unpowered = c.glider;
        test::UiDriver ui(app);
        ui.passes(2);
        EXPECT_EQ(ui.probe().find("Nozzle Tilt (0..90°)") != nullptr, c.vectored);
        EXPECT_EQ(ui.probe().find("Winch Launch (300m)") != nullptr, c.glider);
        EXPECT_EQ(ui.text_starting_with("VTOL Thrust Vectoring") != "", c.vectored);
    }
}

// The launch shows on the variometer from the next frame on.
TEST(SystemsWindow, WinchLaunch) {
    App app = systems_app();
    app.flight_model.unpowered = true;
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.text_starting_with("Vario: +0.0 m/s"), "");
    ui.click("Winch Launch (300m)");
    EXPECT_EQ(app.status_text, "Glider winch launch to 300m AGL!");
    EXPECT_EQ(app.flight_model.position.y, app.flight_model.ground_height + 300.0f);
    EXPECT_FALSE(app.flight_model.on_ground);
    EXPECT_EQ(app.controls.parking_brake, 0.0f);
    EXPECT_NE(ui.text_starting_with("Vario: +0.0 m/s"), "");
    // Released gliding: the variometer shows the glide's sink from the next
    // frame on.
    const float sink_mps = app.flight_model.vs_mps;
    EXPECT_LT(sink_mps, 0.0f);
    ui.pass();
    EXPECT_NE(ui.text_starting_with(fmt::format("Vario: {:+.1f} m/s", sink_mps)), "");
}

TEST(SystemsWindow, TypedValuesThatAreNotNumbersOrOutOfRange) {
    App app = systems_app();
    app.navaids.clear();
    FlightModel& fm = app.flight_model;
    fm.at_mach_mode = false;
    fm.ap_vs_mode = true;
    fm.vectored_thrust = true;
    fm.unpowered = true;
    // Each field also takes a plain number in its range (the typing works).
    struct Field {
        const char* label;
        float* value;
        float lo, hi;
        float valid;
    };
    WeatherState& w = fm.weather;
    const std::vector<Field> fields{
        {"Target HDG°", &fm.ap_heading_deg, 0.0f, 360.0f, 275.0f},
        {"Target ALT ft", &fm.ap_altitude_ft, 500.0f, 14000.0f, 4500.0f},
        {"A/T IAS kt", &fm.ap_ias_kt, 65.0f, 340.0f, 120.0f},
        {"Target V/S fpm", &fm.ap_vs_fpm, -2500.0f, 3000.0f, -700.0f},
        {"Time (hr)", &w.time_of_day_hours, 5.0f, 20.0f, 18.5f},
        {"Wind m/s", &w.wind_speed_mps, 0.0f, 25.0f, 7.5f},
        {"Wind From°", &w.wind_from_deg, 0.0f, 360.0f, 90.0f},
        {"Rain / Snow", &w.precipitation, 0.0f, 1.0f, 0.25f},
        {"Turbulence", &w.turbulence, 0.0f, 1.0f, 0.75f},
        {"Microburst / Shear", &w.windshear_intensity, 0.0f, 1.0f, 0.5f},
        {"Visibility (m)", &w.visibility_m, 400.0f, 35000.0f, 8000.0f},
        {"Thermals (m/s)", &w.thermal_strength, 0.0f, 6.0f, 2.5f},
        {"Nozzle Tilt (0..90°)", &app.controls.thrust_vector, 0.0f, 1.0f, 0.5f},
    };
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.text_starting_with("Nearby Navaids (0)"), "");
    for (const Field& f : fields) {
        for (const char* typed : {"nan", "inf", "-inf", "1e39", "-5", "abc", "99999"}) {
            SCOPED_TRACE(fmt::format("{} <- {}", f.label, typed));
            ui.type_into(f.label, typed);
            EXPECT_TRUE(std::isfinite(*f.value));
            EXPECT_GE(*f.value, f.lo);
            EXPECT_LE(*f.value, f.hi);
        }
        ui.type_into(f.label, fmt::format("{}", f.valid));
        EXPECT_EQ(*f.value, f.valid) << f.label;
    }
    // The Mach slider in place of the speed.
    fm.at_mach_mode = true;
    ui.pass();
    for (const char* typed : {"nan", "1e39", "-5"}) {
        ui.type_into("Target Mach", typed);
        EXPECT_TRUE(fm.ap_mach >= 0.40f && fm.ap_mach <= 0.92f) << typed << " gave " << fm.ap_mach;
    }
}

}  // namespace
}  // namespace corvane
