#pragma once
// The aircraft's 1:1 cockpit panel, composited on the CPU and shown on the
// cockpit meshes. The renderer holds one while an aircraft with a panel is
// loaded. (The record gains its images, textures and route with the panel.)
#include <filesystem>
#include <optional>

namespace corvane {

class GpuDevice;
struct AcfAircraft;

struct CockpitPanel {
    // The panel of `aircraft`, none when it has no panel background image.
    // (No panel is made yet.)
    static std::optional<CockpitPanel> load(const GpuDevice& /*device*/, const AcfAircraft& /*aircraft*/,
                                            const std::filesystem::path& /*aircraft_dir*/,
                                            const std::filesystem::path& /*root*/) {
        return std::nullopt;
    }
};

}  // namespace corvane
