#pragma once
// Aircraft used by the flight-model tests.
#include <filesystem>
#include <string_view>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "substep_internal.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/testing/demo_fleet.hpp"

namespace corvane::test {

// Height of the demo airport above sea level (433 ft), the origin elevation
// of flights at the demo field.
inline constexpr float kDemoFieldElevationM = 132.0f;

// How high above flat ground the fleet's flights aloft start (m): out of
// the ground's effect, and clear of the ground after a minute down the glide
// path.
inline constexpr float kFleetAloftM = 1500.0f;

// The window's longest frame (the frame update's clamp of the time step), s:
// the coarsest step the flight model is flown at.
inline constexpr float kWindowStepS = 1.0f / 20.0f;

// How far down the first runway the launcher's start point lies, m.
inline constexpr float kStartAlongRunwayM = 35.0f;

// The controls the application starts with.
ControlInputs start_controls();

// The demo trainer's folder and its parsed aircraft file.
std::filesystem::path demo_trainer_dir();
AcfAircraft demo_trainer_acf();
// The demo trainer built with the demo tree as installation root.
FlightModel demo_trainer();

// The demo aircraft `name` of the fleet table (a test failure and the
// table's first when there is none).
const FleetAircraft& fleet_aircraft(std::string_view name);

// The demo fleet's `aircraft` built from its file with the demo tree as
// installation root, in calm air `height_m` over flat ground at the local
// origin, in the air, unplaced otherwise (follow with a trim).
FlightModel demo_fleet_model_aloft(const FleetAircraft& aircraft, float height_m);

// The demo airport with its terrain tile, built once: the world the frame
// takes the ground height from.
const SceneWorld& demo_scene();

// The keys held during a frame: each yoke axis's target (+1 or −1 while its
// key is held, 0 when none, a part for a pedal held half way) and the toe
// brakes.
struct HeldKeys {
    float pitch = 0.0f;
    float roll = 0.0f;
    float rudder = 0.0f;
    bool brakes = false;
};

// The demo trainer flown as the frame flies it: each frame the yoke axes
// move toward the held keys' targets at the keyboard's rates, the ground
// height and surface come from the demo scene under the aircraft, and the
// model steps 1/60 s at the field's elevation. Starts at rest on the start
// point of the first runway (35 m down it, on its heading) with the brakes
// off.
struct FrameFlight {
    static constexpr float kFrameS = 1.0f / 60.0f;

    FrameFlight();
    // The start point with `speed_mps` along the nose.
    void restart(float speed_mps = 0.0f);
    void frame(const HeldKeys& keys);
    // Heading minus the runway's, −180..180 degrees.
    float heading_error_deg() const;
    // Ground speed, m/s.
    float speed_mps() const;
    // On the ground on its wheels: every leg loaded and no airframe point
    // touching.
    bool on_its_wheels() const;

    FlightModel model;
    ControlInputs controls;
    DatarefMap store;
    float runway_heading_deg = 0.0f;
};

// One aircraft file of the demo tree placed at rest on the demo field at
// `point` on `heading_rad`, in calm air with the start controls, flown as the
// frame flies it: the ground height and surface from the demo scene under
// the aircraft, the field's elevation.
struct DemoGroundFlight {
    DemoGroundFlight(const std::filesystem::path& file, const Vec3& point, float heading_rad);
    void step(float dt_s);
    // Ground speed, m/s, and its part along the nose.
    float speed_mps() const;
    float forward_mps() const;
    // On the ground on its wheels: a leg loaded and no airframe point
    // touching.
    bool on_its_wheels() const;

    AcfAircraft acf;
    FlightModel model;
    ControlInputs controls;
    DatarefMap store;
};

// The start point 35 m down the first runway on its heading, and the first
// gate, of the demo scene (the origin when it has none).
struct GroundPlace {
    const char* name;
    Vec3 point;
    float heading_rad = 0.0f;
};
GroundPlace runway_start_place();
GroundPlace first_gate_place();

// A plain aircraft built in code: one wing pair, a tailplane and a fin, three
// gear legs; the engine kind and count as given.
AcfAircraft simple_aircraft(EngineKind kind = EngineKind::Piston, std::size_t engines = 1);

// The terms of one sub-step of length `h_s` as the step forms them, with no
// wind: atmosphere at the model's height, body velocity, pitch command.
SubStep sub_step_for(const FlightModel& model, const ControlInputs& copy, float h_s = 1.0f / 240.0f,
                     bool last = false);

}  // namespace corvane::test
