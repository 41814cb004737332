// The launcher on the demo tree drawn offscreen over the fixed noon view and
// compared with reference pictures: the whole window (the demo's aircraft
// cards, the flown trainer's first; KSEA with its gates) and its card grid.
// And the aircraft model as the window first loads it, in the livery the
// launcher shows.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/presentation.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "launcher_test_support.hpp"

namespace corvane {
namespace {

constexpr std::string_view kLauncherTitle = "Corvane — Flight Configuration";

TEST(LauncherGl, TheLauncherOnTheDemoTree) {
    App app = test::launcher_app(CORVANE_DEMO_DIR);
    app.sim_root = "/zephra";  // the information line shows no machine's path
    test::UiDriver ui(app, UiScreen{test::kUiPictureWidth, test::kUiPictureHeight, 1.0f});
    ui.point_away();
    ui.passes(3);
    const UiProbeItem* window = ui.probe().find(kLauncherTitle);
    ASSERT_NE(window, nullptr);
    const test::UiPicture frame = test::render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());

    const test::UiPicture whole = test::fit(test::cut(frame, window->min.x, window->min.y,
                                                      window->max.x - window->min.x, window->max.y - window->min.y));
    test::expect_image_matches("launcher_window", whole.rgba, whole.width, whole.height);

    // Between the filter and the livery row.
    const UiProbeItem* filter = ui.probe().find("##aircraft_filter");
    const UiProbeItem* livery = ui.probe().find("##launcher_livery");
    ASSERT_TRUE(filter && livery);
    const float left = window->min.x + 8.0f;
    const test::UiPicture cards =
        test::fit(test::cut(frame, left, filter->max.y, livery->max.x + 120.0f - left, livery->min.y - filter->max.y));
    test::expect_image_matches("launcher_aircraft_cards", cards.rgba, cards.width, cards.height);

    // The location section: the ICAO row, KSEA's counts and the start buttons.
    const UiProbeItem* icao = ui.probe().find("##launcher_icao");
    const UiProbeItem* last_gate = nullptr;
    for (const UiProbeItem& item : ui.probe().items())
        if (item.id_label.find("##gate_") != std::string::npos) last_gate = &item;
    ASSERT_TRUE(icao && last_gate);
    const test::UiPicture location = test::fit(test::cut(frame, icao->min.x - 12.0f, icao->min.y - 34.0f,
                                                         window->max.x - icao->min.x + 4.0f,
                                                         last_gate->max.y - icao->min.y + 46.0f));
    test::expect_image_matches("launcher_location", location.rgba, location.width, location.height);
}

TEST(LauncherGl, TheAircraftModelWearsTheLiveryAtTheLiveryIndex) {
    App app = test::launcher_app(CORVANE_DEMO_DIR);
    const auto red = std::find(app.liveries.begin(), app.liveries.end(), "Trainer Red");
    ASSERT_NE(red, app.liveries.end());
    app.livery_index = static_cast<std::size_t>(red - app.liveries.begin());
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device.has_value());
    auto renderer = Renderer::new_offscreen(std::move(*device), 160, 90);
    ASSERT_TRUE(renderer.has_value()) << renderer.error().text;
    const DatarefMap datarefs;
    const auto picture = [&] {
        auto rgba = renderer->render_to_rgba(Vec3{-7.0f, 3.0f, -6.0f}, Vec3{}, Vec3{}, Quat{}, datarefs, 12.0f, {});
        EXPECT_TRUE(rgba.has_value());
        return rgba ? *rgba : std::vector<std::uint8_t>{};
    };
    const std::filesystem::path folder = app.aircraft_path.parent_path();

    load_aircraft_model(app, *renderer);
    const std::vector<std::uint8_t> worn = picture();
    EXPECT_FALSE(app.manipulators.empty());
    renderer->load_aircraft(app.aircraft, folder, "Trainer Red");
    EXPECT_EQ(worn, picture());
    renderer->load_aircraft(app.aircraft, folder, std::nullopt);
    EXPECT_NE(worn, picture());
}

}  // namespace
}  // namespace corvane
