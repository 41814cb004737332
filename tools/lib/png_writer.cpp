/*
 * Encodes pictures as PNG files in memory, including the CRC-32, the Huffman coding and the zlib
 * stream. Both encoders build raw rows, each led by a filter byte, pack them with zlib_compress()
 * and wrap the result through put_chunk(). The compressor knows nothing of pixels and gets the row
 * length only to look one row back. Chunk order matters: IHDR first, a palette before IDAT, IEND
 * last.
 */
#include "png_writer.hpp"

#include <array>
#include <cstddef>

namespace corvane::tools {

namespace {

std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and on return lets a previous result be passed as `crc` to continue over
    // more bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

class BitWriter {
public:
    void bits(std::uint32_t value, int count) {  // LSB first
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << n_;
            if (++n_ == 8) flush_byte();
        }
    }
    void huffman(std::uint32_t code, int len) {  // Huffman codes go MSB first
        for (int i = len - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
    }
    // Pads the last byte with zero bits and moves the buffer out, so it is called once, at the
    // end.
    std::vector<std::uint8_t> finish() {
        if (n_ > 0) flush_byte();
        return std::move(out_);
    }

private:
    void flush_byte() {
        out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        n_ = 0;
    }
    std::vector<std::uint8_t> out_;
    std::uint32_t acc_ = 0;
    int n_ = 0;
};

// Takes literals 0 to 255, the end mark 256 and length codes from 257, in the fixed code of
// deflate; 256 becomes seven zero bits.
void put_literal(BitWriter& w, unsigned v) {
    if (v <= 143) w.huffman(0x30 + v, 8);
    else if (v <= 255) w.huffman(0x190 + (v - 144), 9);
    else if (v <= 279) w.huffman(v - 256, 7);
    else w.huffman(0xC0 + (v - 280), 8);
}

// Picks the largest base not above the value and writes the rest as extra bits. Length 20 gives
// base 19, code 269 and a rest of 1 in two bits; distance 401 gives base 385 and a rest of 16 in
// seven bits. Length must be 3 to 258 and distance 1 to 32768, or the searches leave the tables.
void put_match(BitWriter& w, unsigned length, unsigned distance) {
    static constexpr unsigned len_base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr unsigned len_extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr unsigned dist_base[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                             33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr unsigned dist_extra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    unsigned li = 28;
    while (len_base[li] > length) --li;
    put_literal(w, 257 + li);
    w.bits(length - len_base[li], static_cast<int>(len_extra[li]));
    unsigned di = 29;
    while (dist_base[di] > distance) --di;
    w.huffman(di, 5);
    w.bits(distance - dist_base[di], static_cast<int>(dist_extra[di]));
}

// zlib stream of one fixed-Huffman block; matches are looked for at a few
// distances only (one pixel back, one row back), which is all flat pictures need.
std::vector<std::uint8_t> zlib_compress(const std::vector<std::uint8_t>& data, unsigned row_bytes) {
    BitWriter w;
    w.bits(1, 1);  // final block
    w.bits(1, 2);  // fixed Huffman
    const unsigned distances[] = {4, row_bytes};
    std::size_t i = 0;
    while (i < data.size()) {
        unsigned best_len = 0, best_dist = 0;
        for (unsigned d : distances) {
            // A match may not start before the data or reach beyond deflate's 32768-byte window.
            if (d == 0 || d > i || d > 32768) continue;
            unsigned len = 0;
            while (len < 258 && i + len < data.size() && data[i + len] == data[i + len - d]) ++len;
            // On a tie the first distance stays. A match may be longer than its distance, as the
            // decoder copies bytes it has just written.
            if (len > best_len) {
                best_len = len;
                best_dist = d;
            }
        }
        if (best_len >= 3) {
            put_match(w, best_len, best_dist);
            i += best_len;
        } else {
            put_literal(w, data[i]);
            ++i;
        }
    }
    put_literal(w, 256);  // end of block
    std::vector<std::uint8_t> out = {0x78, 0x01};
    const std::vector<std::uint8_t> body = w.finish();
    out.insert(out.end(), body.begin(), body.end());
    // Adler-32 of the uncompressed data, stored high byte first; no data at all gives 1.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(adler >> s));
    return out;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length field counts the data alone, but the CRC covers the four type letters too.
void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_u32(out, crc32(body.data(), body.size()));
}

}  // namespace

// `rgba` must hold at least width * height * 4 bytes, rows packed without gaps. A width of 100
// gives raw rows of 401 bytes.
std::vector<std::uint8_t> encode_png_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height) {
    const std::uint32_t row_bytes = width * 4 + 1;
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t{row_bytes} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const auto row = rgba.subspan(std::size_t{y} * width * 4, std::size_t{width} * 4);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put_u32(ihdr, width);
    put_u32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "IDAT", zlib_compress(raw, row_bytes));
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> encode_png_one_colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                                std::uint32_t width, std::uint32_t height) {
    // Every pixel is palette entry 0, so every byte of the raw rows (filter
    // "none" included) is zero.
    const std::uint32_t row_bytes = (width + 7) / 8 + 1;
    // A picture of 256 by 256 has 33 bytes per row and 8448 zeros in all, which pack into 4
    // literals and 33 matches.
    const std::vector<std::uint8_t> raw(std::size_t{row_bytes} * height, 0);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put_u32(ihdr, width);
    put_u32(ihdr, height);
    ihdr.insert(ihdr.end(), {1, 3, 0, 0, 0});  // 1-bit palette, deflate, no interlace
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "PLTE", {red, green, blue});
    put_chunk(out, "IDAT", zlib_compress(raw, row_bytes));
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace corvane::tools
