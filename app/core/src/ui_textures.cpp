#include "corvane/app/ui_textures.hpp"

#include <imgui.h>

#include "corvane/render/ui_imgui.hpp"

namespace corvane {

UiTextureId register_ui_texture(App& app, RgbaImage image) {
    UiTextureStore& store = app.ui_textures;
    // Odd numbers: never the address of the font atlas, the other id in use.
    const std::uintptr_t serial = 2 * ++store.issued + 1;
    auto* id = reinterpret_cast<UiTextureId>(serial);
    const bool whole = image.width > 0 && image.height > 0 &&
                       image.pixels.size() == std::size_t{4} * image.width * image.height;
    if (whole) store.images[id] = UiTextureSet{id, std::nullopt, image.width, image.height, std::move(image.pixels)};
    return id;
}

UiFrame ui_frame_of(App& app, const UiRenderer& target) {
    UiFrame ui;
    if (!app.ui_ctx) return ui;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(app.ui_ctx.get());
    const ImDrawData* draw_data = ImGui::GetDrawData();
    ui.primitives = ui_primitives_from(draw_data);
    ui.screen = ui_screen_from(draw_data);
    // The atlas under its own address as its id (create_ui_context), once
    // per renderer.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const UiTextureId atlas_id = &atlas;
    if (!target.has_texture(atlas_id)) ui.textures.set.push_back(font_atlas_texture_set(atlas, atlas_id));
    for (const auto& [id, image] : app.ui_textures.images)
        if (!target.has_texture(id)) ui.textures.set.push_back(image);
    ImGui::SetCurrentContext(previous);
    return ui;
}

}  // namespace corvane
