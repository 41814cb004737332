#pragma once
// The scenery pack list "Custom Scenery/scenery_packs.ini": add-on packs in
// priority order, each enabled or disabled.
//
//   I
//   1000 Version
//   SCENERY
//
//   SCENERY_PACK Custom Scenery/Corvane Demo Airport/
//   SCENERY_PACK_DISABLED Custom Scenery/Old Mesh/
//
// Reading keeps only the pack lines (keywords matched case-sensitively, the
// path trimmed and taken verbatim); writing produces the header and the pack
// lines, so every other line of a hand-edited file is dropped.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

struct SceneryPackEntry {
    std::string path;  // as written in the list, normally "Custom Scenery/<pack>/"
    bool enabled = true;

    bool operator==(const SceneryPackEntry&) const = default;
};

// The pack entries of a list text, in file order.
std::vector<SceneryPackEntry> parse_scenery_packs(std::string_view text);
// The whole list text. Paths lose CR and LF.
std::string format_scenery_packs(const std::vector<SceneryPackEntry>& packs);

// Reads the list under the installation root; a missing, unreadable or
// non-UTF-8 file gives an empty list.
std::vector<SceneryPackEntry> read_scenery_packs(const std::filesystem::path& root);

// Rewrites the list under the installation root through a temporary file
// and a rename. The folder "Custom Scenery" must exist: it is not created.
Result<void> write_scenery_packs(const std::filesystem::path& root, const std::vector<SceneryPackEntry>& packs);

}  // namespace corvane
