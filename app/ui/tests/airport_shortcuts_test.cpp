// Every airport a shortcut names is in the demo tree: a quick button of the
// launcher and then START FLIGHT, or "Go to …" of the Location menu, loads
// the airport and the flight starts on one of its runways, where the
// aircraft then stands; an airport no tile of the tree covers lies on the
// flat default ground.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_test_support.hpp"

namespace corvane {
namespace {

constexpr std::string_view kShortcutLauncherTitle = "Corvane — Flight Configuration";

// Whether (x, z) lies on `r`, its ends and sides included.
bool stands_on_runway(const SceneRunway& r, float x, float z) {
    const float ex = r.end_2.x - r.end_1.x, ez = r.end_2.z - r.end_1.z;
    const float length = std::hypot(ex, ez);
    const float along = ((x - r.end_1.x) * ex + (z - r.end_1.z) * ez) / length;
    const float across = std::fabs((x - r.end_1.x) * ez - (z - r.end_1.z) * ex) / length;
    return along >= 0.0f && along <= length && across <= 0.5f * r.width_m;
}

const SceneRunway* runway_under(const SceneWorld& scene, const Vec3& p) {
    for (const SceneRunway& r : scene.runways)
        if (stands_on_runway(r, p.x, p.z)) return &r;
    return nullptr;
}

// The airport `icao` is the scene, the aircraft stands on one of its
// runways on the runway's heading, and stays there, on the ground, through
// two seconds of flight with the throttle closed.
void expect_flight_on_a_runway(App& app, std::string_view icao) {
    const SceneWorld& scene = app.scene;
    EXPECT_EQ(scene.icao, icao);
    EXPECT_FALSE(app.scene_is_fallback);
    EXPECT_TRUE(app.status_text.starts_with(fmt::format("Moved to {} — ", icao))) << app.status_text;
    ASSERT_FALSE(scene.runways.empty());
    const FlightModel& fm = app.flight_model;
    const SceneRunway* runway = runway_under(scene, fm.position);
    ASSERT_NE(runway, nullptr) << "at " << fm.position.x << ", " << fm.position.z;
    EXPECT_NEAR(fm.heading_deg, std::fmod(runway->heading_rad * 57.29578f + 360.0f, 360.0f), 0.5f);
    EXPECT_TRUE(fm.on_ground);

    app.controls.throttle = 0.0f;
    for (int i = 0; i < 120; ++i) fly_live(app, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(fm.position.x) && std::isfinite(fm.position.y) && std::isfinite(fm.position.z));
    EXPECT_NE(runway_under(scene, fm.position), nullptr) << "rolled off to " << fm.position.x << ", " << fm.position.z;
    EXPECT_TRUE(fm.on_ground);
    EXPECT_NEAR(fm.position.y - fm.ground_height, 0.0f, 5.0f);
}

TEST(AirportShortcuts, EachLauncherShortcutStartsAFlightOnARunwayOfItsAirport) {
    for (const std::string_view icao : kLauncherQuickAirports) {
        SCOPED_TRACE(icao);
        App app = test::launcher_app(CORVANE_DEMO_DIR);
        test::UiDriver ui(app);
        ui.passes(2);
        // The frame moves after the pass that asked.
        apply_ui_requests(app, ui.click(std::string(icao), kShortcutLauncherTitle));
        ui.pass();
        EXPECT_EQ(app.airport_icao, icao);
        ui.click("  ▶  START FLIGHT  ", kShortcutLauncherTitle);
        EXPECT_FALSE(app.show_launcher);
        expect_flight_on_a_runway(app, icao);
    }
}

TEST(AirportShortcuts, EachLocationMenuShortcutStartsAFlightOnARunwayOfItsAirport) {
    for (const std::string_view icao : kQuickAirports) {
        SCOPED_TRACE(icao);
        App app = test::demo_ui_test_app();
        test::UiDriver ui(app);
        ui.open_menu("Location");
        apply_ui_requests(app, ui.click(fmt::format("Go to {}", icao)));
        expect_flight_on_a_runway(app, icao);
    }
}

// The airports away from Seattle lie where no tile of the tree reaches: the
// ground under and around them is the field's own level.
TEST(AirportShortcuts, AirportsNoTileCoversStandOnTheFlatDefaultGround) {
    for (const std::string_view icao : kQuickAirports) {
        if (icao == "KSEA") continue;
        SCOPED_TRACE(icao);
        App app = test::demo_ui_test_app();
        move_to_airport(app, icao);
        ASSERT_EQ(app.scene.icao, icao);
        EXPECT_TRUE(app.scene.tiles.empty());
        EXPECT_NE(app.status_text.find("DSF=FLAT"), std::string::npos) << app.status_text;
        for (const float d : {0.0f, 1500.0f, -4000.0f}) EXPECT_EQ(app.scene.terrain_height(d, -d), 0.0f);
    }
}

}  // namespace
}  // namespace corvane
