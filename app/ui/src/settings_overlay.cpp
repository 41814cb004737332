// "Settings": seven tabs over the App's SettingsState and "   Done   ". The
// Graphics page edits five option levels, two switches and the field of
// view; Data Output shows the data output table; the other five tabs share
// one page with the master volume. Nothing here is saved, and nothing else
// in the program reads these values.
#include <algorithm>
#include <array>
#include <cfloat>
#include <initializer_list>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr std::array<std::string_view, kSettingsTabCount> kSettingsTabs = {
    "General", "Sound", "Graphics", "Network", "Data Output", "Joystick", "Keyboard",
};

constexpr UiColor kTabFill = ui_rgb(22, 38, 56);
constexpr UiColor kTabText = ui_rgb(185, 202, 220);
constexpr UiColor kNoFill = ui_rgb(0, 0, 0, 0);
constexpr UiColor kGpuGreen = ui_rgb(74, 222, 128);
constexpr float kTabTextPt = 14.0f;
const ImVec2 kTabMinSizePt{110.0f, 32.0f};
const ImVec2 kDoneMinSizePt{104.0f, 32.0f};
constexpr float kPageHeadingPt = 15.0f;
constexpr float kSettingsLateralFovMinDeg = 50.0f;
constexpr float kSettingsLateralFovMaxDeg = 100.0f;

// A fixed line of our own: the settings are not read from the device.
constexpr std::string_view kSettingsGpuLine = "GPU: GL 4.5 core device · API: OpenGL 4.5 · Corvane GL 1.0";

// One option row of the Graphics page.
struct OptionRow {
    GraphicsOption option;
    std::string_view caption;  // the label's text before the level name
    const char* slider_id;
    std::array<std::string_view, kGraphicsMaxLevel + 1> levels;
};

constexpr std::array<OptionRow, 5> kOptionRows{{
    {GraphicsOption::VisualEffects, "Visual Effects: ", "##visual_effects",
     {"Minimal", "Low", "Medium", "High (HDR)", "Maximum (HDR+SSAO)"}},
    {GraphicsOption::TextureQuality, "Texture Quality: ", "##texture_quality",
     {"Minimal", "Low", "Medium", "High", "Maximum (Uncompressed)"}},
    {GraphicsOption::Antialiasing, "Antialiasing: ", "##antialiasing",
     {"None", "FXAA", "2x SSAA+FXAA", "4x SSAA+FXAA", "8x SSAA"}},
    {GraphicsOption::WorldObjects, "Number of World Objects: ", "##world_objects",
     {"Minimal", "Low", "Medium", "High", "Maximum"}},
    {GraphicsOption::ReflectionDetail, "Reflection Detail (Water / PBR): ", "##reflection_detail",
     {"Minimal", "Low", "Medium", "High", "Maximum"}},
}};

const OptionRow& option_row(GraphicsOption option) {
    return kOptionRows[std::min<std::size_t>(static_cast<std::size_t>(option), kOptionRows.size() - 1)];
}

// The buttons of the seven tabs; a click shows its tab from the next
// button on, page included.
void tab_row(std::uint8_t& tab) {
    for (std::uint8_t i = 0; i < kSettingsTabCount; ++i) {
        if (i > 0) ImGui::SameLine();
        const bool selected = i == tab;
        const UiButtonLook look{.fill = selected ? kTabFill : kNoFill,
                                .caption = selected ? kDialogBlue : kTabText,
                                .size_pt = kTabTextPt,
                                .min_size_pt = kTabMinSizePt};
        if (ui_styled_button(kSettingsTabs[i].data(), look)) tab = i;
    }
}

// A level label and its slider 0..4 across the column, value hidden.
void option_level(SettingsState& settings, GraphicsOption option) {
    const OptionRow& row = option_row(option);
    std::uint8_t& field = graphics_level(settings, option);
    ui_text(fmt::format("{}{}", row.caption, graphics_level_name(option, field)));
    int level = field;
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ui_slider(row.slider_id, level, 0, kGraphicsMaxLevel, ""))
        field = static_cast<std::uint8_t>(std::clamp<int>(level, 0, kGraphicsMaxLevel));
}

// A column's heading, then its option rows, each followed by its space.
struct SpacedOption {
    GraphicsOption option;
    float space_after_pt;
};
void option_column(SettingsState& s, std::string_view heading, std::initializer_list<SpacedOption> rows) {
    ui_text(heading, UiTextStyle::Strong, kDialogBlue);
    ui_spacer(10.0f);
    for (const SpacedOption& row : rows) {
        option_level(s, row.option);
        ui_spacer(row.space_after_pt);
    }
}

void graphics_page(SettingsState& s) {
    if (!ImGui::BeginTable("graphics_columns", 2, ImGuiTableFlags_SizingStretchSame)) return;
    ImGui::TableNextColumn();
    option_column(s, "RENDERING OPTIONS (GPU / METAL)",
                  {{GraphicsOption::VisualEffects, 8.0f},
                   {GraphicsOption::TextureQuality, 8.0f},
                   {GraphicsOption::Antialiasing, 12.0f}});
    ui_checkbox("Draw shadows on scenery (2048² PCF CSM)", s.draw_scenery_shadows);
    ui_checkbox("Draw parked aircraft & static ramp gates", s.draw_parked_aircraft);

    ImGui::TableNextColumn();
    option_column(s, "WORLD & MONITOR CONFIGURATION",
                  {{GraphicsOption::WorldObjects, 8.0f}, {GraphicsOption::ReflectionDetail, 8.0f}});
    ui_text(fmt::format("Lateral Field of View: {:.0f}°", s.lateral_fov_deg));
    ImGui::SetNextItemWidth(-FLT_MIN);
    ui_slider("##lateral_fov", s.lateral_fov_deg, kSettingsLateralFovMinDeg, kSettingsLateralFovMaxDeg, "");
    ui_spacer(16.0f);
    ui_text(kSettingsGpuLine, UiTextStyle::Mono, kGpuGreen);
    ui_text("Color Pipeline: Linear HDR + True sRGB UI Alias");
    ImGui::EndTable();
}

// General, Sound, Network, Joystick and Keyboard: one volume for all five.
void shared_page(SettingsState& s) {
    ui_text_sized(fmt::format("{} Configuration", settings_tab_name(s.settings_tab)), kPageHeadingPt,
                  ui_style_colour(ImGuiCol_Text), UiFace::Bold);
    ui_spacer(8.0f);
    ui_slider("Master Audio Volume", s.master_volume, 0.0f, 1.0f, "%.2f");
    ui_text("All Zephra 11 Flight Model, Sound (FMOD), Network (UDP/VATSIM), Joystick & Keyboard bindings are active.");
}

void data_output_page(SettingsState& s) {
    ui_data_output_header(s);
    ui_spacer(8.0f);
    ui_data_output_grid(s);
}

// "   Done   " at the right end of its row.
bool done_row() {
    const UiButtonLook look{.fill = kDialogBlue, .min_size_pt = kDoneMinSizePt};
    constexpr const char* kDone = "   Done   ";
    const float width = ui_styled_button_size(kDone, look).x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(ImGui::GetContentRegionAvail().x - width, 0.0f));
    return ui_styled_button(kDone, look);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names and fields
// ---------------------------------------------------------------------------

std::string_view settings_tab_name(std::uint8_t tab) {
    return kSettingsTabs[std::min<std::size_t>(tab, kSettingsTabs.size() - 1)];
}

std::string_view graphics_level_name(GraphicsOption option, std::uint8_t level) {
    return option_row(option).levels[std::min(level, kGraphicsMaxLevel)];
}

std::uint8_t& graphics_level(SettingsState& s, GraphicsOption option) {
    switch (option) {
    case GraphicsOption::VisualEffects: return s.visual_effects;
    case GraphicsOption::TextureQuality: return s.texture_quality;
    case GraphicsOption::Antialiasing: return s.antialiasing;
    case GraphicsOption::WorldObjects: return s.world_objects;
    case GraphicsOption::ReflectionDetail: break;
    }
    return s.reflection_detail;
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

void ui_settings_overlay(App& app, UiPass& pass) {
    SettingsState& s = app.settings;
    tab_row(s.settings_tab);
    ImGui::Separator();
    ui_spacer(8.0f);
    switch (s.settings_tab) {
    case kSettingsGraphicsTab: graphics_page(s); break;
    case kSettingsDataOutputTab: data_output_page(s); break;
    default: shared_page(s); break;
    }
    ui_spacer(16.0f);
    ImGui::Separator();
    if (done_row()) pass.done = true;
}

}  // namespace corvane
