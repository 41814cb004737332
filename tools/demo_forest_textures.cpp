// Draws the tree atlases of the demo forests and writes them as PNG:
//   <demo>/Resources/default scenery/1000 forests/broad_cld_wet.png   256 x 256, four broadleaf trees
//   <demo>/Custom Scenery/Corvane Cascade Foothills/forests/foothill_firs.png   256 x 128, two firs
// Each tree fills one 128 x 128 cell, trunk at the bottom centre; the
// background is transparent. Usage: demo_forest_textures <demo dir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "corvane/formats/fs.hpp"
#include "corvane/formats/numeric.hpp"

namespace {

// Rows run top to bottom, four bytes a pixel. The buffer starts as zeros, so a pixel that no shape
// draws keeps alpha 0 and stays transparent.
struct Image {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w * h * 4), 0) {}
    // Colours are shares of 1 and the pixel becomes fully opaque. A later shape replaces an
    // earlier one without blending, so drawing order decides what shows. The bounds test is
    // against the whole image, not a tree's cell: a shape too wide for its cell would spill into
    // the neighbouring tree.
    void put(int x, int y, float r, float g, float b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        p[0] = corvane::saturating_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = corvane::saturating_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = corvane::saturating_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = 255;
    }
};

// A repeatable value in 0..1 for a pixel, for leaf texture.
float speckle(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so the mixing is well defined and repeats exactly for
    // the same pixel and seed.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// `top` is drawn and `bottom` is not, while both side columns are: a half width of 3 gives a trunk
// 7 pixels wide.
void trunk(Image& img, int cx, int top, int bottom, int half_width) {
    for (int y = top; y < bottom; ++y)
        for (int x = cx - half_width; x <= cx + half_width; ++x) {
            const float shade = 0.8f + 0.2f * speckle(x, y, 7);
            img.put(x, y, 0.36f * shade, 0.25f * shade, 0.16f * shade);
        }
}

// A round crown of overlapping blobs inside the cell at (ox, oy).
void broadleaf(Image& img, int ox, int oy, float hue, std::uint32_t seed) {
    // The trunk comes first so that the crown covers its upper end: the largest blob reaches down
    // to about row 84, the trunk starts at row 80.
    trunk(img, ox + 64, oy + 80, oy + 128, 4 + static_cast<int>(seed % 2));
    // Centre x, centre y and radius in cell pixels. Together they span about x 20 to 108 and y 10
    // to 86, inside the 128-pixel cell.
    const float blobs[5][3] = {{64, 50, 34}, {44, 62, 24}, {84, 62, 24}, {56, 30, 20}, {74, 34, 20}};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            bool inside = false;
            float light = 0.0f;
            for (const auto& b : blobs) {
                const float dx = static_cast<float>(x) - b[0], dy = static_cast<float>(y) - b[1];
                // Distance as a share of the blob's radius: 0 at its centre, 1 at the rim.
                const float d = std::sqrt(dx * dx + dy * dy) / b[2];
                if (d < 1.0f) {
                    inside = true;
                    // Where blobs overlap the brightest wins, which keeps each one's rounded look.
                    // Rows above a centre have negative dy and gain light: in the blob of radius
                    // 34, 17 pixels above the centre gives 1 - 0.3 + 0.085 = 0.785, 17 below gives
                    // 0.615.
                    light = std::max(light, 1.0f - d * 0.6f - dy / 200.0f);
                }
            }
            if (!inside) continue;
            const float leaf = 0.7f + 0.3f * speckle(x, y, seed);
            // The floor of 0.3 matters at the crown's underside, where light would fall to about
            // 0.23.
            const float v = std::clamp(light, 0.3f, 1.0f) * leaf;
            img.put(ox + x, oy + y, (0.18f + hue * 0.25f) * v, (0.42f + hue * 0.1f) * v, 0.12f * v);
        }
}

// A fir of stacked triangles inside the cell at (ox, oy).
void fir(Image& img, int ox, int oy, float slim, std::uint32_t seed) {
    trunk(img, ox + 64, oy + 108, oy + 128, 3);
    for (int y = 4; y < 112; ++y) {
        const float t = static_cast<float>(y - 4) / 108.0f;           // 0 at the tip, 1 at the base
        // Each tier is 27 rows high, and the width drops back where a new one starts. With slim 1,
        // row 30 has a half width of about 19.7 and row 31 only about 11.3, which makes the
        // sawtooth outline.
        const float tier = std::fmod(t * 4.0f, 1.0f);                  // four tiers of branches
        const float half = (8.0f + 50.0f * t) * (0.55f + 0.45f * tier) * slim;
        for (int x = 0; x < 128; ++x) {
            const float dx = std::fabs(static_cast<float>(x) - 64.0f);
            if (dx > half) continue;
            const float v = (0.65f + 0.35f * speckle(x, y, seed)) * (1.0f - 0.35f * dx / (half + 1.0f));
            img.put(ox + x, oy + y, 0.08f * v, 0.30f * v, 0.14f * v);
        }
    }
}

// Appends to the vector passed as `ctx`, so the encoder may hand over its output in one piece or
// several.
void write_sink(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool save(const Image& img, const std::filesystem::path& path) {
    std::vector<std::uint8_t> png;
    // The whole PNG is built in memory first, so a failed encoding leaves the file at `path`
    // untouched.
    if (!stbi_write_png_to_func(write_sink, &png, img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        std::fprintf(stderr, "PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    auto r = corvane::write_file_atomic(path, std::span(reinterpret_cast<const std::byte*>(png.data()), png.size()));
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error().text.c_str());
        return false;
    }
    std::printf("Saved %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_forest_textures <demo dir>\n");
        return 2;
    }
    const std::filesystem::path demo = argv[1];

    Image broad(256, 256);
    broadleaf(broad, 0, 0, 0.2f, 11);
    broadleaf(broad, 128, 0, 0.6f, 23);
    broadleaf(broad, 0, 128, 0.0f, 37);
    broadleaf(broad, 128, 128, 0.9f, 41);

    Image firs(256, 128);
    fir(firs, 0, 0, 1.0f, 53);
    fir(firs, 128, 0, 0.75f, 67);

    // The fir atlas is not written when saving the broadleaf one fails.
    const bool ok = save(broad, demo / "Resources/default scenery/1000 forests/broad_cld_wet.png") &&
                    save(firs, demo / "Custom Scenery/Corvane Cascade Foothills/forests/foothill_firs.png");
    return ok ? 0 : 1;
}
