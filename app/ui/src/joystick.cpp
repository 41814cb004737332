// "Joystick & Equipment": the live control positions as axis bars, the
// joystick calibration of the profile (enable flag, centre null zone,
// response curve, pitch and throttle reversal) with its response plot, the
// fixed button assignments, the key help of the binding table, and "Save
// Calibration". No joystick hardware is read: the device list stays empty
// and the bars show the control inputs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/key_bindings.hpp"
#include "corvane/config/display_formulas.hpp"
#include "corvane/ui/joystick.hpp"
#include "corvane/ui/profile_saving.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Column width for the axis names. The longest, "Prop / Collective", has 17 characters, so one
// space is left before the bar; a longer name would not be cut but would push its bar to the
// right.
constexpr std::size_t kRoleWidth = 18;
// The longest label, "BTN 01 (Trigger)", has 16 characters, which leaves two spaces before the
// command.
constexpr std::size_t kButtonWidth = 18;
constexpr std::size_t kKeyWidth = 14;
constexpr float kKeyRowsMaxHeightPt = 360.0f;
constexpr float kBarWidthPt = 240.0f;
constexpr UiColor kBarFill = ui_rgb(56, 178, 86);
constexpr UiColor kCommandColour = ui_rgb(130, 230, 165);
const UiButtonLook kSaveLook{ui_rgb(45, 138, 66)};

// The response plot.
constexpr float kJoystickPlotRounding = 4.0f;
constexpr UiColor kJoystickPlotFill = ui_rgb(14, 18, 22);
constexpr UiColor kJoystickPlotOutline = ui_rgb(65, 85, 95);
constexpr UiColor kCurveColour = ui_rgb(72, 225, 118);
constexpr float kCurveWidthPt = 2.2f;

// Display text only: the rows are printed as they stand, in this order, and no widget here changes
// them.
constexpr JoystickButtonRow kButtonRows[] = {
    {"BTN 01 (Trigger)", "sim/flight_controls/brakes_regular"},
    {"BTN 02 (Thumb)", "sim/autopilot/servos_toggle"},
    {"BTN 03 (Top L)", "sim/flight_controls/pitch_trim_down"},
    {"BTN 04 (Top R)", "sim/flight_controls/pitch_trim_up"},
    {"BTN 05 (Base 1)", "sim/flight_controls/flaps_up"},
    {"BTN 06 (Base 2)", "sim/flight_controls/flaps_down"},
    {"BTN 07 (Base 3)", "sim/flight_controls/landing_gear_toggle"},
};

// A stick position −1..1 as a bar 0..1; a throttle-like value 0..1 as it is.
float stick_fraction(float v) { return v * 0.5f + 0.5f; }
// NaN is tested first because std::clamp would hand it back unchanged, and the bar and its
// percentage would then receive it. Other values are limited, so 1.3 becomes 1 and −0.2 becomes 0.
float bar_fraction(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void ui_joystick_tabs(App& app) {
    for (std::size_t i = 0; i < kJoystickTabs.size(); ++i) {
        // SameLine comes before every tab but the first, so the row starts on a line of its own
        // and nothing trails the last tab.
        if (i > 0) ImGui::SameLine();
        const std::string label(kJoystickTabs[i]);
        // The explicit size keeps each tab as wide as its text, which leaves room for the next one
        // on the line.
        if (ui_selectable(label.c_str(), app.joystick_selection == i, ImGui::CalcTextSize(label.c_str())))
            app.joystick_selection = i;
    }
}

void ui_joystick_usb(App& app) {
    ui_checkbox("Enable USB Joystick / HOTAS", app.profile.joy_enabled);
    ImGui::SameLine();
    ui_button("Rescan USB");  // no joystick hardware is read: nothing to rescan
}

void ui_joystick_axis_row(const JoystickAxisBar& bar) {
    ui_text(padded_column(bar.role, kRoleWidth));
    ImGui::SameLine();
    const std::string text = joystick_bar_text(bar.fraction);
    ui_progress_bar(bar.fraction, text.c_str(), kBarFill, ImVec2(kBarWidthPt, 0.0f));
}

void ui_joystick_reverse_toggles(App& app) {
    ui_checkbox("Reverse Pitch", app.profile.joy_invert_pitch);
    ImGui::SameLine();
    ui_checkbox("Reverse Throttle", app.profile.joy_invert_throttle);
}

void ui_joystick_button_row(const JoystickButtonRow& row) {
    ui_text(padded_column(row.button, kButtonWidth));
    ImGui::SameLine();
    ui_text(row.command, UiTextStyle::Body, kCommandColour);
}

// The key help's rows, the keys in one column padded to kKeyWidth and
// beyond to the widest, the actions beside them; a scroll area keeps the
// window on the screen.
void ui_joystick_key_rows() {
    ui_begin_scroll_area("joystick_key_rows", kKeyRowsMaxHeightPt);
    // EndTable may be called only when BeginTable returned true, so it sits inside the branch,
    // while the scroll area is closed on both paths.
    if (ImGui::BeginTable("joystick_keys", 2, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX)) {
        float key_pt = ImGui::CalcTextSize(std::string(kKeyWidth, ' ').c_str()).x;
        // The rows are walked twice: this pass only measures, because the column width has to be
        // set up before the first row is submitted.
        for (const KeyHelpRow& row : key_help_rows())
            key_pt = std::max(key_pt, ImGui::CalcTextSize(row.keys.c_str()).x);
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, key_pt);
        ImGui::TableSetupColumn("action");
        for (const KeyHelpRow& row : key_help_rows()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ui_text(row.keys);
            ImGui::TableNextColumn();
            ui_text(row.action);
        }
        ImGui::EndTable();
    }
    ui_end_scroll_area();
}

void ui_joystick_axis_tab(App& app) {
    ui_joystick_usb(app);
    for (const UsbJoystickDevice& device : app.joystick.devices) ui_text(joystick_device_line(device));
    // The array of bars is built afresh from the current inputs on each pass and lives until the
    // loop ends.
    for (const JoystickAxisBar& bar : joystick_axis_bars(app.controls, app.joystick)) ui_joystick_axis_row(bar);
    ui_joystick_reverse_toggles(app);
}

// The response curve of the profile's calibration over −1..1 both ways.
void ui_joystick_curve_plot(const UserProfile& profile) {
    // The area comes first because its returned corner is the origin that the curve's points are
    // offset from.
    const ImVec2 min =
        ui_drawing_area(kJoystickPlotSizePt, kJoystickPlotFill, kJoystickPlotOutline, kJoystickPlotRounding);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const std::vector<ImVec2> points = joystick_curve_plot(profile, min);
    // The points are already in screen coordinates. Without the closed flag the line stays open,
    // so its last point is not joined back to the first.
    painter.AddPolyline(points.data(), static_cast<int>(points.size()), kCurveColour.packed(), ImDrawFlags_None,
                        kCurveWidthPt);
}

void ui_joystick_nullzone_tab(App& app) {
    // The plot is drawn before the sliders, so a value moved below shows in the curve from the
    // next pass.
    ui_joystick_curve_plot(app.profile);
    ui_slider("Center Nullzone", app.profile.joy_deadzone, 0.0f, kJoystickDeadzoneMax);
    ui_slider("Control Response", app.profile.joy_response_curve, 0.0f, kJoystickResponseMax);
}

}  // namespace

// Stick positions are first mapped from −1..1, so a pitch of −0.5 gives 0.25 and a centred stick
// 0.5; lever values are only limited. The throttle bar prefers the hardware axis when it holds a
// value and otherwise shows the control input. Each fraction leaves here within 0..1 and never as
// NaN.
std::array<JoystickAxisBar, 6> joystick_axis_bars(const ControlInputs& c, const JoystickHardware& hardware) {
    return {{
        {"Pitch", bar_fraction(stick_fraction(c.yoke_pitch))},
        {"Roll", bar_fraction(stick_fraction(c.yoke_roll))},
        {"Yaw", bar_fraction(stick_fraction(c.yoke_heading))},
        {"Throttle", bar_fraction(hardware.throttle_axis.value_or(c.throttle))},
        {"Prop / Collective", bar_fraction(c.prop_lever)},
        {"Mixture", bar_fraction(c.mixture)},
    }};
}

// Turns the calibration curve into screen points inside the plot whose top left corner is min. The
// reversal flags are not passed on, so ticking them leaves the plot as it is.
std::vector<ImVec2> joystick_curve_plot(const UserProfile& profile, ImVec2 min) {
    const auto curve = joystick_curve_points(profile.joy_deadzone, profile.joy_response_curve, kJoystickCurveCount);
    std::vector<ImVec2> points;
    points.reserve(curve.size());
    // Screen y grows downwards, so heights are subtracted from the bottom edge: the curve point
    // (−1, −1) lands in the bottom left corner, (0, 0) in the middle and (1, 1) in the top right
    // corner.
    const float bottom = min.y + kJoystickPlotSizePt.y;
    for (const CurvePoint& p : curve)
        points.emplace_back(min.x + stick_fraction(p.x) * kJoystickPlotSizePt.x,
                            bottom - stick_fraction(p.y) * kJoystickPlotSizePt.y);
    return points;
}

// The number is padded to three characters so that the text keeps its length: 0.25 gives " 25%"
// and 1 gives "100%".
std::string joystick_bar_text(float fraction) { return fmt::format("{:3.0f}%", fraction * 100.0f); }

std::string joystick_device_line(const UsbJoystickDevice& d) {
    // Both ids are printed as upper-case hexadecimal with at least four digits, so 10 reads 000A.
    return fmt::format("• {} (VID:{:04X} PID:{:04X})", d.device_name, d.vendor_id, d.product_id);
}

// Pads on the right with spaces, the width being a minimum: "Roll" at width 6 gets two spaces, and
// longer text comes back whole.
std::string padded_column(std::string_view text, std::size_t width) { return fmt::format("{:<{}}", text, width); }

void save_joystick_calibration(App& app) {
    save_profile_from_window(app, "Saved Joystick calibration to corvane.toml", "Joystick calibration");
}

// The tabs run first, so a click changes the selection before the body is chosen and the new tab's
// content appears in the same pass. A selection that matches no branch draws no body, but the save
// button stays.
void ui_joystick(App& app, UiPass&) {
    ui_joystick_tabs(app);
    ui_separator();
    if (app.joystick_selection == kJoystickAxisTab) {
        ui_joystick_axis_tab(app);
    } else if (joystick_tab_shows_buttons(app.joystick_selection)) {
        ui_text("Assign Joystick Buttons to Zephra 10 Commands:");
        for (const JoystickButtonRow& row : kButtonRows) ui_joystick_button_row(row);
    } else if (app.joystick_selection == kJoystickKeysTab) {
        ui_text("Classic Zephra 10 Keyboard Bindings:");
        ui_joystick_key_rows();
    } else if (app.joystick_selection == kJoystickNullzoneTab) {
        ui_joystick_nullzone_tab(app);
    }
    ui_separator();
    // The checkboxes and sliders work directly on app.profile, so an edit is in the profile before
    // this button is pressed; the button only stores it.
    if (ui_styled_button("Save Calibration", kSaveLook)) save_joystick_calibration(app);
}

}  // namespace corvane
