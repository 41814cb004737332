/*
 * Turns prop placements into one mesh and hands it to the renderer. Box-built kinds come from
 * constant tables laid out around the placement's position P, which push_prop_boxes converts into
 * coloured, oriented boxes; the vapour cone is computed vertex by vertex instead. build_props
 * walks the placements twice, appending to one MeshBuilder, and set_props puts the result in the
 * renderer's prop slot. Since the mesh is rebuilt from nothing but the span passed in, a caller
 * has to supply the full set of props to show on each call.
 */
#include "corvane/render/world/showcase_props.hpp"

#include <array>
#include <cmath>
#include <span>

#include "corvane/render/renderer.hpp"
#include "mesh_slot_internal.hpp"

namespace corvane {

namespace {

// One prop box: centre offset (straight up from P, or in the prop's turned
// axes for the orbiter), half extents, colour; `own_color` boxes take the
// placement's colour instead.
struct PropBox {
    Vec3 offset;
    Vec3 half;
    Rgba color;
    bool own_color = false;
};

constexpr Rgba kBalloonWhite{0.98f, 0.96f, 0.92f, 1.0f};
// P is the centre of the basket, not the ground: the basket spans y -1.1 to 1.1 and the crown tops
// out at 20.5 + 2.8 = 23.3.
constexpr std::array<PropBox, 6> kBalloon{{
    {{0.0f, 14.0f, 0.0f}, {7.5f, 5.5f, 7.5f}, {}, true},               // envelope
    {{0.0f, 20.5f, 0.0f}, {5.6f, 2.8f, 5.6f}, kBalloonWhite},          // crown
    {{0.0f, 8.0f, 0.0f}, {5.2f, 3.2f, 5.2f}, kBalloonWhite},           // lower envelope
    {{0.0f, 4.5f, 0.0f}, {2.8f, 1.8f, 2.8f}, {}, true},                // skirt
    {{0.0f, 2.2f, 0.0f}, {0.7f, 0.9f, 0.7f}, {1.0f, 0.62f, 0.12f, 1.0f}},  // burner
    {{0.0f, 0.0f, 0.0f}, {1.3f, 1.1f, 1.3f}, {0.55f, 0.36f, 0.18f, 1.0f}}, // basket
}};

constexpr Rgba kFerryWhite{0.96f, 0.97f, 0.99f, 1.0f};
constexpr std::array<PropBox, 4> kFerry{{
    {{0.0f, 2.5f, 0.0f}, {11.0f, 3.0f, 48.0f}, {0.94f, 0.96f, 0.98f, 1.0f}},  // hull
    {{0.0f, 5.8f, 0.0f}, {10.5f, 0.9f, 46.0f}, {0.1f, 0.52f, 0.28f, 1.0f}},   // green band
    {{0.0f, 9.5f, 0.0f}, {9.0f, 3.2f, 34.0f}, kFerryWhite},                   // superstructure
    {{0.0f, 14.2f, 0.0f}, {5.5f, 2.0f, 12.0f}, kFerryWhite},                  // bridge
}};

constexpr Rgba kOrbiterWhite{0.95f, 0.96f, 0.97f, 1.0f};
constexpr Rgba kOrbiterDark{0.12f, 0.13f, 0.15f, 1.0f};
// The nose points along -z, reaching -16.8 - 2.6 = -19.4. The dark wing underside is 0.2 smaller
// in x and z than the wing and starts inside it, so it shows only from below.
constexpr std::array<PropBox, 9> kShuttle{{
    {{0.0f, 1.2f, 0.0f}, {2.7f, 2.1f, 14.5f}, kOrbiterWhite},     // fuselage
    {{0.0f, -0.7f, 0.0f}, {2.75f, 0.45f, 14.2f}, kOrbiterDark},   // belly
    {{0.0f, 0.7f, -16.8f}, {1.4f, 1.2f, 2.6f}, kOrbiterDark},     // nose
    {{0.0f, -0.2f, 4.5f}, {11.8f, 0.45f, 5.2f}, kOrbiterWhite},   // wing
    {{0.0f, -0.65f, 4.5f}, {11.6f, 0.25f, 5.0f}, kOrbiterDark},   // wing underside
    {{0.0f, -0.2f, -2.5f}, {6.8f, 0.4f, 4.2f}, kOrbiterWhite},    // forward wing section
    {{0.0f, 5.8f, 12.2f}, {0.45f, 4.6f, 3.4f}, kOrbiterWhite},    // fin
    {{-2.4f, 2.6f, 13.5f}, {1.1f, 1.1f, 2.4f}, kOrbiterWhite},    // pod
    {{2.4f, 2.6f, 13.5f}, {1.1f, 1.1f, 2.4f}, kOrbiterWhite},     // pod
}};

// The belly reaches down to -0.7 - 0.45 = -1.15, while the fuselage and wing underside stop at
// -0.9. The check picks the belly by index and compares floats exactly, so keep it second in the
// table and change its numbers together with the constant.
static_assert(kShuttle[1].offset.y - kShuttle[1].half.y == -kOrbiterBellyDepthM, "the orbiter's belly is its lowest box");

constexpr Rgba kPlateColor{0.18f, 0.2f, 0.22f, 1.0f};
// The plates overlap the freight box by 0.07 in height and stick out 0.05 on each side, so no
// plate face lies in the same plane as a box face.
constexpr std::array<PropBox, 3> kSlingLoad{{
    {{0.0f, 0.0f, 0.0f}, {1.35f, 1.15f, 1.35f}, {}, true},  // freight box
    {{0.0f, 1.18f, 0.0f}, {1.4f, 0.1f, 1.4f}, kPlateColor},  // top plate
    {{0.0f, -1.18f, 0.0f}, {1.4f, 0.1f, 1.4f}, kPlateColor}, // bottom plate
}};

// The vapour cone.
constexpr float kConeApexAheadM = 3.5f;
constexpr float kConeRimBehindM = 4.2f;
constexpr float kConeRimRadiusM = 7.4f;
// The negative z leans the rim normals towards the apex, as on the outside of a cone that opens
// backwards.
constexpr float kConeRimNormalTilt = -0.35f;
constexpr std::uint32_t kConeRimSegments = 28;  // 29 rim vertices, the last closing the ring
constexpr float kTwoPi = 6.2831855f;
constexpr Rgba kConeApexColor{0.96f, 0.98f, 1.0f, 0.85f};
constexpr Rgba kConeRimColor{0.92f, 0.96f, 1.0f, 0.42f};

// A turn about the vertical axis, stored as x, y, z, w with half angles; heading 0 gives the
// identity {0, 0, 0, 1}.
Quat heading_rotation(float heading_rad) {
    return {0.0f, std::sin(heading_rad / 2.0f), 0.0f, std::cos(heading_rad / 2.0f)};
}

std::array<float, 3> to_array(const Vec3& v) { return {v.x, v.y, v.z}; }

// Boxes straight above or below P (turned about their own centres), or, with
// `turn_offsets`, at P + rotate(q, offset) so the whole prop turns.
void push_prop_boxes(MeshBuilder& mesh, const PropPlacement& prop, std::span<const PropBox> boxes,
                     bool turn_offsets) {
    const Quat q = heading_rotation(prop.heading);
    for (const PropBox& box : boxes) {
        // Leaving the offset unturned is correct only for tables whose x and z offsets are all
        // zero, because a turn about y does not move such centres. A prop with a box off to the
        // side, like the orbiter's pods, needs turn_offsets, or that box would spin in place while
        // the rest turns.
        const Vec3 centre = prop.position + (turn_offsets ? rotate(q, box.offset) : box.offset);
        mesh.push_oriented_box(centre, q, box.half, box.own_color ? prop.color : box.color);
    }
}

}  // namespace

// Takes only the position from the placement; direction comes from angle_rad and the colours are
// fixed. Each cone adds 30 vertices and 28 * 6 = 168 indices.
void MeshBuilder::push_vapor_cone(const PropPlacement& prop, float angle_rad) {
    const Quat q = heading_rotation(angle_rad);
    // Read before anything is pushed, so b is the apex's index and the rim starts at b + 1.
    const std::uint32_t b = base();
    const Vec3& p = prop.position;
    vertices.push_back({to_array(p + rotate(q, {0.0f, 0.0f, -kConeApexAheadM})),
                        to_array(rotate(q, {0.0f, 0.0f, -1.0f})), {0.5f, 0.0f}, kConeApexColor});
    // The inclusive bound repeats the first rim point at i = 28 with u = 1 instead of 0, so the
    // last segment runs from 27/28 to 1 rather than back to 0.
    for (std::uint32_t i = 0; i <= kConeRimSegments; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(kConeRimSegments);
        const float a = std::cos(kTwoPi * w);
        const float s = std::sin(kTwoPi * w);
        const Vec3 rim{kConeRimRadiusM * a, kConeRimRadiusM * s, kConeRimBehindM};
        const Vec3 normal = normalize_or_zero(rotate(q, {a, s, kConeRimNormalTilt}));
        vertices.push_back({to_array(p + rotate(q, rim)), to_array(normal), {w, 1.0f}, kConeRimColor});
    }
    for (std::uint32_t k = 0; k < kConeRimSegments; ++k) {
        const std::uint32_t r0 = b + 1 + k;
        const std::uint32_t r1 = r0 + 1;
        // Each triangle is added in both windings, so the cone has faces towards the inside as
        // well as the outside.
        indices.insert(indices.end(), {b, r0, r1, b, r1, r0});
    }
}

MeshBuilder build_props(std::span<const PropPlacement> placements) {
    MeshBuilder mesh;
    // Boxes first, so every box precedes every cone and flock.
    for (const PropPlacement& prop : placements) {
        switch (prop.kind) {
            case PropKind::Balloon: push_prop_boxes(mesh, prop, kBalloon, false); break;
            case PropKind::Ferry: push_prop_boxes(mesh, prop, kFerry, false); break;
            case PropKind::Shuttle: push_prop_boxes(mesh, prop, kShuttle, true); break;
            case PropKind::SlingLoad: push_prop_boxes(mesh, prop, kSlingLoad, false); break;
            // Left to the second loop. A new kind must be handled in one of the two loops,
            // otherwise its placements add nothing to the mesh.
            case PropKind::BirdFlock:
            case PropKind::VaporCone: break;
        }
    }
    for (const PropPlacement& prop : placements) {
        if (prop.kind == PropKind::VaporCone) mesh.push_vapor_cone(prop, prop.heading);
        if (prop.kind == PropKind::BirdFlock) mesh.push_bird_flock(prop.position, prop.heading, kPropBirdCount);
    }
    return mesh;
}

void Renderer::set_props(std::span<const PropPlacement> props) {
    replace_mesh_slot(prop_mesh, build_props(props), default_material);
}

}  // namespace corvane
