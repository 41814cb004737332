// Capture output costs: one 1600 x 900 readback from the GPU, its PNG
// encoding, and a 24-frame animated GIF at the captures' 720 x 405.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/gpu/gl_targets.hpp"
#include "corvane/gpu/gpu_device.hpp"
#include "corvane/gpu/image.hpp"

#include "bench_gpu.hpp"

namespace {

using namespace corvane;

constexpr std::uint32_t kWidth = 1600, kHeight = 900;

// A capture-like picture: a sky gradient over a textured ground band, so
// neither encoder sees a trivially flat or a pure noise image.
std::vector<std::uint8_t> scene_picture(std::uint32_t w, std::uint32_t h, int frame) {
    // Four bytes per pixel, rows from the top; 1600 x 900 takes 5760000 bytes. Starting the
    // product with a size_t keeps it from being computed in 32 bits.
    std::vector<std::uint8_t> px(std::size_t{4} * w * h);
    // The seed depends only on the frame number, so a frame comes out the same on every run. The
    // sky ignores the frame, so successive frames differ only in the ground.
    std::uint32_t seed = 1u + static_cast<std::uint32_t>(frame);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t{y} * w + x) * 4];
            const float t = static_cast<float>(y) / static_cast<float>(h);
            // The upper six tenths are sky: rows 0 to 539 of 900. There t stays below 0.6, so red
            // climbs from 90 to at most 138 and no channel leaves the byte range.
            if (y < h * 6 / 10) {
                p[0] = static_cast<std::uint8_t>(90 + 80 * t);
                p[1] = static_cast<std::uint8_t>(140 + 60 * t);
                p[2] = static_cast<std::uint8_t>(230 - 20 * t);
            } else {
                // Textured ground: a coarse pattern plus fine grain.
                const int pattern = static_cast<int>((x + static_cast<std::uint32_t>(frame) * 7) / 13 + y / 9) % 3;
                // Advances once per ground pixel, in scan order; unsigned overflow wraps, which
                // the generator relies on.
                seed = seed * 1103515245u + 12345u;
                // Takes bits 16 to 18, giving 0 to 7, because the lowest bits of such a generator
                // repeat after very few steps.
                const int grain = static_cast<int>((seed >> 16) & 7u);
                // With pattern at most 2 and grain at most 7, red peaks at 70 + 30 + 7 = 107 and
                // green at 131, so the casts never wrap.
                p[0] = static_cast<std::uint8_t>(70 + 15 * pattern + grain);
                p[1] = static_cast<std::uint8_t>(100 + 12 * pattern + grain);
                p[2] = static_cast<std::uint8_t>(60 + 5 * pattern + grain);
            }
            p[3] = 255;
        }
    return px;
}

void BM_Readback1600x900(benchmark::State& state) {
    if (!bench::bench_gpu_device()) {
        state.SkipWithError("no GPU device");
        return;
    }
    auto frame = gl::FrameTarget::create(kWidth, kHeight, gl::TextureFormat::Rgba8UnormSrgb);
    if (!frame) {
        state.SkipWithError(frame.error().text.c_str());
        return;
    }
    { gl::RenderPass pass({&frame->scene_framebuffer(), kWidth, kHeight, std::array{0.2f, 0.4f, 0.6f, 1.0f}, {}, ""}); }
    // The single pass above gives the target its content outside the timing; the loop measures the
    // readback alone.
    for (auto _ : state) {
        auto px = frame->read_rgba8();
        benchmark::DoNotOptimize(px);
    }
}
BENCHMARK(BM_Readback1600x900)->Unit(benchmark::kMillisecond);

void BM_ResolveAndReadback1600x900(benchmark::State& state) {
    if (!bench::bench_gpu_device()) {
        state.SkipWithError("no GPU device");
        return;
    }
    // Both targets share size and format, as a multisample resolve requires.
    auto msaa = gl::MsaaTarget::create(kWidth, kHeight, gl::TextureFormat::Rgba8UnormSrgb, 4);
    auto frame = gl::FrameTarget::create(kWidth, kHeight, gl::TextureFormat::Rgba8UnormSrgb);
    if (!msaa || !frame) {
        state.SkipWithError("targets");
        return;
    }
    for (auto _ : state) {
        { gl::RenderPass pass({&msaa->framebuffer(), kWidth, kHeight, std::array{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, ""}); }
        // The braces around the pass destroy it before the resolve reads the multisampled target.
        // Pass, resolve and readback are all timed, unlike in the plain readback benchmark.
        msaa->resolve_into(*frame);
        auto px = frame->read_rgba8();
        benchmark::DoNotOptimize(px);
    }
}
BENCHMARK(BM_ResolveAndReadback1600x900)->Unit(benchmark::kMillisecond);

void BM_EncodePng1600x900(benchmark::State& state) {
    const auto px = scene_picture(kWidth, kHeight, 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = encode_png(px, kWidth, kHeight);
        // A failed encoding counts as 0 bytes, so png_bytes shows it; otherwise the counter holds
        // the last iteration's size.
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePng1600x900)->Unit(benchmark::kMillisecond);

// The capture modes' GIF: 24 frames of 1600 x 900 scaled to 720 x 405.
void BM_EncodeGif24Frames720x405(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> frames;
    // All source frames are made before the loop and stay in memory together, about 138 MB.
    for (int f = 0; f < 24; ++f) frames.push_back(scene_picture(kWidth, kHeight, f));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Both sides shrink by the same factor, 0.45, so the picture keeps its proportions.
        auto gif = encode_gif(frames, kWidth, kHeight, 720, 405, 90);
        bytes = gif ? gif->size() : 0;
        benchmark::DoNotOptimize(gif);
    }
    state.counters["gif_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeGif24Frames720x405)->Unit(benchmark::kMillisecond);

// The same without the scaling: 24 frames already 720 x 405.
void BM_EncodeGif24FramesUnscaled(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> frames;
    // The ground pattern is drawn at this size rather than scaled down, so its blocks stay 13
    // pixels wide. The time difference from the scaled benchmark therefore includes different
    // picture content as well as the scaling.
    for (int f = 0; f < 24; ++f) frames.push_back(scene_picture(720, 405, f));
    for (auto _ : state) {
        auto gif = encode_gif(frames, 720, 405, 720, 405, 90);
        benchmark::DoNotOptimize(gif);
    }
}
BENCHMARK(BM_EncodeGif24FramesUnscaled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
