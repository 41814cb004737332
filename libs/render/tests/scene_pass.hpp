#pragma once
// One scene pass for the GL tests, as the frame draws its opaque meshes:
// the renderer's multisampled target cleared to the frame's haze, the sky
// when asked, then each mesh with the opaque pipeline, its material and the
// identity model slot (slot 0 must hold the identity); resolved into
// `frame` (the size of the renderer's target) and read back, rows top to
// bottom. A failed read-back fails the test and gives a black picture.
#include <cstdint>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/gpu/gl_targets.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane::test {

inline std::vector<std::uint8_t> draw_scene_pass(Renderer& r, gl::FrameTarget& frame, const CameraFrame& cf,
                                                 bool sky, std::span<const GpuMesh* const> meshes) {
    const std::uint32_t w = frame.width(), h = frame.height();
    {
        gl::RenderPass pass({&r.msaa_target.framebuffer(), w, h, cf.clear_color, kSceneDepthFar, "scene_pass"});
        if (sky) {
            r.sky_pipeline.bind();
            r.bind_camera();
            r.sky_pipeline.draw(nullptr, 0, 3);
        }
        r.bind_camera();
        r.bind_model_slot(0);
        for (const GpuMesh* mesh : meshes) {
            const gl::Pipeline& pipeline = r.lit_pipeline(false, mesh->cutout, ShadowTaps::Both);
            pipeline.bind();
            r.bind_material(*mesh->material);
            r.draw_mesh(pipeline, *mesh);
        }
    }
    r.msaa_target.resolve_into(frame);
    auto px = frame.read_rgba8();
    EXPECT_TRUE(px.has_value()) << px.error().text;
    return px ? std::move(*px) : std::vector<std::uint8_t>(std::size_t{4} * w * h);
}

}  // namespace corvane::test
