#pragma once
// Pipelines and passes on the GL layer.
//
// A `Pipeline` is a linked program, a vertex array for one interleaved vertex
// layout and a `PipelineState` record; `Pipeline::bind()` applies the whole
// record, so a draw never depends on what was bound before it. A
// `RenderPass` binds a target, sets the viewport and clears what it is asked
// to, for the lifetime of the pass object.
//
// Conventions set once per context (gpu_device.cpp): clip-space depth 0..1
// with the origin at the lower left, so framebuffer row 0 is the bottom row
// (readback flips it, readback.hpp); writes to sRGB attachments are encoded.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "corvane/gpu/gl_objects.hpp"

namespace corvane::gl {

enum class Topology : std::uint8_t { TriangleList, TriangleStrip, LineList, LineStrip, PointList };
enum class FrontFace : std::uint8_t { Ccw, Cw };
enum class CullMode : std::uint8_t { None, Front, Back };

enum class BlendFactor : std::uint8_t {
    Zero, One, Src, OneMinusSrc, SrcAlpha, OneMinusSrcAlpha,
    Dst, OneMinusDst, DstAlpha, OneMinusDstAlpha, SrcAlphaSaturated,
};
enum class BlendOperation : std::uint8_t { Add, Subtract, ReverseSubtract, Min, Max };

// result = src × src_factor (op) dst × dst_factor
struct BlendComponent {
    BlendFactor src_factor = BlendFactor::One;
    BlendFactor dst_factor = BlendFactor::Zero;
    BlendOperation operation = BlendOperation::Add;
};

struct BlendState {
    BlendComponent color;
    BlendComponent alpha;

    // source × 1 + destination × 0
    static constexpr BlendState replace() { return {}; }
    // colour: src·a + dst·(1 − a); alpha: src + dst·(1 − a)
    static constexpr BlendState alpha_blending() {
        return {{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendOperation::Add},
                {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, BlendOperation::Add}};
    }
    // colour: src·a + dst; alpha: src + dst
    static constexpr BlendState additive() {
        return {{BlendFactor::SrcAlpha, BlendFactor::One, BlendOperation::Add},
                {BlendFactor::One, BlendFactor::One, BlendOperation::Add}};
    }
};

// Bits of `ColorTargetState::write_mask`.
enum ColorWrite : std::uint8_t { kWriteRed = 1, kWriteGreen = 2, kWriteBlue = 4, kWriteAlpha = 8, kWriteAll = 15 };

struct ColorTargetState {
    std::optional<BlendState> blend;  // none: blending off
    std::uint8_t write_mask = kWriteAll;
};

struct DepthState {
    bool write = true;
    CompareFunction compare = CompareFunction::Less;
    // Depth bias: constant (in units of the smallest depth step), slope
    // scale, and clamp (0: no clamp).
    float bias_constant = 0.0f;
    float bias_slope = 0.0f;
    float bias_clamp = 0.0f;
};

struct PipelineState {
    Topology topology = Topology::TriangleList;
    FrontFace front_face = FrontFace::Ccw;
    CullMode cull = CullMode::None;
    std::optional<DepthState> depth;  // none: no depth test and no depth write
    ColorTargetState color;           // applies to every colour attachment
    bool alpha_to_coverage = false;
    // User clip distances 0 .. n − 1 are on (the vertex program must write
    // them), the rest off; at most kMaxClipDistances.
    std::uint8_t clip_distances = 0;
};
inline constexpr std::uint8_t kMaxClipDistances = 2;

// Sets the GL state of `state` (all of it, whatever was set before).
void apply_pipeline_state(const PipelineState& state);

class Pipeline {
public:
    Pipeline() = default;
    // Takes the program; builds the vertex array of `layout`.
    static Pipeline create(Program program, const VertexLayout& layout, const PipelineState& state,
                           std::string_view label);

    bool empty() const { return program_.empty(); }
    const PipelineState& state() const { return state_; }
    const Program& program() const { return program_; }

    // Uses the program and vertex array and applies the state.
    void bind() const;

    // Draws after `bind()`. `vertices` is the vertex buffer of the layout
    // (none for a stride-0 layout); indices are 32-bit.
    void draw(const Buffer* vertices, std::uint32_t first_vertex, std::uint32_t vertex_count) const;
    void draw_indexed(const Buffer& vertices, const Buffer& indices, std::uint32_t first_index,
                      std::uint32_t index_count) const;

private:
    Program program_;
    VertexArray vertex_array_;
    PipelineState state_;
    std::uint32_t stride_ = 0;
};

struct RenderPassDesc {
    const Framebuffer* target = nullptr;  // null or empty: the window's default framebuffer
    std::uint32_t width = 1;              // viewport, pixels
    std::uint32_t height = 1;
    std::optional<std::array<float, 4>> clear_color;  // linear RGBA, every colour attachment
    std::optional<float> clear_depth;
    std::string_view label;
};

// A pass over one target: binds it and sets the viewport on begin, clears
// what the description asks (whole attachments, every channel), and groups
// the GL calls under the label for debuggers until it is dropped.
class RenderPass {
public:
    explicit RenderPass(const RenderPassDesc& desc);
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    ~RenderPass();

private:
    bool grouped_ = false;
};

}  // namespace corvane::gl
