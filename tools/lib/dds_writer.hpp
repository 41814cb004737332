#pragma once
// A DDS writer for the demo-data tools and the test fixtures: RGBA pixels
// compressed block by block with libsquish (cluster fit), one mip level,
// the FourCC header form or the DX10 one. The same pixels always give the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::tools {

enum class DdsBlocks : std::uint8_t { Dxt1, Dxt3, Dxt5 };

// The DDS file bytes of 4 × width × height RGBA bytes, rows top to bottom.
// `dx10` writes the 20-byte DX10 header (BC1..BC3) after the FourCC "DX10".
std::vector<std::byte> encode_dds_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                       std::uint32_t height, DdsBlocks blocks, bool dx10 = false);

}  // namespace corvane::tools
