// The overlays drawn offscreen at 1280 × 800 over the fixed noon view and
// compared with reference pictures: a fixed flight with its data rows, gauge
// row, flight strip, banners and a TCAS line; the cockpit view of an
// afterburner aircraft with the symbology, the mouse-yoke box and a half
// blackout; the replay bar with the transport; the main menu; the demo
// trainer's cockpit switches; and the gauge row's attitude indicator at a
// table of bank and pitch.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "corvane/ui/windows.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// A flight at 2,480 ft over the field, climbing through heading 7.
App flight_app() {
    App app = test::flying_ui_test_app();
    test::hide_all_ui(app);
    app.fps = 60.0f;
    FlightModel& fm = app.flight_model;
    fm.on_ground = false;
    fm.position = Vec3{120.0f, 700.0f, -900.0f};
    fm.velocity = Vec3{6.0f, 2.5f, -57.0f};
    fm.ias_kt = 112.0f;
    fm.vs_fpm = 480.0f;
    fm.heading_deg = 7.0f;
    fm.pitch_deg = 4.5f;
    fm.roll_deg = 12.0f;
    fm.engine_rpm = 2350.0f;
    fm.prop_max_rpm = 2700.0f;
    fm.mach = 0.18f;
    fm.g_load = 1.05f;
    fm.n1_avg_pct = 84.0f;
    app.scene.field_elevation_m = 56.0f;
    app.scene.origin_lat = 47.449;
    app.scene.origin_lon = -122.309;
    app.controls.throttle = 0.76f;
    app.controls.flap_request = 0.33f;
    app.controls.gear_down = true;
    return app;
}

// The App's UI drawn over the scene once its areas have sized themselves
// (three passes, the pointer away).
test::UiPicture settled_frame(App& app, test::UiDriver& ui) {
    ui.point_away();
    ui.passes(3);
    return test::render_ui_frame(app);
}

void expect_cut_matches(const test::UiPicture& frame, float x, float y, float w, float h, std::string_view golden) {
    const test::UiPicture picture = test::fit(test::cut(frame, x, y, w, h));
    test::expect_image_matches(golden, picture.rgba, picture.width, picture.height);
}

TEST(OverlaysGl, FlightWithRowsGaugesStripBannersAndTcas) {
    App app = flight_app();
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = true;
    app.paused = true;
    app.landing_banner = LandingBanner{"BUTTER! 95 ft/min — Grade A", app.now()};
    // An intruder 60 m ahead and 40 m above: a resolution advisory.
    ASSERT_FALSE(app.traffic.aircraft.empty());
    app.traffic.aircraft[0].position = app.flight_model.position + Vec3{0.0f, 40.0f, -60.0f};
    test::UiDriver ui(app);
    const test::UiPicture frame = settled_frame(app, ui);
    ASSERT_FALSE(frame.rgba.empty());
    expect_cut_matches(frame, 0, 0, 1280, 800, "overlays_flight");
    // The gauge row over the flight strip, at their own size.
    const UiProbeItem* gauges = ui.probe().find(kAreaGaugeRow);
    const UiProbeItem* strip = ui.probe().find(kAreaFlightStrip);
    ASSERT_TRUE(gauges && strip);
    const float left = std::min(gauges->min.x, strip->min.x);
    expect_cut_matches(frame, left, gauges->min.y, 1280.0f - 2.0f * left, 800.0f - gauges->min.y,
                       "overlays_gauges_and_strip");
}

// The gauge row's attitude indicator at a table of bank and pitch, side by
// side on a plain window: beyond the rim no pixel differs from the window
// behind it, and within the face sky, ground and symbols cover every pixel.
TEST(GaugeClip, GaugeRowAttitudeStaysOnItsFace) {
    struct Attitude {
        float pitch_deg, roll_deg;
    };
    const Attitude table[] = {{0, 0},     {0, 56},     {10, 56},   {-45, -56}, {20, 90},  {-30, 135},
                              {90, 180},  {-90, -120}, {12, -30},  {-8, 170},  {45, 0},   {30, -90}};
    constexpr ImU32 kBehind = IM_COL32(30, 60, 30, 255);
    App app = flight_app();
    app.ui_pass = [&](App&) {
        if (UiProbe* probe = ui_probe()) probe->clear();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(1280.0f, 800.0f));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, kBehind);
        ImGui::Begin("##attitudes", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        for (std::size_t i = 0; i < std::size(table); ++i) {
            if (i % 6 != 0) ImGui::SameLine();
            draw_attitude_mini(table[i].pitch_deg, table[i].roll_deg);
        }
        ImGui::End();
        ImGui::PopStyleColor();
        return UiRequests{};
    };
    test::UiDriver ui(app);
    const test::UiPicture frame = settled_frame(app, ui);
    ASSERT_FALSE(frame.rgba.empty());
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x));
        return std::array<int, 3>{frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    };
    const std::array<int, 3> behind = pixel(1270, 790);
    const auto is_behind = [&](const std::array<int, 3>& p) {
        return std::abs(p[0] - behind[0]) <= 2 && std::abs(p[1] - behind[1]) <= 2 && std::abs(p[2] - behind[2]) <= 2;
    };
    std::vector<const UiProbeItem*> dials;
    for (const UiProbeItem& item : ui.probe().items())
        if (item.kind == UiProbeKind::Drawing) dials.push_back(&item);
    ASSERT_EQ(dials.size(), std::size(table));
    // The rim is 1.8 points wide on the face's edge; its smoothing reaches a
    // point further.
    const float outside = kAttitudeMiniRadiusPt + 0.9f + 1.5f, inside = kAttitudeMiniRadiusPt - 1.5f;
    for (std::size_t n = 0; n < dials.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "pitch " << table[n].pitch_deg << ", bank " << table[n].roll_deg);
        const ImVec2 c = dials[n]->centre();
        int spilled = 0, bare = 0;
        for (auto y = static_cast<std::int32_t>(dials[n]->min.y); y < static_cast<std::int32_t>(dials[n]->max.y); ++y)
            for (auto x = static_cast<std::int32_t>(dials[n]->min.x); x < static_cast<std::int32_t>(dials[n]->max.x); ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - c.x, static_cast<float>(y) + 0.5f - c.y);
                if (d > outside) spilled += !is_behind(pixel(x, y));
                if (d < inside) bare += is_behind(pixel(x, y));
            }
        EXPECT_EQ(spilled, 0) << "pixels painted beyond the rim";
        EXPECT_EQ(bare, 0) << "pixels of the face left bare";
    }
}

TEST(OverlaysGl, CockpitSymbologyYokeBoxAndBlackout) {
    App app = flight_app();
    app.flight_model.afterburner = true;
    app.flight_model.afterburner_lit = true;
    app.flight_model.pitch_deg = 8.0f;
    app.view_mode = ViewMode::Cockpit;
    app.show_yoke_box = true;
    app.datarefs.set(kBlackoutRatioDataref, 0.5f);
    test::UiDriver ui(app);
    const test::UiPicture frame = settled_frame(app, ui);
    ASSERT_FALSE(frame.rgba.empty());
    expect_cut_matches(frame, 640.0f - 240.0f, 400.0f - 135.0f, 480.0f, 270.0f, "overlays_cockpit");
}

TEST(OverlaysGl, ReplayBarAndTransport) {
    App app = flight_app();
    // A minute of flight at 60 frames a second.
    for (int i = 0; i < 3600; ++i) {
        RecorderFrame f = app.flight_model.recorder_frame(0.0f, 0.0f);
        f.time_s = i / 60.0;
        app.flight_model.recorder.push(f);
    }
    app.replay_mode = true;
    app.replay_playing = true;
    app.replay_cursor = 1800;
    app.show_replay_bar = true;
    app.replay_time_s = 24.6f;
    app.replay_speed = 1.0f;
    test::UiDriver ui(app);
    const test::UiPicture frame = settled_frame(app, ui);
    ASSERT_FALSE(frame.rgba.empty());
    const UiProbeItem* transport = ui.probe().find(kAreaReplayTransport);
    ASSERT_NE(transport, nullptr);
    expect_cut_matches(frame, transport->min.x, transport->min.y, transport->max.x - transport->min.x,
                       transport->max.y - transport->min.y, "overlays_replay_transport");
    const UiProbeItem* bar = ui.probe().find("replay_bar");
    ASSERT_NE(bar, nullptr);
    expect_cut_matches(frame, 0, bar->min.y - 4.0f, 640, bar->max.y - bar->min.y + 4.0f, "overlays_replay_bar");
}

TEST(OverlaysGl, MainMenu) {
    App app = flight_app();
    app.show_main_menu = true;
    test::UiDriver ui(app);
    const test::UiPicture frame = settled_frame(app, ui);
    ASSERT_FALSE(frame.rgba.empty());
    expect_cut_matches(frame, 0, 0, 440, 800, "overlays_main_menu");
}

TEST(OverlaysGl, DemoTrainerSwitches) {
    App app = flight_app();
    app.flight_model.on_ground = true;  // no TCAS line over the window
    const auto cockpit =
        load_obj8(std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP/CRV_trainer_cockpit.obj");
    ASSERT_TRUE(cockpit.has_value()) << cockpit.error().text;
    app.manipulators = cockpit->manipulators();
    ASSERT_FALSE(app.manipulators.empty());
    app.datarefs.set("sim/cockpit2/switches/beacon_on", 1.0f);
    test::expect_ui_window_matches(app, "Cockpit Switches 1:1 ({})", "overlays_switches");
}

}  // namespace
}  // namespace corvane
