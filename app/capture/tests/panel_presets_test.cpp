// The eight cockpit presets: each one's rows in order with their values,
// the signed page, the outside-view preset without radios, equal maps for
// equal arguments and two independent GNS units.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_panel_datarefs.hpp"
#include "corvane/config/g430_unit.hpp"
#include "showcase_math.hpp"
#include "showcase_panel_internal.hpp"

namespace corvane {
namespace {

using Rows = std::vector<std::pair<std::string, float>>;

// Checks the cockpit presets at two levels: the ordered list of writes a preset produces, and the
// dataref store built from it. A table pairs both calls with hand-written expected rows, and one
// test runs through it; the other tests cover the shared controls, a negative page, the outside
// view and the separation of two GNS units. The presets under test take this same flight, whose
// five numbers differ so that two swapped fields would show. Rows are compared without tolerance,
// so expected values must be exactly the floats the presets write.
constexpr PanelFlight kFlight{231.0f, 104.0f, 5500.0f, 2.5f, -7.0f};

// The attitude block every preset starts with.
Rows attitude(float view_is_external) {
    // The numbers repeat those of kFlight by hand, so a change there has to be made here too. Only
    // the view flag varies between callers.
    return {{"sim/graphics/view/view_is_external", view_is_external},
            {"sim/flightmodel/position/indicated_airspeed", 104.0f},
            {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 5500.0f},
            {"sim/flightmodel/position/psi", 231.0f},
            {"sim/flightmodel/position/theta", 2.5f},
            {"sim/flightmodel/position/phi", -7.0f}};
}

Rows rows_of(const PanelWrites& writes) {
    Rows out;
    // The name is copied into a string of its own, so the rows can be compared by text with the
    // expected ones.
    for (const PanelWrite& w : writes) out.emplace_back(std::string(w.name), w.value);
    return out;
}

// Sorted entries, so that two stores can be compared whatever their order.
Rows entries(const DatarefMap& store) {
    Rows out;
    for (const DatarefEntry& e : store.iter()) out.emplace_back(e.name, e.value);
    // Pairs sort by name first and then by value, which gives equal stores the same sequence.
    std::sort(out.begin(), out.end());
    return out;
}

// Builds a unit from its active frequencies and derives the standby ones with fixed steps: com
// 12250 gives standby 12255, and nav 11110 gives 11125. The expected rows of the dual preset
// contain these sums as literals.
G430Unit unit(std::int32_t com, std::int32_t nav, std::uint8_t page, float range, bool cdi_gps, bool tune_nav,
              bool obs, std::uint32_t proc) {
    G430Unit u;
    u.com_active = com;
    u.com_standby = com + 5;
    u.nav_active = nav;
    u.nav_standby = nav + 15;
    u.page = page;
    u.range_nm = range;
    u.cdi_gps = cdi_gps;
    u.tune_nav = tune_nav;
    u.obs = obs;
    u.proc_index = proc;
    return u;
}
// The two units differ in every argument, so a value taken from the wrong unit cannot go
// unnoticed.
const G430Unit kUnit1 = unit(12250, 11110, 3, 20.0f, false, true, false, 2);
const G430Unit kUnit2 = unit(13300, 10970, 5, 5.0f, true, false, true, 1);

// One row of the preset table. Both callables must pass the same arguments to the preset, because
// `rows` is the expectation for the list of writes and for the store alike.
struct PresetCase {
    const char* name;
    std::function<PanelWrites()> writes;
    std::function<DatarefMap()> map;
    // True when the store also holds the values published by showcase_controls(), which are not
    // among the writes.
    bool publishes_controls;
    Rows rows;  // after the attitude block
};

std::vector<PresetCase> cases() {
    // The order inside each block matters, since the writes are compared as a sequence. The first
    // case below also changes two of these entries by index.
    const Rows radios = {{"sim/cockpit/radios/com1_freq_hz", 11990},
                         {"sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 12170},
                         {"sim/cockpit/radios/nav1_freq_hz", 11030},
                         {"sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", 11680},
                         {"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 2}};
    // Concatenates the blocks in the order given, without sorting or removing duplicates.
    const auto join = [](std::initializer_list<Rows> parts) {
        Rows out;
        for (const Rows& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const Rows shared_gns = {{"corvane/g430/page", 4}, {"corvane/g430/range_nm", 10}};
    const Rows xpdr = {{"sim/cockpit/radios/transponder_code", 1200}, {"sim/cockpit/radios/transponder_mode", 3}};
    const Rows temp = {{"sim/weather/temperature_ambient_c", 15}};
    // The tachometer reads radians per second.
    const auto tacrad = [](float rpm) { return Rows{{"sim/flightmodel/engine/POINT_tacrad[0]", rpm * kTwoPi / 60.0f}}; };
    const Rows disc0 = {{"sim/flightmodel2/engines/prop_is_disc[0]", 1}};
    const Rows discs = {{"sim/flightmodel2/engines/prop_is_disc[0]", 1}, {"sim/flightmodel2/engines/prop_is_disc[1]", 1}};
    const Rows rpm = tacrad(2300.0f);
    // The first preset takes its com frequency and HSI source from its arguments: entry 0 becomes
    // the 12345 passed in, and entry 4 becomes 0 for the `false` passed last.
    Rows hsi_nav = radios;
    hsi_nav[0].second = 12345;
    hsi_nav[4].second = 0;
    // Each entry lists its blocks in the order the preset writes them, which differs between
    // presets; the two GNS units, for example, come last in the dual one. A new row in a preset
    // has to be added at the matching place here.
    return {
        {"showcase_panel_datarefs", [] { return panel_writes(kFlight, 4, 12345, false); },
         [] { return showcase_panel_datarefs(kFlight, 4, 12345, false); }, false,
         join({tacrad(2450.0f), disc0, hsi_nav, {{"sim/cockpit/radios/nav1_hdef_dot", 0.45f}}, shared_gns})},
        {"twin_autopilot", [] { return panel_writes_twin_autopilot(kFlight, 4, 4521, true); },
         [] { return showcase_panel_datarefs_twin_autopilot(kFlight, 4, 4521, true); }, false,
         join({{{"sim/cockpit2/engine/indicators/N1_percent[0]", 88}, {"sim/cockpit2/engine/indicators/N1_percent[1]", 88}},
               tacrad(1900.0f), discs, radios,
               {{"sim/cockpit/radios/nav1_hdef_dot", 0.35f},
                {"sim/cockpit/radios/transponder_code", 4521},
                {"sim/cockpit/radios/transponder_mode", 3},
                {"sim/cockpit/radios/transponder_id", 1}},
               shared_gns})},
        {"single", [] { return panel_writes_single(kFlight, 2300, 4); },
         [] { return showcase_panel_datarefs_single(kFlight, 2300, 4); }, false,
         join({rpm, disc0, temp, radios, xpdr, shared_gns})},
        {"twin", [] { return panel_writes_twin(kFlight, 2300, 4); },
         [] { return showcase_panel_datarefs_twin(kFlight, 2300, 4); }, false,
         join({rpm, discs, temp, radios, xpdr, {{"sim/cockpit/radios/transponder_id", 1}}, shared_gns})},
        {"dual_gns", [] { return panel_writes_dual_gns(kFlight, 2300, kUnit1, kUnit2); },
         [] { return showcase_panel_datarefs_dual_gns(kFlight, 2300, kUnit1, kUnit2); }, false,
         join({rpm, discs, temp,
               {{"sim/cockpit/radios/com1_freq_hz", 12250},
                {"sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 12255},
                {"sim/cockpit/radios/nav1_freq_hz", 11110},
                {"sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", 11125},
                {"sim/cockpit/radios/com2_freq_hz", 13300},
                {"sim/cockpit2/radios/actuators/com2_standby_frequency_hz", 13305},
                {"sim/cockpit/radios/nav2_freq_hz", 10970},
                {"sim/cockpit2/radios/actuators/nav2_standby_frequency_hz", 10985},
                {"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 0}},
               xpdr,
               {{"sim/cockpit/radios/transponder_id", 1},
                {"corvane/g430n1/active", 1},
                {"corvane/g430n1/page", 3},
                {"corvane/g430n1/range_nm", 20},
                {"corvane/g430n1/tune_nav", 1},
                {"corvane/g430n1/obs", 0},
                {"corvane/g430n1/proc_idx", 2},
                {"corvane/g430n2/active", 1},
                {"corvane/g430n2/page", 5},
                {"corvane/g430n2/range_nm", 5},
                {"corvane/g430n2/cdi_gps", 1},
                {"corvane/g430n2/tune_nav", 0},
                {"corvane/g430n2/obs", 1},
                {"corvane/g430n2/proc_idx", 1}}})},
        {"gns_unit1", [] { return panel_writes_gns_unit1(kFlight, 2300, 4); },
         [] { return showcase_panel_datarefs_gns_unit1(kFlight, 2300, 4); }, false,
         join({rpm, disc0, radios, {{"sim/cockpit/radios/transponder_code", 1200}},
               {{"corvane/g430n1/active", 1}, {"corvane/g430n1/page", 4}, {"corvane/g430n1/range_nm", 10}}})},
        {"basic", [] { return panel_writes_basic(kFlight, 2300); },
         [] { return showcase_panel_datarefs_basic(kFlight, 2300); }, true,
         join({rpm, disc0, {{"sim/cockpit/radios/com1_freq_hz", 11990}, {"sim/cockpit/radios/nav1_freq_hz", 11030}},
               {{"sim/cockpit/radios/transponder_code", 1200}}})},
        {"external", [] { return panel_writes_external(kFlight, false); },
         [] { return showcase_panel_datarefs_external(kFlight, false); }, true, disc0},
    };
}

TEST(PanelPresets, EachPresetWritesItsRowsInOrder) {
    for (const PresetCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // The external preset fits the same expectation because its table entry passes false for
        // the outside view.
        Rows want = attitude(0.0f);
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        // Vector equality covers order, count, names and values together, so an extra or repeated
        // write fails as well.
        EXPECT_EQ(rows_of(c.writes()), want);

        // The store holds those rows, after the published controls when the
        // preset publishes them, and nothing else.
        DatarefMap expected;
        // The controls go in before the preset's rows, so the expected store is filled in the same
        // order as the comment above describes.
        if (c.publishes_controls) showcase_controls().publish(expected);
        for (const auto& [name, value] : want) expected.set(name, value);
        EXPECT_EQ(entries(c.map()), entries(expected));
        // Equal arguments, equal maps.
        EXPECT_EQ(entries(c.map()), entries(c.map()));
    }
}

TEST(PanelPresets, ShowcaseControlsLightTheNavigationLightsButNotTheStrobes) {
    const ControlInputs c = showcase_controls();
    EXPECT_EQ(c.throttle, 0.78f);
    EXPECT_EQ(c.mixture, 1.0f);
    EXPECT_EQ(c.prop_lever, 1.0f);
    EXPECT_EQ(c.parking_brake, 0.5f);
    EXPECT_EQ(c.elevator_trim, 0.05f);
    EXPECT_EQ(c.instrument_brightness, 0.85f);
    EXPECT_EQ(c.panel_brightness, 0.85f);
    EXPECT_EQ(c.ignition_key, 3);
    EXPECT_EQ(c.fuel_tank_selector, 4);
    // A raised gear is stored as 0 under gear_handle_down, which the end of this test checks in
    // the basic preset's store.
    EXPECT_FALSE(c.gear_down);
    EXPECT_TRUE(c.fuel_pump && c.beacon && c.nav_lights && c.battery && c.avionics);
    EXPECT_FALSE(c.strobe_lights || c.landing_lights || c.taxi_light || c.pitot_heat || c.surface_heat);
    EXPECT_EQ(c.yoke_pitch + c.yoke_roll + c.yoke_heading + c.flap_request + c.speedbrake, 0.0f);
    // The basic preset's store carries them.
    const DatarefMap basic = showcase_panel_datarefs_basic(kFlight, 2300);
    // Reads the throttle back under its dataref name, which shows that the published controls
    // reach the store and not just the struct.
    EXPECT_EQ(basic.get("sim/cockpit2/engine/actuators/throttle_ratio_all"), 0.78f);
    EXPECT_EQ(basic.get("sim/cockpit2/controls/gear_handle_down"), 0.0f);
}

// The page is a signed argument in these presets. Had it gone through an unsigned byte on its way
// to a float, -1 would have arrived as 255.
TEST(PanelPresets, PageMinusOneIsStoredAsMinusOne) {
    const struct {
        const char* name;
        DatarefMap store;
        const char* page;
    } table[] = {
        {"showcase_panel_datarefs", showcase_panel_datarefs(kFlight, -1, 11990, true), "corvane/g430/page"},
        {"twin_autopilot", showcase_panel_datarefs_twin_autopilot(kFlight, -1, 1200, false), "corvane/g430/page"},
        {"single", showcase_panel_datarefs_single(kFlight, 2300, -1), "corvane/g430/page"},
        {"twin", showcase_panel_datarefs_twin(kFlight, 2300, -1), "corvane/g430/page"},
        {"gns_unit1", showcase_panel_datarefs_gns_unit1(kFlight, 2300, -1), "corvane/g430n1/page"},
    };
    for (const auto& row : table) {
        // Presence is checked apart from the value, so a row that was never written is reported as
        // missing and not merely as a wrong number.
        EXPECT_TRUE(row.store.contains(row.page)) << row.name;
        EXPECT_EQ(row.store.get(row.page), -1.0f) << row.name;
    }
}

TEST(PanelPresets, OutsideViewPresetSetsNoRadioTransponderOrEngineSpeed) {
    // The absence of radios must hold for both values of the flag, not only when the view is
    // outside.
    for (const bool outside : {false, true}) {
        const DatarefMap store = showcase_panel_datarefs_external(kFlight, outside);
        EXPECT_EQ(store.get("sim/graphics/view/view_is_external"), outside ? 1.0f : 0.0f);
        for (const DatarefEntry& e : store.iter()) {
            // Com, nav, HSI and transponder names all contain "radios" in their path, so one
            // search covers the four groups.
            EXPECT_EQ(e.name.find("radios"), std::string::npos) << e.name;
            EXPECT_EQ(e.name.find("POINT_tacrad"), std::string::npos) << e.name;
        }
    }
    // Every other preset shows a cockpit.
    EXPECT_EQ(showcase_panel_datarefs_basic(kFlight, 2300).get("sim/graphics/view/view_is_external"), 0.0f);
}

TEST(PanelPresets, DualGnsKeepsTheTwoUnitsApart) {
    // Swapping the units swaps every unit-owned value.
    const DatarefMap a = showcase_panel_datarefs_dual_gns(kFlight, 2300, kUnit1, kUnit2);
    // The same flight and engine speed with the units exchanged, so differences between the two
    // stores can only come from the units.
    const DatarefMap b = showcase_panel_datarefs_dual_gns(kFlight, 2300, kUnit2, kUnit1);
    const std::pair<const char*, const char*> swapped[] = {
        {"sim/cockpit/radios/com1_freq_hz", "sim/cockpit/radios/com2_freq_hz"},
        {"sim/cockpit2/radios/actuators/nav1_standby_frequency_hz",
         "sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"},
        {"corvane/g430n1/page", "corvane/g430n2/page"},
        {"corvane/g430n1/range_nm", "corvane/g430n2/range_nm"},
        {"corvane/g430n1/tune_nav", "corvane/g430n2/tune_nav"},
        {"corvane/g430n1/obs", "corvane/g430n2/obs"},
        {"corvane/g430n1/proc_idx", "corvane/g430n2/proc_idx"},
    };
    for (const auto& [one, two] : swapped) {
        // The swap proves something only if the two values differ to begin with. For the active
        // com frequency, store `a` holds 12250 and 13300, and store `b` must hold them the other
        // way round.
        EXPECT_NE(a.get(one), a.get(two)) << one;
        EXPECT_EQ(a.get(one), b.get(two)) << one;
        EXPECT_EQ(a.get(two), b.get(one)) << two;
    }
    // Unit 1's CDI source is the HSI's; unit 2 has its own flag.
    EXPECT_EQ(a.get("sim/cockpit2/radios/actuators/HSI_source_select_pilot"), 0.0f);
    EXPECT_EQ(a.get("corvane/g430n2/cdi_gps"), 1.0f);
    // With kUnit2 in first place its GPS setting selects source 2 on the HSI, where kUnit1 gave 0.
    // The flag of the second unit changes the opposite way, from 1 to 0, so the two settings are
    // stored in different forms and cannot be part of the table above.
    EXPECT_EQ(b.get("sim/cockpit2/radios/actuators/HSI_source_select_pilot"), 2.0f);
    EXPECT_EQ(b.get("corvane/g430n2/cdi_gps"), 0.0f);
}

}  // namespace
}  // namespace corvane
