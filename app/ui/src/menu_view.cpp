// The View menu: the three views, the head-look reset and the display
// toggles. The tower view has no entry: while it is on, none is highlighted.
#include <array>

#include "corvane/ui/menus.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kHeadLookResetPitchDeg = -10.0f;

struct ViewEntry {
    const char* label;
    ViewMode mode;
};
constexpr std::array<ViewEntry, 3> kViews{{
    {"3D Cockpit (C)", ViewMode::Cockpit},
    {"Chase View", ViewMode::Chase},
    {"Orbit View", ViewMode::Orbit},
}};

}  // namespace

void reset_head_look(App& app) {
    app.head_yaw = 0.0f;
    app.head_pitch = kHeadLookResetPitchDeg;
    // The head eases toward its target every frame: the target goes too.
    app.head_target_yaw = app.head_yaw;
    app.head_target_pitch = app.head_pitch;
}

void ui_menu_view(App& app, UiPass&) {
    for (const ViewEntry& view : kViews)
        if (ui_menu_selectable(view.label, app.view_mode == view.mode)) app.view_mode = view.mode;
    if (ui_menu_button("Reset Cockpit Head Look")) reset_head_look(app);
    ImGui::Separator();
    ui_menu_checkbox("2D Instrument Six-Pack", app.show_gauge_row);
    ui_menu_checkbox("Flight Data HUD", app.show_hud);
    ui_menu_checkbox("Cockpit Switches (1:1)", app.show_cockpit_switches);
    ui_menu_checkbox("Show Instrument Click Regions", app.show_click_regions);
}

}  // namespace corvane
