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
// Window; rectangle: the whole window), and the texts of the shared text
// widgets and painters (kind Text: the text as shown; found only by
// find_text and texts). The UI pass clears the record when it starts, so
// after a pass the probe holds that pass's items.
// Single-threaded, one probe at a time; tests only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace corvane {

enum class UiProbeKind : std::uint8_t { Widget, Window, Text };

struct UiProbeItem {
    UiProbeKind kind = UiProbeKind::Widget;
    std::string label;     // the shown text: the label up to any "##"
    std::string id_label;  // the label as given, "##" part included
    std::string window;    // name of the window it was drawn in
    ImVec2 min;            // top-left corner, points
    ImVec2 max;            // bottom-right corner, points
    // A check box's tick, a selectable's highlight; none for other widgets.
    std::optional<bool> on;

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

private:
    std::vector<UiProbeItem> items_;
};

// The attached probe, or null (the normal case).
UiProbe* ui_probe();

// Records the last widget drawn (ImGui's last item rectangle) under
// `label`, in the current window, with its on state when it has one;
// nothing without a probe.
void ui_probe_widget(const char* label, std::optional<bool> on = std::nullopt);
// Records the current window (inside its Begin/End) under `name`.
void ui_probe_window(std::string_view name);
// Records a text shown in the current window, from `min` to `max`.
void ui_probe_text(std::string_view text, ImVec2 min, ImVec2 max);

}  // namespace corvane
