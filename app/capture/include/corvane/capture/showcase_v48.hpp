#pragma once
// Showcase v48 (`run_showcase_v48`, capture_scripts.hpp): four files.
//  1. "torvik_mcp_radios_live.png": the 737's cockpit climbing through
//     10000 ft on its instruments, autopilot dials, radios and route map
//     (the aircraft itself at its placed pose);
//  2. "storm_rain_streaks_cockpit.gif", 90 ms: a night landing from the
//     cockpit in a thunderstorm, rain streaks and lightning;
//  3. "volumetric_clouds_climb.gif", 90 ms: the 737 climbing through the
//     clouds behind a chase camera;
//  4. "bell206_rotor_downwash.gif", 85 ms: the Bell 206 hovering over the
//     spot, raising dust.
// Shots 1 to 3 share one store and need the 737; shot 4 needs the Bell and
// has a store of its own. A missing or unreadable aircraft only skips its
// shots. The frame functions below are pure.
#include <optional>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

// -- Shot 1 --------------------------------------------------------------------
// Instruments, autopilot dials, COM1 119.90, NAV1 110.30, squawk 2415.
void set_torvik_mcp_values(DatarefMap& store);
PanelRoute torvik_mcp_route();
Scene torvik_mcp_still(const ShowcasePose& placed, const Vec3& eye_offset);

// -- Shot 2 --------------------------------------------------------------------
// The renderer's precipitation during the storm (0 before and after it).
inline constexpr float kStormPrecipitation = 0.95f;
struct StormLandingFrame {
    Scene scene;
    float lightning;  // the renderer's flash value: 0.85 in frames 8, 9 and 18, else 0
};
// Descending from 24 m to the runway over 280 m along the placed heading,
// seen from the cockpit; PAPI, approach lights (flasher 1.4 · F s) and the
// rain streaks around the eye.
StormLandingFrame storm_landing_frame(const ShowcasePose& placed, const Vec3& eye_offset, const SceneWorld& world,
                                      int i, float f);

// -- Shot 3 --------------------------------------------------------------------
// Climbing from (−900, 1080, −2400) to (−360, 1290, −3080) in a right
// turn, R = Ry(0.16 F − 0.62) · Rx(0.12) · Rz(0.08 F − 0.24); the chase
// camera behind, right and above.
Scene cloud_climb_scene(float f);

// -- Shot 4 --------------------------------------------------------------------
// Frame i's rotor: both discs drawn, the main rotor at 52 · i degrees and
// the tail rotor at 95 · i (unwrapped).
void set_rotor_downwash_values(DatarefMap& store, int i);
struct RotorDownwashFrame {
    Scene scene;
    std::optional<Vec3> dust_at;  // emit_rotor_downwash here first (even frames)
};
// One bob of the hover over the spot point; the camera ahead and right.
RotorDownwashFrame rotor_downwash_frame(const ShowcasePose& spot, int i, float f);

}  // namespace corvane
