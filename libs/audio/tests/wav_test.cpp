/*
 * Builds WAV files as byte strings in memory, runs them through parse_wav and compares the decoded
 * floats, or expects a failure. The small helpers nest: integer fields form a fmt body, chunks
 * wrap bodies, and riff wraps the chunks, so a case can bend one field and leave the rest well
 * formed. The last test goes through the disk instead, pairing the tools' encoder with load_wav.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "corvane/audio/wav.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "wav_writer.hpp"

using namespace corvane;

namespace {

// WAV fields are little-endian. `v` holds 32 bits, so a 64-bit value needs two calls, low half
// first.
std::string le(std::uint32_t v, int bytes) {
    std::string s;
    tools::append_le(s, v, bytes);
    return s;
}
// The size field counts the body alone. No pad byte is added, so a caller with an odd-sized body
// must append one itself, as the "junk" case does.
std::string chunk(const std::string& tag, const std::string& body) { return tag + le(static_cast<std::uint32_t>(body.size()), 4) + body; }
// Gives the 16-byte basic format block. The block size and byte rate are derived: 2 channels of 24
// bits at 48000 Hz give 2 × 24 / 8 = 6 bytes a frame and 288000 bytes a second.
std::string fmt_body(int format, int channels, int rate, int bits) {
    const int block = channels * bits / 8;
    return le(static_cast<std::uint32_t>(format), 2) + le(static_cast<std::uint32_t>(channels), 2) +
           le(static_cast<std::uint32_t>(rate), 4) + le(static_cast<std::uint32_t>(rate * block), 4) +
           le(static_cast<std::uint32_t>(block), 2) + le(static_cast<std::uint32_t>(bits), 2);
}
// The outer size includes the 4 bytes of "WAVE" but not the 8 bytes before it, so an empty chunk
// list gives 4.
std::string riff(const std::string& chunks) { return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks; }
std::string f32le(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return le(v, 4);
}

std::string f64le(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    return le(static_cast<std::uint32_t>(v), 4) + le(static_cast<std::uint32_t>(v >> 32), 4);
}

}  // namespace

TEST(Wav, SampleFormats) {
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // The 40-byte extensible form: the format code becomes 0xFFFE, then come the extension size
    // 22, 16 valid bits, a channel mask and a 16-byte subformat. The subformat's first two bytes
    // hold the real code, 1 for PCM; the other 14 are filler, and the case still expects success.
    const std::string ext_pcm16 = le(0xFFFE, 2) + fmt_body(1, 1, 8000, 16).substr(2) + le(22, 2) + le(16, 2) +
                                  le(4, 4) + le(1, 2) + std::string(14, '\x01');
    // Integers are scaled by half their range: 0x4000 is 16384 / 32768 = 0.5, and 24-bit 0xC00000
    // is −4194304 / 8388608 = −0.5. 8-bit samples are unsigned around 128, so 0xC0 gives (192 −
    // 128) / 128 = 0.5. NaN and doubles too large for a float become 0.
    const Case cases[] = {
        {"pcm16 mono", riff(chunk("fmt ", fmt_body(1, 1, 22050, 16)) + chunk("data", le(0x4000, 2) + le(0x8000, 2))),
         1, 22050, {0.5f, -1.0f}},
        {"pcm8", riff(chunk("fmt ", fmt_body(1, 1, 11025, 8)) + chunk("data", std::string("\x80\x00\xC0\x00", 4))),
         1, 11025, {0.0f, -1.0f, 0.5f, -1.0f}},
        {"pcm24 stereo", riff(chunk("fmt ", fmt_body(1, 2, 48000, 24)) + chunk("data", le(0x400000, 3) + le(0xC00000, 3))),
         2, 48000, {0.5f, -0.5f}},
        {"pcm32", riff(chunk("fmt ", fmt_body(1, 1, 8000, 32)) + chunk("data", le(0xC0000000u, 4))), 1, 8000, {-0.5f}},
        {"float32 with NaN", riff(chunk("fmt ", fmt_body(3, 1, 8000, 32)) +
                                  chunk("data", f32le(0.25f) + f32le(std::numeric_limits<float>::quiet_NaN()))),
         1, 8000, {0.25f, 0.0f}},
        {"float64 out of range", riff(chunk("fmt ", fmt_body(3, 1, 8000, 64)) + chunk("data", f64le(-0.5) + f64le(1e300))),
         1, 8000, {-0.5f, 0.0f}},
        {"extensible pcm16", riff(chunk("fmt ", ext_pcm16) + chunk("data", le(0x2000, 2))), 1, 8000, {0.25f}},
        // An odd-sized chunk before fmt is padded; a LIST chunk is skipped.
        {"padding and LIST", riff(chunk("junk", "abc") + std::string(1, '\0') + chunk("LIST", "INFOxxxx") +
                                  chunk("fmt ", fmt_body(1, 1, 8000, 16)) + chunk("data", le(0x4000, 2))),
         1, 8000, {0.5f}},
        // A streaming writer's data size past the end: read to the end,
        // dropping the partial frame.
        {"data size past end", riff(chunk("fmt ", fmt_body(1, 2, 8000, 16)) + "data" + le(0xFFFFFFFFu, 4) +
                                    le(0x4000, 2) + le(0x4000, 2) + le(0x4000, 2)),
         2, 8000, {0.5f, 0.5f}},
        // data before fmt still reads.
        {"data first", riff(chunk("data", le(0x4000, 2)) + chunk("fmt ", fmt_body(1, 1, 8000, 16))), 1, 8000, {0.5f}},
    };
    for (const auto& c : cases) {
        const auto w = parse_wav(as_bytes(c.bytes));
        ASSERT_TRUE(w) << c.what << ": " << w.error().text;
        EXPECT_EQ(w->channels, c.channels) << c.what;
        EXPECT_EQ(w->rate_hz, c.rate) << c.what;
        // Exact comparison works because the expected values are exact in binary. A NaN left in
        // the samples would fail here, since it never equals anything.
        EXPECT_EQ(w->samples, c.samples) << c.what;
    }
}

TEST(Wav, BrokenFilesAreErrors) {
    const std::string good_fmt = chunk("fmt ", fmt_body(1, 1, 8000, 16));
    const std::string one_sample = chunk("data", le(0x4000, 2));
    // A fmt chunk that claims more bytes than remain is an error, unlike an overlong data chunk,
    // which is read to the end. "no whole frame" has 2 data bytes where a stereo 16-bit frame
    // needs 4.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + le(12, 4) + "WAVE" + good_fmt + one_sample},
        {"not WAVE", "RIFF" + le(12, 4) + "AVI " + good_fmt + one_sample},
        {"header only", riff("")},
        {"no fmt", riff(one_sample)},
        {"no data", riff(good_fmt)},
        {"fmt cut short", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16).substr(0, 10)) + one_sample)},
        {"fmt past end", riff("fmt " + le(16, 4) + "abc")},
        {"adpcm", riff(chunk("fmt ", fmt_body(2, 1, 8000, 16)) + one_sample)},
        {"pcm 12 bits", riff(chunk("fmt ", fmt_body(1, 1, 8000, 12)) + one_sample)},
        {"float 16 bits", riff(chunk("fmt ", fmt_body(3, 1, 8000, 16)) + one_sample)},
        {"no channels", riff(chunk("fmt ", fmt_body(1, 0, 8000, 16)) + one_sample)},
        {"too many channels", riff(chunk("fmt ", fmt_body(1, 17, 8000, 16)) + one_sample)},
        {"rate 0", riff(chunk("fmt ", fmt_body(1, 1, 0, 16)) + one_sample)},
        {"block size mismatch",
         riff(chunk("fmt ", fmt_body(1, 2, 8000, 16).substr(0, 12) + le(2, 2) + le(16, 2)) + one_sample)},
        {"no whole frame", riff(chunk("fmt ", fmt_body(1, 2, 8000, 16)) + one_sample)},
        {"empty data", riff(good_fmt + chunk("data", ""))},
        {"extensible cut short", riff(chunk("fmt ", le(0xFFFE, 2) + fmt_body(1, 1, 8000, 16).substr(2) + le(22, 2) + le(16, 2))
                                      + one_sample)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(parse_wav(as_bytes(bytes))) << what;
}

TEST(Wav, HugeCountsAllocateOnlyWhatIsThere) {
    // A 4 GB data claim over 6 bytes of samples gives 3 samples.
    const auto bytes = riff(chunk("fmt ", fmt_body(1, 1, 8000, 16)) + "data" + le(0xFFFFFFF0u, 4) + std::string(6, '\0'));
    const auto w = parse_wav(as_bytes(bytes));
    ASSERT_TRUE(w);
    // Sizing from the claim would mean 0xFFFFFFF0 / 2 = 2147483640 floats, about 8.6 GB.
    EXPECT_EQ(w->samples.size(), 3u);
}

TEST(Wav, RoundTripThroughTheWriterAndLoad) {
    test::ScratchDir dir;
    // Covers both ends of the 16-bit range, which is lopsided: 32767 lands just under 1, while
    // −32768 gives exactly −1.
    const std::vector<std::int16_t> pcm = {0, 16384, -16384, 32767, -32768};
    const auto file = dir.write("x.wav", tools::encode_wav_pcm16(1, 22050, pcm));
    const auto w = load_wav(file);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rate_hz, 22050);
    EXPECT_EQ(w->samples, (std::vector<float>{0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f}));
    // The folder was created empty for this test, so the name cannot exist; a missing file must
    // come back as a failed result.
    EXPECT_FALSE(load_wav(dir.path / "missing.wav"));
}
