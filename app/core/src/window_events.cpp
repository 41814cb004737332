#include "corvane/app/window_events.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/gns_datarefs.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/numeric.hpp"

namespace corvane {

namespace {

// Press bindings.
constexpr float kFlapStep = 0.333f;
constexpr float kSpeedbrakeStep = 0.25f;
constexpr float kParkingBrakeReleasedAbove = 0.1f;
constexpr float kParkingBrakeSet = 0.8f;
constexpr float kParkingBrakeStart = 0.5f;
constexpr float kHalf = 0.5f;
constexpr std::string_view kHideYoke = "sim/graphics/view/hide_yoke";

// Manipulators.
constexpr float kMinRange = 0.0001f;
constexpr float kDragAxisPixels = 140.0f;
constexpr float kAxisPixels = 160.0f;
constexpr float kMinDragPixels = 20.0f;
constexpr float kDragXyPixels = 120.0f;
constexpr float kCrossAxisShare = 0.5f;
constexpr float kWheelStepShare = 0.05f;
constexpr float kMinClickStep = 0.00001f;

// Wheel and zoom.
constexpr float kWheelPixelsPerLine = 30.0f;
constexpr float kWheelDeadband = 0.01f;
constexpr float kFovPerWheelLine = 3.0f;
constexpr float kFovMinDeg = 28.0f;
constexpr float kFovMaxDeg = 95.0f;

// Built-in effects of a clicked command's name.
constexpr float kCommandFlapStep = 0.25f;

// The GNS radios: MHz in the App, 10 kHz units in the command handlers.
constexpr float kTenKhzPerMhz = 100.0f;
constexpr std::uint8_t kGnsPageMax = 255;
constexpr std::string_view kGnsPage = "corvane/g430/page";
constexpr std::string_view kGnsRange = "corvane/g430/range_nm";

const std::array<std::string, 4> kDirectToIdents{"KSEA", "SEA", "PAE", "KPAE"};

bool shift_held(const HeldKeys& keys) { return keys.held(kKeyLeftShift) || keys.held(kKeyRightShift); }
bool ctrl_held(const HeldKeys& keys) { return keys.held(kKeyLeftCtrl) || keys.held(kKeyRightCtrl); }

float flag(bool on) { return on ? 1.0f : 0.0f; }
float mode_status(bool on) { return on ? 2.0f : 0.0f; }

// lo, hi and range of a manipulator's two end values.
struct ValueRange {
    float lo, hi, range;
};
ValueRange value_range(float a, float b) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return {lo, hi, std::max(hi - lo, kMinRange)};
}

float current(const App& app, std::string_view name) { return app.datarefs.get(name); }

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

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

void runway_reset(App& app) {
    const StartPoint start = runway_start_point(app.scene.runways);
    app.flight_model.place_on_ground(Vec3{start.x, start.y, start.z}, start.heading_rad, 0.0f);
    app.controls.throttle = 0.0f;
    app.controls.parking_brake = kParkingBrakeStart;
    app.replay_mode = false;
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
    case kKeyB: c.parking_brake = c.parking_brake > kParkingBrakeReleasedAbove ? 0.0f : kParkingBrakeSet; break;
    case kKeyC: {
        constexpr int kViewCount = 4;
        app.view_mode = static_cast<ViewMode>((static_cast<int>(app.view_mode) + 1) % kViewCount);
        break;
    }
    case kKeyG: c.gear_down = !c.gear_down; break;
    case kKeyM: app.show_map = !app.show_map; break;
    case kKeyO: app.canopy_ratio = app.canopy_ratio > kHalf ? 0.0f : 1.0f; break;
    case kKeyP:
        if (shift) {
            app.replay_mode = !app.replay_mode;
            app.replay_playing = false;
            const std::size_t frames = app.flight_model.recorder.size();
            app.replay_cursor = frames == 0 ? 0 : frames - 1;
        } else {
            app.status_text = app.paused ? "Simulation Resumed" : "Simulation PAUSED (Press P to Resume)";
            app.paused = !app.paused;
        }
        break;
    case kKeyR: runway_reset(app); break;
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

// ---------------------------------------------------------------------------
// Cockpit commands
// ---------------------------------------------------------------------------

// The single GNS (COM1/NAV1 and its page on "corvane/g430/page").
bool run_single_gns_command(App& app, std::string_view command) {
    GnsRadioState& gns = app.gns;
    auto to_units = [](float mhz) { return saturating_cast<std::int32_t>(std::round(mhz * kTenKhzPerMhz)); };
    std::int32_t com = to_units(gns.com_active_mhz), com_sb = to_units(gns.com_standby_mhz);
    std::int32_t nav = to_units(gns.nav_active_mhz), nav_sb = to_units(gns.nav_standby_mhz);
    bool cdi_gps = gns.cdi_gps;
    const float page_value = std::clamp(std::round(current(app, kGnsPage)), 0.0f, static_cast<float>(kGnsPageMax));
    auto page = saturating_cast<std::uint8_t>(page_value);
    float range = gns.map_range_nm;
    if (!handle_g430_command(command, com, com_sb, nav, nav_sb, cdi_gps, page, range)) return false;

    auto to_mhz = [](std::int32_t units) { return static_cast<float>(units) / kTenKhzPerMhz; };
    gns.com_active_mhz = to_mhz(com);
    gns.com_standby_mhz = to_mhz(com_sb);
    gns.nav_active_mhz = to_mhz(nav);
    gns.nav_standby_mhz = to_mhz(nav_sb);
    gns.cdi_gps = cdi_gps;
    gns.map_range_nm = range;
    DatarefMap& d = app.datarefs;
    d.set("sim/cockpit2/radios/actuators/com1_frequency_hz", static_cast<float>(com));
    d.set("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", static_cast<float>(com_sb));
    d.set("sim/cockpit2/radios/actuators/nav1_frequency_hz", static_cast<float>(nav));
    d.set("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", static_cast<float>(nav_sb));
    d.set("sim/cockpit2/radios/actuators/HSI_source_select_pilot", mode_status(cdi_gps));
    d.set(kGnsPage, static_cast<float>(page));
    d.set(kGnsRange, range);
    return true;
}

void publish_autopilot(App& app) {
    const AutopilotPanel& ap = app.autopilot;
    DatarefMap& d = app.datarefs;
    d.set("sim/cockpit2/autopilot/servos_on", flag(ap.servos));
    d.set("sim/cockpit2/autopilot/flight_director_mode", mode_status(ap.flight_director));
    d.set("sim/cockpit2/autopilot/heading_status", mode_status(ap.heading_mode));
    d.set("sim/cockpit2/autopilot/nav_status", mode_status(ap.nav_mode));
    d.set("sim/cockpit2/autopilot/altitude_hold_status", mode_status(ap.altitude_hold));
    d.set("sim/cockpit2/autopilot/approach_status", mode_status(ap.approach_mode));
    d.set("sim/cockpit/radios/transponder_code", static_cast<float>(ap.transponder_code));
    d.set("sim/cockpit/radios/transponder_mode", static_cast<float>(ap.transponder_mode));
    d.set("sim/cockpit/radios/transponder_id", flag(ap.ident));
}

void publish_systems(App& app) {
    const SwitchPanel& s = app.switches;
    DatarefMap& d = app.datarefs;
    d.set("sim/cockpit2/electrical/battery_on[0]", flag(s.battery));
    d.set("sim/cockpit2/switches/avionics_power_on", flag(s.avionics));
    d.set("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", s.barometer_inhg);
    ControlInputs& c = app.controls;
    c.beacon = s.beacon;
    c.landing_lights = s.landing_lights;
    c.taxi_light = s.taxi_lights;
    c.nav_lights = s.nav_lights;
    c.strobe_lights = s.strobe_lights;
}

// The first of the name parts that `command` contains acts.
void apply_command_name_effect(ControlInputs& c, std::string_view command) {
    auto has = [&](std::string_view part) { return command.find(part) != std::string_view::npos; };
    if (has("gear_toggle"))
        c.gear_down = !c.gear_down;
    else if (has("flaps_down"))
        c.flap_request = std::min(c.flap_request + kCommandFlapStep, 1.0f);
    else if (has("flaps_up"))
        c.flap_request = std::max(c.flap_request - kCommandFlapStep, 0.0f);
    else if (has("landing_lights"))
        c.landing_lights = !c.landing_lights;
    else if (has("beacon"))
        c.beacon = !c.beacon;
    else if (has("strobe"))
        c.strobe_lights = !c.strobe_lights;
    else if (has("nav_lights"))
        c.nav_lights = !c.nav_lights;
}

// Only the parts of a unit that the wheel changes (page, range, standby).
void publish_unit_wheel_fields(const G430Unit& unit, int unit_number, DatarefMap& d) {
    const bool second = unit_number == 2;
    d.set(second ? "corvane/g430n2/active" : "corvane/g430n1/active", 1.0f);
    d.set(second ? "corvane/g430n2/page" : "corvane/g430n1/page", static_cast<float>(unit.page));
    d.set(second ? "corvane/g430n2/range_nm" : "corvane/g430n1/range_nm", unit.range_nm);
    d.set(second ? "sim/cockpit2/radios/actuators/com2_standby_frequency_hz"
                 : "sim/cockpit2/radios/actuators/com1_standby_frequency_hz",
          static_cast<float>(unit.com_standby));
    d.set(second ? "sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"
                 : "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz",
          static_cast<float>(unit.nav_standby));
}

// ---------------------------------------------------------------------------
// Manipulators
// ---------------------------------------------------------------------------

// The value a manipulator's wheel step gives, or none for kinds the wheel
// does not set.
void wheel_manipulator(App& app, const ObjCommand& command, float s) {
    const ObjManip* manip = command.get<ObjManip>();
    if (!manip) return;
    const bool up = s > 0.0f;
    if (const auto* t = manip->get<ObjManip::Toggle>()) {
        set_dataref(app, t->dataref, up ? t->value1 : t->value2);
    } else if (const auto* da = manip->get<ObjManip::DragAxis>()) {
        const ValueRange r = value_range(da->value1, da->value2);
        set_dataref(app, da->dataref, std::clamp(current(app, da->dataref) + s * kWheelStepShare * r.range, r.lo, r.hi));
    } else if (const auto* dr = manip->get<ObjManip::DragRotate>()) {
        const ValueRange r = value_range(dr->value1, dr->value2);
        set_dataref(app, dr->dataref, std::clamp(current(app, dr->dataref) + s * kWheelStepShare * r.range, r.lo, r.hi));
    } else if (const auto* ax = manip->get<ObjManip::Axis>()) {
        const ValueRange r = value_range(ax->value1, ax->value2);
        const float step = std::abs(ax->click_step) > kMinClickStep ? std::abs(ax->click_step) : kWheelStepShare * r.range;
        set_dataref(app, ax->dataref, std::clamp(current(app, ax->dataref) + s * step, r.lo, r.hi));
    } else if (const auto* px = manip->get<ObjManip::DragAxisPix>()) {
        const ValueRange r = value_range(px->value1, px->value2);
        const float step = px->step > 0.0f ? px->step : kWheelStepShare * r.range;
        set_dataref(app, px->dataref, std::clamp(current(app, px->dataref) + s * step, r.lo, r.hi));
    } else if (const auto* k = manip->get<ObjManip::CommandKnob>()) {
        run_wheel_command(app, up ? k->command1 : k->command2);
    } else if (const auto* sw = manip->get<ObjManip::CommandSwitch>()) {
        run_wheel_command(app, up ? sw->command1 : sw->command2);
    }
}

void start_drag(App& app, const ObjCommand& command, float first, float second) {
    app.held_manipulator = HeldManipulator{command, app.cursor_pos, {first, second}};
}

void click_manipulator(App& app, const ObjCommand& command) {
    const ObjManip* manip = command.get<ObjManip>();
    if (!manip) return;
    const std::string tooltip = command.tooltip();
    if (const auto* t = manip->get<ObjManip::Toggle>()) {
        const float cur = current(app, t->dataref);
        const float value = std::abs(cur - t->value1) < std::abs(cur - t->value2) ? t->value2 : t->value1;
        set_dataref(app, t->dataref, value);
        app.status_text = fmt::format("Cockpit: {} -> {:.1f}", tooltip, value);
    } else if (const auto* p = manip->get<ObjManip::Push>()) {
        set_dataref(app, p->dataref, p->value_down);
        app.release_write = std::pair<std::string, float>(p->dataref, p->value_up);
        app.status_text = fmt::format("Cockpit: {} pressed", tooltip);
    } else if (const auto* r = manip->get<ObjManip::Radio>()) {
        set_dataref(app, r->dataref, r->value);
        app.status_text = fmt::format("Cockpit: {} -> {:.1f}", tooltip, r->value);
    } else if (const auto* da = manip->get<ObjManip::DragAxis>()) {
        start_drag(app, command, current(app, da->dataref), 0.0f);
    } else if (const auto* ax = manip->get<ObjManip::Axis>()) {
        start_drag(app, command, current(app, ax->dataref), 0.0f);
    } else if (const auto* px = manip->get<ObjManip::DragAxisPix>()) {
        start_drag(app, command, current(app, px->dataref), 0.0f);
    } else if (const auto* dr = manip->get<ObjManip::DragRotate>()) {
        start_drag(app, command, current(app, dr->dataref), 0.0f);
    } else if (const auto* xy = manip->get<ObjManip::DragXy>()) {
        const float y = xy->dataref_y.empty() ? 0.0f : current(app, xy->dataref_y);
        start_drag(app, command, current(app, xy->dataref_x), y);
    } else if (const auto* c = manip->get<ObjManip::Command>()) {
        run_click_command(app, c->command);
        app.status_text = fmt::format("Command: {}", tooltip);
    } else if (const auto* k = manip->get<ObjManip::CommandKnob>()) {
        run_click_command(app, k->command1);
        app.status_text = fmt::format("Command: {}", tooltip);
    } else if (const auto* sw = manip->get<ObjManip::CommandSwitch>()) {
        run_click_command(app, sw->command1);
        app.status_text = fmt::format("Command: {}", tooltip);
    }
}

// One cursor move of a drag on `held`.
void drag_manipulator(App& app, const HeldManipulator& held, float x, float y) {
    const ObjManip* manip = held.command.get<ObjManip>();
    if (!manip) return;
    const float dx = x - held.start_pointer[0];
    const float dup = held.start_pointer[1] - y;
    const float s = held.start_values[0];
    if (const auto* da = manip->get<ObjManip::DragAxis>()) {
        const ValueRange r = value_range(da->value1, da->value2);
        set_dataref(app, da->dataref,
                    std::clamp(s + r.range * (dup + kCrossAxisShare * dx) / kDragAxisPixels, r.lo, r.hi));
    } else if (const auto* ax = manip->get<ObjManip::Axis>()) {
        const ValueRange r = value_range(ax->value1, ax->value2);
        set_dataref(app, ax->dataref, std::clamp(s + r.range * (dx + kCrossAxisShare * dup) / kAxisPixels, r.lo, r.hi));
    } else if (const auto* px = manip->get<ObjManip::DragAxisPix>()) {
        const ValueRange r = value_range(px->value1, px->value2);
        const float pixels = std::abs(px->pixels) > kMinDragPixels ? std::abs(px->pixels) : kMinDragPixels;
        set_dataref(app, px->dataref, std::clamp(s + r.range * (dx + kCrossAxisShare * dup) / pixels, r.lo, r.hi));
    } else if (const auto* dr = manip->get<ObjManip::DragRotate>()) {
        const ValueRange r = value_range(dr->value1, dr->value2);
        set_dataref(app, dr->dataref,
                    std::clamp(s + r.range * (dup + kCrossAxisShare * dx) / kDragAxisPixels, r.lo, r.hi));
    } else if (const auto* xy = manip->get<ObjManip::DragXy>()) {
        const float x_lo = std::min(xy->x_min, xy->x_max), x_hi = std::max(xy->x_min, xy->x_max);
        set_dataref(app, xy->dataref_x,
                    std::clamp(s + dx / kDragXyPixels * (xy->x_max - xy->x_min), x_lo, x_hi));
        if (!xy->dataref_y.empty()) {
            const float y_lo = std::min(xy->y_min, xy->y_max), y_hi = std::max(xy->y_min, xy->y_max);
            set_dataref(app, xy->dataref_y,
                        std::clamp(held.start_values[1] + dup / kDragXyPixels * (xy->y_max - xy->y_min), y_lo, y_hi));
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

WindowEvent WindowEvent::resized(std::uint32_t width, std::uint32_t height) {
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
WindowEvent WindowEvent::redraw_requested() {
    WindowEvent e;
    e.kind = WindowEventKind::RedrawRequested;
    return e;
}

bool ui_consumes(const WindowUiBridge& bridge, const WindowEvent& event) {
    if (event.is_keyboard()) return bridge.wants_keyboard();
    if (event.is_pointer()) return bridge.wants_pointer();
    return false;
}

int keypad_digit(KeyCode key) {
    if (key == kKeyKeypad0) return 0;
    if (key >= kKeyKeypad1 && key <= kKeyKeypad9) return static_cast<int>(key - kKeyKeypad1) + 1;
    return -1;
}

std::span<const std::string> gns_direct_to_idents() { return kDirectToIdents; }

// ---------------------------------------------------------------------------
// Handling
// ---------------------------------------------------------------------------

void handle_key(App& app, EventLoopControl& loop, KeyCode key, bool pressed, bool repeat) {
    if (key >= HeldKeys::kKeyCodes) return;
    if (!pressed) {
        app.held_keys.release(key);
        return;
    }
    if (!repeat) apply_press_binding(app, loop, key);
    app.held_keys.press(key);
}

void handle_cursor(App& app, float x_px, float y_px) {
    const float dx = x_px - app.cursor_pos[0];
    const float dy = y_px - app.cursor_pos[1];
    app.cursor_pos = {x_px, y_px};

    if (app.right_button_held && app.view_mode == ViewMode::Cockpit) {
        mouse_look(app, dx, dy);
        return;
    }
    if (app.held_manipulator) {
        const HeldManipulator held = *app.held_manipulator;
        drag_manipulator(app, held, x_px, y_px);
        return;
    }
    if (!app.renderer) return;
    app.datarefs.set("sim/graphics/view/view_is_external", app.view_mode == ViewMode::Cockpit ? 0.0f : 1.0f);
    const CameraPose pose = camera_pose(app);
    auto hit = app.renderer->pick_cockpit(x_px, y_px, pose.eye, pose.look_at, app.flight_model.position,
                                          app.flight_model.orientation, app.datarefs);
    if (hit)
        app.hovered_manipulator = std::move(hit->manipulator);
    else
        app.hovered_manipulator.reset();
}

void handle_wheel(App& app, float delta_lines) {
    if (!(std::abs(delta_lines) > kWheelDeadband)) return;
    const float s = delta_lines > 0.0f ? 1.0f : -1.0f;
    if (app.hovered_manipulator) {
        const ObjCommand hovered = *app.hovered_manipulator;
        wheel_manipulator(app, hovered, s);
        return;
    }
    if (app.renderer)
        app.renderer->fov_deg = std::clamp(app.renderer->fov_deg - kFovPerWheelLine * delta_lines, kFovMinDeg, kFovMaxDeg);
}

void handle_mouse_button(App& app, PointerButton button, bool pressed) {
    if (button == PointerButton::Right) {
        app.right_button_held = pressed;
        return;
    }
    if (button != PointerButton::Left) return;
    if (!pressed) {
        app.held_manipulator.reset();
        if (app.release_write) {
            const auto [name, value] = std::move(*app.release_write);
            app.release_write.reset();
            set_dataref(app, name, value);
        }
        return;
    }
    if (app.hovered_manipulator) {
        const ObjCommand hovered = *app.hovered_manipulator;
        click_manipulator(app, hovered);
    }
}

void run_click_command(App& app, std::string_view command) {
    if (app.audio) app.audio->play_click();

    const auto idents = gns_direct_to_idents();
    bool handled = false;
    if (handle_g430_unit_command(app.g430_units[0], 1, command, idents)) {
        const G430Unit& unit = app.g430_units[0];
        app.gns.com_active_mhz = static_cast<float>(unit.com_active) / kTenKhzPerMhz;
        app.gns.com_standby_mhz = static_cast<float>(unit.com_standby) / kTenKhzPerMhz;
        app.gns.nav_active_mhz = static_cast<float>(unit.nav_active) / kTenKhzPerMhz;
        app.gns.nav_standby_mhz = static_cast<float>(unit.nav_standby) / kTenKhzPerMhz;
        app.gns.map_range_nm = unit.range_nm;
        app.gns.cdi_gps = unit.cdi_gps;
        publish_g430_unit(unit, 1, app.datarefs);
        handled = true;
    } else if (handle_g430_unit_command(app.g430_units[1], 2, command, idents)) {
        publish_g430_unit(app.g430_units[1], 2, app.datarefs);
        handled = true;
    } else {
        handled = run_single_gns_command(app, command);
    }

    if (handle_autopilot_command(command, app.autopilot)) {
        publish_autopilot(app);
        handled = true;
    }
    if (handle_systems_command(command, app.switches)) {
        publish_systems(app);
        handled = true;
    }
    if (!handled && !app.scripts.run_command(command, app.datarefs))
        app.datarefs.set(command, current(app, command) > kHalf ? 0.0f : 1.0f);

    apply_command_name_effect(app.controls, command);
}

void run_wheel_command(App& app, std::string_view command) {
    const auto idents = gns_direct_to_idents();
    if (handle_g430_unit_command(app.g430_units[0], 1, command, idents)) {
        publish_unit_wheel_fields(app.g430_units[0], 1, app.datarefs);
    } else if (handle_g430_unit_command(app.g430_units[1], 2, command, idents)) {
        publish_unit_wheel_fields(app.g430_units[1], 2, app.datarefs);
    } else {
        handle_autopilot_command(command, app.autopilot);
        handle_systems_command(command, app.switches);
        app.scripts.run_command(command, app.datarefs);
    }
}

void handle_window_event(App& app, EventLoopControl& loop, const WindowEvent& event) {
    // The UI first.
    if (app.window && app.ui_input) {
        if (const auto* bridge = dynamic_cast<const WindowUiBridge*>(app.ui_input.get());
            bridge && ui_consumes(*bridge, event))
            return;
    }

    switch (event.kind) {
    case WindowEventKind::Resized:
        if (app.surface && app.renderer) {
            app.renderer->shadows_enabled = app.shadows_enabled;
            app.renderer->resize_render_targets(event.width_px, event.height_px);
            app.surface->configure(app.renderer->surface_config.width, app.renderer->surface_config.height);
        }
        break;
    case WindowEventKind::CloseRequested: loop.exit(); break;
    case WindowEventKind::Key: handle_key(app, loop, event.key, event.pressed, event.repeat); break;
    case WindowEventKind::CursorMoved: handle_cursor(app, event.x_px, event.y_px); break;
    case WindowEventKind::MouseWheel:
        handle_wheel(app, event.wheel_in_pixels ? event.wheel_delta / kWheelPixelsPerLine : event.wheel_delta);
        break;
    case WindowEventKind::MouseButton: handle_mouse_button(app, event.button, event.pressed); break;
    case WindowEventKind::RedrawRequested: frame_update(app, loop); break;
    case WindowEventKind::Other: break;
    }
}

}  // namespace corvane
