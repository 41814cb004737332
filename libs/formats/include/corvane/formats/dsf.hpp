#pragma once
// DSF scenery tile reader (binary, one 1° × 1° tile, plain or packed in a 7z
// archive).
//
//   offset 0        "ZEPHRDSF"                cookie
//   offset 8        u32 version               ignored
//   offset 12 ...   atoms                     up to 16 bytes before the end
//   size - 16       16-byte checksum          ignored
//
//   atom            u32 id, u32 length (header included), content
//                   the id's most significant byte is the name's first
//                   letter, so "HEAD" lies on disk as the bytes D A E H
//
//   HEAD { PROP "sim/west\0-123\0sim/south\0 47\0" }       bounds, properties
//   DEFN { OBJT "a.obj\0b.obj\0"  POLY "c.fac\0" }         definition names
//   GEOD { POOL u32 points, u8 planes, planes...           16-bit point pools
//          SCAL n × (f32 scale, f32 offset) }              one per POOL
//   DEMS { DEMI u8 version, u8 bytes/sample, u16 flags,    raster header
//               u32 width, u32 height, f32 scale, f32 offset
//          DEMD samples, row 0 along the south edge }
//   CMDS opcode stream: pools, definitions, object placements, road chains,
//        polygons; several CMDS atoms form one stream
//
// Read but skipped: 32-bit pools and scales (PO32, SC32), the terrain,
// network and raster name tables, terrain patches (opcode 16 and above end
// the command stream), 32-bit chains and comments. Only the first raster
// that decodes is kept.
//
// The reader is a pure function of the bytes. Apart from a missing cookie or
// an archive that does not unpack, defects never fail the parse: they leave
// parts of the tile empty. A file cut short is read up to its last whole
// atom and says so (cut_short).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// One point of a polygon or road chain, degrees (latitude first).
struct DsfPoint {
    double lat = 0.0;
    double lon = 0.0;
};

struct DsfObjectPlacement {
    std::string name;     // copy of the object definition's name
    double lon = 0.0;     // degrees
    double lat = 0.0;     // degrees
    float heading = 0.0f; // degrees, as scaled from the pool's third plane
};

struct DsfPolygon {
    std::string name;                          // copy of the polygon definition's name
    std::vector<std::vector<DsfPoint>> windings;  // the first is the outer ring (3+ points)
    std::uint16_t param = 0;                   // the drawing command's parameter
};

struct DsfRoadChain {
    std::vector<DsfPoint> points;  // 2 or more
    std::uint8_t subtype = 0;      // road subtype in force when drawn
};

// Elevation raster in metres. Sample row × width + column; row 0 runs along
// the south edge, column 0 along the west edge.
struct DsfRaster {
    std::vector<float> samples;  // exactly width × height, already raw × scale + offset
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 1.0f;          // as written in the raster header
    float offset = 0.0f;         // as written in the raster header
    bool area_pixels = false;    // header flag 4 clear: samples are cell centres
};

struct DsfTile {
    std::vector<std::string> object_defs;   // OBJT names in file order
    std::vector<DsfObjectPlacement> objects;
    std::vector<std::string> polygon_defs;  // POLY names in file order
    std::vector<DsfPolygon> polygons;
    std::vector<DsfRoadChain> road_chains;
    std::optional<DsfRaster> raster;        // the first raster that decodes
    std::map<std::string, std::string> properties;  // later pairs replace earlier ones
    // The file ends inside a top-level atom (its length runs past the end,
    // or its header is cut through): the tile holds only what came before.
    // A whole file never does.
    bool cut_short = false;

    // Bounds in degrees from "sim/west", "sim/east", "sim/south", "sim/north".
    // Missing or unusable west/south give 0; missing or unusable east/north
    // (including east == west, north == south) give west + 1 / south + 1.
    double west = 0.0;
    double east = 1.0;
    double south = 0.0;
    double north = 1.0;

    // Terrain height in metres at a point (degrees), interpolated bilinearly
    // from the raster; points beyond the tile take the nearest edge's value.
    // Nothing without a raster or when the raster is under 2 × 2 samples;
    // never a value that is not finite.
    std::optional<float> height_at(double lat, double lon) const;
};

// Range commands let a few bytes name tens of thousands of pool points, so
// the points one tile may emit (placements, chain and polygon vertices) are
// capped: a crafted tile cannot exhaust memory. Real tiles stay far below.
inline constexpr std::size_t kDsfMaxEmittedPoints = 8'000'000;

// The most a 7z tile's DSF may unpack to, for terrain and overlay tiles
// alike: a small archive can inflate to gigabytes, and real tiles stay far
// below this.
inline constexpr std::size_t kDsfMaxUnpackedBytes = 32'000'000;

// Parses one tile file from its bytes: a plain DSF, or a 7z archive whose
// first entry that is not a folder is one. Points past `max_points` are
// dropped. Errors (kind Other: the tile search passes over any bad tile):
//  - "not a DSF file": the DSF bytes are fewer than 28 or do not begin with
//    the cookie;
//  - libarchive's text or "no file entry in 7z archive": the archive cannot
//    be opened, holds no file or does not unpack;
//  - "7z entry larger than the unpack limit": the entry declares or unpacks
//    to more than `max_unpacked_bytes` (never held beyond that);
//    "7z entry longer than it declares": its stream runs past its size.
Result<DsfTile> parse_dsf(std::span<const std::byte> bytes, std::size_t max_points = kDsfMaxEmittedPoints,
                          std::size_t max_unpacked_bytes = kDsfMaxUnpackedBytes);
// Reads a tile file (Io error with the reader's text when it cannot be read)
// and parses it; a parse error's text is prefixed with the path ("<path>:
// not a DSF file").
Result<DsfTile> load_dsf(const std::filesystem::path& path, std::size_t max_unpacked_bytes = kDsfMaxUnpackedBytes);

}  // namespace corvane
