/*
 * Records the windows, widgets, texts and drawings of a UI pass with their screen rectangles, so
 * that they can be looked up by label afterwards. Constructing a UiProbe attaches it through one
 * global pointer; the free ui_probe_* functions append to it while drawing and return at once when
 * none is attached. They read the toolkit's current window and last item, so each call must come
 * right where its subject is drawn. A window is recorded after Begin, and its content extent is
 * filled in just before End.
 */
#include "corvane/ui/ui_probe.hpp"

#include <cassert>

#include <imgui.h>
#include <imgui_internal.h>

namespace corvane {

namespace {

// The attached probe, not owned; null means that nothing is recorded.
UiProbe* g_probe = nullptr;

// The label up to its first "##", the part the toolkit draws: "Map##2" gives "Map", and
// "##menu_bar_panel" gives an empty view. The result points into `label`.
std::string_view shown_part(std::string_view label) {
    const auto hidden = label.find("##");
    return hidden == std::string_view::npos ? label : label.substr(0, hidden);
}

std::string current_window_name() {
    // The toolkit's window query dereferences its context, so the context is tested first.
    const ImGuiWindow* window = ImGui::GetCurrentContext() ? ImGui::GetCurrentWindowRead() : nullptr;
    return window && window->Name ? window->Name : "";
}

// The last widget drawn, recorded under `label`.
UiProbeItem last_widget(const char* label, std::optional<bool> on, ImVec2 inset) {
    UiProbeItem item;
    item.kind = UiProbeKind::Widget;
    item.label = std::string(shown_part(label));
    item.id_label = label;
    item.window = current_window_name();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // A positive inset shrinks the rectangle on both sides: x from 10 to 50 with an inset of 4
    // becomes 14 to 46.
    item.min = ImVec2(min.x + inset.x, min.y + inset.y);
    item.max = ImVec2(max.x - inset.x, max.y - inset.y);
    item.on = on;
    return item;
}

}  // namespace

UiProbe::UiProbe() {
    assert(!g_probe && "UiProbe::UiProbe(): another probe is attached");
    g_probe = this;
}

UiProbe::~UiProbe() {
    // Detaches only itself, so a different probe in g_probe stays attached.
    if (g_probe == this) g_probe = nullptr;
}

// The first match in recording order among widgets and windows. `label` may be the shown part or
// the full id label; an empty `window` matches every window. The pointer refers to an element of
// items_, so don't keep it across changes to the records.
const UiProbeItem* UiProbe::find(std::string_view label, std::string_view window) const {
    for (const UiProbeItem& item : items_) {
        if (item.kind != UiProbeKind::Widget && item.kind != UiProbeKind::Window) continue;
        if (item.label != label && item.id_label != label) continue;
        if (!window.empty() && item.window != window) continue;
        return &item;
    }
    return nullptr;
}

const UiProbeItem* UiProbe::find_text(std::string_view text, std::string_view window) const {
    for (const UiProbeItem& item : items_)
        if (item.kind == UiProbeKind::Text && item.label == text && (window.empty() || item.window == window))
            return &item;
    return nullptr;
}

std::vector<std::string> UiProbe::texts(std::string_view window) const {
    std::vector<std::string> out;
    for (const UiProbeItem& item : items_)
        if (item.kind == UiProbeKind::Text && (window.empty() || item.window == window)) out.push_back(item.label);
    return out;
}

// Compares with the shown part only: a title passed with its "##" suffix finds nothing.
bool UiProbe::has_window(std::string_view title) const {
    for (const UiProbeItem& item : items_)
        if (item.kind == UiProbeKind::Window && item.label == title) return true;
    return false;
}

std::vector<std::string> UiProbe::labels() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const UiProbeItem& item : items_) out.push_back(item.label);
    return out;
}

void UiProbe::set_content_max(std::string_view name, ImVec2 content_max) {
    // Searched from the back, so that a name recorded more than once updates its latest record.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->kind == UiProbeKind::Window && it->window == name) {
            it->content_max = content_max;
            return;
        }
    }
}

UiProbe* ui_probe() { return g_probe; }

void ui_probe_widget(const char* label, std::optional<bool> on, ImVec2 inset) {
    if (!g_probe || !label) return;
    g_probe->add(last_widget(label, on, inset));
}

void ui_probe_number_field(const char* label, std::string_view shown_value) {
    if (!g_probe || !label) return;
    UiProbeItem item = last_widget(label, std::nullopt, ImVec2(0.0f, 0.0f));
    item.shown_value = std::string(shown_value);
    g_probe->add(std::move(item));
}

void ui_probe_window(std::string_view name) {
    if (!g_probe) return;
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    UiProbeItem item;
    item.kind = UiProbeKind::Window;
    item.label = std::string(shown_part(name));
    item.id_label = std::string(name);
    item.window = current_window_name();
    item.min = window->Pos;
    item.max = ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y);
    item.inner_min = window->InnerClipRect.Min;
    item.inner_max = window->InnerClipRect.Max;
    // An empty extent until ui_probe_window_end replaces it.
    item.content_max = item.min;
    g_probe->add(std::move(item));
}

// Call before End, while the window is still current; its name there must equal the one
// ui_probe_window stored.
void ui_probe_window_end() {
    if (!g_probe) return;
    g_probe->set_content_max(current_window_name(), ImGui::GetCurrentWindowRead()->DC.CursorMaxPos);
}

void ui_probe_scroll_area(bool scrolls_wide) {
    if (!g_probe) return;
    const ImGuiWindow* area = ImGui::GetCurrentWindowRead();
    UiProbeItem item;
    item.kind = UiProbeKind::ScrollArea;
    item.label = current_window_name();
    item.id_label = item.label;
    // A scroll area is a child window: its own name becomes the label, and its parent's name the
    // window it is listed under.
    item.window = area->ParentWindow && area->ParentWindow->Name ? area->ParentWindow->Name : "";
    item.min = area->Pos;
    item.max = ImVec2(area->Pos.x + area->Size.x, area->Pos.y + area->Size.y);
    item.inner_min = area->InnerClipRect.Min;
    item.inner_max = area->InnerClipRect.Max;
    item.content_max = item.min;
    item.scrolls_wide = scrolls_wide;
    g_probe->add(std::move(item));
}

void ui_probe_drawing(ImVec2 min, ImVec2 max) {
    if (!g_probe) return;
    UiProbeItem item;
    item.kind = UiProbeKind::Drawing;
    item.window = current_window_name();
    item.min = min;
    item.max = max;
    g_probe->add(std::move(item));
}

void ui_probe_text(std::string_view text, ImVec2 min, ImVec2 max) {
    if (!g_probe) return;
    UiProbeItem item;
    item.kind = UiProbeKind::Text;
    item.label = std::string(text);
    item.id_label = item.label;
    item.window = current_window_name();
    item.min = min;
    item.max = max;
    g_probe->add(std::move(item));
}

}  // namespace corvane
