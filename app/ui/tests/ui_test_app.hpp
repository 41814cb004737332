#pragma once
// The App of the UI tests: nothing loaded, a UI context with the UI's fonts,
// the scene's ICAO "KSEA", the aircraft "Corvane Trainer", every other
// member at its start value (the launcher open, the in-flight layer's flags
// set). And the App of the bundled demo tree, as the program builds it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "corvane/app/app.hpp"

namespace corvane::test {

inline App ui_test_app() {
    App app;
    app.ui_ctx = create_ui_context();
    app.scene.icao = "KSEA";
    app.aircraft.name = "Corvane Trainer";
    return app;
}

// The same with the launcher closed: the in-flight layer shows.
inline App flying_ui_test_app() {
    App app = ui_test_app();
    app.show_launcher = false;
    return app;
}

// App::create over the installation `root` as the program makes it, with
// the launcher open (`launcher`) or closed by quick start, at `airport` in
// `aircraft` (none: the command line's defaults): no socket, the clock
// standing still. Stops the test program when it fails.
inline App created_ui_test_app(const std::filesystem::path& root, bool launcher, std::string_view airport = {},
                               const std::filesystem::path& aircraft = {}) {
    Cli cli;
    cli.zephra_dir = root;
    cli.quick_start = !launcher;
    if (!airport.empty()) cli.airport = std::string(airport);
    if (!aircraft.empty()) cli.aircraft = aircraft;
    AppEnv env;
    env.udp.bind_address = "";  // no socket
    env.now = [] { return AppClock::time_point(std::chrono::seconds(1000)); };
    auto app = App::create(std::move(cli), std::move(env));
    if (!app) {
        std::fprintf(stderr, "App::create failed: %s\n", app.error().text.c_str());
        std::abort();
    }
    return std::move(*app);
}

// The App of the bundled demo tree (KSEA, the trainer, the demo navaids),
// launcher closed. The tree is only read.
inline App demo_ui_test_app() { return created_ui_test_app(CORVANE_DEMO_DIR, false); }

}  // namespace corvane::test
