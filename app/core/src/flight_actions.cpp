/*
 * Makes one-off changes to the flight: placing the aircraft on a runway, switching replay,
 * flipping brake, gear and canopy, and loading fuel. The results go straight into App, its
 * controls or the flight model, where the frame loop reads them. A caller must place the aircraft
 * before show_placed_flight, which publishes that placement and ends any replay.
 */
#include "corvane/app/flight_actions.hpp"

#include <algorithm>
#include <string_view>

#include "corvane/app/camera.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/fdm/fuel_gauges.hpp"

namespace corvane {

namespace {

// Far below the 0.8 a toggle sets, so a brake left at 0.3 counts as on and the next toggle
// releases it.
constexpr float kParkingBrakeOnAbove = 0.1f;
constexpr float kParkingBrakeSet = 0.8f;
constexpr float kCanopyClosesAbove = 0.5f;
constexpr int kViewModeCount = 4;
constexpr std::string_view kFixedGearStatus = "Landing Gear: fixed on this aircraft (stays down)";

}  // namespace

void show_placed_flight(App& app) {
    app.flight_model.update_air_data(app.scene.field_elevation_m);
    app.flight_model.publish(app.datarefs, app.controls);
    app.touched_down = false;
    app.replay_mode = false;
    app.replay_playing = false;
}

void reset_to_runway(App& app) {
    const StartPoint start = runway_start_point(app.scene.runways);
    app.flight_model.place_on_ground(Vec3{start.x, start.y, start.z}, start.heading_rad, 0.0f);
    app.controls.throttle = 0.0f;
    app.controls.parking_brake = kRunwayStartParkingBrake;
    show_placed_flight(app);
}

void toggle_replay(App& app) {
    if (app.replay_mode) {
        leave_replay(app);
    } else {
        app.replay_mode = true;
        app.replay_playing = false;
    }
    // Replay opens on the newest frame: 100 recorded frames give cursor 99. The empty case is
    // split off because 0 - 1 wraps in an unsigned size.
    const std::size_t frames = app.flight_model.recorder.size();
    app.replay_cursor = frames == 0 ? 0 : frames - 1;
}

void leave_replay(App& app) {
    // Asked before the flags are cleared, since replaying() reads replay_mode.
    const bool showed_a_frame = replaying(app);
    app.replay_mode = false;
    app.replay_playing = false;
    if (showed_a_frame) resume_touchdown_state(app);
}

bool parking_brake_on(const ControlInputs& controls) { return controls.parking_brake > kParkingBrakeOnAbove; }

void toggle_parking_brake(ControlInputs& controls) {
    controls.parking_brake = parking_brake_on(controls) ? 0.0f : kParkingBrakeSet;
}

ViewMode next_view_mode(ViewMode mode) {
    // The last mode wraps to the first: (3 + 1) % 4 = 0.
    return static_cast<ViewMode>((static_cast<int>(mode) + 1) % kViewModeCount);
}

void toggle_landing_gear(App& app) {
    if (!app.flight_model.gear_retractable) {
        app.status_text = kFixedGearStatus;
        return;
    }
    app.controls.gear_down = !app.controls.gear_down;
}

void toggle_canopy(App& app) { app.canopy_ratio = app.canopy_ratio > kCanopyClosesAbove ? 0.0f : 1.0f; }

void fill_fuel_tanks(FlightModel& fm) {
    if (fm.tanks.empty()) {
        fm.fuel_kg = fm.fuel_capacity_kg;
        return;
    }
    // Summing the tanks keeps the total equal to their contents.
    float sum = 0.0f;
    for (FuelTank& tank : fm.tanks) {
        tank.fuel_kg = tank.capacity_kg;
        sum += tank.fuel_kg;
    }
    fm.fuel_kg = sum;
}

void load_fuel(FlightModel& fm, float fuel_kg) {
    fm.fuel_kg = fm.tanks.empty() ? std::clamp(fuel_kg, 0.0f, fm.fuel_capacity_kg) : fill_tanks(fm.tanks, fuel_kg);
    // Mass includes fuel, so it follows the fuel actually loaded, not the amount requested.
    fm.mass_kg = fm.dry_mass_kg + fm.payload_kg + fm.fuel_kg;
}

}  // namespace corvane
