// The frame's second half of the scene assembly with a real (software)
// renderer offscreen and a fake window surface: it runs only while both
// exist and writes the renderer's inputs, particles and ground grid.
#include <chrono>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kWiper = "sim/flightmodel2/misc/wiper_angle_deg[0]";

// A surface that always hands out its slot.
class FakeSurface final : public Surface {
public:
    tl::expected<void, SurfaceError> acquire() override { return {}; }
    void present(const gl::FrameTarget&) override {}
    void configure(std::uint32_t, std::uint32_t) override {}
};

class FrameGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    // The renderer drops its adopted device; the shared one is made current again.
    void TearDown() override { test::test_gpu_device(); }

    test::FakeClock clock;
    EventLoopControl loop;

    App demo_with_renderer() {
        App app = test::create_ok(test::demo_cli(CORVANE_DEMO_DIR), test::clock_env(clock));
        auto device = test::adopt_test_device();
        EXPECT_TRUE(device.has_value());
        auto r = Renderer::new_offscreen(std::move(*device), 160, 90);
        EXPECT_TRUE(r.has_value());
        if (r) app.renderer.emplace(std::move(*r));
        return app;
    }
    void frame(App& app) {
        clock.advance(20ms);
        frame_update(app, loop);
    }
};

// The cockpit view on 16L at the start, as the window draws it: the
// trainer's panel and cabin, and the runway ahead through the windscreen
// (the body, which the pilot's eye sits in, shows from outside only).
TEST_F(FrameGl, CockpitViewOn16LShowsThePanelAndTheRunwayAhead) {
    constexpr std::uint32_t kW = 320, kH = 180;
    App app = test::create_ok(test::demo_cli(CORVANE_DEMO_DIR), test::clock_env(clock));
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device.has_value());
    auto made = Renderer::new_offscreen(std::move(*device), kW, kH);
    ASSERT_TRUE(made.has_value()) << made.error().text;
    Renderer& r = app.renderer.emplace(std::move(*made));
    r.build_airport_world(app.scene, app.sim_root);
    r.load_aircraft_no_livery(app.aircraft, app.aircraft_path.parent_path());
    ASSERT_TRUE(r.aircraft_parts.has_value());

    app.view_mode = ViewMode::Cockpit;
    app.datarefs.set("sim/graphics/view/view_is_external", 0.0f);
    const CameraPose pose = camera_pose(app);
    const FlightModel& fm = app.flight_model;
    const auto px = r.render_to_rgba(pose.eye, pose.look_at, fm.position, fm.orientation, app.datarefs, 12.0f, {});
    ASSERT_TRUE(px.has_value()) << px.error().text;
    test::expect_image_matches("cockpit_view_16l", *px, kW, kH);
}

TEST_F(FrameGl, SecondHalfNeedsTheSurface) {
    App app = demo_with_renderer();
    ASSERT_TRUE(app.renderer);
    Renderer& r = *app.renderer;
    app.paused = true;
    app.shadows_enabled = false;
    WeatherState& w = app.flight_model.weather;
    w.precipitation = 0.9f;
    w.visibility_m = 3000.0f;

    // A renderer without a window surface gets nothing.
    frame(app);
    EXPECT_EQ(r.weather_fx[0], 0.0f);
    EXPECT_EQ(r.visibility, 20000.0f);
    EXPECT_TRUE(r.shadows_enabled);
    EXPECT_FALSE(app.datarefs.contains(kWiper));

    app.surface = std::make_unique<FakeSurface>();
    frame(app);
    EXPECT_FLOAT_EQ(r.weather_fx[0], 0.9f);
    EXPECT_EQ(r.visibility, 3000.0f);
    EXPECT_FALSE(r.shadows_enabled);
    EXPECT_FALSE(r.landing_light_on);
    ASSERT_TRUE(app.datarefs.contains(kWiper));
    EXPECT_NEAR(r.weather_fx[2], app.datarefs.get(kWiper) * 0.017453292f, 1e-6f);
    EXPECT_EQ(r.weather_fx[3], 0.0f);  // left alone

    app.controls.landing_lights = true;
    w.precipitation = 0.1f;
    const float wiper = r.weather_fx[2];
    frame(app);
    EXPECT_TRUE(r.landing_light_on);
    EXPECT_FLOAT_EQ(r.weather_fx[0], 0.1f);
    EXPECT_EQ(r.weather_fx[2], wiper);  // no wiper in light rain
}

TEST_F(FrameGl, TouchdownSmokeAndTheGroundGrid) {
    App app = demo_with_renderer();
    ASSERT_TRUE(app.renderer);
    app.surface = std::make_unique<FakeSurface>();
    app.paused = true;  // the test moves the aircraft itself
    FlightModel& fm = app.flight_model;

    fm.on_ground = false;
    fm.position.y += 3.0f;
    frame(app);
    fm.on_ground = true;
    fm.touchdown_vs_fpm = -180.0f;  // as a step that came down onto the gear leaves it
    frame(app);
    EXPECT_EQ(app.profile.total_landings, 1u);
    ASSERT_TRUE(app.landing_banner);
    EXPECT_EQ(app.landing_banner->text, "SMOOTH LANDING (-180 fpm)");
    EXPECT_EQ(app.renderer->particles.size(), 8u);

    // The grid stays while the aircraft is within 4000 m of its centre.
    const std::array<float, 2> centre = app.renderer->grid_centre;
    fm.position.x = centre[0] + 3900.0f;
    frame(app);
    EXPECT_EQ(app.renderer->grid_centre, centre);
    fm.position.x = centre[0] + 4100.0f;
    frame(app);
    EXPECT_EQ(app.renderer->grid_centre[0], fm.position.x);
    EXPECT_EQ(app.renderer->grid_centre[1], fm.position.z);
}

TEST_F(FrameGl, LoadedAircraftGetsTheMapRouteAndShowsClickRegions) {
    App app = demo_with_renderer();
    ASSERT_TRUE(app.renderer);
    Renderer& r = *app.renderer;
    app.paused = true;

    // Without an aircraft model the route is dropped and no boxes show.
    app.show_click_regions = true;
    const SceneAssembly bare = assemble_scene(app, camera_pose(app), 0.0f);
    app.show_click_regions = false;
    EXPECT_EQ(assemble_scene(app, camera_pose(app), 0.0f).lines.size(), bare.lines.size());

    r.load_aircraft_no_livery(app.aircraft, app.aircraft_path.parent_path());
    ASSERT_TRUE(r.cockpit_panel);
    EXPECT_TRUE(r.cockpit_panel->composite().route.fixes.empty());

    // The frame hands the panel the demo route once the surface exists.
    frame(app);
    EXPECT_TRUE(r.cockpit_panel->composite().route.fixes.empty());
    app.surface = std::make_unique<FakeSurface>();
    frame(app);
    const PanelRoute& route = r.cockpit_panel->composite().route;
    ASSERT_EQ(route.fixes.size(), 2u);
    EXPECT_EQ(route.fixes[1].ident, "PAE");
    EXPECT_EQ(route.range_nm, 20.0f);
    EXPECT_EQ(route.traffic.size(), app.traffic.enabled ? app.traffic.aircraft.size() : 0u);

    // The click regions of the loaded cockpit join the lines after the force display.
    app.show_click_regions = true;
    const SceneAssembly boxes = assemble_scene(app, camera_pose(app), 0.0f);
    app.show_click_regions = false;
    const SceneAssembly plain = assemble_scene(app, camera_pose(app), 0.0f);
    EXPECT_GT(boxes.lines.size(), plain.lines.size());
}

}  // namespace
}  // namespace corvane
