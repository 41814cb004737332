/*
 * Reads and writes the list of scenery packs as text, one pack per line, with a keyword telling
 * whether it is enabled. Reading goes from file to text check to parser, and writing goes from
 * formatter to file. The order of the packs is kept both ways.
 */
#include "corvane/config/scenery_packs.hpp"

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "key_value.hpp"

namespace fs = std::filesystem;

namespace corvane {

// Lines with neither keyword, the header among them, are skipped. The blank ending each keyword
// matters: without it, a disabled line would also match the enabled one.
std::vector<SceneryPackEntry> parse_scenery_packs(std::string_view text) {
    static constexpr std::string_view kEnabled = "SCENERY_PACK ";
    static constexpr std::string_view kDisabled = "SCENERY_PACK_DISABLED ";
    std::vector<SceneryPackEntry> out;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        // The line is trimmed, so a keyword with only spaces after it is not longer than the keyword.
        if (line.size() > 12 && line.starts_with(kEnabled))
            out.push_back({std::string(trim(line.substr(kEnabled.size()))), true});
        else if (line.size() > 21 && line.starts_with(kDisabled))
            out.push_back({std::string(trim(line.substr(kDisabled.size()))), false});
    }
    return out;
}

// Writes a fixed header and then the packs, so any other lines an earlier file held are not
// carried over.
std::string format_scenery_packs(const std::vector<SceneryPackEntry>& packs) {
    std::string out = "I\n1000 Version\nSCENERY\n\n";
    for (const SceneryPackEntry& e : packs)
        out += fmt::format("{}{}\n", e.enabled ? "SCENERY_PACK " : "SCENERY_PACK_DISABLED ",
                           detail::strip_line_breaks(e.path));
    return out;
}

namespace {

fs::path list_path(const fs::path& root) { return root / "Custom Scenery" / "scenery_packs.ini"; }

}  // namespace

// A failed read or text that is not UTF-8 gives an empty list, the same as a file without packs.
std::vector<SceneryPackEntry> read_scenery_packs(const fs::path& root) {
    const Result<std::string> text = read_file_text(list_path(root), kSceneryListMaxBytes);
    if (!text || !is_valid_utf8(*text)) return {};
    return parse_scenery_packs(*text);
}

Result<void> write_scenery_packs(const fs::path& root, const std::vector<SceneryPackEntry>& packs) {
    const fs::path folder = root / "Custom Scenery";
    std::error_code ec;
    // The folder is never created here. The error_code form does not throw, so a failed check is
    // reported like a missing folder.
    if (!fs::is_directory(folder, ec)) return fail(fmt::format("{}: no such folder", folder.string()));
    return write_file_atomic(list_path(root), format_scenery_packs(packs));
}

}  // namespace corvane
