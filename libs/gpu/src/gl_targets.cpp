/*
 * Creates render targets and moves pictures between them and out to memory. resolve_into()
 * averages a multisampled MsaaTarget into a FrameTarget of equal size, and from there the picture
 * goes to the window by blit_to_window() or to the CPU by read_rgba8(). DepthTarget holds a square
 * depth texture that can take regions from another one, and UniformSlots divides one buffer into
 * aligned slots. Blits and reads change global GL state, and not all of it is put back.
 */
#include "corvane/gpu/gl_targets.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"
#include "gl_internal.hpp"

namespace corvane::gl {

namespace {

// Blits and clears obey the scissor and colour masks; a whole-picture copy
// opens them first (the next pipeline bind sets them again).
void open_masks() {
    // Nothing is saved here. Applying a pipeline state sets the colour mask again but not the
    // scissor test, which stays off until someone enables it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_RASTERIZER_DISCARD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// 30 s is far beyond any frame; reaching it means the GPU is lost.
constexpr GLuint64 kFenceSliceNs = 1'000'000'000;
constexpr int kFenceSlices = 30;

}  // namespace

// ---------------------------------------------------------------------------
// MsaaTarget
// ---------------------------------------------------------------------------

Result<MsaaTarget> MsaaTarget::create(std::uint32_t width, std::uint32_t height, TextureFormat color_format,
                                      std::uint32_t samples) {
    CORVANE_GL_EXPECT(!is_depth(color_format), "gl::MsaaTarget::create(): colour format expected");
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    MsaaTarget t;
    t.samples_ = std::max<std::uint32_t>(samples, 1);
    // Colour and depth get the same sample count, which GL demands for a complete framebuffer.
    t.color_ = Texture::create({width, height, color_format, t.samples_, 1, "msaa_color_texture"});
    t.depth_ = Texture::create({width, height, TextureFormat::Depth32Float, t.samples_, 1, "depth_texture"});
    t.framebuffer_ = Framebuffer::create("msaa_framebuffer");
    t.framebuffer_.attach_color(0, t.color_);
    t.framebuffer_.attach_depth(t.depth_);
    if (auto ok = t.framebuffer_.check_complete(); !ok) return tl::unexpected(ok.error());
    return t;
}

bool MsaaTarget::resize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return false;
    // The replacement is built in full before the old target is given up, so a failure leaves this
    // one usable; for a moment both occupy memory. Texture and framebuffer ids differ afterwards,
    // so none may be kept across a resize.
    auto next = create(width, height, color_.format(), samples_);
    if (!next) {
        logger_for("zph_render").warn("Render target resize to {}x{} failed: {}", width, height, next.error().text);
        return false;
    }
    *this = std::move(*next);
    return true;
}

void MsaaTarget::resolve_into(const FrameTarget& frame) const {
    CORVANE_GL_EXPECT(!framebuffer_.empty() && !frame.scene_framebuffer().empty(),
                      "gl::MsaaTarget::resolve_into(): empty target");
    // A blit out of a multisampled framebuffer cannot scale: GL demands source and destination
    // rectangles of the same size.
    CORVANE_GL_EXPECT(frame.width() == width() && frame.height() == height(),
                      "gl::MsaaTarget::resolve_into(): sizes differ");
    open_masks();
    const auto w = static_cast<GLint>(width());
    const auto h = static_cast<GLint>(height());
    // With sRGB encoding on, the samples are averaged in linear light.
    glBlitNamedFramebuffer(framebuffer_.id(), frame.scene_framebuffer().id(), 0, 0, w, h, 0, 0, w, h,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// ---------------------------------------------------------------------------
// FrameTarget
// ---------------------------------------------------------------------------

Result<FrameTarget> FrameTarget::create(std::uint32_t width, std::uint32_t height, TextureFormat format,
                                        std::string_view label) {
    CORVANE_GL_EXPECT(!is_depth(format), "gl::FrameTarget::create(): colour format expected");
    FrameTarget t;
    t.texture_ = Texture::create({std::max<std::uint32_t>(width, 1), std::max<std::uint32_t>(height, 1), format, 1,
                                  1, label});
    const std::string linear_label = fmt::format("{}_linear", label);
    // One texture, two ways in: scene_fb_ goes through the format itself and ui_fb_ through a view
    // in the format linear_twin() returns, so the same picture can be written with or without sRGB
    // encoding when the format is an sRGB one.
    t.linear_view_ = t.texture_.view(linear_twin(format), linear_label);
    t.scene_fb_ = Framebuffer::create(label);
    t.scene_fb_.attach_color(0, t.texture_);
    t.ui_fb_ = Framebuffer::create(linear_label);
    t.ui_fb_.attach_color(0, t.linear_view_);
    if (auto ok = t.scene_fb_.check_complete(); !ok) return tl::unexpected(ok.error());
    if (auto ok = t.ui_fb_.check_complete(); !ok) return tl::unexpected(ok.error());
    return t;
}

Result<std::vector<std::uint8_t>> FrameTarget::read_rgba8() const {
    CORVANE_GL_EXPECT(!scene_fb_.empty(), "gl::FrameTarget::read_rgba8(): empty target");
    // The buffer stays in readback_ between calls, so repeated reads of one size can reuse it.
    // This const method therefore changes the object.
    return gl::read_rgba8(scene_fb_, 0, width(), height(), &readback_);
}

void FrameTarget::blit_to_window(std::uint32_t window_width, std::uint32_t window_height) const {
    CORVANE_GL_EXPECT(!ui_fb_.empty(), "gl::FrameTarget::blit_to_window(): empty target");
    open_masks();
    // From the linear view with encoding off: the stored bytes arrive as they
    // are, whether or not the window's framebuffer is sRGB-capable.
    glDisable(GL_FRAMEBUFFER_SRGB);
    const auto ww = static_cast<GLint>(std::min<std::uint32_t>(window_width, 1u << 30));
    const auto wh = static_cast<GLint>(std::min<std::uint32_t>(window_height, 1u << 30));
    // At equal size each texel lands on one pixel and nearest copies it exactly; a 1920x1080
    // picture in a 1280x720 window is scaled with linear filtering.
    const bool same = ww == static_cast<GLint>(width()) && wh == static_cast<GLint>(height());
    glBlitNamedFramebuffer(ui_fb_.id(), 0, 0, 0, static_cast<GLint>(width()), static_cast<GLint>(height()), 0, 0, ww,
                           wh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    // Switched on without asking for the earlier state, because init_context() leaves encoding on
    // for the whole layer.
    glEnable(GL_FRAMEBUFFER_SRGB);
}

// ---------------------------------------------------------------------------
// DepthTarget
// ---------------------------------------------------------------------------

Result<DepthTarget> DepthTarget::create(std::uint32_t size, std::string_view label) {
    size = std::max<std::uint32_t>(size, 1);
    DepthTarget t;
    t.texture_ = Texture::create({size, size, TextureFormat::Depth32Float, 1, 1, label});
    t.framebuffer_ = Framebuffer::create(label);
    t.framebuffer_.attach_depth(t.texture_);
    if (auto ok = t.framebuffer_.check_complete(); !ok) return tl::unexpected(ok.error());
    return t;
}

void DepthTarget::copy_from(const DepthTarget& source, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                            std::uint32_t height) const {
    CORVANE_GL_EXPECT(!texture_.empty() && !source.texture_.empty(), "gl::DepthTarget::copy_from(): empty target");
    CORVANE_GL_EXPECT(source.size() == size() && &source != this,
                      "gl::DepthTarget::copy_from(): needs another target of the same size");
    const std::uint32_t n = size();
    // The offsets are clamped first, so n - x and n - y cannot wrap below zero. With n = 1024, x =
    // 1000 and width = 100 the width becomes 24; x = 2000 becomes 1024, the width 0, and nothing
    // is copied.
    x = std::min(x, n);
    y = std::min(y, n);
    width = std::min(width, n - x);
    height = std::min(height, n - y);
    if (width == 0 || height == 0) return;
    glCopyImageSubData(source.texture_.id(), GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), 0,
                       texture_.id(), GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), 0,
                       static_cast<GLsizei>(width), static_cast<GLsizei>(height), 1);
}

// ---------------------------------------------------------------------------
// UniformSlots
// ---------------------------------------------------------------------------

UniformSlots UniformSlots::create(std::uint32_t slot_count, std::uint32_t slot_bytes, std::uint32_t window_bytes,
                                  std::string_view label) {
    CORVANE_GL_EXPECT(detail::context_ready(), "gl::UniformSlots::create(): no GPU device current");
    CORVANE_GL_EXPECT(slot_count > 0 && window_bytes > 0 && window_bytes <= slot_bytes,
                      "gl::UniformSlots::create(): needs slots and a window no larger than a slot");
    GLint align = 1;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    // Slot n starts at n * slot_bytes, so a slot size that is a multiple of the alignment puts
    // every start on a legal offset. With an alignment of 256, slots of 512 bytes pass and slots
    // of 300 do not.
    CORVANE_GL_EXPECT(align > 0 && slot_bytes % static_cast<std::uint32_t>(align) == 0,
                      "gl::UniformSlots::create(): slot size is not a multiple of the uniform offset alignment");
    UniformSlots s;
    s.buffer_ = Buffer::create(std::size_t{slot_count} * slot_bytes, label);
    s.slot_count_ = slot_count;
    s.slot_bytes_ = slot_bytes;
    s.window_bytes_ = window_bytes;
    return s;
}

void UniformSlots::write(std::uint32_t slot, std::span<const std::byte> bytes) {
    CORVANE_GL_EXPECT(slot < slot_count_, "gl::UniformSlots::write(): slot out of range");
    // Slot 3 of 256-byte slots starts at byte 768. The span must fit one slot, as the next one
    // begins directly after it.
    buffer_.write(std::size_t{slot} * slot_bytes_, bytes);
}

void UniformSlots::bind(std::uint32_t binding, std::uint32_t slot) const {
    CORVANE_GL_EXPECT(slot < slot_count_, "gl::UniformSlots::bind(): slot out of range");
    // The shader is given window_bytes_ from the start of the slot; whatever follows up to the
    // slot's end lies outside the bound range.
    buffer_.bind_uniform(binding, std::size_t{slot} * slot_bytes_, window_bytes_);
}

// ---------------------------------------------------------------------------
// Readback
// ---------------------------------------------------------------------------

Result<std::vector<std::uint8_t>> read_rgba8(const Framebuffer& source, std::uint32_t index, std::uint32_t width,
                                             std::uint32_t height, Buffer* pack) {
    CORVANE_GL_EXPECT(detail::context_ready(), "gl::read_rgba8(): no GPU device current");
    // An empty source means the window. Any other must be single-sampled, since glReadPixels
    // refuses a multisampled framebuffer object.
    CORVANE_GL_EXPECT(source.empty() || (index < Framebuffer::kMaxColorAttachments &&
                                         ((source.color_attachments() >> index) & 1u)),
                      "gl::read_rgba8(): no colour attachment at that index");
    CORVANE_GL_EXPECT(width <= (1u << 30) && height <= (1u << 30), "gl::read_rgba8(): size too large");
    if (width == 0 || height == 0) return std::vector<std::uint8_t>{};

    const std::uint64_t stride = padded_row_bytes(width);
    const std::uint64_t total = stride * height;
    CORVANE_GL_EXPECT(total <= static_cast<std::uint64_t>(std::numeric_limits<GLsizeiptr>::max()),
                      "gl::read_rgba8(): picture too large");
    // A new buffer costs a zero fill of the whole picture and fresh pages:
    // the kept one is taken whenever it is large enough.
    Buffer local;
    Buffer& pixels = pack ? *pack : local;
    // A caller's buffer that is too small is replaced in place, so it stays grown for the next
    // call; without one, the local buffer lasts only for this call. A larger buffer is fine, as
    // only the first total bytes are mapped.
    if (pixels.empty() || pixels.size() < total)
        pixels = Buffer::create(static_cast<std::size_t>(total), "screenshot_readback", BufferAccess::Read);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.id());
    glNamedFramebufferReadBuffer(source.id(), source.empty() ? GL_BACK : GL_COLOR_ATTACHMENT0 + index);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pixels.id());
    // GL counts the row length in pixels, here of 4 bytes: if a 100-pixel row were padded to 512
    // bytes, the value would be 128.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(stride / 4));
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The stored bytes, not decoded: encoding off while reading.
    const bool srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE;
    glDisable(GL_FRAMEBUFFER_SRGB);
    // With a pack buffer bound the null pointer means offset 0 in that buffer, and the call can
    // return before the copy is done; the fence below waits for it.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Left bound, the pack buffer would turn the pointer of a later glReadPixels into an offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) return fail("GPU fence could not be created");
    GLenum waited = GL_TIMEOUT_EXPIRED;
    // The flush bit sends the fence to the GPU; without it the wait could run out on commands
    // never submitted. Starting as expired lets the loop enter its first slice.
    for (int i = 0; i < kFenceSlices && waited == GL_TIMEOUT_EXPIRED; ++i)
        waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceSliceNs);
    // Deleted before the result is judged, so the failure returns do not leak it.
    glDeleteSync(fence);
    if (waited == GL_WAIT_FAILED) return fail("GPU fence wait failed");
    if (waited == GL_TIMEOUT_EXPIRED) return fail("GPU readback timed out");

    const void* mapped = glMapNamedBufferRange(pixels.id(), 0, static_cast<GLsizeiptr>(total), GL_MAP_READ_BIT);
    if (!mapped) return fail("GPU buffer mapping failed");
    // GL stores the bottom row first, hence bottom_up. The rows must be taken out before the
    // unmap, which makes the pointer invalid.
    auto rows = unpad_rows({static_cast<const std::uint8_t*>(mapped), static_cast<std::size_t>(total)}, width, height,
                           stride, /*bottom_up=*/true);
    glUnmapNamedBuffer(pixels.id());
    return rows;
}

}  // namespace corvane::gl
