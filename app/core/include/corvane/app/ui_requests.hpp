#pragma once
// What the frame update needs of the UI: the pass it runs once per frame and
// the requests that pass hands back. The pass itself lives with the UI
// (corvane/ui/ui_pass.hpp); main.cpp sets it on the App at start-up, a
// capture harness hands in its own, and a test may hand in none (the frame
// then runs an empty UI frame).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace corvane {

struct App;

// Requests of one UI pass, applied by the frame after presenting.
struct UiRequests {
    std::optional<std::string> airport_icao;             // move to this airport
    std::optional<std::filesystem::path> aircraft_path;  // fly this aircraft file
    bool quit = false;                                   // leave the program
};

// Draws the program's windows and overlays for one frame and applies the
// user's edits to the App. Called between the UI context's NewFrame and
// Render (the frame does, on `app.ui_ctx`).
using UiPassFn = std::function<UiRequests(App&)>;

}  // namespace corvane
