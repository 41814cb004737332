// "Keyboard & Controls Reference (1:1 Zephra)": a fixed two-column table of
// keys and what they do in flight. It reads and changes nothing; the keys
// themselves are handled by the window events.
#include <imgui.h>

#include "corvane/ui/keyboard_reference.hpp"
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

constexpr KeyActionRow kRows[] = {
    {"F1 / F2  (or Ctrl / Shift)", "Throttle Down / Up"},
    {"F5 / F6", "Fuel Mixture Lean / Rich"},
    {"1 / 2  (or F)", "Flaps Retract / Extend"},
    {"3 / 4", "Speedbrakes Retract / Extend"},
    {"[ / ]", "Elevator Pitch Trim Down / Up"},
    {"G", "Landing Gear Toggle"},
    {"B  /  , & .", "Brakes Toggle  /  Left & Right Toe Brakes"},
    {"Shift + /", "Thrust Reversers Toggle"},
    {"Shift + 9 / 4 / 8 / 5", "3D Cockpit / Circle / Chase / Tower View"},
    {"Ctrl + Numpad 0..9", "Save Custom Quick-Look Camera"},
    {"Numpad 0..9", "Recall Saved Quick-Look Camera"},
    {"Right-Click Drag", "Free 3D Cockpit / Exterior Look"},
    {"Enter", "Open ATC / Radio Communications"},
    {"M / Y / Shift + P", "Moving Map / Toggle 3D Yoke / Replay"},
};

// Rows alternate on the toolkit's faint stripe, the first one plain. Half
// the spacing sits on each side of a cell.
void ui_keyboard_reference_grid() {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0.5f * kColumnSpacingPt, 0.5f * kRowSpacingPt));
    if (ImGui::BeginTable("keyboard_reference_grid", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        for (const KeyActionRow& row : kRows) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ui_text(row.key, UiTextStyle::Mono, kKeyColour);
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

std::span<const KeyActionRow> keyboard_reference_rows() { return kRows; }

void ui_keyboard_reference(App&, UiPass&) { ui_keyboard_reference_grid(); }

}  // namespace corvane
