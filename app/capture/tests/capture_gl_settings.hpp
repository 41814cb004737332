#pragma once
// The frame size and device of the capture GL tests: 320 × 180 frames on
// the test program's shared device.
#include <cstdint>
#include <string_view>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/testing/gl_device.hpp"

namespace corvane::test {

inline constexpr std::uint32_t kCaptureTestWidth = 320;
inline constexpr std::uint32_t kCaptureTestHeight = 180;

inline CaptureSettings capture_test_settings() {
    CaptureSettings s;
    s.width = kCaptureTestWidth;
    s.height = kCaptureTestHeight;
    s.device_factory = [](std::string_view, std::string_view) { return adopt_test_device(); };
    return s;
}

}  // namespace corvane::test
