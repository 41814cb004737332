#pragma once
// The radios the App publishes besides the GNS units (gns_datarefs.hpp):
// the radio stack's COM1 and NAV1, COM2 and NAV2, which no record of the
// App holds, and the transponder. The panel's radio heads, GNS screens and
// transponder read them.
//
// The radio stack's tuning is published when it changes, not every frame,
// so that a frequency a peer or a script writes into the store stays until
// the pilot tunes that radio again. (While it is open, the radio stack
// window publishes its tuning every frame besides.)
#include "corvane/app/app.hpp"

namespace corvane {

// "sim/cockpit/radios/com1_freq_hz" and "sim/cockpit/radios/nav1_freq_hz" =
// `radio_values` in 10 kHz units, when they differ from
// `radio_values_published` (or nothing was published yet), which then holds
// them. The frame calls it every frame.
void publish_radio_values(App& app);
// The two names above = `tuned`, whatever was published before (the radio
// stack window writes them so every frame while it is open).
void write_radio_frequencies(DatarefMap& datarefs, const RadioFrequencies& tuned);

// The transponder panel: "sim/cockpit/radios/transponder_code" (its four
// digits as a decimal number), "…/transponder_mode" (0..3) and
// "…/transponder_id" (1 while identing, else 0). The cockpit commands
// publish it after each command they handled.
void publish_transponder(const AutopilotPanel& panel, DatarefMap& datarefs);

// For a store just made: COM2 and NAV2 ("sim/cockpit/radios/com2_freq_hz",
// "…/nav2_freq_hz") at the figures the panel shows without them
// (kPanelCom2Fallback10kHz, kPanelNav2Fallback10kHz), the transponder, and
// the radio stack's tuning (publish_radio_values, nothing taken as
// published before). Once, so that peers and scripts may write them and
// read them back. (The GNS units, standby frequencies included, are
// published by the frame.)
void publish_start_radios(App& app);

}  // namespace corvane
