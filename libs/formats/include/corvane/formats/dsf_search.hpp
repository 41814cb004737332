#pragma once
// Finding and loading the DSF files of one 1° × 1° tile.
//
//   <root>/Custom Scenery/<pack>/Earth nav data/+40-130/+47-123.dsf
//   <root>/Global Scenery/<pack>/Earth nav data/+40-130/+47-123.dsf
//
// A tile file is either a plain DSF or a 7z archive whose first file entry is
// one. The searches read files only and keep nothing between calls; a file
// they cannot use is passed over, and named in the log when it is refused
// (below).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvane/formats/dsf.hpp"

namespace corvane {

// South-west corner of the tile holding a point, and the corner of the
// ten-degree folder holding that tile. Saturating 32-bit degrees; a
// non-number counts as 0.
struct DsfTileCoord {
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::int32_t folder_lat = 0;
    std::int32_t folder_lon = 0;
};

DsfTileCoord dsf_tile_coord(double lat, double lon);

// "+40-130/+47-123.dsf" for (47.45, -122.31): folder, then tile, signed and
// zero-padded to 2 latitude and 3 longitude digits.
std::string dsf_tile_relative_path(double lat, double lon);

// Both searches name, once per run, every tile file they pass over because
// it is refused: no regular file (a folder, a pipe, a device), not a DSF,
// an archive that does not unpack (warn_about_file); and every tile file
// cut short ("<path>: cut short"), which they go on to use for what it
// holds, as any other tile.
//
// Terrain search: candidates from every pack of "Custom Scenery", then of
// "Global Scenery" (each in name order), tried largest file first (stable);
// the first tile that has an elevation raster wins. A tile read before it
// that has none is named too ("<path>: no elevation raster"), unless it is
// an overlay (property "sim/overlay" 1), which never has one, or was named
// as cut short.
// Result: the file's path and its tile, or nothing.
std::optional<std::pair<std::filesystem::path, DsfTile>> load_dsf_tile(const std::filesystem::path& root,
                                                                        double lat, double lon);

// Largest overlay tile file that is read; bigger files are passed over, and
// so is a 7z tile (terrain or overlay) whose DSF unpacks to more than
// kDsfMaxUnpackedBytes.
inline constexpr std::uintmax_t kOverlayDsfMaxBytes = 2'000'000;

// Overlay search: the tile of every pack folder of "Custom Scenery" (in path
// order) that reads and places at least one object.
// Result: (pack folder, tile) pairs in pack order.
std::vector<std::pair<std::filesystem::path, DsfTile>> load_overlay_dsf_tiles(const std::filesystem::path& root,
                                                                              double lat, double lon);

}  // namespace corvane
