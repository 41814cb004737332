#pragma once
// The one rule of the renderer's procedural mesh slots (traffic, ground
// services, route ribbon, props): a builder with vertices becomes the slot's
// new mesh (opaque, not terrain, the given material), an empty one leaves
// the slot absent. The previous mesh is released either way.
#include <optional>

#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

inline void replace_mesh_slot(std::optional<GpuMesh>& slot, const MeshBuilder& mesh, const MaterialRef& material) {
    if (mesh.vertices.empty()) {
        slot.reset();
        return;
    }
    slot = upload_mesh(mesh, material, false);
}

}  // namespace corvane
