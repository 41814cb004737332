#include "corvane/formats/dsf_search.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// A tile the reader refused for what it holds is named; one the Files rule
// refused has been named already. A tile cut short is named too, and used
// for what it holds.
Result<DsfTile> load_tile(const fs::path& p) {
    auto tile = load_dsf(p, kDsfMaxUnpackedBytes);
    if (!tile) warn_about_refusal(tile.error());
    else if (tile->cut_short) warn_about_file(fmt::format("{}: cut short", p.string()));
    return tile;
}

// Whether a tile says it is an overlay ("sim/overlay" 1): one that places
// things on another tile's terrain, and has no raster of its own.
bool is_overlay_tile(const DsfTile& tile) {
    const auto overlay = tile.properties.find("sim/overlay");
    return overlay != tile.properties.end() && trim(overlay->second) == "1";
}

// Size of a file, or nothing when it cannot be read.
std::optional<std::uintmax_t> size_of_file(const fs::path& p) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(p, ec);
    if (ec) return std::nullopt;
    return n;
}

bool is_folder(const DirEntry& e) {
    if (e.is_dir) return true;
    std::error_code ec;
    return e.is_symlink && fs::is_directory(e.path, ec);
}

}  // namespace

DsfTileCoord dsf_tile_coord(double lat, double lon) {
    DsfTileCoord t;
    t.lat = saturating_cast<std::int32_t>(std::floor(lat));
    t.lon = saturating_cast<std::int32_t>(std::floor(lon));
    t.folder_lat = saturating_cast<std::int32_t>(std::floor(lat / 10.0) * 10.0);
    t.folder_lon = saturating_cast<std::int32_t>(std::floor(lon / 10.0) * 10.0);
    return t;
}

std::string dsf_tile_relative_path(double lat, double lon) {
    const DsfTileCoord t = dsf_tile_coord(lat, lon);
    return fmt::format("{:+03}{:+04}/{:+03}{:+04}.dsf", t.folder_lat, t.folder_lon, t.lat, t.lon);
}


std::optional<std::pair<fs::path, DsfTile>> load_dsf_tile(const fs::path& root, double lat, double lon) {
    const fs::path relative = fs::path("Earth nav data") / dsf_tile_relative_path(lat, lon);

    struct Candidate {
        fs::path path;
        std::uintmax_t size = 0;
    };
    std::vector<Candidate> candidates;
    for (const char* folder : {"Custom Scenery", "Global Scenery"}) {
        for (const DirEntry& pack : list_dir_sorted(root / folder)) {
            fs::path file = pack.path / relative;
            if (!is_file_to_read(file)) continue;
            const std::uintmax_t size = size_of_file(file).value_or(0);
            candidates.push_back(Candidate{std::move(file), size});
        }
    }
    // Largest first: a full terrain tile is bigger than an overlay of the same cell.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.size > b.size; });

    for (Candidate& c : candidates) {
        auto tile = load_tile(c.path);
        if (!tile) continue;
        if (tile->raster) return std::make_pair(std::move(c.path), std::move(*tile));
        // A terrain tile without its raster is named (one cut short has been
        // named for that); an overlay has none to lose.
        if (!is_overlay_tile(*tile) && !tile->cut_short)
            warn_about_file(fmt::format("{}: no elevation raster", c.path.string()));
    }
    return std::nullopt;
}

std::vector<std::pair<fs::path, DsfTile>> load_overlay_dsf_tiles(const fs::path& root, double lat, double lon) {
    const fs::path relative = fs::path("Earth nav data") / dsf_tile_relative_path(lat, lon);

    std::vector<fs::path> packs;
    for (const DirEntry& e : list_dir_sorted(root / "Custom Scenery")) {
        if (is_folder(e)) packs.push_back(e.path);
    }
    std::sort(packs.begin(), packs.end());

    std::vector<std::pair<fs::path, DsfTile>> out;
    for (fs::path& pack : packs) {
        const fs::path file = pack / relative;
        if (!is_file_to_read(file)) continue;
        if (const auto size = size_of_file(file); size && *size > kOverlayDsfMaxBytes) continue;
        auto tile = load_tile(file);
        if (tile && !tile->objects.empty()) out.emplace_back(std::move(pack), std::move(*tile));
    }
    return out;
}

}  // namespace corvane
