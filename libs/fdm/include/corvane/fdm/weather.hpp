#pragma once
// The weather the aircraft flies in, and setting it from a METAR text.
#include <string>
#include <string_view>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

// Eight 32-bit values, in this order. The flight model uses wind,
// turbulence, thermals and windshear; the renderer and the audio engine read
// time of day, precipitation and visibility.
struct WeatherState {
    // The strongest wind the model flies in (m/s): a METAR's wind, the step
    // and a loaded situation hold it to this.
    static constexpr float kMaxWindMps = 45.0f;

    float wind_speed_mps = 3.0f;
    float wind_from_deg = 210.0f;      // direction the wind blows from, 0..360
    float time_of_day_hours = 10.5f;   // local time
    float precipitation = 0.0f;        // 0..1
    float turbulence = 0.0f;           // 0..1
    float visibility_m = 20000.0f;
    float thermal_strength = 0.0f;     // thermal lift, m/s
    float windshear_intensity = 0.0f;  // 0..1

    // Sets wind, gusts, visibility, precipitation and clear sky from the
    // recognised tokens of `metar`; every other token is ignored. Returns the
    // one-line summary for the status line, or the error texts
    // "Empty METAR string" (nothing changed) and "No valid METAR weather
    // tokens recognized". Time of day, thermals and windshear are never
    // touched. A wind token that is not plain ASCII is not a wind token.
    Result<std::string> apply_metar(std::string_view metar);
};

// The weather's steady wind in world axes (m/s): blowing from
// `wind_from_deg` at `wind_speed_mps`, level. The wind the air data of an
// aircraft placed, or posed without a step, are taken in (no gusts,
// thermals or shear).
Vec3 steady_wind_mps(const WeatherState& weather);

}  // namespace corvane
