/*
 * Builds small picture files in memory, writes them to temporary folders and runs them through the
 * decoders, the size limits, the resizer and the PNG and GIF writers. Results are compared as
 * tightly packed RGBA bytes, with the top row first, and failures by their exact error text. Where
 * logging matters, a capture is started before the read, and its lines must match the error; a
 * file read twice is expected to be logged once. The writers are checked by reading their output
 * back through the same loader, or through giflib where frame details count.
 */
#include "corvane/gpu/image.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/log_capture.hpp"
#include "image_fixtures.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Packed RGBA without row padding, used both as encoder input and as the expected result.
std::vector<std::uint8_t> solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t a = 255) {
    std::vector<std::uint8_t> px;
    for (std::uint32_t i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return px;
}

// Left half one colour, right half another: two colours that DXT blocks and
// 5:6:5 endpoints hold exactly.
std::vector<std::uint8_t> two_tone(std::uint32_t w, std::uint32_t h, std::uint8_t left_alpha,
                                   std::uint8_t right_alpha) {
    std::vector<std::uint8_t> px;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // The split is at w / 2, not at a block edge: with w = 6, columns 0 to 2 are red, so
            // the first 4-wide DXT block holds both colours.
            if (x < w / 2)
                px.insert(px.end(), {255, 0, 0, left_alpha});
            else
                px.insert(px.end(), {0, 0, 255, right_alpha});
        }
    return px;
}

// One file to write and the picture it must decode to.
struct DecodeCase {
    std::string name;  // file name; its extension picks the decoder
    std::vector<std::byte> bytes;
    std::uint32_t width, height;
    std::vector<std::uint8_t> expected;
    // 0 for the lossless types and for DXT blocks whose colours fit exactly; 3 for JPEG, which
    // rounds on its way through its own colour space.
    int tolerance;  // per channel
};

TEST(ImageDecode, DecodesEveryTypeByExtension) {
    const std::uint8_t rgba_px[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                    10, 20, 30, 40, 200, 100, 50, 255, 1, 2, 3, 4};
    // PNG stores a filter byte before each row, and 0 means unfiltered. Two rows of 3 pixels thus
    // make 2 * (1 + 12) = 26 bytes.
    std::vector<std::uint8_t> rgba_rows;
    for (int y = 0; y < 2; ++y) {
        rgba_rows.push_back(0);
        rgba_rows.insert(rgba_rows.end(), rgba_px + y * 12, rgba_px + (y + 1) * 12);
    }
    const std::uint8_t palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::uint8_t alphas[] = {255, 100, 0};  // index 3 has no entry: opaque
    const std::uint8_t indices[] = {0, 1, 2, 3};
    const std::vector<std::uint8_t> palette_expected = {255, 0, 0, 255, 0, 255, 0, 100,
                                                        0, 0, 255, 0, 255, 255, 255, 255};
    // The same palette and indices as the PNG case, but without the alpha table: each entry comes
    // back opaque.
    const std::vector<std::uint8_t> gif_expected = {255, 0, 0, 255, 0, 255, 0, 255,
                                                    0, 0, 255, 255, 255, 255, 255, 255};

    std::vector<DecodeCase> cases;
    // 8 and 6 are PNG's bit depth and colour type for 8-bit RGBA. The pixels include alpha 0 with
    // a full blue, which must survive as stored.
    cases.push_back({"rgba.png", test::make_png(3, 2, 8, 6, rgba_rows), 3, 2, {rgba_px, rgba_px + 24}, 0});
    cases.push_back({"palette.png", test::make_palette_png(2, 2, palette, alphas, indices), 2, 2, palette_expected, 0});
    cases.push_back({"UPPER.PNG", test::make_palette_png(2, 2, palette, alphas, indices), 2, 2, palette_expected, 0});
    cases.push_back({"flat.jpg", test::make_jpeg(16, 8, solid(16, 8, 200, 120, 40)), 16, 8,
                     solid(16, 8, 200, 120, 40), 3});
    cases.push_back({"flat.JPEG", test::make_jpeg(8, 8, solid(8, 8, 30, 60, 90)), 8, 8, solid(8, 8, 30, 60, 90), 3});
    cases.push_back({"anim.gif", test::make_gif(2, 2, palette, indices), 2, 2, gif_expected, 0});
    // DXT1 at a size that is not a multiple of 4: partial blocks.
    cases.push_back({"dxt1.dds", test::make_dds(6, 5, two_tone(6, 5, 255, 255), DxtFormat::Dxt1), 6, 5,
                     two_tone(6, 5, 255, 255), 0});
    cases.push_back({"DXT5.DDS", test::make_dds(8, 4, two_tone(8, 4, 0, 255), DxtFormat::Dxt5), 8, 4,
                     two_tone(8, 4, 0, 255), 0});
    cases.push_back({"dxt3.dds", test::make_dds(4, 4, two_tone(4, 4, 255, 0), DxtFormat::Dxt3), 4, 4,
                     two_tone(4, 4, 255, 0), 0});
    cases.push_back({"dx10_bc3.dds", test::make_dds(4, 4, two_tone(4, 4, 0, 255), DxtFormat::Dxt5, true), 4, 4,
                     two_tone(4, 4, 0, 255), 0});

    TempDir dir;
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(dir / c.name, c.bytes);
        const auto image = load_image_rgba8(dir / c.name);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        // Fatal, because the loop below indexes both vectors by the expected size.
        ASSERT_EQ(image->pixels.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            ASSERT_NEAR(image->pixels[i], c.expected[i], c.tolerance) << "byte " << i;
    }
}

TEST(ImageDecode, GivesNoneForWhatItCannotReadAndNamesTheFile) {
    TempDir dir;
    const auto png = test::make_png(1, 1, 8, 6, std::vector<std::uint8_t>{0, 1, 2, 3, 4});
    auto truncated = png;
    // Half the file still holds the PNG signature, so the content is recognised and the failure
    // comes from the PNG decoder, not from the check for a known type.
    truncated.resize(truncated.size() / 2);
    const std::string_view text = "no picture here\n";
    const std::vector<std::byte> text_bytes(reinterpret_cast<const std::byte*>(text.data()),
                                            reinterpret_cast<const std::byte*>(text.data()) + text.size());
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        std::string why;  // after "<path>: "; empty: no file, nothing logged
    };
    const Case cases[] = {
        {"empty.png", {}, "not a PNG, JPEG, GIF or DDS picture"},
        {"empty.dds", {}, "not a PNG, JPEG, GIF or DDS picture"},
        {"text.png", text_bytes, "not a PNG, JPEG, GIF or DDS picture"},
        {"picture.tga", png, "not named as a picture (.png, .jpg, .jpeg, .gif, .dds)"},
        {"noextension", png, "not named as a picture (.png, .jpg, .jpeg, .gif, .dds)"},
        {"truncated.png", truncated, "PNG: does not decode"},
        {"missing.png", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a reason stands for a file that does not exist, so nothing is written for
        // it. That differs from empty.png, which exists with no bytes and does get a message.
        if (!c.why.empty()) test::write_file(dir / c.name, c.bytes);
        // A new capture for each case, so that the counts below start from zero.
        test::LogCapture log("corvane");
        const auto image = read_image_file(dir / c.name);
        ASSERT_FALSE(image);
        EXPECT_FALSE(load_image_rgba8(dir / c.name));
        // A missing file is still an error to the caller, but is not worth a log line.
        if (c.why.empty()) {
            EXPECT_EQ(log.count(), 0u);
            continue;
        }
        const std::string want = fmt::format("{}: {}", (dir / c.name).string(), c.why);
        EXPECT_EQ(image.error().text, want);
        EXPECT_EQ(log.messages(), std::vector<std::string>{want});  // once, for both reads
    }
    // The same bytes named .png decode, without a word.
    test::write_file(dir / "ok.png", png);
    test::LogCapture log("corvane");
    EXPECT_TRUE(load_image_rgba8(dir / "ok.png").has_value());
    EXPECT_EQ(log.count(), 0u);
}

TEST(ImageDecode, APictureUnderAnotherFormatsNameDecodesByItsContent) {
    // Each type's bytes under another type's name decode as what they are;
    // the log names the file and what it holds, once.
    const std::uint8_t palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::uint8_t indices[] = {0, 1, 2, 3};
    // One unfiltered row: the filter byte 0, then a red and a green pixel, both opaque.
    const std::vector<std::uint8_t> rgba_row = {0, 255, 0, 0, 255, 0, 255, 0, 255};
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        // The type the log must name, or null when name and content agree and nothing may be
        // logged.
        const char* held;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"png_inside.jpg", test::make_png(2, 1, 8, 6, rgba_row), "PNG", 2, 1},
        {"jpeg_inside.png", test::make_jpeg(16, 8, solid(16, 8, 200, 120, 40)), "JPEG", 16, 8},
        {"gif_inside.PNG", test::make_gif(2, 2, palette, indices), "GIF", 2, 2},
        {"dds_inside.gif", test::make_dds(8, 4, two_tone(8, 4, 0, 255), DxtFormat::Dxt5), "DDS", 8, 4},
        {"jpeg_inside.jpeg", test::make_jpeg(8, 8, solid(8, 8, 1, 2, 3)), nullptr, 8, 8},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(dir / c.name, c.bytes);
        test::LogCapture log("corvane");
        // The second load must succeed just like the first but add no second line to the log.
        for (int twice = 0; twice < 2; ++twice) {
            const auto image = load_image_rgba8(dir / c.name);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
        }
        std::vector<std::string> want;
        // The extension is repeated as it is spelt in the file name, so gif_inside.PNG is reported
        // as .PNG.
        if (c.held)
            want.push_back(fmt::format("{}: a {} picture named {}; read as {}", (dir / c.name).string(), c.held,
                                       (dir / c.name).extension().string(), c.held));
        EXPECT_EQ(log.messages(), want);
    }
}

// The bytes this process has read through read() and its kin so far.
std::uint64_t bytes_read_by_process() {
    // Linux keeps these counters per process. rchar counts the bytes handed over by read calls,
    // whether they came from disk or from the page cache, so a cached file does not hide a read.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    // The lines have the form "rchar: 123", so reading a word and then a number walks through
    // them, with the colon left on the key.
    while (io >> key >> value)
        if (key == "rchar:") return value;
    // Reached when the counters cannot be read; the difference between two such calls is then 0.
    return 0;
}

TEST(PictureBudget, ASizeIsRefusedFromTheHeaderBeforeTheFileIsReadWhole) {
    // A 16384 x 16384 DXT1 DDS holds all its 128 MiB of blocks (sparse on
    // disk), under its own name and under a PNG's; a PNG whose header says
    // 60000 x 60000. Each is refused from the first bytes of its file.
    TempDir dir;
    auto header = test::make_dds(4, 4, solid(4, 4, 0, 0, 0), DxtFormat::Dxt1);
    // Keeps the 4-byte magic and the 124-byte header and drops the blocks, which resize_file()
    // puts back as zeros below.
    header.resize(128);
    const std::uint32_t side = 16384;
    // Height is at byte 12 and width at byte 16 of a DDS file; both get the same side.
    std::memcpy(header.data() + 12, &side, 4);
    std::memcpy(header.data() + 16, &side, 4);
    // 4096 x 4096 blocks of 8 bytes plus the header. The file has to be long enough for its
    // claimed size, or it could be refused for missing data instead of for its pixel count.
    const std::uint64_t dds_bytes = 128 + std::uint64_t{side / 4} * (side / 4) * 8;
    for (const char* name : {"bomb.dds", "bomb_dds.png"}) {
        test::write_file(dir / name, header);
        std::filesystem::resize_file(dir / name, dds_bytes);
    }
    // Five bytes of pixel data are nowhere near enough for the claimed size, which does not matter
    // as the header alone must lead to the refusal. The expected message is the PNG range error,
    // not the pixel count.
    test::write_file(dir / "bomb.png", test::make_png(60000, 60000, 8, 6, std::vector<std::uint8_t>(5, 0)));

    struct Case {
        const char* name;
        std::string why;
    };
    const Case cases[] = {
        {"bomb.dds", "picture larger than 67108864 pixels"},
        {"bomb_dds.png", "picture larger than 67108864 pixels"},
        {"bomb.png", "PNG: size 60000x60000 out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log("corvane");
        // Taken right before the read, so that writing the fixtures and setting up the capture do
        // not count.
        const std::uint64_t before = bytes_read_by_process();
        const auto image = read_image_file(dir / c.name);
        const std::uint64_t read = bytes_read_by_process() - before;
        ASSERT_FALSE(image);
        const std::string want = fmt::format("{}: {}", (dir / c.name).string(), c.why);
        EXPECT_EQ(image.error().text, want);
        EXPECT_EQ(log.messages(), std::vector<std::string>{want});
        EXPECT_LE(read, kImageHeadBytes + 4096);  // and the look at /proc
    }
    // The caller's own budget is judged there too, and its refusal named.
    test::write_file(dir / "large.png", test::make_black_grey_png(4096));
    test::LogCapture log("corvane");
    // The callback is given the size found in the header and can refuse it with its own text. 4096
    // is over its limit of 1024, and the loader puts the path in front of that text in the log.
    const auto refused = read_image_file(dir / "large.png", [](ImageSize size) -> Result<void> {
        if (size.width > 1024) return fail(fmt::format("{} pixels wide, more than 1024", size.width));
        return {};
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{(dir / "large.png").string() + ": 4096 pixels wide, more than 1024"});
}

TEST(PictureBudget, AJpegWhoseFrameHeaderLiesPastTheHeadIsJudgedWhenReadWhole) {
    // Metadata segments (APP1) fill more than the head before the frame
    // header: the picture is judged once the whole file is in, and decodes
    // when it passes. The same picture with its frame header saying
    // 16384 x 16384 is refused.
    const auto jpeg = test::make_jpeg(8, 8, solid(8, 8, 90, 90, 90));
    // A JPEG has to begin with its two SOI bytes, so the filler goes between them and the rest of
    // the file.
    std::vector<std::byte> padded(jpeg.begin(), jpeg.begin() + 2);  // SOI
    for (int i = 0; i < 2; ++i) {
        // 40000 is 0x9C40, stored high byte first. It covers its own two bytes but not the marker,
        // so 39998 bytes of filler follow and a segment takes 40002 bytes in the file. The 16-bit
        // length allows at most 65535, hence two segments.
        const std::size_t len = 40000;  // the length field counts itself
        padded.insert(padded.end(), {std::byte{0xFF}, std::byte{0xE1}, std::byte(len >> 8), std::byte(len & 0xFF)});
        padded.insert(padded.end(), len - 2, std::byte{'x'});
    }
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    // Guards the setup: if the head ever grows beyond the filler, the frame header would be found
    // early and this test would no longer reach the path it is for.
    ASSERT_GT(padded.size(), kImageHeadBytes);

    TempDir dir;
    test::write_file(dir / "padded.jpg", padded);
    const auto image = load_image_rgba8(dir / "padded.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 8u);

    // The frame header (SOF0: FF C0, length, precision, height, width).
    auto bomb = padded;
    const std::byte sof[] = {std::byte{0xFF}, std::byte{0xC0}};
    // Starts at byte 80000, near the end of the filler, which runs up to byte 80006 and holds no
    // FF there. The first match is therefore in the original JPEG data.
    const auto at = std::search(bomb.begin() + 2 * 40000, bomb.end(), std::begin(sof), std::end(sof));
    ASSERT_NE(at, bomb.end());
    // Counted from the FF of the marker, the height is at bytes 5 and 6 and the width at 7 and 8,
    // high byte first. 0x40 0x00 is 16384 for both.
    for (const std::size_t offset : {5u, 7u}) {
        at[static_cast<std::ptrdiff_t>(offset)] = std::byte{0x40};
        at[static_cast<std::ptrdiff_t>(offset) + 1] = std::byte{0x00};
    }
    test::write_file(dir / "bomb.jpg", bomb);
    test::LogCapture log("corvane");
    EXPECT_FALSE(load_image_rgba8(dir / "bomb.jpg"));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{(dir / "bomb.jpg").string() + ": picture larger than 67108864 pixels"});
}

TEST(ImageDecode, RefusesHeadersLargerThanTheirData) {
    // An IHDR that claims 16000 x 16000 over a few bytes of pixel data, and
    // one beyond the largest accepted side: both refused before decoding.
    const std::vector<std::uint8_t> row = {0, 1, 2, 3, 4};
    EXPECT_FALSE(decode_image(test::make_png(16000, 16000, 8, 6, row), ImageFileType::Png).has_value());
    // One pixel high, so the total is small and it is the width that exceeds the limit.
    EXPECT_FALSE(decode_image(test::make_png(kMaxImageSide + 1, 1, 8, 6, row), ImageFileType::Png).has_value());
}

TEST(PictureBudget, APictureOfMorePixelsIsRefusedFromItsHeader) {
    // 16384 x 16384 grey in under 2 MB: within the file and side limits, but
    // 1 GiB as RGBA. Refused from the header, in the decoders and by the
    // file loader, which names the file; 4096 x 4096 decodes.
    const auto huge = test::make_black_grey_png(16384);
    // Makes sure the file size limit is not what refuses this picture.
    ASSERT_LT(huge.size(), kImageFileMaxBytes);
    const auto refused = decode_image(huge, ImageFileType::Png);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "picture larger than 67108864 pixels");
    // A square of the largest side passes the side limit but has too many pixels, so the two
    // limits are separate checks.
    EXPECT_FALSE(check_image_size(ImageSize{kMaxImageSide, kMaxImageSide}, huge.size(), ImageFileType::Dds));
    // 8192 x 8192 is exactly 67108864 pixels: the limit itself is still accepted.
    EXPECT_TRUE(check_image_size(ImageSize{8192, 8192}, huge.size(), ImageFileType::Png));

    TempDir dir;
    test::write_file(dir / "huge.png", huge);
    test::LogCapture log("corvane");
    EXPECT_FALSE(load_image_rgba8(dir / "huge.png"));
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{(dir / "huge.png").string() + ": picture larger than 67108864 pixels"}));

    test::write_file(dir / "large.png", test::make_black_grey_png(4096));
    const auto large = load_image_rgba8(dir / "large.png");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 4096u);
    EXPECT_EQ(large->height, 4096u);
    // The last byte of the buffer is the alpha of the bottom right pixel, so this also shows that
    // the picture was filled to its end.
    EXPECT_EQ(large->pixels[4 * 4096 * 4096 - 1], 255);  // opaque black
    // Still the one line from huge.png; loading the accepted picture added nothing.
    EXPECT_EQ(log.count(), 1u);
}

TEST(ImageDecode, SurvivesTruncatedAndCorruptedFiles) {
    // Every prefix and a sweep of byte flips of each fixture: a result or an
    // error, never a crash (the sanitizers watch the reads).
    const std::uint8_t palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::uint8_t indices[] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    const std::pair<ImageFileType, std::vector<std::byte>> fixtures[] = {
        {ImageFileType::Png, test::make_palette_png(4, 4, palette, {}, indices)},
        {ImageFileType::Jpeg, test::make_jpeg(8, 8, two_tone(8, 8, 255, 255))},
        {ImageFileType::Gif, test::make_gif(4, 4, palette, indices)},
        {ImageFileType::Dds, test::make_dds(8, 8, two_tone(8, 8, 0, 255), DxtFormat::Dxt5)},
    };
    for (const auto& [type, good] : fixtures) {
        // Goes from the empty input up to one byte short of the whole file. Some prefixes may
        // still decode, for instance when just trailing bytes are gone, so success is allowed as
        // long as the pixel buffer fits the reported size.
        for (std::size_t n = 0; n < good.size(); ++n) {
            const auto r = decode_image(std::span(good).first(n), type);
            if (r) {
                EXPECT_EQ(r->pixels.size(), std::size_t{4} * r->width * r->height);
            }
        }
        for (std::size_t i = 0; i < good.size(); ++i) {
            // Flips the lowest bit, the highest bit or the whole byte, so that lengths and sizes
            // change by a little as well as by a lot. A fresh copy is damaged each time, which
            // keeps it to one bad byte per run.
            for (const std::byte flip : {std::byte{0x01}, std::byte{0x80}, std::byte{0xFF}}) {
                auto bad = good;
                bad[i] ^= flip;
                const auto r = decode_image(bad, type);
                if (r) {
                EXPECT_EQ(r->pixels.size(), std::size_t{4} * r->width * r->height);
            }
            }
        }
    }
}

TEST(ImageFileTypeTest, MapsLowerCasedExtensions) {
    EXPECT_EQ(image_file_type("a/b.PNG"), ImageFileType::Png);
    EXPECT_EQ(image_file_type("x.Jpeg"), ImageFileType::Jpeg);
    EXPECT_EQ(image_file_type("x.jpg"), ImageFileType::Jpeg);
    EXPECT_EQ(image_file_type("x.gif"), ImageFileType::Gif);
    // The part after the last dot decides.
    EXPECT_EQ(image_file_type("a.b.dds"), ImageFileType::Dds);
    EXPECT_EQ(image_file_type("x.bmp"), std::nullopt);
    // A name without a dot has no extension, even if it spells one.
    EXPECT_EQ(image_file_type("png"), std::nullopt);
}

// ---------------------------------------------------------------------------
// DDS header
// ---------------------------------------------------------------------------

TEST(DdsHeader, ChecksMagicFormatSizeAndData) {
    const auto good = test::make_dds(8, 8, solid(8, 8, 0, 0, 0), DxtFormat::Dxt1);
    auto info = parse_dds_header(good);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 8u);
    EXPECT_EQ(info->height, 8u);
    EXPECT_EQ(info->format, DxtFormat::Dxt1);
    EXPECT_EQ(info->data_offset, 128u);
    // An 8 x 8 picture has 2 x 2 blocks of 8 bytes in DXT1, 32 bytes in all. They start right
    // after the 128 bytes of magic and header.
    EXPECT_EQ(info->top_level_bytes, 4u * 8u);

    // Returns a copy of the valid file with one 32-bit field overwritten. The offsets used below
    // are 0 for the magic, 12 for height, 16 for width, 80 for the pixel format flags and 84 for
    // the FourCC.
    auto with = [&](std::size_t offset, std::uint32_t value) {
        auto b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::byte>(good.begin(), good.begin() + n); };
    struct Bad {
        const char* what;
        std::vector<std::byte> bytes;
    };
    // Each entry departs from the valid file in one respect, so a refusal can be put down to that
    // one. The file is valid to begin with, as the checks above show.
    const Bad bad[] = {
        {"empty", {}},
        {"magic only", cut(4)},
        {"header cut short", cut(100)},
        {"last block missing", cut(good.size() - 1)},
        {"bad magic", with(0, 0x20534444u + 1)},
        {"uncompressed", with(80, 0x40)},
        {"unknown FourCC", with(84, 0x31545441u)},  // "ATI1"
        {"zero width", with(16, 0)},
        {"huge height", with(12, 0x7FFFFFFFu)},
        {"DX10 header missing", with(84, 0x30315844u)},  // "DX10" with no room for its header
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_FALSE(parse_dds_header(b.bytes).has_value());
        // The decoder must refuse whatever the header parser refuses, as it is handed the same
        // untrusted bytes.
        EXPECT_FALSE(decode_image(b.bytes, ImageFileType::Dds).has_value());
    }
}

// ---------------------------------------------------------------------------
// Resizing and PNG output
// ---------------------------------------------------------------------------

TEST(ImageResize, TriangleFilterKeepsFlatColourAndAverages) {
    // A flat picture must stay flat at a ratio that is not whole, 9 to 4 and 7 to 3. That holds
    // only if the filter weights add up to one for each output pixel, at the borders too.
    const auto flat = resize_rgba8(solid(9, 7, 10, 200, 30, 77), 9, 7, 4, 3);
    EXPECT_EQ(flat.pixels, solid(4, 3, 10, 200, 30, 77));

    const std::vector<std::uint8_t> black_white = {0, 0, 0, 255, 255, 255, 255, 255};
    const auto one = resize_rgba8(black_white, 2, 1, 1, 1);
    ASSERT_EQ(one.pixels.size(), 4u);
    // The mean of 0 and 255 is 127.5, so either rounding passes.
    EXPECT_NEAR(one.pixels[0], 128, 1);
    EXPECT_EQ(one.pixels[3], 255);

    // An empty source is no error: the result has the requested size, 3 * 2 * 4 = 24 bytes, filled
    // with transparent black.
    const auto from_nothing = resize_rgba8({}, 0, 0, 3, 2);
    EXPECT_EQ(from_nothing.pixels, std::vector<std::uint8_t>(24, 0));
}

TEST(PngOutput, WritesThroughMissingFoldersAndReadsBack) {
    TempDir dir;
    // Colours under partial and zero alpha must come back unchanged, which would fail if they were
    // multiplied by alpha on the way.
    const std::uint8_t px[] = {1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 6, 0, 0, 0, 0, 90, 80, 70, 60, 5, 5, 5, 5};
    const fs::path out = dir / "a" / "b" / "shot.png";
    ASSERT_TRUE(write_rgba_image(out, px, 3, 2).has_value());
    const auto back = load_image_rgba8(out);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3u);
    EXPECT_EQ(back->height, 2u);
    EXPECT_EQ(back->pixels, std::vector<std::uint8_t>(std::begin(px), std::end(px)));

    EXPECT_FALSE(write_rgba_image(dir / "shot.bmp", px, 3, 2).has_value());
    // 3 x 2 pixels need 24 bytes, and 20 are given. Neither refusal may leave a file behind, as
    // the checks below confirm.
    EXPECT_FALSE(write_rgba_image(dir / "short.png", std::span(px).first(20), 3, 2).has_value());
    EXPECT_FALSE(fs::exists(dir / "shot.bmp"));
    EXPECT_FALSE(fs::exists(dir / "short.png"));
}

// ---------------------------------------------------------------------------
// Animated GIF
// ---------------------------------------------------------------------------

using test::GifFile;

// Red grows with x, green with y, and blue tells the frames apart by steps of 10. Blue stays
// unique up to 26 frames; after that the cast to a byte wraps.
std::vector<std::vector<std::uint8_t>> gradient_frames(int count, std::uint32_t w, std::uint32_t h) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int f = 0; f < count; ++f) {
        std::vector<std::uint8_t> px;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                px.insert(px.end(), {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                     static_cast<std::uint8_t>(f * 10), 255});
        frames.push_back(std::move(px));
    }
    return frames;
}

TEST(SaveGif, WritesLoopingFramesAtTheOutputSizeWithTheDelay) {
    TempDir dir;
    const auto frames = gradient_frames(24, 160, 90);
    const fs::path out = dir / "sub" / "anim.gif";
    // The mask decides the permissions of new files, so it is fixed at 022 to make the check below
    // independent of the environment. It belongs to the whole process and is put back after the
    // save.
    const mode_t old_mask = ::umask(022);
    ASSERT_TRUE(save_gif(out, frames, 160, 90, 72, 40, 85).has_value());
    ::umask(old_mask);
    // An ordinary file, readable by others like the PNGs beside it (not 0600).
    EXPECT_NE(fs::status(out).permissions() & fs::perms::others_read, fs::perms::none);

    GifFile g(out);
    // Fatal, since the lines below read through the pointer.
    ASSERT_NE(g.gif, nullptr);
    EXPECT_EQ(g.gif->ImageCount, 24);
    EXPECT_EQ(g.gif->SWidth, 72);
    EXPECT_EQ(g.gif->SHeight, 40);
    ASSERT_GT(g.gif->ImageCount, 0);
    EXPECT_EQ(test::gif_loop_count(g.gif->SavedImages[0]), 0);  // forever
    for (int i = 0; i < g.gif->ImageCount; ++i) {
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(g.gif, i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, 8);  // 85 ms rounds down to 8 hundredths
        EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
        // Each frame is expected to cover the whole 72 x 40 screen and to bring its own colour
        // map, so no frame relies on the one before it.
        const GifImageDesc& d = g.gif->SavedImages[i].ImageDesc;
        EXPECT_EQ(d.Left, 0);
        EXPECT_EQ(d.Top, 0);
        EXPECT_EQ(d.Width, 72);
        EXPECT_EQ(d.Height, 40);
        ASSERT_NE(d.ColorMap, nullptr);
        EXPECT_LE(d.ColorMap->ColorCount, 256);
    }
}

TEST(SaveGif, KeepsExactColoursOfFewColourFrames) {
    // White and a mid colour must survive the palette whole (giflib's own
    // palette entries lose the low 3 bits: white would come out 248).
    TempDir dir;
    std::vector<std::uint8_t> px = solid(8, 4, 255, 255, 255);
    // Half of the 128 bytes are the first 16 pixels, the top two rows. Of the values set here, 100
    // and 51 have low bits that would be lost in 5-bit colour: they would come back as 96 and 48.
    for (std::size_t i = 0; i < px.size() / 2; i += 4) {
        px[i] = 200;
        px[i + 1] = 100;
        px[i + 2] = 51;
    }
    const std::vector<std::vector<std::uint8_t>> frames = {px};
    // Output size equals input size, so no filtering can mix the two colours before the palette is
    // made.
    ASSERT_TRUE(save_gif(dir / "two.gif", frames, 8, 4, 8, 4, 100).has_value());
    const auto back = load_image_rgba8(dir / "two.gif");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, px);
}

TEST(SaveGif, ABusyBandLeavesADarkFieldInItsOwnColours) {
    // A sky gradient, a band of noise in every colour, a dark sea. The noise
    // takes most of the palette; the sea must still come back in dark colours
    // near its own, not in the colour of a box that spans both.
    constexpr std::uint32_t kW = 160, kH = 90, kNoiseTop = 30, kSeaTop = 55;
    // The sequence of mt19937 for a given seed is fixed by the standard, while the library's
    // distributions are not. With the plain modulo below, the noise is the same on every platform,
    // and so the error limit can be tight.
    std::mt19937 rng(2);
    std::vector<std::uint8_t> px(std::size_t{kW} * kH * 4, 255);
    const auto byte = [](std::uint32_t v) { return static_cast<std::uint8_t>(v); };
    const auto below = [&rng](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x) {
            std::uint8_t* p = &px[(std::size_t{y} * kW + x) * 4];
            if (y < kNoiseTop) {
                p[0] = byte(60 + x / 5 + y / 3);
                p[1] = byte(90 + x / 6);
                p[2] = byte(200 + y / 4 - x / 20);
            } else if (y < kSeaTop) {
                p[0] = byte(below(256));
                p[1] = byte(below(256));
                p[2] = byte(below(256));
            } else {
                // The sea stays dark: red 5 to 16, green 20 to 73 with a slow rise downwards, blue
                // 30 to 54.
                p[0] = byte(5 + below(12));
                p[1] = byte(20 + below(20) + (y - kSeaTop));
                p[2] = byte(30 + below(25));
            }
        }
    TempDir dir;
    const std::vector<std::vector<std::uint8_t>> frames = {px};
    ASSERT_TRUE(save_gif(dir / "sea.gif", frames, kW, kH, kW, kH, 100).has_value());
    const auto back = load_image_rgba8(dir / "sea.gif");
    ASSERT_TRUE(back.has_value());
    int worst = 0;
    // Starts at the first row of the sea and runs to the end, so errors in the sky and the noise
    // do not count.
    for (std::size_t i = std::size_t{kSeaTop} * kW * 4; i < px.size(); i += 4) {
        int error = 0;
        // The error of a pixel is the sum of its red, green and blue differences. The limit
        // applies to the worst pixel, not to an average that could hide a few bad ones.
        for (std::size_t c = 0; c < 3; ++c) error += std::abs(int{back->pixels[i + c]} - int{px[i + c]});
        worst = std::max(worst, error);
    }
    EXPECT_LE(worst, 45);  // median cut alone: 77
}

TEST(SaveGif, DelaysBecomeHundredthsRoundedDown) {
    TempDir dir;
    const auto frames = gradient_frames(1, 4, 4);
    // Milliseconds are divided by 10 and the rest dropped: 95 gives 9, and 9 gives 0. 1'000'000 ms
    // would be 100000 hundredths, which does not fit the 16-bit field of a GIF, so it is held at
    // 65535.
    const std::pair<std::uint32_t, int> delays[] = {{85, 8}, {90, 9}, {95, 9}, {240, 24}, {9, 0}, {1'000'000, 65535}};
    for (const auto& [ms, hundredths] : delays) {
        SCOPED_TRACE(ms);
        const fs::path out = dir / fmt::format("d{}.gif", ms);
        ASSERT_TRUE(save_gif(out, frames, 4, 4, 4, 4, ms).has_value());
        GifFile g(out);
        ASSERT_NE(g.gif, nullptr);
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(g.gif, 0, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, hundredths);
    }
}

TEST(SaveGif, ShortFrameFailsAndLeavesNoFile) {
    TempDir dir;
    auto frames = gradient_frames(24, 16, 9);
    // The short frame comes after five good ones, so a check of the first frame alone would miss
    // it.
    frames[5].pop_back();  // one byte short
    const fs::path out = dir / "bad.gif";
    const auto r = save_gif(out, frames, 16, 9, 16, 9, 90);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "invalid RGBA frame size");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(fs::is_empty(dir.path));  // no temporary file left either

    // An existing file is left as it was.
    const std::string old = "previous";
    // The same failing save is now aimed at a file that already exists; it must not be emptied or
    // replaced on the way to the error.
    test::write_file(out, as_bytes(old));
    ASSERT_FALSE(save_gif(out, frames, 16, 9, 16, 9, 90).has_value());
    EXPECT_EQ(fs::file_size(out), old.size());

    // A size whose byte count overflows is refused the same way.
    const auto huge = save_gif(dir / "huge.gif", frames, 0xFFFFFFFFu, 0xFFFFFFFFu, 16, 9, 90);
    // (2^32 - 1) squared times 4 is close to 2^66 and does not fit 64 bits. The size check has to
    // notice this instead of comparing the frames with a wrapped product.
    ASSERT_FALSE(huge.has_value());
    EXPECT_EQ(huge.error().text, "invalid RGBA frame size");
}

TEST(SaveGif, EdgeSizesOfFramesAndLists) {
    TempDir dir;
    // No frames: an error, and no file written.
    EXPECT_FALSE(save_gif(dir / "none.gif", {}, 16, 9, 16, 9, 90).has_value());
    EXPECT_FALSE(fs::exists(dir / "none.gif"));

    // A longer frame counts only its first width x height x 4 bytes.
    auto frames = gradient_frames(2, 8, 8);
    // Adds 100 bytes past the 8 * 8 * 4 = 256 that are needed. Too long is accepted, too short is
    // not.
    frames[1].resize(frames[1].size() + 100, 7);
    EXPECT_TRUE(save_gif(dir / "long.gif", frames, 8, 8, 4, 4, 90).has_value());

    // Empty frames are fine only for a zero-sized frame.
    const std::vector<std::vector<std::uint8_t>> empty_frames(3);
    // Width 0 makes the needed byte count 0, which an empty frame meets, and the output still has
    // its own size of 4 x 4. One pixel needs 4 bytes, so the same frames fail for 1 x 1.
    EXPECT_TRUE(save_gif(dir / "zero.gif", empty_frames, 0, 9, 4, 4, 90).has_value());
    EXPECT_FALSE(save_gif(dir / "nonzero.gif", empty_frames, 1, 1, 4, 4, 90).has_value());

    // The GIF screen cannot be empty or wider than 16 bits.
    EXPECT_FALSE(save_gif(dir / "zero_out.gif", frames, 8, 8, 0, 4, 90).has_value());
    // 70000 is above 65535, the largest width the GIF header can hold.
    EXPECT_FALSE(save_gif(dir / "wide_out.gif", frames, 8, 8, 70000, 4, 90).has_value());
}

}  // namespace
}  // namespace corvane
