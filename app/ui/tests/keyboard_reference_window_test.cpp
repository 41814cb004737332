// "Keyboard & Controls Reference (1:1 Zephra)" through the UI pass: the key
// help's rows in order, key and action side by side, in a scroll area that
// keeps the window on the screen.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/key_bindings.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

constexpr std::string_view kKeyboard = "Keyboard & Controls Reference (1:1 Zephra)";

TEST(KeyboardWindow, TheKeyHelpRowsInOrderKeyBesideActionOnTheScreen) {
    App app = test::one_window_app(kKeyboard);
    test::UiDriver ui(app);
    ui.passes(2);
    const std::vector<std::string> texts = ui.probe().texts();
    const std::vector<KeyHelpRow>& rows = key_help_rows();
    ASSERT_EQ(texts.size(), 2 * rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(texts[2 * i], rows[i].keys);
        EXPECT_EQ(texts[2 * i + 1], rows[i].action);
        // Key and action share a row: the action starts right of the key.
        const UiProbeItem* key = ui.probe().find_text(rows[i].keys);
        const UiProbeItem* action = ui.probe().find_text(std::string(rows[i].action));
        ASSERT_TRUE(key && action);
        EXPECT_EQ(key->min.y, action->min.y) << rows[i].keys;
        EXPECT_GE(action->min.x - key->max.x, 18.0f - 0.5f) << rows[i].keys;
    }
    EXPECT_EQ(texts.front(), "W / Up");
    EXPECT_EQ(texts.back(), "Quit");
    // The window stays on the 1280 × 800 screen.
    const UiProbeItem* window = ui.probe().find(kKeyboard);
    ASSERT_TRUE(window);
    EXPECT_LE(window->max.y, 800.0f);
}

}  // namespace
}  // namespace corvane
