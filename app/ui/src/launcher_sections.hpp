#pragma once
// The launcher's four sections, each in a file of its own, and the style
// they share. `ui_flight_config` (flight_config.cpp) lays out the window:
// the header, two equal columns (aircraft over weather and time; location
// over mods), the footer; it draws each section inside a section frame and
// hands it the frame's inner width.
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

// The accent of the launcher's titles and banner.
inline constexpr UiColor kLauncherAccent = ui_rgb(56, 189, 248);

// A section's frame: inner margin 10, corner radius 8, a 1-point outline.
inline constexpr float kLauncherSectionMarginPt = 10.0f;
inline const UiFrameLook kLauncherSectionFrame{ImVec2(kLauncherSectionMarginPt, kLauncherSectionMarginPt), 8.0f,
                                               1.0f, ui_rgb(38, 80, 124), ui_rgb(18, 30, 48)};

// A section's title: strong text in the accent colour.
inline void ui_launcher_section_title(std::string_view title) { ui_text(title, UiTextStyle::Strong, kLauncherAccent); }

// The sections, `width_pt` the inner width of their frame.
void ui_launcher_aircraft_column(App& app, UiPass& pass, float width_pt);  // "1. AIRCRAFT"
void ui_launcher_location_column(App& app, UiPass& pass, float width_pt);  // "2. LOCATION (AIRPORT / GATE)"
void ui_launcher_weather_column(App& app, float width_pt);                 // "3. WEATHER & TIME"
void ui_launcher_mods_column(App& app, float width_pt);                    // "4. MODS, SCENERY & NETWORK"

}  // namespace corvane
