#include "corvane/app/camera.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/app/app.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/aircraft_model.hpp"

namespace corvane {

namespace {

// Start point distance along the first runway.
constexpr float kStartAlongRunwayM = 35.0f;

// Chase view: behind and above the aircraft (the trainer's distances; a
// larger aircraft scales them, chase_view_scale).
constexpr float kChaseBackM = 14.0f;
constexpr float kChaseUpM = 4.2f;
constexpr float kChaseLookUpM = 0.6f;
// Below this squared horizontal length the nose counts as straight up or down.
constexpr float kChaseMinHorizontalSq = 0.01f;

// Cockpit view: the look-at point ahead of the eye.
constexpr float kCockpitLookAheadM = 20.0f;

// Orbit view.
constexpr float kOrbitRadiusM = 16.0f;
constexpr float kOrbitUpM = 4.5f;

// Tower view: offset from the first runway's centre and height above terrain.
constexpr float kTowerOffsetXM = 260.0f;
constexpr float kTowerOffsetZM = -80.0f;
constexpr float kTowerHeightM = 42.0f;

constexpr std::string_view kCanopyRatioDataref = "sim/flightmodel2/misc/canopy_open_ratio[0]";
constexpr std::string_view kCanopySwitchDataref = "sim/cockpit2/switches/canopy_open";

Vec3 to_vec3(const std::array<float, 3>& a) { return Vec3{a[0], a[1], a[2]}; }

// The distance of the chase eye from the centre of gravity, at the trainer's scale.
const float kChaseOffsetM = std::hypot(kChaseBackM, kChaseUpM);

// Extents past this are taken as this: no aircraft is larger, and a broken
// model must not send the camera off into the distance.
constexpr float kMaxAircraftExtentM = 500.0f;

CameraPose chase_pose(const Vec3& p, const Quat& q, float scale) {
    const float back_m = scale * kChaseBackM;
    const float up_m = scale * kChaseUpM;
    const Vec3 forward = rotate(q, Vec3{0.0f, 0.0f, -1.0f});
    const Vec3 horizontal = normalize_or_zero(Vec3{forward.x, 0.0f, forward.z});
    Vec3 eye;
    if (dot(horizontal, horizontal) > kChaseMinHorizontalSq) {
        eye = Vec3{p.x - back_m * horizontal.x, p.y + up_m, p.z - back_m * horizontal.z};
    } else {
        // Nose straight up or down: behind along the aircraft's own tail axis.
        const Vec3 back = rotate(q, Vec3{0.0f, 0.0f, 1.0f});
        eye = p + back * back_m + Vec3{0.0f, up_m, 0.0f};
    }
    return {eye, Vec3{p.x, p.y + scale * kChaseLookUpM, p.z}};
}

// The head turns in the aircraft's frame, so the view takes the whole
// attitude: its up is the aircraft's (and the head's) up.
CameraPose cockpit_pose(const App& app, const Vec3& p, const Quat& q) {
    const Vec3 offset = to_vec3(app.aircraft.pilot_eye) - to_vec3(app.aircraft.cg) + app.head_offset;
    const Vec3 eye = p + rotate(q, offset);
    const Quat head =
        quat_about_y(app.head_yaw * kRadiansPerDegree) * quat_about_x(app.head_pitch * kRadiansPerDegree);
    const Quat view = q * head;
    return {eye, eye + rotate(view, Vec3{0.0f, 0.0f, -kCockpitLookAheadM}),
            normalize_or_zero(rotate(view, Vec3{0.0f, 1.0f, 0.0f}))};
}

CameraPose orbit_pose(float angle_rad, const Vec3& p, float scale) {
    const float radius_m = scale * kOrbitRadiusM;
    return {Vec3{p.x + radius_m * std::sin(angle_rad), p.y + scale * kOrbitUpM, p.z + radius_m * std::cos(angle_rad)},
            p};
}

CameraPose tower_pose(const SceneWorld& scene, const Vec3& p) {
    float tx = kTowerOffsetXM;
    float tz = kTowerOffsetZM;
    if (!scene.runways.empty()) {
        const Vec3& c = scene.runways.front().center;
        tx += c.x;
        tz += c.z;
    }
    return {Vec3{tx, scene.terrain_height(tx, tz) + kTowerHeightM, tz}, p};
}

}  // namespace

StartPoint runway_start_point(std::span<const SceneRunway> runways) {
    if (runways.empty()) return {};
    const SceneRunway& r = runways.front();
    const Vec3 d = normalize_or_zero(r.end_2 - r.end_1);
    return StartPoint{r.end_1.x + kStartAlongRunwayM * d.x, 0.0f, r.end_1.z + kStartAlongRunwayM * d.z,
                      r.heading_rad};
}

float chase_view_scale(float aircraft_extent_m) {
    // A NaN extent counts as none.
    const float extent_m = std::clamp(std::isfinite(aircraft_extent_m) ? aircraft_extent_m : 0.0f, 0.0f,
                                      kMaxAircraftExtentM);
    return std::max(1.0f, (extent_m + kCameraClearanceM) / kChaseOffsetM);
}

float load_aircraft_extent_m(const AcfAircraft& aircraft, const std::filesystem::path& aircraft_dir) {
    return aircraft_extent_m(aircraft, plan_aircraft(aircraft, aircraft_dir, std::nullopt));
}

CameraPose camera_pose(const App& app) {
    const Vec3& p = app.flight_model.position;
    const Quat& q = app.flight_model.orientation;
    switch (app.view_mode) {
    case ViewMode::Chase: return chase_pose(p, q, chase_view_scale(app.aircraft_extent_m));
    case ViewMode::Cockpit: return cockpit_pose(app, p, q);
    case ViewMode::Orbit: return orbit_pose(app.orbit_angle, p, chase_view_scale(app.aircraft_extent_m));
    case ViewMode::Tower: return tower_pose(app.scene, p);
    }
    return chase_pose(p, q, chase_view_scale(app.aircraft_extent_m));
}

void set_dataref(App& app, std::string_view name, float value) {
    app.datarefs.set(name, value);
    app.controls.apply_dataref(name, value);
    // A value that is not a number would leave the canopy nowhere: it is
    // stored as written but the ratio keeps its last value.
    if ((name == kCanopyRatioDataref || name == kCanopySwitchDataref) && std::isfinite(value))
        app.canopy_ratio = std::clamp(value, 0.0f, 1.0f);
}

bool mouse_look(App& app, float dx_px, float dy_px) {
    if (!app.right_button_held || app.view_mode != ViewMode::Cockpit) return false;
    app.head_yaw = std::clamp(app.head_yaw + kMouseLookYawPerPixel * dx_px, -kHeadYawLimitDeg, kHeadYawLimitDeg);
    app.head_pitch = std::clamp(app.head_pitch + kMouseLookPitchPerPixel * dy_px, kHeadPitchMinDeg, kHeadPitchMaxDeg);
    return true;
}

void ease_head_look(App& app, float dt_s) {
    const float k = std::min(kHeadEaseRate * dt_s, 1.0f);
    if (app.right_button_held) {
        app.head_target_yaw = app.head_yaw;
        app.head_target_pitch = app.head_pitch;
    } else {
        app.head_yaw += k * (app.head_target_yaw - app.head_yaw);
        app.head_pitch += k * (app.head_target_pitch - app.head_pitch);
    }
    app.head_offset += (app.head_target_offset - app.head_offset) * k;
}

void advance_orbit(App& app, float dt_s) {
    if (app.view_mode == ViewMode::Orbit) app.orbit_angle += kOrbitRateRadPerS * dt_s;
}

}  // namespace corvane
