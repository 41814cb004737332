/*
 * Builds the GL objects that draw the scene and offers the per-frame steps that use them.
 * create_with_shaders() compiles the stages, links the pipelines, then makes shadow maps, uniform
 * buffers, default material, scene targets and UI. In a frame, update_camera() and
 * write_draw_flags() fill the uniforms, the bind functions attach them with the textures, and
 * draw_mesh() draws with a pipeline, which for lit surfaces lit_pipeline() picks. Lit variants
 * that leave out optional terms are compiled on first use and kept. The camera's view memory
 * carries over from one update to the next.
 */
#include "corvane/render/renderer.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/gpu/misuse.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/shader_sources.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

using gl::BlendState;
using gl::CompareFunction;
using gl::DepthState;
using gl::PipelineState;
using gl::ShaderStage;
using gl::TextureFormat;
using gl::Topology;

// The one vertex layout: `Vertex` at locations 0..3.
gl::VertexLayout vertex_layout() {
    // Each entry is location, component count and offset. The stride follows sizeof(Vertex), but a
    // new attribute needs an entry here and a matching input in the vertex stages.
    return {sizeof(Vertex),
            {{0, 3, offsetof(Vertex, position)},
             {1, 3, offsetof(Vertex, normal)},
             {2, 2, offsetof(Vertex, uv)},
             {3, 4, offsetof(Vertex, color)}}};
}

// The shader stages, each compiled once and linked into every program that
// uses it.
struct Stages {
    // These last only while create_with_shaders() runs, as linked programs no longer need them.
    // vs_main is the exception: it moves into the renderer for pipelines linked later.
    gl::Shader vs_main, vs_shadow, vs_shadow_far, fs_unlit, fs_glow, vs_sky, fs_sky, fs_sky_plain, vs_ui, fs_ui;
    // fs_main by shadow taps (ShadowTaps order) without and with cut-out.
    std::array<gl::Shader, kShadowTapVariants> fs_main, fs_main_cutout;
};

Result<gl::Shader> compile_stage(ShaderStage stage, std::string_view common, std::string_view entry,
                                 std::string_view name, std::string_view defines = {}) {
    // The common part comes first (it holds the version line), then the
    // variant's defines; the entry's own file follows as source string 1,
    // so compile errors give its lines.
    std::string text;
    // The 16 spare bytes cover the 11 characters of the #line text, so the appends below need no
    // second allocation.
    text.reserve(common.size() + defines.size() + entry.size() + 16);
    text.append(common);
    text.append(defines);
    // The leading newline matters: a directive must start on its own line, and the text before it
    // may end without a line break.
    text.append("\n#line 1 1\n");
    text.append(entry);
    return gl::Shader::compile(stage, text, std::string("corvane_shader/") + std::string(name));
}

// For stages compiled while the ShaderSources is at hand. lit_pipeline() uses the other overload
// with the strings kept in the renderer.
Result<gl::Shader> compile_stage(ShaderStage stage, const ShaderSources& src, std::string_view entry,
                                 std::string_view name, std::string_view defines = {}) {
    return compile_stage(stage, src.common, entry, name, defines);
}

// fs_main's defines: the shadow taps, cut-out and the optional terms.
std::string lit_defines(std::size_t taps, bool cutout, const LitFeatures& f) {
    // Each switch is always defined, as 0 or 1, so the shader can test it by value. The arguments
    // follow the names in order; since they are all integers, swapping two would still compile and
    // quietly switch the wrong term.
    return fmt::format(
        "\n#define SHADOW_TAPS {}\n#define CUTOUT {}\n#define NORMAL_MAP {}\n#define TERRAIN_COLOUR {}\n"
        "#define LIGHTS {}\n#define RAIN_GLINT {}\n#define HIGH_GROUND {}\n#define EMISSIVE {}\n",
        taps, cutout ? 1 : 0, f.normal_map ? 1 : 0, f.terrain_colour ? 1 : 0, f.lights ? 1 : 0, f.rain_glint ? 1 : 0,
        f.high_ground ? 1 : 0, f.emissive ? 1 : 0);
}

// Stops at the first stage that fails and returns its error; the stages compiled so far are
// released with `s`.
Result<Stages> compile_stages(const ShaderSources& src) {
    Stages s;
    // Pairs each source with the member it fills. The pointers lead into `s`, so the table must
    // not outlive it.
    const struct {
        gl::Shader* out;
        ShaderStage stage;
        std::string_view text;
        std::string_view name;
    } table[] = {
        {&s.vs_main, ShaderStage::Vertex, src.vs_main, "vs_main"},
        {&s.vs_shadow, ShaderStage::Vertex, src.vs_shadow, "vs_shadow"},
        {&s.vs_shadow_far, ShaderStage::Vertex, src.vs_shadow_far, "vs_shadow_far"},
        {&s.fs_unlit, ShaderStage::Fragment, src.fs_unlit, "fs_unlit"},
        {&s.fs_glow, ShaderStage::Fragment, src.fs_glow, "fs_glow"},
        {&s.vs_sky, ShaderStage::Vertex, src.vs_sky, "vs_sky"},
        {&s.vs_ui, ShaderStage::Vertex, src.vs_ui, "vs_ui"},
        {&s.fs_ui, ShaderStage::Fragment, src.fs_ui, "fs_ui"},
    };
    for (const auto& row : table) {
        auto shader = compile_stage(row.stage, src, row.text, row.name);
        if (!shader) return tl::unexpected(shader.error());
        *row.out = std::move(*shader);
    }
    // Two builds of the same sky source, with SKY_FULL 1 and 0. Both use vs_sky.
    for (const int full : {1, 0}) {
        auto shader = compile_stage(ShaderStage::Fragment, src, src.fs_sky, full ? "fs_sky" : "fs_sky_plain",
                                    fmt::format("\n#define SKY_FULL {}\n", full));
        if (!shader) return tl::unexpected(shader.error());
        (full ? s.fs_sky : s.fs_sky_plain) = std::move(*shader);
    }
    // Compiles two stages per tap variant, named for example "fs_main_taps1" and
    // "fs_main_taps1_cutout". The loop value is both the array index and the SHADOW_TAPS define,
    // so it has to match the ShadowTaps order.
    for (std::size_t taps = 0; taps < kShadowTapVariants; ++taps) {
        for (const int cutout : {0, 1}) {
            // Default LitFeatures is also what lit_pipeline() treats as the full version, so these
            // stages must be built with exactly that value.
            const std::string defines = lit_defines(taps, cutout != 0, LitFeatures{});
            const std::string name = fmt::format("fs_main_taps{}{}", taps, cutout ? "_cutout" : "");
            auto shader = compile_stage(ShaderStage::Fragment, src, src.fs_main, name, defines);
            if (!shader) return tl::unexpected(shader.error());
            (cutout ? s.fs_main_cutout : s.fs_main)[taps] = std::move(*shader);
        }
    }
    return s;
}

// A null `fs` gives a program with only a vertex stage, as the shadow pipelines use: they write
// depth and no colour.
Result<gl::Pipeline> make_pipeline(const gl::Shader& vs, const gl::Shader* fs, const gl::VertexLayout& layout,
                                   const PipelineState& state, std::string_view label) {
    const gl::Shader* both[] = {&vs, fs};
    // The span covers one entry when there is no fragment stage, so the null pointer is never
    // handed to the linker.
    auto program = gl::Program::link(std::span<const gl::Shader* const>(both, fs ? 2u : 1u), label);
    if (!program) return tl::unexpected(program.error());
    return gl::Pipeline::create(std::move(*program), layout, state, label);
}

// No `blend` means the new colour replaces the old. `compare` has to suit the reversed scene
// depth: Greater passes what is nearer, GreaterEqual also what lies at the same depth.
PipelineState scene_state(Topology topology, std::optional<BlendState> blend, bool depth_write,
                          CompareFunction compare) {
    PipelineState st;  // counter-clockwise front faces, no culling
    st.topology = topology;
    st.depth = DepthState{depth_write, compare};
    st.color.blend = blend;
    return st;
}

// The opaque pipelines also cut draws to a part of the scene (the draw
// flags' two clip planes).
PipelineState opaque_state() {
    PipelineState st = scene_state(Topology::TriangleList, std::nullopt, true, CompareFunction::Greater);
    // One for each of the two planes, lower and upper, that write_draw_flags() stores in a slot.
    st.clip_distances = 2;
    return st;
}

// The blended lit draws: over what is drawn, without writing depth.
PipelineState alpha_lit_state() {
    // Blended surfaces are hidden by nearer opaque ones but do not hide each other, so the result
    // depends on the order they are drawn in. The clip planes are not turned on here, unlike in
    // opaque_state().
    return scene_state(Topology::TriangleList, BlendState::alpha_blending(), false, CompareFunction::Greater);
}

PipelineState shadow_state() {
    PipelineState st;
    // Shadow maps use ordinary depth, nearer being less, the opposite of the scene. The comparison
    // sampler in create_with_shaders() also uses LessEqual; the two have to change together.
    st.depth = DepthState{true, CompareFunction::LessEqual, 2.0f, 2.0f, 0.0f};
    return st;
}

// "white_1x1", "black_lit_1x1", "flat_normal_1x1".
constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};
constexpr std::uint8_t kBlackLit[4] = {0, 0, 0, 255};
// No tilt, metalness 0, gloss 110/255. fs_main reads both as constants
// where a material lacks its own texture: keep them alike.
constexpr std::uint8_t kFlatNormal[4] = {128, 128, 0, 110};

}  // namespace

// Passes the size on unchecked; new_offscreen() rejects zero before calling this.
SurfaceConfig offscreen_surface_config(std::uint32_t width, std::uint32_t height) {
    SurfaceConfig c;
    c.usage = kUsageRenderAttachment;
    c.format = TextureFormat::Rgba8UnormSrgb;
    c.width = width;
    c.height = height;
    c.present_mode = PresentMode::Fifo;
    c.alpha_mode = CompositeAlphaMode::Opaque;
    c.desired_maximum_frame_latency = 1;
    return c;
}

Result<Renderer> Renderer::create(GpuDevice&& device, SurfaceConfig config) {
    return create_with_shaders(std::move(device), std::move(config), builtin_shader_sources());
}

Result<Renderer> Renderer::new_offscreen(GpuDevice&& device, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0)
        return fail(fmt::format("Offscreen renderer of {}x{}: width and height must be at least 1", width, height));
    return create(std::move(device), offscreen_surface_config(width, height));
}

// `device` is a reference that is moved from only at the very end. If any step fails, the caller
// still owns the device, and the objects built so far are released while it exists.
Result<Renderer> Renderer::create_with_shaders(GpuDevice&& device, SurfaceConfig config,
                                               const ShaderSources& shaders) {
    CORVANE_GL_EXPECT(device.valid(), "Renderer::create(): needs a valid GPU device");
    // This format is later used for the scene targets and the UI, which both hold colour.
    CORVANE_GL_EXPECT(!gl::is_depth(config.format), "Renderer::create(): the surface format must be a colour format");
    Renderer r;

    // Shader stages and the pipelines. The scene's depth is reversed
    // (camera.hpp): nearer is greater.
    auto stages = compile_stages(shaders);
    if (!stages) return tl::unexpected(stages.error());
    const gl::VertexLayout layout = vertex_layout();
    // The sky pipelines read no vertex attributes, so vs_sky must produce its positions without
    // any.
    const gl::VertexLayout no_vertices{};
    const auto alpha = BlendState::alpha_blending();
    // Both has to stay the last ShadowTaps value. The loop further down builds variants 0 to both
    // - 1, and lit_pipeline() indexes those arrays with the smaller values.
    const auto both = static_cast<std::size_t>(ShadowTaps::Both);
    // One row per pipeline; the first failure ends the function. The blended lit pipeline takes
    // the cut-out build of fs_main, and lit_pipeline() repeats that choice for its late variants
    // with `alpha || cutout`.
    const struct {
        gl::Pipeline* out;
        const gl::Shader* vs;
        const gl::Shader* fs;
        const gl::VertexLayout* layout;
        PipelineState state;
        std::string_view label;
    } pipelines[] = {
        // Blending "replace" (source × 1 + destination × 0) is blending off.
        {&r.opaque_pipeline, &stages->vs_main, &stages->fs_main[both], &layout, opaque_state(), "opaque_pipeline"},
        {&r.opaque_cutout_pipeline, &stages->vs_main, &stages->fs_main_cutout[both], &layout, opaque_state(),
         "opaque_cutout_pipeline"},
        {&r.alpha_pipeline, &stages->vs_main, &stages->fs_main_cutout[both], &layout, alpha_lit_state(),
         "alpha_pipeline"},
        {&r.line_pipeline, &stages->vs_main, &stages->fs_unlit, &layout,
         scene_state(Topology::LineList, alpha, false, CompareFunction::Greater), "line_pipeline"},
        {&r.hdr_glow_pipeline, &stages->vs_main, &stages->fs_glow, &layout,
         scene_state(Topology::TriangleList, BlendState::additive(), false, CompareFunction::GreaterEqual),
         "hdr_glow_pipeline"},
        {&r.shadow_pipeline, &stages->vs_shadow, nullptr, &layout, shadow_state(), "shadow_pipeline"},
        {&r.shadow_far_pipeline, &stages->vs_shadow_far, nullptr, &layout, shadow_state(), "shadow_far_pipeline"},
        // The sky only where the depth still holds the clear value: the
        // pixels no opaque draw has covered.
        {&r.sky_pipeline, &stages->vs_sky, &stages->fs_sky, &no_vertices,
         scene_state(Topology::TriangleList, std::nullopt, false, CompareFunction::Equal), "sky_pipeline"},
        {&r.sky_plain_pipeline, &stages->vs_sky, &stages->fs_sky_plain, &no_vertices,
         scene_state(Topology::TriangleList, std::nullopt, false, CompareFunction::Equal), "sky_plain_pipeline"},
    };
    for (const auto& p : pipelines) {
        auto pipeline = make_pipeline(*p.vs, p.fs, *p.layout, p.state, p.label);
        if (!pipeline) return tl::unexpected(pipeline.error());
        *p.out = std::move(*pipeline);
    }
    // The same three lit pipelines with fewer shadow taps.
    for (std::size_t taps = 0; taps < both; ++taps) {
        // The states come from the same helpers as in the table above, so a change there reaches
        // these variants too. Labels get the variant number, for example "alpha_pipeline_taps0".
        const struct {
            gl::Pipeline* out;
            const gl::Shader* fs;
            PipelineState state;
            const char* label;
        } fewer[] = {
            {&r.opaque_fewer_taps[taps], &stages->fs_main[taps], opaque_state(), "opaque_pipeline"},
            {&r.opaque_cutout_fewer_taps[taps], &stages->fs_main_cutout[taps], opaque_state(),
             "opaque_cutout_pipeline"},
            {&r.alpha_fewer_taps[taps], &stages->fs_main_cutout[taps], alpha_lit_state(), "alpha_pipeline"},
        };
        for (const auto& f : fewer) {
            auto pipeline = make_pipeline(stages->vs_main, f.fs, layout, f.state,
                                          fmt::format("{}_taps{}", f.label, taps));
            if (!pipeline) return tl::unexpected(pipeline.error());
            *f.out = std::move(*pipeline);
        }
    }

    // What makes the lit pipelines without some optional term, on first use.
    r.lit_vertex_stage = std::move(stages->vs_main);
    // Copied because the sources belong to the caller and may be gone when lit_pipeline() compiles
    // a variant. From here on stages->vs_main is moved from, so a pipeline that needs it must be
    // linked above.
    r.lit_common_text = std::string(shaders.common);
    r.lit_fragment_text = std::string(shaders.fs_main);

    // Shadow maps and their comparison sampler.
    auto shadow = gl::DepthTarget::create(kShadowMapSize, "shadow_map_4096");
    if (!shadow) return tl::unexpected(shadow.error());
    auto shadow_far = gl::DepthTarget::create(kShadowFarMapSize, "shadow_map_far_2048");
    if (!shadow_far) return tl::unexpected(shadow_far.error());
    r.shadow_view = std::move(*shadow);
    r.shadow_far_view = std::move(*shadow_far);
    {
        gl::SamplerDesc d;
        d.mag_filter = gl::FilterMode::Linear;
        d.min_filter = gl::FilterMode::Linear;
        d.mipmap_filter = gl::FilterMode::Nearest;
        // With a compare function set, the sampler returns the outcome of the depth test rather
        // than the depth. Linear filtering then blends the outcomes of neighbouring texels, which
        // softens shadow edges.
        d.compare = CompareFunction::LessEqual;
        d.label = "shadow_cmp_sampler";
        r.shadow_sampler = gl::Sampler::create(d);
    }

    // Camera uniform with its start values, model slots, draw flags.
    const CameraUniform initial{};
    // Gives the buffer its full size and defined contents, so binding it before the first
    // update_camera() reads default values.
    r.camera_buffer = gl::Buffer::create_with(std::as_bytes(std::span(&initial, 1)), "camera_uniform");
    r.model_buffer = gl::UniformSlots::create(kModelSlotCount, kModelSlotBytes, kModelWindowBytes,
                                              "model_dynamic_uniform");
    // One slot more than kDrawFlagSlots leaves room for the sky floor entry. The count must agree
    // with the byte vector that write_draw_flags() uploads, and DrawFlags must fit in
    // kModelSlotBytes.
    r.draw_flags = gl::UniformSlots::create(kDrawFlagSlots + 1, kModelSlotBytes, sizeof(DrawFlags), "draw_flags");
    // Without an axis nothing is cut, so whole-scene draws have valid flags from the start.
    r.write_draw_flags(std::nullopt, {});

    // Material sampler, default textures and the default material.
    {
        gl::SamplerDesc d;
        // Repeat lets texture coordinates outside 0 to 1 tile the image.
        d.address_u = gl::AddressMode::Repeat;
        d.address_v = gl::AddressMode::Repeat;
        d.address_w = gl::AddressMode::ClampToEdge;
        d.mag_filter = gl::FilterMode::Linear;
        d.min_filter = gl::FilterMode::Linear;
        d.mipmap_filter = gl::FilterMode::Linear;
        d.label = "material_sampler";
        r.material_sampler = gl::Sampler::create(d);
    }
    r.black_lit_view = gl::upload_texture_srgb(1, 1, kBlackLit, "black_lit_1x1");
    // Uploaded as linear because the texels are data, not colour. Read as sRGB, the 128 that
    // stands for no tilt would become about 0.22 instead of 0.50.
    r.flat_normal_view = gl::upload_texture_linear(1, 1, kFlatNormal, "flat_normal_1x1");
    auto white = std::make_shared<Material>();
    white->diffuse = gl::upload_texture_srgb(1, 1, kWhite, "white_1x1");
    // Views of the two textures uploaded just above, so those uploads have to come first. Each
    // view uses the format its texture was uploaded with.
    white->lit = r.black_lit_view.view(TextureFormat::Rgba8UnormSrgb, "black_lit_1x1");
    white->normal = r.flat_normal_view.view(TextureFormat::Rgba8Unorm, "flat_normal_1x1");
    // This and the two flags below describe the textures set above. Nothing here derives them from
    // the texels, so they must be changed along with the default textures.
    white->min_alpha = 1.0f;
    white->flat_normal = true;
    white->black_lit = true;
    r.default_material = std::move(white);
    // Both pointers share one Material at first, so the ground has something to draw with as soon
    // as create() returns.
    r.ground_material = r.default_material;

    // Multisampled scene targets at the surface size (at least 1 × 1).
    auto targets = gl::MsaaTarget::create(config.width, config.height, config.format, kSceneSamples);
    if (!targets) return tl::unexpected(targets.error());
    r.msaa_target = std::move(*targets);

    {
        const gl::Shader* ui_stages[] = {&stages->vs_ui, &stages->fs_ui};
        auto ui_program = gl::Program::link(ui_stages, "ui_pipeline");
        if (!ui_program) return tl::unexpected(ui_program.error());
        r.ui_renderer = UiRenderer::create(config.format, std::move(*ui_program));
    }
    r.surface_config = std::move(config);
    // Taken over last, once nothing can fail any more; an earlier move would lose the caller's
    // device on an error.
    r.device = std::move(device);
    return r;
}

Renderer::Renderer(Renderer&& other) noexcept = default;
Renderer::~Renderer() = default;

Renderer& Renderer::operator=(Renderer&& other) noexcept {
    // Needed because a self-move would destroy the object before moving from it.
    if (this != &other) {
        // Our GL objects go while our device is still there, then the device;
        // dropping a device marks the thread as without one, so the adopted
        // device is made current again.
        std::destroy_at(this);
        // Has to follow the destruction directly. The move constructor is noexcept, so the object
        // cannot be left destroyed by an exception between the two steps.
        std::construct_at(this, std::move(other));
        device.make_current();
    }
    return *this;
}

void Renderer::resize_render_targets(std::uint32_t width, std::uint32_t height) {
    // A zero size, as a minimised window can report, changes nothing: the old targets and the old
    // size both stay.
    if (width == 0 || height == 0) return;
    if (!msaa_target.resize(width, height)) return;  // a failed resize is logged and keeps the old targets
    // Stored only after the targets were resized, so the size that camera_inputs() hands out
    // matches what is drawn into.
    surface_config.width = width;
    surface_config.height = height;
}

// Gathers the arguments and the renderer's own settings into one value without touching GL, so the
// camera calculation depends on nothing else but the datarefs.
CameraInputs Renderer::camera_inputs(const Vec3& eye, const Vec3& target, const Vec3& up,
                                     const Vec3& aircraft_position, const Quat& aircraft_rotation, float hour) const {
    CameraInputs in;
    in.eye = eye;
    in.target = target;
    in.up = up;
    in.aircraft_position = aircraft_position;
    in.aircraft_rotation = aircraft_rotation;
    in.hour = hour;
    in.fov_deg = fov_deg;
    in.visibility_m = visibility;
    in.time_s = time;
    in.shadows_enabled = shadows_enabled;
    in.landing_light_on = landing_light_on;
    in.weather_fx = weather_fx;
    in.surface_width = surface_config.width;
    in.surface_height = surface_config.height;
    in.aircraft_part_count = aircraft_parts ? aircraft_parts->size() : 0;
    // What the last update_camera() left behind, or the start value before the first call.
    in.view = view_memory;
    return in;
}

// Call it before the draws that read the camera, as it overwrites the one shared uniform buffer.
CameraFrame Renderer::update_camera(const Vec3& eye, const Vec3& target, const Vec3& up,
                                    const Vec3& aircraft_position, const Quat& aircraft_rotation, float hour,
                                    const DatarefMap& datarefs) {
    CameraFrame frame =
        camera_uniform(camera_inputs(eye, target, up, aircraft_position, aircraft_rotation, hour), datarefs);
    // Fed back through camera_inputs() next time. A second call in the same frame therefore starts
    // from the first call's memory, not from the previous frame's.
    view_memory = frame.view;
    camera_buffer.write_value(0, frame.uniform);
    return frame;
}

// For the passes that read shadows: besides the uniform it binds both shadow maps, so they have to
// be drawn before the draws that follow.
void Renderer::bind_camera() const {
    camera_buffer.bind_uniform(kCameraBinding, 0, sizeof(CameraUniform));
    shadow_view.texture().bind(kShadowUnit);
    // OpenGL keeps sampler bindings per texture unit, so the one comparison sampler is bound to
    // both shadow units.
    shadow_sampler.bind(kShadowUnit);
    shadow_far_view.texture().bind(kShadowFarUnit);
    shadow_sampler.bind(kShadowFarUnit);
}

// For drawing into the shadow maps, hence the uniform alone: reading a texture while drawing into
// it is undefined in OpenGL.
void Renderer::bind_shadow_camera() const { camera_buffer.bind_uniform(kCameraBinding, 0, sizeof(CameraUniform)); }

// `slot` counts whole slots, not bytes, and has to be below kModelSlotCount.
void Renderer::bind_model_slot(std::uint32_t slot) const { model_buffer.bind(kModelBinding, slot); }

void Renderer::bind_material(const Material& material) const {
    // Holds pointers so the material's textures are only referred to, not copied or moved.
    const std::pair<const gl::Texture*, std::uint32_t> units[] = {
        {&material.diffuse, kDiffuseUnit}, {&material.lit, kLitUnit}, {&material.normal, kNormalUnit}};
    for (const auto& [texture, unit] : units) {
        texture->bind(unit);
        material_sampler.bind(unit);
    }
}

// Sets only the draw flags itself; camera, model slot and material must be bound by the caller.
// The range is counted in indices, not triangles.
void Renderer::draw_mesh(const gl::Pipeline& pipeline, const GpuMesh& mesh, std::uint32_t first_index,
                         std::uint32_t index_count, DrawPart part) const {
    // Part and terrain flag together choose the slot. write_draw_flags() must have filled it for
    // this part, so `part` has to fit the number of cuts in use.
    draw_flags.bind(kDrawFlagsBinding, draw_flag_slot(part, mesh.terrain));
    pipeline.draw_indexed(mesh.vertex_buffer, mesh.index_buffer, first_index, index_count);
}

// Cuts split the scene along an axis into slabs. With cuts 100 and 250 the bounds are 0 (open), 1
// (100), 2 (250) and 3 (open). A point at 150 gives 150 - 100 = 50 for the lower plane of part (1,
// 2) and 250 - 150 = 100 for the upper one; neither is negative, so it is kept. Cuts must ascend,
// or a part between two of them comes out empty.
void Renderer::write_draw_flags(const std::optional<Vec4>& slab_axis, std::span<const float> cuts,
                                const std::array<float, 2>& sky_floor_ndc) {
    // Part (from, to) keeps bound[from] <= axis <= bound[to]; a plane
    // (a, b, c, d) keeps a x + b y + c z + d >= 0, `keep_all` always.
    constexpr Vec4 keep_all{0.0f, 0.0f, 0.0f, 1.0f};
    const Vec4 x = slab_axis.value_or(keep_all);
    // Cuts beyond kMaxSlabCuts are ignored, and without an axis all of them are. With n = 0 the
    // loop below writes just part (0, 1), which keeps everything.
    const std::size_t n = slab_axis ? std::min(cuts.size(), kMaxSlabCuts) : 0;
    const auto above = [&](std::size_t bound) {
        if (bound == 0) return keep_all;
        return Vec4{x[0], x[1], x[2], x[3] - cuts[bound - 1]};
    };
    const auto below = [&](std::size_t bound) {
        if (bound == n + 1) return keep_all;
        return Vec4{-x[0], -x[1], -x[2], cuts[bound - 1] - x[3]};
    };
    // Starts as zeros and covers all slots, so a call with fewer cuts leaves no planes behind from
    // an earlier one. Slots lie kModelSlotBytes apart, the same step the buffer was created with.
    std::vector<std::byte> bytes(std::size_t{kDrawFlagSlots + 1} * kModelSlotBytes);
    const auto put = [&](std::size_t from, std::size_t to, const Vec4& lower, const Vec4& upper) {
        // Written twice because the terrain flag is part of the slot number; the planes are the
        // same in both.
        for (const bool terrain : {false, true}) {
            const DrawFlags f{{terrain ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f}, lower, upper};
            const DrawPart part{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
            std::memcpy(&bytes[std::size_t{draw_flag_slot(part, terrain)} * kModelSlotBytes], &f, sizeof f);
        }
    };
    // Part (0, 0) is the whole scene. The loop below starts `to` at from + 1 and so never writes
    // this pair.
    put(0, 0, keep_all, keep_all);
    // Covers runs of several slabs as well as single ones: two cuts give the six pairs (0,1),
    // (0,2), (0,3), (1,2), (1,3) and (2,3).
    for (std::size_t from = 0; from <= n; ++from)
        for (std::size_t to = from + 1; to <= n + 1; ++to) put(from, to, above(from), below(to));
    // The fourth flag is 1 only in this slot, where put() writes 0, and the middle two carry the
    // floor values. Its planes cut nothing.
    const DrawFlags sky{{0.0f, sky_floor_ndc[0], sky_floor_ndc[1], 1.0f}, keep_all, keep_all};
    std::memcpy(&bytes[std::size_t{kSkyFloorSlot} * kModelSlotBytes], &sky, sizeof sky);
    draw_flags.write(0, bytes);
}

// `alpha` is tested first and overrides `cutout`, since the blended pipelines already use the
// cut-out stage. Both has its own members and must not reach the arrays, which hold only the
// smaller values.
const gl::Pipeline& Renderer::lit_pipeline(bool alpha, bool cutout, ShadowTaps taps) const {
    const auto i = static_cast<std::size_t>(taps);
    if (alpha) return taps == ShadowTaps::Both ? alpha_pipeline : alpha_fewer_taps[i];
    if (cutout) return taps == ShadowTaps::Both ? opaque_cutout_pipeline : opaque_cutout_fewer_taps[i];
    return taps == ShadowTaps::Both ? opaque_pipeline : opaque_fewer_taps[i];
}

// Compiles and links on the first request for a combination, so that call can take noticeably
// longer and needs the device current. Later calls only look it up.
const gl::Pipeline& Renderer::lit_pipeline(bool alpha, bool cutout, ShadowTaps taps,
                                           const LitFeatures& features) const {
    const gl::Pipeline& full = lit_pipeline(alpha, cutout, taps);
    if (features == LitFeatures{}) return full;
    const auto i = static_cast<std::uint32_t>(taps);
    // Packs the request into one number: taps in the lowest two bits, so below 4, then one bit per
    // switch. Taps 1 with cut-out and normal map alone is 1 + 8 + 16 = 25. A new LitFeatures field
    // needs its own bit, or different variants would share a pipeline.
    const std::uint32_t key = i | (alpha ? 4u : 0u) | (cutout ? 8u : 0u) | (features.normal_map ? 16u : 0u) |
                              (features.terrain_colour ? 32u : 0u) | (features.lights ? 64u : 0u) |
                              (features.rain_glint ? 128u : 0u) | (features.high_ground ? 256u : 0u) |
                              (features.emissive ? 512u : 0u);
    auto at = lean_lit_pipelines.find(key);
    if (at == lean_lit_pipelines.end()) {
        const std::string name = fmt::format("fs_main_lean{}", key);
        // A lambda, so that a failed compile and a failed link both end up in `made` and are
        // handled in one place. The fragment stage is dropped once the program is linked.
        auto made = [&]() -> Result<gl::Pipeline> {
            auto shader = compile_stage(ShaderStage::Fragment, lit_common_text, lit_fragment_text, name,
                                        lit_defines(i, alpha || cutout, features));
            if (!shader) return tl::unexpected(shader.error());
            return make_pipeline(lit_vertex_stage, &*shader, vertex_layout(), alpha ? alpha_lit_state() : opaque_state(),
                                 name);
        }();
        if (!made) logger_for("zph_render").warn("Lit pipeline {} not made: {}", name, made.error().text);
        // A failure is stored too, as an empty pipeline. The next request finds it and does not
        // compile or warn again.
        at = lean_lit_pipelines.emplace(key, made ? std::move(*made) : gl::Pipeline{}).first;
    }
    // An empty entry stands for a failed build, and the full pipeline is used in its place: it
    // covers the same draw at a higher cost.
    return at->second.empty() ? full : at->second;
}

// `lines` is not cleared here, so the caller can pass a list that already holds other lines.
void Renderer::push_road_traffic_lights(std::vector<DebugLine>& lines, const Vec3& eye, float hour, float t_s) const {
    push_road_lights(lines, road_segments, eye, hour, t_s);
}

}  // namespace corvane
