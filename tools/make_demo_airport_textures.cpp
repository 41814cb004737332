// Paints the demo tree's ground and runway textures from tileable value
// noise and writes them as DXT1 DDS files:
//   <demo>/Resources/bitmaps/terrain/forest/Mixed0_000.dds      256 x 256, mixed woodland seen from above
//   <demo>/Resources/bitmaps/runways/asphalt/rway_pave.dds      128 x 256, asphalt with lengthwise wear
// The ground texture repeats every 210 m on the ground grid (tinted by the
// grid's vertex colours), the runway texture once across a runway and every
// 45 m along it (v runs along the runway). No conifer texture is made, so
// the demo takes the ground's second candidate. Usage:
//   make_demo_airport_textures <demo dir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/numeric.hpp"
#include "dds_writer.hpp"

namespace {

// A repeatable value in 0..1 for a lattice point.
float lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise with `cells_x` × `cells_y` lattice cells over the picture,
// wrapping at its edges so the texture tiles.
float value_noise(float u, float v, int cells_x, int cells_y, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells_x);
    const float y = v * static_cast<float>(cells_y);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0));
    const float fy = smooth(y - static_cast<float>(y0));
    const auto at = [&](int i, int j) {
        return lattice(((i % cells_x) + cells_x) % cells_x, ((j % cells_y) + cells_y) % cells_y, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of value noise, 0..1.
float fractal(float u, float v, int cells_x, int cells_y, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.0f, amp = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * value_noise(u, v, cells_x << o, cells_y << o, seed + static_cast<std::uint32_t>(o));
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

std::uint8_t byte(float c) { return corvane::saturating_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Picture {
    std::uint32_t width, height;
    std::vector<std::uint8_t> rgba;
};

struct Rgb {
    float r, g, b;
};

// A width × height opaque picture whose pixel at (u, v) (0..1 over the
// picture, v down) is shade(u, v).
template <class Shade>
Picture paint(std::uint32_t width, std::uint32_t height, Shade shade) {
    Picture p{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 255)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb c = shade(static_cast<float>(x) / static_cast<float>(width),
                                static_cast<float>(y) / static_cast<float>(height));
            std::uint8_t* px = &p.rgba[(std::size_t{y} * width + x) * 4];
            px[0] = byte(c.r);
            px[1] = byte(c.g);
            px[2] = byte(c.b);
        }
    return p;
}

// Woodland from above: tree crowns of two greens over darker gaps, with
// patches of brown clearings.
Picture mixed_woodland() {
    return paint(256, 256, [](float u, float v) {
        const float crowns = fractal(u, v, 16, 16, 3, 11);
        const float kind = fractal(u, v, 4, 4, 2, 23);
        const float clearing = fractal(u, v, 3, 3, 3, 37);
        const float light = 0.55f + 0.65f * crowns;
        // Broadleaf (yellow-green) and conifer (blue-green) stands.
        Rgb c{(0.26f + 0.10f * kind) * light, (0.40f + 0.06f * kind) * light, (0.20f - 0.06f * kind) * light};
        if (clearing > 0.62f) {
            const float t = std::min((clearing - 0.62f) * 8.0f, 1.0f);
            c.r += (0.46f * light - c.r) * t;
            c.g += (0.40f * light - c.g) * t;
            c.b += (0.28f * light - c.b) * t;
        }
        return c;
    });
}

// Asphalt: fine grain, darker rubbered bands down the middle of the width,
// faint lengthwise streaks.
Picture asphalt() {
    return paint(128, 256, [](float u, float v) {
        const float grain = fractal(u, v, 32, 64, 2, 51);
        const float streak = fractal(u, v, 24, 2, 2, 63);
        const float wear = std::exp(-std::pow((u - 0.5f) / 0.18f, 2.0f));
        const float grey = 0.40f + 0.10f * grain + 0.05f * streak - 0.08f * wear;
        return Rgb{grey, grey * 1.01f, grey * 1.04f};
    });
}

bool write(const std::filesystem::path& path, const Picture& p) {
    std::filesystem::create_directories(path.parent_path());
    const auto bytes = corvane::tools::encode_dds_rgba(p.rgba, p.width, p.height, corvane::tools::DdsBlocks::Dxt1);
    auto written = corvane::write_file_atomic(path, bytes);
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", path.string().c_str(), written.error().text.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_airport_textures <demo dir>\n");
        return 2;
    }
    const std::filesystem::path demo = argv[1];
    const bool ok = write(demo / "Resources/bitmaps/terrain/forest/Mixed0_000.dds", mixed_woodland()) &&
                    write(demo / "Resources/bitmaps/runways/asphalt/rway_pave.dds", asphalt());
    return ok ? 0 : 1;
}
