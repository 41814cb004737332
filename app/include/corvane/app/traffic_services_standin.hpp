#pragma once
// Temporary stand-ins for the renderer's traffic and ground-service meshes,
// under the names they will have in libs/render. They draw nothing: traffic
// and services appear once the renderer's own versions land, when the file
// goes away and `set_traffic(r, list)` / `set_ground_services(r, state)`
// become `r.set_traffic(list)` / `r.set_ground_services(state)`.
#include <optional>
#include <span>

#include "corvane/render/renderer.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// Replaces the traffic aircraft by `placements` (an empty list clears them).
inline void set_traffic(Renderer& /*renderer*/, std::span<const TrafficPlacement> /*placements*/) {}

// Builds the ground vehicles around the aircraft, or removes them without a state.
inline void set_ground_services(Renderer& /*renderer*/, const std::optional<GroundServiceState>& /*state*/) {}

}  // namespace corvane
