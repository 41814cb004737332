#pragma once
// The UI's two palettes. Every UI pass sets one on the toolkit's style,
// chosen by the App's `dark_palette` flag:
//   set:   grey windows with green accents over the toolkit's dark style;
//   clear: the dark blue style with blue accents.
// Both also give the text-field background (the "extreme" background of
// text and number fields, also the scroll bars' trough), which the shared
// widgets draw their fields on.
#include <imgui.h>

namespace corvane {

void apply_grey_palette(ImGuiStyle& style);
void apply_blue_palette(ImGuiStyle& style);
inline void apply_ui_palette(ImGuiStyle& style, bool dark_palette) {
    if (dark_palette)
        apply_grey_palette(style);
    else
        apply_blue_palette(style);
}

// The text-field background of the palette last applied to the current
// context's style.
ImVec4 ui_field_background();

}  // namespace corvane
