// The UI toolkit's context of the App: Dear ImGui with the UI's fonts,
// nothing written to disk, and a font atlas built at once so a UI pass can
// run without a window (the capture modes draw the UI offscreen). The UI
// pass sets the palette every pass.
#include <type_traits>

#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/render/ui_imgui.hpp"

namespace corvane {

static_assert(std::is_same_v<UiTextureId, ImTextureID>, "UiTextureId must be the UI toolkit's texture id");

void UiContextDeleter::operator()(ImGuiContext* ctx) const {
    if (ctx) ImGui::DestroyContext(ctx);
}

UiContextPtr create_ui_context(const std::filesystem::path& font_dir) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx);

    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The window's and the offscreen captures' UI frames both go to the
    // renderer through ui_primitives_from: lists of any length.
    declare_ui_renderer(io);
    load_ui_fonts(*io.Fonts, font_dir);
    io.FontDefault = ui_font(UiFace::Sans, kUiBodyPt);
    // The renderer's texture set is made from the RGBA form, under the
    // atlas's own address as its id (ui_frame_of), which every pass's draw
    // commands carry from the first.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.Fonts->SetTexID(static_cast<UiTextureId>(io.Fonts));

    if (previous) ImGui::SetCurrentContext(previous);
    return UiContextPtr(ctx);
}

}  // namespace corvane
