#pragma once
// The UI's fonts: DejaVu Sans, DejaVu Sans Bold and DejaVu Sans Mono (the
// run-time package fonts-dejavu-core), each baked into the UI context's font
// atlas at every size the windows use, with the glyphs of the UI's texts.
// "⏸" (U+23F8), which DejaVu lacks, is painted into the atlas as two bars
// for every font. Without the font files the atlas holds the toolkit's
// built-in font alone (a warning says so) and every face and size falls back
// to it; its missing glyphs show as "?".
//
// The UI library's text styles (corvane/ui/widgets.hpp) pick their fonts
// here; window bodies use those styles rather than these calls.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

struct ImFont;
struct ImFontAtlas;

namespace corvane {

// Where Debian installs the faces.
inline constexpr std::string_view kUiFontDir = "/usr/share/fonts/truetype/dejavu";

enum class UiFace : std::uint8_t {
    Sans,  // DejaVuSans.ttf: body, small and sized text
    Bold,  // DejaVuSans-Bold.ttf: strong text and headings
    Mono,  // DejaVuSansMono.ttf: readouts and tables
};

// The point sizes every face is baked at, ascending (10 to 34).
std::span<const float> ui_font_sizes();

// The text styles' sizes, in points.
inline constexpr float kUiBodyPt = 13.0f;     // body, strong and the default font
inline constexpr float kUiSmallPt = 10.5f;    // small
inline constexpr float kUiMonoPt = 12.5f;     // monospace
inline constexpr float kUiHeadingPt = 18.0f;  // heading

// Adds the three faces at every size to `atlas`, builds it and paints the
// custom glyphs; the default font becomes DejaVu Sans at kUiBodyPt. Without
// a readable face file in `font_dir` it logs the warning "UI fonts not found
// in {}: the built-in font is used" (target "corvane") and builds the
// built-in font instead. False in that case.
bool load_ui_fonts(ImFontAtlas& atlas, const std::filesystem::path& font_dir);

// The font of the current UI context for `face` at `size_pt`: the smallest
// baked size at or above it (the largest for bigger sizes). With the
// built-in font only, that font. Null without a current context.
ImFont* ui_font(UiFace face, float size_pt);

}  // namespace corvane
