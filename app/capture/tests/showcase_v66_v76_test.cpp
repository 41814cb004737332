// The UI showcases v66 to v76 without a GPU: the windows their titles
// open, the launcher's 737 selection, and each GIF frame's pose and shown
// flight values as the frame functions give them.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::expect_near;

// Fills in the path alone and leaves the two text fields empty, so the launcher tests show that
// the 737 is found by its path.
AircraftEntry entry(std::string path) { return AircraftEntry{"", "", std::filesystem::path(std::move(path))}; }

// ---------------------------------------------------------------------------
// Windows and the launcher's selection
// ---------------------------------------------------------------------------

TEST(ShowcaseV66, EveryTitleOpensItsWindow) {
    struct Case {
        std::string_view title;
        // A pointer to member names the flag without an App object, so the table compares which
        // flag a title leads to and opens no window.
        bool App::*flag;
    };
    using namespace showcase_window;
    const Case cases[] = {
        {kLauncher, &App::show_launcher},         {kHud, &App::show_hud},
        {kLocalMap, &App::show_map},              {kRendering, &App::show_rendering},
        {kFailures, &App::show_failures},         {kWeightBalance, &App::show_weight_balance},
        {kRadios, &App::show_radios},             {kGroundServices, &App::show_ground_services},
        {kChecklists, &App::show_checklists},     {kPluginAdmin, &App::show_plugin_admin},
        {kJoystick, &App::show_joystick},         {kLogbook, &App::show_logbook},
        {kVatsim, &App::show_vatsim},             {kAircraftSystems, &App::show_aircraft_systems},
        {kWeather, &App::show_weather},           {kKeyReference, &App::show_key_reference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const UiWindow* window = find_ui_window(c.title);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->flag, c.flag);
    }
    // The classic rendering window is another flag of its own.
    EXPECT_NE(find_ui_window("Rendering Options (Zephra 10)")->flag, &App::show_rendering);
}

// The launcher starts shown, so a wrong write of false for the unknown title would be visible. The
// return value separates the two cases: false for no match, true once a flag was set.
TEST(ShowcaseV66, AnUnknownTitleChangesNoFlag) {
    App app{};
    ASSERT_TRUE(app.show_launcher);
    EXPECT_FALSE(set_window_shown(app, "No Such Window", false));
    EXPECT_TRUE(app.show_launcher);
    EXPECT_TRUE(set_window_shown(app, showcase_window::kLauncher, false));
    EXPECT_FALSE(app.show_launcher);
}

// The first matching path wins, and the match is case-sensitive: in the capitals case neither the
// B737 folder nor B738.ACF selects anything. Broken UTF-8 must not stop the search, since paths
// are raw bytes on some systems. No match gives an empty optional, not index 0.
TEST(ShowcaseV70, TheLauncherSelectsTheFirst737) {
    struct Case {
        std::string name;
        std::vector<AircraftEntry> entries;
        std::optional<std::size_t> selected;
    };
    const std::string b737 = "/z/Aircraft/Heavy Metal/B737-800X/b738.acf";
    const Case cases[] = {
        {"not first", {entry("/z/Aircraft/A/a.acf"), entry(b737), entry("/z/Aircraft/C/c.acf")}, 1},
        {"two matches", {entry("/z/a.acf"), entry(b737), entry("/z/Extra Aircraft/b738.acf.bak")}, 1},
        {"capitals do not match", {entry("/z/Aircraft/B737/B738.ACF")}, std::nullopt},
        {"empty list", {}, std::nullopt},
        {"invalid UTF-8 before the name", {entry("/z/\xff\xfe bad/x.acf"), entry("/z/\xc3(/b738.acf")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_737_entry(c.entries), c.selected);
    }
}

TEST(ShowcaseV70, WithoutA737TheSelectionKeepsItsValue) {
    App app{};
    app.aircraft_list = {entry("/z/a.acf"), entry("/z/b.acf"), entry("/z/c.acf")};
    // Not 0, so that a reset to the first entry would show.
    app.aircraft_index = 2;
    select_737_in_launcher(app);
    EXPECT_EQ(app.aircraft_index, 2u);
    app.aircraft_list.push_back(entry("/z/B737/b738.acf"));
    select_737_in_launcher(app);
    EXPECT_EQ(app.aircraft_index, 3u);
}

// ---------------------------------------------------------------------------
// v66, v68: the 737 cockpit and the Cessna fly-overs
// ---------------------------------------------------------------------------

TEST(ShowcaseV66, TheCockpitLooksFromThe737PilotsSeat) {
    expect_near(cockpit_737_rotation(), Quat{0.029537365f, -0.1740298f, 0.0052224603f, 0.98428345f}, 1e-6f);
    const Scene scene = cockpit_737_scene(kCockpit737Position, cockpit_737_rotation(), kCockpit737Hour);
    EXPECT_TRUE(test::near(scene.eye, Vec3{-395.19266f, 921.88293f, -1414.5696f}, 1e-3f));
    EXPECT_TRUE(test::near(scene.target, Vec3{-391.9095f, 921.9981f, -1422.514f}, 1e-3f));

    const DatarefMap store = cockpit_737_store(kCockpit737Still);
    // The exact count makes a dataref added to the cockpit store fail here until the number is
    // updated. The external-view flag must be absent because this camera sits in the cockpit.
    EXPECT_EQ(store.size(), 10u);
    EXPECT_FALSE(store.contains("sim/graphics/view/view_is_external"));
    EXPECT_EQ(store.get("sim/flightmodel/engine/ENGN_N1_[1]"), 88.6f);
    EXPECT_EQ(store.get("sim/cockpit2/autopilot/altitude_dial_ft"), 10000.0f);
    EXPECT_EQ(store.get("sim/cockpit2/autopilot/airspeed_dial_kts_mach"), 250.0f);
    EXPECT_EQ(store.get("sim/flightmodel/position/indicated_airspeed"), 248.5f);
}

// Height gain and bank follow a half sine over the leg, which is 0 at both ends, so only the yaw
// of 0.72 remains there. Both legs cover the same 380 m in x and 340 m in z.
TEST(ShowcaseV66, TheFlybysStartAndEndLevel) {
    struct Case {
        std::string_view name;
        const FlybyLeg& leg;
        int i;
        Vec3 position;
    };
    const Case cases[] = {
        {"v66 first", kWaterTerrainFlyby, 0, {-2600.0f, 290.0f, -400.0f}},
        {"v66 last", kWaterTerrainFlyby, 23, {-2980.0f, 290.0f, -740.0f}},
        {"v68 first", kOceanConiferFlyby, 0, {-2650.0f, 260.0f, -420.0f}},
        {"v68 last", kOceanConiferFlyby, 23, {-3030.0f, 260.0f, -760.0f}},
    };
    const Quat yaw_only = quat_about_y(0.72f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene frame = flyby_frame(c.leg, gif_fraction(c.i));
        EXPECT_TRUE(test::near(frame.aircraft_position, c.position, 1e-3f));
        expect_near(frame.aircraft_rotation, yaw_only, 1e-6f);
        EXPECT_TRUE(test::near(frame.eye, c.position + Vec3{16.0f, 4.5f, 14.0f}, 1e-3f));
        EXPECT_TRUE(test::near(frame.target, c.position + c.leg.look_offset, 1e-3f));
    }
}

// 11/23 and 12/23 lie equally far from one half, so both have the sine 0.99767. The height is then
// 290 + 25 * 0.99767 = 314.9 m and the roll -0.22 * 0.99767 = -0.219 rad.
TEST(ShowcaseV66, TheMiddleFramesFlyHighestAndBankMost) {
    const float s = std::sin(std::numbers::pi_v<float> * gif_fraction(11));
    EXPECT_NEAR(s, 0.99767f, 1e-5f);
    for (int i : {11, 12}) {
        SCOPED_TRACE(i);
        const Scene frame = flyby_frame(kWaterTerrainFlyby, gif_fraction(i));
        EXPECT_NEAR(frame.aircraft_position.y, 290.0f + 25.0f * s, 1e-3f);
        const float half_roll = -0.11f * s;
        // The written-out product of yaw 0.72 and the roll: 0.35227 and 0.93590 are the sine and
        // cosine of the half yaw 0.36, each multiplied by the sine or cosine of half the roll.
        expect_near(frame.aircraft_rotation,
                    Quat{0.35227424f * std::sin(half_roll), 0.35227424f * std::cos(half_roll),
                         0.9358968f * std::sin(half_roll), 0.9358968f * std::cos(half_roll)},
                    1e-6f);
    }
}

// ---------------------------------------------------------------------------
// v70: the 737's climbing turn
// ---------------------------------------------------------------------------

TEST(ShowcaseV70, TheCockpitGifClimbsThroughAGentleTurn) {
    // Expected values at the two ends, where the bank is 0 and the load factor is the same 1.02.
    // The two engines differ by 0.3 at both ends, so swapped indices would fail.
    struct Case {
        int i;
        Vec3 position;
        float velocity_z, pitch, heading, mach, g_load;
        std::array<float, 2> n1;
        float airspeed, altitude;
    };
    const Case cases[] = {
        {0, {-400.0f, 920.0f, -1400.0f}, -122.0f, 5.2f, 162.0f, 0.39f, 1.02f, {86.5f, 86.8f}, 232.0f, 3450.0f},
        {23, {-680.0f, 1160.0f, -2120.0f}, -140.0f, 6.6f, 174.0f, 0.45f, 1.02f, {90.3f, 90.6f}, 264.0f, 4250.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const LiveCockpitFrame frame = live_cockpit_gif_frame(gif_fraction(c.i));
        // The flight values are optional, and dereferencing an empty one is undefined, so the
        // frame has to set all those read here.
        EXPECT_TRUE(test::near(*frame.flight.position, c.position, 1e-3f));
        EXPECT_NEAR(frame.flight.velocity_mps->z, c.velocity_z, 1e-4f);
        EXPECT_NEAR(*frame.flight.pitch_deg, c.pitch, 1e-5f);
        EXPECT_NEAR(*frame.flight.roll_deg, 0.0f, 1e-5f);
        EXPECT_NEAR(*frame.flight.heading_deg, c.heading, 1e-4f);
        EXPECT_NEAR(*frame.flight.mach, c.mach, 1e-6f);
        EXPECT_NEAR(*frame.flight.g_load, c.g_load, 1e-6f);
        // N1, airspeed and altitude are checked after they went through the store, so a value
        // written under a wrong dataref name fails too.
        const DatarefMap store = cockpit_737_store(frame.cockpit);
        EXPECT_NEAR(store.get("sim/flightmodel/engine/ENGN_N1_[0]"), c.n1[0], 1e-4f);
        EXPECT_NEAR(store.get("sim/flightmodel/engine/ENGN_N1_[1]"), c.n1[1], 1e-4f);
        EXPECT_NEAR(store.get("sim/flightmodel/position/indicated_airspeed"), c.airspeed, 1e-3f);
        EXPECT_NEAR(store.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), c.altitude, 1e-2f);
        // The dialled heading is 174 from the start, while the aircraft only reaches it in the
        // last frame.
        EXPECT_EQ(store.get("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot"), 174.0f);
    }
    // Deepest bank in the middle, the load factor following it.
    for (int i : {11, 12}) {
        // With the sine of 0.99767 at these frames, the bank is 8 * 0.99767 = 7.98 degrees and the
        // load factor 1.02 + 0.08 * 0.99767 = 1.0998.
        const LiveCockpitFrame frame = live_cockpit_gif_frame(gif_fraction(i));
        EXPECT_NEAR(*frame.flight.roll_deg, -7.98f, 0.01f);
        EXPECT_NEAR(*frame.flight.g_load, 1.0998f, 1e-3f);
    }
    // The pitch turn is the fixed 0.08 rad one, under the yaw.
    const LiveCockpitFrame first = live_cockpit_gif_frame(0.0f);
    // 0.03999 and 0.99920 are the sine and cosine of 0.04, half the pitch angle. The drawn pitch
    // is its own number: the displayed 5.2 degrees would be 0.091 rad.
    expect_near(first.rotation, quat_about_y(-0.35f) * Quat{0.039989334f, 0.0f, 0.0f, 0.9992001f}, 1e-6f);
}

// ---------------------------------------------------------------------------
// v72: the 747's touchdown
// ---------------------------------------------------------------------------

// Without a runway the landing flies its profile from the origin to the
// north (the runway frame's stand-in).
const RunwayFrame kNoRunway = runway_frame(SceneWorld{});

// Replay time runs as 18 + 24 * i / 23, so frame 14 is at 32.609 s. Smoke begins at frame 12, two
// frames before the height settles at 4.2 m, and N1 steps from 38 to 68 with the touchdown. The
// neighbours 11 to 14 pin both changes.
TEST(ShowcaseV72, TheLandingTouchesDownAtFrame14) {
    struct Case {
        int i;
        float replay_s;
        bool on_runway, smoke;
        float n1;
    };
    const Case cases[] = {
        {0, 18.0f, false, false, 38.0f},  {11, 29.478f, false, false, 38.0f}, {12, 30.522f, false, true, 38.0f},
        {13, 31.565f, false, true, 38.0f}, {14, 32.609f, true, true, 68.0f},   {23, 42.0f, true, true, 68.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const ReplayLandingFrame frame = replay_landing_gif_frame(kNoRunway, gif_fraction(c.i));
        EXPECT_NEAR(frame.replay_time_s, c.replay_s, 1e-3f);
        if (c.on_runway) {
            EXPECT_EQ(frame.position.y, 4.2f);
        } else {
            EXPECT_GT(frame.position.y, 4.2f);
        }
        EXPECT_EQ(frame.smoke, c.smoke);
        EXPECT_EQ(*frame.flight.n1_pct, c.n1);
        // The contact point lies 3.8 m below the aircraft's position, so at rest it is 0.4 m above
        // height zero.
        EXPECT_TRUE(test::near(frame.contact_point, frame.position - Vec3{0.0f, 3.8f, 0.0f}, 1e-4f));
    }
    const ReplayLandingFrame first = replay_landing_gif_frame(kNoRunway, 0.0f);
    // Positive z is south of the origin, so the approach begins 180 m short of it and the roll
    // ends 440 m beyond.
    EXPECT_TRUE(test::near(first.position, {0.0f, 30.2f, 180.0f}, 1e-4f));
    EXPECT_EQ(first.pitch_rad, 0.11f);
    EXPECT_TRUE(test::near(*first.flight.velocity_mps, {0.0f, -2.5f, -72.0f}, 1e-5f));
    const ReplayLandingFrame last = replay_landing_gif_frame(kNoRunway, 1.0f);
    EXPECT_TRUE(test::near(last.position, {0.0f, 4.2f, -440.0f}, 1e-3f));
    EXPECT_LT(std::abs(last.pitch_rad), 1e-6f);
    EXPECT_TRUE(test::near(*last.flight.velocity_mps, {0.0f, 0.0f, -39.6f}, 1e-4f));
}

TEST(ShowcaseV72, TwelveSmokeRingsAgeUnderTheLimit) {
    // The GIF's particle work alone: 96 particles remain, the oldest 0.96 s.
    std::vector<Particle> particles;
    for (int i = 0; i < kGifFrames; ++i) {
        const ReplayLandingFrame frame = replay_landing_gif_frame(kNoRunway, gif_fraction(i));
        // Emitting before the update matters: a ring ages by one step in its own frame. The ring
        // from frame 12 gets 12 updates up to frame 23, so 0.96 s means 0.08 s a step.
        if (frame.smoke) emit_touchdown_smoke(particles, frame.contact_point);
        update_particles(particles, kShowcaseParticleStepS);
    }
    // 12 smoking frames with 8 particles each; a smaller count would mean that some had expired.
    ASSERT_EQ(particles.size(), 96u);
    EXPECT_NEAR(particles.front().age, 0.96f, 1e-4f);
}

TEST(ShowcaseV72, TheReplayStillsLabel) {
    // The label combines the still's time, the total length and the speed, here the 1.0 that a
    // fresh App holds.
    EXPECT_EQ(transport_label(kReplayScrubberTimeS, App{}.replay_speed), "00:24.6 / 01:00.0  (1.0x)");
}

// ---------------------------------------------------------------------------
// v74, v76: the Baron's and the P.180's turns
// ---------------------------------------------------------------------------

TEST(ShowcaseV74, TheBaronRollsRightThenLeftWithinItsLoadFactor) {
    // The bound adds 0.35 at 45 degrees of bank, in proportion, so the 24-degree limit allows 1 +
    // 0.35 * 24 / 45 = 1.187.
    const float most_g = 1.0f + 0.35f * 24.0f / 45.0f;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const BaronGaugesFrame frame = baron_gauges_gif_frame(gif_fraction(i));
        // Negative roll is to the right. The sign flips between frames 11 and 12; frames 0 and 23
        // are left out because the roll is about 0 there and rounding may give either sign.
        if (i > 0 && i < 12) {
            EXPECT_LT(frame.roll_deg, 0.0f);
        } else if (i > 11 && i < 23) {
            EXPECT_GT(frame.roll_deg, 0.0f);
        }
        EXPECT_LE(std::abs(frame.roll_deg), 24.0f);
        EXPECT_GE(*frame.flight.g_load, 1.0f);
        EXPECT_LE(*frame.flight.g_load, most_g + 1e-6f);
    }
    const BaronGaugesFrame first = baron_gauges_gif_frame(0.0f);
    EXPECT_TRUE(test::near(first.position, {-2250.0f, 340.0f, -520.0f}, 1e-4f));
    EXPECT_EQ(*first.flight.heading_deg, 210.0f);
    EXPECT_EQ(*first.flight.n1_pct, 80.0f);
    const BaronGaugesFrame last = baron_gauges_gif_frame(1.0f);
    EXPECT_TRUE(test::near(last.position, {-2590.0f, 435.0f, -840.0f}, 1e-3f));
    EXPECT_NEAR(last.pitch_deg, 4.0f, 1e-5f);
    EXPECT_NEAR(last.roll_deg, 0.0f, 1e-5f);
    EXPECT_NEAR(*last.flight.heading_deg, 246.0f, 1e-4f);
    EXPECT_NEAR(*last.flight.mach, 0.27f, 1e-6f);
    EXPECT_NEAR(*last.flight.n1_pct, 88.0f, 1e-5f);
}

TEST(ShowcaseV76, ThePathStillsRibbonHas31Segments) {
    const auto path = flight_path_ribbon();
    EXPECT_TRUE(test::near(path.front().position, {-1800.0f, 310.0f, -240.0f}, 1e-4f));
    EXPECT_TRUE(test::near(path.back().position, {-2220.0f, 405.0f, -720.0f}, 1e-3f));
    // The path's roll is back to 0 at its end: the side vector is level.
    EXPECT_NEAR(path.back().side.y, 0.0f, 1e-5f);
    EXPECT_NEAR(length(path.back().side), 7.2f, 1e-5f);
    std::vector<DebugLine> lines;
    push_flight_path_ribbon(lines, path, path.size());
    // 31 segments join 32 points, and each segment takes four lines: 124 in all.
    EXPECT_EQ(lines.size(), 4u * 31u);
}

TEST(ShowcaseV76, TheGifsRibbonGrowsOneSegmentAFrame) {
    std::vector<RibbonPoint> points;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const P180PathFrame frame = p180_path_gif_frame(gif_fraction(i));
        // The point is added before the ribbon is built, so frame i has i + 1 points and i
        // segments: no lines in frame 0, 92 in frame 23.
        points.push_back(ribbon_point(frame.position, frame.rotation));
        std::vector<DebugLine> lines;
        push_flight_path_ribbon(lines, points, points.size());
        EXPECT_EQ(lines.size(), 4u * static_cast<std::size_t>(i));
        if (i > 0 && i < 23) {
            EXPECT_LT(frame.roll_deg, 0.0f);
        }
    }
    const P180PathFrame last = p180_path_gif_frame(1.0f);
    EXPECT_TRUE(test::near(last.position, {-2280.0f, 405.0f, -740.0f}, 1e-3f));
    EXPECT_NEAR(last.roll_deg, 0.0f, 1e-5f);
    EXPECT_NEAR(*last.flight.heading_deg, 234.0f, 1e-4f);
    EXPECT_NEAR(*last.flight.mach, 0.35f, 1e-6f);
    EXPECT_NEAR(*last.flight.n1_pct, 93.0f, 1e-5f);
    // The bank peaks near 26 degrees: 26 * 0.99767 = 25.94 at frame 11.
    EXPECT_NEAR(p180_path_gif_frame(gif_fraction(11)).roll_deg,
                -26.0f * std::sin(11.0f * std::numbers::pi_v<float> / 23.0f), 1e-5f);
}

}  // namespace
}  // namespace corvane
