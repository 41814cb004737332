/*
 * Compresses an RGBA picture into 4 x 4 blocks and puts a DDS header in front of them. The blocks
 * are made first because the header states their total size. The header is then written field by
 * field in file order, so adding, dropping or moving one write shifts everything after it.
 */
#include "dds_writer.hpp"

#include <cstring>

#include <squish.h>

namespace corvane::tools {

namespace {

// Lowest byte first, whatever the host's byte order.
void put_le32(std::vector<std::byte>& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::byte>((v >> s) & 0xFF));
}

}  // namespace

std::vector<std::byte> encode_dds_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                       std::uint32_t height, DdsBlocks format, bool dx10) {
    const int flags = format == DdsBlocks::Dxt1 ? squish::kDxt1 : format == DdsBlocks::Dxt3 ? squish::kDxt3
                                                                                             : squish::kDxt5;
    // Block by block (squish's CompressImage starts an OpenMP team per call);
    // texels beyond the picture's edge are masked out.
    const std::size_t block_bytes = format == DdsBlocks::Dxt1 ? 8 : 16;
    std::vector<std::byte> blocks;
    // Sizes that are not multiples of 4 round up to whole blocks: a 5 x 5 picture gives 2 x 2
    // blocks.
    for (std::uint32_t by = 0; by < height; by += 4)
        for (std::uint32_t bx = 0; bx < width; bx += 4) {
            squish::u8 texels[64] = {};
            int mask = 0;
            for (std::uint32_t y = 0; y < 4; ++y)
                for (std::uint32_t x = 0; x < 4; ++x) {
                    if (bx + x >= width || by + y >= height) continue;
                    std::memcpy(texels + (y * 4 + x) * 4, rgba.data() + (std::size_t{by + y} * width + bx + x) * 4, 4);
                    // Bit y * 4 + x marks a texel as real, so the zeros left in the others do not
                    // influence the block's colours.
                    mask |= 1 << (y * 4 + x);
                }
            // Room for the largest block; for Dxt1 just the first 8 bytes are filled and copied.
            std::byte block[16];
            squish::CompressMasked(texels, mask, block, flags | squish::kColourClusterFit);
            blocks.insert(blocks.end(), block, block + block_bytes);
        }

    std::vector<std::byte> out;
    put_le32(out, 0x20534444);  // "DDS "
    put_le32(out, 124);
    put_le32(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // caps, height, width, pixel format, linear size
    put_le32(out, height);
    put_le32(out, width);
    put_le32(out, static_cast<std::uint32_t>(blocks.size()));
    put_le32(out, 0);  // depth
    put_le32(out, 1);  // mip count
    // Reserved words. They count towards the 124 header bytes, so the pixel data starts at byte
    // 128, or at 148 with the DX10 header.
    for (int i = 0; i < 11; ++i) put_le32(out, 0);
    put_le32(out, 32);   // pixel format size
    put_le32(out, 0x4);  // FourCC
    const char* cc = dx10 ? "DX10" : format == DdsBlocks::Dxt1 ? "DXT1" : format == DdsBlocks::Dxt3 ? "DXT3" : "DXT5";
    std::uint32_t code = 0;
    std::memcpy(&code, cc, 4);
    put_le32(out, code);
    for (int i = 0; i < 5; ++i) put_le32(out, 0);  // bit count, masks
    put_le32(out, 0x1000);                         // caps: texture
    for (int i = 0; i < 4; ++i) put_le32(out, 0);
    if (dx10) {
        // DXGI format codes for BC1, BC2 and BC3 in their plain UNORM form, not the sRGB one.
        put_le32(out, format == DdsBlocks::Dxt1 ? 71 : format == DdsBlocks::Dxt3 ? 74 : 77);
        put_le32(out, 3);  // 2D
        put_le32(out, 0);
        put_le32(out, 1);  // array size
        put_le32(out, 0);
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

}  // namespace corvane::tools
