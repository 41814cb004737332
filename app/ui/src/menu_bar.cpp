// The menu bar: its show rule and the menu-bar row of its top panel (the
// window table's edge bar) with the eight menus and the tab strip with the
// status label.
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/formats/units.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Below this indicated airspeed the label shows the speed over the ground
// from the velocity instead (kt).
constexpr float kIasShownAboveKt = 0.5f;
// Menu-style buttons: content inset 2 points left and right, none above or
// below.
constexpr float kMenuButtonInsetPt = 2.0f;
constexpr float kBarSeparatorWidthPt = 1.0f;

struct Menu {
    const char* title;
    UiBody body;
};
constexpr std::array<Menu, 8> kMenus{{
    {"File", ui_menu_file},
    {"Aircraft", ui_menu_aircraft},
    {"Location", ui_menu_location},
    {"Environment", ui_menu_environment},
    {"Plugins", ui_menu_plugins},
    {"Settings", ui_menu_settings},
    {"View", ui_menu_view},
    {"Sound", ui_menu_sound},
}};

// The tab strip's buttons from the right edge leftwards.
struct Tab {
    const char* label;
    void (*action)(App&);
};
constexpr std::array<Tab, 4> kTabs{{
    {"⚙ Settings", [](App& app) { app.show_settings = !app.show_settings; }},
    {"Flight Config", [](App& app) { app.show_launcher = true; }},
    {"Map", [](App& app) { app.show_map = !app.show_map; }},
    {"ATC", [](App& app) { app.show_radios = !app.show_radios; }},
}};

}  // namespace

bool menu_bar_shown(const App& app) {
    const ImGuiIO& io = ImGui::GetIO();
    if (ImGui::IsMousePosValid(&io.MousePos) && io.MousePos.y < kMenuBarBandPt) return true;
    if (!app.profile.auto_hide_menubar) return true;
    // Any window, panel or open menu under the pointer, as the toolkit found
    // them when the pass began.
    return ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow | ImGuiHoveredFlags_AllowWhenBlockedByPopup |
                                  ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
}

std::string menu_status_label(const App& app, const UiPass& pass) {
    const Vec3& v = pass.flight.velocity;
    const float ground_kt = std::max(0.0f, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * kKnotsPerMps);
    const float speed_kt = pass.flight.ias_kt > kIasShownAboveKt ? pass.flight.ias_kt : ground_kt;
    return fmt::format("{} | {} | {:.0f} kt | {:.0f} ft | {:.0f} FPS", app.aircraft.name, app.scene.icao, speed_kt,
                       pass.alt_msl_ft, app.fps);
}

void ui_menu_bar(App& app, UiPass& pass) {
    if (!ImGui::BeginMenuBar()) return;
    ui_menu_buttons(app, pass);
    ImGui::EndMenuBar();
}

void ui_menu_buttons(App& app, UiPass& pass) {
    for (const Menu& menu : kMenus) {
        if (!ui_begin_menu(menu.title)) continue;
        menu.body(app, pass);
        ui_end_menu();
    }
    ui_menu_tabs(app, pass);
}

void ui_menu_tabs(App& app, UiPass& pass) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Buttons in the menu style: no fill when idle, no frame strokes.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(kMenuButtonInsetPt, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));

    const std::string status = menu_status_label(app, pass);
    const float spacing = style.ItemSpacing.x;
    float width = ImGui::CalcTextSize(status.c_str()).x + 2.0f * spacing + kBarSeparatorWidthPt;
    for (const Tab& tab : kTabs) width += ui_button_width(tab.label) + spacing;
    // From the right edge leftwards, but never over the menus.
    const float right = ImGui::GetWindowWidth() - spacing;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - width));

    ImGui::AlignTextToFramePadding();
    ui_text(status);
    ImGui::SameLine();
    ImGui::Separator();  // vertical inside the menu-bar row
    for (auto tab = kTabs.rbegin(); tab != kTabs.rend(); ++tab) {
        ImGui::SameLine();
        if (ui_button(tab->label)) tab->action(app);
    }

    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

}  // namespace corvane
