// The offscreen UI frame: two passes of the App's UI on a synthetic screen,
// the first to put its textures on the GPU, the second to be drawn.
#include "corvane/capture/offscreen_ui_frame.hpp"

#include <cstdint>
#include <utility>

#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/ui_textures.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

// The App's UI context made current for one scope; the one current before
// comes back at its end.
class CurrentUiContext {
public:
    explicit CurrentUiContext(ImGuiContext* ctx) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(ctx);
    }
    ~CurrentUiContext() { ImGui::SetCurrentContext(previous_); }
    CurrentUiContext(const CurrentUiContext&) = delete;
    CurrentUiContext& operator=(const CurrentUiContext&) = delete;

private:
    ImGuiContext* previous_;
};

}  // namespace

OffscreenUiPass offscreen_ui_pass(App& app, const UiRenderer& ui) {
    if (!app.ui_ctx) app.ui_ctx = create_ui_context();
    const CurrentUiContext current(app.ui_ctx.get());

    // No input: the pointer stays where the toolkit keeps it when none is
    // given (nowhere), no key or button is down.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kOffscreenUiWidthPt, kOffscreenUiHeightPt);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = kOffscreenUiStepS;

    OffscreenUiPass pass;
    ImGui::NewFrame();
    pass.requests = app.ui_pass ? app.ui_pass(app) : UiRequests{};
    ImGui::Render();
    UiFrame drawn = ui_frame_of(app, ui);
    pass.primitives = std::move(drawn.primitives);
    pass.texture_sets = std::move(drawn.textures.set);
    return pass;
}

void scale_ui_primitives(UiPrimitives& primitives, float pixels_per_point) {
    for (UiDrawList& list : primitives.lists) {
        for (UiVertex& v : list.vertices) {
            v.position[0] *= pixels_per_point;
            v.position[1] *= pixels_per_point;
        }
        for (UiDrawCommand& cmd : list.commands)
            for (float& edge : cmd.clip_rect) edge *= pixels_per_point;
    }
}

OffscreenUiFrame render_ui_offscreen(App& app, Renderer& renderer) {
    for (const UiTextureSet& set : offscreen_ui_pass(app, renderer.ui_renderer).texture_sets)
        renderer.ui_renderer.set_texture(set);
    OffscreenUiPass second = offscreen_ui_pass(app, renderer.ui_renderer);

    const std::uint32_t width = renderer.surface_config.width;
    const std::uint32_t height = renderer.surface_config.height;
    scale_ui_primitives(second.primitives, static_cast<float>(width) / kOffscreenUiWidthPt);
    OffscreenUiFrame frame;
    frame.primitives = std::move(second.primitives);
    frame.textures.set = std::move(second.texture_sets);
    frame.screen = ScreenDescriptor{{width, height}, 1.0f};
    return frame;
}

}  // namespace corvane
