#pragma once
// The program's window on a copy of the demo tree, worked by xdotool on the
// display (Xvfb in the tests) at the places the test probe recorded: the
// fixture of the UI's window tests (`*_win_test.cpp`).
//
//   class MyWin : public test::UiWindowTest {
//       void SetUp() override { open_demo_window(false); }
//   };
//   TEST_F(MyWin, ...) { click("Load ICAO"); run_until([&] { ... }); }
//
// The App's clock moves 20 ms a pass; `frame_sleep` makes each pass's frame
// take that much longer in wall time, as on a slow machine, so that the
// display's events pile up between two frames. `press` holds a key for two
// passes. Each window test runs on an X display of its own
// (cmake/run-on-own-display.sh), so moving its one pointer disturbs no other.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/window.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace corvane::test {

class UiWindowTest : public ::testing::Test {
protected:
    // Passes given to the pointer's and the keys' events to arrive.
    static constexpr int kPatience = 200;

    // The demo tree copied to the scratch folder, the App made over it with
    // the launcher open as the program starts (`launcher`) or closed, no
    // socket, and its window opened. Call from SetUp.
    void open_demo_window(bool launcher) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto made = create_event_loop();
        ASSERT_TRUE(made.has_value()) << made.error().text;
        loop.emplace(std::move(*made));

        std::filesystem::copy(CORVANE_DEMO_DIR, dir / "demo", std::filesystem::copy_options::recursive);
        Cli cli;
        cli.zephra_dir = dir / "demo";
        cli.quick_start = !launcher;
        AppEnv env;
        env.udp.bind_address = "";  // no socket
        env.now = [this] { return now; };
        auto created = App::create(std::move(cli), std::move(env));
        ASSERT_TRUE(created.has_value()) << created.error().text;
        app.emplace(std::move(*created));
        app->show_launcher = launcher;
        // Shadows off, as the pilot's "Rendering Options" switch leaves them:
        // on the software rasteriser the shadow passes and taps were about a
        // third of every pass's time, and no window test looks at the world's
        // picture (the frame's pixels are checked in the GL tests).
        app->shadows_enabled = false;
        app->ui_pass = [this](App& a) {
            if (frame_sleep.count() > 0) std::this_thread::sleep_for(frame_sleep);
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
    // Passes of the loop, at most `n`: fewer when a handler ended it (the
    // clock stands still).
    int passes_run(int n) {
        const int before = passes;
        EXPECT_TRUE(run_event_loop_for(*loop, *app, static_cast<std::size_t>(n)).has_value());
        return passes - before;
    }
    // Passes until two in a row drew `label` (a new window or menu lays out
    // in its first pass and shows from its second); its item, or null.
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
    // Passes until `done()` holds, at most kPatience; whether it does.
    template <typename Done>
    bool run_until(Done done) {
        for (int i = 0; i < kPatience && !done(); ++i) run(1);
        return done();
    }
    void xdotool(const std::string& args) {
        const int status = std::system(("xdotool " + args).c_str());
        ASSERT_EQ(status, 0) << "xdotool " << args;
    }
    // The pointer at (x, y) points in the window: passes until the UI has
    // taken the pointer's new place (at most kPatience), so that what
    // follows (a click, a key for the window under the pointer) reaches the
    // UI with the pointer there. Not xdotool's --sync: it waits for the
    // pointer to move, and a pointer already at the place (the screen's
    // centre, where the display starts it) never does, so it waited out its
    // own time limit.
    void move_to(ImVec2 p) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(app->window.get(), &wx, &wy);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        xdotool(fmt::format("mousemove {} {}", wx + x, wy + y));
        run(1);
        EXPECT_TRUE(run_until([&] { return ui_pointer_at(x, y); })) << "pointer never reached " << x << ", " << y;
    }
    // Whether the UI's last pass had the pointer at (x, y) in the window.
    bool ui_pointer_at(int x, int y) const {
        ImGuiContext* const previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(app->ui_ctx.get());
        const ImVec2 at = ImGui::GetIO().MousePos;
        ImGui::SetCurrentContext(previous);
        return at.x == static_cast<float>(x) && at.y == static_cast<float>(y);
    }
    // A click on the widget `label` once it is drawn; the click reaches the
    // UI in the passes that follow.
    void click(std::string_view label) {
        const UiProbeItem* item = wait_for(label);
        ASSERT_NE(item, nullptr);
        move_to(item->centre());
        xdotool("click 1");
    }
    // Opens the menu bar's `menu` from the band at its top edge and clicks
    // `entry` in it; the click reaches the UI in the passes that follow.
    void choose(std::string_view menu, std::string_view entry) {
        move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
        click(menu);
        click(entry);
    }
    // `key` (xdotool's name, "ctrl+a" for a chord) held for two passes. A
    // chord lets go of its last key first: two slow passes outlast the X
    // server's auto-repeat delay, and a repeat that came after the modifier
    // let go would type the bare key ("a" for "ctrl+a").
    void press(std::string_view key) {
        xdotool(fmt::format("keydown {}", key));
        run(2);
        std::vector<std::string_view> keys;
        for (std::size_t from = 0;;) {
            const std::size_t plus = key.find('+', from);
            keys.push_back(key.substr(from, plus - from));
            if (plus == std::string_view::npos) break;
            from = plus + 1;
        }
        std::reverse(keys.begin(), keys.end());
        xdotool(fmt::format("keyup {}", fmt::join(keys, " ")));
        run(2);
    }

    ScratchDir dir;
    AppClock::time_point now{std::chrono::seconds(1000)};
    std::optional<EventLoop> loop;
    std::optional<App> app;
    UiProbe probe;
    int passes = 0;  // UI passes run
    std::chrono::milliseconds frame_sleep{0};  // wall time added to each pass's frame
};

}  // namespace corvane::test
