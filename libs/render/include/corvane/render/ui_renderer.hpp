#pragma once
// The UI's GPU renderer. It draws into the frame's linear view, so the UI's
// colours are not sRGB-encoded a second time: its output format is the
// surface format's linear twin (a format without one is used unchanged).
#include "corvane/render/gl_objects.hpp"

namespace corvane {

class UiRenderer {
public:
    UiRenderer() = default;
    static UiRenderer create(gl::TextureFormat surface_format) {
        UiRenderer r;
        r.output_format_ = gl::linear_twin(surface_format);
        return r;
    }

    gl::TextureFormat output_format() const { return output_format_; }

private:
    gl::TextureFormat output_format_ = gl::TextureFormat::Rgba8Unorm;
};

}  // namespace corvane
