// What the cockpit and dialog showcases share: the cockpit still, the GIF
// frames of the Bell, the dialog scene and its store, and the loading of
// the dialog captures' aircraft. Each capture's frames of the windows are in
// its own file.
#include "corvane/capture/showcase_v104_v110.hpp"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "corvane/formats/units.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {


// The Bell's GIF flight: climbing, turning right and rolling through the
// sequence; the two captures differ in height, roll and speed.
struct BellFlight {
    float height_m;      // the first frame's height
    float roll_amp_deg;  // roll = amp sin(2πF) − amp / 2
    float airspeed_kt;   // at F = 0
    float airspeed_gain_kt;
    float altitude_ft;
    float altitude_gain_ft;
};
// Values follow the field order of BellFlight. Over the GIF this flight goes from 82 to 110 kt and
// from 1150 to 1370 ft.
constexpr BellFlight kBellCockpitFlight{380.0f, 28.0f, 82.0f, 28.0f, 1150.0f, 220.0f};
constexpr BellFlight kBellInsideOutFlight{420.0f, 20.0f, 92.0f, 18.0f, 1200.0f, 180.0f};
constexpr float kBellEngineRpm = 394.0f;
constexpr float kBellPitchDeg = -2.5f;
// The airframe turns by this value while the panel shows kBellPitchDeg, so a new attitude means
// changing both.
constexpr float kBellPitchRad = -0.04f;

// Fills in motion and instruments only; eye and target are left for the caller, who knows whether
// the camera is inside or outside.
CockpitGifFrame bell_frame(const BellFlight& bell, float f) {
    // With an amplitude of 28 the roll starts at −14°, reaches +14° at f = 0.25, −42° at f = 0.75
    // and returns to −14° at f = 1. The same value drives the airframe and the panel, so the two
    // agree.
    const float roll_deg = bell.roll_amp_deg * std::sin(kTwoPi * f) - bell.roll_amp_deg / 2.0f;
    CockpitGifFrame frame;
    frame.position = Vec3{-1250.0f + 120.0f * f, bell.height_m + 18.0f * f, -520.0f - 200.0f * f};
    frame.rotation = yaw_roll_pitch(0.42f - 0.16f * f, roll_deg * kRadiansPerDegree, kBellPitchRad);
    // Yaw falls while the heading rises from 198° to 236°, since the two count in opposite
    // directions. The fmod keeps the heading below 360° if the numbers are raised.
    frame.flight = PanelFlight{std::fmod(38.0f * f + 198.0f, 360.0f), bell.airspeed_kt + bell.airspeed_gain_kt * f,
                               bell.altitude_ft + bell.altitude_gain_ft * f, kBellPitchDeg, roll_deg};
    return frame;
}

// Needs the frame's position and rotation already set, as the camera is derived from them.
void place_in_cockpit(CockpitGifFrame& frame, const Vec3& pilot_eye_offset, const SeatView& view) {
    const ShotCamera camera = seat_camera({frame.position, frame.rotation}, pilot_eye_offset, view);
    frame.eye = camera.eye;
    frame.target = camera.target;
}

// The outside camera of v106: on a circle about the aircraft, above it,
// looking at a point just over its centre.
constexpr float kOrbitRadiusM = 7.5f;
constexpr float kOrbitHeightM = 2.2f;
constexpr float kOrbitLookHeightM = 0.2f;
// The sweep covers twice this angle, 1.1 rad or about 63°.
constexpr float kOrbitHalfArcRad = 0.55f;

}  // namespace

// ---------------------------------------------------------------------------
// Cockpit shots
// ---------------------------------------------------------------------------

ShotCamera seat_camera(const SeatPose& pose, const Vec3& pilot_eye_offset, const SeatView& view) {
    // Both offsets go through the same cockpit transform, so view.look is a point in the cockpit
    // and not a direction as in CockpitView.
    return ShotCamera{cockpit_point(pose.position, pose.rotation, pilot_eye_offset, view.eye),
                      cockpit_point(pose.position, pose.rotation, pilot_eye_offset, view.look)};
}

Scene seat_scene(const SeatPose& pose, const Vec3& pilot_eye_offset, const SeatView& view, float hour,
                 const DatarefMap& store) {
    Scene scene = showcase_scene(seat_camera(pose, pilot_eye_offset, view), pose.position, pose.rotation, hour);
    // The scene keeps only a pointer, so the store must outlive the scene's rendering; never pass
    // a temporary here.
    scene.datarefs = &store;
    return scene;
}

DatarefMap cockpit_shot_datarefs(const CockpitShot& shot) {
    // The external preset takes no engine speed, so shot.engine_rpm has no effect on it; false
    // means the view is from inside.
    if (shot.preset == CockpitPreset::External) return showcase_panel_datarefs_external(shot.flight, false);
    return showcase_panel_datarefs_basic(shot.flight, shot.engine_rpm);
}

CockpitGifFrame bell_cockpit_frame(int, float f, const Vec3& pilot_eye_offset) {
    CockpitGifFrame frame = bell_frame(kBellCockpitFlight, f);
    // Uses the seat view of the first tour still, so reordering kCockpitTourStills changes this
    // GIF too.
    place_in_cockpit(frame, pilot_eye_offset,
                     {kCockpitTourStills[0].eye_offset, kCockpitTourStills[0].look_offset});
    return frame;
}

float bell_orbit_angle(int i) {
    // Counts the steps between the first outside frame and the last frame, so the angle runs from
    // exactly −0.55 to +0.55 rad. At least one frame must follow the first outside one, or this
    // divides by zero.
    const float steps = static_cast<float>(kGifFrames - 1 - kBellFirstOutsideFrame);
    return static_cast<float>(i - kBellFirstOutsideFrame) / steps * (2.0f * kOrbitHalfArcRad) - kOrbitHalfArcRad;
}

CockpitGifFrame bell_inside_out_frame(int i, float f, const Vec3& pilot_eye_offset) {
    CockpitGifFrame frame = bell_frame(kBellInsideOutFlight, f);
    if (i < kBellFirstOutsideFrame) {
        place_in_cockpit(frame, pilot_eye_offset, {{-0.06f, -0.02f, 0.08f}, {-0.14f, -0.24f, -1.1f}});
        return frame;
    }
    const float a = bell_orbit_angle(i);
    frame.outside = true;
    // The offset is turned with the aircraft, so the camera banks along with it; angle 0 is
    // straight behind the tail, as the nose points to −Z. The look point below is raised along
    // world up instead.
    frame.eye = frame.position +
                rotate(frame.rotation, Vec3{kOrbitRadiusM * std::sin(a), kOrbitHeightM, kOrbitRadiusM * std::cos(a)});
    frame.target = frame.position + Vec3{0.0f, kOrbitLookHeightM, 0.0f};
    return frame;
}

DatarefMap bell_cockpit_datarefs(const CockpitGifFrame& frame) {
    return showcase_panel_datarefs_basic(frame.flight, kBellEngineRpm);
}

DatarefMap bell_inside_out_datarefs(const CockpitGifFrame& frame) {
    return showcase_panel_datarefs_external(frame.flight, frame.outside);
}

Scene cockpit_gif_scene(const CockpitGifFrame& frame, const DatarefMap& panel) {
    Scene scene = showcase_scene({frame.eye, frame.target}, frame.position, frame.rotation, kShowcaseHour);
    scene.datarefs = &panel;
    return scene;
}

Result<void> cockpit_still(CaptureRun& run, const CockpitShot& shot, const Vec3& pilot_eye_offset,
                           const Vec3& position, const Quat& rotation) {
    // The panel is a local that lasts until run.still returns, which covers the pointer held by
    // the scene.
    const DatarefMap panel = cockpit_shot_datarefs(shot);
    return run.still(shot.file, seat_scene({position, rotation}, pilot_eye_offset,
                                           {shot.eye_offset, shot.look_offset}, kShowcaseHour, panel));
}

// ---------------------------------------------------------------------------
// Dialog shots
// ---------------------------------------------------------------------------

Vec3 dialog_velocity_mps(const Vec3& travel_m, std::uint32_t delay_ms) {
    // n frames have n − 1 intervals. For example, 24 frames at 100 ms last 2.3 s, so 230 m of
    // travel gives 100 m/s. Needs more than one frame and a delay above zero.
    const float seconds = static_cast<float>(kGifFrames - 1) * static_cast<float>(delay_ms) / 1000.0f;
    return (1.0f / seconds) * travel_m;
}

DatarefMap dialog_showcase_datarefs() {
    DatarefMap store = outside_view_store();
    for (const std::string_view disc : showcase_ref::kPropDisc) store.set(disc, 1.0f);
    return store;
}

Scene dialog_scene(const Vec3& position, const Quat& rotation, const DialogCamera& camera, const DatarefMap& store) {
    Scene scene =
        showcase_scene({position + camera.eye_offset, position + camera.look_offset}, position, rotation, kShowcaseHour);
    scene.datarefs = &store;
    return scene;
}

// The result is dropped on purpose: with KeepsModel the capture goes on after a miss. A successful
// load goes into the App, whose windows then show that aircraft.
void load_dialog_aircraft(CaptureRun& run, std::string_view relative_path, std::span<const std::string> outputs) {
    (void)load_aircraft_for(run, relative_path, outputs, {.on_miss = AircraftMiss::KeepsModel, .into_app = true});
}

}  // namespace corvane
