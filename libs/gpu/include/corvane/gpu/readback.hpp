#pragma once
// Row layout of a readback: the GPU copies a picture into a buffer whose rows
// are padded to 256 bytes, bottom row first (GL's framebuffer origin is the
// lower left); the caller gets tightly packed RGBA rows from top to bottom.
// These helpers need no GPU.
#include <cstdint>
#include <span>
#include <vector>

namespace corvane {

// Bytes of one row in the readback buffer: 4 × width rounded up to the next
// multiple of 256 (6400 for 1600, 4096 for 1000).
constexpr std::uint64_t padded_row_bytes(std::uint32_t width) {
    const std::uint64_t tight = 4ull * width;
    return (tight + 255u) / 256u * 256u;
}

// Copies `height` rows of 4 × `width` bytes, which start `row_stride` bytes
// apart in `padded`, into one tight buffer of 4 × width × height bytes. With
// `bottom_up` the first row of `padded` becomes the last row of the result.
// `padded` must hold every row (misuse stops the program).
std::vector<std::uint8_t> unpad_rows(std::span<const std::uint8_t> padded, std::uint32_t width, std::uint32_t height,
                                     std::uint64_t row_stride, bool bottom_up);

}  // namespace corvane
