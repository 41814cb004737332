#include "corvane/render/gpu_mesh.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

GpuMesh upload_mesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, MaterialRef material,
                    bool alpha_blend) {
    GpuMesh mesh;
    mesh.vertex_buffer = gl::Buffer::create_with(std::as_bytes(vertices), "mesh_vb");
    mesh.index_buffer = gl::Buffer::create_with(std::as_bytes(indices), "mesh_ib");
    mesh.material = std::move(material);
    mesh.index_count = static_cast<std::uint32_t>(
        std::min<std::size_t>(indices.size(), std::numeric_limits<std::uint32_t>::max()));
    mesh.alpha_blend = alpha_blend;
    return mesh;
}

GpuMesh upload_mesh(const MeshBuilder& mesh, MaterialRef material, bool alpha_blend) {
    return upload_mesh(mesh.vertices, mesh.indices, std::move(material), alpha_blend);
}

}  // namespace corvane
