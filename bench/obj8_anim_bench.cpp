// The per-frame OBJ8 animation walks and cockpit picking.
//  - BM_anim_walks: build_anim_batches plus collect_light_glows on one model
//    of 10,000 commands, as the frame runs them for every part every frame.
//  - BM_pick_cockpit: the pick ray and the ray against 50,000 manipulator
//    triangles (1,000 animated batches over 4 parts), as every cursor move
//    runs it.
// Counters: allocations per call (a counting global allocator), batches,
// glows and triangles.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/render/cockpit_pick.hpp"
#include "corvane/render/obj8_anim.hpp"

#include "counting_allocator.hpp"

namespace {

using corvane::ObjCommand;
using corvane::ObjManip;

constexpr int kDatarefs = 64;

std::string dataref(int i) { return fmt::format("sim/cockpit2/bench/animated_value_{}", i % kDatarefs); }

corvane::DatarefMap bench_datarefs() {
    corvane::DatarefMap d;
    for (int i = 0; i < kDatarefs; ++i) d.set(dataref(i), 0.01f * static_cast<float>(i));
    return d;
}

// 1,000 animated blocks of 10 commands: begin, translate, rotate, rotate
// keys, hide, manipulator, TRIS, named light, custom light, end.
corvane::ObjModel walk_model() {
    corvane::ObjModel m;
    m.vertices.resize(3000);
    for (std::uint32_t i = 0; i < 3000; ++i) m.indices.push_back(i);
    for (int b = 0; b < 1000; ++b) {
        const float f = static_cast<float>(b);
        m.commands.push_back({ObjCommand::AnimBegin{}});
        m.commands.push_back({ObjCommand::Translate{0, 0, 0, 0.1f, 0, 0, 0, 1, dataref(b)}});
        m.commands.push_back({ObjCommand::Rotate{0, 1, 0, 0, 90, 0, 1, dataref(b + 1)}});
        m.commands.push_back({ObjCommand::RotateKeys{dataref(b + 2), 1, 0, 0, {{0, 0}, {0.5f, 10}, {1, 30}}, {}}});
        m.commands.push_back({ObjCommand::Hide{2, 3, dataref(b + 3)}});
        m.commands.push_back({ObjManip{ObjManip::Toggle{"hand", dataref(b), 1, 0}}});
        m.commands.push_back({ObjCommand::Tris{static_cast<std::uint32_t>(b % 1000) * 3, 3}});
        m.commands.push_back({ObjCommand::LightNamed{b % 2 ? "airliner_nav_left" : "generic_strobe", f, 1, 0}});
        m.commands.push_back({ObjCommand::LightCustom{f, 0, 1, 1, 1, 1, 1, 0.5f}});
        m.commands.push_back({ObjCommand::AnimEnd{}});
    }
    return m;
}

void BM_anim_walks(benchmark::State& state) {
    const corvane::ObjModel model = walk_model();
    const corvane::DatarefMap refs = bench_datarefs();
    std::size_t batches = 0, glows = 0;
    const auto before = corvane::bench::bench_allocations();
    for (auto _ : state) {
        auto b = corvane::build_anim_batches(model, refs);
        auto g = corvane::collect_light_glows(model, refs, 0.2f);
        batches = b.size();
        glows = g.size();
        benchmark::DoNotOptimize(b.data());
        benchmark::DoNotOptimize(g.data());
    }
    const auto allocs = corvane::bench::bench_allocations() - before;
    state.counters["commands"] = static_cast<double>(model.commands.size());
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["glows"] = static_cast<double>(glows);
    state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_anim_walks)->Unit(benchmark::kMicrosecond);

// A part of 250 batches of 50 triangles each, every batch with its own
// manipulator and a rotation; the triangles stand in a grid of small panels
// 0.5..1.5 m ahead of the cockpit eye.
corvane::ObjModel pick_part(int part) {
    corvane::ObjModel m;
    for (int b = 0; b < 250; ++b) {
        m.commands.push_back({ObjCommand::AnimBegin{}});
        m.commands.push_back({ObjCommand::Rotate{1, 0, 0, -15, 15, 0, 1, dataref(b)}});
        m.commands.push_back({ObjManip{ObjManip::Toggle{"hand", dataref(part * 250 + b), 1, 0}}});
        m.commands.push_back({ObjCommand::Tris{static_cast<std::uint32_t>(m.indices.size()), 150}});
        m.commands.push_back({ObjCommand::AnimEnd{}});
        for (int t = 0; t < 50; ++t) {
            const float x = static_cast<float>((b % 25) * 10 + t % 10) * 0.01f - 1.25f;
            const float y = static_cast<float>((b / 25) * 5 + t / 10) * 0.02f - 0.5f;
            const float z = -0.5f - static_cast<float>(part) * 0.25f;
            const auto first = static_cast<std::uint32_t>(m.vertices.size());
            m.vertices.push_back({x, y, z});
            m.vertices.push_back({x + 0.009f, y, z});
            m.vertices.push_back({x, y + 0.018f, z});
            for (std::uint32_t k = 0; k < 3; ++k) m.indices.push_back(first + k);
        }
    }
    return m;
}

void BM_pick_cockpit(benchmark::State& state) {
    std::vector<corvane::ObjModel> models;
    for (int p = 0; p < 4; ++p) models.push_back(pick_part(p));
    std::vector<corvane::PartView> views;
    for (const auto& m : models) views.push_back({&m, {0, 0, 0}});
    const corvane::DatarefMap refs = bench_datarefs();
    std::size_t triangles = 0;
    for (const auto& m : models) triangles += m.indices.size() / 3;
    bool hit = false;
    const auto before = corvane::bench::bench_allocations();
    for (auto _ : state) {
        const corvane::PickRay ray = corvane::pick_ray(640, 400, 1280, 800, 58, {0, 0, 0}, {0, 0, -1});
        auto pick = corvane::pick_parts(views, ray, {}, refs);
        hit = pick.has_value();
        benchmark::DoNotOptimize(pick);
    }
    const auto allocs = corvane::bench::bench_allocations() - before;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["hit"] = hit ? 1.0 : 0.0;
    state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_pick_cockpit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
