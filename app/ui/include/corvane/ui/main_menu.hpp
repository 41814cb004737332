#pragma once
// The main menu: a title panel on the left of the screen over the flight,
// with a resume button and five entries. Static: its texts are fixed, and
// its buttons only close it, open the launcher or the settings, or quit.
#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

// Our own wording: a 35-character subtitle and a 54-character version line.
inline constexpr std::string_view kMainMenuTitle = "CORVANE 11";
inline constexpr std::string_view kMainMenuSubtitle = "THE 64-BIT DESKTOP FLIGHT SIMULATOR";
inline constexpr std::string_view kMainMenuVersion = "Corvane 11.0 · OpenGL 4.5 core · 412 self-tests passed";
inline constexpr std::string_view kMainMenuLastFlight = "Last Flight: Boeing 747-400 United · KSEA RWY 16L";

enum class MainMenuAction : std::uint8_t {
    Resume = 0,
    NewFlight = 1,
    LoadSavedFlight = 2,
    FlightSchool = 3,
    Settings = 4,
    Quit = 5,
};

struct MainMenuEntry {
    std::string_view label;
    MainMenuAction action;
};

inline constexpr std::string_view kMainMenuResume = "   RESUME LAST FLIGHT";
inline constexpr std::array<MainMenuEntry, 5> kMainMenuEntries{{
    {"   NEW FLIGHT", MainMenuAction::NewFlight},
    {"   LOAD SAVED FLIGHT", MainMenuAction::LoadSavedFlight},
    {"   FLIGHT SCHOOL", MainMenuAction::FlightSchool},
    {"   SETTINGS", MainMenuAction::Settings},
    {"   QUIT", MainMenuAction::Quit},
}};

// The flags the main menu works on: the App's launcher, main menu and
// settings flags and the pass's quit request.
struct MainMenuFlags {
    bool& launcher;
    bool& main_menu;
    bool& settings;
    bool& quit;
};

// One click's effect: every entry but QUIT closes the menu; NEW FLIGHT also
// opens the launcher, SETTINGS the settings window; QUIT asks to quit and
// leaves the menu shown.
void apply_main_menu_action(MainMenuAction action, MainMenuFlags flags);

// The area "zp11_main_menu_overlay" in the foreground from the left edge at
// `top_pt` (the menu bar's lower edge, 0 without it, so the bar stays whole):
// the panel 430 points wide down to the screen's `screen_height`, its edge
// line, and the contents in the region from (48, 56) to (382, height − 56).
void overlay_main_menu_area(float top_pt, float screen_height, MainMenuFlags flags);
// The region's top-down layout, left-aligned, around the contents.
void ui_main_menu_frame(MainMenuFlags flags);
// The contents: title, subtitle, RESUME LAST FLIGHT, the five entries, the
// last flight and the version line. (The pass's `ui_main_menu(App&,
// UiPass&)` lends the App's flags and the quit request to the area.)
void ui_main_menu(MainMenuFlags flags);

}  // namespace corvane
