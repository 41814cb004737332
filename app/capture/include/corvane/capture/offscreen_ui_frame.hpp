#pragma once
// The offscreen UI frame: the App's UI pass run without a window, for the
// captures that draw the user interface over their scenes.
//
// The UI is laid out on a screen of 1600 × 900 points whatever the frame
// size, with a time step of 1/60 s and no input (no pointer, keys or other
// events; focused). What it shows follows from the App's state alone: write
// the window flags and values before the call. Nothing is written to disk
// (the App's UI context has no ini file).
#include <vector>

#include "corvane/app/ui_requests.hpp"
#include "corvane/render/ui_renderer.hpp"

namespace corvane {

struct App;
struct Renderer;

// The screen of every offscreen UI pass, in points, and its time step.
inline constexpr float kOffscreenUiWidthPt = 1600.0f;
inline constexpr float kOffscreenUiHeightPt = 900.0f;
inline constexpr float kOffscreenUiStepS = 1.0f / 60.0f;

// One UI pass of the App (`app.ui_pass`, none: an empty frame) on the
// offscreen screen, on the App's UI context (made when it has none): the
// tessellated shapes in points, and the texture sets they need that `ui`
// lacks (ui_frame_of: the font atlas, the images registered with
// register_ui_texture such as aircraft icons and the QuickFlight tile). The
// pass's requests are handed back, not applied.
struct OffscreenUiPass {
    UiPrimitives primitives;
    std::vector<UiTextureSet> texture_sets;
    UiRequests requests;
};
OffscreenUiPass offscreen_ui_pass(App& app, const UiRenderer& ui);

// The UI of one offscreen frame, from two passes. The first pass's shapes
// are dropped and its texture sets go to `renderer.ui_renderer` at once (the
// font atlas on the first call, the images the pass registered), so the
// second pass meets its textures on the GPU; the second pass's shapes
// and texture sets are returned. Both passes' requests are dropped: a
// capture never moves, switches aircraft or quits. The shapes are scaled to
// the renderer's frame, width / 1600 pixels per point (1.0 for the
// captures' 1600 × 900), so the frame is drawn at 1.0 pixel per point. Draw
// it in one render call before the next frame is made.
OffscreenUiFrame render_ui_offscreen(App& app, Renderer& renderer);

// Multiplies every vertex position and clip rectangle by `pixels_per_point`.
void scale_ui_primitives(UiPrimitives& primitives, float pixels_per_point);

}  // namespace corvane
