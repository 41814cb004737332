#pragma once
// The UI's input queue: the window's key, button, wheel and text events in
// the order they came, handed to the UI toolkit one frame at a time. The
// window seam (window_sdl.cpp) fills it from the window library's events;
// tests fill it by hand and need no window.
//
// Dear ImGui 1.86 reads one state per key and mouse button each frame
// (io.KeysDown, io.MouseDown), so a press and its release that both come
// between two frames would never show, and a tap would do nothing at a few
// frames a second. A frame here takes the waiting events in order and stops
// before the first one it could not keep apart from what it already took;
// that event and all after it wait for the next frame:
//   - a second change of a key or button (the release of a tap waits for
//     the frame after its press);
//   - text after a change of an editing key (arrows, Home, End, Backspace,
//     Delete, Enter, Tab, Escape ...) or of Ctrl, Alt or Super, or after a
//     button change, and a change of such a key or a button after text (the
//     toolkit reads a frame's text before its keys and drops text typed
//     with Ctrl held, so a Backspace and the letter typed after it must not
//     share a frame); the keys that only type, and Shift, keep no order
//     with text, so typing costs about a frame a letter;
//   - a change of a key the toolkit reads (the editing keys, the modifiers,
//     the shortcut letters, Space) after a button change, and a wheel step after a
//     button change or a button change after a wheel step (a click's
//     modifiers and the scrolling stay on their own side of the click).
// A frame that takes a button event shows the pointer where that event
// happened. Key and button events that change nothing (auto-repeat) are
// dropped as they come; losing the keyboard focus lets go of every key and
// button the queue holds, as releases in order.
//
// The waiting events live in one vector that keeps its capacity: in steady
// state the queue allocates nothing.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "corvane/app/key_codes.hpp"

struct ImGuiIO;

namespace corvane {

class UiInputQueue {
public:
    // Key codes the toolkit keeps a state for (the size of io.KeysDown);
    // other codes are ignored.
    static constexpr std::size_t kKeyCodes = 512;
    // Mouse buttons by the toolkit's index: 0 left, 1 right, 2 middle, 3
    // and 4 the extra buttons; others are ignored.
    static constexpr std::size_t kButtons = 5;
    // Bytes of text one event holds, with its terminating zero; longer text
    // becomes several events, split between characters.
    static constexpr std::size_t kTextBytes = 32;

    UiInputQueue();

    // A key went down or up.
    void key(KeyCode code, bool down);
    // A mouse button went down or up at (x_pt, y_pt), points from the
    // window's top-left corner.
    void button(std::size_t button, bool down, float x_pt, float y_pt);
    // Wheel steps in the toolkit's sense (io.MouseWheelH, io.MouseWheel);
    // steps in a row add up.
    void wheel(float dx, float dy);
    // Text typed (UTF-8); nothing for empty text.
    void text(std::string_view utf8);
    // The window lost the keyboard: every key and button down is let go.
    void focus_lost();

    // Hands one frame's share of the waiting events to `io`, between the
    // frame's display set-up and ImGui::NewFrame: key and button states,
    // Ctrl, Shift, Alt and Super from their keys, the wheel steps, the text,
    // the pointer at the last button event taken, and the toolkit's editing
    // keys mapped to their key codes.
    void apply(ImGuiIO& io);

    // Events waiting for a frame.
    std::size_t waiting() const { return events_.size(); }
    // Whether `code` is down as the toolkit was last handed it.
    bool key_shown_down(KeyCode code) const { return code < kKeyCodes && keys_shown_.test(code); }

private:
    enum class Kind : std::uint8_t { Key, Button, Wheel, Text };
    struct Event {
        Kind kind = Kind::Key;
        bool down = false;
        std::uint32_t code = 0;                // key code or button index
        float x = 0.0f, y = 0.0f;              // button: pointer, points; wheel: steps
        std::array<char, kTextBytes> text{};   // zero-terminated UTF-8
    };
    struct FrameShare;

    static bool fits(const Event& e, const FrameShare& share);
    void take(const Event& e, FrameShare& share, ImGuiIO& io);

    std::vector<Event> events_;
    // Key and button states after the last event taken (what the toolkit
    // sees) and after the last event waiting (what the next event changes).
    std::bitset<kKeyCodes> keys_shown_, keys_latest_;
    std::bitset<kButtons> buttons_shown_, buttons_latest_;
};

}  // namespace corvane
