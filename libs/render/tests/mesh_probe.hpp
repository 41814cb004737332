#pragma once
// Reading built meshes back in tests: vertex positions and normals as
// vectors, and the centre and extent of one 24-vertex box.
#include <algorithm>
#include <cstddef>
#include <limits>

#include <gtest/gtest.h>

#include "corvane/render/world/mesh_builder.hpp"
#include "corvane/testing/vec3_near.hpp"

namespace corvane::test {

inline Vec3 pos(const Vertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
inline Vec3 nrm(const Vertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

inline constexpr test::Vec3Near expect_vec_near{1e-4f};

// Axis-aligned bounds of the 24 vertices of box `box` (counted in boxes from
// vertex `first`).
struct BoxBounds {
    Vec3 min;
    Vec3 max;
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 half() const { return (max - min) * 0.5f; }
};
inline BoxBounds box_bounds(const MeshBuilder& m, std::size_t box, std::size_t first = 0) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    BoxBounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    const std::size_t start = first + 24 * box;
    EXPECT_LE(start + 24, m.vertices.size()) << "box " << box;
    for (std::size_t k = start; k < std::min(start + 24, m.vertices.size()); ++k) {
        const Vec3 p = pos(m.vertices[k]);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

}  // namespace corvane::test
