#pragma once
// The per-frame UI pass: every window and overlay of the running program,
// drawn over the App inside a begun UI pass of its context, and what the user
// asked the frame to do afterwards. main.cpp hands it to the App as its
// `ui_pass`.
#include "corvane/app/ui_requests.hpp"

namespace corvane {

// Draws the program's windows and overlays for this frame and applies the
// user's edits to `app`. Call between the UI context's NewFrame and Render
// (the frame does, on `app.ui_ctx`).
UiRequests ui_pass(App& app);

}  // namespace corvane
