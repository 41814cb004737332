#pragma once
// The demo trainer's cockpit panel for tests and benchmarks: composited from
// the demo tree, a flight state and a route to repaint it with. Also the
// Wren's blank sheet, which gets the built-in glass cockpit, with an
// airliner's flight state and a route for its maps.
#include <cmath>
#include <filesystem>
#include <optional>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane::test {

inline std::filesystem::path demo_trainer_dir() {
    return std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
}

inline std::optional<AcfAircraft> load_demo_trainer() {
    auto a = load_acf(demo_trainer_dir() / "Cessna_172SP.acf");
    return a ? std::optional<AcfAircraft>(std::move(*a)) : std::nullopt;
}

inline std::optional<PanelComposite> load_demo_panel() {
    const auto aircraft = load_demo_trainer();
    if (!aircraft) return std::nullopt;
    return compose_panel(*aircraft, demo_trainer_dir(), find_panel_root(demo_trainer_dir()), 16384);
}

// A climbing turn t seconds in: every reading the panel shares moves with t,
// from (t = 0) 95 kt, pitch 4°, bank 12° left, heading 127°, 2350 rpm,
// +650 ft/min at 3,480 ft, slightly off the localiser, radios tuned, squawk
// 4512, panel lights at 0.6, 21 gallons aboard, 11:11 local time, 33
// minutes into the flight.
inline void set_demo_flight_state(DatarefMap& s, float t) {
    const float wave = std::sin(0.7f * t);
    s.set("sim/flightmodel/position/indicated_airspeed", 95.0f + 8.0f * wave);
    s.set("sim/flightmodel/position/theta", 4.0f + 2.0f * wave);
    s.set("sim/flightmodel/position/phi", -12.0f + 6.0f * wave);
    s.set("sim/flightmodel/position/psi", std::fmod(127.0f + 3.0f * t, 360.0f));
    s.set("sim/flightmodel/engine/POINT_tacrad[0]", (2350.0f + 40.0f * wave) * 6.2831855f / 60.0f);
    s.set("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 650.0f + 200.0f * wave);
    s.set("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 3480.0f + 11.0f * t);
    s.set("sim/cockpit2/gauges/indicators/slip_deg", 2.5f * wave);
    s.set("sim/cockpit/radios/nav1_hdef_dot", 0.8f + 0.3f * wave);
    s.set("sim/cockpit/radios/nav1_vdef_dot", -0.4f);
    s.set("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 150.0f);
    s.set("sim/cockpit2/autopilot/flight_director_pitch_deg", 6.0f);
    s.set("sim/cockpit2/autopilot/flight_director_roll_deg", -8.0f);
    s.set("sim/cockpit2/engine/indicators/N1_percent[0]", 62.0f);
    s.set("sim/cockpit2/engine/indicators/N2_percent[0]", 78.0f);
    s.set("sim/cockpit2/engine/indicators/EGT_deg_C[0]", 610.0f);
    s.set("sim/cockpit/radios/com1_freq_hz", 11830.0f);
    s.set("sim/cockpit/radios/nav1_freq_hz", 11030.0f);
    s.set("sim/cockpit/radios/com2_freq_hz", 12490.0f);
    s.set("sim/cockpit/radios/nav2_freq_hz", 11680.0f);
    s.set("sim/cockpit/radios/transponder_code", 4512.0f);
    s.set("sim/cockpit/radios/transponder_mode", 3.0f);
    s.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.6f);
    s.set("sim/weather/temperature_ambient_c", 8.0f);
    s.set("sim/cockpit2/electrical/bus_volts[0]", 27.6f);
    s.set("corvane/fuel/total_quantity_gal", 21.4f - 0.01f * t);
    s.set("sim/cockpit2/engine/indicators/fuel_pressure_psi[0]", 4.2f);
    s.set("sim/cockpit2/electrical/battery_on[0]", 1.0f);
    s.set("sim/time/local_time_sec", 40260.0f + t);
    s.set("sim/time/total_flight_time_sec", 1980.0f + t);
}

// The route the frame would hand the panel on that flight: the plan's next
// three fixes from KBFI, the airport behind, and its nearest VOR; one
// traffic target close by (an advisory) and one far off, on the default
// 20 nm map.
inline PanelRoute demo_route() {
    return PanelRoute{.fixes = {{-0.8f, 0.0f, "CRVN"}, {1.5f, 6.0f, "ALPHA"}, {-2.0f, 14.0f, "BRAVO"}},
                      .traffic = {{1.2f, 2.5f, 4}, {-6.0f, 11.0f, -23}},
                      .range_nm = kDefaultPanelMapRangeNm,
                      .airport = {0.4f, -3.1f, "KBFI"},
                      .leg_from = "KBFI",
                      .station = "SEA"};
}

inline std::filesystem::path demo_wren_dir() {
    return std::filesystem::path(CORVANE_DEMO_DIR) / "Extra Aircraft/Corvane Designs/Corvane Wren";
}

// The Wren's panel: a blank 2048 × 2048 sheet without instruments.
inline std::optional<PanelComposite> load_demo_glass_panel() {
    const auto aircraft = load_acf(demo_wren_dir() / "Corvane_Wren.acf");
    if (!aircraft) return std::nullopt;
    return compose_panel(*aircraft, demo_wren_dir(), find_panel_root(demo_wren_dir()), 16384);
}

// A twin-jet climbing out t seconds in: from (t = 0) 250 kt, pitch 6°, bank
// 15° right, heading 163°, climbing 1,800 ft/min through 8,200 ft; N1 86 %
// and 84 %, EGT 640 °C and 655 °C; the autopilot set to 280 kt, heading
// 170°, 15,000 ft; COM1 121.80, NAV1 116.80, squawk 4512.
inline void set_demo_airliner_state(DatarefMap& s, float t) {
    const float wave = std::sin(0.7f * t);
    s.set("sim/flightmodel/position/indicated_airspeed", 250.0f + 6.0f * wave);
    s.set("sim/flightmodel/position/theta", 6.0f + 1.5f * wave);
    s.set("sim/flightmodel/position/phi", 15.0f - 5.0f * wave);
    s.set("sim/flightmodel/position/psi", std::fmod(163.0f + 2.0f * t, 360.0f));
    s.set("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 1800.0f + 150.0f * wave);
    s.set("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 8200.0f + 30.0f * t);
    s.set("sim/cockpit2/autopilot/flight_director_pitch_deg", 8.0f);
    s.set("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 170.0f);
    s.set("sim/cockpit2/autopilot/airspeed_dial_kts_mach", 280.0f);
    s.set("sim/cockpit2/autopilot/altitude_dial_ft", 15000.0f);
    s.set("sim/flightmodel/engine/ENGN_N1_[0]", 86.0f + wave);
    s.set("sim/flightmodel/engine/ENGN_N1_[1]", 84.0f + wave);
    s.set("sim/cockpit2/engine/indicators/EGT_deg_C[0]", 640.0f);
    s.set("sim/cockpit2/engine/indicators/EGT_deg_C[1]", 655.0f);
    s.set("sim/cockpit/radios/com1_freq_hz", 12180.0f);
    s.set("sim/cockpit/radios/nav1_freq_hz", 11680.0f);
    s.set("sim/cockpit/radios/transponder_code", 4512.0f);
    s.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.6f);
}

// Six fixes ahead of the aircraft and four traffic targets, two of them
// advisories, on the panel's default 20 nm range.
inline PanelRoute demo_glass_route() {
    PanelRoute r;
    r.fixes = {{0.4f, 2.5f, "RW16"}, {1.2f, 7.8f, "SEA"}, {-2.0f, 12.5f, "ALKIA"},
               {-5.5f, 16.0f, "OLM"}, {-9.0f, 24.0f, "JAWBN"}, {-30.0f, 85.0f, "YKM"}};
    r.traffic = {{2.0f, 3.0f, 5}, {-3.5f, 1.5f, -8}, {6.0f, 9.0f, 24}, {-8.0f, -4.0f, -31}};
    return r;
}

}  // namespace corvane::test
