#include "corvane/render/gpu_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

Aabb vertex_bounds(std::span<const Vertex> vertices) {
    Aabb box;
    if (vertices.empty()) return box;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    box.min = {kInf, kInf, kInf};
    box.max = {-kInf, -kInf, -kInf};
    for (const Vertex& v : vertices) {
        float* lo[3] = {&box.min.x, &box.min.y, &box.min.z};
        float* hi[3] = {&box.max.x, &box.max.y, &box.max.z};
        for (std::size_t i = 0; i < 3; ++i) {
            const float p = v.position[i];
            if (!std::isfinite(p)) {
                *lo[i] = -kInf;
                *hi[i] = kInf;
                continue;
            }
            *lo[i] = std::min(*lo[i], p);
            *hi[i] = std::max(*hi[i], p);
        }
    }
    return box;
}

GpuMesh upload_mesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, MaterialRef material,
                    bool alpha_blend) {
    GpuMesh mesh;
    mesh.vertex_buffer = gl::Buffer::create_with(std::as_bytes(vertices), "mesh_vb");
    mesh.index_buffer = gl::Buffer::create_with(std::as_bytes(indices), "mesh_ib");
    mesh.material = std::move(material);
    mesh.index_count = static_cast<std::uint32_t>(
        std::min<std::size_t>(indices.size(), std::numeric_limits<std::uint32_t>::max()));
    mesh.alpha_blend = alpha_blend;
    mesh.bounds = vertex_bounds(vertices);
    float min_vertex_alpha = 1.0f;
    for (const Vertex& v : vertices) min_vertex_alpha = std::min(min_vertex_alpha, v.color[3]);
    const float min_alpha = mesh.material ? mesh.material->min_alpha : 0.0f;
    // Not a number counts as cutting out.
    mesh.cutout = !(min_alpha * min_vertex_alpha >= kCutoutAlpha);
    return mesh;
}

GpuMesh upload_mesh(const MeshBuilder& mesh, MaterialRef material, bool alpha_blend) {
    return upload_mesh(mesh.vertices, mesh.indices, std::move(material), alpha_blend);
}

}  // namespace corvane
