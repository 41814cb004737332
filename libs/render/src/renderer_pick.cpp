// The renderer's cockpit picking members: the pure walks of cockpit_pick.hpp
// over the loaded aircraft's parts.
#include <vector>

#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/cockpit_pick.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

namespace {

// A view holds a pointer to its part's model, not a copy, so the result must be used up before
// `parts` is changed or destroyed. The callers below pass it on as a temporary within one call.
// View i stands for part i.
std::vector<PartView> part_views(const std::vector<AircraftPart>& parts) {
    std::vector<PartView> views;
    views.reserve(parts.size());
    for (const AircraftPart& part : parts) views.push_back({&part.model, part.offset});
    return views;
}

}  // namespace

std::optional<CockpitPick> Renderer::pick_cockpit(float cursor_x, float cursor_y, const Vec3& eye,
                                                  const Vec3& target, const Vec3& up, const Vec3& aircraft_position,
                                                  const Quat& aircraft_rotation, const DatarefMap& datarefs) const {
    // With no aircraft loaded there is nothing to hit. The other two members leave in the same way
    // before the parts are dereferenced, with an empty list or with `lines` untouched.
    if (!aircraft_parts) return std::nullopt;
    // The ray comes from the camera alone; the aircraft's pose and the datarefs come in with the
    // walk over the parts.
    const PickRay ray = pick_ray(cursor_x, cursor_y, surface_config.width, surface_config.height, fov_deg, eye,
                                 target, view_memory, up);
    return pick_parts(part_views(*aircraft_parts), ray, {aircraft_position, aircraft_rotation}, datarefs);
}

std::vector<ObjCommand> Renderer::collect_manipulators() const {
    if (!aircraft_parts) return {};
    return collect_parts_manipulators(part_views(*aircraft_parts));
}

void Renderer::push_click_region_boxes(const Vec3& aircraft_position, const Quat& aircraft_rotation,
                                       const DatarefMap& datarefs, std::vector<DebugLine>& lines) const {
    if (!aircraft_parts) return;
    push_parts_click_boxes(part_views(*aircraft_parts), {aircraft_position, aircraft_rotation}, datarefs, lines);
}

}  // namespace corvane
