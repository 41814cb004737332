#include "corvane/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

constexpr float kPi = 3.14159265f;

// Camera projection.
constexpr float kMinFovDeg = 28.0f;
constexpr float kMaxFovDeg = 95.0f;

// Haze density comes from the visibility within these bounds.
constexpr float kMinVisibilityM = 400.0f;
constexpr float kMaxVisibilityM = 45000.0f;

// Below this eye-to-aircraft distance the camera counts as in or at the
// cockpit: the near cascade follows the eye, the flood light is on and the
// navigation lights sit at a small span.
constexpr float kCockpitRangeM = 22.0f;
constexpr float kFarCascadeFromM = 65.0f;
// Cascades centred on the aircraft stop following it above this height.
constexpr float kCascadeCentreMaxY = 200.0f;

// A contact shadow for large aircraft (more parts than this).
constexpr std::size_t kLargeAircraftParts = 14;

struct Cascade {
    Vec3 centre;
    float half = 0.0f;       // half size of the square, m
    float light_m = 0.0f;    // distance of the light's eye from the centre
    float near_m = 0.0f;
    float far_m = 0.0f;
};

Vec4 v4(const Vec3& v, float w) { return {v.x, v.y, v.z, w}; }

// The light's view of a cascade over a `map_size` map. The view turns with
// the sun alone; the centre, taken into the light's axes, is rounded to
// whole texels (2 half / map_size; depth by the same step), so the matrix
// depends only on the sun and on which texel holds the centre: the same
// texel gives the same matrix to the bit.
Mat4 cascade_matrix(const Cascade& c, const Vec3& sun, std::uint32_t map_size) {
    ViewMemory scratch;  // the sun is never vertical
    Mat4 view = look_at_guarded(sun, Vec3{}, scratch);
    view[12] = view[13] = view[14] = 0.0f;  // the axes alone
    const Vec3 centre = mat4_transform_point(view, c.centre);
    const float texel_m = 2.0f * c.half / static_cast<float>(map_size);
    const auto snap = [texel_m](float v) { return std::round(v / texel_m) * texel_m; };
    // The light's eye `light_m` towards the sun from the snapped centre:
    // the view's +z.
    view[12] = -snap(centre.x);
    view[13] = -snap(centre.y);
    view[14] = -(snap(centre.z) + c.light_m);
    return mat4_mul(orthographic_rh_zo(c.half, c.near_m, c.far_m), view);
}

}  // namespace

Mat4 camera_view_proj(const Vec3& eye, const Vec3& target, float fov_deg, std::uint32_t width,
                      std::uint32_t height, ViewMemory& view, const Vec3& up) {
    const float fov_rad = std::clamp(fov_deg, kMinFovDeg, kMaxFovDeg) * kRadiansPerDegree;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max<std::uint32_t>(height, 1));
    // Reversed depth: the projection built with near and far swapped puts the
    // near plane at depth 1 and the far plane at 0.
    return mat4_mul(perspective_rh_zo(fov_rad, aspect, kViewFarM, kViewNearM), look_at_guarded(eye, target, view, up));
}

CameraFrame camera_uniform(const CameraInputs& in, const DatarefMap& datarefs) {
    CameraFrame out;
    CameraUniform& u = out.uniform;
    const Vec3& E = in.eye;
    const Vec3& P = in.aircraft_position;
    const Quat& q = in.aircraft_rotation;
    // Aircraft-frame point to local frame.
    const auto place = [&](const Vec3& v) { return rotate(q, v) + P; };

    // Camera.
    out.view = in.view;
    u.view_proj = camera_view_proj(E, in.target, in.fov_deg, in.surface_width, in.surface_height, out.view, in.up);
    u.inv_view_proj = invert_mat4(u.view_proj);

    // Sun: it rises in the east at 6 h and sets at 18 h.
    const float sun_angle = std::clamp((in.hour - 6.0f) / 12.0f * kPi, -0.2f, kPi + 0.2f);
    const float s = std::sin(sun_angle);
    const Vec3 sun = normalize_or_zero(Vec3{0.85f * std::cos(sun_angle), std::max(s, 0.06f), 0.42f});
    u.sun_dir = v4(sun, in.time_s);
    const float day = std::clamp(s, 0.0f, 1.0f);
    const float twilight = std::clamp(1.0f - 3.5f * std::abs(s - 0.15f), 0.0f, 1.0f);

    // Sun colour and daylight.
    const float daylight = std::clamp(0.8f * day + 0.2f, 0.2f, 1.0f);
    u.sun_color = {std::clamp(0.98f * day + 0.95f * twilight, 0.15f, 1.0f),
                   std::clamp(0.95f * day + 0.48f * twilight, 0.12f, 0.98f),
                   std::clamp(0.88f * day + 0.18f * twilight, 0.18f, 0.92f), daylight};

    // Haze.
    const float r0 = std::clamp(0.38f * day + 0.06f + 0.35f * twilight, 0.04f, 0.85f);
    const float g0 = std::clamp(0.59f * day + 0.08f + 0.18f * twilight, 0.05f, 0.78f);
    const float b0 = std::clamp(0.74f * day + 0.16f - 0.05f * twilight, 0.12f, 0.94f);
    u.fog_color = {std::min(r0 + 0.14f * day, 0.95f), std::min(g0 + 0.08f * day, 0.92f),
                   std::min(b0 + 0.04f * day, 0.96f),
                   1.3f / std::clamp(in.visibility_m, kMinVisibilityM, kMaxVisibilityM)};
    out.clear_color = {r0, g0, b0, 1.0f};

    // Night factor.
    const float night = std::clamp(1.15f - daylight, 0.0f, 1.0f);
    out.night = night;

    // Shadow cascades.
    const float d = length(E - P);
    out.aircraft_distance_m = d;
    const Vec3 capped{P.x, std::min(P.y, kCascadeCentreMaxY), P.z};
    Cascade near_cascade;
    if (d < kCockpitRangeM)
        near_cascade = {E, 5.5f, 40.0f, 1.0f, 95.0f};
    else if (d < kFarCascadeFromM)
        near_cascade = {P, 48.0f, 160.0f, 5.0f, 360.0f};
    else
        near_cascade = {capped, 220.0f, 380.0f, 10.0f, 900.0f};
    u.light_view_proj = cascade_matrix(near_cascade, sun, kShadowMapSize);
    u.light_view_proj_far = cascade_matrix({capped, 320.0f, 480.0f, 10.0f, 1100.0f}, sun, kShadowFarMapSize);

    u.camera_pos = v4(E, in.shadows_enabled ? 1.0f : 0.0f);

    // Landing light under the nose, pointing a little down.
    const float landing = in.landing_light_on ? std::clamp(1.15f - daylight, 0.15f, 1.0f) : 0.0f;
    u.landing_light_pos = v4(place({0.0f, -0.4f, -3.5f}), landing);
    u.landing_light_dir = v4(normalize_or_zero(rotate(q, {0.0f, -0.18f, -1.0f})), 0.9f);

    // Point lights: cockpit flood, red and green navigation lights, beacon.
    const float panel_brightness = datarefs.get(kPanelBrightnessDataref);
    const float nav_switch = datarefs.get(kNavLightsDataref);
    const float beacon_switch = datarefs.get(kBeaconDataref);
    const bool in_cockpit = d < kCockpitRangeM;
    const float half_span = in_cockpit ? 5.5f : 15.0f;

    const float flood = in_cockpit ? (0.55f * night + 0.1f) * std::clamp(panel_brightness, 0.35f, 1.0f) : 0.0f;
    u.point_lights_pos[0] = v4(E + Vec3{0.0f, 0.25f, 0.0f}, 2.8f);
    u.point_lights_col[0] = {1.0f, 0.68f, 0.36f, flood};

    const float nav = (night > 0.35f || nav_switch >= 0.5f) ? 1.45f * night + 0.25f : 0.0f;
    u.point_lights_pos[1] = v4(place({-half_span, 0.2f, 0.5f}), 26.0f);
    u.point_lights_col[1] = {1.0f, 0.14f, 0.1f, nav};
    u.point_lights_pos[2] = v4(place({half_span, 0.2f, 0.5f}), 26.0f);
    u.point_lights_col[2] = {0.12f, 1.0f, 0.32f, nav};

    float beacon = 0.0f;
    if (night > 0.35f || beacon_switch >= 0.5f) {
        const float pulse = 0.5f * std::sin(4.2f * in.time_s) + 0.5f;
        beacon = ((pulse * pulse) * (pulse * pulse) * 0.75f + 0.25f) * (1.65f * night + 0.35f);
    }
    u.point_lights_pos[3] = v4(place({0.0f, 2.2f, 1.5f}), 32.0f);
    u.point_lights_col[3] = {1.0f, 0.18f, 0.1f, beacon};

    // Contact shadow under the aircraft.
    u.aircraft_shadow_info = v4(P, in.aircraft_part_count > kLargeAircraftParts ? 16.5f : 5.5f);

    u.weather_fx = in.weather_fx;
    return out;
}

}  // namespace corvane
