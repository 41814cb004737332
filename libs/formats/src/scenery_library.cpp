#include "corvane/formats/scenery_library.hpp"

#include <algorithm>
#include <system_error>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// A regular file there; anything else there is refused with a warning.
bool is_existing_file(const fs::path& p) { return is_file_to_read(p); }

// Packs are taken in path order, each path component compared byte for byte.
void read_packs_in(SceneryLibrary& library, const fs::path& folder) {
    std::vector<fs::path> packs = list_subdirectories(folder);
    std::sort(packs.begin(), packs.end(), [](const fs::path& a, const fs::path& b) { return a.compare(b) < 0; });
    for (const fs::path& pack : packs) read_library_txt(library, pack);
}

}  // namespace

std::string normalize_library_path(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == ':' || c == '\\') c = '/';
    return out;
}

std::string library_key(std::string_view path) { return to_lower_ascii(normalize_library_path(trim(path))); }

std::vector<fs::path> list_subdirectories(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const DirEntry& e : list_dir_sorted(dir)) {
        std::error_code ec;
        // A pack folder linked into the scenery folder counts as a pack; the
        // listing goes no deeper, so a link can't make it loop.
        if (e.is_dir || (e.is_symlink && fs::is_directory(e.path, ec))) out.push_back(e.path);
    }
    return out;
}

void read_library_txt(SceneryLibrary& library, const fs::path& pack_dir) {
    auto text = read_file_text(pack_dir / "library.txt", kLibraryFileMaxBytes);
    if (!text || !is_valid_utf8(*text)) return;

    std::vector<std::string_view> w;
    LineSplitter lines(*text, LineBreaks::Lf);
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        w = split_words(line);
        std::string_view virtual_path, real_path;
        if (w[0] == "EXPORT" || w[0] == "EXPORT_EXTEND" || w[0] == "EXPORT_BACKUP" || w[0] == "EXPORT_EXCLUDE") {
            if (w.size() < 3) continue;
            virtual_path = w[1];
            real_path = w[2];
        } else if (w[0] == "EXPORT_RATIO") {
            if (w.size() < 4) continue;
            virtual_path = w[2];
            real_path = w[3];
        } else {
            continue;
        }
        std::string key = library_key(virtual_path);
        if (library.assets.contains(key)) continue;
        fs::path candidate = pack_dir / normalize_library_path(real_path);
        // A definition whose file is missing is passed over, so a later pack
        // may still define the key.
        if (is_existing_file(candidate)) library.assets.emplace(std::move(key), std::move(candidate));
    }
}

SceneryLibrary build_scenery_library(const fs::path& root) {
    SceneryLibrary library;
    read_packs_in(library, root / "Custom Scenery");
    read_packs_in(library, root / "Resources" / "default scenery");
    return library;
}

std::optional<fs::path> resolve_asset_path(const SceneryLibrary& library, std::string_view asset_path,
                                           const std::optional<fs::path>& pack_dir) {
    const std::string n = normalize_library_path(asset_path);
    if (pack_dir) {
        fs::path local = *pack_dir / n;
        if (is_existing_file(local)) return local;
    }
    if (const fs::path* p = library.find(library_key(n))) return *p;
    return std::nullopt;
}

}  // namespace corvane
