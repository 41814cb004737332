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

constexpr UiColor kAlertColour = ui_rgb(255, 82, 61);
constexpr UiColor kGradeColour = ui_rgb(110, 240, 185);

}  // namespace

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

// The HUD: the status line, the current alert and the last landing grade.
void ui_hud(App& app, UiPass&) {
    ui_text(app.status_text, UiTextStyle::Small);
    if (!app.alert_text.empty()) ui_text(app.alert_text, UiTextStyle::Strong, kAlertColour);
    if (app.landing_banner) ui_text(app.landing_banner->text, UiTextStyle::Strong, kGradeColour);
}

// stand-in: local map
void ui_local_map(App&, UiPass&) { not_built("Local map"); }

// stand-in: GNS 530
void ui_gns530(App&, UiPass&) { not_built("GNS 530"); }

// stand-in: FMC CDU
void ui_fmc_cdu(App&, UiPass&) { not_built("FMC CDU"); }

// stand-in: G1000 PFD
void ui_g1000_pfd(App&, UiPass&) { not_built("G1000 PFD"); }

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

// stand-in: Aircraft menu
void ui_menu_aircraft(App&, UiPass&) { not_built("Aircraft menu"); }

// stand-in: Location menu
void ui_menu_location(App&, UiPass&) { not_built("Location menu"); }

// stand-in: Plugins menu
void ui_menu_plugins(App&, UiPass&) { not_built("Plugins menu"); }

}  // namespace corvane
