// Temporary UI pass until the program's UI frame lands: one overlay with the
// status line, the current alert and the last landing grade. It asks the
// frame for nothing.
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {

namespace {

constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                           ImGuiWindowFlags_NoNav;
constexpr float kOverlayMarginPx = 10.0f;
const ImVec4 kAlertColor{1.0f, 0.32f, 0.24f, 1.0f};
const ImVec4 kBannerColor{0.55f, 0.92f, 0.55f, 1.0f};

}  // namespace

UiRequests ui_pass(App& app) {
    ImGui::SetNextWindowPos(ImVec2(kOverlayMarginPx, kOverlayMarginPx));
    if (ImGui::Begin("##status_overlay", nullptr, kOverlayFlags)) {
        ImGui::TextUnformatted(app.status_text.c_str());
        if (!app.alert_text.empty()) ImGui::TextColored(kAlertColor, "%s", app.alert_text.c_str());
        if (app.landing_banner) ImGui::TextColored(kBannerColor, "%s", app.landing_banner->text.c_str());
    }
    ImGui::End();
    return {};
}

}  // namespace corvane
