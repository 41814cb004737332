// What the showcases v88 and v90 share: the UI they start from, the flight
// rows they bring back together and the loading that renames the App's
// aircraft (showcase_v88_v90.hpp).
#include "corvane/capture/showcase_v88_v90.hpp"

#include <string>

namespace corvane {

void hide_start_ui(App& app) {
    set_windows_shown(app, {showcase_window::kLauncher, showcase_window::kHud}, false);
    app.show_gauge_row = false;
    app.show_flight_strip = false;
    app.show_data_output_rows = false;
}

void show_flight_rows(App& app, bool shown) {
    app.show_data_output_rows = shown;
    app.show_gauge_row = shown;
}

bool load_renamed_aircraft(CaptureRun& run, std::string_view relative_path, std::string_view shown_name,
                           std::initializer_list<std::string_view> outputs) {
    return load_aircraft_for(run, relative_path, outputs,
                             {.on_miss = AircraftMiss::KeepsModel, .shown_name = shown_name})
        .has_value();
}

}  // namespace corvane
