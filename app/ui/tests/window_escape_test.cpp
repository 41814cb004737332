// Escape over the windows of the table, through the UI pass and the key
// handler without a window: a tool window focused or under the pointer
// closes and the flight goes on; the HUD and its key help are no tool
// windows, nor is the launcher at start-up (the first row, before any pass
// has shown the flight), and with nothing but them the program ends.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/frame.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr std::string_view kNoToolWindows[] = {"Corvane — Flight Configuration", "Corvane HUD", "Flight Controls"};

bool is_tool_window(std::string_view title) {
    for (const std::string_view t : kNoToolWindows)
        if (t == title) return false;
    return true;
}

enum class Claim { Focus, Pointer };

// Escape pressed after a pass that found the row's window alone with the
// keyboard focus or the pointer (not both): whether the loop was asked to
// end, and the row's flag afterwards.
struct Outcome {
    bool quit;
    bool shown;
};
Outcome escape_over(App& app, test::UiDriver& ui, const UiWindow& row, Claim claim) {
    test::hide_all_ui(app);
    app.*(row.flag) = true;
    ui.point_away();
    ui.passes(2);
    ImGuiWindow* window = ImGui::FindWindowByName(ui_window_title(app, row).c_str());
    EXPECT_NE(window, nullptr);
    if (!window) return {};
    if (claim == Claim::Focus) {
        ImGui::FocusWindow(window);
    } else {
        ImGui::FocusWindow(nullptr);
        ui.point_at(window->TitleBarRect().GetCenter());
    }
    ui.pass();
    EventLoopControl loop;
    handle_key(app, loop, kKeyEscape, true, false);
    return {loop.exit_requested, app.*(row.flag)};
}

TEST(WindowEscape, ClosesTheToolWindowFocusedOrUnderThePointerElseQuits) {
    App app = test::ui_test_app();
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    for (const UiWindow& row : ui_window_table()) {
        const std::string_view title = row.title;
        SCOPED_TRACE(title);
        const bool tool = is_tool_window(title);
        if (row.flag == &App::show_launcher) {
            EXPECT_FALSE(app.flight_started);
        }
        for (const Claim claim : {Claim::Focus, Claim::Pointer}) {
            SCOPED_TRACE(claim == Claim::Focus ? "focused" : "under the pointer");
            const Outcome o = escape_over(app, ui, row, claim);
            EXPECT_EQ(o.quit, !tool);
            EXPECT_EQ(o.shown, !tool);
        }
    }

    // Nothing open: Escape ends the program.
    test::hide_all_ui(app);
    app.show_hud = app.show_gauge_row = app.show_flight_strip = true;  // the flight's own screen
    ui.point_at(ImVec2(900.0f, 400.0f));  // over the flight
    ui.passes(2);
    EventLoopControl loop;
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_TRUE(loop.exit_requested);
}

// A focused tool window goes first, then the one under the pointer, one
// window a press; a window the key M closed in between is no target.
TEST(WindowEscape, FocusFirstThenThePointerOnePressAtATime) {
    App app = test::ui_test_app();
    test::hide_all_ui(app);
    app.show_map = true;
    app.show_weather = true;
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    ui.point_away();
    ui.passes(2);
    ImGuiWindow* map = ImGui::FindWindowByName("Local Map (IFR Low Enroute / IOS) — KSEA");
    ASSERT_NE(map, nullptr);
    ImGui::FocusWindow(map);
    // The pointer over the weather window's title, clear of the map.
    ImGuiWindow* weather = ImGui::FindWindowByName("Weather & Atmosphere (1:1 ZP11)");
    ASSERT_NE(weather, nullptr);
    ImGui::BringWindowToDisplayFront(weather);
    ui.point_at(weather->TitleBarRect().GetCenter());
    ui.pass();
    ASSERT_EQ(app.escape_closes, &App::show_map);

    EventLoopControl loop;
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_FALSE(app.show_map);
    EXPECT_TRUE(app.show_weather);
    ui.pass();
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_FALSE(app.show_weather);
    EXPECT_FALSE(loop.exit_requested);

    // Closed by its own key before Escape: the press quits.
    app.show_map = true;
    ui.passes(2);
    ImGui::FocusWindow(map);
    ui.pass();
    ASSERT_EQ(app.escape_closes, &App::show_map);
    handle_key(app, loop, kKeyM, true, false);
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_TRUE(loop.exit_requested);
}

}  // namespace
}  // namespace corvane
