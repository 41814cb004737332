// The frame camera and lighting as a pure function, and the matrix helpers.
#include <cmath>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/render/camera.hpp"

namespace corvane {
namespace {

constexpr float kCameraTol = 1e-5f;

CameraInputs looking_north(float hour) {
    CameraInputs in;
    in.eye = {0.0f, 0.0f, 0.0f};
    in.target = {0.0f, 0.0f, -1.0f};
    in.aircraft_position = {0.0f, 0.0f, -100.0f};
    in.hour = hour;
    in.surface_width = 160;
    in.surface_height = 90;
    return in;
}

Vec3 normalized(float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    return {x / len, y / len, z / len};
}

void expect_vec4(const Vec4& got, const Vec4& want, float tol = kCameraTol) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

// Clip-space position of a world point divided by w.
Vec3 project(const Mat4& m, const Vec3& p) {
    const Vec4 c = mat4_transform(m, {p.x, p.y, p.z, 1.0f});
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

// Half size of an orthographic cascade: its first row scales by 1 / h.
float half_size(const Mat4& m) { return 1.0f / std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]); }

bool all_finite(const Mat4& m) {
    for (float v : m)
        if (!std::isfinite(v)) return false;
    return true;
}

TEST(CameraUniform, SunColourHazeDaylightAndNightByHour) {
    struct Row {
        float hour;
        Vec3 sun_dir;
        Vec4 sun_color;  // w: daylight
        Vec3 fog;
        Vec4 clear;
        float night;
    };
    const float dusk = 0.475f;  // twilight at sunrise and sunset
    const Row rows[] = {
        {12.0f, normalized(0.0f, 1.0f, 0.42f), {0.98f, 0.95f, 0.88f, 1.0f}, {0.58f, 0.75f, 0.94f},
         {0.44f, 0.67f, 0.90f, 1.0f}, 1.15f - 1.0f},
        {6.0f, normalized(0.85f, 0.06f, 0.42f), {0.95f * dusk, 0.48f * dusk, 0.18f, 0.2f},
         {0.06f + 0.35f * dusk, 0.08f + 0.18f * dusk, 0.16f - 0.05f * dusk},
         {0.06f + 0.35f * dusk, 0.08f + 0.18f * dusk, 0.16f - 0.05f * dusk, 1.0f}, 0.95f},
        // Night: the sun angle stops 0.2 rad below either horizon and its
        // height at the 0.06 floor.
        {0.0f, normalized(0.85f * std::cos(-0.2f), 0.06f, 0.42f), {0.15f, 0.12f, 0.18f, 0.2f},
         {0.06f, 0.08f, 0.16f}, {0.06f, 0.08f, 0.16f, 1.0f}, 0.95f},
        {24.0f, normalized(-0.85f * std::cos(0.2f), 0.06f, 0.42f), {0.15f, 0.12f, 0.18f, 0.2f},
         {0.06f, 0.08f, 0.16f}, {0.06f, 0.08f, 0.16f, 1.0f}, 0.95f},
    };
    const DatarefMap none;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hour);
        CameraInputs in = looking_north(row.hour);
        in.time_s = 3.5f;
        const CameraFrame f = camera_uniform(in, none);
        expect_vec4(f.uniform.sun_dir, {row.sun_dir.x, row.sun_dir.y, row.sun_dir.z, 3.5f});
        expect_vec4(f.uniform.sun_color, row.sun_color);
        expect_vec4(f.uniform.fog_color, {row.fog.x, row.fog.y, row.fog.z, 1.3f / 20000.0f});
        expect_vec4(f.clear_color, row.clear);
        EXPECT_NEAR(f.night, row.night, kCameraTol);
    }
    // At noon N stays just below 0.15, as single-precision arithmetic gives it.
    EXPECT_EQ(camera_uniform(looking_north(12.0f), none).night, 1.15f - 1.0f);
    EXPECT_LT(camera_uniform(looking_north(12.0f), none).night, 0.15f);
}

TEST(CameraUniform, FieldOfViewAspectAndHazeDensityAreClamped) {
    struct Row {
        float fov_deg;
        std::uint32_t width, height;
        float visibility_m;
        float used_fov_deg;
        float aspect;
        float density;
    };
    const Row rows[] = {
        {10.0f, 160, 90, 100.0f, 28.0f, 160.0f / 90.0f, 1.3f / 400.0f},
        {120.0f, 160, 90, 1e5f, 95.0f, 160.0f / 90.0f, 1.3f / 45000.0f},
        {58.0f, 160, 0, 20000.0f, 58.0f, 160.0f, 1.3f / 20000.0f},  // zero height counts as 1
    };
    const DatarefMap none;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fov_deg);
        CameraInputs in = looking_north(12.0f);
        in.fov_deg = row.fov_deg;
        in.surface_width = row.width;
        in.surface_height = row.height;
        in.visibility_m = row.visibility_m;
        const CameraFrame f = camera_uniform(in, none);
        // Looking from the origin along −z the view is the identity, so
        // view_proj is the projection itself.
        const float focal = 1.0f / std::tan(row.used_fov_deg * 3.14159265f / 360.0f);
        EXPECT_NEAR(f.uniform.view_proj[5], focal, 1e-4f);
        EXPECT_NEAR(f.uniform.view_proj[0], focal / row.aspect, 1e-4f);
        EXPECT_NEAR(f.uniform.view_proj[11], -1.0f, kCameraTol);
        EXPECT_NEAR(f.uniform.fog_color[3], row.density, 1e-9f);
        // Reversed depth: near plane at depth 1, far plane at depth 0.
        EXPECT_NEAR(project(f.uniform.view_proj, {0.0f, 0.0f, -0.25f}).z, kSceneDepthNear, 1e-4f);
        EXPECT_NEAR(project(f.uniform.view_proj, {0.0f, 0.0f, -45000.0f}).z, kSceneDepthFar, 1e-4f);
        // Surfaces 2 cm apart (paint on a runway) keep apart, nearer greater,
        // from close by to far out; the ordinary direction merged them from a
        // few hundred metres.
        for (const float d : {1.0f, 300.0f, 1500.0f, 8000.0f, 30000.0f}) {
            EXPECT_GT(project(f.uniform.view_proj, {0.0f, 0.0f, -d}).z,
                      project(f.uniform.view_proj, {0.0f, 0.0f, -d - 0.02f}).z)
                << d << " m";
        }
    }
}

TEST(CameraUniform, CascadesFloodLightAndNavSpanFollowTheEyeDistance) {
    struct Row {
        float distance_m;
        bool centre_on_eye;
        float near_half;
        float centre_y;  // when centred on the aircraft
        bool flood;
        float nav_half_span;
    };
    const Row rows[] = {
        {21.9f, true, 5.5f, 0.0f, true, 5.5f},
        {22.0f, false, 48.0f, 500.0f, false, 15.0f},
        {65.0f, false, 220.0f, 200.0f, false, 15.0f},
    };
    const DatarefMap none;
    const Vec3 aircraft{30.0f, 500.0f, -40.0f};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance_m);
        CameraInputs in = looking_north(12.0f);
        in.aircraft_position = aircraft;
        in.eye = aircraft + Vec3{0.0f, 0.0f, row.distance_m};
        in.target = aircraft;
        const CameraFrame f = camera_uniform(in, none);
        const CameraUniform& u = f.uniform;
        EXPECT_NEAR(f.aircraft_distance_m, row.distance_m, 1e-4f);

        const Vec3 centre = row.centre_on_eye ? in.eye : Vec3{aircraft.x, row.centre_y, aircraft.z};
        // The origin sits on the texel nearest the centre: within half a
        // texel (1 / size in clip units).
        const float near_half_texel = 1.0f / static_cast<float>(kShadowMapSize) + 1e-5f;
        const Vec3 c = project(u.light_view_proj, centre);
        EXPECT_NEAR(c.x, 0.0f, near_half_texel);
        EXPECT_NEAR(c.y, 0.0f, near_half_texel);
        EXPECT_NEAR(half_size(u.light_view_proj), row.near_half, 1e-3f);
        // The far cascade always sits on the aircraft, at most 200 m up.
        const float far_half_texel = 1.0f / static_cast<float>(kShadowFarMapSize) + 1e-5f;
        const Vec3 fc = project(u.light_view_proj_far, {aircraft.x, 200.0f, aircraft.z});
        EXPECT_NEAR(fc.x, 0.0f, far_half_texel);
        EXPECT_NEAR(fc.y, 0.0f, far_half_texel);
        EXPECT_NEAR(half_size(u.light_view_proj_far), 320.0f, 1e-2f);

        // Flood light: (0.55 N + 0.1) × panel brightness (missing: at least 0.35).
        const float flood = row.flood ? (0.55f * f.night + 0.1f) * 0.35f : 0.0f;
        expect_vec4(u.point_lights_col[0], {1.0f, 0.68f, 0.36f, flood});
        expect_vec4(u.point_lights_pos[0], {in.eye.x, in.eye.y + 0.25f, in.eye.z, 2.8f}, 1e-4f);
        EXPECT_NEAR(u.point_lights_pos[1][0], aircraft.x - row.nav_half_span, 1e-4f);
        EXPECT_NEAR(u.point_lights_pos[2][0], aircraft.x + row.nav_half_span, 1e-4f);
    }
}

// A parked aircraft creeps by fractions of a millimetre a frame; its
// cascades keep one matrix until their origin crosses a texel, and the
// texels of the world under them stay where they were (the cached depth
// still fits).
TEST(CameraUniform, CascadesMoveInWholeTexels) {
    const struct {
        const char* what;
        float distance_m;  // eye behind the aircraft
        bool far_cascade;
        float texel_m;
    } rows[] = {
        {"cockpit, near", 0.5f, false, 11.0f / 4096.0f},
        {"chase, near", 30.0f, false, 96.0f / 4096.0f},
        {"far view, near", 120.0f, false, 440.0f / 4096.0f},
        {"far cascade", 30.0f, true, 640.0f / 2048.0f},
    };
    const Vec3 start{123.4f, 2.1f, -234.5f};
    const Vec3 step{0.0007f, 0.0001f, -0.0004f};  // under a millimetre a frame
    constexpr int kFrames = 400;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto light_at = [&](int frame) {
            CameraInputs in = looking_north(12.0f);
            in.aircraft_position = start + step * static_cast<float>(frame);
            in.eye = in.aircraft_position + Vec3{0.0f, 0.0f, row.distance_m};
            in.target = in.aircraft_position;
            const CameraUniform u = camera_uniform(in, DatarefMap{}).uniform;
            return row.far_cascade ? u.light_view_proj_far : u.light_view_proj;
        };
        const Mat4 first = light_at(0);
        const Vec3 ground{130.0f, 0.0f, -240.0f};
        const Vec3 p0 = project(first, ground);
        int changes = 0;
        Mat4 last = first;
        for (int f = 1; f <= kFrames; ++f) {
            const Mat4 m = light_at(f);
            if (m == last) continue;
            ++changes;
            last = m;
            // A still point moves by whole texels in the map (a texel is
            // 2 / size in clip units).
            const float size = row.far_cascade ? 2048.0f : 4096.0f;
            const Vec3 p = project(m, ground);
            for (const float d : {p.x - p0.x, p.y - p0.y}) {
                const float texels = d * size / 2.0f;
                EXPECT_NEAR(texels, std::round(texels), 0.05f) << "frame " << f;
            }
        }
        // 400 frames carry the origin about 32 cm: one new matrix per texel
        // crossed on each of the light's three axes, not one a frame.
        const float moved_m = length(step) * kFrames;
        EXPECT_LE(changes, 3 * static_cast<int>(std::ceil(moved_m / row.texel_m)) + 3);
        if (moved_m < row.texel_m) {
            EXPECT_LE(changes, 3);
        }
        if (moved_m > 2.0f * row.texel_m) {
            EXPECT_GT(changes, 0);  // it still follows
        }
    }
}

TEST(CameraUniform, SwitchDatarefsLandingLightAndContactShadow) {
    DatarefMap switches;
    switches.set("sim/cockpit2/switches/panel_brightness_ratio", 0.8f);  // read through the "[0]" name
    switches.set(kNavLightsDataref, 1.0f);
    switches.set(kBeaconDataref, 1.0f);
    const DatarefMap none;

    CameraInputs noon = looking_north(12.0f);
    noon.eye = noon.aircraft_position + Vec3{0.0f, 0.0f, 10.0f};
    const CameraFrame off = camera_uniform(noon, none);
    const CameraFrame on = camera_uniform(noon, switches);
    const float n = on.night;
    // By day the navigation lights and beacon need their switches.
    EXPECT_EQ(off.uniform.point_lights_col[1][3], 0.0f);
    EXPECT_EQ(off.uniform.point_lights_col[3][3], 0.0f);
    EXPECT_NEAR(on.uniform.point_lights_col[0][3], (0.55f * n + 0.1f) * 0.8f, kCameraTol);
    EXPECT_NEAR(on.uniform.point_lights_col[1][3], 1.45f * n + 0.25f, kCameraTol);
    EXPECT_NEAR(on.uniform.point_lights_col[2][3], 1.45f * n + 0.25f, kCameraTol);
    // Beacon at time 0: (0.5⁴ × 0.75 + 0.25) × (1.65 N + 0.35).
    EXPECT_NEAR(on.uniform.point_lights_col[3][3], (0.0625f * 0.75f + 0.25f) * (1.65f * n + 0.35f), kCameraTol);

    struct Row {
        float hour;
        bool landing_light_on;
        float intensity;
    };
    const Row rows[] = {{12.0f, false, 0.0f}, {0.0f, false, 0.0f}, {12.0f, true, 0.15f}, {0.0f, true, 0.95f}};
    for (const Row& row : rows) {
        CameraInputs in = looking_north(row.hour);
        in.landing_light_on = row.landing_light_on;
        EXPECT_NEAR(camera_uniform(in, none).uniform.landing_light_pos[3], row.intensity, kCameraTol)
            << row.hour << " " << row.landing_light_on;
    }

    // Lights ride on the aircraft: yawed 90° to the left its nose points west.
    CameraInputs yawed = looking_north(12.0f);
    yawed.aircraft_rotation = {0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    const CameraUniform& y = camera_uniform(yawed, none).uniform;
    const Vec3& p = yawed.aircraft_position;
    expect_vec4(y.landing_light_pos, {p.x - 3.5f, p.y - 0.4f, p.z, 0.15f}, 1e-4f);
    expect_vec4(y.landing_light_dir, {normalized(-1.0f, -0.18f, 0.0f).x, normalized(-1.0f, -0.18f, 0.0f).y, 0.0f,
                                      0.9f},
                1e-4f);

    // Contact shadow: 5.5 m, 16.5 m for an aircraft of more than 14 parts.
    for (const auto& [parts, radius] : {std::pair<std::size_t, float>{0, 5.5f}, {14, 5.5f}, {15, 16.5f}}) {
        CameraInputs in = looking_north(12.0f);
        in.aircraft_part_count = parts;
        expect_vec4(camera_uniform(in, none).uniform.aircraft_shadow_info, {p.x, p.y, p.z, radius});
    }
    // Shadow switch and weather pass through.
    CameraInputs plain = looking_north(12.0f);
    plain.shadows_enabled = false;
    plain.weather_fx = {0.7f, 1.0f, 0.5f, 0.25f};
    const CameraUniform& w = camera_uniform(plain, none).uniform;
    EXPECT_EQ(w.camera_pos[3], 0.0f);
    expect_vec4(w.weather_fx, {0.7f, 1.0f, 0.5f, 0.25f});
}

TEST(CameraUniform, InverseUndoesTheViewProjection) {
    CameraInputs in = looking_north(15.0f);
    in.eye = {12.0f, 3.5f, 40.0f};
    in.target = {-3.0f, 0.2f, -7.5f};
    const CameraUniform u = camera_uniform(in, DatarefMap{}).uniform;
    EXPECT_EQ(u.inv_view_proj, invert_mat4(u.view_proj));
    const Mat4 product = mat4_mul(u.inv_view_proj, u.view_proj);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], kIdentityMat4[i], 1e-4f) << "element " << i;

    // A placement matrix (turn, scale, shift) inverts as exactly.
    const float c = std::cos(0.7f), sn = std::sin(0.7f);
    const Mat4 placement = {2.0f * c, 0.0f, -2.0f * sn, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f,
                            2.0f * sn, 0.0f, 2.0f * c, 0.0f, 30.0f, -4.0f, 12.0f, 1.0f};
    const Mat4 back = mat4_mul(placement, invert_mat4(placement));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i], kIdentityMat4[i], 1e-5f) << "element " << i;
}

TEST(LookAtGuarded, VerticalAndDegenerateViewsStayFinite) {
    ViewMemory memory;
    // Straight down: north (−z) at the top, east (+x) on the right.
    const Mat4 down = look_at_guarded({0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, memory);
    EXPECT_TRUE(all_finite(down));
    EXPECT_GT(mat4_transform(down, {0.0f, 0.0f, -10.0f, 1.0f})[1], 0.0f);  // north is up
    EXPECT_GT(mat4_transform(down, {10.0f, 0.0f, 0.0f, 1.0f})[0], 0.0f);   // east is right
    // Within 1e-6 of vertical counts as vertical; further off it does not.
    memory = {};
    EXPECT_TRUE(all_finite(look_at_guarded({0.0f, 0.0f, 0.0f}, {1e-7f, 1.0f, 0.0f}, memory)));
    EXPECT_TRUE(all_finite(look_at_guarded({0.0f, 0.0f, 0.0f}, {1e-5f, -1.0f, 0.0f}, memory)));

    // Eye at the target before any good view: looking towards −z from the eye.
    memory = {};
    const Mat4 first = look_at_guarded({5.0f, 5.0f, 5.0f}, {5.0f, 5.0f, 5.0f}, memory);
    EXPECT_TRUE(all_finite(first));
    const Vec4 ahead = mat4_transform(first, {5.0f, 5.0f, -5.0f, 1.0f});
    EXPECT_NEAR(ahead[0], 0.0f, kCameraTol);
    EXPECT_NEAR(ahead[1], 0.0f, kCameraTol);
    EXPECT_NEAR(ahead[2], -10.0f, kCameraTol);  // 10 m in front (view space looks down −z)

    // After a good view towards +x, degenerate and non-finite targets keep it.
    look_at_guarded({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}, memory);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    for (const Vec3& target : {Vec3{3.0f, 1.0f, 0.0f}, Vec3{nan, 0.0f, 0.0f}, Vec3{inf, 1.0f, inf}}) {
        const Vec3 eye = target.x == 3.0f ? target : Vec3{3.0f, 1.0f, 0.0f};
        const Mat4 kept = look_at_guarded(eye, target, memory);
        ASSERT_TRUE(all_finite(kept));
        const Vec4 front = mat4_transform(kept, {13.0f, 1.0f, 0.0f, 1.0f});
        EXPECT_NEAR(front[0], 0.0f, kCameraTol);
        EXPECT_NEAR(front[2], -10.0f, kCameraTol);
    }
    // A non-finite eye keeps the last good eye as well.
    EXPECT_TRUE(all_finite(look_at_guarded({nan, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, memory)));

    // The frame camera goes through the guard: its matrices stay finite and
    // it reports the view it used.
    CameraInputs in = looking_north(12.0f);
    in.eye = {0.0f, 300.0f, 0.0f};
    in.target = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(all_finite(camera_uniform(in, DatarefMap{}).uniform.inv_view_proj));
    in.target = in.eye;
    in.view.forward = {1.0f, 0.0f, 0.0f};
    const CameraFrame same = camera_uniform(in, DatarefMap{});
    EXPECT_TRUE(all_finite(same.uniform.view_proj));
    EXPECT_TRUE(all_finite(same.uniform.inv_view_proj));
    EXPECT_EQ(same.view.forward, (Vec3{1.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace corvane
