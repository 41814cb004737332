// The Plugins menu without a window or socket: its check boxes, the airway
// auto-route from the aircraft's position, the .fms plan loader with the
// files it refuses, and the sound-set label.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/fms_plan.hpp"
#include "corvane/testing/demo_world.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "ui_test_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// A route of two waypoints that a refused load or search must leave alone.
FmsRoute old_route() {
    FmsRoute r;
    r.set_waypoints({{"OLD1", 47.0, -122.0, 3000.0f}, {"OLD2", 47.1, -122.1, 4000.0f}});
    r.active = 1;
    return r;
}

void expect_old_route(const FmsRoute& r) {
    ASSERT_EQ(r.waypoints().size(), 2u);
    EXPECT_EQ(r.waypoints()[0].ident, "OLD1");
    EXPECT_EQ(r.active, 1u);
}

TEST(PluginsMenu, CheckboxesKeepTheMenuOpenAndNoPlansNoLoader) {
    App app = test::flying_ui_test_app();
    test::UiDriver ui(app);
    ui.open_menu("Plugins");
    EXPECT_EQ(ui.probe().find("Load SimBrief .fms Plan"), nullptr);
    for (bool App::*flag : {&App::show_plugin_admin, &App::show_vatsim}) {
        const char* label =
            flag == &App::show_plugin_admin ? "Plugin Admin & ZPHM Catalog" : "VATSIM / FSD Online Network...";
        SCOPED_TRACE(label);
        ui.click(label);
        EXPECT_TRUE(app.*flag);
        ui.pass();
        EXPECT_NE(ui.probe().find("Auto-Route Airways (earth_awy.dat)"), nullptr);
    }
}

// An airway file with a chain from the aircraft's position, south of KSEA,
// to Portland, and one fix beside KSEA that a search from KSEA would start at.
class PluginsMenuAutoRoute : public ::testing::Test {
protected:
    PluginsMenuAutoRoute() {
        app.sim_root = dir.path;
        // The local frame's origin at 46.5 N 122.3 W; the aircraft 0.3° south
        // of it (33.4 km), so it starts at 46.2 N.
        app.scene.origin_lat = 46.5;
        app.scene.origin_lon = -122.3;
        app.flight_model.position = Vec3{0.0f, 900.0f, 33395.0f};
        app.fms_route = old_route();
    }
    void write_airways(std::string_view rows) { dir.write(kAirwayFilePath, rows); }

    test::ScratchDir dir;
    App app = test::flying_ui_test_app();
};

TEST_F(PluginsMenuAutoRoute, StartsAtTheAircraftNotAtKsea) {
    write_airways(
        "I\n640 Version - test\n"
        "SEAFX 47.40 -122.30 ALPHA 46.20 -122.30 1 30 180 V1\n"
        "ALPHA 46.20 -122.30 BRAVO 45.90 -122.45 1 30 180 V2\n"
        "BRAVO 45.90 -122.45 CHARL 45.60 -122.58 1 30 180 V2\n"
        "99\n");
    test::UiDriver ui(app);
    ui.open_sub_menu("Plugins", "Auto-Route Airways (earth_awy.dat)");
    ui.click("KSEA -> KPDX (Portland)");
    const FmsRoute& r = app.fms_route;
    ASSERT_EQ(r.waypoints().size(), 3u);
    EXPECT_EQ(r.waypoints()[0].ident, "ALPHA");
    EXPECT_EQ(r.waypoints()[2].ident, "CHARL");
    EXPECT_DOUBLE_EQ(r.waypoints()[1].latitude, 45.90);
    EXPECT_DOUBLE_EQ(r.waypoints()[1].longitude, -122.45);
    for (const RouteWaypoint& w : r.waypoints()) EXPECT_EQ(w.altitude_ft, 18000.0f);
    EXPECT_EQ(r.active, 0u);
    EXPECT_EQ(app.status_text, "Auto-Routed Airways: KSEA -> KPDX (Portland) (3 fixes)");
    ui.pass();
    EXPECT_EQ(ui.probe().find("KSEA -> KPDX (Portland)"), nullptr);  // closed
}

TEST_F(PluginsMenuAutoRoute, FailuresSayWhyAndKeepTheRoute) {
    // No airway file at all.
    auto_route(app, kAutoRouteDestinations[1]);
    expect_old_route(app.fms_route);
    EXPECT_TRUE(app.status_text.starts_with("Auto-Route failed: ")) << app.status_text;

    // A file without a single usable segment.
    write_airways("\xff\xfe garbage\n\n99\n");
    app.status_text.clear();
    auto_route(app, kAutoRouteDestinations[2]);
    expect_old_route(app.fms_route);
    EXPECT_EQ(app.status_text, "Auto-Route failed: no airway route for KSEA -> KGEG (Spokane)");
}

TEST(PluginsMenu, DemoPlansLoad) {
    App app = test::flying_ui_test_app();
    app.fms_plans = list_fms_plans(test::demo_root());
    app.fms_route = old_route();
    test::UiDriver ui(app);
    struct Case {
        const char* label;
        const char* status;
        const char* first;
    };
    for (const Case& c : {Case{"CVN7_to_KSEA.fms", "Loaded .fms: CVN7 -> KSEA (5 WPs)", "CVN7"},
                          Case{"KSEA_Cascade_Loop.fms", "Loaded .fms: KSEA -> KSEA (7 WPs)", "KSEA"}}) {
        SCOPED_TRACE(c.label);
        ui.open_sub_menu("Plugins", "Load SimBrief .fms Plan");
        ui.click(c.label);
        EXPECT_EQ(app.status_text, c.status);
        EXPECT_EQ(app.fms_route.waypoints().front().ident, c.first);
        EXPECT_EQ(app.fms_route.active, 0u);
        ui.pass();
        EXPECT_EQ(ui.probe().find(c.label), nullptr);  // closed
    }
    const RouteWaypoint& second = app.fms_route.waypoints()[1];
    EXPECT_EQ(second.ident, "CVBRK");
    EXPECT_DOUBLE_EQ(second.latitude, 47.62);
    EXPECT_EQ(second.altitude_ft, 3500.0f);
}

TEST(PluginsMenu, PlanLabels) {
    EXPECT_EQ(fms_plan_label("/plans/KSEA_KPDX.fms"), "KSEA_KPDX.fms");
    EXPECT_EQ(fms_plan_label("/plans/\xff\xfe.fms"), "plan.fms");
    EXPECT_EQ(fms_plan_label("/plans/"), "plan.fms");
    EXPECT_EQ(fms_plan_label(""), "plan.fms");
}

// Plan files that can't be loaded: each says so and keeps the route. The
// FIFO must not block the frame.
TEST(PluginsMenu, RefusedPlanFilesKeepTheRoute) {
    test::ScratchDir dir;
    const fs::path plans = dir.path / "Output/FMS plans";
    dir.write("Output/FMS plans/garbage.fms", "\x01\x02 not a plan \xff\n");
    dir.write("Output/FMS plans/empty.fms", "");
    dir.write("Output/FMS plans/nowaypoint.fms", "I\n1100 Version\nADEP KSEA\n");
    dir.write("Output/FMS plans/offglobe.fms", "1 KSEA 433 47.45 -122.31\n11 CVNAB 3000 91 -122.25\n");
    fs::create_directories(plans / "folder.fms");
    ASSERT_EQ(mkfifo((plans / "pipe.fms").c_str(), 0600), 0);
    dir.write("Output/FMS plans/\xff\xfe.fms", "1 KSEA 433 47.45 -122.31\n");

    App app = test::flying_ui_test_app();
    app.fms_plans = list_fms_plans(dir.path);
    ASSERT_EQ(app.fms_plans.size(), 7u);
    test::UiDriver ui(app);
    for (const char* label :
         {"garbage.fms", "empty.fms", "nowaypoint.fms", "offglobe.fms", "folder.fms", "pipe.fms"}) {
        SCOPED_TRACE(label);
        app.fms_route = old_route();
        app.status_text.clear();
        ui.open_sub_menu("Plugins", "Load SimBrief .fms Plan");
        ui.click(label);
        expect_old_route(app.fms_route);
        EXPECT_TRUE(app.status_text.starts_with("Load .fms failed: ")) << app.status_text;
    }
    // The file whose name is not text lists as "plan.fms" and loads.
    ui.open_sub_menu("Plugins", "Load SimBrief .fms Plan");
    ui.click("plan.fms");
    EXPECT_EQ(app.status_text, "Loaded .fms: KSEA -> KSEA (1 WPs)");
}

TEST(PluginsMenu, SoundSetLabel) {
    SoundSet set;
    set.banks = {"Master.bank", "Aircraft.bank"};
    set.triggers.resize(3);
    EXPECT_EQ(sound_set_label(set, 5), "FMOD .snd: 2 banks, 3 triggers (5 fired)");
}

}  // namespace
}  // namespace corvane
