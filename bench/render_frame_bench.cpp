// One frame of the renderer on the windowless device (Mesa llvmpipe): the
// demo trainer on a 141 × 141 ground mesh with 250 placed objects of 1,000
// triangles each, 200 overlay lines, 60 light stars and 128 particles.
//   BM_RenderFrame/1600x900/shadows     render_frame into a frame target, finished
//   BM_RenderFrame/1600x900/no_shadows  the same without the two shadow passes
//   BM_RenderFrame/1280x800/shadows     the window's size
//   BM_RenderFrame/.../aircraft_step_um:10000   the aircraft 1 cm on each frame:
//                                       the cascades follow it, nothing of the
//                                       shadow maps is kept from frame to frame
//   BM_RenderFrame/.../aircraft_step_um:100     a parked aircraft's creep, 0.1 mm a
//                                       frame: the cascades' origins cross a
//                                       texel only every few hundred frames,
//                                       so the still casters' depth is kept
//   BM_RenderFrame/160x90/shadows       a golden-sized frame
//   BM_RenderToRgba1600x900             a whole capture: frame, readback
//   BM_FrameLists                       the CPU lists alone (draw list, overlay)
// BM_RenderFrame also reports process_cpu_ms: the CPU time of a frame over
// every thread of the process (the rasteriser's included), which a busy
// machine disturbs far less than the wall time.
// The shadow passes cost the difference of the first two (the still
// casters' depth is kept from frame to frame, so a steady frame draws only
// the aircraft's); the scene pass and resolve most of the rest
// (BM_FrameLists is the CPU share).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/world_lights.hpp"
#include "corvane/testing/demo_panel.hpp"

#include "bench_gpu.hpp"

namespace {

using namespace corvane;

constexpr Vec3 kAircraft{0.0f, 1.1f, 0.0f};
constexpr Vec3 kEye{-14.0f, 5.0f, -18.0f};
constexpr Vec3 kTarget{0.0f, 0.9f, 0.0f};

// A 141 × 141 vertex grid, 10 m apart, gently rolling.
GpuMesh ground_mesh(const Renderer& r) {
    constexpr int n = 141;
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float px = (float(x) - 70.0f) * 10.0f, pz = (float(z) - 70.0f) * 10.0f;
            Vertex vx;
            vx.position = {px, 0.3f * std::sin(px * 0.01f) * std::cos(pz * 0.013f), pz};
            vx.normal = {0, 1, 0};
            vx.color = {0.4f, 0.47f, 0.36f, 1};
            v.push_back(vx);
        }
    }
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            const auto i = static_cast<std::uint32_t>(z * n + x);
            idx.insert(idx.end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
        }
    }
    GpuMesh m = upload_mesh(v, idx, r.default_material, false);
    m.terrain = true;
    return m;
}

// A closed cylinder of 50 sides × 10 rings: 1,000 triangles.
GpuMesh object_mesh(const Renderer& r) {
    constexpr int sides = 50, rings = 10;
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    for (int k = 0; k <= rings; ++k) {
        for (int s = 0; s <= sides; ++s) {
            const float a = float(s) / sides * 6.2831853f;
            Vertex vx;
            vx.position = {2.0f * std::cos(a), float(k) * 1.5f, 2.0f * std::sin(a)};
            vx.normal = {std::cos(a), 0, std::sin(a)};
            vx.color = {0.7f, 0.66f, 0.6f, 1};
            v.push_back(vx);
        }
    }
    for (int k = 0; k < rings; ++k) {
        for (int s = 0; s < sides; ++s) {
            const auto i = static_cast<std::uint32_t>(k * (sides + 1) + s);
            idx.insert(idx.end(), {i, i + 1, i + sides + 1, i + 1, i + sides + 2, i + sides + 1});
        }
    }
    return upload_mesh(v, idx, r.default_material, false);
}

struct Scene {
    std::unique_ptr<Renderer> renderer;
    std::vector<DebugLine> lines;
    DatarefMap refs;
};

std::unique_ptr<Scene> make_scene(benchmark::State& state, std::uint32_t w, std::uint32_t h) {
    auto r = bench::bench_offscreen_renderer(state, w, h);
    if (!r) return nullptr;
    auto s = std::make_unique<Scene>();
    s->renderer = std::make_unique<Renderer>(std::move(*r));
    Renderer& rr = *s->renderer;
    if (const auto trainer = test::load_demo_trainer()) rr.load_aircraft_no_livery(*trainer, test::demo_trainer_dir());
    rr.world_meshes.push_back(ground_mesh(rr));
    rr.scenery_meshes.push_back(object_mesh(rr));
    for (int i = 0; i < 250; ++i) {
        const float a = float(i) * 0.37f, d = 60.0f + 2.0f * float(i);
        rr.scenery_instances.push_back({mat4_translation({d * std::cos(a), 0.0f, d * std::sin(a)}), 0});
    }
    for (int i = 0; i < 200; ++i) {
        const float a = float(i) * 0.031f;
        s->lines.push_back({{0, 0.1f, 0}, {40 * std::cos(a), 0.1f, 40 * std::sin(a)}, {1, 0.8f, 0.2f, 1}});
    }
    for (int i = 0; i < 60; ++i) push_light_star(s->lines, {float(i) * 3.0f - 90.0f, 0.5f, 30.0f}, 0.3f, {1, 1, 1, 1});
    for (int i = 0; i < 16; ++i) emit_touchdown_smoke(rr.particles, {float(i), 0, -5});
    for (Particle& p : rr.particles) p.life = 1e9f;  // the list stays full
    s->refs.set(kViewIsExternalDataref, 1.0f);
    return s;
}

// CPU seconds of the whole process so far, every rasteriser thread included.
double process_cpu_s() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The frame's CPU time over all threads (ms per iteration): on a busy
// machine it moves far less than the wall time, so two builds compare by it.
void report_process_cpu(benchmark::State& state, double start_s) {
    if (state.iterations() == 0) return;
    state.counters["process_cpu_ms"] =
        benchmark::Counter((process_cpu_s() - start_s) * 1e3 / double(state.iterations()));
}

void drop_scene(std::unique_ptr<Scene>& s) {
    s.reset();
    bench::bench_gpu_device();
}

void BM_RenderFrame(benchmark::State& state) {
    const auto w = static_cast<std::uint32_t>(state.range(0)), h = static_cast<std::uint32_t>(state.range(1));
    auto scene = make_scene(state, w, h);
    if (!scene) return;
    Renderer& r = *scene->renderer;
    r.shadows_enabled = state.range(2) != 0;
    auto frame = gl::FrameTarget::create(w, h, r.surface_config.format);
    if (!frame) {
        state.SkipWithError(frame.error().text.c_str());
        return;
    }
    const float step_m = static_cast<float>(state.range(3)) * 1e-6f;
    const UiFrame ui;
    Vec3 aircraft = kAircraft;
    // Steady frames: the first ones make and fill the shadow caches.
    for (int i = 0; i < 3; ++i)
        r.render_frame(*frame, kEye, kTarget, kWorldUp, aircraft, Quat{}, scene->refs, 17.0f, scene->lines, ui);
    glFinish();
    const double cpu_start_s = process_cpu_s();
    for (auto _ : state) {
        aircraft.x += step_m;
        r.render_frame(*frame, kEye, kTarget, kWorldUp, aircraft, Quat{}, scene->refs, 17.0f, scene->lines, ui);
        glFinish();
    }
    report_process_cpu(state, cpu_start_s);
    frame = Result<gl::FrameTarget>(fail("dropped"));
    drop_scene(scene);
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"w", "h", "shadows", "aircraft_step_um"})
    ->Args({1600, 900, 1, 0})
    ->Args({1600, 900, 0, 0})
    ->Args({1280, 800, 1, 0})
    ->Args({1600, 900, 1, 10000})
    ->Args({1600, 900, 1, 100})
    ->Args({160, 90, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderToRgba1600x900(benchmark::State& state) {
    auto scene = make_scene(state, 1600, 900);
    if (!scene) return;
    for (auto _ : state) {
        auto rgba = scene->renderer->render_to_rgba(kEye, kTarget, kAircraft, Quat{}, scene->refs, 17.0f, scene->lines);
        benchmark::DoNotOptimize(rgba);
    }
    drop_scene(scene);
}
BENCHMARK(BM_RenderToRgba1600x900)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameLists(benchmark::State& state) {
    auto scene = make_scene(state, 160, 90);
    if (!scene) return;
    const Renderer& r = *scene->renderer;
    const std::span<const AircraftPart> parts = *r.aircraft_parts;
    for (auto _ : state) {
        DrawList list = build_draw_list(
            {r.world_meshes, r.scenery_meshes, r.scenery_instances, parts, kAircraft, Quat{}}, scene->refs);
        OverlayVertices overlay = build_overlay_vertices(
            {kEye, kTarget, kAircraft, Quat{}, 17.0f, 1.0f, r.beacon_glows, parts, scene->lines, r.particles,
             r.glow_sprites},
            scene->refs);
        benchmark::DoNotOptimize(list);
        benchmark::DoNotOptimize(overlay);
    }
    drop_scene(scene);
}
BENCHMARK(BM_FrameLists)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
