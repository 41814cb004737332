/*
 * Gives the temperature, pressure, density and speed of sound of the air at an altitude, and
 * converts between true airspeed and Mach number with them. Density and speed of sound follow from
 * the layer's temperature and pressure, so those are set first. Both conversions use the same
 * floor under the speed of sound, which keeps them inverse to each other.
 */
#include "corvane/fdm/atmosphere.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/formats/units.hpp"

namespace corvane {

Atmosphere isa_atmosphere(float altitude_m) {
    Atmosphere a;
    // std::clamp passes NaN through, so NaN is turned into sea level first.
    const float h = std::isnan(altitude_m) ? 0.0f : std::clamp(altitude_m, -500.0f, 120000.0f);
    a.altitude_m = h;
    if (h <= 11000.0f) {
        a.temperature_k = 288.15f - 0.0065f * h;
        a.pressure_pa = 101325.0f * std::pow(a.temperature_k / 288.15f, 5.2557855f);
    } else if (h <= 47000.0f) {
        a.temperature_k = 216.65f;
        a.pressure_pa = 22632.06f * std::exp(-kStandardGravityMps2 * (h - 11000.0f) / 62191.117f);
    } else {
        a.temperature_k = 200.0f;
        a.pressure_pa = 110.9f * std::exp(-(h - 47000.0f) / 7200.0f);
    }
    a.density_kgm3 = a.pressure_pa / (287.058f * a.temperature_k);
    a.speed_of_sound_mps = std::sqrt(401.88123f * a.temperature_k);
    return a;
}

namespace {
// The slowest speed of sound a Mach number is taken against (m/s), below the
// coldest air of the standard atmosphere's layers.
constexpr float kLeastSpeedOfSoundMps = 250.0f;
}  // namespace

float mach_number(float tas_mps, const Atmosphere& air) {
    return tas_mps / std::max(air.speed_of_sound_mps, kLeastSpeedOfSoundMps);
}

float true_airspeed_mps(float mach, const Atmosphere& air) {
    return mach * std::max(air.speed_of_sound_mps, kLeastSpeedOfSoundMps);
}

}  // namespace corvane
