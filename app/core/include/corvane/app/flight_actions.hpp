#pragma once
// Actions on the flight that a key and a menu entry share.
#include "corvane/app/app.hpp"

namespace corvane {

// The parking brake a runway start leaves set (0..1).
inline constexpr float kRunwayStartParkingBrake = 0.5f;

// Every placement of the aircraft ends here (a start, a reset, a move to a
// gate or an airport, a final, a winch launch, a snapshot load): the air
// data of the placed state (the altitude over the field's elevation) and the
// datarefs published from it, so that the HUD, the strip, the cockpit's
// instruments and a save show the placement at once, paused or not, before
// the next step publishes again. A placement is no touchdown: the next one
// is a landing of its own, however low the hop before it. A placement made
// in the replay leaves it (playing off, the cursor kept): the flight goes on
// live from the placement, which a recorded frame would otherwise cover.
void show_placed_flight(App& app);

// The R key and File → "Reset to Runway (R)": the aircraft at rest 35 m down
// the first runway on its heading (its first end when it has no length; the
// origin, heading 0, without a runway), throttle 0, parking brake 0.5,
// replay mode off (as every placement leaves it).
void reset_to_runway(App& app);

// Shift+P and File → "Toggle Flight Replay (Shift+P)": replay mode flips,
// playing stops and the cursor goes to the newest recorded frame (0 with an
// empty recorder), whichever way it flips; it is left as leave_replay does.
void toggle_replay(App& app);

// Leaving the replay (by the toggle or the replay bar's "Exit Replay
// (Shift+P)"): replay mode and playing off, the cursor kept. A replay that
// showed a recorded frame leaves the aircraft there, and the flight goes on
// live from it with its touchdown state started afresh
// (resume_touchdown_state); one that showed none, its recorder empty, left
// the live flight as it was.
void leave_replay(App& app);

// Whether the parking brake counts as set: above 0.1 (0.1 itself is off).
bool parking_brake_on(const ControlInputs& controls);

// B and the HUD's "Release Brakes (B)": the parking brake comes off when it
// is on, else it is set at 0.8.
void toggle_parking_brake(ControlInputs& controls);

// G, Aircraft → "Toggle Landing Gear (G)" and a cockpit command whose name
// holds "gear_toggle": the gear handle flips. On an aircraft whose gear
// cannot retract the handle stays down and the status line says so.
void toggle_landing_gear(App& app);

// C and the HUD's "Camera (C)": chase → cockpit → orbit → tower → chase.
ViewMode next_view_mode(ViewMode mode);

// O, the HUD's "Doors (O)" and Aircraft → "Toggle Cabin Doors (O)": the
// canopy target (App::canopy_ratio) closes when above 0.5, else opens
// (0.5 itself opens). The frame moves the canopy toward it.
void toggle_canopy(App& app);

// The fuel truck and Aircraft → "Aerial Refueling Hookup (100% Fuel)": every
// tank full and the model's fuel their sum (its capacity when it has no
// tanks), so the burn, which first brings the tanks to the model's fuel,
// does not take the fuel back.
void fill_fuel_tanks(FlightModel& fm);

// A loaded situation's fuel: `fuel_kg` aboard, held to 0 … the model's
// capacity and shared among its tanks by their capacity (fill_tanks), and
// the model's mass with it.
void load_fuel(FlightModel& fm, float fuel_kg);

}  // namespace corvane
