/*
 * Builds small PNG, JPEG, GIF and DDS images in memory as byte vectors and can write bytes to
 * disk. PNGs are assembled by hand: palette rows get their filter bytes, the scanlines are wrapped
 * in an uncompressed zlib stream, and chunks are framed with length and checksum. JPEG and GIF go
 * through stb_image_write and giflib, whose output callbacks append to the vector being returned,
 * while DDS is handed to the shared encoder. Calls share no state.
 */
#include "image_fixtures.hpp"

#include <atomic>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include <fmt/format.h>
#include <gif_lib.h>
#include <stb_image_write.h>
#include <unistd.h>

#include "dds_writer.hpp"

namespace corvane::test {

namespace {

void put_be32(std::vector<std::byte>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::byte>((v >> s) & 0xFF));
}

// The CRC-32 that PNG uses, worked bit by bit without a table. The term 0 − (crc & 1) is all ones
// when the low bit is set and zero otherwise, so the polynomial is mixed in only for set bits.
std::uint32_t crc32(std::span<const std::byte> data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::byte b : data) {
        crc ^= static_cast<std::uint8_t>(b);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the body alone, but the checksum covers the type letters as well, so both are
// first joined in one buffer. An empty body is valid, as for IEND.
void put_chunk(std::vector<std::byte>& out, const char type[5], std::span<const std::byte> body) {
    put_be32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::byte> typed;
    for (int i = 0; i < 4; ++i) typed.push_back(static_cast<std::byte>(type[i]));
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_be32(out, crc32(typed));
}

std::span<const std::byte> bytes_of(std::span<const std::uint8_t> s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

// zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::byte> zlib_stored(std::span<const std::uint8_t> data) {
    std::vector<std::byte> out{std::byte{0x78}, std::byte{0x01}};
    std::size_t pos = 0;
    // The body runs once even for empty data, because a deflate stream needs a final block.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 and a final
        // one of 4465.
        const std::size_t n = std::min<std::size_t>(data.size() - pos, 65535);
        const bool last = pos + n == data.size();
        out.push_back(static_cast<std::byte>(last ? 1 : 0));
        // The length goes low byte first, followed by its complement: 10 gives 0A 00 F5 FF.
        out.push_back(static_cast<std::byte>(n & 0xFF));
        out.push_back(static_cast<std::byte>(n >> 8));
        out.push_back(static_cast<std::byte>(~n & 0xFF));
        out.push_back(static_cast<std::byte>((~n >> 8) & 0xFF));
        for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::byte>(data[pos + i]));
        pos += n;
    } while (pos < data.size());
    // Adler-32 of the uncompressed data. Both sums stay below 65521, so each fits its 16 bits;
    // unlike the block lengths, the result is stored high byte first.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(out, (b << 16) | a);
    return out;
}

void append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::byte>*>(ctx);
    const auto* p = static_cast<const std::byte*>(data);
    out->insert(out->end(), p, p + size);
}

// giflib compares the returned count with the one it asked for and takes a difference as a write
// error. UserData is the first argument given to EGifOpen.
int gif_out(GifFileType* gif, const GifByteType* data, int len) {
    auto* out = static_cast<std::vector<std::byte>*>(gif->UserData);
    const auto* p = reinterpret_cast<const std::byte*>(data);
    out->insert(out->end(), p, p + len);
    return len;
}

}  // namespace

std::vector<std::byte> make_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                                std::uint8_t color_type, std::span<const std::uint8_t> scanlines,
                                std::span<const std::uint8_t> plte, std::span<const std::uint8_t> trns) {
    std::vector<std::byte> out;
    for (char c : std::string("\x89PNG\r\n\x1a\n")) out.push_back(static_cast<std::byte>(c));
    std::vector<std::byte> ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    ihdr.push_back(static_cast<std::byte>(bit_depth));
    ihdr.push_back(static_cast<std::byte>(color_type));
    // Compression, filter and interlace methods, all zero, bring the header to its 13 bytes.
    ihdr.insert(ihdr.end(), 3, std::byte{0});
    put_chunk(out, "IHDR", ihdr);
    if (!plte.empty()) put_chunk(out, "PLTE", bytes_of(plte));
    if (!trns.empty()) put_chunk(out, "tRNS", bytes_of(trns));
    put_chunk(out, "IDAT", zlib_stored(scanlines));
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<std::byte> make_palette_png(std::uint32_t width, std::uint32_t height,
                                        std::span<const std::uint8_t> palette_rgb,
                                        std::span<const std::uint8_t> palette_alpha,
                                        std::span<const std::uint8_t> indices) {
    // Each row grows by one byte: 2 × 2 indices 1, 2, 3, 4 become 0 1 2 0 3 4. The indices must
    // hold width × height entries.
    std::vector<std::uint8_t> rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // filter: none
        rows.insert(rows.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
    return make_png(width, height, 8, 3, rows, palette_rgb, palette_alpha);
}

std::vector<std::byte> make_jpeg(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
    std::vector<std::byte> out;
    stbi_write_jpg_to_func(append, &out, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(), 100);
    return out;
}

std::vector<std::byte> make_gif(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> palette_rgb,
                                std::span<const std::uint8_t> indices) {
    std::vector<std::byte> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gif_out, &err);
    std::vector<GifColorType> colors(palette_rgb.size() / 3);
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = {palette_rgb[3 * i], palette_rgb[3 * i + 1], palette_rgb[3 * i + 2]};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, static_cast<int>(width), static_cast<int>(height), false, nullptr);
    // EGifPutLine takes a mutable line and may mask its pixels in place, so it works on a copy.
    std::vector<GifPixelType> px(indices.begin(), indices.end());
    for (std::uint32_t y = 0; y < height; ++y) EGifPutLine(gif, px.data() + y * width, static_cast<int>(width));
    // Closing writes the trailer and frees the handle, so the bytes are complete only from here
    // on. The screen descriptor took its own copy of the colour map, which leaves this one to be
    // freed separately.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

std::vector<std::byte> make_dds(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                                DxtFormat format, bool dx10) {
    // A format other than Dxt1 or Dxt3 ends up as Dxt5.
    const tools::DdsBlocks blocks = format == DxtFormat::Dxt1   ? tools::DdsBlocks::Dxt1
                                    : format == DxtFormat::Dxt3 ? tools::DdsBlocks::Dxt3
                                                                : tools::DdsBlocks::Dxt5;
    return tools::encode_dds_rgba(rgba, width, height, blocks, dx10);
}

void write_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}


}  // namespace corvane::test
