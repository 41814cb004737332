/*
 * Builds a handful of small tiles in memory and returns each with a file name. For each one a spec
 * starts from the shared bounds, gains pools, definitions, a command stream or a raster, and goes
 * through write_dsf. Nothing here checks that command indices fit the pools, so pool sizes and
 * indices have to be changed together. The last tile is also wrapped in a 7z archive.
 */
#include "dsf_seeds.hpp"

namespace corvane::tools {

namespace {

DsfTileSpec base_spec() {
    DsfTileSpec s;
    s.properties = {{"sim/west", "-123"}, {"sim/east", "-122"}, {"sim/south", "47"}, {"sim/north", "48"}};
    return s;
}

// Longitudes step evenly from -123 and stay below -122, latitudes cycle through 47.0, 47.1 and
// 47.2, and the third value through 0, 90, 180 and 270. Points carry three values whatever
// `planes` says; write_dsf encodes just the first `planes` of them.
DsfPoolSpec pool_of(std::size_t n, std::uint8_t planes, PlaneEncoding enc) {
    DsfPoolSpec p;
    p.planes = planes;
    p.encoding = enc;
    p.scales = {{{1.0f, -123.0f}, {1.0f, 47.0f}, {360.0f, 0.0f}}};
    for (std::size_t i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(n);
        p.points.push_back({-123.0 + f, 47.0 + static_cast<double>(i % 3) * 0.1, static_cast<double>(i % 4) * 90.0});
    }
    return p;
}

}  // namespace

std::vector<NamedBytes> dsf_fuzz_seeds() {
    std::vector<NamedBytes> out;

    // Objects from a three-plane run-length pool.
    {
        DsfTileSpec s = base_spec();
        s.object_defs = {"lib/a.obj", "lib/b.obj"};
        s.pools.push_back(pool_of(12, 3, PlaneEncoding::RunLength));
        // The range comes before any definition or pool command, so it depends on the selection a
        // reader starts with.
        s.commands = DsfCommands().object_range(0, 6).definition(1).object(7).object(8).bytes();
        out.push_back({"objects.dsf", write_dsf(s)});
    }
    // Polygons, chains and every skipped command, from a differenced pool.
    {
        DsfTileSpec s = base_spec();
        s.polygon_defs = {"lib/f.fac", "lib/t.for"};
        s.pools.push_back(pool_of(16, 2, PlaneEncoding::Differenced));
        // Differencing gives the first plane a real run: its steps are 0, then 8192 four times,
        // then 8191, 8192, 8192, so the encoder emits literal, run and literal blocks.
        s.pools.push_back(pool_of(8, 2, PlaneEncoding::RunLengthDifferenced));
        const std::vector<std::uint16_t> ring = {0, 1, 2, 3}, chain = {4, 5, 6}, bounds = {0, 4, 8, 12};
        const std::vector<std::vector<std::uint16_t>> nested = {{0, 1, 2, 3}, {4, 5, 6}};
        const std::vector<std::uint32_t> chain32 = {1, 2};
        s.commands = DsfCommands()
                         .polygon(1, ring)
                         .polygon_range(2, 4, 9)
                         .nested_polygon(3, nested)
                         .definition(1)
                         .nested_polygon_ranges(4, bounds)
                         .road_subtype(3)
                         .chain(chain)
                         .chain_range(8, 12)
                         .pool(1)
                         .chain_range(0, 8)
                         .junction(7)
                         .chain32(chain32)
                         .comment("note")
                         .comment16("longer note")
                         .comment32("")
                         .op(16)
                         .bytes();
        out.push_back({"polygons.dsf", write_dsf(s)});
    }
    // A signed 16-bit raster.
    {
        DsfTileSpec s = base_spec();
        DsfRasterSpec r;
        r.header.bytes_per_sample = 2;
        // The low two bits, here 1, select signed samples in dsf_demd_content, which the negative
        // values below need.
        r.header.flags = 1 | 4;
        r.header.width = 5;
        r.header.height = 4;
        r.header.scale = 0.5f;
        r.header.offset = 10.0f;
        // The count must equal width times height, 5 × 4; the samples run from -30 to 103.
        for (int i = 0; i < 20; ++i) r.raw_samples.push_back(i * 7 - 30);
        s.raster = r;
        out.push_back({"raster_i16.dsf", write_dsf(s)});
    }
    // A float raster and a few objects, packed in 7z.
    {
        DsfTileSpec s = base_spec();
        DsfRasterSpec r;
        r.header.bytes_per_sample = 4;
        r.header.flags = 0;
        r.header.width = 3;
        r.header.height = 3;
        r.raw_samples = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        s.raster = r;
        s.object_defs = {"a.obj"};
        s.pools.push_back(pool_of(4, 3, PlaneEncoding::Raw));
        s.commands = DsfCommands().object_range(0, 4).bytes();
        const std::vector<SevenZipEntry> entries = {{"tile", true, {}}, {"tile/+47-123.dsf", false, write_dsf(s)}};
        // If the archive cannot be written, this seed is left out and the others are still
        // returned.
        if (auto archive = write_7z(entries)) out.push_back({"packed_7z.dsf", std::move(*archive)});
    }
    return out;
}

}  // namespace corvane::tools
