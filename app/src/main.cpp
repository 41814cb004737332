// Corvane's entry point: logger, command line, then the application. For
// now the application is the installation root and the aircraft; the
// application state and the window loop grow around this.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <spdlog/logger.h>

#include "corvane/app/cli.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/log.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const char* level = std::getenv("CORVANE_LOG");
    const char* style = std::getenv("CORVANE_LOG_STYLE");
    corvane::configure_logging(level ? level : "", corvane::parse_log_style(style ? style : ""));
    auto& log = corvane::logger_for("corvane");

    corvane::CliParse parsed = corvane::parse_cli(argc, argv);
    if (parsed.exit_code) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return *parsed.exit_code;
    }
    const corvane::Cli& cli = *parsed.cli;

    const fs::path root = cli.zephra_dir ? *cli.zephra_dir : fs::current_path();
    log.info("Zephra dir: {}", root.string());

    const fs::path acf = cli.aircraft.is_absolute() ? cli.aircraft : root / cli.aircraft;
    log.info("Loading ACF: {}", acf.string());
    auto aircraft = corvane::load_acf(acf);
    if (!aircraft) {
        std::fprintf(stderr, "Failed to parse .acf aircraft file: %s\n", corvane::acf_error_debug(aircraft.error()).c_str());
        return 101;
    }
    log.info("Aircraft: {} ({} wing segments, {} gear legs, {} engines)", aircraft->name, aircraft->wings.size(),
             aircraft->gear.size(), aircraft->engines.size());
    return 0;
}
