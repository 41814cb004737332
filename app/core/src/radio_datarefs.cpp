/*
 * Copies the tuned frequencies and the transponder's settings into the dataref map.
 * publish_start_radios seeds all of them; after that, publish_radio_values writes only when the
 * tuned set differs from the one the App remembers as last written.
 */
#include "corvane/app/radio_datarefs.hpp"

#include <string_view>

#include "corvane/panel/panel_repaint.hpp"

namespace corvane {

namespace {

constexpr std::string_view kCom1Frequency = "sim/cockpit/radios/com1_freq_hz";
constexpr std::string_view kNav1Frequency = "sim/cockpit/radios/nav1_freq_hz";
constexpr std::string_view kCom2Frequency = "sim/cockpit/radios/com2_freq_hz";
constexpr std::string_view kNav2Frequency = "sim/cockpit/radios/nav2_freq_hz";
constexpr std::string_view kTransponderCode = "sim/cockpit/radios/transponder_code";
constexpr std::string_view kTransponderMode = "sim/cockpit/radios/transponder_mode";
constexpr std::string_view kTransponderIdent = "sim/cockpit/radios/transponder_id";

}  // namespace

void publish_radio_values(App& app) {
    const RadioFrequencies tuned = app.radio_values.frequencies();
    // Compared with the last set written, not with the map: a dataref changed elsewhere keeps its
    // value until the tuning changes.
    if (app.radio_values_published == tuned) return;
    write_radio_frequencies(app.datarefs, tuned);
    app.radio_values_published = tuned;
}

void write_radio_frequencies(DatarefMap& datarefs, const RadioFrequencies& tuned) {
    // Despite the dataref's name the value counts tens of kilohertz: 118.50 MHz is 11850.
    datarefs.set(kCom1Frequency, tuned.com1_10khz);
    datarefs.set(kNav1Frequency, tuned.nav1_10khz);
}

void publish_transponder(const AutopilotPanel& panel, DatarefMap& datarefs) {
    datarefs.set(kTransponderCode, static_cast<float>(panel.transponder_code));
    datarefs.set(kTransponderMode, static_cast<float>(panel.transponder_mode));
    datarefs.set(kTransponderIdent, panel.ident ? 1.0f : 0.0f);
}

void publish_start_radios(App& app) {
    app.datarefs.set(kCom2Frequency, kPanelCom2Fallback10kHz);
    app.datarefs.set(kNav2Frequency, kPanelNav2Fallback10kHz);
    publish_transponder(app.autopilot, app.datarefs);
    // Emptied, the memory equals no tuned set, so the call below is sure to write.
    app.radio_values_published.reset();
    publish_radio_values(app);
}

}  // namespace corvane
