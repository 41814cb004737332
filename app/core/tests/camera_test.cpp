// Camera views, the runway start point, the manipulator dataref write and
// the head look, on a bare App (nothing loaded).
#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"

namespace corvane {
namespace {

constexpr float kEps = 1e-4f;

void expect_near(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

// Rotation by `deg` about the unit axis (x, y, z).
Quat about(float x, float y, float z, float deg) {
    const float h = deg * std::numbers::pi_v<float> / 360.0f;
    return Quat{x * std::sin(h), y * std::sin(h), z * std::sin(h), std::cos(h)};
}

SceneRunway runway(Vec3 end_1, Vec3 end_2, float heading_rad) {
    SceneRunway r;
    r.end_1 = end_1;
    r.end_2 = end_2;
    r.center = (end_1 + end_2) * 0.5f;
    r.heading_rad = heading_rad;
    return r;
}

TEST(Camera, ViewPoses) {
    App app;
    const Vec3 p{10.0f, 100.0f, -20.0f};
    app.flight_model.position = p;
    const Vec3 eye_offset{app.aircraft.pilot_eye[0] - app.aircraft.cg[0], app.aircraft.pilot_eye[1] - app.aircraft.cg[1],
                          app.aircraft.pilot_eye[2] - app.aircraft.cg[2]};
    struct Case {
        const char* what;
        ViewMode mode;
        Quat q;
        float yaw_deg, pitch_deg;
        Vec3 eye, look_at;
    };
    const float a = 0.4f;  // orbit angle at start
    const Case cases[] = {
        // Chase: 14 m behind the nose's horizontal direction, 4.2 m up.
        {"chase north", ViewMode::Chase, Quat{}, 0, 0, {10.0f, 104.2f, -6.0f}, {10.0f, 100.6f, -20.0f}},
        {"chase east", ViewMode::Chase, about(0, 1, 0, -90), 0, 0, {-4.0f, 104.2f, -20.0f}, {10.0f, 100.6f, -20.0f}},
        // Nose straight down: along the aircraft's +z (now straight up) instead.
        {"chase nose down", ViewMode::Chase, about(1, 0, 0, -90), 0, 0, {10.0f, 118.2f, -20.0f},
         {10.0f, 100.6f, -20.0f}},
        // Cockpit: the pilot eye relative to the CG, 20 m along the nose.
        {"cockpit level", ViewMode::Cockpit, Quat{}, 0, 0, p + eye_offset, p + eye_offset + Vec3{0, 0, -20}},
        {"cockpit east", ViewMode::Cockpit, about(0, 1, 0, -90), 0, 0, p + rotate(about(0, 1, 0, -90), eye_offset),
         p + rotate(about(0, 1, 0, -90), eye_offset) + Vec3{20, 0, 0}},
        {"cockpit head left", ViewMode::Cockpit, Quat{}, 90, 0, p + eye_offset, p + eye_offset + Vec3{-20, 0, 0}},
        {"cockpit head up", ViewMode::Cockpit, Quat{}, 0, 30, p + eye_offset,
         p + eye_offset + Vec3{0, 10.0f, -20.0f * std::cos(std::numbers::pi_v<float> / 6.0f)}},
        // Pitch is applied in the turned head: up and to the left, not only left.
        {"cockpit head left and up", ViewMode::Cockpit, Quat{}, 90, 30, p + eye_offset,
         p + eye_offset + Vec3{-20.0f * std::cos(std::numbers::pi_v<float> / 6.0f), 10.0f, 0.0f}},
        {"orbit", ViewMode::Orbit, Quat{}, 0, 0, {10.0f + 16.0f * std::sin(a), 104.5f, -20.0f + 16.0f * std::cos(a)}, p},
        // Tower without runways and without terrain.
        {"tower", ViewMode::Tower, Quat{}, 0, 0, {260.0f, 42.0f, -80.0f}, p},
    };
    for (const Case& c : cases) {
        app.view_mode = c.mode;
        app.flight_model.orientation = c.q;
        app.head_yaw = c.yaw_deg;
        app.head_pitch = c.pitch_deg;
        const CameraPose pose = camera_pose(app);
        expect_near(pose.eye, c.eye, c.what);
        expect_near(pose.look_at, c.look_at, c.what);
    }

    // The tower stands off the first runway's centre.
    app.view_mode = ViewMode::Tower;
    app.scene.runways = {runway({0, 0, 0}, {200, 0, -1000}, 0.2f), runway({900, 0, 0}, {900, 0, -50}, 0.0f)};
    expect_near(camera_pose(app).eye, {360.0f, 42.0f, -580.0f}, "tower with runway");
}

TEST(Camera, RunwayStartPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<SceneRunway> runways;
        StartPoint want;
    };
    const Case cases[] = {
        {"no runway", {}, {0, 0, 0, 0}},
        {"north", {runway({5, 2, 7}, {5, 2, -993}, 0.0f)}, {5, 0, -28, 0.0f}},
        // 3-D direction: the climb takes a share of the 35 m.
        {"sloped", {runway({0, 0, 0}, {30, 40, 0}, 1.5707964f)}, {21, 0, 0, 1.5707964f}},
        {"shorter than 35 m", {runway({0, 0, 0}, {0, 0, -20}, 0.0f)}, {0, 0, -35, 0.0f}},
        {"coincident ends", {runway({5, 3, 7}, {5, 3, 7}, 1.2f)}, {5, 0, 7, 1.2f}},
        {"far end not a number", {runway({5, 3, 7}, {nan, 0, 0}, 0.5f)}, {5, 0, 7, 0.5f}},
        {"first runway only", {runway({0, 0, 0}, {0, 0, 100}, 3.1415927f), runway({9, 9, 9}, {9, 9, 0}, 0.0f)},
         {0, 0, 35, 3.1415927f}},
    };
    for (const Case& c : cases) {
        const StartPoint s = runway_start_point(c.runways);
        EXPECT_NEAR(s.x, c.want.x, kEps) << c.what;
        EXPECT_EQ(s.y, 0.0f) << c.what;
        EXPECT_NEAR(s.z, c.want.z, kEps) << c.what;
        EXPECT_EQ(s.heading_rad, c.want.heading_rad) << c.what;
    }
}

TEST(Camera, SetDatarefAndCanopy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string_view name;
        float value;
        float want_ratio;  // canopy_ratio after the write, from 0.25
    };
    const Case cases[] = {
        {"sim/cockpit2/switches/canopy_open", 1.7f, 1.0f},
        {"sim/cockpit2/switches/canopy_open", -0.3f, 0.0f},
        {"sim/flightmodel2/misc/canopy_open_ratio[0]", 0.4f, 0.4f},
        {"sim/cockpit2/switches/canopy_open[0]", 0.7f, 0.25f},           // indexed name: not the canopy rule
        {"sim/flightmodel2/misc/canopy_open_ratio", 0.7f, 0.25f},        // without the index: neither
        {"sim/cockpit2/switches/canopy_open", nan, 0.25f},               // stored, ratio kept
        {"sim/cockpit2/controls/flap_ratio", 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        App app;
        app.canopy_ratio = 0.25f;
        set_dataref(app, c.name, c.value);
        EXPECT_TRUE(app.datarefs.contains(c.name)) << c.name;
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(app.datarefs.get(c.name)));
        else
            EXPECT_EQ(app.datarefs.get(c.name), c.value) << c.name;
        EXPECT_EQ(app.canopy_ratio, c.want_ratio) << c.name;
    }
    // The write also reaches the controls.
    App app;
    set_dataref(app, "sim/cockpit2/controls/flap_ratio", 0.5f);
    EXPECT_EQ(app.controls.flap_request, 0.5f);
}

TEST(Camera, MouseLookClamps) {
    struct Case {
        float dx, dy;
        float yaw, pitch;  // from 0, −10
    };
    const Case cases[] = {
        {10.0f, 20.0f, -1.8f, -13.0f},
        {1000.0f, 1000.0f, -135.0f, -65.0f},    // right and down to the stops
        {-1000.0f, -1000.0f, 135.0f, 55.0f},    // left and up to the stops
    };
    for (const Case& c : cases) {
        App app;
        app.view_mode = ViewMode::Cockpit;
        app.right_button_held = true;
        EXPECT_TRUE(mouse_look(app, c.dx, c.dy));
        EXPECT_NEAR(app.head_yaw, c.yaw, kEps);
        EXPECT_NEAR(app.head_pitch, c.pitch, kEps);
    }
    // Not without the right button, and not outside the cockpit view.
    App app;
    app.view_mode = ViewMode::Cockpit;
    EXPECT_FALSE(mouse_look(app, 100.0f, 100.0f));
    app.right_button_held = true;
    app.view_mode = ViewMode::Chase;
    EXPECT_FALSE(mouse_look(app, 100.0f, 100.0f));
    EXPECT_EQ(app.head_yaw, 0.0f);
    EXPECT_EQ(app.head_pitch, -10.0f);
}

TEST(Camera, HeadEasingAndOrbit) {
    App app;
    app.head_target_yaw = 40.0f;
    app.head_target_pitch = 10.0f;
    app.head_target_offset = Vec3{0.1f, 0.2f, -0.4f};
    ease_head_look(app, 0.05f);  // half way
    EXPECT_NEAR(app.head_yaw, 20.0f, kEps);
    EXPECT_NEAR(app.head_pitch, 0.0f, kEps);
    expect_near(app.head_offset, {0.05f, 0.1f, -0.2f}, "half way");
    ease_head_look(app, 0.5f);  // k is capped at 1
    EXPECT_NEAR(app.head_yaw, 40.0f, kEps);
    expect_near(app.head_offset, app.head_target_offset, "arrived");

    // While the right button is held the targets follow the head; the offset still eases.
    app.right_button_held = true;
    app.head_yaw = -30.0f;
    app.head_target_offset = Vec3{};
    ease_head_look(app, 0.05f);
    EXPECT_EQ(app.head_target_yaw, -30.0f);
    EXPECT_EQ(app.head_target_pitch, 10.0f);
    EXPECT_EQ(app.head_yaw, -30.0f);
    expect_near(app.head_offset, {0.05f, 0.1f, -0.2f}, "held");

    // The orbit camera turns only in the orbit view.
    advance_orbit(app, 1.0f);
    EXPECT_EQ(app.orbit_angle, 0.4f);
    app.view_mode = ViewMode::Orbit;
    advance_orbit(app, 2.0f);
    EXPECT_NEAR(app.orbit_angle, 1.1f, kEps);
}

}  // namespace
}  // namespace corvane
