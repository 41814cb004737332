#pragma once
// Writes RIFF WAVE bytes of 16-bit integer PCM, for the demo sound files and
// for test fixtures:
//
//   "RIFF" <size> "WAVE" "fmt " 16 <1> <channels> <rate> <byte rate>
//   <block align> <16> "data" <size> <samples, interleaved, little-endian>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "corvane/formats/numeric.hpp"

namespace corvane::tools {

inline void append_le(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string encode_wav_pcm16(int channels, int rate_hz, std::span<const std::int16_t> samples) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto block = static_cast<std::uint32_t>(channels * 2);
    std::string out = "RIFF";
    append_le(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    append_le(out, 16, 4);
    append_le(out, 1, 2);
    append_le(out, static_cast<std::uint32_t>(channels), 2);
    append_le(out, static_cast<std::uint32_t>(rate_hz), 4);
    append_le(out, static_cast<std::uint32_t>(rate_hz) * block, 4);
    append_le(out, block, 2);
    append_le(out, 16, 2);
    out += "data";
    append_le(out, data_bytes, 4);
    for (const std::int16_t s : samples) append_le(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// Floats in -1..1 to 16-bit samples, rounded, saturating outside the range.
inline std::vector<std::int16_t> to_pcm16(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = saturating_cast<std::int16_t>(std::round(samples[i] * 32767.0f));
    }
    return out;
}

}  // namespace corvane::tools
