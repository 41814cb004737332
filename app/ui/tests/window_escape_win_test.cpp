// Escape in the program's window on a copy of the demo tree worked by
// xdotool: a tool window with the keyboard focus, one the key M opened with
// the pointer over it, one a menu's check box opened with the pointer moved
// off, and Flight Configuration opened in flight close while the flight
// goes on; with no tool window open Escape ends the program.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

// Passes given to Escape: it reaches the key bindings in the first or
// second, and the window is gone from the pass after.
constexpr int kPassesGivenEscape = 8;

// Over the flight, clear of every window and overlay of the test.
const ImVec2 kOverTheFlight{1180.0f, 420.0f};

class WindowEscape : public test::UiWindowTest {
protected:
    bool menu_open() const {
        ImGuiContext* const previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(app->ui_ctx.get());
        const bool open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
        ImGui::SetCurrentContext(previous);
        return open;
    }
    const UiProbeItem* window_record(const std::string& title) const {
        for (const UiProbeItem& item : probe.items())
            if (item.kind == UiProbeKind::Window && item.label == title) return &item;
        return nullptr;
    }
};

TEST_F(WindowEscape, ClosesTheFocusedOrPointedToolWindowElseEndsTheProgram) {
    open_demo_window(false);
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string title;  // of the tool window open
    };
    const Case cases[] = {
        {"Settings focused, the pointer over the flight",
         [&] {
             app->show_settings = true;
             ASSERT_NE(wait_for("Settings"), nullptr);
             const UiProbeItem* settings = window_record("Settings");
             ASSERT_NE(settings, nullptr);
             move_to(ImVec2(settings->centre().x, settings->min.y + 8.0f));  // its title bar
             xdotool("click 1");
             run(4);
             move_to(kOverTheFlight);
             run(2);
         },
         "Settings"},
        {"Local Map opened by M, the pointer over it",
         [&] {
             move_to(kOverTheFlight);
             press("m");
             ASSERT_NE(wait_for("Local Map (IFR Low Enroute / IOS) — KSEA"), nullptr);
             move_to(window_record("Local Map (IFR Low Enroute / IOS) — KSEA")->centre());
             run(2);
         },
         "Local Map (IFR Low Enroute / IOS) — KSEA"},
        {"Equipment Failures from its menu, the pointer moved off",
         [&] {
             choose("Aircraft", "Equipment Failures...");
             ASSERT_NE(wait_for("Equipment Failures"), nullptr);
             move_to(kOverTheFlight);
             run(2);
             // A menu still open takes the first press, which closes it.
             if (menu_open()) {
                 xdotool("key Escape");
                 ASSERT_TRUE(run_until([&] { return !menu_open(); }));
                 run(2);
             }
         },
         "Equipment Failures"},
        {"Flight Configuration opened in flight from the File menu",
         [&] {
             choose("File", "Corvane Launcher");
             ASSERT_NE(wait_for("Corvane — Flight Configuration"), nullptr);
             move_to(kOverTheFlight);
         },
         "Corvane — Flight Configuration"},
        {"nothing", [&] { move_to(kOverTheFlight); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        const bool open = !c.title.empty();
        if (open) {
            ASSERT_NE(window_record(c.title), nullptr);
        }
        xdotool("key Escape");
        const int ran = passes_run(kPassesGivenEscape);
        if (open) {
            EXPECT_EQ(ran, kPassesGivenEscape) << "the program ended";
            EXPECT_EQ(window_record(c.title), nullptr) << "still open";
        } else {
            EXPECT_LT(ran, kPassesGivenEscape);
        }
    }
}

}  // namespace
}  // namespace corvane
