#pragma once
// The App of the UI tests: nothing loaded, a UI context with the UI's fonts,
// the scene's ICAO "KSEA", the aircraft "Corvane Trainer", every other
// member at its start value (the launcher open, the in-flight layer's flags
// set).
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

}  // namespace corvane::test
