// Window events: the factories tests and the SDL seam build them with, the
// UI's claim on an event, and the dispatch to the handlers of each kind.
#include "corvane/app/window_events.hpp"

namespace corvane {

namespace {

// Wheel steps given in pixels count this many per line.
constexpr float kWheelPixelsPerLine = 30.0f;

}  // namespace

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

WindowEvent WindowEvent::resized(std::uint32_t width, std::uint32_t height) {
    // The size is stored as it comes, zero included, so a handler must cope with an empty window.
    WindowEvent e;
    e.kind = WindowEventKind::Resized;
    e.width_px = width;
    e.height_px = height;
    return e;
}
WindowEvent WindowEvent::close_requested() {
    WindowEvent e;
    e.kind = WindowEventKind::CloseRequested;
    return e;
}
WindowEvent WindowEvent::key_event(KeyCode key, bool pressed, bool repeat) {
    WindowEvent e;
    e.kind = WindowEventKind::Key;
    e.key = key;
    e.pressed = pressed;
    e.repeat = repeat;
    return e;
}
WindowEvent WindowEvent::cursor_moved(float x, float y) {
    WindowEvent e;
    e.kind = WindowEventKind::CursorMoved;
    e.x_px = x;
    e.y_px = y;
    return e;
}
WindowEvent WindowEvent::wheel_lines(float lines) {
    WindowEvent e;
    e.kind = WindowEventKind::MouseWheel;
    e.wheel_delta = lines;
    return e;
}
WindowEvent WindowEvent::wheel_pixels(float pixels) {
    // Until the dispatch converts it, wheel_delta holds pixels here, so it must be read together
    // with wheel_in_pixels.
    WindowEvent e = wheel_lines(pixels);
    e.wheel_in_pixels = true;
    return e;
}
WindowEvent WindowEvent::mouse_button(PointerButton button, bool pressed) {
    WindowEvent e;
    e.kind = WindowEventKind::MouseButton;
    e.button = button;
    e.pressed = pressed;
    return e;
}
WindowEvent WindowEvent::keyboard_state(std::span<const std::uint8_t> keys_down) {
    WindowEvent e;
    e.kind = WindowEventKind::KeyboardState;
    // The span passed in does not own its bytes. SDL's key array lasts as long as the program
    // needs it, but a caller with a temporary buffer should keep it alive until the event is
    // handled.
    e.keys_down = keys_down;
    return e;
}
WindowEvent WindowEvent::redraw_requested() {
    WindowEvent e;
    e.kind = WindowEventKind::RedrawRequested;
    return e;
}

// An event that is neither keyboard nor pointer is never claimed, whatever the UI holds at the
// time.
bool ui_consumes(const WindowUiBridge& bridge, const WindowEvent& event) {
    if (event.is_keyboard()) return bridge.wants_keyboard();
    if (event.is_pointer()) return bridge.wants_pointer();
    return false;
}

// Either claim is enough here, since there is no event to tell which one applies. Without a
// window, or with a bridge that is not a WindowUiBridge, the answer is false.
bool ui_holds_modifier_keys(const App& app) {
    if (!app.window) return false;
    const auto* bridge = dynamic_cast<const WindowUiBridge*>(app.ui_input.get());
    return bridge && (bridge->wants_pointer() || bridge->wants_keyboard());
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

void handle_window_event(App& app, EventLoopControl& loop, const WindowEvent& event) {
    // A release leaves the held keys before the UI's claim: only presses
    // are the UI's to keep from the flight.
    if (event.is_keyboard() && !event.pressed) app.held_keys.release(event.key);

    // The UI first.
    if (app.window && app.ui_input) {
        // A bridge of another type gives null and claims nothing, so the event goes on to the
        // handlers. A claimed event ends here and reaches none of them.
        if (const auto* bridge = dynamic_cast<const WindowUiBridge*>(app.ui_input.get());
            bridge && ui_consumes(*bridge, event))
            return;
    }

    switch (event.kind) {
    case WindowEventKind::Resized:
        if (app.surface && app.renderer) {
            // The setting is copied before the resize, so the renderer already holds the app's
            // current value when it resizes its targets.
            app.renderer->shadows_enabled = app.shadows_enabled;
            app.renderer->resize_render_targets(event.width_px, event.height_px);
            // The surface takes its size from the renderer's configuration, not from the event,
            // which keeps the two equal. SdlGlSurface::acquire reports Outdated while its
            // configured size differs from the drawable's.
            app.surface->configure(app.renderer->surface_config.width, app.renderer->surface_config.height);
        }
        break;
    case WindowEventKind::CloseRequested: loop.exit(); break;
    case WindowEventKind::Key: handle_key(app, loop, event.key, event.pressed, event.repeat); break;
    case WindowEventKind::CursorMoved: handle_cursor(app, event.x_px, event.y_px); break;
    case WindowEventKind::MouseWheel:
        // Handlers get lines in both cases: 45 pixels become 45 / 30 = 1.5 lines, and a delta
        // already in lines passes unchanged.
        handle_wheel(app, event.wheel_in_pixels ? event.wheel_delta / kWheelPixelsPerLine : event.wheel_delta);
        break;
    case WindowEventKind::MouseButton: handle_mouse_button(app, event.button, event.pressed); break;
    // The SDL loop sends this state on focus loss, and before each redraw while a text field is
    // held, so that a key whose release was missed does not stay held.
    case WindowEventKind::KeyboardState: app.held_keys.keep_only(event.keys_down); break;
    // Input queued ahead of the redraw has been dispatched by now, so this frame already sees its
    // effects.
    case WindowEventKind::RedrawRequested: frame_update(app, loop); break;
    case WindowEventKind::Other: break;
    }
}

}  // namespace corvane
