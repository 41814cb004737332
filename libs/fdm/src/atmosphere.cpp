#include "corvane/fdm/atmosphere.hpp"

#include <algorithm>
#include <cmath>

namespace corvane {

Atmosphere isa_atmosphere(float altitude_m) {
    Atmosphere a;
    const float h = std::isnan(altitude_m) ? 0.0f : std::clamp(altitude_m, -500.0f, 120000.0f);
    a.altitude = h;
    if (h <= 11000.0f) {
        a.temperature = 288.15f - 0.0065f * h;
        a.pressure = 101325.0f * std::pow(a.temperature / 288.15f, 5.2557855f);
    } else if (h <= 47000.0f) {
        a.temperature = 216.65f;
        a.pressure = 22632.06f * std::exp(-9.80665f * (h - 11000.0f) / 62191.117f);
    } else {
        a.temperature = 200.0f;
        a.pressure = 110.9f * std::exp(-(h - 47000.0f) / 7200.0f);
    }
    a.density = a.pressure / (287.058f * a.temperature);
    a.speed_of_sound = std::sqrt(401.88123f * a.temperature);
    return a;
}

}  // namespace corvane
