// Renderer construction as every capture mode pays it at start:
// Renderer::new_offscreen(1600, 900) on the windowless device (shader stages
// compiled and seven programs linked, 4096² and 2048² shadow maps, 4×
// multisampled colour and depth, uniforms, default textures), finished on
// the GPU. Mesa keeps compiled shaders in a disk cache: run with
// MESA_SHADER_CACHE_DISABLE=true for the cost of a cold start.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/renderer.hpp"

#include "bench_gpu.hpp"

namespace {

using namespace corvane;

void BM_NewOffscreen1600x900(benchmark::State& state) {
    if (!bench::bench_gpu_device()) {
        state.SkipWithError("no GPU device");
        return;
    }
    for (auto _ : state) {
        auto adopted = GpuDevice::adopt_current_context("bench_device");
        if (!adopted) {
            state.SkipWithError(adopted.error().text.c_str());
            return;
        }
        auto renderer = Renderer::new_offscreen(std::move(*adopted), 1600, 900);
        if (!renderer) {
            state.SkipWithError(renderer.error().text.c_str());
            return;
        }
        glFinish();
        state.PauseTiming();
        renderer = Result<Renderer>(fail("dropped"));  // frees the GPU objects
        bench::bench_gpu_device();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewOffscreen1600x900)->Unit(benchmark::kMillisecond);

// The per-frame camera and lighting computation (pure).
void BM_CameraUniform(benchmark::State& state) {
    CameraInputs in;
    in.eye = {12.0f, 3.0f, 40.0f};
    in.target = {0.0f, 1.0f, 0.0f};
    in.aircraft_position = {0.0f, 1.5f, 0.0f};
    in.hour = 17.5f;
    in.surface_width = 1600;
    in.surface_height = 900;
    const DatarefMap datarefs;
    for (auto _ : state) {
        CameraFrame f = camera_uniform(in, datarefs);
        benchmark::DoNotOptimize(f);
        in.time_s += 1.0f / 60.0f;
    }
}
BENCHMARK(BM_CameraUniform);

}  // namespace

BENCHMARK_MAIN();
