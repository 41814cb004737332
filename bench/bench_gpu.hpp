#pragma once
// The one windowless GPU device of a benchmark program (EGL on Mesa's
// software rasteriser): made on first use, kept until exit and made current
// again on every call, since a renderer that adopted the context and was
// dropped leaves the thread without a current context. Null when no device
// can be made.
#include <cstdint>
#include <optional>

#include <benchmark/benchmark.h>

#include "corvane/gpu/gpu_device.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane::bench {

inline GpuDevice* bench_gpu_device() {
    static std::optional<GpuDevice> d = [] {
        auto r = create_headless_device();
        return r ? std::optional<GpuDevice>(std::move(*r)) : std::nullopt;
    }();
    if (!d || !d->make_current()) return nullptr;
    return &*d;
}

// An offscreen renderer of width × height over that device; none, with the
// benchmark skipped and the reason given, when it cannot be made.
inline std::optional<Renderer> bench_offscreen_renderer(benchmark::State& state, std::uint32_t width,
                                                        std::uint32_t height) {
    if (!bench_gpu_device()) {
        state.SkipWithError("no GPU device");
        return std::nullopt;
    }
    auto adopted = GpuDevice::adopt_current_context("bench_device");
    if (!adopted) {
        state.SkipWithError(adopted.error().text.c_str());
        return std::nullopt;
    }
    auto renderer = Renderer::new_offscreen(std::move(*adopted), width, height);
    if (!renderer) {
        state.SkipWithError(renderer.error().text.c_str());
        return std::nullopt;
    }
    return std::optional<Renderer>(std::move(*renderer));
}

}  // namespace corvane::bench
