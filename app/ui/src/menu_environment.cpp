// The Environment menu: the systems and radio windows.
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

void ui_menu_environment(App& app, UiPass&) {
    ui_menu_checkbox("Weather / Autopilot / Nav", app.show_systems);
    ui_menu_checkbox("Radio Stack / ATC / ILS", app.show_radios);
}

}  // namespace corvane
