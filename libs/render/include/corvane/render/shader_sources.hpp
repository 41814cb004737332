#pragma once
// The GLSL 4.50 text of the renderer's programs, built into the program from
// libs/render/shaders/: one common part (version, uniform blocks, texture
// units, shared helpers) that precedes each entry point's own file.
#include <string_view>

namespace corvane {

struct ShaderSources {
    std::string_view common;
    std::string_view vs_main;        // every lit, line and glow draw
    std::string_view fs_main;        // lit surfaces (opaque and alpha)
    std::string_view vs_shadow;      // near shadow cascade, depth only
    std::string_view vs_shadow_far;  // far shadow cascade, depth only
    std::string_view fs_unlit;       // overlay lines
    std::string_view fs_glow;        // light glows
    std::string_view vs_sky;         // one screen-covering triangle
    std::string_view fs_sky;         // the procedural sky
    std::string_view vs_ui;          // UI vertices in points
    std::string_view fs_ui;          // UI texture × vertex colour
};

// The built-in text.
const ShaderSources& builtin_shader_sources();

}  // namespace corvane
