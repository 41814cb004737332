#pragma once
// File-system helpers with the program's rules: directory listings sorted by
// name (byte order), walks that never follow symlinked folders, and writes
// that go to a temporary file beside the target and are renamed into place,
// so a failed write never leaves half a file.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

struct DirEntry {
    std::filesystem::path path;
    bool is_dir = false;      // a real folder (a symlink to a folder is not)
    bool is_file = false;     // a regular file, or a symlink to one
    bool is_symlink = false;
};

// The entries of one folder, sorted by file name. A missing or unreadable
// folder gives an empty list.
std::vector<DirEntry> list_dir_sorted(const std::filesystem::path& dir);

// Depth-first walk in sorted order; symlinked folders are not entered.
// `visit` returns false to stop the walk. `max_depth` counts folder levels
// below `root` (0: only root's own entries).
void walk_tree(const std::filesystem::path& root, const std::function<bool(const DirEntry&)>& visit,
               int max_depth = 64);

// Writes `bytes` to `path` through a temporary file in the same folder
// (".<name>.tmp<pid>-<n>") and a rename. Creates missing parent folders.
// The data is synced before the rename and the folder after it, so neither
// a crash nor a power loss leaves an empty or half file. Temporary files of
// the same target that a killed writer left behind are removed first; one a
// live writer still holds is left alone. On failure the old file (if any) is
// untouched and the temporary file is removed. A `path` that is a symbolic
// link (a chain of them) stays one: the file at its end is replaced, through
// a temporary file in that file's folder; a loop of links is an error.
Result<void> write_file_atomic(const std::filesystem::path& path, std::span<const std::byte> bytes);
Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view text);

// Finds a child of `dir` whose name equals `name` ASCII case-insensitively,
// taking the first match in sorted order.
std::optional<std::filesystem::path> find_child_ci(const std::filesystem::path& dir, std::string_view name);

// `p` absolute (from the working folder) and normalised lexically, without
// the empty last element a trailing separator leaves; none when the working
// folder cannot be read.
std::optional<std::filesystem::path> absolute_normal(const std::filesystem::path& p);

// Joins a name read from a data file (an object path, a texture name, a
// livery name) to `base` and keeps the result inside the installation
// `root`: the joined path, normalised lexically, or none when
//  - the name is absolute or holds a NUL byte;
//  - its ".." components lead outside `root` (".." that stays inside is fine);
//  - a symbolic link on the way leads outside: the existing part of the
//    joined path (the file, or the folders above it) and `root` are
//    compared with their links followed, so a link inside the root that
//    points elsewhere in the root is fine.
// Callers treat none as a missing file and open the path returned. Relative
// `root` and `base` are taken from the working folder.
std::optional<std::filesystem::path> confine_asset_path(const std::filesystem::path& root,
                                                        const std::filesystem::path& base,
                                                        const std::filesystem::path& name);

// The file a name read from a data file leads to, for reading: the path
// confine_asset_path gives, when a regular file (or a link to one) is there.
// None when nothing is there, without a word; none, and a warning naming
// the file (warn_about_file), when what is there is refused: anything but a
// regular file ("<path>: not a regular file", is_file_to_read), or a file
// that a link or ".." leads out of `root` ("<path>: outside the
// installation folder").
std::optional<std::filesystem::path> find_asset_file(const std::filesystem::path& root,
                                                     const std::filesystem::path& base,
                                                     const std::filesystem::path& name);

}  // namespace corvane
