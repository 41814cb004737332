// The GL object owners without a GPU: empty state, moves and hand-over of
// names never touch GL, and creating without a device is refused.
#include <gtest/gtest.h>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/gpu/gl_targets.hpp"
#include "corvane/gpu/gpu_device.hpp"

namespace corvane::gl {
namespace {

TEST(GlHandles, EmptyObjectsNeedNoContext) {
    Buffer b;
    Texture t;
    Sampler s;
    Shader sh;
    Program p;
    Framebuffer f;
    VertexArray v;
    Pipeline pl;
    MsaaTarget msaa;
    FrameTarget frame;
    DepthTarget depth;
    UniformSlots slots;
    EXPECT_TRUE(b.empty() && t.empty() && s.empty() && sh.empty() && p.empty() && f.empty() && v.empty());
    EXPECT_TRUE(pl.empty());
    Texture moved = std::move(t);
    t = std::move(moved);
    EXPECT_TRUE(t.empty());
}

TEST(GlHandles, WrapAndReleaseHandNamesOverWithoutDeleting) {
    // Releasing before destruction means no GL call happens: none may, here.
    Texture t = Texture::wrap(42, {64, 32, TextureFormat::Rgba8UnormSrgb, 4, 1, {}});
    EXPECT_EQ(t.id(), 42u);
    EXPECT_EQ(t.width(), 64u);
    EXPECT_EQ(t.samples(), 4u);

    Texture u = std::move(t);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.width(), 0u);  // the facts move with the name
    EXPECT_EQ(u.id(), 42u);
    EXPECT_EQ(u.format(), TextureFormat::Rgba8UnormSrgb);

    EXPECT_EQ(u.release(), 42u);
    EXPECT_TRUE(u.empty());
    EXPECT_EQ(u.width(), 0u);

    Buffer b = Buffer::wrap(7, 256);
    EXPECT_EQ(b.size(), 256u);
    Buffer c;
    c = std::move(b);
    EXPECT_EQ(b.id(), 0u);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(c.release(), 7u);
}

TEST(GlHandles, FormatsKnowTheirLinearTwin) {
    EXPECT_EQ(linear_twin(TextureFormat::Rgba8UnormSrgb), TextureFormat::Rgba8Unorm);
    EXPECT_EQ(linear_twin(TextureFormat::Rgba8Unorm), TextureFormat::Rgba8Unorm);
    EXPECT_EQ(linear_twin(TextureFormat::Depth32Float), TextureFormat::Depth32Float);
    EXPECT_TRUE(is_srgb(TextureFormat::Rgba8UnormSrgb));
    EXPECT_FALSE(is_srgb(TextureFormat::Rgba8Unorm));
}

TEST(GlHandlesDeathTest, CreatingWithoutADeviceIsMisuse) {
    EXPECT_DEATH(Texture::create({4, 4, TextureFormat::Rgba8Unorm, 1, 1, "t"}),
                 "gl::Texture::create\\(\\): no GPU device current");
    EXPECT_DEATH(Buffer::create(16, "b"), "gl::Buffer::create\\(\\): no GPU device current");
}

}  // namespace
}  // namespace corvane::gl

namespace corvane {
namespace {

TEST(GpuDeviceStart, FailuresCarryTheDeviceFailureText) {
    // An adapter that was never found cannot give a device.
    GpuAdapter none;
    const auto device = none.request_device("corvane_device");
    ASSERT_FALSE(device.has_value());
    EXPECT_TRUE(device.error().text.starts_with("Failed to request GPU device"));

    // Adopting with no context current is a device failure, not a crash.
    const auto adopted = GpuDevice::adopt_current_context("window_device");
    ASSERT_FALSE(adopted.has_value());
    EXPECT_TRUE(adopted.error().text.starts_with("Failed to request GPU device"));

    GpuDevice empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_FALSE(empty.make_current());
}

}  // namespace
}  // namespace corvane
