#pragma once
// The Wren's 3D model (the demo's extra aircraft, "Extra Aircraft/Corvane
// Designs/Corvane Wren"), drawn from its aircraft file as the flight model
// reads it, so the drawn aircraft is the one that flies:
//   objects/wren_body.obj    airframe: the file's wing segments (wing,
//                            tailplane, fin) round a fuselage of the tool's
//                            own shape from the spinner to the tail, the
//                            gear legs where the flight model stands them
//                            with their wheels turning, and the lights
//   objects/wren_window.obj  the bubble canopy over the seats
//   objects/wren_prop.obj    a propeller at each engine, turning, giving way
//                            to a disc at speed
//   objects/wren_paint.png   the flat colour patches the objects use
//   Corvane_Wren_icon11.png  its side view on sky and grass
// The aircraft file is written by hand: besides its flight numbers it names
// the three objects, attached at its reference point. Coordinates of the
// objects are the file's (body axes in metres about the reference point).
// A change to the file's wings, engine, CG or gear wants the tool run again;
// a test compares the committed model with what the tool draws from the
// committed file.
#include <filesystem>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"
#include "dsf_seeds.hpp"

namespace corvane::tools {

// The Wren's folder below the demo root, and its aircraft file there.
inline constexpr std::string_view kWrenFolder = "Extra Aircraft/Corvane Designs/Corvane Wren";
inline constexpr std::string_view kWrenAcfFile = "Corvane_Wren.acf";

// The model's files, names relative to the demo root, drawn from the Wren's
// aircraft file under `demo_root` (its airfoils read from there too). The
// same bytes for the same file. Error: the aircraft file does not load.
Result<std::vector<NamedBytes>> demo_wren_model_files(const std::filesystem::path& demo_root);

}  // namespace corvane::tools
