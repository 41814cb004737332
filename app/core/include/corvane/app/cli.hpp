#pragma once
// The command line: long options only, no short forms, no version option.
//
//   corvane [--zephra-dir <ZEPHRA_DIR>] [--aircraft <AIRCRAFT>] [--airport <AIRPORT>]
//           [--capture-screenshots <DIR>] [--capture-showcase <DIR>]
//           [--capture-showcase-v46 <DIR>] ... [--capture-showcase-v110 <DIR>]
//           [--quick-start] [-h|--help]
//
// Nothing is validated or resolved here: paths stay as typed (the
// application joins relative ones to the installation root later) and the
// airport code keeps its case.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace corvane {

struct Cli {
    // Every even showcase version with its own option, rising: 46, 48, ... 110.
    static constexpr int kFirstShowcase = 46;
    static constexpr int kLastShowcase = 110;
    static constexpr std::size_t kShowcaseCount = (kLastShowcase - kFirstShowcase) / 2 + 1;  // 33

    // Defaults of the two options that have one (also shown in the help page).
    static constexpr std::string_view kDefaultAircraft = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
    static constexpr std::string_view kDefaultAirport = "KSEA";

    std::optional<std::filesystem::path> zephra_dir;
    std::filesystem::path aircraft = kDefaultAircraft;
    std::string airport = std::string(kDefaultAirport);
    std::optional<std::filesystem::path> capture_screenshots;
    std::optional<std::filesystem::path> capture_showcase;
    // capture_showcase_v[i] is the option for version 46 + 2 i.
    std::array<std::optional<std::filesystem::path>, kShowcaseCount> capture_showcase_v;
    bool quick_start = false;

    // The output directory of one versioned showcase (46..110, even), if given.
    const std::optional<std::filesystem::path>& showcase_v(int version) const;

    // Completes a command definition that holds only its name: the 39 options
    // in their fixed order, the help option last, and the about text.
    static void define_options(CLI::App& app);
};

// Outcome of parsing the process's arguments. `exit_code` is set when the
// program must end now (0 after the help page, 2 after a parse error); the
// texts are what goes to standard output and standard error.
struct CliParse {
    std::optional<Cli> cli;
    std::optional<int> exit_code;
    std::string out;
    std::string err;
};

// Parses `args` (without the program name).
CliParse parse_cli(std::span<const std::string> args);
CliParse parse_cli(int argc, const char* const* argv);

// The parser's full report for an error met while filling `Cli`: the
// message, the usage line and the pointer to the help option.
std::string format_cli_error(std::string_view message);

// The help page of the command.
std::string cli_help_text();

}  // namespace corvane
