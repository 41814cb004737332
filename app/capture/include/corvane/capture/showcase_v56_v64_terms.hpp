#pragma once
// Terms the showcases v56 to v64 share beyond showcase_terms.hpp: the
// aircraft files more than one of them loads and the cockpit values their
// stores set. Their scripts pose every aircraft; nothing steps a flight
// model.
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"

namespace corvane {

inline constexpr std::string_view kShowcaseC130Path = "Aircraft/Heavy Metal/C-130/C-130.acf";

namespace showcase_ref {
inline constexpr std::string_view kPropRotation0 = "sim/flightmodel2/engines/prop_rotation_angle_deg[0]";
inline constexpr std::array<std::string_view, 2> kPropAngle = {"sim/flightmodel/engine/ENGN_prop_angle_deg[0]",
                                                               "sim/flightmodel/engine/ENGN_prop_angle_deg[1]"};
inline constexpr std::string_view kNavLights = "sim/cockpit/electrical/nav_lights_on";
inline constexpr std::string_view kBeaconLights = "sim/cockpit/electrical/beacon_lights_on";
inline constexpr std::string_view kThrustVector = "sim/flightmodel2/controls/thrust_vector_ratio";
}  // namespace showcase_ref

// A fresh outside store with the first `legs` gear legs down.
DatarefMap gear_down_store(int legs);

}  // namespace corvane
