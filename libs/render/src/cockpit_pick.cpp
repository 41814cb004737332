/*
 * Finds the cockpit control under the cursor, and lists and outlines the controls that can be
 * clicked. pick_ray turns a cursor position into a world ray, and pick_parts carries that ray into
 * the space of each batch with a manipulator and keeps the nearest triangle hit.
 * push_parts_click_boxes builds its batches and matrices in the same way, so its boxes match what
 * can be picked. Pose, datarefs and camera values have to be those of the drawn frame, or picks
 * will not line up with the picture.
 */
#include "corvane/render/cockpit_pick.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/camera.hpp"
#include "corvane/render/obj8_anim.hpp"

namespace corvane {

namespace {

// Below this |det| a triangle is seen edge-on; hits at t up to this lie on
// the ray's origin and do not count.
constexpr float kRayEpsilon = 1e-6f;
// Unprojected points divide by w raised to at least this.
constexpr float kMinClipW = 1e-6f;

Vec3 from_clip(const Vec4& p) {
    // Zero and negative w are raised too, so the division stays finite for finite input.
    const float w = std::max(p[3], kMinClipW);
    return {p[0] / w, p[1] / w, p[2] / w};
}

Vec3 transform_direction(const Mat4& m, const Vec3& d) {
    // With w = 0 the matrix's translation has no effect, as a direction needs.
    const Vec4 r = mat4_transform(m, {d.x, d.y, d.z, 0.0f});
    return {r[0], r[1], r[2]};
}

Vec3 position(const ObjVertex& v) { return {v.x, v.y, v.z}; }

// The three vertex positions of the triangle starting at index entry `i`, or
// nothing when one of its indices lies past the vertex list.
std::optional<std::array<Vec3, 3>> triangle_at(const ObjModel& model, std::size_t i) {
    const std::size_t n = model.vertices.size();
    // The caller has to make sure that i + 2 lies inside the index list; only the vertex numbers
    // are checked here.
    const std::uint32_t a = model.indices[i], b = model.indices[i + 1], c = model.indices[i + 2];
    if (a >= n || b >= n || c >= n) return std::nullopt;
    return std::array<Vec3, 3>{position(model.vertices[a]), position(model.vertices[b]),
                               position(model.vertices[c])};
}

// Widens [lo, hi] by `v` on every axis; NaN coordinates leave it unchanged.
void widen(Vec3& lo, Vec3& hi, const Vec3& v) {
    // Both sides are tested for each value, because the first vertex has to pull lo down from +inf
    // and hi up from -inf.
    if (v.x < lo.x) lo.x = v.x;
    if (v.y < lo.y) lo.y = v.y;
    if (v.z < lo.z) lo.z = v.z;
    if (v.x > hi.x) hi.x = v.x;
    if (v.y > hi.y) hi.y = v.y;
    if (v.z > hi.z) hi.z = v.z;
}

}  // namespace

PickRay pick_ray(float cursor_x, float cursor_y, std::uint32_t width, std::uint32_t height, float fov_deg,
                 const Vec3& eye, const Vec3& target, ViewMemory last_view, const Vec3& up) {
    // A window side of 0 would divide by zero below.
    const std::uint32_t w = std::max<std::uint32_t>(width, 1);
    const std::uint32_t h = std::max<std::uint32_t>(height, 1);
    // Pixels to the range -1..1, with y turned over because the cursor counts downwards. In a 1920
    // x 1080 window the cursor (1440, 270) gives (0.5, 0.5).
    const float ndc_x = 2.0f * cursor_x / static_cast<float>(w) - 1.0f;
    const float ndc_y = 1.0f - 2.0f * cursor_y / static_cast<float>(h);
    // Uses the same matrix function as the drawn camera. last_view was passed by value, so updates
    // to the view memory stay in this copy.
    const Mat4 inverse = invert_mat4(camera_view_proj(eye, target, fov_deg, w, h, last_view, up));
    const Vec3 near_point = from_clip(mat4_transform(inverse, {ndc_x, ndc_y, kSceneDepthNear, 1.0f}));
    const Vec3 far_point = from_clip(mat4_transform(inverse, {ndc_x, ndc_y, kSceneDepthFar, 1.0f}));
    // If the two points coincide the direction is zero, and ray_triangle then finds no hit.
    return {near_point, normalize_or_zero(far_point - near_point)};
}

std::optional<float> ray_triangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                                  const Vec3& c) {
    // The Möller–Trumbore test: u and v are the hit's weights along the two edges, t its distance
    // along the ray in lengths of `direction`.
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    const Vec3 p = cross(direction, e2);
    const float det = dot(e1, p);
    // The magnitude is compared, so triangles are hit from behind as well as from the front.
    if (std::abs(det) < kRayEpsilon) return std::nullopt;
    const Vec3 s = origin - a;
    const float u = dot(s, p) / det;
    // Written as a negated range so that NaN is rejected too.
    if (!(u >= 0.0f && u <= 1.0f)) return std::nullopt;
    const Vec3 q = cross(s, e1);
    const float v = dot(direction, q) / det;
    // u = 0.7 and v = 0.5 are each in range, but their sum of 1.2 lies beyond the third edge.
    if (!(v >= 0.0f && u + v <= 1.0f)) return std::nullopt;
    const float t = dot(e2, q) / det;
    if (!(t > kRayEpsilon)) return std::nullopt;
    return t;
}

Mat4 part_matrix(const AircraftPose& pose, const Vec3& offset) {
    // Read from right to left: a point is shifted by the part's offset, turned with the aircraft,
    // then moved to its position. In another order the offset would not turn with the aircraft.
    return mat4_mul(mat4_mul(mat4_translation(pose.position), mat4_rotation(pose.rotation)),
                    mat4_translation(offset));
}

std::optional<CockpitPick> pick_parts(std::span<const PartView> parts, const PickRay& ray,
                                      const AircraftPose& pose, const DatarefMap& datarefs) {
    std::optional<float> best_m;
    const ObjCommand* best_manipulator = nullptr;
    for (const PartView& part : parts) {
        if (!part.model) continue;
        const ObjModel& model = *part.model;
        const Mat4 placement = part_matrix(pose, part.offset);
        for (const PickBatch& batch : build_pick_batches(model, datarefs)) {
            // Batches without a manipulator are not tested at all, so geometry in front of a
            // control does not block the pick.
            if (!batch.manipulator) continue;
            // The ray in the model's own space, where the triangles are.
            const Mat4 world = mat4_mul(placement, batch.matrix);
            const Mat4 inverse = invert_mat4(world);
            const Vec3 origin = mat4_transform_point(inverse, ray.origin);
            // Normalised again because the inverse may scale; t is then a length in model space.
            const Vec3 direction = normalize_or_zero(transform_direction(inverse, ray.direction));
            // Keeps the range inside the index list, which triangle_at relies on.
            const IndexRange range = clamp_triangle_range(batch.first_index, batch.index_count, model.indices.size());
            for (std::size_t i = range.first; i < std::size_t{range.first} + range.count; i += 3) {
                const auto tri = triangle_at(model, i);
                if (!tri) continue;
                const auto t = ray_triangle(origin, direction, (*tri)[0], (*tri)[1], (*tri)[2]);
                if (!t) continue;
                // Measured in the world, not by t, so that hits in batches with different matrices
                // can be compared.
                const float distance_m = length(mat4_transform_point(world, origin + direction * *t) - ray.origin);
                // The strict comparison keeps the earlier hit when two are equally far.
                if (distance_m < kPickMaxDistanceM && (!best_m || distance_m < *best_m)) {
                    best_m = distance_m;
                    // Read after the loops, when the batch list is gone, so the pointer has to
                    // refer to something that outlives the batches.
                    best_manipulator = batch.manipulator;
                }
            }
        }
    }
    if (!best_m) return std::nullopt;
    return CockpitPick{*best_m, *best_manipulator};
}

std::vector<ObjCommand> collect_parts_manipulators(std::span<const PartView> parts) {
    std::vector<ObjCommand> out;
    std::unordered_set<std::string> seen;
    for (const PartView& part : parts) {
        if (!part.model) continue;
        for (ObjCommand& command : part.model->manipulators()) {
            const ObjManip* manip = command.get<ObjManip>();
            if (!manip || manip->is_none()) continue;
            // One entry for each name, and the first part that has it wins. The name goes into the
            // set before the command is moved out.
            if (seen.emplace(manip->name()).second) out.push_back(std::move(command));
        }
    }
    return out;
}

void push_parts_click_boxes(std::span<const PartView> parts, const AircraftPose& pose, const DatarefMap& datarefs,
                            std::vector<DebugLine>& lines) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Corner pairs of the 12 edges: the min-z face, the max-z face, then the
    // four edges between them.
    constexpr std::array<std::array<int, 2>, 12> kEdges{{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    for (const PartView& part : parts) {
        if (!part.model) continue;
        const ObjModel& model = *part.model;
        const Mat4 placement = part_matrix(pose, part.offset);
        for (const PickBatch& batch : build_pick_batches(model, datarefs)) {
            // An empty batch has no bounds to draw.
            if (!batch.manipulator || batch.index_count == 0) continue;

            // Bounds in model space.
            Vec3 lo{inf, inf, inf};
            Vec3 hi{-inf, -inf, -inf};
            const IndexRange range = clamp_triangle_range(batch.first_index, batch.index_count, model.indices.size());
            // Goes index by index, since bounds do not depend on how the vertices form triangles.
            for (std::size_t i = range.first; i < std::size_t{range.first} + range.count; ++i) {
                const std::uint32_t index = model.indices[i];
                if (index < model.vertices.size()) widen(lo, hi, position(model.vertices[index]));
            }
            // If no usable vertex was met, the infinities are still in place and the batch gets no
            // box.
            if (!is_finite(lo) || !is_finite(hi)) continue;

            // Corners placed in the world, then the edges.
            const Mat4 world = mat4_mul(placement, batch.matrix);
            std::array<Vec3, 8> corners{};
            for (std::size_t k = 0; k < corners.size(); ++k) {
                // Corners 0 to 3 run around the min-z face and 4 to 7 around the max-z face in the
                // same order, as kEdges expects. Corner 6, for example, is max on all three axes.
                const bool max_x = k == 1 || k == 2 || k == 5 || k == 6;
                const bool max_y = k == 2 || k == 3 || k == 6 || k == 7;
                const bool max_z = k >= 4;
                // Each corner is transformed on its own, so the box turns with the part instead of
                // being aligned to the world axes.
                corners[k] = mat4_transform_point(
                    world, {max_x ? hi.x : lo.x, max_y ? hi.y : lo.y, max_z ? hi.z : lo.z});
            }
            for (const auto& [from, to] : kEdges)
                lines.push_back({corners[static_cast<std::size_t>(from)], corners[static_cast<std::size_t>(to)],
                                 kClickRegionColor});
        }
    }
}

}  // namespace corvane
