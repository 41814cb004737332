/*
 * Turns vertex and index lists into GPU meshes and cuts long index lists into box-bounded runs.
 * mesh_pieces splits a list into small adjoining runs, grouped_by_square copies those runs into a
 * new list ordered by ground square, and mesh_ranges joins neighbouring runs into larger ones.
 * Grouping moves indices, so ranges cut beforehand do not describe its output. upload_mesh does
 * none of this splitting: it sends the lists as given and derives the bounds and cutout flag from
 * them.
 */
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
            // A coordinate that is infinite or not a number opens its axis to the whole line;
            // later finite values cannot narrow it again, because min and max keep the infinities.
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

namespace {

bool wider_than(const Aabb& b, float extent_m) {
    // Written as a negated "fits" test so that a difference that is not a number counts as too
    // wide.
    return !(b.max.x - b.min.x <= extent_m && b.max.y - b.min.y <= extent_m && b.max.z - b.min.z <= extent_m);
}

}  // namespace

std::vector<MeshRange> mesh_pieces(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    std::vector<MeshRange> pieces;
    // A mesh no larger than a piece is its own box.
    if (!wider_than(vertex_bounds(vertices), kPieceExtentM)) return pieces;
    MeshRange piece;  // from the end of the last one
    std::size_t triangles = 0;
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
        // A triangle with an index out of range adds nothing to the box, but its indices stay
        // inside the surrounding piece, so the pieces still cover the list without gaps.
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
            continue;
        const Vertex corners[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
        const Aabb triangle = vertex_bounds(corners);
        const Aabb grown = merge_bounds(piece.bounds, triangle);
        const auto at = static_cast<std::uint32_t>(t);
        // The box must already hold a triangle before a cut, so a single triangle wider than the
        // limit still gets a piece. With first_index 0, a cut at t = 300 closes the piece with 300
        // indices and the next starts at 300.
        if (!piece.bounds.empty() && (triangles == kPieceTriangles || wider_than(grown, kPieceExtentM))) {
            piece.index_count = at - piece.first_index;
            pieces.push_back(piece);
            piece = {at, 0, triangle};
            triangles = 1;
            continue;
        }
        piece.bounds = grown;
        ++triangles;
    }
    // The last piece runs to the end (a piece once begun keeps a box).
    if (!piece.bounds.empty()) {
        piece.index_count = static_cast<std::uint32_t>(indices.size()) - piece.first_index;
        pieces.push_back(piece);
    }
    return pieces;
}

// Copies each piece's indices whole, without changing triangle order inside it. The pieces refer
// to the input list, and no pieces give an empty result.
std::vector<std::uint32_t> grouped_by_square(std::span<const std::uint32_t> indices,
                                             std::span<const MeshRange> pieces) {
    // The square of a box's centre; one that is not a number goes last.
    const auto square = [](const Aabb& b) {
        constexpr double kLast = 1e9;
        const auto at = [&](float lo, float hi) {
            const double c = std::floor((static_cast<double>(lo) + static_cast<double>(hi)) / 2.0 / kGroupSquareM);
            // An axis open both ways has no centre (infinity minus infinity). Replacing that with
            // a finite key matters, since a key that is not a number would break the ordering
            // stable_sort requires.
            return std::isfinite(c) ? std::clamp(c, -kLast, kLast) : kLast;
        };
        return std::pair{at(b.min.z, b.max.z), at(b.min.x, b.max.x)};
    };
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The key compares z first, then x; pieces in the same square keep their list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return square(pieces[a].bounds) < square(pieces[b].bounds); });
    std::vector<std::uint32_t> out;
    out.reserve(indices.size());
    for (const std::size_t i : order) {
        const MeshRange& p = pieces[i];
        const std::size_t end = std::min<std::size_t>(indices.size(), std::size_t{p.first_index} + p.index_count);
        if (p.first_index < end)
            out.insert(out.end(), indices.begin() + p.first_index, indices.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return out;
}

// Pieces must come in list order and adjoin, because a joined range spans from its first piece's
// start to its last piece's end.
std::vector<MeshRange> mesh_ranges(std::span<const MeshRange> pieces) {
    std::vector<MeshRange> ranges;
    std::size_t joined = 0;
    for (const MeshRange& piece : pieces) {
        const Aabb grown = ranges.empty() ? piece.bounds : merge_bounds(ranges.back().bounds, piece.bounds);
        if (ranges.empty() || joined == kRangePieces || wider_than(grown, kRangeExtentM)) {
            ranges.push_back(piece);
            joined = 1;
            continue;
        }
        // For pieces 0 + 300 and 300 + 150 the joined count is 300 + 150 - 0 = 450.
        ranges.back().index_count = piece.first_index + piece.index_count - ranges.back().first_index;
        ranges.back().bounds = grown;
        ++joined;
    }
    return ranges;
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
    // Read through mesh.material because the parameter has been moved from. Without a material the
    // alpha is 0.
    const float min_alpha = mesh.material ? mesh.material->min_alpha : 0.0f;
    // Not a number counts as cutting out.
    mesh.cutout = !(min_alpha * min_vertex_alpha >= kCutoutAlpha);
    return mesh;
}

GpuMesh upload_mesh(const MeshBuilder& mesh, MaterialRef material, bool alpha_blend) {
    return upload_mesh(mesh.vertices, mesh.indices, std::move(material), alpha_blend);
}

}  // namespace corvane
