#pragma once
// Rendered pictures compared with reference PNGs.
//
// expect_image_matches(name, rgba, w, h) compares a picture (RGBA rows, top
// to bottom) with tests/data/golden/<name>.png of the calling library. A
// match means at most 0.5 % of the pixels differ by more than 3/255 in any
// channel (software rasterisers round differently from build to build). On
// a mismatch, or with no reference, the test fails and writes
// <name>.actual.png and <name>.diff.png (differing pixels red over a dimmed
// copy of the reference) into the test's build folder.
//
// With CORVANE_UPDATE_GOLDENS=1 in the environment the picture becomes the
// reference instead (scripts/update-goldens.sh); look at every picture it
// writes before committing it.
//
// Test programs that include this link zph-image (the PNG codec).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/gpu/image.hpp"

namespace corvane::test {

inline constexpr int kGoldenChannelTolerance = 3;       // out of 255
inline constexpr double kGoldenMaxOffFraction = 0.005;  // of all pixels

struct ImageDiff {
    std::size_t pixels_off = 0;        // pixels with a channel off by more than the tolerance
    int max_channel_diff = 0;
    std::vector<std::uint8_t> diff;    // the picture of the differences (RGBA)
};

// Compares two pictures of w × h RGBA pixels (both 4 × w × h bytes).
inline ImageDiff diff_images(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> reference,
                             std::uint32_t w, std::uint32_t h) {
    ImageDiff d;
    const std::size_t n = std::size_t{w} * h;
    d.diff.assign(n * 4, 0);
    for (std::size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const int delta = std::abs(int{actual[i * 4 + c]} - int{reference[i * 4 + c]});
            worst = std::max(worst, delta);
        }
        d.max_channel_diff = std::max(d.max_channel_diff, worst);
        std::uint8_t* out = &d.diff[i * 4];
        if (worst > kGoldenChannelTolerance) {
            ++d.pixels_off;
            out[0] = 255;
        } else {
            for (std::size_t c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(reference[i * 4 + c] / 3);
        }
        out[3] = 255;
    }
    return d;
}

// True when the difference stays within the golden tolerance.
inline bool within_golden_tolerance(const ImageDiff& d, std::uint32_t w, std::uint32_t h) {
    return static_cast<double>(d.pixels_off) <= kGoldenMaxOffFraction * static_cast<double>(w) * h;
}

inline void expect_image_matches(std::string_view name, std::span<const std::uint8_t> rgba, std::uint32_t w,
                                 std::uint32_t h) {
    namespace fs = std::filesystem;
    ASSERT_EQ(rgba.size(), std::size_t{4} * w * h) << name << ": picture size";
    const fs::path reference = fs::path(CORVANE_TEST_DATA_DIR) / "golden" / (std::string(name) + ".png");
    const fs::path out_dir = fs::path(CORVANE_TEST_OUTPUT_DIR) / "golden";

    const char* update = std::getenv("CORVANE_UPDATE_GOLDENS");
    if (update && std::string_view(update) == "1") {
        auto written = write_rgba_image(reference, rgba, w, h);
        ASSERT_TRUE(written.has_value()) << written.error().text;
        std::printf("golden %s: reference written to %s\n", std::string(name).c_str(), reference.string().c_str());
        return;
    }

    const auto write_actual = [&] {
        (void)write_rgba_image(out_dir / (std::string(name) + ".actual.png"), rgba, w, h);
        return (out_dir / (std::string(name) + ".actual.png")).string();
    };
    auto expected = load_image_rgba8(reference);
    if (!expected) {
        ADD_FAILURE() << name << ": no reference " << reference << "; picture written to " << write_actual()
                      << " (scripts/update-goldens.sh makes references)";
        return;
    }
    if (expected->width != w || expected->height != h) {
        ADD_FAILURE() << name << ": reference is " << expected->width << "x" << expected->height << ", picture " << w
                      << "x" << h << "; picture written to " << write_actual();
        return;
    }
    const ImageDiff d = diff_images(rgba, expected->pixels, w, h);
    if (within_golden_tolerance(d, w, h)) return;
    const fs::path diff_path = out_dir / (std::string(name) + ".diff.png");
    (void)write_rgba_image(diff_path, d.diff, w, h);
    ADD_FAILURE() << name << ": " << d.pixels_off << " of " << std::size_t{w} * h
                  << " pixels differ by more than " << kGoldenChannelTolerance << "/255 (largest "
                  << d.max_channel_diff << "); picture " << write_actual() << ", differences " << diff_path;
}

// The PNG file at `path` (written by the code under test) compared with the
// reference `name`; a file that does not read fails the test.
inline void expect_png_matches(const std::filesystem::path& path, std::string_view name) {
    const auto png = load_image_rgba8(path);
    ASSERT_TRUE(png.has_value()) << path;
    expect_image_matches(name, png->pixels, png->width, png->height);
}

}  // namespace corvane::test
