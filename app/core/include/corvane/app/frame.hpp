#pragma once
// The frame update: one call advances the whole program by one frame, on the
// main thread, in this fixed order (later steps see what earlier ones wrote
// into the App and its dataref store):
//
//   1. time step          dt from the App's clock, clamped to 0.001..0.05 s; fps
//   2. replay or live     a recorded frame, or keys, head look, AI traffic,
//                         route guidance, ground height, ILS and (unless
//                         paused) the flight-model step; then the GNS units'
//                         datarefs
//   3. plug-ins, scripts  the flight-loop tick, then the script host
//   4. network            peer link, online client, UDP writes and commands,
//                         subscriptions, EFB sentences
//   5. audio              loop controls, overspeed and windshear warnings
//   6. UI pass            on the App's UI context; a quit request ends the
//                         frame and the loop here
//   7. camera             "sim/graphics/view/view_is_external", camera_pose
//   8. scenery streaming  missing terrain tiles around the aircraft; the
//                         ground grid follows the aircraft
//   9. scene assembly     overlay lines, traffic, triggers, cockpit map; with
//                         a surface and a renderer also the flight events
//                         and the renderer's inputs (scene_assembly.hpp)
//
//  10. presentation      with the surface and the renderer: draw and present
//  11. UI requests       airport move, aircraft switch (presentation.hpp)

#include <optional>
#include <string>
#include <utility>

#include "corvane/app/app.hpp"
#include "corvane/app/key_codes.hpp"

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

// Runs one frame (steps above). May ask `loop` to exit (a UI quit request).
void frame_update(App& app, EventLoopControl& loop);

// ---------------------------------------------------------------------------
// Steps of the frame, in the order frame_update runs them
// ---------------------------------------------------------------------------

// Step 1: dt (s) since `last_frame_time` by the App's clock, clamped to
// 0.001..0.05; `last_frame_time` becomes now and `fps` moves 8 % toward 1/dt.
float advance_frame_clock(App& app);

// Step 2, replay: when replaying (replay mode and at least one recorded
// frame) advances the cursor while playing (playing stops on the newest
// frame) and puts the recorded pose, speeds and gear back into the flight
// model. False when the frame flies live instead.
bool replay_recorded_frame(App& app);

// Step 2, live: held keys, orbit, canopy, head look, AI traffic, route
// guidance, ground height, ILS and the flight-model step unless paused.
void fly_live(App& app, float dt_s);

// The held-key controls of the live frame: yoke axes ease toward ±1 at 2.4/s
// and back to 0 at 3.2/s; toe brakes 0.9 while held; throttle and mixture
// ±0.55/s and elevator trim ±0.25/s, each raised then lowered and clamped.
void apply_held_key_controls(App& app, float dt_s);

// The ground under (x, z) relative to the field elevation: the carrier's
// deck height 20 m over the deck, else the scene's terrain.
float ground_height_at(const SceneWorld& scene, float x, float z);

// Step 4: peers, the online client, the UDP exchange (writes to the store and
// the controls, commands to the scripts), subscriptions and EFB sentences.
void exchange_network(App& app);

// Step 5: the joystick window's throttle axis is cleared; the windshear
// alert text is set; with audio, the loops follow the flight and the
// overspeed and windshear tones play.
void update_audio(App& app);

// Step 8: streams the missing terrain tiles around the aircraft and moves
// the renderer's ground grid when a tile came or the aircraft is more than
// 4000 m from its centre. True when a tile was added.
bool stream_scenery(App& app);

// The light-animation time of the frame's effects: seconds since the
// frame's start (`last_frame_time`) plus the logbook's flight time.
float light_animation_time(const App& app);

}  // namespace corvane
