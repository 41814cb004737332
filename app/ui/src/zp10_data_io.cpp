// "Data Input & Output (Zephra 10)": the data output channels again, all
// ten whatever the settings' search holds, with the switches in the order
// UDP, Disk, Graph, Cockpit. A switch ticked here is ticked in the
// settings' table too: both edit the same rows.
#include <array>

#include <imgui.h>

#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

void ui_zp10_data_io_grid_body(std::vector<DataOutputChannel>& channels) {
    static constexpr std::array<const char*, kDataOutputColumns> kHeader = {
        "Idx", "Zephra 10 Data Channel", "UDP", "Disk", "Graph", "Cockpit",
    };
    static constexpr std::array<DataOutputSwitch, 4> kSwitches = {
        DataOutputSwitch::Udp, DataOutputSwitch::Disk, DataOutputSwitch::Graph, DataOutputSwitch::Cockpit};
    ui_data_output_switch_grid("zp10_data_io_grid", kHeader, kSwitches, channels, {});
}

}  // namespace

void ui_zp10_data_io(App& app, UiPass&) {
    ui_text("DATA SET  |  [1] Internet UDP   [2] Disk data.txt   [3] Graphical   [4] Cockpit Screen",
            UiTextStyle::Strong, kDialogCyan);
    ImGui::Separator();
    ui_zp10_data_io_grid_body(app.settings.channels);
}

}  // namespace corvane
