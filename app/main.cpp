// Corvane's entry point: logger, command line (offering the capture modes'
// options), the application state, then one capture mode or the window's
// event loop. Every fatal stop comes back
// here as an error, so that the App's destructors run before the process
// ends with status 101.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/app/window.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace {

// Every fatal stop: the message to standard error, status 101.
constexpr int kFatalExit = 101;

int fatal(const corvane::Error& error) {
    std::fprintf(stderr, "%s\n", error.text.c_str());
    return kFatalExit;
}

// The App lives inside this function, so it is dropped before main returns.
int run(corvane::Cli cli) {
    const std::optional<corvane::CaptureChoice> capture = corvane::choose_capture(cli);
    auto app = corvane::App::create(std::move(cli));
    if (!app) return fatal(app.error());
    app->ui_pass = corvane::ui_pass;

    if (capture) {
        if (auto done = corvane::run_capture(std::move(*app), *capture); !done) return fatal(done.error());
        return 0;
    }

    auto loop = corvane::create_event_loop();
    if (!loop) return fatal(loop.error());
    // The App goes before the loop: its window and GL objects need SDL's
    // video subsystem, which the loop holds.
    std::optional<corvane::App> running(std::move(*app));
    const auto outcome = corvane::run_event_loop(*loop, *running);
    running.reset();
    if (auto checked = corvane::check_event_loop_result(outcome); !checked) return fatal(checked.error());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* level = std::getenv("CORVANE_LOG");
    const char* style = std::getenv("CORVANE_LOG_STYLE");
    corvane::configure_logging(level ? level : "", corvane::parse_log_style(style ? style : ""));

    corvane::CliParse parsed = corvane::parse_cli(argc, argv, corvane::capture_cli_options());
    if (parsed.exit_code) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return *parsed.exit_code;
    }
    return run(std::move(*parsed.cli));
}
