// The Sound menu: one mute button while an audio engine exists, else empty.
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

void ui_menu_sound(App& app, UiPass&) {
    if (!app.audio) return;
    const char* label = app.audio->muted() ? "Unmute Engine Audio (U)" : "Mute Engine Audio (U)";
    if (ui_menu_button(label)) app.audio->toggle_muted();
}

}  // namespace corvane
