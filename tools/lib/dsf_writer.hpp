#pragma once
// A small DSF writer for fixtures, seeds, benchmarks and the demo tree.
//
// Two levels:
//  - building blocks that emit exactly the bytes asked for (an atom with any
//    identifier and content, a pool with chosen plane encodings and a chosen
//    point count, raster headers with any field, a command stream opcode by
//    opcode), so tests can also write broken tiles on purpose;
//  - `DsfTileSpec` / `write_dsf`, which lays out a whole well-formed tile from
//    records: properties, definitions, pools of points in degrees, a raster
//    and a command stream.
//
// 7z archives of any bytes are written with libarchive (LZMA or LZMA2).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane::tools {

using Bytes = std::vector<std::byte>;

// Little-endian appending.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t v);
    ByteWriter& u16(std::uint16_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& i16(std::int16_t v);
    ByteWriter& i32(std::int32_t v);
    ByteWriter& f32(float v);
    ByteWriter& bytes(std::span<const std::byte> b);
    ByteWriter& text(std::string_view s);   // without terminator
    ByteWriter& cstr(std::string_view s);   // with a NUL after it

    const Bytes& data() const { return data_; }
    Bytes take() { return std::move(data_); }

private:
    Bytes data_;
};

// ---------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------

// One atom: identifier (4 letters, stored reversed), length = 8 + content.
Bytes dsf_atom(std::string_view name, std::span<const std::byte> content);
// An atom whose length field says `length` whatever the content is.
Bytes dsf_atom_with_length(std::string_view name, std::uint32_t length, std::span<const std::byte> content);
// Concatenation of several byte blocks.
Bytes concat(std::initializer_list<std::span<const std::byte>> parts);
// The bytes of a text, without a terminator.
Bytes text_bytes(std::string_view text);

// Whole file: cookie, version, the atoms as given and a 16-byte checksum
// (zeros; readers ignore it).
Bytes dsf_file(std::span<const std::byte> atoms, std::uint32_t version = 1);

// NUL-separated texts, each followed by a NUL (PROP, OBJT, POLY content).
Bytes dsf_texts(std::span<const std::string> texts);
Bytes dsf_texts(std::initializer_list<std::string_view> texts);

enum class PlaneEncoding : std::uint8_t { Raw = 0, Differenced = 1, RunLength = 2, RunLengthDifferenced = 3 };

// A plane's bytes: the encoding byte, then the values encoded. Differenced
// encodings store the 16-bit wrapping differences; run-length encodings
// choose repeat runs for 3 or more equal values and literal runs otherwise.
Bytes dsf_plane(PlaneEncoding encoding, std::span<const std::uint16_t> values);

// POOL content: point count, plane count, then the plane blocks as given.
Bytes dsf_pool_content(std::uint32_t point_count, std::uint8_t plane_count, std::span<const Bytes> planes);
// POOL content for planes of equal length, all with one encoding.
Bytes dsf_pool_content(std::span<const std::vector<std::uint16_t>> planes,
                       PlaneEncoding encoding = PlaneEncoding::Raw);

// SCAL content: (scale, offset) pairs.
Bytes dsf_scal_content(std::span<const std::pair<float, float>> pairs);

struct DemiFields {
    std::uint8_t version = 1;
    std::uint8_t bytes_per_sample = 2;
    std::uint16_t flags = 1;  // low two bits: 0 float, 1 signed, 2 unsigned; 4: point samples
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 1.0f;
    float offset = 0.0f;
};
Bytes dsf_demi_content(const DemiFields& f);

// Command stream, opcode by opcode (parameters as the reader expects them).
class DsfCommands {
public:
    DsfCommands& pool(std::uint16_t index);                      // 1
    DsfCommands& junction(std::uint32_t offset);                 // 2
    DsfCommands& definition(std::uint32_t index);                // 3, 4 or 5 by size
    DsfCommands& definition8(std::uint8_t index);                // 3
    DsfCommands& definition16(std::uint16_t index);              // 4
    DsfCommands& definition32(std::uint32_t index);              // 5
    DsfCommands& road_subtype(std::uint8_t subtype);             // 6
    DsfCommands& object(std::uint16_t index);                    // 7
    DsfCommands& object_range(std::uint16_t first, std::uint16_t end);  // 8
    DsfCommands& chain(std::span<const std::uint16_t> indices);  // 9
    DsfCommands& chain_range(std::uint16_t first, std::uint16_t end);   // 10
    DsfCommands& chain32(std::span<const std::uint32_t> indices);       // 11
    DsfCommands& polygon(std::uint16_t param, std::span<const std::uint16_t> indices);  // 12
    DsfCommands& polygon_range(std::uint16_t param, std::uint16_t first, std::uint16_t end);  // 13
    DsfCommands& nested_polygon(std::uint16_t param, std::span<const std::vector<std::uint16_t>> windings);  // 14
    DsfCommands& nested_polygon_ranges(std::uint16_t param, std::span<const std::uint16_t> bounds);  // 15
    DsfCommands& comment(std::string_view text);                 // 32
    DsfCommands& comment16(std::string_view text);               // 33
    DsfCommands& comment32(std::string_view text);               // 34
    DsfCommands& raw(std::span<const std::byte> b);              // anything, as given
    DsfCommands& op(std::uint8_t opcode);                        // a bare opcode byte

    const Bytes& bytes() const { return w_.data(); }

private:
    ByteWriter w_;
};

// ---------------------------------------------------------------------------
// Whole tiles
// ---------------------------------------------------------------------------

// A pool of points in real units: plane 0 longitude, plane 1 latitude, an
// optional plane 2 (heading for objects). Each plane is quantised to 16 bits
// over [offset, offset + scale].
struct DsfPoolSpec {
    std::vector<std::array<double, 3>> points;
    std::uint8_t planes = 2;                            // 2 or 3
    std::array<std::pair<float, float>, 3> scales{{{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}}};  // (scale, offset) per plane
    PlaneEncoding encoding = PlaneEncoding::Raw;
    std::optional<std::size_t> scal_pairs;              // pairs in its SCAL atom (default: planes)
};

struct DsfRasterSpec {
    DemiFields header;                 // width, height, bytes per sample, flags, scale, offset
    std::vector<double> raw_samples;   // stored values, row 0 south; written in the header's type
};

struct DsfTileSpec {
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::string> object_defs;
    std::vector<std::string> polygon_defs;
    std::vector<DsfPoolSpec> pools;
    std::optional<DsfRasterSpec> raster;
    Bytes commands;
};

// Quantises `value` to a pool's 16-bit value over [offset, offset + scale].
std::uint16_t dsf_quantise(double value, float scale, float offset);

// Samples of a raster written in its header's sample type.
Bytes dsf_demd_content(const DemiFields& header, std::span<const double> raw_samples);

// Lays out HEAD, DEFN, GEOD, DEMS and CMDS for a spec.
Bytes write_dsf(const DsfTileSpec& spec);

// ---------------------------------------------------------------------------
// 7z
// ---------------------------------------------------------------------------

enum class SevenZipMethod { Lzma1, Lzma2 };

struct SevenZipEntry {
    std::string name;     // path inside the archive
    bool is_dir = false;
    Bytes content;        // files only
};

// A 7z archive held in memory with the given entries in order;
// compression_level 0 (fastest) … 9.
Result<Bytes> write_7z(std::span<const SevenZipEntry> entries, SevenZipMethod method = SevenZipMethod::Lzma2,
                       int compression_level = 1);

}  // namespace corvane::tools
