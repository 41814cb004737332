// "Flight Controls": the key help shown with the HUD, one key line a row.
#include <array>
#include <string_view>

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 10> kKeyHelp{
    "W / S or Up / Down : Pitch nose down / up",
    "A / D or Left / Right : Roll left / right",
    "Q / E : Rudder & nosewheel steering",
    "Shift / Ctrl (or = / -) : Throttle up / down",
    "B : Toggle wheel brakes | G : Landing gear",
    "1 / 2 (or F) : Flaps up / down | 3 / 4 : Speedbrakes",
    "M : Local Map | P : Pause | Shift+P : Flight Replay | U : Mute audio",
    "O : Open / close cabin doors | V : Force vectors",
    "C : Switch camera (Chase / Cockpit / Orbit)",
    "R : Reset aircraft to runway threshold",
};

}  // namespace

void ui_flight_controls_help(App&, UiPass&) {
    for (const std::string_view line : kKeyHelp) ui_text(line);
}

}  // namespace corvane
