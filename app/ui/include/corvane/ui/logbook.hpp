#pragma once
// "Pilot Logbook" apart from its drawing: its pilot and total lines and
// its save action. The body is `ui_logbook` (logbook.cpp).
#include <array>
#include <string>

#include "corvane/app/app.hpp"

namespace corvane {

// "Pilot: {} ({})" of the profile's name and callsign.
std::string logbook_pilot_line(const UserProfile& profile);
// The four total lines, colons aligned for a monospaced font.
std::array<std::string, 4> logbook_total_lines(const UserProfile& profile);

// "Save Logbook to corvane.toml": the whole profile, then "Pilot Logbook
// saved to corvane.toml" or "Failed to save Pilot Logbook: {}".
void save_logbook(App& app);

}  // namespace corvane
