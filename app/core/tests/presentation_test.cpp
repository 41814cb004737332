// Presentation without a GPU (surface errors through a fake surface), the UI
// requests on a scratch copy of the demo tree and the surface configuration.
#include <array>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/app/window.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A surface whose acquire fails with a chosen error.
class FailingSurface final : public Surface {
public:
    explicit FailingSurface(std::optional<SurfaceError> e) : error(e) {}
    std::optional<SurfaceError> error;
    int configured = 0;
    int presented = 0;
    tl::expected<void, SurfaceError> acquire() override {
        if (error) return tl::unexpected(*error);
        return {};
    }
    void present(const gl::FrameTarget&) override { ++presented; }
    void configure(std::uint32_t, std::uint32_t) override { ++configured; }
};

TEST(Presentation, SurfaceErrors) {
    struct Case {
        SurfaceError error;
        int configured;
        bool loop_fails;
        const char* record;
    };
    const Case cases[] = {
        {SurfaceError::Lost, 1, false, nullptr},
        {SurfaceError::OutOfMemory, 0, true, "error|Surface error: OutOfMemory"},
        {SurfaceError::Timeout, 0, false, "warning|Surface error: Timeout"},
        {SurfaceError::Outdated, 0, false, "warning|Surface error: Outdated"},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        FailingSurface surface(c.error);
        EventLoopControl loop;
        SurfaceConfig config;
        config.width = 640;
        config.height = 400;
        EXPECT_FALSE(acquire_surface_frame(surface, config, loop));
        EXPECT_EQ(surface.configured, c.configured);
        EXPECT_EQ(surface.presented, 0);
        EXPECT_EQ(loop.exit_requested, c.loop_fails);
        EXPECT_EQ(loop.failure.has_value(), c.loop_fails);
        if (c.record) {
            ASSERT_FALSE(log.records().empty());
            EXPECT_EQ(log.records().back(), c.record);
        }
    }
    FailingSurface ok(std::nullopt);
    EventLoopControl loop;
    EXPECT_TRUE(acquire_surface_frame(ok, SurfaceConfig{}, loop));
}

TEST(Presentation, SurfaceFormatChoice) {
    using F = SurfaceFormat;
    const std::vector<F> linear_only{F::Bgra8Unorm, F::Rgba8Unorm};
    auto c = choose_surface_format(linear_only);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->format, F::Bgra8Unorm);
    EXPECT_EQ(c->view_format, F::Bgra8Unorm);

    const std::vector<F> srgb_later{F::Rgba8Unorm, F::Bgra8UnormSrgb, F::Rgba8UnormSrgb};
    c = choose_surface_format(srgb_later);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->format, F::Bgra8UnormSrgb);
    EXPECT_EQ(c->view_format, F::Bgra8Unorm);
    EXPECT_FALSE(choose_surface_format({}));

    const auto config = window_surface_config(srgb_later, 0, 0);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->width, 1u);
    EXPECT_EQ(config->height, 1u);
    EXPECT_EQ(config->format, gl::TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(config->view_formats, std::vector<gl::TextureFormat>{gl::TextureFormat::Rgba8Unorm});
    EXPECT_EQ(config->desired_maximum_frame_latency, 2u);
    EXPECT_EQ(window_title("Corvane Trainer"), "Corvane — Corvane Trainer");
}

TEST(Presentation, OnlyADriverThatShowsAWindowHoldsIt) {
    const struct {
        const char* driver;
        const char* requested;
        bool accepted;
    } cases[] = {
        {"x11", "", true},         {"wayland", "", true},    {"KMSDRM", "", true},
        {"offscreen", "", false},  {"dummy", "", false},     {"evdev", "", false},
        {"Offscreen", "", false},  {"offscreen", "offscreen", true},  // named by the user
        {"dummy", "x11", true},    {"", "", false},          {"", "x11", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!window_driver_problem(c.driver, c.requested).has_value(), c.accepted)
            << c.driver << " / " << c.requested;
}

class UiRequestsTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    fs::path root = test::copy_demo(dir);
    App app = test::create_ok(test::demo_cli(root));
};

TEST_F(UiRequestsTest, AirportMoves) {
    // Unknown ICAO: the error text, nothing moved.
    app.flight_model.position = Vec3{12.0f, 3.0f, -40.0f};
    app.controls.throttle = 0.7f;
    const std::string before_icao = app.scene.icao;
    move_to_airport(app, "ZZZZ");
    EXPECT_TRUE(app.status_text.starts_with("Airport error: ")) << app.status_text;
    EXPECT_EQ(app.scene.icao, before_icao);
    EXPECT_FLOAT_EQ(app.flight_model.position.x, 12.0f);
    EXPECT_FLOAT_EQ(app.controls.throttle, 0.7f);

    // An airport without runways: refused as an unknown one is, with the
    // reason; nothing moved.
    std::ofstream(root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", std::ios::app)
        << "\n1 120 1 0 XNRW Corvane No Runway Field\n";
    move_to_airport(app, "XNRW");
    EXPECT_EQ(app.status_text, "Airport error: XNRW has no land runway to start on");
    EXPECT_EQ(app.scene.icao, before_icao);
    EXPECT_FLOAT_EQ(app.flight_model.position.x, 12.0f);
    EXPECT_FLOAT_EQ(app.controls.throttle, 0.7f);
}

TEST_F(UiRequestsTest, AircraftSwitchAndBothInOneFrame) {
    // A malformed aircraft file changes nothing.
    const fs::path bad = dir.write("bad/broken.acf", "not an aircraft\n");
    const std::string name = app.aircraft.name;
    app.controls.throttle = 0.9f;
    switch_aircraft(app, bad);
    EXPECT_TRUE(app.status_text.starts_with("Failed to load aircraft: ")) << app.status_text;
    EXPECT_EQ(app.aircraft.name, name);
    EXPECT_FLOAT_EQ(app.controls.throttle, 0.9f);

    // Airport and aircraft in one frame: the new aircraft on the new runway,
    // in the weather and at the hour the pilot set.
    const bool had_sounds = app.sound_set.has_value();
    app.controls.parking_brake = 0.0f;
    app.canopy_ratio = 1.0f;
    WeatherState& weather = app.flight_model.weather;
    weather.wind_speed_mps = 40.0f;
    weather.wind_from_deg = 90.0f;
    weather.time_of_day_hours = 21.5f;
    weather.visibility_m = 3000.0f;
    const WeatherState set = weather;
    UiRequests requests;
    requests.airport_icao = "KBFI";
    requests.aircraft_path = app.aircraft_path;
    apply_ui_requests(app, requests);
    EXPECT_EQ(app.scene.icao, "KBFI");
    const StartPoint start = runway_start_point(app.scene.runways);
    EXPECT_NEAR(app.flight_model.position.x, start.x, 0.5f);
    EXPECT_NEAR(app.flight_model.position.z, start.z, 0.5f);
    EXPECT_FLOAT_EQ(app.controls.throttle, 0.0f);
    EXPECT_FLOAT_EQ(app.controls.parking_brake, 0.5f);
    EXPECT_FLOAT_EQ(app.canopy_ratio, 0.0f);
    EXPECT_EQ(app.sound_set.has_value(), had_sounds);  // the first aircraft's set stays
    const WeatherState& kept = app.flight_model.weather;
    EXPECT_EQ(kept.wind_speed_mps, set.wind_speed_mps);
    EXPECT_EQ(kept.wind_from_deg, set.wind_from_deg);
    EXPECT_EQ(kept.time_of_day_hours, set.time_of_day_hours);
    EXPECT_EQ(kept.visibility_m, set.visibility_m);
    EXPECT_GT(app.flight_model.ias_kt, 70.0f) << "the placement read the calm air";
    EXPECT_TRUE(app.status_text.starts_with("Loaded " + app.aircraft.name + " (")) << app.status_text;
}

}  // namespace
}  // namespace corvane
