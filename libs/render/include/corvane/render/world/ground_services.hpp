#pragma once
// Ground vehicles around the parked aircraft and the green taxi-route ribbon:
// two small meshes the application rebuilds whenever their input changes
// (the vehicles every frame while a service is active). The builders are
// pure; Renderer::set_ground_services and Renderer::set_route_ribbon upload
// their result (default material, opaque, not terrain) or drop the slot.
//
// Vehicle boxes are turned with the aircraft (VehicleBoxBuilder bound to the
// state's rotation) and placed along the aircraft's axes, with P the
// aircraft's reference point, F its nose direction, R its right wing (both
// unit vectors, zero when the rotation gives none) and U = (0, 1, 0). The
// vehicles stand on the level kServiceGroundDropM below P:
//  - pushback tug (when attached): body, cab, beacon and tow bar ahead of
//    the nose, body at P + 19.5 F − 1.75 U;
//  - fuel truck (when its drive-up ratio J = clamp(fuel_truck, 0, 1) exceeds
//    0.02): cab, body and tank at the truck point
//    T = P + 10.5 F − (2.1 + N) R − 1.15 U with N = 1.2 + 6.5 (1 − J), so it
//    drives up from 7.7 m to 1.2 m beside the left side; the tank's half
//    length is (8.5 + 4 J) / 2; a hose post and its base beside it stand on
//    the ground level under T whatever the aircraft's pitch and bank;
//  - ground power unit (when connected): a blue cart at
//    P + 14.5 F + 5.2 R − 1.88 U with its cable towards the aircraft.
// At most kGroundServiceMaxBoxes boxes (264 vertices, 396 indices).
#include <cstddef>
#include <optional>
#include <span>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

// Height of the aircraft's reference point above the vehicles' ground, m.
inline constexpr float kServiceGroundDropM = 2.6f;
// Fuel-truck ratios at or below this draw no truck.
inline constexpr float kFuelTruckMinRatio = 0.02f;
// Tug 4, fuel truck 5, ground power unit 2.
inline constexpr std::size_t kGroundServiceMaxBoxes = 11;
// Steps shorter than this (horizontally) get no ribbon quad, m.
inline constexpr float kRibbonMinStepM = 0.2f;
inline constexpr float kRibbonHalfWidthM = 0.85f;
inline constexpr float kRibbonLiftM = 0.14f;  // above the route points' own heights
inline constexpr Rgba kRibbonColor{0.1f, 0.96f, 0.28f, 1.0f};
inline constexpr Rgba kGroundPowerCartColor{0.18f, 0.52f, 0.86f, 1.0f};

// The vehicles that `state` calls for, in the order tug, fuel truck, ground
// power unit; empty when none applies. A rotation that is zero or not
// finite gives degenerate boxes, never a failure.
MeshBuilder build_ground_services(const GroundServiceState& state);

// The ribbon along `points`: per consecutive pair A, B whose horizontal step
// is at least kRibbonMinStepM (a step that is not a number counts as short)
// one push_quad A − s, A + s, B + s, B − s raised by kRibbonLiftM, with s the
// horizontal half-width vector across the step, (−dz, 0, dx) / L ×
// kRibbonHalfWidthM. The ribbon follows the points' own heights. Empty for fewer than two points or
// no qualifying step.
MeshBuilder build_route_ribbon(std::span<const Vec3> points);

}  // namespace corvane
