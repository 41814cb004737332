// The launcher in the program's window, worked by the pointer and the
// keyboard through xdotool (Xvfb in the tests), on a copy of the demo tree:
// the program starts with the launcher; an unknown ICAO is reported and the
// airport stays; "KBFI" typed and loaded moves the scene there; START FLIGHT
// closes the launcher into the cockpit view with the aircraft on KBFI's
// first runway. The suite runs alone on the display.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/app/window.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Passes given to the pointer's and the keys' events to arrive.
constexpr int kPatience = 200;

class LauncherWin : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto made = create_event_loop();
        ASSERT_TRUE(made.has_value()) << made.error().text;
        loop.emplace(std::move(*made));

        fs::copy(CORVANE_DEMO_DIR, dir / "demo", fs::copy_options::recursive);
        Cli cli;
        cli.zephra_dir = dir / "demo";
        AppEnv env;
        env.udp.bind_address = "";  // no socket
        env.now = [this] { return now; };
        auto created = App::create(std::move(cli), std::move(env));
        ASSERT_TRUE(created.has_value()) << created.error().text;
        app.emplace(std::move(*created));
        app->ui_pass = ui_pass;
        now += 5s;
        ASSERT_TRUE(on_resume(*app).has_value());
    }
    void TearDown() override {
        app.reset();
        loop.reset();
    }

    void run(int n) {
        for (int i = 0; i < n; ++i) {
            now += 20ms;
            ASSERT_TRUE(run_event_loop_for(*loop, *app, 1).has_value());
        }
    }
    // Passes until two in a row drew `label`; its item, or null.
    const UiProbeItem* wait_for(std::string_view label) {
        bool seen = false;
        for (int i = 0; i < kPatience; ++i) {
            run(1);
            const UiProbeItem* item = probe.find(label);
            if (item && seen) return item;
            seen = item != nullptr;
        }
        ADD_FAILURE() << "\"" << label << "\" never drawn";
        return nullptr;
    }
    // Passes until `done` holds; false when it never does.
    template <typename Done>
    bool run_until(Done done) {
        for (int i = 0; i < kPatience && !done(); ++i) run(1);
        return done();
    }
    void xdotool(const std::string& args) {
        const int status = std::system(("xdotool " + args).c_str());
        ASSERT_EQ(status, 0) << "xdotool " << args;
    }
    // A click on the widget `label` (in points of the window).
    void click(std::string_view label) {
        const UiProbeItem* item = wait_for(label);
        ASSERT_NE(item, nullptr);
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(app->window.get(), &wx, &wy);
        const ImVec2 c = item->centre();
        xdotool(fmt::format("mousemove --sync {} {}", wx + static_cast<int>(c.x), wy + static_cast<int>(c.y)));
        run(3);
        xdotool("click 1");
        run(3);
    }
    // A key held for two passes: the toolkit reads keys as held or not at
    // each pass, so a press and release between two passes would be lost.
    void press(std::string_view key) {
        xdotool(fmt::format("keydown {}", key));
        run(2);
        xdotool(fmt::format("keyup {}", key));
        run(2);
    }
    // `icao` typed over the ICAO field's text, then "Load ICAO".
    void load_icao(std::string_view icao) {
        click("##launcher_icao");
        press("ctrl+a");  // what is typed next replaces the whole text
        xdotool(fmt::format("type --delay 40 {}", icao));
        ASSERT_TRUE(run_until([&] { return app->airport_icao == icao; })) << "field: " << app->airport_icao;
        click("Load ICAO");
    }

    test::ScratchDir dir;
    AppClock::time_point now{std::chrono::seconds(1000)};
    std::optional<EventLoop> loop;
    std::optional<App> app;
    UiProbe probe;
};

TEST_F(LauncherWin, LoadAnAirportByItsCodeAndStartTheFlight) {
    ASSERT_TRUE(app->show_launcher);
    ASSERT_EQ(app->scene.icao, "KSEA");

    load_icao("QQQQ");
    ASSERT_TRUE(run_until([&] { return app->status_text.starts_with("Airport error"); })) << app->status_text;
    EXPECT_EQ(app->status_text, "Airport error: airport 'QQQQ' not found in apt.dat");
    EXPECT_EQ(app->scene.icao, "KSEA");

    load_icao("KBFI");
    ASSERT_TRUE(run_until([&] { return app->scene.icao == "KBFI"; })) << app->status_text;
    EXPECT_TRUE(app->show_launcher);

    click("  ▶  START FLIGHT  ");
    ASSERT_TRUE(run_until([&] { return !app->show_launcher; }));
    EXPECT_EQ(app->view_mode, ViewMode::Cockpit);
    const StartPoint start = runway_start_point(app->scene.runways);
    EXPECT_NEAR(app->flight_model.position.x, start.x, 2.0f);
    EXPECT_NEAR(app->flight_model.position.z, start.z, 2.0f);
}

}  // namespace
}  // namespace corvane
