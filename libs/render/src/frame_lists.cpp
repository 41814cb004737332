#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/obj8_anim.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t kMaxSlotsBeyondIdentity = kModelSlotCount - 1;
// fs_main's thresholds of its optional terms: a point light is on above
// these intensity and radius (m), the landing light above this intensity
// and reaches this far (m), raindrops show above this precipitation within
// this distance of the eye (m).
constexpr float kPointLightMinIntensity = 0.005f;
constexpr float kPointLightMinRadiusM = 0.1f;
constexpr float kLandingLightMinIntensity = 0.05f;
constexpr float kLandingLightReachM = 280.0f;
constexpr float kRainGlintMinPrecipitation = 0.12f;
constexpr float kRainGlintReachM = 4.5f;
constexpr float kHighGroundFromM = 220.0f;  // height in the local frame
// Added to each reach: the GPU places a vertex with its own rounding.
constexpr float kReachSpareM = 0.05f;
constexpr float kExternalViewAbove = 0.5f;
constexpr std::uint8_t kInnerCockpit = 1;
constexpr std::uint8_t kOuterCockpit = 2;

// Aircraft light glows only show from farther than this (m).
constexpr float kAircraftGlowMinDistanceM = 3.5f;
constexpr float kBeaconGlowSize = 1.15f;
constexpr float kBeaconBlinkRate = 1.4f;  // rad/s of the white/green alternation
constexpr Rgba kBeaconWhite{1.0f, 0.98f, 0.9f, 1.0f};
constexpr Rgba kBeaconGreen{0.12f, 1.0f, 0.35f, 1.0f};

// Glow square sizing.
constexpr float kGlowMinDistanceM = 2.0f;
constexpr float kGlowSizeScale = 1.9f;
constexpr float kGlowMinFraction = 0.0042f;
constexpr float kGlowMaxFraction = 0.022f;

// Light-star recognition.
constexpr float kStarMidpointTolerance2 = 0.0001f;
constexpr float kStarAxisMin = 0.01f;
constexpr float kStarFlatMax = 0.001f;
constexpr float kParticleMinLife = 0.01f;

constexpr std::array<float, 3> kUpNormal{0.0f, 1.0f, 0.0f};

std::array<float, 3> arr(const Vec3& v) { return {v.x, v.y, v.z}; }

struct AircraftBatch {
    DrawItem item;
    Mat4 model;
};

// The visible aircraft batches in draw order, at most `limit`.
std::vector<AircraftBatch> aircraft_batches(const DrawListInputs& in, const DatarefMap& datarefs,
                                            std::size_t limit) {
    std::vector<AircraftBatch> out;
    if (in.aircraft_parts.empty()) return out;
    const bool external = datarefs.get(kViewIsExternalDataref) > kExternalViewAbove;
    const std::uint8_t hidden_kind = external ? kInnerCockpit : kOuterCockpit;
    const Mat4 rotation = mat4_rotation(in.aircraft_rotation);
    for (std::size_t i = 0; i < in.aircraft_parts.size() && out.size() < limit; ++i) {
        const AircraftPart& part = in.aircraft_parts[i];
        if (part.cockpit_kind == hidden_kind) continue;
        const Vec3 origin = in.aircraft_position + rotate(in.aircraft_rotation, part.offset);
        const Mat4 placement = mat4_mul(mat4_translation(origin), rotation);
        for (const AnimBatch& batch : build_anim_batches(part.model, datarefs)) {
            if (out.size() >= limit) break;
            const IndexRange range = clamp_triangle_range(batch.first_index, batch.index_count, part.mesh.index_count);
            if (range.count == 0) continue;
            DrawItem item;
            item.kind = DrawKind::AircraftBatch;
            item.index = static_cast<std::uint32_t>(i);
            item.first_index = range.first;
            item.index_count = range.count;
            item.alpha = part.mesh.alpha_blend;
            item.cockpit = batch.cockpit;
            item.cutout = part.mesh.cutout;
            item.bounds = part.mesh.bounds;
            out.push_back({item, mat4_mul(placement, batch.matrix)});
        }
    }
    return out;
}

// The items of one placement of `mesh`: the whole mesh, or an item per
// range, each with its own box; all with the model slot at `offset`.
void push_items(DrawList& list, DrawKind kind, std::uint32_t index, std::uint32_t offset, const GpuMesh& mesh) {
    if (mesh.ranges.empty())
        list.items.push_back({kind, index, 0, mesh.index_count, offset, mesh.alpha_blend, false, mesh.cutout,
                              mesh.bounds});
    for (const MeshRange& r : mesh.ranges)
        list.items.push_back(
            {kind, index, r.first_index, r.index_count, offset, mesh.alpha_blend, false, mesh.cutout, r.bounds});
}

}  // namespace

DrawList build_draw_list(const DrawListInputs& in, const DatarefMap& datarefs) {
    DrawList list;
    list.slots.push_back(kIdentityMat4);

    // World meshes share the identity slot; one with ranges is an item per range.
    for (std::size_t i = 0; i < in.world_meshes.size(); ++i)
        push_items(list, DrawKind::WorldMesh, static_cast<std::uint32_t>(i), 0, in.world_meshes[i]);

    // The aircraft claims its slots first; scenery fills what is left.
    std::vector<AircraftBatch> aircraft = aircraft_batches(in, datarefs, kMaxSlotsBeyondIdentity);
    const std::size_t scenery_room = kMaxSlotsBeyondIdentity - aircraft.size();

    const auto next_offset = [&list] { return static_cast<std::uint32_t>(list.slots.size()) * kModelSlotBytes; };
    std::size_t scenery_drawn = 0;
    for (const MeshInstance& instance : in.scenery_instances) {
        if (scenery_drawn >= scenery_room) break;
        if (instance.mesh_index >= in.scenery_meshes.size()) continue;
        // One slot for the instance, whatever its items.
        push_items(list, DrawKind::SceneryInstance, instance.mesh_index, next_offset(),
                   in.scenery_meshes[instance.mesh_index]);
        list.slots.push_back(instance.model);
        ++scenery_drawn;
    }
    for (AircraftBatch& batch : aircraft) {
        batch.item.offset = next_offset();
        list.items.push_back(batch.item);
        list.slots.push_back(batch.model);
    }
    return list;
}

std::vector<std::byte> model_slot_bytes(std::span<const Mat4> slots) {
    std::vector<std::byte> bytes(slots.size() * kModelSlotBytes);
    for (std::size_t i = 0; i < slots.size(); ++i) std::memcpy(&bytes[i * kModelSlotBytes], slots[i].data(), sizeof(Mat4));
    return bytes;
}

bool plain_day_sky(const CameraUniform& u) {
    // The moon and the stars fade in below daylight 0.48 and 0.45, the limb
    // and the stars of space above 12 km; the aurora wants the dark, the
    // rainbow more than 0.05 of precipitation.
    return u.sun_color[3] >= 0.48f && u.camera_pos[1] <= 12000.0f && u.weather_fx[0] <= 0.05f;
}

ClipPlanes clip_planes(const Mat4& m) {
    const auto add = [](const Vec4& a, const Vec4& b, float sign) {
        return Vec4{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2], a[3] + sign * b[3]};
    };
    const Vec4 x = mat4_row(m, 0), y = mat4_row(m, 1), z = mat4_row(m, 2), w = mat4_row(m, 3);
    return {add(w, x, 1.0f), add(w, x, -1.0f), add(w, y, 1.0f), add(w, y, -1.0f), z, add(w, z, -1.0f)};
}

PlaneRange plane_range(const Vec4& plane, const Aabb& box, const Mat4& model) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (box.empty()) return {kInf, -kInf};
    // The plane in the box's own frame: (plane · column j of the model) for
    // j = x, y, z, w.
    std::array<float, 4> p{};
    for (int j = 0; j < 4; ++j)
        p[static_cast<std::size_t>(j)] = plane[0] * model[4 * j] + plane[1] * model[4 * j + 1] +
                                         plane[2] * model[4 * j + 2] + plane[3] * model[4 * j + 3];
    PlaneRange r{p[3], p[3]};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    for (std::size_t i = 0; i < 3; ++i) {
        if (p[i] == 0.0f) continue;  // keeps 0 × inf out
        const float a = p[i] * lo[i], b = p[i] * hi[i];
        r.min += std::min(a, b);
        r.max += std::max(a, b);
    }
    return r;
}

bool outside_planes(const Aabb& box, const Mat4& model, std::span<const Vec4> planes) {
    if (box.empty()) return true;
    return std::any_of(planes.begin(), planes.end(),
                       [&](const Vec4& plane) { return plane_range(plane, box, model).max < 0.0f; });
}

std::optional<CascadeFootprint> cascade_view_footprint(const Mat4& view_proj, const Mat4& light) {
    // The corners of the intersection of the two convex volumes are the
    // points where three of their twelve planes meet that lie inside all of
    // them. Worked in double: the frustum reaches 45 km out.
    std::array<std::array<double, 4>, 12> planes{};
    const ClipPlanes a = clip_planes(view_proj), b = clip_planes(light);
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t c = 0; c < 4; ++c) {
            planes[i][c] = a[i][c];
            planes[6 + i][c] = b[i][c];
        }
    const auto inside = [&](const std::array<double, 3>& p) {
        for (const auto& q : planes) {
            const double scale = std::abs(q[0]) + std::abs(q[1]) + std::abs(q[2]);
            const double reach = std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]) + 1.0;
            if (q[0] * p[0] + q[1] * p[1] + q[2] * p[2] + q[3] < -1e-6 * scale * reach) return false;
        }
        return true;
    };
    std::optional<CascadeFootprint> out;
    for (std::size_t i = 0; i < 12; ++i)
        for (std::size_t j = i + 1; j < 12; ++j)
            for (std::size_t k = j + 1; k < 12; ++k) {
                const auto& p = planes[i];
                const auto& q = planes[j];
                const auto& r = planes[k];
                // Cramer's rule on n · x = −d.
                const double det = p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                                   p[2] * (q[0] * r[1] - q[1] * r[0]);
                if (!(std::abs(det) > 1e-12)) continue;
                const double dp = -p[3], dq = -q[3], dr = -r[3];
                const std::array<double, 3> x{
                    (dp * (q[1] * r[2] - q[2] * r[1]) - p[1] * (dq * r[2] - q[2] * dr) + p[2] * (dq * r[1] - q[1] * dr)) / det,
                    (p[0] * (dq * r[2] - q[2] * dr) - dp * (q[0] * r[2] - q[2] * r[0]) + p[2] * (q[0] * dr - dq * r[0])) / det,
                    (p[0] * (q[1] * dr - dq * r[1]) - p[1] * (q[0] * dr - dq * r[0]) + dp * (q[0] * r[1] - q[1] * r[0])) / det};
                if (!inside(x)) continue;
                const double lx = light[0] * x[0] + light[4] * x[1] + light[8] * x[2] + light[12];
                const double ly = light[1] * x[0] + light[5] * x[1] + light[9] * x[2] + light[13];
                const auto fx = static_cast<float>(std::clamp(lx, -1.0, 1.0));
                const auto fy = static_cast<float>(std::clamp(ly, -1.0, 1.0));
                if (!out) out = CascadeFootprint{fx, fy, fx, fy};
                out->x0 = std::min(out->x0, fx);
                out->y0 = std::min(out->y0, fy);
                out->x1 = std::max(out->x1, fx);
                out->y1 = std::max(out->y1, fy);
            }
    return out;
}

bool over_footprint(const Aabb& box, const Mat4& model, const Mat4& light, const CascadeFootprint& footprint,
                    float margin) {
    const Vec4 x{light[0], light[4], light[8], light[12]};
    const Vec4 y{light[1], light[5], light[9], light[13]};
    const PlaneRange rx = plane_range(x, box, model);
    const PlaneRange ry = plane_range(y, box, model);
    // Written to be true for ranges that are not numbers.
    return !(rx.max < footprint.x0 - margin || rx.min > footprint.x1 + margin || ry.max < footprint.y0 - margin ||
             ry.min > footprint.y1 + margin);
}

float screen_share(const Aabb& box, const Mat4& model, const Mat4& view_proj) {
    if (box.empty()) return 0.0f;
    const Mat4 m = mat4_mul(view_proj, model);
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f;
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = mat4_transform(m, {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                          (i & 4) ? box.max.z : box.min.z, 1.0f});
        if (!(c[3] > 0.0f)) return 1.0f;  // behind the eye (or not a number)
        const float x = c[0] / c[3], y = c[1] / c[3];
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    const float w = std::clamp(x1, -1.0f, 1.0f) - std::clamp(x0, -1.0f, 1.0f);
    const float h = std::clamp(y1, -1.0f, 1.0f) - std::clamp(y0, -1.0f, 1.0f);
    return std::max(w, 0.0f) * std::max(h, 0.0f) / 4.0f;
}

LitFeatures lit_features(const CameraUniform& camera, const Aabb& box, const Mat4& model, bool terrain,
                         bool flat_normal, bool black_lit) {
    if (box.empty()) return {false, false, false, false, false, false};
    // The box placed by the model, as a box of the frame the camera uses.
    const PlaneRange axes[3] = {plane_range({1.0f, 0.0f, 0.0f, 0.0f}, box, model),
                                plane_range({0.0f, 1.0f, 0.0f, 0.0f}, box, model),
                                plane_range({0.0f, 0.0f, 1.0f, 0.0f}, box, model)};
    // Whether a point of the box lies within `reach` of `p` (not a number
    // anywhere: it may).
    const auto within = [&](const Vec4& p, float reach) {
        float d2 = 0.0f;
        for (std::size_t i = 0; i < 3; ++i) {
            const float gap = std::max({axes[i].min - p[i], p[i] - axes[i].max, 0.0f});
            d2 += gap * gap;
        }
        const float r = reach + kReachSpareM;
        return !(d2 >= r * r);
    };
    LitFeatures f;
    f.normal_map = !flat_normal;
    f.emissive = !black_lit;
    f.terrain_colour = terrain;
    f.lights = camera.landing_light_pos[3] > kLandingLightMinIntensity &&
               within(camera.landing_light_pos, kLandingLightReachM);
    for (std::size_t i = 0; i < camera.point_lights_pos.size(); ++i) {
        const Vec4& at = camera.point_lights_pos[i];
        if (camera.point_lights_col[i][3] > kPointLightMinIntensity && at[3] > kPointLightMinRadiusM &&
            within(at, at[3]))
            f.lights = true;
    }
    f.rain_glint = camera.weather_fx[0] > kRainGlintMinPrecipitation && within(camera.camera_pos, kRainGlintReachM);
    f.high_ground = !(axes[1].max + kReachSpareM <= kHighGroundFromM);
    return f;
}

bool beyond_cascade(const Aabb& box, const Mat4& model, const Mat4& light) {
    if (box.empty()) return true;
    // fs_main's inside test: |x| < 0.98 and |y| < 0.98 (uv 0.01..0.99),
    // 0 < z < 1, of the light clip position after the normal offset.
    constexpr float kSampledEdge = 0.98f;
    constexpr float kMaxNormalOffsetM = 0.01f;
    constexpr float kRounding = 1e-4f;
    const auto margin = [](const Vec4& r) {
        return kMaxNormalOffsetM * std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]) + kRounding;
    };
    for (int axis = 0; axis < 2; ++axis) {
        const Vec4 r = mat4_row(light, axis);
        const PlaneRange v = plane_range(r, box, model);
        if (v.min >= kSampledEdge + margin(r) || v.max <= -kSampledEdge - margin(r)) return true;
    }
    const Vec4 z = mat4_row(light, 2);
    const PlaneRange d = plane_range(z, box, model);
    return d.max <= -margin(z) || d.min >= 1.0f + margin(z);
}

std::array<float, 2> sky_floor(const Mat4& inv_view_proj, const Vec3& eye, const GroundBelow& ground) {
    const double e[3] = {eye.x, eye.y, eye.z};
    const double run = std::min({e[0] - ground.min_x, ground.max_x - e[0], e[2] - ground.min_z, ground.max_z - e[2]});
    const double drop = e[1] - ground.min_y;
    if (!(run > 0.0) || !(e[1] - ground.high_near_eye >= kSkyFloorClearanceM) || !(drop > 0.0)) return kNoSkyFloor;
    const double far_x = std::max(e[0] - ground.min_x, ground.max_x - e[0]);
    const double far_z = std::max(e[2] - ground.min_z, ground.max_z - e[2]);
    if (!(std::sqrt(far_x * far_x + far_z * far_z + drop * drop) < kViewFarM)) return kNoSkyFloor;
    // A ray sinking at least drop / run (a hair more, for rounding) meets
    // the ground before it leaves the square.
    const double steep = drop / run * 1.001;
    const auto sinks = [&](double x, double y) {
        // The ray through (x, y) on the far plane (depth 0 of the reversed depth).
        double p[4];
        for (int r = 0; r < 4; ++r)
            p[r] = inv_view_proj[r] * x + inv_view_proj[4 + r] * y + inv_view_proj[12 + r];
        if (!(std::fabs(p[3]) > 0.0)) return false;
        const double dx = p[0] / p[3] - e[0], dy = p[1] / p[3] - e[1], dz = p[2] / p[3] - e[2];
        return dy < 0.0 && -dy >= steep * std::sqrt(dx * dx + dz * dz);
    };
    if (!sinks(-1.0, -1.0) || !sinks(1.0, -1.0)) return kNoSkyFloor;
    // Up each side to the region's edge.
    std::array<float, 2> floor{};
    for (const int side : {0, 1}) {
        const double x = side == 0 ? -1.0 : 1.0;
        double lo = -1.0, hi = 1.0;
        if (sinks(x, hi)) {
            lo = hi;
        } else {
            for (int i = 0; i < 40; ++i) {
                const double mid = 0.5 * (lo + hi);
                (sinks(x, mid) ? lo : hi) = mid;
            }
        }
        floor[side] = static_cast<float>(std::max(lo - kSkyFloorSlackNdc, -1.0));
    }
    // The region is convex: the part below the line is in it when its
    // corners are (and, against rounding, points along the line).
    for (int k = 0; k <= 8; ++k) {
        const double t = k / 8.0;
        if (!sinks(-1.0 + 2.0 * t, floor[0] + (floor[1] - floor[0]) * t)) return kNoSkyFloor;
    }
    return floor;
}

Vec4 near_slab_axis(const Mat4& light_view_proj, const Vec3& forward) {
    const Vec4 rows[2] = {mat4_row(light_view_proj, 0), mat4_row(light_view_proj, 1)};
    const auto facing = [&](const Vec4& r) {
        const float along = std::abs(r[0] * forward.x + r[1] * forward.y + r[2] * forward.z);
        const float size = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        return size > 0.0f ? along / size : 0.0f;
    };
    return facing(rows[1]) > facing(rows[0]) ? rows[1] : rows[0];
}

GlowBasis glow_basis(const Vec3& eye, const Vec3& target) {
    const Vec3 forward = normalize_or_zero(target - eye);
    const Vec3 right = normalize_or_zero({-forward.z, 0.0f, forward.x});
    const Vec3 up = normalize_or_zero(cross(right, forward));
    return {eye, right, up};
}

void push_glow_quad(const GlowBasis& basis, std::vector<Vertex>& out, const Vec3& p, float size, const Rgba& color) {
    const float dist = std::max(length(p - basis.eye), kGlowMinDistanceM);
    const float s = std::min(std::max(kGlowSizeScale * size, kGlowMinFraction * dist), kGlowMaxFraction * dist);
    const Vec3 r = basis.right * s;
    const Vec3 u = basis.up * s;
    const auto corner = [&](const Vec3& at, float ux, float uy) {
        out.push_back(Vertex{arr(at), kUpNormal, {ux, uy}, color});
    };
    corner(p - r - u, -1.0f, -1.0f);
    corner(p + r - u, 1.0f, -1.0f);
    corner(p + r + u, 1.0f, 1.0f);
    corner(p - r - u, -1.0f, -1.0f);
    corner(p + r + u, 1.0f, 1.0f);
    corner(p - r + u, -1.0f, 1.0f);
}

bool is_light_star(const DebugLine& l0, const DebugLine& l1, const DebugLine& l2) {
    const auto mid = [](const DebugLine& l) { return (l.start + l.end) * 0.5f; };
    const auto dist2 = [](const Vec3& a, const Vec3& b) { return dot(a - b, a - b); };
    const Vec3 m0 = mid(l0);
    return dist2(m0, mid(l1)) < kStarMidpointTolerance2 && dist2(m0, mid(l2)) < kStarMidpointTolerance2 &&
           l1.color == l0.color && l2.color == l0.color && std::abs(l0.end.x - l0.start.x) > kStarAxisMin &&
           std::abs(l0.end.y - l0.start.y) < kStarFlatMax && std::abs(l1.end.y - l1.start.y) > kStarAxisMin &&
           std::abs(l2.end.z - l2.start.z) > kStarAxisMin;
}

OverlayVertices build_overlay_vertices(const OverlayInputs& in, const DatarefMap& datarefs) {
    OverlayVertices out;
    const GlowBasis basis = glow_basis(in.eye, in.target);

    // Airport beacons, alternating white and green, at night only.
    if (!in.beacon_glows.empty() && !is_beacon_daytime(in.hour)) {
        const Rgba color = std::sin(kBeaconBlinkRate * in.time_s) < 0.0f ? kBeaconWhite : kBeaconGreen;
        for (const Vec3& p : in.beacon_glows) push_glow_quad(basis, out.glows, p, kBeaconGlowSize, color);
    }

    // The aircraft's own lights, every part whatever the view.
    if (length(in.eye - in.aircraft_position) > kAircraftGlowMinDistanceM) {
        for (const AircraftPart& part : in.aircraft_parts) {
            for (const GlowSprite& g : collect_light_glows(part.model, datarefs, in.time_s)) {
                const Vec3 at = rotate(in.aircraft_rotation, g.position + part.offset) + in.aircraft_position;
                push_glow_quad(basis, out.glows, at, g.size, g.color);
            }
        }
    }

    // Overlay lines; a light star becomes one glow of half its x line's length.
    const std::span<const DebugLine> lines = in.lines;
    for (std::size_t i = 0; i < lines.size();) {
        if (i + 2 < lines.size() && is_light_star(lines[i], lines[i + 1], lines[i + 2])) {
            const DebugLine& l0 = lines[i];
            push_glow_quad(basis, out.glows, (l0.start + l0.end) * 0.5f, 0.5f * length(l0.end - l0.start), l0.color);
            i += 3;
            continue;
        }
        out.lines.push_back(Vertex{arr(lines[i].start), kUpNormal, {}, lines[i].color});
        out.lines.push_back(Vertex{arr(lines[i].end), kUpNormal, {}, lines[i].color});
        ++i;
    }

    // Particles fade out over their life.
    for (const Particle& p : in.particles) {
        const float fade = std::clamp(1.0f - p.age / std::max(p.life, kParticleMinLife), 0.0f, 1.0f);
        const Rgba c{p.color[0] * fade, p.color[1] * fade, p.color[2] * fade, p.color[3] * fade};
        push_glow_quad(basis, out.glows, p.position, p.size, c);
    }

    for (const GlowSprite& g : in.glow_sprites) push_glow_quad(basis, out.glows, g.position, g.size, g.color);
    return out;
}

}  // namespace corvane
