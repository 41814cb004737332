#pragma once
// The standard atmosphere: three layers (troposphere to 11 km, isothermal
// stratosphere to 47 km, a simple upper layer), in 32-bit arithmetic.
namespace corvane {

struct Atmosphere {
    float altitude_m = 0.0f;            // the input clamped to -500..120000
    float temperature_k = 288.15f;
    float pressure_pa = 101325.0f;
    float density_kgm3 = 1.225f;
    float speed_of_sound_mps = 340.29f;
};

// The atmosphere at `altitude_m` above sea level. A NaN altitude is taken
// as sea level.
Atmosphere isa_atmosphere(float altitude_m);

// The Mach number of a true airspeed `tas_mps` in `air`: over its speed of
// sound, taken as at least 250 m/s.
float mach_number(float tas_mps, const Atmosphere& air);
// The true airspeed (m/s) of a `mach` number in `air`: mach_number's inverse.
float true_airspeed_mps(float mach, const Atmosphere& air);

}  // namespace corvane
