#pragma once
// Drives an App's UI passes without a window, as the frame runs them
// (run_ui_pass), with a scripted pointer and typed text, and finds widgets
// by their label through the test probe (corvane/ui/ui_probe.hpp).
//
//   App app = test::create_ok(...);
//   test::UiDriver ui(app);                 // 1280 × 800, the program's pass
//   ui.pass();
//   ui.click("File");                       // opens the menu
//   ui.click("Save Situation (.sit)");
//   EXPECT_TRUE(...);
//
// A click is three passes (pointer over the widget, button down, button up),
// as the toolkit needs them; `click` looks the label up in the last pass and
// fails the test when it was not drawn. A widget appears in the probe from
// the pass that drew it; auto-sized areas and new windows lay out in their
// first pass and draw from their second.
//
// Test programs that include this link zph-ui.
#include <cfloat>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace corvane::test {

// The frame's step for one driven pass, s.
inline constexpr float kUiDriverStepS = 1.0f / 60.0f;

// The UI input of a window, scripted: a screen, the pointer (or none), the
// primary button and characters typed since the last pass.
class ScriptedUiInput final : public UiInputBridge {
public:
    UiScreen screen_size;
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};  // -FLT_MAX: no pointer over the window
    bool button_down = false;
    std::string typed;                   // UTF-8, handed over and emptied by the next pass
    bool enter = false;                  // Enter held during the next pass
    bool escape = false;                 // Escape held while set
    bool ctrl = false;                   // Ctrl held while set

    UiScreen screen() const override { return screen_size; }
    void take_input(ImGuiIO& io) override {
        io.MousePos = pointer;
        io.MouseDown[0] = button_down;
        if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
        typed.clear();
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        io.KeysDown[kEnterKey] = enter;
        io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
        io.KeysDown[kEscapeKey] = escape;
        io.KeyCtrl = ctrl;
    }
    void apply_output(ImGuiIO&, CockpitCursor) override {}

private:
    static constexpr int kEnterKey = 13;
    static constexpr int kEscapeKey = 27;
};

// Every window and overlay flag of `app` off, the launcher closed, the menu
// bar hidden while the pointer stays away (auto-hide on): a blank UI to
// switch on exactly what a test looks at.
inline void hide_all_ui(App& app) {
    for (const UiWindow& w : ui_window_table()) app.*(w.flag) = false;
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = false;
    app.show_replay_bar = app.show_main_menu = app.show_yoke_box = false;
    app.paused = app.replay_mode = false;
    app.landing_banner.reset();
    app.profile.auto_hide_menubar = true;
}

// `app` with the table window of `flag` alone (hide_all_ui, then the flag).
inline App show_only(App app, bool App::*flag) {
    hide_all_ui(app);
    app.*flag = true;
    return app;
}

class UiDriver {
public:
    // Installs the scripted input on `app` (replacing its UI bridge) and,
    // when the App has no UI pass, the program's.
    explicit UiDriver(App& app, UiScreen screen = {}) : app_(app) {
        auto input = std::make_unique<ScriptedUiInput>();
        input->screen_size = screen;
        input_ = input.get();
        app_.ui_input = std::move(input);
        if (!app_.ui_pass) app_.ui_pass = ui_pass;
    }

    // One pass with the current input.
    UiRequests pass() { return run_ui_pass(app_, kUiDriverStepS); }
    // `n` passes; the requests of the last.
    UiRequests passes(int n) {
        UiRequests last;
        for (int i = 0; i < n; ++i) last = pass();
        return last;
    }

    // The pointer at `pos` (points) for the next passes; away: no pointer.
    void point_at(ImVec2 pos) { input_->pointer = pos; }
    void point_away() { input_->pointer = ImVec2(-FLT_MAX, -FLT_MAX); }
    // The pointer at `pos` for one pass.
    UiRequests hover(ImVec2 pos) {
        point_at(pos);
        return pass();
    }

    // A click at `pos`: over it, down, up. The requests of the three passes
    // merged (the last writer of each slot wins, a quit stays).
    UiRequests click_at(ImVec2 pos) {
        point_at(pos);
        UiRequests merged = pass();
        input_->button_down = true;
        merge(merged, pass());
        input_->button_down = false;
        merge(merged, pass());
        return merged;
    }

    // A click on the widget labelled `label` (optionally in `window`) as the
    // last pass drew it; a test failure when it did not.
    UiRequests click(std::string_view label, std::string_view window = {}) {
        const UiProbeItem* item = probe_.find(label, window);
        if (!item) {
            std::string seen;
            for (const std::string& l : probe_.labels()) seen += " [" + l + "]";
            ADD_FAILURE() << "no widget \"" << label << "\" in the last pass; drawn:" << seen;
            return {};
        }
        return click_at(item->centre());
    }

    // Opens the menu bar's menu `title`: the pointer in the band at the top
    // edge (the bar shows), then a click on the title.
    UiRequests open_menu(std::string_view title) {
        point_at(ImVec2(640.0f, 10.0f));
        UiRequests merged = pass();
        merge(merged, click(title));
        return merged;
    }

    // Opens the sub-menu `sub_menu` of the menu bar's menu `menu`; its
    // entries are drawn in the last pass.
    UiRequests open_sub_menu(std::string_view menu, std::string_view sub_menu) {
        UiRequests merged = open_menu(menu);
        merge(merged, click(sub_menu));
        merge(merged, pass());
        return merged;
    }

    // Text typed into the focused field, handed over in the next pass.
    UiRequests type(std::string_view utf8) {
        input_->typed.assign(utf8);
        return pass();
    }
    // A Ctrl+click on the widget labelled `label` (a slider or drag value
    // turns into a text field), then `utf8` typed over its text and Enter.
    UiRequests type_into(std::string_view label, std::string_view utf8) {
        input_->ctrl = true;
        UiRequests r = click(label);
        input_->ctrl = false;
        merge(r, type(utf8));
        merge(r, press_enter());
        return r;
    }
    // Enter pressed for one pass and released in the next.
    UiRequests press_enter() {
        input_->enter = true;
        UiRequests r = pass();
        input_->enter = false;
        merge(r, pass());
        return r;
    }

    // The first text label of the last pass that starts with `prefix`; ""
    // when none does.
    std::string text_starting_with(std::string_view prefix) const {
        for (std::string& text : probe_.texts())
            if (text.starts_with(prefix)) return std::move(text);
        return {};
    }

    const UiProbe& probe() const { return probe_; }
    ScriptedUiInput& input() { return *input_; }

private:
    static void merge(UiRequests& into, const UiRequests& r) {
        if (r.airport_icao) into.airport_icao = r.airport_icao;
        if (r.aircraft_path) into.aircraft_path = r.aircraft_path;
        into.quit = into.quit || r.quit;
    }

    App& app_;
    ScriptedUiInput* input_ = nullptr;  // owned by the App
    UiProbe probe_;
};

}  // namespace corvane::test
