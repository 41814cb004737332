// Stand-ins for the bodies not built yet: each shows one line saying so (a
// window that closes itself also offers "   Done   "), an overlay shows its
// area with that line, a painter paints nothing. A body's own file replaces
// its stand-in here: delete the stand-in's comment line and function only.
#include <string_view>

#include <fmt/format.h>

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

void not_built(std::string_view what) { ui_text(fmt::format("{}: not built yet", what), UiTextStyle::Small); }

void not_built_with_done(std::string_view what, UiPass& pass) {
    not_built(what);
    if (ui_button("   Done   ")) pass.done = true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

// stand-in: local map
void ui_local_map(App&, UiPass&) { not_built("Local map"); }

// stand-in: airport select
void ui_airport_select(App&, UiPass& pass) { not_built_with_done("Airport selection", pass); }

// stand-in: aircraft browser
void ui_aircraft_browser(App&, UiPass& pass) { not_built_with_done("Aircraft browser", pass); }

// stand-in: GNS 530
void ui_gns530(App&, UiPass&) { not_built("GNS 530"); }

// stand-in: FMC CDU
void ui_fmc_cdu(App&, UiPass&) { not_built("FMC CDU"); }

// stand-in: G1000 PFD
void ui_g1000_pfd(App&, UiPass&) { not_built("G1000 PFD"); }

// stand-in: settings
void ui_settings_overlay(App&, UiPass& pass) { not_built_with_done("Settings", pass); }

// stand-in: QuickFlight
void ui_quickflight(App&, UiPass& pass) { not_built_with_done("QuickFlight", pass); }

// stand-in: Zephra 10 rendering
void ui_zp10_rendering(App&, UiPass&) { not_built("Rendering options (Zephra 10)"); }

// stand-in: Zephra 10 data input and output
void ui_zp10_data_io(App&, UiPass&) { not_built("Data input and output (Zephra 10)"); }

// stand-in: rendering options
void ui_rendering_options(App&, UiPass&) { not_built("Rendering options"); }

}  // namespace corvane
