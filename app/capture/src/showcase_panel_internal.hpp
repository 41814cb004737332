#pragma once
// The presets of showcase_panel_datarefs.hpp as ordered lists of writes, so
// that their order can be checked, and the control set that the basic and
// outside-view presets publish first.
#include <cstdint>
#include <string_view>
#include <vector>

#include "corvane/capture/showcase_panel_datarefs.hpp"
#include "corvane/fdm/control_inputs.hpp"

namespace corvane {

struct PanelWrite {
    std::string_view name;  // a literal of the preset
    float value = 0.0f;
};
using PanelWrites = std::vector<PanelWrite>;

// The App's start controls (initial_controls) with the throttle at 0.78 and
// the gear handle up: yokes centred, mixture and propeller 1.0, parking
// brake 0.5, elevator trim 0.05, brightness 0.85, key 3, tank 4; fuel pump,
// beacon, navigation lights, battery and avionics on, every other switch
// (strobes included) off.
ControlInputs showcase_controls();

// The writes of each preset after the published controls, in order.
PanelWrites panel_writes(PanelFlight flight, std::int8_t page, float com1_10khz, bool hsi_on_gps);
PanelWrites panel_writes_twin_autopilot(PanelFlight flight, std::int8_t page, float transponder_code,
                                        bool transponder_ident);
PanelWrites panel_writes_single(PanelFlight flight, float engine_rpm, std::int8_t page);
PanelWrites panel_writes_twin(PanelFlight flight, float engine_rpm, std::int8_t page);
PanelWrites panel_writes_dual_gns(PanelFlight flight, float engine_rpm, const G430Unit& unit1, const G430Unit& unit2);
PanelWrites panel_writes_gns_unit1(PanelFlight flight, float engine_rpm, std::int8_t page);
PanelWrites panel_writes_basic(PanelFlight flight, float engine_rpm);
PanelWrites panel_writes_external(PanelFlight flight, bool outside_view);

}  // namespace corvane
