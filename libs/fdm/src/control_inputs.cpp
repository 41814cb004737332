/*
 * Takes cockpit control values in by dataref name and writes the resulting state out again under
 * such names. apply_dataref tries the names that come with an index or in several spellings first,
 * then looks the rest up in a table of exact names, and brings each value into its control's range
 * before storing it. publish_to writes the state through either of two writers. One of them
 * remembers names by their position, so the sequence of names written must stay the same from pass
 * to pass.
 */
#include "corvane/fdm/control_inputs.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/fdm/dataref_slots.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// std::clamp returns NaN for NaN, so these helpers rely on apply_dataref having turned such values
// away.
float ratio(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The threshold lets a ratio drive a switch: 0.4 is off, 0.5 is on.
bool switch_on(float v) { return v >= 0.5f; }
float yoke(float v) { return std::clamp(v, -1.0f, 1.0f); }
// Trim has half the travel of the yoke, so an incoming 0.8 is stored as 0.5.
float trim(float v) { return std::clamp(v, -0.5f, 0.5f); }
// Nearest whole number, halves away from zero, 0..4.
std::uint8_t position(float v) { return saturating_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 4.0f)); }

// The conversion also fixes the member's type: Ratio, Yoke and Trim write a float, Switch a bool
// and Position a small integer.
enum class Conv { Ratio, Switch, Yoke, Trim, Position };

struct ExactRule {
    std::string_view name;
    Conv conv;
    // Member pointers of one type each: the conversion decides which applies.
    float ControlInputs::*f = nullptr;
    bool ControlInputs::*b = nullptr;
    std::uint8_t ControlInputs::*u = nullptr;
};

// Meant for Ratio, Yoke and Trim only. With Switch or Position the pointer that apply_dataref
// follows would be null, which is why S and P set their conversion themselves.
constexpr ExactRule R(std::string_view n, Conv c, float ControlInputs::*m) { return {n, c, m, nullptr, nullptr}; }
constexpr ExactRule S(std::string_view n, bool ControlInputs::*m) { return {n, Conv::Switch, nullptr, m, nullptr}; }
constexpr ExactRule P(std::string_view n, std::uint8_t ControlInputs::*m) {
    return {n, Conv::Position, nullptr, nullptr, m};
}

using CI = ControlInputs;
// Several names may lead to one member, such as the three for flap_request; the value applied last
// wins. Names must match in full, including an index such as [0].
constexpr ExactRule kExact[] = {
    R("sim/cockpit2/controls/yoke_pitch_ratio", Conv::Yoke, &CI::yoke_pitch),
    R("sim/cockpit2/controls/yoke_roll_ratio", Conv::Yoke, &CI::yoke_roll),
    R("sim/cockpit2/controls/yoke_heading_ratio", Conv::Yoke, &CI::yoke_heading),
    R("sim/cockpit2/controls/flap_ratio", Conv::Ratio, &CI::flap_request),
    R("sim/cockpit2/controls/flap_handle_deploy_ratio", Conv::Ratio, &CI::flap_request),
    R("sim/flightmodel/controls/flaprqst", Conv::Ratio, &CI::flap_request),
    R("sim/cockpit2/controls/speedbrake_ratio", Conv::Ratio, &CI::speedbrake),
    R("sim/cockpit2/controls/parking_brake_ratio", Conv::Ratio, &CI::parking_brake),
    R("sim/flightmodel/controls/parkbrake", Conv::Ratio, &CI::parking_brake),
    R("sim/cockpit2/controls/elevator_trim", Conv::Trim, &CI::elevator_trim),
    R("sim/cockpit2/controls/aileron_trim", Conv::Trim, &CI::aileron_trim),
    R("sim/cockpit2/controls/rudder_trim", Conv::Trim, &CI::rudder_trim),
    R("sim/cockpit2/switches/canopy_open", Conv::Ratio, &CI::canopy),
    R("sim/flightmodel2/misc/canopy_open_ratio[0]", Conv::Ratio, &CI::canopy),
    R("sim/cockpit2/switches/alternate_static_air_ratio", Conv::Ratio, &CI::alt_static_air),
    P("sim/cockpit2/fuel/fuel_tank_selector", &CI::fuel_tank_selector),
    S("sim/cockpit2/controls/gear_handle_down", &CI::gear_down),
    S("sim/cockpit/switches/gear_handle_status", &CI::gear_down),
    S("sim/cockpit2/switches/beacon_on", &CI::beacon),
    S("sim/cockpit2/switches/landing_lights_on", &CI::landing_lights),
    S("sim/cockpit2/switches/navigation_lights_on", &CI::nav_lights),
    S("sim/cockpit2/switches/strobe_lights_on", &CI::strobe_lights),
    S("sim/cockpit2/switches/taxi_light_on", &CI::taxi_light),
    S("sim/cockpit2/switches/avionics_power_on", &CI::avionics),
    S("sim/cockpit2/ice/ice_pitot_heat_on_pilot", &CI::pitot_heat),
    S("sim/cockpit2/ice/ice_surfce_heat_on", &CI::surface_heat),
    S("sim/cockpit2/engine/actuators/carb_heat_ratio[0]", &CI::surface_heat),
    S("sim/cockpit2/engine/actuators/carb_heat_ratio_all", &CI::surface_heat),
};

}  // namespace

// Stores one outside value in the control its name stands for; an unknown name changes nothing.
// The propeller lever takes two units: 1.5 is a ratio and is held to 1, while 140 is a speed and
// gives 140 / 280 = 0.5.
void ControlInputs::apply_dataref(std::string_view name, float value) {
    // Values from outside that are not numbers never reach the model.
    if (!std::isfinite(value)) return;

    // There is one throttle for all engines, so a value for any index moves it and the last one
    // applied counts. Mixture and propeller lever work the same way.
    if (name == "sim/cockpit2/engine/actuators/throttle_ratio_all" ||
        name.starts_with("sim/cockpit2/engine/actuators/throttle_ratio[") || contains(name, "thrust1_leveler") ||
        contains(name, "thrust2_leveler")) {
        throttle = ratio(value);
    } else if (name == "sim/cockpit2/engine/actuators/mixture_ratio_all" ||
               name.starts_with("sim/cockpit2/engine/actuators/mixture_ratio[") ||
               contains(name, "mixture_ratio1") || contains(name, "mixture_ratio2")) {
        mixture = ratio(value);
    } else if (name == "sim/cockpit2/engine/actuators/prop_ratio_all" ||
               name == "sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec_all" ||
               name.starts_with("sim/cockpit2/engine/actuators/prop_ratio[")) {
        // Above 2 the value is a propeller speed in rad/s.
        prop_lever = value > 2.0f ? std::min(value / 280.0f, 1.0f) : ratio(value);
    } else if (name.starts_with("sim/cockpit2/engine/actuators/fuel_pump_on[")) {
        fuel_pump = switch_on(value);
    } else if (name.starts_with("sim/cockpit2/electrical/battery_on") || name == "sim/cockpit/electrical/battery_on") {
        // This prefix has no bracket, so it takes the plain name as well as any index.
        battery = switch_on(value);
    } else if (name.starts_with("sim/cockpit2/engine/actuators/ignition_key[") ||
               name.starts_with("sim/cockpit2/engine/actuators/ignition_on[")) {
        // A key value of 2.5 rounds to 3, and anything above 4 is held at 4.
        ignition_key = position(value);
    } else if (name.starts_with("sim/cockpit2/switches/instrument_brightness_ratio[")) {
        instrument_brightness = ratio(value);
    } else if (name.starts_with("sim/cockpit2/switches/panel_brightness_ratio[")) {
        panel_brightness = ratio(value);
    } else {
        // Reached only by names that none of the patterns above took, so a table entry that fits a
        // pattern would never be used.
        for (const ExactRule& r : kExact) {
            if (r.name != name) continue;
            switch (r.conv) {
                case Conv::Ratio: this->*r.f = ratio(value); break;
                case Conv::Yoke: this->*r.f = yoke(value); break;
                case Conv::Trim: this->*r.f = trim(value); break;
                case Conv::Switch: this->*r.b = switch_on(value); break;
                case Conv::Position: this->*r.u = position(value); break;
            }
            // Each name stands in the table once, so the search can end at its first match.
            return;
        }
    }
}

// The template is defined in this source file and used by the two publish overloads below, so both
// kinds of output get the same names and values.
template <typename Writer>
void ControlInputs::publish_to(Writer& out) const {
    out.set("sim/cockpit2/engine/actuators/throttle_ratio_all", throttle);
    out.set("sim/cockpit2/engine/actuators/mixture_ratio_all", mixture);
    out.set("sim/cockpit2/engine/actuators/prop_ratio_all", prop_lever);
    // All eight indices are written whatever the number of engines, which keeps the sequence of
    // names fixed for DatarefSlots. build_engines makes no more than eight engines.
    for (std::size_t i = 0; i < 8; ++i) {
        out.set_indexed("sim/cockpit2/engine/actuators/throttle_ratio", i, throttle);
        out.set_indexed("sim/cockpit2/engine/actuators/mixture_ratio", i, mixture);
        out.set_indexed("sim/cockpit2/engine/actuators/prop_ratio", i, prop_lever);
    }
    out.set("sim/cockpit2/controls/flap_ratio", flap_request);
    out.set("sim/cockpit2/controls/flap_handle_deploy_ratio", flap_request);
    // Both gear names get the same value, so readers of either one agree. Switches go out as 1 or
    // 0, which switch_on reads back unchanged.
    out.set("sim/cockpit2/controls/gear_handle_down", gear_down ? 1.0f : 0.0f);
    out.set("sim/cockpit/switches/gear_handle_status", gear_down ? 1.0f : 0.0f);
    out.set("sim/cockpit2/controls/speedbrake_ratio", speedbrake);
    out.set("sim/cockpit2/controls/parking_brake_ratio", parking_brake);
    out.set("sim/cockpit2/controls/elevator_trim", elevator_trim);
    out.set("sim/cockpit2/controls/aileron_trim", aileron_trim);
    out.set("sim/cockpit2/controls/rudder_trim", rudder_trim);
    out.set("sim/cockpit2/electrical/battery_on[0]", battery ? 1.0f : 0.0f);
    out.set("sim/cockpit2/switches/avionics_power_on", avionics ? 1.0f : 0.0f);
    out.set("sim/cockpit2/engine/actuators/ignition_key[0]", static_cast<float>(ignition_key));
    out.set("sim/cockpit2/fuel/fuel_tank_selector", static_cast<float>(fuel_tank_selector));
}

void ControlInputs::publish(DatarefMap& store) const {
    DirectDatarefWriter writer(store);
    publish_to(writer);
}

// The caller must have called begin() on the slots for this pass, since the handles are taken in
// order from its start.
void ControlInputs::publish(DatarefSlots& out) const { publish_to(out); }

}  // namespace corvane
