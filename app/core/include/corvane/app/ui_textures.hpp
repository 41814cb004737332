#pragma once
// Images the UI shows (the QuickFlight tile, aircraft icons) and the UI's
// output for a renderer: what a UI pass drew, with the textures the
// renderer's UI renderer still lacks. The window's frame draws it through
// present_frame; the capture modes call ui_frame_of with their own renderer.
#include "corvane/app/app.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/ui_renderer.hpp"

namespace corvane {

// Registers `image` (RGBA, rows top to bottom, alpha not premultiplied) as a
// UI texture and returns its id for ImGui::Image and painters. The pixels
// stay in the App (UiTextureStore) and reach a renderer through the next
// ui_frame_of for it; sampled bilinearly with clamped edges. An image whose
// pixels don't match its size gets an id that draws nothing. Never fails.
UiTextureId register_ui_texture(App& app, RgbaImage image);

// The UI of the App's last finished pass (ImGui::Render on `app.ui_ctx`) as
// the renderer takes it: the tessellated draw lists at the pass's scale and
// a texture set for the font atlas and for every registered image that
// `target` does not hold yet. Empty without a UI context or a finished pass.
UiFrame ui_frame_of(App& app, const UiRenderer& target);

}  // namespace corvane
