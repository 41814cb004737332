/*
 * Decodes a DSF scenery tile, plain or packed in a 7z archive, into a DsfTile of properties,
 * definitions, points and a height raster. parse_plain_dsf walks nested atoms with walk_atoms and
 * collects properties, point pools, scales, definition names, the raster and the raw command
 * bytes. Only after that walk does CommandRunner play the commands, since they refer to pools and
 * definitions by index. Pools and scale lists pair up by position, so a POOL atom takes a slot
 * even when it does not decode. DsfTile::height_at later interpolates the raster between the
 * tile's bounds.
 */
#include "corvane/formats/dsf.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"
#include "seven_zip_internal.hpp"

namespace corvane {

namespace {

constexpr std::string_view kCookie = "ZEPHRDSF";
constexpr std::size_t kHeaderBytes = 12;    // cookie + version
constexpr std::size_t kChecksumBytes = 16;  // trailing, ignored

// Puts the first letter into the highest byte, so "HEAD" becomes 0x48454144. The array type
// accepts only literals of four characters plus the closing NUL.
constexpr std::uint32_t atom_id(const char (&name)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

constexpr std::uint32_t kHead = atom_id("HEAD");
constexpr std::uint32_t kProp = atom_id("PROP");
constexpr std::uint32_t kGeod = atom_id("GEOD");
constexpr std::uint32_t kPool = atom_id("POOL");
constexpr std::uint32_t kScal = atom_id("SCAL");
constexpr std::uint32_t kDefn = atom_id("DEFN");
constexpr std::uint32_t kObjt = atom_id("OBJT");
constexpr std::uint32_t kPoly = atom_id("POLY");
constexpr std::uint32_t kDems = atom_id("DEMS");
constexpr std::uint32_t kDemi = atom_id("DEMI");
constexpr std::uint32_t kDemd = atom_id("DEMD");
constexpr std::uint32_t kCmds = atom_id("CMDS");

// Calls handle(id, atom_length, content) for every well-formed atom of an
// area, in order. Stops at the first length below 8 or running past the end.
// True when it stopped short of the area's end for want of bytes: an atom
// whose length runs past the end, or a header cut through. The atoms of a
// whole area end exactly at its end.
template <class Handle>
bool walk_atoms(std::span<const std::byte> area, Handle&& handle) {
    std::size_t pos = 0;
    while (pos < area.size()) {
        if (area.size() - pos < 8) return true;
        ByteCursor c(area.subspan(pos, 8));
        const std::uint32_t id = *c.u32();
        const std::uint32_t length = *c.u32();
        // The length includes the 8 header bytes; a smaller one would make length - 8 wrap, and 0
        // would never move pos on.
        if (length < 8) return false;
        if (length > area.size() - pos) return true;
        handle(id, length, area.subspan(pos + 8, length - 8));
        pos += length;
    }
    return false;
}

// The NUL-separated texts of a string table: empty pieces and pieces that
// are not valid UTF-8 are dropped.
template <class Each>
void for_each_text(std::span<const std::byte> content, Each&& each) {
    // Each view points into content, so a handler that keeps a text must copy it. A last text
    // without a NUL still counts.
    std::string_view rest = as_text(content);
    while (!rest.empty()) {
        const std::size_t nul = rest.find('\0');
        const std::string_view piece = rest.substr(0, nul);
        if (!piece.empty() && is_valid_utf8(piece)) each(piece);
        if (nul == std::string_view::npos) break;
        rest.remove_prefix(nul + 1);
    }
}

// A decoded pool: one normalised point (plane values / 65535) per index.
using NormPoint = std::array<double, 3>;
using Pool = std::vector<NormPoint>;
using ScaleList = std::vector<std::pair<float, float>>;  // (scale, offset)

// Decodes one plane of `count` 16-bit values. False when the data is cut,
// the encoding is unknown or the plane ends short.
bool decode_plane(ByteCursor& c, std::uint32_t count, std::vector<std::uint16_t>& out) {
    // An odd encoding is the even one before it with the values stored as differences: 0 and 1 are
    // plain words, 2 and 3 are run-length coded.
    out.clear();
    const auto encoding = c.u8();
    if (!encoding) return false;
    switch (*encoding) {
    case 0:
    case 1:
        // Tested before the resize, so a large count in a short file allocates nothing, and before
        // the reads, which are dereferenced unchecked.
        if (!c.fits(count, 2)) return false;
        out.resize(count);
        for (auto& v : out) v = *c.u16();
        break;
    case 2:
    case 3:
        // Never reserve more than the bytes left could hold as literals.
        out.reserve(std::min<std::size_t>(count, c.remaining() / 2));
        while (out.size() < count) {
            const auto run = c.u8();
            if (!run) return false;
            // The low seven bits are the run's length and the top bit its kind: 0x83 repeats the
            // next word three times, 0x03 is followed by three words of its own. A length of 0
            // adds nothing but uses up a byte, so the loop still ends.
            const std::size_t n = *run & 0x7Fu;
            if (*run & 0x80u) {
                const auto v = c.u16();
                if (!v) return false;
                out.insert(out.end(), std::min<std::size_t>(n, count - out.size()), *v);
            } else {
                if (!c.fits(n, 2)) return false;
                for (std::size_t i = 0; i < n; ++i) {
                    // Surplus words are still read, so that the next plane starts at its proper
                    // byte.
                    const std::uint16_t v = *c.u16();
                    if (out.size() < count) out.push_back(v);
                }
            }
        }
        break;
    default:
        return false;
    }
    if (*encoding == 1 || *encoding == 3) {
        // Running sum modulo 65536: the stored words 65535 and 2 decode to 65535 and 1.
        std::uint16_t sum = 0;
        for (auto& v : out) {
            sum = static_cast<std::uint16_t>(sum + v);
            v = sum;
        }
    }
    return true;
}

// Content is a u32 point count, a u8 plane count, then the planes one after another. An empty pool
// stands for failure: a broken plane voids the whole pool, as the start of the next one cannot be
// known.
Pool decode_pool(std::span<const std::byte> content) {
    ByteCursor c(content);
    if (content.size() < 5) return {};
    const std::uint32_t count = *c.u32();
    const std::uint8_t plane_count = *c.u8();
    if (count == 0 || plane_count < 2) return {};

    std::array<std::vector<std::uint16_t>, 3> planes;
    std::vector<std::uint16_t> dropped;  // planes after the third: decoded, then forgotten
    unsigned decoded = 0;
    // A pool that ends after two whole planes is accepted even when it announces more; the third
    // value is then 0.
    for (unsigned p = 0; p < plane_count && !c.at_end(); ++p) {
        if (!decode_plane(c, count, p < 3 ? planes[p] : dropped)) return {};
        ++decoded;
    }
    if (decoded < 2) return {};

    Pool pool(count);
    const bool has_third = decoded >= 3;
    for (std::size_t i = 0; i < count; ++i) {
        pool[i] = {planes[0][i] / 65535.0, planes[1][i] / 65535.0, has_third ? planes[2][i] / 65535.0 : 0.0};
    }
    return pool;
}

// One pair per plane, in plane order; fewer than 8 bytes at the end are ignored.
ScaleList decode_scales(std::span<const std::byte> content) {
    ByteCursor c(content);
    ScaleList list;
    list.reserve(content.size() / 8);
    while (c.remaining() >= 8) {
        const float scale = *c.f32();
        const float offset = *c.f32();
        list.emplace_back(scale, offset);
    }
    return list;
}

// Layout of the samples in the raster atoms that follow. The low two bits of flags choose the
// number type and bit 2 the meaning of a pixel, as decode_demd reads them.
struct DemHeader {
    std::uint8_t bytes_per_sample = 0;
    std::uint16_t flags = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 1.0f;
    float offset = 0.0f;
};

// Needs 20 bytes of content, which on_dems ensures with its length test: 28 minus the 8 of the
// atom header. The reads are not checked one by one.
DemHeader decode_demi(std::span<const std::byte> content) {
    ByteCursor c(content);
    DemHeader h;
    c.u8();  // version
    h.bytes_per_sample = *c.u8();
    h.flags = *c.u16();
    h.width = *c.u32();
    h.height = *c.u32();
    h.scale = *c.f32();
    h.offset = *c.f32();
    return h;
}

// The caller has checked that c holds out.size() values of Raw. With scale 0.5 and offset 10 a raw
// 200 becomes 110.
template <class Raw>
void convert_samples(ByteCursor& c, const DemHeader& h, std::vector<float>& out) {
    for (auto& s : out) {
        const Raw raw = *c.read<Raw>();
        s = static_cast<float>(raw) * h.scale + h.offset;
    }
}

std::optional<DsfRaster> decode_demd(const DemHeader& h, std::span<const std::byte> content) {
    // 64 bits hold any product of two 32-bit sizes; the multiplication by the sample size below
    // can still overflow and is tested.
    const std::uint64_t count = static_cast<std::uint64_t>(h.width) * h.height;
    if (count == 0) return std::nullopt;
    // Type 0 is floating point, 1 signed and 2 unsigned; each is taken only in the widths listed,
    // and type 3 never.
    const unsigned type = h.flags & 3u;
    const unsigned bps = h.bytes_per_sample;
    const bool supported = (bps == 1 && type == 2) || (bps == 2 && (type == 1 || type == 2)) ||
                           (bps == 4 && (type == 0 || type == 1));
    if (!supported) return std::nullopt;
    std::uint64_t byte_count = 0;
    if (__builtin_mul_overflow(count, static_cast<std::uint64_t>(bps), &byte_count)) return std::nullopt;
    // Comes before the resize, so the header's sizes cannot claim more samples than the atom has
    // bytes for. Extra bytes are ignored.
    if (byte_count > content.size()) return std::nullopt;

    DsfRaster r;
    r.width = h.width;
    r.height = h.height;
    r.scale = h.scale;
    r.offset = h.offset;
    r.area_pixels = (h.flags & 4u) == 0;
    r.samples.resize(static_cast<std::size_t>(count));
    ByteCursor c(content);
    if (bps == 1) {
        convert_samples<std::uint8_t>(c, h, r.samples);
    } else if (bps == 2) {
        if (type == 1) convert_samples<std::int16_t>(c, h, r.samples);
        else convert_samples<std::uint16_t>(c, h, r.samples);
    } else {
        if (type == 0) convert_samples<float>(c, h, r.samples);
        else convert_samples<std::int32_t>(c, h, r.samples);
    }
    // A raster with a scale, an offset or a sample that is not finite gives
    // no heights: it does not decode.
    if (!std::isfinite(h.scale) || !std::isfinite(h.offset)) return std::nullopt;
    for (const float s : r.samples)
        if (!std::isfinite(s)) return std::nullopt;
    return r;
}

// Bound property: a finite decimal number, else nothing.
std::optional<double> bound_property(const std::map<std::string, std::string>& props, const char* name) {
    const auto it = props.find(name);
    if (it == props.end()) return std::nullopt;
    const auto v = parse_f64(it->second);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// ---------------------------------------------------------------------------
// Command stream
// ---------------------------------------------------------------------------

// Opcodes of the command stream.
enum class DsfOp : std::uint8_t {
    PoolSelect = 1,          // u16 pool
    JunctionOffset = 2,      // u32, skipped
    DefinitionU8 = 3,        // u8 definition
    DefinitionU16 = 4,       // u16 definition
    DefinitionU32 = 5,       // u32 definition
    RoadSubtype = 6,         // u8 subtype
    Object = 7,              // u16 index
    ObjectRange = 8,         // u16 first, u16 end
    Chain = 9,               // u8 count, count x u16 index
    ChainRange = 10,         // u16 first, u16 end
    Chain32 = 11,            // u8 count, count x u32 index, skipped
    Polygon = 12,            // u16 param, u8 count, count x u16 index
    PolygonRange = 13,       // u16 param, u16 first, u16 end
    PolygonWindings = 14,    // u16 param, u8 windings, each u8 count and count x u16 index
    PolygonWindingRanges = 15,  // u16 param, u8 count, (count + 1) x u16 index
    CommentU8 = 32,          // u8 length, bytes
    CommentU16 = 33,         // u16 length, bytes
    CommentU32 = 34,         // u32 length, bytes
};

// Plays the command stream into the tile. The selected pool, definition and subtype stay in force
// from one command to the next; pool and definition numbers are tested on use, not when they are
// set. One definition number serves objects and polygons, each looking it up in its own table.
// Output is capped by max_points.
class CommandRunner {
public:
    CommandRunner(const std::vector<Pool>& pools, const std::vector<ScaleList>& scales, DsfTile& tile,
                  std::size_t max_points)
        : max_points_(max_points), pools_(pools), scales_(scales), tile_(tile) {}

    // What was emitted before a bad or cut command stays in the tile; an unknown opcode has to end
    // the run, because its length is unknown.
    void run(std::span<const std::byte> stream) {
        ByteCursor c(stream);
        while (const auto op = c.u8()) {
            if (!step(*op, c)) return;
        }
    }

private:
    // One command; false ends the stream (unknown opcode, or cut off).
    bool step(std::uint8_t op, ByteCursor& c) {
        switch (static_cast<DsfOp>(op)) {
        case DsfOp::PoolSelect: {
            const auto v = c.u16();
            if (!v) return false;
            pool_ = *v;
            return true;
        }
        case DsfOp::JunctionOffset:
            return c.skip(4);
        case DsfOp::DefinitionU8: return select_def(c.u8());
        case DsfOp::DefinitionU16: return select_def(c.u16());
        case DsfOp::DefinitionU32: return select_def(c.u32());
        case DsfOp::RoadSubtype: {
            const auto v = c.u8();
            if (!v) return false;
            subtype_ = *v;
            return true;
        }
        case DsfOp::Object: {
            const auto i = c.u16();
            if (!i) return false;
            place_object(*i);
            return true;
        }
        case DsfOp::ObjectRange: {
            const auto first = c.u16();
            const auto end = first ? c.u16() : std::nullopt;
            if (!end) return false;
            // Ranges exclude their end: 5 and 8 place points 5, 6 and 7, and an end at or below
            // first places none.
            for (std::uint32_t i = *first; i < *end; ++i) place_object(i);
            return true;
        }
        case DsfOp::Chain: {
            std::vector<DsfPoint> pts;
            // The points read before a cut are still kept when there are enough of them; whole
            // then ends the stream.
            const bool whole = read_index_list(c, pts);
            keep_chain(std::move(pts));
            return whole;
        }
        case DsfOp::ChainRange: {
            const auto first = c.u16();
            const auto end = first ? c.u16() : std::nullopt;
            if (!end) return false;
            std::vector<DsfPoint> pts;
            add_range(*first, *end, pts);
            keep_chain(std::move(pts));
            return true;
        }
        case DsfOp::Chain32: {
            const auto n = c.u8();
            // Skipped by size, four bytes per index, so that the following opcode is read from the
            // right place.
            return n && c.skip(std::size_t{*n} * 4);
        }
        case DsfOp::Polygon: {
            const auto param = c.u16();
            if (!param) return false;
            std::vector<std::vector<DsfPoint>> windings(1);
            const bool whole = read_index_list(c, windings[0]);
            keep_polygon(*param, std::move(windings));
            return whole;
        }
        case DsfOp::PolygonRange: {
            const auto param = c.u16();
            const auto first = param ? c.u16() : std::nullopt;
            const auto end = first ? c.u16() : std::nullopt;
            if (!end) return false;
            std::vector<std::vector<DsfPoint>> windings(1);
            add_range(*first, *end, windings[0]);
            keep_polygon(*param, std::move(windings));
            return true;
        }
        case DsfOp::PolygonWindings: {
            const auto param = c.u16();
            const auto count = param ? c.u8() : std::nullopt;
            if (!count) return false;
            std::vector<std::vector<DsfPoint>> windings;
            bool whole = true;
            for (unsigned w = 0; w < *count && whole; ++w) {
                windings.emplace_back();
                whole = read_index_list(c, windings.back());
            }
            keep_polygon(*param, std::move(windings));
            return whole;
        }
        case DsfOp::PolygonWindingRanges: {
            const auto param = c.u16();
            const auto count = param ? c.u8() : std::nullopt;
            if (!count) return false;
            std::vector<std::vector<DsfPoint>> windings;
            // count + 1 borders delimit count windings, each end being the next start: borders 0,
            // 4 and 7 give points 0 to 3 and 4 to 6.
            auto prev = c.u16();
            bool whole = prev.has_value();
            for (unsigned w = 0; w < *count && whole; ++w) {
                const auto next = c.u16();
                if (!next) {
                    whole = false;
                    break;
                }
                windings.emplace_back();
                add_range(*prev, *next, windings.back());
                prev = next;
            }
            keep_polygon(*param, std::move(windings));
            return whole;
        }
        case DsfOp::CommentU8: return skip_comment(c.u8(), c);
        case DsfOp::CommentU16: return skip_comment(c.u16(), c);
        case DsfOp::CommentU32: return skip_comment(c.u32(), c);
        default:
            return false;
        }
    }

    template <class T>
    bool select_def(std::optional<T> v) {
        if (!v) return false;
        def_ = *v;
        return true;
    }

    template <class T>
    static bool skip_comment(std::optional<T> length, ByteCursor& c) {
        return length && c.skip(static_cast<std::size_t>(*length));
    }

    // Null when the selected pool or the index is out of range; an undecodable pool is empty and
    // so has no points.
    const NormPoint* point(std::uint32_t index) const {
        if (pool_ >= pools_.size()) return nullptr;
        const Pool& p = pools_[pool_];
        return index < p.size() ? &p[index] : nullptr;
    }

    const std::pair<float, float>* scale_pair(std::size_t plane) const {
        if (pool_ >= scales_.size()) return nullptr;
        const ScaleList& s = scales_[pool_];
        return plane < s.size() ? &s[plane] : nullptr;
    }

    // Offset plus scale times the normalised value: scale 1, offset 8 and 0.2 give 8.2. Computed
    // in double, since floats near 100 are about 0.000008 apart. Without a scale the value stays
    // in 0 to 1.
    double coordinate(const NormPoint& p, std::size_t plane) const {
        const auto* sp = scale_pair(plane);
        if (!sp) return p[plane];
        return static_cast<double>(sp->second) + static_cast<double>(sp->first) * p[plane];
    }

    // Plane 0 is the longitude and plane 1 the latitude, so the order is swapped here.
    std::optional<DsfPoint> lat_lon(std::uint32_t index) const {
        const NormPoint* p = point(index);
        if (!p) return std::nullopt;
        return DsfPoint{coordinate(*p, 1), coordinate(*p, 0)};
    }

    // The budget is asked last, so an object with a bad definition or index costs nothing.
    void place_object(std::uint32_t index) {
        if (def_ >= tile_.object_defs.size()) return;
        const NormPoint* p = point(index);
        if (!p || !take_budget()) return;
        const auto* hp = scale_pair(2);
        // Without a scale of its own the third plane spans a full turn: 0.25 gives a heading of
        // 90.
        const float scale = hp ? hp->first : 360.0f;
        const float offset = hp ? hp->second : 0.0f;
        DsfObjectPlacement& o = tile_.objects.emplace_back();
        o.name = tile_.object_defs[def_];
        o.lon = coordinate(*p, 0);
        o.lat = coordinate(*p, 1);
        o.heading = offset + scale * static_cast<float>((*p)[2]);
    }

    // Reads "u8 count, count × u16 index" and appends the valid points.
    // False when the list is cut off by the end of the stream.
    bool read_index_list(ByteCursor& c, std::vector<DsfPoint>& out) const {
        const auto n = c.u8();
        if (!n) return false;
        for (unsigned i = 0; i < *n; ++i) {
            const auto index = c.u16();
            if (!index) return false;
            // An invalid index is left out and its neighbours close up; it uses no budget. A spent
            // budget drops points but lets the reading go on, which keeps the stream in step.
            if (const auto pt = lat_lon(*index); pt && take_budget()) out.push_back(*pt);
        }
        return true;
    }

    void add_range(std::uint32_t first, std::uint32_t end, std::vector<DsfPoint>& out) const {
        for (std::uint32_t i = first; i < end; ++i) {
            if (const auto pt = lat_lon(i); pt && take_budget()) out.push_back(*pt);
        }
    }

    // Counts one emitted point against the tile's cap; false once spent.
    bool take_budget() const {
        if (emitted_ >= max_points_) return false;
        ++emitted_;
        return true;
    }

    void keep_chain(std::vector<DsfPoint> pts) {
        // One point makes no line, so shorter chains are dropped; their points remain counted in
        // the budget.
        if (pts.size() >= 2) tile_.road_chains.push_back(DsfRoadChain{std::move(pts), subtype_});
    }

    void keep_polygon(std::uint16_t param, std::vector<std::vector<DsfPoint>> windings) {
        if (def_ >= tile_.polygon_defs.size()) return;
        // Only the first winding must have three points; later ones are kept as they are.
        if (windings.empty() || windings[0].size() < 3) return;
        tile_.polygons.push_back(DsfPolygon{tile_.polygon_defs[def_], std::move(windings), param});
    }

    std::size_t max_points_;
    mutable std::size_t emitted_ = 0;
    const std::vector<Pool>& pools_;
    const std::vector<ScaleList>& scales_;
    DsfTile& tile_;
    std::uint32_t pool_ = 0;
    std::uint32_t def_ = 0;
    std::uint8_t subtype_ = 0;
};

// Position of `v` between `lo` and `lo + span` as 0 … 1; an unusable span or
// a non-number gives 0.
double unit_fraction(double v, double lo, double span) {
    if (span == 0.0 || !std::isfinite(span)) return 0.0;
    const double f = (v - lo) / span;
    // Written this way round so that a NaN also ends here.
    if (!(f > 0.0)) return 0.0;
    return f > 1.0 ? 1.0 : f;
}

}  // namespace

namespace {

Result<DsfTile> parse_plain_dsf(std::span<const std::byte> bytes, std::size_t max_points) {
    // At least 28 bytes, so the subtraction that cuts off header and checksum further down cannot
    // wrap.
    if (bytes.size() < kHeaderBytes + kChecksumBytes ||
        std::memcmp(bytes.data(), kCookie.data(), kCookie.size()) != 0) {
        return fail("not a DSF file");
    }

    DsfTile tile;
    std::vector<Pool> pools;
    std::vector<ScaleList> scales;
    std::vector<std::byte> commands;
    std::optional<DemHeader> dem_header;

    auto on_head = [&](std::uint32_t id, std::uint32_t, std::span<const std::byte> content) {
        if (id != kProp) return;
        // Texts alternate name, value; a name without its value is dropped.
        std::string_view name;
        bool have_name = false;
        for_each_text(content, [&](std::string_view text) {
            if (!have_name) {
                name = text;
            } else {
                // A name that appears twice keeps its last value.
                tile.properties.insert_or_assign(std::string(name), std::string(text));
            }
            have_name = !have_name;
        });
    };
    auto on_geod = [&](std::uint32_t id, std::uint32_t, std::span<const std::byte> content) {
        // Pushed even when empty: dropping a pool would shift the later ones against their scales
        // and the numbers in the commands.
        if (id == kPool) pools.push_back(decode_pool(content));
        else if (id == kScal) scales.push_back(decode_scales(content));
    };
    auto on_defn = [&](std::uint32_t id, std::uint32_t, std::span<const std::byte> content) {
        if (id == kObjt) for_each_text(content, [&](std::string_view t) { tile.object_defs.emplace_back(t); });
        else if (id == kPoly) for_each_text(content, [&](std::string_view t) { tile.polygon_defs.emplace_back(t); });
    };
    auto on_dems = [&](std::uint32_t id, std::uint32_t length, std::span<const std::byte> content) {
        if (id == kDemi && length >= 28) {
            dem_header = decode_demi(content);
        } else if (id == kDemd && !tile.raster && dem_header) {
            // Takes the latest header seen before it. The first raster that decodes stays; after a
            // failure a later atom gets its chance.
            tile.raster = decode_demd(*dem_header, content);
        }
    };
    // Command atoms are joined in file order and played after the walk, so it does not matter
    // whether they come before the pools. The 16 is an atom header plus room for one inner header.
    auto on_top = [&](std::uint32_t id, std::uint32_t length, std::span<const std::byte> content) {
        if (id == kHead) walk_atoms(content, on_head);
        else if (id == kGeod) walk_atoms(content, on_geod);
        else if (id == kDefn && length >= 16) walk_atoms(content, on_defn);
        else if (id == kDems && length >= 16) walk_atoms(content, on_dems);
        else if (id == kCmds) commands.insert(commands.end(), content.begin(), content.end());
    };
    // A file cut short loses its last atoms and the checksum: its top-level
    // atoms run past the end of the area before the last 16 bytes.
    tile.cut_short = walk_atoms(bytes.subspan(kHeaderBytes, bytes.size() - kHeaderBytes - kChecksumBytes), on_top);

    // Bounds: an east equal to west (or north equal to south) would make an
    // empty tile, so it counts as missing like an unreadable value.
    tile.west = bound_property(tile.properties, "sim/west").value_or(0.0);
    tile.south = bound_property(tile.properties, "sim/south").value_or(0.0);
    const auto east = bound_property(tile.properties, "sim/east");
    const auto north = bound_property(tile.properties, "sim/north");
    // Built on the settled west, so it must come after it: west 8 without a usable east gives 9.
    tile.east = (east && *east != tile.west) ? *east : tile.west + 1.0;
    tile.north = (north && *north != tile.south) ? *north : tile.south + 1.0;

    // Without a pool no command can yield a point.
    if (!commands.empty() && !pools.empty()) {
        CommandRunner(pools, scales, tile, max_points).run(commands);
    }
    return tile;
}

}  // namespace

// Unpacks at most one layer: the first file of an archive must itself be plain, or the cookie test
// fails.
Result<DsfTile> parse_dsf(std::span<const std::byte> bytes, std::size_t max_points,
                          std::size_t max_unpacked_bytes) {
    if (!has_7z_signature(bytes)) return parse_plain_dsf(bytes, max_points);
    auto unpacked = unpack_first_7z_file(bytes, max_unpacked_bytes);
    if (!unpacked) return tl::unexpected(std::move(unpacked.error()));
    return parse_plain_dsf(*unpacked, max_points);
}

// Bilinear interpolation with column 0 on the west edge and row 0 on the south edge. Positions
// outside the tile are clamped to its border.
std::optional<float> DsfTile::height_at(double lat, double lon) const {
    if (!raster || raster->width < 2 || raster->height < 2) return std::nullopt;
    const DsfRaster& r = *raster;
    const std::size_t w = r.width;
    const std::size_t h = r.height;
    // Guards the indexing below, which relies on width and height alone.
    if (r.samples.size() != w * h) return std::nullopt;

    const double x = unit_fraction(lon, west, east - west) * static_cast<double>(w - 1);
    const double y = unit_fraction(lat, south, north - south) * static_cast<double>(h - 1);
    // Five columns over longitudes 8 to 9 put 8.625 at x = 2.5: column 2, weight 0.5. The limit w
    // - 2 leaves room for c + 1, so the east edge, x = 4, becomes column 3 with weight 1.
    const std::size_t c = std::min(saturating_cast<std::size_t>(std::floor(x)), w - 2);
    const std::size_t row = std::min(saturating_cast<std::size_t>(std::floor(y)), h - 2);
    const float tx = static_cast<float>(x - static_cast<double>(c));
    const float ty = static_cast<float>(y - static_cast<double>(row));

    const auto s = [&](std::size_t rr, std::size_t cc) { return r.samples[rr * w + cc]; };
    const float south_v = s(row, c) + (s(row, c + 1) - s(row, c)) * tx;
    const float north_v = s(row + 1, c) + (s(row + 1, c + 1) - s(row + 1, c)) * tx;
    const float height = south_v + (north_v - south_v) * ty;
    // Samples near the float range can overflow between them: no height.
    if (!std::isfinite(height)) return std::nullopt;
    return height;
}

Result<DsfTile> load_dsf(const std::filesystem::path& path, std::size_t max_unpacked_bytes) {
    auto bytes = read_file_bytes(path, kDsfFileMaxBytes);
    if (!bytes) return tl::unexpected(std::move(bytes.error()));
    auto tile = parse_dsf(*bytes, kDsfMaxEmittedPoints, max_unpacked_bytes);
    // Only the parse error gets the path put in front; a read error is passed on as it came.
    if (!tile) return fail(fmt::format("{}: {}", path.string(), tile.error().text));
    return tile;
}

}  // namespace corvane
