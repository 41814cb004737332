#pragma once
// Aircraft used by the flight-model tests.
#include <filesystem>

#include "corvane/fdm/flight_model.hpp"
#include "substep_internal.hpp"
#include "corvane/formats/acf.hpp"

namespace corvane::test {

// Height of the demo airport above sea level (433 ft), the origin elevation
// of flights at the demo field.
inline constexpr float kDemoFieldElevationM = 132.0f;

// The controls the application starts with.
ControlInputs start_controls();

// The demo trainer's folder and its parsed aircraft file.
std::filesystem::path demo_trainer_dir();
AcfAircraft demo_trainer_acf();
// The demo trainer built with the demo tree as installation root.
FlightModel demo_trainer();

// A plain aircraft built in code: one wing pair, a tailplane and a fin, three
// gear legs; the engine kind and count as given.
AcfAircraft simple_aircraft(EngineKind kind = EngineKind::Piston, std::size_t engines = 1);

// The terms of one sub-step of length `h_s` as the step forms them, with no
// wind: atmosphere at the model's height, body velocity, pitch command.
SubStep sub_step_for(const FlightModel& model, const ControlInputs& copy, float h_s = 1.0f / 240.0f,
                     bool last = false);

}  // namespace corvane::test
