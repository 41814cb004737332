// Key bindings: the one table (key_bindings.hpp), the first press of a key
// running its press action (views, flaps, brakes, gear, pause, replay, quick
// looks, Escape), the held keys' actions for the frame, and the key help
// written from the table.
#include "corvane/app/key_bindings.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/window_events.hpp"
#include "window_events_internal.hpp"

namespace corvane {

namespace {

// Presses from 0 give 0.333, 0.666 and 0.999, and the fourth is clamped to 1.
constexpr float kFlapStep = 0.333f;
// Four presses cover the full travel from 0 to 1.
constexpr float kSpeedbrakeStep = 0.25f;
constexpr std::string_view kHideYoke = "sim/graphics/view/hide_yoke";

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

constexpr KeyModifier kPlain = KeyModifier::None;
constexpr KeyModifier kShift = KeyModifier::Shift;
constexpr KeyModifier kCtrl = KeyModifier::Ctrl;
constexpr std::size_t kKeypadDigits = 10;

// The keypad's keys in digit order, 0 first.
constexpr std::array<KeyCode, kKeypadDigits> kKeypadKeys{kKeyKeypad0,     kKeyKeypad1,     kKeyKeypad1 + 1,
                                                         kKeyKeypad1 + 2, kKeyKeypad1 + 3, kKeyKeypad1 + 4,
                                                         kKeyKeypad1 + 5, kKeyKeypad1 + 6, kKeyKeypad1 + 7,
                                                         kKeyKeypad9};

// Builds the table that key handling, held controls and key help all read. Its order shows: help
// rows appear in the order in which actions first occur, and keys within a row in table order. A
// key may occur more than once as long as the modifier differs, like 4 for the speedbrakes and
// Shift + 4 for the orbit view.
std::vector<KeyBinding> make_key_bindings() {
    using enum KeyAction;
    std::vector<KeyBinding> b{
        // Held: the flight controls.
        {kKeyW, kPlain, PitchDown},
        {kKeyUp, kPlain, PitchDown},
        {kKeyS, kPlain, PitchUp},
        {kKeyDown, kPlain, PitchUp},
        {kKeyA, kPlain, RollLeft},
        {kKeyLeft, kPlain, RollLeft},
        {kKeyD, kPlain, RollRight},
        {kKeyRight, kPlain, RollRight},
        {kKeyQ, kPlain, RudderLeft},
        {kKeyE, kPlain, RudderRight},
        {kKeyF2, kPlain, ThrottleUp},
        {kKeyLeftShift, kPlain, ThrottleUp},
        {kKeyRightShift, kPlain, ThrottleUp},
        {kKeyEquals, kPlain, ThrottleUp},
        {kKeyPageUp, kPlain, ThrottleUp},
        {kKeyF1, kPlain, ThrottleDown},
        {kKeyLeftCtrl, kPlain, ThrottleDown},
        {kKeyRightCtrl, kPlain, ThrottleDown},
        {kKeyMinus, kPlain, ThrottleDown},
        {kKeyPageDown, kPlain, ThrottleDown},
        {kKeyF5, kPlain, MixtureLean},
        {kKeyF6, kPlain, MixtureRich},
        {kKeyLeftBracket, kPlain, TrimDown},
        {kKeyRightBracket, kPlain, TrimUp},
        {kKeyComma, kPlain, LeftToeBrake},
        {kKeyPeriod, kPlain, RightToeBrake},
        // Pressed: the aircraft.
        {kKey1, kPlain, FlapsUp},
        {kKey2, kPlain, FlapsDown},
        {kKeyF, kPlain, FlapsDown},
        {kKey3, kPlain, SpeedbrakesRetract},
        {kKey4, kPlain, SpeedbrakesExtend},
        {kKeyB, kPlain, ParkingBrake},
        {kKeyG, kPlain, LandingGear},
        {kKeySlash, kShift, Reversers},
        {kKeyO, kPlain, CabinDoors},
        // Views.
        {kKey9, kShift, CockpitView},
        {kKey4, kShift, OrbitView},
        {kKey8, kShift, ChaseView},
        {kKey5, kShift, TowerView},
        {kKeyC, kPlain, NextView},
    };
    // All ten digits are bound for both actions, which is what lets the key help shorten them to
    // one entry. Leaving a digit out would list the others singly.
    for (const KeyCode key : kKeypadKeys) b.push_back({key, kPlain, QuickLookRecall});
    for (const KeyCode key : kKeypadKeys) b.push_back({key, kCtrl, QuickLookSave});
    b.insert(b.end(), {
                          // Windows and the simulation.
                          {kKeyM, kPlain, LocalMap},
                          {kKeyReturn, kPlain, RadioWindow},
                          {kKeyY, kPlain, Yoke},
                          {kKeyV, kPlain, ForceVectors},
                          {kKeyW, kShift, FlightStrip},
                          {kKeyP, kPlain, Pause},
                          {kKeyP, kShift, Replay},
                          {kKeyR, kPlain, ResetToRunway},
                          {kKeyU, kPlain, Mute},
                          {kKeyEscape, kPlain, Quit},
                      });
    return b;
}

// Built on first use and not changed afterwards, so the span from key_bindings() and the pointers
// from press_binding() stay valid for the rest of the program. Code that altered the vector would
// break both.
const std::vector<KeyBinding>& binding_table() {
    static const std::vector<KeyBinding> table = make_key_bindings();
    return table;
}

// The names are views of string literals, so they need no owner. A key added to the binding table
// needs an entry here too, or its help text comes out without a name.
struct NamedKey {
    KeyCode key;
    std::string_view name;
};

// Every key of the table by name (the keypad's digits are named apart); the
// two Shift keys, and the two Ctrl keys, share their name.
constexpr NamedKey kKeyNames[] = {
    {kKeyA, "A"},           {kKeyB, "B"},           {kKeyC, "C"},
    {kKeyD, "D"},           {kKeyE, "E"},           {kKeyF, "F"},
    {kKeyG, "G"},           {kKeyM, "M"},           {kKeyO, "O"},
    {kKeyP, "P"},           {kKeyQ, "Q"},           {kKeyR, "R"},
    {kKeyS, "S"},           {kKeyU, "U"},           {kKeyV, "V"},
    {kKeyW, "W"},           {kKeyY, "Y"},           {kKey1, "1"},
    {kKey2, "2"},           {kKey3, "3"},           {kKey4, "4"},
    {kKey5, "5"},           {kKey8, "8"},           {kKey9, "9"},
    {kKeyF1, "F1"},         {kKeyF2, "F2"},         {kKeyF5, "F5"},
    {kKeyF6, "F6"},         {kKeyUp, "Up"},         {kKeyDown, "Down"},
    {kKeyLeft, "Left"},     {kKeyRight, "Right"},   {kKeyPageUp, "Page Up"},
    {kKeyPageDown, "Page Down"}, {kKeyEquals, "="}, {kKeyMinus, "-"},
    {kKeyLeftBracket, "["}, {kKeyRightBracket, "]"}, {kKeyComma, ","},
    {kKeyPeriod, "."},      {kKeySlash, "/"},       {kKeyReturn, "Enter"},
    {kKeyEscape, "Escape"}, {kKeyLeftShift, "Shift"}, {kKeyRightShift, "Shift"},
    {kKeyLeftCtrl, "Ctrl"}, {kKeyRightCtrl, "Ctrl"},
};

// Indexed by the digit keypad_digit() returns, so the order must stay 0 to 9.
constexpr std::array<std::string_view, kKeypadDigits> kKeypadNames{
    "Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
    "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};

// The prefix carries its own " + ", so callers join it to a key name without checking whether
// there is a modifier.
std::string_view modifier_prefix(KeyModifier m) {
    switch (m) {
    case KeyModifier::None: return "";
    case KeyModifier::Shift: return "Shift + ";
    case KeyModifier::Ctrl: return "Ctrl + ";
    }
    return "";
}

// Whether all ten keypad digits run `action` with `modifier`.
bool whole_keypad(KeyAction action, KeyModifier modifier) {
    // Searches the table once for each digit. This is slow but runs only while the help rows are
    // being built, which happens once.
    return std::all_of(kKeypadKeys.begin(), kKeypadKeys.end(), [&](KeyCode key) {
        const auto& t = binding_table();
        return std::any_of(t.begin(), t.end(), [&](const KeyBinding& b) {
            return b.key == key && b.modifier == modifier && b.action == action;
        });
    });
}

// Makes one row per action. The outer loop stops at the first binding of an action not yet listed,
// and the inner loop collects all its keys. ThrottleUp, bound to F2, both Shift keys, = and Page
// Up, becomes "F2 / Shift / = / Page Up".
std::vector<KeyHelpRow> make_key_help_rows() {
    std::vector<KeyHelpRow> rows;
    std::vector<KeyAction> listed;
    for (const KeyBinding& first : binding_table()) {
        if (std::find(listed.begin(), listed.end(), first.action) != listed.end()) continue;
        listed.push_back(first.action);
        KeyHelpRow row{"", key_action_text(first.action)};
        std::vector<std::string> texts;
        bool keypad_written = false;
        for (const KeyBinding& b : binding_table()) {
            if (b.action != first.action) continue;
            std::string text;
            // A fully bound keypad is written once, as "Numpad 0..9" or "Ctrl + Numpad 0..9", and
            // the remaining digits are passed over. Partly bound digits would fall through to
            // their single names.
            if (keypad_digit(b.key) >= 0 && whole_keypad(b.action, b.modifier)) {
                if (keypad_written) continue;
                keypad_written = true;
                text = fmt::format("{}Numpad 0..9", modifier_prefix(b.modifier));
            } else {
                text = key_binding_text(b);
            }
            // The left and right Shift keys have the same name, and so do the Ctrl keys; this
            // check keeps the name from appearing twice in a row.
            if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
        }
        for (const std::string& text : texts) {
            if (!row.keys.empty()) row.keys += " / ";
            row.keys += text;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---------------------------------------------------------------------------
// The press actions
// ---------------------------------------------------------------------------

void quick_look_store(App& app, int slot) {
    // The slot must be a digit from 0 to 9, because a -1 would turn into a huge index here. The
    // table binds the quick-look actions to keypad keys alone, so keypad_digit() always finds a
    // digit for them.
    const auto n = static_cast<std::size_t>(slot);
    // Stores where the head is now, not the target it may still be moving toward. The slot in
    // memory changes even if saving to disk then fails.
    app.profile.quick_looks[n] =
        QuickLook{app.head_offset.x, app.head_offset.y, app.head_offset.z, app.head_yaw, app.head_pitch};
    // The confirmation only when the profile really reached the disk.
    if (auto saved = app.profile.save(app.profile_path))
        app.status_text = fmt::format("Saved 6-DOF Quick-Look #{} to profile", slot);
    else
        app.status_text = fmt::format("Failed to save Quick-Look #{}: {}", slot, saved.error().text);
}

void quick_look_recall(App& app, int slot) {
    const QuickLook& look = app.profile.quick_looks[static_cast<std::size_t>(slot)];
    app.view_mode = ViewMode::Cockpit;
    // Sets the targets and leaves the current head pose alone, so this call does not make the view
    // jump. The cockpit view is selected because the stored pose is that of the pilot's head.
    app.head_target_offset = Vec3{look.x_m, look.y_m, look.z_m};
    app.head_target_yaw = look.yaw_deg;
    app.head_target_pitch = look.pitch_deg;
    app.status_text = fmt::format("Quick-Look #{}", slot);
}

// Escape: the tool window the last UI pass offered it (App::escape_closes),
// else the one opened last of those still open, closes and the flight goes
// on; with none open the program ends. (Two presses before the next pass
// close two windows.)
void close_tool_window_or_quit(App& app, EventLoopControl& loop) {
    bool App::*target = app.escape_closes;
    // The offered window may have been closed since the last UI pass, so its flag is checked again
    // before it is used.
    if (!target || !(app.*target)) {
        const auto& opened = app.tool_windows_opened;
        // Searched from the back to find the window opened last. Entries for windows closed in the
        // meantime may still be listed, so an entry counts only while its flag is true.
        const auto open = std::find_if(opened.rbegin(), opened.rend(), [&](bool App::*flag) { return app.*flag; });
        target = open == opened.rend() ? nullptr : *open;
    }
    if (target) {
        // The entry stays in tool_windows_opened; the cleared flag is enough to make the next
        // search skip it.
        app.*target = false;
        return;
    }
    loop.exit();
}

// A tool window's key: shows or hides it. A window it shows is the one
// opened last until the next UI pass, so that Escape pressed before that
// pass closes it.
void toggle_tool_window(App& app, bool App::*flag) {
    app.*flag = !(app.*flag);
    auto& opened = app.tool_windows_opened;
    // Added only when the window has just been shown and is not listed yet, so toggling it
    // repeatedly between two UI passes does not fill the list with duplicates.
    if (app.*flag && std::find(opened.begin(), opened.end(), flag) == opened.end()) opened.push_back(flag);
}

void set_view(App& app, ViewMode mode, std::string_view status) {
    app.view_mode = mode;
    app.status_text = std::string(status);
}

// Runs one action for a fresh key press. The key is passed along because the quick-look actions
// need its digit; the other cases depend on the action alone.
void run_press_action(App& app, EventLoopControl& loop, KeyCode key, KeyAction action) {
    ControlInputs& c = app.controls;
    using enum KeyAction;
    switch (action) {
    case FlapsUp: c.flap_request = std::max(c.flap_request - kFlapStep, 0.0f); break;
    case FlapsDown: c.flap_request = std::min(c.flap_request + kFlapStep, 1.0f); break;
    case SpeedbrakesRetract: c.speedbrake = std::max(c.speedbrake - kSpeedbrakeStep, 0.0f); break;
    case SpeedbrakesExtend: c.speedbrake = std::min(c.speedbrake + kSpeedbrakeStep, 1.0f); break;
    case ParkingBrake: toggle_parking_brake(c); break;
    case LandingGear: toggle_landing_gear(app); break;
    case Reversers:
        // Flipped first, so the text reports the new state.
        c.reversers = !c.reversers;
        app.status_text = fmt::format("Thrust Reversers: {}", c.reversers ? "OPEN" : "STOWED");
        break;
    case CabinDoors: toggle_canopy(app); break;
    case CockpitView: set_view(app, ViewMode::Cockpit, "View: 3D Cockpit (Shift+9)"); break;
    case OrbitView: set_view(app, ViewMode::Orbit, "View: Circle / Orbit (Shift+4)"); break;
    case ChaseView: set_view(app, ViewMode::Chase, "View: Chase (Shift+8)"); break;
    case TowerView: set_view(app, ViewMode::Tower, "View: Airport Tower (Shift+5)"); break;
    case NextView: app.view_mode = next_view_mode(app.view_mode); break;
    case QuickLookRecall: quick_look_recall(app, keypad_digit(key)); break;
    case QuickLookSave: quick_look_store(app, keypad_digit(key)); break;
    case LocalMap: toggle_tool_window(app, &App::show_map); break;
    case RadioWindow: toggle_tool_window(app, &App::show_radios); break;
    case Yoke: {
        const float hidden = current(app, kHideYoke) > kHalf ? 0.0f : 1.0f;
        app.datarefs.set(kHideYoke, hidden);
        app.status_text = hidden == 1.0f ? "3D Yoke: Visible (Y)" : "3D Yoke: Hidden (Y)";
        break;
    }
    case ForceVectors: app.show_force_vectors = !app.show_force_vectors; break;
    case FlightStrip: app.show_flight_strip = !app.show_flight_strip; break;
    case Pause:
        // The text is chosen before the flip, from the old state: if the simulation is paused now,
        // this press resumes it. Swapping the two lines would reverse the messages.
        app.status_text = app.paused ? "Simulation Resumed" : "Simulation PAUSED (Press P to Resume)";
        app.paused = !app.paused;
        break;
    case Replay: toggle_replay(app); break;
    case ResetToRunway: reset_to_runway(app); break;
    case Mute:
        // Without an audio device the key does nothing.
        if (app.audio) app.audio->toggle_muted();
        break;
    case Quit: close_tool_window_or_quit(app, loop); break;
    default: break;  // the held actions belong to the frame
    }
}

// Either side counts, so the left and right keys are interchangeable in combinations.
bool shift_held(const HeldKeys& keys) { return keys.held(kKeyLeftShift) || keys.held(kKeyRightShift); }
bool ctrl_held(const HeldKeys& keys) { return keys.held(kKeyLeftCtrl) || keys.held(kKeyRightCtrl); }

}  // namespace

// ---------------------------------------------------------------------------
// The table's queries
// ---------------------------------------------------------------------------

std::span<const KeyBinding> key_bindings() { return binding_table(); }

// Depends on the order of the KeyAction enum: the held actions must come first and end with
// RightToeBrake. A held action declared after it would be treated as a press action and looked up
// by press_binding().
bool key_action_is_held(KeyAction action) { return action <= KeyAction::RightToeBrake; }

// Supplies the description shown beside the keys in the help. The returned views point to literals
// and stay valid.
std::string_view key_action_text(KeyAction action) {
    using enum KeyAction;
    switch (action) {
    case PitchDown: return "Pitch nose down";
    case PitchUp: return "Pitch nose up";
    case RollLeft: return "Roll left";
    case RollRight: return "Roll right";
    case RudderLeft: return "Rudder & nosewheel left";
    case RudderRight: return "Rudder & nosewheel right";
    case ThrottleUp: return "Throttle up";
    case ThrottleDown: return "Throttle down";
    case MixtureLean: return "Mixture lean";
    case MixtureRich: return "Mixture rich";
    case TrimDown: return "Pitch trim nose down";
    case TrimUp: return "Pitch trim nose up";
    case LeftToeBrake: return "Left toe brake";
    case RightToeBrake: return "Right toe brake";
    case FlapsUp: return "Flaps up one notch";
    case FlapsDown: return "Flaps down one notch";
    case SpeedbrakesRetract: return "Speedbrakes in one step";
    case SpeedbrakesExtend: return "Speedbrakes out one step";
    case ParkingBrake: return "Parking brake set / release";
    case LandingGear: return "Landing gear up / down";
    case Reversers: return "Thrust reversers open / stow";
    case CabinDoors: return "Cabin doors open / close";
    case CockpitView: return "3D cockpit view";
    case OrbitView: return "Circle (orbit) view";
    case ChaseView: return "Chase view";
    case TowerView: return "Tower view";
    // The order in this text is written by hand, while next_view_mode() follows the enum values,
    // so a change to ViewMode needs a change here as well.
    case NextView: return "Next view (Chase, Cockpit, Orbit, Tower)";
    case QuickLookRecall: return "Recall saved quick-look camera";
    case QuickLookSave: return "Save quick-look camera to the profile";
    case LocalMap: return "Local map show / hide";
    case RadioWindow: return "Radio / ATC window show / hide";
    case Yoke: return "3D yoke show / hide";
    case ForceVectors: return "Force vectors show / hide";
    case FlightStrip: return "Flight strip show / hide";
    case Pause: return "Pause / resume";
    case Replay: return "Flight replay on / off";
    case ResetToRunway: return "Reset to the runway start";
    case Mute: return "Sound mute / unmute";
    case Quit: return "Quit";
    }
    // Reached for a value outside the enum, or for an action added without a text; its help row
    // then has keys but no description.
    return "";
}

std::string_view key_name(KeyCode key) {
    // Keypad keys are answered first because kKeyNames does not contain them. An unknown key
    // yields an empty name.
    if (const int digit = keypad_digit(key); digit >= 0) return kKeypadNames[static_cast<std::size_t>(digit)];
    for (const NamedKey& k : kKeyNames)
        if (k.key == key) return k.name;
    return "";
}

// Joins prefix and name, so W with Shift reads "Shift + W" and W alone reads "W".
std::string key_binding_text(const KeyBinding& binding) {
    return fmt::format("{}{}", modifier_prefix(binding.modifier), key_name(binding.key));
}

const KeyBinding* press_binding(KeyCode key, bool shift, bool ctrl) {
    const auto find = [key](KeyModifier modifier) -> const KeyBinding* {
        // Held actions are skipped, since the frame reads them from the held keys. Plain W
        // therefore finds nothing here, while Shift + W finds the flight strip.
        for (const KeyBinding& b : binding_table())
            if (b.key == key && b.modifier == modifier && !key_action_is_held(b.action)) return &b;
        return nullptr;
    };
    // Tries Ctrl, then Shift, then the plain binding. With Ctrl and Shift both down, 4 has no Ctrl
    // binding and gives the orbit view. Shift + G has no binding of its own and falls back to the
    // landing gear, so a modifier held for the throttle does not block the plain keys.
    if (ctrl)
        if (const KeyBinding* b = find(KeyModifier::Ctrl)) return b;
    if (shift)
        if (const KeyBinding* b = find(KeyModifier::Shift)) return b;
    return find(KeyModifier::None);
}

// True while at least one key bound to the action is down. The binding's modifier is not looked
// at, so W pitches the nose down with or without Shift. Keys sharing an action do not add up: F2
// and Page Up together move the throttle no faster than one of them.
bool key_action_held(const HeldKeys& keys, KeyAction action) {
    const auto& t = binding_table();
    return std::any_of(t.begin(), t.end(), [&](const KeyBinding& b) { return b.action == action && keys.held(b.key); });
}

// The rows are made once, from a table that does not change, so callers may keep the reference.
const std::vector<KeyHelpRow>& key_help_rows() {
    static const std::vector<KeyHelpRow> rows = make_key_help_rows();
    return rows;
}

// ---------------------------------------------------------------------------
// Key events
// ---------------------------------------------------------------------------

int keypad_digit(KeyCode key) {
    // The code for 0 is tested apart from the run 1 to 9, which must be consecutive: kKeyKeypad1 +
    // 4 gives 4 + 1 = 5. Other keys give -1, which callers must check before using it as an index.
    if (key == kKeyKeypad0) return 0;
    if (key >= kKeyKeypad1 && key <= kKeyKeypad9) return static_cast<int>(key - kKeyKeypad1) + 1;
    return -1;
}

// Separates the two kinds of action: a press action runs here, once per press, while held actions
// take effect later, when the frame reads held_keys.
void handle_key(App& app, EventLoopControl& loop, KeyCode key, bool pressed, bool repeat) {
    // Codes beyond the range HeldKeys covers are ignored, before either press() or release() is
    // given one.
    if (key >= HeldKeys::kKeyCodes) return;
    if (!pressed) {
        // Released without looking at modifiers, so a key let go after its Shift or Ctrl does not
        // stay held.
        app.held_keys.release(key);
        return;
    }
    // Shift and Ctrl as held before this key.
    if (!repeat)
        if (const KeyBinding* b = press_binding(key, shift_held(app.held_keys), ctrl_held(app.held_keys)))
            run_press_action(app, loop, key, b->action);
    // Marked after the lookup, so a Shift or Ctrl key does not act as its own modifier. A repeat
    // runs no action but still reaches this line and keeps the key held.
    app.held_keys.press(key);
}

}  // namespace corvane
