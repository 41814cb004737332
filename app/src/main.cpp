// Corvane's entry point. For now: logger set-up, the installation root and
// the aircraft; the command line, the application state and the window loop
// grow around this.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <spdlog/logger.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/log.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const char* level = std::getenv("CORVANE_LOG");
    const char* style = std::getenv("CORVANE_LOG_STYLE");
    corvane::configure_logging(level ? level : "", corvane::parse_log_style(style ? style : ""));
    auto& log = corvane::logger_for("corvane");

    fs::path root = fs::current_path();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--zephra-dir") root = argv[i + 1];
    log.info("Zephra dir: {}", root.string());

    const fs::path acf = root / "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
    log.info("Loading ACF: {}", acf.string());
    auto aircraft = corvane::AcfAircraft::load(acf);
    if (!aircraft) {
        std::fprintf(stderr, "Failed to parse .acf aircraft file: %s\n", aircraft.error().fmt_debug().c_str());
        return 101;
    }
    log.info("Aircraft: {} ({} wing segments, {} gear legs, {} engines)", aircraft->name, aircraft->wings.size(),
             aircraft->gear.size(), aircraft->engines.size());
    return 0;
}
