#pragma once
// "Joystick & Equipment" apart from its drawing: the tabs, the calibration
// ranges, the response-curve plot, the axis bars and the texts of its rows,
// and its "Save Calibration" action. The body is `ui_joystick`
// (joystick.cpp); its Keys tab is the key help of the binding table
// (corvane/app/key_bindings.hpp).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

// The tab row, by `App::joystick_selection`.
inline constexpr std::array<std::string_view, 5> kJoystickTabs = {"Axis", "Buttons: Basic", "Buttons: Adv", "Keys",
                                                                  "Nullzone"};
inline constexpr std::size_t kJoystickAxisTab = 0;
inline constexpr std::size_t kJoystickNullzoneTab = 4;
// The tabs that show the button assignments (the same rows in both).
inline constexpr bool joystick_tab_shows_buttons(std::size_t tab) { return tab == 1 || tab == 2; }
inline constexpr std::size_t kJoystickKeysTab = 3;

// One fixed button assignment: the button and the command it runs.
struct JoystickButtonRow {
    std::string_view button;
    std::string_view command;
};

// The upper ends of the two calibration sliders (the profile reader takes
// more: 0.35 and 2.5).
inline constexpr float kJoystickDeadzoneMax = 0.25f;
inline constexpr float kJoystickResponseMax = 2.0f;
// Points of the response-curve plot: the requested count gives one more.
inline constexpr std::size_t kJoystickCurveCount = 44;
// The plot's size, points.
inline const ImVec2 kJoystickPlotSizePt(310.0f, 132.0f);

// The response curve of the profile's null zone and response on a plot
// whose top-left corner is `min`: kJoystickCurveCount + 1 points, input −1..1
// left to right, output −1..1 bottom to top.
std::vector<ImVec2> joystick_curve_plot(const UserProfile& profile, ImVec2 min);

// One axis bar: its role and its fill 0..1.
struct JoystickAxisBar {
    std::string_view role;
    float fraction = 0.0f;
};
// The six bars from the control inputs: Pitch, Roll, Yaw (stick −1..1 shown
// as 0..1), Throttle (the hardware axis when there is one), Prop /
// Collective, Mixture; each clamped to 0..1, a value that is not a number
// shown empty.
std::array<JoystickAxisBar, 6> joystick_axis_bars(const ControlInputs& controls, const JoystickHardware& hardware);
// The text on a bar: the fraction × 100 with no decimals, padded to three
// characters, and "%": "  0%", " 50%", "100%".
std::string joystick_bar_text(float fraction);
// A listed device: "• {name} (VID:{:04X} PID:{:04X})".
std::string joystick_device_line(const UsbJoystickDevice& device);
// `text` left-aligned and padded with spaces to `width` characters (the
// role and button columns).
std::string padded_column(std::string_view text, std::size_t width);

// "Save Calibration": the whole profile, then "Saved Joystick calibration to
// corvane.toml" or "Failed to save Joystick calibration: {}".
void save_joystick_calibration(App& app);

}  // namespace corvane
