#pragma once
// The one windowless GPU device of a GL test program (EGL on Mesa's
// software rasteriser), shared by every test file of the executable.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "corvane/gpu/gpu_device.hpp"

namespace corvane::test {

// The process's device, created on first use and kept until exit, made
// current on the calling thread (again) on every call: a device handed to an
// owner by `adopt_test_device` and dropped since leaves the thread without a
// current device. Null when no device can be made (the failure is reported).
inline GpuDevice* test_gpu_device() {
    static std::optional<GpuDevice> device = [] {
        auto r = create_headless_device();
        if (!r) {
            ADD_FAILURE() << "no GPU device: " << r.error().text;
            return std::optional<GpuDevice>();
        }
        return std::optional<GpuDevice>(std::move(*r));
    }();
    if (!device || !device->make_current()) return nullptr;
    return &*device;
}

// A device over the shared context for an owner that takes its device by
// value (a renderer). The context stays with the test program.
inline Result<GpuDevice> adopt_test_device() {
    if (!test_gpu_device()) return fail("no GPU device");
    return GpuDevice::adopt_current_context("test_device");
}

}  // namespace corvane::test
