/*
 * Checks the value that a dataref's name alone yields, by running a table of names through
 * fallback_dataref_value and comparing each result with the expected number. No store or panel is
 * involved, so a failing row points at the name matching or its constants.
 */
#include "corvane/panel/panel_fallback.hpp"

#include <string>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(PanelFallback, FirstMatchingGroupGivesTheValue) {
    struct Case {
        std::string name;
        // Expected result; 0 is what a name matching no group gives, the empty name included.
        float value;
    };
    // Rows with several matches pin the group order: "electrical/bus_volts[0]" also contains
    // "elec", which would give 1, so 28 shows that the voltage group is tried earlier. Reordering
    // groups can therefore break rows whose own group is unchanged.
    const Case cases[] = {
        // One name per group, in group order.
        {"sim/cockpit2/electrical/bus_volts[0]", 28.0f},
        {"sim/cockpit2/electrical/battery_on[0]", 1.0f},  // before "elec" of the display group
        {"sim/cockpit/electrical/gen_on", 1.0f},
        {"sim/cockpit2/engine/indicators/N1_percent[0]", 68.5f},  // lowered first
        {"corvane/engine_n1", 68.5f},
        {"sim/flightmodel/engine/ENGN_N2_[1]", 81.0f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C", 545.0f},
        {"sim/flightmodel/engine/ENGN_EPR", 1.42f},
        {"sim/cockpit2/engine/indicators/fuel_flow_kg_sec", 0.95f},
        {"sim/cockpit2/engine/indicators/oil_pressure_psi", 48.0f},
        {"sim/cockpit2/engine/indicators/oil_temperature_deg_C", 78.0f},
        {"sim/cockpit2/hydraulics/indicators/hydraulic_pressure_1", 3000.0f},
        {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 145.0f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 430.0f},
        {"sim/cockpit2/gauges/indicators/heading_electric_deg_mag_pilot", 1.0f},  // "elec" wins
        {"sim/flightmodel/position/mag_psi", 164.0f},
        {"corvane/air/TAT_degc", 15.0f},
        {"sim/weather/oat", 15.0f},
        {"sim/cockpit2/switches/hud_stow", 1.0f},
        // Order between groups: N1 comes before EGT, whatever the name's order.
        {"corvane/egt_for_n1_percent", 68.5f},
        // No group.
        {"sim/cockpit2/switches/landing_lights_on", 0.0f},
        {"", 0.0f},
        {"\xff\xfe/BUS_VOLTS", 28.0f},
    };
    // Exact float equality is intended: the results are fixed constants, not computed values.
    for (const Case& c : cases) EXPECT_EQ(fallback_dataref_value(c.name), c.value) << c.name;
}

}  // namespace
}  // namespace corvane
