// Renderer::render_frame: one frame recorded from the draw list and overlay
// vertices of frame_lists.cpp, in the fixed pass order
//   camera uniform → model slots → panel repaint → UI textures and buffers →
//   shadow passes → scene pass (opaque, sky, blended, special meshes, lines,
//   glows) → resolve → UI pass → submit → UI frees.
// What a pass cannot show is left out: shadow casters outside a cascade's
// box, lit draws outside the view, shadow taps a draw cannot need (see
// ShadowTaps and DrawPart; a draw, or a part of one, that no caster's
// footprint meets takes none: shadow_reach.hpp), and
// shading hidden behind nearer opaque sources (kOpaqueOrder) and the sky
// hidden behind opaque geometry, the lit program's terms a draw cannot take
// (LitFeatures); none of it changes the picture. A GPU's depth test turns
// hidden fragments away before they are shaded; Mesa's software rasteriser,
// multisampled, shades every fragment it rasterises. So what is hidden is
// also kept from being rasterised where that is known: the ground under
// the runways is not in the ground mesh (ground_cover.hpp), and the sky is
// drawn only above its floor (sky_floor). The still
// casters' shadow depth is kept from frame to frame (shadow_passes.cpp).
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include <epoxy/gl.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

// The animation clock's step per frame, whatever the real frame time.
constexpr float kFrameTimeStep = 1.0f / 60.0f;
// The order of the opaque draws' sources in the scene pass: the aircraft,
// the scenery, the world meshes other than the terrain, then the terrain.
struct OpaqueSource {
    DrawKind kind;
    bool terrain;
};
constexpr OpaqueSource kOpaqueOrder[] = {{DrawKind::AircraftBatch, false},
                                         {DrawKind::SceneryInstance, false},
                                         {DrawKind::WorldMesh, false},
                                         {DrawKind::WorldMesh, true}};
// A lit draw across stretches that need different taps is drawn in parts
// from this share of the screen on.
constexpr float kSplitScreenShare = 1.0f / 16.0f;

}  // namespace

void Renderer::set_panel_route(PanelRoute route) {
    if (aircraft_parts && cockpit_panel) cockpit_panel->set_route(std::move(route));
}

void Renderer::render_frame(gl::FrameTarget& frame, const Vec3& eye, const Vec3& target, const Vec3& up,
                            const Vec3& aircraft_position, const Quat& aircraft_rotation, const DatarefMap& datarefs,
                            float hour, std::span<const DebugLine> lines, const UiPrimitives& ui,
                            const UiTexturesDelta& ui_textures, const ScreenDescriptor& screen) {
    // Clock and camera.
    time += kFrameTimeStep;
    const CameraFrame camera = update_camera(eye, target, up, aircraft_position, aircraft_rotation, hour, datarefs);

    // Draw list and model slots (one write of the used slots).
    const std::span<const AircraftPart> parts =
        aircraft_parts ? std::span<const AircraftPart>(*aircraft_parts) : std::span<const AircraftPart>();
    const DrawList list = build_draw_list(
        {world_meshes, scenery_meshes, scenery_instances, parts, aircraft_position, aircraft_rotation}, datarefs);
    if (aircraft_parts && cockpit_panel) cockpit_panel->update(datarefs);
    const std::vector<std::byte> slot_bytes = model_slot_bytes(list.slots);
    model_buffer.write(0, slot_bytes);

    // UI textures before anything is recorded; then the UI's buffers.
    for (const UiTextureSet& set : ui_textures.set) ui_renderer.set_texture(set);
    ui_renderer.update_buffers(ui);

    const auto mesh_of = [&](const DrawItem& item) -> const GpuMesh& {
        switch (item.kind) {
            case DrawKind::WorldMesh: return world_meshes[item.index];
            case DrawKind::SceneryInstance: return scenery_meshes[item.index];
            case DrawKind::AircraftBatch: break;
        }
        return parts[item.index].mesh;
    };
    const auto model_of = [&](const DrawItem& item) -> const Mat4& { return list.slots[item.offset / kModelSlotBytes]; };
    const auto drawable = [&](const GpuMesh& mesh) {
        return !mesh.vertex_buffer.empty() && !mesh.index_buffer.empty();
    };

    // Shadow passes: scenery and aircraft, opaque only, each cascade with
    // the casters inside its box (shadow_passes.cpp).
    if (shadows_enabled) draw_shadow_passes(camera.uniform, list);

    // The near cascade's slab (near_slab_axis): only what lies in it can
    // need the near taps, and only what lies where the far map holds a
    // caster (shadow_reach.hpp) the far ones. The frame's cuts along the
    // slab's axis (slab_cuts) part the scene into stretches; a draw takes
    // the taps of the stretches it meets, and a large one across stretches
    // that need different taps is drawn in parts.
    const Vec4 slab_axis = near_slab_axis(camera.uniform.light_view_proj, target - eye);
    const std::optional<AxisMap> axis =
        axis_map(slab_axis, camera.uniform.light_view_proj, camera.uniform.light_view_proj_far);
    const std::vector<float> cuts = shadows_enabled && axis ? slab_cuts(shadow_reach[1], *axis, kMaxSlabCuts)
                                                            : std::vector<float>{-1.0f, 1.0f};
    // The sky's floor: below it the ground hides every pixel.
    std::array<float, 2> floor = kNoSkyFloor;
    if (ground_extent && !world_meshes.empty() && drawable(world_meshes[0])) {
        const GroundBelow below{ground_extent->min_x, ground_extent->min_z,   ground_extent->max_x,
                                ground_extent->max_z, ground_extent->min_y, ground_extent->high_near(eye.x, eye.z)};
        floor = sky_floor(camera.uniform.inv_view_proj, eye, below);
    }
    write_draw_flags(slab_axis, cuts, floor);
    constexpr float kAll = std::numeric_limits<float>::infinity();
    const std::size_t stretches = cuts.size() + 1;  // stretch b lies between bounds b and b + 1
    const auto bound_at = [&](std::size_t b) { return b == 0 ? -kAll : b == stretches ? kAll : cuts[b - 1]; };
    struct Plan {
        ShadowTaps taps = ShadowTaps::Both;  // drawn whole with these, when `count` is 0
        struct Part {
            DrawPart part;
            ShadowTaps taps;
        };
        std::array<Part, kPartBounds> parts{};
        std::size_t count = 0;
    };
    // Drawing in parts repeats the vertex work: worth it only for what may
    // cover a good share of the screen (ground, runways, a near aircraft),
    // not for the many small objects.
    const auto plan_of = [&](const Aabb& bounds, const Mat4& model, bool can_split) {
        if (!shadows_enabled) return Plan{ShadowTaps::None};
        const PlaneRange x = plane_range(slab_axis, bounds, model);
        if (!(x.min <= x.max)) return Plan{ShadowTaps::Both};
        const LightRect near_rect = light_rect(bounds, model, camera.uniform.light_view_proj);
        const LightRect far_rect = light_rect(bounds, model, camera.uniform.light_view_proj_far);
        const bool near_reached = shadow_reach[0].reaches(near_rect);
        const bool beyond_far = beyond_cascade(bounds, model, camera.uniform.light_view_proj_far);
        // The far map reached within the box's stretch from lo to hi.
        const auto far_reached = [&](float lo, float hi) {
            if (beyond_far) return false;
            return shadow_reach[1].reaches(axis ? stretch_of(far_rect, *axis, lo, hi) : far_rect);
        };
        // The stretches the box meets, runs of equal taps joined.
        Plan plan;
        bool in_slab = false;
        for (std::size_t b = 0; b < stretches; ++b) {
            const float lo = bound_at(b), hi = bound_at(b + 1);
            if (lo > x.max || hi < x.min) continue;
            const bool slab = lo >= -1.0f && hi <= 1.0f;
            in_slab = in_slab || slab;
            const ShadowTaps taps = slab ? (near_reached || far_reached(lo, hi) ? ShadowTaps::Both : ShadowTaps::None)
                                         : (far_reached(lo, hi) ? ShadowTaps::Far : ShadowTaps::None);
            const auto bound = static_cast<std::uint8_t>(b);
            if (plan.count > 0 && plan.parts[plan.count - 1].taps == taps)
                plan.parts[plan.count - 1].part.to = static_cast<std::uint8_t>(bound + 1);
            else
                plan.parts[plan.count++] = {{bound, static_cast<std::uint8_t>(bound + 1)}, taps};
        }
        if (plan.count == 1) return Plan{plan.parts[0].taps};
        if (plan.count > 1 && can_split && screen_share(bounds, model, camera.uniform.view_proj) >= kSplitScreenShare) {
            // The first and last parts reach as far as the draw does.
            plan.parts[0].part.from = 0;
            plan.parts[plan.count - 1].part.to = static_cast<std::uint8_t>(stretches);
            return plan;
        }
        // Whole, with every tap a part would take: both cascades' where it
        // meets the slab and some part takes taps.
        const auto takes = [&](ShadowTaps t) {
            return std::any_of(plan.parts.begin(), plan.parts.begin() + static_cast<std::ptrdiff_t>(plan.count),
                               [t](const Plan::Part& p) { return p.taps == t; });
        };
        if (takes(ShadowTaps::Both) || (takes(ShadowTaps::Far) && in_slab)) return Plan{ShadowTaps::Both};
        return Plan{takes(ShadowTaps::Far) ? ShadowTaps::Far : ShadowTaps::None};
    };

    // A pipeline is bound when the next draw needs another.
    const gl::Pipeline* bound = nullptr;
    const auto use = [&bound](const gl::Pipeline& pipeline) {
        if (bound != &pipeline) pipeline.bind();
        bound = &pipeline;
    };

    // The lit draws of the scene pass: the frame's visible items, opaque or
    // blended, from one source or (nullopt) all.
    const ClipPlanes view = clip_planes(camera.uniform.view_proj);
    const auto draw_lit = [&](bool alpha, std::optional<OpaqueSource> source) {
        for (const DrawItem& item : list.items) {
            if (item.alpha != alpha || (source && item.kind != source->kind)) continue;
            if (outside_planes(item.bounds, model_of(item), view)) continue;
            const GpuMesh& mesh = mesh_of(item);
            if (!drawable(mesh) || (source && mesh.terrain != source->terrain)) continue;
            const bool panel = item.cockpit && cockpit_panel;
            const Material& material = mesh.material ? *mesh.material : *default_material;
            if (panel)
                bind_panel_material();
            else
                bind_material(material);
            bind_model_slot(item.offset / kModelSlotBytes);
            // The panel's texture may be see-through anywhere.
            const bool cutout = panel || item.cutout;
            const Plan plan = plan_of(item.bounds, model_of(item), !alpha);
            // The panel's own textures: a flat normal, and a lit side.
            const LitFeatures features = lit_features(camera.uniform, item.bounds, model_of(item), mesh.terrain,
                                                      panel || material.flat_normal, !panel && material.black_lit);
            if (plan.count == 0) {
                const gl::Pipeline& pipeline = lit_pipeline(alpha, cutout, plan.taps, features);
                use(pipeline);
                draw_mesh(pipeline, mesh, item.first_index, item.index_count);
                continue;
            }
            for (std::size_t i = 0; i < plan.count; ++i) {
                const gl::Pipeline& pipeline = lit_pipeline(false, cutout, plan.parts[i].taps, features);
                use(pipeline);
                draw_mesh(pipeline, mesh, item.first_index, item.index_count, plan.parts[i].part);
            }
        }
    };

    // Scene pass, resolved into the frame's sRGB side.
    {
        const Rgba clear = camera.clear_color;
        const gl::RenderPass pass({&msaa_target.framebuffer(), msaa_target.width(), msaa_target.height(),
                                   std::array<float, 4>{clear[0], clear[1], clear[2], 1.0f}, kSceneDepthFar,
                                   "scene_pass"});
        bind_camera();
        // Opaque draws nearest source first: the aircraft (in the cockpit
        // it hides most of the view), the scenery, then the ground, so the
        // depth test turns away what lies behind before it is shaded: the
        // airport's surfaces and the other world meshes, then the terrain,
        // which lies 6 cm under all of them (kGroundSinkM) and so is not
        // shaded under them (on a GPU; see above). Each sample keeps the nearest opaque
        // fragment whatever the order; the draws of one source keep theirs
        // (coplanar layers of the airport ground and the aircraft's decals
        // are told apart by it).
        for (const OpaqueSource& source : kOpaqueOrder) draw_lit(false, source);
        // The sky after them, on the samples they left at the clear depth
        // (it writes no depth): the same picture as under them, without
        // shading the sky where the ground hides it. Blended draws go over it.
        // Only above its floor (written with the draw flags).
        draw_flags.bind(kDrawFlagsBinding, kSkyFloorSlot);
        const gl::Pipeline& sky = plain_day_sky(camera.uniform) ? sky_plain_pipeline : sky_pipeline;
        use(sky);
        sky.draw(nullptr, 0, 3);
        draw_lit(true, std::nullopt);

        const OverlayVertices overlay = build_overlay_vertices(
            {eye, target, aircraft_position, aircraft_rotation, hour, time, beacon_glows, parts, lines, particles,
             glow_sprites},
            datarefs);

        // Special meshes: opaque whatever their blending, identity slot.
        bind_model_slot(0);
        for (const std::optional<GpuMesh>* special :
             {&route_ribbon_mesh, &windsock_mesh, &traffic_mesh, &ground_service_mesh, &prop_mesh}) {
            if (!*special || !drawable(**special)) continue;
            if (outside_planes((*special)->bounds, kIdentityMat4, view)) continue;
            const Material& material = (*special)->material ? *(*special)->material : *default_material;
            const gl::Pipeline& pipeline =
                lit_pipeline(false, (*special)->cutout, plan_of((*special)->bounds, kIdentityMat4, false).taps,
                             lit_features(camera.uniform, (*special)->bounds, kIdentityMat4, (*special)->terrain,
                                          material.flat_normal, material.black_lit));
            use(pipeline);
            bind_material(material);
            draw_mesh(pipeline, **special);
        }

        // Lines, then glows: one buffer and one draw each, only when there are any.
        const struct {
            const std::vector<Vertex>* vertices;
            const gl::Pipeline* pipeline;
            const char* label;
        } overlay_draws[] = {{&overlay.lines, &line_pipeline, "debug_lines_vb"},
                             {&overlay.glows, &hdr_glow_pipeline, "light_glow_vb"}};
        for (const auto& o : overlay_draws) {
            if (o.vertices->empty()) continue;
            const gl::Buffer buffer = gl::Buffer::create_with(std::as_bytes(std::span(*o.vertices)), o.label);
            use(*o.pipeline);
            bind_model_slot(0);
            bind_material(*default_material);
            draw_flags.bind(kDrawFlagsBinding, 0);
            o.pipeline->draw(&buffer, 0, static_cast<std::uint32_t>(o.vertices->size()));
        }
    }
    msaa_target.resolve_into(frame);

    // UI pass over the resolved scene, into the linear side.
    {
        const gl::RenderPass pass({&frame.ui_framebuffer(), frame.width(), frame.height(), std::nullopt,
                                   std::nullopt, "ui_pass"});
        ui_renderer.draw(ui, screen);
    }

    // Submit, then release what the UI no longer needs.
    glFlush();
    for (const UiTextureId id : ui_textures.free) ui_renderer.free_texture(id);
}

void Renderer::bind_panel_material() const {
    const std::pair<const gl::Texture*, std::uint32_t> units[] = {{&cockpit_panel->base_texture(), kDiffuseUnit},
                                                                  {&cockpit_panel->lit_texture(), kLitUnit},
                                                                  {&flat_normal_view, kNormalUnit}};
    for (const auto& [texture, unit] : units) {
        texture->bind(unit);
        material_sampler.bind(unit);
    }
}

}  // namespace corvane
