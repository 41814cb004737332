#pragma once
// Trim of the flight model: the steady, wings-level flight that a built model
// holds by itself with the yoke centred. For an airspeed, a flight path, the
// flaps and the gear, the trim solves the angle of attack (so the pitch
// attitude), the throttle and the elevator trim at which the step's own
// forces and pitching moment balance: no acceleration along the path or
// across it and no pitching. The forces are weighed at a frozen state by the
// same phases the step runs in each sub-step (blade elements, airframe,
// engines settled at the throttle), so a trim costs a few hundred force sums
// and no integration.
//
// Index
// [SECTION] Trim
// [SECTION] Reference speeds
//
// Speeds are true airspeeds in m/s at the model's height (its `position` y
// over `origin_elevation_m`, the field elevation of the local frame's
// origin), through air at rest: the trim is flown relative to the air, and
// apply_trim adds the steady wind. The model's mass, fuel, CG offset, ice
// and failures are taken as they are. Nothing here changes the model it is
// given, except apply_trim.
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Trim
// ---------------------------------------------------------------------------

// What to trim for.
struct TrimRequest {
    float airspeed_mps = 0.0f;     // true airspeed
    float flight_path_deg = 0.0f;  // path through the air above the horizon: 0 level, −3 the glide path
    float flap_ratio = 0.0f;       // flap handle 0..1 (jammed flaps fly where they are held)
    bool gear_down = false;        // a fixed gear is always down
    // A glide: the throttle stays at idle and the path is solved instead of
    // held (`flight_path_deg` is ignored). An aircraft without engines
    // always glides.
    bool glide = false;
    float mixture = 1.0f;          // the mixture lever flown with; it scales the engines' power
};

// A trimmed flight: the request with what the trim solved.
struct Trim {
    TrimRequest request;
    float flight_path_deg = 0.0f;  // the path flown: the request's, or the glide's
    float aoa_deg = 0.0f;          // angle of attack of the body's nose axis
    float pitch_deg = 0.0f;        // attitude: flight path plus angle of attack
    float throttle = 0.0f;         // pilot's lever 0..1 (idle in a glide)
    float elevator_trim = 0.0f;    // −0.5..0.5, with the yoke centred
    float flap_ratio = 0.0f;       // the flaps flown (the held ones when jammed)
    float ias_kt = 0.0f;           // indicated airspeed of the trimmed flight
};

// Trims `model` for `request` at its height. Errors name what cannot be
// trimmed: a speed or configuration past the file's limits (Vne, Mmo, flaps
// above Vfe), a wing that stalls before it lifts the weight, an elevator
// trim that cannot balance the pitch within −0.5..0.5, too little thrust
// (the path needs more than full throttle) or too little drag (the path
// needs less than idle), a rotorcraft (no wing to trim), or no solution.
Result<Trim> trim_flight(const FlightModel& model, const TrimRequest& request, float origin_elevation_m);

// Puts `model` into the trimmed flight, nose on `heading_rad` (clockwise
// from north) and wings level: attitude, velocity along the path (plus the
// weather's steady wind), no rotation, the engines settled at the throttle,
// gear and flaps where the trim has them, in the air; and `controls`: the
// throttle and elevator trim, yoke and pedals centred, flap handle, gear
// handle and mixture as trimmed, parking brake released. The position is
// left as it is; the air data are brought up to date.
void apply_trim(FlightModel& model, ControlInputs& controls, const Trim& trim, float heading_rad,
                float origin_elevation_m);

// The trim a placement on an approach flies: gear down, approach flaps
// (approach_flap_ratio), at the approach speed (approach_speed_mps, at least
// `floor_mps`), on `flight_path_deg`, with the pilot's `mixture`. When the
// throttle cannot hold that path (too much drag for full power, too little
// for idle, or engines that do not run) the glide at idle at that speed
// stands in for it, so an aircraft with failed engines is still placed
// gliding. An error only when neither trims.
Result<Trim> approach_trim(const FlightModel& model, float floor_mps, float flight_path_deg, float origin_elevation_m,
                           float mixture = 1.0f);

// The trim a placement in cruise flies: level at the cruise speed
// (cruise_speed_mps, at least `floor_mps` where the throttle still holds
// it), flaps and a retractable gear up, with the pilot's `mixture`.
Result<Trim> cruise_trim(const FlightModel& model, float floor_mps, float origin_elevation_m, float mixture = 1.0f);

// The glide of the best glide ratio at the model's height: at idle (an
// aircraft without engines always glides), flaps and a retractable gear up,
// at the speed between 1.3 × the clean stall speed and the cruise limits
// (0.8 Vne, 0.9 Mmo) whose trimmed path is the flattest. What a glider is
// released into at the top of a winch launch. An error when no speed of
// that range trims.
Result<Trim> best_glide_trim(const FlightModel& model, float origin_elevation_m);

// ---------------------------------------------------------------------------
// [SECTION] Reference speeds
// ---------------------------------------------------------------------------
// True airspeeds (m/s) at the model's mass and height, out of ground effect.

// The slowest wings-level 1 g flight: the speed at which the most the wing
// lifts, up to the polar's peak and the airframe's stall angle and with the
// elevator (yoke and trim, −1..1) balancing the pitch, carries the weight,
// engines at idle. An error when the model has no lifting surface.
Result<float> stall_speed_mps(const FlightModel& model, float flap_ratio, bool gear_down, float origin_elevation_m);

// The flap handle of an approach: half flaps (the finals' 0.5) when the
// aircraft has flap elements, else 0.
float approach_flap_ratio(const FlightModel& model);

// 1.3 × the stall speed with approach flaps and the gear down.
Result<float> approach_speed_mps(const FlightModel& model, float origin_elevation_m);

// The speed of level cruise, flaps and gear up: where level flight takes
// three quarters of full throttle, but no faster than 0.8 Vne or 0.9 Mmo
// and no slower than 1.3 × the clean stall speed. An aircraft that needs
// more than that throttle at every speed it trims at (heavy with fuel)
// cruises where level flight takes the least throttle. An error only when
// level flight trims at no speed of that range.
Result<float> cruise_speed_mps(const FlightModel& model, float origin_elevation_m);

}  // namespace corvane
