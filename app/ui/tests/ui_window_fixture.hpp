#pragma once
// The fixture of the window tests: the program's window under the X display
// (Xvfb in the tests), worked by the pointer with xdotool at the places the
// test probe recorded. Each test gets a copy of the demo tree, an App made
// from it with the launcher closed and no UDP socket, a clock of its own and
// the window made by the first resume. Suites built on it run alone on the
// display (SERIAL_SUITES in CMakeLists.txt): the pointer is the display's
// one pointer.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/window.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace corvane::test {

// Passes given to the pointer's events to arrive before giving up.
inline constexpr int kPatience = 200;

class UiWindowTest : public ::testing::Test {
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
        now += std::chrono::seconds(5);
        ASSERT_TRUE(on_resume(*app).has_value());
    }
    void TearDown() override {
        app.reset();
        loop.reset();
    }

    // `n` passes of the loop, 20 ms apart.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            now += std::chrono::milliseconds(20);
            ASSERT_TRUE(run_event_loop_for(*loop, *app, 1).has_value());
        }
    }
    // Passes until two in a row drew `label` (a new menu lays out in its
    // first pass and shows from its second); its item, or null.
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
    // Opens `menu` from the band and clicks `entry` in it; the click reaches
    // the UI in the passes that follow.
    void choose(std::string_view menu, std::string_view entry) {
        move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
        const UiProbeItem* title = wait_for(menu);
        ASSERT_NE(title, nullptr);
        move_to(title->centre());
        xdotool("click 1");
        const UiProbeItem* item = wait_for(entry);
        ASSERT_NE(item, nullptr);
        move_to(item->centre());
        xdotool("click 1");
    }

    test::ScratchDir dir;
    AppClock::time_point now{std::chrono::seconds(1000)};
    std::optional<EventLoop> loop;
    std::optional<App> app;
    UiProbe probe;
    int passes = 0;
};

}  // namespace corvane::test
