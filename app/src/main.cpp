// Corvane's entry point: logger, command line, then the application state.
// The window loop and the capture modes grow around this.
#include <cstdio>
#include <cstdlib>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/formats/log.hpp"

namespace {

// Every fatal stop: the message to standard error, status 101.
constexpr int kFatalExit = 101;

}  // namespace

int main(int argc, char** argv) {
    const char* level = std::getenv("CORVANE_LOG");
    const char* style = std::getenv("CORVANE_LOG_STYLE");
    corvane::configure_logging(level ? level : "", corvane::parse_log_style(style ? style : ""));

    corvane::CliParse parsed = corvane::parse_cli(argc, argv);
    if (parsed.exit_code) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return *parsed.exit_code;
    }

    corvane::AppEnv env;
    auto app = corvane::App::create(std::move(*parsed.cli), std::move(env));
    if (!app) {
        std::fprintf(stderr, "%s\n", app.error().text.c_str());
        return kFatalExit;
    }
    return 0;
}
