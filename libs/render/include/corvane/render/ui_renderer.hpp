#pragma once
// The UI on the GPU: our renderer of the UI toolkit's (Dear ImGui's)
// tessellated output, with a small texture registry standing in for the
// toolkit's texture create/update/free lists.
//
// [SECTION] UI frame records (plain data, no GL and no toolkit header)
// [SECTION] UiRenderer
//
// A frame's UI reaches the renderer as a `UiFrame`: an owned copy of the
// draw lists (`UiPrimitives`), the texture changes (`UiTexturesDelta`) and
// the screen (`ScreenDescriptor`). The renderer applies the texture sets
// before recording, draws the lists over the resolved scene into the frame's
// linear view (so the UI's colours are written as given, not encoded again)
// and frees the listed ids after the submit. ui_imgui.hpp turns the
// toolkit's draw data and font atlas into these records.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/gl_pipeline.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] UI frame records
// ---------------------------------------------------------------------------

// The UI toolkit's texture id (ImTextureID).
using UiTextureId = void*;

// One UI vertex, the toolkit's widened to floats: position in points, uv,
// colour 0..1 (the toolkit's bytes / 255, not premultiplied).
struct UiVertex {
    std::array<float, 2> position{};
    std::array<float, 2> uv{};
    std::array<float, 4> color{};
};

// One draw command: `index_count` indices from `first_index` of its list,
// with `texture`, clipped to `clip_rect` (min x, min y, max x, max y, points
// from the top-left corner).
struct UiDrawCommand {
    std::array<float, 4> clip_rect{};
    UiTextureId texture = nullptr;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

// One clipped mesh of the UI; indices refer to this list's vertices.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
};

// The tessellated UI of one frame, back to front.
struct UiPrimitives {
    std::vector<UiDrawList> lists;
};

// One texture to set: a whole new image when `region` is empty (the id's
// texture is made anew), else the `width` × `height` block at
// (region x, region y) of the id's existing texture. `rgba` holds 4 ×
// width × height bytes, rows top to bottom.
struct UiTextureSet {
    UiTextureId id = nullptr;
    std::optional<std::array<std::uint32_t, 2>> region;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

struct UiTexturesDelta {
    std::vector<UiTextureSet> set;  // applied before the frame is recorded
    std::vector<UiTextureId> free;  // released after the frame is submitted
};

// The output in physical pixels and how many pixels a UI point covers.
struct ScreenDescriptor {
    std::array<std::uint32_t, 2> size_px{};
    float pixels_per_point = 1.0f;
};

struct UiFrame {
    UiPrimitives primitives;
    UiTexturesDelta textures;
    ScreenDescriptor screen;
};

// The UI of one offscreen pass, as the capture modes hand it to the renderer.
using OffscreenUiFrame = UiFrame;

// ---------------------------------------------------------------------------
// [SECTION] UiRenderer
// ---------------------------------------------------------------------------

// Draws UI primitives with one pipeline (textured, alpha-blended, scissored,
// no depth) into a target of the surface format's linear twin. Textures are
// linear RGBA8, sampled bilinearly with clamped edges. Main thread only,
// with the renderer's device current; move-only.
class UiRenderer {
public:
    UiRenderer() = default;
    // The output format alone (no GPU objects): draws nothing.
    static UiRenderer create(gl::TextureFormat surface_format);
    // With the UI program (vs_ui/fs_ui linked) on the current device.
    static UiRenderer create(gl::TextureFormat surface_format, gl::Program program);

    gl::TextureFormat output_format() const { return output_format_; }

    // Applies one texture set. A set whose pixels do not match its size, a
    // region update of an unknown id or one reaching outside its texture
    // changes nothing (logged on "zph_render").
    void set_texture(const UiTextureSet& set);
    // Releases the id's texture; an unknown id is ignored.
    void free_texture(UiTextureId id);
    bool has_texture(UiTextureId id) const { return textures_.contains(id); }
    std::size_t texture_count() const { return textures_.size(); }

    // Uploads the vertices and indices of every list into one vertex and one
    // index buffer (made anew; none when there is nothing to draw).
    void update_buffers(const UiPrimitives& primitives);
    // Draws the uploaded primitives into the bound target of `screen`'s
    // size. Commands with an unknown texture, an empty clip or a range
    // outside their list are skipped.
    void draw(const UiPrimitives& primitives, const ScreenDescriptor& screen) const;

    // The buffers of the last update (empty when it had nothing to draw).
    const gl::Buffer& vertex_buffer() const { return vertex_buffer_; }
    const gl::Buffer& index_buffer() const { return index_buffer_; }

private:
    gl::TextureFormat output_format_ = gl::TextureFormat::Rgba8Unorm;
    gl::Pipeline pipeline_;
    gl::Sampler sampler_;
    std::map<UiTextureId, gl::Texture> textures_;
    gl::Buffer vertex_buffer_, index_buffer_;
    // Per list of the last update: where its indices start in the index
    // buffer and how many it drew (0 for a list with a bad index).
    struct ListRange {
        std::uint32_t first_index = 0;
        std::size_t index_count = 0;
    };
    std::vector<ListRange> list_ranges_;
};

}  // namespace corvane
