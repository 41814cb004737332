/*
 * Fills and ages a capped list of short-lived particles for visual effects. Each effect function
 * turns a point, and in some cases a direction or velocity, into one to ten particles with fixed
 * looks and passes them through emit() to append_particle(), where the cap is kept and the age
 * starts at zero. update_particles() then moves, grows and finally drops them. The caller's list
 * is the only state and nothing is random, so the same calls in the same order give the same
 * particles.
 */
#include "corvane/render/particle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {

namespace {

constexpr float kParticleTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr Vec3 kParticleUp{0.0f, 1.0f, 0.0f};

// One look of a particle: colour, size, growth and life.
struct Look {
    Rgba color;
    float size;
    float growth;
    float life;
};

// The values go to Particle by position. Several neighbours are plain floats, so reordering that
// type's fields would mix up size, growth and life here without a compile error.
void emit(std::vector<Particle>& list, const Look& look, const Vec3& position, const Vec3& velocity) {
    append_particle(list, Particle{look.color, position, velocity, look.size, look.growth, 0.0f, look.life});
}

// The horizontal right-hand unit vector of `d`; zero without a horizontal part.
Vec3 right_of(const Vec3& d) {
    // A vector with no horizontal part divides by zero and gives infinity, and an infinite one
    // gives 0. The next line turns both, and NaN, into a zero vector, so callers then get no
    // sideways offset instead of a broken position.
    const float inv = 1.0f / std::sqrt(d.x * d.x + d.z * d.z);
    if (!(std::isfinite(inv) && inv > 0.0f)) return {};
    return Vec3{-d.z, 0.0f, d.x} * inv;
}

// Cycles 0, 1, 2, 0 and so on, so neighbouring ring particles rise at different speeds. With lift
// 1.2 and step 0.35 the lifts are 1.2, 1.55, 1.9, then 1.2 again.
float index_step(int j) { return static_cast<float>(j % 3); }

// A ring of `count` particles around `p`: radius, outward speed, lift and
// lift step per index modulo 3.
struct Ring {
    int count;
    float angle_step;
    float radius_m;
    float rise_m;
    float speed_mps;
    float lift_mps;
    float lift_step_mps;
};

// The same angle sets both the start point and the outward velocity, so the ring widens evenly
// around `p` and stays centred on it.
void emit_ring(std::vector<Particle>& list, const Vec3& p, const Ring& ring, const Look& look) {
    for (int j = 0; j < ring.count; ++j) {
        const float a = static_cast<float>(j) * ring.angle_step;
        const float c = std::cos(a), s = std::sin(a);
        emit(list, look, p + Vec3{ring.radius_m * c, ring.rise_m, ring.radius_m * s},
             {ring.speed_mps * c, ring.lift_mps + ring.lift_step_mps * index_step(j), ring.speed_mps * s});
    }
}

}  // namespace

// At the cap the front entry makes room. Additions go to the back and update_particles() keeps the
// order, so the front is the one added longest ago. Each such erase shifts the rest of the vector.
void append_particle(std::vector<Particle>& list, Particle p) {
    if (list.size() >= kMaxParticles) list.erase(list.begin());
    p.age = 0.0f;
    list.push_back(p);
}

void update_particles(std::vector<Particle>& list, float dt_s) {
    for (Particle& p : list) {
        p.age += dt_s;
        p.position += p.velocity * dt_s;
        p.size += p.growth * dt_s;
    }
    // Written as a negated "greater" so that a NaN age or life also removes the particle. One
    // whose age exactly reaches its life goes too.
    std::erase_if(list, [](const Particle& p) { return !(p.life > p.age); });
}

void emit_contrail_puff(std::vector<Particle>& list, const Vec3& p) {
    emit(list, {{0.92f, 0.95f, 1.0f, 0.42f}, 1.6f, 1.8f, 5.5f}, p, {0.0f, -0.15f, 0.0f});
}

void emit_wingtip_vapour(std::vector<Particle>& list, const Vec3& p) {
    emit(list, {{0.9f, 0.94f, 0.98f, 0.36f}, 0.55f, 0.9f, 1.8f}, p, {0.0f, -0.35f, 0.0f});
}

void emit_touchdown_smoke(std::vector<Particle>& list, const Vec3& p) {
    // Eight puffs an eighth of a turn (45 degrees) apart close the circle; a new count needs a new
    // angle step as well.
    emit_ring(list, p, {8, kParticleTwoPi * 0.125f, 0.4f, 0.25f, 1.4f, 1.2f, 0.35f},
              {{0.85f, 0.87f, 0.9f, 0.55f}, 1.1f, 2.2f, 2.4f});
}

void emit_rotor_downwash(std::vector<Particle>& list, const Vec3& p) {
    emit_ring(list, p, {10, kParticleTwoPi / 10.0f, 2.2f, 0.35f, 5.8f, 0.65f, 0.25f},
              {{0.8f, 0.77f, 0.72f, 0.44f}, 1.35f, 2.6f, 1.6f});
}

void emit_wildfire_smoke(std::vector<Particle>& list, const Vec3& p) {
    // The flame lives 0.9 s and the smoke 3.8 s, in which the smoke grows from 6.5 to 6.5 + 5.5 *
    // 3.8 = 27.4. Steady emission therefore shows far more smoke than flame.
    const Look flame{{1.0f, 0.38f, 0.05f, 0.92f}, 4.2f, 2.2f, 0.9f};
    const Look smoke{{0.18f, 0.17f, 0.17f, 0.72f}, 6.5f, 5.5f, 3.8f};
    // Three fronts west to east, each a flame low down and smoke above it,
    // rising faster to the east.
    const struct {
        Vec3 flame_offset, smoke_offset;
        float flame_lift, smoke_lift;
    } fronts[] = {
        {{-7.5f, 1.5f, -4.5f}, {-6.0f, 5.5f, -3.5f}, 4.5f, 8.5f},
        {{0.0f, 1.5f, 0.0f}, {0.0f, 5.5f, 0.0f}, 5.4f, 9.9f},
        {{7.5f, 1.5f, 4.5f}, {6.0f, 5.5f, 3.5f}, 6.3f, 11.3f},
    };
    for (const auto& f : fronts) {
        emit(list, flame, p + f.flame_offset, {0.8f, f.flame_lift, 0.5f});
        emit(list, smoke, p + f.smoke_offset, {1.8f, f.smoke_lift, 1.2f});
    }
}

void emit_water_spray(std::vector<Particle>& list, const Vec3& p, const Vec3& dir, float speed) {
    const Look look{{0.94f, 0.97f, 1.0f, 0.62f}, 1.45f, 2.9f, 1.9f};
    // Zero when `dir` points straight up or down: the left and right particles then start at the
    // same points.
    const Vec3 r = right_of(dir);
    // Sideways speed is 14% of `speed`, held between 1.5 and 6.5. A speed of 30 gives 4.2; below
    // about 10.7 the lower limit holds, above about 46.4 the upper one.
    const float g = std::min(std::max(0.14f * speed, 1.5f), 6.5f);
    const float k = 0.25f * speed;
    const Vec3 rise{0.0f, 0.4f, 0.0f};
    // Per side: setback along the heading, sideways offset, lift.
    const struct {
        float back, side, lift;
    } rows[] = {{0.0f, 1.8f, 1.6f}, {1.6f, 2.2f, 2.1f}, {3.2f, 2.6f, 2.6f}};
    for (const float side : {-1.0f, 1.0f}) {
        for (const auto& row : rows) {
            emit(list, look, p - dir * row.back + r * (side * row.side) + rise,
                 r * (side * g) - dir * k + kParticleUp * row.lift);
        }
    }
}

void emit_catapult_steam(std::vector<Particle>& list, const Vec3& p) {
    const Look look{{0.95f, 0.97f, 1.0f, 0.68f}, 1.6f, 3.6f, 2.2f};
    // Offsets and velocities are in world axes, as no heading is passed in. The sideways speed is
    // 1.3 times the x offset (1.8 gives 2.34), which spreads the row as it rises.
    const struct {
        Vec3 offset, velocity;
    } rows[] = {
        {{-1.8f, 0.35f, -3.6f}, {-2.34f, 2.2f, -2.5f}}, {{-0.9f, 0.35f, -1.8f}, {-1.17f, 2.6f, -2.5f}},
        {{0.0f, 0.35f, 0.0f}, {0.0f, 3.0f, -2.5f}},     {{0.9f, 0.35f, 1.8f}, {1.17f, 2.2f, -2.5f}},
        {{1.8f, 0.35f, 3.6f}, {2.34f, 2.6f, -2.5f}},
    };
    for (const auto& row : rows) emit(list, look, p + row.offset, row.velocity);
}

void emit_reentry_plasma(std::vector<Particle>& list, const Vec3& p, const Vec3& dir) {
    const Look orange{{1.0f, 0.46f, 0.12f, 0.88f}, 3.4f, 5.5f, 0.85f};
    const Look magenta{{0.98f, 0.24f, 0.68f, 0.76f}, 3.4f, 5.5f, 0.85f};
    const Vec3 r = right_of(dir);
    const Vec3 lift{0.0f, 3.5f, 0.0f};
    // Sideways offset, setback and sideways speed of each chevron point.
    const struct {
        // Points to the two looks above, which have to outlive the table. The setback is 0.8 and
        // the sideways speed 2.2 times the sideways offset, so the points form a V that keeps
        // opening.
        const Look* look;
        float side, back, side_speed;
    } rows[] = {
        {&orange, -4.4f, 3.52f, -9.68f}, {&magenta, -2.2f, 1.76f, -4.84f}, {&orange, 0.0f, 0.0f, 0.0f},
        {&magenta, 2.2f, 1.76f, 4.84f},  {&orange, 4.4f, 3.52f, 9.68f},
    };
    for (const auto& row : rows) {
        emit(list, *row.look, p + r * row.side - dir * row.back, r * row.side_speed - dir * 42.0f + lift);
    }
}

void emit_water_drop(std::vector<Particle>& list, const Vec3& p, const Vec3& velocity) {
    const Look look{{0.92f, 0.97f, 1.0f, 0.78f}, 2.4f, 4.2f, 2.2f};
    // `dv` is added to 45% of the carrier's velocity. Its x part is 1.2 times the x offset (2.75
    // gives 3.3), so the six drops fan out while falling at three different speeds.
    const struct {
        float x, z;
        Vec3 dv;
    } rows[] = {
        {-2.75f, -1.375f, {-3.3f, -9.5f, 0.0f}}, {-1.65f, -0.825f, {-1.98f, -11.0f, 0.0f}},
        {-0.55f, -0.275f, {-0.66f, -12.5f, 0.0f}}, {0.55f, 0.275f, {0.66f, -9.5f, 0.0f}},
        {1.65f, 0.825f, {1.98f, -11.0f, 0.0f}},    {2.75f, 1.375f, {3.3f, -12.5f, 0.0f}},
    };
    for (const auto& row : rows) {
        emit(list, look, {p.x + row.x, p.y - 1.2f, p.z + row.z}, velocity * 0.45f + row.dv);
    }
}

void emit_vtol_spray(std::vector<Particle>& list, const Vec3& p, const Vec3& dir) {
    const Look look{{0.85f, 0.88f, 0.92f, 0.58f}, 1.3f, 4.5f, 0.9f};
    for (int j = 0; j < 4; ++j) {
        // Quarter turns in the world's horizontal plane. The four particles share one start point
        // and part only through their velocities.
        const float a = static_cast<float>(j) * (std::numbers::pi_v<float> / 2.0f);
        emit(list, look, p + dir * 1.4f, dir * 16.0f + Vec3{9.5f * std::cos(a), 0.0f, 9.5f * std::sin(a)});
    }
}

void emit_fire_plume(std::vector<Particle>& list, const Vec3& p, const Vec3& drift) {
    emit(list, {{1.0f, 0.42f, 0.06f, 0.92f}, 1.5f, 1.4f, 0.45f}, p, drift * 0.18f + Vec3{0.0f, 0.4f, 0.0f});
    const Look smoke{{0.14f, 0.13f, 0.13f, 0.78f}, 1.85f, 3.4f, 2.8f};
    // `n` shifts both place and motion: for -1, 0 and 1 the lift is 1.10, 1.45 and 1.80, so the
    // puffs draw apart as they rise.
    for (const float n : {-1.0f, 0.0f, 1.0f}) {
        emit(list, smoke, p + Vec3{0.45f, 0.225f, 0.45f} * n, drift * 0.12f + Vec3{0.54f * n, 1.45f + 0.35f * n, 0.0f});
    }
}

void emit_jato_exhaust(std::vector<Particle>& list, const Vec3& p, const Vec3& dir) {
    // `dir` points forward and the negative factor sends the exhaust back. It should be of unit
    // length, since it scales both speed and setback.
    emit(list, {{1.0f, 0.72f, 0.22f, 0.95f}, 1.6f, 2.5f, 0.35f}, p, dir * -32.0f);
    emit(list, {{0.96f, 0.97f, 0.99f, 0.76f}, 2.4f, 5.8f, 2.4f}, p - dir * 2.2f,
         dir * -18.0f + Vec3{0.0f, 1.4f, 0.0f});
}

void emit_engine_smoke(std::vector<Particle>& list, const Vec3& p, const Vec3& dir) {
    emit(list, {{0.16f, 0.16f, 0.18f, 0.62f}, 1.5f, 3.2f, 2.2f}, p, dir * -18.0f + Vec3{0.0f, 0.8f, 0.0f});
}

void emit_afterburner_plume(std::vector<Particle>& list, const Vec3& p, const Vec3& dir) {
    for (int j = 0; j < 6; ++j) {
        const float jf = static_cast<float>(j);
        // Puts the six particles at the middle of 2.4-long steps behind `p`: 1.2, 3.6, 6.0 and on
        // to 13.2. Their sizes shrink from 1.5 to 0.7 on the way.
        const float t = (jf + 0.5f) * 2.4f;
        const Rgba color = j % 2 == 0 ? Rgba{1.0f, 0.96f, 0.84f, 0.95f} : Rgba{1.0f, 0.52f, 0.16f, 0.82f};
        emit(list, {color, std::max(1.5f - 0.16f * jf, 0.55f), 0.6f, 0.25f}, p - dir * t, dir * -55.0f);
    }
}

}  // namespace corvane
