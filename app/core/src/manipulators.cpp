// Cockpit manipulators under the pointer: the hover test, clicks, drags and
// wheel steps, the head-look button and the zoom.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/window_events.hpp"
#include "window_events_internal.hpp"

namespace corvane {

namespace {

// Manipulators.
constexpr float kMinRange = 0.0001f;
// Pointer travel that covers a manipulator's full range, for DragAxis and DragRotate: with ends 0
// and 1, 35 pixels straight up add 35 / 140 = 0.25.
constexpr float kDragAxisPixels = 140.0f;
constexpr float kAxisPixels = 160.0f;
constexpr float kMinDragPixels = 20.0f;
constexpr float kDragXyPixels = 120.0f;
// Weight of motion across a drag's main direction. It lets a diagonal pull count for more than its
// main part: 20 pixels along and 20 across act as 30.
constexpr float kCrossAxisShare = 0.5f;
constexpr float kWheelStepShare = 0.05f;
// A click_step no larger than this counts as not given, so the wheel falls back to its share of
// the range.
constexpr float kMinClickStep = 0.00001f;

// Wheel and zoom.
constexpr float kWheelDeadband = 0.01f;
// Scrolling up narrows the field of view, scrolling down widens it.
constexpr float kFovPerWheelLine = 3.0f;
constexpr float kFovMinDeg = 28.0f;
constexpr float kFovMaxDeg = 95.0f;

// lo, hi and range of a manipulator's two end values.
struct ValueRange {
    // lo <= hi holds whatever order the ends came in, and range stays above zero even for equal
    // ends.
    float lo, hi, range;
};
// The ends may be given in descending order, and std::clamp is undefined when its low bound
// exceeds its high one. Ends 10 and -10 give lo -10, hi 10, range 20. The floor touches only
// range, so equal ends still clamp to that one value.
ValueRange value_range(float a, float b) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return {lo, hi, std::max(hi - lo, kMinRange)};
}

// The value a manipulator's wheel step gives, or none for kinds the wheel
// does not set.
void wheel_manipulator(App& app, const ObjCommand& command, float s) {
    // `s` is the direction, +1 or -1, as handle_wheel passes it.
    const ObjManip* manip = command.get<ObjManip>();
    if (!manip) return;
    const bool up = s > 0.0f;
    // The direction picks the value outright, so scrolling on the same way writes the same value
    // again.
    if (const auto* t = manip->get<ObjManip::Toggle>()) {
        set_dataref(app, t->dataref, up ? t->value1 : t->value2);
    } else if (const auto* da = manip->get<ObjManip::DragAxis>()) {
        const ValueRange r = value_range(da->value1, da->value2);
        // One step is 5 % of the range, towards the larger value for a positive `s` even if value1
        // is the larger end. With ends 0 and 2 a value of 1.95 steps to 2.05 and is clamped to 2.
        set_dataref(app, da->dataref, std::clamp(current(app, da->dataref) + s * kWheelStepShare * r.range, r.lo, r.hi));
    } else if (const auto* dr = manip->get<ObjManip::DragRotate>()) {
        const ValueRange r = value_range(dr->value1, dr->value2);
        set_dataref(app, dr->dataref, std::clamp(current(app, dr->dataref) + s * kWheelStepShare * r.range, r.lo, r.hi));
    } else if (const auto* ax = manip->get<ObjManip::Axis>()) {
        const ValueRange r = value_range(ax->value1, ax->value2);
        // The sign of click_step is dropped, so the wheel direction alone decides which way the
        // value goes.
        const float step = std::abs(ax->click_step) > kMinClickStep ? std::abs(ax->click_step) : kWheelStepShare * r.range;
        set_dataref(app, ax->dataref, std::clamp(current(app, ax->dataref) + s * step, r.lo, r.hi));
    } else if (const auto* px = manip->get<ObjManip::DragAxisPix>()) {
        const ValueRange r = value_range(px->value1, px->value2);
        // Here a negative step is not turned positive as for Axis: it takes the 5 % fallback, as
        // zero does.
        const float step = px->step > 0.0f ? px->step : kWheelStepShare * r.range;
        set_dataref(app, px->dataref, std::clamp(current(app, px->dataref) + s * step, r.lo, r.hi));
    } else if (const auto* k = manip->get<ObjManip::CommandKnob>()) {
        run_wheel_command(app, up ? k->command1 : k->command2);
    } else if (const auto* sw = manip->get<ObjManip::CommandSwitch>()) {
        run_wheel_command(app, up ? sw->command1 : sw->command2);
    }
}

// Records the press that later moves are measured from. drag_manipulator works from these start
// values and not from the previous move, so rounding does not build up, and a pointer dragged past
// an end and back returns to the same value. `second` matters to DragXy alone.
void start_drag(App& app, const ObjCommand& command, float first, float second) {
    app.held_manipulator = HeldManipulator{command, app.cursor_pos, {first, second}};
}

// Toggles, pushes, radios and commands act at once on the press. The drag kinds write nothing yet:
// they only note where the drag began, and handle_cursor does the rest.
void click_manipulator(App& app, const ObjCommand& command) {
    const ObjManip* manip = command.get<ObjManip>();
    if (!manip) return;
    const std::string tooltip = command.tooltip();
    if (const auto* t = manip->get<ObjManip::Toggle>()) {
        const float cur = current(app, t->dataref);
        // Goes to the value farther from the current one, so a dataref resting between the two
        // still flips. With values 0 and 1, a current 0.3 is nearer 0 and becomes 1; exactly
        // halfway gives value1.
        const float value = std::abs(cur - t->value1) < std::abs(cur - t->value2) ? t->value2 : t->value1;
        set_dataref(app, t->dataref, value);
        app.status_text = fmt::format("Cockpit: {} -> {:.1f}", tooltip, value);
    } else if (const auto* p = manip->get<ObjManip::Push>()) {
        set_dataref(app, p->dataref, p->value_down);
        // Kept until the left button comes up, when handle_mouse_button writes it. The name is
        // held as a string of its own, so the write does not depend on the manipulator still being
        // under the pointer.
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
        // An empty dataref_y means a one-axis drag; the 0 is a filler that drag_manipulator does
        // not read.
        const float y = xy->dataref_y.empty() ? 0.0f : current(app, xy->dataref_y);
        start_drag(app, command, current(app, xy->dataref_x), y);
    } else if (const auto* c = manip->get<ObjManip::Command>()) {
        run_click_command(app, c->command);
        app.status_text = fmt::format("Command: {}", tooltip);
    } else if (const auto* k = manip->get<ObjManip::CommandKnob>()) {
        // A click has no direction, so it runs command1; command2 is what a downward wheel step
        // runs.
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
    // Start minus current, the reverse of dx, so that moving towards smaller y counts as positive.
    const float dup = held.start_pointer[1] - y;
    const float s = held.start_values[0];
    if (const auto* da = manip->get<ObjManip::DragAxis>()) {
        const ValueRange r = value_range(da->value1, da->value2);
        // Vertical motion leads here. From 0.5 in a range of 1, 28 pixels up and 28 right give (28
        // + 14) / 140 = 0.3, so 0.8.
        set_dataref(app, da->dataref,
                    std::clamp(s + r.range * (dup + kCrossAxisShare * dx) / kDragAxisPixels, r.lo, r.hi));
    } else if (const auto* ax = manip->get<ObjManip::Axis>()) {
        const ValueRange r = value_range(ax->value1, ax->value2);
        // Horizontal motion leads for this kind and for DragAxisPix.
        set_dataref(app, ax->dataref, std::clamp(s + r.range * (dx + kCrossAxisShare * dup) / kAxisPixels, r.lo, r.hi));
    } else if (const auto* px = manip->get<ObjManip::DragAxisPix>()) {
        const ValueRange r = value_range(px->value1, px->value2);
        // The sign is dropped and short travels are raised to 20 pixels, which also rules out a
        // division by zero: -200 becomes 200, and 5 becomes 20.
        const float pixels = std::abs(px->pixels) > kMinDragPixels ? std::abs(px->pixels) : kMinDragPixels;
        set_dataref(app, px->dataref, std::clamp(s + r.range * (dx + kCrossAxisShare * dup) / pixels, r.lo, r.hi));
    } else if (const auto* dr = manip->get<ObjManip::DragRotate>()) {
        const ValueRange r = value_range(dr->value1, dr->value2);
        set_dataref(app, dr->dataref,
                    std::clamp(s + r.range * (dup + kCrossAxisShare * dx) / kDragAxisPixels, r.lo, r.hi));
    } else if (const auto* xy = manip->get<ObjManip::DragXy>()) {
        const float x_lo = std::min(xy->x_min, xy->x_max), x_hi = std::max(xy->x_min, xy->x_max);
        // The span keeps its sign while the clamp bounds are sorted, so an axis with x_min 1 and
        // x_max 0 runs backwards: 60 pixels right change it by 60 / 120 * (0 - 1) = -0.5.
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

// One move serves a single purpose, in this order: head look, a drag in progress, the hover test.
// The hovered manipulator therefore stays as it was during a look or a drag.
void handle_cursor(App& app, float x_px, float y_px) {
    const float dx = x_px - app.cursor_pos[0];
    const float dy = y_px - app.cursor_pos[1];
    // Must follow the two differences above, which need the old position. It is updated on every
    // path because start_drag takes it as the pointer's starting point.
    app.cursor_pos = {x_px, y_px};

    if (app.right_button_held && app.view_mode == ViewMode::Cockpit) {
        mouse_look(app, dx, dy);
        return;
    }
    if (app.held_manipulator) {
        // A copy, so `held` stays valid whatever the writes made through `app` do to the optional.
        const HeldManipulator held = *app.held_manipulator;
        drag_manipulator(app, held, x_px, y_px);
        return;
    }
    if (!app.renderer) return;
    const CameraPose pose = frame_camera(app);
    // The ray needs the same camera pose as the drawn frame, or the hit would not match what is on
    // screen.
    auto hit = app.renderer->pick_cockpit(x_px, y_px, pose.eye, pose.look_at, pose.up, app.flight_model.position,
                                          app.flight_model.orientation, app.datarefs);
    if (hit)
        app.hovered_manipulator = std::move(hit->manipulator);
    else
        app.hovered_manipulator.reset();
}

void handle_wheel(App& app, float delta_lines) {
    // Written as a negated test so that NaN is dropped along with the tiny deltas.
    if (!(std::abs(delta_lines) > kWheelDeadband)) return;
    // A manipulator gets one step per event however large the delta; the zoom below uses the full
    // delta.
    const float s = delta_lines > 0.0f ? 1.0f : -1.0f;
    if (app.hovered_manipulator) {
        const ObjCommand hovered = *app.hovered_manipulator;
        wheel_manipulator(app, hovered, s);
        return;
    }
    // Zooms only with no manipulator under the pointer. From 60 degrees, two lines up give 54.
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
        // A release ends the drag wherever the pointer is, and the last value written stays.
        app.held_manipulator.reset();
        if (app.release_write) {
            // Taken out and cleared before the write, so one press yields one release write.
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

}  // namespace corvane
