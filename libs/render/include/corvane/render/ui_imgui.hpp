#pragma once
// The bridge from Dear ImGui's output to the renderer's UI records. Only
// its source includes the toolkit's header.
#include "corvane/render/ui_renderer.hpp"

struct ImDrawData;
struct ImFontAtlas;
struct ImGuiIO;

namespace corvane {

// Declares to the toolkit, on the `io` of a context that this renderer
// draws, what the renderer can draw: each command's vertex offset is
// honoured (ui_primitives_from folds it into 32-bit indices), so the
// toolkit splits a draw list of more than 65,536 vertices into commands
// instead of stopping the program. Call once the context is made, before
// its first frame.
void declare_ui_renderer(ImGuiIO& io);

// An owned copy of `draw_data`'s command lists: positions and clip
// rectangles relative to its display position, colours widened to floats,
// indices widened to 32 bits (each command's vertex offset folded in). A
// null or invalid draw data gives no lists. User callbacks are skipped.
UiPrimitives ui_primitives_from(const ImDrawData* draw_data);

// The screen of `draw_data`: display size × framebuffer scale in pixels,
// the scale as pixels per point (1 × 1 at 1.0 for null).
ScreenDescriptor ui_screen_from(const ImDrawData* draw_data);

// The font atlas as one whole-texture set under `id`, which becomes the
// atlas's texture id (built first when it is not yet).
UiTextureSet font_atlas_texture_set(ImFontAtlas& atlas, UiTextureId id);

}  // namespace corvane
