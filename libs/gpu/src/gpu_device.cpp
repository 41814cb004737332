/*
 * Obtains an OpenGL context and prepares it for the GPU layer. GpuAdapter makes devices from a
 * windowless EGL adapter, while adopt_current_context() uses a context made elsewhere; both ways
 * run init_context(), which checks the version, fills DeviceInfo and sets the lasting GL state.
 * Only then is the shared context-ready flag raised, which the pipeline and target code tests
 * before it calls GL. GpuDevice lowers the flag when a ready device is destroyed, and frees the
 * context if it came from EGL.
 */
#include "corvane/gpu/gpu_device.hpp"

#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"
#include "egl_seam.hpp"
#include "gl_internal.hpp"

namespace corvane {

namespace {

constexpr std::string_view kDeviceFailure = "Failed to request GPU device";

#ifdef NDEBUG
constexpr bool kDebugContext = false;
#else
constexpr bool kDebugContext = true;
#endif

void GLAPIENTRY on_gl_message(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                              const GLchar* message, const void* /*user*/) {
    if (!message) return;
    const std::string_view text =
        length >= 0 ? std::string_view(message, static_cast<std::size_t>(length)) : std::string_view(message);
    auto& log = logger_for("zph_render");
    // Compile and link failures reach their caller with the info log; they
    // are not logged twice.
    const bool compiler = source == GL_DEBUG_SOURCE_SHADER_COMPILER || type == GL_DEBUG_TYPE_OTHER;
    // An API error of medium severity becomes a warning and a performance hint of medium severity
    // a debug line; GL_DEBUG_TYPE_OTHER goes to debug even at high severity.
    if (!compiler && (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH))
        log.warn("GL error {}: {}", id, text);
    else
        log.debug("GL message {}: {}", id, text);
}

std::string gl_string(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on failure, and a std::string must not be built from null.
    return s ? std::string(s) : std::string();
}

// Checks the current context and sets the state every part of the layer
// relies on. Runs once per device, whoever made the context.
Result<DeviceInfo> init_context(std::string_view label) {
    // The number is major times ten plus minor, so 45 is 4.5, and 33 is reported as 3.3.
    const int version = epoxy_gl_version();
    if (version == 0) return fail(fmt::format("{}: no OpenGL context is current", kDeviceFailure));
    if (version < 45)
        return fail(fmt::format("{}: OpenGL 4.5 needed, the context offers {}.{}", kDeviceFailure, version / 10,
                                version % 10));

    DeviceInfo info;
    info.label = std::string(label);
    info.vendor = gl_string(GL_VENDOR);
    info.renderer = gl_string(GL_RENDERER);
    info.version = gl_string(GL_VERSION);
    info.gl_version = version;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.max_texture_size);
    glGetIntegerv(GL_MAX_SAMPLES, &info.max_samples);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &info.uniform_offset_alignment);
    if (epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &info.max_anisotropy);
    // The same test as has_polygon_offset_clamp() in the pipeline code; change both together, or
    // this field would no longer match what the draws do.
    info.polygon_offset_clamp =
        version >= 46 || epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp") ||
        epoxy_has_gl_extension("GL_EXT_polygon_offset_clamp");

    // Depth 0..1 in clip space, as our projection matrices produce it.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // Writes (draws, clears, blits) into sRGB attachments are encoded.
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_MULTISAMPLE);
    // Rows of pixel uploads start at multiples of 4 bytes: a row of 3 one-byte pixels occupies 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    // GL errors go to the log; a debug context also reports the rest.
    glEnable(GL_DEBUG_OUTPUT);
    // Runs the callback inside the GL call that caused the message, on the same thread, so log
    // lines keep the order of the calls.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(on_gl_message, nullptr);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);

    logger_for("zph_render").info("GPU device {}: {} ({})", info.label, info.renderer, info.version);
    return info;
}

}  // namespace

// ---------------------------------------------------------------------------
// GpuDevice
// ---------------------------------------------------------------------------

GpuDevice::GpuDevice(GpuDevice&& other) noexcept
    : egl_(std::exchange(other.egl_, nullptr)), ready_(std::exchange(other.ready_, false)),
      info_(std::exchange(other.info_, {})) {}

GpuDevice& GpuDevice::operator=(GpuDevice&& other) noexcept {
    if (this != &other) {
        // Releases the device held so far; the exchanges then leave other without context or ready
        // state, so its destructor has nothing to release.
        destroy();
        egl_ = std::exchange(other.egl_, nullptr);
        ready_ = std::exchange(other.ready_, false);
        info_ = std::exchange(other.info_, {});
    }
    return *this;
}

GpuDevice::~GpuDevice() { destroy(); }

// The flag falls before the context goes, so code that tests it, such as ~RenderPass(), makes no
// call into a dead context. An adopted device has no egl_, and its context stays alive for its
// maker. A second call finds nothing left to do.
void GpuDevice::destroy() {
    if (ready_) gl::detail::set_context_ready(false);
    ready_ = false;
    if (egl_) egl_destroy_device(std::exchange(egl_, nullptr));
    info_ = {};
}

Result<GpuDevice> GpuDevice::adopt_current_context(std::string_view label) {
    auto info = init_context(label);
    if (!info) return tl::unexpected(info.error());
    GpuDevice device;
    device.info_ = std::move(*info);
    device.ready_ = true;
    gl::detail::set_context_ready(true);
    return device;
}

// For an adopted context nothing is switched: the caller must have made it current. The flag is
// raised only once the switch has worked.
bool GpuDevice::make_current() {
    if (!ready_) return false;
    if (egl_ && !egl_make_current(egl_)) return false;
    gl::detail::set_context_ready(true);
    return true;
}

// ---------------------------------------------------------------------------
// GpuAdapter
// ---------------------------------------------------------------------------

GpuAdapter::GpuAdapter(GpuAdapter&& other) noexcept : egl_(std::exchange(other.egl_, nullptr)) {}

GpuAdapter& GpuAdapter::operator=(GpuAdapter&& other) noexcept {
    if (this != &other) {
        egl_close_adapter(egl_);
        egl_ = std::exchange(other.egl_, nullptr);
    }
    return *this;
}

GpuAdapter::~GpuAdapter() { egl_close_adapter(egl_); }

std::optional<GpuAdapter> GpuAdapter::request_headless() {
    std::string why;
    EglAdapter* egl = egl_open_adapter(why);
    if (!egl) {
        logger_for("zph_render").debug("No windowless GPU adapter: {}", why);
        return std::nullopt;
    }
    GpuAdapter adapter;
    adapter.egl_ = egl;
    return adapter;
}

Result<GpuDevice> GpuAdapter::request_device(std::string_view label) {
    if (!egl_) return fail(fmt::format("{}: no adapter", kDeviceFailure));
    std::string why;
    EglDevice* egl = egl_create_device(egl_, kDebugContext, why);
    if (!egl) return fail(fmt::format("{}: {}", kDeviceFailure, why));
    GpuDevice device;
    device.egl_ = egl;
    // Relies on egl_create_device() having left the new context current, since init_context() asks
    // the current one.
    auto info = init_context(label);
    if (!info) return tl::unexpected(info.error());  // `device` destroys the context
    device.info_ = std::move(*info);
    device.ready_ = true;
    gl::detail::set_context_ready(true);
    return device;
}

// The adapter is a local and closes on return, so the device has to live on without it.
// adapter_failure is the error text only when no adapter opens; later failures bring their own.
Result<GpuDevice> create_headless_device(std::string_view adapter_failure, std::string_view label) {
    auto adapter = GpuAdapter::request_headless();
    if (!adapter) return fail(std::string(adapter_failure));
    return adapter->request_device(label);
}

}  // namespace corvane
