// DDS textures with DXT blocks, top level only.
//
//   "DDS "                      magic
//   124-byte header             size, flags, height @12, width @16, pitch,
//                               depth, mip count @28, reserved,
//                               pixel format @76 (flags @80, FourCC @84), caps
//   [20-byte DX10 header]       when the FourCC is "DX10": DXGI format first
//   blocks of level 0, then the smaller levels (ignored)
//
// Accepted: FourCC DXT1, DXT3, DXT5 (DXT2/DXT4 are the premultiplied forms of
// 3 and 5 and decode the same), or DX10 with BC1, BC2 or BC3 (typeless, unorm
// or sRGB). Uncompressed pixel formats are refused.
#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <squish.h>

#include "corvane/formats/binary.hpp"
#include "corvane/gpu/image.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

constexpr std::uint32_t kPixelFormatFourCC = 0x4;

std::optional<DxtFormat> dxgi_format(std::uint32_t dxgi) {
    if (dxgi >= 70 && dxgi <= 72) return DxtFormat::Dxt1;  // BC1 typeless, unorm, sRGB
    if (dxgi >= 73 && dxgi <= 75) return DxtFormat::Dxt3;  // BC2
    if (dxgi >= 76 && dxgi <= 78) return DxtFormat::Dxt5;  // BC3
    return std::nullopt;
}

}  // namespace

Result<DdsInfo> parse_dds_header(std::span<const std::byte> data, DdsExtent extent) {
    ByteCursor c(data);
    const auto magic = c.u32();
    if (!magic || *magic != fourcc('D', 'D', 'S', ' ')) return fail("DDS: not a DDS file");
    if (!c.fits(1, 124)) return fail("DDS: header truncated");
    c.seek(12);
    const std::uint32_t height = *c.u32();
    const std::uint32_t width = *c.u32();
    c.seek(28);
    const std::uint32_t mips = *c.u32();
    c.seek(80);
    const std::uint32_t pf_flags = *c.u32();
    const std::uint32_t code = *c.u32();
    c.seek(128);

    if (!(pf_flags & kPixelFormatFourCC)) return fail("DDS: uncompressed pixel formats are not supported");
    DdsInfo info;
    if (code == fourcc('D', 'X', 'T', '1')) {
        info.format = DxtFormat::Dxt1;
    } else if (code == fourcc('D', 'X', 'T', '2') || code == fourcc('D', 'X', 'T', '3')) {
        info.format = DxtFormat::Dxt3;
    } else if (code == fourcc('D', 'X', 'T', '4') || code == fourcc('D', 'X', 'T', '5')) {
        info.format = DxtFormat::Dxt5;
    } else if (code == fourcc('D', 'X', '1', '0')) {
        const auto dxgi = c.u32();
        if (!dxgi || !c.skip(16)) return fail("DDS: DX10 header truncated");
        const auto f = dxgi_format(*dxgi);
        if (!f) return fail(fmt::format("DDS: DXGI format {} is not supported", *dxgi));
        info.format = *f;
    } else {
        return fail(fmt::format("DDS: compression 0x{:08X} is not supported", code));
    }
    // The decoders' limits are check_image_size's; the header only needs
    // a picture at all.
    if (width == 0 || height == 0) return fail(fmt::format("DDS: size {}x{} out of range", width, height));

    const std::uint64_t block_bytes = info.format == DxtFormat::Dxt1 ? 8 : 16;
    const std::uint64_t blocks = ((std::uint64_t{width} + 3) / 4) * ((std::uint64_t{height} + 3) / 4);
    if (extent == DdsExtent::TopLevel && !c.fits(blocks, block_bytes)) return fail("DDS: pixel data truncated");
    info.width = width;
    info.height = height;
    info.mip_count = std::max<std::uint32_t>(mips, 1);
    info.data_offset = c.position();
    info.top_level_bytes = static_cast<std::size_t>(blocks * block_bytes);
    return info;
}

Result<RgbaImage> decode_dds(std::span<const std::byte> data) {
    auto info = parse_dds_header(data);
    if (!info) return tl::unexpected(info.error());
    if (auto taken = check_image_size(ImageSize{info->width, info->height}, data.size(), ImageFileType::Dds); !taken)
        return tl::unexpected(taken.error());
    int flags = squish::kDxt1;
    if (info->format == DxtFormat::Dxt3) flags = squish::kDxt3;
    if (info->format == DxtFormat::Dxt5) flags = squish::kDxt5;
    RgbaImage image;
    image.width = info->width;
    image.height = info->height;
    image.pixels.resize(std::size_t{4} * info->width * info->height);
    // Block by block: squish's DecompressImage runs an OpenMP team per call,
    // which costs far more than the work for the many small textures a scene
    // loads (tens of milliseconds on a busy machine).
    const std::size_t block_bytes = info->format == DxtFormat::Dxt1 ? 8 : 16;
    const std::byte* block = data.data() + info->data_offset;
    squish::u8 texels[16 * 4];
    for (std::uint32_t by = 0; by < info->height; by += 4) {
        for (std::uint32_t bx = 0; bx < info->width; bx += 4, block += block_bytes) {
            squish::Decompress(texels, block, flags);
            const std::uint32_t w = std::min<std::uint32_t>(4, info->width - bx);
            const std::uint32_t h = std::min<std::uint32_t>(4, info->height - by);
            for (std::uint32_t y = 0; y < h; ++y)
                std::memcpy(image.pixels.data() + (std::size_t{by + y} * info->width + bx) * 4, texels + y * 16,
                            std::size_t{w} * 4);
        }
    }
    return image;
}

}  // namespace corvane
