#pragma once
// The demo tree's terrain tile +47-123: a gentle invented elevation raster
// around the demo airport KSEA (47.45 N, 122.31 W), flat at the field
// elevation (about 132 m) near the airport and rising to foothills in the
// east. West of the field lies a sound at sea level (posts of exactly 0 m,
// which the ground draws as water): its east shore runs about 1.9 km west of
// the airport point, a bank climbs from the shore to the field's level
// within 1 km, and low land rises again beyond its far shore, 12.5 km west.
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

// Metres east of the airport point where the sound's east shore lies at
// latitude `lat`: the sound is west of it.
double demo_sound_east_shore_m(double lat);

// The tile's bytes (plain DSF).
Bytes demo_terrain_tile();

}  // namespace corvane::tools
