// Escape through the UI pass and the key handler, without a window, as the
// program's window delivers it: while a tool window is open every press
// closes one of them and the flight goes on, whatever has the focus and
// wherever the pointer is; a window opened from a menu, a key, a tab of the
// menu bar or another window's button takes the focus and is the first to
// close; Flight Configuration opened in flight closes too. With no tool
// window open Escape ends the program.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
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

constexpr std::string_view kHud = "Corvane HUD";
constexpr std::string_view kLauncher = "Corvane — Flight Configuration";

// How a window is opened: an entry of a menu of the menu bar (a check box
// that leaves the menu open, or a button that closes it), a key, a tab of
// the menu bar, or its flag set by another window's button.
enum class Way { Menu, Key, Tab, Flag };
struct Opening {
    std::string_view title;  // as the table writes it
    Way way;
    std::string_view menu = {};   // Menu: the menu's title
    std::string_view entry = {};  // Menu: the entry; Tab: the tab's label
    KeyCode key = 0;
};
constexpr Opening kOpenings[] = {
    {"Cockpit Switches 1:1 ({})", Way::Menu, "View", "Cockpit Switches (1:1)"},
    {"Systems: Autopilot / Weather / Nav", Way::Menu, "Environment", "Weather / Autopilot / Nav"},
    {"Local Map (IFR Low Enroute / IOS) — {}", Way::Menu, "Location", "Local Map (M)"},
    {"Local Map (IFR Low Enroute / IOS) — {}", Way::Key, {}, {}, kKeyM},
    {"Local Map (IFR Low Enroute / IOS) — {}", Way::Tab, {}, "Map"},
    {"Weight & Balance and Fuel", Way::Menu, "Aircraft", "Weight & Fuel..."},
    {"Equipment Failures", Way::Menu, "Aircraft", "Equipment Failures..."},
    {"Radio Stack / ATC / Coupled ILS", Way::Menu, "Environment", "Radio Stack / ATC / ILS"},
    {"Radio Stack / ATC / Coupled ILS", Way::Key, {}, {}, kKeyReturn},
    {"Radio Stack / ATC / Coupled ILS", Way::Tab, {}, "ATC"},
    {"Aircraft Systems (Electrical / APU / Fuel)", Way::Menu, "Aircraft", "Electrical / APU / Fuel..."},
    {"Plugin Admin (ZPHM 2.10)", Way::Menu, "Plugins", "Plugin Admin & ZPHM Catalog"},
    {"Joystick & Equipment", Way::Menu, "Settings", "Joystick & Equipment..."},
    {"Select Global Airport (apt.dat)", Way::Flag},
    {"Open Aircraft (.acf Browser)", Way::Flag},
    {"Weather & Atmosphere (1:1 ZP11)", Way::Flag},
    {"Airfoil Polar & Blade-Element Inspector (NACA 2412)", Way::Menu, "Aircraft", "Airfoil Polar Inspector (.afl)"},
    {"DataRef Inspector (4,095 ZPHM DataRefs)", Way::Flag},
    {"GARMIN GNS 530 — GPS / NAV / COM", Way::Flag},
    {"BOEING 737/747 FMC — CDU", Way::Flag},
    {"GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)", Way::Flag},
    {"Settings", Way::Tab, {}, "⚙ Settings"},
    {"Zephra 10 — QuickFlight Setup", Way::Flag},
    {"Rendering Options (Zephra 10)", Way::Flag},
    {"Data Input & Output (Zephra 10)", Way::Flag},
    {"Keyboard & Controls Reference (1:1 Zephra)", Way::Menu, "Settings", "Keyboard Reference (1:1 Zephra)..."},
    {"VATSIM / FSD Online Network", Way::Menu, "Plugins", "VATSIM / FSD Online Network..."},
    {"Rendering Options", Way::Menu, "Settings", "Rendering Options..."},
    {"Pilot Logbook", Way::Menu, "File", "Pilot Logbook..."},
    {"Airport Ground Services", Way::Menu, "Aircraft", "Ground Services (Pushback / GPU)..."},
    {"Interactive Flight Checklists", Way::Menu, "Aircraft", "Interactive Flight Checklists..."},
    // In flight, from the File menu's button and from the bar's tab.
    {kLauncher, Way::Menu, "File", "Corvane Launcher"},
    {kLauncher, Way::Tab, {}, "Flight Config"},
};

const char* way_text(Way way) {
    switch (way) {
    case Way::Menu: return "from its menu";
    case Way::Key: return "from its key";
    case Way::Tab: return "from the bar's tab";
    case Way::Flag: return "from another window's button";
    }
    return "";
}

// Where the keyboard focus is when the window opens, and where the pointer
// goes afterwards.
enum class Focus { Hud, Other, None };
enum class Pointer { Flight, Window, Other, Hud };
constexpr Focus kFocuses[] = {Focus::Hud, Focus::Other, Focus::None};
constexpr Pointer kPointers[] = {Pointer::Flight, Pointer::Window, Pointer::Other, Pointer::Hud};
const char* focus_text(Focus f) {
    switch (f) {
    case Focus::Hud: return "focus on the HUD";
    case Focus::Other: return "focus on another tool window";
    case Focus::None: return "focus on none";
    }
    return "";
}
const char* pointer_text(Pointer p) {
    switch (p) {
    case Pointer::Flight: return "pointer over the flight";
    case Pointer::Window: return "pointer over the window";
    case Pointer::Other: return "pointer over the other tool window";
    case Pointer::Hud: return "pointer over the HUD";
    }
    return "";
}

// A window of this pass by its shown title; null when it is not shown.
ImGuiWindow* shown_window(std::string_view title) {
    ImGuiWindow* w = ImGui::FindWindowByName(std::string(title).c_str());
    return w && w->Active ? w : nullptr;
}

bool inside_a_window(ImVec2 p) {
    for (const ImGuiWindow* w : GImGui->Windows)
        if (w->Active && !w->Hidden && w->Rect().Contains(p)) return true;
    return false;
}

// A point of the screen clear of every window shown: over the flight.
ImVec2 over_the_flight() {
    for (float y = 790.0f; y > 40.0f; y -= 50.0f)
        for (float x = 1270.0f; x > 10.0f; x -= 50.0f)
            if (!inside_a_window(ImVec2(x, y))) return ImVec2(x, y);
    ADD_FAILURE() << "no point of the screen is clear of the windows";
    return ImVec2(640.0f, 790.0f);
}

class EscapeNeverLosesFlight : public ::testing::Test {
protected:
    // The flight with the HUD and one tool window open (its key help stays
    // folded under the HUD): the other window the cases focus or point at.
    void fly_with(std::string_view other_title) {
        test::hide_all_ui(app);
        app.show_hud = true;
        other = find_ui_window(other_title);
        ASSERT_NE(other, nullptr);
        app.*(other->flag) = true;
        ui.point_away();
        ui.passes(2);
        ASSERT_TRUE(app.flight_started);
    }

    std::string title_of(const UiWindow& row) const { return ui_window_title(app, row); }

    void focus(Focus f) {
        switch (f) {
        case Focus::Hud: ImGui::FocusWindow(shown_window(kHud)); break;
        case Focus::Other: ImGui::FocusWindow(shown_window(title_of(*other))); break;
        case Focus::None: ImGui::FocusWindow(nullptr); break;
        }
    }

    // Opens the window of `o` its way; a menu it was opened from may stay
    // open (a check box).
    void open(const Opening& o) {
        const UiWindow* row = find_ui_window(o.title);
        ASSERT_NE(row, nullptr) << o.title;
        switch (o.way) {
        case Way::Menu:
            ui.open_menu(o.menu);
            ui.click(o.entry);
            break;
        case Way::Key: {
            EventLoopControl loop;
            handle_key(app, loop, o.key, true, false);
            handle_key(app, loop, o.key, false, false);
            ASSERT_FALSE(loop.exit_requested);
            ui.pass();
            break;
        }
        case Way::Tab:
            ui.point_at(ImVec2(640.0f, 10.0f));  // the bar shows with the pointer in its band
            ui.pass();
            ui.click(o.entry);
            break;
        case Way::Flag:
            app.*(row->flag) = true;
            ui.pass();
            break;
        }
        ASSERT_TRUE(app.*(row->flag)) << "not opened " << way_text(o.way);
    }

    // The pointer at `p` for the next passes: over a window's title bar, that
    // window brought in front of the others first.
    void point(Pointer p, std::string_view window_title) {
        const auto over = [&](std::string_view title) {
            ImGuiWindow* w = shown_window(title);
            if (!w) return ui.point_at(over_the_flight());  // not shown: the flight is there
            ImGui::BringWindowToDisplayFront(w);
            ui.point_at(w->TitleBarRect().GetCenter());
        };
        switch (p) {
        case Pointer::Flight: ui.point_at(over_the_flight()); break;
        case Pointer::Window: over(window_title); break;
        case Pointer::Other: over(title_of(*other)); break;
        case Pointer::Hud: over(kHud); break;
        }
    }

    // Escape pressed and released as the program's window delivers it: to
    // the UI while the UI wants the keyboard (a menu or a list is open,
    // which the pass then closes, or a text field is being edited), else to
    // the key bindings; then a pass.
    struct Press {
        bool to_ui = false;
        bool quit = false;
    };
    Press press_escape() {
        EventLoopControl loop;
        Press press;
        press.to_ui = ImGui::GetIO().WantCaptureKeyboard ||
                      ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
        ui.input().escape = true;
        if (!press.to_ui) handle_key(app, loop, kKeyEscape, true, false);
        ui.pass();
        ui.input().escape = false;
        handle_key(app, loop, kKeyEscape, false, false);
        ui.pass();
        press.quit = loop.exit_requested;
        return press;
    }

    // The tool windows open, by their flags (the launcher counts in flight).
    std::vector<bool App::*> open_tools() const {
        std::vector<bool App::*> out;
        for (const UiWindow& row : ui_window_table())
            if (row.escape != UiEscape::Stays && app.*(row.flag)) out.push_back(row.flag);
        return out;
    }

    // Escape pressed until the program ends: no press ends it while a tool
    // window is open, each press the key bindings get closes one, and the
    // tool windows close in the order `order` (the first ones given; the
    // rest in any order). The presses the UI took are counted apart.
    void expect_escapes_close(std::vector<bool App::*> order) {
        const std::size_t windows = open_tools().size();
        std::size_t closed = 0;
        for (int presses = 0; presses < 12; ++presses) {
            const std::vector<bool App::*> before = open_tools();
            const Press press = press_escape();
            const std::vector<bool App::*> after = open_tools();
            if (press.quit) {
                EXPECT_TRUE(before.empty()) << "the flight ended with " << before.size() << " tool windows open";
                EXPECT_EQ(closed, windows);
                return;
            }
            if (press.to_ui) {
                EXPECT_EQ(after, before) << "a press the UI took closed a window";
                continue;
            }
            ASSERT_EQ(after.size() + 1, before.size()) << "a press closed no tool window, or more than one";
            for (bool App::*flag : before) {
                if (std::find(after.begin(), after.end(), flag) != after.end()) continue;
                if (closed < order.size()) {
                    EXPECT_EQ(flag, order[closed]) << "press " << presses + 1 << " closed another window first";
                }
            }
            ++closed;
        }
        ADD_FAILURE() << "Escape never ended the program";
    }

    App app = test::flying_ui_test_app();
    test::UiDriver ui{app, UiScreen{1280, 800, 1.0f}};
    const UiWindow* other = nullptr;
};

// The other tool window of a case: the weather window, or the logbook when
// the weather window is the one opened.
std::string_view other_for(std::string_view title) {
    return title == "Weather & Atmosphere (1:1 ZP11)" ? "Pilot Logbook" : "Weather & Atmosphere (1:1 ZP11)";
}

// Every tool window opened each way it can be, with the focus on the HUD,
// on another tool window or on none when it opens (a menu's check box once
// left it where it was), the pointer then moved anywhere (over the flight,
// the window, the other tool window or the HUD, taken in turn): once any
// menu it came from has closed the window has the keyboard focus, the
// first Escape closes it, the next the other window, and only then does
// Escape end the program.
TEST_F(EscapeNeverLosesFlight, EveryToolWindowOpenedAnyWayClosesFirstAndTheFlightGoesOn) {
    std::size_t turn = 0;
    for (const Opening& o : kOpenings) {
        const UiWindow* row = find_ui_window(o.title);
        ASSERT_NE(row, nullptr) << o.title;
        for (const Focus f : kFocuses) {
            const Pointer p = kPointers[turn++ % std::size(kPointers)];
            SCOPED_TRACE(fmt::format("{} {}, {}, {}", o.title, way_text(o.way), focus_text(f), pointer_text(p)));
            fly_with(other_for(o.title));
            focus(f);
            ui.pass();
            open(o);
            if (HasFatalFailure()) return;
            point(p, title_of(*row));
            ui.pass();
            // A menu still open keeps the keys: the first Escape closes it.
            if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
                const Press press = press_escape();
                ASSERT_TRUE(press.to_ui);
                ASSERT_TRUE(app.*(row->flag));
            }
            EXPECT_EQ(app.escape_closes, row->flag) << "the window did not take the focus";
            expect_escapes_close({row->flag, other->flag});
        }
    }
    // Every tool window of the table is opened by a case.
    for (const UiWindow& row : ui_window_table()) {
        if (row.escape == UiEscape::Stays) continue;
        EXPECT_TRUE(std::any_of(std::begin(kOpenings), std::end(kOpenings),
                                [&](const Opening& o) { return o.title == row.title; }))
            << row.title << " is opened by no case";
    }
}

// With the focus moved after the window opened: the focused tool window
// closes first, else the one under the pointer, else the one opened last;
// with the focus on the HUD or on none and the pointer over the flight or
// the HUD, the window opened last. Flight Configuration opened in flight
// hides the other windows while it shows: it closes first.
TEST_F(EscapeNeverLosesFlight, FocusFirstThenThePointerThenTheWindowOpenedLast) {
    const Opening cases[] = {
        {"Equipment Failures", Way::Menu, "Aircraft", "Equipment Failures..."},
        {"Aircraft Systems (Electrical / APU / Fuel)", Way::Menu, "Aircraft", "Electrical / APU / Fuel..."},
        {"Local Map (IFR Low Enroute / IOS) — {}", Way::Key, {}, {}, kKeyM},
        {kLauncher, Way::Menu, "File", "Corvane Launcher"},
    };
    for (const Opening& o : cases) {
        const UiWindow* row = find_ui_window(o.title);
        ASSERT_NE(row, nullptr);
        const bool launcher = row->flag == &App::show_launcher;
        for (const Focus f : kFocuses) {
            for (const Pointer p : kPointers) {
                SCOPED_TRACE(fmt::format("{} {}, {}, {}", o.title, way_text(o.way), focus_text(f), pointer_text(p)));
                fly_with(other_for(o.title));
                open(o);
                if (HasFatalFailure()) return;
                if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
                    ASSERT_TRUE(press_escape().to_ui);
                }
                focus(f);
                point(p, title_of(*row));
                ui.pass();
                const bool other_first = !launcher && (f == Focus::Other || p == Pointer::Other);
                if (other_first)
                    expect_escapes_close({other->flag, row->flag});
                else
                    expect_escapes_close({row->flag, other->flag});
            }
        }
    }
}

// At start-up Flight Configuration is the program's first screen, the
// flight not yet shown: Escape ends the program, also with the pointer over
// it and the focus in it. Closed by its start button and opened again from
// the File menu, it is a window Escape closes.
TEST_F(EscapeNeverLosesFlight, AtStartUpFlightConfigurationQuitsInFlightItCloses) {
    app.show_launcher = true;  // the program's start, before any pass
    ui.passes(2);
    ImGuiWindow* launcher = shown_window(kLauncher);
    ASSERT_NE(launcher, nullptr);
    ImGui::FocusWindow(launcher);
    ui.point_at(launcher->TitleBarRect().GetCenter());
    ui.pass();
    EXPECT_FALSE(app.flight_started);
    EXPECT_EQ(app.escape_closes, nullptr);
    EventLoopControl loop;
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_TRUE(loop.exit_requested);
    EXPECT_TRUE(app.show_launcher);

    // The start button closes it; the flight shows; the File menu opens it.
    ui.click("  ▶  START FLIGHT  ");
    ui.point_away();
    ui.passes(2);
    ASSERT_FALSE(app.show_launcher);
    EXPECT_TRUE(app.flight_started);
    ui.open_menu("File");
    ui.click("Corvane Launcher");
    ui.point_away();
    ui.passes(2);
    ASSERT_TRUE(app.show_launcher);
    EXPECT_EQ(app.escape_closes, &App::show_launcher);
    EventLoopControl in_flight;
    handle_key(app, in_flight, kKeyEscape, true, false);
    EXPECT_FALSE(in_flight.exit_requested);
    EXPECT_FALSE(app.show_launcher);
}

// Two presses before the next pass (a slow frame): the second closes the
// window opened last of those still open, not the program; a window a key
// opened counts as opened last before any pass has shown it.
TEST_F(EscapeNeverLosesFlight, PressesBetweenPassesCloseOneWindowEach) {
    fly_with("Weather & Atmosphere (1:1 ZP11)");
    app.show_failures = true;
    ui.point_away();
    ui.passes(2);
    EventLoopControl loop;
    handle_key(app, loop, kKeyEscape, true, false);
    handle_key(app, loop, kKeyEscape, false, false);
    handle_key(app, loop, kKeyEscape, true, false);
    handle_key(app, loop, kKeyEscape, false, false);
    EXPECT_FALSE(loop.exit_requested);
    EXPECT_FALSE(app.show_failures);
    EXPECT_FALSE(app.show_weather);

    // M and then Escape in the same frame: the map closes, the flight goes on.
    handle_key(app, loop, kKeyM, true, false);
    handle_key(app, loop, kKeyM, false, false);
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_FALSE(loop.exit_requested);
    EXPECT_FALSE(app.show_map);
    handle_key(app, loop, kKeyEscape, false, false);
    ui.pass();
    handle_key(app, loop, kKeyEscape, true, false);
    EXPECT_TRUE(loop.exit_requested);
}

}  // namespace
}  // namespace corvane
