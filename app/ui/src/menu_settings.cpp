// The Settings menu: the rendering, joystick and keyboard windows, the menu
// bar's auto-hide and the mouse-yoke box.
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

void ui_menu_settings(App& app, UiPass&) {
    ui_menu_checkbox("Rendering Options...", app.show_rendering);
    ui_menu_checkbox("Joystick & Equipment...", app.show_joystick);
    ui_menu_checkbox("Keyboard Reference (1:1 Zephra)...", app.show_key_reference);
    // Used by the bar's show rule at once; written to the profile file only
    // when the profile is saved elsewhere.
    ui_menu_checkbox("Auto-Hide Top Menu Bar", app.profile.auto_hide_menubar);
    ui_menu_checkbox("Mouse-Yoke Crosshair Box", app.show_yoke_box);
}

}  // namespace corvane
