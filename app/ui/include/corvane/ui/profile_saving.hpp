#pragma once
// Saving the profile from a window's button: the one saver that the
// joystick and logbook windows share.
#include <string_view>

#include "corvane/app/app.hpp"

namespace corvane {

// Writes the whole profile to the App's profile path (UserProfile::save, the
// one saver of every window, with its rule for an unreadable or damaged
// old file). On success the status text becomes `saved_text`; on failure
// "Failed to save <what>: <error>", and the values stay in memory.
void save_profile_from_window(App& app, std::string_view saved_text, std::string_view what);

}  // namespace corvane
