/*
 * Creates, fills and binds the GL objects that drawing needs, mostly through direct state access,
 * so that an object is named in the call instead of being bound first. The factories check this
 * thread's context flag, make the GL name, label it and hand it to a wrapper together with any
 * facts later calls rely on, such as a buffer's size or a framebuffer's attached colours. Caller
 * mistakes go to CORVANE_GL_EXPECT, while shader, link and completeness failures come back as a
 * Result with text. The tags' destroy() functions read the same context flag before they delete a
 * name.
 */
#include "corvane/gpu/gl_objects.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "gl_internal.hpp"

namespace corvane::gl {

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

namespace detail {

namespace {
// Kept per thread because a GL context is current per thread: a thread that never had the flag set
// reads false, whatever other threads have done.
thread_local bool t_context_ready = false;
}

bool context_ready() { return t_context_ready; }
void set_context_ready(bool ready) { t_context_ready = ready; }

// An empty label or the name 0 is left alone. The length is passed along because a string_view
// need not end in a zero byte; a 300-byte label is cut to its first 255 bytes.
void label_object(GLenum kind, GLuint id, std::string_view label) {
    if (label.empty() || id == 0) return;
    // GL_MAX_LABEL_LENGTH is at least 256 including the terminator.
    const auto len = static_cast<GLsizei>(std::min<std::size_t>(label.size(), 255));
    glObjectLabel(kind, id, len, label.data());
}

// Returns sized formats, which immutable storage and texture views require. The switch has no
// default, so a compiler can warn when an enumerator is added; the last return serves values
// outside the enum.
GLenum internal_format(TextureFormat f) {
    switch (f) {
        case TextureFormat::Rgba8Unorm: return GL_RGBA8;
        case TextureFormat::Rgba8UnormSrgb: return GL_SRGB8_ALPHA8;
        case TextureFormat::Depth32Float: return GL_DEPTH_COMPONENT32F;
    }
    return GL_RGBA8;
}

// The comparison passes when the incoming value stands in this relation to the stored one. A value
// outside the enum falls back to GL_ALWAYS, so nothing is rejected.
GLenum gl_compare(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never: return GL_NEVER;
        case CompareFunction::Less: return GL_LESS;
        case CompareFunction::Equal: return GL_EQUAL;
        case CompareFunction::LessEqual: return GL_LEQUAL;
        case CompareFunction::Greater: return GL_GREATER;
        case CompareFunction::NotEqual: return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual: return GL_GEQUAL;
        case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

// Deleting a name is skipped without a current device: the context and its
// objects are already gone, and GL calls would go nowhere.
void BufferTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteBuffers(1, &id);
}
void TextureTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteTextures(1, &id);
}
void SamplerTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteSamplers(1, &id);
}
void ShaderTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteShader(id);
}
void ProgramTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteProgram(id);
}
void FramebufferTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteFramebuffers(1, &id);
}
void VertexArrayTag::destroy(std::uint32_t id) {
    if (context_ready()) glDeleteVertexArrays(1, &id);
}

}  // namespace detail

namespace {

using detail::context_ready;
using detail::label_object;

// GLsizeiptr is signed, so a larger size_t would turn negative in the cast. `what` is the message
// for the failed check.
GLsizeiptr gl_size(std::size_t n, const char* what) {
    CORVANE_GL_EXPECT(n <= static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max()), what);
    return static_cast<GLsizeiptr>(n);
}

// GLsizei is a signed 32-bit type: 2147483647 passes and 2147483648 is refused.
GLsizei gl_extent(std::uint32_t n, const char* what) {
    CORVANE_GL_EXPECT(n <= static_cast<std::uint32_t>(std::numeric_limits<GLsizei>::max()), what);
    return static_cast<GLsizei>(n);
}

GLenum gl_address(AddressMode m) {
    switch (m) {
        case AddressMode::ClampToEdge: return GL_CLAMP_TO_EDGE;
        case AddressMode::Repeat: return GL_REPEAT;
        case AddressMode::MirrorRepeat: return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

// GL folds the filter inside a level and the one between levels into a single value: Linear with a
// Nearest mip filter gives GL_LINEAR_MIPMAP_NEAREST, which blends four texels of the closest
// level.
GLenum gl_min_filter(FilterMode min, FilterMode mip) {
    if (min == FilterMode::Nearest)
        return mip == FilterMode::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR;
    return mip == FilterMode::Nearest ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
}

// `program` must match the kind of object `id` names, since GL has separate queries for shaders
// and programs. An object without a log gives an empty string.
std::string info_log(GLuint id, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (program)
        glGetProgramInfoLog(id, length, &written, log.data());
    else
        glGetShaderInfoLog(id, length, &written, log.data());
    // The reported length counts the terminating zero but `written` does not: for the log "abc"
    // they are 4 and 3, so the string is cut to 3.
    log.resize(static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, length)));
    return log;
}

}  // namespace

// ---------------------------------------------------------------------------
// Buffer
// ---------------------------------------------------------------------------

namespace {

Buffer make_buffer(std::size_t size, const void* data, std::string_view label, BufferAccess access) {
    // GL refuses storage of zero bytes, so an empty request gets one byte. The wrapper records
    // this raised size, and later range checks use it.
    size = std::max<std::size_t>(size, 1);
    const GLsizeiptr gl_bytes = gl_size(size, "gl::Buffer::create(): size too large");
    GLuint id = 0;
    glCreateBuffers(1, &id);
    // Immutable storage fixes these flags for the buffer's life. Write buffers need
    // GL_DYNAMIC_STORAGE_BIT for the glNamedBufferSubData in write(); the others can be mapped for
    // reading, with a hint to keep the memory on the CPU side.
    const GLbitfield flags =
        access == BufferAccess::Write ? GL_DYNAMIC_STORAGE_BIT : (GL_MAP_READ_BIT | GL_CLIENT_STORAGE_BIT);
    if (data) {
        glNamedBufferStorage(id, gl_bytes, data, flags);
    } else {
        // Storage without data is undefined in GL; ours starts zeroed.
        const std::vector<std::byte> zeros(size);
        glNamedBufferStorage(id, gl_bytes, zeros.data(), flags);
    }
    label_object(GL_BUFFER, id, label);
    return Buffer::wrap(id, size, access);
}

}  // namespace

Buffer Buffer::create(std::size_t size, std::string_view label, BufferAccess access) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Buffer::create(): no GPU device current");
    return make_buffer(size, nullptr, label, access);
}

Buffer Buffer::create_with(std::span<const std::byte> contents, std::string_view label, BufferAccess access) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Buffer::create_with(): no GPU device current");
    // Empty contents still give a real buffer, one zeroed byte long, so the result has a valid
    // name.
    if (contents.empty()) return make_buffer(1, nullptr, label, access);
    return make_buffer(contents.size(), contents.data(), label, access);
}

void Buffer::write(std::size_t offset, std::span<const std::byte> bytes) {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Buffer::write(): empty buffer");
    CORVANE_GL_EXPECT(info_.access == BufferAccess::Write, "gl::Buffer::write(): not a Write buffer");
    // Compares with the room left instead of adding offset and length, a sum that could wrap. In a
    // 64-byte buffer offset 48 leaves 16, so 16 bytes fit and 17 do not.
    CORVANE_GL_EXPECT(offset <= info_.size && bytes.size() <= info_.size - offset,
                      "gl::Buffer::write(): range outside the buffer");
    if (bytes.empty()) return;
    glNamedBufferSubData(id_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

void Buffer::bind_uniform(std::uint32_t binding, std::size_t offset, std::size_t size) const {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Buffer::bind_uniform(): empty buffer");
    // GL rejects an empty range, so a size of 0 is misuse here, unlike in write(). GL also wants
    // `offset` to be a multiple of GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT; the caller must see to
    // that.
    CORVANE_GL_EXPECT(offset <= info_.size && size <= info_.size - offset && size > 0,
                      "gl::Buffer::bind_uniform(): range outside the buffer");
    glBindBufferRange(GL_UNIFORM_BUFFER, binding, id_, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(size));
}

// ---------------------------------------------------------------------------
// Texture
// ---------------------------------------------------------------------------

Texture Texture::create(const TextureDesc& desc) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Texture::create(): no GPU device current");
    CORVANE_GL_EXPECT(desc.samples >= 1 && desc.mip_levels >= 1, "gl::Texture::create(): zero samples or levels");
    CORVANE_GL_EXPECT(desc.samples == 1 || desc.mip_levels == 1,
                      "gl::Texture::create(): a multisampled texture has one level");
    // Works on a copy so that the wrapper records the size really allocated: a 0 x 0 request
    // becomes 1 x 1, as GL storage needs at least one texel each way.
    TextureDesc d = desc;
    d.width = std::max<std::uint32_t>(d.width, 1);
    d.height = std::max<std::uint32_t>(d.height, 1);
    const GLsizei w = gl_extent(d.width, "gl::Texture::create(): width too large");
    const GLsizei h = gl_extent(d.height, "gl::Texture::create(): height too large");
    GLuint id = 0;
    if (d.samples > 1) {
        glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &id);
        // GL_TRUE asks for fixed sample positions. GL wants this setting to agree across the
        // textures attached to one framebuffer, so colour and depth textures made here can be
        // combined.
        glTextureStorage2DMultisample(id, gl_extent(d.samples, "gl::Texture::create(): samples"),
                                      detail::internal_format(d.format), w, h, GL_TRUE);
    } else {
        glCreateTextures(GL_TEXTURE_2D, 1, &id);
        // The storage is immutable, so size, format and level count cannot change later. GL
        // accepts levels down to 1 x 1 and no more: at most 11 for 1024 x 512.
        glTextureStorage2D(id, gl_extent(d.mip_levels, "gl::Texture::create(): levels"),
                           detail::internal_format(d.format), w, h);
    }
    label_object(GL_TEXTURE, id, d.label);
    return wrap(id, d);
}

// The new name shares this texture's texels and only reads them under another format, so a write
// through one shows in the other. GL keeps the storage until the last name that uses it is
// deleted.
Texture Texture::view(TextureFormat format, std::string_view label) const {
    CORVANE_GL_EXPECT(context_ready(), "gl::Texture::view(): no GPU device current");
    CORVANE_GL_EXPECT(id_ != 0, "gl::Texture::view(): empty texture");
    // Both formats are reduced to their linear twin before comparing, so the check works in either
    // direction and also accepts the texture's own format.
    CORVANE_GL_EXPECT(linear_twin(format) == linear_twin(info_.format),
                      "gl::Texture::view(): format is neither the texture's nor its linear twin");
    // glTextureView wants a name that was never bound: glGenTextures, not glCreateTextures.
    GLuint id = 0;
    glGenTextures(1, &id);
    const GLenum target = info_.samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    // The view spans every level from 0 on and the single layer, which is why info_ can be copied
    // below with only the format changed.
    glTextureView(id, target, id_, detail::internal_format(format), 0, info_.mip_levels, 0, 1);
    label_object(GL_TEXTURE, id, label);
    detail::TextureInfo info = info_;
    info.format = format;
    return Texture(id, info);
}

// Replaces all of level 0 from tightly packed rows. Other levels keep their contents.
void Texture::write_rgba8(std::span<const std::uint8_t> rgba) {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Texture::write_rgba8(): empty texture");
    CORVANE_GL_EXPECT(info_.samples == 1 && !is_depth(info_.format),
                      "gl::Texture::write_rgba8(): not a single-sampled colour texture");
    // 4ull makes the product 64 bits wide: 32768 x 32768 needs 4294967296 bytes, which would come
    // out as 0 in 32 bits.
    CORVANE_GL_EXPECT(rgba.size() == 4ull * info_.width * info_.height,
                      "gl::Texture::write_rgba8(): byte count is not 4 x width x height");
    // The unpack state may have been changed by other code sharing the context.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // A row of 4-byte texels is always a multiple of 4 long, so this alignment adds no padding at
    // any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTextureSubImage2D(id_, 0, 0, 0, static_cast<GLsizei>(info_.width), static_cast<GLsizei>(info_.height), GL_RGBA,
                        GL_UNSIGNED_BYTE, rgba.data());
}

// Uploads one rectangle of level 0. `rgba` is still the picture of the whole level, so a caller
// that keeps a full copy can pass it unchanged and say which part is new.
void Texture::write_rgba8(std::span<const std::uint8_t> rgba, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                          std::uint32_t height) {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Texture::write_rgba8(): empty texture");
    CORVANE_GL_EXPECT(info_.samples == 1 && !is_depth(info_.format),
                      "gl::Texture::write_rgba8(): not a single-sampled colour texture");
    CORVANE_GL_EXPECT(rgba.size() == 4ull * info_.width * info_.height,
                      "gl::Texture::write_rgba8(): byte count is not 4 x width x height");
    // Subtracting from the texture's size avoids a sum that could wrap. With a width of 100, x =
    // 90 allows a rectangle up to 10 wide.
    CORVANE_GL_EXPECT(x <= info_.width && width <= info_.width - x && y <= info_.height && height <= info_.height - y,
                      "gl::Texture::write_rgba8(): rectangle outside the texture");
    if (width == 0 || height == 0) return;
    // Rows of the rectangle are read from the whole level's rows.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    // Row length and skips make GL step through the full picture. In a level 100 texels wide, x =
    // 10 and y = 2 start the read at byte 4 x (2 x 100 + 10) = 840.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(info_.width));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, static_cast<GLint>(y));
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, static_cast<GLint>(x));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTextureSubImage2D(id_, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Back to GL's defaults, or the next upload that relies on them would start at the wrong
    // texel.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

void Texture::bind(std::uint32_t unit) const {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Texture::bind(): empty texture");
    glBindTextureUnit(unit, id_);
}

namespace {
Texture upload(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba, std::string_view label,
               TextureFormat format) {
    // Zero sizes are refused here although Texture::create() would raise them to 1: the empty
    // picture would then have no bytes for the one texel.
    CORVANE_GL_EXPECT(rgba.size() == 4ull * width * height && width > 0 && height > 0,
                      "upload_texture(): byte count is not 4 x width x height");
    // One sample and one level, so write_rgba8() fills the whole texture.
    Texture t = Texture::create({width, height, format, 1, 1, label});
    t.write_rgba8(rgba);
    return t;
}
}  // namespace

// GL decodes these texels to linear light when they are sampled: a byte of 128 reads as about
// 0.216. Alpha is not decoded.
Texture upload_texture_srgb(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                            std::string_view label) {
    return upload(width, height, rgba, label, TextureFormat::Rgba8UnormSrgb);
}

// The bytes are read as plain fractions, so 128 gives about 0.502. This suits data that is not
// sRGB-encoded colour.
Texture upload_texture_linear(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                              std::string_view label) {
    return upload(width, height, rgba, label, TextureFormat::Rgba8Unorm);
}

// ---------------------------------------------------------------------------
// Sampler
// ---------------------------------------------------------------------------

Sampler Sampler::create(const SamplerDesc& desc) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Sampler::create(): no GPU device current");
    GLuint id = 0;
    glCreateSamplers(1, &id);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, static_cast<GLint>(gl_address(desc.address_u)));
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, static_cast<GLint>(gl_address(desc.address_v)));
    glSamplerParameteri(id, GL_TEXTURE_WRAP_R, static_cast<GLint>(gl_address(desc.address_w)));
    // Magnification reads a single level, so the mipmap filter has no part in it.
    glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER,
                        desc.mag_filter == FilterMode::Linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER,
                        static_cast<GLint>(gl_min_filter(desc.min_filter, desc.mipmap_filter)));
    glSamplerParameterf(id, GL_TEXTURE_MIN_LOD, desc.lod_min);
    glSamplerParameterf(id, GL_TEXTURE_MAX_LOD, desc.lod_max);
    // With a comparison set, sampling a depth texture returns the outcome of the test against a
    // reference value instead of the depth itself; the shader must use a shadow sampler type for
    // that.
    if (desc.compare) {
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(detail::gl_compare(*desc.compare)));
    } else {
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    }
    // Anisotropic filtering is core from GL 4.6 and an extension before. Without either, the
    // parameter is unknown to GL, so the request is dropped.
    if (desc.max_anisotropy > 1.0f && (epoxy_gl_version() >= 46 ||
                                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
                                       epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))) {
        GLfloat max_aniso = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &max_aniso);
        // A request above the driver's limit is lowered to it: 16 on a driver that allows 8 gives
        // 8.
        glSamplerParameterf(id, GL_TEXTURE_MAX_ANISOTROPY, std::min(desc.max_anisotropy, max_aniso));
    }
    label_object(GL_SAMPLER, id, desc.label);
    return wrap(id);
}

// While bound, the sampler overrides the sampling parameters of whichever texture is on the same
// unit.
void Sampler::bind(std::uint32_t unit) const {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Sampler::bind(): empty sampler");
    glBindSampler(unit, id_);
}

// ---------------------------------------------------------------------------
// Shader and Program
// ---------------------------------------------------------------------------

Result<Shader> Shader::compile(ShaderStage stage, std::string_view source, std::string_view label) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Shader::compile(): no GPU device current");
    CORVANE_GL_EXPECT(source.size() <= static_cast<std::size_t>(std::numeric_limits<GLint>::max()),
                      "gl::Shader::compile(): source too large");
    // The wrapper takes the name before anything can fail, so the error return below needs no
    // clean-up of its own.
    Shader shader(glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The explicit length allows a source that is not zero-terminated. GL copies the text, so
    // `source` need only live through this call.
    glShaderSource(shader.id(), 1, &text, &length);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    // The log is read while the shader still exists, and the label tells which source failed.
    if (ok != GL_TRUE) return fail(fmt::format("{}: shader compile failed:\n{}", label, info_log(shader.id(), false)));
    label_object(GL_SHADER, shader.id(), label);
    return shader;
}

Result<Program> Program::link(std::span<const Shader* const> shaders, std::string_view label) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Program::link(): no GPU device current");
    Program program(glCreateProgram());
    for (const Shader* s : shaders) {
        CORVANE_GL_EXPECT(s && !s->empty(), "gl::Program::link(): empty shader");
        glAttachShader(program.id(), s->id());
    }
    glLinkProgram(program.id());
    // Once linked, the program no longer needs its shaders. GL keeps a deleted shader alive while
    // it is attached, so detaching lets it go with its wrapper. This runs before the status check
    // so that a failed link detaches them too.
    for (const Shader* s : shaders) glDetachShader(program.id(), s->id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) return fail(fmt::format("{}: program link failed:\n{}", label, info_log(program.id(), true)));
    label_object(GL_PROGRAM, program.id(), label);
    return program;
}

// Compiles and links in one step, stopping at the first error. The shaders are locals that end
// with this call, which works because link() has detached them by then. The label is shared by
// both shaders, the program and the error texts.
Result<Program> Program::build(std::string_view vertex_source, std::optional<std::string_view> fragment_source,
                               std::string_view label) {
    auto vs = Shader::compile(ShaderStage::Vertex, vertex_source, label);
    if (!vs) return tl::unexpected(vs.error());
    // A vertex stage alone is enough for passes that write only depth.
    if (!fragment_source) {
        const Shader* one[] = {&*vs};
        return link(one, label);
    }
    auto fs = Shader::compile(ShaderStage::Fragment, *fragment_source, label);
    if (!fs) return tl::unexpected(fs.error());
    const Shader* both[] = {&*vs, &*fs};
    return link(both, label);
}

void Program::use() const {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Program::use(): empty program");
    glUseProgram(id_);
}

// ---------------------------------------------------------------------------
// Framebuffer
// ---------------------------------------------------------------------------

namespace {

// Derives the draw and read buffers from the mask of attached colours. Both attach functions call
// it after every change, so the lists never lag behind the mask.
void update_draw_buffers(GLuint fb, std::uint32_t mask) {
    // With depth alone there is no colour to draw or read, while a new framebuffer names colour
    // attachment 0 for both.
    if (mask == 0) {
        glNamedFramebufferDrawBuffer(fb, GL_NONE);
        glNamedFramebufferReadBuffer(fb, GL_NONE);
        return;
    }
    GLenum bufs[Framebuffer::kMaxColorAttachments];
    GLsizei n = 0;
    // Gaps keep their place so that shader output i lands in attachment i. Mask 0b101 gives
    // attachment 0, GL_NONE, attachment 2, and the list ends after the highest set bit.
    for (std::uint32_t i = 0; i < Framebuffer::kMaxColorAttachments; ++i)
        if (mask >> i) bufs[n++] = (mask >> i) & 1u ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    glNamedFramebufferDrawBuffers(fb, n, bufs);
    // Reads come from the lowest attached index: 0 for mask 0b101, 1 for 0b110.
    for (std::uint32_t i = 0; i < Framebuffer::kMaxColorAttachments; ++i)
        if ((mask >> i) & 1u) {
            glNamedFramebufferReadBuffer(fb, GL_COLOR_ATTACHMENT0 + i);
            break;
        }
}

const char* status_name(GLenum s) {
    switch (s) {
        case GL_FRAMEBUFFER_COMPLETE: return "complete";
        case GL_FRAMEBUFFER_UNDEFINED: return "GL_FRAMEBUFFER_UNDEFINED";
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
        case GL_FRAMEBUFFER_UNSUPPORTED: return "GL_FRAMEBUFFER_UNSUPPORTED";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
        case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS: return "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
        default: return "unknown framebuffer status";
    }
}

}  // namespace

// A new framebuffer has no attachments and is not complete yet: attach textures first, then ask
// check_complete() before drawing.
Framebuffer Framebuffer::create(std::string_view label) {
    CORVANE_GL_EXPECT(context_ready(), "gl::Framebuffer::create(): no GPU device current");
    GLuint id = 0;
    glCreateFramebuffers(1, &id);
    label_object(GL_FRAMEBUFFER, id, label);
    return wrap(id);
}

void Framebuffer::attach_color(std::uint32_t index, const Texture& texture, std::uint32_t level) {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Framebuffer::attach_color(): empty framebuffer (the window's is fixed)");
    CORVANE_GL_EXPECT(index < kMaxColorAttachments, "gl::Framebuffer::attach_color(): index must be below 8");
    CORVANE_GL_EXPECT(!texture.empty() && !is_depth(texture.format()),
                      "gl::Framebuffer::attach_color(): needs a colour texture");
    glNamedFramebufferTexture(id_, GL_COLOR_ATTACHMENT0 + index, texture.id(), static_cast<GLint>(level));
    // The bit must be set before the update below, which reads the mask. Attaching again at the
    // same index swaps the texture and leaves the mask as it was.
    info_.color_mask |= 1u << index;
    update_draw_buffers(id_, info_.color_mask);
}

void Framebuffer::attach_depth(const Texture& texture, std::uint32_t level) {
    CORVANE_GL_EXPECT(id_ != 0, "gl::Framebuffer::attach_depth(): empty framebuffer (the window's is fixed)");
    CORVANE_GL_EXPECT(!texture.empty() && is_depth(texture.format()),
                      "gl::Framebuffer::attach_depth(): needs a depth texture");
    glNamedFramebufferTexture(id_, GL_DEPTH_ATTACHMENT, texture.id(), static_cast<GLint>(level));
    info_.depth = true;
    // The colour mask has not changed, but a framebuffer that gets only depth needs this call to
    // have its draw and read buffers set to GL_NONE.
    update_draw_buffers(id_, info_.color_mask);
}

Result<void> Framebuffer::check_complete() const {
    CORVANE_GL_EXPECT(context_ready(), "gl::Framebuffer::check_complete(): no GPU device current");
    // An id of 0 is allowed here and asks about the window's framebuffer. In a context without a
    // surface GL answers GL_FRAMEBUFFER_UNDEFINED, which is returned as a failure.
    const GLenum status = glCheckNamedFramebufferStatus(id_, GL_DRAW_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) return fail(fmt::format("framebuffer incomplete: {}", status_name(status)));
    return {};
}

void Framebuffer::clear_color(std::uint32_t index, const std::array<float, 4>& rgba) const {
    CORVANE_GL_EXPECT(context_ready(), "gl::Framebuffer::clear_color(): no GPU device current");
    // The window's framebuffer has only colour index 0. Elsewhere the bit must be set, and since
    // draw buffer i is attachment i, `index` can go to the clear unchanged.
    CORVANE_GL_EXPECT(id_ == 0 ? index == 0 : index < kMaxColorAttachments && ((info_.color_mask >> index) & 1u),
                      "gl::Framebuffer::clear_color(): no colour attachment at that index");
    // Clears obey the colour mask and scissor: open both so a clear is whole.
    glDisable(GL_SCISSOR_TEST);
    // Rasterizer discard drops clears as well as triangles. None of the state changed here is put
    // back, so a caller that wants a scissor or a colour mask must set it again.
    glDisable(GL_RASTERIZER_DISCARD);
    glColorMaski(index, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(id_, GL_COLOR, static_cast<GLint>(index), rgba.data());
}

void Framebuffer::clear_depth(float depth) const {
    CORVANE_GL_EXPECT(context_ready(), "gl::Framebuffer::clear_depth(): no GPU device current");
    CORVANE_GL_EXPECT(id_ == 0 || info_.depth, "gl::Framebuffer::clear_depth(): no depth attachment");
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_RASTERIZER_DISCARD);
    // A clear obeys the depth mask too: with depth writes off it would leave the old values
    // standing. The mask stays on afterwards.
    glDepthMask(GL_TRUE);
    glClearNamedFramebufferfv(id_, GL_DEPTH, 0, &depth);
}

// ---------------------------------------------------------------------------
// VertexArray
// ---------------------------------------------------------------------------

VertexArray VertexArray::create(const VertexLayout& layout, std::string_view label) {
    CORVANE_GL_EXPECT(context_ready(), "gl::VertexArray::create(): no GPU device current");
    GLuint id = 0;
    glCreateVertexArrays(1, &id);
    // Every attribute is made of 32-bit floats and reads from binding point 0, so one interleaved
    // vertex buffer feeds them all. The stride is only checked here; GL takes it when a buffer is
    // attached to the binding point.
    for (const VertexAttribute& a : layout.attributes) {
        CORVANE_GL_EXPECT(a.components >= 1 && a.components <= 4,
                          "gl::VertexArray::create(): an attribute has 1 to 4 components");
        // A component takes 4 bytes, and 4ull keeps the sum from wrapping. With a stride of 32,
        // two components at offset 24 end at 32 and fit; three end at 36 and do not.
        CORVANE_GL_EXPECT(a.offset + 4ull * a.components <= layout.stride,
                          "gl::VertexArray::create(): attribute outside the vertex stride");
        glEnableVertexArrayAttrib(id, a.location);
        glVertexArrayAttribFormat(id, a.location, static_cast<GLint>(a.components), GL_FLOAT, GL_FALSE, a.offset);
        glVertexArrayAttribBinding(id, a.location, 0);
    }
    label_object(GL_VERTEX_ARRAY, id, label);
    return wrap(id);
}

}  // namespace corvane::gl
