#pragma once
// Our thin layer over OpenGL 4.5 core: move-only owners of GL objects.
//
// [SECTION] Formats and descriptors
// [SECTION] Object handle (shared by every type below)
// [SECTION] Buffer
// [SECTION] Texture
// [SECTION] Sampler
// [SECTION] Shader and Program
// [SECTION] Framebuffer
// [SECTION] VertexArray
//
// Every type here:
//  - deletes copy; a move leaves the source empty (name 0);
//  - deletes its GL name in the destructor (skipped when no device is
//    current, see gpu_device.hpp);
//  - has an empty state that needs no context (default constructor);
//  - offers `release()` (hand the name over, the object becomes empty) and
//    `wrap()` (take over a name made elsewhere);
//  - is created with the 4.5 direct-state-access calls (glCreate*) and carries
//    a label that GL debuggers and the GL error log show.
// Misuse (no current device, a write past the end, a view in an incompatible
// format) stops the program with a message naming the function; runtime
// failures (shader compile and link, incomplete framebuffers) return Result.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane::gl {

// ---------------------------------------------------------------------------
// [SECTION] Formats and descriptors
// ---------------------------------------------------------------------------

enum class TextureFormat : std::uint8_t {
    Rgba8Unorm,      // 8-bit RGBA, stored as written
    Rgba8UnormSrgb,  // 8-bit RGBA, sRGB-encoded on write and decoded on sampling
    Depth32Float,    // 32-bit float depth, no stencil
};

// True for a format whose linear twin differs from itself.
constexpr bool is_srgb(TextureFormat f) { return f == TextureFormat::Rgba8UnormSrgb; }
constexpr bool is_depth(TextureFormat f) { return f == TextureFormat::Depth32Float; }
// The same layout without sRGB encoding; a format without an sRGB form is
// its own twin.
constexpr TextureFormat linear_twin(TextureFormat f) {
    return f == TextureFormat::Rgba8UnormSrgb ? TextureFormat::Rgba8Unorm : f;
}
constexpr std::uint32_t bytes_per_texel(TextureFormat) { return 4; }

struct TextureDesc {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    TextureFormat format = TextureFormat::Rgba8UnormSrgb;
    std::uint32_t samples = 1;     // > 1: a multisampled render target (one level)
    std::uint32_t mip_levels = 1;
    std::string_view label;
};

enum class AddressMode : std::uint8_t { ClampToEdge, Repeat, MirrorRepeat };
enum class FilterMode : std::uint8_t { Nearest, Linear };
enum class CompareFunction : std::uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

struct SamplerDesc {
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    AddressMode address_w = AddressMode::ClampToEdge;
    FilterMode mag_filter = FilterMode::Nearest;
    FilterMode min_filter = FilterMode::Nearest;
    FilterMode mipmap_filter = FilterMode::Nearest;
    float lod_min = 0.0f;
    float lod_max = 32.0f;
    // Set: a depth-compare sampler (sampler2DShadow in GLSL) with this function.
    std::optional<CompareFunction> compare;
    float max_anisotropy = 1.0f;  // clamped to what the device offers
    std::string_view label;
};

enum class ShaderStage : std::uint8_t { Vertex, Fragment };

enum class BufferAccess : std::uint8_t {
    Write,  // the CPU writes ranges with Buffer::write (uniforms, meshes)
    Read,   // the GPU writes and the CPU maps it for reading (readback)
};

// ---------------------------------------------------------------------------
// [SECTION] Object handle
// ---------------------------------------------------------------------------

namespace detail {

// Owner of one GL name plus the facts the layer keeps about it. `Tag`
// supplies `static void destroy(std::uint32_t)`.
template <class Tag, class Info>
class Object {
public:
    Object() = default;
    Object(Object&& other) noexcept
        : id_(std::exchange(other.id_, 0u)), info_(std::exchange(other.info_, Info{})) {}
    Object& operator=(Object&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0u);
            info_ = std::exchange(other.info_, Info{});
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { reset(); }

    // The GL name; 0 when empty.
    std::uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }

    // Hands the name to the caller, who now deletes it; the object is empty.
    std::uint32_t release() {
        info_ = Info{};
        return std::exchange(id_, 0u);
    }

protected:
    Object(std::uint32_t id, Info info) : id_(id), info_(info) {}
    void reset() {
        if (id_ != 0) Tag::destroy(id_);
        id_ = 0;
        info_ = Info{};
    }

    std::uint32_t id_ = 0;
    Info info_{};
};

struct BufferTag { static void destroy(std::uint32_t id); };
struct TextureTag { static void destroy(std::uint32_t id); };
struct SamplerTag { static void destroy(std::uint32_t id); };
struct ShaderTag { static void destroy(std::uint32_t id); };
struct ProgramTag { static void destroy(std::uint32_t id); };
struct FramebufferTag { static void destroy(std::uint32_t id); };
struct VertexArrayTag { static void destroy(std::uint32_t id); };

struct BufferInfo {
    std::size_t size = 0;
    BufferAccess access = BufferAccess::Write;
};
struct TextureInfo {
    std::uint32_t width = 0, height = 0;
    TextureFormat format = TextureFormat::Rgba8Unorm;
    std::uint32_t samples = 1;
    std::uint32_t mip_levels = 1;
};
struct FramebufferInfo {
    std::uint32_t color_mask = 0;  // bit i: colour attachment i is set
    bool depth = false;
};
struct NoInfo {};

}  // namespace detail

// ---------------------------------------------------------------------------
// [SECTION] Buffer
// ---------------------------------------------------------------------------

// Immutable storage of a fixed size (glNamedBufferStorage).
class Buffer : public detail::Object<detail::BufferTag, detail::BufferInfo> {
public:
    Buffer() = default;
    // `size` bytes, zero-filled. Size 0 is raised to 1 (GL refuses empty storage).
    static Buffer create(std::size_t size, std::string_view label, BufferAccess access = BufferAccess::Write);
    // A buffer holding `contents` ("created with contents").
    static Buffer create_with(std::span<const std::byte> contents, std::string_view label,
                              BufferAccess access = BufferAccess::Write);
    static Buffer wrap(std::uint32_t id, std::size_t size, BufferAccess access = BufferAccess::Write) {
        return Buffer(id, {size, access});
    }

    std::size_t size() const { return info_.size; }
    BufferAccess access() const { return info_.access; }

    // Copies `bytes` to `offset` (a queue write). The range must lie inside
    // the buffer and the buffer must be a Write buffer.
    void write(std::size_t offset, std::span<const std::byte> bytes);
    template <class T>
    void write_value(std::size_t offset, const T& value) {
        write(offset, std::as_bytes(std::span<const T, 1>(&value, 1)));
    }
    // Binds [offset, offset + size) to uniform binding point `binding`.
    void bind_uniform(std::uint32_t binding, std::size_t offset, std::size_t size) const;

private:
    Buffer(std::uint32_t id, detail::BufferInfo info) : Object(id, info) {}
};

// ---------------------------------------------------------------------------
// [SECTION] Texture
// ---------------------------------------------------------------------------

// Immutable 2D storage (glTextureStorage2D / ...2DMultisample), or a view of
// another texture's storage in a compatible format (glTextureView). A view
// keeps the storage alive: the texture it was made from may be dropped.
class Texture : public detail::Object<detail::TextureTag, detail::TextureInfo> {
public:
    Texture() = default;
    static Texture create(const TextureDesc& desc);
    static Texture wrap(std::uint32_t id, const TextureDesc& desc) {
        return Texture(id, {desc.width, desc.height, desc.format, desc.samples, desc.mip_levels});
    }

    std::uint32_t width() const { return info_.width; }
    std::uint32_t height() const { return info_.height; }
    TextureFormat format() const { return info_.format; }
    std::uint32_t samples() const { return info_.samples; }
    std::uint32_t mip_levels() const { return info_.mip_levels; }

    // A view of all levels in `format`, which must be this format or its
    // linear twin (or the other way round).
    Texture view(TextureFormat format, std::string_view label) const;

    // Replaces level 0 with tightly packed RGBA8 rows, top row first as GL
    // stores them (row 0 at texture coordinate v = 0). `rgba` must hold
    // exactly 4 × width × height bytes.
    void write_rgba8(std::span<const std::uint8_t> rgba);
    // Replaces the rectangle of level 0 with `width` × `height` texels at
    // (x, y) by the same rectangle of `rgba`, which holds the whole level as
    // for write_rgba8. The rectangle must lie inside the texture.
    void write_rgba8(std::span<const std::uint8_t> rgba, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                     std::uint32_t height);
    // Binds to texture unit `unit` for sampling.
    void bind(std::uint32_t unit) const;

private:
    Texture(std::uint32_t id, detail::TextureInfo info) : Object(id, info) {}
};

// The two uploads of image pixels: a 2D texture of one level, written with
// tightly packed RGBA8 rows (top to bottom), `rgba` holding 4 × width ×
// height bytes. The sRGB one decodes on sampling (colour images), the linear
// one does not (normal maps and data).
Texture upload_texture_srgb(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                            std::string_view label);
Texture upload_texture_linear(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                              std::string_view label);

// ---------------------------------------------------------------------------
// [SECTION] Sampler
// ---------------------------------------------------------------------------

class Sampler : public detail::Object<detail::SamplerTag, detail::NoInfo> {
public:
    Sampler() = default;
    static Sampler create(const SamplerDesc& desc);
    static Sampler wrap(std::uint32_t id) { return Sampler(id); }
    // Binds to texture unit `unit`, overriding the texture's own sampling state.
    void bind(std::uint32_t unit) const;

private:
    explicit Sampler(std::uint32_t id) : Object(id, {}) {}
};

// ---------------------------------------------------------------------------
// [SECTION] Shader and Program
// ---------------------------------------------------------------------------

class Shader : public detail::Object<detail::ShaderTag, detail::NoInfo> {
public:
    Shader() = default;
    // Compiles GLSL source. Error: "<label>: shader compile failed:\n<info log>".
    static Result<Shader> compile(ShaderStage stage, std::string_view source, std::string_view label);
    static Shader wrap(std::uint32_t id) { return Shader(id); }

private:
    explicit Shader(std::uint32_t id) : Object(id, {}) {}
};

class Program : public detail::Object<detail::ProgramTag, detail::NoInfo> {
public:
    Program() = default;
    // Links compiled shaders. Error: "<label>: program link failed:\n<info log>".
    static Result<Program> link(std::span<const Shader* const> shaders, std::string_view label);
    // Compiles and links a vertex shader and an optional fragment shader
    // (none: a depth-only program).
    static Result<Program> build(std::string_view vertex_source, std::optional<std::string_view> fragment_source,
                                 std::string_view label);
    static Program wrap(std::uint32_t id) { return Program(id); }

    void use() const;

private:
    explicit Program(std::uint32_t id) : Object(id, {}) {}
};

// ---------------------------------------------------------------------------
// [SECTION] Framebuffer
// ---------------------------------------------------------------------------

// A set of attachments to draw into. The empty Framebuffer (name 0) stands
// for the window's default framebuffer where a target is asked for.
class Framebuffer : public detail::Object<detail::FramebufferTag, detail::FramebufferInfo> {
public:
    // Colour attachments a framebuffer may have (indices 0 to 7): the draw
    // buffers every OpenGL 4.5 implementation supports.
    static constexpr std::uint32_t kMaxColorAttachments = 8;

    Framebuffer() = default;
    static Framebuffer create(std::string_view label);
    // Attachments made before the hand-over are unknown to the wrapper.
    static Framebuffer wrap(std::uint32_t id) { return Framebuffer(id, {}); }

    // Attaches level `level` of a colour texture (or view) as colour
    // attachment `index` (< kMaxColorAttachments) and enables it as a draw
    // buffer.
    void attach_color(std::uint32_t index, const Texture& texture, std::uint32_t level = 0);
    // Attaches a depth texture. A framebuffer without colour attachments
    // draws depth only.
    void attach_depth(const Texture& texture, std::uint32_t level = 0);
    // Error naming the GL completeness status when the attachments do not form
    // a drawable framebuffer.
    Result<void> check_complete() const;

    std::uint32_t color_attachments() const { return info_.color_mask; }
    bool has_depth() const { return info_.depth; }

    // Clears colour attachment `index` to a linear colour (encoded on the way
    // into an sRGB attachment), or the depth attachment to `depth`. A clear
    // covers the whole attachment and every channel, whatever the last
    // pipeline masked (it opens the masks and the scissor).
    void clear_color(std::uint32_t index, const std::array<float, 4>& rgba) const;
    void clear_depth(float depth) const;

private:
    Framebuffer(std::uint32_t id, detail::FramebufferInfo info) : Object(id, info) {}
};

// ---------------------------------------------------------------------------
// [SECTION] VertexArray
// ---------------------------------------------------------------------------

// One float attribute of an interleaved vertex: `components` floats (1..4)
// at byte `offset`, read by shader input `location`.
struct VertexAttribute {
    std::uint32_t location = 0;
    std::uint32_t components = 4;
    std::uint32_t offset = 0;
};

// One interleaved vertex buffer, stepped per vertex. Stride 0: no vertex
// buffer (the shader makes its own positions).
struct VertexLayout {
    std::uint32_t stride = 0;
    std::vector<VertexAttribute> attributes;
};

class VertexArray : public detail::Object<detail::VertexArrayTag, detail::NoInfo> {
public:
    VertexArray() = default;
    static VertexArray create(const VertexLayout& layout, std::string_view label);
    static VertexArray wrap(std::uint32_t id) { return VertexArray(id); }

private:
    explicit VertexArray(std::uint32_t id) : Object(id, {}) {}
};

}  // namespace corvane::gl
