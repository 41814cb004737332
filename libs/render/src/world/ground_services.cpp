#include "corvane/render/world/ground_services.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "corvane/render/renderer.hpp"
#include "mesh_slot_internal.hpp"

namespace corvane {

namespace {

constexpr Vec3 kServiceUp{0.0f, 1.0f, 0.0f};
constexpr std::size_t kVerticesPerBox = 24;
constexpr std::size_t kIndicesPerBox = 36;

// One box of a vehicle: centre offset along the aircraft's forward, right
// and up directions, half extents in the aircraft's axes, colour.
struct ServiceBox {
    float forward_m;
    float right_m;
    float up_m;
    Vec3 half;
    Rgba color;
};

constexpr std::array<ServiceBox, 4> kTug{{
    {19.5f, 0.0f, -1.75f, {1.35f, 0.72f, 2.4f}, {0.96f, 0.76f, 0.12f, 1.0f}},   // body
    {20.0f, 0.0f, -0.9f, {1.15f, 0.45f, 1.05f}, {0.92f, 0.94f, 0.96f, 1.0f}},   // cab
    {20.0f, 0.0f, -0.33f, {0.18f, 0.16f, 0.18f}, {1.0f, 0.48f, 0.05f, 1.0f}},   // beacon
    {15.6f, 0.0f, -2.25f, {0.12f, 0.12f, 2.2f}, {0.94f, 0.22f, 0.18f, 1.0f}},   // tow bar
}};

constexpr std::array<ServiceBox, 2> kGroundPowerUnit{{
    {14.5f, 5.2f, -1.88f, {0.95f, 0.65f, 1.45f}, kGroundPowerCartColor},       // cart
    {14.5f, 3.3f, -2.43f, {1.8f, 0.08f, 0.08f}, {0.96f, 0.82f, 0.12f, 1.0f}},  // cable
}};

// The fuel truck, around its truck point T.
constexpr float kTruckForwardM = 10.5f;
constexpr float kTruckSideInPlaceM = 1.2f;  // gap to the aircraft's side when in place
constexpr float kTruckSideTravelM = 6.5f;   // further out when away
constexpr float kTruckSideBaseM = 2.1f;
// T is this far above the aircraft's point: the body (half height 1.45 m)
// stands on the vehicles' ground.
constexpr float kTruckUpM = -1.15f;
constexpr Vec3 kTruckCabHalf{0.65f, 1.35f, 1.15f};
constexpr Rgba kTruckCabColor{0.18f, 0.20f, 0.24f, 1.0f};
constexpr float kTruckCabRightM = 0.9f;
constexpr Vec3 kTruckBodyHalf{1.3f, 1.45f, 1.35f};
constexpr Rgba kTruckBodyColor{0.84f, 0.86f, 0.89f, 1.0f};
constexpr Rgba kTruckTankColor{0.76f, 0.80f, 0.85f, 1.0f};
constexpr float kTankGapM = 1.1f;  // between T and the tank's near end, to the left
constexpr float kTankHalfHeightM = 1.35f;
constexpr float kTankHalfWidthM = 1.18f;
constexpr float kHosePostLeftM = 2.5f;
constexpr float kHosePostUpM = -1.5f;
constexpr Vec3 kHosePostHalf{0.35f, 1.1f, 0.35f};
constexpr Rgba kHosePostColor{0.35f, 0.38f, 0.42f, 1.0f};
constexpr float kPostBaseUpM = -2.25f;
constexpr Vec3 kPostBaseHalf{0.55f, 0.38f, 0.95f};
constexpr Rgba kPostBaseColor{0.16f, 0.17f, 0.19f, 1.0f};

struct ServiceAxes {
    Vec3 forward;  // F
    Vec3 right;    // R
};

ServiceAxes service_axes(const Quat& rotation) {
    return {normalize_or_zero(rotate(rotation, {0.0f, 0.0f, -1.0f})),
            normalize_or_zero(rotate(rotation, {1.0f, 0.0f, 0.0f}))};
}

template <std::size_t N>
void push_service_boxes(VehicleBoxBuilder& boxes, const Vec3& p, const ServiceAxes& axes,
                        const std::array<ServiceBox, N>& table) {
    for (const ServiceBox& box : table) {
        const Vec3 centre = p + axes.forward * box.forward_m + axes.right * box.right_m + kServiceUp * box.up_m;
        boxes.push_vehicle_box(centre, box.half, box.color);
    }
}

void push_fuel_truck(VehicleBoxBuilder& boxes, const Vec3& p, const ServiceAxes& axes, float ratio) {
    const Vec3& f = axes.forward;
    const Vec3& r = axes.right;
    const float side_m = kTruckSideInPlaceM + kTruckSideTravelM * (1.0f - ratio);
    const Vec3 t = p + f * kTruckForwardM - r * (kTruckSideBaseM + side_m) + kServiceUp * kTruckUpM;
    const float tank_half_m = (8.5f + 4.0f * ratio) / 2.0f;

    boxes.push_vehicle_box(t + r * kTruckCabRightM, kTruckCabHalf, kTruckCabColor);
    boxes.push_vehicle_box(t, kTruckBodyHalf, kTruckBodyColor);
    boxes.push_vehicle_box(t - r * (kTankGapM + tank_half_m), {tank_half_m, kTankHalfHeightM, kTankHalfWidthM},
                           kTruckTankColor);
    // The hose post stands on the ground level under the truck: horizontal
    // offset only, height from the aircraft's point.
    const float post_x = t.x - kHosePostLeftM * r.x;
    const float post_z = t.z - kHosePostLeftM * r.z;
    boxes.push_vehicle_box({post_x, p.y + kHosePostUpM, post_z}, kHosePostHalf, kHosePostColor);
    boxes.push_vehicle_box({post_x, p.y + kPostBaseUpM, post_z}, kPostBaseHalf, kPostBaseColor);
}

}  // namespace

MeshBuilder build_ground_services(const GroundServiceState& state) {
    // Room for every vehicle at once, so the per-frame build never grows.
    MeshBuilder mesh;
    mesh.vertices.reserve(kGroundServiceMaxBoxes * kVerticesPerBox);
    mesh.indices.reserve(kGroundServiceMaxBoxes * kIndicesPerBox);
    VehicleBoxBuilder boxes{mesh, state.rotation};
    const ServiceAxes axes = service_axes(state.rotation);
    const Vec3& p = state.position;

    if (state.pushback_tug) push_service_boxes(boxes, p, axes, kTug);
    // A ratio that is not a number draws no truck.
    const float ratio = std::clamp(state.fuel_truck, 0.0f, 1.0f);
    if (ratio > kFuelTruckMinRatio) push_fuel_truck(boxes, p, axes, ratio);
    if (state.ground_power) push_service_boxes(boxes, p, axes, kGroundPowerUnit);
    return mesh;
}

MeshBuilder build_route_ribbon(std::span<const Vec3> points) {
    MeshBuilder mesh;
    const Vec3 lift{0.0f, kRibbonLiftM, 0.0f};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec3& a = points[i - 1];
        const Vec3& b = points[i];
        const float dx = b.x - a.x;
        const float dz = b.z - a.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        if (!(len >= kRibbonMinStepM)) continue;  // short, or not a number
        const Vec3 s{-dz / len * kRibbonHalfWidthM, 0.0f, dx / len * kRibbonHalfWidthM};
        mesh.push_quad(a - s + lift, a + s + lift, b + s + lift, b - s + lift, kRibbonColor);
    }
    return mesh;
}

void Renderer::set_ground_services(const std::optional<GroundServiceState>& state) {
    if (!state) {
        ground_service_mesh.reset();
        return;
    }
    replace_mesh_slot(ground_service_mesh, build_ground_services(*state), default_material);
}

void Renderer::set_route_ribbon(std::span<const Vec3> points) {
    replace_mesh_slot(route_ribbon_mesh, build_route_ribbon(points), default_material);
}

}  // namespace corvane
