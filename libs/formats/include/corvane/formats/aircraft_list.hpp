#pragma once
// The aircraft list: every .acf file under "Aircraft" and "Extra Aircraft".
//
//   Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf
//     -> label "Cessna 172SP (General Aviation)", folder "General Aviation"
//   Aircraft/Loose_One.acf
//     -> label "Loose One (Loose_One.acf)": a file directly in the scanned
//        folder names itself as folder
//
// Folders are walked depth first in name order, without a depth limit;
// symlinked folders are not entered, so a link loop can't make the walk run
// for ever. The extension matches "acf" in any ASCII case.
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

struct AircraftEntry {
    std::string label;   // "{name} ({folder})"
    std::string folder;  // first path component below the scanned folder; "Other" when none
    std::filesystem::path path;
};

// Entries of both aircraft folders under the root, sorted by label byte for
// byte (stable: equal labels keep "Aircraft" before "Extra Aircraft"). Never
// fails: missing or unreadable folders add nothing.
std::vector<AircraftEntry> list_aircraft(const std::filesystem::path& root);

// Appends the .acf files found below `dir` to `out`, labelled relative to
// `scanned` (the aircraft folder the walk started in).
void walk_aircraft_folder(const std::filesystem::path& scanned, const std::filesystem::path& dir,
                          std::vector<AircraftEntry>& out);

}  // namespace corvane
