#pragma once
// Cockpit picking: which manipulator of the aircraft model lies under the
// mouse cursor, which manipulators the model has, and the green boxes that
// show the clickable regions.
//
// Pure (no GL): the functions walk (model, offset) views of the aircraft's
// parts, so they need neither a GPU nor a loaded aircraft; the `Renderer`
// members pick_cockpit, collect_manipulators and push_click_region_boxes
// call them with its `aircraft_parts`.
//
// Placement: part matrix = translate(aircraft position) × rotate(aircraft
// orientation) × translate(part offset); a batch's world matrix = part matrix
// × the batch's animation matrix (obj8_anim.hpp). Every walk takes the parts
// in order, whatever their cockpit kind, with the current dataref values, so
// a turned knob is picked and outlined where it is drawn and hidden geometry
// is never picked.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

class DatarefMap;

// A picking ray in the local frame; `direction` is a unit vector, or zero
// when none could be formed (a zero ray hits nothing).
struct PickRay {
    Vec3 origin;
    Vec3 direction;
};

// Where the aircraft is: local-frame position (m) and the unit quaternion
// turning aircraft axes into local axes.
struct AircraftPose {
    Vec3 position;
    Quat rotation;
};

// One part as the walks see it: its parsed model (not owned; must outlive
// the call) and its offset from the centre of gravity, aircraft frame, m.
struct PartView {
    const ObjModel* model = nullptr;
    Vec3 offset;
};

// The manipulator under the cursor and its distance from the ray's origin.
struct CockpitPick {
    float distance_m = 0.0f;
    ObjCommand manipulator;  // a copy of the batch's ATTR_manip_* command
};

// Hits this far from the ray's origin or farther are not picked.
inline constexpr float kPickMaxDistanceM = 8.0f;
// Colour of the click-region boxes.
inline constexpr Rgba kClickRegionColor{0.15f, 1.0f, 0.35f, 0.85f};

// The ray of the frame camera through a cursor position (window pixels from
// the top-left corner): from the near-plane point towards the far-plane
// point. The camera is the frame's own (camera_view_proj): `fov_deg` clamped
// to 28..95, a width or height of 0 counted as 1, and the guarded look-at
// with `up`, which starts from `last_view` (the renderer's last good view),
// so a vertical camera or an eye on the target still gives a finite ray.
PickRay pick_ray(float cursor_x, float cursor_y, std::uint32_t width, std::uint32_t height, float fov_deg,
                 const Vec3& eye, const Vec3& target, ViewMemory last_view = {}, const Vec3& up = kWorldUp);

// Two-sided ray/triangle test (Möller–Trumbore): the ray parameter t > 1e-6
// of the hit, or none (also for a triangle seen edge-on, within 1e-6).
std::optional<float> ray_triangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                                  const Vec3& c);

// The part matrix of the placement above.
Mat4 part_matrix(const AircraftPose& pose, const Vec3& offset);

// The nearest manipulator-carrying triangle the ray meets closer than
// kPickMaxDistanceM, or none. Ties keep the first hit in part, batch and
// triangle order; triangles naming a vertex past the vertex list are
// skipped.
std::optional<CockpitPick> pick_parts(std::span<const PartView> parts, const PickRay& ray,
                                      const AircraftPose& pose, const DatarefMap& datarefs);

// The models' manipulators (ObjModel::manipulators of each part, in order),
// one per dataref or command name: the first in part order wins.
std::vector<ObjCommand> collect_parts_manipulators(std::span<const PartView> parts);

// Appends 12 lines in kClickRegionColor per manipulator-carrying batch: the
// model-space bounding box of the batch's vertices (indices past the vertex
// list and NaN coordinates left out; no box when no vertex counts), placed
// by the batch's world matrix. Corners 0..7 are (x, y, z) from (min, min,
// min), (max, min, min), (max, max, min), (min, max, min), then the same at
// max z; lines 0–1, 1–2, 2–3, 3–0, 4–5, 5–6, 6–7, 7–4, 0–4, 1–5, 2–6, 3–7.
void push_parts_click_boxes(std::span<const PartView> parts, const AircraftPose& pose, const DatarefMap& datarefs,
                            std::vector<DebugLine>& lines);

}  // namespace corvane
