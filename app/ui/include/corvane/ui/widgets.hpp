#pragma once
// The shared widgets of every UI window: colours, text styles, the widgets
// the test probe sees, number fields that keep their range, text fields and
// the overlay areas. Window bodies use these instead of the toolkit's own
// calls of the same kind, so that
//   - every text style uses the UI's fonts at the sizes the windows give,
//   - no typed value outside a field's range, and no typed "nan" or "1e39"
//     (which Dear ImGui 1.86 reads as NaN and infinity), reaches the App,
//   - tests can find and click every widget by its label (ui_probe.hpp).
// Layout calls (SameLine, Separator, Spacing, Columns, BeginChild...) and
// painters (ImDrawList) stay the toolkit's own.
//
// Labels follow the toolkit's rules: "Text##id" shows "Text" and is known as
// the whole string; the probe records the shown part and the whole string.
// Every call here works on the current UI context inside a begun UI pass,
// on the main thread.
//
// [SECTION] Colours
// [SECTION] Spacing
// [SECTION] Text styles
// [SECTION] Buttons, check boxes and selectables
// [SECTION] Menu entries
// [SECTION] Number fields
// [SECTION] Text fields
// [SECTION] Overlay areas
// [SECTION] Group frames and scroll areas
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "corvane/app/ui_fonts.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Colours
// ---------------------------------------------------------------------------

// A colour from bytes 0..255, alpha unmultiplied (the toolkit premultiplies
// where it draws). It stands wherever the toolkit takes an ImVec4; painters
// (ImDrawList) take its packed form.
struct UiColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    operator ImVec4() const {
        return ImVec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                      static_cast<float>(a) / 255.0f);
    }
    ImU32 packed() const { return IM_COL32(r, g, b, a); }
};

// Bytes outside 0..255 are clamped.
constexpr UiColor ui_rgb(int r, int g, int b, int a = 255) {
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return UiColor{byte(r), byte(g), byte(b), byte(a)};
}

inline constexpr UiColor kUiWhite = ui_rgb(255, 255, 255);

// A colour of the palette last applied (say the text colour, for labels
// sized or faced apart that keep the palette's colour).
UiColor ui_style_colour(ImGuiCol slot);

// ---------------------------------------------------------------------------
// [SECTION] Spacing
// ---------------------------------------------------------------------------

// `pt` points of space between the last item and the next, the toolkit's
// own item spacing included.
void ui_space(float pt);
// An empty item `pt` points tall: the toolkit's item spacing comes on top,
// above and below it.
void ui_spacer(float pt);
// The separator between a window's sections: the toolkit's line with
// kUiSeparatorSpacingPt of space above and below.
inline constexpr float kUiSeparatorSpacingPt = 6.0f;
void ui_separator();

// ---------------------------------------------------------------------------
// [SECTION] Text styles
// ---------------------------------------------------------------------------

// The named text styles: body (DejaVu Sans, kUiBodyPt), strong (Bold, the
// body size), small (Sans, kUiSmallPt), monospace (Mono, kUiMonoPt) and
// heading (Bold, kUiHeadingPt). Every text shown or measured here is first
// cut to kDisplayTextMaxBytes with "…" (formats/text.hpp), whatever its
// source.
enum class UiTextStyle : std::uint8_t { Body, Strong, Small, Mono, Heading };

// One label in `style`, in the style's text colour or in `colour`. The text
// is shown as it is (no format directives, no "##" rule).
void ui_text(std::string_view text, UiTextStyle style = UiTextStyle::Body);
void ui_text(std::string_view text, UiTextStyle style, UiColor colour);
// One label in `face` at `size_pt` points (any size: the nearest baked size
// at or above it, scaled down), in `colour`.
void ui_text_sized(std::string_view text, float size_pt, UiColor colour = kUiWhite,
                   UiFace face = UiFace::Sans);
// One label wrapped at the window's right edge.
void ui_text_wrapped(std::string_view text, UiTextStyle style = UiTextStyle::Body);
// A line of readouts joined by " | " that wraps only between readouts (the
// toolkit's wrapping would break a number after its decimal point): each
// readout follows the last on its line, separator included, while it ends
// inside the window's content region, else it starts the next line.
void ui_readout_line(std::string_view line, UiTextStyle style = UiTextStyle::Body);

// While it lives, every widget drawn uses `face` at `size_pt` (captions of
// styled buttons, a block of monospace rows). Scopes nest.
class UiFontScope {
public:
    UiFontScope(UiFace face, float size_pt);
    explicit UiFontScope(UiTextStyle style);
    ~UiFontScope();
    UiFontScope(const UiFontScope&) = delete;
    UiFontScope& operator=(const UiFontScope&) = delete;

private:
    ImFont* font_ = nullptr;
    float old_scale_ = 1.0f;
};

// Text on a painter at `pos` (top-left corner, points) in `face` at
// `size_pt`; returns the text's size in points.
ImVec2 ui_paint_text(ImDrawList& painter, ImVec2 pos, std::string_view text, float size_pt, UiColor colour,
                     UiFace face = UiFace::Sans);
// The size `text` takes in `face` at `size_pt`.
ImVec2 ui_text_size(std::string_view text, float size_pt, UiFace face = UiFace::Sans);
// A drawing area `size_pt` at the cursor that takes its place in the
// layout but not the pointer: filled with `fill`, outlined 1 point wide in
// `outline`, corners rounded by `rounding_pt`. Returns its top-left corner,
// for painting on it with the window's painter.
ImVec2 ui_drawing_area(ImVec2 size_pt, UiColor fill, UiColor outline, float rounding_pt);

// ---------------------------------------------------------------------------
// [SECTION] Buttons, check boxes and selectables
// ---------------------------------------------------------------------------
// Each returns true in the pass in which the user clicked it (pointer
// release over it, or the keyboard activation of the focused widget).

bool ui_button(const char* label, ImVec2 size_pt = ImVec2(0.0f, 0.0f));
bool ui_small_button(const char* label);
// The width a button labelled `label` takes in the current font (its text
// up to "##" and the frame's padding).
float ui_button_width(const char* label);
// For a row of buttons that wraps: the next button, labelled `label` in the
// current font, follows the last item on its line when it still ends inside
// the window's content region; else it starts the next line.
void ui_button_follows_if_fits(const char* label);
// A button of such a row; the `first` one starts where the cursor stands.
bool ui_wrapping_button(const char* label, bool first);

// A button with its own look: fill, caption face, size and colour, corner
// radius, minimum size and an optional outline (the launcher's START
// FLIGHT, the main menu's entries, the settings' "   Done   ").
struct UiButtonLook {
    UiColor fill = ui_rgb(28, 156, 232);
    UiColor caption = kUiWhite;
    UiFace face = UiFace::Bold;
    float size_pt = kUiBodyPt;
    float rounding = 3.0f;
    ImVec2 min_size_pt = ImVec2(0.0f, 0.0f);
    float outline_width = 0.0f;  // none when 0
    UiColor outline = kUiWhite;
};
bool ui_styled_button(const char* label, const UiButtonLook& look);
// The size that button takes (to place it, say at the right end of a row).
ImVec2 ui_styled_button_size(const char* label, const UiButtonLook& look);

// Flips `value` on a click; true when it did.
bool ui_checkbox(const char* label, bool& value);
// A selectable label, highlighted while `selected`; `size_pt` as the
// toolkit takes it (0: the label's width, the line's height).
bool ui_selectable(const char* label, bool selected, ImVec2 size_pt = ImVec2(0.0f, 0.0f));

// A combo box `width_pt` wide showing `preview`; between a true begin and
// ui_end_combo the list's entries (ui_selectable) are drawn.
bool ui_begin_combo(const char* label, const char* preview, float width_pt = 0.0f);
void ui_end_combo();

// A selectable as wide as its label, in a row that wraps: it follows the
// previous item on its line when it fits there, else starts the next line.
// `first` starts the row on a line of its own.
bool ui_wrapped_selectable(const char* label, bool selected, bool first);
// An invisible clickable area of `size_pt` at the cursor (a picture card,
// painted by the caller over the area's rectangle); true when clicked.
bool ui_click_area(const char* label, ImVec2 size_pt);
// A progress bar filled to `fraction` (held to 0..1; not a number: empty)
// in `fill`, with `overlay` centred on it; `size_pt` as the toolkit takes it
// (width -FLT_MIN: the rest of the line). The probe records it under
// `overlay`.
void ui_progress_bar(float fraction, const char* overlay, UiColor fill, ImVec2 size_pt = ImVec2(-FLT_MIN, 0.0f));

// ---------------------------------------------------------------------------
// [SECTION] Menu entries
// ---------------------------------------------------------------------------
// The kinds of entry of every menu of the menu bar:
//   - button: runs its action (caller) and closes the open menu;
//   - checkbox: flips its bool and leaves the menu open;
//   - selectable: highlighted while its condition holds; closes the menu;
//   - sub-menu: ui_begin_menu / ui_end_menu, as the menu bar's own menus.

bool ui_begin_menu(const char* label);
void ui_end_menu();
// `keeps_menu_open`: the one kind of button that leaves its menu open.
bool ui_menu_button(const char* label, bool keeps_menu_open = false);
bool ui_menu_checkbox(const char* label, bool& value);
bool ui_menu_selectable(const char* label, bool highlighted);

// ---------------------------------------------------------------------------
// [SECTION] Number fields
// ---------------------------------------------------------------------------
// Each edits `value` within lo..hi and returns true when it wrote a new
// value. The range: the smaller and the larger of the two ends; when one end
// is not a number the other serves as both (no usable range when neither is
// a number: the field shows the value and writes nothing). The field shows
// the value it is given, one outside the range too (a slider's knob then
// stands at the nearer end; NaN shows as the low end, an infinity as the
// nearer end), and writes only when the user changes it: a value set
// elsewhere past an end is kept until the user moves the field. A typed
// value that is not finite is refused (nothing written) and a new value
// outside the range is clamped.
// `format` is the toolkit's printf format of the shown number.

// The toolkit's horizontal slider (Ctrl+click types a value).
bool ui_slider(const char* label, float& value, float lo, float hi, const char* format = "%.3f");
bool ui_slider(const char* label, int& value, int lo, int hi, const char* format = "%d");
// A typed number; `step` > 0 adds the −/+ buttons.
bool ui_number_field(const char* label, float& value, float lo, float hi, float step = 0.0f,
                     const char* format = "%.3f");
bool ui_number_field(const char* label, double& value, double lo, double hi, double step = 0.0,
                     const char* format = "%.6f");
bool ui_number_field(const char* label, int& value, int lo, int hi, int step = 1);
// A number dragged with the pointer by `speed` per point (double-click types).
bool ui_drag_number(const char* label, float& value, float lo, float hi, float speed,
                    const char* format = "%.3f");
bool ui_drag_number(const char* label, int& value, int lo, int hi, float speed, const char* format = "%d");


// ---------------------------------------------------------------------------
// [SECTION] Text fields
// ---------------------------------------------------------------------------

// A single-line text field on `text`, `width_pt` wide (0: the toolkit's
// default), with a greyed `hint` while empty; true while the text changed.
// With `max_bytes` above 0 the field takes at most that many bytes (whole
// UTF-8 characters; at most kUiTextFieldMaxBytes) and shows a longer `text`
// cut to them, writing it only when the user edits. Drawn on the palette's
// text-field background.
inline constexpr std::size_t kUiTextFieldMaxBytes = 255;
bool ui_text_field(const char* label, std::string& text, float width_pt = 0.0f, const char* hint = nullptr,
                   std::size_t max_bytes = 0);
// The same with every character shown as '*' (the toolkit also refuses to
// copy it to the clipboard).
bool ui_password_field(const char* label, std::string& text, float width_pt = 0.0f);

// ---------------------------------------------------------------------------
// [SECTION] Overlay areas
// ---------------------------------------------------------------------------
// An area is a frameless, untitled layer over the 3D view that the user
// cannot move, placed by its anchor: TopLeft puts its top-left corner at
// `offset`; CentreTop and CentreBottom put its top-centre (bottom-centre) at
// the screen's top-centre (bottom-centre) plus `offset`. It sizes itself to
// its content (from its second pass on, as toolkit windows do).

enum class UiAnchor : std::uint8_t { TopLeft, CentreTop, CentreBottom };

// The area's decorated frame: inner margins (left/right, top/bottom),
// corner radius, outline and fill.
struct UiFrameLook {
    ImVec2 margin_pt;
    float rounding = 0.0f;
    float outline_width = 0.0f;
    UiColor outline = kUiWhite;
    UiColor fill = ui_rgb(0, 0, 0, 0);
};

struct UiArea {
    const char* id = "";            // the area's identity (never shown)
    UiAnchor anchor = UiAnchor::TopLeft;
    ImVec2 offset_pt;
    std::optional<UiFrameLook> frame;  // none: the palette's popup frame
    bool foreground = false;        // drawn above every window
    bool ignores_pointer = false;   // the pointer passes through it
};

// Begins the area; its body follows, then ui_end_area (always, whatever
// begin returned).
bool ui_begin_area(const UiArea& area);
void ui_end_area();

// ---------------------------------------------------------------------------
// [SECTION] Group frames and scroll areas
// ---------------------------------------------------------------------------

// A decorated frame around the widgets drawn while it lives: inner margins
// (left/right, top/bottom), corner radius, outline and fill (UiFrameLook,
// above). `width_pt` > 0 makes the frame that wide whatever its contents;
// otherwise it hugs them. The frame is painted behind its contents when it
// ends, so it sizes itself in the pass it is drawn. Frames nest.
class UiGroupFrame {
public:
    explicit UiGroupFrame(const UiFrameLook& look, float width_pt = 0.0f);
    ~UiGroupFrame();
    UiGroupFrame(const UiGroupFrame&) = delete;
    UiGroupFrame& operator=(const UiGroupFrame&) = delete;

private:
    UiFrameLook look_;
    float width_pt_ = 0.0f;
    ImVec2 start_;
    ImDrawListSplitter splitter_;
};

// A vertical scroll area at most `max_height_pt` high that shrinks to its
// content's height: the height of the content drawn in its previous pass
// (in its first pass the maximum). `width_pt` > 0 fixes its width, the
// scroll bar's included; 0 takes the rest of the line. Content wider than
// the area is cut at its edge, or scrolls sideways with `scroll_wide`. Its
// body follows, then ui_end_scroll_area (always).
void ui_begin_scroll_area(const char* id, float max_height_pt, float width_pt = 0.0f, bool scroll_wide = false);
void ui_end_scroll_area();

}  // namespace corvane
