#pragma once
// The test probe: while a probe is attached, the shared widgets
// (widgets.hpp), the window table's windows and the overlay areas record
// each item's label and rectangle as the UI pass draws them. Dear ImGui 1.86
// has no test engine; with the probe, headless tests click a widget by its
// label (corvane/testing/ui_driver.hpp) and window tests hand its centre to
// xdotool.
//
// Recorded per pass, in drawing order: widgets (kind Widget), the window
// table's windows by their shown title and overlay areas by their id (kind
// Window; rectangle: the whole window), the texts of the shared text
// widgets and painters (kind Text: the text as shown; found only by
// find_text and texts), the shared painted drawing areas (kind Drawing) and
// the shared scroll areas (kind ScrollArea: labelled with the name their
// items are recorded under, `window` is the window they sit in). The UI
// pass clears the record when it starts, so after a pass the probe holds
// that pass's items.
// Single-threaded, one probe at a time; tests only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace corvane {

enum class UiProbeKind : std::uint8_t { Widget, Window, Text, Drawing, ScrollArea };

struct UiProbeItem {
    UiProbeKind kind = UiProbeKind::Widget;
    std::string label;     // the shown text: the label up to any "##"
    std::string id_label;  // the label as given, "##" part included
    std::string window;    // name of the window it was drawn in
    ImVec2 min;            // top-left corner, points
    ImVec2 max;            // bottom-right corner, points
    // A check box's tick, a selectable's highlight; none for other widgets.
    std::optional<bool> on;
    // Number fields (sliders, typed and dragged numbers): the number as the
    // field shows it, formatted as the toolkit formats it; empty for other
    // widgets.
    std::string shown_value;
    // Windows and scroll areas: the inner rectangle their items show in
    // (title bar, scroll bars and the edge's clipping margin left out) and,
    // for windows, the bottom-right corner of everything the window laid
    // out (known when the window ends: until then `min`).
    ImVec2 inner_min;
    ImVec2 inner_max;
    ImVec2 content_max;
    // Scroll areas: content wider than the area scrolls sideways.
    bool scrolls_wide = false;

    ImVec2 centre() const { return ImVec2(0.5f * (min.x + max.x), 0.5f * (min.y + max.y)); }
};

class UiProbe {
public:
    // Attaches itself (there must be no other probe) ...
    UiProbe();
    // ... and detaches on destruction.
    ~UiProbe();
    UiProbe(const UiProbe&) = delete;
    UiProbe& operator=(const UiProbe&) = delete;

    // The items of the last pass.
    const std::vector<UiProbeItem>& items() const { return items_; }
    // The first widget or window whose shown label or whole label is
    // `label` (and, when given, drawn in `window`); null when the last pass
    // drew none.
    const UiProbeItem* find(std::string_view label, std::string_view window = {}) const;
    // The first text that is `text` (and, when given, drawn in `window`).
    const UiProbeItem* find_text(std::string_view text, std::string_view window = {}) const;
    // The texts drawn in `window` (every window when empty), in order.
    std::vector<std::string> texts(std::string_view window = {}) const;
    // Whether the last pass drew a window or area of that title or id.
    bool has_window(std::string_view title) const;
    // The shown labels of the last pass, in order (for failure messages).
    std::vector<std::string> labels() const;

    // Recording, for the UI library: start of a pass, and one item.
    void clear() { items_.clear(); }
    void add(UiProbeItem item) { items_.push_back(std::move(item)); }
    // On the last record of window `name`: how far its layout reached.
    void set_content_max(std::string_view name, ImVec2 content_max);

private:
    std::vector<UiProbeItem> items_;
};

// The attached probe, or null (the normal case).
UiProbe* ui_probe();

// Records the last widget drawn (ImGui's last item rectangle, less `inset`
// on each side: the part that shows the widget) under `label`, in the
// current window, with its on state when it has one; nothing without a
// probe.
void ui_probe_widget(const char* label, std::optional<bool> on = std::nullopt, ImVec2 inset = ImVec2(0.0f, 0.0f));
// Records the last widget drawn, a number field, under `label` with the
// number it shows.
void ui_probe_number_field(const char* label, std::string_view shown_value);
// Records the current window (inside its Begin/End) under `name`.
void ui_probe_window(std::string_view name);
// Records how far the current window's layout reached, on its record;
// called just before its End.
void ui_probe_window_end();
// Records the current scroll area (a child window, inside its
// BeginChild/EndChild).
void ui_probe_scroll_area(bool scrolls_wide);
// Records a painted drawing area from `min` to `max` in the current window.
void ui_probe_drawing(ImVec2 min, ImVec2 max);
// Records a text shown in the current window, from `min` to `max`.
void ui_probe_text(std::string_view text, ImVec2 min, ImVec2 max);

}  // namespace corvane
