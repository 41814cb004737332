/*
 * Turns pipeline descriptions into OpenGL state and draw calls. A Pipeline gathers a program, a
 * vertex array, fixed state and a vertex stride at creation; bind() puts the first three on the
 * context, and the draw calls rely on that, since they attach buffers to the vertex array but bind
 * nothing themselves. A RenderPass comes before them: its constructor selects the framebuffer,
 * sets the viewport and clears, and its destructor closes the debug group.
 */
#include "corvane/gpu/gl_pipeline.hpp"

#include <algorithm>
#include <limits>

#include "gl_internal.hpp"

namespace corvane::gl {

namespace detail {

GLenum gl_topology(Topology t) {
    switch (t) {
        case Topology::TriangleList: return GL_TRIANGLES;
        case Topology::TriangleStrip: return GL_TRIANGLE_STRIP;
        case Topology::LineList: return GL_LINES;
        case Topology::LineStrip: return GL_LINE_STRIP;
        case Topology::PointList: return GL_POINTS;
    }
    return GL_TRIANGLES;
}

GLenum gl_blend_factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::Src: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrc: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::Dst: return GL_DST_COLOR;
        case BlendFactor::OneMinusDst: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturated: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum gl_blend_op(BlendOperation op) {
    switch (op) {
        case BlendOperation::Add: return GL_FUNC_ADD;
        case BlendOperation::Subtract: return GL_FUNC_SUBTRACT;
        case BlendOperation::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOperation::Min: return GL_MIN;
        case BlendOperation::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

}  // namespace detail

namespace {

bool has_polygon_offset_clamp() {
    // Asked once, on the first call, and kept for the process; a context must be current at that
    // moment.
    static const bool has = epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp") ||
                            epoxy_has_gl_extension("GL_EXT_polygon_offset_clamp");
    return has;
}

void enable(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Keeps the extent between 1 and the largest GLsizei: 0 becomes 1, and 4,000,000,000 becomes
// 2,147,483,647 instead of turning negative in the cast, which glViewport would reject.
GLsizei viewport_extent(std::uint32_t n) {
    return static_cast<GLsizei>(std::min<std::uint32_t>(std::max<std::uint32_t>(n, 1),
                                                        std::numeric_limits<GLsizei>::max()));
}

}  // namespace

// Each switch is written in both directions, so nothing enabled by the previous pipeline leaks
// into this one. Parameters of a disabled feature, such as the blend factors, keep their old
// values, which have no effect while it is off.
void apply_pipeline_state(const PipelineState& state) {
    CORVANE_GL_EXPECT(detail::context_ready(), "gl::apply_pipeline_state(): no GPU device current");
    enable(GL_CULL_FACE, state.cull != CullMode::None);
    if (state.cull != CullMode::None) glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    glFrontFace(state.front_face == FrontFace::Ccw ? GL_CCW : GL_CW);

    if (state.depth) {
        const DepthState& d = *state.depth;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(detail::gl_compare(d.compare));
        glDepthMask(d.write ? GL_TRUE : GL_FALSE);
        // A clamp alone does not enable the offset, as zero slope and zero constant give nothing
        // to limit. GL has one switch for each polygon mode, hence three calls.
        const bool bias = d.bias_constant != 0.0f || d.bias_slope != 0.0f;
        enable(GL_POLYGON_OFFSET_FILL, bias);
        enable(GL_POLYGON_OFFSET_LINE, bias);
        enable(GL_POLYGON_OFFSET_POINT, bias);
        if (bias) {
            // GL takes the slope factor first and the constant units second. Where the clamp is
            // zero or the context lacks the clamped call, the plain offset is used.
            if (d.bias_clamp != 0.0f && has_polygon_offset_clamp())
                glPolygonOffsetClamp(d.bias_slope, d.bias_constant, d.bias_clamp);
            else
                glPolygonOffset(d.bias_slope, d.bias_constant);
        }
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
    }

    if (state.color.blend) {
        const BlendState& b = *state.color.blend;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(detail::gl_blend_factor(b.color.src_factor), detail::gl_blend_factor(b.color.dst_factor),
                            detail::gl_blend_factor(b.alpha.src_factor), detail::gl_blend_factor(b.alpha.dst_factor));
        glBlendEquationSeparate(detail::gl_blend_op(b.color.operation), detail::gl_blend_op(b.alpha.operation));
    } else {
        glDisable(GL_BLEND);
    }
    const std::uint8_t m = state.color.write_mask;
    glColorMask((m & kWriteRed) ? GL_TRUE : GL_FALSE, (m & kWriteGreen) ? GL_TRUE : GL_FALSE,
                (m & kWriteBlue) ? GL_TRUE : GL_FALSE, (m & kWriteAlpha) ? GL_TRUE : GL_FALSE);
    enable(GL_SAMPLE_ALPHA_TO_COVERAGE, state.alpha_to_coverage);
    CORVANE_GL_EXPECT(state.clip_distances <= kMaxClipDistances,
                      "gl::apply_pipeline_state(): more clip distances than kMaxClipDistances");
    // Runs over the full range to switch off planes of the previous pipeline: with clip_distances
    // 2, planes 0 and 1 are enabled and the others disabled.
    for (std::uint8_t i = 0; i < kMaxClipDistances; ++i) enable(GL_CLIP_DISTANCE0 + i, i < state.clip_distances);
    glDisable(GL_RASTERIZER_DISCARD);
}

// ---------------------------------------------------------------------------
// Pipeline
// ---------------------------------------------------------------------------

Pipeline Pipeline::create(Program program, const VertexLayout& layout, const PipelineState& state,
                          std::string_view label) {
    CORVANE_GL_EXPECT(!program.empty(), "gl::Pipeline::create(): empty program");
    Pipeline p;
    p.program_ = std::move(program);
    p.vertex_array_ = VertexArray::create(layout, label);
    p.state_ = state;
    // A stride of zero marks a pipeline without vertex data: draw() then expects no buffer, and
    // draw_indexed() does not accept the pipeline.
    p.stride_ = layout.stride;
    return p;
}

void Pipeline::bind() const {
    CORVANE_GL_EXPECT(!empty(), "gl::Pipeline::bind(): empty pipeline");
    program_.use();
    glBindVertexArray(vertex_array_.id());
    apply_pipeline_state(state_);
}

void Pipeline::draw(const Buffer* vertices, std::uint32_t first_vertex, std::uint32_t vertex_count) const {
    CORVANE_GL_EXPECT(!empty(), "gl::Pipeline::draw(): empty pipeline");
    if (vertices) {
        CORVANE_GL_EXPECT(stride_ > 0 && !vertices->empty(), "gl::Pipeline::draw(): vertex buffer without a layout");
        // Widened to 64 bits before adding, so a large first_vertex cannot wrap round. With
        // first_vertex 3, vertex_count 6 and stride 32 the buffer needs (3 + 6) * 32 = 288 bytes.
        CORVANE_GL_EXPECT((std::uint64_t{first_vertex} + vertex_count) * stride_ <= vertices->size(),
                          "gl::Pipeline::draw(): vertex range outside the buffer");
        glVertexArrayVertexBuffer(vertex_array_.id(), 0, vertices->id(), 0, static_cast<GLsizei>(stride_));
    } else {
        CORVANE_GL_EXPECT(stride_ == 0, "gl::Pipeline::draw(): the layout needs a vertex buffer");
    }
    if (vertex_count == 0) return;
    glDrawArrays(detail::gl_topology(state_.topology), static_cast<GLint>(first_vertex),
                 static_cast<GLsizei>(vertex_count));
}

void Pipeline::draw_indexed(const Buffer& vertices, const Buffer& indices, std::uint32_t first_index,
                            std::uint32_t index_count) const {
    CORVANE_GL_EXPECT(!empty() && stride_ > 0, "gl::Pipeline::draw_indexed(): no pipeline or no vertex layout");
    CORVANE_GL_EXPECT(!vertices.empty() && !indices.empty(), "gl::Pipeline::draw_indexed(): empty buffer");
    CORVANE_GL_EXPECT((std::uint64_t{first_index} + index_count) * 4u <= indices.size(),
                      "gl::Pipeline::draw_indexed(): index range outside the buffer");
    glVertexArrayVertexBuffer(vertex_array_.id(), 0, vertices.id(), 0, static_cast<GLsizei>(stride_));
    // The index buffer is part of the vertex array's state, so attaching it here is enough once
    // bind() has made that vertex array current.
    glVertexArrayElementBuffer(vertex_array_.id(), indices.id());
    if (index_count == 0) return;
    // With an element buffer attached the pointer argument is a byte offset: indices are 32-bit,
    // so first_index 6 gives 24.
    glDrawElements(detail::gl_topology(state_.topology), static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first_index) * 4u));
}

// ---------------------------------------------------------------------------
// RenderPass
// ---------------------------------------------------------------------------

RenderPass::RenderPass(const RenderPassDesc& desc) {
    CORVANE_GL_EXPECT(detail::context_ready(), "gl::RenderPass: no GPU device current");
    // An empty Framebuffer stands for the window; the local gives the reference below something to
    // refer to when no target is named.
    const Framebuffer window;
    const Framebuffer& target = desc.target ? *desc.target : window;
    if (!desc.label.empty()) {
        glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0,
                         static_cast<GLsizei>(std::min<std::size_t>(desc.label.size(), 255)), desc.label.data());
        grouped_ = true;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.id());
    glViewport(0, 0, viewport_extent(desc.width), viewport_extent(desc.height));
    glDisable(GL_SCISSOR_TEST);
    if (desc.clear_color) {
        if (target.empty()) {
            target.clear_color(0, *desc.clear_color);
        } else {
            // Bit i of the mask stands for attachment i: a mask of 5 clears attachments 0 and 2.
            for (std::uint32_t i = 0; i < Framebuffer::kMaxColorAttachments; ++i)
                if ((target.color_attachments() >> i) & 1u) target.clear_color(i, *desc.clear_color);
        }
    }
    // An offscreen target without a depth attachment skips the depth clear; for the window the
    // request is passed on as it is.
    if (desc.clear_depth && (target.empty() || target.has_depth())) target.clear_depth(*desc.clear_depth);
}

// Pops only what the constructor pushed, and makes no GL call once the context is no longer ready.
// Debug groups form a stack, so labelled passes must end in the reverse order of their start.
RenderPass::~RenderPass() {
    if (grouped_ && detail::context_ready()) glPopDebugGroup();
}

}  // namespace corvane::gl
