#pragma once
// The air the aircraft flies through in one sub-step: icing, the wind field
// (steady wind, turbulence, thermals, windshear) and the rotational
// turbulence that starts each sub-step's moment sums.
#include "corvane/fdm/flight_model.hpp"

namespace corvane {

// Ice builds in cold precipitation in the air, melts above 2.5 °C, and is
// shed by powered anti-ice. `h_s` is the sub-step length.
void update_icing(FlightModel& model, float h_s);

// Wind in world axes (m/s) at the model's position and `sim_time`. Also sets
// `windshear_active` for the sub-step. On the ground, or with turbulence,
// thermals and windshear at 0, it is exactly the steady wind.
Vec3 wind_velocity(FlightModel& model);

// Body moments of rotational turbulence (N m about x, y, z); zero on the
// ground or in calm air.
Vec3 turbulence_moment(const FlightModel& model);

}  // namespace corvane
