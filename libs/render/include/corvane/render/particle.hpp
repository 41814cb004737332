#pragma once
// Smoke, steam, spray, flame and vapour particles, drawn as glows. The
// renderer holds one list of at most 256, oldest first.
//
// Emitters append a fixed pattern around a point (no random numbers: the
// variation comes from fixed offsets, the particle's index modulo 3 and the
// arguments). Each new particle starts with age 0; when the list already
// holds 256, its oldest particle is dropped first, so a burst of n into a
// full list drops the n oldest. `update_particles` moves, grows and ages
// the list once per frame and removes the expired ones, keeping the order.
// Pure: no GL.
#include <cstddef>
#include <vector>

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

// Appends `p` with age 0, dropping the oldest particle first when the list
// holds kMaxParticles or more.
void append_particle(std::vector<Particle>& list, Particle p);

// age += dt, position += velocity × dt, size += growth × dt for every
// particle; then every particle whose life is not above its age (NaN age or
// life included) is removed, the rest keeping their order.
void update_particles(std::vector<Particle>& list, float dt_s);

// The emitters. Arguments are local-frame points and vectors (m, m/s);
// a direction is taken with its length; its horizontal right-hand vector
// is zero when it has no horizontal part.
void emit_contrail_puff(std::vector<Particle>& list, const Vec3& p);    // 1 puff
void emit_wingtip_vapour(std::vector<Particle>& list, const Vec3& p);   // 1 wisp
void emit_touchdown_smoke(std::vector<Particle>& list, const Vec3& p);  // ring of 8
void emit_rotor_downwash(std::vector<Particle>& list, const Vec3& p);   // ring of 10
void emit_wildfire_smoke(std::vector<Particle>& list, const Vec3& p);   // 3 flames, 3 smokes
// Three particles to each side of hull point `p` for heading `dir` at
// `speed` (m/s): the sideways throw grows with speed within 1.5..6.5 m/s.
void emit_water_spray(std::vector<Particle>& list, const Vec3& p, const Vec3& dir, float speed);
void emit_catapult_steam(std::vector<Particle>& list, const Vec3& p);   // row of 5
// A chevron of 5 at the nose `p`, travelling along `dir`.
void emit_reentry_plasma(std::vector<Particle>& list, const Vec3& p, const Vec3& dir);
// 6 drops under the release point `p`, carried with 0.45 × `velocity`.
void emit_water_drop(std::vector<Particle>& list, const Vec3& p, const Vec3& velocity);
// 4 at nozzle `p`, blasting along `dir`.
void emit_vtol_spray(std::vector<Particle>& list, const Vec3& p, const Vec3& dir);
// A flame and 3 smokes drifting with `drift`.
void emit_fire_plume(std::vector<Particle>& list, const Vec3& p, const Vec3& drift);
// Flame and smoke behind nozzle `p` for thrust along `dir`.
void emit_jato_exhaust(std::vector<Particle>& list, const Vec3& p, const Vec3& dir);
void emit_engine_smoke(std::vector<Particle>& list, const Vec3& p, const Vec3& dir);  // 1 puff
// 6 flame cones behind nozzle `p` along thrust axis `dir`.
void emit_afterburner_plume(std::vector<Particle>& list, const Vec3& p, const Vec3& dir);

}  // namespace corvane
