#include "corvane/config/aircraft_files.hpp"

#include <algorithm>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

std::vector<std::string> list_liveries(const fs::path& aircraft_dir) {
    std::vector<std::string> names;
    for (const DirEntry& e : list_dir_sorted(aircraft_dir / "liveries")) {
        std::error_code ec;
        // A folder, or a link to one: the renderer reads textures through it either way.
        if (!e.is_dir && !(e.is_symlink && fs::is_directory(e.path, ec))) continue;
        std::string name = e.path.filename().string();
        // The profile keeps the chosen livery by name on one line of UTF-8
        // text: a name it cannot store whole would not be found at the next
        // start.
        if (name.empty() || name.front() == '.' || !is_valid_utf8(name) ||
            name.find_first_of("\r\n") != std::string::npos)
            continue;
        names.push_back(std::move(name));
    }
    // Byte order: upper case before lower case, no natural number order.
    std::sort(names.begin(), names.end());
    names.insert(names.begin(), "Default");
    return names;
}

std::string_view livery_name_at(std::span<const std::string> liveries, std::size_t index) {
    return index < liveries.size() ? std::string_view(liveries[index]) : std::string_view("Default");
}

std::optional<fs::path> find_aircraft_icon(const fs::path& acf_path) {
    const fs::path dir = acf_path.parent_path();
    const std::string stem = acf_path.stem().string();
    if (stem.empty() || !is_valid_utf8(stem)) return std::nullopt;

    for (const char* suffix : {"_icon11.png", "_icon11_thumb.png", "_icon.png"}) {
        const fs::path candidate = dir / (stem + suffix);
        if (is_file_to_read(candidate)) return candidate;
    }
    if (dir.empty()) return std::nullopt;
    for (const DirEntry& e : list_dir_sorted(dir)) {
        const std::string name = e.path.filename().string();
        if (!is_valid_utf8(name)) continue;
        const std::string lower = to_lower_ascii(name);
        if (lower.find("_icon") != std::string::npos && lower.ends_with(".png")) return e.path;
    }
    return std::nullopt;
}

}  // namespace corvane
