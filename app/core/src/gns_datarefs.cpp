/*
 * Copies the state of two G430 units into the dataref map. publish_g430_units hands the first span
 * element over as unit 1 and the second as unit 2. Frequencies go out under the simulator's own
 * radio names, page and mode settings under corvane names. The map is overwritten on each call, so
 * the units remain the source of these values.
 */
#include "corvane/app/gns_datarefs.hpp"

#include "corvane/formats/dataref_map.hpp"

namespace corvane {

namespace {

constexpr float kHsiSourceGps = 2.0f;
constexpr float kHsiSourceNav = 0.0f;

float flag(bool on) { return on ? 1.0f : 0.0f; }
// Keeps the unit of ten kilohertz: 118.10 MHz is sent as 11810, which a float holds exactly.
float freq(std::int32_t ten_khz) { return static_cast<float>(ten_khz); }

}  // namespace

void publish_g430_unit(const G430Unit& u, int unit_number, DatarefMap& d) {
    const float page = static_cast<float>(u.page);
    const float proc = static_cast<float>(u.proc_index);
    // Any number other than 2 is published as unit 1.
    if (unit_number == 2) {
        d.set("sim/cockpit2/radios/actuators/com2_frequency_hz", freq(u.com_active));
        d.set("sim/cockpit2/radios/actuators/com2_standby_frequency_hz", freq(u.com_standby));
        d.set("sim/cockpit2/radios/actuators/nav2_frequency_hz", freq(u.nav_active));
        d.set("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz", freq(u.nav_standby));
        d.set("corvane/g430n2/active", 1.0f);
        d.set("corvane/g430n2/page", page);
        d.set("corvane/g430n2/range_nm", u.range_nm);
        d.set("corvane/g430n2/cdi_gps", flag(u.cdi_gps));
        d.set("corvane/g430n2/tune_nav", flag(u.tune_nav));
        d.set("corvane/g430n2/obs", flag(u.obs));
        d.set("corvane/g430n2/proc_idx", proc);
        return;
    }
    d.set("sim/cockpit2/radios/actuators/com1_frequency_hz", freq(u.com_active));
    d.set("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", freq(u.com_standby));
    d.set("sim/cockpit2/radios/actuators/nav1_frequency_hz", freq(u.nav_active));
    d.set("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", freq(u.nav_standby));
    // Unit 1 alone drives the pilot's HSI source; unit 2 reports its choice in a dataref of its
    // own.
    d.set("sim/cockpit2/radios/actuators/HSI_source_select_pilot", u.cdi_gps ? kHsiSourceGps : kHsiSourceNav);
    d.set("corvane/g430n1/active", 1.0f);
    d.set("corvane/g430n1/page", page);
    d.set("corvane/g430n1/range_nm", u.range_nm);
    d.set("corvane/g430n1/tune_nav", flag(u.tune_nav));
    d.set("corvane/g430n1/obs", flag(u.obs));
    d.set("corvane/g430n1/proc_idx", proc);
    // The names without a unit number repeat unit 1.
    d.set("corvane/g430/page", page);
    d.set("corvane/g430/range_nm", u.range_nm);
}

void publish_g430_units(std::span<const G430Unit, 2> units, DatarefMap& datarefs) {
    publish_g430_unit(units[0], 1, datarefs);
    publish_g430_unit(units[1], 2, datarefs);
}

}  // namespace corvane
