#pragma once
// The per-frame UI pass: every window and overlay of the running program,
// drawn over the App inside a begun UI pass of its context, and what the user
// asked the frame to do afterwards.
#include <filesystem>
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

// Draws the program's windows and overlays for this frame and applies the
// user's edits to `app`. Call between the UI context's NewFrame and Render
// (the frame does, on `app.ui_ctx`).
UiRequests ui_pass(App& app);

}  // namespace corvane
