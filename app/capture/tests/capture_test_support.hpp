#pragma once
// Shared set-up of the capture tests on the software GPU.
#include <cstdint>
#include <string_view>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/testing/gl_device.hpp"

namespace corvane::test {

// Capture runs at 320 × 180 (GIFs scale along) on the test program's
// shared device.
inline constexpr std::uint32_t kCaptureTestWidth = 320;
inline constexpr std::uint32_t kCaptureTestHeight = 180;
inline CaptureSettings small_capture_settings() {
    CaptureSettings s;
    s.width = kCaptureTestWidth;
    s.height = kCaptureTestHeight;
    s.device_factory = [](std::string_view, std::string_view) { return adopt_test_device(); };
    return s;
}

}  // namespace corvane::test
