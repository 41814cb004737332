#pragma once
// The headless App of a single tool window's tests: the UI test App with
// every other window and overlay off, the window's flag set and the profile
// path under a scratch folder.
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/config/user_profile.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_test_app.hpp"

namespace corvane::test {

inline App one_window_app(std::string_view title, const std::filesystem::path& root = "/nonexistent/corvane_root") {
    App app = flying_ui_test_app();
    app.sim_root = root;
    app.profile_path = profile_path(root);
    hide_all_ui(app);
    const UiWindow* window = find_ui_window(title);
    EXPECT_NE(window, nullptr) << title;
    if (window) app.*(window->flag) = true;
    return app;
}

}  // namespace corvane::test
