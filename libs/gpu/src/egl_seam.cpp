/*
 * Opens a surfaceless EGL display and builds OpenGL 4.5 core contexts on it. An adapter carries
 * the display and a configuration; a device copies the display out of the adapter and adds its own
 * context. Each successful hold_display() is matched by one drop_display(), on the failure paths
 * too, and the last drop terminates the display. Failures return null with the reason in `why`,
 * and EGL's error is read before any clean-up call can replace it.
 */
#include "egl_seam.hpp"

#include <mutex>

#include <epoxy/egl.h>
#include <fmt/format.h>

namespace corvane {

struct EglAdapter {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;  // EGL_NO_CONFIG_KHR when the display needs none
};

struct EglDevice {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// eglInitialize is not counted by EGL: one eglTerminate ends the display for
// everyone. We count holders ourselves.
std::mutex g_display_mutex;
// Open adapters plus live devices, guarded by g_display_mutex: one adapter with two devices makes
// 3. One count is enough because every adapter asks for the same default surfaceless display.
int g_display_holders = 0;

// eglGetError also resets the stored error, so call this once, straight after the failing call.
// EGL_BAD_MATCH reads "EGL_BAD_MATCH (0x3009)".
std::string egl_error_text() {
    const EGLint e = eglGetError();
    const char* name = "unknown EGL error";
    switch (e) {
        case EGL_SUCCESS: name = "EGL_SUCCESS"; break;
        case EGL_NOT_INITIALIZED: name = "EGL_NOT_INITIALIZED"; break;
        case EGL_BAD_ACCESS: name = "EGL_BAD_ACCESS"; break;
        case EGL_BAD_ALLOC: name = "EGL_BAD_ALLOC"; break;
        case EGL_BAD_ATTRIBUTE: name = "EGL_BAD_ATTRIBUTE"; break;
        case EGL_BAD_CONFIG: name = "EGL_BAD_CONFIG"; break;
        case EGL_BAD_CONTEXT: name = "EGL_BAD_CONTEXT"; break;
        case EGL_BAD_DISPLAY: name = "EGL_BAD_DISPLAY"; break;
        case EGL_BAD_MATCH: name = "EGL_BAD_MATCH"; break;
        case EGL_BAD_PARAMETER: name = "EGL_BAD_PARAMETER"; break;
        case EGL_BAD_SURFACE: name = "EGL_BAD_SURFACE"; break;
        default: break;
    }
    return fmt::format("{} (0x{:04X})", name, static_cast<unsigned>(e));
}

// The lock covers both the initialise and the count; otherwise another thread's last drop could
// terminate the display between the two. On false nothing was counted, so the caller must not
// drop.
bool hold_display(EGLDisplay display) {
    std::lock_guard lock(g_display_mutex);
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return false;
    ++g_display_holders;
    return true;
}

void drop_display(EGLDisplay display) {
    std::lock_guard lock(g_display_mutex);
    if (--g_display_holders == 0) eglTerminate(display);
}

}  // namespace

EglAdapter* egl_open_adapter(std::string& why) {
    // Client extensions are asked of EGL_NO_DISPLAY. Without the platform
    // extension the surfaceless display does not exist.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
        !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        why = "EGL offers no surfaceless platform";
        return nullptr;
    }
    // Not epoxy's eglGetPlatformDisplay: its resolver aborts on this EGL.
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        why = "no surfaceless EGL display: " + egl_error_text();
        return nullptr;
    }
    if (!hold_display(display)) {
        why = "eglInitialize failed: " + egl_error_text();
        return nullptr;
    }
    // From here on the display is held and every failure must give it back. The text is built as
    // the argument, so EGL's error is read before drop_display() runs.
    auto fail_with = [&](std::string text) -> EglAdapter* {
        why = std::move(text);
        drop_display(display);
        return nullptr;
    };
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context"))
        return fail_with("EGL display cannot make a context current without a surface");
    if (!eglBindAPI(EGL_OPENGL_API)) return fail_with("EGL has no desktop OpenGL: " + egl_error_text());

    // Any configuration that renders desktop OpenGL; we never make a
    // surface, so the surface type does not matter.
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig may succeed and still match nothing, hence the test of `count`.
    if (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1) {
        if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context"))
            return fail_with("no EGL configuration for desktop OpenGL");
        config = EGL_NO_CONFIG_KHR;
    }
    return new EglAdapter{display, config};
}

void egl_close_adapter(EglAdapter* adapter) {
    if (!adapter) return;
    drop_display(adapter->display);
    delete adapter;
}

EglDevice* egl_create_device(EglAdapter* adapter, bool debug, std::string& why) {
    if (!adapter) {
        why = "no adapter";
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads, and this may not be the
    // thread that opened the adapter.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "eglBindAPI failed: " + egl_error_text();
        return nullptr;
    }
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                              4,
                              EGL_CONTEXT_MINOR_VERSION,
                              5,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_CONTEXT_FLAGS_KHR,
                              debug ? EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR : 0,
                              EGL_NONE};
    EGLContext context = eglCreateContext(adapter->display, adapter->config, EGL_NO_CONTEXT, attribs);
    if (context == EGL_NO_CONTEXT) {
        why = "no OpenGL 4.5 core context: " + egl_error_text();
        return nullptr;
    }
    if (!hold_display(adapter->display)) {
        why = "eglInitialize failed: " + egl_error_text();
        // No device owns the context yet, so it is destroyed by hand.
        eglDestroyContext(adapter->display, context);
        return nullptr;
    }
    auto* device = new EglDevice{adapter->display, context};
    // The device now owns both the context and a hold, so egl_destroy_device() undoes everything.
    if (!egl_make_current(device)) {
        why = "eglMakeCurrent failed: " + egl_error_text();
        egl_destroy_device(device);
        return nullptr;
    }
    return device;
}

bool egl_make_current(EglDevice* device) {
    if (!device) return false;
    return eglMakeCurrent(device->display, EGL_NO_SURFACE, EGL_NO_SURFACE, device->context) == EGL_TRUE;
}

void egl_destroy_device(EglDevice* device) {
    if (!device) return;
    // EGL only marks a context for deletion while it is current, so it is released first. The
    // display hold goes last, since the context needs a live display until it is destroyed.
    if (eglGetCurrentContext() == device->context)
        eglMakeCurrent(device->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(device->display, device->context);
    drop_display(device->display);
    delete device;
}

}  // namespace corvane
