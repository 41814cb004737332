#include "corvane/ui/widgets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/ui/palette.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace corvane {

namespace {

struct StyleFont {
    UiFace face;
    float size_pt;
};

StyleFont style_font(UiTextStyle style) {
    switch (style) {
    case UiTextStyle::Body: return {UiFace::Sans, kUiBodyPt};
    case UiTextStyle::Strong: return {UiFace::Bold, kUiBodyPt};
    case UiTextStyle::Small: return {UiFace::Sans, kUiSmallPt};
    case UiTextStyle::Mono: return {UiFace::Mono, kUiMonoPt};
    case UiTextStyle::Heading: return {UiFace::Bold, kUiHeadingPt};
    }
    return {UiFace::Sans, kUiBodyPt};
}

// A usable size: NaN, zero and negative sizes become the body size.
float usable_size(float size_pt) { return size_pt > 0.0f && std::isfinite(size_pt) ? size_pt : kUiBodyPt; }

// The text as a label, cut to the display length; the probe records what
// is shown.
void text_unformatted(std::string_view whole) {
    std::string cut;
    const std::string_view text = cut_text_view(whole, cut);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (ui_probe()) ui_probe_text(text, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

// A label whose shown part (before "##") is cut to the display length; its
// "##" identity is kept whole, so a cut label is still the same widget.
const char* shown_label(const char* label, std::string& storage) {
    if (!label) return label;
    const std::string_view whole(label);
    if (whole.size() <= kDisplayTextMaxBytes) return label;
    const std::size_t id_at = std::min(whole.find("##"), whole.size());
    storage = cut_text(whole.substr(0, id_at));
    storage.append(whole.substr(id_at));
    return storage.c_str();
}

template <typename T>
struct Range {
    T lo, hi;
};

// lo..hi from two ends in either order; one end that is not a number takes
// the other's value; none when neither is a number.
template <typename T>
std::optional<Range<T>> ordered_range(T a, T b) {
    if (std::isnan(a) && std::isnan(b)) return std::nullopt;
    if (std::isnan(a)) a = b;
    if (std::isnan(b)) b = a;
    return Range<T>{std::min(a, b), std::max(a, b)};
}

// The toolkit edits a copy of the shown value; a new value that is not
// finite is refused, one outside the range is clamped. Without a usable
// range the field is shown disabled.
// A finite value outside the range is shown as it is (a slider's knob stands
// at the nearer end), so that the field says what the App holds: a METAR's
// 45 m/s wind is not shown as the slider's 25. The toolkit writes the copy
// only when the user moves or types, and that new value is clamped.
template <typename T, typename Edit>
bool edit_clamped(T& value, T a, T b, Edit edit) {
    const auto range = ordered_range(a, b);
    if (!range) {
        T shown = std::isfinite(value) ? value : T{0};
        ImGui::BeginDisabled();
        edit(shown, shown, shown);
        ImGui::EndDisabled();
        return false;
    }
    T copy = std::isfinite(value) ? value : std::isnan(value) ? range->lo : std::clamp(value, range->lo, range->hi);
    if (!edit(copy, range->lo, range->hi) || !std::isfinite(copy)) return false;
    copy = std::clamp(copy, range->lo, range->hi);
    if (copy == value) return false;
    value = copy;
    return true;
}

// Text and number fields sit on the palette's text-field background.
class FieldBackground {
public:
    FieldBackground() { ImGui::PushStyleColor(ImGuiCol_FrameBg, ui_field_background()); }
    ~FieldBackground() { ImGui::PopStyleColor(); }
    FieldBackground(const FieldBackground&) = delete;
    FieldBackground& operator=(const FieldBackground&) = delete;
};

template <typename T>
constexpr ImGuiDataType kDataType = std::is_same_v<T, float>    ? ImGuiDataType_Float
                                    : std::is_same_v<T, double> ? ImGuiDataType_Double
                                                                : ImGuiDataType_S32;

// The number `v` as the toolkit shows it with `format`, for the probe;
// empty without one.
template <typename T>
std::string probe_shown(const T& v, const char* format) {
    if (!ui_probe()) return {};
    std::array<char, 64> text{};
    ImGui::DataTypeFormatString(text.data(), static_cast<int>(text.size()), kDataType<T>, &v, format);
    return text.data();
}

// A number field drawn by `edit` (the toolkit's widget on the copy it is
// given and the range's ends), through edit_clamped, recorded for the probe
// under `label` with the number it shows.
template <typename T, typename Edit>
bool probed_number_field(const char* label, T& value, T lo, T hi, const char* format, Edit edit) {
    std::string shown;
    const bool changed = edit_clamped(value, lo, hi, [&](T& v, T a, T b) {
        const bool edited = edit(v, a, b);
        shown = probe_shown(v, format);
        return edited;
    });
    ui_probe_number_field(label, shown);
    return changed;
}

template <typename T>
bool slider_of(const char* label, T& value, T lo, T hi, const char* format) {
    return probed_number_field(label, value, lo, hi, format, [&](T& v, T a, T b) {
        // Not ImGuiSliderFlags_AlwaysClamp: it would clamp a typed infinity
        // ("1e39") to an end before the value could be refused, and a shown
        // value past an end onto it.
        return ImGui::SliderScalar(label, kDataType<T>, &v, &a, &b, format);
    });
}

template <typename T>
bool typed_number_of(const char* label, T& value, T lo, T hi, T step, const char* format) {
    FieldBackground background;
    const T step_fast = static_cast<T>(step * 10);
    // Floats take scientific notation, as the toolkit's own float fields do.
    const ImGuiInputTextFlags flags =
        std::is_floating_point_v<T> ? ImGuiInputTextFlags_CharsScientific : ImGuiInputTextFlags_None;
    return probed_number_field(label, value, lo, hi, format, [&](T& v, T, T) {
        return ImGui::InputScalar(label, kDataType<T>, &v, step > 0 ? &step : nullptr,
                                  step > 0 ? &step_fast : nullptr, format, flags);
    });
}

template <typename T>
bool drag_number_of(const char* label, T& value, T lo, T hi, float speed, const char* format) {
    return probed_number_field(label, value, lo, hi, format, [&](T& v, T a, T b) {
        return ImGui::DragScalar(label, kDataType<T>, &v, speed, &a, &b, format);  // see slider_of
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// Spacing
// ---------------------------------------------------------------------------

void ui_space(float pt) {
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    ImGui::Dummy(ImVec2(0.0f, std::max(pt - 2.0f * spacing, 0.0f)));
}

void ui_spacer(float pt) { ImGui::Dummy(ImVec2(0.0f, pt)); }

void ui_separator() {
    ui_space(kUiSeparatorSpacingPt);
    ImGui::Separator();
    ui_space(kUiSeparatorSpacingPt);
}

// ---------------------------------------------------------------------------
// Colours and text
// ---------------------------------------------------------------------------

UiColor ui_style_colour(ImGuiCol slot) {
    const ImVec4 c = ImGui::GetStyleColorVec4(slot);
    const auto byte = [](float v) { return round_half_away<int>(v * 255.0f); };  // ui_rgb clamps
    return ui_rgb(byte(c.x), byte(c.y), byte(c.z), byte(c.w));
}

UiFontScope::UiFontScope(UiFace face, float size_pt) : font_(ui_font(face, size_pt)) {
    if (!font_) return;
    old_scale_ = font_->Scale;
    font_->Scale = usable_size(size_pt) / font_->FontSize;
    ImGui::PushFont(font_);
}

UiFontScope::UiFontScope(UiTextStyle style) : UiFontScope(style_font(style).face, style_font(style).size_pt) {}

UiFontScope::~UiFontScope() {
    if (!font_) return;
    // The restored scale is the one the enclosing scope's font size uses
    // again once this font is popped.
    font_->Scale = old_scale_;
    ImGui::PopFont();
}

void ui_text(std::string_view text, UiTextStyle style) {
    UiFontScope font(style);
    text_unformatted(text);
}

void ui_text(std::string_view text, UiTextStyle style, UiColor colour) {
    UiFontScope font(style);
    ImGui::PushStyleColor(ImGuiCol_Text, static_cast<ImVec4>(colour));
    text_unformatted(text);
    ImGui::PopStyleColor();
}

void ui_text_sized(std::string_view text, float size_pt, UiColor colour, UiFace face) {
    UiFontScope font(face, size_pt);
    ImGui::PushStyleColor(ImGuiCol_Text, static_cast<ImVec4>(colour));
    text_unformatted(text);
    ImGui::PopStyleColor();
}

void ui_text_wrapped(std::string_view text, UiTextStyle style) {
    UiFontScope font(style);
    ImGui::PushTextWrapPos(0.0f);
    text_unformatted(text);
    ImGui::PopTextWrapPos();
}

void ui_readout_line(std::string_view whole, UiTextStyle style) {
    constexpr std::string_view kJoin = " | ";
    std::string cut;
    const std::string_view line = cut_text_view(whole, cut);
    UiFontScope font(style);
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (std::size_t at = 0, n = 0;; ++n) {
        const std::size_t end = std::min(line.find(kJoin, at), line.size());
        const std::string_view readout = line.substr(at, end - at);
        if (n == 0) {
            text_unformatted(readout);
        } else {
            const std::string joined = std::string(kJoin).append(readout);
            if (ImGui::GetItemRectMax().x + ImGui::CalcTextSize(joined.c_str()).x <= right) {
                ImGui::SameLine(0.0f, 0.0f);
                text_unformatted(joined);
            } else {
                text_unformatted(readout);
            }
        }
        if (end == line.size()) return;
        at = end + kJoin.size();
    }
}

ImVec2 ui_paint_text(ImDrawList& painter, ImVec2 pos, std::string_view whole, float size_pt, UiColor colour,
                     UiFace face) {
    std::string cut;
    const std::string_view text = cut_text_view(whole, cut);
    ImFont* font = ui_font(face, size_pt);
    if (!font) return ImVec2(0.0f, 0.0f);
    const float size = usable_size(size_pt);
    painter.AddText(font, size, pos, colour.packed(), text.data(), text.data() + text.size());
    const ImVec2 extent =
        font->CalcTextSizeA(size, std::numeric_limits<float>::max(), 0.0f, text.data(), text.data() + text.size());
    if (ui_probe()) ui_probe_text(text, pos, ImVec2(pos.x + extent.x, pos.y + extent.y));
    return extent;
}

ImVec2 ui_text_size(std::string_view whole, float size_pt, UiFace face) {
    std::string cut;
    const std::string_view text = cut_text_view(whole, cut);
    ImFont* font = ui_font(face, size_pt);
    if (!font) return ImVec2(0.0f, 0.0f);
    return font->CalcTextSizeA(usable_size(size_pt), std::numeric_limits<float>::max(), 0.0f, text.data(),
                               text.data() + text.size());
}

ImVec2 ui_drawing_area(ImVec2 size_pt, UiColor fill, UiColor outline, float rounding_pt) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + size_pt.x, min.y + size_pt.y);
    ImGui::Dummy(size_pt);
    ui_probe_drawing(min, max);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(min, max, fill.packed(), rounding_pt);
    painter.AddRect(min, max, outline.packed(), rounding_pt, ImDrawFlags_None, 1.0f);
    return min;
}

// ---------------------------------------------------------------------------
// Buttons, check boxes, selectables, combo boxes
// ---------------------------------------------------------------------------

bool ui_button(const char* label, ImVec2 size_pt) {
    std::string cut;
    label = shown_label(label, cut);
    const bool clicked = ImGui::Button(label, size_pt);
    ui_probe_widget(label);
    return clicked;
}

bool ui_small_button(const char* label) {
    std::string cut;
    label = shown_label(label, cut);
    const bool clicked = ImGui::SmallButton(label);
    ui_probe_widget(label);
    return clicked;
}

float ui_button_width(const char* label) {
    std::string cut;
    label = shown_label(label, cut);
    return ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

void ui_button_follows_if_fits(const char* label) {
    std::string cut;
    label = shown_label(label, cut);
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + ui_button_width(label) <= right)
        ImGui::SameLine();
}

bool ui_wrapping_button(const char* label, bool first) {
    if (!first) ui_button_follows_if_fits(label);
    return ui_button(label);
}

bool ui_styled_button(const char* label, const UiButtonLook& look) {
    std::string cut;
    label = shown_label(label, cut);
    UiFontScope font(look.face, look.size_pt);
    const ImVec4 fill = look.fill;
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    ImGui::PushStyleColor(ImGuiCol_Text, static_cast<ImVec4>(look.caption));
    ImGui::PushStyleColor(ImGuiCol_Border, static_cast<ImVec4>(look.outline));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, look.outline_width);
    const bool clicked = ImGui::Button(label, ui_styled_button_size(label, look));
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(5);
    ui_probe_widget(label);
    return clicked;
}

ImVec2 ui_styled_button_size(const char* label, const UiButtonLook& look) {
    std::string cut;
    label = shown_label(label, cut);
    UiFontScope font(look.face, look.size_pt);
    const ImVec2 text = ImGui::CalcTextSize(label, nullptr, true);
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    return ImVec2(std::max(look.min_size_pt.x, text.x + 2.0f * padding.x),
                  std::max(look.min_size_pt.y, text.y + 2.0f * padding.y));
}

bool ui_checkbox(const char* label, bool& value) {
    std::string cut;
    label = shown_label(label, cut);
    const bool changed = ImGui::Checkbox(label, &value);
    ui_probe_widget(label, value);
    return changed;
}

bool ui_selectable(const char* label, bool selected, ImVec2 size_pt) {
    std::string cut;
    label = shown_label(label, cut);
    const bool clicked = ImGui::Selectable(label, selected, ImGuiSelectableFlags_None, size_pt);
    // The toolkit pads a selectable's frame with half the item spacing on
    // each side, past the line its label takes.
    const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
    ui_probe_widget(label, selected, ImVec2(std::floor(0.5f * spacing.x), std::floor(0.5f * spacing.y)));
    return clicked;
}

bool ui_wrapped_selectable(const char* label, bool selected, bool first) {
    std::string cut;
    label = shown_label(label, cut);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 size = ImGui::CalcTextSize(label, nullptr, true);
    if (!first) {
        // The cursor stands at the start of the next line: the right end of
        // the column or window the row is in.
        const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        const float after_last = ImGui::GetItemRectMax().x + style.ItemSpacing.x;
        if (after_last + size.x <= right) ImGui::SameLine();
    }
    return ui_selectable(label, selected, size);
}

bool ui_click_area(const char* label, ImVec2 size_pt) {
    std::string cut;
    label = shown_label(label, cut);
    const ImVec2 size(std::max(size_pt.x, 1.0f), std::max(size_pt.y, 1.0f));  // the toolkit refuses 0
    const bool clicked = ImGui::InvisibleButton(label, size);
    ui_probe_widget(label);
    return clicked;
}

bool ui_begin_combo(const char* label, const char* preview, float width_pt) {
    std::string cut_label, cut_preview;
    label = shown_label(label, cut_label);
    preview = shown_label(preview, cut_preview);
    if (width_pt > 0.0f) ImGui::SetNextItemWidth(width_pt);
    const bool open = ImGui::BeginCombo(label, preview);
    ui_probe_widget(label);
    return open;
}

void ui_end_combo() { ImGui::EndCombo(); }

void ui_progress_bar(float fraction, const char* overlay, UiColor fill, ImVec2 size_pt) {
    std::string cut;
    overlay = shown_label(overlay, cut);
    const float shown = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, static_cast<ImVec4>(fill));
    ImGui::ProgressBar(shown, size_pt, overlay);
    ImGui::PopStyleColor();
    ui_probe_widget(overlay);
}

// ---------------------------------------------------------------------------
// Menu entries
// ---------------------------------------------------------------------------

bool ui_begin_menu(const char* label) {
    std::string cut;
    label = shown_label(label, cut);
    const bool open = ImGui::BeginMenu(label);
    ui_probe_widget(label);
    return open;
}

void ui_end_menu() { ImGui::EndMenu(); }

bool ui_menu_button(const char* label, bool keeps_menu_open) {
    std::string cut;
    label = shown_label(label, cut);
    if (keeps_menu_open) ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    const bool clicked = ImGui::MenuItem(label);
    if (keeps_menu_open) ImGui::PopItemFlag();
    ui_probe_widget(label);
    return clicked;
}

bool ui_menu_checkbox(const char* label, bool& value) {
    std::string cut;
    label = shown_label(label, cut);
    // A tick leaves the menu open.
    ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    const bool clicked = ImGui::MenuItem(label, nullptr, &value);
    ImGui::PopItemFlag();
    ui_probe_widget(label, value);
    return clicked;
}

bool ui_menu_selectable(const char* label, bool highlighted) {
    std::string cut;
    label = shown_label(label, cut);
    const bool clicked = ImGui::Selectable(label, highlighted);
    ui_probe_widget(label, highlighted);
    return clicked;
}

// ---------------------------------------------------------------------------
// Number fields
// ---------------------------------------------------------------------------

bool ui_slider(const char* label, float& value, float lo, float hi, const char* format) {
    return slider_of(label, value, lo, hi, format);
}

bool ui_slider(const char* label, int& value, int lo, int hi, const char* format) {
    return slider_of(label, value, lo, hi, format);
}

bool ui_number_field(const char* label, float& value, float lo, float hi, float step, const char* format) {
    return typed_number_of(label, value, lo, hi, step, format);
}

bool ui_number_field(const char* label, double& value, double lo, double hi, double step, const char* format) {
    return typed_number_of(label, value, lo, hi, step, format);
}

bool ui_number_field(const char* label, int& value, int lo, int hi, int step) {
    return typed_number_of(label, value, lo, hi, step, "%d");
}

bool ui_drag_number(const char* label, float& value, float lo, float hi, float speed, const char* format) {
    return drag_number_of(label, value, lo, hi, speed, format);
}

bool ui_drag_number(const char* label, int& value, int lo, int hi, float speed, const char* format) {
    return drag_number_of(label, value, lo, hi, speed, format);
}

// ---------------------------------------------------------------------------
// Text fields
// ---------------------------------------------------------------------------

namespace {

// A field of at most `max_bytes` bytes: the toolkit edits a buffer of that
// size holding `text` cut at a character boundary.
bool bounded_text_field(const char* label, std::string& text, const char* hint, std::size_t max_bytes,
                        ImGuiInputTextFlags flags) {
    std::array<char, kUiTextFieldMaxBytes + 1> buffer{};
    const std::size_t cap = std::min(max_bytes, kUiTextFieldMaxBytes);
    std::size_t n = std::min(text.size(), cap);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    std::copy_n(text.data(), n, buffer.data());
    const bool changed = hint ? ImGui::InputTextWithHint(label, hint, buffer.data(), cap + 1, flags)
                              : ImGui::InputText(label, buffer.data(), cap + 1, flags);
    if (changed) text.assign(buffer.data());
    return changed;
}

bool text_field_of(const char* label, std::string& text, float width_pt, const char* hint, std::size_t max_bytes,
                   ImGuiInputTextFlags flags) {
    FieldBackground background;
    if (width_pt > 0.0f) ImGui::SetNextItemWidth(width_pt);
    bool changed = false;
    if (max_bytes > 0)
        changed = bounded_text_field(label, text, hint, max_bytes, flags);
    else
        changed = hint ? ImGui::InputTextWithHint(label, hint, &text, flags) : ImGui::InputText(label, &text, flags);
    ui_probe_widget(label);
    return changed;
}

}  // namespace

bool ui_text_field(const char* label, std::string& text, float width_pt, const char* hint, std::size_t max_bytes) {
    return text_field_of(label, text, width_pt, hint, max_bytes, ImGuiInputTextFlags_None);
}

bool ui_password_field(const char* label, std::string& text, float width_pt) {
    return text_field_of(label, text, width_pt, nullptr, 0, ImGuiInputTextFlags_Password);
}

// ---------------------------------------------------------------------------
// Overlay areas
// ---------------------------------------------------------------------------

namespace {

constexpr ImGuiWindowFlags kAreaFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;

ImVec2 area_position(const UiArea& area, ImVec2& pivot) {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    const float centre_x = screen->Pos.x + 0.5f * screen->Size.x + area.offset_pt.x;
    switch (area.anchor) {
    case UiAnchor::TopLeft: break;
    case UiAnchor::CentreTop:
        pivot = ImVec2(0.5f, 0.0f);
        return ImVec2(centre_x, screen->Pos.y + area.offset_pt.y);
    case UiAnchor::CentreBottom:
        pivot = ImVec2(0.5f, 1.0f);
        return ImVec2(centre_x, screen->Pos.y + screen->Size.y + area.offset_pt.y);
    }
    pivot = ImVec2(0.0f, 0.0f);
    return ImVec2(screen->Pos.x + area.offset_pt.x, screen->Pos.y + area.offset_pt.y);
}

}  // namespace

bool ui_begin_area(const UiArea& area) {
    ImVec2 pivot;
    const ImVec2 pos = area_position(area, pivot);
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always, pivot);
    ImGuiWindowFlags flags = kAreaFlags;
    if (area.ignores_pointer) flags |= ImGuiWindowFlags_NoInputs;
    // The frame (the palette's popup frame without a look of its own) is
    // read by Begin alone.
    const ImGuiStyle& style = ImGui::GetStyle();
    if (area.frame) {
        const UiFrameLook& f = *area.frame;
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, f.margin_pt);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, f.rounding);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, f.outline_width);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, static_cast<ImVec4>(f.fill));
        ImGui::PushStyleColor(ImGuiCol_Border, static_cast<ImVec4>(f.outline));
    } else {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, style.WindowPadding);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, style.PopupBorderSize);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, style.Colors[ImGuiCol_PopupBg]);
        ImGui::PushStyleColor(ImGuiCol_Border, style.Colors[ImGuiCol_Border]);
    }
    const bool visible = ImGui::Begin(area.id, nullptr, flags);
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    if (area.foreground) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ui_probe_window(area.id);
    return visible;
}

void ui_end_area() {
    ui_probe_window_end();
    ImGui::End();
}

// ---------------------------------------------------------------------------
// Group frames and scroll areas
// ---------------------------------------------------------------------------

// The frame's contents go to the splitter's second channel; the fill and
// outline, known only once the contents are laid out, to the first, under
// them.
UiGroupFrame::UiGroupFrame(const UiFrameLook& look, float width_pt)
    : look_(look), width_pt_(width_pt > 0.0f && std::isfinite(width_pt) ? width_pt : 0.0f) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    splitter_.Split(painter, 2);
    splitter_.SetCurrentChannel(painter, 1);
    start_ = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(start_.x + look_.margin_pt.x, start_.y + look_.margin_pt.y));
    ImGui::BeginGroup();
}

UiGroupFrame::~UiGroupFrame() {
    ImGui::EndGroup();
    const ImVec2 inner = ImGui::GetItemRectMax();
    ImVec2 end(inner.x + look_.margin_pt.x, inner.y + look_.margin_pt.y);
    if (width_pt_ > 0.0f) end.x = start_.x + width_pt_;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    splitter_.SetCurrentChannel(painter, 0);
    painter->AddRectFilled(start_, end, look_.fill.packed(), look_.rounding);
    if (look_.outline_width > 0.0f)
        painter->AddRect(start_, end, look_.outline.packed(), look_.rounding, ImDrawFlags_None, look_.outline_width);
    splitter_.Merge(painter);
    ImGui::SetCursorScreenPos(start_);
    ImGui::Dummy(ImVec2(end.x - start_.x, end.y - start_.y));
}

namespace {

// Where a scroll area keeps its content's height between passes: the
// parent window's state storage, under the area's own identity.
ImGuiID scroll_area_key(ImGuiID area) { return ImHashStr("content_height", 0, area); }

}  // namespace

void ui_begin_scroll_area(const char* id, float max_height_pt, float width_pt, bool scroll_wide) {
    const ImGuiID area = ImGui::GetID(id);
    const float content = ImGui::GetStateStorage()->GetFloat(scroll_area_key(area), -1.0f);
    const float max_height = max_height_pt > 0.0f && std::isfinite(max_height_pt) ? max_height_pt : 1.0f;
    // A height of 0 would ask the toolkit for the rest of the window.
    const float height = std::max(content < 0.0f ? max_height : std::min(content, max_height), 1.0f);
    const float width = width_pt > 0.0f && std::isfinite(width_pt) ? width_pt : 0.0f;
    ImGui::BeginChild(area, ImVec2(width, height), false,
                      scroll_wide ? ImGuiWindowFlags_HorizontalScrollbar : ImGuiWindowFlags_None);
    ui_probe_scroll_area(scroll_wide);
}

// An area taller than its content is cut to it before it ends, so that the
// parent lays out the content's height already in this pass (the toolkit
// takes the child's size at its end); its clip rectangle, set when it
// began, only reaches further than the content.
// An area that takes the rest of the line and does not scroll sideways
// also hands its content's width to the parent as the width the parent's
// content wants (the toolkit counts only the area's own width), so that a
// window that fits its contents grows to it and the area with it.
void ui_end_scroll_area() {
    ImGuiWindow* area = ImGui::GetCurrentWindow();
    const float content = area->DC.CursorMaxPos.y - area->DC.CursorStartPos.y + 2.0f * area->WindowPadding.y;
    const float fitted = std::max(content, 1.0f);
    if (fitted < area->Size.y) area->Size.y = area->SizeFull.y = fitted;
    const ImGuiID key = scroll_area_key(area->ChildId);
    const bool takes_rest_of_line = (area->AutoFitChildAxises & (1 << ImGuiAxis_X)) != 0 &&
                                    (area->Flags & ImGuiWindowFlags_HorizontalScrollbar) == 0;
    const float wanted_right = area->DC.CursorMaxPos.x + area->WindowPadding.x + area->ScrollbarSizes.x;
    ImGui::EndChild();
    ImGui::GetStateStorage()->SetFloat(key, content);
    if (takes_rest_of_line) {
        ImGuiWindow* parent = ImGui::GetCurrentWindow();
        parent->DC.IdealMaxPos.x = std::max(parent->DC.IdealMaxPos.x, wanted_right);
    }
}

}  // namespace corvane
