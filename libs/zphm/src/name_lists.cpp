/*
 * Collects dataref and command names from plain text lists and from script source text. One path
 * reads the two lists under the root folder and returns the names themselves. The other scans an
 * aircraft folder, first its name lists and then its scripts, writing each dataref it finds into
 * the caller's store as 0.0 and adding to one shared BridgeCounts. The fixed datarefs come last,
 * because they depend on the final dataref count and must not be reset to 0.0 by a list or script
 * naming them.
 */
#include "corvane/zphm/name_lists.hpp"

#include <limits>
#include <system_error>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

constexpr std::string_view kRegistryPrefix = "sim/";
// Both suffixes are lower case because they are compared with a lowered file name.
constexpr std::string_view kDatarefListSuffix = "datarefs.txt";
constexpr std::string_view kCommandListSuffix = "commands.txt";
// The opening parenthesis belongs to the search text, so the argument starts right behind the
// match; "create_dataref (" with a space is not found.
constexpr std::string_view kCreateDataref = "create_dataref(";
constexpr std::string_view kCreateCommand = "create_command(";
constexpr std::string_view kScriptExtension = ".lua";

// Calls `fn` with every line of a file's bytes, decoded lossily as UTF-8.
template <class Fn>
void for_each_line(std::string_view bytes, Fn&& fn) {
    // The decoded copy lives only during this call, so a callback must copy any part of a line it
    // wants to keep.
    const std::string text = utf8_lossy(bytes);
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    while (lines.next(line)) fn(line);
}

// A bridge list line's name: its first word, when that contains "/" and is
// not a comment.
std::optional<std::string_view> bridge_list_name(std::string_view line) {
    // "corvane/trainer/test Lamp test" yields "corvane/trainer/test". "#sim/x" is refused for its
    // "#", while "# sim/x" already fails because its first word has no "/".
    const std::string_view word = first_word_unicode(line);
    if (word.empty() || word.find('/') == std::string_view::npos || word.starts_with('#')) return std::nullopt;
    return word;
}

}  // namespace

std::optional<std::string_view> first_dataref_literal(std::string_view text) { return zephlua_name_literal(text); }

// Keeps file order and duplicates. Headers, blank lines and names outside "sim/" are dropped,
// unlike in the bridge lists, where a "/" anywhere in the word is enough.
std::vector<std::string> parse_name_list(std::string_view bytes) {
    std::vector<std::string> names;
    for_each_line(bytes, [&](std::string_view line) {
        const std::string_view trimmed = trim_unicode(line);
        if (trimmed.starts_with(kRegistryPrefix)) names.emplace_back(first_word_unicode(trimmed));
    });
    return names;
}

NameLists load_dataref_command_lists(const fs::path& root) {
    const fs::path folder = root / "Resources" / "plugins";
    const auto read_list = [&](const char* file) {
        const Result<std::string> bytes = read_file_text(folder / file, kNameListMaxBytes);
        // A failed read gives an empty list, so the caller cannot tell it from a file without
        // matching names.
        return bytes ? parse_name_list(*bytes) : std::vector<std::string>{};
    };
    NameLists lists;
    lists.datarefs = read_list("DataRefs.txt");
    lists.commands = read_list("Commands.txt");
    return lists;
}

void scan_bridge_dataref_list(std::string_view bytes, DatarefMap& store, BridgeCounts& counts) {
    for_each_line(bytes, [&](std::string_view line) {
        if (const auto name = bridge_list_name(line)) {
            store.set(*name, 0.0f);
            // Counts lines, not distinct names: a dataref listed twice adds 2 here but leaves one
            // entry in the store.
            ++counts.datarefs;
        }
    });
}

void scan_bridge_command_list(std::string_view bytes, BridgeCounts& counts) {
    for_each_line(bytes, [&](std::string_view line) {
        if (bridge_list_name(line)) ++counts.commands;
    });
}

void scan_lua_declaration_text(std::string_view bytes, DatarefMap& store, BridgeCounts& counts) {
    // Unlike the script loader, comments are not removed: a declaration
    // behind "--" still counts.
    for_each_line(bytes, [&](std::string_view line) {
        // At most one declaration counts per line. A line containing "create_dataref(" never
        // reaches the command branch, even when no name can be read from it.
        if (const std::size_t at = line.find(kCreateDataref); at != std::string_view::npos) {
            if (const auto name = first_dataref_literal(line.substr(at + kCreateDataref.size()))) {
                store.set(*name, 0.0f);
                ++counts.datarefs;
            }
        } else if (const std::size_t cmd = line.find(kCreateCommand); cmd != std::string_view::npos) {
            if (first_dataref_literal(line.substr(cmd + kCreateCommand.size()))) ++counts.commands;
        }
    });
}

void scan_lua_declarations(const fs::path& folder, DatarefMap& store, BridgeCounts& counts) {
    // Sorted depth-first walk without a depth limit; linked folders are not
    // entered, so the walk always ends.
    walk_tree(
        folder,
        [&](const DirEntry& entry) {
            if (entry.is_dir) return true;
            // The comparison ignores ASCII case, so "init.LUA" is scanned too. A script that
            // cannot be read is passed over and the walk goes on.
            const std::string extension = entry.path.extension().native();
            if (extension.size() != kScriptExtension.size() || !iequals_ascii(extension, kScriptExtension))
                return true;
            if (const Result<std::string> bytes = read_file_text(entry.path, kScriptFileMaxBytes))
                scan_lua_declaration_text(*bytes, store, counts);
            return true;
        },
        std::numeric_limits<int>::max());
}

BridgeCounts scan_aircraft_bridge(const fs::path& aircraft_folder, DatarefMap& store) {
    BridgeCounts counts;

    // Phase: the folder's own name lists.
    for (const DirEntry& entry : list_dir_sorted(aircraft_folder)) {
        const std::string file_name = entry.path.filename().native();
        if (!is_valid_utf8(file_name)) continue;
        const std::string lower = to_lower_ascii(file_name);
        // Any prefix is allowed: "Trainer_DataRefs.TXT" becomes "trainer_datarefs.txt" and
        // matches.
        const bool datarefs = lower.ends_with(kDatarefListSuffix);
        if (!datarefs && !lower.ends_with(kCommandListSuffix)) continue;
        const Result<std::string> bytes = read_file_text(entry.path, kNameListMaxBytes);
        if (!bytes) continue;
        if (datarefs) {
            scan_bridge_dataref_list(*bytes, store, counts);
        } else {
            scan_bridge_command_list(*bytes, counts);
        }
    }

    // Phase: the scripts' declarations.
    const fs::path scripts = aircraft_folder / "plugins" / "zephlua" / "scripts";
    // The error_code overload makes a missing folder a plain false instead of an exception.
    std::error_code ec;
    if (fs::is_directory(scripts, ec)) scan_lua_declarations(scripts, store, counts);

    // Phase: the fixed datarefs of a script-driven aircraft.
    if (counts.datarefs > 0) {
        // Commands alone do not lead here; at least one dataref must have been counted.
        for (const std::string_view name : zephlua_fixed_datarefs()) store.set(name, 1.0f);
    }
    return counts;
}

}  // namespace corvane
