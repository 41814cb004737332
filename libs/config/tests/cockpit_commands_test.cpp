/*
 * Drives the three cockpit command handlers with command names and checks the state they leave
 * behind. A handler returns true when it knows the name, even if a limit leaves the value as it
 * was, and false for an unknown name, which must change nothing. Switch and autopilot commands act
 * on a panel struct, while the G430 handler works on separate variables passed in by the caller.
 * Tables of rows give a start value, a command and the expected result, with the start value set
 * again before each row so that rows do not depend on each other.
 */
#include "corvane/config/cockpit_commands.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

TEST(SystemsCommands, SwitchesMoveAsNamed) {
    struct Case {
        const char* command;
        // A pointer to member lets each row name the switch it is about, so one loop can set and
        // read different fields.
        bool SwitchPanel::*field;
        bool start;
        bool expected;
    };
    // The "off" row that starts at false tells setting from toggling: a handler that merely
    // flipped the switch would turn it on. Several names may drive one switch, as with the two
    // battery toggles.
    const Case cases[] = {
        {"sim/electrical/battery_1_on", &SwitchPanel::battery, false, true},
        {"sim/electrical/battery_1_off", &SwitchPanel::battery, true, false},
        {"sim/electrical/battery_1_off", &SwitchPanel::battery, false, false},
        {"sim/electrical/battery_1_toggle", &SwitchPanel::battery, true, false},
        {"sim/electrical/batteries_toggle", &SwitchPanel::battery, false, true},
        {"sim/systems/avionics_on", &SwitchPanel::avionics, false, true},
        {"sim/systems/avionics_off", &SwitchPanel::avionics, true, false},
        {"sim/systems/avionics_toggle", &SwitchPanel::avionics, true, false},
        {"sim/lights/beacon_lights_toggle", &SwitchPanel::beacon, true, false},
        {"sim/lights/landing_lights_toggle", &SwitchPanel::landing_lights, false, true},
        {"sim/lights/taxi_lights_toggle", &SwitchPanel::taxi_lights, false, true},
        {"sim/lights/nav_lights_toggle", &SwitchPanel::nav_lights, true, false},
        {"sim/lights/strobe_lights_toggle", &SwitchPanel::strobe_lights, true, false},
        {"sim/fuel/fuel_pumps_tog", &SwitchPanel::fuel_pump, false, true},
        {"sim/fuel/fuel_pump_1_tog", &SwitchPanel::fuel_pump, true, false},
        {"sim/ice/pitot_heat_tog", &SwitchPanel::pitot_heat, false, true},
        {"sim/ice/pitot_heat0_tog", &SwitchPanel::pitot_heat, true, false},
    };
    for (const Case& c : cases) {
        SwitchPanel s;
        s.*c.field = c.start;
        // Copied after the start value is set, so expected differs from the panel before the
        // command only in the row's own field. The comparisons below then catch a command that
        // moves a neighbouring switch.
        SwitchPanel expected = s;
        expected.*c.field = c.expected;
        EXPECT_TRUE(handle_systems_command(c.command, s)) << c.command;
        EXPECT_EQ(s.*c.field, c.expected) << c.command;
        // Nothing else moved.
        EXPECT_EQ(s.battery, expected.battery) << c.command;
        EXPECT_EQ(s.avionics, expected.avionics) << c.command;
        EXPECT_EQ(s.beacon, expected.beacon) << c.command;
        EXPECT_EQ(s.landing_lights, expected.landing_lights) << c.command;
        EXPECT_EQ(s.taxi_lights, expected.taxi_lights) << c.command;
        EXPECT_EQ(s.nav_lights, expected.nav_lights) << c.command;
        EXPECT_EQ(s.strobe_lights, expected.strobe_lights) << c.command;
        EXPECT_EQ(s.fuel_pump, expected.fuel_pump) << c.command;
        EXPECT_EQ(s.pitot_heat, expected.pitot_heat) << c.command;
        // Exact comparison fits here, as no switch command does arithmetic on the barometer.
        EXPECT_EQ(s.barometer_inhg, 29.92f) << c.command;
    }
}

TEST(SystemsCommands, StartValues) {
    const SwitchPanel s;
    EXPECT_FLOAT_EQ(s.barometer_inhg, 29.92f);
    EXPECT_TRUE(s.battery && s.avionics && s.beacon && s.nav_lights && s.strobe_lights);
    EXPECT_FALSE(s.landing_lights || s.taxi_lights || s.fuel_pump || s.pitot_heat);
}

// One step is 0.01, and the value stays within 28.0 to 31.0. Stepped values are compared with a
// small tolerance because repeated float addition rounds; at the limits and after a reset the
// exact value is expected.
TEST(SystemsCommands, BarometerStepsAndClamps) {
    SwitchPanel s;
    EXPECT_TRUE(handle_systems_command("sim/instruments/barometer_up", s));
    EXPECT_NEAR(s.barometer_inhg, 29.93f, 1e-5f);
    EXPECT_TRUE(handle_systems_command("sim/instruments/barometer_down", s));
    EXPECT_TRUE(handle_systems_command("sim/instruments/barometer_down", s));
    EXPECT_NEAR(s.barometer_inhg, 29.91f, 1e-5f);

    s.barometer_inhg = 31.0f;
    // At the limit the command still counts as handled: the return value tells whether the name is
    // known, not whether anything moved.
    EXPECT_TRUE(handle_systems_command("sim/instruments/barometer_up", s));
    EXPECT_EQ(s.barometer_inhg, 31.0f);
    s.barometer_inhg = 28.0f;
    EXPECT_TRUE(handle_systems_command("sim/instruments/barometer_down", s));
    EXPECT_EQ(s.barometer_inhg, 28.0f);

    // This command sets an absolute value, so the result is the same from the lower limit, the
    // upper limit and a value in between.
    for (float from : {28.0f, 30.57f, 31.0f}) {
        s.barometer_inhg = from;
        EXPECT_TRUE(handle_systems_command("sim/instruments/barometer_2992", s));
        EXPECT_EQ(s.barometer_inhg, 29.92f);
    }
}

// Heading and NAV form the lateral pair, altitude hold and vertical speed the vertical one.
// Switching a mode on clears its partner, but switching it off does not bring the partner back:
// after the second heading press both lateral modes are off.
TEST(AutopilotCommands, LateralAndVerticalModesExcludeEachOther) {
    AutopilotPanel ap;
    // Both modes are set by hand so the first press has a partner to clear, whatever the struct's
    // defaults are.
    ap.heading_mode = false;
    ap.nav_mode = true;
    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/heading", ap));
    EXPECT_TRUE(ap.heading_mode);
    EXPECT_FALSE(ap.nav_mode);
    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/heading", ap));
    EXPECT_FALSE(ap.heading_mode);
    EXPECT_FALSE(ap.nav_mode);

    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/NAV", ap));
    EXPECT_TRUE(ap.nav_mode);
    // Heading is forced on next to NAV to show that only the switching-on step clears the other
    // mode.
    ap.heading_mode = true;
    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/NAV", ap));  // going off leaves heading alone
    EXPECT_FALSE(ap.nav_mode);
    EXPECT_TRUE(ap.heading_mode);

    // Starts again from the defaults, where altitude hold is on, so vertical speed has something
    // to displace.
    ap = AutopilotPanel{};
    EXPECT_TRUE(ap.altitude_hold);
    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/vertical_speed", ap));
    EXPECT_TRUE(ap.vertical_speed_mode);
    EXPECT_FALSE(ap.altitude_hold);
    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/altitude_hold", ap));
    EXPECT_TRUE(ap.altitude_hold);
    EXPECT_FALSE(ap.vertical_speed_mode);

    // Approach is compared with a snapshot because it must leave heading and altitude hold as they
    // were, whatever their values.
    const AutopilotPanel before = ap;
    EXPECT_TRUE(handle_autopilot_command("sim/autopilot/approach", ap));
    EXPECT_TRUE(ap.approach_mode);
    EXPECT_EQ(ap.heading_mode, before.heading_mode);
    EXPECT_EQ(ap.altitude_hold, before.altitude_hold);
}

TEST(AutopilotCommands, TogglesAndTransponderMode) {
    AutopilotPanel ap;
    for (const char* c : {"sim/autopilot/servos_on", "sim/autopilot/servos_toggle"}) {
        // Read again on every pass, since the previous command has already flipped the value.
        const bool was = ap.servos;
        EXPECT_TRUE(handle_autopilot_command(c, ap));
        EXPECT_NE(ap.servos, was) << c;  // both names toggle
    }
    for (const char* c : {"sim/autopilot/fdir_toggle", "sim/autopilot/flight_director_toggle"}) {
        const bool was = ap.flight_director;
        EXPECT_TRUE(handle_autopilot_command(c, ap));
        EXPECT_NE(ap.flight_director, was) << c;
    }
    EXPECT_TRUE(handle_autopilot_command("sim/transponder/transponder_ident", ap));
    EXPECT_TRUE(ap.ident);

    // The mode runs from 0 to 3 and stops at both ends instead of wrapping: up from 3 stays 3,
    // down from 0 stays 0.
    ap.transponder_mode = 3;
    EXPECT_TRUE(handle_autopilot_command("sim/transponder/transponder_mode_up", ap));
    EXPECT_EQ(ap.transponder_mode, 3);
    EXPECT_TRUE(handle_autopilot_command("sim/transponder/transponder_mode_dn", ap));
    EXPECT_EQ(ap.transponder_mode, 2);
    ap.transponder_mode = 0;
    EXPECT_TRUE(handle_autopilot_command("sim/transponder/transponder_mode_dn", ap));
    EXPECT_EQ(ap.transponder_mode, 0);
    EXPECT_TRUE(handle_autopilot_command("sim/transponder/transponder_mode_up", ap));
    EXPECT_EQ(ap.transponder_mode, 1);
}

// The code is stored as a decimal number whose four digits are each stepped alone within 0..7.
// Thousands up on 7777 gives 0777, held as 777, and ones down on 1200 gives 1207 with no borrow
// from the tens. A stray digit is stepped first and then reduced modulo 8: 8 up is 9, which
// becomes 1, and 9 down is 8, which becomes 0.
TEST(AutopilotCommands, SquawkDigitsAreOctalWithoutCarry) {
    struct Case {
        std::uint16_t code;
        const char* command;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {7777, "sim/transponder/transponder_thousands_up", 777},
        {7777, "sim/transponder/transponder_hundreds_up", 7077},
        {7777, "sim/transponder/transponder_tens_up", 7707},
        {7777, "sim/transponder/transponder_ones_up", 7770},
        {1200, "sim/transponder/transponder_ones_down", 1207},
        {1200, "sim/transponder/transponder_hundreds_down", 1100},
        {1200, "sim/transponder/transponder_thousands_down", 200},
        {0, "sim/transponder/transponder_thousands_down", 7000},
        {0, "sim/transponder/transponder_tens_up", 10},
        {4521, "sim/transponder/transponder_tens_down", 4511},
        // A stray 8 or 9 steps into 0..7.
        {1280, "sim/transponder/transponder_tens_up", 1210},
        {1290, "sim/transponder/transponder_tens_up", 1220},
        {1280, "sim/transponder/transponder_tens_down", 1270},
        {1290, "sim/transponder/transponder_tens_down", 1200},
    };
    for (const Case& c : cases) {
        AutopilotPanel ap;
        ap.transponder_code = c.code;
        EXPECT_TRUE(handle_autopilot_command(c.command, ap)) << c.command;
        EXPECT_EQ(ap.transponder_code, c.expected) << c.code << " " << c.command;
    }
}

TEST(G430Command, PagesZoomAndCdi) {
    std::int32_t com = 11990, com_s = 12170, nav = 11030, nav_s = 11680;
    bool cdi = true;
    std::uint8_t page = 0;
    float range = 10.0f;
    // Captures by reference, so every call works on the same variables and the checks after it see
    // what the handler wrote.
    auto run = [&](const char* c) { return handle_g430_command(c, com, com_s, nav, nav_s, cdi, page, range); };

    struct PageCase {
        const char* command;
        std::uint8_t from, to;
    };
    // Pages run from 0 to 3, and the up and down commands wrap: up from 3 gives 0, down from 0
    // gives 3. The last row starts far out of range at 255 and must still land on a valid page.
    const PageCase pages[] = {
        {"sim/GPS/g430n1_fpl", 0, 2},       {"sim/GPS/g430n1_clr", 2, 0},
        {"sim/GPS/g430n1_direct", 3, 0},    {"sim/GPS/g430n1_msg", 1, 3},
        {"sim/GPS/g430n1_proc", 0, 3},      {"sim/GPS/g430n1_page_up", 3, 0},
        {"sim/GPS/g430n1_chapter_up", 1, 2}, {"sim/GPS/g430n1_page_dn", 0, 3},
        {"sim/GPS/g430n1_chapter_dn", 2, 1}, {"sim/GPS/g430n1_page_up", 255, 0},
    };
    for (const PageCase& c : pages) {
        // Sets the page directly, so each row starts from its own value and not from where the
        // last one ended.
        page = c.from;
        EXPECT_TRUE(run(c.command)) << c.command;
        EXPECT_EQ(page, c.to) << c.command << " from " << int{c.from};
    }

    EXPECT_TRUE(run("sim/GPS/g430n1_cdi"));
    EXPECT_FALSE(cdi);

    struct ZoomCase {
        const char* command;
        float from, to;
    };
    // Zoom moves to a neighbouring fixed range and does not scale by a factor: 30 goes out to 40,
    // not 60, and 3 goes in to 2, not 1.5. At 40 zooming out changes nothing.
    const ZoomCase zooms[] = {
        {"sim/GPS/g430n1_zoom_in", 3.0f, 2.0f},   {"sim/GPS/g430n1_zoom_in", 10.0f, 5.0f},
        {"sim/GPS/g430n1_zoom_out", 40.0f, 40.0f}, {"sim/GPS/g430n1_zoom_out", 30.0f, 40.0f},
        {"sim/GPS/g430n1_zoom_out", 10.0f, 20.0f},
    };
    for (const ZoomCase& z : zooms) {
        range = z.from;
        EXPECT_TRUE(run(z.command));
        EXPECT_EQ(range, z.to) << z.command << " from " << z.from;
    }
    EXPECT_EQ(com, 11990);  // none of these touched the radios
    EXPECT_EQ(nav_s, 11680);
}

TEST(G430Command, RadioFlipsAndStandbyClamps) {
    std::int32_t com = 11990, com_s = 12170, nav = 11030, nav_s = 11680;
    bool cdi = true;
    std::uint8_t page = 1;
    float range = 10.0f;
    auto run = [&](const char* c) { return handle_g430_command(c, com, com_s, nav, nav_s, cdi, page, range); };

    // Each radio has two names for the same swap of active and standby. Using one after the other
    // restores the start values, which the checks after the tuning loop rely on.
    EXPECT_TRUE(run("sim/radios/com1_standy_flip"));
    EXPECT_EQ(com, 12170);
    EXPECT_EQ(com_s, 11990);
    EXPECT_TRUE(run("sim/GPS/g430n1_com_ff"));
    EXPECT_EQ(com, 11990);
    EXPECT_TRUE(run("sim/GPS/g430n1_nav_ff"));
    EXPECT_EQ(nav, 11680);
    EXPECT_EQ(nav_s, 11030);
    EXPECT_TRUE(run("sim/radios/nav1_standy_flip"));
    EXPECT_EQ(nav, 11030);

    struct TuneCase {
        const char* command;
        std::int32_t from, to;
        bool com_side;
    };
    // A fine step is 5 and a coarse step 100. COM standby is held within 11800..13697 and NAV
    // standby within 10800..11795, so a step that would pass a limit ends on it: 13695 + 5 would
    // be 13700 and becomes 13697. The lowest 32-bit value is written as a subtraction because
    // 2147483648 does not fit an int literal before the minus sign is applied.
    const TuneCase tunes[] = {
        {"sim/radios/stby_com1_fine_up", 13690, 13695, true},
        {"sim/radios/stby_com1_fine_up", 13695, 13697, true},
        {"sim/radios/stby_com1_fine_up", 13697, 13697, true},
        {"sim/radios/stby_com1_coarse_up", 13650, 13697, true},
        {"sim/radios/stby_com1_fine_down", 11800, 11800, true},
        {"sim/radios/stby_com1_coarse_down", 11850, 11800, true},
        {"sim/radios/stby_com1_coarse_down", 12170, 12070, true},
        {"sim/radios/stby_nav1_coarse_down", 10800, 10800, false},
        {"sim/radios/stby_nav1_fine_up", 11790, 11795, false},
        {"sim/radios/stby_nav1_fine_up", 11795, 11795, false},
        {"sim/radios/stby_nav1_coarse_up", 11000, 11100, false},
        {"sim/radios/stby_nav1_fine_down", 11000, 10995, false},
        // A standby value at the type's limit clamps without overflowing.
        {"sim/radios/stby_com1_coarse_up", 2147483647, 13697, true},
        {"sim/radios/stby_nav1_coarse_down", -2147483647 - 1, 10800, false},
    };
    for (const TuneCase& t : tunes) {
        // Binds to the standby value the row is about, so setting the start and reading the result
        // go through the same variable the handler receives.
        std::int32_t& target = t.com_side ? com_s : nav_s;
        target = t.from;
        EXPECT_TRUE(run(t.command)) << t.command;
        EXPECT_EQ(target, t.to) << t.command << " from " << t.from;
    }
    EXPECT_EQ(com, 11990);  // tuning never changes the active frequencies
    EXPECT_EQ(nav, 11030);
}

TEST(CockpitCommands, UnknownNamesChangeNothing) {
    // Names must match exactly, including letter case and length; no prefix match or trimming is
    // applied. The empty name is simply unknown.
    const char* names[] = {
        "sim/autopilot/nav",            // letter case differs
        "sim/autopilot/NAV ",           // trailing space
        "sim/lights/nav_lights_toggle ",
        "SIM/LIGHTS/NAV_LIGHTS_TOGGLE",
        "sim/GPS/g430n2_cdi",           // unit 2 is not the single-unit GPS
        "sim/radios/stby_com2_fine_up",
        "",
    };
    for (const char* n : names) {
        // Fresh state for every name, so a change made by one name cannot hide behind another.
        SwitchPanel s;
        AutopilotPanel ap;
        std::int32_t com = 11990, com_s = 12170, nav = 11030, nav_s = 11680;
        bool cdi = true;
        std::uint8_t page = 1;
        float range = 10.0f;
        // Each name goes to all three handlers, so a near miss of one handler's command must not
        // be picked up by another either.
        EXPECT_FALSE(handle_systems_command(n, s)) << n;
        EXPECT_FALSE(handle_autopilot_command(n, ap)) << n;
        EXPECT_FALSE(handle_g430_command(n, com, com_s, nav, nav_s, cdi, page, range)) << n;
        // These are the fields the near-miss names would have moved if accepted: NAV mode, the nav
        // lights, the CDI flag and the COM standby value.
        EXPECT_FALSE(ap.nav_mode);
        EXPECT_TRUE(s.nav_lights);
        EXPECT_TRUE(cdi);
        EXPECT_EQ(com_s, 12170);
    }
}

}  // namespace
}  // namespace corvane
