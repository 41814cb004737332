#pragma once
// The user aircraft's 3D model as `Renderer::load_aircraft` builds it: every
// OBJ8 object the aircraft file attaches, then every cockpit OBJ8 file in
// the aircraft's folder, each with its material and its offset from the
// centre of gravity.
//
// The load is split in two: `plan_aircraft` does all file work on the CPU
// (which files, names, offsets, kinds, translucency, which texture files)
// and is testable without a GPU; the renderer then uploads each planned
// part and creates the cockpit panel. The upload reads each texture file
// once (TextureCache): parts naming one file share its GPU copy, and parts
// naming the same textures share one material.
//
// Folders of a load (aircraft folder = the folder of the .acf file):
//   objects folder   aircraft folder / "objects"
//   livery folder    aircraft folder / "liveries" / <livery>; none for an
//                    absent or empty livery or "default" (any case)
//   asset root       the nearest ancestor of the aircraft folder holding an
//                    "Aircraft" folder, else the aircraft folder; no object,
//                    texture or livery name read from a file may lead out of
//                    it (confine_asset_path)
//   panel root       the first of the aircraft folder and its ancestors
//                    holding "Resources/bitmaps/cockpit", else the aircraft
//                    folder
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

struct AcfAircraft;

// Vertex colour alpha of a translucent attached object (drawn in the alpha pass).
inline constexpr float kTranslucentPartAlpha = 0.72f;

// -- Cockpit object names ------------------------------------------------------

// 1 for a name ending in "_cockpit_inn.obj", 2 for "_cockpit_out.obj" (ASCII
// case ignored), else 0.
std::uint8_t cockpit_obj_kind(std::string_view name);
// The file name (ASCII case ignored) is "cockpit.obj" or ends in
// "_cockpit.obj", "_cockpit_inn.obj" or "_cockpit_out.obj". False for a path
// without a file name or one that is not valid UTF-8.
bool is_cockpit_obj(const std::filesystem::path& path);
// The entries of the aircraft folder (not recursive) that pass
// is_cockpit_obj, in byte order of their names; empty when the folder
// cannot be listed.
std::vector<std::filesystem::path> filter_cockpit_objects(const std::filesystem::path& aircraft_dir);

// -- Folders -------------------------------------------------------------------

std::filesystem::path aircraft_asset_root(const std::filesystem::path& aircraft_dir);
std::filesystem::path cockpit_panel_root(const std::filesystem::path& aircraft_dir);
// None when the livery names no folder (see above) or leads out of `root`.
std::optional<std::filesystem::path> livery_folder(const std::filesystem::path& aircraft_dir,
                                                   std::optional<std::string_view> livery,
                                                   const std::filesystem::path& root);

// -- The plan ------------------------------------------------------------------

// One part as it will be uploaded.
struct AircraftPartPlan {
    std::string name;               // the attached path as written, or the cockpit file's name
    std::filesystem::path file;     // the OBJ8 file read
    ObjModel model;
    Vec3 offset;                    // from the centre of gravity, aircraft frame, m
    std::uint8_t cockpit_kind = 0;  // cockpit_obj_kind(name)
    bool translucent = false;       // vertex alpha kTranslucentPartAlpha and the alpha pass
    // Texture files found for the model's TEXTURE, TEXTURE_LIT and
    // TEXTURE_NORMAL; no diffuse file means the default material.
    std::optional<std::filesystem::path> diffuse;
    std::optional<std::filesystem::path> lit;
    std::optional<std::filesystem::path> normal;
};

struct AircraftPlan {
    std::vector<AircraftPartPlan> parts;  // attached objects in file order, then cockpit objects
    std::filesystem::path asset_root;
    std::filesystem::path panel_root;
};

// Reads and parses every part of the model and finds its textures. Missing
// objects are skipped silently; a part file that is refused, or that does
// not parse, is skipped with one warning (load_drawn_obj8). Never fails.
AircraftPlan plan_aircraft(const AcfAircraft& aircraft, const std::filesystem::path& aircraft_dir,
                           std::optional<std::string_view> livery);

// An OBJ8 file read to be drawn (an aircraft part or a scenery object), or
// none. A file that does not parse is named with the warning "Failed to
// parse OBJ8 {path}" (target "zph_render", once per run); one the Files
// rule refuses (a pipe, a folder, too large) has been named by that rule.
std::optional<ObjModel> load_drawn_obj8(const std::filesystem::path& file);

// The vertices of a part's mesh: position, normal and uv of each OBJ8
// vertex unchanged, colour (1, 1, 1, alpha).
std::vector<Vertex> part_vertices(const ObjModel& model, float alpha);

// -- Extent ----------------------------------------------------------------------

// The box, aircraft axes from the centre of gravity (m), that holds the
// pilot's eye and every finite vertex of the planned parts at its offset:
// the aircraft as it is drawn. Vertices that are not finite are left out.
Aabb aircraft_bounds(const AcfAircraft& aircraft, const AircraftPlan& plan);
// The distance from the centre of gravity to the farthest corner of
// aircraft_bounds (m): a sphere of this radius round the centre of gravity
// holds the whole drawn aircraft, whatever its attitude.
float aircraft_extent_m(const AcfAircraft& aircraft, const AircraftPlan& plan);

// The engine nozzles of the aircraft as it is drawn, aircraft axes from the
// centre of gravity (m; x right, y up, z aft), one per engine of the
// aircraft file in its order. Across, each stands at its engine's place;
// along, at the aft end of the planned parts near the engine's line (the
// finite vertices within the engine's radius of it, at least
// kNozzleReachM): the tail of its nacelle or fuselage. The engine's own
// place counts when it lies farther aft, and alone when no part comes near.
// An engine whose place is not finite has none.
inline constexpr float kNozzleReachM = 1.0f;
std::vector<Vec3> engine_nozzles(const AcfAircraft& aircraft, const AircraftPlan& plan);

// The nose of the aircraft as it is drawn, aircraft axes from the centre of
// gravity (m; nose towards −z): z of the forward-most finite vertex of the
// planned parts, x and y the middle of the box of the vertices up to
// kNoseDepthM behind it, so a blunt or rounded nose gives the centre of its
// tip rather than one point of its rim. None when no part has a finite
// vertex.
inline constexpr float kNoseDepthM = 0.05f;
std::optional<Vec3> aircraft_nose(const AircraftPlan& plan);

}  // namespace corvane
