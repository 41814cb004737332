#pragma once
// What the capture modes' GL tests share: runs at 320 × 180 on the test
// program's shared device, and written stills compared with references.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"

namespace corvane::test {

inline constexpr std::uint32_t kTestWidth = 320;
inline constexpr std::uint32_t kTestHeight = 180;

// 320 × 180 frames on the test program's shared device.
inline CaptureSettings test_settings() {
    CaptureSettings s;
    s.width = kTestWidth;
    s.height = kTestHeight;
    s.device_factory = [](std::string_view, std::string_view) { return adopt_test_device(); };
    return s;
}

// A written still of the test size, compared with the reference `golden`.
inline void expect_png_matches(const std::filesystem::path& path, std::string_view golden) {
    const auto png = load_image_rgba8(path);
    ASSERT_TRUE(png.has_value()) << path;
    ASSERT_EQ(png->width, kTestWidth);
    ASSERT_EQ(png->height, kTestHeight);
    expect_image_matches(golden, png->pixels, png->width, png->height);
}

}  // namespace corvane::test
