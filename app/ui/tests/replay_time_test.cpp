// The flight's time in the recorder, the replay bar and the recorder export,
// whatever the frame rate; and replay showing one recorded frame on every
// display at once.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/data_series.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/config/fdr_export.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/replay_bar.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// The seconds in the scrubber's label "Frame / N (S.Ss)".
double label_seconds(const std::string& label) {
    const auto open = label.rfind('(');
    return std::strtod(label.c_str() + open + 1, nullptr);
}

// The time column of the export's last DATA line.
double last_exported_time(const std::vector<FdrRow>& rows) {
    const std::string text = format_fdr("Trainer", rows);
    const auto line = text.rfind("DATA,", text.size() - 2);
    return std::strtod(text.c_str() + line + 5, nullptr);
}

// 30 simulated seconds recorded at 2, 20 and 60 frames a second: the bar's
// seconds and the export's last time are 30 within one frame, the export's
// first time 0.
TEST(RecorderTime, BarAndExportCountSimulatedSeconds) {
    for (const int rate : {2, 20, 60}) {
        SCOPED_TRACE(rate);
        const double frame_s = 1.0 / rate;
        RecorderRing recorder;
        for (int k = 1; k <= 30 * rate; ++k) {
            RecorderFrame f;
            f.time_s = 500.0 + k * frame_s;  // the model's clock started long before
            recorder.push(f);
        }
        const auto scrubber = replay_scrubber(recorder);
        ASSERT_TRUE(scrubber.has_value());
        EXPECT_EQ(scrubber->last, static_cast<std::size_t>(30 * rate - 1));
        EXPECT_NEAR(label_seconds(scrubber->label), 30.0, frame_s + 0.05);
        const std::vector<FdrRow> rows = flight_track_series(recorder, 0.0f);
        ASSERT_EQ(rows.size(), recorder.size());
        EXPECT_EQ(rows.front().time_s, 0.0f);
        EXPECT_NEAR(rows.back().time_s, 30.0, frame_s);
        EXPECT_NEAR(last_exported_time(rows), 30.0, frame_s + 0.005);
        // Each row a frame's time later than the one before.
        EXPECT_NEAR(rows[1].time_s - rows[0].time_s, frame_s, 1e-4);
    }
}

// The recorder keeps the newest 60 simulated seconds at any rate: fewer
// frames at 20 a second, more than 3600 at 144.
TEST(RecorderTime, OneSixtySecondWindow) {
    for (const int rate : {20, 60, 144}) {
        SCOPED_TRACE(rate);
        RecorderRing recorder;
        for (int k = 0; k < 90 * rate; ++k) {
            RecorderFrame f;
            f.time_s = static_cast<double>(k) / rate;
            f.ias_kt = static_cast<float>(k);
            recorder.push(f);
        }
        EXPECT_EQ(recorder.size(), static_cast<std::size_t>(60 * rate));
        EXPECT_LT(recorder.span_s(), 60.0);
        EXPECT_GE(recorder.span_s(), 60.0 - 1.0 / rate - 1e-9);
        EXPECT_EQ(recorder.back().ias_kt, static_cast<float>(90 * rate - 1));
        EXPECT_LT(flight_track_series(recorder, 0.0f).back().time_s, 60.0f);
    }
}

// The flight model's steps stamp their frames with its simulated time, so a
// flight at 20 steps a second spans its 60 s in 1200 frames.
TEST(RecorderTime, StepsStampTheModelsTime) {
    App app = test::demo_ui_test_app();
    FlightModel& fm = app.flight_model;
    for (int i = 0; i < 90 * 20; ++i) fm.step(0.05f, app.controls, app.scene.field_elevation_m, app.datarefs);
    EXPECT_EQ(fm.recorder.back().time_s, fm.sim_time);
    EXPECT_NEAR(fm.recorder.span_s(), 60.0, 0.051);
    EXPECT_NEAR(static_cast<double>(fm.recorder.size()), 1200.0, 1.0);
}

// Playing follows the recorded time (one frame at least per frame), and the
// replay clock is the shown frame's seconds after the oldest.
TEST(RecorderTime, PlaybackFollowsRecordedTime) {
    App app = test::demo_ui_test_app();
    for (int k = 0; k < 600; ++k) {  // 10 s at 60 frames a second
        RecorderFrame f = app.flight_model.recorder_frame(0.0f, 0.0f);
        f.time_s = 200.0 + k / 60.0;
        app.flight_model.recorder.push(f);
    }
    app.replay_mode = app.replay_playing = true;
    app.replay_cursor = 0;
    ASSERT_TRUE(replay_recorded_frame(app, 0.05f));  // a frame of 20 a second: three recorded frames on
    EXPECT_EQ(app.replay_cursor, 3u);
    EXPECT_NEAR(app.replay_time_s, 0.05f, 1e-4f);
    ASSERT_TRUE(replay_recorded_frame(app, 0.001f));  // a very short frame: still one on
    EXPECT_EQ(app.replay_cursor, 4u);
    app.replay_cursor = 598;
    ASSERT_TRUE(replay_recorded_frame(app, 0.05f));  // to the newest
    EXPECT_EQ(app.replay_cursor, 599u);
    EXPECT_TRUE(app.replay_playing);
    ASSERT_TRUE(replay_recorded_frame(app, 0.05f));  // stops there
    EXPECT_FALSE(app.replay_playing);
    EXPECT_NEAR(app.replay_time_s, 599.0f / 60.0f, 1e-3f);
}

// While replaying, the transport's clock is the shown frame's: its buttons
// take the replay to the recorded frame at the clock's time.
TEST(RecorderTime, TheTransportSeeksByRecordedTime) {
    App app = test::flying_ui_test_app();
    test::hide_all_ui(app);
    for (int k = 0; k < 1200; ++k) {  // 60 s at 20 frames a second
        RecorderFrame f;
        f.time_s = 30.0 + k * 0.05;
        f.ias_kt = static_cast<float>(k);
        app.flight_model.recorder.push(f);
    }
    app.replay_mode = app.show_replay_bar = true;
    app.replay_cursor = 1199;
    ASSERT_TRUE(replay_recorded_frame(app, 0.05f));
    EXPECT_NEAR(app.replay_time_s, 59.95f, 1e-3f);
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(2);
    ui.click("<<");
    // 5 s back: 100 frames at 20 a second (the clock is a 32-bit float).
    EXPECT_NEAR(static_cast<double>(app.replay_cursor), 1099.0, 1.0);
    const std::size_t sought = app.replay_cursor;
    ASSERT_TRUE(replay_recorded_frame(app, 0.05f));
    EXPECT_EQ(app.flight_model.ias_kt, static_cast<float>(sought));
    ui.click("|<");
    EXPECT_EQ(app.replay_cursor, 0u);
}

// Replay at a recorded frame: the HUD, the gauge row, the data rows, the
// flight strip, the menu bar and the panel's datarefs all show that frame's
// speed, altitude, levers and ground, none the live flight's.
TEST(ReplayDisplays, EveryDisplayShowsTheRecordedFrame) {
    App app = test::demo_ui_test_app();
    app.profile.auto_hide_menubar = false;  // the menu bar shows
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = app.show_hud = true;
    const float field_m = app.scene.field_elevation_m;
    FlightModel& fm = app.flight_model;

    // Two recorded frames: standing on the runway, and climbing out.
    RecorderFrame runway = fm.recorder_frame(0.0f, 0.25f);
    runway.time_s = 10.0;
    runway.ias_kt = 0.0f;
    runway.velocity = {};
    runway.vs_fpm = 0.0f;
    runway.on_ground = true;
    RecorderFrame climb = runway;
    climb.time_s = 40.0;
    climb.ias_kt = 95.0f;
    climb.velocity = Vec3{0.0f, 2.5f, -48.9f};
    climb.position.y = 1500.0f * kMetresPerFoot;
    climb.mach = 0.15f;  // through the air, with the wind of its time
    climb.ground_height = 0.0f;
    climb.vs_fpm = 500.0f;
    climb.throttle = 0.8f;
    climb.flap_ratio = 0.5f;
    climb.on_ground = false;
    fm.recorder.push(runway);
    fm.recorder.push(climb);

    // The live flight is elsewhere: fast, high, full throttle, airborne.
    const auto fly_live_elsewhere = [&] {
        fm.ias_kt = 73.0f;
        fm.velocity = Vec3{0.0f, 0.0f, -37.6f};
        fm.position.y = 300.0f;
        fm.on_ground = false;
        app.controls.throttle = 0.99f;
    };

    test::UiDriver ui(app);
    for (std::size_t i = 0; i < 2; ++i) {
        const RecorderFrame& f = fm.recorder[i];
        SCOPED_TRACE(f.ias_kt);
        fly_live_elsewhere();
        const double sim_time = fm.sim_time;
        app.replay_mode = true;
        app.replay_playing = false;
        app.replay_cursor = i;
        ASSERT_TRUE(replay_recorded_frame(app, 0.02f));
        ui.point_away();
        ui.passes(2);

        const float alt_ft = (f.position.y + field_m) * kFeetPerMetre;
        const float agl_ft = std::max(f.position.y - f.ground_height, 0.0f) * kFeetPerMetre;
        const float tas_kt = true_airspeed_mps(f.mach, isa_atmosphere(alt_ft * kMetresPerFoot)) * kKnotsPerMps;
        const std::vector<std::string> drawn = ui.probe().texts();
        const auto shows = [&](const std::string& text) {
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                    [&](const std::string& t) { return t.find(text) != std::string::npos; }))
                << "no text holds \"" << text << "\"";
        };
        // HUD.
        shows(fmt::format("{:6.1f} kt", f.ias_kt));
        shows(fmt::format("{:6.0f} ft / {:5.0f} ft", alt_ft, agl_ft));
        shows(fmt::format("RPM ({:3.0f}%)", f.throttle * 100.0f));
        shows(fmt::format("{:3.0f}% / ", f.flap_ratio * 100.0f));
        shows(f.on_ground ? " / GND" : " / AIR");
        // Gauge row.
        shows(fmt::format("{:.0f} kt", f.ias_kt));
        shows(fmt::format("{:.0f} ft", alt_ft));
        // Data rows.
        shows(fmt::format("Vind   {:6.1f} kias", f.ias_kt));
        shows(fmt::format("Vtrue  {:6.1f} ktas", tas_kt));
        shows(fmt::format("altmsl {:6.0f} ft", alt_ft));
        // Flight strip.
        shows(fmt::format("IAS {:3.0f}kt  |  ALT {:5.0f}ft", f.ias_kt, alt_ft));
        shows(fmt::format("THR {:3.0f}%", f.throttle * 100.0f));
        // Menu bar: the airspeed, or the speed over the ground when stopped.
        const float menu_kt = f.ias_kt > 0.5f ? f.ias_kt : length(f.velocity) * kKnotsPerMps;
        shows(fmt::format("{} | {:.0f} kt | {:.0f} ft", app.scene.icao, menu_kt, alt_ft));
        // The panel reads the store.
        EXPECT_EQ(app.datarefs.get("sim/flightmodel/position/indicated_airspeed"), f.ias_kt);
        EXPECT_EQ(app.datarefs.get("sim/cockpit2/engine/actuators/throttle_ratio[0]"), f.throttle);
        EXPECT_EQ(app.datarefs.get("sim/flightmodel/position/theta"), f.pitch_deg);

        // Nothing flew: the model's clock and the recorder are as they were.
        EXPECT_EQ(fm.sim_time, sim_time);
        EXPECT_EQ(fm.recorder.size(), 2u);
        EXPECT_EQ(app.replay_time_s, static_cast<float>(f.time_s - 10.0));
    }
}

// A replay flies nothing: an airborne recorded frame adds no flight time,
// no highest altitude and no landing to the logbook; the same state flown
// live does.
TEST(ReplayDisplays, AReplayAddsNothingToTheLogbook) {
    App app = test::demo_ui_test_app();
    FlightModel& fm = app.flight_model;
    RecorderFrame high = fm.recorder_frame(0.0f, 0.7f);
    high.position.y = 3000.0f;
    high.on_ground = false;
    fm.recorder.push(high);
    app.replay_mode = true;
    app.replay_cursor = 0;
    app.was_on_ground = false;
    ASSERT_TRUE(replay_recorded_frame(app, 0.05f));
    const UserProfile before = app.profile;
    std::vector<Particle> particles;
    record_flight_events(app, particles, 0.5f);
    EXPECT_EQ(app.profile.total_flight_sec, before.total_flight_sec);
    EXPECT_EQ(app.profile.max_altitude_ft, before.max_altitude_ft);
    EXPECT_EQ(app.profile.total_landings, before.total_landings);

    app.replay_mode = false;
    record_flight_events(app, particles, 0.5f);
    EXPECT_DOUBLE_EQ(app.profile.total_flight_sec, before.total_flight_sec + 0.5);
    EXPECT_GT(app.profile.max_altitude_ft, before.max_altitude_ft);
}

}  // namespace
}  // namespace corvane
