// The offscreen UI frame over a renderer on the software GPU: the two
// passes, the textures between them, the scale of a reduced frame, and
// nothing written to disk.
#include <algorithm>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/capture/offscreen_ui_frame.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Runs the app's UI for one offscreen frame and checks what comes back: the texture state after
// both passes, the scaled shapes, and an app left unmoved by the requests its UI makes. Each test
// starts from a fresh app without an ImGui context and a 320 × 180 renderer; rendering the frame
// creates the context, which later passes reuse. This comparison of two sets of draw lists is
// exact, floats included, and checks the sizes first so that the element loops stay in range.
bool same_lists(const UiPrimitives& a, const UiPrimitives& b) {
    if (a.lists.size() != b.lists.size()) return false;
    for (std::size_t l = 0; l < a.lists.size(); ++l) {
        const UiDrawList& x = a.lists[l];
        const UiDrawList& y = b.lists[l];
        if (x.indices != y.indices || x.vertices.size() != y.vertices.size() || x.commands.size() != y.commands.size())
            return false;
        for (std::size_t i = 0; i < x.vertices.size(); ++i)
            if (x.vertices[i].position != y.vertices[i].position || x.vertices[i].uv != y.vertices[i].uv ||
                x.vertices[i].color != y.vertices[i].color)
                return false;
        for (std::size_t i = 0; i < x.commands.size(); ++i)
            if (x.commands[i].clip_rect != y.commands[i].clip_rect || x.commands[i].texture != y.commands[i].texture ||
                x.commands[i].first_index != y.commands[i].first_index ||
                x.commands[i].index_count != y.commands[i].index_count)
                return false;
    }
    return true;
}

class OffscreenUiFrameGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(test::test_gpu_device(), nullptr);
        auto device = test::adopt_test_device();
        ASSERT_TRUE(device.has_value());
        auto r = Renderer::new_offscreen(std::move(*device), 320, 180);
        ASSERT_TRUE(r.has_value()) << r.error().text;
        renderer.emplace(std::move(*r));
        // The app's normal UI pass; the test of the requests replaces it with its own.
        app.ui_pass = ui_pass;
        app.status_text = "Offscreen status line";
    }
    // The renderer drops its adopted device; the shared one is made current again.
    void TearDown() override {
        renderer.reset();
        test::test_gpu_device();
    }

    App app;
    std::optional<Renderer> renderer;
};

TEST_F(OffscreenUiFrameGl, TheAtlasReachesTheGpuBetweenThePasses) {
    // Establishes that the context found after the call was made by the call.
    ASSERT_FALSE(app.ui_ctx);
    const OffscreenUiFrame frame = render_ui_offscreen(app, *renderer);
    ASSERT_TRUE(app.ui_ctx);  // made for the frame
    ImGui::SetCurrentContext(app.ui_ctx.get());
    // The font atlas's address serves as its texture id, so it can be looked up in the renderer
    // and compared with the id in each draw command.
    const UiTextureId atlas = ImGui::GetIO().Fonts;
    // With a null file name ImGui neither loads nor saves its window settings.
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_FALSE(fs::exists("imgui.ini"));

    // The first pass's atlas is on the GPU; the second pass has nothing to
    // upload and draws with it.
    EXPECT_TRUE(renderer->ui_renderer.has_texture(atlas));
    EXPECT_TRUE(frame.textures.set.empty());
    EXPECT_TRUE(frame.textures.free.empty());
    ASSERT_FALSE(frame.primitives.lists.empty());
    for (const UiDrawList& list : frame.primitives.lists)
        for (const UiDrawCommand& cmd : list.commands) EXPECT_EQ(cmd.texture, atlas);
    EXPECT_EQ(frame.screen.size_px, (std::array<std::uint32_t, 2>{320, 180}));
    EXPECT_EQ(frame.screen.pixels_per_point, 1.0f);
    // The app owns this context, so it is not left current when the app is destroyed.
    ImGui::SetCurrentContext(nullptr);
}

TEST_F(OffscreenUiFrameGl, AThirdPassEqualsTheSecondAtTheFramesScale) {
    const OffscreenUiFrame frame = render_ui_offscreen(app, *renderer);
    // Uses the same app and so the same context as the frame before it. The atlas was uploaded
    // then, which is why this pass has no texture to set.
    OffscreenUiPass third = offscreen_ui_pass(app, renderer->ui_renderer);
    EXPECT_TRUE(third.texture_sets.empty());

    // Laid out on 1600 × 900 points, drawn on 320 × 180 pixels: a fifth.
    float widest_pt = 0.0f;
    for (const UiDrawList& list : third.primitives.lists)
        for (const UiVertex& v : list.vertices) widest_pt = std::max(widest_pt, v.position[0]);
    // The pass returns positions in points, while the frame's are already in pixels. Applying the
    // same factor must reproduce the frame's lists exactly: x = 1600 becomes 320.
    scale_ui_primitives(third.primitives, 320.0f / 1600.0f);
    EXPECT_TRUE(same_lists(third.primitives, frame.primitives));
    float widest_px = 0.0f;
    for (const UiDrawList& list : frame.primitives.lists)
        for (const UiVertex& v : list.vertices) widest_px = std::max(widest_px, v.position[0]);
    EXPECT_GT(widest_pt, 0.0f);
    EXPECT_FLOAT_EQ(widest_px, widest_pt * 0.2f);
}

TEST_F(OffscreenUiFrameGl, TheRequestsOfThePassesHaveNoEffect) {
    // Counts the calls, so that the test also proves the frame takes exactly two passes.
    int passes = 0;
    app.ui_pass = [&](App&) {
        ++passes;
        ImGui::Begin("Requests");
        ImGui::TextUnformatted("move, switch and quit");
        ImGui::End();
        // Asks for another airport, another aircraft and a quit all at once.
        return UiRequests{std::string("KBFI"), fs::path("Aircraft/Other/other.acf"), true};
    };
    // Copies are taken before the frame, since comparing with the app's own fields afterwards
    // would prove nothing.
    const std::string airport = app.airport_icao;
    const fs::path aircraft = app.aircraft_path;
    const OffscreenUiFrame frame = render_ui_offscreen(app, *renderer);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(app.airport_icao, airport);
    EXPECT_EQ(app.aircraft_path, aircraft);
    // Even a quit request leaves the frame its shapes.
    EXPECT_FALSE(frame.primitives.lists.empty());
}

}  // namespace
}  // namespace corvane
