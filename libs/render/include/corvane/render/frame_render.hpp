#pragma once
// The pure half of a frame: what `Renderer::render_frame` draws and where,
// worked out without the GPU.
//
//  - build_draw_list: one `DrawItem` per drawable range (world meshes, then
//    scenery instances, then aircraft batches) and the host copy of the
//    model slots those items use.
//  - build_overlay_vertices: the line list and the glow quads of a frame
//    (airport beacons, aircraft lights, light stars, particles, sprites).
//  - push_glow_quad: one camera-facing glow square.
//  - clip_planes, plane_range: what lies where a pass draws (culling, and
//    the parts of the near shadow cascade's slab).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/camera.hpp"
#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

class DatarefMap;

// "sim/graphics/view/view_is_external": above 0.5 the camera is outside the
// aircraft (inner cockpit objects hidden), else inside (outer ones hidden).
inline constexpr const char* kViewIsExternalDataref = "sim/graphics/view/view_is_external";

// ---------------------------------------------------------------------------
// Draw list and model slots
// ---------------------------------------------------------------------------

enum class DrawKind : std::uint8_t { WorldMesh, SceneryInstance, AircraftBatch };

// One drawable range of one mesh. `index` points into `world_meshes`,
// `scenery_meshes` or the aircraft parts by `kind`; the range lies inside
// that mesh's index buffer.
struct DrawItem {
    DrawKind kind = DrawKind::WorldMesh;
    std::uint32_t index = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::uint32_t offset = 0;  // model slot × 256 bytes
    bool alpha = false;        // drawn by the alpha pipeline
    bool cockpit = false;      // drawn with the cockpit panel's textures
    bool cutout = false;       // the mesh can cut out (GpuMesh::cutout)
    Aabb bounds;               // the range's box, in the frame its model slot places
};

struct DrawList {
    std::vector<DrawItem> items;  // world meshes, scenery instances, aircraft batches
    std::vector<Mat4> slots;      // the used model slots; slot 0 is the identity
};

struct DrawListInputs {
    std::span<const GpuMesh> world_meshes;
    std::span<const GpuMesh> scenery_meshes;
    std::span<const MeshInstance> scenery_instances;
    std::span<const AircraftPart> aircraft_parts;  // empty without an aircraft
    Vec3 aircraft_position;
    Quat aircraft_rotation;
};

// The frame's draw list. Slots are handed out in draw order (slot 0 shared
// by the world meshes, then scenery instances, then aircraft batches), at
// most kModelSlotCount − 1 beyond slot 0. The aircraft's batches are counted
// first, so scenery only fills the slots the aircraft leaves: a crowded
// scene drops scenery instances, never the aircraft. Aircraft parts follow
// the view (kViewIsExternalDataref; missing reads as the cockpit view);
// each batch is placed by the aircraft pose and the part's offset and cut
// to its mesh's index buffer. Instances of a scenery mesh that does not
// exist are left out.
DrawList build_draw_list(const DrawListInputs& in, const DatarefMap& datarefs);

// The slots as the GPU takes them: slots.size() × 256 bytes, each matrix at
// the start of its slot, the rest zero.
std::vector<std::byte> model_slot_bytes(std::span<const Mat4> slots);

// ---------------------------------------------------------------------------
// Sky
// ---------------------------------------------------------------------------

// Whether the sky of a frame with `u` is a plain day sky, which the sky
// program without its limb, moon, stars, aurora and rainbow draws the same:
// daylight (`sun_color` w) at least 0.48, the eye below 12 km and
// precipitation (`weather_fx` x) at most 0.05.
bool plain_day_sky(const CameraUniform& u);

// ---------------------------------------------------------------------------
// Culling
// ---------------------------------------------------------------------------

// A plane (a, b, c, d): a point lies inside where a x + b y + c z + d >= 0.
// The six planes of the clip volume of `m` (|x| <= w, |y| <= w, 0 <= z <= w),
// in the space `m` maps from: for a camera's view-projection the view
// frustum, for a shadow cascade's light matrix its box.
using ClipPlanes = std::array<Vec4, 6>;
ClipPlanes clip_planes(const Mat4& m);

// The smallest and largest value of `plane` over `box` placed by `model`
// (an affine matrix). An empty box gives (+inf, -inf); an unbounded one may
// give infinities.
struct PlaneRange {
    float min = 0.0f;
    float max = 0.0f;
};
PlaneRange plane_range(const Vec4& plane, const Aabb& box, const Mat4& model);

// Whether `box` placed by `model` lies wholly outside one of `planes` (an
// empty box lies outside everything): then nothing of it is drawn there.
bool outside_planes(const Aabb& box, const Mat4& model, std::span<const Vec4> planes);

// Where in a shadow cascade the view can be: the bounds, in the cascade's
// clip space x and y (each within −1..1), of the part of the camera frustum
// of `view_proj` inside the cascade box of `light`; none when the two do not
// meet. Only a caster over it can shadow anything the frame shows.
struct CascadeFootprint {
    float x0 = -1.0f, y0 = -1.0f, x1 = 1.0f, y1 = 1.0f;
};
std::optional<CascadeFootprint> cascade_view_footprint(const Mat4& view_proj, const Mat4& light);

// Whether `box` placed by `model` may cover `footprint` (grown by `margin`
// on each side) as the cascade `light` sees it.
bool over_footprint(const Aabb& box, const Mat4& model, const Mat4& light, const CascadeFootprint& footprint,
                    float margin);

// The share of the screen (0..1) that `box` placed by `model` may cover
// through `view_proj`: its projected bounds, clamped to the screen; 1 when
// the box reaches behind the eye.
float screen_share(const Aabb& box, const Mat4& model, const Mat4& view_proj);

// The optional terms of the lit program (fs_main's variants) a draw
// takes. Each is left out only where it cannot change a pixel of the draw,
// so every choice draws the same picture.
struct LitFeatures {
    bool normal_map = true;      // the normal texture's tilt
    bool terrain_colour = true;  // water and land cover
    bool lights = true;          // the point lights and the landing light
    bool rain_glint = true;      // raindrops on glass
    bool high_ground = true;     // rock and snow
    bool emissive = true;        // the lit texture's glow
    bool operator==(const LitFeatures&) const = default;
};

// The terms a draw of `box` placed by `model` takes this frame (`camera`):
// the tilt unless its material's normal texture is flat, water and land
// cover on terrain only, the lights when one that is on reaches the box,
// the raindrops when it rains and the box comes within their reach of the
// eye, rock and snow when the box reaches up to where they start, the glow
// unless its material's lit texture is black. A box that is empty takes
// none; one with unbounded sides takes whatever may reach it.
LitFeatures lit_features(const CameraUniform& camera, const Aabb& box, const Mat4& model, bool terrain,
                         bool flat_normal, bool black_lit = false);

// Whether every fragment of `box` placed by `model` falls outside the part
// of the shadow cascade of `light` that fs_main samples (uv within
// 0.01..0.99, depth within 0..1), wherever the normal offset of its shadow
// lookup (at most 1 cm) moves it: the cascade then lights it fully.
bool beyond_cascade(const Aabb& box, const Mat4& model, const Mat4& light);

// The axis of the near shadow cascade's slab for a camera looking along
// `forward`: row x or row y of the cascade's matrix `light_view_proj` (the
// slab is |axis · (x, y, z, 1)| <= 1, and holds the whole cascade), the one
// whose normal lies closer to the view, so the slab crosses the view
// rather than running along it and fewer fragments fall inside.
Vec4 near_slab_axis(const Mat4& light_view_proj, const Vec3& forward);

// What the sky's floor needs of the ground drawn this frame: the square
// (x-z) it fills without a gap, the lowest point of it, and the highest
// ground around the eye.
struct GroundBelow {
    float min_x = 0.0f, min_z = 0.0f, max_x = 0.0f, max_z = 0.0f;
    float min_y = 0.0f;
    float high_near_eye = 0.0f;
};
// The sky's floor for the eye `eye` and the screen of `inv_view_proj`: the
// heights (NDC y) at the screen's left and right edges of a line below
// which the view ray of every point meets the ground, so the sky drawn
// there would be hidden. A ray that sinks below the ground's lowest point
// before it can leave the square has met the ground on its way, when the
// eye stands over the ground (at least kSkyFloorClearanceM over the ground
// around it, beyond the near plane); the rays sinking at least that steeply
// make a convex region of the screen, of which the floor keeps the part
// below a line through its edge at the screen's sides, checked at its
// corners and lowered by kSkyFloorSlackNdc. kNoSkyFloor (renderer.hpp)
// where that cannot
// be had (the eye outside the square or close over the ground, the bottom
// corners of the screen not in the region, ground beyond the far plane).
inline constexpr float kSkyFloorClearanceM = 1.0f;
inline constexpr float kSkyFloorSlackNdc = 0.01f;
std::array<float, 2> sky_floor(const Mat4& inv_view_proj, const Vec3& eye, const GroundBelow& ground);

// ---------------------------------------------------------------------------
// Lines and glows
// ---------------------------------------------------------------------------

// The camera basis that glow squares face: forward F = normalize(target −
// eye), right = normalize(−F.z, 0, F.x), up = normalize(right × F); a
// vector that cannot be normalised is zero (looking straight down collapses
// every glow to nothing).
struct GlowBasis {
    Vec3 eye;
    Vec3 right;
    Vec3 up;
};
GlowBasis glow_basis(const Vec3& eye, const Vec3& target);

// Appends one additive glow square (two triangles, six vertices, uv ±1 at
// the corners) at `p`. Its half width is 1.9 × size, kept between 0.42 %
// and 2.2 % of the distance from the eye (taken as at least 2 m).
void push_glow_quad(const GlowBasis& basis, std::vector<Vertex>& out, const Vec3& p, float size, const Rgba& color);

// True when three lines form a light star: midpoints within 0.01 m, one
// colour, the first along x, the second along y, the third along z.
bool is_light_star(const DebugLine& l0, const DebugLine& l1, const DebugLine& l2);

struct OverlayInputs {
    Vec3 eye;
    Vec3 target;
    Vec3 aircraft_position;
    Quat aircraft_rotation;
    float hour = 12.0f;
    float time_s = 0.0f;  // the renderer's animation clock, this frame's
    std::span<const Vec3> beacon_glows;
    std::span<const AircraftPart> aircraft_parts;
    std::span<const DebugLine> lines;
    std::span<const Particle> particles;
    std::span<const GlowSprite> glow_sprites;
};

struct OverlayVertices {
    std::vector<Vertex> lines;  // two per line
    std::vector<Vertex> glows;  // six per glow
};

// The frame's lines and glows, glows in this order: airport beacons (only
// outside the beacon's day window, is_beacon_daytime), aircraft light glows
// (when the eye is more than 3.5 m from the aircraft), light stars among
// `lines` (every other line stays a line), particles (faded by age over
// life), then `glow_sprites`.
OverlayVertices build_overlay_vertices(const OverlayInputs& in, const DatarefMap& datarefs);

}  // namespace corvane
