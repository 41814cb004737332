#pragma once
// The command line: long options only, no short forms, no version option.
//
//   corvane [--zephra-dir <ZEPHRA_DIR>] [--aircraft <AIRCRAFT>] [--airport <AIRPORT>]
//           [--<capture option> <DIR>]... [--quick-start] [-h|--help]
//
// The capture options are not the command line's own: the program's entry
// hands their list in (the capture modes' table), so the core knows no mode.
// Nothing is validated or resolved here: paths stay as typed (the
// application joins relative ones to the installation root later) and the
// airport code keeps its case.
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

// One capture mode's option as the command line offers it: "--<option> <DIR>".
struct CliCaptureOption {
    std::string option;              // "capture-showcase-v62", without the dashes
    std::string help;                // its line on the help page
    bool launcher_at_start = false;  // the launcher stays open when the mode starts
};

// A capture option given on the command line, with its folder as typed.
struct CliCapture {
    std::string option;
    std::filesystem::path dir;
    bool launcher_at_start = false;  // as its CliCaptureOption says

    bool operator==(const CliCapture&) const = default;
};

struct Cli {
    // Defaults of the two options that have one (also shown in the help page).
    static constexpr std::string_view kDefaultAircraft = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
    static constexpr std::string_view kDefaultAirport = "KSEA";

    std::optional<std::filesystem::path> zephra_dir;
    std::filesystem::path aircraft = kDefaultAircraft;
    std::string airport = std::string(kDefaultAirport);
    // The capture options given, in the order of the list handed to the parser.
    std::vector<CliCapture> captures;
    bool quick_start = false;

    // The folder given to the capture option `option`, if it was given.
    std::optional<std::filesystem::path> capture_dir(std::string_view option) const;

    // Completes a command definition that holds only its name: the three
    // start options, the capture options in their list's order, the quick
    // start flag, the help option last, and the about text.
    static void define_options(CLI::App& app, std::span<const CliCaptureOption> captures);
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

// Each call takes the capture options the command offers (the help page
// lists them in this order).
//  - parse_cli: parses `args` (without the program name);
//  - format_cli_error: the parser's full report for an error met while
//    filling `Cli`: the message, the usage line and the pointer to the help
//    option;
//  - cli_help_text: the help page of the command.
CliParse parse_cli(std::span<const std::string> args, std::span<const CliCaptureOption> captures);
CliParse parse_cli(int argc, const char* const* argv, std::span<const CliCaptureOption> captures);
std::string format_cli_error(std::string_view message, std::span<const CliCaptureOption> captures);
std::string cli_help_text(std::span<const CliCaptureOption> captures);

}  // namespace corvane
