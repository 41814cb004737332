#pragma once
// The pilot's control positions and cockpit switches, and their binding to
// the dataref store.
#include <cstdint>
#include <string_view>

namespace corvane {

class DatarefMap;
class DatarefSlots;

// Held by the application; changed by the keyboard, joystick, windows,
// scripts and network; read (never written) by each flight-model step.
// Ratios are 0..1, yokes −1..1, trims −0.5..0.5.
struct ControlInputs {
    float yoke_pitch = 0.0f;    // positive pulls the nose up
    float yoke_roll = 0.0f;     // positive rolls right
    float yoke_heading = 0.0f;  // rudder pedals, positive yaws right
    float throttle = 0.0f;      // one lever for all engines
    float mixture = 0.0f;
    float flap_request = 0.0f;  // flap handle
    float speedbrake = 0.0f;
    float thrust_vector = 0.0f;  // nozzle angle as a fraction of 90°
    float parking_brake = 0.0f;
    float left_brake = 0.0f;     // toe brakes
    float right_brake = 0.0f;
    float elevator_trim = 0.0f;
    float canopy = 0.0f;
    float alt_static_air = 0.0f;
    float instrument_brightness = 0.0f;
    float panel_brightness = 0.0f;
    float prop_lever = 0.0f;
    float aileron_trim = 0.0f;
    float rudder_trim = 0.0f;
    std::uint8_t ignition_key = 0;        // 0..4
    std::uint8_t fuel_tank_selector = 0;  // 0..4
    bool gear_down = false;               // gear handle down
    bool reversers = false;               // thrust reversers commanded
    bool tailhook = false;                // arresting hook down
    bool drag_chute = false;
    bool fuel_pump = false;
    bool pitot_heat = false;
    bool beacon = false;
    bool landing_lights = false;
    bool nav_lights = false;
    bool strobe_lights = false;
    bool taxi_light = false;
    bool battery = false;
    bool avionics = false;
    bool surface_heat = false;

    // Sets the one member that the dataref `name` controls (names are
    // matched exactly, case-sensitive; array elements of a lever all move
    // the one shared lever). Unknown names, and values that are not finite,
    // change nothing.
    void apply_dataref(std::string_view name, float value);

    // Writes the levers, flaps, gear handle, speedbrake, brakes, trims,
    // battery, avionics, ignition key and tank selector into the store.
    void publish(DatarefMap& store) const;
    // The same names through resolved slots (the flight model's publication).
    void publish(DatarefSlots& out) const;

private:
    template <typename Writer>
    void publish_to(Writer& out) const;
};

}  // namespace corvane
