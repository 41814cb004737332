#pragma once
// Scenery library: the virtual asset paths that scenery packs publish in
// their library.txt files, mapped to real files.
//
//   A
//   800
//   LIBRARY
//   EXPORT         corvane/forests/firs.for   forests/firs.for
//   EXPORT_EXTEND  lib/x.obj                  objects/x.obj
//   EXPORT_BACKUP  lib/y.obj                  objects/y.obj
//   EXPORT_EXCLUDE lib/z.obj                  objects/z.obj
//   EXPORT_RATIO   0.5  lib/w.obj             objects/w.obj
//   REGION ...                                every other line: ignored
//
// Virtual paths are keyed case-insensitively for ASCII letters, with ":" and
// "\" read as "/"; the real path is taken relative to the pack folder. A key
// maps to the first existing file defined for it: packs of "Custom Scenery"
// in path order first, then those of "Resources/default scenery". Paths are
// cut at the first blank.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

struct SceneryLibrary {
    // library_key(virtual path) -> an existing file. Nothing may depend on the
    // iteration order.
    std::unordered_map<std::string, std::filesystem::path> assets;

    std::size_t size() const { return assets.size(); }
    bool empty() const { return assets.empty(); }
    // The file stored under an already computed key, or null.
    const std::filesystem::path* find(const std::string& key) const {
        auto it = assets.find(key);
        return it == assets.end() ? nullptr : &it->second;
    }
};

// Indexes every library.txt of "Custom Scenery" and then "Resources/default
// scenery" under the root. Never fails: unreadable folders and files add nothing.
SceneryLibrary build_scenery_library(const std::filesystem::path& root);

// Adds the definitions of one pack's library.txt to `library`; keys already
// present are kept. A missing file, or one that is not valid UTF-8, adds nothing.
void read_library_txt(SceneryLibrary& library, const std::filesystem::path& pack_dir);

// The file an asset reference means: the file of that relative path inside
// `pack_dir` when it exists there, else the library's entry, else none.
std::optional<std::filesystem::path> resolve_asset_path(const SceneryLibrary& library, std::string_view asset_path,
                                                        const std::optional<std::filesystem::path>& pack_dir);

// The key of a virtual path: trimmed, ":" and "\" made "/", ASCII lower case.
std::string library_key(std::string_view path);

// `path` with every ":" and "\" made "/"; nothing else changes.
std::string normalize_library_path(std::string_view path);

// The entries of `dir` that are folders (symlinks to folders included), in
// name order; a folder that can't be listed gives none.
std::vector<std::filesystem::path> list_subdirectories(const std::filesystem::path& dir);

}  // namespace corvane
