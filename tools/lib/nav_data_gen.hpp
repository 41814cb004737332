#pragma once
// Generators of large synthetic navigation data files (apt.dat,
// earth_nav.dat, earth_fix.dat) for benchmarks. The files look like world
// databases in size and row mix; their content is random but repeatable for
// one seed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "corvane/formats/error.hpp"

namespace corvane::tools {

struct SyntheticAptOptions {
    std::size_t airport_count = 36000;
    // The airport looked up by a benchmark: its ICAO and how many airports
    // follow it (small: near the end of the file).
    std::string target_icao = "KZZZ";
    std::size_t airports_after_target = 25;
    std::uint64_t seed = 1;
};

// Every other airport is named "X" and five digits. Returns the bytes written.
Result<std::uint64_t> write_synthetic_apt_dat(const std::filesystem::path& path, const SyntheticAptOptions& options);

// `count` rows of every navaid kind (NDB, VOR, ILS parts, markers, DME)
// spread over the globe, plus the header and the "99" end row. Both
// navigation files are laid out as published ones are: columns aligned by
// runs of blanks, lines ending in CR LF.
Result<std::uint64_t> write_synthetic_earth_nav(const std::filesystem::path& path, std::size_t count,
                                                std::uint64_t seed = 1);
// `count` fix rows "lat lon ident" in the newer layout with region words,
// most led by a blank (" 39.955873123  -77.324916670 ABCDE ENRT K1 ...").
Result<std::uint64_t> write_synthetic_earth_fix(const std::filesystem::path& path, std::size_t count,
                                                std::uint64_t seed = 1);

}  // namespace corvane::tools
