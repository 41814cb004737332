#pragma once
// The standard atmosphere: three layers (troposphere to 11 km, isothermal
// stratosphere to 47 km, a simple upper layer), in 32-bit arithmetic.
namespace corvane {

struct Atmosphere {
    float altitude = 0.0f;        // m, the input clamped to -500..120000
    float temperature = 288.15f;  // K
    float pressure = 101325.0f;   // Pa
    float density = 1.225f;       // kg/m³
    float speed_of_sound = 340.29f;  // m/s
};

// The atmosphere at `altitude_m` above sea level. A NaN altitude is taken
// as sea level.
Atmosphere isa_atmosphere(float altitude_m);

}  // namespace corvane
