// "Pilot Logbook": the pilot's name and callsign and the logbook totals of
// the profile (flight time, landings, highest Mach number and altitude),
// which the frame accumulates, and the button that writes the profile. When
// the profile file could not be read whole at start-up, one line says so.
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/config/user_profile.hpp"
#include "corvane/ui/logbook.hpp"
#include "corvane/ui/profile_saving.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr double kSecondsPerHourF64 = 3600.0;
constexpr UiColor kNoticeColour = ui_rgb(250, 204, 21);

}  // namespace

std::string logbook_pilot_line(const UserProfile& p) {
    return fmt::format("Pilot: {} ({})", p.profile_name, p.callsign);
}

std::array<std::string, 4> logbook_total_lines(const UserProfile& p) {
    return {
        fmt::format("Total Flight Time : {:.2f} hrs ({:.0f} s)", p.total_flight_sec / kSecondsPerHourF64,
                    p.total_flight_sec),
        fmt::format("Total Landings    : {}", p.total_landings),
        fmt::format("Max Mach Reached  : M {:.2f}", p.max_mach),
        fmt::format("Max Altitude MSL  : {:.0f} ft", p.max_altitude_ft),
    };
}

void save_logbook(App& app) { save_profile_from_window(app, "Pilot Logbook saved to corvane.toml", "Pilot Logbook"); }

void ui_logbook(App& app, UiPass&) {
    ui_text(logbook_pilot_line(app.profile), UiTextStyle::Strong);
    ui_separator();
    for (const std::string& line : logbook_total_lines(app.profile)) ui_text(line, UiTextStyle::Mono);
    ui_separator();
    if (const std::string notice = profile_load_notice(app.profile); !notice.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, static_cast<ImVec4>(kNoticeColour));
        ui_text_wrapped(notice, UiTextStyle::Small);
        ImGui::PopStyleColor();
    }
    if (ui_button("Save Logbook to corvane.toml")) save_logbook(app);
}

}  // namespace corvane
