// The flown legs: fixed control scripts stepped on a real flight model.
#include "corvane/capture/flight_legs.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_terms.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

constexpr float kStepS = 1.0f / 60.0f;        // every leg but A2
// 24 such steps make the leg 0.8 s long.
constexpr float kSwitchStepS = 1.0f / 30.0f;  // A2: one step per GIF frame
constexpr int kLegFrames = 24;                // frames of a GIF leg

// The 737 settles.
constexpr int k737SettleSteps = 30;
// The 737 settles pass this origin height to the model, where the other legs pass the scene's
// field elevation.
constexpr float k737OriginElevationM = 0.0f;
constexpr float kShowcaseSettleThrottle = 0.45f;
constexpr float kPSettleThrottle = 0.72f;
constexpr float k737SettleFlap = 0.25f;

// A1.
constexpr int kAppSettleSteps = 90;

// A3.
constexpr int kTakeoffSteps = 840;
// Step 240 is 4 s into the roll. With a frame every 25 steps the 24th falls on step 240 + 23 * 25
// = 815, still inside the 840 steps; a change to one of these numbers has to keep that true.
constexpr int kTakeoffFirstFrameStep = 240;
constexpr int kTakeoffFrameEvery = 25;
constexpr float kTakeoffFlap = 0.33f;
constexpr float kTakeoffTrim = -0.24f;
constexpr float kTakeoffRotateKt = 50.0f;
constexpr float kTakeoffYokePitch = 0.24f;
// Both ends count, so the roll input lasts 59 steps, just under a second.
constexpr int kTakeoffRollFirstStep = 661;
constexpr int kTakeoffRollLastStep = 719;
constexpr float kTakeoffYokeRoll = 0.1f;

// B.
constexpr int kClimbOutStepLimit = 2280;
constexpr float kClimbOutFlap = 0.35f;
constexpr float kClimbOutTrim = 0.08f;
constexpr float kClimbOutRotateKt = 140.0f;
constexpr float kClimbOutYokePitch = 0.42f;
constexpr float kGearUpAboveM = 35.0f;
constexpr float kClimbOutEndAboveM = 60.0f;

// C and E.
constexpr int kLiftStepLimit = 360;
constexpr float kHoverThrottle = 0.86f;
constexpr float kHoverYokePitch = -0.05f;
constexpr float kHoverEndAboveM = 18.0f;
constexpr float kVerticalTakeoffEndAboveM = 22.0f;

// D.
constexpr int kFastFlightSteps = 90;
constexpr float kFastFlightSpeedMps = 240.0f;
constexpr float kFastFlightEastM = 80.0f;   // from the runway placement, world axes
constexpr float kFastFlightSouthM = 120.0f;
// A world height, not a height above the ground below.
constexpr float kFastFlightHeightM = 260.0f;

// Steps one leg: counts its steps, shows each to the watcher first and
// takes the GIF frames.
class LegStepper {
public:
    // Keeps references to the model, the store and the watch, so it must not outlive them; each
    // leg uses it as a local.
    LegStepper(FlightModel& model, float origin_elevation_m, DatarefMap& store, const StepWatch& watch)
        : model_(model), origin_(origin_elevation_m), store_(store), watch_(watch) {}

    // Reads the terrain under the current position, so it belongs before the step that uses it.
    // Legs that do not call it fly on the ground height the model already has.
    void refresh_ground(const SceneWorld& scene) {
        model_.ground_height = scene.terrain_height(model_.position.x, model_.position.z);
    }
    void step(float dt_s, const ControlInputs& controls) {
        // The watcher sees the model as it was before this step, with step numbers from 0. It is
        // optional, hence the test.
        if (watch_) watch_(LegStep{steps_, controls, model_, origin_});
        model_.step(dt_s, controls, origin_, store_);
        ++steps_;
    }
    // Belongs after a step: the frame is labelled with the number of the step just done, and
    // before the first step that would be -1.
    void take_frame() { frames_.push_back(LegFrame{steps_ - 1, model_.position, model_.orientation, store_}); }
    // Moves the frames out, so it is called once, at the end of a leg.
    LegResult result(const ControlInputs& controls) { return LegResult{steps_, controls, std::move(frames_)}; }

private:
    FlightModel& model_;
    float origin_;
    DatarefMap& store_;
    const StepWatch& watch_;
    int steps_ = 0;
    std::vector<LegFrame> frames_;
};

// Holds the same controls for a fixed number of steps and leaves the ground height alone.
LegResult fly_steps(FlightModel& model, const ControlInputs& controls, int steps, float origin_elevation_m,
                    DatarefMap& store, const StepWatch& watch) {
    LegStepper leg(model, origin_elevation_m, store, watch);
    for (int i = 0; i < steps; ++i) leg.step(kStepS, controls);
    return leg.result(controls);
}

// Steps with a ground refresh before each until the height above ground is
// above `end_above_m` after a step, or `limit` steps have run.
LegResult fly_until_above(FlightModel& model, const SceneWorld& scene, const ControlInputs& controls, int limit,
                          float end_above_m, DatarefMap& store, const StepWatch& watch) {
    LegStepper leg(model, scene.field_elevation_m, store, watch);
    for (int i = 0; i < limit; ++i) {
        leg.refresh_ground(scene);
        leg.step(kStepS, controls);
        // The height is measured against the ground looked up before this step. The step that
        // crosses the threshold still counts, so the result can hold fewer steps than `limit`.
        if (height_above_ground_m(model) > end_above_m) break;
    }
    return leg.result(controls);
}

// The defaults with the engines at `throttle`, the flaps at `flap`, the
// landing and strobe lights on.
ControlInputs powered(float throttle, float flap) {
    ControlInputs c = leg_default_controls();
    c.throttle = throttle;
    c.flap_request = flap;
    c.landing_lights = true;
    c.strobe_lights = true;
    return c;
}

// Half a second of flight-model time: 30 steps of 1/60 s. The two 737 settles differ only in their
// throttle.
LegResult settle_737(FlightModel& model, float throttle, DatarefMap& store, const StepWatch& watch) {
    LegResult leg = fly_steps(model, powered(throttle, k737SettleFlap), k737SettleSteps, k737OriginElevationM,
                              store, watch);
    // Written after the last step, so this value is the one in the store when the leg returns.
    set_gear_deploy(store, showcase_ref::kGearLegs, 1.0f);
    return leg;
}

}  // namespace

// A position below the ground counts as height 0. The answer is only as fresh as the model's last
// ground height.
float height_above_ground_m(const FlightModel& model) { return std::max(model.position.y - model.ground_height, 0.0f); }

// ---------------------------------------------------------------------------
// Control scripts
// ---------------------------------------------------------------------------

ControlInputs leg_default_controls() { return initial_controls(); }

// Moves the cockpit controls as a function of the frame number alone, so a frame's controls can be
// worked out without flying the leg.
ControlInputs cockpit_switch_controls(int i) {
    const float f = gif_fraction(i);
    ControlInputs c = leg_default_controls();
    // With f from 0 to 1 the pitch makes one pull, 0.55 at the middle and back to zero, while the
    // roll swings 0.75 to one side and then to the other.
    c.yoke_pitch = 0.55f * std::sin(kPi * f);
    c.yoke_roll = 0.75f * std::sin(2.0f * kPi * f);
    // The min holds full throttle from f = 1 / 1.2, about 0.83.
    c.throttle = std::min(1.2f * f, 1.0f);
    c.mixture = 1.0f - 0.35f * f;
    c.flap_request = f;
    c.elevator_trim = 0.6f * f - 0.3f;
    // Bit 2 of the frame number flips every four frames: on for 0 to 3, off for 4 to 7, on again
    // for 8 to 11.
    c.fuel_pump = (i & 4) == 0;
    // The switches come on one after another: landing lights at frame 8, strobes at 12, pitot heat
    // at 16.
    c.pitot_heat = i >= 16;
    c.landing_lights = i >= 8;
    c.strobe_lights = i >= 12;
    return c;
}

// ---------------------------------------------------------------------------
// Legs
// ---------------------------------------------------------------------------

LegResult fly_showcase_settle(FlightModel& model, const SceneWorld&, DatarefMap& store, const StepWatch& watch) {
    // The scene is not used, since the origin height is a constant here.
    return settle_737(model, kShowcaseSettleThrottle, store, watch);
}

LegResult fly_737_settle(FlightModel& model, const SceneWorld&, DatarefMap& store, const StepWatch& watch) {
    return settle_737(model, kPSettleThrottle, store, watch);
}

// 90 steps, 1.5 s, on the default controls.
LegResult fly_app_settle(FlightModel& model, const SceneWorld& scene, DatarefMap& store, const StepWatch& watch) {
    return fly_steps(model, leg_default_controls(), kAppSettleSteps, scene.field_elevation_m, store, watch);
}

LegResult fly_cockpit_switches(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                               const StepWatch& watch) {
    LegStepper leg(model, scene.field_elevation_m, store, watch);
    // Declared outside the loop so that the controls of the last frame can go into the result.
    ControlInputs controls;
    for (int i = 0; i < kLegFrames; ++i) {
        controls = cockpit_switch_controls(i);
        leg.step(kSwitchStepS, controls);
        leg.take_frame();
    }
    return leg.result(controls);
}

// Places the model on the runway itself, so an earlier position does not matter. It flies 840
// steps, 14 s.
LegResult fly_takeoff_roll(FlightModel& model, const SceneWorld& scene, DatarefMap& store, const StepWatch& watch) {
    place_on_first_runway(model, scene);
    ControlInputs controls = powered(1.0f, kTakeoffFlap);
    controls.parking_brake = 0.0f;
    controls.elevator_trim = kTakeoffTrim;
    LegStepper leg(model, scene.field_elevation_m, store, watch);
    int frames = 0;
    for (int i = 0; i < kTakeoffSteps; ++i) {
        leg.refresh_ground(scene);
        // Nothing sets the pitch back, so once 50 kt is passed the pull stays, even if the speed
        // drops again.
        if (model.ias_kt > kTakeoffRotateKt) controls.yoke_pitch = kTakeoffYokePitch;
        controls.yoke_roll = i >= kTakeoffRollFirstStep && i <= kTakeoffRollLastStep ? kTakeoffYokeRoll : 0.0f;
        leg.step(kStepS, controls);
        // Negative before the first frame's step. Frames then fall on steps 240, 265, 290 and so
        // on, and the count keeps them to kLegFrames.
        const int since = i - kTakeoffFirstFrameStep;
        if (since >= 0 && since % kTakeoffFrameEvery == 0 && frames < kLegFrames) {
            leg.take_frame();
            ++frames;
        }
    }
    return leg.result(controls);
}

// Starts from wherever the caller has placed the model. It ends above 60 m or after 2280 steps, 38
// s, whichever comes first, so the height is not certain to be reached.
LegResult fly_climb_out(FlightModel& model, const SceneWorld& scene, DatarefMap& store, const StepWatch& watch) {
    ControlInputs controls = powered(1.0f, kClimbOutFlap);
    controls.parking_brake = 0.0f;
    controls.elevator_trim = kClimbOutTrim;
    LegStepper leg(model, scene.field_elevation_m, store, watch);
    for (int i = 0; i < kClimbOutStepLimit; ++i) {
        // Pull and gear-up both latch: neither is taken back if speed or height falls again.
        if (model.ias_kt > kClimbOutRotateKt) controls.yoke_pitch = kClimbOutYokePitch;
        // The height over the ground of the step before (the placement's before the first).
        if (height_above_ground_m(model) > kGearUpAboveM) controls.gear_down = false;
        leg.refresh_ground(scene);
        leg.step(kStepS, controls);
        if (height_above_ground_m(model) > kClimbOutEndAboveM) break;
    }
    return leg.result(controls);
}

// Rises from the caller's placement with a slight forward push until 18 m above the ground, or for
// 360 steps, 6 s.
LegResult fly_hover(FlightModel& model, const SceneWorld& scene, DatarefMap& store, const StepWatch& watch) {
    ControlInputs controls = leg_default_controls();
    controls.yoke_pitch = kHoverYokePitch;
    controls.throttle = kHoverThrottle;
    controls.parking_brake = 0.0f;
    return fly_until_above(model, scene, controls, kLiftStepLimit, kHoverEndAboveM, store, watch);
}

// Starts in mid-air: it overwrites position, attitude, speed and gear, and uses the first runway
// only as a reference point and heading.
LegResult fly_fast_flight(FlightModel& model, const SceneWorld& scene, DatarefMap& store, const StepWatch& watch) {
    const StartPoint s = runway_start_point(scene.runways);
    // The sign turns a heading into a rotation about y: with -z as forward, a heading of a quarter
    // turn points the nose along +x. The nose-up and the bank follow on the right, so they act
    // about the turned body axes.
    const Quat q = quat_about_y(-s.heading_rad) * kFastFlightNoseUp * kFastFlightRightWingDown;
    model.position = Vec3{s.x + kFastFlightEastM, kFastFlightHeightM, s.z + kFastFlightSouthM};
    model.orientation = q;
    // The speed points along the nose, so the flight begins without sideslip or angle of attack.
    model.velocity = kFastFlightSpeedMps * rotate(q, Vec3{0.0f, 0.0f, -1.0f});
    model.on_ground = false;
    // Matches the gear request below, so the gear is up from the first step.
    model.gear_ratio = 0.0f;

    ControlInputs controls = leg_default_controls();
    controls.throttle = 1.0f;
    controls.parking_brake = 0.0f;
    controls.gear_down = false;
    // 1.5 s, about 360 m at the starting speed.
    return fly_steps(model, controls, kFastFlightSteps, scene.field_elevation_m, store, watch);
}

// The same loop and step limit as the hover, but at full throttle with thrust_vector at 1 and an
// end height of 22 m.
LegResult fly_vertical_takeoff(FlightModel& model, const SceneWorld& scene, DatarefMap& store,
                               const StepWatch& watch) {
    ControlInputs controls = leg_default_controls();
    controls.throttle = 1.0f;
    controls.thrust_vector = 1.0f;
    controls.parking_brake = 0.0f;
    return fly_until_above(model, scene, controls, kLiftStepLimit, kVerticalTakeoffEndAboveM, store, watch);
}

}  // namespace corvane
