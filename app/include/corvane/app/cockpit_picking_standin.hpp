#pragma once
// Temporary stand-in for the renderer's click-region display, under the name
// it will have in libs/render. It adds no boxes; the file goes away when the
// cockpit picking lands, and `push_click_region_boxes(r, ...)` becomes
// `r.push_click_region_boxes(...)`.
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

class DatarefMap;

// Appends the box of every animated draw batch of the aircraft parts.
inline void push_click_region_boxes(const Renderer& /*renderer*/, const Vec3& /*position*/, const Quat& /*orientation*/,
                                    const DatarefMap& /*datarefs*/, std::vector<DebugLine>& /*lines*/) {}

}  // namespace corvane
