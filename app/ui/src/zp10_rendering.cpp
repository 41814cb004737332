// "Rendering Options (Zephra 10)": five check boxes over two of the
// settings' switches, the lateral field of view and fixed detail lines.
// Every box bound to one switch shows the same tick, and so does the
// settings window's Graphics box of that switch.
#include <cfloat>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kZp10LateralFovMinDeg = 45.0f;  // the settings window's own slider starts at 50
constexpr float kZp10LateralFovMaxDeg = 100.0f;

// A fixed line of our own: nothing is read from the device.
constexpr std::string_view kZp10GpuLine = "VRAM 1024 MB · GL 4.5 core device · Corvane GL 1.0";

void heading(std::string_view text) {
    ui_text(text, UiTextStyle::Strong, kDialogCyan);
    ImGui::Separator();
}

void ui_zp10_rendering_body(SettingsState& s) {
    heading("STUFF TO DRAW");
    ui_checkbox("draw birds and deer in nice weather", s.draw_scenery_shadows);
    ui_checkbox("draw aircraft carriers and frigates", s.draw_parked_aircraft);
    ui_checkbox("draw volumetric fog & 3D clouds", s.draw_scenery_shadows);
    ui_checkbox("draw per-pixel lighting (HDR)", s.draw_parked_aircraft);
    ui_checkbox("draw global shadows (2048² PCF CSM)", s.draw_scenery_shadows);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    heading("TEXTURE & DETAIL");
    ui_text("texture resolution:   very high (DDS)");
    ui_text("number of trees:      filled in (Conifer0_000.dds)");
    ui_text("number of objects:    tons (DSF KSEA + Seattle)");
    ui_text("number of roads:      tons (Autogen highways)");

    ImGui::TableNextColumn();
    heading("SPECIAL VIEWING OPTIONS");
    ui_text(fmt::format("lateral field of view: {:.1f} deg", s.lateral_fov_deg));
    ImGui::SetNextItemWidth(-FLT_MIN);
    ui_slider("##zp10_lateral_fov", s.lateral_fov_deg, kZp10LateralFovMinDeg, kZp10LateralFovMaxDeg, "");
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    ui_text("HDR anti-aliasing:    4x SSAA+FXAA");
    ui_text("water reflection:     complete (Puget Sound)");
    ui_text("cloud detail:         65% cumulus");
    ImGui::Dummy(ImVec2(0.0f, 16.0f));
    ui_text(kZp10GpuLine, UiTextStyle::Mono, kDialogGreen);
    ui_text("Total size of all loaded textures: 318 MB");
}

}  // namespace

void ui_zp10_rendering(App& app, UiPass&) {
    if (!ImGui::BeginTable("zp10_rendering_columns", 2, ImGuiTableFlags_SizingStretchSame)) return;
    ImGui::TableNextColumn();
    ui_zp10_rendering_body(app.settings);
    ImGui::EndTable();
}

}  // namespace corvane
