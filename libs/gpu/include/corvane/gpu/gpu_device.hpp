#pragma once
// The GPU device: an OpenGL 4.5 core context that the GL layer draws with.
//
// Two ways to get one:
//  - windowless: `GpuAdapter::request_headless()` finds a display and a
//    configuration (the "adapter") through EGL on Mesa's surfaceless
//    platform, and `GpuAdapter::request_device()` creates the context (the
//    "device") and makes it current on the calling thread;
//  - window: the window code creates its own 4.5 core context (SDL2), makes
//    it current and calls `GpuDevice::adopt_current_context()`.
// Either way the layer sets the same context state (clip-space depth 0..1,
// sRGB encoding on writes to sRGB targets, GL error reporting into the log)
// and from then on does not care who made the context current.
//
// A device is used on one thread, one device current per thread (after
// dropping another one, call `make_current()` again). Every GL object
// (gl_objects.hpp) must be destroyed while its device is alive; objects
// destroyed after it skip the GL call, since the context's objects went
// with it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/formats/error.hpp"

namespace corvane {

struct EglAdapter;  // defined by the EGL seam
struct EglDevice;

// What the context reports about itself; valid while the device lives.
struct DeviceInfo {
    std::string label;         // the caller's device label ("corvane_device")
    std::string vendor;        // GL_VENDOR
    std::string renderer;      // GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)")
    std::string version;       // GL_VERSION
    int gl_version = 0;        // 45 for 4.5
    std::int32_t max_texture_size = 0;            // largest 2D texture side, texels
    std::int32_t max_samples = 0;                 // largest multisample count
    std::int32_t uniform_offset_alignment = 0;    // bytes; uniform slot strides are multiples of it
    float max_anisotropy = 1.0f;
    bool polygon_offset_clamp = false;            // glPolygonOffsetClamp available
};

class GpuDevice {
public:
    // Empty: no context. Needs no context itself.
    GpuDevice() = default;
    GpuDevice(GpuDevice&& other) noexcept;
    GpuDevice& operator=(GpuDevice&& other) noexcept;
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;
    // Destroys a windowless context; an adopted context stays with its owner.
    ~GpuDevice();

    // Takes the context current on this thread (made by the window code) as
    // the layer's device. Error "Failed to request GPU device: ..." when no
    // context is current or it offers less than OpenGL 4.5.
    static Result<GpuDevice> adopt_current_context(std::string_view label);

    // Makes this device's context current on the calling thread again (the
    // windowless one; an adopted context is the window code's to make current).
    // False for an empty device or when EGL refuses.
    bool make_current();

    bool valid() const { return ready_; }
    bool headless() const { return egl_ != nullptr; }
    const DeviceInfo& info() const { return info_; }

private:
    friend class GpuAdapter;
    void destroy();

    EglDevice* egl_ = nullptr;  // owned; null for an adopted context
    bool ready_ = false;
    DeviceInfo info_;
};

class GpuAdapter {
public:
    GpuAdapter() = default;
    GpuAdapter(GpuAdapter&& other) noexcept;
    GpuAdapter& operator=(GpuAdapter&& other) noexcept;
    GpuAdapter(const GpuAdapter&) = delete;
    GpuAdapter& operator=(const GpuAdapter&) = delete;
    ~GpuAdapter();

    // The windowless adapter: the EGL surfaceless display with an OpenGL
    // configuration. None when EGL, the surfaceless platform or a usable
    // configuration is missing (the reason is logged at debug level).
    static std::optional<GpuAdapter> request_headless();

    // Creates an OpenGL 4.5 core context on this adapter, makes it current
    // on the calling thread and sets the layer's context state. Error
    // "Failed to request GPU device: ..." naming what failed.
    Result<GpuDevice> request_device(std::string_view label);

private:
    EglAdapter* egl_ = nullptr;  // owned
};

// The capture modes' start: adapter, then device. Without an adapter the
// error text is `adapter_failure` (each capture mode names its own); a
// failed device request gives "Failed to request GPU device: ...".
Result<GpuDevice> create_headless_device(std::string_view adapter_failure = "No suitable GPU adapter found",
                                         std::string_view label = "corvane_device");

}  // namespace corvane
