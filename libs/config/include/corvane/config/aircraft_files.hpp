#pragma once
// Two file-system lookups around an aircraft file: its liveries and its icon
// picture. Neither fails: file-system errors give a shorter or absent result.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// "Default" followed by the names of the folders in `<aircraft_dir>/liveries`
// (valid UTF-8 without a line break, as the profile stores them; not
// starting with "."), sorted by their bytes.
std::vector<std::string> list_liveries(const std::filesystem::path& aircraft_dir);

// The name at `index` of a livery list, or "Default" when the index lies
// outside it. Valid while the list is.
std::string_view livery_name_at(std::span<const std::string> liveries, std::size_t index);

// The icon picture beside an .acf file: "<stem>_icon11.png", then
// "<stem>_icon11_thumb.png", then "<stem>_icon.png" (stem in its own letter
// case); else the first entry of the folder, in name order, whose name
// lower-cased contains "_icon" and ends in ".png"; else none.
std::optional<std::filesystem::path> find_aircraft_icon(const std::filesystem::path& acf_path);

}  // namespace corvane
