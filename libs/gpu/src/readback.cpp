/*
 * Copies RGBA rows of 4 bytes per pixel out of a buffer with padded rows into a tightly packed
 * one, reversing the row order when the source starts at the bottom.
 */
#include "corvane/gpu/readback.hpp"

#include <cstring>

#include "corvane/gpu/misuse.hpp"

namespace corvane {

std::vector<std::uint8_t> unpad_rows(std::span<const std::uint8_t> padded, std::uint32_t width, std::uint32_t height,
                                     std::uint64_t row_stride, bool bottom_up) {
    const std::uint64_t row = 4ull * width;
    if (width == 0 || height == 0) return {};
    CORVANE_GL_EXPECT(row_stride >= row, "unpad_rows(): row stride shorter than a row");
    // The last row needs no padding behind it, so row_stride * (height - 1) + row bytes are
    // enough. Dividing instead of multiplying keeps a huge stride from overflowing the check.
    CORVANE_GL_EXPECT(padded.size() >= row && (height == 1 || (padded.size() - row) / (height - 1) >= row_stride),
                      "unpad_rows(): padded rows do not fit the buffer");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(row * height));
    for (std::uint32_t r = 0; r < height; ++r) {
        const std::uint32_t dst_row = bottom_up ? height - 1 - r : r;
        std::memcpy(out.data() + static_cast<std::size_t>(row * dst_row),
                    padded.data() + static_cast<std::size_t>(row_stride * r), static_cast<std::size_t>(row));
    }
    return out;
}

}  // namespace corvane
