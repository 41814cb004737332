/*
 * Three handlers turn command strings into changes of cockpit state, one each for the system
 * switches, the autopilot with transponder, and the navigation unit with its radios. Each compares
 * the whole string exactly, changes the state passed in by reference, and returns true, or returns
 * false with nothing changed, so a caller can offer a command to one handler after another. No
 * state is kept between calls. Values with a range are clamped or wrapped at the moment they
 * change, and both radios go through tune_standby.
 */
#include "corvane/config/cockpit_commands.hpp"

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

// Lets several command names share one branch. The match is exact and case-sensitive, so a prefix
// or a different spelling does not count.
bool is_any(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One squawk digit at `place` (1000, 100, 10 or 1) stepped up or down on its
// own. Digits count 0..7; a stray 8 or 9 steps into that range too.
std::uint16_t step_squawk_digit(std::uint16_t code, std::uint32_t place, bool up) {
    // Widened to 32 bits before the arithmetic, so the products with `place` are not squeezed into
    // 16 bits on the way.
    const std::uint32_t c = code;
    const std::uint32_t d = (c / place) % 10;
    // There is no carry into the next digit: 1277 with the tens stepped up has d = 7 and nd = 0,
    // giving 1277 - 70 + 0 = 1207. Zero going down is handled apart because d - 1 would wrap as
    // unsigned. A stray 9 goes up to 10 % 8 = 2 and down to 8 % 8 = 0.
    const std::uint32_t nd = up ? (d + 1) % 8 : (d == 0 ? 7 : (d - 1) % 8);
    // Only that digit changes; codes above 9999 never occur in practice, the
    // result wraps like the 16-bit register it models.
    return static_cast<std::uint16_t>(c - d * place + nd * place);
}

}  // namespace

// Moves a standby value by `step` and holds it in lo..hi. A value one step short of `hi` lands on
// it and then stays there, with no wrap to the other end. `lo` must not exceed `hi`, as std::clamp
// requires.
std::int32_t tune_standby(std::int32_t standby, std::int32_t step, std::int32_t lo, std::int32_t hi) {
    // 64-bit sum: a standby value from elsewhere may sit at the type's limit.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{standby} + step, lo, hi));
}

// Applies one command to the switch panel. Explicit on and off commands give the same result when
// repeated, while a toggle depends on the switch's present state, so a toggle delivered twice
// cancels itself.
bool handle_systems_command(std::string_view cmd, SwitchPanel& s) {
    if (cmd == "sim/electrical/battery_1_on") {
        s.battery = true;
    } else if (cmd == "sim/electrical/battery_1_off") {
        s.battery = false;
    } else if (is_any(cmd, {"sim/electrical/battery_1_toggle", "sim/electrical/batteries_toggle"})) {
        s.battery = !s.battery;
    } else if (cmd == "sim/systems/avionics_on") {
        s.avionics = true;
    } else if (cmd == "sim/systems/avionics_off") {
        s.avionics = false;
    } else if (cmd == "sim/systems/avionics_toggle") {
        s.avionics = !s.avionics;
    } else if (cmd == "sim/lights/beacon_lights_toggle") {
        s.beacon = !s.beacon;
    } else if (cmd == "sim/lights/landing_lights_toggle") {
        s.landing_lights = !s.landing_lights;
    } else if (cmd == "sim/lights/taxi_lights_toggle") {
        s.taxi_lights = !s.taxi_lights;
    } else if (cmd == "sim/lights/nav_lights_toggle") {
        s.nav_lights = !s.nav_lights;
    } else if (cmd == "sim/lights/strobe_lights_toggle") {
        s.strobe_lights = !s.strobe_lights;
    } else if (is_any(cmd, {"sim/fuel/fuel_pumps_tog", "sim/fuel/fuel_pump_1_tog"})) {
        s.fuel_pump = !s.fuel_pump;
    } else if (is_any(cmd, {"sim/ice/pitot_heat_tog", "sim/ice/pitot_heat0_tog"})) {
        s.pitot_heat = !s.pitot_heat;
    } else if (cmd == "sim/instruments/barometer_up") {
        // Clamping after each step keeps the setting in 28.00..31.00 and also pulls a value from
        // outside back to the nearest end on the first press.
        s.barometer_inhg = std::clamp(s.barometer_inhg + 0.01f, 28.0f, 31.0f);
    } else if (cmd == "sim/instruments/barometer_down") {
        s.barometer_inhg = std::clamp(s.barometer_inhg - 0.01f, 28.0f, 31.0f);
    } else if (cmd == "sim/instruments/barometer_2992") {
        s.barometer_inhg = 29.92f;
    } else {
        return false;
    }
    return true;
}

// Applies one autopilot or transponder command. The named commands are tried first, and only what
// is left over is looked up in the table of squawk digits.
bool handle_autopilot_command(std::string_view cmd, AutopilotPanel& ap) {
    // A pair of commands for one decimal digit of the code; `place` is the weight that
    // step_squawk_digit divides by and must not be zero.
    struct DigitCommand {
        std::string_view up, down;
        std::uint32_t place;
    };
    static constexpr DigitCommand digits[] = {
        {"sim/transponder/transponder_thousands_up", "sim/transponder/transponder_thousands_down", 1000},
        {"sim/transponder/transponder_hundreds_up", "sim/transponder/transponder_hundreds_down", 100},
        {"sim/transponder/transponder_tens_up", "sim/transponder/transponder_tens_down", 10},
        {"sim/transponder/transponder_ones_up", "sim/transponder/transponder_ones_down", 1},
    };

    if (is_any(cmd, {"sim/autopilot/servos_on", "sim/autopilot/servos_toggle"})) {
        ap.servos = !ap.servos;
    } else if (is_any(cmd, {"sim/autopilot/fdir_toggle", "sim/autopilot/flight_director_toggle"})) {
        ap.flight_director = !ap.flight_director;
    } else if (cmd == "sim/autopilot/heading") {
        ap.heading_mode = !ap.heading_mode;
        // Heading and nav exclude each other, but only switching one on clears the other.
        // Switching heading off leaves nav as it was, so both may be off together.
        if (ap.heading_mode) ap.nav_mode = false;
    } else if (cmd == "sim/autopilot/NAV") {
        ap.nav_mode = !ap.nav_mode;
        if (ap.nav_mode) ap.heading_mode = false;
    } else if (cmd == "sim/autopilot/altitude_hold") {
        ap.altitude_hold = !ap.altitude_hold;
        // The same rule for the vertical pair: engaging altitude hold drops vertical speed mode,
        // and the reverse below. Approach mode stands outside both pairs.
        if (ap.altitude_hold) ap.vertical_speed_mode = false;
    } else if (cmd == "sim/autopilot/vertical_speed") {
        ap.vertical_speed_mode = !ap.vertical_speed_mode;
        if (ap.vertical_speed_mode) ap.altitude_hold = false;
    } else if (cmd == "sim/autopilot/approach") {
        ap.approach_mode = !ap.approach_mode;
    } else if (cmd == "sim/transponder/transponder_ident") {
        ap.ident = !ap.ident;
    } else if (cmd == "sim/transponder/transponder_mode_up") {
        // The mode stops at 3 instead of wrapping, and a stray value above 3 is brought back to 3.
        // The downward step stops at 0, which also keeps the unsigned value from wrapping to 255.
        ap.transponder_mode = ap.transponder_mode >= 3 ? std::uint8_t{3} : static_cast<std::uint8_t>(ap.transponder_mode + 1);
    } else if (cmd == "sim/transponder/transponder_mode_dn") {
        ap.transponder_mode = ap.transponder_mode == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(ap.transponder_mode - 1);
    } else {
        for (const DigitCommand& d : digits) {
            if (cmd == d.up || cmd == d.down) {
                // The entry matched one of its two names, so comparing with `up` alone settles the
                // direction.
                ap.transponder_code = step_squawk_digit(ap.transponder_code, d.place, cmd == d.up);
                return true;
            }
        }
        return false;
    }
    return true;
}

// Works on separate references rather than one unit record, so the caller decides where each value
// lives. Active frequencies change only by swapping with standby; tuning touches standby alone.
bool handle_g430_command(std::string_view cmd, std::int32_t& com1_active, std::int32_t& com1_standby,
                         std::int32_t& nav1_active, std::int32_t& nav1_standby, bool& cdi_gps, std::uint8_t& page,
                         float& map_range_nm) {
    const auto tune_com = [&](std::int32_t step) { com1_standby = tune_standby(com1_standby, step, kComFreqMin, kComFreqMax); };
    const auto tune_nav = [&](std::int32_t step) { nav1_standby = tune_standby(nav1_standby, step, kNavFreqMin, kNavFreqMax); };
    // Pages count 0..3; work in int so a stray page value cannot overflow.
    const int p = page;

    if (cmd == "sim/GPS/g430n1_cdi") {
        cdi_gps = !cdi_gps;
    } else if (cmd == "sim/GPS/g430n1_fpl") {
        page = 2;
    } else if (is_any(cmd, {"sim/GPS/g430n1_clr", "sim/GPS/g430n1_direct"})) {
        page = 0;
    } else if (is_any(cmd, {"sim/GPS/g430n1_msg", "sim/GPS/g430n1_proc"})) {
        page = 3;
    } else if (is_any(cmd, {"sim/GPS/g430n1_page_up", "sim/GPS/g430n1_chapter_up"})) {
        page = static_cast<std::uint8_t>((p + 1) % 4);
    } else if (is_any(cmd, {"sim/GPS/g430n1_page_dn", "sim/GPS/g430n1_chapter_dn"})) {
        // Adding 3 is one step back modulo 4 without a negative operand: page 0 gives 3 % 4 = 3,
        // and page 2 gives 5 % 4 = 1.
        page = static_cast<std::uint8_t>((p + 3) % 4);
    } else if (cmd == "sim/GPS/g430n1_zoom_in") {
        // Each zoom step halves or doubles the range within 2..40. From 40 the steps in are 20,
        // 10, 5, 2.5 and then 2, since 1.25 is clamped; from 2 the way out is 4, 8, 16, 32, 40, so
        // the two ways do not meet the same values.
        map_range_nm = std::clamp(map_range_nm * 0.5f, 2.0f, 40.0f);
    } else if (cmd == "sim/GPS/g430n1_zoom_out") {
        map_range_nm = std::clamp(map_range_nm * 2.0f, 2.0f, 40.0f);
    } else if (is_any(cmd, {"sim/GPS/g430n1_com_ff", "sim/radios/com1_standy_flip"})) {
        std::swap(com1_active, com1_standby);
    } else if (is_any(cmd, {"sim/GPS/g430n1_nav_ff", "sim/radios/nav1_standy_flip"})) {
        std::swap(nav1_active, nav1_standby);
    } else if (cmd == "sim/radios/stby_com1_fine_up") {
        tune_com(5);
    } else if (cmd == "sim/radios/stby_com1_fine_down") {
        tune_com(-5);
    } else if (cmd == "sim/radios/stby_com1_coarse_up") {
        tune_com(100);
    } else if (cmd == "sim/radios/stby_com1_coarse_down") {
        tune_com(-100);
    } else if (cmd == "sim/radios/stby_nav1_fine_up") {
        tune_nav(5);
    } else if (cmd == "sim/radios/stby_nav1_fine_down") {
        tune_nav(-5);
    } else if (cmd == "sim/radios/stby_nav1_coarse_up") {
        tune_nav(100);
    } else if (cmd == "sim/radios/stby_nav1_coarse_down") {
        tune_nav(-100);
    } else {
        return false;
    }
    return true;
}

}  // namespace corvane
