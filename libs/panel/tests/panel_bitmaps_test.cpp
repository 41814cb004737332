/*
 * Exercises the path a panel bitmap takes from disk to lit copy, using real files in scratch
 * folders. A scan fills an index from lower-case file stem to path without decoding anything;
 * loading then looks a name up in that index, decodes the file and records the outcome in a cache
 * the caller owns. The index must therefore be filled before a load, and one index can serve
 * several caches. The lit-layer tests need no files: they compare derived pixels with literal
 * values.
 */
#include "corvane/panel/panel_bitmaps.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/log_capture.hpp"
#include "image_fixtures.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// A PNG of one colour.
std::string png(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> px(4 * static_cast<std::size_t>(width) * height);
    // The remainder picks the channel, so bytes 0 to 3 are the first pixel's red, green, blue and
    // alpha, and byte 4 starts over at red.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = rgba[i % 4];
    const auto bytes = encode_png(px, width, height);
    EXPECT_TRUE(bytes.has_value());
    return std::string(as_text(*bytes));
}

// ---------------------------------------------------------------------------
// Scan
// ---------------------------------------------------------------------------

TEST(PanelBitmaps, ScanNamesPngFilesByLowerCaseStem) {
    ScratchDir dir;
    // Both the stem and the extension are matched without regard to case. This file and
    // aircraft/deep/needle.png therefore compete for the key "needle", and the order of the scan
    // calls below decides between them.
    dir.write("sim/Needle.PNG", png(1, 1, {255, 0, 0, 255}));
    dir.write("aircraft/deep/needle.png", png(1, 1, {0, 255, 0, 255}));
    // Dropping just the last extension leaves the key "gauge.png".
    dir.write("sim/gauge.png.png", png(1, 1, {1, 1, 1, 255}));
    dir.write("sim/readme", "text");
    dir.write("sim/gauge.jpg", "jpeg");
    dir.write("sim/.png", "hidden, no stem and no extension");
    dir.write("sim/\xff\xfe.png", png(1, 1, {1, 1, 1, 255}));  // stem is not text
    // The skipped folder name is case-sensitive: "-panels-" is entered, while "-PANELS-" is left
    // out both directly under the scanned folder and three levels down.
    dir.write("sim/-panels-/lower.png", png(1, 1, {1, 1, 1, 255}));
    dir.write("sim/-PANELS-/Panel.png", png(1, 1, {1, 1, 1, 255}));
    dir.write("sim/a/b/-PANELS-/deep_panel.png", png(1, 1, {1, 1, 1, 255}));
    dir.write("sim/a/b/kept.png", png(1, 1, {1, 1, 1, 255}));
    fs::create_directory_symlink(dir / "sim", dir / "sim/a/loop");  // a cycle: sim/a/loop/a/loop/…
    // A directory link whose own name ends in .png tests both ways of going wrong: it must not be
    // indexed as a bitmap, nor followed to the needle inside.
    fs::create_directory_symlink(dir / "aircraft/deep", dir / "sim/linked_dir.png");
    fs::create_symlink(dir / "sim/gauge.png.png", dir / "sim/alias.png");

    BitmapIndex index;
    scan_bitmap_dir(dir / "sim", index, dir.path);
    scan_bitmap_dir(dir / "aircraft", index, dir.path);
    // A folder that does not exist, and a plain file given as the folder, must leave the entries
    // gathered so far untouched.
    scan_bitmap_dir(dir / "missing", index, dir.path);
    scan_bitmap_dir(dir / "sim/readme", index, dir.path);

    // Paths are expected as the scan reached them, not resolved: "alias" maps to the link itself
    // rather than to the gauge file it points at.
    const BitmapIndex want = {
        {"needle", dir / "aircraft/deep/needle.png"},  // the later folder wins
        {"gauge.png", dir / "sim/gauge.png.png"},
        {"lower", dir / "sim/-panels-/lower.png"},
        {"kept", dir / "sim/a/b/kept.png"},
        {"alias", dir / "sim/alias.png"},
    };
    EXPECT_EQ(index, want);
}

TEST(PanelBitmaps, ScanPassesOverLinksLeadingOutOfTheRoot) {
    // root/sim holds the bitmaps; beside the root lies a folder of others.
    ScratchDir dir;
    // The third argument of the scan is the boundary for link targets. It is wider than the
    // scanned folder, so a link from sim into shared stays inside.
    const fs::path root = dir / "root";
    dir.write("root/sim/own.png", png(1, 1, {1, 1, 1, 255}));
    dir.write("root/shared/shared.png", png(1, 1, {1, 1, 1, 255}));
    dir.write("private/secret.png", png(1, 1, {1, 1, 1, 255}));
    fs::create_symlink(dir / "private/secret.png", root / "sim/file_out.png");
    fs::create_symlink(root / "shared/shared.png", root / "sim/file_in.png");
    fs::create_directory_symlink(dir / "private", root / "cockpit");  // a scanned folder that is a link out
    fs::create_directory_symlink(root / "shared", root / "cockpit_in");

    BitmapIndex index;
    // root/shared is not scanned under its own name, so the "shared" entry can come in through the
    // cockpit_in link alone, and its path keeps that link's name.
    for (const char* folder : {"sim", "cockpit", "cockpit_in"}) scan_bitmap_dir(root / folder, index, root);
    const BitmapIndex want = {
        {"own", root / "sim/own.png"},
        {"file_in", root / "sim/file_in.png"},
        {"shared", root / "cockpit_in/shared.png"},
    };
    EXPECT_EQ(index, want);
}

TEST(PanelBitmaps, ScanStopsSixtyFourLevelsDown) {
    ScratchDir dir;
    fs::path rel;
    // Each pass goes one folder deeper and puts one file there, so levelN.png lies N folders below
    // the scanned one. The content "x" is no picture, which does not matter because the scan goes
    // by name.
    for (int depth = 1; depth <= 65; ++depth) {
        rel /= "d";
        dir.write(rel / ("level" + std::to_string(depth) + ".png"), "x");
    }
    BitmapIndex index;
    scan_bitmap_dir(dir.path, index, dir.path);
    // Levels 1 to 64 give one entry each; the two checks below pin which side of the limit the cut
    // falls on.
    EXPECT_EQ(index.size(), 64u);
    EXPECT_TRUE(index.contains("level64"));
    EXPECT_FALSE(index.contains("level65"));
}

// ---------------------------------------------------------------------------
// Cache
// ---------------------------------------------------------------------------

TEST(PanelBitmaps, CacheDecodesOnceAndKeepsOnlySuccesses) {
    ScratchDir dir;
    const fs::path needle = dir.write("needle.png", png(2, 1, {10, 20, 30, 40}));
    const fs::path broken = dir.write("broken.png", "not a png");
    const std::string good = png(3, 2, {1, 2, 3, 4});
    // Half of a valid file still begins like a PNG, so this reaches the decoder and fails there,
    // unlike "broken", which is no picture from its first byte.
    const fs::path truncated = dir.write("truncated.png", good.substr(0, good.size() / 2));
    BitmapIndex index;
    // One scan is enough for the whole test: the index holds paths, not contents, so files removed
    // or rewritten later need no new scan.
    scan_bitmap_dir(dir.path, index, dir.path);
    BitmapCache cache;

    const auto first = load_panel_bitmap(index, cache, "needle");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width, 2u);
    EXPECT_EQ(first->pixels, (std::vector<std::uint8_t>{10, 20, 30, 40, 10, 20, 30, 40}));
    // Served from the cache: the file is no longer needed.
    fs::remove(needle);
    const auto second = load_panel_bitmap(index, cache, "needle");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->pixels, first->pixels);
    EXPECT_EQ(cache.size(), 1u);

    EXPECT_FALSE(load_panel_bitmap(index, cache, "Needle").has_value());  // names are looked up unchanged
    EXPECT_FALSE(load_panel_bitmap(index, cache, "unknown").has_value());
    EXPECT_FALSE(load_panel_bitmap(index, cache, "truncated").has_value());
    EXPECT_FALSE(load_panel_bitmap(index, cache, "broken").has_value());
    // Four failed lookups of different sorts, two unknown names and two undecodable files, have
    // added no entry.
    EXPECT_EQ(cache.size(), 1u);

    // A failure is not remembered: once the file decodes, so does the name.
    dir.write("broken.png", good);
    const auto fixed = load_panel_bitmap(index, cache, "broken");
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->width, 3u);
    EXPECT_EQ(fixed->height, 2u);
    (void)truncated;
    (void)broken;
}

TEST(PanelBitmaps, OversizedBitmapIsRefused) {
    ScratchDir dir;
    const std::uint32_t side = kMaxImageSide + 1;
    // One PNG scanline: a filter byte, then four bytes for each pixel of 8-bit RGBA.
    std::vector<std::uint8_t> row(1 + 4 * static_cast<std::size_t>(side), 0);
    test::write_file(dir / "wide.png", test::make_png(side, 1, 8, 6, row));
    BitmapIndex index;
    scan_bitmap_dir(dir.path, index, dir.path);
    BitmapCache cache;
    // Size is no concern of the scan, so the name is present and the refusal below comes from the
    // load.
    ASSERT_TRUE(index.contains("wide"));
    EXPECT_FALSE(load_panel_bitmap(index, cache, "wide").has_value());

    // Over the panel's pixel budget (4097 × 4096, a 2 MB file): refused from
    // its header, and remembered for the rest of the load, so the file is
    // read and reported once however many instruments ask for it.
    const std::vector<std::uint8_t> rows(4096 * (1 + 513), 0);
    test::write_file(dir / "huge.png", test::make_png(4097, 4096, 1, 0, rows));
    scan_bitmap_dir(dir.path, index, dir.path);
    // Called directly, without index or cache, to show that the budget belongs to the image loader
    // itself.
    EXPECT_FALSE(load_panel_image(dir / "huge.png").has_value());
    EXPECT_FALSE(load_panel_bitmap(index, cache, "huge").has_value());
    // A small valid picture now stands under the same path. The old cache still refuses it,
    // whereas a fresh cache reads the file again and accepts it.
    dir.write("huge.png", png(2, 2, {1, 2, 3, 4}));
    EXPECT_FALSE(load_panel_bitmap(index, cache, "huge").has_value());
    BitmapCache next_load;
    EXPECT_TRUE(load_panel_bitmap(index, next_load, "huge").has_value());
}

TEST(PanelBitmaps, EveryRefusedBitmapIsNamedOnce) {
    // What can stand under a bitmap's name: the scan passes over what is no
    // regular file, the load over what does not decode or is too large,
    // each named once with the reason; a JPEG named .png is read as one.
    ScratchDir dir;
    const std::vector<std::uint8_t> grey(4 * 4 * 4, 128);
    // Opening a pipe for reading blocks until a writer appears, so it has to be recognised by its
    // file type before any attempt to read it.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // Reading this device yields bytes without end; the type that counts is the link target's, not
    // the link's.
    fs::create_symlink("/dev/zero", dir / "zero.png");
    dir.write("folder/inside.png", png(1, 1, {1, 1, 1, 255}));
    fs::create_directory_symlink(dir / "folder", dir / "linked.png");
    // The explicit length 10 is needed because the third byte is zero, where a plain C string
    // would end.
    dir.write("noise.png", std::string("\x01\x02\x00\x7f noise", 10));
    // The header claims 60000 x 60000 pixels, about 14.4 GB as RGBA, with five bytes of data
    // behind it. The expected message names the size, not the missing data.
    test::write_file(dir / "bomb.png", test::make_png(60000, 60000, 8, 6, std::vector<std::uint8_t>(5, 0)));
    // Each side is within the decoder's limit, but 4097 * 4096 = 16781312 pixels is 4096 over the
    // budget, so this file gets a different reason than the bomb.
    test::write_file(dir / "budget.png", test::make_png(4097, 4096, 1, 0, std::vector<std::uint8_t>(4096 * 514, 0)));
    test::write_file(dir / "photo.png", test::make_jpeg(4, 4, grey));

    // The capture has to start before the scan, which reports the pipe, the device and the linked
    // folder.
    test::LogCapture log("corvane");
    BitmapIndex index;
    scan_bitmap_dir(dir.path, index, dir.path);
    BitmapCache cache;
    // Two rounds over the same cache: a message repeated on the second would make the list below
    // too long.
    for (int twice = 0; twice < 2; ++twice)
        for (const char* name : {"pipe", "zero", "linked", "noise", "bomb", "budget", "photo"})
            EXPECT_EQ(load_panel_bitmap(index, cache, name).has_value(), std::string_view(name) == "photo") << name;
    const auto at = [&](const char* name) { return (dir / name).string(); };
    std::vector<std::string> messages = log.messages();
    // Directory order is unspecified, so the messages are sorted to match the alphabetical list.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            at("bomb.png") + ": PNG: size 60000x60000 out of range",
                            at("budget.png") + ": 4097x4096 pixels, more than the panel's budget of 16777216 pixels",
                            at("linked.png") + ": not a regular file",
                            at("noise.png") + ": not a PNG, JPEG, GIF or DDS picture",
                            at("photo.png") + ": a JPEG picture named .png; read as JPEG",
                            at("pipe.png") + ": not a regular file",
                            at("zero.png") + ": not a regular file",
                        }));
}

// ---------------------------------------------------------------------------
// Lit layer
// ---------------------------------------------------------------------------

TEST(PanelBitmaps, LitLayerRules) {
    struct Case {
        LitRule rule;
        std::array<std::uint8_t, 4> in, out;
    };
    // Display outputs equal channel * 235 / 255 with the fraction dropped: 40 gives 36.86, so 36.
    // The brightest channel decides what stays, as 55,55,55 goes clear but 56,0,0 is kept. Gauge
    // outputs are one brightness in the tint 255,162,88: 103 * 162 / 255 = 65.4, so 65. Alpha
    // passes through unchanged from 16 up; at 15 the pixel becomes clear.
    const Case cases[] = {
        {LitRule::Display, {255, 255, 255, 255}, {235, 235, 235, 255}},
        {LitRule::Display, {100, 40, 20, 200}, {92, 36, 18, 200}},
        {LitRule::Display, {55, 55, 55, 255}, {0, 0, 0, 0}},
        {LitRule::Display, {255, 255, 255, 15}, {0, 0, 0, 0}},
        {LitRule::Display, {56, 0, 0, 16}, {51, 0, 0, 16}},
        {LitRule::Gauge, {255, 255, 255, 255}, {255, 162, 88, 255}},
        {LitRule::Gauge, {106, 106, 106, 255}, {17, 10, 5, 255}},
        {LitRule::Gauge, {105, 106, 106, 255}, {0, 0, 0, 0}},
        {LitRule::Gauge, {200, 150, 100, 128}, {103, 65, 35, 128}},
        {LitRule::Gauge, {255, 255, 255, 15}, {0, 0, 0, 0}},
    };
    // All cases side by side in one bitmap: each pixel is handled alone.
    for (LitRule rule : {LitRule::Display, LitRule::Gauge}) {
        // Starts as a one-row bitmap with no columns; each matching case widens it by a pixel,
        // keeping width and pixel count in step.
        PanelBitmap in{0, 1, {}};
        std::vector<std::uint8_t> want;
        for (const Case& c : cases) {
            if (c.rule != rule) continue;
            ++in.width;
            in.pixels.insert(in.pixels.end(), c.in.begin(), c.in.end());
            want.insert(want.end(), c.out.begin(), c.out.end());
        }
        const PanelBitmap lit = make_lit_layer(in, rule);
        EXPECT_EQ(lit.width, in.width);
        EXPECT_EQ(lit.height, 1u);
        EXPECT_EQ(lit.pixels, want);
    }
    // With either side zero there is nothing to convert, yet the dimensions must come back as
    // given, including the side that is not zero.
    for (const PanelBitmap& empty : {PanelBitmap{0, 0, {}}, PanelBitmap{0, 7, {}}, PanelBitmap{7, 0, {}}}) {
        const PanelBitmap lit = make_lit_layer(empty, LitRule::Gauge);
        EXPECT_EQ(lit.width, empty.width);
        EXPECT_EQ(lit.height, empty.height);
        EXPECT_TRUE(lit.pixels.empty());
    }
}

}  // namespace
}  // namespace corvane
