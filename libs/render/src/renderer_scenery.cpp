// The renderer's scenery: the plan of scenery.cpp uploaded as meshes,
// materials and instances, and the clouds.
#include <span>
#include <string>
#include <unordered_map>

#include <spdlog/logger.h>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/textures.hpp"
#include "corvane/render/world/scenery.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Materials of one load, one per distinct pair of diffuse and lit files.
class MaterialCache {
public:
    // Keeps a reference, so the renderer must outlive the cache; upload_scenery holds it as a
    // local for that reason.
    explicit MaterialCache(const Renderer& renderer) : renderer_(renderer) {}

    // The material of the pair; none when the diffuse image cannot be read
    // (nothing is remembered then).
    std::optional<MaterialRef> get(const fs::path& diffuse, const std::optional<fs::path>& lit) {
        // A path cannot contain a NUL, so it parts the two names without doubt: a.png with b.png
        // becomes a.png, NUL, lit:b.png, while a.png alone ends at the NUL.
        std::string key = diffuse.native();
        key.push_back('\0');
        if (lit) key += "lit:" + lit->native();
        if (const auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
        // This form of build_material brings a texture cache of its own, so sharing happens per
        // pair: two pairs with the same diffuse file but different lit files load it twice.
        auto built = build_material(renderer_.device, renderer_.black_lit_view, renderer_.flat_normal_view, diffuse,
                                    lit, std::nullopt, false);
        if (built) cache_.emplace(std::move(key), *built);
        return built;
    }

private:
    const Renderer& renderer_;
    std::unordered_map<std::string, MaterialRef> cache_;
};

// A scenery mesh; an opaque one (a shadow caster) with the pieces its
// shadow's reach is judged by, grouped by where they stand and drawn in
// runs of them.
GpuMesh upload_scenery_mesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                            MaterialRef material, bool alpha_blend) {
    // Blended meshes cast no shadow, so they keep the index order they came in and are given no
    // pieces here.
    if (alpha_blend) return upload_mesh(vertices, indices, std::move(material), alpha_blend);
    std::vector<MeshRange> pieces = mesh_pieces(vertices, indices);
    std::vector<std::uint32_t> grouped;
    if (!pieces.empty()) {
        grouped = grouped_by_square(indices, pieces);
        // `indices` is only a view, so `grouped` must stay alive until upload_mesh has read it.
        indices = grouped;
        // Grouping moves the triangles, so pieces found in the old order would name the wrong
        // index ranges. draw_shadow_passes searches these ranges by first index and needs them to
        // match the uploaded buffer.
        pieces = mesh_pieces(vertices, indices);
    }
    GpuMesh mesh = upload_mesh(vertices, indices, std::move(material), alpha_blend);
    // The ranges are made from the pieces, so this must come before the pieces are moved away.
    mesh.ranges = mesh_ranges(pieces);
    mesh.pieces = std::move(pieces);
    return mesh;
}

}  // namespace

// Reads the overlay tiles around the world's origin, plans from them and uploads the plan; the
// result is the number of instances, clouds included.
std::uint32_t Renderer::load_scenery(const SceneWorld& world, const fs::path& root, const SceneryLibrary& library,
                                     float radius_m, std::uint32_t limit) {
    const auto overlays = load_overlay_dsf_tiles(root, world.origin_lat, world.origin_lon);
    return upload_scenery(plan_scenery(world, root, library, overlays, radius_m, limit), root, world.icao);
}

std::uint32_t Renderer::upload_scenery(SceneryPlan&& plan, const fs::path& root, std::string_view icao) {
    scenery_meshes.clear();
    scenery_instances.clear();
    // The caster fingerprints name meshes by buffer id, and OpenGL may hand out a released id
    // again. Without this, new scenery could pass for the old and keep its cached depth.
    invalidate_shadow_cache();
    MaterialCache materials(*this);

    for (const SceneryObjectMesh& object : plan.object_meshes) {
        MaterialRef material = default_material;
        // An object gets a mesh even when its image cannot be read: the planned instances name
        // meshes by position, so leaving one out would shift the indexes after it.
        if (object.diffuse) material = materials.get(*object.diffuse, object.lit).value_or(default_material);
        scenery_meshes.push_back(upload_scenery_mesh(object.vertices, object.indices, std::move(material), false));
    }
    // This replaces the whole list, so it must come before push_scenery_mesh appends to it.
    scenery_instances = std::move(plan.object_instances);

    for (std::size_t i = 0; i < plan.procedural.size(); ++i) {
        const SceneryProceduralMesh& group = plan.procedural[i];
        std::optional<MaterialRef> material = materials.get(group.diffuse, group.lit);
        if (!material && group.fallback) material = default_material;
        if (!material) {
            // A group with neither material nor fallback is dropped. If it is the forest, the
            // count goes to zero so that the log does not report trees that are not drawn.
            if (plan.forest_mesh == i) plan.tree_count = 0;
            continue;
        }
        push_scenery_mesh(group.mesh, std::move(*material), group.alpha_blend);
    }
    road_segments = std::move(plan.road_segments);

    load_clouds(root, kSceneryCloudCoverage, kSceneryCloudBaseM);

    logger_for("zph_render")
        .info("Loaded {} 3D scenery instances ({} unique meshes, {} .fac + {} autogen buildings, {} road segs, {} .for "
              "trees) around {}",
              scenery_instances.size(), scenery_meshes.size(), plan.facade_count, plan.autogen_count,
              plan.road_segment_count, plan.tree_count, icao);
    return static_cast<std::uint32_t>(scenery_instances.size());
}

void Renderer::push_scenery_mesh(const MeshBuilder& builder, MaterialRef material, bool alpha_blend) {
    // The index is taken before the push, so it is that of the new mesh. The identity matrix means
    // that the builder's vertices already stand where they are drawn.
    const auto index = static_cast<std::uint32_t>(scenery_meshes.size());
    scenery_meshes.push_back(upload_scenery_mesh(builder.vertices, builder.indices, std::move(material), alpha_blend));
    scenery_instances.push_back(MeshInstance{kIdentityMat4, index});
}

// Adds to the scenery without removing earlier clouds, which is why upload_scenery clears the
// lists first. With no cloud vertices or no readable atlas it adds nothing and reports nothing.
void Renderer::load_clouds(const fs::path& root, float coverage, float base_m) {
    const MeshBuilder clouds = build_clouds(coverage, base_m);
    if (clouds.vertices.empty()) return;
    auto material = build_material(device, black_lit_view, flat_normal_view, root / kCloudAtlas, std::nullopt,
                                   std::nullopt, false);
    if (!material) return;
    push_scenery_mesh(clouds, std::move(*material), true);
}

}  // namespace corvane
