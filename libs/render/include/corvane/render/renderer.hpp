#pragma once
// [SECTION] Surface configuration and shared constants
// [SECTION] Renderer: construction, weather inputs, overlay lights, frame
//           helpers, aircraft model, world geometry, cockpit picking, frame
//           rendering, offscreen capture, then its fields
// [SECTION] Offscreen capture (capture_frame_rgba)
//
// The renderer: sole owner of everything the program draws with (the GPU
// device, the shader programs and pipelines, shadow maps, render targets,
// uniform buffers, default textures and material) and of the scene content
// that the world builders, the aircraft loader and the frame fill in.
//
// Bindings every program shares (the GL form of the bind groups):
//   uniform block 0   camera: one CameraUniform (`camera_buffer`)
//   uniform block 1   model: the 64-byte model matrix of the draw's slot
//   uniform block 2   draw flags: x = 1 for terrain (set per draw by draw_mesh)
//   texture units 0/1 near / far shadow map, with the depth-compare sampler
//   texture units 2/3/4 diffuse / lit / normal of the material, with
//                     `material_sampler`
//
// Main thread only. The scene fields are public: the other parts of the
// renderer and the application read and write them directly.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/gpu/gl_targets.hpp"
#include "corvane/gpu/gpu_device.hpp"
#include "corvane/panel/panel_route.hpp"
#include "corvane/render/camera.hpp"
#include "corvane/render/cockpit_panel.hpp"
#include "corvane/render/cockpit_pick.hpp"
#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/material.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/shadow_cache.hpp"
#include "corvane/render/shadow_reach.hpp"
#include "corvane/render/ui_renderer.hpp"
#include "corvane/render/world/ground_cover.hpp"
#include "corvane/render/world/ground_grid.hpp"

namespace corvane {

class DatarefMap;
struct AcfAircraft;
struct SceneWorld;  // corvane/fdm/scene_world.hpp
struct AircraftPart;  // aircraft_part.hpp
struct ShaderSources;  // shader_sources.hpp
struct PropPlacement;  // showcase_props.hpp
struct SceneryLibrary;  // corvane/formats/scenery_library.hpp
struct SceneryPlan;  // scenery.hpp
struct DrawList;     // frame_render.hpp
struct LitFeatures;  // frame_render.hpp

// Bits of `SurfaceConfig::usage`.
enum SurfaceUsage : std::uint32_t {
    kUsageCopySrc = 1,
    kUsageCopyDst = 2,
    kUsageTextureBinding = 4,
    kUsageRenderAttachment = 16,
};
enum class PresentMode : std::uint8_t { Fifo, FifoRelaxed, Immediate, Mailbox, AutoVsync, AutoNoVsync };
enum class CompositeAlphaMode : std::uint8_t { Auto, Opaque, PreMultiplied, PostMultiplied, Inherit };

// The output surface as the window code configured it, or the offscreen
// stand-in. The renderer stores it as given; width and height give the
// aspect ratio and the size of the render targets, the format their colour.
struct SurfaceConfig {
    std::uint32_t usage = kUsageRenderAttachment;
    gl::TextureFormat format = gl::TextureFormat::Rgba8UnormSrgb;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PresentMode present_mode = PresentMode::Fifo;
    CompositeAlphaMode alpha_mode = CompositeAlphaMode::Opaque;
    std::uint32_t desired_maximum_frame_latency = 1;
    std::vector<gl::TextureFormat> view_formats;
};

// The capture modes' surface: render attachment, rgba8unorm-srgb, the given
// size, FIFO, latency 1, opaque, no extra view formats.
SurfaceConfig offscreen_surface_config(std::uint32_t width, std::uint32_t height);

// Uniform block and texture unit numbers shared with the shaders.
inline constexpr std::uint32_t kCameraBinding = 0;
inline constexpr std::uint32_t kModelBinding = 1;
inline constexpr std::uint32_t kDrawFlagsBinding = 2;
inline constexpr std::uint32_t kShadowUnit = 0;
inline constexpr std::uint32_t kShadowFarUnit = 1;

// Model slots: 2048 slots of 256 bytes, a draw sees the first 64 (one
// column-major model matrix). Slot 0 holds the identity for the frame.
inline constexpr std::uint32_t kModelSlotCount = 2048;
inline constexpr std::uint32_t kModelSlotBytes = 256;
inline constexpr std::uint32_t kModelWindowBytes = 64;

// Which shadow cascades a lit draw samples (the lit program variants): none
// (shadows off), only the far one (geometry wholly outside the near
// cascade's slab), or both. Each gives the same picture where it is used.
enum class ShadowTaps : std::uint8_t { None, Far, Both };
inline constexpr std::size_t kShadowTapVariants = 3;

// The part of the scene an opaque draw is cut to (draw flags, clip planes):
// all of it, or the stretch between two bounds along the near shadow
// cascade's slab axis: bound 0 lies below everything, bounds 1..n are the
// frame's cuts (slab_cuts, at most kMaxSlabCuts) and bound n + 1 lies above
// everything. A large draw across cuts is drawn in parts, each with the
// shadow taps that can reach it.
struct DrawPart {
    std::uint8_t from = 0;
    std::uint8_t to = 0;  // from == to: the whole draw
};
inline constexpr std::size_t kMaxSlabCuts = 4;
static_assert(kMaxSlabCuts >= 4, "slab_cuts may give four cuts whatever its limit");
inline constexpr std::size_t kPartBounds = kMaxSlabCuts + 2;
inline constexpr std::uint32_t kDrawFlagSlots = 2 * kPartBounds * kPartBounds;  // each part plain and terrain
// The sky's own slot after them: flags y and z the heights of its floor
// (sky_floor in frame_render.hpp), w 1.
inline constexpr std::uint32_t kSkyFloorSlot = kDrawFlagSlots;
// No floor: the sky is drawn over the whole screen.
inline constexpr std::array<float, 2> kNoSkyFloor{-1.0f, -1.0f};
// The draw-flag slot of `part`, plain or on terrain.
constexpr std::uint32_t draw_flag_slot(const DrawPart& part, bool terrain) {
    return static_cast<std::uint32_t>(2 * (part.from * kPartBounds + part.to) + (terrain ? 1 : 0));
}

// The draw flags block (std140): x of `flags` 1 on terrain; two clip planes.
struct DrawFlags {
    Vec4 flags{};
    Vec4 clip0{};
    Vec4 clip1{};
};

inline constexpr std::uint32_t kSceneSamples = 4;

struct Renderer {
    // -- Construction ------------------------------------------------------
    // Builds every GPU object for `config` on `device` (current on this
    // thread). The one error is a shader that does not build, with its
    // info log. The device is moved in only on success; on failure it stays
    // with the caller. The window makes its renderer with the configuration
    // its surface was configured with.
    static Result<Renderer> create(GpuDevice&& device, SurfaceConfig config);
    // The capture modes' constructor: `create` with offscreen_surface_config.
    // A zero width or height is refused (there is no picture to capture),
    // with the device left to the caller.
    static Result<Renderer> new_offscreen(GpuDevice&& device, std::uint32_t width, std::uint32_t height);
    // `create` with other shader text (shader work and tests).
    static Result<Renderer> create_with_shaders(GpuDevice&& device, SurfaceConfig config,
                                                const ShaderSources& shaders);

    Renderer(Renderer&& other) noexcept;
    Renderer& operator=(Renderer&& other) noexcept;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Adopts a new output size: `surface_config` takes it and the
    // multisampled colour and depth targets are made anew. A zero width or
    // height changes nothing.
    void resize_render_targets(std::uint32_t width, std::uint32_t height);

    // -- Weather inputs (written by the frame before each draw) -----------
    void set_precipitation(float ratio) { weather_fx[0] = ratio; }  // 0..1
    void set_lightning(float flash) { weather_fx[1] = flash; }      // 0..1
    void set_wiper_angle(float rad) { weather_fx[2] = rad; }
    void set_landing_light(bool on) { landing_light_on = on; }

    // -- Overlay lights ----------------------------------------------------
    // At night, street lamps and moving car lights along `road_segments`
    // within 4500 m of `eye`, appended to `lines` (t_s: animation time).
    void push_road_traffic_lights(std::vector<DebugLine>& lines, const Vec3& eye, float hour, float t_s) const;

    // -- Frame helpers ----------------------------------------------------
    // The camera inputs of a frame from these arguments and the renderer's
    // settings (`time` as it stands: advance it first). `up` is the unit
    // vector towards the top of the picture.
    CameraInputs camera_inputs(const Vec3& eye, const Vec3& target, const Vec3& up, const Vec3& aircraft_position,
                               const Quat& aircraft_rotation, float hour) const;
    // camera_uniform of those inputs, written whole into `camera_buffer`;
    // the view memory is kept for the next frame.
    CameraFrame update_camera(const Vec3& eye, const Vec3& target, const Vec3& up, const Vec3& aircraft_position,
                              const Quat& aircraft_rotation, float hour, const DatarefMap& datarefs);

    // Binding for the scene pipelines: the camera block and both shadow maps.
    void bind_camera() const;
    // Binding for the shadow pipelines: the camera block alone.
    void bind_shadow_camera() const;
    // The model matrix of `slot` (< kModelSlotCount) for the next draws.
    void bind_model_slot(std::uint32_t slot) const;
    // The three textures of `material` with `material_sampler`.
    void bind_material(const Material& material) const;
    // The cockpit panel's base and lit textures with the flat normal, in
    // place of a material (needs `cockpit_panel`).
    void bind_panel_material() const;
    // Draws `index_count` indices of `mesh` from `first_index` with the bound
    // `pipeline`, after setting the mesh's per-draw flags for `part` (the
    // opaque pipelines clip to it; the others draw whole).
    void draw_mesh(const gl::Pipeline& pipeline, const GpuMesh& mesh, std::uint32_t first_index,
                   std::uint32_t index_count, DrawPart part = {}) const;
    void draw_mesh(const gl::Pipeline& pipeline, const GpuMesh& mesh) const {
        draw_mesh(pipeline, mesh, 0, mesh.index_count);
    }
    // Writes the draw flag slots in one write: the parts' clip planes for
    // the cuts axis · (x, y, z, 1) = cut (ascending; every part whole
    // without an axis), and the sky's floor into kSkyFloorSlot.
    void write_draw_flags(const std::optional<Vec4>& slab_axis, std::span<const float> cuts,
                          const std::array<float, 2>& sky_floor_ndc = kNoSkyFloor);
    // The lit pipeline of a draw: alpha blended, else opaque with or without
    // cut-out, with `taps`, and with every optional term (LitFeatures) or
    // only those of `features`. A pipeline without some term is made on
    // first use and kept; one that cannot be made is logged and the one
    // with every term stands in (the same picture).
    const gl::Pipeline& lit_pipeline(bool alpha, bool cutout, ShadowTaps taps) const;
    const gl::Pipeline& lit_pipeline(bool alpha, bool cutout, ShadowTaps taps, const LitFeatures& features) const;

    // -- Aircraft model (aircraft_model.hpp) --------------------------------
    // Builds the aircraft's 3D model from its attached OBJ8 objects and the
    // cockpit objects of `aircraft_dir` (the folder of the .acf file), with
    // the textures of `livery` (a folder under "liveries"; none, empty or
    // "Default" mean the aircraft's own), and creates its cockpit panel.
    // Replaces `aircraft_parts` and `cockpit_panel` whole: after the call
    // `aircraft_parts` is present, empty at worst, and `aircraft_nozzles`
    // and `aircraft_nose` hold the new model's nozzles and nose. Logs
    // "Loaded {} OBJ8 parts for {} (dynamic_panel={})" on "zph_render".
    // Blocks while files are read, decoded and uploaded (each texture file
    // once).
    void load_aircraft(const AcfAircraft& aircraft, const std::filesystem::path& aircraft_dir,
                       std::optional<std::string_view> livery);
    void load_aircraft_no_livery(const AcfAircraft& aircraft, const std::filesystem::path& aircraft_dir);
    // -- World geometry (airport_world.cpp, ground_grid.cpp, windsocks.cpp) --
    // Replaces the static world geometry with the airport of `world`:
    // `world_meshes` rebuilt whole in the order of airport_world.hpp (mesh 0
    // the ground, with the terrain flag, without the ground hidden under
    // runways that cut nothing out: `ground_covers`), `grid_centre` (0, 0), the ground
    // material (the first ground texture under `root`, else the default
    // material), `windsock_positions` and `beacon_glows` refilled, and the
    // windsocks built for a wind from 210° at 5 m/s. Without `root` no
    // texture is looked up; a texture that cannot be read leaves its
    // material the default one. Never fails; blocks while the textures are
    // read and the meshes uploaded. Scenery, the other optional meshes,
    // particles and the aircraft are left alone.
    void build_airport_world(const SceneWorld& world, const std::optional<std::filesystem::path>& root);
    // Moves the ground under (x, z), the aircraft's position: `grid_centre`
    // becomes (x, z); then, when world mesh 0 exists and `world` holds a
    // terrain tile, mesh 0 is replaced in place by the ground grid of radius
    // 16000 m around it (ground material, textured when that is not the
    // default material, terrain flag), cut under `ground_covers`. The other world meshes keep their
    // places. Costs one grid build and two buffer creations.
    void recenter_ground_grid(const SceneWorld& world, float x, float z);
    // Makes `grid` world mesh 0, cut under `ground_covers`, and its square
    // `ground_extent`. World mesh 0 must exist.
    void set_ground_grid(const MeshBuilder& grid);
    // Rebuilds `windsock_mesh` at `windsock_positions` for a wind from
    // `from_deg` degrees at `speed_mps` (default material); with no positions
    // the mesh is dropped and stays absent.
    void set_windsocks(float from_deg, float speed_mps);
    // -- Traffic, ground services, route ribbon, props -----------------------
    // Each rebuilds its slot whole from its input (traffic_meshes.hpp,
    // ground_services.hpp, showcase_props.hpp) with the default material,
    // opaque, not terrain; an input that builds nothing leaves the slot
    // absent. Two buffer creations per call.
    //  - set_traffic: `traffic_mesh` and `glow_sprites` (exactly the traffic
    //    lights of this call); an empty list removes both.
    //  - set_ground_services: `ground_service_mesh`; no state, or a state
    //    with no service active, removes it.
    //  - set_route_ribbon: `route_ribbon_mesh`; fewer than two points, or no
    //    step of at least 0.2 m, removes it.
    //  - set_props: `prop_mesh`; an empty list removes it.
    void set_traffic(std::span<const TrafficPlacement> placements);
    void set_ground_services(const std::optional<GroundServiceState>& state);
    void set_route_ribbon(std::span<const Vec3> points);
    void set_props(std::span<const PropPlacement> props);
    // -- Scenery (scenery.hpp) -----------------------------------------------
    // Replaces the scenery around `world`'s origin: the overlay tiles of the
    // Custom Scenery packs under `root` (objects up to `limit` instances
    // within `radius_m`, facades), roads, autogen, forest and clouds. Returns
    // the length of `scenery_instances`. Logs one summary record on
    // "zph_render". Cannot fail: every problem skips its own item. Blocks
    // while files are read and decoded and buffers made; called once per
    // scene, right after the airport world is built.
    std::uint32_t load_scenery(const SceneWorld& world, const std::filesystem::path& root,
                               const SceneryLibrary& library, float radius_m, std::uint32_t limit);
    // The upload half of load_scenery: replaces `scenery_meshes`,
    // `scenery_instances` and `road_segments` by the plan's, with materials
    // (one per distinct diffuse and lit pair), adds the clouds, logs the
    // summary naming `icao` and returns the instance count.
    std::uint32_t upload_scenery(SceneryPlan&& plan, const std::filesystem::path& root, std::string_view icao);
    // Uploads `builder` (at least one vertex) as a new scenery mesh with
    // `material` and adds one instance of it at the identity matrix.
    void push_scenery_mesh(const MeshBuilder& builder, MaterialRef material, bool alpha_blend);
    // Appends the cloud mesh (alpha blended) and its instance: no clouds at
    // coverage 0.02 or less or when the puff atlas under `root` cannot be
    // read. `base_m`: the low clouds' floor above the field, m.
    void load_clouds(const std::filesystem::path& root, float coverage, float base_m);

    // -- Cockpit picking (cockpit_pick.hpp) ----------------------------------
    // Each walks `aircraft_parts` in load order, every part whatever its
    // cockpit kind; without an aircraft model they give none, an empty list
    // or no lines.
    //  - pick_cockpit: the manipulator under the cursor (window pixels from
    //    the top-left corner) for the camera from `eye` towards `target`
    //    with `up` towards the top of the picture, seen through `surface_config`, `fov_deg` and `view_memory` exactly
    //    as the frame draws it; nearer than 8 m, else none.
    //  - collect_manipulators: one manipulator per dataref or command name,
    //    the earlier part's kept.
    //  - push_click_region_boxes: appends the green boxes of the clickable
    //    regions, animated by `datarefs`, to `lines`.
    std::optional<CockpitPick> pick_cockpit(float cursor_x, float cursor_y, const Vec3& eye, const Vec3& target,
                                            const Vec3& up, const Vec3& aircraft_position,
                                            const Quat& aircraft_rotation, const DatarefMap& datarefs) const;
    std::vector<ObjCommand> collect_manipulators() const;
    void push_click_region_boxes(const Vec3& aircraft_position, const Quat& aircraft_rotation,
                                 const DatarefMap& datarefs, std::vector<DebugLine>& lines) const;

    // -- Frame rendering (frame_render.cpp) ---------------------------------
    // Draws one whole frame into `frame` (the size of `surface_config`):
    // advances `time` by 1/60, writes the camera uniform and the frame's
    // model slots (frame_render.hpp), repaints the cockpit panel, records the
    // two shadow passes (when `shadows_enabled`), the scene pass (sky,
    // opaque, alpha, the special meshes, `lines` and the glows) resolved into
    // the frame's sRGB side, and the UI pass into its linear side, then
    // submits. The UI's texture sets apply before recording, its frees after
    // the submit. `rotation` turns the aircraft frame into the local frame;
    // `up` is the unit vector towards the top of the picture.
    void render_frame(gl::FrameTarget& frame, const Vec3& eye, const Vec3& target, const Vec3& up,
                      const Vec3& aircraft_position, const Quat& aircraft_rotation, const DatarefMap& datarefs,
                      float hour, std::span<const DebugLine> lines, const UiPrimitives& ui,
                      const UiTexturesDelta& ui_textures, const ScreenDescriptor& screen);
    void render_frame(gl::FrameTarget& frame, const Vec3& eye, const Vec3& target, const Vec3& up,
                      const Vec3& aircraft_position, const Quat& aircraft_rotation, const DatarefMap& datarefs,
                      float hour, std::span<const DebugLine> lines, const UiFrame& ui) {
        render_frame(frame, eye, target, up, aircraft_position, aircraft_rotation, datarefs, hour, lines,
                     ui.primitives, ui.textures, ui.screen);
    }
    // The frame's two shadow passes for the camera uniform `camera` and the
    // frame's draw list,
    // whose model slots are written: the still casters' depth comes from
    // each cascade's cache, drawn again only when it changed
    // (shadow_cache.hpp), the aircraft over it.
    void draw_shadow_passes(const CameraUniform& camera, const DrawList& list);
    // Forgets what the shadow caches hold: the next frame draws every
    // caster again. Whatever draws into `shadow_view` or `shadow_far_view`
    // outside render_frame calls it; the loaders that replace the scenery
    // or the aircraft call it too.
    void invalidate_shadow_cache();
    // Hands the cockpit panel `route`, what its maps and plan pages show
    // (replacing the old one), while an aircraft with a panel is loaded;
    // otherwise drops it.
    void set_panel_route(PanelRoute route);

    // -- Offscreen capture (capture.cpp) ------------------------------------
    // Each renders one frame (capture_frame_rgba) into `capture_target`, made
    // anew whenever `surface_config`'s size or format differs from it, and
    // reads it back: 4 × width × height bytes,
    // rows top to bottom, sRGB-encoded RGBA. The file forms write it in the
    // format of the path's extension (.png), creating missing folders; a
    // capture or write error comes back as its text.
    Result<std::vector<std::uint8_t>> render_to_rgba(const Vec3& eye, const Vec3& target,
                                                     const Vec3& aircraft_position, const Quat& aircraft_rotation,
                                                     const DatarefMap& datarefs, float hour,
                                                     std::span<const DebugLine> lines);
    Result<void> render_to_file(const Vec3& eye, const Vec3& target, const Vec3& aircraft_position,
                                const Quat& aircraft_rotation, const DatarefMap& datarefs, float hour,
                                std::span<const DebugLine> lines, const std::filesystem::path& path);
    Result<void> render_with_ui_to_file(const Vec3& eye, const Vec3& target, const Vec3& aircraft_position,
                                        const Quat& aircraft_rotation, const DatarefMap& datarefs, float hour,
                                        std::span<const DebugLine> lines, const OffscreenUiFrame& ui,
                                        const std::filesystem::path& path);

    // -- The device ---------------------------------------------------------
    // Device and queue in one; declared first so that it goes last, after
    // every GL object made on it.
    GpuDevice device;

    // -- Scene content (filled by the world builders, loaders and frame) ---
    std::vector<Vec3> beacon_glows;           // airport beacon lamps
    UiRenderer ui_renderer;                   // draws the UI in the linear twin format
    std::vector<GpuMesh> world_meshes;        // identity model; element 0 is the ground grid
    std::vector<GpuMesh> scenery_meshes;      // distinct object meshes, then one per procedural group
    std::vector<MeshInstance> scenery_instances;  // placements of scenery_meshes
    std::vector<Vec3> windsock_positions;     // pole feet (x, ground height, z)
    std::vector<Particle> particles;          // at most kMaxParticles, oldest first
    std::vector<RoadSegment> road_segments;
    std::vector<GlowSprite> glow_sprites;     // extra glows of every frame (traffic lights)
    SurfaceConfig surface_config;
    std::optional<std::vector<AircraftPart>> aircraft_parts;  // the loaded aircraft model
    std::optional<CockpitPanel> cockpit_panel;  // only while aircraft_parts is present
    // The loaded aircraft's engine nozzles (engine_nozzles), aircraft axes;
    // empty before any aircraft is loaded.
    std::vector<Vec3> aircraft_nozzles;
    // The loaded aircraft's nose (aircraft_nose), aircraft axes; none before
    // any aircraft is loaded or for a model without a vertex.
    std::optional<Vec3> aircraft_nose;
    std::optional<GpuMesh> route_ribbon_mesh;
    std::optional<GpuMesh> windsock_mesh;
    std::optional<GpuMesh> traffic_mesh;
    std::optional<GpuMesh> ground_service_mesh;
    std::optional<GpuMesh> prop_mesh;

    // -- Render targets ------------------------------------------------------
    // "msaa_color_texture" (surface format) and "depth_texture" (32-bit
    // float), 4 samples, at least 1 × 1, the size of `surface_config`.
    gl::MsaaTarget msaa_target;
    // "offscreen_color": the single-sampled frame every capture draws into
    // and reads back, kept between captures (a new one costs a zero fill).
    gl::FrameTarget capture_target;
    gl::DepthTarget shadow_view;      // "shadow_map_4096", near cascade
    gl::DepthTarget shadow_far_view;  // "shadow_map_far_2048", far cascade
    // The still casters' depth of each cascade ("shadow_cache_4096",
    // "shadow_cache_far_2048"), made when first drawn, and what each holds.
    gl::DepthTarget shadow_cache_view;
    gl::DepthTarget shadow_cache_far_view;
    std::array<ShadowCache, 2> shadow_caches;  // near, far
    std::array<ShadowReach, 2> shadow_reach;   // near, far: where this frame's maps hold a caster

    // -- Pipelines (one shader text, one vertex layout) ----------------------
    gl::Pipeline shadow_pipeline;      // vs_shadow, depth only, biased
    gl::Pipeline shadow_far_pipeline;  // vs_shadow_far, depth only, biased
    gl::Pipeline sky_pipeline;         // vs_sky / fs_sky, no vertex buffer
    gl::Pipeline sky_plain_pipeline;   // the same without what a plain day sky cannot show (plain_day_sky)
    gl::Pipeline opaque_pipeline;      // vs_main / fs_main, no cut-out, clipped to a DrawPart
    gl::Pipeline opaque_cutout_pipeline;  // the same, cutting out below kCutoutAlpha
    gl::Pipeline alpha_pipeline;       // vs_main / fs_main, cut-out, alpha blending, no depth write
    gl::Pipeline line_pipeline;        // vs_main / fs_unlit, line list
    gl::Pipeline hdr_glow_pipeline;    // vs_main / fs_glow, additive
    // The three lit pipelines above sample both shadow cascades; these are
    // the same with fewer taps, by ShadowTaps (None, Far).
    std::array<gl::Pipeline, 2> opaque_fewer_taps, opaque_cutout_fewer_taps, alpha_fewer_taps;
    // The lit pipelines without some optional term, by lit_pipeline's
    // choice (an empty one: could not be made), and what makes them: the
    // lit vertex stage and the texts of the lit fragment stage.
    mutable std::unordered_map<std::uint32_t, gl::Pipeline> lean_lit_pipelines;
    gl::Shader lit_vertex_stage;
    std::string lit_common_text, lit_fragment_text;

    // -- Uniforms, samplers, defaults --------------------------------------
    gl::Buffer camera_buffer;          // "camera_uniform", one CameraUniform
    gl::UniformSlots model_buffer;     // "model_dynamic_uniform", starts zeroed
    gl::UniformSlots draw_flags;       // "draw_flags": DrawFlags, slots by draw_flag_slot
    gl::Sampler shadow_sampler;        // "shadow_cmp_sampler"
    gl::Sampler material_sampler;
    gl::Texture black_lit_view;        // "black_lit_1x1", sRGB (0, 0, 0, 255)
    gl::Texture flat_normal_view;      // "flat_normal_1x1", linear (128, 128, 0, 110)
    MaterialRef default_material;      // "white_1x1": white, black lit, flat normal
    MaterialRef ground_material;       // the ground grid's; starts as default_material
    std::vector<GroundCover> ground_covers;  // the runways, when they hide the ground under them
    std::optional<GroundSquare> ground_extent;  // world mesh 0's square, when it is a whole grid

    // -- Settings --------------------------------------------------------
    std::array<float, 2> grid_centre{};  // x, z of the current ground grid
    float visibility = 20000.0f;         // fog distance, m
    Vec4 weather_fx{};                   // precipitation, lightning, wiper angle (rad), aurora
    float time = 0.0f;                   // animation clock, s; +1/60 per frame
    float fov_deg = 58.0f;               // vertical, clamped to 28..95 where used
    bool shadows_enabled = true;
    bool landing_light_on = true;
    ViewMemory view_memory;              // the camera's last good view

private:
    Renderer() = default;
};

// One offscreen capture: a fresh "offscreen_color" frame target of the
// renderer's `surface_config` size, render_frame into it with `ui` drawn on
// a screen of that size at 1.0 pixels per point, then a fenced readback.
// Returns 4 × width × height bytes, rows top to bottom; the texture goes with
// the call. Advances the animation clock by one frame.
Result<std::vector<std::uint8_t>> capture_frame_rgba(Renderer& renderer, const Vec3& eye, const Vec3& target,
                                                     const Vec3& aircraft_position, const Quat& aircraft_rotation,
                                                     const DatarefMap& datarefs, float hour,
                                                     std::span<const DebugLine> lines, const UiPrimitives& ui,
                                                     const UiTexturesDelta& ui_textures);

}  // namespace corvane
