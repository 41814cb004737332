// Control inputs from dataref writes, and their publication.
#include "corvane/fdm/control_inputs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "corvane/formats/dataref_map.hpp"

using namespace corvane;

namespace {

// One table row: the value written under a dataref name, and the single field read back
// afterwards. The reader returns float whatever the field's own type, so ratios, switches and
// integer selectors can share one table and one comparison.
struct Rule {
    const char* name;
    float value;
    std::function<float(const ControlInputs&)> member;
    float expected;
};

// Turns a switch into exactly 1 or 0, so that a bool field can be compared with a row's float
// expectation.
float b(bool v) { return v ? 1.0f : 0.0f; }

}  // namespace

// Each row makes one write on default inputs and checks the one field it should reach. The rows
// fix three things together: which spellings of a name are accepted, how the value is converted,
// and where it is limited.
TEST(ControlInputs, ApplyDatarefRules) {
    // Ratios are held to 0..1, yoke axes to -1..1 and trims to -0.5..0.5, so a trim of 0.8 becomes
    // 0.5. Switches turn on from 0.5: 0.5 is on, 0.49 is off. The ignition key rounds and then
    // stays within 0..4: 2.5 gives 3, 3.6 gives 4, 9 gives 4. The prop lever takes 0.4 as a ratio,
    // holds 1.5 at 1, and divides larger values by 280: 5 gives about 0.018, 250 about 0.893,
    // while 300 would exceed 1 and is held there.
    const Rule rules[] = {
        {"sim/cockpit2/engine/actuators/throttle_ratio_all", 0.7f, [](auto& c) { return c.throttle; }, 0.7f},
        {"sim/cockpit2/engine/actuators/throttle_ratio[3]", 1.4f, [](auto& c) { return c.throttle; }, 1.0f},
        {"corvane/jet/engine/thrust1_leveler", 0.3f, [](auto& c) { return c.throttle; }, 0.3f},
        {"xthrust2_leveler_extra", -1.0f, [](auto& c) { return c.throttle; }, 0.0f},
        {"sim/cockpit2/engine/actuators/mixture_ratio[7]", 0.6f, [](auto& c) { return c.mixture; }, 0.6f},
        {"my/mixture_ratio2", 0.25f, [](auto& c) { return c.mixture; }, 0.25f},
        {"sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec_all", 250.0f,
         [](auto& c) { return c.prop_lever; }, 250.0f / 280.0f},
        {"sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec_all", 300.0f,
         [](auto& c) { return c.prop_lever; }, 1.0f},
        {"sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec_all", 1.5f,
         [](auto& c) { return c.prop_lever; }, 1.0f},
        {"sim/cockpit2/engine/actuators/prop_ratio[0]", 5.0f, [](auto& c) { return c.prop_lever; }, 5.0f / 280.0f},
        {"sim/cockpit2/engine/actuators/prop_ratio_all", 0.4f, [](auto& c) { return c.prop_lever; }, 0.4f},
        {"sim/cockpit2/engine/actuators/fuel_pump_on[1]", 0.5f, [](auto& c) { return b(c.fuel_pump); }, 1.0f},
        {"sim/cockpit2/electrical/battery_on[3]", 0.5f, [](auto& c) { return b(c.battery); }, 1.0f},
        {"sim/cockpit/electrical/battery_on", 1.0f, [](auto& c) { return b(c.battery); }, 1.0f},
        {"sim/cockpit/electrical/battery_on[0]", 1.0f, [](auto& c) { return b(c.battery); }, 0.0f},
        {"sim/cockpit2/engine/actuators/ignition_key[1]", 3.6f, [](auto& c) { return float(c.ignition_key); }, 4.0f},
        {"sim/cockpit2/engine/actuators/ignition_key[1]", 9.0f, [](auto& c) { return float(c.ignition_key); }, 4.0f},
        {"sim/cockpit2/engine/actuators/ignition_key[1]", -2.0f, [](auto& c) { return float(c.ignition_key); }, 0.0f},
        {"sim/cockpit2/engine/actuators/ignition_on[0]", 2.5f, [](auto& c) { return float(c.ignition_key); }, 3.0f},
        {"sim/cockpit2/switches/instrument_brightness_ratio[2]", 0.8f,
         [](auto& c) { return c.instrument_brightness; }, 0.8f},
        {"sim/cockpit2/switches/panel_brightness_ratio[0]", 2.0f, [](auto& c) { return c.panel_brightness; }, 1.0f},
        {"sim/cockpit2/controls/yoke_pitch_ratio", -3.0f, [](auto& c) { return c.yoke_pitch; }, -1.0f},
        {"sim/cockpit2/controls/yoke_roll_ratio", 0.4f, [](auto& c) { return c.yoke_roll; }, 0.4f},
        {"sim/cockpit2/controls/yoke_heading_ratio", -0.2f, [](auto& c) { return c.yoke_heading; }, -0.2f},
        {"sim/cockpit2/controls/elevator_trim", 0.8f, [](auto& c) { return c.elevator_trim; }, 0.5f},
        {"sim/cockpit2/controls/aileron_trim", -0.8f, [](auto& c) { return c.aileron_trim; }, -0.5f},
        {"sim/cockpit2/controls/rudder_trim", 0.1f, [](auto& c) { return c.rudder_trim; }, 0.1f},
        {"sim/cockpit2/controls/flap_ratio", 0.333f, [](auto& c) { return c.flap_request; }, 0.333f},
        {"sim/cockpit2/controls/flap_handle_deploy_ratio", 0.5f, [](auto& c) { return c.flap_request; }, 0.5f},
        {"sim/flightmodel/controls/flaprqst", 1.5f, [](auto& c) { return c.flap_request; }, 1.0f},
        {"sim/cockpit2/controls/speedbrake_ratio", 0.5f, [](auto& c) { return c.speedbrake; }, 0.5f},
        {"sim/flightmodel/controls/parkbrake", 1.0f, [](auto& c) { return c.parking_brake; }, 1.0f},
        {"sim/cockpit2/controls/parking_brake_ratio", 0.2f, [](auto& c) { return c.parking_brake; }, 0.2f},
        {"sim/flightmodel2/misc/canopy_open_ratio[0]", 0.9f, [](auto& c) { return c.canopy; }, 0.9f},
        {"sim/cockpit2/switches/canopy_open", -1.0f, [](auto& c) { return c.canopy; }, 0.0f},
        {"sim/cockpit2/switches/alternate_static_air_ratio", 1.0f, [](auto& c) { return c.alt_static_air; }, 1.0f},
        {"sim/cockpit2/fuel/fuel_tank_selector", 3.2f, [](auto& c) { return float(c.fuel_tank_selector); }, 3.0f},
        {"sim/cockpit2/controls/gear_handle_down", 1.0f, [](auto& c) { return b(c.gear_down); }, 1.0f},
        {"sim/cockpit/switches/gear_handle_status", 0.49f, [](auto& c) { return b(c.gear_down); }, 0.0f},
        {"sim/cockpit2/switches/beacon_on", 1.0f, [](auto& c) { return b(c.beacon); }, 1.0f},
        {"sim/cockpit2/switches/landing_lights_on", 1.0f, [](auto& c) { return b(c.landing_lights); }, 1.0f},
        {"sim/cockpit2/switches/navigation_lights_on", 1.0f, [](auto& c) { return b(c.nav_lights); }, 1.0f},
        {"sim/cockpit2/switches/strobe_lights_on", 1.0f, [](auto& c) { return b(c.strobe_lights); }, 1.0f},
        {"sim/cockpit2/switches/taxi_light_on", 1.0f, [](auto& c) { return b(c.taxi_light); }, 1.0f},
        {"sim/cockpit2/switches/avionics_power_on", 1.0f, [](auto& c) { return b(c.avionics); }, 1.0f},
        {"sim/cockpit2/ice/ice_pitot_heat_on_pilot", 1.0f, [](auto& c) { return b(c.pitot_heat); }, 1.0f},
        {"sim/cockpit2/ice/ice_surfce_heat_on", 1.0f, [](auto& c) { return b(c.surface_heat); }, 1.0f},
        {"sim/cockpit2/engine/actuators/carb_heat_ratio[0]", 1.0f, [](auto& c) { return b(c.surface_heat); }, 1.0f},
        {"sim/cockpit2/engine/actuators/carb_heat_ratio_all", 1.0f, [](auto& c) { return b(c.surface_heat); }, 1.0f},
    };
    for (const Rule& r : rules) {
        // Fresh inputs for each row: several rows write the same field, and a value left by an
        // earlier row could hide a write that was ignored.
        ControlInputs c;
        c.apply_dataref(r.name, r.value);
        // All rows share this assertion, so the message carries the name and value that tell which
        // one failed. The comparison allows a few units in the last place, enough for quotients
        // such as 250/280.
        EXPECT_FLOAT_EQ(r.member(c), r.expected) << r.name << " = " << r.value;
    }
}

TEST(ControlInputs, UnknownNamesAndNonFiniteValuesChangeNothing) {
    // The three levers get values away from zero and from the ends of their ranges, so both an
    // accepted write of 1 and an infinity clamped to a limit would show as a change.
    ControlInputs base;
    base.throttle = 0.4f;
    base.yoke_pitch = 0.2f;
    base.prop_lever = 0.6f;
    // Compares exactly, since an ignored write must leave the very same bits of value. A NaN that
    // reached a lever would also fail here, because NaN equals nothing, itself included.
    const auto same = [&](const ControlInputs& c) {
        return c.throttle == base.throttle && c.yoke_pitch == base.yoke_pitch && c.prop_lever == base.prop_lever &&
               c.battery == base.battery && c.gear_down == base.gear_down;
    };
    // Near misses of accepted names: upper case, a trailing space, and throttle_ratio with neither
    // an index nor the _all ending. Matching must therefore respect case and the whole ending of
    // these names.
    const char* names[] = {"sim/cockpit2/controls/YOKE_PITCH_RATIO", "sim/unknown", "",
                           "sim/cockpit2/controls/yoke_pitch_ratio ", "sim/cockpit2/engine/actuators/throttle_ratio"};
    for (const char* n : names) {
        ControlInputs c = base;
        // The value 1 is valid for the levers and differs from each lever in the base, so a name
        // matched by mistake cannot go unnoticed.
        c.apply_dataref(n, 1.0f);
        EXPECT_TRUE(same(c)) << n;
    }
    // Range limits alone would not do: clamping an infinity gives an end of the range, and NaN
    // passes through std::clamp unchanged. Such values have to be rejected before any conversion.
    for (float v : {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY}) {
        ControlInputs c = base;
        // The four writes go through different conversions: a 0..1 ratio, a signed axis, the
        // division by 280 and a switch. They share one object, so the check below covers them
        // together.
        c.apply_dataref("sim/cockpit2/engine/actuators/throttle_ratio_all", v);
        c.apply_dataref("sim/cockpit2/controls/yoke_pitch_ratio", v);
        c.apply_dataref("sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec_all", v);
        c.apply_dataref("sim/cockpit2/controls/gear_handle_down", v);
        EXPECT_TRUE(same(c)) << v;
    }
}

// Sets the fields directly, without apply_dataref, so a failure here points at publishing alone.
// The values lie inside the limits the rules table shows, and are expected back unchanged.
TEST(ControlInputs, PublishWritesTheLevers) {
    ControlInputs c;
    c.throttle = 0.8f;
    c.mixture = 0.9f;
    c.prop_lever = 0.7f;
    c.flap_request = 0.333f;
    c.gear_down = true;
    c.speedbrake = 0.2f;
    c.parking_brake = 0.5f;
    c.elevator_trim = 0.05f;
    c.aileron_trim = -0.1f;
    c.rudder_trim = 0.1f;
    c.battery = true;
    c.ignition_key = 3;
    c.fuel_tank_selector = 4;
    // Starts empty, which lets the size check at the end count just what publish wrote.
    DatarefMap store;
    c.publish(store);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/throttle_ratio_all"), 0.8f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/mixture_ratio_all"), 0.9f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/prop_ratio_all"), 0.7f);
    // One lever fans out to eight engine slots, [0] to [7], whatever the number of engines;
    // ControlInputs holds no engine count in this test.
    for (int i = 0; i < 8; ++i) {
        // GCC 12 warns about an overlap inside the inlined concatenation that
        // cannot happen (a known -Wrestrict false positive in optimised builds).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        const std::string idx = "[" + std::to_string(i) + "]";
#pragma GCC diagnostic pop
        EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/throttle_ratio" + idx), 0.8f);
        EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/mixture_ratio" + idx), 0.9f);
        EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/prop_ratio" + idx), 0.7f);
    }
    // The slot just past the last one must be absent, which pins the upper end of the fan-out.
    EXPECT_FALSE(store.contains("sim/cockpit2/engine/actuators/throttle_ratio[8]"));
    // The flap request, like the gear handle below, goes out under two names; both must carry the
    // same value.
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/flap_ratio"), 0.333f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/flap_handle_deploy_ratio"), 0.333f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/gear_handle_down"), 1.0f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit/switches/gear_handle_status"), 1.0f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/speedbrake_ratio"), 0.2f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/parking_brake_ratio"), 0.5f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/elevator_trim"), 0.05f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/aileron_trim"), -0.1f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/rudder_trim"), 0.1f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/electrical/battery_on[0]"), 1.0f);
    // Avionics was not set above, so its default, off, is what gets published.
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/switches/avionics_power_on"), 0.0f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/ignition_key[0]"), 3.0f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/fuel/fuel_tank_selector"), 4.0f);
    // Three _all names, 3 levers times 8 slots, and the 13 single names checked above: 40 in
    // total. A name added to or dropped from publish changes this sum, even if no line above reads
    // it.
    EXPECT_EQ(store.size(), 3u + 24u + 13u);
}
