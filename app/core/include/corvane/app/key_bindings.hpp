#pragma once
// The key bindings: one table that the window events act from, that the
// frame reads the held controls from and that the key help windows are
// written from, so every key the program answers is listed once with what
// it does, and no key is listed that does nothing.
//
// A binding is a key, the modifier held with it (none, Shift or Ctrl) and
// its action, of one of two kinds:
//  - a press action runs once on the key's first press (an auto-repeat
//    runs nothing): views, flaps, gear, pause ...;
//  - a held action moves a control for as long as the key is held (yoke,
//    rudder, throttle, mixture, trim, toe brakes); the frame reads it
//    whatever modifier is held, and Shift and Ctrl are such keys
//    themselves (the throttle).
// A first press runs the key's Ctrl binding while Ctrl is held, else its
// Shift binding while Shift is held, else its plain binding: a plain
// binding also acts under a modifier that the key has no binding with
// (flaps and gear while Shift raises the throttle).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/key_codes.hpp"

namespace corvane {

class HeldKeys;

enum class KeyModifier : std::uint8_t { None, Shift, Ctrl };

enum class KeyAction : std::uint8_t {
    // Held.
    PitchDown,
    PitchUp,
    RollLeft,
    RollRight,
    RudderLeft,
    RudderRight,
    ThrottleUp,
    ThrottleDown,
    MixtureLean,
    MixtureRich,
    TrimDown,
    TrimUp,
    LeftToeBrake,
    RightToeBrake,
    // Pressed.
    FlapsUp,
    FlapsDown,
    SpeedbrakesRetract,
    SpeedbrakesExtend,
    ParkingBrake,
    LandingGear,
    Reversers,
    CabinDoors,
    CockpitView,
    OrbitView,
    ChaseView,
    TowerView,
    NextView,
    QuickLookRecall,  // the keypad digit is the slot
    QuickLookSave,
    LocalMap,
    RadioWindow,
    Yoke,
    ForceVectors,
    FlightStrip,
    Pause,
    Replay,
    ResetToRunway,
    Mute,
    Quit,  // closes a tool window while one is open (App::escape_closes), else quits
};

struct KeyBinding {
    KeyCode key = 0;
    KeyModifier modifier = KeyModifier::None;
    KeyAction action = KeyAction::Quit;
};

// Every binding, grouped by action, the actions in the order the key help
// lists them.
std::span<const KeyBinding> key_bindings();

// Whether `action` is held (else it runs on a first press).
bool key_action_is_held(KeyAction action);
// What `action` does, as the key help says it ("Pitch nose down").
std::string_view key_action_text(KeyAction action);
// The key's name as the key help writes it ("W", "Page Up", "Numpad 3",
// "Shift" for either Shift key); empty for a key no binding uses.
std::string_view key_name(KeyCode key);
// A binding's key as the key help writes it: "Shift + 4", "Ctrl + Numpad 3".
std::string key_binding_text(const KeyBinding& binding);

// The press binding a first press of `key` runs with the modifiers held
// (see above); null when it runs none.
const KeyBinding* press_binding(KeyCode key, bool shift, bool ctrl);
// Whether a key bound to the held `action` is held.
bool key_action_held(const HeldKeys& keys, KeyAction action);

// One line of the key help: the keys of one action joined by " / ", each
// name once (the ten keypad digits of one modifier as "Numpad 0..9"), and
// what it does.
struct KeyHelpRow {
    std::string keys;
    std::string_view action;
};

// The key help, one row per action in table order: every binding once.
// The same on every call.
const std::vector<KeyHelpRow>& key_help_rows();

}  // namespace corvane
