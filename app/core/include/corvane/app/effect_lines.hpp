#pragma once
// Effect line builders of the live frame and the capture modes: pieces of the
// aircraft's state drawn as coloured overlay segments (`DebugLine`).
//
//   force_vectors_to_lines      the flight model's force display
//   push_exhaust_plume_sprites  a flickering exhaust plume behind each engine nozzle
//   push_light_sprites          navigation, beacon, strobe and landing lights as stars
//
// The builders read nothing global and keep no state: blinking and flicker
// come from the time argument alone. The push_ builders only append.
// Positions are in the local frame (metres); body points (x right, y up,
// z aft) are turned by the orientation and moved by the position.
#include <cstdint>
#include <span>
#include <vector>

#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// One line per force, in order: from its origin along the vector scaled by
// kind (lift 0.0022, drag 0.0055, thrust 0.0014 m per newton) in green, red
// or light blue. A kind outside 0..2 is drawn like thrust.
std::vector<DebugLine> force_vectors_to_lines(std::span<const ForceVector> forces);

// 17 lines per nozzle: a white core, eight blue ring-to-waist lines and
// eight orange waist-to-tip lines, from the nozzle aft; core and tip lengths
// (4.2 m and 7.2 m at time 0) flicker by ±12 %. The nozzles are the drawn
// aircraft's (body points, Renderer::aircraft_nozzles); without any (no
// model drawn) a fighter's for `engine_count`: one at (0, 0.15, 5.2) below
// two engines, two at (∓0.72, 0.22, 5.1) from two on.
void push_exhaust_plume_sprites(std::vector<DebugLine>& lines, const Vec3& position, const Quat& orientation,
                                std::span<const Vec3> nozzles, std::uint64_t engine_count, float time_s);

// The lights whose switch is on, as three-line stars: navigation (2 stars),
// beacon (1, lit while sin(3 t) > 0.3), strobes (2, while sin(7 t) > 0.75),
// landing (1 star and its beam).
void push_light_sprites(std::vector<DebugLine>& lines, const Vec3& position, const Quat& orientation,
                        const ControlInputs& controls, float time_s);

}  // namespace corvane
