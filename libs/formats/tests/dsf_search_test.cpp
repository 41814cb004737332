#include "corvane/formats/dsf_search.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/testing/log_capture.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include "demo_dsf.hpp"
#include "dsf_seeds.hpp"
#include "dsf_writer.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using tools::Bytes;
using tools::DsfCommands;
using tools::dsf_atom;
using tools::SevenZipEntry;
using tools::SevenZipMethod;

// ---------------------------------------------------------------------------
// Fixtures: small tiles of a chosen kind and size, and a temporary tree.
// ---------------------------------------------------------------------------

// Pads a tile with an unknown atom (which readers skip) to exactly `size`
// bytes; without a size the tile is returned as it is. The padding does not
// compress, so an archive of a padded tile keeps about its size.
Bytes padded(Bytes tile, std::size_t size) {
    if (size == 0) return tile;
    EXPECT_GE(size, tile.size() + 8);
    Bytes noise(size - tile.size() - 8);
    std::uint32_t x = 88172645u;
    for (auto& b : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::byte>(x);
    }
    const Bytes pad = dsf_atom("PADD", noise);
    tile.insert(tile.end() - 16, pad.begin(), pad.end());  // before the checksum
    return tile;
}

// `tile` grown to exactly `size` bytes by an atom of zeros, which packs
// into a few kilobytes.
Bytes zero_padded(Bytes tile, std::size_t size) {
    const Bytes pad = dsf_atom("PADD", Bytes(size - tile.size() - 8));
    tile.insert(tile.end() - 16, pad.begin(), pad.end());
    return tile;
}

// A tile with a 2 × 2 raster of one height (and nothing else).
Bytes terrain_tile(float height_m, std::size_t size = 0) {
    tools::DsfTileSpec spec;
    spec.properties = {{"sim/west", "0"}, {"sim/south", "0"}};
    tools::DsfRasterSpec r;
    r.header.bytes_per_sample = 4;
    r.header.flags = 0;
    r.header.width = 2;
    r.header.height = 2;
    r.raw_samples.assign(4, height_m);
    spec.raster = r;
    return padded(tools::write_dsf(spec), size);
}

// A tile with one object placement (or, with objects = false, one polygon).
Bytes overlay_tile(std::string_view name, bool objects = true, std::size_t size = 0) {
    tools::DsfTileSpec spec;
    tools::DsfPoolSpec pool;
    pool.points = {{0.1, 0.1, 0.0}, {0.2, 0.1, 0.0}, {0.2, 0.2, 0.0}};
    pool.scales = {{{1.0f, 0.0f}, {1.0f, 0.0f}, {360.0f, 0.0f}}};
    spec.pools.push_back(pool);
    DsfCommands c;
    if (objects) {
        spec.object_defs = {std::string(name)};
        c.object(0);
    } else {
        spec.polygon_defs = {std::string(name)};
        const std::vector<std::uint16_t> tri = {0, 1, 2};
        c.polygon(0, tri);
    }
    spec.commands = c.bytes();
    return padded(tools::write_dsf(spec), size);
}

Bytes seven_zip(std::vector<SevenZipEntry> entries, SevenZipMethod method = SevenZipMethod::Lzma2) {
    auto archive = tools::write_7z(entries, method);
    EXPECT_TRUE(archive) << (archive ? "" : archive.error().text);
    return archive ? *archive : Bytes{};
}

// A scratch folder laid out as an installation root.
struct TempTree : corvane::test::ScratchDir {
    const fs::path& root() const { return path; }

    fs::path write(const fs::path& rel, const Bytes& bytes) const {
        return ScratchDir::write(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Path of a pack's tile file for the cell holding (lat, lon).
    static fs::path tile(std::string_view scenery, std::string_view pack, double lat = 47.45, double lon = -122.31) {
        return fs::path(scenery) / pack / "Earth nav data" / dsf_tile_relative_path(lat, lon);
    }
};

float found_height(const std::optional<std::pair<fs::path, DsfTile>>& found) {
    if (!found) return std::numeric_limits<float>::quiet_NaN();
    return found->second.height_at(0.5, 0.5).value_or(-1.0f);
}

// ---------------------------------------------------------------------------
// Tile names
// ---------------------------------------------------------------------------

TEST(DsfTileName, FolderAndTileCorners) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double lat, lon;
        const char* want;
    };
    const Case cases[] = {
        {47.45, -122.31, "+40-130/+47-123.dsf"},
        {47.0, -122.0, "+40-130/+47-122.dsf"},
        {-0.5, -0.5, "-10-010/-01-001.dsf"},
        {0.0, 0.0, "+00+000/+00+000.dsf"},
        {-10.0, 179.99, "-10+170/-10+179.dsf"},
        {-89.5, -180.0, "-90-180/-90-180.dsf"},
        {nan, 5.5, "+00+000/+00+005.dsf"},
        {1e300, -1e300, "+2147483647-2147483648/+2147483647-2147483648.dsf"},
    };
    for (const auto& c : cases) EXPECT_EQ(dsf_tile_relative_path(c.lat, c.lon), c.want) << c.lat << " " << c.lon;

    const DsfTileCoord t = dsf_tile_coord(-0.5, -0.5);
    EXPECT_EQ(t.lat, -1);
    EXPECT_EQ(t.lon, -1);
    EXPECT_EQ(t.folder_lat, -10);
    EXPECT_EQ(t.folder_lon, -10);
}

// ---------------------------------------------------------------------------
// Reading one file
// ---------------------------------------------------------------------------

TEST(DsfReadFile, PlainAndSevenZipGiveTheSameTile) {
    TempTree tree;
    const Bytes tile = overlay_tile("a.obj");
    const auto plain = load_dsf(tree.write("plain.dsf", tile));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->objects.size(), 1u);

    for (auto method : {SevenZipMethod::Lzma1, SevenZipMethod::Lzma2}) {
        // Folder entries before the file are passed over; only the first
        // file entry is read.
        const Bytes archive = seven_zip({{"Earth nav data", true, {}},
                                         {"Earth nav data/+40-130", true, {}},
                                         {"Earth nav data/+40-130/+47-123.dsf", false, tile},
                                         {"second.dsf", false, terrain_tile(5)}},
                                        method);
        const auto packed = load_dsf(tree.write("packed.dsf", archive));
        ASSERT_TRUE(packed) << static_cast<int>(method);
        ASSERT_EQ(packed->objects.size(), 1u);
        EXPECT_EQ(packed->objects[0].lon, plain->objects[0].lon);
        EXPECT_FALSE(packed->raster);
    }
}

TEST(DsfReadFile, Failures) {
    // A file that cannot be read is an Io error; the rest are told apart by
    // their texts: the DSF reader's refusal, or the unpacker's (libarchive's
    // own text where it gives one, which is never the DSF reader's). A file's
    // text begins with its path.
    constexpr std::string_view kNotDsf = "not a DSF file";
    const auto text_of = [](const Result<DsfTile>& r) { return r ? std::string("(read)") : r.error().text; };
    TempTree tree;
    const auto missing = load_dsf(tree.root() / "missing.dsf");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Io);
    const fs::path short_file = tree.write("short.dsf", Bytes(27));
    EXPECT_EQ(text_of(load_dsf(short_file)), fmt::format("{}: {}", short_file.string(), kNotDsf));

    const Bytes only_folders = seven_zip({{"a", true, {}}, {"a/b", true, {}}});
    ASSERT_FALSE(only_folders.empty());
    const fs::path folders_file = tree.write("folders.dsf", only_folders);
    EXPECT_EQ(text_of(load_dsf(folders_file)), folders_file.string() + ": no file entry in 7z archive");

    // A 7z signature followed by rubbish, and a good archive cut short.
    Bytes rubbish = {std::byte{0x37}, std::byte{0x7A}, std::byte{0xBC}, std::byte{0xAF}, std::byte{0x27}, std::byte{0x1C}};
    rubbish.resize(200, std::byte{0x5A});
    const auto unpacker_refused = [&](const Result<DsfTile>& r) {
        return !r && r.error().kind == ErrorKind::Other && !r.error().text.empty() && r.error().text != kNotDsf;
    };
    const fs::path rubbish_file = tree.write("rubbish.dsf", rubbish);
    const auto rubbish_read = parse_dsf(rubbish);
    EXPECT_TRUE(unpacker_refused(rubbish_read)) << text_of(rubbish_read);
    EXPECT_EQ(text_of(load_dsf(rubbish_file)), rubbish_file.string() + ": " + text_of(rubbish_read));
    const Bytes good = seven_zip({{"t.dsf", false, terrain_tile(1)}});
    for (std::size_t keep : {std::size_t{6}, std::size_t{32}, good.size() / 2, good.size() - 1}) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_TRUE(unpacker_refused(parse_dsf(cut))) << keep << ": " << text_of(parse_dsf(cut));
    }

    // An archived file that is not a DSF, or an empty one, is refused by the
    // DSF reader.
    const Bytes text = {std::byte{'h'}, std::byte{'i'}};
    EXPECT_EQ(text_of(parse_dsf(seven_zip({{"t.txt", false, text}}))), kNotDsf);
    EXPECT_EQ(text_of(parse_dsf(seven_zip({{"empty.dsf", false, {}}}))), kNotDsf);
}

TEST(DsfReadFile, FuzzSeedsReadWithContent) {
    // The seeds are meant to reach every part of the reader: each one must
    // read and draw or hold something.
    const auto seeds = tools::dsf_fuzz_seeds();
    ASSERT_EQ(seeds.size(), 4u);
    for (const auto& seed : seeds) {
        const auto t = parse_dsf(seed.bytes);
        ASSERT_TRUE(t) << seed.name;
        EXPECT_TRUE(!t->objects.empty() || !t->polygons.empty() || t->raster) << seed.name;
    }
}

// ---------------------------------------------------------------------------
// Terrain search
// ---------------------------------------------------------------------------

TEST(DsfTerrainSearch, CustomPackAheadOfGlobalAtEqualSize) {
    TempTree tree;
    tree.write(TempTree::tile("Global Scenery", "A Global"), terrain_tile(2, 600));
    tree.write(TempTree::tile("Custom Scenery", "Z Custom"), terrain_tile(1, 600));
    tree.write(TempTree::tile("Custom Scenery", "Y Custom"), terrain_tile(3, 600));
    const auto found = load_dsf_tile(tree.root(), 47.45, -122.31);
    ASSERT_TRUE(found);
    EXPECT_EQ(found_height(found), 3.0f);
    EXPECT_EQ(found->first, tree.root() / TempTree::tile("Custom Scenery", "Y Custom"));
}

// A 7z archive of many folders with hard-to-compress names (a few KB).
Bytes folders_only_7z() {
    std::vector<SevenZipEntry> entries;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < 200; ++i) {
        std::string name;
        for (int k = 0; k < 24; ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            name += static_cast<char>('a' + x % 26);
        }
        entries.push_back({name, true, {}});
    }
    return seven_zip(entries);
}

TEST(DsfTerrainSearch, LargestFileFirstThenTheNextUsableOne) {
    const fs::path custom = TempTree::tile("Custom Scenery", "Airport");
    const fs::path global = TempTree::tile("Global Scenery", "Terrain");
    struct Case {
        const char* what;
        Bytes global_tile;
        float want;
    };
    const Case cases[] = {
        {"larger global tile with raster wins", terrain_tile(2, 4000), 2},
        {"larger global tile without raster", overlay_tile("o.obj", true, 4000), 1},
        {"larger global file that is no DSF", Bytes(4000, std::byte{7}), 1},
        {"larger 7z holding only folders", folders_only_7z(), 1},
        {"larger 7z tile with raster wins", seven_zip({{"t.dsf", false, terrain_tile(4, 3000)}}), 4},
        {"larger 7z tile unpacking past the cap",
         seven_zip({{"t.dsf", false, zero_padded(terrain_tile(5), kDsfMaxUnpackedBytes + 1)}}), 1},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.global_tile.size(), 1000u) << c.what;
        TempTree tree;
        tree.write(custom, terrain_tile(1, 1000));
        tree.write(global, c.global_tile);
        EXPECT_EQ(found_height(load_dsf_tile(tree.root(), 47.45, -122.31)), c.want) << c.what;
    }
}

TEST(DsfTerrainSearch, CandidatesAndMissingFolders) {
    TempTree tree;
    // No scenery folders at all, then only a tile path that is a folder.
    EXPECT_FALSE(load_dsf_tile(tree.root(), 47.45, -122.31));
    EXPECT_FALSE(load_dsf_tile(tree.root() / "no such root", 47.45, -122.31));
    fs::create_directories(tree.root() / TempTree::tile("Custom Scenery", "Folder Tile"));
    EXPECT_FALSE(load_dsf_tile(tree.root(), 47.45, -122.31));

    // No "Custom Scenery" folder: "Global Scenery" is still searched.
    fs::remove_all(tree.root() / "Custom Scenery");
    tree.write(TempTree::tile("Global Scenery", "G"), terrain_tile(6));
    EXPECT_EQ(found_height(load_dsf_tile(tree.root(), 47.45, -122.31)), 6.0f);
    // Another cell of the same tree has no tile.
    EXPECT_FALSE(load_dsf_tile(tree.root(), 46.5, -122.31));

    // Negative tile names.
    tree.write(TempTree::tile("Global Scenery", "G", -0.5, -0.5), terrain_tile(8));
    const auto south_west = load_dsf_tile(tree.root(), -0.5, -0.5);
    ASSERT_TRUE(south_west);
    EXPECT_EQ(south_west->first.filename(), "-01-001.dsf");
    EXPECT_EQ(south_west->first.parent_path().filename(), "-10-010");
    EXPECT_EQ(found_height(south_west), 8.0f);
}

// ---------------------------------------------------------------------------
// Overlay search
// ---------------------------------------------------------------------------

TEST(DsfOverlaySearch, PacksInPathOrderWithObjectsOnly) {
    TempTree tree;
    tree.write(TempTree::tile("Custom Scenery", "c objects"), overlay_tile("c.obj"));
    tree.write(TempTree::tile("Custom Scenery", "a objects"), overlay_tile("a.obj"));
    tree.write(TempTree::tile("Custom Scenery", "b polygons"), overlay_tile("b.fac", false));
    tree.write(TempTree::tile("Custom Scenery", "d packed"), seven_zip({{"d.dsf", false, overlay_tile("d.obj")}}));
    tree.write(TempTree::tile("Custom Scenery", "e broken"), Bytes(100, std::byte{1}));
    tree.write(TempTree::tile("Global Scenery", "global"), overlay_tile("g.obj"));
    tree.write("Custom Scenery/loose file.dsf", overlay_tile("x.obj"));
    fs::create_directories(tree.root() / TempTree::tile("Custom Scenery", "f folder"));

    const auto found = load_overlay_dsf_tiles(tree.root(), 47.45, -122.31);
    std::vector<std::string> names;
    for (const auto& [pack, tile] : found) {
        names.push_back(pack.filename().string() + ":" + tile.objects.at(0).name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a objects:a.obj", "c objects:c.obj", "d packed:d.obj"}));
    EXPECT_EQ(found.at(0).first, tree.root() / "Custom Scenery" / "a objects");
}

TEST(DsfOverlaySearch, SizeLimitAndMissingFolder) {
    TempTree tree;
    EXPECT_TRUE(load_overlay_dsf_tiles(tree.root(), 47.45, -122.31).empty());

    tree.write(TempTree::tile("Custom Scenery", "at limit"), overlay_tile("limit.obj", true, 2'000'000));
    tree.write(TempTree::tile("Custom Scenery", "over limit"), overlay_tile("over.obj", true, 2'000'001));
    const auto found = load_overlay_dsf_tiles(tree.root(), 47.45, -122.31);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].second.objects.at(0).name, "limit.obj");
}

TEST(DsfOverlaySearch, PackedTilesUnpackingPastTheCapArePassedOver) {
    // The cap itself, on one archive: an entry of exactly the cap unpacks.
    const Bytes small = seven_zip({{"s.dsf", false, zero_padded(overlay_tile("s.obj"), 5000)}});
    EXPECT_TRUE(parse_dsf(small, kDsfMaxEmittedPoints, 5000).has_value());
    const auto over = parse_dsf(small, kDsfMaxEmittedPoints, 4999);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().text, "7z entry larger than the unpack limit");
    EXPECT_TRUE(parse_dsf(small).has_value());  // far below the cap every reader has by default

    // The overlay search: a small file inflating past the cap is passed
    // over, a packed tile beside it is read.
    TempTree tree;
    const Bytes past_cap =
        seven_zip({{"b.dsf", false, zero_padded(overlay_tile("b.obj"), kDsfMaxUnpackedBytes + 1)}});
    const auto refused = parse_dsf(past_cap);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text, "7z entry larger than the unpack limit");
    ASSERT_LT(past_cap.size(), 100'000u);
    tree.write(TempTree::tile("Custom Scenery", "a packed"), small);
    tree.write(TempTree::tile("Custom Scenery", "b past cap"), past_cap);
    const auto found = load_overlay_dsf_tiles(tree.root(), 47.45, -122.31);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].second.objects.at(0).name, "s.obj");
}

TEST(DsfSearch, EveryTilePassedOverAsRefusedIsNamedOnce) {
    // Both searches meet the same refused tiles; a tile that reads but
    // serves neither search (no raster, no objects) is no refusal.
    TempTree tree;
    const auto tile = [&](const char* pack) { return tree.root() / TempTree::tile("Custom Scenery", pack); };
    tree.write(TempTree::tile("Custom Scenery", "a broken"), Bytes(100, std::byte{1}));
    fs::create_directories(tile("b folder"));
    fs::create_directories(tile("c pipe").parent_path());
    ASSERT_EQ(::mkfifo(tile("c pipe").c_str(), 0600), 0);
    fs::create_directories(tile("d device").parent_path());
    fs::create_symlink("/dev/zero", tile("d device"));
    tree.write(TempTree::tile("Custom Scenery", "e past cap"),
               seven_zip({{"e.dsf", false, zero_padded(overlay_tile("e.obj"), kDsfMaxUnpackedBytes + 1)}}));
    tree.write(TempTree::tile("Custom Scenery", "f polygons"), overlay_tile("f.fac", false));
    tree.write(TempTree::tile("Global Scenery", "terrain"), terrain_tile(3));

    test::LogCapture log("corvane");
    EXPECT_EQ(found_height(load_dsf_tile(tree.root(), 47.45, -122.31)), 3.0f);
    EXPECT_TRUE(load_overlay_dsf_tiles(tree.root(), 47.45, -122.31).empty());
    EXPECT_EQ(found_height(load_dsf_tile(tree.root(), 47.45, -122.31)), 3.0f);
    std::vector<std::string> messages = log.messages();
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            tile("a broken").string() + ": not a DSF file",
                            tile("b folder").string() + ": not a regular file",
                            tile("c pipe").string() + ": not a regular file",
                            tile("d device").string() + ": not a regular file",
                            tile("e past cap").string() + ": 7z entry larger than the unpack limit",
                        }));
}

TEST(DsfSearch, ATileCutShortIsNamedOnceAndUsedForWhatItHolds) {
    // Cut in its padding, a tile keeps what it holds: the overlay places its
    // object, the terrain tile gives its height. Cut in half, the overlay
    // places nothing. Each cut tile is named once over both searches, run
    // twice; the whole tile beside them is named nowhere.
    TempTree tree;
    const auto cut = [](Bytes tile, std::size_t size) {
        tile.resize(size);
        return tile;
    };
    const fs::path kept = tree.write(TempTree::tile("Custom Scenery", "a cut in padding"),
                                     cut(overlay_tile("a.obj", true, 3000), 2000));
    const Bytes b = overlay_tile("b.obj");
    const fs::path halved = tree.write(TempTree::tile("Custom Scenery", "b cut in half"), cut(b, b.size() / 2));
    const fs::path whole = tree.write(TempTree::tile("Custom Scenery", "c whole"), overlay_tile("c.obj"));
    const fs::path terrain =
        tree.write(TempTree::tile("Global Scenery", "terrain"), cut(terrain_tile(4, 6000), 5000));

    test::LogCapture log("corvane");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(found_height(load_dsf_tile(tree.root(), 47.45, -122.31)), 4.0f);
        std::vector<std::string> names;
        for (const auto& [pack, tile] : load_overlay_dsf_tiles(tree.root(), 47.45, -122.31))
            names.push_back(tile.objects.at(0).name);
        EXPECT_EQ(names, (std::vector<std::string>{"a.obj", "c.obj"}));
    }
    std::vector<std::string> messages = log.messages();
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            kept.string() + ": cut short",
                            halved.string() + ": cut short",
                            terrain.string() + ": cut short",
                        }));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), whole.string() + ": cut short"), 0);
}

// ---------------------------------------------------------------------------
// The demo tree's terrain tile
// ---------------------------------------------------------------------------

TEST(DsfDemoTile, TerrainSearchFindsItAtFieldElevation) {
    const auto found = load_dsf_tile(CORVANE_DEMO_DIR, tools::kDemoAirportLat, tools::kDemoAirportLon);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, tools::demo_terrain_tile_path(CORVANE_DEMO_DIR));
    const DsfTile& t = found->second;
    EXPECT_EQ(t.west, -123.0);
    EXPECT_EQ(t.north, 48.0);
    const auto field = t.height_at(tools::kDemoAirportLat, tools::kDemoAirportLon);
    ASSERT_TRUE(field);
    EXPECT_NEAR(*field, tools::kDemoFieldElevationM, 1.0);
    // Gentle everywhere: no sample below ground water level or above foothills.
    const auto [lo, hi] = std::minmax_element(t.raster->samples.begin(), t.raster->samples.end());
    EXPECT_GE(*lo, 0.0f);
    EXPECT_LE(*hi, 800.0f);
}

}  // namespace
}  // namespace corvane
