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

}  // namespace

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

// stand-in: local map
void ui_local_map(App&, UiPass&) { not_built("Local map"); }

// stand-in: GNS 530
void ui_gns530(App&, UiPass&) { not_built("GNS 530"); }

// stand-in: FMC CDU
void ui_fmc_cdu(App&, UiPass&) { not_built("FMC CDU"); }

// stand-in: G1000 PFD
void ui_g1000_pfd(App&, UiPass&) { not_built("G1000 PFD"); }

}  // namespace corvane
