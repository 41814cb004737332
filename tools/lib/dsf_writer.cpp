/*
 * Turns tile descriptions into DSF bytes from the bottom up: little-endian fields are gathered
 * into planes, commands and other contents, these are wrapped in atoms that carry an id and a
 * length, and write_dsf joins the atoms into a file. The smaller builders can also be called
 * alone, to assemble a tile piece by piece. Most counts are cast to the width of their field
 * without a check, so callers must keep within it. The last part packs named entries into a 7z
 * archive in memory through libarchive.
 */
#include "dsf_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <archive.h>
#include <archive_entry.h>

#include "corvane/formats/numeric.hpp"

namespace corvane::tools {

// ---------------------------------------------------------------------------
// ByteWriter
// ---------------------------------------------------------------------------

namespace {

// Copies the value's own bytes, so floats keep their bit pattern, and reverses them on a
// big-endian host. The 16-bit value 0x1234 comes out as 34 12 on either kind.
template <class T>
void put_le(Bytes& out, T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    for (unsigned char c : b) out.push_back(static_cast<std::byte>(c));
}

}  // namespace

// The comma operator runs the append and then yields the writer, so calls can be chained.
ByteWriter& ByteWriter::u8(std::uint8_t v) { return put_le(data_, v), *this; }
ByteWriter& ByteWriter::u16(std::uint16_t v) { return put_le(data_, v), *this; }
ByteWriter& ByteWriter::u32(std::uint32_t v) { return put_le(data_, v), *this; }
ByteWriter& ByteWriter::i16(std::int16_t v) { return put_le(data_, v), *this; }
ByteWriter& ByteWriter::i32(std::int32_t v) { return put_le(data_, v), *this; }
ByteWriter& ByteWriter::f32(float v) { return put_le(data_, v), *this; }

// `b` must not view this writer's own buffer, since growing it can move the bytes being read.
ByteWriter& ByteWriter::bytes(std::span<const std::byte> b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
}

ByteWriter& ByteWriter::text(std::string_view s) {
    for (char c : s) data_.push_back(static_cast<std::byte>(c));
    return *this;
}

// The zero byte is the sole separator, so text holding a zero would read back as two strings.
ByteWriter& ByteWriter::cstr(std::string_view s) { return text(s).u8(0); }

// ---------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------

namespace {

// The first character lands in the highest byte, so the little-endian write puts the name in the
// file backwards: "HEAD" becomes 0x48454144 and is stored as "DAEH". Shorter names are padded with
// spaces and longer ones cut to four characters. The unsigned cast keeps characters above 127 from
// smearing sign bits over the rest.
std::uint32_t atom_id(std::string_view name) {
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        id = (id << 8) | static_cast<unsigned char>(i < name.size() ? name[i] : ' ');
    }
    return id;
}

}  // namespace

// Writes `length` as given, without comparing it with the content, so an atom can be made whose
// stated length disagrees with its bytes.
Bytes dsf_atom_with_length(std::string_view name, std::uint32_t length, std::span<const std::byte> content) {
    ByteWriter w;
    w.u32(atom_id(name)).u32(length).bytes(content);
    return w.take();
}

// The length counts the atom's own header, four bytes of id and four of length, so an empty atom
// has length 8.
Bytes dsf_atom(std::string_view name, std::span<const std::byte> content) {
    return dsf_atom_with_length(name, static_cast<std::uint32_t>(content.size() + 8), content);
}

Bytes concat(std::initializer_list<std::span<const std::byte>> parts) {
    Bytes out;
    for (auto p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes text_bytes(std::string_view text) { return ByteWriter().text(text).take(); }

// The sixteen bytes after the atoms are zeros, not computed from the content. With no atoms the
// result is 8 + 4 + 16 = 28 bytes.
Bytes dsf_file(std::span<const std::byte> atoms, std::uint32_t version) {
    ByteWriter w;
    w.text("ZEPHRDSF").u32(version).bytes(atoms);
    for (int i = 0; i < 16; ++i) w.u8(0);
    return w.take();
}

// No count is stored: a string's index is its position in the list, so reordering the texts
// changes what definition commands refer to.
Bytes dsf_texts(std::span<const std::string> texts) {
    ByteWriter w;
    for (const auto& t : texts) w.cstr(t);
    return w.take();
}

Bytes dsf_texts(std::initializer_list<std::string_view> texts) {
    ByteWriter w;
    for (auto t : texts) w.cstr(t);
    return w.take();
}

// Writes the encoding byte and then the values, differenced first where asked and run-length
// packed after that. A reader has to undo the two in the opposite order.
Bytes dsf_plane(PlaneEncoding encoding, std::span<const std::uint16_t> values) {
    ByteWriter w;
    w.u8(static_cast<std::uint8_t>(encoding));
    std::vector<std::uint16_t> v(values.begin(), values.end());
    if (encoding == PlaneEncoding::Differenced || encoding == PlaneEncoding::RunLengthDifferenced) {
        // Starting from zero leaves the first value unchanged.
        std::uint16_t prev = 0;
        for (auto& x : v) {
            // `x` refers to the element itself, so its value is saved before the difference
            // overwrites it.
            const std::uint16_t cur = x;
            // Differences wrap modulo 65536: 10 followed by 4 stores 65530, and adding that back
            // in 16 bits gives 4 again.
            x = static_cast<std::uint16_t>(cur - prev);
            prev = cur;
        }
    }
    if (encoding == PlaneEncoding::Raw || encoding == PlaneEncoding::Differenced) {
        for (auto x : v) w.u16(x);
        return w.take();
    }
    // Length of the run of equal values starting at `i`, which must be a valid index. It stops at
    // 127 because the count shares its byte with the 0x80 run flag.
    const auto run_at = [&](std::size_t i) {
        std::size_t n = 1;
        while (i + n < v.size() && v[i + n] == v[i] && n < 127) ++n;
        return n;
    };
    std::size_t i = 0;
    while (i < v.size()) {
        const std::size_t run = run_at(i);
        // A run takes three bytes whatever its length. Lifting a pair out of the middle of a
        // literal block would save one byte and spend it on another count byte, so runs start at
        // three. For example 5, 5, 5, 7, 8 becomes 0x83 5, then 0x02 7 8.
        if (run >= 3) {
            w.u8(static_cast<std::uint8_t>(0x80 | run)).u16(v[i]);
            i += run;
            continue;
        }
        // Gathers literals until a run worth packing begins. The value at `i` is known to start
        // none, so `n` reaches at least 1 and the outer loop moves on.
        std::size_t n = 0;
        while (i + n < v.size() && n < 127 && run_at(i + n) < 3) ++n;
        w.u8(static_cast<std::uint8_t>(n));
        for (std::size_t k = 0; k < n; ++k) w.u16(v[i + k]);
        i += n;
    }
    return w.take();
}

// Takes planes that are already encoded and writes both counts as given, without comparing them
// with the blocks.
Bytes dsf_pool_content(std::uint32_t point_count, std::uint8_t plane_count, std::span<const Bytes> planes) {
    ByteWriter w;
    w.u32(point_count).u8(plane_count);
    for (const auto& p : planes) w.bytes(p);
    return w.take();
}

// The point count comes from the first plane, so the planes must be equally long. No planes gives
// zero for both counts.
Bytes dsf_pool_content(std::span<const std::vector<std::uint16_t>> planes, PlaneEncoding encoding) {
    std::vector<Bytes> blocks;
    for (const auto& p : planes) blocks.push_back(dsf_plane(encoding, p));
    const auto count = planes.empty() ? 0u : static_cast<std::uint32_t>(planes[0].size());
    return dsf_pool_content(count, static_cast<std::uint8_t>(planes.size()), blocks);
}

Bytes dsf_scal_content(std::span<const std::pair<float, float>> pairs) {
    ByteWriter w;
    for (const auto& [scale, offset] : pairs) w.f32(scale).f32(offset);
    return w.take();
}

// The order and widths of these fields are the layout itself; together they take 20 bytes.
Bytes dsf_demi_content(const DemiFields& f) {
    ByteWriter w;
    w.u8(f.version).u8(f.bytes_per_sample).u16(f.flags).u32(f.width).u32(f.height).f32(f.scale).f32(f.offset);
    return w.take();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

DsfCommands& DsfCommands::pool(std::uint16_t index) { return w_.u8(1).u16(index), *this; }
DsfCommands& DsfCommands::junction(std::uint32_t offset) { return w_.u8(2).u32(offset), *this; }
// Picks the narrowest form that holds the index: 255 is written as 03 FF, 256 as 04 00 01, and
// 65536 needs the 32-bit form. Call the sized forms directly to get a wider one than the index
// needs.
DsfCommands& DsfCommands::definition(std::uint32_t index) {
    if (index <= 0xFF) return definition8(static_cast<std::uint8_t>(index));
    if (index <= 0xFFFF) return definition16(static_cast<std::uint16_t>(index));
    return definition32(index);
}
DsfCommands& DsfCommands::definition8(std::uint8_t index) { return w_.u8(3).u8(index), *this; }
DsfCommands& DsfCommands::definition16(std::uint16_t index) { return w_.u8(4).u16(index), *this; }
DsfCommands& DsfCommands::definition32(std::uint32_t index) { return w_.u8(5).u32(index), *this; }
DsfCommands& DsfCommands::road_subtype(std::uint8_t subtype) { return w_.u8(6).u8(subtype), *this; }
DsfCommands& DsfCommands::object(std::uint16_t index) { return w_.u8(7).u16(index), *this; }
// `end` is one past the last index: 0, 4 covers a pool of four points.
DsfCommands& DsfCommands::object_range(std::uint16_t first, std::uint16_t end) {
    return w_.u8(8).u16(first).u16(end), *this;
}
// The count is a single byte, so a list can hold at most 255 indices. The same limit holds for
// chain32 and polygon.
DsfCommands& DsfCommands::chain(std::span<const std::uint16_t> indices) {
    w_.u8(9).u8(static_cast<std::uint8_t>(indices.size()));
    for (auto i : indices) w_.u16(i);
    return *this;
}
DsfCommands& DsfCommands::chain_range(std::uint16_t first, std::uint16_t end) {
    return w_.u8(10).u16(first).u16(end), *this;
}
DsfCommands& DsfCommands::chain32(std::span<const std::uint32_t> indices) {
    w_.u8(11).u8(static_cast<std::uint8_t>(indices.size()));
    for (auto i : indices) w_.u32(i);
    return *this;
}
DsfCommands& DsfCommands::polygon(std::uint16_t param, std::span<const std::uint16_t> indices) {
    w_.u8(12).u16(param).u8(static_cast<std::uint8_t>(indices.size()));
    for (auto i : indices) w_.u16(i);
    return *this;
}
DsfCommands& DsfCommands::polygon_range(std::uint16_t param, std::uint16_t first, std::uint16_t end) {
    return w_.u8(13).u16(param).u16(first).u16(end), *this;
}
// Each winding carries its own one-byte count after the count of windings. Windings of four and
// three points give 02, then 04 with four indices, then 03 with three.
DsfCommands& DsfCommands::nested_polygon(std::uint16_t param, std::span<const std::vector<std::uint16_t>> windings) {
    w_.u8(14).u16(param).u8(static_cast<std::uint8_t>(windings.size()));
    for (const auto& wnd : windings) {
        w_.u8(static_cast<std::uint8_t>(wnd.size()));
        for (auto i : wnd) w_.u16(i);
    }
    return *this;
}
// Neighbouring windings share a bound, so n windings need n + 1 values: 0, 4, 8, 12 is written
// with count 3. The empty case is handled apart because size() - 1 would wrap round.
DsfCommands& DsfCommands::nested_polygon_ranges(std::uint16_t param, std::span<const std::uint16_t> bounds) {
    w_.u8(15).u16(param).u8(static_cast<std::uint8_t>(bounds.empty() ? 0 : bounds.size() - 1));
    for (auto i : bounds) w_.u16(i);
    return *this;
}
// The length counts bytes and must fit the field: 255 here, 65535 in comment16.
DsfCommands& DsfCommands::comment(std::string_view text) {
    return w_.u8(32).u8(static_cast<std::uint8_t>(text.size())).text(text), *this;
}
DsfCommands& DsfCommands::comment16(std::string_view text) {
    return w_.u8(33).u16(static_cast<std::uint16_t>(text.size())).text(text), *this;
}
DsfCommands& DsfCommands::comment32(std::string_view text) {
    return w_.u8(34).u32(static_cast<std::uint32_t>(text.size())).text(text), *this;
}
// Appends bytes as they are, with no opcode or count added.
DsfCommands& DsfCommands::raw(std::span<const std::byte> b) { return w_.bytes(b), *this; }
DsfCommands& DsfCommands::op(std::uint8_t opcode) { return w_.u8(opcode), *this; }

// ---------------------------------------------------------------------------
// Whole tiles
// ---------------------------------------------------------------------------

std::uint16_t dsf_quantise(double value, float scale, float offset) {
    // A zero scale would divide by zero below; such a plane stores 0 for every point.
    if (scale == 0.0f) return 0;
    // Maps offset to 0 and offset + scale to 65535. With scale 1 and offset -123, the value
    // -122.75 gives 0.25 × 65535 = 16383.75, stored as 16384. Values outside that span are pinned
    // to the nearer end.
    const double n = std::round((value - static_cast<double>(offset)) / static_cast<double>(scale) * 65535.0);
    return static_cast<std::uint16_t>(std::clamp(saturating_cast<std::int64_t>(n), std::int64_t{0}, std::int64_t{65535}));
}

// Samples are stored as they come; the header's scale and offset are not applied to them.
Bytes dsf_demd_content(const DemiFields& header, std::span<const double> raw_samples) {
    ByteWriter w;
    // The low two bits choose the sample type and higher bits are ignored: flags 5 gives type 1,
    // signed. One-byte samples are written unsigned whatever the type.
    const unsigned type = header.flags & 3u;
    for (double s : raw_samples) {
        switch (header.bytes_per_sample) {
        case 1: w.u8(saturating_cast<std::uint8_t>(std::round(s))); break;
        case 2:
            if (type == 1) w.i16(saturating_cast<std::int16_t>(std::round(s)));
            else w.u16(saturating_cast<std::uint16_t>(std::round(s)));
            break;
        case 4:
            if (type == 0) w.f32(static_cast<float>(s));
            else if (type == 1) w.i32(saturating_cast<std::int32_t>(std::round(s)));
            else w.u32(saturating_cast<std::uint32_t>(std::round(s)));
            break;
        default:
            // Other widths get zeros of that width, so the data still has samples × width bytes.
            for (unsigned i = 0; i < header.bytes_per_sample; ++i) w.u8(0);
            break;
        }
    }
    return w.take();
}

// Emits HEAD, DEFN, GEOD, DEMS if there is a raster, and CMDS, in that order. The spec is not
// checked for consistency: command indices, raster size and sample count are written as given.
Bytes write_dsf(const DsfTileSpec& spec) {
    ByteWriter atoms;

    ByteWriter props;
    for (const auto& [name, value] : spec.properties) props.cstr(name).cstr(value);
    atoms.bytes(dsf_atom("HEAD", dsf_atom("PROP", props.data())));

    // Kinds without entries still get an empty atom. The nested temporaries live until the whole
    // statement ends, so the spans handed to concat stay valid.
    atoms.bytes(dsf_atom("DEFN", concat({dsf_atom("TERT", {}), dsf_atom("OBJT", dsf_texts(spec.object_defs)),
                                         dsf_atom("POLY", dsf_texts(spec.polygon_defs)),
                                         dsf_atom("NETW", {}), dsf_atom("DEMN", {})})));

    ByteWriter geod;
    for (const auto& pool : spec.pools) {
        // Points are stored plane by plane, first all first values, then all second ones. `planes`
        // must not exceed the values in a point or the entries in `scales`.
        std::vector<std::vector<std::uint16_t>> planes(pool.planes);
        for (std::size_t p = 0; p < planes.size(); ++p) {
            planes[p].reserve(pool.points.size());
            for (const auto& pt : pool.points) {
                planes[p].push_back(dsf_quantise(pt[p], pool.scales[p].first, pool.scales[p].second));
            }
        }
        geod.bytes(dsf_atom("POOL", dsf_pool_content(planes, pool.encoding)));
    }
    // Nothing in a SCAL atom names its pool, so they are written in the same order as the POOL
    // atoms and matched by position.
    for (const auto& pool : spec.pools) {
        // `scal_pairs` can make the number of pairs differ from the number of planes; the minimum
        // keeps the span inside `scales`.
        const std::size_t pairs = std::min<std::size_t>(pool.scal_pairs.value_or(pool.planes), pool.scales.size());
        geod.bytes(dsf_atom("SCAL", dsf_scal_content(std::span(pool.scales.data(), pairs))));
    }
    atoms.bytes(dsf_atom("GEOD", geod.data()));

    if (spec.raster) {
        const auto& r = *spec.raster;
        atoms.bytes(dsf_atom("DEMS", concat({dsf_atom("DEMI", dsf_demi_content(r.header)),
                                             dsf_atom("DEMD", dsf_demd_content(r.header, r.raw_samples))})));
    }
    atoms.bytes(dsf_atom("CMDS", spec.commands));
    return dsf_file(atoms.data());
}

// ---------------------------------------------------------------------------
// 7z
// ---------------------------------------------------------------------------

namespace {

struct WriteFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Returning the full length tells libarchive that the whole buffer was taken.
la_ssize_t append_to_bytes(archive*, void* client, const void* buffer, std::size_t length) {
    auto* out = static_cast<Bytes*>(client);
    const auto* b = static_cast<const std::byte*>(buffer);
    out->insert(out->end(), b, b + length);
    return static_cast<la_ssize_t>(length);
}

// Copies the message into the Error, because the archive that owns the text is freed when the
// caller returns.
Error archive_fail(archive* a, const char* what) {
    const char* text = archive_error_string(a);
    return Error{std::string(what) + ": " + (text ? text : "unknown error")};
}

}  // namespace

Result<Bytes> write_7z(std::span<const SevenZipEntry> entries, SevenZipMethod method, int compression_level) {
    // Declared before the archive so that it is destroyed after it: freeing an archive that is
    // still open can write through the callback into this buffer.
    Bytes out;
    std::unique_ptr<archive, WriteFree> a(archive_write_new());
    if (!a) return fail("7z writer: cannot create");
    if (archive_write_set_format_7zip(a.get()) != ARCHIVE_OK) return tl::unexpected(archive_fail(a.get(), "7z format"));
    const char* compression = method == SevenZipMethod::Lzma1 ? "lzma1" : "lzma2";
    if (archive_write_set_format_option(a.get(), "7zip", "compression", compression) != ARCHIVE_OK) {
        return tl::unexpected(archive_fail(a.get(), "7z compression"));
    }
    // A fast preset: fixtures and seeds are written at test time.
    const std::string level = std::to_string(std::clamp(compression_level, 0, 9));
    archive_write_set_format_option(a.get(), "7zip", "compression-level", level.c_str());
    // A last block size of 1 keeps libarchive from padding the end of the output.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (archive_write_open2(a.get(), &out, nullptr, append_to_bytes, nullptr, nullptr) != ARCHIVE_OK) {
        return tl::unexpected(archive_fail(a.get(), "7z open"));
    }
    // Entries go in as listed and no parent folders are added, so a caller who wants a folder
    // entry lists it itself.
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        archive_entry_set_filetype(entry.get(), e.is_dir ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), e.is_dir ? 0755 : 0644);
        archive_entry_set_size(entry.get(), e.is_dir ? 0 : static_cast<la_int64_t>(e.content.size()));
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) {
            return tl::unexpected(archive_fail(a.get(), "7z entry"));
        }
        if (!e.is_dir && !e.content.empty()) {
            const la_ssize_t n = archive_write_data(a.get(), e.content.data(), e.content.size());
            // A short write counts as a failure too, since the header has already promised the
            // full size.
            if (n < 0 || static_cast<std::size_t>(n) != e.content.size()) {
                return tl::unexpected(archive_fail(a.get(), "7z data"));
            }
        }
    }
    // Closing writes the archive's remaining structures into `out`, so it has to come before the
    // return. Doing it here also lets a failure be reported, which the deleter cannot do.
    if (archive_write_close(a.get()) != ARCHIVE_OK) return tl::unexpected(archive_fail(a.get(), "7z close"));
    return out;
}

}  // namespace corvane::tools
