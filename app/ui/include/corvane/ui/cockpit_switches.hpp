#pragma once
// The rows of the "Cockpit Switches" window: every cockpit manipulator that
// sets a dataref becomes a check box (toggle) or a slider (the drag, rotate
// and axis kinds), so the cockpit can be worked without the 3D panel.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {

struct SwitchRow {
    enum class Kind : std::uint8_t { Toggle, Slider };
    Kind kind = Kind::Toggle;
    std::string label;    // the manipulator's tooltip
    std::string dataref;  // the dataref the row writes
    // Toggle: `a` is the on value and `b` the off value. Slider: the range
    // a ≤ b; when one end of the manipulator's range is not a finite number
    // the other serves as both.
    float a = 0.0f;
    float b = 0.0f;
};

// The row of a manipulator; none for the kinds that set no dataref, for an
// empty dataref name and for a slider whose range ends are both not finite.
std::optional<SwitchRow> cockpit_switch_row(const ObjCommand& manipulator);

// The box is ticked while `value` is nearer the on value than the off value
// (a value midway, or NaN, shows unticked).
bool toggle_ticked(float value, float on, float off);

// One row per manipulator that has one, in list order, each showing the
// stored value of its dataref (absent: 0) and appending (dataref, value) to
// `changes` when the user changes it.
void ui_cockpit_switch_rows(std::span<const ObjCommand> manipulators, const DatarefMap& store,
                            std::vector<SwitchChange>& changes);

}  // namespace corvane
