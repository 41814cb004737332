#pragma once
// The frame update: one call advances the whole program by one frame, on the
// main thread, in this fixed order of phases (later phases see what earlier
// ones wrote into the App and its dataref store):
//
//   advance_frame_clock      dt from the App's clock, clamped; fps from the
//                            time measured
//   fly_or_replay            a recorded frame, or keys, head look, AI traffic,
//                            route guidance, ground height, ILS and (unless
//                            paused) the flight-model step; then the GNS
//                            units' datarefs and the radio stack's tuning
//                            when it changed
//   apply_failures           armed failures fire; failed ones set the
//                            flight model's flags (failure_effects.hpp)
//   run_plugins_and_scripts  the flight-loop tick, then the script host
//   exchange_network         peer link, online client, UDP writes and
//                            commands, subscriptions, EFB sentences
//   update_audio             loop controls, overspeed and windshear warnings
//   run_ui_pass              the App's UI pass on its UI context; a quit
//                            request ends the frame and the loop here
//   frame_camera             "sim/graphics/view/view_is_external", camera_pose
//   stream_scenery           missing terrain tiles around the aircraft; the
//                            ground grid follows the aircraft
//   assemble_frame_scene     overlay lines, traffic, triggers, cockpit map;
//                            with a surface and a renderer also the flight
//                            events and the renderer's inputs
//                            (scene_assembly.hpp)
//   present_frame            with the surface and the renderer: draw and
//                            present (presentation.hpp)
//   apply_ui_requests        airport move, aircraft switch
//
// The flight comes first, so that the plug-ins, scripts, network and sound
// see the frame's new state; the UI pass may end the program before anything
// is drawn; the camera and the scenery follow the aircraft before the scene
// is assembled from them.

#include <optional>
#include <string>
#include <utility>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/app/key_codes.hpp"
#include "corvane/app/ui_requests.hpp"

namespace corvane {

// The event loop's exit request, owned by the loop and lent to each frame.
// A failure (a surface out of memory) also ends the loop, and the program
// stops with its text and status 101.
struct EventLoopControl {
    bool exit_requested = false;
    std::optional<std::string> failure;
    void exit() { exit_requested = true; }
    void fail(std::string text) {
        failure = std::move(text);
        exit_requested = true;
    }
};

// Runs one frame (phases above). May ask `loop` to exit (a UI quit request).
void frame_update(App& app, EventLoopControl& loop);

// ---------------------------------------------------------------------------
// Constants of the phases
// ---------------------------------------------------------------------------

// Time step, s, and the share of 1/dt the frame rate moves by each frame.
inline constexpr float kMinDtS = 0.001f;
inline constexpr float kMaxDtS = 0.05f;
inline constexpr float kFpsTake = 0.08f;

// Held-key controls: yoke axes ease toward ±1 and back to 0 (per second);
// toe brakes while held; throttle and mixture levers, elevator trim (per
// second, trim within ±kTrimLimit); the canopy follows its ratio.
inline constexpr float kYokeRate = 2.4f;
inline constexpr float kYokeCentreRate = 3.2f;
inline constexpr float kToeBrake = 0.9f;
inline constexpr float kLeverRate = 0.55f;
inline constexpr float kTrimRate = 0.25f;
inline constexpr float kTrimLimit = 0.5f;
inline constexpr float kCanopyRate = 1.2f;

// The carrier's deck in the local frame, m.
inline constexpr float kDeckCentreX = -4400.0f;
inline constexpr float kDeckCentreZ = 200.0f;
inline constexpr float kDeckHalfWidthM = 38.0f;
inline constexpr float kDeckHalfLengthM = 165.0f;
inline constexpr float kDeckHeightM = 20.0f;  // above the waterline, at sea level

// The listener's distance from the engine in and outside the cockpit, m.
inline constexpr float kCockpitListenerM = 0.8f;
inline constexpr float kOutsideListenerM = 18.0f;

// The ground grid is moved when the aircraft is farther than this from its
// centre, m.
inline constexpr float kGridRecentreM = 4000.0f;

// ---------------------------------------------------------------------------
// Phases of the frame, in the order frame_update runs them
// ---------------------------------------------------------------------------

// dt (s) since `last_frame_time` by the App's clock, clamped to
// kMinDtS..kMaxDtS; `last_frame_time` becomes now and `fps` moves kFpsTake
// of the way toward the measured frame rate, 1 / the elapsed time (at least
// kMinDtS), so a window drawing 2 frames a second shows 2 while the flight
// steps by kMaxDtS.
float advance_frame_clock(App& app);

// A recorded frame when replaying, else the live flight; then the GNS units'
// datarefs as the panel reads them and the radio stack's COM1 and NAV1 when
// they changed (publish_radio_values).
void fly_or_replay(App& app, float dt_s);

// Whether the frame replays: replay mode with at least one recorded frame.
bool replaying(const App& app);

// Replay: when replaying, advances the cursor while playing by `dt_s` of
// recorded time (at least one frame; playing stops on the newest frame) and
// shows the frame at the cursor (show_recorded_frame); the replay clock
// (`replay_time_s`) becomes its seconds after the oldest frame. False when
// the frame flies live instead.
bool replay_recorded_frame(App& app, float dt_s);

// Makes `frame` what every display shows, in one place: the flight model
// takes its pose, speeds, attitude, air data, gear and ground and what the
// step derives from them, the altitude and outside air among them
// (FlightModel::restore_recorder_frame), the ILS deviations follow its
// position, the throttle and flap levers take the ones it flew with, and
// the flight model's datarefs are published from them, for the cockpit
// panel and everything else that reads the store. What the frame does not
// carry (fuel, engines, cabin, the clock) stays the live flight's.
void show_recorded_frame(App& app, const RecorderFrame& frame);

// The cursor after `dt_s` of playing from `cursor`: the last frame at most
// `dt_s` later, and at least the next one (`cursor` + 1 < the frame count).
std::size_t replay_cursor_after(const RecorderRing& recorder, std::size_t cursor, float dt_s);

// Live: held keys, orbit, canopy, head look, AI traffic, route guidance,
// ground height, ILS and the flight-model step unless paused.
void fly_live(App& app, float dt_s);

// The held-key controls of the live frame: yoke axes at kYokeRate toward ±1
// and kYokeCentreRate back to 0; toe brakes kToeBrake while held; throttle
// and mixture at kLeverRate, elevator trim at kTrimRate, each raised then
// lowered and clamped. Shift and Ctrl leave the throttle alone while they
// are the UI's (ui_holds_modifier_keys).
void apply_held_key_controls(App& app, float dt_s);

// The ground under (x, z) relative to the field elevation: over the deck the
// carrier's deck, kDeckHeightM above sea level, else the scene's terrain.
float ground_height_at(const SceneWorld& scene, float x, float z);
// Whether the ground under (x, z) is paved: the carrier's deck, or the
// scene's runways and pavements (SceneWorld::paved_at).
bool ground_paved_at(const SceneWorld& scene, float x, float z);

// The plug-ins' flight-loop tick, then the script host.
void run_plugins_and_scripts(App& app, float dt_s);

// Peers, the online client, the UDP exchange (writes to the store and the
// controls, commands to the scripts), subscriptions and EFB sentences. An
// online client whose link has ended (the server closed it, or it failed
// after opening, here or in a window's action since the last frame) is
// dropped, and the status text takes the disconnect line of its log.
void exchange_network(App& app);

// The aircraft's report to the online client, as the network phase sends it
// every frame (ident clear) and the online window's IDENT at once (ident
// set): the App's mode C flag and squawk, latitude and longitude of the
// local position, altitude above sea level in feet, horizontal ground speed
// in knots, pitch, roll as bank, heading and the on-ground flag.
FsdPosition fsd_position_report(const App& app, bool ident);

// The joystick window's throttle axis is cleared; the windshear alert text
// is set; with audio, the loops follow the flight and the overspeed and
// windshear tones play.
void update_audio(App& app);

// The App's UI pass on its UI context over the bridge's input (the
// UiScreen defaults without one); with no pass set, an empty UI frame. The
// pass is ended and, unless it asked to quit, tessellated
// (ImGui::GetDrawData) after the bridge took its platform output. No UI
// context: no pass and no requests.
UiRequests run_ui_pass(App& app, float dt_s);

// Publishes whether the view is outside and gives the frame's camera.
CameraPose frame_camera(App& app);

// Streams the missing terrain tiles around the aircraft and moves the
// renderer's ground grid when a tile came or the aircraft is more than
// kGridRecentreM from its centre. True when a tile was added.
bool stream_scenery(App& app);

// The light-animation time of the frame's effects: seconds since the
// frame's start (`last_frame_time`) plus the logbook's flight time.
float light_animation_time(const App& app);

}  // namespace corvane
