#pragma once
// Cockpit pictures of the capture modes: eight preset builders, each filling
// a new `DatarefMap` with one consistent cockpit state (attitude, air data,
// engines, radios, transponder, autopilot and GNS units) for a still or a
// GIF frame seen from the cockpit. A capture calls one per frame with that
// frame's flight values, renders with the map and drops it; the cockpit
// panel and the aircraft's animated parts take their values from it.
//
// Every preset writes the attitude block first ("sim/graphics/view/
// view_is_external" 0, unless the outside-view preset says otherwise, then
// airspeed, altitude, heading, pitch and roll), then its own rows, each
// under the name the cockpit panel reads it by (engine speed as the
// tachometer's "POINT_tacrad[0]" in radians per second, the active COM and
// NAV frequencies as "sim/cockpit/radios/…_freq_hz"). The map
// holds only what the preset writes; a later write of a name replaces an
// earlier one. Radio frequencies are in units of 10 kHz (11990 is
// 119.90 MHz); page arguments are signed, so page −1 is stored as −1.0.
// None of them fails or has any other effect.
#include <cstdint>

#include "corvane/formats/dataref_map.hpp"

namespace corvane {

struct G430Unit;

// The flight values a preset writes. A frame drawn from the cockpit shows
// the pose it is drawn in: the harness replaces the heading, pitch, roll and
// altitude (and in a frame with the UI the airspeed) before it is drawn
// (write_drawn_flight, capture_harness.hpp).
struct PanelFlight {
    float heading_deg = 0.0f;  // magnetic
    float airspeed_kt = 0.0f;  // indicated
    float altitude_ft = 0.0f;
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
};

// Single engine with one GNS unit on its shared page: engine 2450 rpm,
// COM1 as given, HSI on the GPS (source 2) or on NAV1 (0).
DatarefMap showcase_panel_datarefs(PanelFlight flight, std::int8_t page, float com1_10khz, bool hsi_on_gps);

// Twin turboprop with the autopilot holding heading and altitude: both
// engines at 88 % N1, 1900 rpm, the given squawk, IDENT when asked.
DatarefMap showcase_panel_datarefs_twin_autopilot(PanelFlight flight, std::int8_t page, float transponder_code,
                                                  bool transponder_ident);

// Single engine at `engine_rpm`, one GNS unit on its shared page.
DatarefMap showcase_panel_datarefs_single(PanelFlight flight, float engine_rpm, std::int8_t page);

// Twin with both propellers shown as discs, the transponder in IDENT.
DatarefMap showcase_panel_datarefs_twin(PanelFlight flight, float engine_rpm, std::int8_t page);

// Two independent GNS units: COM/NAV 1 from unit 1, COM/NAV 2 from unit 2,
// each unit's page, range, knob, OBS and procedure under its own prefix.
// The units are only read.
DatarefMap showcase_panel_datarefs_dual_gns(PanelFlight flight, float engine_rpm, const G430Unit& unit1,
                                            const G430Unit& unit2);

// One numbered GNS unit ("corvane/g430n1/...") on the given page; the
// transponder's code without its mode, no outside air temperature.
DatarefMap showcase_panel_datarefs_gns_unit1(PanelFlight flight, float engine_rpm, std::int8_t page);

// No GNS: the published showcase controls (showcase_controls()), then the
// attitude, engine, COM1, NAV1 and the transponder's code.
DatarefMap showcase_panel_datarefs_basic(PanelFlight flight, float engine_rpm);

// Outside view (`outside_view` sets "view_is_external" 1) or a cockpit view
// without radios, transponder or engine speed: the published showcase
// controls, the attitude and propeller disc only.
DatarefMap showcase_panel_datarefs_external(PanelFlight flight, bool outside_view);

}  // namespace corvane
