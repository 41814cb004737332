#pragma once
// A small PNG writer for the demo-data tools, so they need no image library
// and their output is the same on every run: 8-bit RGBA, filter "none" on
// every row, one fixed-Huffman deflate block whose matches are looked for
// one pixel and one row back only (all that flat, hand-drawn pictures need).
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::tools {

// The PNG file bytes of 4 × width × height RGBA bytes, rows top to bottom.
std::vector<std::uint8_t> encode_png_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height);

// The PNG file bytes of an opaque picture of one colour: a one-entry
// palette at one bit per pixel, so a large blank sheet stays a few KB.
std::vector<std::uint8_t> encode_png_one_colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                                std::uint32_t width, std::uint32_t height);

}  // namespace corvane::tools
