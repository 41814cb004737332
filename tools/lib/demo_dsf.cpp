#include "demo_dsf.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::tools {

namespace {

constexpr int kWest = -123;
constexpr int kSouth = 47;
constexpr std::uint32_t kSamples = 241;  // per side: a post every 15 arc seconds
constexpr float kMetresPerStep = 0.25f;

double smoothstep(double lo, double hi, double x) {
    const double t = std::clamp((x - lo) / (hi - lo), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

std::filesystem::path demo_terrain_tile_path(const std::filesystem::path& demo_root) {
    return demo_root / "Global Scenery" / "Corvane Demo Terrain" / "Earth nav data" / "+40-130" / "+47-123.dsf";
}

double demo_terrain_height_m(double lat, double lon) {
    const double pi = std::numbers::pi;
    const double fx = lon - kWest;   // 0 … 1 across the tile
    const double fy = lat - kSouth;
    // Away from the airport: foothills in the east, water level in the west,
    // and a soft swell everywhere.
    const double east_rise = 420.0 * smoothstep(-122.15, -122.0, lon);
    const double west_fall = -125.0 * smoothstep(-122.42, -122.55, lon);
    const double swell = 38.0 * std::sin(2.0 * pi * 2.5 * fy) * std::sin(2.0 * pi * 1.5 * fx);
    const double open = kDemoFieldElevationM + east_rise + west_fall + swell;
    // Within about 4 km of the field the ground is level at the field elevation.
    const double dx = (lon - kDemoAirportLon) * std::cos(kDemoAirportLat * pi / 180.0);
    const double dy = lat - kDemoAirportLat;
    const double blend = smoothstep(0.035, 0.15, std::hypot(dx, dy));
    return std::max(2.0, kDemoFieldElevationM + blend * (open - kDemoFieldElevationM));
}

Bytes demo_terrain_tile() {
    DsfTileSpec spec;
    spec.properties = {
        {"sim/west", std::to_string(kWest)},
        {"sim/east", std::to_string(kWest + 1)},
        {"sim/south", std::to_string(kSouth)},
        {"sim/north", std::to_string(kSouth + 1)},
        {"sim/planet", "earth"},
        {"sim/creation_agent", "Corvane make_demo_dsf"},
    };
    DsfRasterSpec r;
    r.header.bytes_per_sample = 2;
    r.header.flags = 1 | 4;  // signed 16-bit posts on the tile's edges
    r.header.width = kSamples;
    r.header.height = kSamples;
    r.header.scale = kMetresPerStep;
    r.header.offset = 0.0f;
    r.raw_samples.reserve(std::size_t{kSamples} * kSamples);
    for (std::uint32_t row = 0; row < kSamples; ++row) {
        for (std::uint32_t col = 0; col < kSamples; ++col) {
            const double lat = kSouth + static_cast<double>(row) / (kSamples - 1);
            const double lon = kWest + static_cast<double>(col) / (kSamples - 1);
            r.raw_samples.push_back(demo_terrain_height_m(lat, lon) / kMetresPerStep);
        }
    }
    spec.raster = std::move(r);
    return write_dsf(spec);
}

}  // namespace corvane::tools
