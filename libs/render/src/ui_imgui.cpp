// The only source of the renderer that includes Dear ImGui.
#include "corvane/render/ui_imgui.hpp"

#include <type_traits>

#include <imgui.h>

#include "corvane/formats/numeric.hpp"

namespace corvane {

// Texture ids cross between ImGui's types and the renderer's without a cast, in ui_primitives_from
// and font_atlas_texture_set, so a build configured with another ImTextureID has to stop here.
static_assert(std::is_same_v<UiTextureId, ImTextureID>, "UiTextureId must be the UI toolkit's texture id");

namespace {

constexpr float kByteToUnit = 1.0f / 255.0f;

std::array<float, 4> unpack_color(ImU32 c) {
    return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFFu) * kByteToUnit,
            static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFFu) * kByteToUnit,
            static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFFu) * kByteToUnit,
            static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFFu) * kByteToUnit};
}

}  // namespace

// The flag lets ImGui emit commands with a non-zero VtxOffset, so one list can exceed 65,536
// vertices even with 16-bit indices. It may be set only because ui_primitives_from adds that
// offset to each index.
void declare_ui_renderer(ImGuiIO& io) { io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset; }

UiPrimitives ui_primitives_from(const ImDrawData* draw_data) {
    UiPrimitives out;
    if (!draw_data || !draw_data->Valid || draw_data->CmdListsCount <= 0 || !draw_data->CmdLists) return out;
    // ImGui positions start at DisplayPos, which need not be zero. Subtracting it from vertices
    // and clip rectangles puts both relative to the screen's corner: with origin (100, 50), a
    // vertex at (130, 70) becomes (30, 20).
    const ImVec2 origin = draw_data->DisplayPos;
    out.lists.reserve(static_cast<std::size_t>(draw_data->CmdListsCount));
    for (int n = 0; n < draw_data->CmdListsCount; ++n) {
        const ImDrawList* src = draw_data->CmdLists[n];
        if (!src) continue;
        UiDrawList& list = out.lists.emplace_back();
        list.vertices.reserve(static_cast<std::size_t>(src->VtxBuffer.Size));
        for (const ImDrawVert& v : src->VtxBuffer) {
            list.vertices.push_back({{v.pos.x - origin.x, v.pos.y - origin.y}, {v.uv.x, v.uv.y}, unpack_color(v.col)});
        }
        for (const ImDrawCmd& cmd : src->CmdBuffer) {
            // User callbacks are skipped, not run, so widgets that rely on them draw nothing here.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // Each command's indices, with its vertex offset folded in.
            const auto first = static_cast<std::uint32_t>(list.indices.size());
            for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
                const unsigned int at = cmd.IdxOffset + i;
                if (at >= static_cast<unsigned int>(src->IdxBuffer.Size)) break;
                // The index is widened to 32 bits before the offset goes on: index 5 with
                // VtxOffset 70000 gives 70005, which 16 bits could not hold.
                list.indices.push_back(static_cast<std::uint32_t>(src->IdxBuffer[static_cast<int>(at)]) + cmd.VtxOffset);
            }
            // Counted from what was pushed, not from ElemCount, because the loop stops early at
            // the end of the index buffer.
            const auto count = static_cast<std::uint32_t>(list.indices.size()) - first;
            list.commands.push_back({{cmd.ClipRect.x - origin.x, cmd.ClipRect.y - origin.y, cmd.ClipRect.z - origin.x,
                                      cmd.ClipRect.w - origin.y},
                                     cmd.TextureId,
                                     first,
                                     count});
        }
    }
    return out;
}

ScreenDescriptor ui_screen_from(const ImDrawData* draw_data) {
    ScreenDescriptor s{{1, 1}, 1.0f};
    if (!draw_data) return s;
    // A zero, negative or NaN scale becomes 1, since UiRenderer::draw divides by it. The x scale
    // serves both axes: 1280x720 points at scale 2 give 2560x1440 pixels.
    const float scale = draw_data->FramebufferScale.x > 0.0f ? draw_data->FramebufferScale.x : 1.0f;
    s.size_px = {saturating_cast<std::uint32_t>(draw_data->DisplaySize.x * scale),
                 saturating_cast<std::uint32_t>(draw_data->DisplaySize.y * scale)};
    s.pixels_per_point = scale;
    return s;
}

UiTextureSet font_atlas_texture_set(ImFontAtlas& atlas, UiTextureId id) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    // Draw commands that use the font carry this id, so the returned set must reach
    // UiRenderer::set_texture before they are drawn.
    atlas.SetTexID(id);
    UiTextureSet set;
    set.id = id;
    if (!pixels || width <= 0 || height <= 0) return set;
    set.width = static_cast<std::uint32_t>(width);
    set.height = static_cast<std::uint32_t>(height);
    set.rgba.assign(pixels, pixels + std::size_t{4} * set.width * set.height);
    return set;
}

}  // namespace corvane
