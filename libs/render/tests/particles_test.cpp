// The particle list: the 256 cap with the oldest dropped first, ageing and
// expiry, and the emitters' fixed patterns.
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/render/particle.hpp"

namespace corvane {
namespace {

// Checks how a plain vector of particles behaves when it is filled through append_particle or an
// emitter and then aged by update_particles. The cap and expiry tests use the x position as a tag,
// so a surviving particle can be recognised after others have been removed around it. The emitter
// tests start from fresh lists and compare counts, lives, positions and velocities with fixed
// numbers. No GPU or shared state is involved, so the tests can run in any order.
const float kParticlesNaN = std::numeric_limits<float>::quiet_NaN();

// n particles whose x position is their emission number.
std::vector<Particle> numbered(std::size_t n, float life = 10.0f) {
    std::vector<Particle> list;
    // Goes through append_particle, so the cap applies here too: asking for more than 256 would
    // lose the lowest numbers. The fields run colour, position, velocity, size, growth, age, life.
    for (std::size_t i = 0; i < n; ++i) append_particle(list, Particle{{}, {static_cast<float>(i), 0, 0}, {}, 1, 0, 0, life});
    return list;
}

TEST(Particles, FullListDropsTheOldestBeforeEachNewParticle) {
    auto list = numbered(255);
    emit_contrail_puff(list, {1000, 0, 0});
    ASSERT_EQ(list.size(), 256u);  // 255 + 1: nothing dropped
    EXPECT_EQ(list.front().position.x, 0.0f);

    emit_contrail_puff(list, {1001, 0, 0});
    ASSERT_EQ(list.size(), 256u);  // 256 + 1: the first one goes
    EXPECT_EQ(list.front().position.x, 1.0f);
    EXPECT_EQ(list.back().position.x, 1001.0f);

    // A burst of 8 into a full list drops the 8 oldest, one before each.
    emit_touchdown_smoke(list, {0, 0, 0});
    ASSERT_EQ(list.size(), 256u);
    EXPECT_EQ(list.front().position.x, 9.0f);
    // The list now holds 9 to 254 at indices 0 to 245, then 1000 at 246, 1001 at 247 and the eight
    // smoke particles at 248 to 255.
    EXPECT_EQ(list[247].position.x, 1001.0f);
    EXPECT_FLOAT_EQ(list.back().life, 2.4f);
}

TEST(Particles, UpdateAgesMovesGrowsAndExpiresInOrder) {
    std::vector<Particle> list;
    append_particle(list, Particle{{1, 1, 1, 1}, {0, 0, 0}, {1, 2, 3}, 1.0f, 0.5f, 0.0f, 10.0f});
    // The short-lived particle sits between two long-lived ones, so its removal from the middle
    // shows whether the order of the others survives.
    append_particle(list, Particle{{}, {5, 0, 0}, {}, 1.0f, 0.0f, 0.0f, 0.25f});
    append_particle(list, Particle{{}, {7, 0, 0}, {}, 1.0f, 0.0f, 0.0f, 10.0f});

    for (int i = 0; i < 3; ++i) update_particles(list, 0.08f);
    ASSERT_EQ(list.size(), 3u);  // age 0.24 < 0.25
    update_particles(list, 0.08f);
    ASSERT_EQ(list.size(), 2u);  // age 0.32: the short-lived one is gone
    // Four steps of 0.08 s make 0.32 s: y is 2 × 0.32 = 0.64 and size is 1 + 0.5 × 0.32 = 1.16.
    // The tolerance absorbs the rounding of the repeated additions.
    EXPECT_NEAR(list[0].position.y, 0.64f, 1e-5f);
    EXPECT_NEAR(list[0].size, 1.16f, 1e-5f);
    EXPECT_NEAR(list[0].age, 0.32f, 1e-5f);
    EXPECT_EQ(list[1].position.x, 7.0f);  // survivors keep their order
}

TEST(Particles, ZeroStepAndNonNumbersOnlyRemoveTheExpired) {
    std::vector<Particle> list;
    const struct {
        float age, life;
        bool kept;
    } rows[] = {{0.0f, 1.0f, true}, {1.0f, 1.0f, false}, {0.0f, 0.0f, false},
                {kParticlesNaN, 1.0f, false}, {0.0f, kParticlesNaN, false}, {0.5f, 2.0f, true}};
    // Stored directly, with x set to the life, so the survivors can be told apart. A particle
    // stays while age < life: equality removes it, and so does a NaN on either side, because that
    // comparison is then false.
    for (const auto& r : rows) list.push_back(Particle{{}, {r.life, 0, 0}, {9, 9, 9}, 1, 1, r.age, r.life});
    // The survivors have velocity 9 and growth 1, so any movement or growth applied at a zero step
    // would show in the checks below.
    update_particles(list, 0.0f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].position.x, 1.0f);  // unmoved
    EXPECT_EQ(list[0].size, 1.0f);
    EXPECT_EQ(list[1].age, 0.5f);

    std::vector<Particle> empty;
    update_particles(empty, 0.1f);
    EXPECT_TRUE(empty.empty());
}

TEST(Particles, EveryEmitterAppendsItsPatternWithAgeZero) {
    const Vec3 p{10, 20, 30};
    const Vec3 d{0, 0, -1};
    const struct {
        const char* name;
        // One signature for all the emitters; the lambdas bind the extra arguments. They capture p
        // and d by reference, which holds because they are called within this test.
        std::function<void(std::vector<Particle>&)> emit;
        std::size_t count;
        float first_life;
    } rows[] = {
        {"contrail", [&](auto& l) { emit_contrail_puff(l, p); }, 1, 5.5f},
        {"vapour", [&](auto& l) { emit_wingtip_vapour(l, p); }, 1, 1.8f},
        {"touchdown", [&](auto& l) { emit_touchdown_smoke(l, p); }, 8, 2.4f},
        {"downwash", [&](auto& l) { emit_rotor_downwash(l, p); }, 10, 1.6f},
        {"wildfire", [&](auto& l) { emit_wildfire_smoke(l, p); }, 6, 0.9f},
        {"spray", [&](auto& l) { emit_water_spray(l, p, d, 20.0f); }, 6, 1.9f},
        {"steam", [&](auto& l) { emit_catapult_steam(l, p); }, 5, 2.2f},
        {"plasma", [&](auto& l) { emit_reentry_plasma(l, p, d); }, 5, 0.85f},
        {"drop", [&](auto& l) { emit_water_drop(l, p, {10, 0, 0}); }, 6, 2.2f},
        {"vtol", [&](auto& l) { emit_vtol_spray(l, p, {0, -1, 0}); }, 4, 0.9f},
        {"fire", [&](auto& l) { emit_fire_plume(l, p, {2, 0, 0}); }, 4, 0.45f},
        {"jato", [&](auto& l) { emit_jato_exhaust(l, p, d); }, 2, 0.35f},
        {"engine", [&](auto& l) { emit_engine_smoke(l, p, d); }, 1, 2.2f},
        {"afterburner", [&](auto& l) { emit_afterburner_plume(l, p, d); }, 6, 0.25f},
    };
    for (const auto& row : rows) {
        std::vector<Particle> list;
        row.emit(list);
        ASSERT_EQ(list.size(), row.count) << row.name;
        EXPECT_FLOAT_EQ(list.front().life, row.first_life) << row.name;
        for (const Particle& q : list) EXPECT_EQ(q.age, 0.0f) << row.name;
    }
}

TEST(Particles, EmitterGeometry) {
    // Touchdown ring: radius 0.4 at +0.25, lift stepping by index mod 3.
    std::vector<Particle> ring;
    emit_touchdown_smoke(ring, {0, 0, 0});
    // Index 0 lies at angle zero, on +x; index 2 of 8 is a quarter turn further, on +z.
    EXPECT_NEAR(ring[0].position.x, 0.4f, 1e-6f);
    EXPECT_NEAR(ring[2].position.z, 0.4f, 1e-6f);
    // 2 mod 3 = 2 adds 0.7 to the base lift of 1.2, while 3 mod 3 = 0 falls back to the base.
    EXPECT_FLOAT_EQ(ring[2].velocity.y, 1.2f + 0.7f);
    EXPECT_FLOAT_EQ(ring[3].velocity.y, 1.2f);

    // Plasma chevron heading north: outer points set back 3.52 m, symmetric.
    std::vector<Particle> chevron;
    emit_reentry_plasma(chevron, {0, 0, 0}, {0, 0, -1});
    // Heading north is −z, so right is +x and backwards is +z: the points run from left (0)
    // through the centre (2) to right (4).
    EXPECT_NEAR(chevron[0].position.x, -4.4f, 1e-6f);
    EXPECT_NEAR(chevron[0].position.z, 3.52f, 1e-6f);
    EXPECT_NEAR(chevron[4].position.x, 4.4f, 1e-6f);
    EXPECT_NEAR(chevron[1].position.z, chevron[3].position.z, 1e-6f);
    EXPECT_NEAR(chevron[2].velocity.z, 42.0f, 1e-5f);

    // Afterburner: cones shrinking to 0.55 m, colours alternating.
    std::vector<Particle> plume;
    emit_afterburner_plume(plume, {0, 0, 0}, {0, 0, -1});
    EXPECT_FLOAT_EQ(plume[0].size, 1.5f);
    // Size drops by 0.8 over the five steps from index 0 to 5, which still leaves it above the
    // 0.55 floor.
    EXPECT_NEAR(plume[5].size, 0.7f, 1e-6f);
    EXPECT_NEAR(plume[5].position.z, 13.2f, 1e-5f);
    EXPECT_EQ(plume[1].color[1], 0.52f);
}

TEST(Particles, WaterSprayThrowGrowsWithSpeedAndNeedsAHeading) {
    const struct {
        float speed, g;
    } rows[] = {{5.0f, 1.5f}, {20.0f, 2.8f}, {60.0f, 6.5f}};
    for (const auto& r : rows) {
        std::vector<Particle> list;
        emit_water_spray(list, {0, 0, 0}, {0, 0, -1}, r.speed);  // heading north: right is +x
        ASSERT_EQ(list.size(), 6u);
        // Particle 0 is thrown left and particle 3 right at the same speed. Both also drift
        // backwards, towards +z, at a quarter of the given speed: 20 gives 5.
        EXPECT_NEAR(list[0].velocity.x, -r.g, 1e-5f) << r.speed;
        EXPECT_NEAR(list[3].velocity.x, r.g, 1e-5f) << r.speed;
        EXPECT_NEAR(list[0].velocity.z, 0.25f * r.speed, 1e-5f) << r.speed;
        EXPECT_NEAR(list[2].position.x, -2.6f, 1e-6f);
    }

    // Straight up or down: no sideways spread and no sideways speed.
    std::vector<Particle> list;
    // This direction has no horizontal part to derive a right-hand side from. Normalising a zero
    // vector would give NaN, which the exact comparisons below would reject.
    emit_water_spray(list, {3, 0, 4}, {0, -2, 0}, 20.0f);
    ASSERT_EQ(list.size(), 6u);
    for (const Particle& q : list) {
        EXPECT_EQ(q.position.x, 3.0f);
        EXPECT_EQ(q.position.z, 4.0f);
        EXPECT_EQ(q.velocity.x, 0.0f);
        EXPECT_EQ(q.velocity.z, 0.0f);
    }
}

}  // namespace
}  // namespace corvane
