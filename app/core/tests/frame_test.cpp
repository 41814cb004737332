// The frame update on the demo tree without a window, GPU, sound device or
// socket: a fake clock drives the time step.
#include <chrono>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "app_test_support.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/testing/fake_audio_output.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::clock_env;
using test::create_ok;
using test::demo_cli;
using test::FakeClock;
using test::LogCapture;

// A demo App on a fake clock; `frame` steps the clock, then runs a frame.
struct DemoFrame {
    FakeClock clock;
    App app;
    EventLoopControl loop;

    explicit DemoFrame(const fs::path& root = CORVANE_DEMO_DIR) : app(create_ok(demo_cli(root), clock_env(clock))) {}
    void frame(std::chrono::nanoseconds step = 20ms) {
        clock.advance(step);
        frame_update(app, loop);
    }
    void hold(std::initializer_list<KeyCode> keys) {
        app.held_keys.clear();
        for (KeyCode k : keys) app.held_keys.press(k);
    }
};

TEST(FrameClock, TimeStepIsClampedAndFrameRateSmoothed) {
    DemoFrame f;
    // The step is clamped; the rate follows the time measured, with only the
    // floor of the step under it.
    struct Case {
        std::chrono::nanoseconds elapsed;
        float dt;
        float rate;
    };
    for (const Case c : {Case{200ms, 0.05f, 5.0f}, Case{100us, 0.001f, 1000.0f}, Case{16ms, 0.016f, 62.5f},
                         Case{0ns, 0.001f, 1000.0f}}) {
        f.app.fps = 60.0f;
        f.clock.advance(c.elapsed);
        EXPECT_FLOAT_EQ(advance_frame_clock(f.app), c.dt);
        EXPECT_EQ(f.app.last_frame_time, f.clock.now());
        EXPECT_NEAR(f.app.fps, 0.92f * 60.0f + 0.08f * c.rate, 1e-3f);
    }
    f.app.fps = 60.0f;
    f.clock.advance(50ms);
    advance_frame_clock(f.app);
    EXPECT_FLOAT_EQ(f.app.fps, 56.8f);

    // A window drawing two frames a second: the rate shown goes to 2 by the
    // weights while every step stays 0.05 s, and the model flies a quarter
    // of real time.
    f.app.fps = 60.0f;
    float expected = 60.0f;
    const double before = f.app.flight_model.sim_time;
    for (int i = 0; i < 100; ++i) {
        f.frame(500ms);
        expected = 0.92f * expected + 0.08f * 2.0f;
        EXPECT_NEAR(f.app.fps, expected, 1e-3f);
    }
    EXPECT_NEAR(f.app.fps, 2.0f, 0.05f);
    EXPECT_NEAR(f.app.flight_model.sim_time - before, 100 * 0.05, 1e-3);
}

TEST(FrameControls, HeldKeysMoveYokeLeversAndBrakes) {
    DemoFrame f;
    ControlInputs& c = f.app.controls;
    const float dt = 0.05f;

    // Both groups held: the axis centres at 3.2 per second.
    c.yoke_pitch = 0.5f;
    f.hold({kKeyW, kKeyS});
    apply_held_key_controls(f.app, dt);
    EXPECT_FLOAT_EQ(c.yoke_pitch, 0.5f - 3.2f * dt);
    c.yoke_pitch = 0.1f;
    apply_held_key_controls(f.app, dt);
    EXPECT_FLOAT_EQ(c.yoke_pitch, 0.0f);  // never past the target
    f.hold({kKeyDown});
    apply_held_key_controls(f.app, dt);
    EXPECT_FLOAT_EQ(c.yoke_pitch, 2.4f * dt);
    f.hold({kKeyLeft, kKeyQ, kKeyComma});
    apply_held_key_controls(f.app, dt);
    EXPECT_FLOAT_EQ(c.yoke_roll, -2.4f * dt);
    EXPECT_FLOAT_EQ(c.yoke_heading, -2.4f * dt);
    EXPECT_FLOAT_EQ(c.left_brake, 0.9f);
    EXPECT_FLOAT_EQ(c.right_brake, 0.0f);

    // Shift and F1 together: raised, clamped, then lowered.
    f.hold({kKeyLeftShift, kKeyF1});
    c.throttle = 1.0f;
    apply_held_key_controls(f.app, dt);
    EXPECT_FLOAT_EQ(c.throttle, 1.0f - 0.55f * dt);
    c.throttle = 0.4f;
    apply_held_key_controls(f.app, dt);
    EXPECT_NEAR(c.throttle, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(c.left_brake, 0.0f);

    // However long a key is held the levers stay in their ranges.
    struct Case {
        KeyCode key;
        float ControlInputs::*lever;
        float limit;
    };
    for (const Case k : {Case{kKeyF2, &ControlInputs::throttle, 1.0f}, Case{kKeyPageDown, &ControlInputs::throttle, 0.0f},
                         Case{kKeyF6, &ControlInputs::mixture, 1.0f}, Case{kKeyF5, &ControlInputs::mixture, 0.0f},
                         Case{kKeyRightBracket, &ControlInputs::elevator_trim, 0.5f},
                         Case{kKeyLeftBracket, &ControlInputs::elevator_trim, -0.5f}}) {
        f.hold({k.key});
        for (int i = 0; i < 200; ++i) apply_held_key_controls(f.app, dt);
        EXPECT_FLOAT_EQ(c.*k.lever, k.limit) << k.key;
    }

    // The frame applies them.
    c.yoke_pitch = 0.0f;
    f.hold({kKeyS});
    f.frame(50ms);
    EXPECT_FLOAT_EQ(c.yoke_pitch, 2.4f * dt);
}

TEST(FrameReplay, EmptyRecorderFliesLiveAndPlaybackStopsAtTheNewest) {
    DemoFrame f;
    f.app.replay_mode = true;
    f.app.flight_model.recorder.clear();
    f.hold({kKeyS});
    f.frame(50ms);  // no recorded frame yet: live, stepped and recorded
    EXPECT_GT(f.app.controls.yoke_pitch, 0.0f);
    ASSERT_EQ(f.app.flight_model.recorder.size(), 1u);

    for (int i = 0; i < 3; ++i) {
        f.app.replay_mode = false;
        f.app.flight_model.position.x += 10.0f;  // recorded poses differ
        f.frame();
    }
    const RecorderRing& rec = f.app.flight_model.recorder;
    ASSERT_EQ(rec.size(), 4u);

    // Playing from the oldest: one frame further per frame, model not stepped.
    f.app.replay_mode = true;
    f.app.replay_playing = true;
    f.app.replay_cursor = 0;
    const double sim_time = f.app.flight_model.sim_time;
    f.frame();
    EXPECT_EQ(f.app.replay_cursor, 1u);
    EXPECT_EQ(f.app.flight_model.position, rec[1].position);
    EXPECT_EQ(f.app.flight_model.sim_time, sim_time);
    EXPECT_EQ(rec.size(), 4u);

    // On the newest frame playing stops and that frame shows again.
    f.app.replay_cursor = 3;
    f.app.flight_model.position = {};
    f.frame();
    EXPECT_FALSE(f.app.replay_playing);
    EXPECT_EQ(f.app.replay_cursor, 3u);
    EXPECT_EQ(f.app.flight_model.position, rec[3].position);
}

// What the cockpit panel reads that a recorded frame carries: the model's
// air data and attitude, the altitude and outside air derived from its
// position, the levers it flew with and the flight director's cues.
constexpr std::string_view kPanelValuesOfAFrame[] = {
    "sim/flightmodel/position/indicated_airspeed",     "sim/flightmodel/position/theta",
    "sim/flightmodel/position/phi",                    "sim/flightmodel/position/psi",
    "sim/flightmodel/engine/POINT_tacrad[0]",          "sim/cockpit2/gauges/indicators/vvi_fpm_pilot",
    "sim/cockpit2/gauges/indicators/altitude_ft_pilot", "sim/cockpit2/gauges/indicators/slip_deg",
    "sim/weather/temperature_ambient_c",               "sim/cockpit2/autopilot/flight_director_pitch_deg",
    "sim/cockpit2/autopilot/flight_director_roll_deg", "sim/cockpit2/engine/actuators/throttle_ratio[0]",
    "sim/cockpit2/controls/flap_ratio",                "sim/flightmodel2/gear/deploy_ratio[0]",
};
constexpr std::string_view kLocalizerDots = "sim/cockpit/radios/nav1_hdef_dot";
constexpr std::string_view kGlideSlopeDots = "sim/cockpit/radios/nav1_vdef_dot";
constexpr std::string_view kFuelTotal = "sim/flightmodel/weight/m_fuel_total";

TEST(ReplayPublishes, EveryPanelValueOfTheFrameAndTheLiveRest) {
    DemoFrame f;
    FlightModel& fm = f.app.flight_model;
    ASSERT_FALSE(f.app.scene.runways.empty());
    // Descending at 8 m/s from 300 m over the field, the autopilot's cues on.
    fm.position.y = 300.0f;
    fm.velocity = {0.0f, -8.0f, -45.0f};
    fm.on_ground = false;
    fm.ap_master = true;
    f.app.controls.throttle = 0.6f;

    // Two recorded frames 1.5 s apart, with what the store showed then.
    struct Shown {
        std::size_t index;
        RecorderFrame frame;
        std::vector<float> values;
    };
    std::vector<Shown> shown;
    for (int i = 0; i < 150; ++i) {
        f.frame();
        if (i == 40 || i == 115) {
            Shown s{fm.recorder.size() - 1, fm.recorder.back(), {}};
            for (std::string_view name : kPanelValuesOfAFrame) s.values.push_back(f.app.datarefs.get(name));
            shown.push_back(std::move(s));
        }
        if (i == 80) f.app.controls.flap_request = 0.5f;
    }
    ASSERT_NE(shown[0].frame.position.y, shown[1].frame.position.y);
    const float live_fuel_kg = f.app.datarefs.get(kFuelTotal);

    f.app.replay_mode = true;
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.index);
        f.app.replay_cursor = s.index;
        f.frame();
        for (std::size_t i = 0; i < std::size(kPanelValuesOfAFrame); ++i)
            EXPECT_EQ(f.app.datarefs.get(kPanelValuesOfAFrame[i]), s.values[i]) << kPanelValuesOfAFrame[i];
        EXPECT_FLOAT_EQ(f.app.datarefs.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"),
                        (f.app.scene.field_elevation_m + s.frame.position.y) / 0.3048f);
        // The ILS needles: the deviations of the frame's own position.
        FlightModel at_frame = fm;
        at_frame.position = s.frame.position;
        at_frame.update_ils(f.app.scene.runways.front().end_1, f.app.scene.runways.front().end_2);
        EXPECT_EQ(f.app.datarefs.get(kLocalizerDots), at_frame.loc_dev);
        EXPECT_EQ(f.app.datarefs.get(kGlideSlopeDots), at_frame.gs_dev);
        // Not in a frame: the fuel stays the live flight's.
        EXPECT_EQ(f.app.datarefs.get(kFuelTotal), live_fuel_kg);
    }
}

TEST(FrameWorld, CarrierDeckAndTerrainHeights) {
    DemoFrame f;
    const SceneWorld& scene = f.app.scene;
    struct Case {
        float x, z;
        bool deck;
    };
    for (const Case c : {Case{-4400.0f, 365.0f, true}, Case{-4400.0f, 366.0f, false}, Case{-4438.0f, 35.0f, true},
                         Case{-4438.5f, 200.0f, false}}) {
        // The deck stands 20 m above the sea, which lies below the field.
        const float want = c.deck ? 20.0f - scene.field_elevation_m : scene.terrain_height(c.x, c.z);
        EXPECT_FLOAT_EQ(ground_height_at(scene, c.x, c.z), want) << c.x << " " << c.z;
        // The deck is paved; the sea beside it is not.
        EXPECT_EQ(ground_paved_at(scene, c.x, c.z), c.deck) << c.x << " " << c.z;
    }
    // The frame hands the deck, and whether it is paved, to the model.
    f.app.paused = true;
    f.app.flight_model.position = {-4400.0f, 40.0f, 365.0f};
    f.app.flight_model.ground_paved = false;
    f.frame();
    EXPECT_FLOAT_EQ(f.app.flight_model.ground_height, 20.0f - scene.field_elevation_m);
    EXPECT_TRUE(f.app.flight_model.ground_paved);
    EXPECT_GT(scene.field_elevation_m, 100.0f);  // the demo field stands well above the sea
}

TEST(FramePause, OnlyTheModelStops) {
    DemoFrame f;
    f.frame();
    const std::string yoke = "sim/cockpit2/controls/yoke_pitch_ratio";
    const float published = f.app.datarefs.get(yoke);
    const double sim_time = f.app.flight_model.sim_time;

    f.app.paused = true;
    f.hold({kKeyS});
    // The scripts still run: their flap warning follows the values in the store.
    f.app.datarefs.set("sim/cockpit2/controls/flap_ratio", 0.5f);
    f.app.datarefs.set("sim/flightmodel/position/indicated_airspeed", 120.0f);
    f.frame();
    f.frame();
    EXPECT_GT(f.app.controls.yoke_pitch, 0.0f);
    EXPECT_EQ(f.app.datarefs.get(yoke), published);
    EXPECT_EQ(f.app.flight_model.sim_time, sim_time);
    EXPECT_FLOAT_EQ(f.app.datarefs.get("corvane/trainer/flap_overspeed_warn"), 1.0f);
    EXPECT_FLOAT_EQ(f.app.datarefs.get("sim/cockpit2/controls/flap_ratio"), 0.5f);

    f.app.paused = false;
    f.frame();
    EXPECT_GT(f.app.datarefs.get(yoke), published);
    EXPECT_FLOAT_EQ(f.app.datarefs.get("corvane/trainer/flap_overspeed_warn"), 0.0f);
}

TEST(FrameStreaming, ANeighbourTileIsStreamedOnce) {
    test::ScratchDir dir;
    const fs::path root = test::copy_demo(dir);
    const fs::path tiles = root / "Global Scenery/Corvane Demo Terrain/Earth nav data/+40-130";
    fs::copy_file(tiles / "+47-123.dsf", tiles / "+48-123.dsf");
    DemoFrame f(root);
    f.app.paused = true;

    LogCapture log;
    f.frame();
    EXPECT_TRUE(log.starting_with("info|Streamed").empty());

    // North to 47.7°: the tiles of latitude 48 come into the margin.
    const double metres_per_deg = 6378137.0 * std::numbers::pi / 180.0;
    f.app.flight_model.position.z = static_cast<float>(-(47.7 - f.app.scene.origin_lat) * metres_per_deg);
    f.frame();
    f.frame();
    const auto streamed = log.starting_with("info|Streamed DSF terrain tile ");
    ASSERT_EQ(streamed.size(), 1u);
    EXPECT_EQ(streamed[0], "info|Streamed DSF terrain tile " + (tiles / "+48-123.dsf").string());
    EXPECT_TRUE(f.app.scene.tiles.contains(TileKey{48, -123}));
    EXPECT_TRUE(f.app.scene.handled_tiles.contains(TileKey{48, -122}));
    EXPECT_FALSE(f.app.scene.tiles.contains(TileKey{48, -122}));
}

TEST(FrameAudio, WindshearTextWithOrWithoutSound) {
    test::FakeLog log;  // outlives the engine
    DemoFrame f;
    ASSERT_FALSE(f.app.audio);
    f.app.joystick.throttle_axis = 0.7f;
    f.app.flight_model.windshear_active = true;
    update_audio(f.app);
    EXPECT_EQ(f.app.alert_text, "WINDSHEAR! WINDSHEAR!");
    EXPECT_FALSE(f.app.joystick.throttle_axis);

    f.app.audio = AudioEngine::create_with(test::fake_output(log), false, f.clock.fn());
    f.app.alert_text.clear();
    f.app.flight_model.engine_rpm = 2000.0f;
    update_audio(f.app);
    EXPECT_EQ(f.app.alert_text, "WINDSHEAR! WINDSHEAR!");
    EXPECT_EQ(log.one_shots.size(), 1u);
    ASSERT_FALSE(log.loops.empty());
    for (const auto& [id, voice] : log.loops) EXPECT_EQ(voice.volume_writes, 1) << id;
}

TEST(FramePublishing, GnsUnitsAndTheViewFlag) {
    DemoFrame f;
    f.frame();
    const DatarefMap& d = f.app.datarefs;
    EXPECT_FLOAT_EQ(d.get("sim/cockpit2/radios/actuators/com1_frequency_hz"), 11990.0f);
    EXPECT_FLOAT_EQ(d.get("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"), 11680.0f);
    EXPECT_FLOAT_EQ(d.get("sim/cockpit2/radios/actuators/com2_frequency_hz"), 12040.0f);
    EXPECT_FLOAT_EQ(d.get("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"), 11720.0f);
    EXPECT_FLOAT_EQ(d.get("sim/cockpit2/radios/actuators/HSI_source_select_pilot"), 2.0f);
    EXPECT_FLOAT_EQ(d.get("corvane/g430n1/active"), 1.0f);
    EXPECT_FLOAT_EQ(d.get("corvane/g430n1/page"), 1.0f);
    EXPECT_FLOAT_EQ(d.get("corvane/g430/page"), 1.0f);
    EXPECT_FLOAT_EQ(d.get("corvane/g430n2/page"), 2.0f);
    EXPECT_FLOAT_EQ(d.get("corvane/g430n2/range_nm"), 10.0f);
    EXPECT_FLOAT_EQ(d.get("corvane/g430n2/cdi_gps"), 1.0f);
    EXPECT_FLOAT_EQ(d.get("sim/graphics/view/view_is_external"), 1.0f);

    f.app.g430_units[1].page = 5;
    f.app.view_mode = ViewMode::Cockpit;
    f.frame();
    EXPECT_FLOAT_EQ(d.get("corvane/g430n2/page"), 5.0f);
    EXPECT_FLOAT_EQ(d.get("sim/graphics/view/view_is_external"), 0.0f);
}

// A bridge that reports a collapsed window and counts its calls.
class CountingBridge final : public UiInputBridge {
public:
    int takes = 0, applies = 0;
    ImVec2 display_at_take{};
    CockpitCursor applied_cursor = CockpitCursor::None;
    UiScreen screen() const override { return UiScreen{0, 600, 2.0f}; }
    void take_input(ImGuiIO& io) override {
        ++takes;
        display_at_take = io.DisplaySize;
    }
    void apply_output(ImGuiIO&, CockpitCursor cursor) override {
        ++applies;
        applied_cursor = cursor;
    }
};

// A UI pass that shows the alert text in an auto-sized window and counts
// its runs; `quit` makes it ask the program to leave.
struct CountingPass {
    int runs = 0;
    bool quit = false;
    UiPassFn pass() {
        return [this](App& app) {
            ++runs;
            ImGui::Begin("##test_pass", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
            ImGui::TextUnformatted(app.alert_text.c_str());
            ImGui::End();
            UiRequests requests;
            requests.quit = quit;
            return requests;
        };
    }
};

TEST(FrameUi, PassRunsOnTheAppContextWithTheBridgeInput) {
    DemoFrame f;
    // Without a pass the frame runs an empty UI frame.
    f.frame();
    ImGui::SetCurrentContext(f.app.ui_ctx.get());
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_TRUE(ImGui::GetDrawData()->Valid);
    EXPECT_EQ(ImGui::GetDrawData()->TotalVtxCount, 0);

    CountingPass counting;
    f.app.ui_pass = counting.pass();
    f.app.alert_text = "TEST ALERT";
    f.frame();
    f.frame();  // an auto-sized window shows from its second frame
    EXPECT_EQ(counting.runs, 2);
    // Headless: 1280 × 800 points at scale 1, the pass tessellated.
    ImGui::SetCurrentContext(f.app.ui_ctx.get());
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 1280.0f);
    EXPECT_EQ(ImGui::GetIO().DisplaySize.y, 800.0f);
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_TRUE(ImGui::GetDrawData()->Valid);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);

    auto bridge = std::make_unique<CountingBridge>();
    CountingBridge* b = bridge.get();
    f.app.ui_input = std::move(bridge);
    f.frame();
    f.frame();
    EXPECT_EQ(b->takes, 2);
    EXPECT_EQ(b->applies, 2);
    // A zero width counts as one pixel; sizes are in points.
    EXPECT_EQ(b->display_at_take.x, 0.5f);
    EXPECT_EQ(b->display_at_take.y, 300.0f);
    EXPECT_FALSE(f.loop.exit_requested);

    // The bridge gets the cockpit cursor a pass chose; a pass that chooses
    // none leaves the toolkit's.
    f.app.ui_pass = [](App& app) {
        app.cockpit_cursor = CockpitCursor::OpenHand;
        return UiRequests{};
    };
    f.frame();
    EXPECT_EQ(b->applied_cursor, CockpitCursor::OpenHand);
    f.app.ui_pass = counting.pass();
    f.frame();
    EXPECT_EQ(b->applied_cursor, CockpitCursor::None);

    // A quit request ends the frame and the loop.
    counting.quit = true;
    f.frame();
    EXPECT_TRUE(f.loop.exit_requested);
}

TEST(FrameAssembly, LightTimeAndTheDemoScene) {
    DemoFrame f;
    f.app.profile.total_flight_sec = 12.0f;
    f.clock.advance(250ms);
    EXPECT_FLOAT_EQ(light_animation_time(f.app), 12.25f);

    // The first half on the demo: traffic placements in order and the route.
    f.frame();
    const SceneAssembly scene = assemble_scene(f.app, camera_pose(f.app), 0.0f);
    ASSERT_EQ(scene.placements.size(), f.app.traffic.aircraft.size());
    EXPECT_EQ(scene.placements.front().position, f.app.traffic.aircraft.front().position);
    EXPECT_EQ(scene.route.fixes.size(), 2u);
    EXPECT_EQ(scene.route.fixes[1].ident, "PAE");
    EXPECT_EQ(scene.route.traffic.size(), scene.placements.size());

    // The force display heads the line list when it is on.
    f.app.show_force_vectors = true;
    const SceneAssembly forces = assemble_scene(f.app, camera_pose(f.app), 0.0f);
    ASSERT_FALSE(f.app.flight_model.force_vectors.empty());
    EXPECT_EQ(forces.lines.size(), scene.lines.size() + f.app.flight_model.force_vectors.size());
    EXPECT_EQ(forces.lines.front().start, f.app.flight_model.force_vectors.front().origin);
}

TEST(FrameAssembly, NoRendererNoFlightEvents) {
    DemoFrame f;
    f.app.paused = true;
    f.app.flight_model.on_ground = false;
    f.app.flight_model.position.y = 300.0f;
    f.frame();
    f.app.flight_model.on_ground = true;
    f.frame();
    EXPECT_EQ(f.app.profile.total_landings, 0u);
    EXPECT_EQ(f.app.profile.total_flight_sec, 0.0f);
    EXPECT_TRUE(f.app.was_on_ground);
    EXPECT_FALSE(f.app.landing_banner);
}

}  // namespace
}  // namespace corvane
