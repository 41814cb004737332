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

Aabb merge_bounds(const Aabb& a, const Aabb& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

std::vector<Aabb> mesh_pieces(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    std::vector<Aabb> pieces;
    const auto wide = [](const Aabb& b) {
        return !(b.max.x - b.min.x <= kPieceExtentM && b.max.y - b.min.y <= kPieceExtentM &&
                 b.max.z - b.min.z <= kPieceExtentM);
    };
    // A mesh no larger than a piece is its own box.
    if (!wide(vertex_bounds(vertices))) return pieces;
    Aabb piece;
    std::size_t triangles = 0;
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
            continue;
        const Vertex corners[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
        const Aabb triangle = vertex_bounds(corners);
        const Aabb grown = merge_bounds(piece, triangle);
        if (!piece.empty() && (triangles == kPieceTriangles || wide(grown))) {
            pieces.push_back(piece);
            piece = triangle;
            triangles = 1;
            continue;
        }
        piece = grown;
        ++triangles;
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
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
