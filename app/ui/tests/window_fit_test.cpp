// Every window the size of its contents, through the test probe at
// 1280 × 800 over the demo tree (KSEA, the trainer, the demo navaids):
//   - each window of the table alone shows every item it draws inside its
//     inner rectangle and lies on the screen (the launcher, the HUD and the
//     fixed dialogs included, the pages of the windows with pages too);
//   - with every window that has a default place open, no item of one lies
//     under another unless their places and least sizes overlap already;
//   - the overlays at the bottom leave the replay controls uncovered;
//   - the key help and the keyboard reference name the keys the bindings
//     hold for the throttle, the pause and the replay.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "corvane/ui/windows.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 800.0f;
// The toolkit puts windows and items on whole points: half a point either
// way is no cut.
constexpr float kTolerancePt = 0.5f;

struct Rect {
    ImVec2 min, max;
};

bool inside(const Rect& item, const Rect& room, bool across_only = false) {
    const bool across = item.min.x >= room.min.x - kTolerancePt && item.max.x <= room.max.x + kTolerancePt;
    const bool down = item.min.y >= room.min.y - kTolerancePt && item.max.y <= room.max.y + kTolerancePt;
    return across && (across_only || down);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - kTolerancePt && b.min.x < a.max.x - kTolerancePt && a.min.y < b.max.y - kTolerancePt &&
           b.min.y < a.max.y - kTolerancePt;
}

std::string describe(const Rect& r) {
    return fmt::format("({:.1f}, {:.1f})..({:.1f}, {:.1f})", r.min.x, r.min.y, r.max.x, r.max.y);
}

std::string describe(const UiProbeItem& item) {
    const std::string_view kind = item.kind == UiProbeKind::Text      ? "text"
                                  : item.kind == UiProbeKind::Drawing ? "drawing"
                                                                      : "widget";
    return fmt::format("{} \"{}\" at {}", kind, item.label, describe(Rect{item.min, item.max}));
}

const UiProbeItem* window_record(const UiProbe& probe, std::string_view title) {
    for (const UiProbeItem& item : probe.items())
        if (item.kind == UiProbeKind::Window && item.label == title) return &item;
    return nullptr;
}

const UiProbeItem* scroll_area_record(const UiProbe& probe, std::string_view name) {
    for (const UiProbeItem& item : probe.items())
        if (item.kind == UiProbeKind::ScrollArea && item.label == name) return &item;
    return nullptr;
}

bool is_item(const UiProbeItem& item) {
    return item.kind == UiProbeKind::Widget || item.kind == UiProbeKind::Text || item.kind == UiProbeKind::Drawing;
}

// Whether `item` was drawn in the window named `name` or in a child of it.
bool drawn_in(const UiProbeItem& item, std::string_view name) {
    return item.window == name || (item.window.size() > name.size() && item.window.starts_with(name) &&
                                   item.window[name.size()] == '/');
}

// What of the window or area `title` is cut or off the screen, as the last
// pass drew it: the window past the screen's edges, its layout reaching
// past its inner rectangle, an item outside it. An item in a scroll area
// must lie across inside the area (unless the area scrolls sideways);
// down it scrolls. An item in another child window (a log) lies across
// inside the window.
std::vector<std::string> cut_parts(const UiProbe& probe, std::string_view title) {
    std::vector<std::string> cut;
    const UiProbeItem* window = window_record(probe, title);
    if (!window) return {fmt::format("\"{}\" was not drawn", title)};
    const Rect outer{window->min, window->max};
    const Rect inner{window->inner_min, window->inner_max};
    if (!inside(outer, Rect{ImVec2(0.0f, 0.0f), ImVec2(kScreenW, kScreenH)}))
        cut.push_back("the window off the screen: " + describe(outer));
    if (!inside(Rect{inner.min, window->content_max}, inner))
        cut.push_back(fmt::format("its layout reaching ({:.1f}, {:.1f}) past {}", window->content_max.x,
                                  window->content_max.y, describe(inner)));
    for (const UiProbeItem& item : probe.items()) {
        if (!is_item(item) || !drawn_in(item, window->window)) continue;
        const Rect r{item.min, item.max};
        if (item.window == window->window) {
            if (!inside(r, inner)) cut.push_back(describe(item));
        } else if (const UiProbeItem* area = scroll_area_record(probe, item.window)) {
            if (!area->scrolls_wide && !inside(r, Rect{area->inner_min, area->inner_max}, true))
                cut.push_back(describe(item) + " in a scroll area");
        } else if (!inside(r, inner, true)) {
            cut.push_back(describe(item) + " in " + item.window);
        }
    }
    for (const UiProbeItem& area : probe.items())
        if (area.kind == UiProbeKind::ScrollArea && area.window == window->window &&
            !inside(Rect{area.min, area.max}, inner))
            cut.push_back("a scroll area at " + describe(Rect{area.min, area.max}));
    return cut;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += "\n  " + p;
    return out;
}

// The demo tree's App with a silent sound engine, as the program has one
// (the HUD shows its mute button).
App fit_app() {
    App app = test::demo_ui_test_app();
    app.audio = AudioEngine::create_with(fail("no device"), false);
    return app;
}

// Windows in other states than the one they open in: the pages of the
// windows with pages, long names in the HUD.
struct State {
    std::string_view title;  // as written in the table
    std::string_view name;
    void (*set)(App&);
};
const State kStates[] = {
    {"Corvane HUD", "long names",
     [](App& app) {
         app.aircraft.name = "Corvane Trainer Mk II Long-Range Floatplane Edition";
         app.scene.name = "Seattle-Tacoma International Airport (Corvane Demo)";
     }},
    {"Settings", "Data Output", [](App& app) { app.settings.settings_tab = 4; }},
    {"Settings", "General", [](App& app) { app.settings.settings_tab = 0; }},
    {"Equipment Failures", "Instruments", [](App& app) { app.failures.selected_tab = 1; }},
    {"Equipment Failures", "Systems", [](App& app) { app.failures.selected_tab = 2; }},
    {"Equipment Failures", "World", [](App& app) { app.failures.selected_tab = 3; }},
    {"Joystick & Equipment", "Buttons", [](App& app) { app.joystick_selection = 2; }},
    {"Joystick & Equipment", "Keys", [](App& app) { app.joystick_selection = 3; }},
    {"Joystick & Equipment", "Null zones", [](App& app) { app.joystick_selection = 4; }},
};

// Shows the table's window `row` alone (in the state `set` gives it, when
// given), expanded, and returns its title as shown.
std::string show_alone(App& app, test::UiDriver& ui, const UiWindow& row, void (*set)(App&) = nullptr) {
    test::hide_all_ui(app);
    app.*(row.flag) = true;
    if (set) set(app);
    ui.point_away();
    ui.passes(2);
    const std::string title = ui_window_title(app, row);
    ImGui::SetWindowCollapsed(title.c_str(), false);  // "Flight Controls" starts collapsed
    ui.passes(2);
    return title;
}

TEST(UiWindowFit, EachWindowAloneShowsEveryItemItDraws) {
    App app = fit_app();
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    for (const UiWindow& row : ui_window_table()) {
        const std::string title = show_alone(app, ui, row);
        EXPECT_TRUE(cut_parts(ui.probe(), title).empty()) << title << joined(cut_parts(ui.probe(), title));
    }
    for (const State& state : kStates) {
        const UiWindow* row = find_ui_window(state.title);
        ASSERT_NE(row, nullptr) << state.title;
        const std::string title = show_alone(app, ui, *row, state.set);
        EXPECT_TRUE(cut_parts(ui.probe(), title).empty())
            << title << " with " << state.name << joined(cut_parts(ui.probe(), title));
    }
}

// The HUD keeps its width: each row of it shows whole for every aircraft of
// the demo tree, the heavy ones' five- and six-digit fuel with a heavy
// burn included.
TEST(HudRowsFit, EveryRowShowsWholeForEachAircraftOfTheTree) {
    App app = fit_app();
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    const UiWindow* hud = find_ui_window("Corvane HUD");
    ASSERT_NE(hud, nullptr);
    ASSERT_GE(app.aircraft_list.size(), 3u);
    const std::vector<AircraftEntry> aircraft = app.aircraft_list;
    for (const AircraftEntry& entry : aircraft) {
        switch_aircraft(app, entry.path);
        app.flight_model.fuel_flow_kgs = 3.4f;  // 12240 kg/h
        const std::string title = show_alone(app, ui, *hud);
        EXPECT_TRUE(cut_parts(ui.probe(), title).empty()) << entry.label << joined(cut_parts(ui.probe(), title));
    }
}

// The "Flight Controls" key help, open under the HUD, stops short of the
// gauge row and the strip along the bottom edge for every aircraft of the
// tree (the heavies' HUD reaches far down), and lies on the screen.
TEST(HudRowsFit, OpenHelpClearsTheGaugeRowAndTheStripForEachAircraft) {
    App app = fit_app();
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    const std::vector<AircraftEntry> aircraft = app.aircraft_list;
    ASSERT_GE(aircraft.size(), 3u);
    for (const AircraftEntry& entry : aircraft) {
        SCOPED_TRACE(entry.label);
        switch_aircraft(app, entry.path);
        test::hide_all_ui(app);
        app.show_hud = app.show_gauge_row = app.show_flight_strip = true;
        ui.point_away();
        ui.passes(2);
        ImGui::SetWindowCollapsed("Flight Controls", false);
        ui.passes(3);
        const UiProbeItem* help = window_record(ui.probe(), "Flight Controls");
        ASSERT_NE(help, nullptr);
        const Rect help_rect{help->min, help->max};
        EXPECT_LE(help->max.y, kScreenH);
        for (const char* overlay : {kAreaGaugeRow, kAreaFlightStrip}) {
            const UiProbeItem* o = window_record(ui.probe(), overlay);
            ASSERT_NE(o, nullptr) << overlay;
            EXPECT_FALSE(overlap(help_rect, Rect{o->min, o->max}))
                << "the help at " << describe(help_rect) << " covers " << overlay << " at "
                << describe(Rect{o->min, o->max});
        }
    }
}

// The "Flight Controls" key help lies under the HUD, collapsed or open,
// whether the HUD's top lines take one line each or wrap.
TEST(HudRowsFit, FlightControlsHelpLiesUnderTheHud) {
    struct Case {
        const char* what;
        const char* aircraft_name;
        bool help_open;
    };
    const Case cases[] = {
        {"short names, help collapsed", "Corvane Trainer", false},
        {"short names, help open", "Corvane Trainer", true},
        {"wrapped names, help collapsed", "Corvane Trainer Mk II Long-Range Floatplane Edition", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app = fit_app();
        test::hide_all_ui(app);
        app.show_hud = true;
        app.aircraft.name = c.aircraft_name;
        test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
        ui.point_away();
        ui.passes(2);
        ImGui::SetWindowCollapsed("Flight Controls", !c.help_open);
        ui.passes(2);
        const UiProbeItem* hud = window_record(ui.probe(), "Corvane HUD");
        const UiProbeItem* help = window_record(ui.probe(), "Flight Controls");
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(help, nullptr);
        EXPECT_GE(help->min.y, hud->max.y) << describe(Rect{help->min, help->max}) << " not under the HUD "
                                           << describe(Rect{hud->min, hud->max});
        EXPECT_EQ(help->min.x, hud->min.x);
        EXPECT_LE(help->max.y, kScreenH);
    }
}

// The radio stack's readouts are single labels: none breaks a number onto
// a second line (the toolkit wraps after a decimal point).
TEST(UiWindowFit, RadioReadoutsKeepToOneLine) {
    App app = test::demo_ui_test_app();  // NAV1 on the demo's SEA VOR
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    show_alone(app, ui, *find_ui_window("Radio Stack / ATC / Coupled ILS"));
    const std::string nav1 = ui.text_starting_with("NAV1 LOCK:");
    ASSERT_NE(nav1, "");
    for (const std::string& text : {nav1, ui.text_starting_with("LOC Dev:")}) {
        const UiProbeItem* item = ui.probe().find_text(text);
        ASSERT_NE(item, nullptr) << text;
        EXPECT_LT(item->max.y - item->min.y, 1.5f * ImGui::GetTextLineHeight()) << text;
    }
}

// The rectangle a window is given at its default place: its default width
// (and height) where the table gives one, else the toolkit's default size;
// as wide as the window is when it holds a drawing of a set size (the
// weather profile, the polar, the map, the avionics screens), which it is
// made to show whole.
Rect placed_rect(const UiWindow& row, const UiProbe& probe, const UiProbeItem& window) {
    const bool drawing = std::any_of(probe.items().begin(), probe.items().end(), [&](const UiProbeItem& item) {
        return item.kind == UiProbeKind::Drawing && drawn_in(item, window.window);
    });
    const float w = drawing ? std::max(row.w, window.max.x - window.min.x) : row.w;
    return Rect{ImVec2(row.x, row.y), ImVec2(row.x + w, row.y + row.h)};
}

TEST(UiWindowFit, WindowsAtTheirDefaultPlacesCoverOnlyWhatTheirPlacesOverlap) {
    App app = fit_app();
    test::hide_all_ui(app);
    std::vector<const UiWindow*> rows;
    for (const UiWindow& row : ui_window_table()) {
        if (row.place != UiPlace::At) continue;
        app.*(row.flag) = true;
        rows.push_back(&row);
    }
    test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
    ui.point_away();
    ui.passes(3);
    std::vector<const UiProbeItem*> windows;
    for (const UiWindow* row : rows) {
        windows.push_back(window_record(ui.probe(), ui_window_title(app, *row)));
        ASSERT_NE(windows.back(), nullptr) << row->title;
    }
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UiProbeItem* wa = windows[i];
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const UiProbeItem* wb = windows[j];
            if (i == j || overlap(placed_rect(*rows[i], ui.probe(), *wa), placed_rect(*rows[j], ui.probe(), *wb)))
                continue;
            ++pairs;
            const Rect cover{wb->min, wb->max};
            for (const UiProbeItem& item : ui.probe().items()) {
                if (!is_item(item) || !drawn_in(item, wa->window)) continue;
                EXPECT_FALSE(overlap(Rect{item.min, item.max}, cover))
                    << describe(item) << " of \"" << wa->label << "\" under \"" << wb->label << "\" "
                    << describe(cover);
            }
        }
    }
    EXPECT_GT(pairs, 100u);  // most pairs are placed apart
}

// ---------------------------------------------------------------------------
// The overlays at the bottom
// ---------------------------------------------------------------------------

TEST(UiWindowFit, ReplayControlsAreNotUnderTheBottomOverlays) {
    struct Case {
        bool strip, gauges, transport;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(fmt::format("strip {} gauges {} transport {}", c.strip, c.gauges, c.transport));
        App app = test::flying_ui_test_app();
        test::hide_all_ui(app);
        for (int i = 0; i < 600; ++i) app.flight_model.recorder.push(app.flight_model.recorder_frame(0.0f, 0.0f));
        app.replay_mode = app.replay_playing = true;
        app.show_flight_strip = c.strip;
        app.show_gauge_row = c.gauges;
        app.show_replay_bar = c.transport;
        test::UiDriver ui(app, UiScreen{1280, 800, 1.0f});
        ui.point_away();
        ui.passes(2);  // as a capture draws a picture
        std::vector<const UiProbeItem*> areas;
        for (const char* id : {kAreaFlightStrip, kAreaGaugeRow, kAreaReplayTransport, kReplayBarPanel})
            if (const UiProbeItem* area = window_record(ui.probe(), id)) areas.push_back(area);
        ASSERT_EQ(areas.size(), 1u + c.strip + c.gauges + c.transport);
        for (const UiProbeItem* a : areas) {
            EXPECT_TRUE(cut_parts(ui.probe(), a->label).empty()) << a->label << joined(cut_parts(ui.probe(), a->label));
            for (const UiProbeItem* b : areas) {
                if (a == b) continue;
                EXPECT_FALSE(overlap(Rect{a->min, a->max}, Rect{b->min, b->max}))
                    << a->label << " " << describe(Rect{a->min, a->max}) << " over " << b->label << " "
                    << describe(Rect{b->min, b->max});
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Key texts against the bindings
// ---------------------------------------------------------------------------

// The keys the texts name, as the bindings know them.
struct NamedKey {
    std::string_view name;
    KeyCode key;
    bool shift = false;
};
const NamedKey kNamedKeys[] = {
    {"F1", kKeyF1}, {"F2", kKeyF2},      {"Shift", kKeyLeftShift}, {"Ctrl", kKeyLeftCtrl},
    {"=", kKeyEquals}, {"-", kKeyMinus}, {"P", kKeyP},             {"Shift+P", kKeyP, true},
    {"Shift + P", kKeyP, true},
};

const NamedKey* named_key(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name) return &k;
    return nullptr;
}

// What holding `key` (with Shift when it says so) for half a second does.
enum class Effect { ThrottleUp, ThrottleDown, Pause, Replay, Other };

Effect effect_of(const NamedKey& key) {
    App app;
    EventLoopControl loop;
    app.controls.throttle = 0.5f;
    if (key.shift) handle_key(app, loop, kKeyLeftShift, true, false);
    handle_key(app, loop, key.key, true, false);
    for (int i = 0; i < 30; ++i) apply_held_key_controls(app, 1.0f / 60.0f);
    if (app.replay_mode) return Effect::Replay;
    if (app.paused) return Effect::Pause;
    if (app.controls.throttle > 0.5f) return Effect::ThrottleUp;
    if (app.controls.throttle < 0.5f) return Effect::ThrottleDown;
    return Effect::Other;
}

std::vector<std::string> split(std::string_view text, std::string_view by) {
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(by, at);
        std::string part(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        parts.push_back(part);
        if (next == std::string_view::npos) return parts;
        at = next + by.size();
    }
}

// "A / B  (or C / D)" → {"A", "B"} and {"C", "D"}: the key groups of a text,
// each naming one key per action.
std::vector<std::vector<std::string>> key_groups(std::string_view keys) {
    std::vector<std::vector<std::string>> groups;
    const std::size_t open = keys.find('(');
    if (open == std::string_view::npos) return {split(keys, " / ")};
    groups.push_back(split(keys.substr(0, open), " / "));
    std::string_view inner = keys.substr(open + 1, keys.find(')') - open - 1);
    if (inner.starts_with("or ")) inner.remove_prefix(3);
    groups.push_back(split(inner, " / "));
    return groups;
}

Effect effect_named(std::string_view action) {
    if (action == "up" || action == "Up") return Effect::ThrottleUp;
    if (action == "down" || action == "Down") return Effect::ThrottleDown;
    if (action.find("Replay") != std::string_view::npos) return Effect::Replay;
    if (action == "Pause") return Effect::Pause;
    return Effect::Other;
}

// Each key of each group does the action in its place ("Throttle Down /
// Up": the first key lowers the throttle, the second raises it); keys the
// table does not know are skipped, and so are the actions of other
// controls.
void expect_keys_do_their_actions(std::string_view keys, std::string_view actions) {
    std::vector<std::string> names = split(actions, " / ");
    // "Throttle Down / Up": the control's name stands before the first action.
    if (!names.empty() && names.front().starts_with("Throttle ")) names.front().erase(0, 9);
    for (const std::vector<std::string>& group : key_groups(keys)) {
        ASSERT_EQ(group.size(), names.size()) << keys << " : " << actions;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const NamedKey* key = named_key(group[i]);
            const Effect wanted = effect_named(names[i]);
            if (!key || wanted == Effect::Other) continue;
            EXPECT_EQ(effect_of(*key), wanted) << "\"" << group[i] << "\" in " << keys << " : " << actions;
        }
    }
}

// The keyboard reference and the joystick window's Keys tab are written
// from the binding table itself (KeyHelp); the key help shown with the HUD
// is written by hand.
TEST(UiWindowFit, KeyTextsNameTheKeysTheBindingsHold) {
    // The key help's throttle line and its "key : action | key : action"
    // line of the pause and the replay, as the window shows them.
    App app = test::flying_ui_test_app();
    test::hide_all_ui(app);
    app.show_hud = true;
    test::UiDriver ui(app);
    ui.passes(2);
    ImGui::SetWindowCollapsed("Flight Controls", false);
    ui.passes(2);
    std::size_t checked = 0;
    for (const std::string& line : ui.probe().texts("Flight Controls")) {
        for (const std::string& part : split(line, " | ")) {
            const std::size_t colon = part.find(" : ");
            if (colon == std::string::npos) continue;
            const std::string_view keys = std::string_view(part).substr(0, colon);
            const std::string_view action = std::string_view(part).substr(colon + 3);
            if (action.starts_with("Throttle")) {
                expect_keys_do_their_actions(keys, action);
                ++checked;
            } else if (action == "Pause" || action.find("Replay") != std::string_view::npos) {
                expect_keys_do_their_actions(keys, action);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 3u);
}

}  // namespace
}  // namespace corvane
