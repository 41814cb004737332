// The flight configuration launcher, "Corvane — Flight Configuration": its
// header with the callsign, the two columns of sections, the footer with
// START FLIGHT and the status line. The sections are in launcher_*.cpp, the
// actions in launcher.cpp.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/launcher.hpp"
#include "corvane/ui/windows.hpp"
#include "launcher_sections.hpp"

namespace corvane {

namespace {

constexpr std::string_view kBanner = "✈ Corvane";
constexpr std::string_view kSubtitle = "The native runtime for Zephra 10/11 aircraft, airports and scenery";
constexpr UiColor kSubtitleColour = ui_rgb(160, 185, 210);
constexpr float kCallsignWidthPt = 90.0f;
constexpr float kColumnGapPt = 8.0f;

constexpr const char* kStartFlight = "  ▶  START FLIGHT  ";
const UiButtonLook kStartFlightLook{ui_rgb(24, 134, 214), kUiWhite, UiFace::Bold, 16.0f, 6.0f};

// The rest of the row from the current item on, for a right-aligned block
// `width_pt` wide: the block starts where it ends flush with the right edge.
void right_aligned(float width_pt) {
    const float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(std::max(right - width_pt, ImGui::GetCursorPosX()));
}

void ui_launcher_callsign(App& app) {
    const char* label = "Callsign:";
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    right_aligned(ImGui::CalcTextSize(label).x + spacing + kCallsignWidthPt);
    ImGui::AlignTextToFramePadding();
    ui_text(label);
    ImGui::SameLine();
    ui_text_field("##callsign", app.profile.callsign, kCallsignWidthPt, nullptr, kProfileCallsignMaxBytes);
}

void ui_launcher_header(App& app) {
    ui_text(kBanner, UiTextStyle::Heading, kLauncherAccent);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ui_text(kSubtitle, UiTextStyle::Body, kSubtitleColour);
    ui_launcher_callsign(app);
}

// One column: two sections in their frames, `width_pt` wide, one over the other.
template <typename Top, typename Bottom>
void ui_launcher_column(float width_pt, Top top, Bottom bottom) {
    const float inner = width_pt - 2.0f * kLauncherSectionMarginPt;
    ImGui::BeginGroup();
    {
        UiGroupFrame frame(kLauncherSectionFrame, width_pt);
        top(inner);
    }
    ui_space(kColumnGapPt);
    {
        UiGroupFrame frame(kLauncherSectionFrame, width_pt);
        bottom(inner);
    }
    ImGui::EndGroup();
}

void ui_launcher_columns(App& app, UiPass& pass) {
    const float column = std::floor(0.5f * (ImGui::GetContentRegionAvail().x - kColumnGapPt));
    ui_launcher_column(
        column, [&](float inner) { ui_launcher_aircraft_column(app, pass, inner); },
        [&](float inner) { ui_launcher_weather_column(app, inner); });
    ImGui::SameLine(0.0f, kColumnGapPt);
    ui_launcher_column(
        column, [&](float inner) { ui_launcher_location_column(app, pass, inner); },
        [&](float inner) { ui_launcher_mods_column(app, inner); });
}

void ui_start_flight_button(App& app) {
    const ImVec2 text = ui_text_size(kStartFlight, kStartFlightLook.size_pt, kStartFlightLook.face);
    right_aligned(text.x + 2.0f * ImGui::GetStyle().FramePadding.x);
    if (ui_styled_button(kStartFlight, kStartFlightLook)) start_flight(app);
}

void ui_launcher_footer(App& app, UiPass& pass) {
    if (ui_button("Save Profile")) save_launcher_profile(app);
    ImGui::SameLine();
    if (ui_button("Joystick")) app.show_joystick = true;
    ImGui::SameLine();
    if (ui_button("Keys (1:1 ZP)")) app.show_key_reference = true;
    ImGui::SameLine();
    if (ui_button("Quit")) pass.requests.quit = true;
    ui_start_flight_button(app);
}

}  // namespace

void ui_flight_config(App& app, UiPass& pass) {
    ui_launcher_header(app);
    ui_text(fmt::format("Root: {}  |  {} Aircraft  |  {} Scenery Objects  |  {} ZephLua Scripts", app.sim_root.string(),
                        app.aircraft_list.size(), app.scenery_object_count, app.scripts.scripts.size()),
            UiTextStyle::Small);
    ui_separator();
    ui_launcher_columns(app, pass);
    ui_space(kUiSeparatorSpacingPt);
    ui_separator();
    ui_launcher_footer(app, pass);
    ui_text(app.status_text, UiTextStyle::Small);
}

}  // namespace corvane
