// The UI pass on an App with nothing behind it: no runway, no aircraft
// list, no audio, no renderer, every flag set and odd values everywhere.
// Clean under the sanitizers is the test.
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(UiHostile, EveryFlagOnAnEmptyApp) {
    test::ScratchDir dir;
    App app;
    app.ui_ctx = create_ui_context();
    app.profile_path = dir / "corvane/corvane.toml";
    for (const UiWindow& w : ui_window_table()) app.*(w.flag) = true;
    app.show_launcher = false;
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = true;
    app.show_replay_bar = app.show_yoke_box = true;
    app.paused = app.replay_mode = true;
    app.profile.auto_hide_menubar = false;
    app.landing_banner = LandingBanner{"HARD LANDING", app.now()};
    app.hovered_manipulator = ObjCommand{};
    app.datarefs.set("sim/graphics/misc/blackout_ratio", 1.0f);
    app.flight_model.on_ground = false;
    app.flight_model.afterburner = true;
    app.view_mode = ViewMode::Cockpit;
    app.flight_model.ias_kt = kNaN;
    app.flight_model.position = Vec3{kNaN, std::numeric_limits<float>::infinity(), kNaN};
    app.flight_model.velocity = Vec3{kNaN, kNaN, kNaN};
    app.fps = kNaN;
    app.dark_palette = false;

    std::optional<test::UiDriver> ui(std::in_place, app);
    for (const char* menu : {"File", "Aircraft", "Location", "Environment", "Plugins", "Settings", "View", "Sound"}) {
        ui->point_at(ImVec2(100.0f, 10.0f));
        ui->pass();
        ui->click(menu);
        ui->passes(2);
        ui->click_at(ImVec2(640.0f, 300.0f));  // closes it
    }
    for (const char* entry : {"Reset to Runway (R)", "Toggle Flight Replay (Shift+P)",
                              "Export Flight Data Recorder (.fdr)", "Save Situation (.sit)", "Load Situation (.sit)"}) {
        ui->point_at(ImVec2(20.0f, 10.0f));
        ui->pass();
        ui->click("File");
        ui->click(entry);
        ui->click_at(ImVec2(640.0f, 300.0f));
    }
    // The runway reset put the aircraft somewhere real again.
    EXPECT_TRUE(std::isfinite(app.flight_model.position.x) && std::isfinite(app.flight_model.position.y));
    // The main menu over all of it (it covers the bar), then the launcher.
    app.show_main_menu = true;
    ui->passes(2);
    app.show_launcher = true;
    ui->passes(2);
    // A window of one pixel at a scale of 0.
    ui.reset();
    app.show_launcher = false;
    test::UiDriver tiny(app, UiScreen{1, 1, 0.0f});
    tiny.passes(3);
    SUCCEED();
}

}  // namespace
}  // namespace corvane
