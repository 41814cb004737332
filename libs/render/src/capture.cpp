// Offscreen captures: render_frame into the renderer's capture target, read back.
#include <algorithm>

#include "corvane/gpu/image.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

// Pixels per UI point of every capture.
constexpr float kCapturePixelsPerPoint = 1.0f;

Result<RgbaImage> capture_image(Renderer& r, const Vec3& eye, const Vec3& target, const Vec3& aircraft_position,
                                const Quat& aircraft_rotation, const DatarefMap& datarefs, float hour,
                                std::span<const DebugLine> lines, const UiPrimitives& ui,
                                const UiTexturesDelta& ui_textures) {
    // render_frame covers every pixel (the resolve, then the UI on top), so
    // the kept target shows nothing of the capture before.
    const SurfaceConfig& want = r.surface_config;
    // A reference to the renderer's own target, so the assignment below replaces the one that is
    // kept for later captures.
    gl::FrameTarget& frame = r.capture_target;
    // A surface side of 0 is compared as 1.
    const std::uint32_t want_width = std::max<std::uint32_t>(want.width, 1);
    const std::uint32_t want_height = std::max<std::uint32_t>(want.height, 1);
    // The target is made on the first capture and again when the surface changes size or format;
    // otherwise it is reused.
    if (frame.scene_framebuffer().empty() || frame.width() != want_width || frame.height() != want_height ||
        frame.texture().format() != want.format) {
        auto made = gl::FrameTarget::create(want.width, want.height, want.format, "offscreen_color");
        // The kept target is replaced only after a successful creation, so a failure here leaves
        // it as it was.
        if (!made) return tl::unexpected(made.error());
        frame = std::move(*made);
    }
    // At one pixel per point, UI coordinates are pixel coordinates. The size is taken from the
    // target itself, so it agrees with the image returned below.
    const ScreenDescriptor screen{{frame.width(), frame.height()}, kCapturePixelsPerPoint};
    r.render_frame(frame, eye, target, kWorldUp, aircraft_position, aircraft_rotation, datarefs, hour, lines, ui,
                   ui_textures, screen);
    // Reads what render_frame has just drawn, so it has to follow that call.
    auto pixels = frame.read_rgba8();
    if (!pixels) return tl::unexpected(pixels.error());
    return RgbaImage{frame.width(), frame.height(), std::move(*pixels)};
}

}  // namespace

// Returns the bare RGBA bytes without their size; a caller has to know the width and height from
// the surface configuration.
Result<std::vector<std::uint8_t>> capture_frame_rgba(Renderer& renderer, const Vec3& eye, const Vec3& target,
                                                     const Vec3& aircraft_position, const Quat& aircraft_rotation,
                                                     const DatarefMap& datarefs, float hour,
                                                     std::span<const DebugLine> lines, const UiPrimitives& ui,
                                                     const UiTexturesDelta& ui_textures) {
    auto image = capture_image(renderer, eye, target, aircraft_position, aircraft_rotation, datarefs, hour, lines, ui,
                               ui_textures);
    if (!image) return tl::unexpected(image.error());
    // Moved, so the pixel buffer is not copied on its way out.
    return std::move(image->pixels);
}

Result<std::vector<std::uint8_t>> Renderer::render_to_rgba(const Vec3& eye, const Vec3& target,
                                                           const Vec3& aircraft_position,
                                                           const Quat& aircraft_rotation, const DatarefMap& datarefs,
                                                           float hour, std::span<const DebugLine> lines) {
    // Passes empty primitives and an empty texture delta, so the capture holds the scene without
    // UI.
    return capture_frame_rgba(*this, eye, target, aircraft_position, aircraft_rotation, datarefs, hour, lines, {}, {});
}

Result<void> Renderer::render_to_file(const Vec3& eye, const Vec3& target, const Vec3& aircraft_position,
                                      const Quat& aircraft_rotation, const DatarefMap& datarefs, float hour,
                                      std::span<const DebugLine> lines, const std::filesystem::path& path) {
    // Shares the path of the UI variant with an empty UI frame, so both write their files in the
    // same way.
    return render_with_ui_to_file(eye, target, aircraft_position, aircraft_rotation, datarefs, hour, lines, {}, path);
}

Result<void> Renderer::render_with_ui_to_file(const Vec3& eye, const Vec3& target, const Vec3& aircraft_position,
                                              const Quat& aircraft_rotation, const DatarefMap& datarefs, float hour,
                                              std::span<const DebugLine> lines, const OffscreenUiFrame& ui,
                                              const std::filesystem::path& path) {
    // Goes to capture_image directly, not through capture_frame_rgba, because the writer needs the
    // width and height as well.
    auto image = capture_image(*this, eye, target, aircraft_position, aircraft_rotation, datarefs, hour, lines,
                               ui.primitives, ui.textures);
    // A failed capture returns before the writer is called, so an existing file at the path is
    // left alone.
    if (!image) return tl::unexpected(image.error());
    // write_rgba_image creates the missing folders and writes through a temporary file.
    return write_rgba_image(path, image->pixels, image->width, image->height);
}

}  // namespace corvane
