// Loading the demo trainer's 3D model, as window start-up, an aircraft
// switch and a livery change pay it (they block on it):
//   - Renderer::load_aircraft with no livery and with "Trainer Red": three
//     OBJ8 files read and parsed, the body texture decoded and uploaded,
//     meshes uploaded, the old model dropped; finished on the GPU;
//   - plan_aircraft alone: the CPU share (files, parsing, texture search).
#include <filesystem>
#include <optional>
#include <string_view>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/formats/acf.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/renderer.hpp"

namespace {

using namespace corvane;

const std::filesystem::path kTrainerDir = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";

GpuDevice* device() {
    static std::optional<GpuDevice> d = [] {
        auto r = create_headless_device();
        return r ? std::optional<GpuDevice>(std::move(*r)) : std::nullopt;
    }();
    if (!d || !d->make_current()) return nullptr;
    return &*d;
}

const AcfAircraft* trainer() {
    static const std::optional<AcfAircraft> acf = [] {
        auto r = load_acf(kTrainerDir / "Cessna_172SP.acf");
        return r ? std::optional<AcfAircraft>(std::move(*r)) : std::nullopt;
    }();
    return acf ? &*acf : nullptr;
}

void load_trainer(benchmark::State& state, std::optional<std::string_view> livery) {
    if (!device() || !trainer()) {
        state.SkipWithError("no GPU device or no demo trainer");
        return;
    }
    auto adopted = GpuDevice::adopt_current_context("bench_device");
    if (!adopted) {
        state.SkipWithError(adopted.error().text.c_str());
        return;
    }
    auto renderer = Renderer::new_offscreen(std::move(*adopted), 320, 180);
    if (!renderer) {
        state.SkipWithError(renderer.error().text.c_str());
        return;
    }
    for (auto _ : state) {
        renderer->load_aircraft(*trainer(), kTrainerDir, livery);
        glFinish();
    }
    state.counters["parts"] = static_cast<double>(renderer->aircraft_parts ? renderer->aircraft_parts->size() : 0);
}

void BM_LoadAircraftTrainer(benchmark::State& state) { load_trainer(state, std::nullopt); }
BENCHMARK(BM_LoadAircraftTrainer)->Unit(benchmark::kMillisecond);

void BM_LoadAircraftTrainerRedLivery(benchmark::State& state) { load_trainer(state, "Trainer Red"); }
BENCHMARK(BM_LoadAircraftTrainerRedLivery)->Unit(benchmark::kMillisecond);

void BM_PlanAircraftTrainer(benchmark::State& state) {
    if (!trainer()) {
        state.SkipWithError("no demo trainer");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(plan_aircraft(*trainer(), kTrainerDir, std::nullopt));
}
BENCHMARK(BM_PlanAircraftTrainer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
