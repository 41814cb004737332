// The flight model's public datarefs, in their fixed order.
#include <algorithm>

#include "corvane/fdm/dataref_slots.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "fdm_math.hpp"
#include "systems_internal.hpp"

namespace corvane {

namespace {

float on_off(bool v) { return v ? 1.0f : 0.0f; }

// "sim/cockpit2/switches/auto_brake_level": off is 1, rejected take-off 0.
float auto_brake_level(std::uint8_t setting) {
    if (setting == 0) return 1.0f;
    if (setting == 1) return 0.0f;
    return static_cast<float>(setting);
}

}  // namespace

// The whole public surface of the model, written once for any writer.
template <typename Writer>
void FlightModel::publish_to(Writer& s, const ControlInputs& c) const {
    // The levers and switches of the copy.
    c.publish(s);

    // Propellers: always four entries.
    for (std::size_t i = 0; i < 4; ++i) {
        s.set_indexed("sim/flightmodel2/engines/prop_rotation_angle_deg", i, prop_angle_deg);
        s.set_indexed("sim/flightmodel2/engines/prop_is_disc", i, on_off(engine_rpm > 1250.0f));
        s.set_indexed("sim/flightmodel/engine/POINT_tacrad", i, engine_rpm * kTwoPi / 60.0f);
    }

    // Control surfaces, sixteen of each.
    for (std::size_t i = 0; i < 16; ++i) {
        s.set_indexed("sim/flightmodel2/wing/aileron1_deg", i, (i % 2 == 0 ? 18.0f : -18.0f) * c.yoke_roll);
        s.set_indexed("sim/flightmodel2/wing/elevator1_deg", i, -20.0f * (c.yoke_pitch + c.elevator_trim));
        s.set_indexed("sim/flightmodel2/wing/rudder1_deg", i, 22.0f * c.yoke_heading);
        s.set_indexed("sim/flightmodel2/wing/flap1_deg", i, 35.0f * c.flap_request);
    }

    // Flaps, trim, brakes.
    s.set("sim/flightmodel2/controls/flap1_deploy_ratio", c.flap_request);
    s.set("sim/flightmodel2/controls/flap_handle_deploy_ratio", c.flap_request);
    s.set("sim/cockpit2/controls/flap_ratio", c.flap_request);
    s.set("sim/cockpit2/controls/elevator_trim", c.elevator_trim);
    s.set("sim/cockpit2/controls/left_brake_ratio", std::max(c.parking_brake, c.left_brake));
    s.set("sim/cockpit2/controls/right_brake_ratio", std::max(c.parking_brake, c.right_brake));
    s.set("sim/cockpit2/switches/auto_brake_level", auto_brake_level(autobrake));

    // Yokes, first-engine levers, switches and ratios of the copy.
    s.set("sim/cockpit2/controls/yoke_pitch_ratio", c.yoke_pitch);
    s.set("sim/cockpit2/controls/yoke_roll_ratio", c.yoke_roll);
    s.set("sim/cockpit2/controls/yoke_heading_ratio", c.yoke_heading);
    s.set("sim/cockpit2/engine/actuators/throttle_ratio[0]", c.throttle);
    s.set("sim/cockpit2/engine/actuators/mixture_ratio[0]", c.mixture);
    s.set("sim/cockpit2/engine/actuators/fuel_pump_on[0]", on_off(c.fuel_pump));
    s.set("sim/cockpit2/ice/ice_pitot_heat_on_pilot", on_off(c.pitot_heat));
    s.set("sim/cockpit2/switches/beacon_on", on_off(c.beacon));
    s.set("sim/cockpit2/switches/landing_lights_on", on_off(c.landing_lights));
    s.set("sim/cockpit2/switches/navigation_lights_on", on_off(c.nav_lights));
    s.set("sim/cockpit2/switches/strobe_lights_on", on_off(c.strobe_lights));
    s.set("sim/cockpit2/switches/taxi_light_on", on_off(c.taxi_light));
    s.set("sim/cockpit2/switches/canopy_open", c.canopy);
    s.set("sim/cockpit2/switches/alternate_static_air_ratio", c.alt_static_air);
    s.set("sim/cockpit2/switches/instrument_brightness_ratio[0]", c.instrument_brightness);
    s.set("sim/cockpit2/switches/panel_brightness_ratio[0]", c.panel_brightness);

    // Gear legs.
    for (std::size_t i = 0; i < gear_legs.size(); ++i) {
        const GearLeg& g = gear_legs[i];
        s.set_indexed("sim/flightmodel2/gear/tire_vertical_deflection_mtr", i, g.compression_m);
        s.set_indexed("sim/flightmodel2/gear/tire_steer_actual_deg", i, g.steer_deg);
        s.set_indexed("sim/flightmodel2/gear/tire_rotation_angle_deg", i, g.wheel_angle_deg);
        s.set_indexed("sim/flightmodel2/gear/deploy_ratio", i, gear_ratio);
    }

    // Speedbrake, fully out while the spoilers are deployed.
    const float speedbrake = spoilers_deployed ? std::max(c.speedbrake, 1.0f) : c.speedbrake;
    s.set("sim/flightmodel2/controls/speedbrake_ratio", speedbrake);
    s.set("sim/flightmodel2/wing/speedbrake1_deg[0]", 45.0f * speedbrake);
    s.set("sim/flightmodel2/wing/speedbrake1_deg[1]", 45.0f * speedbrake);

    // Wing flex and skin temperature (advanced by the step before this).
    s.set("sim/flightmodel2/wing/wing_flex_deg", wing_flex_deg);
    s.set("sim/flightmodel2/misc/skin_temp_c", skin_temp_c);

    // Scenario values.
    s.set("sim/flightmodel/position/airdrop_attached", on_off(airdrop_attached));
    s.set("sim/flightmodel/position/airdrop_sep_m", airdrop_separation_m);
    s.set("sim/operation/failures/rel_bird_strike", bird_strike ? 6.0f : 0.0f);
    s.set("sim/cockpit2/switches/jato_on", on_off(jato_on));
    s.set("sim/flightmodel/misc/jato_left", jato_left);
    s.set("sim/flightmodel/misc/slung_load_weight", slung_load_attached ? slung_load_kg : 0.0f);

    // Engines.
    // At most eight engines: the model never holds more.
    for (std::size_t i = 0; i < std::min<std::size_t>(engines.size(), 8); ++i) {
        const EngineState& e = engines[i];
        const bool fire = i < 8 && engine_fire[i];
        s.set_indexed("sim/flightmodel/engine/ENGN_N1_", i, e.n1_pct);
        s.set_indexed("sim/flightmodel/engine/ENGN_N2_", i, e.n2_pct);
        s.set_indexed("sim/flightmodel/engine/ENGN_EGT_c", i, fire ? std::max(e.egt_c, 980.0f) : e.egt_c);
        s.set_indexed("sim/cockpit2/annunciators/engine_fires", i, on_off(fire));
        s.set_indexed("sim/operation/failures/rel_engfir", i, fire ? 6.0f : 0.0f, false);
        s.set_indexed("sim/flightmodel/engine/ENGN_FF_", i, e.fuel_flow_kgs);
        s.set_indexed("sim/flightmodel/engine/ENGN_oil_press_psi", i, e.oil_pressure_psi);
        s.set_indexed("sim/flightmodel/engine/ENGN_running", i, on_off(e.running));
        s.set_indexed("sim/cockpit2/engine/indicators/N1_percent", i, e.n1_pct);
        s.set_indexed("sim/cockpit2/engine/indicators/N2_percent", i, e.n2_pct);
        s.set_indexed("sim/cockpit2/engine/indicators/EGT_deg_C", i, e.egt_c);
    }

    // The first engine's gauges show the average fan and the start
    //     sequence's core.
    s.set("sim/cockpit2/engine/indicators/N1_percent[0]", n1_avg_pct);
    s.set("sim/cockpit2/engine/indicators/N2_percent[0]", core_n2_pct);
    s.set("sim/cockpit2/engine/indicators/EGT_deg_C[0]", core_egt_c);

    // Cabin, blackout and brakes.
    s.set("sim/cockpit2/pressurization/indicators/cabin_altitude_ft", cabin_alt_ft);
    s.set("sim/cockpit2/pressurization/indicators/cabin_vvi_fpm", cabin_vs_fpm);
    s.set("sim/cockpit2/pressurization/indicators/pressure_diffential_psi", cabin_diff_psi);
    s.set("sim/graphics/misc/blackout_ratio", blackout_ratio(*this));
    s.set("sim/flightmodel2/gear/brake_temp_c", brake_temp_c);

    // Fuel: each tank and the total, in kilograms and in the US gallons the
    // light aircraft's gauges show; each engine's fuel pressure.
    publish_fuel_gauges(s, tanks, fuel_kg, engine_kind, engines.size(),
                        [&](std::size_t i) { return fuel_pressure_psi(*this, c, i); });

    // Electrical bus and the cockpit clock: local time and the time since
    // the flight began.
    s.set("sim/cockpit2/electrical/bus_volts[0]", bus_volts);
    s.set("sim/time/local_time_sec", local_time_s(*this));
    s.set("sim/time/total_flight_time_sec", static_cast<float>(sim_time));

    // Air data and attitude.
    s.set("sim/flightmodel/position/indicated_airspeed", ias_kt);
    s.set("sim/flightmodel2/controls/thrust_vector_ratio", c.thrust_vector);
    s.set("sim/flightmodel/misc/machno", mach);
    s.set("sim/flightmodel/forces/g_nrml", g_load);
    s.set("sim/flightmodel2/engines/afterburner_ratio[0]", on_off(afterburner_lit));
    s.set("sim/flightmodel/position/theta", pitch_deg);
    s.set("sim/flightmodel/position/phi", roll_deg);
    s.set("sim/flightmodel/position/psi", heading_deg);
    s.set("sim/flightmodel2/misc/canopy_open_ratio[0]", c.canopy);
    // The pilot's primary instruments and the outside-air thermometer show
    // the model's own air data.
    s.set("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", ias_kt);
    s.set("sim/cockpit2/gauges/indicators/altitude_ft_pilot", altitude_msl_m * kFeetPerMetre);
    s.set("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", vs_fpm);
    s.set("sim/weather/temperature_ambient_c", oat_c);
    // The slip indicator shows the sideslip.
    s.set("sim/cockpit2/gauges/indicators/slip_deg", slip_deg);

    // Navigation and autopilot.
    const FlightDirectorCues fd = flight_director_cues(*this);
    s.set("sim/cockpit/radios/nav1_hdef_dot", loc_dev);
    s.set("sim/cockpit/radios/nav1_vdef_dot", gs_dev);
    s.set("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", ap_heading_deg);
    s.set("sim/cockpit2/autopilot/altitude_dial_ft", ap_altitude_ft);
    s.set("sim/cockpit2/autopilot/flight_director_pitch_deg", fd.pitch_deg);
    s.set("sim/cockpit2/autopilot/flight_director_roll_deg", fd.roll_deg);
}

void FlightModel::publish(DatarefMap& store, const ControlInputs& copy) const {
    published_slots_.begin(store);
    publish_to(published_slots_, copy);
}

}  // namespace corvane
