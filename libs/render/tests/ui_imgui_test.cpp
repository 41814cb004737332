// The bridge from the UI toolkit's draw data to the renderer's records,
// without a GPU: lists past the 16-bit index range.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <set>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/render/ui_imgui.hpp"

namespace corvane {
namespace {

// A toolkit context for the test's life, declared as the renderer's.
class DeclaredContext {
public:
    DeclaredContext() : previous_(ImGui::GetCurrentContext()), ctx_(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280.0f, 800.0f);
        io.DeltaTime = 1.0f / 60.0f;
        declare_ui_renderer(io);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~DeclaredContext() {
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
    }
    DeclaredContext(const DeclaredContext&) = delete;
    DeclaredContext& operator=(const DeclaredContext&) = delete;

private:
    ImGuiContext* previous_;
    ImGuiContext* ctx_;
};

// The rectangles' colours are opaque and count from 1 (black is the
// window's shadow's); anything else is the window's own: 0.
std::uint32_t rect_number(const UiVertex& v) {
    const auto byte = [](float c) { return static_cast<std::uint32_t>(std::lround(c * 255.0f)); };
    if (byte(v.color[3]) != 255) return 0;
    return byte(v.color[0]) | byte(v.color[1]) << 8 | byte(v.color[2]) << 16;
}

// One window draws 40,000 small rectangles, 160,000 vertices: the toolkit
// splits its list into commands with vertex offsets, and every triangle the
// renderer gets joins three corners of one rectangle, whichever command it
// is in.
TEST(LongLists, AListPastSixtyFiveThousandVerticesKeepsEveryTriangleWhole) {
    const DeclaredContext context;
    constexpr std::uint32_t kRects = 40000;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(1280.0f, 800.0f));
    ImGui::Begin("many");
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // four corners a rectangle
    for (std::uint32_t i = 0; i < kRects; ++i) {
        const ImVec2 at(static_cast<float>(i % 400) * 3.0f, static_cast<float>(i / 400) * 3.0f);
        const std::uint32_t n = i + 1;
        dl.AddRectFilled(at, ImVec2(at.x + 2.0f, at.y + 2.0f), IM_COL32(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, 255));
    }
    ImGui::End();
    ImGui::Render();  // the toolkit would stop here without the declaration

    const UiPrimitives prims = ui_primitives_from(ImGui::GetDrawData());
    const UiDrawList* many = nullptr;
    for (const UiDrawList& list : prims.lists)
        if (list.vertices.size() > 65536) many = &list;
    ASSERT_NE(many, nullptr);
    EXPECT_GE(many->vertices.size(), 4u * kRects);
    EXPECT_GE(many->commands.size(), 3u);  // 160,000 vertices need three 16-bit ranges

    std::set<std::uint32_t> drawn;
    for (const UiDrawCommand& cmd : many->commands) {
        ASSERT_EQ(cmd.index_count % 3, 0u);
        for (std::uint32_t t = cmd.first_index; t < cmd.first_index + cmd.index_count; t += 3) {
            const std::uint32_t a = many->indices[t], b = many->indices[t + 1], c = many->indices[t + 2];
            ASSERT_LT(std::max({a, b, c}), many->vertices.size());
            // The window's own frame and title have colours of their own.
            const std::uint32_t n = rect_number(many->vertices[a]);
            if (n == 0 || n > kRects) continue;
            EXPECT_EQ(rect_number(many->vertices[b]), n);
            EXPECT_EQ(rect_number(many->vertices[c]), n);
            // The corners lie within the rectangle's 2 × 2 square.
            const float x = static_cast<float>((n - 1) % 400) * 3.0f, y = static_cast<float>((n - 1) / 400) * 3.0f;
            for (const std::uint32_t k : {a, b, c}) {
                EXPECT_GE(many->vertices[k].position[0], x);
                EXPECT_LE(many->vertices[k].position[0], x + 2.0f);
                EXPECT_GE(many->vertices[k].position[1], y);
                EXPECT_LE(many->vertices[k].position[1], y + 2.0f);
            }
            drawn.insert(n);
        }
    }
    EXPECT_EQ(drawn.size(), kRects);
}

}  // namespace
}  // namespace corvane
