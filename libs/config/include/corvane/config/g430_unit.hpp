#pragma once
// One GNS 430-style GPS/COM/NAV unit of the cockpit and the commands of its
// buttons and knobs. Unit 1 answers the names "sim/GPS/g430n1_<key>", unit 2
// "sim/GPS/g430n2_<key>".
//
// Pages: 0..3 are the main pages in the order of the page keys (1 the map,
// 2 the flight plan), 4 direct-to, 5 procedures, 6 VNAV, 7 messages.
// Frequencies are integers in units of 10 kHz (11990 is 119.90 MHz).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

struct G430Unit {
    std::optional<std::string> direct_to;  // ident chosen on the direct-to page, kept until the next one
    std::size_t list_index = 0;            // position in the caller's ident list on the direct-to page
    std::uint32_t proc_index = 0;          // 0..2, the selected procedure
    std::int32_t com_active = 0;
    std::int32_t com_standby = 0;
    std::int32_t nav_active = 0;
    std::int32_t nav_standby = 0;
    float range_nm = 10.0f;  // map range, kept within 2 .. 100 nm by the zoom keys
    bool tune_nav = false;   // the frequency knob tunes NAV (false: COM)
    bool cdi_gps = true;     // the course deviation indicator follows the GPS
    bool obs = false;
    bool cursor = false;
    std::uint8_t page = 1;       // 0..7, see above
    std::uint8_t prev_page = 1;  // page that "clr" returns to from pages 4..7

    // The two units as the cockpit starts with them.
    static G430Unit unit1();
    static G430Unit unit2();
};

// Applies one command to `unit`. `unit_number` 2 selects the unit-2 names,
// any other value the unit-1 names. `direct_to_idents` is the list offered on
// the direct-to page (may be empty; "ent" then picks KPAE). Returns whether
// the name is one of the unit's commands; false means nothing changed.
bool handle_g430_unit_command(G430Unit& unit, int unit_number, std::string_view command,
                              std::span<const std::string> direct_to_idents);

}  // namespace corvane
