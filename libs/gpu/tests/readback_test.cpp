#include "corvane/gpu/readback.hpp"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Readback, RowsArePaddedTo256Bytes) {
    const std::pair<std::uint32_t, std::uint64_t> cases[] = {
        {1600, 6400}, {1000, 4096}, {64, 256}, {128, 512}, {1, 256}, {0, 0}, {65, 512},
    };
    for (const auto& [width, padded] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(padded_row_bytes(width), padded);
    }
}

TEST(Readback, UnpadsAndFlipsRowsToTopDown) {
    // 3 x 2 picture, rows 16 bytes apart; the first row in the buffer is the
    // bottom row of the picture.
    std::vector<std::uint8_t> padded(32, 0xEE);
    for (int i = 0; i < 12; ++i) {
        padded[i] = static_cast<std::uint8_t>(100 + i);      // bottom row
        padded[16 + i] = static_cast<std::uint8_t>(i);       // top row
    }
    const auto top_down = unpad_rows(padded, 3, 2, 16, true);
    ASSERT_EQ(top_down.size(), 24u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(top_down[i], i);
        EXPECT_EQ(top_down[12 + i], 100 + i);
    }
    const auto as_is = unpad_rows(padded, 3, 2, 16, false);
    EXPECT_EQ(as_is[0], 100);
    EXPECT_EQ(as_is[12], 0);

    // The last row needs only its own bytes, not a whole stride.
    EXPECT_EQ(unpad_rows(std::span(padded).first(28), 3, 2, 16, true), top_down);
}

TEST(Readback, FullCaptureSizeHasNoPadding) {
    const std::uint64_t stride = padded_row_bytes(1600);
    const std::vector<std::uint8_t> buffer(stride * 900, 1);
    EXPECT_EQ(buffer.size(), 5'760'000u);
    EXPECT_EQ(unpad_rows(buffer, 1600, 900, stride, true).size(), 5'760'000u);
}

TEST(ReadbackDeathTest, BufferTooShortForItsRowsIsMisuse) {
    const std::vector<std::uint8_t> padded(27, 0);
    EXPECT_DEATH(unpad_rows(padded, 3, 2, 16, true), "unpad_rows\\(\\): padded rows do not fit the buffer");
}

}  // namespace
}  // namespace corvane
