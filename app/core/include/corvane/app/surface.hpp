#pragma once
// The window's GPU surface seam: what the frame needs from the surface it
// presents to, so that presentation can be tested without a window.
//
// The renderer always draws into its own offscreen frame target; a surface
// only hands out the next frame slot, shows a finished frame and adopts a
// new size. The window code implements it over SDL2 and its GL context; tests
// use a fake that fails on request.
#include <cstdint>
#include <string_view>

#include <tl/expected.hpp>

namespace corvane {

namespace gl {
class FrameTarget;
}
struct SurfaceConfig;

// Why a surface could not hand out the next frame. The frame reacts to each
// differently: lost → reconfigure and skip the frame; out of memory → end the
// loop; timeout and outdated → a warning and skip the frame.
enum class SurfaceError : std::uint8_t {
    Lost,         // the surface (context) is gone and must be configured again
    OutOfMemory,  // the GPU ran out of memory
    Timeout,      // no frame slot became free in time
    Outdated,     // the window's size no longer matches the configured one
};

// "Lost", "OutOfMemory", "Timeout" or "Outdated": the text of "Surface error: {}".
std::string_view surface_error_name(SurfaceError error);

class Surface {
public:
    virtual ~Surface() = default;

    // Readies the next frame slot; valid until present() or the next acquire().
    virtual tl::expected<void, SurfaceError> acquire() = 0;
    // Shows `frame` (the renderer's finished frame target) in the slot taken
    // by the last acquire().
    virtual void present(const gl::FrameTarget& frame) = 0;
    // Adopts a new size in physical pixels (after a resize or a lost surface).
    virtual void configure(std::uint32_t width, std::uint32_t height) = 0;
    // The frame target the renderer draws the acquired frame into: the size
    // and format of `config`, made anew when either changed. Null when it
    // can't be made (the frame is then skipped; the default makes none).
    virtual gl::FrameTarget* frame_target(const SurfaceConfig& config) {
        (void)config;
        return nullptr;
    }
};

}  // namespace corvane
