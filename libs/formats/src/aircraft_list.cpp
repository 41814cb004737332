/*
 * Lists the aircraft files under the two aircraft folders of a root, each with a label to show.
 * list_aircraft starts walk_aircraft_folder on each folder that exists; the walk goes through
 * subfolders and appends entries to one shared vector. The entries are sorted by label only after
 * both walks are done.
 */
#include "corvane/formats/aircraft_list.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

bool has_acf_extension(const fs::path& p) {
    const std::string ext = p.extension().native();  // with its dot; empty for ".acf" alone
    return ext.size() == 4 && iequals_ascii(std::string_view(ext).substr(1), "acf");
}

// Underscores become spaces: "My_Plane.acf" shows as "My Plane".
std::string display_name(const fs::path& p) {
    std::string stem = p.stem().native();
    if (!is_valid_utf8(stem)) return "Aircraft";
    std::replace(stem.begin(), stem.end(), '_', ' ');
    return stem;
}

// The first component of `p` below `base`, compared component by component;
// "Other" when `p` is not below `base` or the component is not valid text.
std::string folder_below(const fs::path& base, const fs::path& p) {
    // Skipping empty and "." components lets "base/" and "base/." match the same paths as "base".
    auto non_empty = [](const fs::path& c) { return !c.empty() && c != "."; };
    auto b = base.begin(), bend = base.end();
    auto i = p.begin(), iend = p.end();
    for (;;) {
        while (b != bend && !non_empty(*b)) ++b;
        while (i != iend && !non_empty(*i)) ++i;
        if (b == bend) break;
        if (i == iend || *b != *i) return "Other";
        ++b;
        ++i;
    }
    if (i == iend || !is_valid_utf8(i->native())) return "Other";
    return i->native();
}

}  // namespace

void walk_aircraft_folder(const fs::path& scanned, const fs::path& dir, std::vector<AircraftEntry>& out) {
    for (const DirEntry& e : list_dir_sorted(dir)) {
        if (e.is_dir) {
            // The starting folder is passed on unchanged, so a file at Aircraft/Light/Old/a.acf is
            // still grouped under "Light".
            walk_aircraft_folder(scanned, e.path, out);
            continue;
        }
        std::error_code ec;
        if (e.is_symlink && fs::is_directory(e.path, ec)) continue;  // never followed
        if (!has_acf_extension(e.path)) continue;
        AircraftEntry entry;
        entry.folder = folder_below(scanned, e.path);
        entry.label = fmt::format("{} ({})", display_name(e.path), entry.folder);
        entry.path = e.path;
        out.push_back(std::move(entry));
    }
}

std::vector<AircraftEntry> list_aircraft(const fs::path& root) {
    std::vector<AircraftEntry> out;
    for (const char* name : {"Aircraft", "Extra Aircraft"}) {
        const fs::path folder = root / name;
        std::error_code ec;
        if (fs::is_directory(folder, ec)) walk_aircraft_folder(folder, folder, out);
    }
    // Stable, so entries with equal labels keep "Aircraft" ahead of "Extra Aircraft".
    std::stable_sort(out.begin(), out.end(),
                     [](const AircraftEntry& a, const AircraftEntry& b) { return a.label < b.label; });
    return out;
}

}  // namespace corvane
