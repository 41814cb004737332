#pragma once
// The one windowless GPU device of a benchmark program (EGL on Mesa's
// software rasteriser): made on first use, kept until exit and made current
// again on every call, since a renderer that adopted the context and was
// dropped leaves the thread without a current context. Null when no device
// can be made.
#include <optional>

#include "corvane/render/gpu_device.hpp"

namespace corvane::bench {

inline GpuDevice* bench_gpu_device() {
    static std::optional<GpuDevice> d = [] {
        auto r = create_headless_device();
        return r ? std::optional<GpuDevice>(std::move(*r)) : std::nullopt;
    }();
    if (!d || !d->make_current()) return nullptr;
    return &*d;
}

}  // namespace corvane::bench
