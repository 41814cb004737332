// What the cockpit showcases v92 to v102 share: the seat camera, the GIF
// flights, the live route and the UI state of the captures with a UI.
#include "corvane/capture/showcase_v92_v102.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "corvane/formats/units.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

// Turns a SeatGifFlight and a progress value into a seat pose and matching panel values, and
// renders whole sets of cockpit captures. run_guarded_cockpit_set goes through the stills, loading
// each aircraft with the live route, and makes the GIF while its own aircraft is loaded. An
// aircraft that fails to load is skipped, but a failed render ends the set.
constexpr float kFullCircleDeg = 360.0f;
// About 2.3 degrees, for the seat pose only; the panel shows the flight's own pitch_deg.
constexpr float kGifPitchRad = 0.04f;

}  // namespace

// A failed load yields the fallback, so a showcase can go on without its aircraft.
Vec3 eye_offset_or(const Result<LoadedAircraft>& loaded, const Vec3& fallback) {
    return loaded ? loaded->eye_offset : fallback;
}

PanelRoute showcase_live_route() {
    PanelRoute route;
    route.fixes = {{0.0f, 0.0f, "KSEA"}, {1.4f, 3.8f, "SEA"}, {-1.2f, 8.6f, "PAE"}, {2.2f, 14.5f, "KPAE"}};
    route.traffic = {{-3.2f, 5.4f, 12}, {4.1f, 7.8f, -5}};
    route.range_nm = 10.0f;
    return route;
}

Result<LoadedAircraft> load_with_live_route(CaptureRun& run, std::string_view relative_path,
                                            std::initializer_list<std::string_view> outputs) {
    auto loaded = load_aircraft_for(run, relative_path, outputs);
    // Follows a successful load only; after a failed one no route is set here.
    if (loaded) run.renderer.set_panel_route(showcase_live_route());
    return loaded;
}

SeatGifFrame seat_gif_frame(const SeatGifFlight& flight, float f) {
    // With amplitude 24 and offset 14 the roll is -14 degrees at f = 0, 10 at 0.25 and -38 at
    // 0.75. The pose and the panel both take this value, so the view and the instruments bank
    // together.
    const float roll_deg = flight.roll_amp_deg * std::sin(kTwoPi * f) - flight.roll_offset_deg;
    SeatGifFrame frame;
    frame.pose.position = flight.start + f * flight.travel;
    frame.pose.rotation =
        yaw_roll_pitch(flight.yaw0_rad + flight.yaw_gain_rad * f, roll_deg * kRadiansPerDegree, kGifPitchRad);
    // The remainder keeps the heading below a full circle: 350 with a gain of 40 ends at 30, not
    // 390.
    frame.flight = PanelFlight{std::fmod(flight.heading0_deg + flight.heading_gain_deg * f, kFullCircleDeg),
                               flight.airspeed0_kt + flight.airspeed_gain_kt * f,
                               flight.altitude0_ft + flight.altitude_gain_ft * f, flight.pitch_deg, roll_deg};
    return frame;
}

void set_ui_flight_values(App& app, const SeatGifFrame& frame, const UiFlightValues& values) {
    FlightModel& fm = app.flight_model;
    fm.position = frame.pose.position;
    fm.velocity = values.velocity_mps;
    fm.mach = values.mach;
    fm.g_load = values.load_factor;
    fm.n1_avg_pct = values.n1_pct;
}

void apply_garmin_ui_state(App& app) {
    app.dark_palette = true;
    app.show_launcher = false;
    app.show_hud = false;
    app.show_gauge_row = false;
    app.show_flight_strip = false;
    app.show_data_output_rows = true;
}

Result<void> run_guarded_cockpit_set(CaptureRun& run, const GuardedCockpitSet& set) {
    for (const GarminStill& still : set.stills) {
        const std::string gif = gif_file(set.gif);
        const auto loaded = still.aircraft == set.gif_aircraft
                                ? load_with_live_route(run, still.aircraft, {still.file, gif})
                                : load_with_live_route(run, still.aircraft, {still.file});
        if (!loaded) continue;
        const DatarefMap panel = set.store(still.flight, still.engine_rpm, still.page);
        if (auto r = run.still(still.file, seat_scene(set.pose, loaded->eye_offset, still.view, still.hour, panel)); !r)
            return r;
        // Each still of gif_aircraft that gets past this line renders the GIF, so a set should
        // list that aircraft once.
        if (still.aircraft != set.gif_aircraft) continue;

        // The GIF belongs to this aircraft's loading, right after its still.
        DatarefMap frame_panel;  // the frame's store, alive while the frame renders
        auto done = run.gif(set.gif, set.gif_delay_ms, [&](int i, float f) {
            const GarminGifFrame frame = set.gif_frame(i, f);
            frame_panel = set.store(frame.seat.flight, frame.engine_rpm, frame.page);
            return GifFrame{seat_scene(frame.seat.pose, loaded->eye_offset, still.view, still.hour, frame_panel),
                            GifFrameKind::Plain};
        });
        if (!done) return done;
    }
    return {};
}

}  // namespace corvane
