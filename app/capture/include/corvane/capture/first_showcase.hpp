#pragma once
// The first showcase (`capture-showcase`): the Torvik 737 settled 35 m down
// the first runway, in three stills and two GIFs: its outside in the
// afternoon sun, its cockpit with a route and traffic on the map display, a
// taxi route from above with three traffic aircraft, the traffic moving,
// and a touchdown in rain with tyre smoke. Without the 737 (missing or
// unreadable file) the mode ends without output; the harness warns.
//
// The script is `run_capture_showcase` (capture_scripts.hpp); the pieces
// below are pure, so their tests need no GPU. All in 32-bit floats; world
// up is added, never the aircraft's up.
#include <vector>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/panel/panel_route.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// The route the map display shows in the route still: KSEA, SEA, OLM and
// BTG with three traffic targets, range 20 nm.
PanelRoute showcase_panel_route();

// The three traffic aircraft around the pose (position, body vectors,
// orientation) at phase s, 0..1:
//   1 departing, blue, full size: climbs away ahead and to the left,
//     45 → 100 m ahead, 28 m left, 14 → 26 m up, nose up 0.14 rad;
//   2 taxiing, red, full size: 32 m right, 25 → 7 m behind, 1.4 m up;
//   3 arriving, yellow, small: head-on ahead and right, 180 → 142 m ahead,
//     14 m right, 34 → 28 m up.
std::vector<TrafficPlacement> place_showcase_traffic(const Vec3& position, const Vec3& fwd, const Vec3& right,
                                                     const Quat& orientation, float s);

// The highlighted taxi route: the scene's taxi route from the first start
// location to the first runway's first end when it has at least two points;
// otherwise (no start location, no runway, no route) four points from the
// pose: 18 m right, then 60 m ahead of that, then 110 and 240 m ahead.
std::vector<Vec3> showcase_taxi_ribbon(const SceneWorld& scene, const Vec3& position, const BodyVectors& body);

// The touchdown GIF's frame i (F = i / 23): the aircraft 95 F m down the
// runway, 3.2 m up at first and down from frame 7, its nose 0.085 rad up
// at first and level from frame 10; tyre smoke from frames 4 to 14.
struct TouchdownFrame {
    Vec3 position;     // A
    Quat orientation;  // q pitched up by the frame's pitch
    bool smoke = false;
};
TouchdownFrame touchdown_frame(const Vec3& position, const Quat& orientation, const BodyVectors& body, int i,
                               float f);

// The renderer's precipitation through the touchdown GIF.
inline constexpr float kTouchdownRain = 0.85f;

// The touchdown GIF's frame i as the script draws it: the frame's smoke
// (two rings 2.5 m behind the aircraft and 2.8 m to each side) appended to
// `particles`, every particle moved on by 0.08 s, and the frame's scene
// (the aircraft at its touchdown pose, the camera 22 m ahead, 24 m right and
// 4.8 m up on the unpitched body vectors, hour 16.8).
Scene touchdown_scene(std::vector<Particle>& particles, const Vec3& position, const Quat& orientation,
                      const BodyVectors& body, int i, float f);


}  // namespace corvane
