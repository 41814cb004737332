/*
 * Decodes RIFF WAVE bytes into interleaved float samples. The parser walks the chunks until it has
 * a format and sample data, checks the format before any sample is read, and then converts the
 * samples one by one. Errors travel back as results, and the file loader puts the path in front of
 * a decoding error. The data chunk is kept as a view into the input, so the bytes must stay alive
 * until parsing ends.
 */
#include "corvane/audio/wav.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
    std::uint16_t format = 0;  // kFormatPcm or kFormatFloat after unwrapping
    std::uint16_t channels = 0;
    std::uint32_t rate_hz = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits = 0;
};

// The array of 5 is four letters plus the terminating zero, which is left out of the comparison.
bool tag_is(std::span<const std::byte> tag, const char (&name)[5]) {
    return tag.size() == 4 && std::memcmp(tag.data(), name, 4) == 0;
}

// Reads the fields in file order and returns a format only if decode_sample can handle it. The
// cursor is taken by value, so reading here does not move the caller's.
Result<WavFormat> parse_fmt(ByteCursor c) {
    WavFormat f;
    const auto format = c.u16();
    const auto channels = c.u16();
    const auto rate = c.u32();
    const auto byte_rate = c.u32();
    const auto block_align = c.u16();
    const auto bits = c.u16();
    if (!format || !channels || !rate || !byte_rate || !block_align || !bits) return fail("WAV: fmt chunk too short");
    f.format = *format;
    f.channels = *channels;
    f.rate_hz = *rate;
    f.block_align = *block_align;
    f.bits = *bits;
    if (f.format == kFormatExtensible) {
        // <u16 extra size> <u16 valid bits> <u32 channel mask> <GUID>: the
        // first two bytes of the GUID are the real format code.
        const auto extra = c.u16();
        // The 22 extra bytes are 2 for valid bits, 4 for the channel mask and 16 for the GUID.
        // Skipping 6 lands on the GUID.
        if (!extra || *extra < 22 || !c.skip(6)) return fail("WAV: extensible fmt chunk too short");
        const auto sub = c.u16();
        if (!sub) return fail("WAV: extensible fmt chunk too short");
        f.format = *sub;
    }
    if (f.format != kFormatPcm && f.format != kFormatFloat) {
        return fail(fmt::format("WAV: unsupported sample format {}", f.format));
    }
    const bool bits_ok = f.format == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                                : (f.bits == 32 || f.bits == 64);
    if (!bits_ok) return fail(fmt::format("WAV: unsupported sample size {} bits", f.bits));
    if (f.channels == 0 || f.channels > kWavMaxChannels) {
        return fail(fmt::format("WAV: unsupported channel count {}", f.channels));
    }
    if (f.rate_hz == 0 || f.rate_hz > 768000) return fail(fmt::format("WAV: unsupported sample rate {}", f.rate_hz));
    // parse_wav divides by the block size and steps through samples by bits / 8, so both must
    // agree and be above zero. Two channels of 24 bits need 2 × 3 = 6.
    if (f.block_align != f.channels * (f.bits / 8)) {
        return fail(fmt::format("WAV: block size {} does not match {} channels of {} bits", f.block_align, f.channels,
                                f.bits));
    }
    return f;
}

// Converts one little-endian sample; p must have bits / 8 readable bytes. Integer formats map to
// -1 up to just below 1, while float samples keep their value even beyond that range.
float decode_sample(const std::byte* p, const WavFormat& f) {
    const auto u = [p](int i) { return static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(p[i])); };
    if (f.format == kFormatFloat) {
        // NaN and infinity in a file would poison the whole mix: silence them.
        float v;
        if (f.bits == 32) {
            std::memcpy(&v, p, 4);
        } else {
            double d;
            std::memcpy(&d, p, 8);
            // Beyond the float range the conversion itself is undefined.
            v = std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : 0.0f;
        }
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes 127 /
            // 128.
            return (static_cast<float>(u(0)) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(u(0) | (u(1) << 8))) / 32768.0f;
        case 24: {
            // Sign-extend the 24-bit value through the top of a 32-bit word.
            const auto w = static_cast<std::int32_t>((u(0) << 8) | (u(1) << 16) | (u(2) << 24));
            // The low byte is zero, so dividing by 256 is exact and keeps the sign: bytes FF FF FF
            // become -256, then -1.
            return static_cast<float>(w / 256) / 8388608.0f;
        }
        default: {
            const auto w = static_cast<std::int32_t>(u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24));
            // A double holds every 32-bit integer exactly, so rounding happens only once, in the
            // cast to float.
            return static_cast<float>(static_cast<double>(w) / 2147483648.0);
        }
    }
}

}  // namespace

Result<SampleBuffer> parse_wav(std::span<const std::byte> bytes) {
    ByteCursor c(bytes);
    const auto riff = c.take(4);
    const auto riff_size = c.u32();
    const auto wave = c.take(4);
    if (!riff || !riff_size || !wave || !tag_is(*riff, "RIFF") || !tag_is(*wave, "WAVE")) {
        return fail("WAV: not a RIFF WAVE file");
    }

    std::optional<WavFormat> format;
    std::optional<std::span<const std::byte>> data;
    // Eight bytes are a full chunk header, which is why the tag and size below are dereferenced
    // without a check.
    while (c.remaining() >= 8) {
        const auto tag = *c.take(4);
        const std::uint32_t size = *c.u32();
        if (tag_is(tag, "data")) {
            // A size past the end of the file: take what is there and stop.
            const std::size_t n = std::min<std::size_t>(size, c.remaining());
            data = *c.take(n);
            if (n < size) break;
        } else if (size > c.remaining()) {
            break;  // a cut-off chunk ends the file
        } else {
            auto body = *c.sub(size);
            // Only the first fmt chunk counts; later ones are skipped like unknown chunks.
            if (tag_is(tag, "fmt ") && !format) {
                auto f = parse_fmt(body);
                if (!f) return tl::unexpected(f.error());
                format = *f;
            }
        }
        // RIFF pads chunks of odd size with one byte that the size does not count. Without this
        // skip the next header would be read one byte off.
        if (size % 2 == 1 && !c.skip(1)) break;
        // Either chunk may come first, so the walk goes on until both are found.
        if (format && data) break;
    }
    if (!format) return fail("WAV: no fmt chunk");
    if (!data) return fail("WAV: no data chunk");

    const std::size_t frame_bytes = format->block_align;
    // The division drops an incomplete last frame: 10 bytes in frames of 4 give 2 frames.
    const std::size_t frames = data->size() / frame_bytes;
    if (frames == 0) return fail("WAV: no samples");
    const std::size_t sample_bytes = format->bits / 8;

    SampleBuffer out;
    out.channels = format->channels;
    out.rate_hz = static_cast<int>(format->rate_hz);
    // Bounded by the data chunk: at most one float per sample present.
    const std::size_t count = frames * format->channels;
    out.samples.resize(count);
    const std::byte* p = data->data();
    for (std::size_t i = 0; i < count; ++i, p += sample_bytes) out.samples[i] = decode_sample(p, *format);
    return out;
}

Result<SampleBuffer> load_wav(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path, kWavFileMaxBytes);
    if (!bytes) return tl::unexpected(bytes.error());
    auto sound = parse_wav(*bytes);
    // Only decoding errors get the path added here; a read error is passed on unchanged above.
    if (!sound) return fail(fmt::format("{}: {}", path.string(), sound.error().text));
    return sound;
}

}  // namespace corvane
