#pragma once
// Built-in handlers for the commands of the aircraft's own cockpit: light and
// electrical switches with the barometer, autopilot mode buttons with the
// transponder, and the single-unit GPS with the COM1/NAV1 radio stack.
//
// Every handler matches the command name exactly (case-sensitive, whole
// name), changes only the state it is lent and returns whether it knew the
// command. A handler that returns false has changed nothing; a known command
// returns true even when its value was already at a limit.
//
// Radio frequencies are integers in units of 10 kHz (11800 is 118.00 MHz).
#include <cstdint>
#include <string_view>

namespace corvane {

// Standby tuning limits in 10 kHz units. Tuning clamps, it never wraps.
inline constexpr std::int32_t kComFreqMin = 11800;  // 118.00 MHz
inline constexpr std::int32_t kComFreqMax = 13697;  // 136.97 MHz
inline constexpr std::int32_t kNavFreqMin = 10800;  // 108.00 MHz
inline constexpr std::int32_t kNavFreqMax = 11795;  // 117.95 MHz

// A standby frequency stepped by `step` and clamped to lo .. hi.
std::int32_t tune_standby(std::int32_t standby, std::int32_t step, std::int32_t lo, std::int32_t hi);

// Light and electrical switches and the altimeter's barometer setting.
struct SwitchPanel {
    float barometer_inhg = 29.92f;  // inches of mercury, kept within 28.00 .. 31.00 by the commands
    bool battery = true;
    bool avionics = true;
    bool beacon = true;
    bool landing_lights = false;
    bool taxi_lights = false;
    bool nav_lights = true;
    bool strobe_lights = true;
    bool fuel_pump = false;
    bool pitot_heat = false;
};

// Autopilot mode buttons and the transponder.
struct AutopilotPanel {
    // The four squawk digits written as a decimal number (1200 is squawk
    // 1200); each digit counts 0..7 on its own.
    std::uint16_t transponder_code = 1200;
    std::uint8_t transponder_mode = 3;  // 0..3
    bool servos = true;                 // autopilot engaged
    bool flight_director = true;
    bool heading_mode = true;
    bool nav_mode = false;
    bool altitude_hold = true;
    bool approach_mode = false;
    bool vertical_speed_mode = false;
    bool ident = false;
};

// Battery, avionics, lights, fuel pump, pitot heat and barometer commands
// ("sim/electrical/...", "sim/systems/avionics_...", "sim/lights/...",
// "sim/fuel/...", "sim/ice/...", "sim/instruments/barometer_...").
bool handle_systems_command(std::string_view command, SwitchPanel& switches);

// "sim/autopilot/..." mode buttons and "sim/transponder/..." mode, ident and
// per-digit squawk commands (octal digits, no carry between digits).
bool handle_autopilot_command(std::string_view command, AutopilotPanel& autopilot);

// Single-unit GPS commands ("sim/GPS/g430n1_...": CDI, pages, zoom, flips)
// and the COM1/NAV1 flips and standby tuning under "sim/radios/".
// `page` is 0..3; `map_range_nm` is kept within 2 .. 40 nm by the zoom keys.
bool handle_g430_command(std::string_view command, std::int32_t& com1_active, std::int32_t& com1_standby,
                         std::int32_t& nav1_active, std::int32_t& nav1_standby, bool& cdi_gps,
                         std::uint8_t& page, float& map_range_nm);

}  // namespace corvane
