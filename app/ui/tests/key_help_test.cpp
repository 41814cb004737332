// The key help against the binding table the window events act from: every
// binding listed once with what it does, nothing else; the joystick
// window's Keys tab and the keyboard reference show exactly those rows; and
// each listed key, pressed (and held) as a pilot would, with its modifier,
// does what its row says.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/key_bindings.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/joystick.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

std::vector<std::string> split_keys(std::string_view keys) {
    std::vector<std::string> out;
    for (std::size_t at = 0;;) {
        const std::size_t next = keys.find(" / ", at);
        out.emplace_back(keys.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return out;
        at = next + 3;
    }
}

// "Ctrl + Numpad 0..9" → "Ctrl + Numpad 0" ... "Ctrl + Numpad 9"; any other
// key text as it is.
std::vector<std::string> expand_keypad(const std::string& key) {
    const std::string run = "Numpad 0..9";
    if (!key.ends_with(run)) return {key};
    std::vector<std::string> out;
    for (char d = '0'; d <= '9'; ++d) out.push_back(key.substr(0, key.size() - run.size()) + "Numpad " + d);
    return out;
}

using Listing = std::pair<std::string, std::string>;  // key text, action text

TEST(KeyHelp, EveryBindingIsListedOnceWithWhatItDoesAndNothingElse) {
    std::set<Listing> bound;
    for (const KeyBinding& b : key_bindings()) {
        ASSERT_FALSE(key_name(b.key).empty()) << "key " << b.key;
        bound.emplace(key_binding_text(b), key_action_text(b.action));
    }
    std::vector<Listing> listed;
    std::set<std::string> actions;
    for (const KeyHelpRow& row : key_help_rows()) {
        EXPECT_TRUE(actions.insert(std::string(row.action)).second) << "listed twice: " << row.action;
        for (const std::string& key : split_keys(row.keys))
            for (const std::string& one : expand_keypad(key)) listed.emplace_back(one, row.action);
    }
    std::vector<Listing> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a key listed twice for one action";
    EXPECT_EQ(std::set<Listing>(listed.begin(), listed.end()), bound);

    // What the report of the new user missed: steering, pause, quit; and
    // what it found wrong: W pitches, Shift+4 is the orbit view.
    const auto row_of = [](std::string_view action) -> std::string {
        for (const KeyHelpRow& row : key_help_rows())
            if (row.action == action) return row.keys;
        return "(none)";
    };
    EXPECT_EQ(row_of("Rudder & nosewheel left"), "Q");
    EXPECT_EQ(row_of("Pause / resume"), "P");
    EXPECT_EQ(row_of("Quit"), "Escape");
    EXPECT_EQ(row_of("Pitch nose down"), "W / Up");
    EXPECT_EQ(row_of("Circle (orbit) view"), "Shift + 4");
    EXPECT_EQ(row_of("Throttle up"), "F2 / Shift / = / Page Up");
    EXPECT_EQ(row_of("Save quick-look camera to the profile"), "Ctrl + Numpad 0..9");
}

// The texts of the rows as a window shows them: key, action, key, action ...
std::vector<std::string> row_texts() {
    std::vector<std::string> out;
    for (const KeyHelpRow& row : key_help_rows()) {
        out.push_back(row.keys);
        out.emplace_back(row.action);
    }
    return out;
}

TEST(KeyHelp, TheKeysTabAndTheKeyboardReferenceShowTheRows) {
    {
        SCOPED_TRACE("keyboard reference");
        App app = test::one_window_app("Keyboard & Controls Reference (1:1 Zephra)");
        test::UiDriver ui(app);
        ui.passes(2);
        EXPECT_EQ(ui.probe().texts(), row_texts());
    }
    {
        SCOPED_TRACE("Keys tab");
        App app = test::one_window_app("Joystick & Equipment");
        app.joystick_selection = kJoystickKeysTab;
        test::UiDriver ui(app);
        ui.passes(2);
        std::vector<std::string> texts = ui.probe().texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Classic Zephra 10 Keyboard Bindings:");
        texts.erase(texts.begin());
        EXPECT_EQ(texts, row_texts());
        // Each key ends before its action starts, on the same line.
        for (const KeyHelpRow& row : key_help_rows()) {
            const UiProbeItem* key = ui.probe().find_text(row.keys);
            const UiProbeItem* action = ui.probe().find_text(std::string(row.action));
            ASSERT_TRUE(key && action) << row.keys;
            EXPECT_EQ(key->min.y, action->min.y) << row.keys;
            EXPECT_LT(key->max.x, action->min.x) << row.keys;
        }
        const UiProbeItem* window = ui.probe().find("Joystick & Equipment");
        ASSERT_TRUE(window);
        EXPECT_LE(window->max.y, 800.0f);
    }
}

// ---------------------------------------------------------------------------
// Each binding does what its row says
// ---------------------------------------------------------------------------

constexpr float kKeyHoldS = 0.5f;
constexpr float kKeyStepS = 1.0f / 60.0f;

// An App whose every value a key acts on stands where the key's effect
// shows: levers mid-way, the aircraft away from the runway, the view not
// the one the key asks for, a silent sound engine.
App app_for(const KeyBinding& b, const test::ScratchDir& dir) {
    App app;
    app.profile_path = dir / "corvane/corvane.toml";
    app.audio = AudioEngine::create_with(tl::unexpected(Error{"no output in tests"}), false);
    ControlInputs& c = app.controls;
    c.throttle = c.mixture = c.flap_request = c.speedbrake = 0.5f;
    app.view_mode = b.action == KeyAction::TowerView ? ViewMode::Chase : ViewMode::Tower;
    app.flight_model.position = Vec3{400.0f, 120.0f, -900.0f};
    app.flight_model.gear_retractable = true;  // G moves the gear (fixed gear: FixedGearKey)
    return app;
}

// The binding pressed with its modifier, held for kKeyHoldS when it is a held
// control.
void press_as_pilot(App& app, EventLoopControl& loop, const KeyBinding& b) {
    if (b.modifier == KeyModifier::Shift) handle_key(app, loop, kKeyLeftShift, true, false);
    if (b.modifier == KeyModifier::Ctrl) handle_key(app, loop, kKeyLeftCtrl, true, false);
    // Holding the modifier alone moves the throttle: the effect is the key's.
    app.controls.throttle = 0.5f;
    handle_key(app, loop, b.key, true, false);
    if (key_action_is_held(b.action))
        for (float t = 0.0f; t < kKeyHoldS; t += kKeyStepS) apply_held_key_controls(app, kKeyStepS);
}

// Whether `after` shows what `b`'s row says, from `before`.
bool did_its_action(const KeyBinding& b, const App& before, const App& after, const EventLoopControl& loop) {
    const ControlInputs& c0 = before.controls;
    const ControlInputs& c = after.controls;
    const std::string slot = std::to_string(keypad_digit(b.key));
    using enum KeyAction;
    switch (b.action) {
    case PitchDown: return c.yoke_pitch < 0.0f;
    case PitchUp: return c.yoke_pitch > 0.0f;
    case RollLeft: return c.yoke_roll < 0.0f;
    case RollRight: return c.yoke_roll > 0.0f;
    case RudderLeft: return c.yoke_heading < 0.0f;
    case RudderRight: return c.yoke_heading > 0.0f;
    case ThrottleUp: return c.throttle > 0.5f;
    case ThrottleDown: return c.throttle < 0.5f;
    case MixtureLean: return c.mixture < c0.mixture;
    case MixtureRich: return c.mixture > c0.mixture;
    case TrimDown: return c.elevator_trim < c0.elevator_trim;
    case TrimUp: return c.elevator_trim > c0.elevator_trim;
    case LeftToeBrake: return c.left_brake > 0.0f && c.right_brake == 0.0f;
    case RightToeBrake: return c.right_brake > 0.0f && c.left_brake == 0.0f;
    case FlapsUp: return c.flap_request < c0.flap_request;
    case FlapsDown: return c.flap_request > c0.flap_request;
    case SpeedbrakesRetract: return c.speedbrake < c0.speedbrake;
    case SpeedbrakesExtend: return c.speedbrake > c0.speedbrake;
    case ParkingBrake: return c.parking_brake != c0.parking_brake;
    case LandingGear: return c.gear_down != c0.gear_down;
    case Reversers: return c.reversers != c0.reversers;
    case CabinDoors: return after.canopy_ratio != before.canopy_ratio;
    case CockpitView: return after.view_mode == ViewMode::Cockpit;
    case OrbitView: return after.view_mode == ViewMode::Orbit;
    case ChaseView: return after.view_mode == ViewMode::Chase;
    case TowerView: return after.view_mode == ViewMode::Tower;
    case NextView: return after.view_mode == next_view_mode(before.view_mode);
    case QuickLookRecall: return after.view_mode == ViewMode::Cockpit && after.status_text == "Quick-Look #" + slot;
    case QuickLookSave: return after.status_text == "Saved 6-DOF Quick-Look #" + slot + " to profile";
    case LocalMap: return after.show_map != before.show_map;
    case RadioWindow: return after.show_radios != before.show_radios;
    case Yoke:
        return after.datarefs.get("sim/graphics/view/hide_yoke") != before.datarefs.get("sim/graphics/view/hide_yoke");
    case ForceVectors: return after.show_force_vectors != before.show_force_vectors;
    case FlightStrip: return after.show_flight_strip != before.show_flight_strip;
    case Pause: return after.paused != before.paused;
    case Replay: return after.replay_mode != before.replay_mode;
    // Without a runway the start is the local origin.
    case ResetToRunway: return after.flight_model.position.x == 0.0f && after.flight_model.position.z == 0.0f;
    case Mute: return after.audio->muted() != before.audio->muted();
    case Quit: return loop.exit_requested;
    }
    return false;
}

// A copy of what the check reads (App itself is move-only).
App key_state_snapshot(const App& app) {
    App s;
    s.controls = app.controls;
    s.canopy_ratio = app.canopy_ratio;
    s.view_mode = app.view_mode;
    s.show_map = app.show_map;
    s.show_radios = app.show_radios;
    s.datarefs.set("sim/graphics/view/hide_yoke", app.datarefs.get("sim/graphics/view/hide_yoke"));
    s.show_force_vectors = app.show_force_vectors;
    s.show_flight_strip = app.show_flight_strip;
    s.paused = app.paused;
    s.replay_mode = app.replay_mode;
    s.audio = AudioEngine::create_with(tl::unexpected(Error{"no output in tests"}), app.audio->muted());
    return s;
}

TEST(KeyHelp, EveryListedKeyDoesWhatItsRowSays) {
    test::ScratchDir dir;
    for (const KeyBinding& b : key_bindings()) {
        SCOPED_TRACE(key_binding_text(b) + " : " + std::string(key_action_text(b.action)));
        App app = app_for(b, dir);
        const App before = key_state_snapshot(app);
        EventLoopControl loop;
        press_as_pilot(app, loop, b);
        EXPECT_TRUE(did_its_action(b, before, app, loop));
    }
}

}  // namespace
}  // namespace corvane
