/*
 * Draws a frame of UI triangles with OpenGL, clipping each command to its own rectangle. Textures
 * are kept by id and have to be stored before a draw that uses them. update_buffers joins all
 * lists into one vertex and one index buffer and records where each list's indices lie; draw then
 * takes the commands from the primitives and the offsets from those records. Both calls therefore
 * need the same primitives, with update_buffers first. Bad input is skipped or logged, and the
 * rest of the frame still draws.
 */
#include "corvane/render/ui_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include <epoxy/gl.h>
#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/material.hpp"

namespace corvane {

namespace {

gl::VertexLayout ui_vertex_layout() {
    return {sizeof(UiVertex),
            {{0, 2, offsetof(UiVertex, position)}, {1, 2, offsetof(UiVertex, uv)}, {2, 4, offsetof(UiVertex, color)}}};
}

// The toolkit's blending: colour by source alpha, alpha accumulated; no
// depth, no culling.
gl::PipelineState ui_state() {
    gl::PipelineState st;
    st.color.blend = gl::BlendState::alpha_blending();
    return st;
}

// GL pairs a sampler with a texture by unit, so draw binds both to this one.
constexpr std::uint32_t kUiTextureUnit = kDiffuseUnit;
constexpr GLint kUiTransformLocation = 0;

// The sides are bounded before they are multiplied, and the data must hold exactly four bytes per
// pixel: a 16x16 image needs 1024.
bool rgba_matches(const UiTextureSet& set) {
    if (set.width == 0 || set.height == 0 || set.width > kMaxImageSide || set.height > kMaxImageSide) return false;
    return set.rgba.size() == std::size_t{4} * set.width * set.height;
}

// A clip rectangle in points as a scissor box in pixels (origin lower left);
// none when nothing of it is on the screen.
struct Scissor {
    GLint x, y;
    GLsizei w, h;
};
std::optional<Scissor> scissor_of(const std::array<float, 4>& clip, const ScreenDescriptor& screen) {
    const float ppp = screen.pixels_per_point;
    const float w = static_cast<float>(screen.size_px[0]);
    const float h = static_cast<float>(screen.size_px[1]);
    const float x0 = std::clamp(clip[0] * ppp, 0.0f, w);
    const float y0 = std::clamp(clip[1] * ppp, 0.0f, h);
    const float x1 = std::clamp(clip[2] * ppp, 0.0f, w);
    const float y1 = std::clamp(clip[3] * ppp, 0.0f, h);
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;  // NaN too
    const auto px = [](float v) { return saturating_cast<GLint>(std::floor(v)); };
    // Left and bottom round down, right and top round up, so pixels that the rectangle covers only
    // in part are still drawn.
    const auto px_up = [](float v) { return saturating_cast<GLint>(std::ceil(v)); };
    const GLint left = px(x0), right = px_up(x1);
    // Clip rectangles count y downwards and glScissor counts it upwards, so the edges swap. On an
    // 800x600 pixel screen at 2 pixels per point, clip {10, 20, 110, 70} spans y 40 to 140, which
    // gives bottom 460, top 560 and the box 20, 460, 200, 100.
    const GLint bottom = saturating_cast<GLint>(std::floor(h - y1)), top = saturating_cast<GLint>(std::ceil(h - y0));
    return Scissor{left, bottom, right - left, top - bottom};
}

}  // namespace

// No pipeline is built here, and draw checks for that with pipeline_.empty() before it touches any
// GL state.
UiRenderer UiRenderer::create(gl::TextureFormat surface_format) {
    UiRenderer r;
    r.output_format_ = gl::linear_twin(surface_format);
    return r;
}

UiRenderer UiRenderer::create(gl::TextureFormat surface_format, gl::Program program) {
    UiRenderer r = create(surface_format);
    r.pipeline_ = gl::Pipeline::create(std::move(program), ui_vertex_layout(), ui_state(), "ui_pipeline");
    gl::SamplerDesc d;
    d.mag_filter = gl::FilterMode::Linear;
    d.min_filter = gl::FilterMode::Linear;
    d.label = "ui_sampler";
    r.sampler_ = gl::Sampler::create(d);
    return r;
}

void UiRenderer::set_texture(const UiTextureSet& set) {
    auto& log = logger_for("zph_render");
    if (!rgba_matches(set)) {
        log.warn("UI texture {}: {} bytes for {}x{} pixels; ignored", set.id, set.rgba.size(), set.width, set.height);
        return;
    }
    // Without a region the image replaces whatever the id held, at any size; with one, the id must
    // already have a texture that contains the whole region.
    if (!set.region) {
        textures_.insert_or_assign(set.id, gl::upload_texture_linear(set.width, set.height, set.rgba, "ui_texture"));
        return;
    }
    const auto it = textures_.find(set.id);
    const auto [x, y] = *set.region;
    // The sums are made in 64 bits so that a huge offset cannot wrap round to a small value and
    // pass the test.
    if (it == textures_.end() || std::uint64_t{x} + set.width > it->second.width() ||
        std::uint64_t{y} + set.height > it->second.height()) {
        log.warn("UI texture {}: region update at {},{} outside any texture; ignored", set.id, x, y);
        return;
    }
    // Unpack state is shared by the whole GL context. With a buffer still bound, the data pointer
    // would be read as an offset into it, and leftover row or skip settings would shift the image.
    // Alignment 4 suits RGBA rows, whose length is a multiple of four bytes.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTextureSubImage2D(it->second.id(), 0, static_cast<GLint>(x), static_cast<GLint>(y),
                        static_cast<GLsizei>(set.width), static_cast<GLsizei>(set.height), GL_RGBA, GL_UNSIGNED_BYTE,
                        set.rgba.data());
}

// An unknown id is ignored. Commands that still name a freed id are skipped by draw.
void UiRenderer::free_texture(UiTextureId id) { textures_.erase(id); }

void UiRenderer::update_buffers(const UiPrimitives& primitives) {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    list_ranges_.clear();
    for (const UiDrawList& list : primitives.lists) {
        // A list whose indices leave its own vertices is not drawn at all.
        const bool valid = std::all_of(list.indices.begin(), list.indices.end(),
                                       [&](std::uint32_t i) { return i < list.vertices.size(); });
        const std::size_t vertex_base = vertices.size();
        // The start is taken before this list's indices are appended. A refused list still gets an
        // entry, with count 0, so that list_ranges_[l] keeps matching primitives.lists[l].
        ListRange range{static_cast<std::uint32_t>(indices.size()), valid ? list.indices.size() : 0};
        if (valid && vertex_base + list.vertices.size() <= std::numeric_limits<std::uint32_t>::max()) {
            vertices.insert(vertices.end(), list.vertices.begin(), list.vertices.end());
            // Indices are rebased to the joined vertex buffer: after a list of 4 vertices, index 2
            // of the next list becomes 6. The limit tested above keeps the sum within 32 bits.
            for (const std::uint32_t i : list.indices) indices.push_back(static_cast<std::uint32_t>(vertex_base) + i);
        } else {
            range.index_count = 0;
        }
        list_ranges_.push_back(range);
    }
    // With nothing to draw, the previous frame's buffers are dropped, and draw returns on the
    // empty index buffer.
    if (indices.empty()) {
        vertex_buffer_ = {};
        index_buffer_ = {};
        return;
    }
    vertex_buffer_ = gl::Buffer::create_with(std::as_bytes(std::span(vertices)), "ui_vb");
    index_buffer_ = gl::Buffer::create_with(std::as_bytes(std::span(indices)), "ui_ib");
}

void UiRenderer::draw(const UiPrimitives& primitives, const ScreenDescriptor& screen) const {
    if (pipeline_.empty() || index_buffer_.empty() || primitives.lists.size() != list_ranges_.size()) return;
    const float ppp = screen.pixels_per_point;
    // The negated comparison also rejects NaN, which would pass a plain ppp <= 0 test.
    if (!(ppp > 0.0f) || !std::isfinite(ppp)) return;
    const float w_pt = static_cast<float>(screen.size_px[0]) / ppp;
    const float h_pt = static_cast<float>(screen.size_px[1]) / ppp;
    if (!(w_pt > 0.0f) || !(h_pt > 0.0f) || !std::isfinite(w_pt) || !std::isfinite(h_pt)) return;

    pipeline_.bind();
    // Scale and offset from points to clip space, with y flipped: on a 400x300 point screen, (0,
    // 0) maps to (-1, 1) and (400, 300) to (1, -1).
    glProgramUniform4f(pipeline_.program().id(), kUiTransformLocation, 2.0f / w_pt, -2.0f / h_pt, -1.0f, 1.0f);
    sampler_.bind(kUiTextureUnit);
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t l = 0; l < primitives.lists.size(); ++l) {
        const ListRange& range = list_ranges_[l];
        for (const UiDrawCommand& cmd : primitives.lists[l].commands) {
            // A command's range is relative to its own list and must stay inside it, or it would
            // draw another list's triangles. Lists refused by update_buffers have count 0, so all
            // their commands end here.
            if (std::uint64_t{cmd.first_index} + cmd.index_count > range.index_count || cmd.index_count == 0) continue;
            const auto texture = textures_.find(cmd.texture);
            if (texture == textures_.end()) continue;
            const auto box = scissor_of(cmd.clip_rect, screen);
            if (!box) continue;
            glScissor(box->x, box->y, box->w, box->h);
            texture->second.bind(kUiTextureUnit);
            // The list's start plus the command's: a list starting at 600 and a command at 12 read
            // from index 612.
            pipeline_.draw_indexed(vertex_buffer_, index_buffer_, range.first_index + cmd.first_index,
                                   cmd.index_count);
        }
    }
    // The scissor test is context state too; left on, it would clip later drawing and clears to
    // the last box.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace corvane
