#pragma once
// What the dialog tests share: an App with exactly the named windows open,
// the title-bar close button of a window, a drag with the pointer, and the
// widgets a pass drew in one window.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "ui_test_app.hpp"

namespace corvane::test {

// The flying test App with every window and overlay off but `flags`.
inline App app_with_windows(std::initializer_list<bool App::*> flags) {
    App app = flying_ui_test_app();
    hide_all_ui(app);
    for (bool App::*flag : flags) app.*flag = true;
    return app;
}

// The centre of the close button at the right end of a drawn window's title
// bar (the toolkit draws it one font size wide).
inline ImVec2 close_button_of(const std::string& title) {
    ImGuiWindow* w = ImGui::FindWindowByName(title.c_str());
    if (!w) {
        ADD_FAILURE() << "no window " << title;
        return ImVec2();
    }
    const ImRect bar = w->TitleBarRect();
    return ImVec2(bar.Max.x - ImGui::GetStyle().FramePadding.x - 0.5f * ImGui::GetFontSize(), bar.GetCenter().y);
}

// Presses at `from`, moves to `to` with the button held, releases there.
inline void drag(UiDriver& ui, ImVec2 from, ImVec2 to) {
    ui.point_at(from);
    ui.pass();
    ui.input().button_down = true;
    ui.pass();
    ui.point_at(to);
    ui.pass();
    ui.input().button_down = false;
    ui.pass();
}

// The whole labels (with their "##" part) of the widgets the last pass drew
// in `window` (child areas of it included) that start with `prefix`.
inline std::vector<std::string> drawn_labels(const UiProbe& probe, std::string_view window, std::string_view prefix) {
    std::vector<std::string> out;
    for (const UiProbeItem& item : probe.items())
        if (item.kind == UiProbeKind::Widget && std::string_view(item.window).starts_with(window) &&
            std::string_view(item.id_label).starts_with(prefix))
            out.push_back(item.id_label);
    return out;
}

// The tick or highlight of the widget `label` as the last pass drew it in
// `window` (any window when empty); none when it was not drawn.
inline std::optional<bool> on_state(const UiProbe& probe, std::string_view label, std::string_view window = {}) {
    const UiProbeItem* item = probe.find(label, window);
    return item ? item->on : std::nullopt;
}

}  // namespace corvane::test
