/*
 * Turns a parsed aircraft file into the parts, material handles and measurements that the renderer
 * draws from. plan_aircraft works on the CPU alone: it picks the folders, loads each OBJ8 model,
 * resolves its textures and places it relative to the centre of gravity. The measuring functions
 * then walk the vertices of that plan in the same frame, where -z is forward.
 * Renderer::load_aircraft ties this together: it plans, measures, uploads, and only then replaces
 * the old model, so the measuring has to come before the upload loop moves the models out of the
 * plan.
 */
#include "corvane/render/aircraft_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/textures.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

constexpr std::string_view kInnerCockpitSuffix = "_cockpit_inn.obj";
constexpr std::string_view kOuterCockpitSuffix = "_cockpit_out.obj";
constexpr std::uint8_t kOrdinaryPart = 0;
constexpr std::uint8_t kInnerCockpit = 1;
constexpr std::uint8_t kOuterCockpit = 2;

// Attached objects whose path names one of these are never drawn (screen
// overlays and pilot figures that the model shows otherwise).
constexpr std::string_view kSkippedObjectWords[] = {"display_tint", "screen_dirt", "_hud", "cockpit_pilots",
                                                    "jdcopilot"};
// Attached objects whose path names one of these are see-through.
constexpr std::string_view kTranslucentObjectWords[] = {"glass", "prop", "window"};

// The error_code overload does not throw, so a folder that cannot be queried simply counts as
// absent.
bool folder_exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The folder and its ancestors, nearest first, absolute.
std::vector<fs::path> self_and_ancestors(const fs::path& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    // If the absolute path cannot be formed, the walk goes on with the path as given.
    if (ec) p = dir;
    p = p.lexically_normal();
    // A trailing separator leaves an empty last component: "/a/b/" has the parent "/a/b". Without
    // this step the same folder would be listed twice, and callers that skip entry 0 would still
    // test the aircraft folder itself. A bare root has no relative path and stays as it is.
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    std::vector<fs::path> out;
    for (;;) {
        out.push_back(p);
        fs::path parent = p.parent_path();
        // The parent of a root is the root itself, and a relative path runs out into an empty one;
        // both end the walk.
        if (parent.empty() || parent == p) break;
        p = std::move(parent);
    }
    return out;
}

// The texture files of a model: `find(name)` for each named texture.
template <class Find>
void find_textures(AircraftPartPlan& part, Find&& find) {
    // Without a diffuse texture the part takes the default material whole:
    // no lit or normal file is looked for.
    if (!part.model.texture) return;
    part.diffuse = find(*part.model.texture);
    // A diffuse name whose file is not found has the same effect as no name at all: lit and normal
    // stay unset.
    if (!part.diffuse) return;
    if (part.model.texture_lit) part.lit = find(*part.model.texture_lit);
    if (part.model.texture_normal) part.normal = find(*part.model.texture_normal);
}

Vec3 to_vec3(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

}  // namespace

// ---------------------------------------------------------------------------
// Names and folders
// ---------------------------------------------------------------------------

std::uint8_t cockpit_obj_kind(std::string_view name) {
    // ASCII case is ignored, so "A_Cockpit_INN.OBJ" gives 1. A plain "cockpit.obj" passes
    // is_cockpit_obj but counts as an ordinary part here.
    if (iends_with_ascii(name, kInnerCockpitSuffix)) return kInnerCockpit;
    if (iends_with_ascii(name, kOuterCockpitSuffix)) return kOuterCockpit;
    return kOrdinaryPart;
}

bool is_cockpit_obj(const fs::path& path) {
    const std::string file = path.filename().native();
    // Names that are not valid UTF-8 are left out, so the part names taken from this list are
    // valid text.
    if (file.empty() || !is_valid_utf8(file)) return false;
    // The bare name has to match in full and the longer ones need the underscore: "b1_cockpit.obj"
    // is accepted, "mycockpit.obj" is not.
    return iequals_ascii(file, "cockpit.obj") || iends_with_ascii(file, "_cockpit.obj") ||
           iends_with_ascii(file, kInnerCockpitSuffix) || iends_with_ascii(file, kOuterCockpitSuffix);
}

std::vector<fs::path> filter_cockpit_objects(const fs::path& aircraft_dir) {
    std::vector<fs::path> out;
    for (const DirEntry& e : list_dir_sorted(aircraft_dir))
        if (is_cockpit_obj(e.path)) out.push_back(e.path);
    return out;
}

fs::path aircraft_asset_root(const fs::path& aircraft_dir) {
    const std::vector<fs::path> chain = self_and_ancestors(aircraft_dir);
    // Starts at 1 to pass over the aircraft's own folder. For /sim/Aircraft/Heavy/jet the chain
    // reaches /sim, the nearest ancestor with an "Aircraft" folder inside it, and returns that.
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (folder_exists(chain[i] / "Aircraft")) return chain[i];
    // With no such ancestor the aircraft folder becomes the root, in the form the caller gave it.
    return aircraft_dir;
}

fs::path cockpit_panel_root(const fs::path& aircraft_dir) {
    // Unlike the asset root, the aircraft's own folder is a candidate here, and the nearest match
    // wins.
    for (const fs::path& dir : self_and_ancestors(aircraft_dir))
        if (folder_exists(dir / "Resources" / "bitmaps" / "cockpit")) return dir;
    return aircraft_dir;
}

std::optional<fs::path> livery_folder(const fs::path& aircraft_dir, std::optional<std::string_view> livery,
                                      const fs::path& root) {
    // No livery, an empty name and "default" in any case all mean the aircraft's own textures.
    if (!livery || livery->empty() || iequals_ascii(*livery, "default")) return std::nullopt;
    // The name comes from the caller, so the joined path is confined to the root. An empty result
    // makes plan_aircraft search the aircraft's own folders only.
    return confine_asset_path(root, aircraft_dir / "liveries", fs::path(*livery));
}

// ---------------------------------------------------------------------------
// The plan
// ---------------------------------------------------------------------------

AircraftPlan plan_aircraft(const AcfAircraft& aircraft, const fs::path& aircraft_dir,
                           std::optional<std::string_view> livery) {
    AircraftPlan plan;
    plan.asset_root = aircraft_asset_root(aircraft_dir);
    plan.panel_root = cockpit_panel_root(aircraft_dir);
    const fs::path& root = plan.asset_root;
    const fs::path objects_dir = aircraft_dir / "objects";
    const auto livery_dir = livery_folder(aircraft_dir, livery, root);
    // Every part offset is taken relative to this point: an object at z = 10 with the centre of
    // gravity at z = 8 gets an offset of 2.
    const Vec3 cg = to_vec3(aircraft.cg);

    // Attached objects, in the order of the aircraft file.
    for (const AcfAttachedObject& object : aircraft.attached_objects) {
        const fs::path written[] = {fs::path(object.file)};
        // The objects folder is listed ahead of the aircraft folder.
        const fs::path homes[] = {objects_dir, aircraft_dir};
        auto file = find_file_in_folders(homes, written, root);
        if (!file) continue;
        auto model = load_drawn_obj8(*file);
        if (!model) continue;
        // The word lists are lower case, so the path is lowered before matching. It is the path as
        // written in the aircraft file, so folder names above the aircraft have no influence on
        // it.
        const std::string key = to_lower_ascii(object.file);
        if (contains_any(key, kSkippedObjectWords)) continue;

        AircraftPartPlan part;
        part.name = object.file;
        part.file = std::move(*file);
        part.model = std::move(*model);
        part.offset = to_vec3(object.position) - cg;
        part.cockpit_kind = cockpit_obj_kind(object.file);
        part.translucent = contains_any(key, kTranslucentObjectWords);

        // Folders in order of preference: the livery ahead of the aircraft, so that a repainted
        // texture replaces the stock one, then the object's own folder, then the shared ones.
        std::vector<fs::path> folders;
        if (livery_dir) {
            folders.push_back(*livery_dir / "objects");
            folders.push_back(*livery_dir);
        }
        // part.file is used because the local optional was moved from above.
        const fs::path obj_dir = part.file.parent_path();
        folders.push_back(obj_dir.empty() ? objects_dir : obj_dir);
        folders.push_back(objects_dir);
        folders.push_back(aircraft_dir);
        find_textures(part, [&](const std::string& name) { return find_texture_file(folders, name, root); });
        plan.parts.push_back(std::move(part));
    }

    // Cockpit objects of the aircraft folder: their textures are looked for
    // under the name as written only, beside the aircraft file and in the
    // objects folder (never in a livery).
    const fs::path cockpit_folders[] = {aircraft_dir, objects_dir};
    // The loop variable is a non-const reference so that the path can be moved into the part
    // below.
    for (fs::path& file : filter_cockpit_objects(aircraft_dir)) {
        // What is no regular file, or a link among them that leads out of the
        // root, is passed over with a warning.
        if (!find_asset_file(root, aircraft_dir, file.filename())) continue;
        auto model = load_drawn_obj8(file);
        if (!model) continue;
        AircraftPartPlan part;
        // The name has to be taken before the path is moved away on the next line; the cockpit
        // kind is then read from the name.
        part.name = file.filename().string();
        part.file = std::move(file);
        part.model = std::move(*model);
        // These objects have no position in the aircraft file, so their own origin is taken as the
        // aircraft's origin and only the centre of gravity is subtracted.
        part.offset = Vec3{} - cg;
        part.cockpit_kind = cockpit_obj_kind(part.name);
        find_textures(part, [&](const std::string& name) {
            const fs::path as_written[] = {fs::path(name)};
            return find_file_in_folders(cockpit_folders, as_written, root);
        });
        plan.parts.push_back(std::move(part));
    }
    return plan;
}

std::optional<ObjModel> load_drawn_obj8(const fs::path& file) {
    auto model = load_obj8(file);
    if (model) return std::move(*model);
    // Read errors give an empty result without this warning; any other kind of failure is reported
    // as a parse failure.
    if (model.error().kind != ErrorKind::Io) warn_about_file(fmt::format("Failed to parse OBJ8 {}", file.string()), "zph_render");
    return std::nullopt;
}

std::vector<Vertex> part_vertices(const ObjModel& model, float alpha) {
    std::vector<Vertex> out;
    out.reserve(model.vertices.size());
    for (const ObjVertex& v : model.vertices)
        out.push_back(Vertex{{v.x, v.y, v.z}, {v.nx, v.ny, v.nz}, {v.u, v.v}, {1.0f, 1.0f, 1.0f, alpha}});
    return out;
}

// ---------------------------------------------------------------------------
// Extent
// ---------------------------------------------------------------------------

Aabb aircraft_bounds(const AcfAircraft& aircraft, const AircraftPlan& plan) {
    // The box starts at the pilot's eye, so a plan without vertices still gives a valid box, a
    // single point. An eye that is not finite is replaced by the origin, the centre of gravity.
    const Vec3 eye = to_vec3(aircraft.pilot_eye) - to_vec3(aircraft.cg);
    Aabb box = is_finite(eye) ? Aabb{eye, eye} : Aabb{Vec3{}, Vec3{}};
    for (const AircraftPartPlan& part : plan.parts)
        for (const ObjVertex& v : part.model.vertices)
            if (const Vec3 p = part.offset + Vec3{v.x, v.y, v.z}; is_finite(p)) box = merge_bounds(box, Aabb{p, p});
    return box;
}

float aircraft_extent_m(const AcfAircraft& aircraft, const AircraftPlan& plan) {
    // The result is measured from the centre of gravity, not across the box. For x -3..5, y -1..2
    // and z -4..14 the corner is (5, 2, 14) and the extent 15.
    const Aabb box = aircraft_bounds(aircraft, plan);
    // The farthest corner takes the larger magnitude on each axis.
    const Vec3 corner{std::max(std::abs(box.min.x), std::abs(box.max.x)),
                      std::max(std::abs(box.min.y), std::abs(box.max.y)),
                      std::max(std::abs(box.min.z), std::abs(box.max.z))};
    return length(corner);
}

std::vector<Vec3> engine_nozzles(const AcfAircraft& aircraft, const AircraftPlan& plan) {
    const Vec3 cg = to_vec3(aircraft.cg);
    std::vector<Vec3> nozzles;
    nozzles.reserve(aircraft.engines.size());
    for (const AcfEngine& engine : aircraft.engines) {
        Vec3 nozzle = to_vec3(engine.position) - cg;
        // Such an engine is dropped, so the result can be shorter than the engine list and its
        // indices need not match the engines'.
        if (!is_finite(nozzle)) continue;
        // Sets the radius of a cylinder around the engine's z axis. The propeller radius is used
        // where it is larger than kNozzleReachM.
        const float reach_m = std::max(engine.prop_radius_m, kNozzleReachM);
        for (const AircraftPartPlan& part : plan.parts)
            for (const ObjVertex& v : part.model.vertices) {
                const Vec3 p = part.offset + Vec3{v.x, v.y, v.z};
                const float dx = p.x - nozzle.x, dy = p.y - nozzle.y;
                // Only z moves, and only aft, so the cylinder stays put while the loop runs. An
                // engine at z = 2 with vertices in reach at 1 and 5.5 ends at 5.5; with none in
                // reach it stays at 2.
                if (is_finite(p) && dx * dx + dy * dy <= reach_m * reach_m) nozzle.z = std::max(nozzle.z, p.z);
            }
        nozzles.push_back(nozzle);
    }
    return nozzles;
}

std::optional<Vec3> aircraft_nose(const AircraftPlan& plan) {
    // Runs `take` over the finite vertices of all parts. It is needed twice, because the tip can
    // be collected only once the foremost z is known.
    const auto each_point = [&](auto&& take) {
        for (const AircraftPartPlan& part : plan.parts)
            for (const ObjVertex& v : part.model.vertices)
                if (const Vec3 p = part.offset + Vec3{v.x, v.y, v.z}; is_finite(p)) take(p);
    };
    std::optional<float> front_z;
    each_point([&](const Vec3& p) { front_z = std::min(front_z.value_or(p.z), p.z); });
    if (!front_z) return std::nullopt;
    std::optional<Aabb> tip;
    each_point([&](const Vec3& p) {
        // The foremost point passes this test itself as long as kNoseDepthM is not negative, which
        // is what lets tip be read below without a check.
        if (p.z <= *front_z + kNoseDepthM) tip = tip ? merge_bounds(*tip, Aabb{p, p}) : Aabb{p, p};
    });
    // The middle of the tip's extent, not the mean of its vertices, so dense detail on one side
    // does not pull it over: x from -0.4 to 0.2 gives -0.1.
    return Vec3{0.5f * (tip->min.x + tip->max.x), 0.5f * (tip->min.y + tip->max.y), *front_z};
}

// ---------------------------------------------------------------------------
// Upload
// ---------------------------------------------------------------------------

void Renderer::load_aircraft(const AcfAircraft& aircraft, const fs::path& aircraft_dir,
                             std::optional<std::string_view> livery) {
    AircraftPlan plan = plan_aircraft(aircraft, aircraft_dir, livery);
    invalidate_shadow_cache();
    // Both measurements read the vertices in the plan, which the loop below empties.
    std::vector<Vec3> nozzles = engine_nozzles(aircraft, plan);
    const std::optional<Vec3> nose = corvane::aircraft_nose(plan);  // the free function, not the member

    // Each texture file is read and uploaded once for the whole aircraft,
    // and parts naming the same textures share one material.
    TextureCache textures;
    using MaterialKey = std::tuple<fs::path, std::optional<fs::path>, std::optional<fs::path>, bool>;
    std::map<MaterialKey, MaterialRef> materials;
    std::vector<AircraftPart> parts;
    parts.reserve(plan.parts.size());
    for (AircraftPartPlan& p : plan.parts) {
        MaterialRef material = default_material;
        if (p.diffuse) {
            // The metalness flag is part of the key because it is also an input of build_material:
            // the same files with another flag need another material.
            const MaterialKey key{*p.diffuse, p.lit, p.normal, p.model.normal_metalness};
            if (const auto known = materials.find(key); known != materials.end()) {
                material = known->second;
            } else if (auto built = build_material(device, black_lit_view, flat_normal_view, *p.diffuse, p.lit,
                                                   p.normal, p.model.normal_metalness, textures)) {
                material = std::move(*built);
                // Only a successful build is stored. After a failure the part keeps the default
                // material, and the next part with the same key tries again.
                materials.emplace(key, material);
            }
        }
        const std::vector<Vertex> vertices = part_vertices(p.model, p.translucent ? kTranslucentPartAlpha : 1.0f);
        AircraftPart part;
        // The mesh reads the indices from p.model, so this has to come before the model is moved
        // into the part.
        part.mesh = upload_mesh(vertices, p.model.indices, std::move(material), p.translucent);
        part.name = std::move(p.name);
        part.model = std::move(p.model);
        part.offset = p.offset;
        part.cockpit_kind = p.cockpit_kind;
        parts.push_back(std::move(part));
    }

    // An aircraft without a composed panel is no error: the empty optional is stored and the parts
    // are drawn without one.
    std::optional<CockpitPanel> panel = CockpitPanel::load(device, aircraft, aircraft_dir, plan.panel_root);
    logger_for("zph_render").info("Loaded {} OBJ8 parts for {} (dynamic_panel={})", parts.size(), aircraft.name,
                                  panel.has_value());

    // The old model goes first (its GPU objects with it), then the new one
    // takes its place.
    aircraft_parts.reset();
    cockpit_panel.reset();
    aircraft_parts = std::move(parts);
    cockpit_panel = std::move(panel);
    aircraft_nozzles = std::move(nozzles);
    aircraft_nose = nose;
}

void Renderer::load_aircraft_no_livery(const AcfAircraft& aircraft, const fs::path& aircraft_dir) {
    load_aircraft(aircraft, aircraft_dir, std::nullopt);
}

}  // namespace corvane
