// What a long flight plan costs while the local map, the GNS 530 and the
// FMC CDU windows and the panel's GNS route show it: little, and nothing
// after a short plan replaces it.
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/panel/panel_route.hpp"
#include "corvane/testing/heap_in_use.hpp"
#include "corvane/testing/long_plans.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr std::int64_t kLongPlanMaxAddedBytes = std::int64_t{64} << 20;
// What the passes may keep of their own between two measures.
constexpr std::int64_t kGivenBackSlackBytes = std::int64_t{1} << 20;

std::int64_t heap_now() { return static_cast<std::int64_t>(test::heap_in_use_bytes()); }

TEST(LongPlanCost, A52000WaypointPlanCostsLittleAndIsGivenBackWhenReplaced) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_map);
    app.show_gns530 = app.show_cdu = true;
    app.scene.origin_lat = test::kKseaLatDeg;
    app.scene.origin_lon = test::kKseaLonDeg;
    app.fms_route.set_waypoints(test::scattered_plan(10));
    test::UiDriver ui(app);
    // Two UI passes and the panel's route, as a frame makes them.
    const auto frames = [&] {
        ui.passes(2);
        const FlightModel& fm = app.flight_model;
        const PanelRoute route = build_panel_route(app.fms_route, app.scene, app.navaids, fm.position,
                                                   Vec3{1.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -1.0f}, {});
        EXPECT_LE(route.fixes.size(), kPanelRouteMaxFixes);
    };
    frames();  // lays the windows out and bakes the fonts
    frames();
    const std::int64_t before = heap_now();

    // Strewn within 7.5 NM of KSEA: every waypoint lies in the map's view.
    app.fms_route.set_waypoints(test::scattered_plan(52'000));
    app.fms_route.active = 30'000;
    frames();
    EXPECT_LT(heap_now() - before, kLongPlanMaxAddedBytes);

    app.fms_route.set_waypoints(test::scattered_plan(10));
    frames();
    EXPECT_LT(heap_now() - before, kGivenBackSlackBytes);
}

}  // namespace
}  // namespace corvane
