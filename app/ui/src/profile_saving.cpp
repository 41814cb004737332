// Saving the profile from a window's button (profile_saving.hpp).
#include "corvane/ui/profile_saving.hpp"

#include <fmt/format.h>

namespace corvane {

void save_profile_from_window(App& app, std::string_view saved_text, std::string_view what) {
    // The success text only once the file is written; the values stay in
    // memory either way.
    if (auto saved = app.profile.save(app.profile_path))
        app.status_text = std::string(saved_text);
    else
        app.status_text = fmt::format("Failed to save {}: {}", what, saved.error().text);
}

}  // namespace corvane
