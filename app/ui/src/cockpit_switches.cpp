// "Cockpit Switches 1:1 ({})": the tip, a separator and the manipulator rows
// in a scroll area. Rows append their changes to the pass's switch change
// list; the pass writes them through set_dataref right after the window.
#include "corvane/ui/cockpit_switches.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include <imgui.h>

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kSwitchRowsMaxHeightPt = 380.0f;
constexpr const char* kTip =
    "Tip: In 3D Cockpit (C), click/drag these directly on the panel, or use RMB to look around.";

// A slider row's range from the manipulator's two ends. An end that is not
// finite serves for nothing (a slider cannot span an infinite range): the
// other end serves as both.
std::optional<std::pair<float, float>> slider_range(float v1, float v2) {
    if (!std::isfinite(v1) && !std::isfinite(v2)) return std::nullopt;
    if (!std::isfinite(v1)) v1 = v2;
    if (!std::isfinite(v2)) v2 = v1;
    return std::pair{std::min(v1, v2), std::max(v1, v2)};
}

std::optional<SwitchRow> slider_row(const ObjCommand& command, const std::string& dataref, float v1, float v2) {
    const auto range = slider_range(v1, v2);
    if (!range || dataref.empty()) return std::nullopt;
    return SwitchRow{SwitchRow::Kind::Slider, command.tooltip(), dataref, range->first, range->second};
}

}  // namespace

std::optional<SwitchRow> cockpit_switch_row(const ObjCommand& command) {
    const ObjManip* m = command.get<ObjManip>();
    if (!m) return std::nullopt;
    if (const auto* t = m->get<ObjManip::Toggle>()) {
        if (t->dataref.empty()) return std::nullopt;
        return SwitchRow{SwitchRow::Kind::Toggle, command.tooltip(), t->dataref, t->value1, t->value2};
    }
    if (const auto* d = m->get<ObjManip::DragAxis>()) return slider_row(command, d->dataref, d->value1, d->value2);
    if (const auto* d = m->get<ObjManip::DragAxisPix>()) return slider_row(command, d->dataref, d->value1, d->value2);
    if (const auto* d = m->get<ObjManip::DragXy>()) return slider_row(command, d->dataref_x, d->x_min, d->x_max);
    if (const auto* d = m->get<ObjManip::DragRotate>()) return slider_row(command, d->dataref, d->value1, d->value2);
    if (const auto* d = m->get<ObjManip::Axis>()) return slider_row(command, d->dataref, d->value1, d->value2);
    return std::nullopt;
}

bool toggle_ticked(float value, float on, float off) { return std::fabs(value - off) > std::fabs(value - on); }

void ui_cockpit_switch_rows(std::span<const ObjCommand> manipulators, const DatarefMap& store,
                            std::vector<SwitchChange>& changes) {
    for (std::size_t i = 0; i < manipulators.size(); ++i) {
        const auto row = cockpit_switch_row(manipulators[i]);
        if (!row) continue;
        ImGui::PushID(static_cast<int>(i));
        const float value = store.get(row->dataref);
        if (row->kind == SwitchRow::Kind::Toggle) {
            bool ticked = toggle_ticked(value, row->a, row->b);
            if (ui_checkbox(row->label.c_str(), ticked)) changes.emplace_back(row->dataref, ticked ? row->a : row->b);
        } else {
            float shown = value;
            if (ui_slider(row->label.c_str(), shown, row->a, row->b)) changes.emplace_back(row->dataref, shown);
        }
        ImGui::PopID();
    }
}

void ui_cockpit_switches(App& app, UiPass& pass) {
    ui_text_wrapped(kTip, UiTextStyle::Small);  // the window starts narrower than the tip
    ImGui::Separator();
    // As high as the rows, at most kSwitchRowsMaxHeightPt (0 would mean "the rest
    // of the window" to the toolkit).
    const float rows_height = static_cast<float>(app.manipulators.size()) * ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("##cockpit_switch_rows", ImVec2(0.0f, std::clamp(rows_height, 1.0f, kSwitchRowsMaxHeightPt)));
    ui_cockpit_switch_rows(app.manipulators, app.datarefs, pass.switch_changes);
    ImGui::EndChild();
}

}  // namespace corvane
