// The radio stack, online network and systems windows with a GPU renderer:
// each window of the demo App drawn offscreen and compared with its
// reference picture, the taxi ribbon the ATC buttons set, replace and
// remove, and the windsocks that only a wind slider turns.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// The demo App with a small offscreen renderer of its own.
App app_with_renderer() {
    App app = test::demo_ui_test_app();
    test::hide_all_ui(app);
    auto device = test::adopt_test_device();
    if (!device) {
        ADD_FAILURE() << device.error().text;
        return app;
    }
    auto renderer = Renderer::new_offscreen(std::move(*device), 64, 64);
    if (!renderer) {
        ADD_FAILURE() << renderer.error().text;
        return app;
    }
    app.renderer.emplace(std::move(*renderer));
    return app;
}

TEST(RadioWindowsGl, EachWindowOfTheDemo) {
    {
        App app = test::demo_ui_test_app();
        app.alert_text = "FIVE HUNDRED";
        test::expect_ui_window_matches(app, "Radio Stack / ATC / Coupled ILS", "radio_stack_window");
    }
    {
        App app = test::demo_ui_test_app();
        test::expect_ui_window_matches(app, "VATSIM / FSD Online Network", "vatsim_window");
    }
    {
        App app = test::demo_ui_test_app();
        app.flight_model.ap_vnav = true;
        test::expect_ui_window_matches(app, "Systems: Autopilot / Weather / Nav", "systems_window");
    }
}

// "Taxi Out (A*)" draws the route from where the aircraft is, again on a
// second click; "Takeoff" removes it, also when there is none.
TEST(RadioWindowsGl, AtcButtonsSetReplaceAndRemoveTheTaxiRibbon) {
    App app = app_with_renderer();
    ASSERT_TRUE(app.renderer);
    app.show_radios = true;
    Renderer& r = *app.renderer;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Takeoff");
    EXPECT_FALSE(r.route_ribbon_mesh);
    EXPECT_EQ(app.atc.phase, 4);

    // From two ramps far apart (the aircraft's own start is next to the
    // threshold, too close for a route of more than one node).
    const std::vector<SceneStartLocation>& ramps = app.scene.start_locations;
    ASSERT_GE(ramps.size(), 2u);
    app.flight_model.position = ramps.front().position;
    ui.click("Taxi Out (A*)");
    ASSERT_TRUE(r.route_ribbon_mesh);
    const std::uint32_t first_buffer = r.route_ribbon_mesh->vertex_buffer.id();
    const std::uint32_t first_count = r.route_ribbon_mesh->index_count;
    app.flight_model.position = ramps.back().position;
    ui.click("Taxi Out (A*)");
    ASSERT_TRUE(r.route_ribbon_mesh);
    EXPECT_NE(r.route_ribbon_mesh->vertex_buffer.id(), first_buffer);
    EXPECT_NE(r.route_ribbon_mesh->index_count, first_count);

    ui.click("Takeoff");
    EXPECT_FALSE(r.route_ribbon_mesh);
    ui.click("Taxi Gate (A*)");
    EXPECT_TRUE(r.route_ribbon_mesh);
    EXPECT_EQ(app.atc.phase, 8);
}

// A drag of a wind slider rebuilds the windsocks in its frame; the METAR
// field, a preset and the other sliders leave them.
TEST(RadioWindowsGl, OnlyAWindSliderTurnsTheWindsocks) {
    App app = app_with_renderer();
    ASSERT_TRUE(app.renderer);
    app.show_systems = true;
    Renderer& r = *app.renderer;
    r.windsock_positions = {Vec3{10.0f, 0.0f, 10.0f}};
    r.windsock_mesh.reset();
    test::UiDriver ui(app);
    ui.passes(2);
    for (const char* not_the_wind : {"Apply", "KSEA Clear", "LOWI Snow", "Time (hr)", "Turbulence"}) {
        ui.click(not_the_wind);
        EXPECT_FALSE(r.windsock_mesh) << not_the_wind;
    }
    for (const char* wind : {"Wind From°", "Wind m/s"}) {
        r.windsock_mesh.reset();
        ui.click(wind);
        EXPECT_TRUE(r.windsock_mesh) << wind;
    }
}

}  // namespace
}  // namespace corvane
