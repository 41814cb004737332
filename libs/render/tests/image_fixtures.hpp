#pragma once
// Tiny image files made at test time, each with known pixels.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "corvane/testing/scratch_dir.hpp"
#include "corvane/render/image.hpp"

namespace corvane::test {

// A PNG from raw chunks: IHDR with the given fields, PLTE/tRNS when given,
// and one IDAT holding `scanlines` (filter byte per row included) in stored
// deflate blocks.
std::vector<std::byte> make_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                                std::uint8_t color_type, std::span<const std::uint8_t> scanlines,
                                std::span<const std::uint8_t> plte = {}, std::span<const std::uint8_t> trns = {});

// An 8-bit palette PNG: `indices` one byte per pixel.
std::vector<std::byte> make_palette_png(std::uint32_t width, std::uint32_t height,
                                        std::span<const std::uint8_t> palette_rgb,
                                        std::span<const std::uint8_t> palette_alpha,
                                        std::span<const std::uint8_t> indices);

// Baseline JPEG of RGBA pixels (alpha dropped), quality 100.
std::vector<std::byte> make_jpeg(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

// A one-frame GIF with a global colour table of `palette_rgb` (a power of
// two of entries) and one index per pixel.
std::vector<std::byte> make_gif(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> palette_rgb,
                                std::span<const std::uint8_t> indices);

// A DDS of RGBA pixels compressed with libsquish; `dx10` writes the DX10
// header form.
std::vector<std::byte> make_dds(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                                DxtFormat format, bool dx10 = false);

void write_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

using TempDir = ScratchDir;

}  // namespace corvane::test
