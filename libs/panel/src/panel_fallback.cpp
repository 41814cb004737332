#include "corvane/panel/panel_fallback.hpp"

#include <string>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

struct FallbackRule {
    std::string_view substring;
    float value;
};

// Groups of substrings (a line each, two for the long ones) in their order of
// precedence; within a group every substring gives the group's value, so the
// first rule found in the name decides. The order matters: electrical names
// come before displays ("battery_on" before "elec"), N1 before EGT.
constexpr FallbackRule kFallbackRules[] = {
    {"bus_volts", 28.0f}, {"battery_volts", 28.0f},
    {"avionics_on", 1.0f}, {"battery_on", 1.0f}, {"dc_bus", 1.0f}, {"ac_bus", 1.0f}, {"power_on", 1.0f},
    {"irs_aligned", 1.0f},
    {"pfd_on", 1.0f}, {"nd_on", 1.0f}, {"eicas", 1.0f}, {"elec", 1.0f}, {"gen_on", 1.0f},
    {"engine_running", 1.0f},
    {"n1_percent", 68.5f}, {"engn_n1", 68.5f},
    {"_n1", 68.5f},
    {"n2_percent", 81.0f}, {"engn_n2", 81.0f}, {"_n2", 81.0f},
    {"egt", 545.0f},
    {"epr", 1.42f},
    {"fuel_flow", 0.95f}, {"_ff", 0.95f},
    {"oil_press", 48.0f},
    {"oil_temp", 78.0f},
    {"hyd", 3000.0f},
    {"airspeed", 145.0f}, {"_ias", 145.0f},
    {"altitude", 430.0f},
    {"heading", 164.0f}, {"mag_psi", 164.0f},
    {"tat", 15.0f}, {"oat", 15.0f},
    {"hud_disable", 1.0f}, {"hud_displ", 1.0f}, {"hud_stow", 1.0f},
};

}  // namespace

float fallback_dataref_value(std::string_view name) {
    const std::string lowered = to_lower_ascii(name);
    for (const FallbackRule& rule : kFallbackRules)
        if (lowered.find(rule.substring) != std::string::npos) return rule.value;
    return 0.0f;
}

bool dataref_is_absent(const DatarefMap& store, std::string_view name) {
    if (store.contains(name)) return false;
    constexpr std::string_view kFirstElement = "[0]";
    return !(name.ends_with(kFirstElement) && store.contains(name.substr(0, name.size() - kFirstElement.size())));
}

}  // namespace corvane
