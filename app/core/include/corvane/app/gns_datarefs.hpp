#pragma once
// The GNS units' datarefs: what the cockpit panel's GNS screens and the
// radio datarefs show of each unit. The frame publishes both units every
// frame; the cockpit click chain publishes a unit after a command it handled.
#include <span>

#include "corvane/config/g430_unit.hpp"

namespace corvane {

class DatarefMap;

// Writes `unit`'s radios (10 kHz units) and state under its number's names:
//  - unit 1: "sim/cockpit2/radios/actuators/com1_frequency_hz",
//    "…/com1_standby_frequency_hz", "…/nav1_frequency_hz",
//    "…/nav1_standby_frequency_hz", "…/HSI_source_select_pilot" (2 while the
//    CDI follows the GPS, else 0), "corvane/g430n1/active" (1), "…/page",
//    "…/range_nm", "…/tune_nav", "…/obs", "…/proc_idx", and the single-unit
//    "corvane/g430/page" and "corvane/g430/range_nm";
//  - unit 2 (`unit_number` 2): the com2/nav2 frequencies and
//    "corvane/g430n2/active", "…/page", "…/range_nm", "…/cdi_gps",
//    "…/tune_nav", "…/obs", "…/proc_idx".
// Flags are written as 1 or 0.
void publish_g430_unit(const G430Unit& unit, int unit_number, DatarefMap& datarefs);

// Both units, unit 1 first.
void publish_g430_units(std::span<const G430Unit, 2> units, DatarefMap& datarefs);

}  // namespace corvane
