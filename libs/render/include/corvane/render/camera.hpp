#pragma once
// The frame's camera and lighting: the shader's `CameraUniform` and the pure
// function that fills it from the camera pose, the aircraft pose, the time of
// day, three switch datarefs and the renderer's settings. No GL header.
#include <array>
#include <cstddef>
#include <cstdint>

#include "corvane/fdm/vec.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

class DatarefMap;

// The uniform block "CameraUniform" of the shaders (std140, 512 bytes,
// binding 0). Default values are the buffer's contents at construction.
struct CameraUniform {
    Mat4 view_proj = kIdentityMat4;            // projection × view
    Mat4 inv_view_proj = kIdentityMat4;        // inverse of view_proj
    Mat4 light_view_proj = kIdentityMat4;      // near shadow cascade
    Mat4 light_view_proj_far = kIdentityMat4;  // far shadow cascade
    Vec4 sun_dir{0.45f, 0.78f, 0.42f, 0.0f};   // xyz towards the sun; w animation time, s
    Vec4 camera_pos{0.0f, 2.0f, 10.0f, 1.0f};  // xyz eye; w 1 with shadows, else 0
    Vec4 sun_color{0.98f, 0.95f, 0.88f, 1.0f};  // rgb sunlight; w daylight 0..1
    Vec4 fog_color{0.62f, 0.77f, 0.92f, 0.000065f};  // rgb haze; w density per metre
    Vec4 landing_light_pos{};                  // xyz lamp; w intensity 0..1
    Vec4 landing_light_dir{0.0f, -0.2f, -1.0f, 0.92f};  // xyz beam; w cos of the half angle
    std::array<Vec4, 4> point_lights_pos{};    // xyz position; w radius, m
    std::array<Vec4, 4> point_lights_col{};    // rgb colour; w intensity
    Vec4 aircraft_shadow_info{0.0f, 0.0f, 0.0f, 6.0f};  // xyz aircraft; w contact radius, m
    Vec4 weather_fx{};                         // precipitation, lightning, wiper angle, aurora
};
static_assert(sizeof(CameraUniform) == 512);
static_assert(offsetof(CameraUniform, view_proj) == 0);
static_assert(offsetof(CameraUniform, inv_view_proj) == 64);
static_assert(offsetof(CameraUniform, light_view_proj) == 128);
static_assert(offsetof(CameraUniform, light_view_proj_far) == 192);
static_assert(offsetof(CameraUniform, sun_dir) == 256);
static_assert(offsetof(CameraUniform, camera_pos) == 272);
static_assert(offsetof(CameraUniform, sun_color) == 288);
static_assert(offsetof(CameraUniform, fog_color) == 304);
static_assert(offsetof(CameraUniform, landing_light_pos) == 320);
static_assert(offsetof(CameraUniform, landing_light_dir) == 336);
static_assert(offsetof(CameraUniform, point_lights_pos) == 352);
static_assert(offsetof(CameraUniform, point_lights_col) == 416);
static_assert(offsetof(CameraUniform, aircraft_shadow_info) == 480);
static_assert(offsetof(CameraUniform, weather_fx) == 496);

// The view's near and far planes, metres from the eye.
inline constexpr float kViewNearM = 0.25f;
inline constexpr float kViewFarM = 45000.0f;

// The shadow cascades' maps, texels a side: the near one and the far one.
// Each cascade's origin sits on a whole texel of its map in the light's
// view, so a cascade that follows a creeping aircraft keeps the same matrix
// (and its map the same texels) until the origin crosses a texel.
inline constexpr std::uint32_t kShadowMapSize = 4096;
inline constexpr std::uint32_t kShadowFarMapSize = 2048;

// Everything the camera and lighting depend on. Local frame: metres, y up,
// −z north. `Renderer::camera_inputs` fills the settings from its fields.
struct CameraInputs {
    Vec3 eye;                // camera position
    Vec3 target;             // point the camera looks at
    Vec3 up = kWorldUp;      // unit vector towards the top of the picture
    Vec3 aircraft_position;  // P
    Quat aircraft_rotation;  // q: aircraft frame to local frame
    float hour = 12.0f;      // time of day, 0..24
    float fov_deg = 58.0f;   // vertical field of view, clamped to 28..95
    float visibility_m = 20000.0f;
    float time_s = 0.0f;     // animation clock, already advanced for this frame
    bool shadows_enabled = true;
    bool landing_light_on = true;
    Vec4 weather_fx{};
    std::uint32_t surface_width = 1;   // output size for the aspect ratio
    std::uint32_t surface_height = 1;  // 0 counts as 1
    std::size_t aircraft_part_count = 0;  // 0 without an aircraft
    ViewMemory view;  // the last good view (see look_at_guarded)
};

// One frame's camera: the uniform plus the values the frame reuses.
struct CameraFrame {
    CameraUniform uniform;
    float night = 0.0f;                // N, 0.15..0.95: 1.15 − daylight, clamped to 0..1
    float aircraft_distance_m = 0.0f;  // d = |eye − aircraft|
    Rgba clear_color{};                // base haze colour, alpha 1: the scene pass clears to it
    ViewMemory view;                   // the view memory after this frame
};

// Named switch datarefs read by the lighting (a missing one reads 0).
inline constexpr const char* kPanelBrightnessDataref = "sim/cockpit2/switches/panel_brightness_ratio[0]";
inline constexpr const char* kNavLightsDataref = "sim/cockpit2/switches/navigation_lights_on";
inline constexpr const char* kBeaconDataref = "sim/cockpit2/switches/beacon_on";

// The camera, sun, haze, shadow-cascade and light values of one frame.
// Pure: the same inputs always give the same result, in 32-bit float.
CameraFrame camera_uniform(const CameraInputs& in, const DatarefMap& datarefs);

// The scene's depth runs the other way round: the near plane (0.25 m) at
// depth 1, the far plane (45000 m) at 0, in a 32-bit float buffer cleared
// to 0 and tested "greater". Float depth is finest near 0, where the far
// distances land, so surfaces a few centimetres apart (runway, markings,
// pavements, ground) stay apart all the way out; with the ordinary
// direction they merged from a few hundred metres. The shadow maps keep
// the ordinary direction.
inline constexpr float kSceneDepthNear = 1.0f;
inline constexpr float kSceneDepthFar = 0.0f;  // also what the scene pass clears to

// The frame camera's projection × view: vertical field of view `fov_deg`
// clamped to 28..95 degrees, aspect width / max(height, 1), near 0.25 m at
// depth 1 and far 45000 m at depth 0, looking through look_at_guarded with
// `up` (which updates `view`). camera_uniform and cockpit picking share it,
// so a pick sees what is drawn.
Mat4 camera_view_proj(const Vec3& eye, const Vec3& target, float fov_deg, std::uint32_t width,
                      std::uint32_t height, ViewMemory& view, const Vec3& up = kWorldUp);

}  // namespace corvane
