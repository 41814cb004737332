#pragma once
// The screenshot set (`capture-screenshots`): 28 stills and 2 GIFs in 16
// aircraft groups, A with the App's own aircraft and B to P with further
// aircraft of the installation, each group's outputs written in order:
//
//   A  the App's aircraft   settle (A1), cockpit GIF (A2), takeoff roll
//                           (A3), posed stills, force vectors, night approach
//   B  747-400              climb-out leg: outside, night, glass cockpit ×2
//   C  Bell 206             hover leg          D  FA-22   fast-flight leg
//   E  Harrier              vertical take-off  F to O     posed, one still each
//   P  Torvik 737           settle leg with its bridge scan: outside, cockpit ×2
//
// A group whose aircraft file is missing or unreadable is skipped without
// output or message; H and I load the files of E and B again. Each group
// starts the renderer's animation clock at 0 and sets its own visibility
// (D to P), so a missing group changes no other group's pictures. Without
// a runway the night approach is skipped and every runway placement is
// the origin with heading 0.
//
// The script is `run_capture_screenshots` (capture_scripts.hpp); the poses, overlay lines and
// store values below are pure, so their tests need no GPU. All in 32-bit
// floats.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// Store values
// ---------------------------------------------------------------------------

struct StoreValue {
    std::string name;
    float value = 0.0f;
    bool operator==(const StoreValue&) const = default;
};

// The fixed cockpit values a posed still sets, in the order they are set:
// gear ratios ("sim/flightmodel2/gear/deploy_ratio[i]") for four or five
// legs, propeller discs ("sim/flightmodel2/engines/prop_is_disc[i]").
enum class ShotValues : std::uint8_t {
    None,
    GearUp,                 // deploy_ratio[0..3] 0
    GearDown,               // deploy_ratio[0..3] 1
    FiveGearUp,             // deploy_ratio[0..4] 0
    TwinDiscsGearDown,      // prop_is_disc[0, 1] 1, deploy_ratio[0..3] 1
    TwinDiscsGearUp,        // prop_is_disc[0, 1] 1, deploy_ratio[0..3] 0
    FourDiscsGearDown,      // prop_is_disc[i] 1 then deploy_ratio[i] 1, for i = 0..3
};
std::vector<StoreValue> shot_store_values(ShotValues values);

// ---------------------------------------------------------------------------
// Poses and overlay lines
// ---------------------------------------------------------------------------

// An aircraft pose with its camera, local frame.
struct FixedPose {
    Vec3 position;
    Quat orientation;
    Vec3 eye;
    Vec3 target;
};

// The chase cameras' point p + ahead·h + left·l + (0, up, 0), where h is
// the nose direction flattened to the ground (made unit as a 3-vector,
// then as a 2-vector) and l = (h.z, −h.x) the left of it; zero vectors
// stay zero.
Vec3 chase_point(const Vec3& p, const Quat& q, float ahead, float left, float up);

// Output 10: 520 m before the first runway's threshold and 43 m above it,
// on the runway heading with the nose 2.5° down, seen from 13.5 m behind,
// 4.2 m right and 4 m up towards 280 m down the runway. None without a
// runway; a runway of zero length gives the aircraft straight above the
// threshold.
std::optional<FixedPose> night_approach_pose(const SceneWorld& scene);

// Output 22: 35 m east, 95 m up and 320 m north of the runway placement,
// on its heading with the right wing 0.12 rad down, seen from ahead and
// left. (35, 95, −320) with heading 0 without a runway.
FixedPose pose_by_runway(const SceneWorld& scene);

// Output 21: the 747's four contrails, three layers each (12 lines), from
// 6 m to 420 m behind each engine at FL320.
std::vector<DebugLine> contrail_lines();

// ---------------------------------------------------------------------------
// The posed groups F to O
// ---------------------------------------------------------------------------

enum class PosedOverlay : std::uint8_t {
    None,
    Contrails,    // contrail_lines()
    TwinPlume,    // the exhaust plume of two nozzles at time 0.7
};

struct PosedGroup {
    std::string_view aircraft;  // under the installation root
    std::string_view file;
    float visibility_m = 0.0f;
    float hour = 0.0f;
    ShotValues values = ShotValues::None;
    PosedOverlay overlay = PosedOverlay::None;
    std::string_view note;      // the log's description
    bool by_runway = false;     // group J: pose_by_runway, not `pose`
    FixedPose pose{};
    // The pose's heights are above sea level (a ship's deck), not the field:
    // it is drawn dropped by the field elevation.
    bool at_sea = false;
};
extern const std::array<PosedGroup, 10> kPosedGroups;

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The cruise over the clouds: heading the contrails follow, right wing down.
inline constexpr PoseDeg kCruiseAttitudePose{-25.78f, -8.02f, 0.00f};
inline constexpr Quat kCruiseAttitude{0.0156046934f, -0.222559974f, -0.0681798756f, 0.972406864f};

// The in-flight cockpit over the Sound: turned east, right wing down, nose a little down.
inline constexpr PoseDeg kInflightAttitudePose{-83.08f, -11.00f, -2.00f};
inline constexpr Quat kInflightAttitude{0.050546065f, -0.658729911f, -0.0832495913f, 0.746049225f};

}  // namespace corvane
