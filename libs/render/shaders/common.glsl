#version 450 core
// Shared by every stage of the renderer's programs: the uniform blocks, the
// texture units and the helpers more than one entry point uses. Each entry
// point's file is appended to this text.
//
// GL conventions these programs rely on, each handled where it arises:
//  - Clip-space depth runs 0..1: the device sets
//    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE) and every projection
//    matrix is built for it, so no depth remapping happens here.
//  - The window and texture origin is the lower left (y up), while the
//    shading formulas are written for a y-down screen: see the shadow-map v
//    coordinate and the screen-space y derivatives in fs_main.
//  - smoothstep with reversed edges is undefined in GLSL: smooth_edge below.
//  - A two-argument arc tangent, atan2(y, x), is GLSL's atan(y, x).

// Binding 0: one CameraUniform per frame (std140, 512 bytes).
layout(std140, binding = 0) uniform CameraUniform {
    mat4 view_proj;
    mat4 inv_view_proj;
    mat4 light_view_proj;
    mat4 light_view_proj_far;
    vec4 sun_dir;               // xyz towards the sun, w animation time (s)
    vec4 camera_pos;            // xyz eye, w 1 when shadows are on
    vec4 sun_color;             // rgb sunlight, w daylight
    vec4 fog_color;             // rgb haze, w density per metre
    vec4 landing_light_pos;     // xyz lamp, w intensity
    vec4 landing_light_dir;     // xyz beam, w cos of the cone's half angle
    vec4 point_lights_pos[4];   // xyz position, w radius (m)
    vec4 point_lights_col[4];   // rgb colour, w intensity
    vec4 aircraft_shadow_info;  // xyz aircraft, w contact-shadow radius
    vec4 weather_fx;            // precipitation, lightning, wiper angle, aurora
} camera;

// Binding 1: the draw's model slot (a 64-byte window of the slot buffer).
layout(std140, binding = 1) uniform ModelUniform {
    mat4 model;
} model_u;

// Binding 2: per-draw flags; x = 1 on terrain meshes. clip0 and clip1 are
// planes (a, b, c, d: kept where a x + b y + c z + d >= 0 in the local
// frame) that cut a draw to one part of the scene; (0, 0, 0, 1) keeps all.
layout(std140, binding = 2) uniform DrawFlags {
    vec4 flags;
    vec4 clip0;
    vec4 clip1;
} draw;

layout(binding = 0) uniform sampler2DShadow t_shadow;      // near cascade, 4096²
layout(binding = 1) uniform sampler2DShadow t_shadow_far;  // far cascade, 2048²
layout(binding = 2) uniform sampler2D t_diffuse;           // sRGB colour
layout(binding = 3) uniform sampler2D t_lit;               // sRGB emissive
layout(binding = 4) uniform sampler2D t_normal;            // linear: rg normal, b metal, a gloss

const float PI = 3.14159265;

// Hermite step from e0 to e1. Unlike GLSL's smoothstep it is defined for
// e0 > e1 too, where it falls from 1 to 0 (the shading uses both).
float smooth_edge(float e0, float e1, float x) {
    float t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
