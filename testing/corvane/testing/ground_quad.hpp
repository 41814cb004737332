#pragma once
// A flat grey-green ground for GPU tests that show an aircraft standing on
// something: one quad of 2 × half_side metres at y = 0, default material.
#include <cstdint>

#include "corvane/render/renderer.hpp"

namespace corvane::test {

inline GpuMesh ground_quad(const Renderer& r, float half_side) {
    Vertex v[4];
    const float corners[4][2] = {{-half_side, -half_side}, {half_side, -half_side}, {half_side, half_side},
                                 {-half_side, half_side}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = {corners[i][0], 0.0f, corners[i][1]};
        v[i].normal = {0.0f, 1.0f, 0.0f};
        v[i].color = {0.42f, 0.46f, 0.38f, 1.0f};
    }
    const std::uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    return upload_mesh(v, indices, r.default_material, false);
}

}  // namespace corvane::test
