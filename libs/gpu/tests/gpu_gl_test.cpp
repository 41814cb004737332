// The GL layer on a real (software) GPU: one windowless device per process.
#include <array>
#include <cmath>
#include <memory>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/gpu/gl_targets.hpp"
#include "corvane/gpu/gpu_device.hpp"
#include "corvane/testing/gl_device.hpp"

namespace corvane::gl {
namespace {

// Throws instead of returning null, so callers can use the reference unchecked; gtest turns the
// exception into a failure of the running test.
GpuDevice& device() {
    GpuDevice* d = test::test_gpu_device();
    if (!d) throw std::runtime_error("no GPU device");
    return *d;
}

// A fatal failure in SetUp keeps gtest from running the test body, so the bodies may take a valid
// device for granted.
class Gpu : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device().valid()); }
};

// The sRGB transfer curve, a straight line near black and a power above it. For 0.25 the power
// branch gives about 0.537, which times 255 rounds to 137.
std::uint8_t srgb_byte(float linear) {
    const float s = linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

// ASSERT_NEAR returns from this helper at the first byte that is off, but the calling test goes
// on. An empty vector passes, as the loop has nothing to compare.
void expect_every_pixel(const std::vector<std::uint8_t>& px, std::array<int, 4> want, int tolerance) {
    for (std::size_t i = 0; i < px.size(); ++i)
        ASSERT_NEAR(px[i], want[i % 4], tolerance) << "pixel " << i / 4 << " channel " << i % 4;
}

TEST_F(Gpu, DeviceIsOpenGl45WithDepthZeroToOne) {
    const DeviceInfo& info = device().info();
    EXPECT_TRUE(device().headless());
    EXPECT_GE(info.gl_version, 45);
    EXPECT_GE(info.max_samples, 4);
    EXPECT_EQ(info.label, "corvane_device");
    // GL starts a context with clip depth -1..1, so GL_ZERO_TO_ONE here shows that setting up the
    // device changed it.
    GLint depth_mode = 0, origin = 0;
    glGetIntegerv(GL_CLIP_DEPTH_MODE, &depth_mode);
    glGetIntegerv(GL_CLIP_ORIGIN, &origin);
    EXPECT_EQ(depth_mode, GL_ZERO_TO_ONE);
    EXPECT_EQ(origin, GL_LOWER_LEFT);
    EXPECT_TRUE(device().make_current());

    // Whoever made the context current, adopting it gives a working device.
    auto adopted = GpuDevice::adopt_current_context("window_device");
    ASSERT_TRUE(adopted.has_value());
    EXPECT_FALSE(adopted->headless());
    EXPECT_EQ(adopted->info().gl_version, device().info().gl_version);
    *adopted = GpuDevice{};
    // The adopted device has just been replaced by an empty one. That must not take the context
    // down with it, since the shared device still uses it in later tests.
    EXPECT_TRUE(device().make_current());
}

TEST_F(Gpu, MsaaSrgbClearResolvesToEncodedBytesAndLinearViewStoresRaw) {
    const std::array<float, 4> linear = {0.25f, 0.1f, 0.7f, 1.0f};
    auto msaa = MsaaTarget::create(48, 20, TextureFormat::Rgba8UnormSrgb, 4);
    ASSERT_TRUE(msaa.has_value()) << msaa.error().text;
    EXPECT_EQ(msaa->color().samples(), 4u);
    auto frame = FrameTarget::create(48, 20, TextureFormat::Rgba8UnormSrgb);
    ASSERT_TRUE(frame.has_value()) << frame.error().text;
    EXPECT_EQ(frame->linear_view().format(), TextureFormat::Rgba8Unorm);

    { RenderPass pass({&msaa->framebuffer(), 48, 20, linear, 1.0f, "scene_pass"}); }
    msaa->resolve_into(*frame);
    auto px = frame->read_rgba8();
    ASSERT_TRUE(px.has_value()) << px.error().text;
    ASSERT_EQ(px->size(), 48u * 20u * 4u);
    // The clear colour is given in linear light, and writing to an sRGB target encodes it. Alpha
    // is not encoded, so 1.0 stays 255. The tolerance of 1 allows for rounding in the encoding and
    // the resolve.
    expect_every_pixel(*px, {srgb_byte(linear[0]), srgb_byte(linear[1]), srgb_byte(linear[2]), 255}, 1);

    // Through the linear twin the same storage takes the value unencoded.
    { RenderPass pass({&frame->ui_framebuffer(), 48, 20, std::array{0.2f, 0.4f, 0.6f, 1.0f}, {}, "ui_pass"}); }
    px = frame->read_rgba8();
    ASSERT_TRUE(px.has_value());
    // 0.2, 0.4 and 0.6 times 255 are exactly 51, 102 and 153, so no tolerance is needed. Had the
    // write been encoded, 0.2 would have come out near 124.
    expect_every_pixel(*px, {51, 102, 153, 255}, 0);

    // A resize to zero keeps the targets; a real size replaces them.
    EXPECT_FALSE(msaa->resize(0, 720));
    EXPECT_EQ(msaa->width(), 48u);
    EXPECT_TRUE(msaa->resize(64, 32));
    EXPECT_EQ(msaa->width(), 64u);
    EXPECT_EQ(msaa->depth().height(), 32u);
}

// The locations must agree with the VertexLayout of the drawing test, and binding 1 with the first
// argument of slots.bind(). The tint multiplies the vertex colour, which makes the chosen uniform
// slot visible in the picture.
constexpr const char* kTriangleVs = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(std140, binding = 1) uniform Model { vec4 tint; };
out vec4 v_color;
void main() {
    v_color = color * tint;
    gl_Position = vec4(position, 1.0);
}
)";

constexpr const char* kColorFs = R"(#version 450 core
in vec4 v_color;
out vec4 frag;
void main() { frag = v_color; }
)";

struct Vertex {
    float position[3];
    float color[4];
};

TEST_F(Gpu, DrawsWithClipDepthZeroToOneSlotsAndTopDownReadback) {
    auto program = Program::build(kTriangleVs, kColorFs, "triangle");
    ASSERT_TRUE(program.has_value()) << program.error().text;
    // Must follow the Vertex struct: seven floats make the stride of 28 bytes, the position takes
    // three floats from byte 0 and the colour four from byte 12.
    const VertexLayout layout{28, {{0, 3, 0}, {1, 4, 12}}};
    PipelineState state;
    state.depth = DepthState{true, CompareFunction::Less};
    Pipeline pipeline = Pipeline::create(std::move(*program), layout, state, "triangle_pipeline");

    // Upper half red at depth 0.25: drawn over a 0.5 depth clear only when
    // clip depth is 0..1 (with -1..1 it would land at 0.625). Lower half
    // green at z = -0.5: outside a 0..1 clip volume, so never drawn.
    const Vertex vertices[] = {
        {{-1, 0, 0.25f}, {1, 0, 0, 1}},  {{1, 0, 0.25f}, {1, 0, 0, 1}},  {{1, 1, 0.25f}, {1, 0, 0, 1}},
        {{-1, 1, 0.25f}, {1, 0, 0, 1}},  {{-1, -1, -0.5f}, {0, 1, 0, 1}}, {{1, -1, -0.5f}, {0, 1, 0, 1}},
        {{1, 0, -0.5f}, {0, 1, 0, 1}},   {{-1, 0, -0.5f}, {0, 1, 0, 1}},
    };
    // Two triangles for each quad: vertices 0 to 3 are the upper one, 4 to 7 the lower. Both go
    // out in one draw of 12 indices, so they share pipeline state and tint.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    Buffer vb = Buffer::create_with(std::as_bytes(std::span(vertices)), "mesh_vb");
    Buffer ib = Buffer::create_with(std::as_bytes(std::span(indices)), "mesh_ib");

    // Slot 0 tints to black, slot 3 keeps the colour: only binding slot 3 shows red.
    UniformSlots slots = UniformSlots::create(8, 256, 16, "model_dynamic_uniform");
    const std::array<float, 4> black = {0, 0, 0, 1}, white = {1, 1, 1, 1};
    slots.write(0, std::as_bytes(std::span(black)));
    slots.write(3, std::as_bytes(std::span(white)));

    auto msaa = MsaaTarget::create(16, 16, TextureFormat::Rgba8Unorm, 4);
    auto frame = FrameTarget::create(16, 16, TextureFormat::Rgba8Unorm);
    ASSERT_TRUE(msaa && frame);
    {
        // The depth clear of 0.5 is what the red quad at 0.25 has to beat under Less. The black
        // clear colour is what the lower half must still show afterwards.
        RenderPass pass({&msaa->framebuffer(), 16, 16, std::array{0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, "scene_pass"});
        pipeline.bind();
        slots.bind(1, 3);
        pipeline.draw_indexed(vb, ib, 0, 12);
    }
    msaa->resolve_into(*frame);
    auto px = frame->read_rgba8();
    ASSERT_TRUE(px.has_value()) << px.error().text;
    // The readback starts with the top row, so the first half of the bytes is the upper half of
    // the picture. The quads meet at y = 0, exactly between rows 7 and 8 of 16, so no pixel is
    // partly covered and the colours can be compared exactly.
    const std::size_t half = px->size() / 2;
    expect_every_pixel(std::vector<std::uint8_t>(px->begin(), px->begin() + half), {255, 0, 0, 255}, 0);
    expect_every_pixel(std::vector<std::uint8_t>(px->begin() + half, px->end()), {0, 0, 0, 255}, 0);
}

// Makes one triangle from gl_VertexID without a vertex buffer: IDs 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3), which covers the whole clip square. u_depth becomes the stored depth directly,
// because clip depth is 0..1 and w is 1.
constexpr const char* kFullscreenVs = R"(#version 450 core
layout(location = 0) uniform float u_depth;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, u_depth, 1.0);
}
)";

constexpr const char* kShadowFs = R"(#version 450 core
layout(binding = 0) uniform sampler2DShadow u_shadow;
layout(binding = 1) uniform sampler2D u_color;
out vec4 frag;
void main() {
    // Left half compares 0.2 against the stored 0.3 (lit), right half 0.5 (shadowed).
    float ref = gl_FragCoord.x < 8.0 ? 0.2 : 0.5;
    float lit = texture(u_shadow, vec3(0.5, 0.5, ref));
    frag = vec4(lit, texture(u_color, vec2(0.5)).r, 0.0, 1.0);
}
)";

TEST_F(Gpu, ShadowDepthTargetComparesAndSrgbUploadDecodes) {
    auto depth_only = Program::build(kFullscreenVs, std::nullopt, "shadow");
    auto lookup = Program::build(kFullscreenVs, kShadowFs, "lookup");
    ASSERT_TRUE(depth_only.has_value()) << depth_only.error().text;
    ASSERT_TRUE(lookup.has_value()) << lookup.error().text;

    PipelineState shadow_state;
    shadow_state.depth = DepthState{true, CompareFunction::LessEqual, 2.0f, 2.0f, 0.0f};
    Pipeline shadow = Pipeline::create(std::move(*depth_only), {}, shadow_state, "shadow_pipeline");
    Pipeline view = Pipeline::create(std::move(*lookup), {}, PipelineState{}, "lookup_pipeline");

    auto map = DepthTarget::create(16, "shadow_map");
    ASSERT_TRUE(map.has_value()) << map.error().text;
    {
        RenderPass pass({&map->framebuffer(), 16, 16, {}, 1.0f, "shadow_pass"});
        shadow.bind();
        // The program was moved into the pipeline, so its name has to come from there. Location 0
        // is u_depth, and 0.3 passes LessEqual against the clear depth of 1.0.
        glProgramUniform1f(shadow.program().id(), 0, 0.3f);
        shadow.draw(nullptr, 0, 3);
    }

    SamplerDesc cmp_desc;
    cmp_desc.mag_filter = cmp_desc.min_filter = FilterMode::Linear;
    // A sampler2DShadow lookup has defined results only with comparison switched on. The reference
    // must be at most the stored depth: 0.2 <= 0.3 gives 1, 0.5 <= 0.3 gives 0. Linear filtering
    // cannot blur this, as the pass covered the whole map with one depth.
    cmp_desc.compare = CompareFunction::LessEqual;
    cmp_desc.label = "shadow_cmp_sampler";
    const Sampler compare = Sampler::create(cmp_desc);
    SamplerDesc plain_desc;
    plain_desc.label = "material_sampler";
    const Sampler plain = Sampler::create(plain_desc);
    // Byte 137 is linear 0.25 in sRGB: sampled through the sRGB upload it
    // reads back decoded into a linear target.
    const std::uint8_t texel[] = {137, 137, 137, 255};
    const Texture color = upload_texture_srgb(1, 1, texel, "white_1x1");
    EXPECT_EQ(color.format(), TextureFormat::Rgba8UnormSrgb);

    auto frame = FrameTarget::create(16, 4, TextureFormat::Rgba8Unorm);
    ASSERT_TRUE(frame.has_value());
    {
        RenderPass pass({&frame->scene_framebuffer(), 16, 4, std::array{0.0f, 0.0f, 1.0f, 1.0f}, {}, "lookup_pass"});
        view.bind();
        glProgramUniform1f(view.program().id(), 0, 0.0f);
        // Units 0 and 1 match the binding numbers in kShadowFs. A sampler object bound to a unit
        // overrides the texture's own sampling settings, so texture and sampler must go to the
        // same unit.
        map->texture().bind(0);
        compare.bind(0);
        color.bind(1);
        plain.bind(1);
        view.draw(nullptr, 0, 3);
    }
    auto px = frame->read_rgba8();
    ASSERT_TRUE(px.has_value());
    for (std::uint32_t x = 0; x < 16; ++x) {
        SCOPED_TRACE(x);
        // Looks at the first row of the readback, where red is the comparison result. Pixel
        // centres lie at x + 0.5, so x = 7 is still left of the shader's limit of 8.0 and x = 8 is
        // right of it.
        EXPECT_EQ((*px)[4 * x], x < 8 ? 255 : 0);
        EXPECT_NEAR((*px)[4 * x + 1], 64, 1);  // 0.25 × 255
    }
}

TEST_F(Gpu, ObjectsMoveAndDeleteTheirNamesAndShadersReportTheirLog) {
    Texture t = Texture::create({8, 8, TextureFormat::Rgba8UnormSrgb, 1, 1, "t"});
    // Kept apart from its owner so that GL can be asked about the name after the owner is gone.
    const GLuint id = t.id();
    ASSERT_NE(id, 0u);
    Texture u = std::move(t);
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(glIsTexture(id));
    Texture view = u.view(TextureFormat::Rgba8Unorm, "t_linear");
    { Texture gone = std::move(u); }
    EXPECT_FALSE(glIsTexture(id));
    EXPECT_TRUE(glIsTexture(view.id()));  // the view keeps the storage

    Buffer b = Buffer::create(64, "b");
    // release() gives up the name without deleting the buffer. wrap() then takes it over, and the
    // end of that owner's scope deletes it.
    const GLuint bid = b.release();
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(glIsBuffer(bid));
    { Buffer back = Buffer::wrap(bid, 64); }
    EXPECT_FALSE(glIsBuffer(bid));

    auto bad = Shader::compile(ShaderStage::Fragment, "#version 450 core\nvoid main() { oops }\n", "broken");
    ASSERT_FALSE(bad.has_value());
    EXPECT_FALSE(bad.error().text.empty());
    // missing() is declared nowhere, so the vertex source is already invalid GLSL; build() must
    // pass this on as an error instead of returning a program.
    auto unlinked = Program::build("#version 450 core\nvoid main() { missing(); }\n", std::nullopt, "unlinked");
    EXPECT_FALSE(unlinked.has_value());
}

}  // namespace
}  // namespace corvane::gl
