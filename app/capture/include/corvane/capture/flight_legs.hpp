#pragma once
// The flown legs of the first showcase and the screenshot set. Each steps a
// real FlightModel with a fixed control script and hands back what the
// pictures need: the steps run, the control set as it ended and, for the
// GIF legs, the frames with their poses and stores. No GPU: the scripts
// render afterwards, in the same order.
//
//   leg                        steps                        ends
//   showcase settle, P settle  30, dt 1/60, origin 0.0      after the count
//   A1 settle                  90, dt 1/60                  after the count
//   A2 cockpit switches        24, dt 1/30, a frame each    after frame 23
//   A3 takeoff roll            840, dt 1/60, refresh        always after 840
//   B  climb-out               ≤ 2280, dt 1/60, refresh     above 60 m, or at the limit
//   C  hover                   ≤ 360, dt 1/60, refresh      above 18 m, or at the limit
//   D  fast flight             90, dt 1/60                  after the count
//   E  vertical take-off       ≤ 360, dt 1/60, refresh      above 22 m, or at the limit
//
// Every leg passes the scene's field elevation as the origin elevation but
// the two 737 settles, which pass 0.0. A refresh sets the model's ground
// height to the terrain height under it before the step. A height above
// ground is the model's y above its ground height, never below 0. Legs B to
// E and P expect the model placed on the first runway (place_on_first_runway);
// leg A3 places it itself.
#include <functional>
#include <vector>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/dataref_map.hpp"

namespace corvane {

// One step as a watcher sees it, just before the step runs: its number
// (from 0), the controls it flies with, the model and the origin elevation
// it is given.
struct LegStep {
    int index = 0;
    const ControlInputs& controls;
    const FlightModel& model;
    float origin_elevation_m = 0.0f;
};
// Tests watch the steps of a leg; the scripts pass none.
using StepWatch = std::function<void(const LegStep&)>;

// A GIF frame taken during a leg: the pose after step `step` and a copy of
// the store as it then stood.
struct LegFrame {
    int step = 0;
    Vec3 position;
    Quat orientation;
    DatarefMap store;
};

// What a leg leaves besides the model and the store.
struct LegResult {
    int steps = 0;                 // steps run
    ControlInputs controls;        // the control set as the leg ended
    std::vector<LegFrame> frames;  // the GIF legs' frames, in order
};

// The flight model's height above its ground height, at least 0 (m).
float height_above_ground_m(const FlightModel& model);

// ---------------------------------------------------------------------------
// Control scripts
// ---------------------------------------------------------------------------

// The control set every leg starts from: the App's start controls (mixture
// and propeller 1, parking brake 0.5, elevator trim 0.05, brightness 0.85,
// key 3, tank selector 4, gear down, fuel pump, beacon, navigation lights,
// battery and avionics on, the rest 0 or off).
ControlInputs leg_default_controls();

// Leg A2's frame i (0..23, F = i / 23): yokes, throttle (min(1.2 F, 1)),
// mixture, flaps and trim sweep with F; the fuel pump is off while bit 2 of
// i is set; pitot heat from frame 16, landing lights from 8, strobes from 12.
ControlInputs cockpit_switch_controls(int i);

// ---------------------------------------------------------------------------
// Legs
// ---------------------------------------------------------------------------
// Every leg takes the model, the scene (field elevation, terrain, runway),
// the store the steps publish into and an optional watcher.

using FlightLeg = LegResult (*)(FlightModel&, const SceneWorld&, DatarefMap&, const StepWatch&);

// The first showcase's settle: throttle 0.45, flap 0.25, landing and strobe
// lights on; then the six gear names at 1.0.
LegResult fly_showcase_settle(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                              const StepWatch& watch = {});

// Leg P: as the showcase settle with throttle 0.72.
LegResult fly_737_settle(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                         const StepWatch& watch = {});

// Leg A1: the default controls, no ground refresh.
LegResult fly_app_settle(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                         const StepWatch& watch = {});

// Leg A2: one step of dt 1/30 per frame with that frame's controls, a frame
// after each step.
LegResult fly_cockpit_switches(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                               const StepWatch& watch = {});

// Leg A3: the runway placement, then full throttle, flap 0.33, brake off,
// trim 0.06, landing and strobe lights on; the yoke comes back to 0.24 once
// past 50 kt and stays there; yoke roll 0.1 on steps 661 to 719; a frame
// after steps 240, 265, … 815.
LegResult fly_takeoff_roll(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                           const StepWatch& watch = {});

// Leg B: full throttle, flap 0.35, brake off, trim 0.08, landing and strobe
// lights on; the yoke comes back to 0.42 once past 140 kt, and the gear
// goes up once the height at a step's start is above 35 m, both for good.
LegResult fly_climb_out(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                        const StepWatch& watch = {});

// Leg C: throttle 0.86, yoke −0.05, brake off.
LegResult fly_hover(FlightModel& model, const SceneWorld& scene, DatarefMap& store, const StepWatch& watch = {});

// Leg D: the model put in the air at (S.x + 80, 260, S.z + 120) from the
// runway placement's point S, on the runway heading 0.22 rad nose up and
// 0.26 rad right wing down, at 240 m/s along the nose, gear up; then full
// throttle, brake off, gear handle up, no ground refresh (ground height 0).
LegResult fly_fast_flight(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                          const StepWatch& watch = {});

// Leg E: full throttle with the nozzles turned down (thrust vector 1), brake off.
LegResult fly_vertical_takeoff(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                               const StepWatch& watch = {});

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The fast flight's nose held up, before its bank.
inline constexpr PoseDeg kFastFlightNoseUpPose{0.00f, 0.00f, 12.61f};
inline constexpr Quat kFastFlightNoseUp{0.1097783f, 0.0f, 0.0f, 0.993956089f};

// The fast flight's bank, right wing down.
inline constexpr PoseDeg kFastFlightRightWingDownPose{0.00f, -14.90f, 0.00f};
inline constexpr Quat kFastFlightRightWingDown{0.0f, 0.0f, -0.129634142f, 0.99156189f};

}  // namespace corvane
