#include "corvane/app/flight_actions.hpp"

#include "corvane/app/camera.hpp"

namespace corvane {

void reset_to_runway(App& app) {
    const StartPoint start = runway_start_point(app.scene.runways);
    app.flight_model.place_on_ground(Vec3{start.x, start.y, start.z}, start.heading_rad, 0.0f);
    app.controls.throttle = 0.0f;
    app.controls.parking_brake = kRunwayStartParkingBrake;
    app.replay_mode = false;
}

void toggle_replay(App& app) {
    app.replay_mode = !app.replay_mode;
    app.replay_playing = false;
    const std::size_t frames = app.flight_model.recorder.size();
    app.replay_cursor = frames == 0 ? 0 : frames - 1;
}

}  // namespace corvane
