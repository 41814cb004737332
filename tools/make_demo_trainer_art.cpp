// Draws the pictures around the demo trainer: its aircraft icon, the paint
// texture of its body and one livery folder per paint scheme, each with the
// icon in that paint.
//
//   make_demo_trainer_art "<demo>/Aircraft/General Aviation/Cessna 172SP"
//
// writes "Cessna_172SP_icon11.png" and "objects/CRV_trainer_body.png" in the
// folder and "liveries/<name>/Cessna_172SP_icon11.png" for every scheme
// below; a scheme with a body texture of its own also gets
// "liveries/<name>/objects/CRV_trainer_body.png" (the others show the
// aircraft's own body). The output is the same on every run: flat-coloured
// shapes, no anti-aliasing, encoded by the small PNG writer of tools/lib, so the tool needs no
// image library.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "png_writer.hpp"
#include "trainer_body_uv.hpp"

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}) {}
    void set(int x, int y, Rgba c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<std::size_t>(y * w + x)] = c;
    }
};

std::vector<std::uint8_t> encode_png(const Image& img) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(img.px.size() * 4);
    for (const Rgba& c : img.px) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return corvane::tools::encode_png_rgba(rgba, static_cast<std::uint32_t>(img.w), static_cast<std::uint32_t>(img.h));
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void fill_rect(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) img.set(x, y, c);
}

void fill_ellipse(Image& img, float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) img.set(x, y, c);
        }
}

// Filled convex polygon by testing every pixel centre against its edges.
void fill_polygon(Image& img, const std::vector<std::array<float, 2>>& pts, Rgba c) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            bool pos = false, neg = false;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const auto& a = pts[i];
                const auto& b = pts[(i + 1) % pts.size()];
                const float cross = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
                if (cross > 0) pos = true;
                if (cross < 0) neg = true;
            }
            if (!(pos && neg)) img.set(x, y, c);
        }
}

struct Paint {
    const char* livery;  // folder name; nullptr for the aircraft's own paint
    Rgba body, stripe, tail;
    bool body_texture;   // writes its own objects/CRV_trainer_body.png
};

// A side view of a high-wing single-engine trainer, nose to the right,
// over a sky gradient.
Image draw_trainer(const Paint& p) {
    Image img(256, 128);
    for (int y = 0; y < img.h; ++y) {
        const auto t = static_cast<float>(y) / static_cast<float>(img.h);
        const Rgba sky{static_cast<std::uint8_t>(96 + 80 * t), static_cast<std::uint8_t>(150 + 60 * t), 235, 255};
        fill_rect(img, 0, y, img.w, y + 1, sky);
    }
    fill_rect(img, 0, 112, img.w, 128, Rgba{92, 132, 74, 255});     // grass
    const Rgba dark{40, 44, 52, 255}, glass{70, 110, 150, 255}, grey{150, 150, 158, 255};

    fill_polygon(img, {{{30, 46}, {52, 46}, {62, 66}, {36, 66}}}, p.tail);             // fin
    fill_rect(img, 26, 64, 66, 69, p.tail);                                            // stabiliser
    fill_polygon(img, {{{40, 62}, {170, 56}, {206, 62}, {206, 82}, {170, 90}, {58, 74}}}, p.body);  // fuselage
    fill_polygon(img, {{{60, 70}, {200, 70}, {200, 75}, {62, 74}}}, p.stripe);         // cheat line
    fill_polygon(img, {{{128, 56}, {168, 56}, {160, 68}, {134, 68}}}, glass);          // cabin windows
    fill_rect(img, 104, 48, 196, 54, p.body);                                          // wing
    fill_rect(img, 104, 54, 196, 56, dark);
    fill_polygon(img, {{{150, 56}, {154, 56}, {140, 88}, {136, 88}}}, grey);           // strut
    fill_rect(img, 206, 66, 214, 78, grey);                                            // spinner
    fill_rect(img, 213, 44, 217, 100, dark);                                           // propeller
    fill_rect(img, 186, 88, 189, 100, grey);                                           // nose gear leg
    fill_polygon(img, {{{134, 86}, {140, 86}, {128, 102}, {122, 102}}}, grey);         // main gear leg
    fill_ellipse(img, 187.5f, 104.0f, 6.0f, 6.0f, dark);
    fill_ellipse(img, 125.0f, 104.0f, 7.0f, 7.0f, dark);
    return img;
}

// The body texture: 256 × 128, laid out as trainer_body_uv.hpp says.
Image draw_body_texture(const Paint& p) {
    Image img(256, 128);
    const auto fill_uv = [&](trainer_uv::UvRect r, Rgba c) {  // t up, image rows down
        const auto x = [&](float s) { return static_cast<int>(std::lround(s * static_cast<float>(img.w))); };
        const auto y = [&](float t) { return static_cast<int>(std::lround((1.0f - t) * static_cast<float>(img.h))); };
        fill_rect(img, x(r.s0), y(r.t1), x(r.s1), y(r.t0), c);
    };
    // A rectangle of the fuselage loft's own coordinates.
    const auto on_fuselage = [](trainer_uv::UvRect r) {
        const trainer_uv::UvRect f = trainer_uv::fuselage;
        return trainer_uv::UvRect{f.s0 + r.s0 * (f.s1 - f.s0), f.t0 + r.t0 * (f.t1 - f.t0),
                                  f.s0 + r.s1 * (f.s1 - f.s0), f.t0 + r.t1 * (f.t1 - f.t0)};
    };
    const Rgba glass{70, 110, 150, 255}, grey{150, 150, 158, 255}, dark{40, 44, 52, 255};
    fill_uv(trainer_uv::fuselage, p.body);
    fill_uv(on_fuselage(trainer_uv::stripe_right), p.stripe);
    fill_uv(on_fuselage(trainer_uv::stripe_left), p.stripe);
    fill_uv(on_fuselage(trainer_uv::window_right), glass);
    fill_uv(on_fuselage(trainer_uv::window_left), glass);
    fill_uv(trainer_uv::paint_patch, p.body);
    fill_uv(trainer_uv::trim_patch, p.tail);
    fill_uv(trainer_uv::metal_patch, grey);
    fill_uv(trainer_uv::tyre_patch, dark);
    return img;
}

bool save(const std::filesystem::path& out, const Image& img) {
    const std::vector<std::uint8_t> png = encode_png(img);
    const auto written = corvane::write_file_atomic(
        out, std::span<const std::byte>(reinterpret_cast<const std::byte*>(png.data()), png.size()));
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error().text.c_str());
        return false;
    }
    std::printf("Saved %s (%zu bytes)\n", out.string().c_str(), png.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <aircraft folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string icon = "Cessna_172SP_icon11.png";
    const Paint paints[] = {
        {nullptr, {244, 244, 240, 255}, {30, 70, 150, 255}, {30, 70, 150, 255}, true},
        {"Club Blue", {36, 82, 168, 255}, {245, 245, 245, 255}, {245, 245, 245, 255}, false},
        {"Sunset Orange", {238, 128, 36, 255}, {70, 40, 30, 255}, {70, 40, 30, 255}, false},
        {"Trainer Red", {246, 246, 242, 255}, {196, 30, 36, 255}, {196, 30, 36, 255}, true},
    };
    for (const Paint& p : paints) {
        const std::filesystem::path folder = p.livery ? dir / "liveries" / p.livery : dir;
        if (!save(folder / icon, draw_trainer(p))) return 1;
        if (p.body_texture && !save(folder / "objects" / "CRV_trainer_body.png", draw_body_texture(p))) return 1;
    }
    return 0;
}
