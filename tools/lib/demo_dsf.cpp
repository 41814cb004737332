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
constexpr double kMetresPerDegree = 111195.0;  // of latitude; of longitude times the cosine

// The sound west of the field, in metres east of the airport point. Its
// east shore lies west of every sea-level place of the captures by more than
// one post (313 m across), so that the height between the posts around them
// is exactly sea level.
constexpr double kSoundShoreM = -1950.0;
constexpr double kSoundShoreBendM = 400.0;
constexpr double kSoundShoreBendLengthM = 4000.0;
constexpr double kSoundBankM = 1000.0;       // from the shore to the land's height
constexpr double kSoundFarShoreM = -12500.0;
constexpr double kFarHillsM = 90.0;

double smoothstep(double lo, double hi, double x) {
    const double t = std::clamp((x - lo) / (hi - lo), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

std::filesystem::path demo_terrain_tile_path(const std::filesystem::path& demo_root) {
    return demo_root / "Global Scenery" / "Corvane Demo Terrain" / "Earth nav data" / "+40-130" / "+47-123.dsf";
}

double demo_sound_east_shore_m(double lat) {
    const double north_m = (lat - kDemoAirportLat) * kMetresPerDegree;
    // A shore that bends gently away from the airport to the north and south.
    return kSoundShoreM - kSoundShoreBendM * (1.0 - std::cos(north_m / kSoundShoreBendLengthM));
}

double demo_terrain_height_m(double lat, double lon) {
    const double pi = std::numbers::pi;
    const double fx = lon - kWest;   // 0 … 1 across the tile
    const double fy = lat - kSouth;
    // Away from the airport: foothills in the east and a soft swell
    // everywhere.
    const double east_rise = 420.0 * smoothstep(-122.15, -122.0, lon);
    const double swell = 38.0 * std::sin(2.0 * pi * 2.5 * fy) * std::sin(2.0 * pi * 1.5 * fx);
    // Within about 4 km of the field the ground is level at the field elevation.
    const double dx = (lon - kDemoAirportLon) * std::cos(kDemoAirportLat * pi / 180.0);
    const double dy = lat - kDemoAirportLat;
    const double blend = smoothstep(0.035, 0.15, std::hypot(dx, dy));
    const double land = kDemoFieldElevationM + blend * (east_rise + swell);
    // The sound: sea level west of the east shore, the bank climbing from it
    // to the land's height, low hills again beyond the far shore.
    const double east_m = dx * kMetresPerDegree;
    const double shore_m = demo_sound_east_shore_m(lat);
    if (east_m >= shore_m) return land * smoothstep(shore_m, shore_m + kSoundBankM, east_m);
    const double far_side = smoothstep(kSoundFarShoreM, kSoundFarShoreM - kSoundBankM * 2.0, east_m);
    return far_side * (kFarHillsM + 0.5 * swell);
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
