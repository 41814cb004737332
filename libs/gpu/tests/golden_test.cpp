// The tolerance rule of the shared golden-picture check.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/testing/golden.hpp"

namespace corvane::test {
namespace {

TEST(GoldenCheck, AtMostHalfAPercentOfPixelsMayBeOffByMoreThanThree) {
    constexpr std::uint32_t w = 20, h = 10;  // 200 pixels: one may be off
    const std::vector<std::uint8_t> reference(4 * w * h, 100);
    struct Row {
        const char* what;
        int every_byte_delta;
        // The pixel is the index divided by 4: byte 2 is the blue of pixel 0, and 4 * 37 + 3 the
        // alpha of pixel 37, so alpha counts as well. Bytes 8 and 9 share pixel 2, which counts
        // once.
        std::vector<std::pair<std::size_t, int>> changes;  // byte index, delta
        std::size_t off;
        bool match;
    };
    const Row rows[] = {
        {"identical", 0, {}, 0, true},
        {"every channel off by 3", 3, {}, 0, true},
        {"one pixel off by 4", 0, {{2, 4}}, 1, true},
        {"two pixels off by 4", 0, {{2, 4}, {4 * 37 + 3, -4}}, 2, false},
        {"one pixel off in two channels", 0, {{8, 50}, {9, -50}}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::uint8_t> actual(reference.size(), static_cast<std::uint8_t>(100 + row.every_byte_delta));
        // A change is taken from the reference value 100, not added to every_byte_delta.
        for (const auto& [index, delta] : row.changes) actual[index] = static_cast<std::uint8_t>(100 + delta);
        const ImageDiff d = diff_images(actual, reference, w, h);
        EXPECT_EQ(d.pixels_off, row.off);
        EXPECT_EQ(within_golden_tolerance(d, w, h), row.match);
        ASSERT_EQ(d.diff.size(), reference.size());
        if (!row.changes.empty()) {
            // Rounds the byte index down to the first byte of its pixel: 2 gives 0, 8 gives 8. The
            // red and zero green are looked for there, whichever channel differed.
            const std::size_t px = row.changes.front().first / 4 * 4;
            EXPECT_EQ(d.diff[px], 255);      // differing pixels are red
            EXPECT_EQ(d.diff[px + 1], 0);
        }
    }
}

}  // namespace
}  // namespace corvane::test
