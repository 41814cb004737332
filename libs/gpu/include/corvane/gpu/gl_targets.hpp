#pragma once
// Render targets, per-object uniform slots and readback on the GL layer.
//
//  - `MsaaTarget`: the multisampled colour and depth the scene is drawn into
//    ("msaa_color_texture", "depth_texture"); resolved into a FrameTarget.
//  - `FrameTarget`: the single-sampled frame in an sRGB format with its linear
//    twin view; the scene resolves into the sRGB side, the UI draws into the
//    linear side so its colours are not encoded twice; read back as RGBA rows
//    or shown by a blit to the window.
//  - `DepthTarget`: a depth-only target for a shadow map, sampled afterwards
//    through a depth-compare sampler.
//  - `UniformSlots`: one uniform buffer cut into fixed-size slots; a draw
//    binds its slot's window (the per-object model matrices).
//  - `read_rgba8`: fenced readback of a colour attachment into top-down rows.
// Sizes are raised to at least 1 × 1.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"
#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/readback.hpp"

namespace corvane::gl {

class FrameTarget;

class MsaaTarget {
public:
    MsaaTarget() = default;
    // Colour in `color_format` and 32-bit float depth, `samples` each.
    static Result<MsaaTarget> create(std::uint32_t width, std::uint32_t height, TextureFormat color_format,
                                     std::uint32_t samples = 4);

    // Adopts a new size: both textures are made anew. A zero width or height
    // changes nothing and returns false.
    bool resize(std::uint32_t width, std::uint32_t height);

    std::uint32_t width() const { return color_.width(); }
    std::uint32_t height() const { return color_.height(); }
    const Texture& color() const { return color_; }
    const Texture& depth() const { return depth_; }
    const Framebuffer& framebuffer() const { return framebuffer_; }

    // Resolves the colour samples into the sRGB side of `frame` (same size).
    void resolve_into(const FrameTarget& frame) const;

private:
    Texture color_, depth_;
    Framebuffer framebuffer_;
    std::uint32_t samples_ = 4;
};

class FrameTarget {
public:
    FrameTarget() = default;
    // A single-sampled texture in `format` ("offscreen_color" by default) with
    // its linear twin view and one framebuffer on each.
    static Result<FrameTarget> create(std::uint32_t width, std::uint32_t height, TextureFormat format,
                                      std::string_view label = "offscreen_color");

    std::uint32_t width() const { return texture_.width(); }
    std::uint32_t height() const { return texture_.height(); }
    const Texture& texture() const { return texture_; }          // in the frame's own format
    const Texture& linear_view() const { return linear_view_; }  // the linear twin
    const Framebuffer& scene_framebuffer() const { return scene_fb_; }
    const Framebuffer& ui_framebuffer() const { return ui_fb_; }

    // The picture as 4 × width × height bytes, rows top to bottom, the bytes
    // as stored (sRGB-encoded for an sRGB frame). The pixel buffer it reads
    // through is kept for the next readback, so a target read every frame
    // allocates GPU memory once.
    Result<std::vector<std::uint8_t>> read_rgba8() const;

    // Copies the stored bytes to the window's default framebuffer, scaled to
    // `window_width` × `window_height`, without encoding them again.
    void blit_to_window(std::uint32_t window_width, std::uint32_t window_height) const;

private:
    Texture texture_, linear_view_;
    Framebuffer scene_fb_, ui_fb_;
    mutable Buffer readback_;  // "screenshot_readback", made by the first read_rgba8()
};

class DepthTarget {
public:
    DepthTarget() = default;
    // A `size` × `size` 32-bit float depth texture and a depth-only framebuffer.
    static Result<DepthTarget> create(std::uint32_t size, std::string_view label);

    std::uint32_t size() const { return texture_.width(); }
    const Texture& texture() const { return texture_; }
    const Framebuffer& framebuffer() const { return framebuffer_; }

    // Copies the texels [x, x + width) × [y, y + height) of `source` (same
    // size, another target) to the same place here, depth values as stored;
    // the rectangle is cut to the map, an empty one copies nothing.
    void copy_from(const DepthTarget& source, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                   std::uint32_t height) const;

private:
    Texture texture_;
    Framebuffer framebuffer_;
};

class UniformSlots {
public:
    UniformSlots() = default;
    // `slot_count` slots of `slot_bytes` each (a multiple of the device's
    // uniform offset alignment); a bound slot shows its first `window_bytes`.
    static UniformSlots create(std::uint32_t slot_count, std::uint32_t slot_bytes, std::uint32_t window_bytes,
                               std::string_view label);

    std::uint32_t slot_count() const { return slot_count_; }
    std::uint32_t slot_bytes() const { return slot_bytes_; }
    const Buffer& buffer() const { return buffer_; }

    // Writes `bytes` from the start of `slot` on (may run on into the following
    // slots, for a whole frame's slots in one write).
    void write(std::uint32_t slot, std::span<const std::byte> bytes);
    // Binds the window of `slot` to uniform binding point `binding`.
    void bind(std::uint32_t binding, std::uint32_t slot) const;

private:
    Buffer buffer_;
    std::uint32_t slot_count_ = 0, slot_bytes_ = 0, window_bytes_ = 0;
};

// Reads colour attachment `index` of a single-sampled `source` framebuffer
// through a pixel buffer and a fence: 4 × width × height bytes, rows top to
// bottom, the stored bytes without sRGB conversion. Errors when the GPU does
// not finish or the buffer cannot be mapped. `pack`, when given, is the pixel
// buffer to read through: kept if large enough, made anew (and left there for
// the next call) if not.
Result<std::vector<std::uint8_t>> read_rgba8(const Framebuffer& source, std::uint32_t index, std::uint32_t width,
                                             std::uint32_t height, Buffer* pack = nullptr);

}  // namespace corvane::gl
