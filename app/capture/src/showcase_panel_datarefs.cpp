// The eight cockpit presets. Each is written as its list of writes in the
// order of the preset's rows; the public builders apply the list to a new
// store (the basic and outside-view presets after publishing their
// controls).
#include "corvane/capture/showcase_panel_datarefs.hpp"

#include <utility>

#include "corvane/app/app.hpp"
#include "corvane/config/g430_unit.hpp"
#include "showcase_math.hpp"
#include "showcase_panel_internal.hpp"

namespace corvane {

namespace {

// Radio frequencies of the presets, 10 kHz units.
constexpr float kCom1 = 11990.0f;
// In 10 kHz units 12170 stands for 121.70 MHz.
constexpr float kCom1Standby = 12170.0f;
constexpr float kNav1 = 11030.0f;
constexpr float kNav1Standby = 11680.0f;
// The code is held as the decimal number its four digits spell, not as an octal value.
constexpr float kSquawk = 1200.0f;
constexpr float kTransponderAlt = 3.0f;  // transponder mode: altitude reporting
constexpr float kHsiGps = 2.0f;          // HSI source: the GPS
constexpr float kMapRangeNm = 10.0f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kAmbientC = 15.0f;

// The writes carry floats, so a switch is stored as 1 or 0.
float flag(bool on) { return on ? 1.0f : 0.0f; }

// Collects a preset's rows in call order. A call returns the object itself, so rows can be chained
// as w(a, 1)(b, 2). Names are kept as views, not copies, so they must outlive the list; string
// literals do.
class Writes {
public:
    Writes& operator()(std::string_view name, float value) {
        w_.push_back({name, value});
        return *this;
    }
    // Moves the list out, so it belongs at the end of a preset, after the last row.
    PanelWrites take() { return std::move(w_); }

private:
    PanelWrites w_;
};

// The flight rows that open each preset. The cockpit presets pass 0 for the view; the outside-view
// preset passes its own flag.
void attitude(Writes& w, const PanelFlight& f, float view_is_external) {
    w("sim/graphics/view/view_is_external", view_is_external)
     ("sim/flightmodel/position/indicated_airspeed", f.airspeed_kt)
     ("sim/cockpit2/gauges/indicators/altitude_ft_pilot", f.altitude_ft)
     ("sim/flightmodel/position/psi", f.heading_deg)
     ("sim/flightmodel/position/theta", f.pitch_deg)
     ("sim/flightmodel/position/phi", f.roll_deg);
}

// The tachometer's engine speed, in radians per second.
void engine0(Writes& w, float rpm) {
    // Turns per minute times 2π over 60: 2450 rpm becomes about 256.6 rad/s. Index 0 alone is
    // written, for twins too.
    w("sim/flightmodel/engine/POINT_tacrad[0]", rpm * kTwoPi / kSecondsPerMinute);
}
void ambient(Writes& w) { w("sim/weather/temperature_ambient_c", kAmbientC); }
// For a single, the second engine's row is left out rather than written as 0.
void prop_discs(Writes& w, bool twin) {
    w("sim/flightmodel2/engines/prop_is_disc[0]", 1.0f);
    if (twin) w("sim/flightmodel2/engines/prop_is_disc[1]", 1.0f);
}

// COM1 and NAV1 with their standbys, then the HSI source.
void radios(Writes& w, float com1, float hsi_source) {
    w("sim/cockpit/radios/com1_freq_hz", com1)
     ("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", kCom1Standby)
     ("sim/cockpit/radios/nav1_freq_hz", kNav1)
     ("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", kNav1Standby)
     ("sim/cockpit2/radios/actuators/HSI_source_select_pilot", hsi_source);
}

// The code, and the mode for the transponders whose head shows it.
enum class XpdrMode { Shown, NotShown };
// With NotShown the mode row is absent, which differs from writing a mode of 0.
void transponder(Writes& w, float code, XpdrMode mode) {
    w("sim/cockpit/radios/transponder_code", code);
    if (mode == XpdrMode::Shown) w("sim/cockpit/radios/transponder_mode", kTransponderAlt);
}
void ident(Writes& w, bool on) { w("sim/cockpit/radios/transponder_id", flag(on)); }

// Page and range under the names without a unit number. The numbered units have names of their
// own, g430n1 and g430n2, so a preset uses one scheme or the other.
void shared_gns(Writes& w, std::int8_t page) {
    w("corvane/g430/page", static_cast<float>(page))("corvane/g430/range_nm", kMapRangeNm);
}

// The single, the twin and the numbered unit: one GNS unit, on the shared
// page or as unit 1; the twin's second propeller is a disc too and its
// transponder idents. The numbered unit's cockpits (the Cirrus jet, the
// Columbia, the Stinson) show neither the outside air temperature nor the
// transponder's mode.
enum class GnsPage { Shared, Unit1 };
// The order of the calls below is the order of the rows, so moving one changes the preset's list.
// `twin` and `gns` are independent choices, though no caller combines the twin with Unit1.
PanelWrites gns_cockpit(const PanelFlight& flight, float engine_rpm, std::int8_t page, bool twin, GnsPage gns) {
    Writes w;
    attitude(w, flight, 0.0f);
    engine0(w, engine_rpm);
    prop_discs(w, twin);
    if (gns == GnsPage::Shared) ambient(w);
    radios(w, kCom1, kHsiGps);
    transponder(w, kSquawk, gns == GnsPage::Shared ? XpdrMode::Shown : XpdrMode::NotShown);
    // The single gets no ident row at all, not a row holding 0.
    if (twin) ident(w, true);
    if (gns == GnsPage::Shared) {
        shared_gns(w, page);
    } else {
        // A numbered unit also needs its active row, which the shared page does not have.
        w("corvane/g430n1/active", 1.0f)("corvane/g430n1/page", static_cast<float>(page))
         ("corvane/g430n1/range_nm", kMapRangeNm);
    }
    return w.take();
}

// Controls are published before the rows, so the preset's own values are the last ones written to
// the store. The list can be dropped afterwards by the caller.
DatarefMap store_of(const PanelWrites& writes, bool with_controls) {
    DatarefMap store;
    if (with_controls) showcase_controls().publish(store);
    for (const PanelWrite& w : writes) store.set(w.name, w.value);
    return store;
}

}  // namespace

// Starts from the App's own start controls and changes two of them, so a change to
// initial_controls() also reaches the presets that publish these.
ControlInputs showcase_controls() {
    ControlInputs c = initial_controls();
    c.throttle = 0.78f;
    c.gear_down = false;
    return c;
}

// Engine speed is fixed at 2450 rpm here; the caller chooses the page, the COM1 frequency in 10
// kHz units and the HSI source. There are no transponder or air temperature rows.
PanelWrites panel_writes(PanelFlight flight, std::int8_t page, float com1_10khz, bool hsi_on_gps) {
    Writes w;
    attitude(w, flight, 0.0f);
    engine0(w, 2450.0f);
    prop_discs(w, false);
    // Source 0 is written when the HSI is not on the GPS, so the row is present either way.
    radios(w, com1_10khz, hsi_on_gps ? kHsiGps : 0.0f);
    w("sim/cockpit/radios/nav1_hdef_dot", 0.45f);
    shared_gns(w, page);
    return w.take();
}

// The one preset with N1 rows: both engines at 88 %, beside a tachometer speed of 1900 rpm, about
// 199 rad/s. The ident row is written whether on or off, unlike in gns_cockpit, where a single
// leaves it out.
PanelWrites panel_writes_twin_autopilot(PanelFlight flight, std::int8_t page, float transponder_code,
                                        bool transponder_ident) {
    Writes w;
    attitude(w, flight, 0.0f);
    w("sim/cockpit2/engine/indicators/N1_percent[0]", 88.0f)("sim/cockpit2/engine/indicators/N1_percent[1]", 88.0f);
    engine0(w, 1900.0f);
    prop_discs(w, true);
    radios(w, kCom1, kHsiGps);
    w("sim/cockpit/radios/nav1_hdef_dot", 0.35f);
    transponder(w, transponder_code, XpdrMode::Shown);
    ident(w, transponder_ident);
    shared_gns(w, page);
    return w.take();
}

PanelWrites panel_writes_single(PanelFlight flight, float engine_rpm, std::int8_t page) {
    return gns_cockpit(flight, engine_rpm, page, false, GnsPage::Shared);
}

PanelWrites panel_writes_twin(PanelFlight flight, float engine_rpm, std::int8_t page) {
    return gns_cockpit(flight, engine_rpm, page, true, GnsPage::Shared);
}

// Takes its radios from the two units instead of the fixed preset frequencies: unit 1 fills COM1
// and NAV1, unit 2 fills COM2 and NAV2. That is why radios() is not used here.
PanelWrites panel_writes_dual_gns(PanelFlight flight, float engine_rpm, const G430Unit& unit1, const G430Unit& unit2) {
    // The units hold whole numbers in the same 10 kHz steps. A float holds integers exactly up to
    // 2^24, far above values such as 12170, so nothing is rounded.
    const auto freq = [](std::int32_t f) { return static_cast<float>(f); };
    Writes w;
    attitude(w, flight, 0.0f);
    engine0(w, engine_rpm);
    prop_discs(w, true);
    ambient(w);
    w("sim/cockpit/radios/com1_freq_hz", freq(unit1.com_active))
     ("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", freq(unit1.com_standby))
     ("sim/cockpit/radios/nav1_freq_hz", freq(unit1.nav_active))
     ("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", freq(unit1.nav_standby))
     ("sim/cockpit/radios/com2_freq_hz", freq(unit2.com_active))
     ("sim/cockpit2/radios/actuators/com2_standby_frequency_hz", freq(unit2.com_standby))
     ("sim/cockpit/radios/nav2_freq_hz", freq(unit2.nav_active))
     ("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz", freq(unit2.nav_standby))
     // Unit 1's CDI source is the HSI's; unit 2 has its own flag below.
     ("sim/cockpit2/radios/actuators/HSI_source_select_pilot", unit1.cdi_gps ? kHsiGps : 0.0f);
    transponder(w, kSquawk, XpdrMode::Shown);
    ident(w, true);
    // Both units are marked active, and each brings its own page, range and mode flags. The shared
    // page rows are not written.
    w("corvane/g430n1/active", 1.0f)
     ("corvane/g430n1/page", static_cast<float>(unit1.page))
     ("corvane/g430n1/range_nm", unit1.range_nm)
     ("corvane/g430n1/tune_nav", flag(unit1.tune_nav))
     ("corvane/g430n1/obs", flag(unit1.obs))
     ("corvane/g430n1/proc_idx", static_cast<float>(unit1.proc_index))
     ("corvane/g430n2/active", 1.0f)
     ("corvane/g430n2/page", static_cast<float>(unit2.page))
     ("corvane/g430n2/range_nm", unit2.range_nm)
     ("corvane/g430n2/cdi_gps", flag(unit2.cdi_gps))
     ("corvane/g430n2/tune_nav", flag(unit2.tune_nav))
     ("corvane/g430n2/obs", flag(unit2.obs))
     ("corvane/g430n2/proc_idx", static_cast<float>(unit2.proc_index));
    return w.take();
}

// One propeller disc and no ident row, with the page going to unit 1.
PanelWrites panel_writes_gns_unit1(PanelFlight flight, float engine_rpm, std::int8_t page) {
    return gns_cockpit(flight, engine_rpm, page, false, GnsPage::Unit1);
}

// Writes the two active frequencies directly, because radios() would add the standbys and the HSI
// source, which this preset leaves out.
PanelWrites panel_writes_basic(PanelFlight flight, float engine_rpm) {
    Writes w;
    attitude(w, flight, 0.0f);
    engine0(w, engine_rpm);
    prop_discs(w, false);
    w("sim/cockpit/radios/com1_freq_hz", kCom1)("sim/cockpit/radios/nav1_freq_hz", kNav1);
    transponder(w, kSquawk, XpdrMode::NotShown);
    return w.take();
}

// Attitude and one propeller disc are enough here: no engine speed, radio or transponder rows.
// With outside_view false the view row is 0, as in the cockpits.
PanelWrites panel_writes_external(PanelFlight flight, bool outside_view) {
    Writes w;
    attitude(w, flight, flag(outside_view));
    prop_discs(w, false);
    return w.take();
}

// The false passed to store_of means that the store holds the preset's rows and no published
// controls; the same goes for the other GNS presets below.
DatarefMap showcase_panel_datarefs(PanelFlight flight, std::int8_t page, float com1_10khz, bool hsi_on_gps) {
    return store_of(panel_writes(flight, page, com1_10khz, hsi_on_gps), false);
}
DatarefMap showcase_panel_datarefs_twin_autopilot(PanelFlight flight, std::int8_t page, float transponder_code,
                                                  bool transponder_ident) {
    return store_of(panel_writes_twin_autopilot(flight, page, transponder_code, transponder_ident), false);
}
DatarefMap showcase_panel_datarefs_single(PanelFlight flight, float engine_rpm, std::int8_t page) {
    return store_of(panel_writes_single(flight, engine_rpm, page), false);
}
DatarefMap showcase_panel_datarefs_twin(PanelFlight flight, float engine_rpm, std::int8_t page) {
    return store_of(panel_writes_twin(flight, engine_rpm, page), false);
}
DatarefMap showcase_panel_datarefs_dual_gns(PanelFlight flight, float engine_rpm, const G430Unit& unit1,
                                            const G430Unit& unit2) {
    return store_of(panel_writes_dual_gns(flight, engine_rpm, unit1, unit2), false);
}
DatarefMap showcase_panel_datarefs_gns_unit1(PanelFlight flight, float engine_rpm, std::int8_t page) {
    return store_of(panel_writes_gns_unit1(flight, engine_rpm, page), false);
}
DatarefMap showcase_panel_datarefs_basic(PanelFlight flight, float engine_rpm) {
    // True: the showcase controls go into the store before the rows.
    return store_of(panel_writes_basic(flight, engine_rpm), true);
}
DatarefMap showcase_panel_datarefs_external(PanelFlight flight, bool outside_view) {
    // Publishes the controls as well, so the raised gear handle and the 0.78 throttle are in the
    // store for the outside view.
    return store_of(panel_writes_external(flight, outside_view), true);
}

}  // namespace corvane
