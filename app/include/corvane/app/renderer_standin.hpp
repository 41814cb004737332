#pragma once
// Temporary stand-in for the GPU renderer of libs/render: only the inputs the
// application writes between frames, with the renderer's start values. It is
// replaced by the real `Renderer` when that lands; nothing here draws.
#include <array>

namespace corvane {

struct Renderer {
    float visibility = 20000.0f;          // m; the scene clamps it to 400..45000
    std::array<float, 4> weather_fx{};    // x precipitation 0..1, y lightning flash, z wiper angle (rad), w aurora
    float fov_deg = 58.0f;                // camera field of view
    bool shadows_enabled = true;          // shadow passes drawn
    bool landing_light_on = true;         // landing light drawn
};

}  // namespace corvane
