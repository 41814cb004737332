// The shared widgets without a window: number fields keep their range and
// refuse typed values that are not finite, text styles pick the UI fonts,
// the probe records what it is meant to.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {
namespace {

constexpr float kWidgetsNaN = std::numeric_limits<float>::quiet_NaN();

// The UI texts' characters beyond ASCII: — ° · ✈ α × ▶ – ⚙ ² ● ⏸ ⇄ → •
constexpr ImWchar kSpecialGlyphs[] = {0x2014, 0x00B0, 0x00B7, 0x2708, 0x03B1, 0x00D7, 0x25B6, 0x2013,
                                      0x2699, 0x00B2, 0x25CF, 0x23F8, 0x21C4, 0x2192, 0x2022};

// An App whose UI pass is one window with `body`.
template <typename Body>
App app_with(Body body) {
    App app;
    app.ui_ctx = create_ui_context();
    app.ui_pass = [body](App&) {
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("Widgets");
        body();
        ImGui::End();
        return UiRequests{};
    };
    return app;
}

TEST(Widgets, NumberFieldsRefuseTypedValuesThatAreNotFiniteAndClampTheRest) {
    float value = 5.0f;
    int whole = 5;
    float slid = 5.0f;
    float dragged = 5.0f;
    App app = app_with([&] {
        ui_number_field("Value", value, 0.0f, 100.0f);
        ui_number_field("Whole", whole, -10, 10);
        ui_slider("Slider", slid, 0.0f, 100.0f);
        ui_drag_number("Drag", dragged, 0.0f, 100.0f, 1.0f);
    });
    test::UiDriver ui(app);
    ui.pass();

    struct Typed {
        const char* text;
        float value;
    };
    const Typed typed[] = {{"1e39", 5.0f}, {"nan", 5.0f}, {"500", 100.0f}, {"-3", 0.0f}, {"42.5", 42.5f}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        value = 5.0f;
        ui.click("Value");
        ui.type(t.text);
        ui.press_enter();
        EXPECT_EQ(value, t.value);
    }
    // Sliders and drag values take typed text after a Ctrl+click.
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        slid = dragged = 5.0f;
        ui.type_into("Slider", t.text);
        ui.type_into("Drag", t.text);
        EXPECT_EQ(slid, t.value);
        EXPECT_EQ(dragged, t.value);
    }
    ui.click("Whole");
    ui.type("99999999999");
    ui.press_enter();
    EXPECT_EQ(whole, 10);
}

// A value past an end, set elsewhere, is shown as it is and kept until the
// slider is moved, which sets a value inside the range.
TEST(Widgets, SlidersShowTheValueHeldPastAnEndAndWriteOnlyChanges) {
    struct Case {
        float value, lo, hi;
        const char* shown;
        float after_middle_click;
    };
    // Ends in either order; a NaN end takes the other's value, leaving no
    // room to move.
    const Case cases[] = {
        {25.0f, 0.0f, 10.0f, "25.000", 5.0f},
        {25.0f, 10.0f, 0.0f, "25.000", 5.0f},
        {-3.5f, 0.0f, 10.0f, "-3.500", 5.0f},
        {kWidgetsNaN, 0.0f, 10.0f, "0.000", 5.0f},
        {std::numeric_limits<float>::infinity(), 0.0f, 10.0f, "10.000", 5.0f},
        {3.0f, kWidgetsNaN, 2.0f, "3.000", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.lo << ".." << c.hi);
        float value = c.value;
        bool changed = false;
        App app = app_with([&] {
            ImGui::SetNextItemWidth(200.0f);
            changed = ui_slider("Slider", value, c.lo, c.hi) || changed;
        });
        test::UiDriver ui(app);
        ui.passes(3);
        EXPECT_FALSE(changed);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(value, c.value);  // shown, not written
        const UiProbeItem* item = ui.probe().find("Slider");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shown_value, c.shown);
        ui.click_at(ImVec2(item->min.x + 100.0f, item->centre().y));
        EXPECT_NEAR(value, c.after_middle_click, 0.5f);
    }
}

TEST(Widgets, TextStylesUseTheUiFonts) {
    App app = app_with([] {
        ui_text("body");
        ui_text("strong", UiTextStyle::Strong);
        ui_text("small", UiTextStyle::Small);
        ui_text("mono", UiTextStyle::Mono);
        ui_text_sized("big", 34.0f);
        ui_text_sized("map label", 9.5f);
    });
    test::UiDriver ui(app);
    ui.pass();
    const ImFont* body = ui_font(UiFace::Sans, kUiBodyPt);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(ImGui::GetIO().FontDefault, body);
    EXPECT_FLOAT_EQ(body->FontSize, kUiBodyPt);
    EXPECT_NE(ui_font(UiFace::Bold, kUiBodyPt), body);
    EXPECT_FLOAT_EQ(ui_font(UiFace::Mono, 11.2f)->FontSize, 11.5f);  // the next baked size up
    EXPECT_FLOAT_EQ(ui_font(UiFace::Sans, 9.5f)->FontSize, 10.0f);
    EXPECT_FLOAT_EQ(ui_font(UiFace::Sans, 80.0f)->FontSize, 34.0f);
    // Drawn at the asked size.
    EXPECT_NEAR(ui_text_size("M", 34.0f).y, 34.0f, 1.0f);
    EXPECT_NEAR(ui_text_size("M", 9.5f).y, 9.5f, 1.0f);
    // Every font has the UI's special glyphs, "⏸" painted by us.
    for (const UiFace face : {UiFace::Sans, UiFace::Bold, UiFace::Mono}) {
        for (const float size : ui_font_sizes()) {
            const ImFont* font = ui_font(face, size);
            for (const ImWchar c : kSpecialGlyphs)
                EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << c << " at " << size;
        }
    }
}

TEST(Widgets, WithoutTheFontFilesTheBuiltInFontServesEveryStyle) {
    App app;
    app.ui_ctx = create_ui_context("/nonexistent-corvane-fonts");
    app.ui_pass = [](App&) {
        ImGui::Begin("Widgets");
        ui_text("— strong —", UiTextStyle::Strong);
        ui_text_sized("⏸ 34", 34.0f);
        ImGui::End();
        return UiRequests{};
    };
    test::UiDriver ui(app);
    ui.passes(2);
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_EQ(atlas.Fonts.Size, 1);
    EXPECT_EQ(ui_font(UiFace::Bold, 34.0f), atlas.Fonts[0]);
    EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback(0x23F8), nullptr);
    EXPECT_EQ(atlas.Fonts[0]->FindGlyphNoFallback(0x2014), nullptr);  // shown as "?"
}

TEST(Widgets, TheProbeRecordsLabelsRectanglesAndStates) {
    bool ticked = true;
    App app = app_with([&] {
        ui_button("Go##hud");
        ui_checkbox("Force Vectors (V)", ticked);
        ui_selectable("RWY 16L", false);
    });
    test::UiDriver ui(app);
    ui.pass();
    const UiProbeItem* go = ui.probe().find("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go, ui.probe().find("Go##hud"));
    EXPECT_EQ(go->window, "Widgets");
    EXPECT_GT(go->max.x, go->min.x);
    EXPECT_GE(go->min.y, 20.0f);
    EXPECT_EQ(ui.probe().find("Force Vectors (V)")->on, true);
    EXPECT_EQ(ui.probe().find("RWY 16L")->on, false);
    EXPECT_FALSE(ui.probe().find("Go")->on.has_value());
    ui.click("Force Vectors (V)");
    EXPECT_FALSE(ticked);
}

// Readouts break between each other, never inside one: in a window 400
// points wide, the third readout starts the second line without its
// separator, and the line's texts are whole readouts.
TEST(Widgets, ReadoutLinesBreakOnlyBetweenReadouts) {
    const std::string line = "CDI +2.5 (TO) | DME 12.3 nm | BRG 123.4° TRUE BEARING TO THE STATION";
    App app = app_with([&] { ui_readout_line(line); });
    test::UiDriver ui(app);
    ui.pass();
    EXPECT_EQ(ui.probe().texts("Widgets"),
              (std::vector<std::string>{"CDI +2.5 (TO)", " | DME 12.3 nm", "BRG 123.4° TRUE BEARING TO THE STATION"}));
    const UiProbeItem* first = ui.probe().find_text("CDI +2.5 (TO)");
    const UiProbeItem* second = ui.probe().find_text(" | DME 12.3 nm");
    const UiProbeItem* third = ui.probe().find_text("BRG 123.4° TRUE BEARING TO THE STATION");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->min.y, first->min.y);
    EXPECT_EQ(second->min.x, first->max.x);
    EXPECT_GT(third->min.y, first->max.y - 0.5f);
    EXPECT_EQ(third->min.x, first->min.x);
}

}  // namespace
}  // namespace corvane
