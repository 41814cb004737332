// "Keyboard & Controls Reference (1:1 Zephra)": the key help of the binding
// table (key_bindings.hpp) as a two-column table of keys and what they do,
// in a scroll area. It reads and changes nothing; the keys themselves are
// handled by the window events from the same table.
#include <imgui.h>

#include "corvane/app/key_bindings.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr UiColor kKeyColour = ui_rgb(56, 189, 248);
// Space between the columns and between the rows, points.
constexpr float kColumnSpacingPt = 18.0f;
constexpr float kRowSpacingPt = 4.0f;
// An action longer than this wraps in its cell, so that the window, placed
// at x 520, keeps clear of the windows placed at x 920 and 930.
constexpr float kActionWrapPt = 200.0f;
// The grid scrolls past this height, so that the window, placed at y 156,
// stays on a screen 800 points high.
constexpr float kKeyReferenceMaxHeightPt = 440.0f;

// Rows alternate on the toolkit's faint stripe, the first one plain. Half
// the spacing sits on each side of a cell.
void ui_keyboard_reference_grid() {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0.5f * kColumnSpacingPt, 0.5f * kRowSpacingPt));
    // As wide as its columns, so that the scroll area around it is too.
    constexpr ImGuiTableFlags kGridFlags =
        ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX;
    if (ImGui::BeginTable("keyboard_reference_grid", 2, kGridFlags)) {
        for (const KeyHelpRow& row : key_help_rows()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ui_text(row.keys, UiTextStyle::Mono, kKeyColour);
            ImGui::TableNextColumn();
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kActionWrapPt);
            ui_text(row.action);
            ImGui::PopTextWrapPos();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

void ui_keyboard_reference(App&, UiPass&) {
    ui_begin_scroll_area("keyboard_reference_rows", kKeyReferenceMaxHeightPt);
    ui_keyboard_reference_grid();
    ui_end_scroll_area();
}

}  // namespace corvane
