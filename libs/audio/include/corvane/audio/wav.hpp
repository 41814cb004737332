#pragma once
// RIFF WAVE reader for the engine and propeller sound files.
//
//   "RIFF" <u32 size> "WAVE"
//   "fmt " <u32 16|18|40> <u16 format> <u16 channels> <u32 rate>
//          <u32 byte rate> <u16 block align> <u16 bits> [<u16 extra> ...]
//   "LIST" ... (any other chunk: skipped)
//   "data" <u32 size> <samples, interleaved>
//
// Accepted sample formats: integer PCM of 8 (unsigned), 16, 24 or 32 bits and
// IEEE float of 32 or 64 bits, also inside WAVE_FORMAT_EXTENSIBLE. Chunks are
// padded to even sizes. A data chunk that claims more bytes than the file
// holds (as streaming writers leave it) is read up to the end of the file; a
// partial last frame is dropped. Anything else that is not a readable WAVE
// file (no fmt or data chunk, an unknown format, a block size that does not
// match, no whole frame of samples) is an error.
#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// Decoded sound: interleaved 32-bit float samples in -1..1.
struct SampleBuffer {
    int channels = 1;
    int rate_hz = 22050;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Channel counts the reader accepts.
inline constexpr int kWavMaxChannels = 16;

Result<SampleBuffer> parse_wav(std::span<const std::byte> bytes);
// Reads the file and parses it; errors name the file.
Result<SampleBuffer> load_wav(const std::filesystem::path& path);

}  // namespace corvane
