// The data output table of the settings window's Data Output page: a
// title and search row over a grid of the channels with their four
// switches. The switches are stored and shown only; the rows never change.
#include <array>
#include <span>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/formats/text.hpp"
#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

namespace {

constexpr float kSearchGapPt = 24.0f;
constexpr float kSearchWidthPt = 220.0f;
// Grid cells: 18 points between columns, 6 between rows.
const ImVec2 kCellPaddingPt{9.0f, 3.0f};

struct SwitchField {
    std::string_view name;  // of its label
    bool DataOutputChannel::*member;
};

SwitchField switch_field(DataOutputSwitch which) {
    switch (which) {
    case DataOutputSwitch::Cockpit: return {"cockpit", &DataOutputChannel::show_in_cockpit};
    case DataOutputSwitch::Disk: return {"disk", &DataOutputChannel::write_to_disk};
    case DataOutputSwitch::Graph: return {"graph", &DataOutputChannel::data_graph};
    case DataOutputSwitch::Udp: break;
    }
    return {"udp", &DataOutputChannel::network_udp};
}

// "##{name} {channel}": a switch's label, shown empty; tests find a
// channel's switch by it.
using SwitchLabel = std::array<char, 32>;
const char* switch_label(SwitchLabel& out, std::string_view name, std::uint16_t channel) {
    const auto end = fmt::format_to_n(out.data(), out.size() - 1, "##{} {}", name, channel).out;
    *end = '\0';
    return out.data();
}

}  // namespace

bool data_output_row_shown(std::string_view description, std::string_view search) {
    // The needle compares A–Z without case both ways, which is lower-casing
    // both sides in ASCII and comparing bytes.
    return icontains_ascii(description, trim_unicode(search));
}

std::string data_output_channel_text(std::uint16_t channel) { return fmt::format("{:>3}", channel); }

void ui_data_output_header(SettingsState& settings) {
    ui_text("GENERAL DATA OUTPUT (1:1 ZEPHRA 11 MATRIX)", UiTextStyle::Strong, kDialogBlue);
    ImGui::SameLine(0.0f, kSearchGapPt);
    ImGui::AlignTextToFramePadding();
    ui_text("Search:");
    ImGui::SameLine();
    ui_text_field("##data_output_search", settings.data_output_search, kSearchWidthPt);
}

void ui_data_output_switch_grid(const char* id, std::span<const char* const, kDataOutputColumns> header,
                                 std::span<const DataOutputSwitch, 4> switches,
                                 std::vector<DataOutputChannel>& rows, std::string_view search) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, kCellPaddingPt);
    if (ImGui::BeginTable(id, static_cast<int>(header.size()), ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        for (const char* title : header) {
            ImGui::TableNextColumn();
            ui_text(title, UiTextStyle::Strong);
        }
        SwitchLabel label;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            DataOutputChannel& row = rows[i];
            if (!data_output_row_shown(row.description, search)) continue;
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ui_text(data_output_channel_text(row.channel_number), UiTextStyle::Mono);
            ImGui::TableNextColumn();
            ui_text(row.description);
            for (const DataOutputSwitch which : switches) {
                ImGui::TableNextColumn();
                const SwitchField field = switch_field(which);
                ui_checkbox(switch_label(label, field.name, row.channel_number), row.*field.member);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void ui_data_output_grid(SettingsState& settings) {
    static constexpr std::array<const char*, kDataOutputColumns> kHeader = {
        "Idx", "Data Output Description", "Show in Cockpit", "Disk (data.txt)", "Data Graph", "Network UDP",
    };
    static constexpr std::array<DataOutputSwitch, 4> kSwitches = {
        DataOutputSwitch::Cockpit, DataOutputSwitch::Disk, DataOutputSwitch::Graph, DataOutputSwitch::Udp};
    ui_data_output_switch_grid("zp11_data_output_grid", kHeader, kSwitches, settings.channels,
                               settings.data_output_search);
}

}  // namespace corvane
