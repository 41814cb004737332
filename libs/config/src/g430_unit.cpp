/*
 * Models a navigation unit whose whole state sits in one record, with two presets and one handler
 * for its keys. The handler picks the prefix for the unit number, strips it and acts on the key
 * that remains, so both units share the same logic. Pages 0 to 3 form the main cycle, while 4 to 7
 * are opened by their own keys and left through clr, ent or paging.
 */
#include "corvane/config/g430_unit.hpp"

#include <algorithm>
#include <utility>

#include "corvane/config/cockpit_commands.hpp"

namespace corvane {

G430Unit G430Unit::unit1() {
    G430Unit u;
    u.com_active = 11990;
    u.com_standby = 12170;
    u.nav_active = 11030;
    u.nav_standby = 11680;
    u.page = 1;
    u.prev_page = 1;
    return u;
}

G430Unit G430Unit::unit2() {
    G430Unit u;
    u.com_active = 12040;
    u.com_standby = 12800;
    u.nav_active = 11340;
    u.nav_standby = 11720;
    u.page = 2;
    u.prev_page = 2;
    return u;
}

namespace {

constexpr std::string_view kUnit1Prefix = "sim/GPS/g430n1_";
constexpr std::string_view kUnit2Prefix = "sim/GPS/g430n2_";

// Remembers the page being left, for clr. Pressing the key of the page already shown must not
// overwrite that memory with the page itself.
void go_to_page(G430Unit& u, std::uint8_t p) {
    if (u.page != p) u.prev_page = u.page;
    u.page = p;
}

// Page and list keys step the list on the direct-to page, the procedure on
// the procedures page, and the main page cycle anywhere else.
void step_next(G430Unit& u, std::size_t list_len) {
    if (u.page == 4) {
        const std::size_t n = std::max<std::size_t>(list_len, 1);
        // The index is reduced before adding, so a stale one is brought into the list first: with
        // 5 entries, 7 becomes 2 and then 3. An empty list counts as one entry, which avoids a
        // modulo by zero.
        u.list_index = (u.list_index % n + 1) % n;
    } else if (u.page == 5) {
        u.proc_index = (u.proc_index % 3 + 1) % 3;
    } else {
        u.page = static_cast<std::uint8_t>((int{u.page} + 1) % 4);
    }
}

void step_previous(G430Unit& u, std::size_t list_len) {
    if (u.page == 4) {
        const std::size_t n = std::max<std::size_t>(list_len, 1);
        // Adding n - 1 steps back without going below zero: with 5 entries, index 0 gives 4.
        u.list_index = (u.list_index % n + n - 1) % n;
    } else if (u.page == 5) {
        u.proc_index = (u.proc_index % 3 + 2) % 3;
    } else {
        // The mask wraps like a modulo 4 but also works for -1, so page 0 goes to 3. From page 6
        // it gives 5 & 3 = 1.
        u.page = static_cast<std::uint8_t>((int{u.page} - 1) & 3);
    }
}

void tune(G430Unit& u, std::int32_t step) {
    if (u.tune_nav)
        u.nav_standby = tune_standby(u.nav_standby, step, kNavFreqMin, kNavFreqMax);
    else
        u.com_standby = tune_standby(u.com_standby, step, kComFreqMin, kComFreqMax);
}

}  // namespace

// Any unit number other than 2 selects the first unit's prefix. Returns whether the key was known,
// even if it had no effect on the current page.
bool handle_g430_unit_command(G430Unit& u, int unit_number, std::string_view command,
                              std::span<const std::string> idents) {
    const std::string_view prefix = unit_number == 2 ? kUnit2Prefix : kUnit1Prefix;
    if (command.size() <= 14 || !command.starts_with(prefix)) return false;
    const std::string_view key = command.substr(prefix.size());

    if (key == "cdi") {
        u.cdi_gps = !u.cdi_gps;
    } else if (key == "obs") {
        u.obs = !u.obs;
    } else if (key == "menu" || key == "cursor") {
        u.cursor = !u.cursor;
    } else if (key == "msg") {
        go_to_page(u, 7);
    } else if (key == "proc") {
        go_to_page(u, 5);
    } else if (key == "vnav") {
        go_to_page(u, 6);
    } else if (key == "fpl") {
        u.prev_page = u.page;
        u.page = 2;
    } else if (key == "direct") {
        if (u.page != 4) u.prev_page = u.page;
        u.cursor = true;
        u.page = 4;
    } else if (key == "clr") {
        u.cursor = false;
        // On a main page clr goes to page 1. Elsewhere it returns to the remembered page, limited
        // to 3 so that it always lands in the main cycle: 5 opened from 2 goes back to 2.
        u.page = u.page <= 3 ? std::uint8_t{1} : std::min<std::uint8_t>(u.prev_page, 3);
    } else if (key == "ent") {
        if (u.page == 4) {
            // The modulo keeps the lookup in bounds when the list has become shorter since the
            // index was set.
            u.direct_to = idents.empty() ? std::string("KPAE") : idents[u.list_index % idents.size()];
            u.cursor = false;
            u.page = 1;
        } else if (u.page == 5) {
            u.cursor = false;
            u.page = 2;
        }
    } else if (key == "page_up" || key == "chapter_up") {
        step_next(u, idents.size());
    } else if (key == "page_dn" || key == "chapter_dn") {
        step_previous(u, idents.size());
    } else if (key == "com_ff") {
        std::swap(u.com_active, u.com_standby);
    } else if (key == "nav_ff") {
        std::swap(u.nav_active, u.nav_standby);
    } else if (key == "nav_com_tog") {
        u.tune_nav = !u.tune_nav;
    } else if (key == "fine_up") {
        tune(u, 5);
    } else if (key == "fine_down") {
        tune(u, -5);
    } else if (key == "coarse_up") {
        tune(u, 100);
    } else if (key == "coarse_down") {
        tune(u, -100);
    } else if (key == "zoom_in") {
        u.range_nm = std::clamp(u.range_nm * 0.5f, 2.0f, 100.0f);
    } else if (key == "zoom_out") {
        u.range_nm = std::clamp(u.range_nm * 2.0f, 2.0f, 100.0f);
    } else {
        return false;
    }
    return true;
}

}  // namespace corvane
