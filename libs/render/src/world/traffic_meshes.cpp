/*
 * Builds the geometry for surrounding air traffic: a solid mesh of boxes plus a separate list of
 * glow sprites for the lights. push_placement assembles one aircraft from the airframe table,
 * scaling it for small traffic, and sends each box through push_traffic_box, which writes
 * world-space vertices. build_traffic gathers all aircraft into one TrafficMesh, and set_traffic
 * splits that between the renderer's glow list and its traffic mesh slot, replacing the previous
 * contents of the list.
 */
#include "corvane/render/world/traffic_meshes.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "corvane/render/renderer.hpp"
#include "mesh_slot_internal.hpp"

namespace corvane {

namespace {

// Faces of a traffic box: top, bottom, east, west, north, south.
constexpr std::array<std::uint8_t, 6> kTrafficFaceOrder{4, 5, 3, 2, 0, 1};
// Every vertex gets this same texture coordinate, so a box face shows one texture sample
// throughout and its look comes from the vertex colour.
constexpr std::array<float, 2> kUvCentre{0.5f, 0.5f};

constexpr Rgba kFuselageColor{0.92f, 0.94f, 0.97f, 1.0f};
constexpr Rgba kWingColor{0.76f, 0.79f, 0.84f, 1.0f};
constexpr Rgba kLeftLightColor{1.0f, 0.14f, 0.12f, 1.0f};
constexpr Rgba kRightLightColor{0.14f, 1.0f, 0.32f, 1.0f};
constexpr Rgba kBeaconColor{1.0f, 0.18f, 0.1f, 0.9f};
constexpr float kWingLightSize = 1.4f;
constexpr float kBeaconSize = 1.6f;
constexpr float kGlowScaleFloor = 0.5f;

// The scaled boxes: offset and half extents at scale 1, multiplied by s;
// a tinted box takes the placement's tint instead of its colour.
struct ScaledBox {
    Vec3 offset;
    Vec3 half;
    Rgba color;
    bool tinted;
};
// The nose points along -z, with the tail parts near z = 16.
constexpr std::array<ScaledBox, 4> kAirframe{{
    {{0.0f, 0.0f, 0.0f}, {2.0f, 2.1f, 18.0f}, kFuselageColor, false},  // fuselage
    {{0.0f, -0.3f, 1.5f}, {17.5f, 0.32f, 2.8f}, kWingColor, false},    // wing
    {{0.0f, 0.5f, 16.0f}, {6.2f, 0.22f, 1.6f}, kWingColor, false},     // horizontal tail
    {{0.0f, 4.2f, 15.6f}, {0.28f, 3.6f, 2.4f}, {}, true},              // fin
}};
// Engine pods of the large shape, unscaled.
constexpr Vec3 kPodHalf{1.1f, 1.1f, 2.4f};
constexpr std::array<Vec3, 2> kPodOffsets{{{-6.2f, -1.6f, 0.2f}, {6.2f, -1.6f, 0.2f}}};

std::array<float, 3> to_array(const Vec3& v) { return {v.x, v.y, v.z}; }

// Adds 4 boxes for a small aircraft and 6 for a large one, then three glows in the order left,
// right, beacon.
void push_placement(TrafficMesh& out, const TrafficPlacement& t) {
    const float s = t.large ? 1.0f : kSmallTrafficScale;
    const Vec3& p = t.position;
    const Quat& q = t.rotation;
    for (const ScaledBox& box : kAirframe) {
        out.mesh.push_traffic_box(p, q, box.offset * s, box.half * s, box.tinted ? t.tint : box.color);
    }
    if (t.large) {
        // The pods need no scaling because this branch runs only when s is 1.
        for (const Vec3& pod : kPodOffsets) out.mesh.push_traffic_box(p, q, pod, kPodHalf, t.tint);
    }
    // Only the sprite size has a floor; positions keep following s. At a scale of 0.4, for
    // example, a wing light would sit at 17.6 * 0.4 = 7.04 from the centre but still measure 1.4 *
    // 0.5 = 0.7.
    const float glow_scale = std::max(s, kGlowScaleFloor);
    // 17.6 lies just past the wing's half span of 17.5, and the beacon's 2.4 just above the
    // fuselage top at 2.1, so the sprite centres are outside the boxes.
    out.glows.push_back({p + rotate(q, {-17.6f * s, 0.0f, 1.5f * s}), kWingLightSize * glow_scale, kLeftLightColor});
    out.glows.push_back({p + rotate(q, {17.6f * s, 0.0f, 1.5f * s}), kWingLightSize * glow_scale, kRightLightColor});
    out.glows.push_back({p + rotate(q, {0.0f, 2.4f * s, 0.0f}), kBeaconSize * glow_scale, kBeaconColor});
}

}  // namespace

void MeshBuilder::push_traffic_box(const Vec3& position, const Quat& rotation, const Vec3& offset, const Vec3& half,
                                   const Rgba& color) {
    // Faces do not share vertices, since each needs its own flat normal: 6 * 4 = 24 vertices and 6
    // * 6 = 36 indices per box.
    for (const std::uint8_t f : kTrafficFaceOrder) {
        const BoxFace& face = kBoxFaces[f];
        const std::uint32_t b = base();
        const std::array<float, 3> normal = to_array(normalize_or_zero(rotate(rotation, face.normal)));
        for (const std::uint8_t c : face.corners) {
            const Vec3& sign = kBoxCornerSigns[c];
            // The corner is formed in the aircraft's own axes and rotated afterwards, so the
            // offset turns with the aircraft about its position.
            const Vec3 corner{offset.x + sign.x * half.x, offset.y + sign.y * half.y, offset.z + sign.z * half.z};
            vertices.push_back({to_array(position + rotate(rotation, corner)), normal, kUvCentre, color});
        }
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
}

TrafficMesh build_traffic(std::span<const TrafficPlacement> placements) {
    TrafficMesh out;
    if (placements.empty()) return out;
    out.mesh.vertices.reserve(kTrafficVerticesPerPlacement * placements.size());
    out.mesh.indices.reserve(kTrafficIndicesPerPlacement * placements.size());
    out.glows.reserve(kTrafficGlowsPerPlacement * placements.size());
    for (const TrafficPlacement& t : placements) push_placement(out, t);
    return out;
}

void Renderer::set_traffic(std::span<const TrafficPlacement> placements) {
    TrafficMesh built = build_traffic(placements);
    // Moves out only the glows; built.mesh is still intact for the next line. An empty span
    // therefore also clears the old glows.
    glow_sprites = std::move(built.glows);
    replace_mesh_slot(traffic_mesh, built.mesh, default_material);
}

}  // namespace corvane
