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

struct SyntheticNavOptions {
    std::size_t row_count = 1'200'000;
    // The row code of every row; 0: the codes 2 to 13 in the shares of a
    // world file (about 26 % NDB, 19 % DME, 14 % VOR, 12 % localiser, 12 %
    // glideslope, 6 % each outer and middle marker, 3 % DME of code 13, 1 %
    // or less each other code).
    int only_code = 0;
    std::uint64_t seed = 1;
};

// Navaid rows spread over the globe (both hemispheres, both sides of the
// prime meridian), plus the header and the "99" end row. Both navigation
// files are laid out as published ones are: fixed columns padded with
// blanks, lines ending in CR LF.
Result<std::uint64_t> write_synthetic_earth_nav(const std::filesystem::path& path, const SyntheticNavOptions& options);
// The two published row layouts of earth_fix.dat.
enum class FixRowLayout {
    Newer,  // nine decimals, area and region words: " 39.955873123  -77.324916670 ABCDE ENRT K1 4530263"
    Older,  // six decimals, three columns: " 45.842389 -115.000000 10067"
};

// `count` fix rows "lat lon ident" in `layout`, positive latitudes led by a
// blank; most names have five letters, the others are numbered ("5040N",
// "50N40", "D045K", "CF13L").
Result<std::uint64_t> write_synthetic_earth_fix(const std::filesystem::path& path, std::size_t count,
                                                std::uint64_t seed = 1, FixRowLayout layout = FixRowLayout::Newer);

}  // namespace corvane::tools
