#pragma once
// Window events and key bindings: what the program does with each event of
// its window. The event loop (window.hpp, over SDL2) turns the window
// library's events into `WindowEvent`s and hands each to
// `handle_window_event`; tests build the events by hand, without a window.
//
// The UI sees every event first (the loop feeds the raw event to the UI
// toolkit's bridge); a key press that the UI wants the keyboard for, or a
// pointer event that it wants the pointer for, goes no further. A key
// release always reaches `held_keys`, whoever had the press, so a key held
// for the flight never stays held because a text field took the keyboard
// before it was let go.
//
// Key presses only fill `held_keys` and run the press bindings; continuous
// controls (yoke, throttle, mixture, trim, toe brakes) follow the held keys
// in the frame. Both come from the one binding table (key_bindings.hpp).
// The window also reports the keyboard itself (KeyboardState) when it loses
// the keyboard and while the UI holds a text field: keys held that the
// keyboard reports up are let go.
//
// Sources, one per concern: window_events.cpp (event factories, the UI's
// claim, dispatch), key_bindings.cpp, radio_commands.cpp (cockpit commands
// and the datarefs they publish), manipulators.cpp (pointer and wheel).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/key_codes.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

enum class WindowEventKind : std::uint8_t {
    Resized,          // width_px × height_px, the new inner size
    CloseRequested,
    Key,              // key, pressed, repeat
    CursorMoved,      // x_px, y_px from the top-left corner
    MouseWheel,       // wheel_delta, in lines or in pixels
    MouseButton,      // button, pressed
    KeyboardState,    // keys_down
    RedrawRequested,
    Other,
};

enum class PointerButton : std::uint8_t { Left, Right, Middle, Other };

// One event of the program's window; only the fields of its kind are read.
struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Other;
    std::uint32_t width_px = 0, height_px = 0;
    KeyCode key = 0;           // physical key (US layout position)
    bool pressed = false;      // key or button went down (false: released)
    bool repeat = false;       // the key's auto-repeat
    float x_px = 0.0f, y_px = 0.0f;
    float wheel_delta = 0.0f;  // positive: away from the user
    bool wheel_in_pixels = false;
    PointerButton button = PointerButton::Other;
    // The keyboard as the window library reports it: one byte per key code,
    // non-zero for a key down; codes past its end are up. Valid while the
    // event is handled.
    std::span<const std::uint8_t> keys_down;

    static WindowEvent resized(std::uint32_t width, std::uint32_t height);
    static WindowEvent close_requested();
    static WindowEvent key_event(KeyCode key, bool pressed, bool repeat = false);
    static WindowEvent cursor_moved(float x, float y);
    static WindowEvent wheel_lines(float lines);
    static WindowEvent wheel_pixels(float pixels);
    static WindowEvent mouse_button(PointerButton button, bool pressed);
    static WindowEvent keyboard_state(std::span<const std::uint8_t> keys_down);
    static WindowEvent redraw_requested();

    bool is_keyboard() const { return kind == WindowEventKind::Key; }
    bool is_pointer() const {
        return kind == WindowEventKind::CursorMoved || kind == WindowEventKind::MouseWheel ||
               kind == WindowEventKind::MouseButton;
    }
};

// The UI bridge of a window: besides the frame's input hand-over, it says
// which events the UI takes for itself (its keyboard and pointer claims as
// they stand after the UI saw the event).
class WindowUiBridge : public UiInputBridge {
public:
    virtual bool wants_keyboard() const = 0;
    virtual bool wants_pointer() const = 0;
};

// Whether the UI consumes `event`: a key event while it wants the
// keyboard, a pointer event while it wants the pointer. (The dispatch lets a
// consumed key release go on to the held keys.)
bool ui_consumes(const WindowUiBridge& bridge, const WindowEvent& event);

// Whether the held Shift and Ctrl keys are the UI's now rather than the
// throttle's: while the UI claims the pointer they modify a click or a drag
// in one of its windows (Ctrl+click types a slider's value), while it
// claims the keyboard they modify what a text field takes. Held over the 3D
// view, or without a window's UI, they fly. They stay held keys either way,
// for the key bindings that test them.
bool ui_holds_modifier_keys(const App& app);

// ---------------------------------------------------------------------------
// Keys of the bindings (SDL2 scancodes, which are the USB HID usage ids)
// ---------------------------------------------------------------------------

inline constexpr KeyCode kKeyB = 5;
inline constexpr KeyCode kKeyC = 6;
inline constexpr KeyCode kKeyF = 9;
inline constexpr KeyCode kKeyG = 10;
inline constexpr KeyCode kKeyM = 16;
inline constexpr KeyCode kKeyO = 18;
inline constexpr KeyCode kKeyP = 19;
inline constexpr KeyCode kKeyR = 21;
inline constexpr KeyCode kKeyU = 24;
inline constexpr KeyCode kKeyV = 25;
inline constexpr KeyCode kKeyY = 28;
inline constexpr KeyCode kKey1 = 30;  // 1 .. 9 follow in order, then 0
inline constexpr KeyCode kKey2 = 31;
inline constexpr KeyCode kKey3 = 32;
inline constexpr KeyCode kKey4 = 33;
inline constexpr KeyCode kKey5 = 34;
inline constexpr KeyCode kKey8 = 37;
inline constexpr KeyCode kKey9 = 38;
inline constexpr KeyCode kKeyReturn = 40;
inline constexpr KeyCode kKeyEscape = 41;
inline constexpr KeyCode kKeySlash = 56;
inline constexpr KeyCode kKeyKeypad1 = 89;  // keypad 1 .. 9 follow in order, then keypad 0
inline constexpr KeyCode kKeyKeypad9 = 97;
inline constexpr KeyCode kKeyKeypad0 = 98;

// The keypad digit of `key`, or −1 for any other key.
int keypad_digit(KeyCode key);

// ---------------------------------------------------------------------------
// Handling
// ---------------------------------------------------------------------------

// The idents the GNS units' direct-to page offers: the GPS plan, that is
// the airport's ICAO and then the route's waypoints, each once.
std::vector<std::string> gns_direct_to_idents(const App& app);

// The program's answer to one window event (dispatch, keys, cursor, wheel,
// buttons; a redraw request runs `frame_update`). May ask `loop` to exit
// (close request, Escape, a quit from the UI pass) or to fail.
void handle_window_event(App& app, EventLoopControl& loop, const WindowEvent& event);

// The parts of it, each for one kind of event (the UI's claim already
// tested; a keyboard state lets go of the held keys it reports up):
//  - handle_key: release, repeat and first-press rules with the bindings;
//  - handle_cursor: mouse look, manipulator drag or the hover test;
//  - handle_wheel: a hovered manipulator's value or command, else the zoom;
//  - handle_mouse_button: head-look button, release writes, manipulator clicks.
void handle_key(App& app, EventLoopControl& loop, KeyCode key, bool pressed, bool repeat);
void handle_cursor(App& app, float x_px, float y_px);
void handle_wheel(App& app, float delta_lines);
void handle_mouse_button(App& app, PointerButton button, bool pressed);

// A cockpit command as a click runs it: click tone, the GNS units, the
// single GNS, the autopilot, the aircraft systems, then the scripts or a
// toggle of the dataref of that name, and the built-in gear, flap and
// light effects of its name.
void run_click_command(App& app, std::string_view command);

// A cockpit command as the wheel runs it: the GNS units (publishing only
// their page, range and standby frequencies), else the autopilot, systems
// and scripts once each, nothing published.
void run_wheel_command(App& app, std::string_view command);

}  // namespace corvane
