// Key bindings: the first press of a key acts (views, flaps, brakes, gear,
// pause, replay, quick looks, Escape); held keys are read by the frame.
#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/window_events.hpp"
#include "window_events_internal.hpp"

namespace corvane {

namespace {

constexpr float kFlapStep = 0.333f;
constexpr float kSpeedbrakeStep = 0.25f;
constexpr std::string_view kHideYoke = "sim/graphics/view/hide_yoke";

bool shift_held(const HeldKeys& keys) { return keys.held(kKeyLeftShift) || keys.held(kKeyRightShift); }
bool ctrl_held(const HeldKeys& keys) { return keys.held(kKeyLeftCtrl) || keys.held(kKeyRightCtrl); }

void quick_look_store(App& app, int slot) {
    const auto n = static_cast<std::size_t>(slot);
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
    app.head_target_offset = Vec3{look.x_m, look.y_m, look.z_m};
    app.head_target_yaw = look.yaw_deg;
    app.head_target_pitch = look.pitch_deg;
    app.status_text = fmt::format("Quick-Look #{}", slot);
}

void set_view(App& app, ViewMode mode, std::string_view status) {
    app.view_mode = mode;
    app.status_text = std::string(status);
}

// The binding of a first press; Shift and Ctrl as held before this key.
void apply_press_binding(App& app, EventLoopControl& loop, KeyCode key) {
    ControlInputs& c = app.controls;
    const bool shift = shift_held(app.held_keys);
    const bool ctrl = ctrl_held(app.held_keys);

    if (const int digit = keypad_digit(key); digit >= 0) {
        if (ctrl)
            quick_look_store(app, digit);
        else
            quick_look_recall(app, digit);
        return;
    }

    switch (key) {
    case kKey1: c.flap_request = std::max(c.flap_request - kFlapStep, 0.0f); break;
    case kKey2:
    case kKeyF: c.flap_request = std::min(c.flap_request + kFlapStep, 1.0f); break;
    case kKey3: c.speedbrake = std::max(c.speedbrake - kSpeedbrakeStep, 0.0f); break;
    case kKey4:
        if (shift)
            set_view(app, ViewMode::Orbit, "View: Circle / Orbit (Shift+4)");
        else
            c.speedbrake = std::min(c.speedbrake + kSpeedbrakeStep, 1.0f);
        break;
    case kKey5:
        if (shift) set_view(app, ViewMode::Tower, "View: Airport Tower (Shift+5)");
        break;
    case kKey8:
        if (shift) set_view(app, ViewMode::Chase, "View: Chase (Shift+8)");
        break;
    case kKey9:
        if (shift) set_view(app, ViewMode::Cockpit, "View: 3D Cockpit (Shift+9)");
        break;
    case kKeyB: toggle_parking_brake(c); break;
    case kKeyC: app.view_mode = next_view_mode(app.view_mode); break;
    case kKeyG: c.gear_down = !c.gear_down; break;
    case kKeyM: app.show_map = !app.show_map; break;
    case kKeyO: toggle_canopy(app); break;
    case kKeyP:
        if (shift) {
            toggle_replay(app);
        } else {
            app.status_text = app.paused ? "Simulation Resumed" : "Simulation PAUSED (Press P to Resume)";
            app.paused = !app.paused;
        }
        break;
    case kKeyR: reset_to_runway(app); break;
    case kKeyU:
        if (app.audio) app.audio->toggle_muted();
        break;
    case kKeyV: app.show_force_vectors = !app.show_force_vectors; break;
    case kKeyW:
        if (shift) app.show_flight_strip = !app.show_flight_strip;
        break;
    case kKeyY: {
        const float hidden = current(app, kHideYoke) > kHalf ? 0.0f : 1.0f;
        app.datarefs.set(kHideYoke, hidden);
        app.status_text = hidden == 1.0f ? "3D Yoke: Visible (Y)" : "3D Yoke: Hidden (Y)";
        break;
    }
    case kKeySlash:
        if (shift) {
            c.reversers = !c.reversers;
            app.status_text = fmt::format("Thrust Reversers: {}", c.reversers ? "OPEN" : "STOWED");
        }
        break;
    case kKeyReturn: app.show_radios = !app.show_radios; break;
    case kKeyEscape: loop.exit(); break;
    default: break;
    }
}

}  // namespace

int keypad_digit(KeyCode key) {
    if (key == kKeyKeypad0) return 0;
    if (key >= kKeyKeypad1 && key <= kKeyKeypad9) return static_cast<int>(key - kKeyKeypad1) + 1;
    return -1;
}

void handle_key(App& app, EventLoopControl& loop, KeyCode key, bool pressed, bool repeat) {
    if (key >= HeldKeys::kKeyCodes) return;
    if (!pressed) {
        app.held_keys.release(key);
        return;
    }
    if (!repeat) apply_press_binding(app, loop, key);
    app.held_keys.press(key);
}

}  // namespace corvane
