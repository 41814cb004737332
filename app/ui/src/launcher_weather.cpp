// The launcher's lower sections: "3. WEATHER & TIME" (presets, hour of day,
// wind speed) and "4. MODS, SCENERY & NETWORK" (scenery packs switched on
// and off, and what is loaded).
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/launcher.hpp"
#include "launcher_sections.hpp"

namespace corvane {

namespace {

constexpr float kHourMin = 5.0f;
constexpr float kHourMax = 21.0f;
constexpr float kWindMaxMps = 25.0f;
// The sliders leave this share of the section to their labels.
constexpr float kSliderShare = 0.62f;

constexpr const char* kPacksId = "launcher_scenery_packs";
constexpr float kPacksMaxHeightPt = 92.0f;

void ui_launcher_weather_presets(App& app) {
    UiFontScope small(UiTextStyle::Small);
    bool first = true;
    for (const WeatherPreset& preset : launcher_weather_presets()) {
        if (!first) ImGui::SameLine();
        first = false;
        const std::string label(preset.label);
        if (ui_small_button(label.c_str())) apply_weather_preset(app.flight_model.weather, preset);
    }
}

// One check box per pack, in list order; true when one was switched.
bool ui_scenery_pack_row(App& app) {
    bool switched = false;
    for (std::size_t i = 0; i < app.scenery_packs.size(); ++i) {
        SceneryPackEntry& pack = app.scenery_packs[i];
        const std::string label = fmt::format("{}##pack_{}", pack.path, i);
        switched = ui_checkbox(label.c_str(), pack.enabled) || switched;
    }
    return switched;
}

}  // namespace

// The sliders write only when the user moves them: an hour or a wind set
// elsewhere outside their ranges is shown as it is, the knob at the range's
// end, and kept.
void ui_launcher_weather_column(App& app, float width_pt) {
    WeatherState& weather = app.flight_model.weather;
    ui_launcher_section_title("3. WEATHER & TIME");
    ui_launcher_weather_presets(app);
    ImGui::PushItemWidth(kSliderShare * width_pt);
    ui_slider("Local Time", weather.time_of_day_hours, kHourMin, kHourMax, "%.2f h");
    ui_slider("Wind (m/s)", weather.wind_speed_mps, 0.0f, kWindMaxMps, "%.2f");
    ImGui::PopItemWidth();
}

// The pack list is written at once after a switch; the scenery itself
// follows at its next load.
void ui_launcher_mods_column(App& app, float width_pt) {
    ui_launcher_section_title("4. MODS, SCENERY & NETWORK");
    ui_begin_scroll_area(kPacksId, kPacksMaxHeightPt, width_pt);
    const bool switched = ui_scenery_pack_row(app);
    ui_end_scroll_area();
    if (switched) write_launcher_pack_list(app);
    ui_text(fmt::format("Plugins: {} .zph | ZephLua: {} scripts, {} cmds | USB HID: {}", app.plugins.size(),
                        app.scripts.scripts.size(), app.scripts.commands.size(), app.joystick.devices.size()),
            UiTextStyle::Small);
}

}  // namespace corvane
