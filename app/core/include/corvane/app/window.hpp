#pragma once
// The program's window and its event loop, over SDL2 with an OpenGL 4.5 core
// context (window_sdl.cpp is the one file that talks to SDL2).
//
//   create_event_loop       SDL's video subsystem
//   run_event_loop          continuous polling: on_resume first, then every
//                           SDL event of the window becomes a WindowEvent for
//                           handle_window_event, and each time the queue is
//                           empty request_next_frame asks for the next redraw
//   check_event_loop_result "Event loop error: {}"
//   on_resume               window, context, device, renderer, world,
//                           aircraft, manipulators, audio, UI bridge
//
// The renderer draws into its own frame target; the window's surface blits
// it to the default framebuffer and swaps (vertical synchronisation on).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/render/renderer.hpp"

struct SDL_Window;

namespace corvane {

// ---------------------------------------------------------------------------
// Surface formats and configuration (pure)
// ---------------------------------------------------------------------------

// A format a window surface may offer.
enum class SurfaceFormat : std::uint8_t { Rgba8Unorm, Rgba8UnormSrgb, Bgra8Unorm, Bgra8UnormSrgb };

constexpr bool is_srgb(SurfaceFormat f) {
    return f == SurfaceFormat::Rgba8UnormSrgb || f == SurfaceFormat::Bgra8UnormSrgb;
}
// The same layout without sRGB encoding; a linear format is its own twin.
constexpr SurfaceFormat linear_twin(SurfaceFormat f) {
    switch (f) {
    case SurfaceFormat::Rgba8UnormSrgb: return SurfaceFormat::Rgba8Unorm;
    case SurfaceFormat::Bgra8UnormSrgb: return SurfaceFormat::Bgra8Unorm;
    default: return f;
    }
}

// The chosen format and the one extra view format (its linear twin).
struct SurfaceFormatChoice {
    SurfaceFormat format = SurfaceFormat::Rgba8UnormSrgb;
    SurfaceFormat view_format = SurfaceFormat::Rgba8Unorm;
};

// The first sRGB format of `offered`, else its first; none for an empty list.
std::optional<SurfaceFormatChoice> choose_surface_format(std::span<const SurfaceFormat> offered);

// The window surface's configuration: render attachment, the chosen format
// (as the renderer's texture format: the byte order is the blit's concern),
// the inner size with each side at least 1, automatic vertical
// synchronisation, latency 2, the first alpha mode, the linear twin as the
// one view format. None when `offered` is empty.
std::optional<SurfaceConfig> window_surface_config(std::span<const SurfaceFormat> offered, std::uint32_t width_px,
                                                   std::uint32_t height_px);

// "Corvane — {aircraft name}".
std::string window_title(std::string_view aircraft_name);

// Why the window library's video driver `driver` cannot hold the window:
// none for a driver that shows one. With no display the library falls back
// to a driver that draws nowhere ("offscreen", "dummy", "evdev"), and the
// simulator would run unseen and never stop; such a driver is accepted only
// when the user named it (`requested`, the SDL_VIDEODRIVER setting). An
// empty `driver` means none could be started.
std::optional<std::string> window_driver_problem(std::string_view driver, std::string_view requested);

// The initial inner size of the window, logical pixels.
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 800;

// ---------------------------------------------------------------------------
// Window start-up and redraws
// ---------------------------------------------------------------------------

// Creates everything of the window on the first call (see above); later calls
// change nothing. Errors (the program stops with them, status 101):
// "Failed to create window: {}" (also for a video driver that shows no
// window, window_driver_problem), "Failed to create GPU surface: {}",
// "No suitable GPU adapter found", "Failed to request GPU device: {}".
Result<void> on_resume(App& app);

// Asks the window for its next redraw, which arrives as a RedrawRequested
// window event; nothing without a window.
void request_next_frame(App& app);

void set_window_title(SDL_Window& window, std::string_view aircraft_name);

// ---------------------------------------------------------------------------
// The event loop
// ---------------------------------------------------------------------------

// SDL's video subsystem, held while the loop lives. Move-only.
class EventLoop {
public:
    EventLoop(EventLoop&& other) noexcept;
    EventLoop& operator=(EventLoop&& other) noexcept;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop();

    // False after the loop was moved away.
    bool valid() const { return owns_video_; }

private:
    friend Result<EventLoop> create_event_loop();
    EventLoop() = default;
    bool owns_video_ = false;
};

// Error "Failed to create event loop: {}" with SDL's reason.
Result<EventLoop> create_event_loop();

// Why the loop ended early: a fatal stop of the handler (a start-up failure
// of on_resume, a surface out of memory), whose text is final, or a failure
// of the loop itself.
struct LoopError {
    bool handler_stop = false;
    Error error;
};
using LoopResult = tl::expected<void, LoopError>;

// Runs the loop with `app` as its handler until a handler asks it to exit.
LoopResult run_event_loop(EventLoop& loop, App& app);

// The same for `max_passes` passes at most (tests and tools): each pass
// polls the queue empty and then asks for the next redraw.
LoopResult run_event_loop_for(EventLoop& loop, App& app, std::size_t max_passes);

// The loop's outcome as main sees it: a handler's stop as it is, a failure
// of the loop as "Event loop error: {}".
Result<void> check_event_loop_result(const LoopResult& outcome);

}  // namespace corvane
