// Renderer::draw_shadow_passes: the near and far cascades' depth, each as
// its ShadowCache plans it (shadow_cache.hpp):
//   still casters (scenery, opaque) → the cache, kept while nothing of it changes;
//   moving casters (the aircraft, opaque) → the map, over the cache's copy.
// World meshes receive shadows but cast none; alpha-blended meshes cast none.
// Each cascade draws only the casters inside its box; those the frame
// draws anew every time (the aircraft, and every caster while the cache is
// not kept) also only over the part of the view inside the cascade.
// Each cascade also notes where its map holds a caster (shadow_reach), for
// the scene pass's choice of taps.
#include <algorithm>
#include <vector>

#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

// Casters are kept within this much (cascade clip units) of the part of the
// view inside a cascade. Near cascade: the disk reaches 2.2 texels of the
// 4096² map (0.0011), bilinear filtering one more (0.0005) and the normal
// offset of at most 1 cm (0.0018 at the smallest half size, 5.5 m): 0.0034.
// Far cascade: 1.2 + 1 texels of the 2048² map, 0.0022. The casters'
// footprints (shadow_reach) are widened by as much: a fragment outside
// them reads only texels no caster covers.
constexpr float kFootprintMargin = 0.004f;

constexpr float kClearDepth = 1.0f;

struct Caster {
    const DrawItem* item;
    const GpuMesh* mesh;
};

}  // namespace

void Renderer::invalidate_shadow_cache() {
    for (ShadowCache& cache : shadow_caches) cache.invalidate();
}

void Renderer::draw_shadow_passes(const CameraUniform& camera, const DrawList& list) {
    const auto mesh_of = [&](const DrawItem& item) -> const GpuMesh& {
        if (item.kind == DrawKind::SceneryInstance) return scenery_meshes[item.index];
        return (*aircraft_parts)[item.index].mesh;
    };
    const auto model_of = [&](const DrawItem& item) -> const Mat4& { return list.slots[item.offset / kModelSlotBytes]; };
    const auto record_of = [&](const Caster& c) {
        return CasterRecord{c.mesh->vertex_buffer.id(), c.mesh->index_buffer.id(), c.mesh->index_count,
                            c.item->first_index, c.item->index_count, c.item->bounds, model_of(*c.item)};
    };

    const struct {
        gl::DepthTarget* map;
        gl::DepthTarget* cache;
        const gl::Pipeline* pipeline;
        const Mat4* light;
        ShadowCache* memory;
        std::uint32_t size;
        const char* label;
        const char* cache_label;
    } cascades[] = {
        {&shadow_view, &shadow_cache_view, &shadow_pipeline, &camera.light_view_proj, &shadow_caches[0],
         kShadowMapSize, "shadow_pass", "shadow_cache_4096"},
        {&shadow_far_view, &shadow_cache_far_view, &shadow_far_pipeline, &camera.light_view_proj_far,
         &shadow_caches[1], kShadowFarMapSize, "shadow_pass_far", "shadow_cache_far_2048"},
    };
    std::vector<Caster> still, moving;
    std::vector<CasterRecord> records;
    for (const auto& c : cascades) {
        // The cascade's casters: still ones anywhere in its box (the cache
        // serves whatever the camera turns to), moving ones also over the view.
        const ClipPlanes box = clip_planes(*c.light);
        const std::optional<CascadeFootprint> seen = cascade_view_footprint(camera.view_proj, *c.light);
        const auto over_view = [&](const DrawItem& item) {
            return seen && over_footprint(item.bounds, model_of(item), *c.light, *seen, kFootprintMargin);
        };
        still.clear();
        moving.clear();
        for (const DrawItem& item : list.items) {
            if (item.alpha || item.kind == DrawKind::WorldMesh) continue;
            const GpuMesh& mesh = mesh_of(item);
            if (mesh.vertex_buffer.empty() || mesh.index_buffer.empty()) continue;
            if (outside_planes(item.bounds, model_of(item), box)) continue;
            if (item.kind == DrawKind::SceneryInstance)
                still.push_back({&item, &mesh});
            else if (over_view(item))
                moving.push_back({&item, &mesh});
        }
        const auto fingerprint = [&](const std::vector<Caster>& casters) {
            records.clear();
            for (const Caster& caster : casters) records.push_back(record_of(caster));
            return caster_fingerprint(records);
        };
        CascadePlan plan = c.memory->plan(*c.light, fingerprint(still), fingerprint(moving));

        // Where this cascade's map holds a caster (shadow_reach.hpp): the
        // still casters' footprints, kept with their depth, each by the
        // boxes of the pieces it draws; then the moving ones'.
        if (plan.still != StillDepth::Kept) {
            ShadowReach& kept = c.memory->still_footprints();
            kept.clear();
            for (const Caster& caster : still) {
                const std::uint32_t from = caster.item->first_index, to = from + caster.item->index_count;
                if (caster.mesh->pieces.empty()) {
                    kept.add(caster.item->bounds, model_of(*caster.item), *c.light, kFootprintMargin);
                    continue;
                }
                // The pieces follow one another in index order.
                const std::vector<MeshRange>& pieces = caster.mesh->pieces;
                auto piece = std::partition_point(pieces.begin(), pieces.end(), [&](const MeshRange& p) {
                    return p.first_index + p.index_count <= from;
                });
                for (; piece != pieces.end() && piece->first_index < to; ++piece)
                    kept.add(piece->bounds, model_of(*caster.item), *c.light, kFootprintMargin);
            }
        }
        ShadowReach& reach = shadow_reach[static_cast<std::size_t>(&c - cascades)];
        reach = c.memory->still_footprints();
        for (const Caster& caster : moving)
            reach.add(caster.item->bounds, model_of(*caster.item), *c.light, kFootprintMargin);

        // The cache is made when first needed; without it the map is drawn whole.
        if (plan.still == StillDepth::Redrawn && c.cache->texture().empty()) {
            auto made = gl::DepthTarget::create(c.size, c.cache_label);
            if (made) {
                *c.cache = std::move(*made);
            } else {
                c.memory->invalidate();
                plan.still = StillDepth::Direct;
            }
        }

        const auto draw = [&](const Caster& caster) {
            bind_model_slot(caster.item->offset / kModelSlotBytes);
            draw_mesh(*c.pipeline, *caster.mesh, caster.item->first_index, caster.item->index_count);
        };
        switch (plan.still) {
            case StillDepth::Redrawn: {
                {
                    const gl::RenderPass pass({&c.cache->framebuffer(), c.size, c.size, std::nullopt, kClearDepth,
                                               c.cache_label});
                    c.pipeline->bind();
                    bind_shadow_camera();
                    for (const Caster& caster : still) draw(caster);
                }
                c.map->copy_from(*c.cache, 0, 0, c.size, c.size);
                break;
            }
            case StillDepth::Kept:
                if (!plan.restore.empty())
                    c.map->copy_from(*c.cache, plan.restore.x0, plan.restore.y0, plan.restore.x1 - plan.restore.x0,
                                     plan.restore.y1 - plan.restore.y0);
                break;
            case StillDepth::Direct: break;
        }
        if (plan.still != StillDepth::Direct && !plan.draw_moving) continue;

        const gl::RenderPass pass({&c.map->framebuffer(), c.size, c.size, std::nullopt,
                                   plan.still == StillDepth::Direct ? std::optional<float>(kClearDepth) : std::nullopt,
                                   c.label});
        c.pipeline->bind();
        bind_shadow_camera();
        if (plan.still == StillDepth::Direct)
            for (const Caster& caster : still)
                if (over_view(*caster.item)) draw(caster);
        TexelRect covered;
        for (const Caster& caster : moving) {
            draw(caster);
            covered = unite(covered, texel_rect(caster.item->bounds, model_of(*caster.item), *c.light, c.size));
        }
        c.memory->moving_drawn(covered);
    }
}

}  // namespace corvane
