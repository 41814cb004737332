/*
 * Runs one frame of the simulator, from reading the clock to presenting the picture. frame_update
 * fixes the order: a bounded time step, live flight or a recorded frame, then failures, scripts,
 * network and sound, and after them the UI pass, camera, scenery and drawing. The phases share
 * their state through App, and flight values reach scripts and UDP clients through its dataref
 * map. A quit request from the UI ends the frame before anything is drawn, while other requests
 * are applied after presenting.
 */
#include "corvane/app/frame.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <imgui.h>
#include <spdlog/logger.h>

#include "corvane/app/failure_effects.hpp"
#include "corvane/app/gns_datarefs.hpp"
#include "corvane/app/key_bindings.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/app/radio_datarefs.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/app/terrain_tiles.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

// The two weights add up to 1, so a steady frame rate leaves the smoothed value where it is.
constexpr float kFpsKeep = 1.0f - kFpsTake;

constexpr std::string_view kViewIsExternal = "sim/graphics/view/view_is_external";

// The flight keys that also modify the UI's clicks and keys (the throttle's
// Shift and Ctrl).
constexpr KeyCode kModifierFlightKeys[] = {kKeyLeftShift, kKeyRightShift, kKeyLeftCtrl, kKeyRightCtrl};

// +1 while only `plus` is held, −1 while only `minus` is, else 0.
float axis_target(const HeldKeys& keys, KeyAction plus, KeyAction minus) {
    const bool up = key_action_held(keys, plus);
    const bool down = key_action_held(keys, minus);
    if (up == down) return 0.0f;
    return up ? 1.0f : -1.0f;
}

// `value` moved toward `target` by at most `step`, never past it.
float move_toward(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

// A released axis has target 0 and returns at kYokeCentreRate. Swinging from full left to full
// right uses kYokeRate the whole way, because the target is never 0.
float ease_axis(float value, float target, float dt_s) {
    return move_toward(value, target, (target == 0.0f ? kYokeCentreRate : kYokeRate) * dt_s);
}

// A lever raised while `up` is held, then lowered while `down` is, clamped
// after each.
float move_lever(const HeldKeys& keys, float value, KeyAction up, KeyAction down, float rate_per_s, float lo,
                 float hi, float dt_s) {
    // With both keys held the two moves cancel, except at a limit: from hi the raise is clamped
    // away and the lowering still counts.
    if (key_action_held(keys, up)) value = std::clamp(value + rate_per_s * dt_s, lo, hi);
    if (key_action_held(keys, down)) value = std::clamp(value - rate_per_s * dt_s, lo, hi);
    return value;
}

// Whether (x, z) lies over the carrier's deck.
bool over_deck(float x, float z) {
    return std::fabs(x - kDeckCentreX) <= kDeckHalfWidthM && std::fabs(z - kDeckCentreZ) <= kDeckHalfLengthM;
}

// Horizontal speed only: x 3 and z 4 m/s give 5 m/s, whatever the climb rate in y.
float ground_speed_mps(const FlightModel& fm) {
    return std::sqrt(fm.velocity.x * fm.velocity.x + fm.velocity.z * fm.velocity.z);
}

// Scene assembly; with a surface and a renderer also the flight events and
// the renderer's inputs.
SceneAssembly assemble_frame_scene(App& app, const CameraPose& camera, float dt_s) {
    SceneAssembly scene = assemble_scene(app, camera, light_animation_time(app));
    if (app.surface && app.renderer) assemble_scene_with_renderer(app, *app.renderer, scene, dt_s);
    return scene;
}

// The ILS deviations of where the aircraft is, to the scene's first runway.
void follow_runway_ils(App& app) {
    if (!app.scene.runways.empty())
        app.flight_model.update_ils(app.scene.runways.front().end_1, app.scene.runways.front().end_2);
}

// Every display asks whether the App holds an online client, so a client
// whose link has ended (the server closed it, or it failed after opening)
// goes: the status text gives the reason its log gave, once, and the window
// offers Connect again. Nothing else of the flight changes.
void drop_ended_online_client(App& app) {
    if (!app.fsd_client || app.fsd_client->connected()) return;
    // The message is read before reset(), which destroys the client that supplies it.
    app.status_text = app.fsd_client->disconnect_message();
    app.fsd_client.reset();
}

}  // namespace

// ---------------------------------------------------------------------------
// Phases
// ---------------------------------------------------------------------------

float advance_frame_clock(App& app) {
    const AppClock::time_point now = app.now();
    const auto elapsed_s = static_cast<float>(std::chrono::duration<double>(now - app.last_frame_time).count());
    const float dt = std::clamp(elapsed_s, kMinDtS, kMaxDtS);
    // light_animation_time measures from this instant, so it has to be stored before the scene is
    // assembled.
    app.last_frame_time = now;
    // The rate shown is the window's own: a slow frame counts in full (the
    // flight's step is clamped, the frame rate is not), and only the floor
    // keeps two frames at the same instant from dividing by zero.
    app.fps = kFpsKeep * app.fps + kFpsTake / std::max(elapsed_s, kMinDtS);
    return dt;
}

// Live flight runs whenever no recorded frame could be shown. The radio units are published after
// either branch, so their datarefs stay current during replay too.
void fly_or_replay(App& app, float dt_s) {
    if (!replay_recorded_frame(app, dt_s)) fly_live(app, dt_s);
    publish_g430_units(app.g430_units, app.datarefs);
    publish_radio_values(app);
}

// Replay mode with an empty recorder does not count as replaying, so the flight goes on live. The
// check also guarantees replay_recorded_frame at least one frame.
bool replaying(const App& app) { return app.replay_mode && !app.flight_model.recorder.empty(); }

bool replay_recorded_frame(App& app, float dt_s) {
    if (!replaying(app)) return false;
    const RecorderRing& recorder = app.flight_model.recorder;
    if (app.replay_playing) {
        // The recorder is not empty here, so size() - 1 cannot wrap. On the last frame playback
        // stops and the cursor stays there, which keeps that frame on show.
        if (app.replay_cursor >= recorder.size() - 1)
            app.replay_playing = false;
        else
            app.replay_cursor = replay_cursor_after(recorder, app.replay_cursor, dt_s);
    }
    if (app.replay_cursor < recorder.size()) {
        show_recorded_frame(app, recorder[app.replay_cursor]);
        app.replay_time_s = static_cast<float>(recorder.seconds_at(app.replay_cursor));
    }
    // True even when the cursor lies past the end and nothing was shown, so the live flight does
    // not advance under a replay.
    return true;
}

void show_recorded_frame(App& app, const RecorderFrame& frame) {
    // The order matters: the ILS deviations depend on the restored position, and publish() takes
    // the controls, so the recorded throttle and flaps must be in them first. They replace the
    // pilot's own settings.
    app.flight_model.restore_recorder_frame(frame, app.scene.field_elevation_m);
    follow_runway_ils(app);
    app.controls.throttle = frame.throttle;
    app.controls.flap_request = frame.flap_ratio;
    app.flight_model.publish(app.datarefs, app.controls);
}

std::size_t replay_cursor_after(const RecorderRing& recorder, std::size_t cursor, float dt_s) {
    // Moves on by at least one frame, then skips those whose time has also passed. With frames at
    // 0.00, 0.02, 0.04 and 0.06 s and a step of 0.05 s, cursor 0 goes to 2, because 0.04 is within
    // the step and 0.06 is not. At the last frame the cursor is returned unchanged.
    std::size_t next = cursor + 1;
    if (next >= recorder.size()) return cursor;
    const double until = recorder[cursor].time_s + static_cast<double>(dt_s);
    while (next + 1 < recorder.size() && recorder[next + 1].time_s <= until) ++next;
    return next;
}

void apply_held_key_controls(App& app, float dt_s) {
    // A copy, so that hiding Shift and Ctrl from the flight controls leaves app.held_keys intact
    // for the key combinations handle_key looks up.
    HeldKeys keys = app.held_keys;
    if (ui_holds_modifier_keys(app))
        for (const KeyCode key : kModifierFlightKeys) keys.release(key);
    ControlInputs& c = app.controls;

    using enum KeyAction;
    c.yoke_pitch = ease_axis(c.yoke_pitch, axis_target(keys, PitchUp, PitchDown), dt_s);
    c.yoke_roll = ease_axis(c.yoke_roll, axis_target(keys, RollRight, RollLeft), dt_s);
    c.yoke_heading = ease_axis(c.yoke_heading, axis_target(keys, RudderRight, RudderLeft), dt_s);

    // Toe brakes have no ramp. They are rewritten on each call, so letting go of the key releases
    // the brake at once, and a value set elsewhere is replaced.
    c.left_brake = key_action_held(keys, LeftToeBrake) ? kToeBrake : 0.0f;
    c.right_brake = key_action_held(keys, RightToeBrake) ? kToeBrake : 0.0f;

    c.throttle = move_lever(keys, c.throttle, ThrottleUp, ThrottleDown, kLeverRate, 0.0f, 1.0f, dt_s);
    c.mixture = move_lever(keys, c.mixture, MixtureRich, MixtureLean, kLeverRate, 0.0f, 1.0f, dt_s);
    c.elevator_trim = move_lever(keys, c.elevator_trim, TrimUp, TrimDown, kTrimRate, -kTrimLimit, kTrimLimit, dt_s);
}

float ground_height_at(const SceneWorld& scene, float x, float z) {
    // Heights are measured from the field: a deck 20 m above the sea, with the field at 150 m,
    // gives -130. The deck is tested first because it hides the terrain below it.
    if (over_deck(x, z)) return kDeckHeightM - scene.field_elevation_m;  // sea level lies at −field_elevation_m
    return scene.terrain_height(x, z);
}

bool ground_paved_at(const SceneWorld& scene, float x, float z) { return over_deck(x, z) || scene.paved_at(x, z); }

// The order matters: keys, canopy and ground data are brought up to date first, so that the step
// works with this frame's values. While paused just the step is left out; controls, orbit, head
// and traffic keep moving.
void fly_live(App& app, float dt_s) {
    FlightModel& fm = app.flight_model;
    apply_held_key_controls(app, dt_s);
    advance_orbit(app, dt_s);
    // canopy_ratio is the position toggle_canopy asked for; the control travels toward it at
    // kCanopyRate and stops exactly on it.
    app.controls.canopy = move_toward(app.controls.canopy, app.canopy_ratio, kCanopyRate * dt_s);
    ease_head_look(app, dt_s);
    app.traffic.update(dt_s);

    const AptPoint geo = app.scene.local_to_geo(fm.position.x, fm.position.z);
    // Without guidance the desired track keeps its previous value.
    if (const auto guidance = app.fms_route.lateral_guidance(geo.lat, geo.lon))
        fm.desired_track_deg = guidance->bearing_deg;

    // Ground height and surface are sampled under the position held before the step, and the step
    // then uses them.
    fm.ground_height = ground_height_at(app.scene, fm.position.x, fm.position.z);
    fm.ground_paved = ground_paved_at(app.scene, fm.position.x, fm.position.z);
    follow_runway_ils(app);
    if (!app.paused) fm.step(dt_s, app.controls, app.scene.field_elevation_m, app.datarefs);
    // A coupled landing retards the thrust lever at the touchdown: the lever
    // and every display of it read idle, and it stays there when the pilot
    // switches the autopilot off on the roll-out.
    if (fm.approach_rollout_active()) app.controls.throttle = 0.0f;
}

void run_plugins_and_scripts(App& app, float dt_s) {
    // The flight loop ticks before the scripts, so scripts work on the dataref map as that tick
    // left it. frame_update calls this in pause and replay as well.
    flight_loop_tick(dt_s, app.datarefs);
    app.scripts.update(dt_s, app.datarefs);
}

// The three links are independent, and one that is not open is skipped. All of them send the state
// after this frame's flight, failures and scripts.
void exchange_network(App& app) {
    const FlightModel& fm = app.flight_model;
    if (app.peer_link) {
        app.peer_link->send(app.profile.callsign, {fm.position.x, fm.position.y, fm.position.z},
                            {fm.orientation.x, fm.orientation.y, fm.orientation.z, fm.orientation.w}, fm.ias_kt,
                            fm.prop_angle_deg);
        app.peer_link->receive(app.profile.callsign);
    }
    if (app.fsd_client) {
        app.fsd_client->send_position_at(FsdClock::now(), fsd_position_report(app, false));
        app.fsd_client->poll();
        // Checked after sending and polling, so a connection that ended during either is dropped
        // in this same frame.
        drop_ended_online_client(app);
    }
    if (app.udp) {
        // The EFB sentence's position and ground speed.
        const AptPoint geo = app.scene.local_to_geo(fm.position.x, fm.position.z);
        const float altitude_m = app.scene.field_elevation_m + fm.position.y;
        const float ground_speed = ground_speed_mps(fm);
        const UdpInput input = app.udp->receive(app.datarefs);
        // A write goes to the map and to the controls, because ControlInputs is a separate object
        // that a map write alone does not change. Writes come before commands, and both before the
        // RREF replies, so a client can see its own change in the answer of the same frame.
        for (const auto& [name, value] : input.writes) {
            app.datarefs.set(name, value);
            app.controls.apply_dataref(name, value);
        }
        for (const std::string& command : input.commands) app.scripts.run_command(command, app.datarefs);
        send_rref_updates(*app.udp, app.datarefs);
        app.udp->send_efb(geo.lon, geo.lat, altitude_m, fm.heading_deg, ground_speed, fm.heading_deg, fm.pitch_deg,
                          fm.roll_deg);
    }
}

FsdPosition fsd_position_report(const App& app, bool ident) {
    const FlightModel& fm = app.flight_model;
    const AptPoint geo = app.scene.local_to_geo(fm.position.x, fm.position.z);
    FsdPosition report;
    report.mode_c = app.fsd_transponder_on;
    report.ident = ident;
    report.squawk = app.fsd_squawk;
    report.latitude_deg = geo.lat;
    report.longitude_deg = geo.lon;
    // The model's height is relative to the field, so the elevation is added before converting: a
    // field at 100 m and a position 52.4 m above it make 152.4 m, or 500 ft.
    report.altitude_ft = (app.scene.field_elevation_m + fm.position.y) / kMetresPerFoot;
    report.ground_speed_kt = ground_speed_mps(fm) * kKnotsPerMps;
    report.pitch_deg = fm.pitch_deg;
    report.bank_deg = fm.roll_deg;
    report.heading_deg = fm.heading_deg;
    report.on_ground = fm.on_ground;
    return report;
}

void update_audio(App& app) {
    const FlightModel& fm = app.flight_model;
    // Cleared ahead of the early return below, so it happens without an audio device too.
    app.joystick.throttle_axis.reset();
    // The warning text shows with or without sound.
    if (fm.windshear_active) {
        app.alert_text = "WINDSHEAR! WINDSHEAR!";
        // Set again in each frame of windshear, so the hold time starts counting when the
        // windshear ends.
        app.alert_hold_s = kAlertHoldS;
    }
    if (!app.audio) return;

    AudioParams params;
    params.engine_rpm = fm.engine_rpm;
    params.max_rpm = fm.prop_max_rpm;
    params.throttle = app.controls.throttle;
    params.airspeed_kt = fm.ias_kt;
    params.ground_speed_kt = ground_speed_mps(fm) * kKnotsPerMps;
    params.rain = fm.weather.precipitation;
    params.gear_ratio = fm.gear_ratio;
    params.flap_ratio = app.controls.flap_request;
    params.listener_distance_m = app.view_mode == ViewMode::Cockpit ? kCockpitListenerM : kOutsideListenerM;
    params.closing_speed_mps = 0.0f;
    params.on_ground = fm.on_ground;
    params.external_view = app.view_mode != ViewMode::Cockpit;
    params.reversers = app.controls.reversers;
    app.audio->update(params);
    if (fm.overspeed) app.audio->play_overspeed();
    if (fm.windshear_active) app.audio->play_alert();
}

UiRequests run_ui_pass(App& app, float dt_s) {
    // Without a UI context the default requests are returned and the frame carries on.
    if (!app.ui_ctx) return {};
    ImGui::SetCurrentContext(app.ui_ctx.get());
    UiScreen screen = app.ui_input ? app.ui_input->screen() : UiScreen{};
    // A minimised window can report a size of 0, so each side is raised to at least one pixel.
    screen.width_px = std::max<std::uint32_t>(screen.width_px, 1);
    screen.height_px = std::max<std::uint32_t>(screen.height_px, 1);
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // isfinite then removes infinity. The scale is a divisor below.
    if (!(screen.scale > 0.0f) || !std::isfinite(screen.scale)) screen.scale = 1.0f;

    ImGuiIO& io = ImGui::GetIO();
    // ImGui lays out in logical units: 2560 x 1440 pixels at scale 2 become 1280 x 720, and the
    // framebuffer scale turns them back into pixels.
    io.DisplaySize = ImVec2(static_cast<float>(screen.width_px) / screen.scale,
                            static_cast<float>(screen.height_px) / screen.scale);
    io.DisplayFramebufferScale = ImVec2(screen.scale, screen.scale);
    io.DeltaTime = dt_s;
    if (app.ui_input) app.ui_input->take_input(io);

    ImGui::NewFrame();
    app.cockpit_cursor = CockpitCursor::None;  // a pass sets it only over a manipulator
    UiRequests requests = app.ui_pass ? app.ui_pass(app) : UiRequests{};
    // Closes the ImGui frame before the quit check, so that leaving without Render() does not
    // leave it open for a later NewFrame().
    ImGui::EndFrame();
    if (requests.quit) return requests;
    if (app.ui_input) app.ui_input->apply_output(io, app.cockpit_cursor);
    ImGui::Render();
    return requests;
}

CameraPose frame_camera(App& app) {
    // Set before the pose is computed, so the dataref agrees with the view used for this frame.
    app.datarefs.set(kViewIsExternal, app.view_mode == ViewMode::Cockpit ? 0.0f : 1.0f);
    return camera_pose(app);
}

bool stream_scenery(App& app) {
    const Vec3& p = app.flight_model.position;
    const AptPoint geo = app.scene.local_to_geo(p.x, p.z);
    const auto log_tile = [](const std::filesystem::path& file) {
        logger_for("corvane").info("Streamed DSF terrain tile {}", file.string());
    };
    // Tiles are loaded before the grid check, so a recentred grid can take in the new terrain.
    const bool added = load_missing_tiles(app.scene, app.sim_root, geo.lat, geo.lon, log_tile);
    if (app.renderer) {
        const float dx = p.x - app.renderer->grid_centre[0];
        const float dz = p.z - app.renderer->grid_centre[1];
        // A new tile forces a rebuild even when the aircraft has hardly moved; otherwise the grid
        // stays until the horizontal distance from its centre exceeds kGridRecentreM.
        if (added || std::sqrt(dx * dx + dz * dz) > kGridRecentreM)
            app.renderer->recenter_ground_grid(app.scene, p.x, p.z);
    }
    return added;
}

float light_animation_time(const App& app) {
    // The stored flight time advances in steps, and the time since the frame began is added to it.
    // The sum is made in double and narrowed last, which keeps small differences from being lost
    // early.
    const double since_frame_s = std::chrono::duration<double>(app.now() - app.last_frame_time).count();
    return static_cast<float>(since_frame_s + app.profile.total_flight_sec);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

void frame_update(App& app, EventLoopControl& loop) {
    const float dt = advance_frame_clock(app);
    fly_or_replay(app, dt);
    apply_failures(app.failures, app.flight_model);
    run_plugins_and_scripts(app, dt);
    exchange_network(app);
    update_audio(app);
    const UiRequests requests = run_ui_pass(app, dt);
    // Leaves before camera, scenery and drawing; the remaining requests of this pass are dropped
    // with the frame.
    if (requests.quit) {
        loop.exit();
        return;
    }
    const CameraPose camera = frame_camera(app);
    // Streaming comes before assembly so that a tile loaded now can be part of this frame's scene.
    stream_scenery(app);
    const SceneAssembly scene = assemble_frame_scene(app, camera, dt);
    present_frame(app, camera, scene.lines, loop);
    // Applied last, so the picture shows the state the UI pass worked on and the changes take
    // effect from the next frame.
    apply_ui_requests(app, requests);
}

}  // namespace corvane
