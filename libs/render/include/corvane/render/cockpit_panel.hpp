#pragma once
// The aircraft's 1:1 cockpit panel, composited on the CPU and shown on the
// cockpit meshes. The renderer holds one while an aircraft with a panel is
// loaded. (The record gains its images, textures and route with the panel.)

namespace corvane {

struct CockpitPanel {};

}  // namespace corvane
