/*
 * Generates windsock meshes that show wind direction and strength. windsock_shape maps speed to
 * length, droop and height, and build_windsocks applies that one shape to every position, pointing
 * downwind. set_windsocks uploads the result for the renderer's stored windsock_positions, which
 * must be filled beforehand.
 */
#include "corvane/render/world/windsocks.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "corvane/formats/units.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

constexpr float kMinExtension = 0.15f;
constexpr float kPoleHalfWidthM = 0.34f;
constexpr float kTipHalfWidthM = 0.2f;
constexpr std::uint32_t kSockWallPreset = 0;

}  // namespace

// Full speed gives length 2.6, droop 0 and height 0.52; calm air gives about 1.61, 0.94 and 0.23.
WindsockShape windsock_shape(float speed_mps) {
    WindsockShape s;
    const float ratio = speed_mps / kWindsockFullSpeedMps;
    // NaN needs its own test, because std::max and std::min with ratio as first argument would
    // pass it through.
    s.extension = std::isnan(ratio) ? kMinExtension : std::min(std::max(ratio, kMinExtension), 1.0f);
    s.length_m = (0.55f + 0.45f * s.extension) * 2.6f;
    s.droop_m = 1.1f * (1.0f - s.extension);
    s.height_m = 0.52f * std::max(s.extension, 0.45f);
    return s;
}

MeshBuilder build_windsocks(std::span<const Vec3> positions, float from_deg, float speed_mps) {
    MeshBuilder mesh;
    // Wind is given by where it comes from, hence the half turn: from 270 degrees yields dx = 1,
    // dz = 0, towards +x.
    const float a = (from_deg + 180.0f) * kRadiansPerDegree;
    float dx = std::sin(a);
    float dz = -std::cos(a);
    const float len = std::sqrt(dx * dx + dz * dz);
    // A non-finite direction fails this test, and the zero vector then collapses the outline onto
    // the pole instead of spreading NaN into the vertices.
    if (len > 0.0f && std::isfinite(len)) {
        dx /= len;
        dz /= len;
    } else {
        dx = 0.0f;
        dz = 0.0f;
    }
    const float lx = dz;
    const float lz = -dx;
    const WindsockShape shape = windsock_shape(speed_mps);

    for (const Vec3& p : positions) {
        const float y0 = p.y + kWindsockMountM;
        const float tip_x = p.x + shape.length_m * dx;
        const float tip_z = p.z + shape.length_m * dz;
        const Vec3 outline[4] = {
            {p.x + kPoleHalfWidthM * lx, y0, p.z + kPoleHalfWidthM * lz},
            {tip_x + kTipHalfWidthM * lx, y0 - shape.droop_m, tip_z + kTipHalfWidthM * lz},
            {tip_x - kTipHalfWidthM * lx, y0 - shape.droop_m, tip_z - kTipHalfWidthM * lz},
            {p.x - kPoleHalfWidthM * lx, y0, p.z - kPoleHalfWidthM * lz},
        };
        // Marks where this sock's vertices begin, so the recolouring below touches only what
        // push_walls has just appended.
        const std::size_t first = mesh.vertices.size();
        mesh.push_walls(outline, shape.height_m, kSockWallPreset);
        for (std::size_t v = first; v < mesh.vertices.size(); ++v) mesh.vertices[v].color = kWindsockColor;
    }
    return mesh;
}

void Renderer::set_windsocks(float from_deg, float speed_mps) {
    if (windsock_positions.empty()) {
        windsock_mesh.reset();
        return;
    }
    windsock_mesh = upload_mesh(build_windsocks(windsock_positions, from_deg, speed_mps), default_material, false);
}

}  // namespace corvane
