#pragma once
// Shared by the sources of the window events: the dispatch and event
// factories (window_events.cpp), the key bindings (key_bindings.cpp), the
// cockpit commands and radios (radio_commands.cpp) and the manipulators
// (manipulators.cpp).
#include <string_view>

#include "corvane/app/app.hpp"

namespace corvane {

// A toggle reads a value above this as on.
inline constexpr float kHalf = 0.5f;

inline float current(const App& app, std::string_view name) { return app.datarefs.get(name); }

}  // namespace corvane
