#pragma once
// The demo tree's terrain tile +47-123: a gentle invented elevation raster
// around the demo airport KSEA (47.45 N, 122.31 W), flat at the field
// elevation (about 132 m) near the airport, falling towards the water in the
// west and rising to foothills in the east.
#include <filesystem>

#include "dsf_writer.hpp"

namespace corvane::tools {

inline constexpr double kDemoAirportLat = 47.45;
inline constexpr double kDemoAirportLon = -122.31;
inline constexpr double kDemoFieldElevationM = 132.0;

// Path of the tile below the demo root, where the terrain search finds it.
std::filesystem::path demo_terrain_tile_path(const std::filesystem::path& demo_root);

// Height of the invented terrain in metres at a point of the tile.
double demo_terrain_height_m(double lat, double lon);

// The tile's bytes (plain DSF).
Bytes demo_terrain_tile();

}  // namespace corvane::tools
