#pragma once
// Temporary stand-ins for the renderer's particle emitters and its cockpit
// map hand-over, under the names they will have in libs/render. The
// emitters and the update behave as the particle list is meant to (at most
// 256, oldest dropped first, removed once their age reaches their life), so
// the frame's effects can be tested now; `set_panel_route` hands the route
// to the loaded cockpit panel and drops it without one. The file goes away
// when the renderer's own versions land; callers keep their calls except
// that `set_panel_route(r, route)` becomes `r.set_panel_route(route)`.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/panel_route.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace standin_detail {

inline void append_particle(std::vector<Particle>& list, const Particle& p) {
    if (list.size() >= kMaxParticles) list.erase(list.begin());
    list.push_back(p);
}

}  // namespace standin_detail

// One contrail puff at `p`.
inline void emit_contrail_puff(std::vector<Particle>& list, const Vec3& p) {
    standin_detail::append_particle(
        list, Particle{{0.92f, 0.95f, 1.0f, 0.42f}, p, {0.0f, -0.15f, 0.0f}, 1.6f, 1.8f, 0.0f, 5.5f});
}

// One wingtip vapour puff at `p`.
inline void emit_wingtip_vapour(std::vector<Particle>& list, const Vec3& p) {
    standin_detail::append_particle(
        list, Particle{{0.9f, 0.94f, 0.98f, 0.36f}, p, {0.0f, -0.35f, 0.0f}, 0.55f, 0.9f, 0.0f, 1.8f});
}

// A ring of 8 tyre-smoke particles around the wheel contact point `p`.
inline void emit_touchdown_smoke(std::vector<Particle>& list, const Vec3& p) {
    for (int j = 0; j < 8; ++j) {
        const float a = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> * 0.125f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        standin_detail::append_particle(
            list, Particle{{0.85f, 0.87f, 0.9f, 0.55f},
                           p + Vec3{0.4f * c, 0.25f, 0.4f * s},
                           {1.4f * c, 1.2f + 0.35f * static_cast<float>(j % 3), 1.4f * s},
                           1.1f,
                           2.2f,
                           0.0f,
                           2.4f});
    }
}

// Ages, moves and grows every particle by `dt_s`, then removes (keeping the
// order) those whose life is not above their age.
inline void update_particles(std::vector<Particle>& list, float dt_s) {
    if (list.empty()) return;
    for (Particle& p : list) {
        p.age += dt_s;
        p.position += p.velocity * dt_s;
        p.size += p.growth * dt_s;
    }
    std::erase_if(list, [](const Particle& p) { return !(p.life > p.age); });
}

// Hands the cockpit panel's map displays `route`; dropped while no aircraft
// or no panel is loaded.
inline void set_panel_route(Renderer& renderer, PanelRoute route) {
    if (renderer.aircraft_parts && renderer.cockpit_panel) renderer.cockpit_panel->set_route(std::move(route));
}

}  // namespace corvane
