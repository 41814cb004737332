#pragma once
// The App of the UI tests: nothing loaded, a UI context with the UI's fonts,
// the scene's ICAO "KSEA", the aircraft "Corvane Trainer", every other
// member at its start value (the launcher open, the in-flight layer's flags
// set). And the App of the bundled demo tree, as the program builds it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The App the program builds on the bundled demo tree (KSEA, the trainer,
// the demo navaids), launcher closed, no UDP socket, its clock standing
// still. The tree is only read.
inline App demo_ui_test_app() {
    Cli cli;
    cli.zephra_dir = CORVANE_DEMO_DIR;
    cli.quick_start = true;
    AppEnv env;
    env.udp.bind_address = "";  // no socket
    env.now = [] { return AppClock::time_point(std::chrono::seconds(1000)); };
    auto app = App::create(std::move(cli), std::move(env));
    if (!app) {
        std::fprintf(stderr, "App::create failed on the demo tree: %s\n", app.error().text.c_str());
        std::abort();
    }
    return std::move(*app);
}

}  // namespace corvane::test
