#pragma once
// Dataref and command name lists.
//
// The simulator's registry: "Resources/plugins/DataRefs.txt" and
// "Resources/plugins/Commands.txt" under the installation root. Of every line
// that begins with "sim/" after trimming, the first word is listed; headers,
// comments, blank lines and names of other prefixes are skipped:
//
//   2 corvane registry                                   (skipped)
//   sim/cockpit2/controls/flap_ratio  float  y  ratio    -> "sim/cockpit2/controls/flap_ratio"
//   corvane/g430n1/page  int  n                          (skipped)
//
// The aircraft bridge scan: an aircraft folder's own "*datarefs.txt" and
// "*commands.txt" lists (any letter case) and the create_dataref /
// create_command lines of its ZephLua scripts. Every declared dataref is
// created in the store with 0.0; commands are only counted. A list line
// counts when its first word contains "/" and does not begin with "#".
//
// Files are decoded as UTF-8 (invalid sequences become U+FFFD) and split at
// line feeds (a CR before one is dropped). Only regular files are read,
// without blocking; missing or unreadable files and folders are skipped
// silently.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/dataref_map.hpp"

namespace corvane {

// The two registry lists, file order, duplicates kept.
struct NameLists {
    std::vector<std::string> datarefs;
    std::vector<std::string> commands;
};

// Numbers of datarefs created and commands declared by a bridge scan.
struct BridgeCounts {
    std::size_t datarefs = 0;
    std::size_t commands = 0;
    bool operator==(const BridgeCounts&) const = default;
};

// Reads the registry lists under the installation root; a file that cannot
// be read gives an empty list.
NameLists load_dataref_command_lists(const std::filesystem::path& root);

// The names of one registry file's bytes.
std::vector<std::string> parse_name_list(std::string_view bytes);

// Scans an aircraft folder's name lists (the folder itself, not its
// sub-folders) and then its "plugins/zephlua/scripts" folder; when any
// dataref was created, sets the nine fixed datarefs of a script-driven
// aircraft (zephlua_fixed_datarefs) to 1.0.
BridgeCounts scan_aircraft_bridge(const std::filesystem::path& aircraft_folder, DatarefMap& store);

// Adds the declarations of every "*.lua" file (any case) under `folder`,
// recursively in sorted order, to `counts`. Linked folders are not entered.
void scan_lua_declarations(const std::filesystem::path& folder, DatarefMap& store, BridgeCounts& counts);

// Bytes-level pieces of the bridge scan: one dataref list, one command list,
// one script.
void scan_bridge_dataref_list(std::string_view bytes, DatarefMap& store, BridgeCounts& counts);
void scan_bridge_command_list(std::string_view bytes, BridgeCounts& counts);
void scan_lua_declaration_text(std::string_view bytes, DatarefMap& store, BridgeCounts& counts);

// The characters between the text's first two double quotes, when they are
// not empty and contain "/" (the script loader's name rule).
std::optional<std::string_view> first_dataref_literal(std::string_view text);

}  // namespace corvane
