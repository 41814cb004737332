#pragma once
// A flight left hands off: the model stepped with fixed controls, and how far
// it strayed from where it started. The fleet's trims and the launcher's
// airborne starts are held to the same limits for a minute: pitch within 5°
// of the start, bank within 10°, airspeed within 15 % of the trimmed speed;
// the airborne starts fly on to three minutes with their path held.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"

namespace corvane::test {

// A minute at the window's slowest frame, 20 Hz; the airborne starts fly
// on to three minutes.
inline constexpr float kHandsOffS = 60.0f;
inline constexpr float kHandsOffLongS = 180.0f;
inline constexpr float kHandsOffStepS = 1.0f / 20.0f;

struct HandsOffFlight {
    float speed_mps = 0.0f;         // the speed it was trimmed for (true airspeed)
    float start_pitch_deg = 0.0f;   // its pitch and vertical speed at the start
    float start_vs_fpm = 0.0f;
    float flown_s = 0.0f;           // how long it has flown hands off
    float worst_pitch_deg = 0.0f;   // the most its pitch moved from the start's
    float worst_vs_fpm = 0.0f;      // the most its vertical speed moved from the start's
    float worst_bank_deg = 0.0f;    // the most it banked
    float slowest_mps = 0.0f;       // its slowest and fastest true airspeed, the trimmed speed among them
    float fastest_mps = 0.0f;
    float lowest_pitch_deg = 0.0f;  // its lowest pitch, the start's among them
    float mean_sink_fpm = 0.0f;     // its mean sink over the steps (climb negative)
    float sink_sum_fpm = 0.0f;      // the sum and count the mean is taken from
    int steps = 0;
};

// Flies `h` on: steps `m` with `controls` for `duration_s` more at `step_s`
// (the origin `origin_elevation_m` above sea level), weighed against the
// start `h` was begun with.
inline void fly_on_hands_off(FlightModel& m, const ControlInputs& controls, float origin_elevation_m,
                             HandsOffFlight& h, float duration_s, float step_s = kHandsOffStepS) {
    DatarefMap store;
    for (float s = 0.0f; s < duration_s; s += step_s) {
        m.step(step_s, controls, origin_elevation_m, store);
        ++h.steps;
        h.flown_s += step_s;
        h.worst_pitch_deg = std::max(h.worst_pitch_deg, std::fabs(m.pitch_deg - h.start_pitch_deg));
        h.worst_vs_fpm = std::max(h.worst_vs_fpm, std::fabs(m.vs_fpm - h.start_vs_fpm));
        h.worst_bank_deg = std::max(h.worst_bank_deg, std::fabs(m.roll_deg));
        h.slowest_mps = std::min(h.slowest_mps, m.tas_mps);
        h.fastest_mps = std::max(h.fastest_mps, m.tas_mps);
        h.lowest_pitch_deg = std::min(h.lowest_pitch_deg, m.pitch_deg);
        h.sink_sum_fpm -= m.vs_fpm;
    }
    if (h.steps > 0) h.mean_sink_fpm = h.sink_sum_fpm / static_cast<float>(h.steps);
}

// Steps `m` with `controls` for `duration_s` at `step_s` (the origin
// `origin_elevation_m` above sea level) from the attitude it has now,
// weighing its airspeed against `speed_mps`.
inline HandsOffFlight fly_hands_off(FlightModel& m, const ControlInputs& controls, float origin_elevation_m,
                                    float speed_mps, float duration_s = kHandsOffS, float step_s = kHandsOffStepS) {
    HandsOffFlight h;
    h.speed_mps = h.slowest_mps = h.fastest_mps = speed_mps;
    h.start_pitch_deg = h.lowest_pitch_deg = m.pitch_deg;
    h.start_vs_fpm = m.vs_fpm;
    fly_on_hands_off(m, controls, origin_elevation_m, h, duration_s, step_s);
    return h;
}

// Pitch within 5° of the start, bank within 10°, airspeed within 15 %.
inline void expect_held_hands_off(const HandsOffFlight& h) {
    EXPECT_LE(h.worst_pitch_deg, 5.0f);
    EXPECT_LE(h.worst_bank_deg, 10.0f);
    EXPECT_GE(h.slowest_mps, 0.85f * h.speed_mps);
    EXPECT_LE(h.fastest_mps, 1.15f * h.speed_mps);
}

// Over a longer flight the path holds: pitch within 10° of the start,
// vertical speed within 2,000 ft/min of the start's.
inline void expect_kept_its_path(const HandsOffFlight& h) {
    EXPECT_LE(h.worst_pitch_deg, 10.0f) << "after " << h.flown_s << " s";
    EXPECT_LE(h.worst_vs_fpm, 2000.0f) << "after " << h.flown_s << " s";
}

}  // namespace corvane::test
