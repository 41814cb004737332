#pragma once
// The seam between the GL layer and EGL: a windowless OpenGL context on
// Mesa's surfaceless platform. It implements the "adapter" (an initialised
// EGL display with a configuration for desktop OpenGL) and the "device" (a
// 4.5 core context, current on the calling thread with no surface). It needs
// from its partner, gpu_device.cpp, only that every device is destroyed on
// the thread that made it current, before the process ends.
//
// The display is shared by every adapter and device of the process and
// terminated with the last of them.
#include <string>

namespace corvane {

struct EglAdapter;
struct EglDevice;

// Null, with the reason in `why`, when EGL, the surfaceless platform or an
// OpenGL configuration is missing.
EglAdapter* egl_open_adapter(std::string& why);
void egl_close_adapter(EglAdapter* adapter);

// Creates a 4.5 core context (a debug context when `debug`) and makes it
// current. Null, with the EGL error in `why`, on failure. The device keeps
// its own hold on the display; the adapter may be closed afterwards.
EglDevice* egl_create_device(EglAdapter* adapter, bool debug, std::string& why);
bool egl_make_current(EglDevice* device);
void egl_destroy_device(EglDevice* device);

}  // namespace corvane
