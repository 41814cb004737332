#include "corvane/formats/dsf.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "dsf_writer.hpp"

namespace corvane {
namespace {

using tools::Bytes;
using tools::DsfCommands;
using tools::dsf_atom;
using tools::dsf_atom_with_length;
using tools::dsf_texts;
using tools::PlaneEncoding;
using U16s = std::vector<std::uint16_t>;

// ---------------------------------------------------------------------------
// Fixture helpers: atoms by name, a whole file from atoms.
// ---------------------------------------------------------------------------

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes file(std::initializer_list<Bytes> atoms) { return tools::dsf_file(join(atoms)); }
Bytes head(std::initializer_list<std::string_view> texts) { return dsf_atom("HEAD", dsf_atom("PROP", dsf_texts(texts))); }
Bytes objects_defn(std::initializer_list<std::string_view> names) {
    return dsf_atom("DEFN", dsf_atom("OBJT", dsf_texts(names)));
}
Bytes polygons_defn(std::initializer_list<std::string_view> names) {
    return dsf_atom("DEFN", dsf_atom("POLY", dsf_texts(names)));
}
Bytes geod(std::initializer_list<Bytes> inner) { return dsf_atom("GEOD", join(inner)); }
Bytes pool(std::initializer_list<U16s> planes, PlaneEncoding enc = PlaneEncoding::Raw) {
    const std::vector<U16s> v(planes);
    return dsf_atom("POOL", tools::dsf_pool_content(v, enc));
}
Bytes raw_pool(std::uint32_t count, std::uint8_t plane_count, std::initializer_list<Bytes> planes) {
    const std::vector<Bytes> v(planes);
    return dsf_atom("POOL", tools::dsf_pool_content(count, plane_count, v));
}
Bytes scal(std::initializer_list<std::pair<float, float>> pairs) {
    const std::vector<std::pair<float, float>> v(pairs);
    return dsf_atom("SCAL", tools::dsf_scal_content(v));
}
Bytes cmds(const DsfCommands& c) { return dsf_atom("CMDS", c.bytes()); }
Bytes plane(PlaneEncoding enc, const U16s& values) { return tools::dsf_plane(enc, values); }
Bytes bytes_of(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

DsfTile parse_dsf_ok(const Bytes& b) {
    auto t = parse_dsf(b);
    EXPECT_TRUE(t.has_value());
    return t ? *t : DsfTile{};
}

// Normalised pool value as the reader computes it with identity scaling.
double norm(std::uint16_t v) { return v / 65535.0; }

// ---------------------------------------------------------------------------
// Header, bounds, properties
// ---------------------------------------------------------------------------

TEST(DsfParse, CookieAndMinimumSize) {
    Bytes b = tools::dsf_file({});
    ASSERT_EQ(b.size(), 28u);
    auto empty = parse_dsf(b);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->objects.empty());
    EXPECT_FALSE(empty->raster);
    EXPECT_EQ(empty->west, 0.0);
    EXPECT_EQ(empty->east, 1.0);
    EXPECT_EQ(empty->south, 0.0);
    EXPECT_EQ(empty->north, 1.0);

    const Bytes short_one(b.begin(), b.end() - 1);
    ASSERT_FALSE(parse_dsf(short_one));
    EXPECT_EQ(parse_dsf(short_one).error().text, "not a DSF file");

    Bytes wrong = b;
    wrong[7] = std::byte{'X'};
    ASSERT_FALSE(parse_dsf(wrong));
    EXPECT_EQ(parse_dsf(wrong).error().text, "not a DSF file");
    EXPECT_FALSE(parse_dsf(Bytes{}));
}

TEST(DsfParse, BoundDefaults) {
    struct Case {
        std::vector<std::string> props;
        double west, east, south, north;
    };
    const Case cases[] = {
        {{"sim/west", "-123", "sim/south", "47"}, -123, -122, 47, 48},
        {{"sim/west", "-123", "sim/east", "-122.5", "sim/south", "47", "sim/north", "47.25"}, -123, -122.5, 47, 47.25},
        {{"sim/east", "5", "sim/north", "9"}, 0, 5, 0, 9},
        {{"sim/west", "abc", "sim/east", "x", "sim/south", "4 7", "sim/north", ""}, 0, 1, 0, 1},
        // East equal to west and north equal to south count as missing.
        {{"sim/west", "10", "sim/east", "10", "sim/south", "-5", "sim/north", "-5"}, 10, 11, -5, -4},
        // Values that are not finite numbers count as unparsable.
        {{"sim/west", "nan", "sim/east", "inf", "sim/south", "-inf", "sim/north", "nan"}, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        const DsfTile t = parse_dsf_ok(tools::dsf_file(dsf_atom("HEAD", dsf_atom("PROP", dsf_texts(c.props)))));
        EXPECT_EQ(t.west, c.west) << c.props[1];
        EXPECT_EQ(t.east, c.east) << c.props[1];
        EXPECT_EQ(t.south, c.south) << c.props[1];
        EXPECT_EQ(t.north, c.north) << c.props[1];
    }
}

TEST(DsfParse, PropertyPairing) {
    // Empty pieces are dropped before pairing, so an empty value shifts the
    // pairs after it; an odd last text is ignored.
    const DsfTile shifted = parse_dsf_ok(file({head({"a", "1", "b", "", "c", "2"})}));
    EXPECT_EQ(shifted.properties, (std::map<std::string, std::string>{{"a", "1"}, {"b", "c"}}));

    // Invalid UTF-8 is dropped the same way; a later pair replaces an earlier
    // one; every PROP atom of the HEAD is read.
    Bytes prop = dsf_texts({"k"});
    const Bytes bad_utf8 = bytes_of({0xC3, 0x28, 0});
    prop.insert(prop.end(), bad_utf8.begin(), bad_utf8.end());
    const Bytes rest = dsf_texts({"v", "k", "w", "solo"});
    prop.insert(prop.end(), rest.begin(), rest.end());
    const DsfTile t =
        parse_dsf_ok(file({dsf_atom("HEAD", join({dsf_atom("PROP", prop), dsf_atom("PROP", dsf_texts({"e", "5"}))}))}));
    EXPECT_EQ(t.properties, (std::map<std::string, std::string>{{"k", "w"}, {"e", "5"}}));
}

TEST(DsfParse, AtomWalkStopsAtBadLengthsAndSkipsUnknownAtoms) {
    const Bytes defs = objects_defn({"a.obj"});
    // Unknown atoms, the 32-bit pool and name tables are skipped whole.
    const DsfTile skipped = parse_dsf_ok(
        file({dsf_atom("PO32", bytes_of({1, 2, 3})), dsf_atom("XXXX", {}),
              dsf_atom("DEFN", join({dsf_atom("TERT", dsf_texts({"t.ter"})), dsf_atom("OBJT", dsf_texts({"a.obj"})),
                                     dsf_atom("NETW", dsf_texts({"n.net"}))}))}));
    EXPECT_EQ(skipped.object_defs, std::vector<std::string>{"a.obj"});

    // A length below 8 stops the walk: later atoms are not read. The file is
    // broken, not cut short.
    const DsfTile short_len = parse_dsf_ok(file({dsf_atom_with_length("XXXX", 7, {}), defs}));
    EXPECT_TRUE(short_len.object_defs.empty());
    EXPECT_FALSE(short_len.cut_short);
    // An atom running past the area stops the walk (the area ends 16 bytes
    // before the end of the file, so the checksum is not content): the file
    // was cut short.
    const Bytes past = dsf_atom_with_length("DEFN", static_cast<std::uint32_t>(defs.size() + 16),
                                            std::span(defs).subspan(8));
    const DsfTile cut = parse_dsf_ok(file({objects_defn({"b.obj"}), past}));
    EXPECT_EQ(cut.object_defs, std::vector<std::string>{"b.obj"});
    EXPECT_TRUE(cut.cut_short);
    // So is one whose last atom's header is cut through.
    EXPECT_TRUE(parse_dsf_ok(file({defs, bytes_of({'T', 'J', 'B', 'O'})})).cut_short);
    // An atom that exactly fills the area is read; an inner atom running past
    // its outer one's end is a broken atom, not a file cut short.
    EXPECT_EQ(parse_dsf_ok(file({defs})).object_defs.size(), 1u);
    EXPECT_FALSE(parse_dsf_ok(file({defs})).cut_short);
    const Bytes inner_past = dsf_atom("DEFN", dsf_atom_with_length("OBJT", 64, dsf_texts({"a.obj"})));
    EXPECT_FALSE(parse_dsf_ok(file({inner_past})).cut_short);
    // Identifiers are stored with the name reversed: "TJBO" is not OBJT.
    const Bytes reversed = dsf_atom("DEFN", dsf_atom("TJBO", dsf_texts({"a.obj"})));
    EXPECT_TRUE(parse_dsf_ok(file({reversed})).object_defs.empty());
}

TEST(DsfParse, DefinitionNamesKeepFileOrderAndDropBadPieces) {
    Bytes names = dsf_texts({"one.obj", "", "two.obj"});
    const Bytes bad = bytes_of({0xFF, 0xFE, 0});
    names.insert(names.end(), bad.begin(), bad.end());
    const Bytes unterminated = bytes_of({'t', 'h', 'r', 'e', 'e'});
    names.insert(names.end(), unterminated.begin(), unterminated.end());
    const DsfTile t =
        parse_dsf_ok(file({dsf_atom("DEFN", join({dsf_atom("OBJT", names), dsf_atom("POLY", dsf_texts({"p.fac"}))})),
                           objects_defn({"four.obj"})}));
    EXPECT_EQ(t.object_defs, (std::vector<std::string>{"one.obj", "two.obj", "three", "four.obj"}));
    EXPECT_EQ(t.polygon_defs, std::vector<std::string>{"p.fac"});
}

// ---------------------------------------------------------------------------
// Pools and scaling (observed through object placements)
// ---------------------------------------------------------------------------

// Places every point of pool `pool_index` with definition 0.
DsfTile place_all(std::initializer_list<Bytes> geod_atoms, std::uint16_t pool_index = 0, std::uint16_t count = 16) {
    return parse_dsf_ok(
        file({objects_defn({"o.obj"}), geod(geod_atoms), cmds(DsfCommands().pool(pool_index).object_range(0, count))}));
}

TEST(DsfCommandStream, EmittedPointsAreCapped) {
    const Bytes bytes = file({objects_defn({"o.obj"}), geod({raw_pool(16, 2, {plane(PlaneEncoding::Raw, U16s(16, 1)),
                                                                               plane(PlaneEncoding::Raw, U16s(16, 2))})}),
                              cmds(DsfCommands().pool(0).object_range(0, 16).object_range(0, 16))});
    ASSERT_EQ(parse_dsf(bytes)->objects.size(), 32u);
    const auto tile = parse_dsf(bytes, 20);
    ASSERT_TRUE(tile);
    EXPECT_LE(tile->objects.size(), 20u);
}

std::vector<double> lons(const DsfTile& t) {
    std::vector<double> out;
    for (const auto& o : t.objects) out.push_back(o.lon);
    return out;
}

std::vector<double> norms(const U16s& v) {
    std::vector<double> out;
    for (auto x : v) out.push_back(norm(x));
    return out;
}

TEST(DsfPool, PlaneEncodingsDecodeTheSameValues) {
    const U16s values = {7, 7, 7, 7, 1, 2, 65535, 0, 0, 0, 9, 300};
    const U16s lat(values.size(), 100);
    for (auto enc : {PlaneEncoding::Raw, PlaneEncoding::Differenced, PlaneEncoding::RunLength,
                     PlaneEncoding::RunLengthDifferenced}) {
        const DsfTile t = place_all({pool({values, lat}, enc)});
        EXPECT_EQ(lons(t), norms(values)) << static_cast<int>(enc);
    }
}

TEST(DsfPool, RunLengthRunsAndDifferenceWrap) {
    // 0x83 v: the value three times; 0x02 a b: two literals.
    const Bytes rle = bytes_of({2, 0x83, 0x34, 0x12, 0x02, 0x05, 0x00, 0x06, 0x00});
    const DsfTile t = place_all({raw_pool(5, 2, {rle, plane(PlaneEncoding::Raw, U16s(5, 1))})});
    EXPECT_EQ(lons(t), norms({0x1234, 0x1234, 0x1234, 5, 6}));

    // Values beyond the point count are discarded: a repeat of 5 for 3 points.
    const Bytes over = bytes_of({2, 0x85, 0x09, 0x00});
    EXPECT_EQ(lons(place_all({raw_pool(3, 2, {over, plane(PlaneEncoding::Raw, U16s(3, 1))})})), norms({9, 9, 9}));

    // Differenced sums wrap at 16 bits: 65535 + 2 = 1.
    const Bytes diff = bytes_of({1, 0xFF, 0xFF, 0x02, 0x00});
    EXPECT_EQ(lons(place_all({raw_pool(2, 2, {diff, plane(PlaneEncoding::Raw, U16s(2, 1))})})), norms({65535, 1}));
}

TEST(DsfPool, BrokenPoolsAreEmptyAndKeepLaterPoolIndices) {
    const U16s lat = {1, 2};
    const Bytes good = pool({{10, 20}, lat});
    struct Case {
        const char* what;
        Bytes atom;
    };
    const Case cases[] = {
        {"one plane", pool({{10, 20}})},
        {"encoding 4", raw_pool(2, 2, {bytes_of({4, 1, 0, 2, 0}), plane(PlaneEncoding::Raw, lat)})},
        {"zero points", raw_pool(0, 2, {})},
        {"content under 5 bytes", dsf_atom("POOL", bytes_of({2, 0, 0, 0}))},
        {"raw plane cut", raw_pool(2, 2, {plane(PlaneEncoding::Raw, lat), bytes_of({0, 1, 0, 2})})},
        {"lying point count", raw_pool(0xFFFFFFFFu, 2, {plane(PlaneEncoding::Raw, lat), plane(PlaneEncoding::Raw, lat)})},
        {"literal run cut", raw_pool(2, 2, {bytes_of({2, 0x02, 1, 0}), plane(PlaneEncoding::Raw, lat)})},
        {"repeat run without value", raw_pool(2, 2, {plane(PlaneEncoding::Raw, lat), bytes_of({2, 0x82})})},
        {"run-length plane short", raw_pool(3, 2, {bytes_of({2, 0x82, 1, 0}), plane(PlaneEncoding::Raw, U16s(3, 1))})},
        {"second plane missing", raw_pool(2, 2, {plane(PlaneEncoding::Raw, lat)})},
        {"fourth plane broken", raw_pool(2, 4, {plane(PlaneEncoding::Raw, lat), plane(PlaneEncoding::Raw, lat),
                                                plane(PlaneEncoding::Raw, lat), bytes_of({9})})},
    };
    for (const auto& c : cases) {
        // The broken pool is pool 0; the good pool after it is still pool 1.
        EXPECT_TRUE(place_all({c.atom, good}, 0).objects.empty()) << c.what;
        EXPECT_EQ(lons(place_all({c.atom, good}, 1)), norms({10, 20})) << c.what;
    }
}

TEST(DsfPool, PlanesBeyondTheThirdAreDroppedAndAMissingThirdIsZero) {
    const U16s a = {1, 2}, b = {3, 4}, c = {32768, 0}, d = {5, 6};
    const DsfTile four = place_all({pool({a, b, c, d}, PlaneEncoding::RunLength)});
    ASSERT_EQ(four.objects.size(), 2u);
    EXPECT_FLOAT_EQ(four.objects[0].heading, 180.00275f);

    // Two planes: the third counts as 0; content ending before the third
    // plane leaves two decoded planes.
    const DsfTile two = place_all({raw_pool(2, 3, {plane(PlaneEncoding::Raw, a), plane(PlaneEncoding::Raw, b)})});
    ASSERT_EQ(two.objects.size(), 2u);
    EXPECT_EQ(two.objects[1].heading, 0.0f);
    EXPECT_EQ(two.objects[1].lat, norm(4));
}

TEST(DsfPool, ScalingPerPlaneWithDefaults) {
    const U16s lon = {0, 65535}, lat = {65535, 0}, hdg = {32768, 65535};
    // Full scale list: lon -123 .. -122, lat 47 .. 48, heading 0 .. 90.
    const DsfTile full = place_all({pool({lon, lat, hdg}), scal({{1.0f, -123.0f}, {1.0f, 47.0f}, {90.0f, 0.0f}})});
    ASSERT_EQ(full.objects.size(), 2u);
    EXPECT_EQ(full.objects[0].lon, -123.0);
    EXPECT_EQ(full.objects[0].lat, 48.0);
    EXPECT_FLOAT_EQ(full.objects[1].heading, 90.0f);
    EXPECT_EQ(full.objects[1].name, "o.obj");

    // Without a third pair the heading scale is 360: 32768 gives 180.00275.
    const DsfTile two_pairs = place_all({pool({lon, lat, hdg}), scal({{1.0f, -123.0f}, {1.0f, 47.0f}})});
    ASSERT_EQ(two_pairs.objects.size(), 2u);
    EXPECT_FLOAT_EQ(two_pairs.objects[0].heading, 180.00275f);
    EXPECT_FLOAT_EQ(two_pairs.objects[1].heading, 360.0f);

    // No scale list at all (and one under 8 bytes): identity for lon/lat.
    for (const Bytes& s : {Bytes{}, dsf_atom("SCAL", bytes_of({0, 0, 0x80, 0x3F}))}) {
        const DsfTile none = place_all({pool({lon, lat, hdg}), s});
        ASSERT_EQ(none.objects.size(), 2u);
        EXPECT_EQ(none.objects[1].lon, 1.0);
        EXPECT_EQ(none.objects[0].lat, 1.0);
    }

    // The n-th SCAL belongs to the n-th POOL, wherever they lie.
    const DsfTile second = place_all(
        {scal({{2.0f, 0.0f}, {2.0f, 0.0f}}), pool({lon, lat}), scal({{1.0f, 10.0f}, {1.0f, 20.0f}}), pool({lon, lat})}, 1);
    ASSERT_EQ(second.objects.size(), 2u);
    EXPECT_EQ(second.objects[1].lon, 11.0);
    EXPECT_EQ(second.objects[0].lat, 21.0);
}

// ---------------------------------------------------------------------------
// Rasters
// ---------------------------------------------------------------------------

Bytes demi(std::uint8_t bps, std::uint16_t flags, std::uint32_t w, std::uint32_t h, float scale = 1.0f,
           float offset = 0.0f) {
    return dsf_atom("DEMI", tools::dsf_demi_content({1, bps, flags, w, h, scale, offset}));
}
Bytes demd(std::uint8_t bps, std::uint16_t flags, std::vector<double> raw) {
    tools::DemiFields f;
    f.bytes_per_sample = bps;
    f.flags = flags;
    return dsf_atom("DEMD", tools::dsf_demd_content(f, raw));
}

TEST(DsfRaster, SampleTypes) {
    struct Case {
        std::uint8_t bps;
        std::uint16_t type;
        bool supported;
    };
    const Case cases[] = {
        {1, 2, true},  {1, 1, false}, {1, 0, false}, {2, 1, true},  {2, 2, true}, {2, 0, false},
        {4, 0, true},  {4, 1, true},  {4, 2, false}, {3, 1, false}, {8, 0, false}, {0, 2, false},
    };
    for (const auto& c : cases) {
        const std::vector<double> raw = {1, 2, 3, 100};
        Bytes data = demd(c.bps, c.type, raw);
        const DsfTile t = parse_dsf_ok(file({dsf_atom("DEMS", join({demi(c.bps, c.type, 2, 2, 0.5f, 10.0f), data}))}));
        ASSERT_EQ(t.raster.has_value(), c.supported) << int(c.bps) << "/" << c.type;
        if (!c.supported) continue;
        EXPECT_EQ(t.raster->samples, (std::vector<float>{10.5f, 11.0f, 11.5f, 60.0f}));
        EXPECT_EQ(t.raster->width, 2u);
        EXPECT_EQ(t.raster->scale, 0.5f);
        EXPECT_EQ(t.raster->offset, 10.0f);
    }
    // Negative signed samples and float samples are scaled too.
    const DsfTile neg =
        parse_dsf_ok(file({dsf_atom("DEMS", join({demi(2, 1, 2, 1, 2.0f, 1.0f), demd(2, 1, {-3, 4})}))}));
    ASSERT_TRUE(neg.raster);
    EXPECT_EQ(neg.raster->samples, (std::vector<float>{-5.0f, 9.0f}));
    const DsfTile flt =
        parse_dsf_ok(file({dsf_atom("DEMS", join({demi(4, 0, 1, 2, 2.0f, 1.0f), demd(4, 0, {0.25, -1.5})}))}));
    ASSERT_TRUE(flt.raster);
    EXPECT_EQ(flt.raster->samples, (std::vector<float>{1.5f, -2.0f}));
}

TEST(DsfRaster, AreaFlagAndWhichDemdMakesTheRaster) {
    const Bytes one = demd(2, 2, {1, 2, 3, 4});
    const Bytes two = demd(2, 2, {5, 6, 7, 8});
    const auto first_sample = [](const DsfTile& t) { return t.raster ? t.raster->samples[0] : -1.0f; };

    const DsfTile area = parse_dsf_ok(file({dsf_atom("DEMS", join({demi(2, 2, 2, 2), one}))}));
    ASSERT_TRUE(area.raster);
    EXPECT_TRUE(area.raster->area_pixels);
    const DsfTile point = parse_dsf_ok(file({dsf_atom("DEMS", join({demi(2, 2 | 4, 2, 2), one}))}));
    ASSERT_TRUE(point.raster);
    EXPECT_FALSE(point.raster->area_pixels);

    // A DEMD before any DEMI is ignored; the next one decodes.
    EXPECT_EQ(first_sample(parse_dsf_ok(file({dsf_atom("DEMS", join({one, demi(2, 2, 2, 2), two}))}))), 5.0f);
    // A DEMD the header cannot decode (3 bytes per sample) is skipped; the
    // next DEMD, after a new DEMI, is tried.
    EXPECT_EQ(
        first_sample(parse_dsf_ok(file({dsf_atom("DEMS", join({demi(3, 2, 2, 2), one, demi(2, 2, 2, 2), two}))}))),
        5.0f);
    // A second raster is ignored, also in a later DEMS atom.
    EXPECT_EQ(first_sample(parse_dsf_ok(file({dsf_atom("DEMS", join({demi(2, 2, 2, 2), one, two})),
                                              dsf_atom("DEMS", join({demi(2, 2, 2, 2), two}))}))),
              1.0f);
    // A DEMI under 28 bytes is not a header.
    const Bytes short_demi = dsf_atom("DEMI", bytes_of({1, 2, 2, 0, 2, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_FALSE(parse_dsf_ok(file({dsf_atom("DEMS", join({short_demi, one}))})).raster);
}

TEST(DsfRaster, SizesThatDoNotFitAreSkippedWithoutAllocating) {
    const Bytes small = demd(2, 2, {1, 2, 3, 4});
    struct Case {
        const char* what;
        Bytes header;
    };
    const Case cases[] = {
        {"zero width", demi(2, 2, 0, 4)},
        {"zero height", demi(2, 2, 4, 0)},
        {"more samples than bytes", demi(2, 2, 3, 2)},
        {"lying 32-bit sizes", demi(4, 1, 0xFFFFFFFFu, 0xFFFFFFFFu)},
        {"count times size overflows", demi(4, 0, 0xFFFFFFFFu, 0x80000000u)},
    };
    for (const auto& c : cases) {
        const DsfTile t = parse_dsf_ok(file({dsf_atom("DEMS", join({c.header, small, demi(2, 2, 2, 2), small}))}));
        ASSERT_TRUE(t.raster) << c.what;  // the later, fitting DEMD
        EXPECT_EQ(t.raster->samples.size(), 4u) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Command stream
// ---------------------------------------------------------------------------

// Points i = 0..9 at lon = i / 65535, lat = (100 + i) / 65535.
Bytes ten_points() {
    U16s lon, lat;
    for (std::uint16_t i = 0; i < 10; ++i) {
        lon.push_back(i);
        lat.push_back(static_cast<std::uint16_t>(100 + i));
    }
    return geod({pool({lon, lat})});
}
DsfPoint pt(std::uint16_t i) { return {norm(static_cast<std::uint16_t>(100 + i)), norm(i)}; }

bool same_points(const std::vector<DsfPoint>& got, std::initializer_list<std::uint16_t> idx) {
    if (got.size() != idx.size()) return false;
    std::size_t k = 0;
    for (auto i : idx) {
        const DsfPoint want = pt(i);
        if (got[k].lat != want.lat || got[k].lon != want.lon) return false;
        ++k;
    }
    return true;
}

DsfTile run(const DsfCommands& c) {
    return parse_dsf_ok(
        file({objects_defn({"a.obj", "b.obj"}), polygons_defn({"p.fac", "q.for"}), ten_points(), cmds(c)}));
}

TEST(DsfCommands, ObjectPlacementsAndDefinitionSelection) {
    const DsfTile t = run(DsfCommands()
                              .object(3)
                              .definition8(1)
                              .object_range(8, 12)  // 10 and 11 are beyond the pool
                              .definition16(0)
                              .object(9)
                              .definition32(2)  // no such object definition
                              .object(1)
                              .definition8(0)
                              .pool(1)  // no such pool
                              .object(1)
                              .pool(0)
                              .object_range(5, 5)
                              .object_range(6, 4));
    ASSERT_EQ(t.objects.size(), 4u);
    EXPECT_EQ(t.objects[0].name, "a.obj");
    EXPECT_EQ(t.objects[0].lon, norm(3));
    EXPECT_EQ(t.objects[0].lat, norm(103));
    EXPECT_EQ(t.objects[1].name, "b.obj");
    EXPECT_EQ(t.objects[2].lon, norm(9));
    EXPECT_EQ(t.objects[3].name, "a.obj");
}

TEST(DsfCommands, SkippedCommandsAndStreamEnd) {
    const std::vector<std::uint32_t> idx32 = {1, 2, 3};
    const DsfTile t = run(DsfCommands()
                              .junction(0xFFFFFFFFu)
                              .comment("hello")
                              .comment16(std::string(300, 'x'))
                              .comment32("")
                              .chain32(idx32)
                              .road_subtype(4)
                              .object(1)
                              .op(16)  // terrain patch: ends the stream
                              .object(2));
    ASSERT_EQ(t.objects.size(), 1u);
    EXPECT_EQ(t.objects[0].lon, norm(1));

    // At the start of the stream, opcode 16 leaves definitions but nothing drawn.
    const std::vector<std::uint16_t> three = {0, 1, 2};
    const DsfTile patch = run(DsfCommands().op(16).object(1).polygon(0, three).chain(three));
    EXPECT_EQ(patch.object_defs.size(), 2u);
    EXPECT_TRUE(patch.objects.empty() && patch.polygons.empty() && patch.road_chains.empty());

    for (const std::uint8_t stop : std::initializer_list<std::uint8_t>{0, 17, 31, 35, 255}) {
        EXPECT_TRUE(run(DsfCommands().op(stop).object(1)).objects.empty()) << int(stop);
    }
}

TEST(DsfCommands, StreamNeedsAPoolAndJoinsCmdsAtoms) {
    // No POOL atom: the stream is not interpreted.
    const DsfTile no_pool = parse_dsf_ok(file({objects_defn({"a.obj"}), cmds(DsfCommands().object(0))}));
    EXPECT_TRUE(no_pool.objects.empty());
    // An empty POOL atom still counts as a pool (it places nothing, though).
    const DsfTile empty_pool =
        parse_dsf_ok(file({objects_defn({"a.obj"}), geod({dsf_atom("POOL", {}), pool({{5}, {6}})}),
                           cmds(DsfCommands().pool(1).object(0))}));
    EXPECT_EQ(empty_pool.objects.size(), 1u);

    // Several CMDS atoms form one stream, even when a command is split
    // between them; commands may come before the atoms they use.
    const Bytes stream = DsfCommands().object_range(2, 5).bytes();
    const Bytes first(stream.begin(), stream.begin() + 3), rest(stream.begin() + 3, stream.end());
    const DsfTile split =
        parse_dsf_ok(file({dsf_atom("CMDS", first), objects_defn({"a.obj"}), dsf_atom("CMDS", rest), ten_points()}));
    EXPECT_EQ(split.objects.size(), 3u);
}

TEST(DsfCommands, CutOffCommandsUseWhatLiesBeforeTheEnd) {
    // A chain of 5 indices with only 3 and a half written: 3 points.
    Bytes chain = DsfCommands().road_subtype(2).bytes();
    const Bytes partial = bytes_of({9, 5, 1, 0, 2, 0, 3, 0, 4});
    chain.insert(chain.end(), partial.begin(), partial.end());
    const DsfTile t = run(DsfCommands().raw(chain));
    ASSERT_EQ(t.road_chains.size(), 1u);
    EXPECT_TRUE(same_points(t.road_chains[0].points, {1, 2, 3}));
    EXPECT_EQ(t.road_chains[0].subtype, 2);

    // Commands whose fixed parameters are cut place nothing.
    for (const Bytes& cut : {bytes_of({7, 1}), bytes_of({8, 1, 0, 5}), bytes_of({1, 0}), bytes_of({13, 0, 0, 1, 0}),
                             bytes_of({11, 3, 0, 0, 0, 0}), bytes_of({32, 9, 'a'}), bytes_of({5, 1, 0})}) {
        const DsfTile r = run(DsfCommands().raw(cut));
        EXPECT_TRUE(r.objects.empty() && r.polygons.empty() && r.road_chains.empty());
    }

    // A polygon cut inside its index list keeps the indices before the end.
    const DsfTile poly = run(DsfCommands().raw(bytes_of({12, 7, 0, 9, 0, 0, 1, 0, 2, 0, 3})));
    ASSERT_EQ(poly.polygons.size(), 1u);
    EXPECT_TRUE(same_points(poly.polygons[0].windings[0], {0, 1, 2}));
}

TEST(DsfCommands, RoadChains) {
    const std::vector<std::uint16_t> with_bad = {1, 77, 2}, one = {3}, bad_only = {50, 60};
    const DsfTile t = run(DsfCommands()
                              .chain(with_bad)
                              .road_subtype(7)
                              .chain_range(4, 7)
                              .chain(one)
                              .chain(bad_only)
                              .chain_range(9, 12)  // only point 9 is valid
                              .definition(1)       // the chain's definition is not kept
                              .chain_range(0, 2));
    ASSERT_EQ(t.road_chains.size(), 3u);
    EXPECT_TRUE(same_points(t.road_chains[0].points, {1, 2}));
    EXPECT_EQ(t.road_chains[0].subtype, 0);
    EXPECT_TRUE(same_points(t.road_chains[1].points, {4, 5, 6}));
    EXPECT_EQ(t.road_chains[1].subtype, 7);
    EXPECT_TRUE(same_points(t.road_chains[2].points, {0, 1}));
}

TEST(DsfCommands, PolygonRules) {
    const std::vector<std::uint16_t> two_valid = {1, 2, 99}, square = {0, 1, 2, 3};
    const std::vector<std::vector<std::uint16_t>> hole = {{4, 5, 6}, {7}}, small_outer = {{4, 5}, {6, 7, 8}},
                                                  none = {};
    const std::vector<std::uint16_t> bounds = {0, 3, 5, 5, 9}, short_first = {0, 2, 9};
    const DsfTile t = run(DsfCommands()
                              .polygon(1, two_valid)         // dropped: 2 valid points
                              .polygon(11, square)           // kept
                              .nested_polygon(12, hole)      // kept: the 1-point hole too
                              .nested_polygon(13, small_outer)  // dropped
                              .nested_polygon(14, none)      // dropped: no winding
                              .definition(1)
                              .polygon_range(15, 2, 6)       // kept, q.for
                              .polygon_range(16, 8, 10)      // dropped: 9 is the last point
                              .nested_polygon_ranges(17, bounds)  // kept: [0,3) [3,5) [5,5) [5,9)
                              .nested_polygon_ranges(18, short_first)  // dropped
                              .definition(2)                 // no such polygon definition
                              .polygon(19, square));
    ASSERT_EQ(t.polygons.size(), 4u);
    EXPECT_EQ(t.polygons[0].name, "p.fac");
    EXPECT_EQ(t.polygons[0].param, 11);
    EXPECT_TRUE(same_points(t.polygons[0].windings[0], {0, 1, 2, 3}));

    ASSERT_EQ(t.polygons[1].windings.size(), 2u);
    EXPECT_EQ(t.polygons[1].param, 12);
    EXPECT_TRUE(same_points(t.polygons[1].windings[1], {7}));

    EXPECT_EQ(t.polygons[2].name, "q.for");
    EXPECT_TRUE(same_points(t.polygons[2].windings[0], {2, 3, 4, 5}));

    const DsfPolygon& ranges = t.polygons[3];
    EXPECT_EQ(ranges.param, 17);
    ASSERT_EQ(ranges.windings.size(), 4u);
    EXPECT_TRUE(same_points(ranges.windings[0], {0, 1, 2}));
    EXPECT_TRUE(same_points(ranges.windings[1], {3, 4}));
    EXPECT_TRUE(ranges.windings[2].empty());
    EXPECT_TRUE(same_points(ranges.windings[3], {5, 6, 7, 8}));
}

// ---------------------------------------------------------------------------
// Height lookup
// ---------------------------------------------------------------------------

DsfTile raster_tile(std::uint32_t w, std::uint32_t h, std::vector<double> samples,
                    std::initializer_list<std::string_view> props = {"sim/west", "-123", "sim/south", "47"}) {
    return parse_dsf_ok(
        file({head(props), dsf_atom("DEMS", join({demi(4, 0 | 4, w, h), demd(4, 0, std::move(samples))}))}));
}

TEST(DsfHeight, CornersEdgesAndOutside) {
    // Samples: SW 10, SE 20, NW 30, NE 50.
    const DsfTile t = raster_tile(2, 2, {10, 20, 30, 50});
    struct Case {
        double lat, lon;
        float want;
    };
    const Case cases[] = {
        {47.5, -122.5, 27.5f},   // centre: mean of the four
        {47.0, -123.0, 10.0f},   // south-west corner
        {47.0, -122.0, 20.0f},   // south-east corner
        {48.0, -123.0, 30.0f},   // north-west corner
        {48.0, -122.0, 50.0f},   // north-east corner
        {47.0, -122.5, 15.0f},   // south edge
        {48.0, -122.5, 40.0f},   // north edge
        {47.5, -122.0, 35.0f},   // east edge
        {49.5, -121.0, 50.0f},   // beyond the north-east corner
        {46.0, -122.5, 15.0f},   // south of the tile: south edge value
        {47.5, -130.0, 20.0f},   // west of the tile: west edge value
        {47.25, -122.75, 18.125f},  // 12.5 south, 35 north
    };
    for (const auto& c : cases) {
        const auto h = t.height_at(c.lat, c.lon);
        ASSERT_TRUE(h);
        EXPECT_FLOAT_EQ(*h, c.want) << c.lat << " " << c.lon;
    }

    // East and north edges are exact sample columns and rows of a 3 × 3 raster.
    const DsfTile big = raster_tile(3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_FLOAT_EQ(*big.height_at(48.0, -122.0), 8.0f);
    EXPECT_FLOAT_EQ(*big.height_at(47.5, -122.0), 5.0f);
    EXPECT_FLOAT_EQ(*big.height_at(47.5, -122.5), 4.0f);
    EXPECT_FLOAT_EQ(*big.height_at(47.75, -122.25), 6.0f);
}

TEST(DsfHeight, NothingWithoutAUsableRaster) {
    EXPECT_FALSE(parse_dsf_ok(file({})).height_at(0.5, 0.5));
    EXPECT_FALSE(raster_tile(1, 4, {1, 2, 3, 4}).height_at(47.5, -122.5));
    EXPECT_FALSE(raster_tile(4, 1, {1, 2, 3, 4}).height_at(47.5, -122.5));
}

TEST(DsfHeight, DegenerateBoundsAndNonNumbersStayFinite) {
    // East equal to west (and north equal to south) became west + 1 / south + 1.
    const DsfTile flat = raster_tile(2, 2, {10, 20, 30, 50},
                                     {"sim/west", "5", "sim/east", "5", "sim/south", "7", "sim/north", "7"});
    EXPECT_EQ(flat.east, 6.0);
    EXPECT_EQ(flat.north, 8.0);
    EXPECT_FLOAT_EQ(*flat.height_at(7.5, 5.5), 27.5f);

    // Bounds set by hand to a zero span, and non-number positions, give the
    // edge value instead of a division by zero.
    DsfTile t = raster_tile(2, 2, {10, 20, 30, 50});
    t.east = t.west;
    t.north = t.south;
    EXPECT_FLOAT_EQ(*t.height_at(47.5, -122.5), 10.0f);
    const DsfTile n = raster_tile(2, 2, {10, 20, 30, 50});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FLOAT_EQ(*n.height_at(nan, nan), 10.0f);
    EXPECT_FLOAT_EQ(*n.height_at(std::numeric_limits<double>::infinity(), -1e300), 30.0f);
}

TEST(DsfHeight, NonFiniteRasterCountsAsMissing) {
    // One float of the demo tile's raster header patched: the tile keeps its
    // bounds but gives no heights.
    const std::filesystem::path demo =
        CORVANE_DEMO_DIR "/Global Scenery/Corvane Demo Terrain/Earth nav data/+40-130/+47-123.dsf";
    std::ifstream in(demo, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    Bytes demo_bytes(text.size());
    std::memcpy(demo_bytes.data(), text.data(), text.size());
    const DsfTile intact = parse_dsf_ok(demo_bytes);
    ASSERT_TRUE(intact.height_at(47.5, -122.5));

    const std::size_t demi_at = text.find("IMED");  // DEMI, letters reversed on disk
    ASSERT_NE(demi_at, std::string::npos);
    const std::size_t scale_at = demi_at + 8 + 12;
    struct Case {
        const char* what;
        std::size_t at;
        float value;
    };
    const Case cases[] = {
        {"scale nan", scale_at, std::numeric_limits<float>::quiet_NaN()},
        {"scale inf", scale_at, std::numeric_limits<float>::infinity()},
        {"offset -inf", scale_at + 4, -std::numeric_limits<float>::infinity()},
        {"scale overflows the samples", scale_at, 3e38f},
    };
    for (const Case& c : cases) {
        Bytes patched = demo_bytes;
        std::memcpy(patched.data() + c.at, &c.value, sizeof(float));
        const DsfTile t = parse_dsf_ok(patched);
        EXPECT_FALSE(t.raster) << c.what;
        EXPECT_FALSE(t.height_at(47.5, -122.5)) << c.what;
        EXPECT_EQ(t.west, intact.west) << c.what;
    }

    // A float sample that is not a number spoils its raster; a later raster
    // that decodes is taken instead.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DsfTile later = parse_dsf_ok(
        file({dsf_atom("DEMS", join({demi(4, 0, 2, 2), demd(4, 0, {1, nan, 3, 4}), demd(4, 0, {1, 2, 3, 4})}))}));
    ASSERT_TRUE(later.raster);
    EXPECT_EQ(later.raster->samples, (std::vector<float>{1, 2, 3, 4}));
    // Finite samples whose differences overflow give no height.
    const DsfTile extreme = raster_tile(2, 2, {-3e38, 3e38, -3e38, 3e38});
    EXPECT_FALSE(extreme.height_at(47.5, -122.5));
}

// ---------------------------------------------------------------------------
// Damaged input
// ---------------------------------------------------------------------------

std::vector<Bytes> sample_atoms() {
    const std::vector<std::uint16_t> tri = {0, 1, 2};
    const std::vector<std::vector<std::uint16_t>> nested = {{0, 1, 2}, {3}};
    DsfCommands c;
    c.object_range(0, 4).definition(0).polygon(3, tri).nested_polygon(4, nested).chain_range(0, 3).comment("end");
    return {head({"sim/west", "-123", "sim/south", "47"}), objects_defn({"a.obj"}), polygons_defn({"p.fac"}),
            geod({pool({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}}, PlaneEncoding::RunLengthDifferenced),
                  scal({{1.0f, -123.0f}, {1.0f, 47.0f}})}),
            dsf_atom("DEMS", join({demi(2, 1, 3, 3), demd(2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9})})), cmds(c)};
}

Bytes sample_tile() {
    Bytes atoms;
    for (const Bytes& a : sample_atoms()) atoms.insert(atoms.end(), a.begin(), a.end());
    return tools::dsf_file(atoms);
}

TEST(DsfDamaged, SampleTileReadsWhole) {
    const DsfTile t = parse_dsf_ok(sample_tile());
    EXPECT_EQ(t.objects.size(), 4u);
    EXPECT_EQ(t.polygons.size(), 2u);
    EXPECT_EQ(t.road_chains.size(), 1u);
    ASSERT_TRUE(t.raster);
    EXPECT_FLOAT_EQ(*t.height_at(47.5, -122.5), 5.0f);
}

TEST(DsfDamaged, EveryTruncationAndByteFlipParses) {
    const Bytes whole = sample_tile();
    // A file cut 16 bytes past the end of one of its atoms holds whole atoms
    // and a checksum's worth of bytes: nothing tells it from a whole file.
    // Every other cut says it was cut short.
    std::vector<std::size_t> reads_whole = {28};
    std::size_t atoms_end = 12;
    for (const Bytes& a : sample_atoms()) reads_whole.push_back((atoms_end += a.size()) + 16);
    ASSERT_EQ(reads_whole.back(), whole.size());
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const auto t = parse_dsf(cut);
        EXPECT_EQ(t.has_value(), n >= 28) << n;
        if (!t) continue;
        (void)t->height_at(47.5, -122.5);
        EXPECT_EQ(t->cut_short, std::find(reads_whole.begin(), reads_whole.end(), n) == reads_whole.end()) << n;
    }
    std::mt19937 rng(12345);
    for (int i = 0; i < 2000; ++i) {
        Bytes b = whole;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) {
            const std::size_t at = 8 + rng() % (b.size() - 8);
            b[at] = static_cast<std::byte>(rng());
        }
        const auto t = parse_dsf(b);
        ASSERT_TRUE(t);
        (void)t->height_at(47.5, -122.5);
    }
}

TEST(DsfDamaged, LyingCountsEverywhere) {
    // Every 32-bit field of the sample tile set to huge values in turn.
    const Bytes whole = sample_tile();
    for (std::size_t at = 8; at + 4 <= whole.size(); ++at) {
        for (std::uint32_t v : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00010000u}) {
            Bytes b = whole;
            std::memcpy(b.data() + at, &v, 4);
            ASSERT_TRUE(parse_dsf(b)) << at;
        }
    }
}

}  // namespace
}  // namespace corvane
