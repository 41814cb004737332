// Renderer construction, its GPU resources and the resize of its targets on
// a real (software) GPU.
#include <cstring>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/shader_sources.hpp"
#include "corvane/testing/gl_device.hpp"

namespace corvane {
namespace {

using gl::TextureFormat;

// Fixture for tests that build their own renderers, in varying sizes and configurations, on the
// one shared test device. SetUp makes sure that device exists, a test adopts it into a renderer,
// and TearDown makes it current again once the test's local renderers are gone.
class RendererGl : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs its GL calls
    // without a device.
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    // A renderer drops its (adopted) device last: the shared one is made
    // current again for the next test.
    void TearDown() override { test::test_gpu_device(); }

    static Renderer offscreen(std::uint32_t w, std::uint32_t h) {
        auto device = test::adopt_test_device();
        EXPECT_TRUE(device.has_value());
        auto r = Renderer::new_offscreen(std::move(*device), w, h);
        // ASSERT macros need a function returning void, so a failed construction is thrown
        // instead; GoogleTest reports the exception as a failure of the running test.
        if (!r) throw std::runtime_error(r.error().text);
        return std::move(*r);
    }
};

TEST_F(RendererGl, OffscreenRendererLinksEveryProgramAndStartsWithTheDefaults) {
    Renderer r = offscreen(160, 90);
    EXPECT_TRUE(r.device.valid());

    // Pointers into r, gathered so that one loop can check them; they hold as long as r is not
    // moved or assigned to.
    std::vector<const gl::Pipeline*> all{&r.shadow_pipeline, &r.shadow_far_pipeline, &r.sky_pipeline,
                                         &r.opaque_pipeline,  &r.opaque_cutout_pipeline, &r.alpha_pipeline,
                                         &r.line_pipeline,    &r.hdr_glow_pipeline};
    // The variants with fewer shadow taps are kept in arrays beside the named pipelines, so they
    // are flattened into the same list.
    for (const auto* fewer : {&r.opaque_fewer_taps, &r.opaque_cutout_fewer_taps, &r.alpha_fewer_taps})
        for (const gl::Pipeline& p : *fewer) all.push_back(&p);
    for (const gl::Pipeline* p : all) {
        ASSERT_FALSE(p->empty());
        // Starts as false, so a query that writes nothing counts as not linked.
        GLint linked = GL_FALSE;
        glGetProgramiv(p->program().id(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
    // The pipeline table: depth tests (the scene's depth is reversed: nearer
    // is greater), writes, blending and the shadow bias.
    for (const bool cutout : {false, true})
        for (const ShadowTaps taps : {ShadowTaps::None, ShadowTaps::Far, ShadowTaps::Both}) {
            // The six combinations of cutout and taps must agree on this state. Opaque pipelines
            // write depth and do not blend; alpha ones test against that depth but leave it
            // unchanged, so one transparent surface does not hide another drawn later.
            const gl::PipelineState& st = r.lit_pipeline(false, cutout, taps).state();
            EXPECT_EQ(st.depth->compare, gl::CompareFunction::Greater);
            EXPECT_TRUE(st.depth->write);
            EXPECT_FALSE(st.color.blend.has_value());
            EXPECT_EQ(st.clip_distances, 2);
            const gl::PipelineState& alpha = r.lit_pipeline(true, cutout, taps).state();
            EXPECT_EQ(alpha.depth->compare, gl::CompareFunction::Greater);
            EXPECT_FALSE(alpha.depth->write);
            EXPECT_TRUE(alpha.color.blend.has_value());
        }
    // Compares addresses: with both shadow maps sampled, lit_pipeline must return the named
    // pipeline itself, not an equal one.
    EXPECT_EQ(&r.lit_pipeline(false, false, ShadowTaps::Both), &r.opaque_pipeline);
    EXPECT_EQ(&r.lit_pipeline(true, false, ShadowTaps::Both), &r.alpha_pipeline);
    EXPECT_EQ(r.line_pipeline.state().topology, gl::Topology::LineList);
    EXPECT_EQ(r.line_pipeline.state().depth->compare, gl::CompareFunction::Greater);
    // GreaterEqual lets a glow pass at the same depth as the surface it lies on, and a destination
    // factor of One keeps what is already there and adds to it.
    EXPECT_EQ(r.hdr_glow_pipeline.state().depth->compare, gl::CompareFunction::GreaterEqual);
    EXPECT_EQ(r.hdr_glow_pipeline.state().color.blend->color.dst_factor, gl::BlendFactor::One);
    for (const gl::Pipeline* p : {&r.sky_pipeline, &r.sky_plain_pipeline}) {
        // Equal lets the sky through just where the stored depth matches its own, so pixels
        // already covered by nearer geometry keep their colour.
        EXPECT_EQ(p->state().depth->compare, gl::CompareFunction::Equal);
        EXPECT_FALSE(p->state().depth->write);
    }
    for (const gl::Pipeline* p : {&r.shadow_pipeline, &r.shadow_far_pipeline}) {
        // The shadow maps are not reversed: nearer to the light is smaller here. The positive bias
        // therefore pushes stored depths away from the light, which keeps a lit surface from
        // shadowing itself.
        EXPECT_EQ(p->state().depth->compare, gl::CompareFunction::LessEqual);
        EXPECT_EQ(p->state().depth->bias_constant, 2.0f);
        EXPECT_EQ(p->state().depth->bias_slope, 2.0f);
        EXPECT_EQ(p->state().depth->bias_clamp, 0.0f);
    }

    // Surface configuration of the captures, stored as built.
    const SurfaceConfig& c = r.surface_config;
    EXPECT_EQ(c.usage, kUsageRenderAttachment);
    EXPECT_EQ(c.format, TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(c.width, 160u);
    EXPECT_EQ(c.height, 90u);
    EXPECT_EQ(c.present_mode, PresentMode::Fifo);
    EXPECT_EQ(c.alpha_mode, CompositeAlphaMode::Opaque);
    EXPECT_EQ(c.desired_maximum_frame_latency, 1u);
    EXPECT_TRUE(c.view_formats.empty());

    // Targets and buffers.
    EXPECT_EQ(r.msaa_target.width(), 160u);
    EXPECT_EQ(r.msaa_target.height(), 90u);
    EXPECT_EQ(r.msaa_target.color().samples(), 4u);
    EXPECT_EQ(r.msaa_target.color().format(), TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(r.msaa_target.depth().format(), TextureFormat::Depth32Float);
    EXPECT_EQ(r.shadow_view.size(), 4096u);
    EXPECT_EQ(r.shadow_far_view.size(), 2048u);
    EXPECT_EQ(r.camera_buffer.size(), 512u);
    // 524288 bytes in slots of 256 give room for 2048 model slots.
    EXPECT_EQ(r.model_buffer.buffer().size(), 524288u);
    EXPECT_EQ(r.model_buffer.slot_bytes(), 256u);
    CameraUniform stored;
    const CameraUniform initial{};
    // Reads the buffer back from the GPU by name, without touching any binding. The comparison is
    // bytewise, so the buffer must have been filled with a value-initialised CameraUniform at
    // construction, not merely allocated.
    glGetNamedBufferSubData(r.camera_buffer.id(), 0, sizeof stored, &stored);
    EXPECT_EQ(std::memcmp(&stored, &initial, sizeof stored), 0);

    // Defaults and the default material.
    ASSERT_NE(r.default_material, nullptr);
    EXPECT_EQ(r.ground_material, r.default_material);  // the same object
    EXPECT_EQ(r.default_material->diffuse.format(), TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(r.default_material->lit.format(), TextureFormat::Rgba8UnormSrgb);
    // Normals are directions, not colours: an sRGB format would apply a decoding curve on sampling
    // and bend them, so this map is linear while the two colour maps are sRGB.
    EXPECT_EQ(r.default_material->normal.format(), TextureFormat::Rgba8Unorm);
    EXPECT_EQ(r.black_lit_view.format(), TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(r.flat_normal_view.format(), TextureFormat::Rgba8Unorm);
    EXPECT_EQ(r.ui_renderer.output_format(), TextureFormat::Rgba8Unorm);  // the linear twin
    EXPECT_EQ(r.fov_deg, 58.0f);
    EXPECT_EQ(r.visibility, 20000.0f);
    EXPECT_EQ(r.time, 0.0f);
    EXPECT_TRUE(r.shadows_enabled);
    EXPECT_TRUE(r.landing_light_on);
    EXPECT_EQ(r.weather_fx, (Vec4{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(r.grid_centre, (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_TRUE(r.beacon_glows.empty() && r.world_meshes.empty() && r.scenery_meshes.empty() &&
                r.scenery_instances.empty() && r.windsock_positions.empty() && r.particles.empty() &&
                r.road_segments.empty() && r.glow_sprites.empty());
    EXPECT_FALSE(r.aircraft_parts || r.cockpit_panel || r.route_ribbon_mesh || r.windsock_mesh || r.traffic_mesh ||
                 r.ground_service_mesh || r.prop_mesh);

    // The weather setters fill weather_fx and leave the aurora alone.
    r.weather_fx[3] = 0.4f;
    r.set_precipitation(0.7f);
    r.set_lightning(1.0f);
    r.set_wiper_angle(0.5f);
    r.set_landing_light(false);
    // Precipitation, lightning and wiper angle land in components 0, 1 and 2. Component 3 still
    // holds the 0.4 written directly above, so no setter rewrites the whole vector.
    EXPECT_EQ(r.weather_fx, (Vec4{0.7f, 1.0f, 0.5f, 0.4f}));
    EXPECT_FALSE(r.landing_light_on);
}

TEST_F(RendererGl, OffscreenRendererOfNoPixelsIsRefused) {
    for (const auto& [w, h] : {std::pair{0u, 0u}, std::pair{0u, 90u}, std::pair{160u, 0u}}) {
        auto device = test::adopt_test_device();
        ASSERT_TRUE(device.has_value());
        // std::move is just a cast, so a refused call can leave the device in the caller's
        // variable. One zero side is enough for refusal, as the 0 × 90 and 160 × 0 rows show.
        const auto r = Renderer::new_offscreen(std::move(*device), w, h);
        EXPECT_FALSE(r.has_value()) << w << "x" << h;
        EXPECT_TRUE(device->valid()) << "the device stays with the caller";
    }
}

TEST_F(RendererGl, ZeroSurfaceGivesOneByOneTargetsAndResizeIgnoresZero) {
    // A window surface can read 0 × 0 (minimised): its renderer still gets targets.
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device.has_value());
    // Unlike new_offscreen, create accepts a zero size. The configuration keeps the 0 × 0 it was
    // given while the targets are raised to 1 × 1, so the two sizes differ until the first real
    // resize.
    auto made = Renderer::create(std::move(*device), offscreen_surface_config(0, 0));
    ASSERT_TRUE(made.has_value()) << made.error().text;
    Renderer r = std::move(*made);
    EXPECT_EQ(r.surface_config.width, 0u);
    EXPECT_EQ(r.surface_config.height, 0u);
    EXPECT_EQ(r.msaa_target.width(), 1u);
    EXPECT_EQ(r.msaa_target.height(), 1u);

    r.resize_render_targets(320, 180);
    // The texture names are kept to tell a reused target from a rebuilt one.
    const GLuint color = r.msaa_target.color().id();
    const GLuint depth = r.msaa_target.depth().id();
    // One zero side cancels the whole call: the 720 is not taken over either, and the textures
    // stay the same objects.
    r.resize_render_targets(0, 720);
    EXPECT_EQ(r.surface_config.width, 320u);
    EXPECT_EQ(r.surface_config.height, 180u);
    EXPECT_EQ(r.msaa_target.color().id(), color);
    EXPECT_EQ(r.msaa_target.depth().id(), depth);

    const GLuint shadow = r.shadow_view.texture().id();
    r.resize_render_targets(1920, 1080);
    EXPECT_EQ(r.surface_config.width, 1920u);
    EXPECT_EQ(r.surface_config.height, 1080u);
    // GL may hand out a deleted name again, so differing names here depend on the new textures
    // being created while the old ones still exist.
    EXPECT_NE(r.msaa_target.color().id(), color);
    EXPECT_NE(r.msaa_target.depth().id(), depth);
    EXPECT_EQ(r.msaa_target.width(), 1920u);
    EXPECT_EQ(r.msaa_target.depth().height(), 1080u);
    EXPECT_EQ(r.msaa_target.color().samples(), 4u);
    EXPECT_EQ(r.shadow_view.texture().id(), shadow);  // everything else stays
    // The old colour texture must be gone after the resize, otherwise each change of window size
    // would leak a target.
    EXPECT_FALSE(glIsTexture(color));
}

TEST_F(RendererGl, WindowedConfigurationIsStoredAsGivenAndUiDrawsInTheLinearTwin) {
    struct Row {
        TextureFormat format;
        TextureFormat ui;
    };
    // An sRGB surface has the UI drawn in its linear twin; a surface that is already linear maps
    // to itself.
    for (const Row row : {Row{TextureFormat::Rgba8UnormSrgb, TextureFormat::Rgba8Unorm},
                          Row{TextureFormat::Rgba8Unorm, TextureFormat::Rgba8Unorm}}) {
        SurfaceConfig config;
        config.format = row.format;
        config.width = 64;
        config.height = 48;
        // Mailbox, Auto and a latency of 2 differ from the Fifo, Opaque and 1 of the offscreen
        // configuration, so falling back to those values would be noticed.
        config.present_mode = PresentMode::Mailbox;
        config.alpha_mode = CompositeAlphaMode::Auto;
        config.desired_maximum_frame_latency = 2;
        config.view_formats = {gl::linear_twin(row.format)};
        auto device = test::adopt_test_device();
        ASSERT_TRUE(device.has_value());
        auto r = Renderer::create(std::move(*device), config);
        ASSERT_TRUE(r.has_value()) << r.error().text;
        EXPECT_EQ(r->surface_config.present_mode, PresentMode::Mailbox);
        EXPECT_EQ(r->surface_config.alpha_mode, CompositeAlphaMode::Auto);
        EXPECT_EQ(r->surface_config.desired_maximum_frame_latency, 2u);
        EXPECT_EQ(r->surface_config.view_formats, config.view_formats);
        EXPECT_EQ(r->msaa_target.color().format(), row.format);
        EXPECT_EQ(r->ui_renderer.output_format(), row.ui);
    }
}

TEST_F(RendererGl, ShaderThatDoesNotBuildIsAnErrorAndLeavesTheDeviceWithTheCaller) {
    const ShaderSources& builtin = builtin_shader_sources();
    struct Row {
        const char* stage;
        ShaderSources sources;
        const char* failure;
    };
    // Three full copies of the built-in sources, each then broken in one place, so a reported
    // failure can be traced to that single change.
    ShaderSources bad_fragment = builtin, bad_common = builtin, bad_link = builtin;
    bad_fragment.fs_sky = "void main() { out_color = vec4(oops); }\n";
    bad_common.common = "#version 450 core\nthis is not GLSL\n";
    // Compiles alone, but the program has no main for the vertex stage.
    bad_link.vs_shadow = "float unused() { return 1.0; }\n";
    // Each row pairs the broken sources with the stage or pipeline name and the kind of failure
    // the message must contain. The broken common text surfaces under vs_main, although no stage
    // of its own was changed.
    const Row rows[] = {{"corvane_shader/fs_sky", bad_fragment, "compile failed"},
                        {"corvane_shader/vs_main", bad_common, "compile failed"},
                        {"shadow_pipeline", bad_link, "link failed"}};

    // One device serves all the rows and the final good build. A failed attempt that took it would
    // leave the next row with nothing to build on.
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device.has_value());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        auto r = Renderer::create_with_shaders(std::move(*device), offscreen_surface_config(16, 16), row.sources);
        // Fatal, because error() may be read only when there is no value.
        ASSERT_FALSE(r.has_value());
        EXPECT_NE(r.error().text.find(row.stage), std::string::npos) << r.error().text;
        EXPECT_NE(r.error().text.find(row.failure), std::string::npos) << r.error().text;
        EXPECT_TRUE(device->valid());  // not taken
    }
    // Building with the intact sources shows that the device still works after three failures, and
    // that success is what transfers it.
    auto good = Renderer::create(std::move(*device), offscreen_surface_config(16, 16));
    ASSERT_TRUE(good.has_value()) << good.error().text;
    EXPECT_FALSE(device->valid());  // taken
}

TEST_F(RendererGl, UploadedMeshesShareTheirMaterialAndRenderersMove) {
    Renderer r = offscreen(32, 32);
    const Vertex vertices[3] = {};
    const std::uint32_t indices[] = {0, 1, 2, 2, 1, 0};
    // The last argument becomes alpha_blend. The material is shared by pointer, so the mesh refers
    // to the renderer's default material instead of a copy.
    GpuMesh mesh = upload_mesh(vertices, indices, r.default_material, true);
    // A vertex takes 48 bytes and an index 4, so the buffers hold 144 and 24 bytes.
    EXPECT_EQ(mesh.vertex_buffer.size(), 3u * 48u);
    EXPECT_EQ(mesh.index_buffer.size(), 6u * 4u);
    EXPECT_EQ(mesh.index_count, 6u);
    EXPECT_EQ(mesh.material, r.default_material);
    EXPECT_TRUE(mesh.alpha_blend);
    EXPECT_FALSE(mesh.terrain);
    // Empty input is accepted and gives a mesh with nothing to draw.
    const GpuMesh empty = upload_mesh({}, {}, r.default_material, false);
    EXPECT_EQ(empty.index_count, 0u);

    // Moving a renderer over another frees the old one's objects and keeps
    // the new one's device current.
    r.world_meshes.push_back(std::move(mesh));
    // Both buffer names are noted before the move assignment, since afterwards neither renderer
    // can be asked for its former objects.
    const GLuint vb = r.world_meshes[0].vertex_buffer.id();
    Renderer other = offscreen(16, 16);
    const GLuint other_camera = other.camera_buffer.id();
    r = std::move(other);
    EXPECT_FALSE(glIsBuffer(vb));
    EXPECT_EQ(r.camera_buffer.id(), other_camera);
    // Beyond showing that the buffer survived, a true answer needs a current context, so it also
    // confirms that the deletion checked above was not just a query without a device.
    EXPECT_TRUE(glIsBuffer(other_camera));
    EXPECT_TRUE(r.world_meshes.empty());
    EXPECT_EQ(r.surface_config.width, 16u);
}

TEST_F(RendererGl, CockpitPickingMembersSeeTheLoadedPartsThroughTheFrameCamera) {
    Renderer r = offscreen(160, 90);
    const DatarefMap refs;
    std::vector<DebugLine> lines;
    // With no aircraft parts loaded, picking, collecting and drawing boxes must each yield
    // nothing.
    EXPECT_FALSE(r.pick_cockpit(80, 0, {}, {0, 0, -1}, kWorldUp, {}, {}, refs));
    EXPECT_TRUE(r.collect_manipulators().empty());
    r.push_click_region_boxes({}, {}, refs, lines);
    EXPECT_TRUE(lines.empty());

    // A small switch 3 m ahead, 14° up: the top edge of a 28° view, which is
    // where a 10° setting picks once clamped. The part sits 1 m forward.
    AircraftPart part;
    part.model.vertices = {{-0.1f, 0.65f, -2}, {0.1f, 0.65f, -2}, {0, 0.85f, -2}};
    part.model.indices = {0, 1, 2};
    // The manipulator command comes before the triangles, so the three indices drawn after it
    // belong to the toggle.
    part.model.commands = {{ObjManip{ObjManip::Toggle{"hand", "sim/switch", 1, 0}}}, {ObjCommand::Tris{0, 3}}};
    part.offset = {0, 0, -1};
    // The parts are an optional list that starts out absent, so it has to be created before
    // anything is added.
    r.aircraft_parts.emplace();
    r.aircraft_parts->push_back(std::move(part));
    r.fov_deg = 10;

    // Pixel (80, 0) is the middle of the top row. At 3 m, a half angle of 14° reaches a height of
    // about 0.75, inside the triangle's 0.65 to 0.85. An unclamped 10° view would reach just 0.26
    // there and miss, so the hit proves the clamp.
    const auto hit = r.pick_cockpit(80, 0, {}, {0, 0, -1}, kWorldUp, {}, {}, refs);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->manipulator.get<ObjManip>()->name(), "sim/switch");
    EXPECT_FALSE(r.pick_cockpit(80, 45, {}, {0, 0, -1}, kWorldUp, {}, {}, refs));  // the centre passes below it
    EXPECT_EQ(r.collect_manipulators().size(), 1u);
    r.push_click_region_boxes({}, {}, refs, lines);
    // The list was empty until now, and one clickable region adds the 12 edges of its box.
    EXPECT_EQ(lines.size(), 12u);
}

}  // namespace
}  // namespace corvane
