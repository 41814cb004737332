// Stand-ins for the bodies not built yet: each shows one line saying so, an
// overlay shows its area with that line, a painter paints nothing. A body's
// own file replaces its stand-in here: delete the stand-in's comment line and
// function only.
#include <string_view>

#include <fmt/format.h>

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

void not_built(std::string_view what) { ui_text(fmt::format("{}: not built yet", what), UiTextStyle::Small); }

void not_built_area(const UiArea& area, std::string_view what) {
    if (ui_begin_area(area)) not_built(what);
    ui_end_area();
}

constexpr UiColor kBlue = ui_rgb(56, 189, 248);
const UiArea kDataOutputArea{kAreaDataOutput, UiAnchor::TopLeft, ImVec2(10, 32),
                             UiFrameLook{ImVec2(8, 5), 4, 1.2f, ui_rgb(42, 118, 138), ui_rgb(10, 16, 26)}};
const UiArea kReplayTransportArea{kAreaReplayTransport, UiAnchor::CentreBottom, ImVec2(0, -108),
                                  UiFrameLook{ImVec2(14, 8), 8, 1.5f, kBlue, ui_rgb(14, 22, 34)}};
const UiArea kGaugeRowArea{kAreaGaugeRow, UiAnchor::CentreBottom, ImVec2(0, -8),
                           UiFrameLook{ImVec2(8, 8), 8, 1.0f, ui_rgb(65, 82, 102), ui_rgb(18, 22, 28, 225)}};
const UiArea kFlightStripArea{kAreaFlightStrip, UiAnchor::CentreBottom, ImVec2(0, -8),
                              UiFrameLook{ImVec2(14, 5), 8, 1.0f, ui_rgb(38, 92, 146), ui_rgb(10, 17, 29, 212)}};
const UiArea kPauseArea{kAreaPause, UiAnchor::CentreTop, ImVec2(0, 44),
                        UiFrameLook{ImVec2(18, 6), 6, 1.5f, kBlue, ui_rgb(15, 24, 38, 220)}};
const UiArea kLandingGradeArea{kAreaLandingGrade, UiAnchor::CentreTop, ImVec2(0, 82),
                               UiFrameLook{ImVec2(16, 6), 6, 1.5f, ui_rgb(52, 211, 153), ui_rgb(12, 26, 20, 225)}};
const UiArea kMainMenuArea{kAreaMainMenu, UiAnchor::TopLeft, ImVec2(0, 0), std::nullopt, true};
const UiArea kReplayBarArea{"replay_bar", UiAnchor::CentreBottom, ImVec2(0, -40), std::nullopt};

constexpr float kBannerPt = 15.0f;
constexpr UiColor kAlertColour = ui_rgb(255, 82, 61);
constexpr UiColor kGradeColour = ui_rgb(110, 240, 185);

}  // namespace

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

// stand-in: cockpit switches
void ui_cockpit_switches(App&, UiPass&) { not_built("Cockpit switches"); }

// The HUD: the status line, the current alert and the last landing grade.
void ui_hud(App& app, UiPass&) {
    ui_text(app.status_text, UiTextStyle::Small);
    if (!app.alert_text.empty()) ui_text(app.alert_text, UiTextStyle::Strong, kAlertColour);
    if (app.landing_banner) ui_text(app.landing_banner->text, UiTextStyle::Strong, kGradeColour);
}

// stand-in: systems
void ui_systems(App&, UiPass&) { not_built("Systems: autopilot, weather and navaids"); }

// stand-in: local map
void ui_local_map(App&, UiPass&) { not_built("Local map"); }

// stand-in: weight and balance
void ui_weight_balance(App&, UiPass&) { not_built("Weight and balance"); }

// stand-in: failures
void ui_failures(App&, UiPass&) { not_built("Equipment failures"); }

// stand-in: radio stack
void ui_radio_stack(App&, UiPass&) { not_built("Radio stack and ATC"); }

// stand-in: aircraft systems
void ui_aircraft_systems(App&, UiPass&) { not_built("Aircraft systems"); }

// stand-in: plug-in admin
void ui_plugin_admin(App&, UiPass&) { not_built("Plug-in admin"); }

// stand-in: joystick
void ui_joystick(App&, UiPass&) { not_built("Joystick and equipment"); }

// stand-in: weather
void ui_weather(App&, UiPass&) { not_built("Weather and atmosphere"); }

// stand-in: airfoil inspector
void ui_airfoil_inspector(App&, UiPass&) { not_built("Airfoil polar inspector"); }

// stand-in: dataref inspector
void ui_dataref_inspector(App&, UiPass&) { not_built("Dataref inspector"); }

// stand-in: GNS 530
void ui_gns530(App&, UiPass&) { not_built("GNS 530"); }

// stand-in: FMC CDU
void ui_fmc_cdu(App&, UiPass&) { not_built("FMC CDU"); }

// stand-in: G1000 PFD
void ui_g1000_pfd(App&, UiPass&) { not_built("G1000 PFD"); }

// stand-in: keyboard reference
void ui_keyboard_reference(App&, UiPass&) { not_built("Keyboard reference"); }

// stand-in: online network
void ui_vatsim(App&, UiPass&) { not_built("Online network"); }

// stand-in: logbook
void ui_logbook(App&, UiPass&) { not_built("Pilot logbook"); }

// stand-in: ground services
void ui_ground_services(App&, UiPass&) { not_built("Ground services"); }

// stand-in: checklists
void ui_checklists(App&, UiPass&) { not_built("Checklists"); }

// stand-in: flight controls help
void ui_flight_controls_help(App&, UiPass&) { not_built("Key help"); }

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

// stand-in: Aircraft menu
void ui_menu_aircraft(App&, UiPass&) { not_built("Aircraft menu"); }

// stand-in: Location menu
void ui_menu_location(App&, UiPass&) { not_built("Location menu"); }

// stand-in: Plugins menu
void ui_menu_plugins(App&, UiPass&) { not_built("Plugins menu"); }

// ---------------------------------------------------------------------------
// Overlays and painters
// ---------------------------------------------------------------------------

// stand-in: data output rows
void ui_overlay_messages(App&, UiPass&) { not_built_area(kDataOutputArea, "Data output"); }

// stand-in: replay transport
void ui_overlay_replay_transport(App&, UiPass&) { not_built_area(kReplayTransportArea, "Replay transport"); }

// stand-in: cockpit cursor and hover tip (nothing shown)
void ui_cockpit_cursor(App&, UiPass&) {}

// stand-in: gauge row
void ui_overlay_gauge_row(App&, UiPass&) { not_built_area(kGaugeRowArea, "Gauge row"); }

// stand-in: flight strip
void ui_overlay_status_line(App&, UiPass&) { not_built_area(kFlightStripArea, "Flight strip"); }

// The pause banner.
void ui_overlay_pause(App&, UiPass&) {
    if (ui_begin_area(kPauseArea)) ui_text_sized("⏸  PAUSED  —  Press P to Resume", kBannerPt, kBlue, UiFace::Bold);
    ui_end_area();
}

// The landing grade banner.
void ui_overlay_label(App& app, UiPass&) {
    if (ui_begin_area(kLandingGradeArea) && app.landing_banner)
        ui_text_sized(app.landing_banner->text, kBannerPt, kGradeColour, UiFace::Bold);
    ui_end_area();
}

// stand-in: hypoxia blackout (nothing painted)
void ui_hypoxia_blackout(App&, UiPass&) {}

// stand-in: main menu
void ui_main_menu(App&, UiPass&) { not_built_area(kMainMenuArea, "Main menu"); }

// stand-in: TCAS advisory (nothing shown)
void ui_overlay_tcas(App&, UiPass&) {}

// stand-in: mouse-yoke box (nothing painted)
void ui_mouse_yoke_box(App&, UiPass&) {}

// stand-in: head-up symbology (nothing painted)
void ui_head_up_symbology(App&, UiPass&) {}

// stand-in: replay bar
void ui_replay_bar(App&, UiPass&) { not_built_area(kReplayBarArea, "Replay bar"); }

}  // namespace corvane
