// The texture search and the CPU half of build_material: which file is
// found, which pixels go to the GPU.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/render/textures.hpp"
#include "aircraft_fixture.hpp"
#include "image_fixtures.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::flat_rgba;
using test::write_flat_png;

TEST(FindTextureFile, TriesEachFolderWholeBeforeTheNext) {
    TempDir t;
    const fs::path a = t.mkdir("A"), b = t.mkdir("B");
    t.write("A/panel.dds");
    t.write("B/panel.png");
    t.write("B/foo.png");
    t.write("A/a.png");
    t.mkdir("A/bar.dds");  // a folder is no hit
    t.write("B/bar.png");
    const std::vector<fs::path> folders = {a, b};
    const struct {
        const char* name;
        std::optional<fs::path> want;
    } cases[] = {
        {"panel.png", a / "panel.dds"},  // all three candidates of A come first
        {"foo", b / "foo.png"},          // no extension: foo, foo.dds, foo.png
        {"bar", b / "bar.png"},
        {"a.b.png", a / "a.png"},        // the last extension only: a.dds, a.png
        {"missing.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(find_texture_file(folders, c.name, t.path), c.want) << c.name;
    EXPECT_EQ(find_texture_file({}, "panel.png", t.path), std::nullopt);
}

TEST(FindTextureFile, NamesLeavingTheRootAreNotFound) {
    TempDir t;
    t.write("outside.png");
    const fs::path root = t.mkdir("root");
    const fs::path folder = t.mkdir("root/Aircraft/Test/objects");
    t.write("root/shared.png");
    const std::vector<fs::path> folders = {folder};
    EXPECT_EQ(find_texture_file(folders, "../../../shared.png", root), root / "shared.png");  // ".." inside the root
    EXPECT_EQ(find_texture_file(folders, "../../../../outside.png", root), std::nullopt);
    EXPECT_EQ(find_texture_file(folders, (t.path / "outside.png").string(), root), std::nullopt);
}

TEST(MaterialImages, AlphaRuleByDiffuseFileName) {
    TempDir t;
    const struct {
        const char* file;
        std::uint8_t alpha_in;
        std::optional<std::uint8_t> alpha_out;  // none: no material
    } cases[] = {
        {"Cockpit_Glass.PNG", 255, 71},
        {"windshield_dirt.dds", 255, 25},  // "dirt" wins: 10 %
        {"hud.png", 255, 255},             // no "_hud"
        {"a_hud.png", 255, 25},
        {"side_window_tint.png", 255, 25},
        {"glass3.png", 3, 0},
        {"glass0.png", 0, 0},
        {"x.tga", 255, std::nullopt},      // no decoder for the extension
    };
    for (const auto& c : cases) {
        const fs::path path = t.path / c.file;
        const std::array<std::uint8_t, 4> colour = {200, 150, 100, c.alpha_in};
        if (path.extension() == ".dds")
            test::write_file(path, test::make_dds(4, 4, flat_rgba(4, 4, colour), DxtFormat::Dxt5));
        else if (path.extension() == ".tga")
            t.write(c.file, "not decoded");
        else
            write_flat_png(path, 4, 4, colour);
        const auto images = read_material_images(path, std::nullopt, std::nullopt, false, 4096);
        ASSERT_EQ(images.has_value(), c.alpha_out.has_value()) << c.file;
        if (!images) continue;
        EXPECT_EQ(images->diffuse.pixels[3], *c.alpha_out) << c.file;
        // The material keeps the smallest alpha, after the rule.
        EXPECT_FLOAT_EQ(min_alpha(images->diffuse), static_cast<float>(*c.alpha_out) / 255.0f) << c.file;
        if (path.extension() != ".dds") {  // DXT colour is lossy
            EXPECT_EQ(images->diffuse.pixels[0], 200) << c.file << ": colour untouched";
        }
    }
}

TEST(MaterialImages, LitAndNormalImagesAreOptional) {
    TempDir t;
    write_flat_png(t / "body.png", 2, 2, {255, 255, 255, 255});
    write_flat_png(t / "body_LIT.png", 2, 2, {250, 200, 10, 255});
    write_flat_png(t / "body_NML.png", 2, 2, {120, 130, 140, 150});

    // A lit file that does not exist: no lit image, the material still stands.
    auto images = read_material_images(t / "body.png", t / "gone_LIT.png", std::nullopt, false, 4096);
    ASSERT_TRUE(images.has_value());
    EXPECT_FALSE(images->lit.has_value());
    EXPECT_FALSE(images->normal.has_value());

    // Normal map blue (metalness) is 0 unless the model sets NORMAL_METALNESS.
    for (const bool metalness : {false, true}) {
        images = read_material_images(t / "body.png", t / "body_LIT.png", t / "body_NML.png", metalness, 4096);
        ASSERT_TRUE(images && images->lit && images->normal);
        EXPECT_EQ(images->lit->pixels, flat_rgba(2, 2, {250, 200, 10, 255}));
        const std::uint8_t blue = metalness ? 140 : 0;
        EXPECT_EQ(images->normal->pixels, flat_rgba(2, 2, {120, 130, blue, 150})) << metalness;
    }
}

TEST(MaterialImages, UnreadableDiffuseGivesNoMaterial) {
    TempDir t;
    const auto opaque = flat_rgba(8, 8, {1, 2, 3, 255});
    t.write("empty.png");                                                  // 0 bytes
    const auto dds = test::make_dds(8, 8, opaque, DxtFormat::Dxt1);
    test::write_file(t / "truncated.dds", std::span(dds).first(dds.size() - 9));
    for (const char* name : {"empty.png", "truncated.dds", "missing.png", "noext"})
        EXPECT_FALSE(read_material_images(t / name, std::nullopt, std::nullopt, false, 4096).has_value()) << name;
    // The same bytes as lit or normal images are left out.
    write_flat_png(t / "ok.png", 1, 1, {9, 9, 9, 255});
    const auto images = read_material_images(t / "ok.png", t / "truncated.dds", t / "empty.png", false, 4096);
    ASSERT_TRUE(images.has_value());
    EXPECT_FALSE(images->lit || images->normal);

    // A JPEG named .png is read as the JPEG it is.
    test::write_file(t / "photo.png", test::make_jpeg(8, 8, opaque));
    const auto photo = read_material_images(t / "photo.png", std::nullopt, std::nullopt, false, 4096);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->diffuse.width, 8u);
}

TEST(TextureSize, FitsTheDeviceLimitKeepingTheAspect) {
    const struct {
        std::uint32_t w, h, limit;
        TextureSize want;
    } cases[] = {
        {64, 32, 64, {64, 32}},    // fits
        {128, 32, 64, {64, 16}},   // longer side to the limit
        {30, 90, 64, {21, 64}},    // 30 × 64/90 = 21.3
        {1000, 3, 64, {64, 1}},    // never below 1
        {100, 100, 0, {100, 100}}, // unknown limit
    };
    for (const auto& c : cases) EXPECT_EQ(fit_texture_size(c.w, c.h, c.limit), c.want) << c.w << "x" << c.h;

    // Every image of a material is scaled to the limit.
    TempDir t;
    write_flat_png(t / "wide.png", 8, 2, {10, 20, 30, 255});
    write_flat_png(t / "tall_NML.png", 2, 8, {10, 20, 30, 255});
    const auto images = read_material_images(t / "wide.png", std::nullopt, t / "tall_NML.png", true, 4);
    ASSERT_TRUE(images && images->normal);
    EXPECT_EQ(images->diffuse.width, 4u);
    EXPECT_EQ(images->diffuse.height, 1u);
    EXPECT_EQ(images->diffuse.pixels, flat_rgba(4, 1, {10, 20, 30, 255}));
    EXPECT_EQ(images->normal->width, 1u);
    EXPECT_EQ(images->normal->height, 4u);
}

TEST(TextureLabel, PathTextElseTheFixedLabel) {
    EXPECT_EQ(texture_label("objects/body.png", "obj8_tex"), "objects/body.png");
    EXPECT_EQ(texture_label(fs::path(std::string("objects/b\xff.png")), "obj8_lit"), "obj8_lit");
    // A name that is not UTF-8 disables the alpha rule.
    EXPECT_EQ(material_alpha_percent(fs::path(std::string("glass\xff.png"))), std::nullopt);
    EXPECT_EQ(material_alpha_percent("dir_hud/glass.png"), 28u);  // the file name alone counts
}

}  // namespace
}  // namespace corvane
