/*
 * Compares a rendered picture with a stored PNG and reports the first differing pixel, or rewrites
 * that PNG in update mode. The comparison goes from coarse to fine (read, decode, size, byte
 * count, pixels), and each step relies on the ones before it. A failed comparison goes through one
 * lambda that saves the picture, while a match removes a picture left by an earlier failure.
 * crop_rgba separately copies a rectangle out of a larger picture.
 */
#include "panel_golden.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"
#include "corvane/gpu/image.hpp"

namespace corvane::test {

namespace {

namespace fs = std::filesystem;

fs::path golden_dir() { return fs::path(CORVANE_TEST_DATA_DIR) / "panel"; }

bool updating() {
    const char* v = std::getenv("CORVANE_UPDATE_GOLDENS");
    // Only the exact value "1" turns updating on; an unset variable, "0" or "true" leaves the
    // comparison active.
    return v && std::string_view(v) == "1";
}

}  // namespace

::testing::AssertionResult matches_panel_golden(std::string_view name, std::span<const std::uint8_t> rgba,
                                                std::uint32_t width, std::uint32_t height) {
    const fs::path reference = golden_dir() / fmt::format("{}.png", name);
    const fs::path actual = golden_dir() / fmt::format("{}.actual.png", name);
    std::error_code ec;
    if (updating()) {
        if (auto written = write_rgba_image(reference, rgba, width, height); !written)
            return ::testing::AssertionFailure() << "cannot write " << reference << ": " << written.error().text;
        // The error code overload keeps a failed removal from throwing, and a file that does not
        // exist is no error.
        fs::remove(actual, ec);
        return ::testing::AssertionSuccess();
    }

    const auto fail_with = [&](const std::string& why) {
        auto result = ::testing::AssertionFailure() << reference.string() << ": " << why;
        if (auto written = write_rgba_image(actual, rgba, width, height))
            result << "; this picture is in " << actual.string();
        return result << " (scripts/update-panel-goldens.sh rewrites the references)";
    };
    const auto bytes = read_file_bytes(reference, kImageFileMaxBytes);
    if (!bytes) return fail_with("no reference");
    const auto expected = decode_image(*bytes, ImageFileType::Png);
    if (!expected) return fail_with("unreadable reference: " + expected.error().text);
    if (expected->width != width || expected->height != height)
        return fail_with(fmt::format("size {}x{}, reference {}x{}", width, height, expected->width, expected->height));
    // The pixel loop indexes both buffers with the same i, so their lengths must agree before it
    // starts.
    if (rgba.size() != expected->pixels.size()) return fail_with("pixel bytes do not match the size");

    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        bool same = true;
        for (std::size_t c = 0; c < 4; ++c) same = same && rgba[i + c] == expected->pixels[i + c];
        // The post-increment counts every differing pixel but stores the index of the first one
        // alone.
        if (!same && differing++ == 0) first = i / 4;
    }
    if (differing == 0) {
        fs::remove(actual, ec);
        return ::testing::AssertionSuccess();
    }
    const std::size_t fx = first % width, fy = first / width;
    const auto* got = &rgba[first * 4];
    const auto* want = &expected->pixels[first * 4];
    return fail_with(fmt::format("{} pixels differ; first at ({}, {}): ({}, {}, {}, {}), reference ({}, {}, {}, {})",
                                 differing, fx, fy, got[0], got[1], got[2], got[3], want[0], want[1], want[2],
                                 want[3]));
}

std::vector<std::uint8_t> crop_rgba(std::span<const std::uint8_t> image, std::uint32_t image_width, std::uint32_t x,
                                    std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out;
    out.reserve(4 * std::size_t{width} * height);
    for (std::uint32_t row = y; row < y + height; ++row) {
        // The size_t casts widen the offset before it is multiplied. With image_width 10, x 2 and
        // row 3 the copy starts at byte 4 · (3 · 10 + 2) = 128.
        const auto first = image.subspan(4 * (std::size_t{row} * image_width + x), 4 * std::size_t{width});
        out.insert(out.end(), first.begin(), first.end());
    }
    return out;
}

}  // namespace corvane::test
