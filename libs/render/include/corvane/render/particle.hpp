#pragma once
// One smoke, steam, spray, flame or vapour particle, drawn as a glow. The
// renderer holds at most 256 of them, oldest first.
#include <cstddef>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

inline constexpr std::size_t kMaxParticles = 256;

struct Particle {
    Rgba color{};       // 0..1 each
    Vec3 position;      // local frame, m
    Vec3 velocity;      // m/s
    float size = 0.0f;  // m
    float growth = 0.0f;  // size change, m/s
    float age = 0.0f;   // s since emission
    float life = 0.0f;  // s; removed once age reaches it
};
static_assert(sizeof(Particle) == 56);

}  // namespace corvane
