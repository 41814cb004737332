// Camera views, the runway start point, the manipulator dataref write and
// the head look, on a bare App (nothing loaded).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/fdm/attitude.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/camera.hpp"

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

// ---------------------------------------------------------------------------
// The cockpit banks with the aircraft
// ---------------------------------------------------------------------------

constexpr std::uint32_t kFrameWidth = 1280, kFrameHeight = 800;
constexpr float kFovDeg = 58.0f;
constexpr float kDegPerRad = 180.0f / std::numbers::pi_v<float>;

// Where a world point lands in the frame, pixels from the top-left corner.
std::array<float, 2> frame_pixel(const Mat4& view_proj, const Vec3& p) {
    const Vec4 c = mat4_transform(view_proj, {p.x, p.y, p.z, 1.0f});
    return {(c[0] / c[3] + 1.0f) * 0.5f * kFrameWidth, (1.0f - c[1] / c[3]) * 0.5f * kFrameHeight};
}

// The angle of the world's horizon in the frame of `pose`, degrees, clockwise
// on the screen positive: the line through two far points on the horizon
// either side of the view's heading.
float horizon_angle_deg(const CameraPose& pose) {
    ViewMemory memory;
    const Mat4 view_proj =
        camera_view_proj(pose.eye, pose.look_at, kFovDeg, kFrameWidth, kFrameHeight, memory, pose.up);
    const Vec3 f = pose.look_at - pose.eye;
    const Vec3 ahead = normalize_or_zero(Vec3{f.x, 0.0f, f.z});
    const Vec3 right{-ahead.z, 0.0f, ahead.x};
    const auto [x1, y1] = frame_pixel(view_proj, pose.eye + 20000.0f * ahead - 3000.0f * right);
    const auto [x2, y2] = frame_pixel(view_proj, pose.eye + 20000.0f * ahead + 3000.0f * right);
    return std::atan2(y2 - y1, x2 - x1) * kDegPerRad;
}

TEST(CockpitCamera, TheHorizonBanksAgainstTheRoll) {
    struct Row {
        const char* what;
        float heading_deg, pitch_deg, roll_deg, head_yaw_deg;
    };
    const Row rows[] = {
        {"level", 0.0f, 0.0f, 0.0f, 0.0f},        {"30 degrees right", 40.0f, 0.0f, 30.0f, 0.0f},
        {"30 degrees left", 200.0f, 0.0f, -30.0f, 0.0f}, {"pitched 10 degrees", 90.0f, 10.0f, 0.0f, 0.0f},
        {"head turned 40 degrees", 300.0f, 0.0f, 0.0f, 40.0f},
    };
    App app;
    app.view_mode = ViewMode::Cockpit;
    app.flight_model.position = {50.0f, 300.0f, -80.0f};
    app.head_pitch = 0.0f;
    for (const Row& row : rows) {
        // Heading clockwise from north is a turn to the right: a negative
        // turn about +y; a right bank is a negative turn about the aft axis.
        const Quat q = quat_about_y(-row.heading_deg / kDegPerRad) * quat_about_x(row.pitch_deg / kDegPerRad) *
                       quat_about_z(-row.roll_deg / kDegPerRad);
        const AttitudeDeg attitude = attitude_deg(q);
        ASSERT_NEAR(attitude.roll_deg, row.roll_deg, 0.01f) << row.what;
        ASSERT_NEAR(attitude.pitch_deg, row.pitch_deg, 0.01f) << row.what;
        app.flight_model.orientation = q;
        app.head_yaw = row.head_yaw_deg;
        const CameraPose pose = camera_pose(app);
        EXPECT_NEAR(horizon_angle_deg(pose), -row.roll_deg, 0.5f) << row.what;
        // The up of the picture is the aircraft's own.
        const Vec3 aircraft_up = rotate(q, Vec3{0.0f, 1.0f, 0.0f});
        EXPECT_GT(dot(pose.up, aircraft_up), row.head_yaw_deg == 0.0f ? 0.9999f : 0.99f) << row.what;
    }

    // Every other view keeps the world's up, banked or not.
    app.flight_model.orientation = quat_about_z(0.5f);
    for (const ViewMode mode : {ViewMode::Chase, ViewMode::Orbit, ViewMode::Tower}) {
        app.view_mode = mode;
        EXPECT_EQ(camera_pose(app).up, (Vec3{0.0f, 1.0f, 0.0f})) << static_cast<int>(mode);
    }
}

// ---------------------------------------------------------------------------
// The chase camera stays outside the aircraft
// ---------------------------------------------------------------------------

// Every aircraft file of the demo tree, in name order.
std::vector<std::filesystem::path> demo_aircraft_files() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CORVANE_DEMO_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".acf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The distance from `p` to the box (0 inside it).
float distance_to_box(const Aabb& box, const Vec3& p) {
    const Vec3 out{std::max({box.min.x - p.x, 0.0f, p.x - box.max.x}),
                   std::max({box.min.y - p.y, 0.0f, p.y - box.max.y}),
                   std::max({box.min.z - p.z, 0.0f, p.z - box.max.z})};
    return length(out);
}

TEST(ChaseOutside, TheChaseAndOrbitEyesStandClearOfEveryDemoAircraft) {
    const std::vector<std::filesystem::path> files = demo_aircraft_files();
    ASSERT_GE(files.size(), 20u);
    const Quat attitudes[] = {Quat{}, quat_about_y(-1.2f), quat_about_x(0.3f) * quat_about_z(-0.5f),
                              quat_about_y(2.5f) * quat_about_x(-0.25f) * quat_about_z(0.8f)};
    bool saw_a_big_one = false;
    for (const std::filesystem::path& file : files) {
        auto aircraft = load_acf(file);
        ASSERT_TRUE(aircraft) << file;
        const AircraftPlan plan = plan_aircraft(*aircraft, file.parent_path(), std::nullopt);
        const Aabb box = aircraft_bounds(*aircraft, plan);
        App app;
        app.aircraft = *aircraft;
        app.aircraft_extent_m = load_aircraft_extent_m(*aircraft, file.parent_path());
        saw_a_big_one = saw_a_big_one || app.aircraft_extent_m > 30.0f;
        app.flight_model.position = {-300.0f, 120.0f, 700.0f};
        for (const Quat& q : attitudes) {
            app.flight_model.orientation = q;
            for (const ViewMode mode : {ViewMode::Chase, ViewMode::Orbit}) {
                app.view_mode = mode;
                for (const float angle : {0.0f, 1.6f, 3.3f, 4.9f}) {
                    app.orbit_angle = angle;
                    const Vec3 eye = rotate_inverse(q, camera_pose(app).eye - app.flight_model.position);
                    EXPECT_GE(distance_to_box(box, eye), 2.0f)
                        << file.filename() << " view " << static_cast<int>(mode) << " orbit angle " << angle;
                }
            }
        }
    }
    EXPECT_TRUE(saw_a_big_one);  // the jumbo jets are among them
}

TEST(ChaseOutside, TheTrainerKeepsItsFraming) {
    const std::filesystem::path dir =
        std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    auto trainer = load_acf(dir / "Cessna_172SP.acf");
    ASSERT_TRUE(trainer);
    App app;
    app.aircraft_extent_m = load_aircraft_extent_m(*trainer, dir);
    EXPECT_GT(app.aircraft_extent_m, 4.0f);
    EXPECT_EQ(chase_view_scale(app.aircraft_extent_m), 1.0f);
    app.flight_model.position = {10.0f, 100.0f, -20.0f};
    app.view_mode = ViewMode::Chase;
    const CameraPose chase = camera_pose(app);
    expect_near(chase.eye, {10.0f, 104.2f, -6.0f}, "trainer chase eye");
    expect_near(chase.look_at, {10.0f, 100.6f, -20.0f}, "trainer chase look-at");
    app.view_mode = ViewMode::Orbit;
    const float a = app.orbit_angle;
    expect_near(camera_pose(app).eye, {10.0f + 16.0f * std::sin(a), 104.5f, -20.0f + 16.0f * std::cos(a)},
                "trainer orbit eye");

    // A size that is not a number, or absurdly large, stays bounded.
    EXPECT_EQ(chase_view_scale(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(chase_view_scale(-5.0f), 1.0f);
    EXPECT_LT(chase_view_scale(std::numeric_limits<float>::infinity()), 40.0f);
}

}  // namespace
}  // namespace corvane
