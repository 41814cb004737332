#include "corvane/render/world/scenery.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/forest.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/textures.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Angles as the scatter formulas take them (32-bit).
constexpr float kPiF = 3.1415927f;
constexpr float kHalfPiF = 1.5707964f;
constexpr float kTwoPiF = 2.0f * kPiF;

constexpr std::array<float, 3> kUpNormal{0.0f, 1.0f, 0.0f};

// Facade parameters: drawn from this parameter on, heights clamped to the range.
constexpr std::uint16_t kMinFacadeParam = 4;
constexpr float kMinFacadeHeightM = 6.0f;
constexpr float kMaxFacadeHeightM = 55.0f;
constexpr std::string_view kSkippedFacadeWords[] = {"fence", "wall", "barrier", "hedge"};

// Roads.
constexpr float kRoadRadiusM = 6500.0f;
constexpr float kMinRoadStepM = 2.0f;
constexpr float kMaxRoadStepM = 600.0f;
constexpr float kDrapedRoadLiftM = 0.14f;
constexpr float kBuiltinRoadLiftM = 0.22f;
constexpr float kMinRoadElevationM = 4.0f;
constexpr std::uint8_t kNarrowRoadSubtype = 20;
constexpr float kWideRoadHalfWidthM = 8.5f;
constexpr float kNarrowRoadHalfWidthM = 5.5f;

// Autogen and forest placement limits.
constexpr float kMinScatterElevationM = 8.0f;
constexpr float kMaxBuildingElevationM = 350.0f;
constexpr float kMaxTreeElevationM = 500.0f;
constexpr float kBuildingRunwayClearanceM = 520.0f;
constexpr float kTreeRunwayClearanceM = 260.0f;
constexpr float kBuildingSinkM = 0.5f;
constexpr float kForestInnerRadiusM = 580.0f;
constexpr float kForestRingWidthM = 5400.0f;
constexpr float kTreeSinkM = 0.3f;
constexpr float kTreeWidthFactor = 0.55f;

// Clouds: kind of cloud i is high when i is a multiple of 4.
struct CloudKind {
    float altitude_floor_above_base_m;
    float altitude_spread_m;
    std::uint32_t puffs;
    float horizontal_spread_m;
    float vertical_spread_m;
    float half_width_random_m, half_width_base_m;
    float half_height_random_m, half_height_base_m;
    float alpha;
};
constexpr CloudKind kLowCloud{0.0f, 420.0f, 9, 540.0f, 220.0f, 260.0f, 290.0f, 145.0f, 175.0f, 0.78f};
constexpr CloudKind kHighCloud{1450.0f, 650.0f, 5, 780.0f, 90.0f, 320.0f, 440.0f, 90.0f, 110.0f, 0.52f};
constexpr std::uint32_t kHighCloudEvery = 4;
constexpr float kMaxCloudCount = 68.0f;
constexpr float kMinCloudCoverage = 0.02f;
constexpr float kCloudInnerRadiusM = 1400.0f;
constexpr float kCloudRingWidthM = 11500.0f;
constexpr std::uint32_t kAtlasSide = 4;

// Scatter, facades, roads and autogen zones, used by plan_scenery alone.

// The scatter generator of the autogen, forest and clouds: a 64-bit linear
// congruential state; `next` advances it and returns its top 31 bits as a
// fraction in [0, 1).
struct ScatterRng {
    std::uint64_t state = 0;

    float next() {
        state = state * 0x5851f42d4c957f2dULL + 0x14057b7ef767814fULL;
        return static_cast<float>(state >> 33) * 0x1p-31f;
    }
};

constexpr std::uint64_t kAutogenSeed = 0xc17020261725ULL;
constexpr std::uint64_t kForestSeed = 0x5eedcafe1725ULL;
constexpr std::uint64_t kCloudSeed = 0xc10d5eed42ULL;

// Facades are drawn from this outline length (m, open outline) no more.
constexpr float kMaxFacadeOutlineM = 900.0f;

// Whether a DSF object name is drawn (".obj", ASCII case ignored).
bool is_scenery_object_name(std::string_view name);
// Whether a DSF polygon name is a facade building that is drawn: ".fac"
// (case ignored) and none of "fence", "wall", "barrier", "hedge".
bool is_drawn_facade_name(std::string_view name);

// The walls of one facade polygon appended to `builder` with preset
// `preset`, or nothing (false) when the rules skip it: fewer than 3 points
// in the first winding, an open outline over kMaxFacadeOutlineM, a
// parameter below 4, a centroid beyond `radius_m`. Height: the parameter
// clamped to 6..55 m.
bool push_facade(const SceneWorld& world, const DsfPolygon& polygon, float radius_m, std::uint32_t preset,
                 MeshBuilder& builder);

// A built-in road: from (x0, z0) to (x1, z1) in local metres, half-width w.
struct BuiltinRoad {
    float x0, z0, x1, z1, half_width_m;
};

// Ten straight roads around the scene origin, each drawn as 24 steps.
constexpr std::array<BuiltinRoad, 10> kBuiltinRoads{{
    {820, -3200, 920, 3200, 14},
    {1320, -3200, 1520, 3200, 18},
    {1950, -2800, 2050, 2800, 12},
    {-1050, -2600, -1150, 2600, 12},
    {750, -1400, 2600, -1300, 12},
    {750, -500, 2600, -450, 11},
    {750, 450, 2600, 520, 11},
    {750, 1350, 2600, 1420, 12},
    {-2200, -900, -900, -850, 10},
    {-2200, 600, -900, 650, 10},
}};
constexpr std::uint32_t kBuiltinRoadSteps = 24;

// Texture repeat lengths along a road (m).
constexpr float kDrapedRoadRepeatM = 24.0f;
constexpr float kBuiltinRoadRepeatM = 22.0f;

// A zone of autogen candidates around a local centre.
struct AutogenZone {
    std::uint32_t class_index;
    std::uint32_t candidates;
    float centre_x, centre_z, radius_m;
};

constexpr std::array<AutogenZone, 5> kAutogenZones{{
    {0, 110, 1450, -900, 850},
    {1, 160, 1800, 1100, 1100},
    {1, 150, -1650, -400, 1000},
    {2, 260, 1200, 200, 1400},
    {2, 220, -1350, 900, 1300},
}};

std::array<float, 3> arr(const Vec3& v) { return {v.x, v.y, v.z}; }

// One upward-facing quad p0 p1 p2 p3 with its own texture coordinates:
// triangles b, b+1, b+2 and b, b+2, b+3.
void push_up_quad(MeshBuilder& mesh, const std::array<Vec3, 4>& p, const std::array<std::array<float, 2>, 4>& uv,
                  const Rgba& color) {
    const std::uint32_t b = mesh.base();
    for (std::size_t i = 0; i < 4; ++i) mesh.vertices.push_back(Vertex{arr(p[i]), kUpNormal, uv[i], color});
    mesh.indices.insert(mesh.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// A road quad from `a` to `e`, `length_m` the horizontal step length (never
// 0): 2 × half-width wide, the texture repeating every `repeat_m`.
void push_road_quad(MeshBuilder& mesh, const Vec3& a, const Vec3& e, float length_m, float half_width_m,
                    float repeat_m, const Rgba& color) {
    const float dx = e.x - a.x;
    const float dz = e.z - a.z;
    const Vec3 side{-dz / length_m * half_width_m, 0.0f, dx / length_m * half_width_m};
    const float v = length_m / repeat_m;
    push_up_quad(mesh, {a - side, a + side, e + side, e - side}, {{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, v}, {0.0f, v}}},
                 color);
}

// Two vertical quads crossed at right angles through `centre`, turned by
// `angle`: half-width `hw`, from y0 to y1, u from u0 to u1, v from v_top at
// the top to v_bottom at the foot.
struct CrossedQuads {
    Vec3 centre;
    float angle, hw, y0, y1;
    float u0, u1, v_top, v_bottom;
};
void push_crossed_quads(MeshBuilder& mesh, const CrossedQuads& q, const Rgba& color) {
    for (int k = 0; k < 2; ++k) {
        const float c = std::cos(q.angle + static_cast<float>(k) * kHalfPiF);
        const float s = std::sin(q.angle + static_cast<float>(k) * kHalfPiF);
        const float ox = c * q.hw;
        const float oz = s * q.hw;
        push_up_quad(mesh,
                     {Vec3{q.centre.x - ox, q.y0, q.centre.z - oz}, Vec3{q.centre.x + ox, q.y0, q.centre.z + oz},
                      Vec3{q.centre.x + ox, q.y1, q.centre.z + oz}, Vec3{q.centre.x - ox, q.y1, q.centre.z - oz}},
                     {{{q.u0, q.v_bottom}, {q.u1, q.v_bottom}, {q.u1, q.v_top}, {q.u0, q.v_top}}}, color);
    }
}

float horizontal_distance(float x, float z) { return std::sqrt(x * x + z * z); }

Vec3 local_point(const SceneWorld& world, const DsfPoint& p) {
    return geo_to_local_at(world.origin_lat, world.origin_lon, p.lat, p.lon);
}

// An asset name resolved in the pack, then the library; none when the name
// or the file found leads outside the installation root. A file refused on
// the way is named (find_asset_file): the pack's own that is no regular
// file or that a link leads out of the root, and the library's.
std::optional<fs::path> resolve_scenery_asset(const fs::path& root, const SceneryLibrary& library,
                                              std::string_view name, const fs::path& pack_dir) {
    const fs::path relative(normalize_library_path(name));
    if (auto own = find_asset_file(root, pack_dir, relative)) return own;
    // A name that leads out of the root is not looked up in the library.
    if (!confine_asset_path(root, pack_dir, relative)) return std::nullopt;
    auto file = resolve_asset_path(library, name, std::nullopt);
    if (!file || !file->has_filename() || !find_asset_file(root, file->parent_path(), file->filename()))
        return std::nullopt;
    return file;
}

// An object file as a mesh: none when it does not parse or has no
// triangles. Its textures are looked for beside it, then in the pack.
std::optional<SceneryObjectMesh> load_object_mesh(const fs::path& root, const fs::path& pack_dir, const fs::path& file) {
    auto model = load_drawn_obj8(file);
    if (!model || model->vertices.empty() || model->indices.empty()) return std::nullopt;
    const fs::path parent = file.parent_path();
    const fs::path folders[] = {parent.empty() ? pack_dir : parent, pack_dir};
    SceneryObjectMesh mesh;
    mesh.file = file;
    if (model->texture_lit) mesh.lit = find_texture_file(folders, *model->texture_lit, root);
    if (model->texture) mesh.diffuse = find_texture_file(folders, *model->texture, root);
    mesh.vertices = part_vertices(*model, 1.0f);
    mesh.indices = std::move(model->indices);
    return mesh;
}

// Phase: objects, in tile and file order up to `limit` instances.
void plan_objects(SceneryPlan& plan, const SceneWorld& world, const fs::path& root, const SceneryLibrary& library,
                  std::span<const OverlayTile> overlays, float radius_m, std::uint32_t limit) {
    std::unordered_map<std::string, std::uint32_t> mesh_cache;  // resolved file -> object mesh
    for (const auto& [pack_dir, tile] : overlays) {
        for (const DsfObjectPlacement& placement : tile.objects) {
            if (plan.object_instances.size() >= limit) return;
            if (!is_scenery_object_name(placement.name)) continue;
            Vec3 position = geo_to_local_at(world.origin_lat, world.origin_lon, placement.lat, placement.lon);
            if (!(horizontal_distance(position.x, position.z) <= radius_m)) continue;
            const auto file = resolve_scenery_asset(root, library, placement.name, pack_dir);
            if (!file) continue;

            std::uint32_t index = 0;
            if (const auto hit = mesh_cache.find(file->native()); hit != mesh_cache.end()) {
                index = hit->second;
            } else {
                auto mesh = load_object_mesh(root, pack_dir, *file);
                if (!mesh) continue;  // not remembered: a later placement tries again
                index = static_cast<std::uint32_t>(plan.object_meshes.size());
                plan.object_meshes.push_back(std::move(*mesh));
                mesh_cache.emplace(file->native(), index);
            }
            position.y = world.terrain_height(position.x, position.z);
            plan.object_instances.push_back(MeshInstance{scenery_object_model(position, placement.heading), index});
        }
    }
}

// Phase: facades of every overlay, one mesh.
void plan_facades(SceneryPlan& plan, const SceneWorld& world, const fs::path& root,
                  std::span<const OverlayTile> overlays, float radius_m) {
    MeshBuilder facades;
    for (const auto& overlay : overlays)
        for (const DsfPolygon& polygon : overlay.second.polygons)
            if (is_drawn_facade_name(polygon.name) && push_facade(world, polygon, radius_m, plan.facade_count, facades))
                ++plan.facade_count;
    if (facades.vertices.empty()) return;
    plan.procedural.push_back({std::move(facades), root / kFacadeAlbedo, root / kFacadeLit, true, false});
}

// Phase: roads of the terrain tiles and the overlays, then the built-in
// roads, one mesh.
void plan_roads(SceneryPlan& plan, const SceneWorld& world, const fs::path& root,
                std::span<const OverlayTile> overlays) {
    MeshBuilder roads;
    std::uint32_t draped = 0;
    const auto drape = [&](const DsfTile& tile) {
        for (const DsfRoadChain& chain : tile.road_chains)
            push_draped_polyline(world, draped, roads, chain.points, road_half_width_m(chain.subtype));
    };
    for (const auto& entry : world.tiles) drape(entry.second);
    for (const auto& overlay : overlays) drape(overlay.second);
    const std::uint32_t builtin = push_builtin_roads(world, roads, plan.road_segments);
    plan.road_segment_count = draped + builtin;
    if (roads.vertices.empty()) return;
    plan.procedural.push_back({std::move(roads), root / kRoadTexture, std::nullopt, true, false});
}

// Phase: autogen buildings, one mesh per class that holds any.
void plan_autogen(SceneryPlan& plan, const SceneWorld& world, const fs::path& root) {
    AutogenBuild autogen = build_autogen(world);
    plan.autogen_count = autogen.count;
    for (std::size_t c = 0; c < kAutogenClasses.size(); ++c) {
        if (autogen.classes[c].vertices.empty()) continue;
        plan.procedural.push_back({std::move(autogen.classes[c]), root / kAutogenClasses[c].albedo,
                                   root / kAutogenClasses[c].lit, true, false});
    }
}

// Phase: the forest of the default forest definition.
void plan_forest(SceneryPlan& plan, const SceneWorld& world, const fs::path& root) {
    const fs::path file = root / kForestFile;
    const auto forest = load_forest(file);
    if (!forest || forest->trees.empty() || !forest->texture) return;
    // A texture that is no regular file, or that a link leads out of the
    // root, is named (find_asset_file); the forest is not planted.
    auto texture = find_asset_file(root, file.parent_path(), fs::path(*forest->texture));
    if (!texture) return;
    MeshBuilder trees = build_forest(world, *forest);
    if (trees.vertices.empty()) return;
    plan.tree_count = trees.base() / 8;
    plan.forest_mesh = plan.procedural.size();
    plan.procedural.push_back({std::move(trees), std::move(*texture), std::nullopt, false, false});
}

}  // namespace

// ---------------------------------------------------------------------------
// Local frame and placement helpers
// ---------------------------------------------------------------------------

std::vector<Vec3> geo_to_local(const SceneWorld& world, std::span<const DsfPoint> points) {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const DsfPoint& p : points) {
        Vec3 q = local_point(world, p);
        q.y = world.terrain_height(q.x, q.z);
        out.push_back(q);
    }
    return out;
}

bool clears_runways(const SceneWorld& world, float x, float z, float clearance_m) {
    for (const SceneRunway& r : world.runways) {
        const float ax = r.end_1.x, az = r.end_1.z;
        const float ex = r.end_2.x - ax, ez = r.end_2.z - az;
        const float len2 = std::max(ex * ex + ez * ez, 0.0001f);
        const float t = std::clamp(((x - ax) * ex + (z - az) * ez) / len2, 0.0f, 1.0f);
        if (horizontal_distance(x - (ax + t * ex), z - (az + t * ez)) < clearance_m) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Objects and facades
// ---------------------------------------------------------------------------

Mat4 scenery_object_model(const Vec3& position, float heading_deg) {
    const float theta = -heading_deg * kRadiansPerDegree;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, position.x, position.y, position.z, 1.0f};
}

namespace {

bool is_scenery_object_name(std::string_view name) { return iends_with_ascii(name, ".obj"); }

bool is_drawn_facade_name(std::string_view name) {
    return iends_with_ascii(name, ".fac") && !contains_any(to_lower_ascii(name), kSkippedFacadeWords);
}

bool push_facade(const SceneWorld& world, const DsfPolygon& polygon, float radius_m, std::uint32_t preset,
                 MeshBuilder& builder) {
    if (polygon.windings.empty() || polygon.windings.front().size() < 3) return false;
    const std::vector<Vec3> points = geo_to_local(world, polygon.windings.front());
    float outline_m = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) outline_m += length(points[i] - points[i - 1]);
    if (!(outline_m <= kMaxFacadeOutlineM)) return false;
    if (polygon.param < kMinFacadeParam) return false;
    float cx = 0.0f, cz = 0.0f;
    for (const Vec3& p : points) {
        cx += p.x;
        cz += p.z;
    }
    const auto n = static_cast<float>(points.size());
    if (!(horizontal_distance(cx / n, cz / n) <= radius_m)) return false;
    builder.push_walls(points, std::clamp(static_cast<float>(polygon.param), kMinFacadeHeightM, kMaxFacadeHeightM),
                       preset);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Roads
// ---------------------------------------------------------------------------

float road_half_width_m(std::uint8_t subtype) {
    return subtype < kNarrowRoadSubtype ? kWideRoadHalfWidthM : kNarrowRoadHalfWidthM;
}

void push_draped_polyline(const SceneWorld& world, std::uint32_t& count, MeshBuilder& builder,
                          std::span<const DsfPoint> points, float half_width_m) {
    Vec3 prev;
    bool have_prev = false;
    for (const DsfPoint& p : points) {
        Vec3 q = local_point(world, p);
        if (!(horizontal_distance(q.x, q.z) <= kRoadRadiusM)) {
            have_prev = false;  // the next point within reach starts a new run
            continue;
        }
        q.y = world.terrain_height(q.x, q.z) + kDrapedRoadLiftM;
        if (have_prev) {
            const float step_m = horizontal_distance(q.x - prev.x, q.z - prev.z);
            if (step_m > kMinRoadStepM && step_m < kMaxRoadStepM && count < kMaxDrapedRoadQuads) {
                push_road_quad(builder, prev, q, step_m, half_width_m, kDrapedRoadRepeatM, kDrapedRoadColor);
                ++count;
            }
        }
        prev = q;
        have_prev = true;
    }
}

namespace {

// Outlines in x and z (double), for the built-in roads' paving test.
struct Point2 {
    double x = 0.0, z = 0.0;
};
using Outline2 = std::vector<Point2>;
struct Box2 {
    double x0 = 0.0, z0 = 0.0, x1 = 0.0, z1 = 0.0;
};

Box2 box_of(const Outline2& o) {
    Box2 b{o[0].x, o[0].z, o[0].x, o[0].z};
    for (const Point2& p : o) {
        b.x0 = std::min(b.x0, p.x);
        b.z0 = std::min(b.z0, p.z);
        b.x1 = std::max(b.x1, p.x);
        b.z1 = std::max(b.z1, p.z);
    }
    return b;
}

bool boxes_meet(const Box2& a, const Box2& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.z0 <= b.z1 && b.z0 <= a.z1; }

double turn2(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Whether the closed segments a–b and c–d have a point in common.
bool segments_meet(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
    const double o1 = turn2(a, b, c), o2 = turn2(a, b, d), o3 = turn2(c, d, a), o4 = turn2(c, d, b);
    if (((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0)) && ((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0)))
        return true;
    const auto on = [](const Point2& p, const Point2& q, const Point2& r) {  // r on segment p–q, known collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.z, q.z) <= r.z &&
               r.z <= std::max(p.z, q.z);
    };
    return (o1 == 0.0 && on(a, b, c)) || (o2 == 0.0 && on(a, b, d)) || (o3 == 0.0 && on(c, d, a)) ||
           (o4 == 0.0 && on(c, d, b));
}

// Even-odd test of a point against a closed outline.
bool inside_outline(const Point2& p, const Outline2& o) {
    bool in = false;
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        if ((o[i].z > p.z) != (o[j].z > p.z) &&
            p.x < (o[j].x - o[i].x) * (p.z - o[i].z) / (o[j].z - o[i].z) + o[i].x)
            in = !in;
    }
    return in;
}

// Whether two closed outlines share a point: their sides meet, or one lies
// inside the other.
bool outlines_meet(const Outline2& a, const Outline2& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (segments_meet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return inside_outline(a[0], b) || inside_outline(b[0], a);
}

// The airport's paved areas: each runway's surface rectangle (as wide as
// the runway, end to end) and each pavement's outline, with their boxes.
struct PavedArea {
    Outline2 outline;
    Box2 box;
};
std::vector<PavedArea> paved_areas(const SceneWorld& world) {
    std::vector<PavedArea> out;
    const auto add = [&out](Outline2 o) {
        if (o.size() < 3) return;
        for (const Point2& p : o)
            if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
        const Box2 box = box_of(o);
        out.push_back({std::move(o), box});
    };
    for (const SceneRunway& rw : world.runways) {
        const double dx = double{rw.end_2.x} - rw.end_1.x, dz = double{rw.end_2.z} - rw.end_1.z;
        const double len = std::hypot(dx, dz);
        if (!(len > 0.0)) continue;
        const double half = rw.width_m / 2.0;
        const double px = -dz / len * half, pz = dx / len * half;
        add({{rw.end_1.x - px, rw.end_1.z - pz},
             {rw.end_1.x + px, rw.end_1.z + pz},
             {rw.end_2.x + px, rw.end_2.z + pz},
             {rw.end_2.x - px, rw.end_2.z - pz}});
    }
    for (const ScenePavement& pavement : world.pavements) {
        Outline2 o;
        o.reserve(pavement.points.size());
        for (const Vec3& p : pavement.points) o.push_back({p.x, p.z});
        add(std::move(o));
    }
    return out;
}

}  // namespace

std::uint32_t push_builtin_roads(const SceneWorld& world, MeshBuilder& builder, std::vector<RoadSegment>& segments) {
    std::uint32_t count = 0;
    constexpr auto steps = static_cast<float>(kBuiltinRoadSteps);
    // The network is laid out for the demo field; at any other airport a
    // step would cross its runways and aprons.
    const std::vector<PavedArea> paved = paved_areas(world);
    const auto on_paving = [&](const Vec3& a, const Vec3& e, float half_width_m) {
        const double dx = double{e.x} - a.x, dz = double{e.z} - a.z;
        const double len = std::max(std::hypot(dx, dz), 1e-9);
        const double sx = -dz / len * half_width_m, sz = dx / len * half_width_m;
        const Outline2 road{{a.x - sx, a.z - sz}, {a.x + sx, a.z + sz}, {e.x + sx, e.z + sz}, {e.x - sx, e.z - sz}};
        const Box2 box = box_of(road);
        return std::any_of(paved.begin(), paved.end(), [&](const PavedArea& area) {
            return boxes_meet(box, area.box) && outlines_meet(road, area.outline);
        });
    };
    for (const BuiltinRoad& road : kBuiltinRoads) {
        const float dx = road.x1 - road.x0;
        const float dz = road.z1 - road.z0;
        for (std::uint32_t k = 0; k < kBuiltinRoadSteps; ++k) {
            const float f0 = static_cast<float>(k) / steps;
            const float f1 = static_cast<float>(k + 1) / steps;
            Vec3 a{road.x0 + dx * f0, 0.0f, road.z0 + dz * f0};
            Vec3 e{road.x0 + dx * f1, 0.0f, road.z0 + dz * f1};
            if (world.terrain_elevation((a.x + e.x) / 2.0f, (a.z + e.z) / 2.0f) <= kMinRoadElevationM) continue;
            if (on_paving(a, e, road.half_width_m)) continue;
            a.y = world.terrain_height(a.x, a.z) + kBuiltinRoadLiftM;
            e.y = world.terrain_height(e.x, e.z) + kBuiltinRoadLiftM;
            segments.push_back(RoadSegment{a, e});
            const float step_m = std::max(horizontal_distance(e.x - a.x, e.z - a.z), 1.0f);
            push_road_quad(builder, a, e, step_m, road.half_width_m, kBuiltinRoadRepeatM, kBuiltinRoadColor);
            ++count;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Autogen buildings and forest
// ---------------------------------------------------------------------------

AutogenBuild build_autogen(const SceneWorld& world) {
    AutogenBuild out;
    ScatterRng rng{kAutogenSeed};
    for (const AutogenZone& zone : kAutogenZones) {
        const AutogenClass& cls = kAutogenClasses[zone.class_index];
        MeshBuilder& bucket = out.classes[zone.class_index];
        for (std::uint32_t i = 0; i < zone.candidates; ++i) {
            const float angle = kTwoPiF * rng.next();
            const float r = std::sqrt(rng.next()) * zone.radius_m;
            const float px = zone.centre_x + r * std::cos(angle);
            const float pz = zone.centre_z + r * std::sin(angle);
            const float elevation = world.terrain_elevation(px, pz);
            if (!(elevation >= kMinScatterElevationM && elevation <= kMaxBuildingElevationM)) continue;
            if (!clears_runways(world, px, pz, kBuildingRunwayClearanceM)) continue;
            const float y = world.terrain_height(px, pz) - kBuildingSinkM;
            const float a = (cls.min_side_m + rng.next() * (cls.max_side_m - cls.min_side_m)) / 2.0f;
            const float b = (cls.min_side_m + rng.next() * (cls.max_side_m - cls.min_side_m)) / 2.0f;
            const float height = cls.min_height_m + rng.next() * (cls.max_height_m - cls.min_height_m);
            const float psi = std::floor(4.0f * rng.next()) * kHalfPiF;
            const Vec3 p{px, y, pz};
            const Vec3 u{std::cos(psi), 0.0f, std::sin(psi)};
            const Vec3 v{-std::sin(psi), 0.0f, std::cos(psi)};
            const Vec3 corners[] = {p - u * a - v * b, p + u * a - v * b, p + u * a + v * b, p - u * a + v * b};
            bucket.push_walls(corners, height, out.count);
            ++out.count;
        }
    }
    return out;
}

MeshBuilder build_forest(const SceneWorld& world, const ForestDef& forest) {
    MeshBuilder trees;
    if (forest.trees.empty()) return trees;
    const auto variants = static_cast<std::uint32_t>(forest.trees.size());
    ScatterRng rng{kForestSeed};
    std::uint32_t placed = 0;
    for (std::uint32_t attempt = 0; attempt < kMaxTreeCandidates && placed < kMaxTrees; ++attempt) {
        const float angle = kTwoPiF * rng.next();
        const float r = std::sqrt(rng.next()) * kForestRingWidthM + kForestInnerRadiusM;
        const float px = r * std::cos(angle);
        const float pz = r * std::sin(angle);
        const float elevation = world.terrain_elevation(px, pz);
        if (!(elevation >= kMinScatterElevationM && elevation <= kMaxTreeElevationM)) continue;
        if (!clears_runways(world, px, pz, kTreeRunwayClearanceM)) continue;
        const float ground = world.terrain_height(px, pz);
        const std::uint32_t pick = saturating_cast<std::uint32_t>(std::floor(100.0f * rng.next()));
        const ForestTree& tree = forest.trees[(pick + placed) % variants];
        const float height = tree.min_height + rng.next() * (tree.max_height - tree.min_height);
        const float half_width = height * tree.aspect * kTreeWidthFactor;
        const float turn = kPiF * rng.next();
        // The forest's rectangles count v up the image; uploads put image row
        // 0 at v = 0, so the top of a tree is 1 − v_max.
        push_crossed_quads(trees,
                           {Vec3{px, 0.0f, pz}, turn, half_width, ground - kTreeSinkM, ground + height, tree.u_min,
                            tree.u_max, 1.0f - tree.v_max, 1.0f - tree.v_min},
                           kTreeColor);
        ++placed;
    }
    return trees;
}

// ---------------------------------------------------------------------------
// Clouds
// ---------------------------------------------------------------------------

MeshBuilder build_clouds(float coverage, float base_m) {
    MeshBuilder mesh;
    if (!(coverage > kMinCloudCoverage)) return mesh;
    const std::uint32_t clouds = saturating_cast<std::uint32_t>(std::floor(std::min(coverage, 1.0f) * kMaxCloudCount));
    ScatterRng rng{kCloudSeed};
    for (std::uint32_t i = 0; i < clouds; ++i) {
        const CloudKind& kind = i % kHighCloudEvery == 0 ? kHighCloud : kLowCloud;
        const float angle = kTwoPiF * rng.next();
        const float r = std::sqrt(rng.next()) * kCloudRingWidthM + kCloudInnerRadiusM;
        const float cx = r * std::cos(angle);
        const float cz = r * std::sin(angle);
        const float altitude = base_m + kind.altitude_floor_above_base_m + rng.next() * kind.altitude_spread_m;
        for (std::uint32_t j = 0; j < kind.puffs; ++j) {
            const float px = cx + (rng.next() - 0.5f) * kind.horizontal_spread_m;
            const float dy = (rng.next() - 0.35f) * kind.vertical_spread_m;
            const float py = altitude + dy;
            const float pz = cz + (rng.next() - 0.5f) * kind.horizontal_spread_m;
            const float hw = rng.next() * kind.half_width_random_m + kind.half_width_base_m;
            const float hh = rng.next() * kind.half_height_random_m + kind.half_height_base_m;
            const float turn = kPiF * rng.next();
            const std::uint32_t cell =
                (j + saturating_cast<std::uint32_t>(std::floor(16.0f * rng.next()))) % (kAtlasSide * kAtlasSide);

            // Puffs low in their cloud are darker, high ones brighter and bluer.
            const float shade = std::clamp((dy + 110.0f) / 240.0f, 0.0f, 1.0f);
            const float beta = 0.74f + 0.26f * shade;
            const Rgba color{beta, 1.01f * beta, std::min(1.04f * beta, 1.0f), kind.alpha};
            const float u_min = static_cast<float>(cell % kAtlasSide) / static_cast<float>(kAtlasSide);
            const float v_min = static_cast<float>(cell / kAtlasSide) / static_cast<float>(kAtlasSide);
            const float cell_side = 1.0f / static_cast<float>(kAtlasSide);
            push_crossed_quads(mesh,
                               {Vec3{px, 0.0f, pz}, turn, hw, py - hh, py + hh, u_min, u_min + cell_side, v_min,
                                v_min + cell_side},
                               color);
        }
    }
    return mesh;
}

// ---------------------------------------------------------------------------
// The scenery plan
// ---------------------------------------------------------------------------

SceneryPlan plan_scenery(const SceneWorld& world, const fs::path& root, const SceneryLibrary& library,
                         std::span<const OverlayTile> overlays, float radius_m, std::uint32_t limit) {
    SceneryPlan plan;
    plan_objects(plan, world, root, library, overlays, radius_m, limit);
    plan_facades(plan, world, root, overlays, radius_m);
    plan_roads(plan, world, root, overlays);
    plan_autogen(plan, world, root);
    plan_forest(plan, world, root);
    return plan;
}

}  // namespace corvane
