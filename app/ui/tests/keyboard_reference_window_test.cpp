// "Keyboard & Controls Reference (1:1 Zephra)" through the UI pass: its
// rows in order, key and action side by side.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/keyboard_reference.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

constexpr std::string_view kKeyboard = "Keyboard & Controls Reference (1:1 Zephra)";

TEST(KeyboardWindow, FourteenRowsInOrderWithTheirDoubledSpaces) {
    App app = test::one_window_app(kKeyboard);
    test::UiDriver ui(app);
    ui.passes(2);
    const std::vector<std::string> texts = ui.probe().texts();
    ASSERT_EQ(texts.size(), 28u);
    const auto rows = keyboard_reference_rows();
    ASSERT_EQ(rows.size(), 14u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(texts[2 * i], rows[i].key);
        EXPECT_EQ(texts[2 * i + 1], rows[i].action);
        // Key and action share a row: the action starts right of the key.
        const UiProbeItem* key = ui.probe().find_text(std::string(rows[i].key));
        const UiProbeItem* action = ui.probe().find_text(std::string(rows[i].action));
        ASSERT_TRUE(key && action);
        EXPECT_EQ(key->min.y, action->min.y) << rows[i].key;
        EXPECT_GE(action->min.x - key->max.x, 18.0f - 0.5f) << rows[i].key;
    }
    EXPECT_EQ(texts.front(), "F1 / F2  (or Ctrl / Shift)");
    EXPECT_EQ(texts[13], "Brakes Toggle  /  Left & Right Toe Brakes");
    EXPECT_EQ(texts.back(), "Moving Map / Toggle 3D Yoke / Replay");
}

}  // namespace
}  // namespace corvane
