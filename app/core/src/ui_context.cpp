// The UI toolkit's context of the App: Dear ImGui with the program's dark
// blue style, nothing written to disk, and a font atlas built at once so a
// UI pass can run without a window (the capture modes draw the UI offscreen).
#include <type_traits>

#include <imgui.h>

#include "corvane/app/app.hpp"

namespace corvane {

static_assert(std::is_same_v<UiTextureId, ImTextureID>, "UiTextureId must be the UI toolkit's texture id");

namespace {

// Colours are given unmultiplied, 0..255.
ImVec4 rgba(int r, int g, int b, int a = 255) {
    return ImVec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                  static_cast<float>(a) / 255.0f);
}

constexpr float kWidgetRounding = 5.0f;
constexpr float kWindowRounding = 8.0f;
constexpr float kWindowBorderPx = 1.0f;

// The dark style with the program's widget fills, selection, stroke and
// window fills.
void apply_app_style(ImGuiStyle& style) {
    ImGui::StyleColorsDark(&style);
    style.FrameRounding = kWidgetRounding;
    style.WindowRounding = kWindowRounding;
    style.WindowBorderSize = kWindowBorderPx;

    ImVec4* c = style.Colors;
    const ImVec4 inactive = rgba(21, 34, 54);
    const ImVec4 hovered = rgba(32, 56, 86);
    const ImVec4 active = rgba(34, 148, 224);
    c[ImGuiCol_FrameBg] = inactive;
    c[ImGuiCol_FrameBgHovered] = hovered;
    c[ImGuiCol_FrameBgActive] = active;
    c[ImGuiCol_Button] = inactive;
    c[ImGuiCol_ButtonHovered] = hovered;
    c[ImGuiCol_ButtonActive] = active;
    c[ImGuiCol_Header] = rgba(34, 148, 224);  // selection
    c[ImGuiCol_Border] = rgba(38, 98, 152);
    c[ImGuiCol_WindowBg] = rgba(12, 20, 33, 240);
    c[ImGuiCol_ChildBg] = rgba(10, 16, 28, 242);
}

}  // namespace

void UiContextDeleter::operator()(ImGuiContext* ctx) const {
    if (ctx) ImGui::DestroyContext(ctx);
}

UiContextPtr create_ui_context() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx);

    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    apply_app_style(ImGui::GetStyle());

    if (previous) ImGui::SetCurrentContext(previous);
    return UiContextPtr(ctx);
}

}  // namespace corvane
