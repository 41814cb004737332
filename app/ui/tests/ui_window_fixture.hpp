#pragma once
// The fixture of the window tests: the program's window and event loop on
// the X display (Xvfb in the tests) over a copy of the demo tree, launcher
// closed, driven by xdotool at the places the test probe recorded. A suite
// that moves the display's one pointer runs alone (SERIAL_SUITES of the
// UI's CMakeLists).
//
//   class MyWin : public test::UiWindowFixture {};
//   TEST_F(MyWin, ...) { run(5); choose("File", "Save Situation (.sit)"); }
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/window.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace corvane::test {

using namespace std::chrono_literals;

// Passes given to the pointer's events to arrive before giving up.
constexpr int kPatience = 200;

class UiWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto made = create_event_loop();
        ASSERT_TRUE(made.has_value()) << made.error().text;
        loop.emplace(std::move(*made));

        std::filesystem::copy(CORVANE_DEMO_DIR, dir / "demo", std::filesystem::copy_options::recursive);
        Cli cli;
        cli.zephra_dir = dir / "demo";
        cli.quick_start = true;
        AppEnv env;
        env.udp.bind_address = "";  // no socket
        env.now = [this] { return now; };
        auto created = App::create(std::move(cli), std::move(env));
        ASSERT_TRUE(created.has_value()) << created.error().text;
        app.emplace(std::move(*created));
        app->show_launcher = false;
        app->ui_pass = [this](App& a) {
            ++passes;
            return ui_pass(a);
        };
        now += 5s;
        ASSERT_TRUE(on_resume(*app).has_value());
    }
    void TearDown() override {
        app.reset();
        loop.reset();
    }

    // `n` passes of the loop, 20 ms apart.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            now += 20ms;
            ASSERT_TRUE(run_event_loop_for(*loop, *app, 1).has_value());
        }
    }
    // Passes until two in a row drew `label` (a new menu lays out in its
    // first pass and shows from its second); its item, or null.
    const UiProbeItem* wait_for(std::string_view label, std::string_view window = {}) {
        bool seen = false;
        for (int i = 0; i < kPatience; ++i) {
            run(1);
            const UiProbeItem* item = probe.find(label, window);
            if (item && seen) return item;
            seen = item != nullptr;
        }
        ADD_FAILURE() << "\"" << label << "\" never drawn";
        return nullptr;
    }
    void xdotool(const std::string& args) {
        const int status = std::system(("xdotool " + args).c_str());
        ASSERT_EQ(status, 0) << "xdotool " << args;
    }
    // The pointer at (x, y) points in the window.
    void move_to(ImVec2 p) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(app->window.get(), &wx, &wy);
        xdotool(fmt::format("mousemove --sync {} {}", wx + static_cast<int>(p.x), wy + static_cast<int>(p.y)));
        run(3);
    }
    // Waits for `label` (in `window` when given) and clicks it; the click
    // reaches the UI in the passes that follow.
    void click_on(std::string_view label, std::string_view window = {}) {
        const UiProbeItem* item = wait_for(label, window);
        ASSERT_NE(item, nullptr);
        move_to(item->centre());
        xdotool("click 1");
    }
    // Opens `menu` from the band and clicks `entry` in it.
    void choose(std::string_view menu, std::string_view entry) {
        move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
        click_on(menu);
        click_on(entry);
    }

    ScratchDir dir;
    AppClock::time_point now{std::chrono::seconds(1000)};
    std::optional<EventLoop> loop;
    std::optional<App> app;
    UiProbe probe;
    int passes = 0;
};

}  // namespace corvane::test
