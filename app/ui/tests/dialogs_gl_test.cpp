// The seven dialogs drawn offscreen over the fixed noon view of the demo
// tree, each alone at its start values, and Settings on its Data Output
// page filtered by "fuel", compared with reference pictures.
#include <optional>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "corvane/ui/dialogs.hpp"

namespace corvane {
namespace {

// The App on the demo tree as the program starts it (launcher closed),
// made once: every test shows one window of it at its start values.
App& demo_app() {
    static std::optional<App> app = [] {
        Cli cli;
        cli.zephra_dir = CORVANE_DEMO_DIR;
        cli.quick_start = true;
        AppEnv env;
        env.udp.bind_address = "";  // no socket
        auto made = App::create(std::move(cli), std::move(env));
        if (!made) {
            ADD_FAILURE() << made.error().text;
            return std::optional<App>();
        }
        return std::optional<App>(std::move(*made));
    }();
    if (!app) std::abort();
    return *app;
}

TEST(DialogsGl, EachDialogAtItsStartValues) {
    const std::pair<const char*, const char*> windows[] = {
        {"Select Global Airport (apt.dat)", "dialog_airport_select"},
        {"Open Aircraft (.acf Browser)", "dialog_aircraft_browser"},
        {"Settings", "dialog_settings"},
        {"Zephra 10 — QuickFlight Setup", "dialog_quickflight"},
        {"Rendering Options (Zephra 10)", "dialog_zp10_rendering"},
        {"Data Input & Output (Zephra 10)", "dialog_zp10_data_io"},
        {"Rendering Options", "dialog_rendering_options"},
    };
    for (const auto& [title, golden] : windows) {
        SCOPED_TRACE(title);
        test::expect_ui_window_matches(demo_app(), title, golden);
    }
}

TEST(DialogsGl, SettingsOnDataOutputFilteredByFuel) {
    App& app = demo_app();
    const SettingsState before = app.settings;
    app.settings.settings_tab = kSettingsDataOutputTab;
    app.settings.data_output_search = "fuel";
    test::expect_ui_window_matches(app, "Settings", "dialog_settings_data_output_fuel");
    app.settings = before;
}

}  // namespace
}  // namespace corvane
