#include "corvane/formats/dsf_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

constexpr unsigned char k7zSignature[6] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

DsfError archive_error(archive* a, const char* fallback) {
    const char* text = archive_error_string(a);
    return DsfError{DsfError::Kind::Archive, text && *text ? text : fallback};
}

// The content of the first entry that is not a folder, decompressed whole.
tl::expected<std::vector<std::byte>, DsfError> unpack_first_7z_file(std::span<const std::byte> bytes) {
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    if (!a) return tl::unexpected(DsfError{DsfError::Kind::Archive, "cannot create 7z reader"});
    archive_read_support_format_7zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return tl::unexpected(archive_error(a.get(), "cannot open 7z archive"));
    }
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) {
            return tl::unexpected(DsfError{DsfError::Kind::Archive, "no file entry in 7z archive"});
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return tl::unexpected(archive_error(a.get(), "cannot read 7z entry"));
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;

        // Grow with what the stream really yields: the size stored in the
        // entry header is not trusted for the allocation.
        constexpr std::size_t kChunk = std::size_t{1} << 20;
        std::vector<std::byte> out;
        for (;;) {
            const std::size_t used = out.size();
            out.resize(used + kChunk);
            const la_ssize_t n = archive_read_data(a.get(), out.data() + used, kChunk);
            if (n < 0) return tl::unexpected(archive_error(a.get(), "cannot decompress 7z entry"));
            out.resize(used + static_cast<std::size_t>(n));
            if (n == 0) break;
        }
        out.shrink_to_fit();
        return out;
    }
}

bool is_file_at(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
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

tl::expected<DsfTile, DsfError> read_dsf_bytes(std::span<const std::byte> bytes) {
    if (bytes.size() >= sizeof k7zSignature && std::memcmp(bytes.data(), k7zSignature, sizeof k7zSignature) == 0) {
        auto unpacked = unpack_first_7z_file(bytes);
        if (!unpacked) return tl::unexpected(std::move(unpacked.error()));
        return parse_dsf(*unpacked);
    }
    return parse_dsf(bytes);
}

tl::expected<DsfTile, DsfError> read_dsf_file(const fs::path& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return tl::unexpected(DsfError{DsfError::Kind::Io, bytes.error().text});
    return read_dsf_bytes(*bytes);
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
            if (!is_file_at(file)) continue;
            const std::uintmax_t size = size_of_file(file).value_or(0);
            candidates.push_back(Candidate{std::move(file), size});
        }
    }
    // Largest first: a full terrain tile is bigger than an overlay of the same cell.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.size > b.size; });

    for (Candidate& c : candidates) {
        auto tile = read_dsf_file(c.path);
        if (tile && tile->raster) return std::make_pair(std::move(c.path), std::move(*tile));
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
        if (!is_file_at(file)) continue;
        if (const auto size = size_of_file(file); size && *size > kOverlayDsfMaxBytes) continue;
        auto tile = read_dsf_file(file);
        if (tile && !tile->objects.empty()) out.emplace_back(std::move(pack), std::move(*tile));
    }
    return out;
}

}  // namespace corvane
