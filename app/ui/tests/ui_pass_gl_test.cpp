// The UI pass drawn offscreen at 1280 × 800 over the fixed noon view and
// compared with reference pictures: the menu bar with File open, both
// palettes on a window of common widgets, every special glyph of the UI's
// texts in the three faces, and one table window through the picture helper.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

App pass_picture_app() {
    App app = test::flying_ui_test_app();
    app.fps = 60.0f;
    app.status_text = "Simulation PAUSED (Press P to Resume)";
    return app;
}

TEST(UiPassGl, MenuBarWithFileOpen) {
    App app = pass_picture_app();
    test::UiDriver ui(app);
    ui.point_at(ImVec2(640.0f, 10.0f));
    ui.passes(2);
    ui.click("File");
    ui.point_at(ui.probe().find("Save Situation (.sit)")->centre());
    ui.passes(2);
    const test::UiPicture frame = test::render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());
    const test::UiPicture menu = test::cut(frame, 0, 0, test::kUiReferenceMaxWidth, test::kUiReferenceMaxHeight);
    test::expect_image_matches("ui_menu_file_open", menu.rgba, menu.width, menu.height);
    // The tab strip's right end, with the status label.
    const test::UiPicture tabs =
        test::cut(frame, 1280.0f - test::kUiReferenceMaxWidth, 0, test::kUiReferenceMaxWidth, 40);
    test::expect_image_matches("ui_menu_tab_strip", tabs.rgba, tabs.width, tabs.height);
}

// A window of the common widgets in the row of the systems window.
void sample_widgets(App& app, UiPass&) {
    ui_text("Heading", UiTextStyle::Heading);
    ui_button("Button");
    ImGui::SameLine();
    ui_small_button("Small");
    ui_checkbox("Check box", app.show_force_vectors);
    ui_slider("Slider", app.weight_balance, -5.0f, 5.0f);
    ui_number_field("Number", app.map_range_nm, 1.0f, 80.0f, 1.0f, "%.1f");
    ui_text_field("Text", app.metar_text);
    ui_selectable("Selected", true);
    ui_selectable("Not selected", false);
    ui_text("strong", UiTextStyle::Strong);
    ui_text("small", UiTextStyle::Small);
    ui_text("mono 0123456789", UiTextStyle::Mono);
}

// Every special glyph of the UI's texts, in each face at three sizes.
void every_glyph(App&, UiPass&) {
    constexpr const char* kGlyphs = "— ° · ✈ α × ▶ – ⚙ ² ● ⏸ ⇄ → •";
    for (const UiFace face : {UiFace::Sans, UiFace::Bold, UiFace::Mono})
        for (const float size : {10.0f, 16.0f}) ui_text_sized(kGlyphs, size, kUiWhite, face);
    ui_text_sized("⏸ PAUSED — 34 pt", 34.0f, ui_rgb(56, 189, 248), UiFace::Bold);
}

// The table with the systems window's body replaced, at the top-left.
UiRequests pass_with_body(App& app, UiBody body) {
    std::array<UiWindow, kUiWindowCount> rows;
    std::copy(ui_window_table().begin(), ui_window_table().end(), rows.begin());
    rows[3].body = body;
    rows[3].x = 0;
    rows[3].y = 0;
    rows[3].size = UiSize::Fixed;
    rows[3].w = static_cast<float>(test::kUiReferenceMaxWidth);
    rows[3].h = static_cast<float>(test::kUiReferenceMaxHeight);
    return ui_pass_with(app, rows);
}

// The systems window's row drawing `body` alone, compared with `golden`.
void expect_body_matches(UiBody body, bool dark_palette, std::string_view golden) {
    App app = pass_picture_app();
    test::hide_all_ui(app);
    app.show_systems = true;
    app.dark_palette = dark_palette;
    app.ui_pass = [body](App& a) { return pass_with_body(a, body); };
    test::UiDriver ui(app);
    ui.passes(2);
    const test::UiPicture frame = test::render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());
    const test::UiPicture window = test::cut(frame, 0, 0, test::kUiReferenceMaxWidth, test::kUiReferenceMaxHeight);
    test::expect_image_matches(golden, window.rgba, window.width, window.height);
}

TEST(UiPassGl, BothPalettes) {
    expect_body_matches(sample_widgets, true, "ui_palette_grey");
    expect_body_matches(sample_widgets, false, "ui_palette_blue");
}

TEST(UiPassGl, EverySymbolGlyph) { expect_body_matches(every_glyph, true, "ui_symbol_glyphs"); }

TEST(UiPassGl, OneTableWindowThroughThePictureHelper) {
    App app = pass_picture_app();
    app.status_text = "Ready";
    app.alert_text = "STALL";
    test::expect_ui_window_matches(app, "Corvane HUD", "ui_window_hud");
}

}  // namespace
}  // namespace corvane
