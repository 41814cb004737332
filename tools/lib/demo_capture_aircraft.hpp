#pragma once
// The demo's capture aircraft: 21 aircraft of our own design at the paths
// the capture modes load, each box-built from a few shapes.
//
// One aircraft folder holds:
//   <file>.acf                 name, masses, CG and pilot eye, engines,
//                              wing segments, gear legs, attached objects and,
//                              for the cockpit aircraft, a panel block
//   <stem>_icon11.png          side view on sky and grass, 256 x 128
//   objects/<code>_body.obj    airframe: gear legs fold with
//                              "sim/flightmodel2/gear/deploy_ratio[i]" and
//                              wheels turn with ".../tire_rotation_angle_deg[i]";
//                              lights show with the light switches
//   objects/<code>_window.obj  the see-through canopy glass the pilot's eye
//                              sits under (the upper nose ahead of the seat,
//                              or a canopy standing out of the fuselage), so
//                              that the cockpit view shows the world ahead;
//                              "_window_cockpit_out.obj" where it shows from
//                              outside only
//   objects/<code>_prop.obj    propellers or rotors (when the aircraft has
//                              any): blades turn with prop_rotation_angle_deg[i]
//                              and ENGN_prop_angle_deg[i] and give way to a disc
//                              while prop_is_disc[i] is set
//   objects/<code>_paint.png   the flat colour patches the objects use
//   <code>_cockpit.obj         (cockpit aircraft) the panel's faces set into
//                              its board under the glare shield; the
//                              airliners' displays each on its own face
//   <code>_cabin_cockpit_inn.obj  (cockpit aircraft) the cabin round the
//                              seats, seen from inside only: floor, side
//                              walls with windows, windscreen frame and,
//                              but under a canopy, roof and rear wall
//   cockpit_3d/-PANELS-/Panel.png  (cockpit aircraft) the panel sheet: a
//                              blank 2048 x 2048 sheet for the glass cockpit
//                              of the jets, else a plain sheet carrying 3 to
//                              6 of the shared instruments
// The 737 also carries its livery folder and the name lists of its
// scripted systems (DataRefs.txt, Commands.txt). The airliners (737, both
// 747s) name a cambered wing section that lies once under the
// installation's "Airfoils" folder (CRV_transport_wing.afl).
//
// Coordinates of the objects are body axes in metres about the aircraft's
// reference point (x right, y up, z aft); the aircraft file gives the
// same points in feet.
#include <string>
#include <string_view>
#include <vector>

#include "demo_capture_craft.hpp"
#include "dsf_seeds.hpp"

namespace corvane::tools {

// The livery folder of the 737 (under its "liveries" folder).
inline constexpr std::string_view kTorvikLiveryFolder = "Torvik House Colours";

// Paths of the 21 aircraft files, relative to the demo root, in the order
// the aircraft are built.
std::vector<std::string> demo_capture_aircraft_paths();

// Every file of the capture aircraft and their shared airfoil, names
// relative to the demo root. The same bytes on every run.
std::vector<NamedBytes> demo_capture_aircraft_files();

// The model files every aircraft the demo tools draw carries, appended to
// `out` under `dir` (the aircraft's folder, relative to the demo root, with
// its trailing slash): its icon (<stem of acf_file>_icon11.png: the body
// and window seen from the right on sky and grass, each triangle in its
// patch's colour), objects/<code>_body.obj, the window and propeller
// objects where it has them, and its paint texture (objects/<code>_paint.png).
void emit_model_files(const std::string& dir, std::string_view acf_file, const capture_craft::Craft& c,
                      std::vector<NamedBytes>& out);

}  // namespace corvane::tools
