// The datarefs the flight model publishes.
#include <gtest/gtest.h>

#include <string>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

// Builds an indexed name the way the store spells it, so at("x", 3) gives "x[3]".
std::string at(const std::string& stem, std::size_t i) { return stem + "[" + std::to_string(i) + "]"; }

}  // namespace

// Runs a single step from a standing start and looks first at which names exist, then at a few
// values, then at every entry for finiteness. The name checks pin both ends of each array: the
// last valid index must be present and the next one absent.
TEST(Publish, EveryNameAfterAStep) {
    FlightModel m = test::demo_trainer();
    m.place_on_ground({}, 0.0f, 0.0f);
    DatarefMap store;
    ControlInputs c;
    c.mixture = 1.0f;
    m.step(1.0f / 60.0f, c, 0.0f, store);
    const char* fixed[] = {
        "sim/flightmodel2/controls/flap1_deploy_ratio", "sim/flightmodel2/controls/flap_handle_deploy_ratio",
        "sim/cockpit2/controls/flap_ratio", "sim/cockpit2/controls/elevator_trim",
        "sim/cockpit2/controls/left_brake_ratio", "sim/cockpit2/controls/right_brake_ratio",
        "sim/cockpit2/switches/auto_brake_level", "sim/cockpit2/controls/yoke_pitch_ratio",
        "sim/cockpit2/controls/yoke_roll_ratio", "sim/cockpit2/controls/yoke_heading_ratio",
        "sim/cockpit2/engine/actuators/throttle_ratio[0]", "sim/cockpit2/engine/actuators/mixture_ratio[0]",
        "sim/cockpit2/engine/actuators/fuel_pump_on[0]", "sim/cockpit2/ice/ice_pitot_heat_on_pilot",
        "sim/cockpit2/switches/beacon_on", "sim/cockpit2/switches/landing_lights_on",
        "sim/cockpit2/switches/navigation_lights_on", "sim/cockpit2/switches/strobe_lights_on",
        "sim/cockpit2/switches/taxi_light_on", "sim/cockpit2/switches/canopy_open",
        "sim/cockpit2/switches/alternate_static_air_ratio", "sim/cockpit2/switches/instrument_brightness_ratio[0]",
        "sim/cockpit2/switches/panel_brightness_ratio[0]", "sim/flightmodel2/controls/speedbrake_ratio",
        "sim/flightmodel2/wing/speedbrake1_deg[0]", "sim/flightmodel2/wing/speedbrake1_deg[1]",
        "sim/flightmodel2/wing/wing_flex_deg", "sim/flightmodel2/misc/skin_temp_c",
        "sim/flightmodel/position/airdrop_attached", "sim/flightmodel/position/airdrop_sep_m",
        "sim/operation/failures/rel_bird_strike", "sim/cockpit2/switches/jato_on", "sim/flightmodel/misc/jato_left",
        "sim/flightmodel/misc/slung_load_weight", "sim/flightmodel/engine/ENGN_N1_[0]",
        "sim/flightmodel/engine/ENGN_N2_[0]", "sim/flightmodel/engine/ENGN_EGT_c[0]",
        "sim/cockpit2/annunciators/engine_fires[0]", "sim/operation/failures/rel_engfir0",
        "sim/flightmodel/engine/ENGN_FF_[0]", "sim/flightmodel/engine/ENGN_oil_press_psi[0]",
        "sim/flightmodel/engine/ENGN_running[0]", "sim/cockpit2/engine/indicators/N1_percent[0]",
        "sim/cockpit2/engine/indicators/N2_percent[0]", "sim/cockpit2/engine/indicators/EGT_deg_C[0]",
        "sim/cockpit2/pressurization/indicators/cabin_altitude_ft",
        "sim/cockpit2/pressurization/indicators/cabin_vvi_fpm",
        "sim/cockpit2/pressurization/indicators/pressure_diffential_psi", "sim/graphics/misc/blackout_ratio",
        "sim/flightmodel2/gear/brake_temp_c", "sim/flightmodel/position/indicated_airspeed",
        "sim/flightmodel2/controls/thrust_vector_ratio", "sim/flightmodel/misc/machno",
        "sim/flightmodel/forces/g_nrml", "sim/flightmodel2/engines/afterburner_ratio[0]",
        "sim/flightmodel/position/theta", "sim/flightmodel/position/phi", "sim/flightmodel/position/psi",
        "sim/flightmodel2/misc/canopy_open_ratio[0]", "sim/cockpit/radios/nav1_hdef_dot",
        "sim/cockpit/radios/nav1_vdef_dot", "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot",
        "sim/cockpit2/autopilot/altitude_dial_ft", "sim/cockpit2/autopilot/flight_director_pitch_deg",
        "sim/cockpit2/autopilot/flight_director_roll_deg", "sim/cockpit2/gauges/indicators/airspeed_kts_pilot",
        "sim/cockpit2/gauges/indicators/altitude_ft_pilot", "sim/cockpit2/gauges/indicators/vvi_fpm_pilot",
        "sim/weather/temperature_ambient_c",
        // Written by the control inputs' own publication.
        "sim/cockpit2/engine/actuators/throttle_ratio_all", "sim/cockpit2/engine/actuators/prop_ratio[7]",
        "sim/cockpit/switches/gear_handle_status", "sim/cockpit2/fuel/fuel_tank_selector",
    };
    // EXPECT rather than ASSERT lets the loop run on after a miss, so one run lists every absent
    // name; the streamed name tells which one it was.
    for (const char* name : fixed) EXPECT_TRUE(store.contains(name)) << name;
    // Surface angles have 16 slots per stem, 0 to 15, so these two loops check 64 names. Index 16
    // below is the first past the end.
    for (std::size_t i = 0; i < 16; ++i) {
        for (const char* stem : {"sim/flightmodel2/wing/aileron1_deg", "sim/flightmodel2/wing/elevator1_deg",
                                 "sim/flightmodel2/wing/rudder1_deg", "sim/flightmodel2/wing/flap1_deg"}) {
            EXPECT_TRUE(store.contains(at(stem, i))) << stem << i;
        }
    }
    EXPECT_FALSE(store.contains("sim/flightmodel2/wing/flap1_deg[16]"));
    // The trainer: one engine, three legs, but always four propellers.
    EXPECT_TRUE(store.contains("sim/flightmodel/engine/POINT_tacrad[3]"));
    EXPECT_FALSE(store.contains("sim/flightmodel/engine/POINT_tacrad[4]"));
    EXPECT_TRUE(store.contains("sim/flightmodel2/gear/deploy_ratio[2]"));
    EXPECT_FALSE(store.contains("sim/flightmodel2/gear/deploy_ratio[3]"));
    // Per-engine entries follow the number of engines, so a single-engine aircraft stops at index
    // 0, unlike the propeller array above with its fixed four slots.
    EXPECT_FALSE(store.contains("sim/flightmodel/engine/ENGN_N1_[1]"));
    // The model is read after the step has returned, so the stored numbers must match the state
    // the step left behind. A value published before the step changed it would show up here.
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel/position/psi"), m.heading_deg);
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel/forces/g_nrml"), m.g_load);
    // Rpm becomes radians per second through 2π/60, so 1300 rpm would be about 136.1. Slot 2 has
    // no engine of its own on this aircraft and still carries the shared engine_rpm.
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel/engine/POINT_tacrad[2]"), m.engine_rpm * 6.2831855f / 60.0f);
    // About 150 names in all.
    EXPECT_GT(store.size(), 150u);
    // Walks the whole store, so a NaN or infinity is caught even under a name that the list above
    // leaves out.
    for (const DatarefEntry& e : store.iter()) EXPECT_TRUE(std::isfinite(e.value)) << e.name;
}

// Compares the primary gauges with the model's own fields, and adds rough bounds so that a gauge
// and a field that are both stuck at zero cannot pass.
TEST(Publish, PrimaryInstrumentsShowTheFlight) {
    FlightModel m = test::demo_trainer();
    m.place_on_ground({}, 0.0f, 0.0f);
    // Height and velocity are set after place_on_ground, so the step starts in flight whatever
    // that call put there. 50 m/s forward is about 97 kt and 4 m/s up about 787 ft/min, well clear
    // of the limits of 80 and 300 below.
    m.position.y = 600.0f;
    m.velocity = {0.0f, 4.0f, -50.0f};
    DatarefMap store;
    ControlInputs c;
    c.mixture = 1.0f;
    c.throttle = 1.0f;
    m.step(1.0f / 60.0f, c, 120.0f, store);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/gauges/indicators/airspeed_kts_pilot"), m.ias_kt);
    EXPECT_GT(m.ias_kt, 80.0f);
    // The gauge adds the 120 passed to step to the model's height and converts metres to feet. The
    // tolerance of 0.01 ft leaves room for rounding, since floats near 2362 are about 0.00024
    // apart.
    EXPECT_NEAR(store.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), (120.0f + m.position.y) / 0.3048f,
                0.01f);
    // (120 + 600) / 0.3048 is about 2362 ft. Leaving out the 120 would give about 1969 ft and
    // fail.
    EXPECT_GT(store.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), 2300.0f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/gauges/indicators/vvi_fpm_pilot"), m.vs_fpm);
    EXPECT_GT(m.vs_fpm, 300.0f);
    EXPECT_FLOAT_EQ(store.get("sim/weather/temperature_ambient_c"), m.oat_c);
    // 15 °C is the standard sea-level temperature, so the air at this height has to be colder.
    EXPECT_LT(m.oat_c, 15.0f);
}

// Calls publish directly with no step before it, so the fields set by hand reach the store without
// the simulation changing them. Most inputs get distinct values, which makes a swapped source
// visible.
TEST(Publish, ValuesFromTheCopyAndTheModel) {
    FlightModel m(test::simple_aircraft(EngineKind::Jet, 8), {}, {});
    ControlInputs c;
    c.yoke_roll = 0.5f;
    c.yoke_pitch = 0.2f;
    c.elevator_trim = 0.1f;
    c.yoke_heading = -0.5f;
    c.flap_request = 0.4f;
    c.speedbrake = 0.3f;
    // The right brake is not set, so its expected 0.2 comes from the parking brake. The left stays
    // at 0.6 and not 0.8: the stronger of the two wins, they are not added.
    c.parking_brake = 0.2f;
    c.left_brake = 0.6f;
    c.thrust_vector = 0.7f;
    c.canopy = 0.25f;
    // At 1300 rpm the propeller is expected to be drawn as a disc; the last block drops to 1250
    // and expects 0, so the switch lies between those two speeds.
    m.engine_rpm = 1300.0f;
    m.prop_angle_deg = 123.0f;
    m.core_n2_pct = 33.0f;
    m.core_egt_c = 250.0f;
    m.n1_avg_pct = 44.0f;
    // Differs from core_n2_pct on purpose: the table expects 70 under ENGN_N2_[0] but 33 on the
    // cockpit N2 gauge, so the two sources cannot be confused.
    m.engines[0].n2_pct = 70.0f;
    // Fire raises only the flight model's EGT for this engine, from 600 to 980, while the cockpit
    // gauge keeps 600. Engine 2 has no fire and must read 0 as its failure value.
    m.engine_fire[3] = true;
    m.engines[3].egt_c = 600.0f;
    m.spoilers_deployed = true;
    m.slung_load_attached = true;
    m.bird_strike = true;
    m.afterburner_lit = true;
    DatarefMap store;
    m.publish(store, c);

    struct Case {
        const char* name;
        float value;
    };
    // Ailerons alternate in sign by index: a roll of 0.5 gives 9 degrees on even slots and -9 on
    // odd ones, through to 14 and 15. With the spoilers deployed, speedbrake_ratio reads 1
    // although the input asks for 0.3.
    const Case cases[] = {
        {"sim/flightmodel2/wing/aileron1_deg[0]", 9.0f},
        {"sim/flightmodel2/wing/aileron1_deg[1]", -9.0f},
        {"sim/flightmodel2/wing/aileron1_deg[14]", 9.0f},
        {"sim/flightmodel2/wing/aileron1_deg[15]", -9.0f},
        {"sim/flightmodel2/wing/elevator1_deg[5]", -6.0f},
        {"sim/flightmodel2/wing/rudder1_deg[2]", -11.0f},
        {"sim/flightmodel2/wing/flap1_deg[9]", 14.0f},
        {"sim/flightmodel2/engines/prop_rotation_angle_deg[3]", 123.0f},
        {"sim/flightmodel2/engines/prop_is_disc[1]", 1.0f},
        {"sim/cockpit2/controls/left_brake_ratio", 0.6f},
        {"sim/cockpit2/controls/right_brake_ratio", 0.2f},
        {"sim/cockpit2/switches/auto_brake_level", 1.0f},
        {"sim/flightmodel2/controls/speedbrake_ratio", 1.0f},
        {"sim/flightmodel2/wing/speedbrake1_deg[1]", 45.0f},
        {"sim/flightmodel/misc/slung_load_weight", 450.0f},
        {"sim/operation/failures/rel_bird_strike", 6.0f},
        {"sim/flightmodel2/engines/afterburner_ratio[0]", 1.0f},
        {"sim/flightmodel2/controls/thrust_vector_ratio", 0.7f},
        {"sim/flightmodel2/misc/canopy_open_ratio[0]", 0.25f},
        {"sim/cockpit2/switches/canopy_open", 0.25f},
        // The first gauges show the start sequence and the average fan.
        {"sim/cockpit2/engine/indicators/N2_percent[0]", 33.0f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[0]", 250.0f},
        {"sim/cockpit2/engine/indicators/N1_percent[0]", 44.0f},
        {"sim/flightmodel/engine/ENGN_N2_[0]", 70.0f},
        // Fire on engine 3.
        {"sim/flightmodel/engine/ENGN_EGT_c[3]", 980.0f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[3]", 600.0f},
        {"sim/cockpit2/annunciators/engine_fires[3]", 1.0f},
        {"sim/operation/failures/rel_engfir3", 6.0f},
        {"sim/operation/failures/rel_engfir2", 0.0f},
        {"sim/flightmodel/engine/ENGN_running[7]", 1.0f},
    };
    // Presence is checked separately from the value, so a missing name is reported as missing. The
    // tolerance is absolute: it absorbs rounding in small values such as 0.3, but near 980 floats
    // are about 0.00006 apart, so those must match exactly.
    for (const Case& k : cases) {
        EXPECT_TRUE(store.contains(k.name)) << k.name;
        EXPECT_NEAR(store.get(k.name), k.value, 1e-5f) << k.name;
    }
    EXPECT_FALSE(store.contains("sim/flightmodel/engine/ENGN_N1_[8]"));
    // Eight engines still give four propeller slots, the same limit as on the single-engine
    // trainer.
    EXPECT_FALSE(store.contains("sim/flightmodel/engine/POINT_tacrad[4]"));

    struct Level {
        std::uint8_t setting;
        float published;
    };
    // Settings 0 and 1 trade places when published, while 2 and 5 go through unchanged. Each pass
    // publishes into the same store, so an existing entry has to be overwritten.
    for (const Level& l : {Level{0, 1.0f}, Level{1, 0.0f}, Level{2, 2.0f}, Level{5, 5.0f}}) {
        m.autobrake = l.setting;
        m.publish(store, c);
        // The cast makes the failure message print a number, since a uint8_t would be streamed as
        // a character.
        EXPECT_FLOAT_EQ(store.get("sim/cockpit2/switches/auto_brake_level"), l.published) << int(l.setting);
    }
    // Clears the overrides and publishes again with the same inputs, so the speedbrake falls back
    // to the requested 0.3 and the load weight returns to 0 instead of keeping the earlier 450.
    m.spoilers_deployed = false;
    m.slung_load_attached = false;
    m.engine_rpm = 1250.0f;
    m.publish(store, c);
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel2/controls/speedbrake_ratio"), 0.3f);
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel/misc/slung_load_weight"), 0.0f);
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel2/engines/prop_is_disc[0]"), 0.0f);
}
