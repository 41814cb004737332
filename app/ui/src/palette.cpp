/*
 * Fills a toolkit style with one of two looks, grey or blue, and reads the text field background
 * back from the style in use. Each palette first resets the whole style, so nothing of the look
 * before it survives, and entries it does not set keep the toolkit's dark values. The scrollbar
 * background entry links the two halves: both palettes set it, and ui_field_background takes its
 * colour from there.
 */
#include "corvane/ui/palette.hpp"

#include "corvane/ui/widgets.hpp"

namespace corvane {

namespace {

// The grey palette, colours unmultiplied.
constexpr UiColor kGreyWindowFill = ui_rgb(56, 61, 68, 242);
constexpr UiColor kGreyPanelFill = ui_rgb(70, 76, 84, 238);
constexpr UiColor kGreyFieldFill = ui_rgb(36, 40, 46);
constexpr UiColor kGreyWindowStroke = ui_rgb(138, 146, 156);
constexpr float kGreyWindowStrokeWidth = 1.5f;
constexpr float kGreyWindowRounding = 3.0f;
constexpr UiColor kGreySelection = ui_rgb(63, 185, 73);
constexpr UiColor kGreySelectionStroke = ui_rgb(255, 255, 255);
constexpr UiColor kGreyWidgetFill = ui_rgb(84, 90, 98);
constexpr float kGreyWidgetBorderWidth = 1.0f;
constexpr UiColor kGreyWidgetHovered = ui_rgb(98, 106, 116);
constexpr UiColor kGreyWidgetActive = ui_rgb(63, 185, 73);
constexpr UiColor kGreyText = ui_rgb(238, 242, 246);
// Buttons keep the dark style's weaker, neutral fills; the title bars, tabs,
// grips and handles take the palette's neutrals rather than the toolkit's
// blue.
constexpr UiColor kGreyButton = ui_rgb(60, 60, 60);
constexpr UiColor kGreyButtonHovered = ui_rgb(70, 70, 70);
constexpr UiColor kGreyButtonActive = ui_rgb(55, 55, 55);
constexpr UiColor kGreyHandle = ui_rgb(168, 174, 182);

// The blue palette.
constexpr float kBlueWidgetRounding = 5.0f;
constexpr float kBlueWindowRounding = 8.0f;
constexpr float kBlueWindowBorder = 1.0f;
constexpr UiColor kBlueWidgetFill = ui_rgb(21, 34, 54);
constexpr UiColor kBlueWidgetHovered = ui_rgb(32, 56, 86);
constexpr UiColor kBlueAccent = ui_rgb(34, 148, 224);
constexpr UiColor kBlueStroke = ui_rgb(38, 98, 152);
constexpr UiColor kBlueWindowFill = ui_rgb(12, 20, 33, 240);
constexpr UiColor kBlueChildFill = ui_rgb(10, 16, 28, 242);

}  // namespace

// Changes made to the style before this call, size scaling included, are lost and must be applied
// again afterwards.
void apply_grey_palette(ImGuiStyle& style) {
    // The toolkit's dark style, then the palette's changes.
    style = ImGuiStyle();
    // Sets colours only; sizes and roundings come from the reset above.
    ImGui::StyleColorsDark(&style);
    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = kGreyWindowFill;
    c[ImGuiCol_PopupBg] = kGreyWindowFill;
    c[ImGuiCol_MenuBarBg] = kGreyPanelFill;
    // Also the colour of text fields, through ui_field_background, so a change here shows in both
    // places.
    c[ImGuiCol_ScrollbarBg] = kGreyFieldFill;
    c[ImGuiCol_Border] = kGreyWindowStroke;
    style.WindowBorderSize = kGreyWindowStrokeWidth;
    style.WindowRounding = kGreyWindowRounding;
    c[ImGuiCol_Header] = kGreySelection;
    c[ImGuiCol_HeaderHovered] = kGreyWidgetHovered;
    c[ImGuiCol_HeaderActive] = kGreySelection;
    c[ImGuiCol_TextSelectedBg] = kGreySelection;
    // White, because a pressed box turns the same green as the selection and a green mark would
    // vanish in it.
    c[ImGuiCol_CheckMark] = kGreySelectionStroke;
    c[ImGuiCol_NavHighlight] = kGreySelection;
    c[ImGuiCol_FrameBg] = kGreyWidgetFill;
    style.FrameBorderSize = kGreyWidgetBorderWidth;
    c[ImGuiCol_FrameBgHovered] = kGreyWidgetHovered;
    c[ImGuiCol_FrameBgActive] = kGreyWidgetActive;
    c[ImGuiCol_Text] = kGreyText;

    c[ImGuiCol_Button] = kGreyButton;
    c[ImGuiCol_ButtonHovered] = kGreyButtonHovered;
    c[ImGuiCol_ButtonActive] = kGreyButtonActive;
    c[ImGuiCol_TitleBg] = kGreyWindowFill;
    c[ImGuiCol_TitleBgCollapsed] = kGreyWindowFill;
    c[ImGuiCol_TitleBgActive] = kGreyPanelFill;
    c[ImGuiCol_Tab] = kGreyWidgetFill;
    c[ImGuiCol_TabHovered] = kGreyWidgetHovered;
    c[ImGuiCol_TabActive] = kGreySelection;
    c[ImGuiCol_SliderGrab] = kGreyHandle;
    c[ImGuiCol_SliderGrabActive] = kGreySelection;
    c[ImGuiCol_ResizeGrip] = kGreyWidgetFill;
    c[ImGuiCol_ResizeGripHovered] = kGreyWidgetHovered;
    c[ImGuiCol_ResizeGripActive] = kGreySelection;
    // The resting separator is not set: the dark style copied its own border colour into it before
    // Border changed above, so it does not follow the palette's stroke.
    c[ImGuiCol_SeparatorHovered] = kGreyWidgetHovered;
    c[ImGuiCol_SeparatorActive] = kGreySelection;
}

void apply_blue_palette(ImGuiStyle& style) {
    style = ImGuiStyle();
    ImGui::StyleColorsDark(&style);
    style.FrameRounding = kBlueWidgetRounding;
    style.WindowRounding = kBlueWindowRounding;
    style.WindowBorderSize = kBlueWindowBorder;
    ImVec4* c = style.Colors;
    c[ImGuiCol_FrameBg] = kBlueWidgetFill;
    c[ImGuiCol_FrameBgHovered] = kBlueWidgetHovered;
    c[ImGuiCol_FrameBgActive] = kBlueAccent;
    c[ImGuiCol_Button] = kBlueWidgetFill;
    c[ImGuiCol_ButtonHovered] = kBlueWidgetHovered;
    c[ImGuiCol_ButtonActive] = kBlueAccent;
    // Just the resting state; hovered and pressed headers keep the dark style's colours, as do
    // tabs and title bars.
    c[ImGuiCol_Header] = kBlueAccent;
    c[ImGuiCol_Border] = kBlueStroke;
    c[ImGuiCol_WindowBg] = kBlueWindowFill;
    // The dark style leaves child areas transparent; here they get a fill of their own, at 242 of
    // 255 nearly opaque.
    c[ImGuiCol_ChildBg] = kBlueChildFill;
    // Text fields keep the widget fill of this style.
    c[ImGuiCol_ScrollbarBg] = kBlueWidgetFill;
}

// Needs a current toolkit context with a palette applied to its style. Works on a copy, so forcing
// full opacity leaves the scrollbar's own entry as it was.
ImVec4 ui_field_background() {
    ImVec4 fill = ImGui::GetStyle().Colors[ImGuiCol_ScrollbarBg];
    fill.w = 1.0f;
    return fill;
}

}  // namespace corvane
