#pragma once
// The scenery around the airport, built on the CPU: the OBJ8 objects and
// facade buildings of the Custom Scenery overlay tiles, draped roads,
// procedural autogen buildings, a forest and a sky of clouds.
// `Renderer::load_scenery` (renderer.hpp) plans it here, then uploads the
// plan; everything in this header is testable without a GPU.
//
// Index
// [SECTION] Local frame and placement helpers
// [SECTION] Objects and facades
// [SECTION] Roads
// [SECTION] Autogen buildings and forest
// [SECTION] Clouds
// [SECTION] The scenery plan
//
// Conventions:
//  - Local metres as the scene world's (x east, y up, −z north); heights
//    come from `SceneWorld::terrain_height`.
//  - Placement is deterministic: fixed seeds and file order, so one airport
//    always shows the same town, forest and clouds.
//  - Every procedural group (facades, roads, each autogen class, forest,
//    clouds) becomes one mesh with one instance at the identity matrix.
//  - Bad input never fails a build: an item that cannot be used is skipped.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/dsf.hpp"
#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

struct SceneWorld;
struct SceneryLibrary;
struct ForestDef;

// ---------------------------------------------------------------------------
// [SECTION] Local frame and placement helpers
// ---------------------------------------------------------------------------

// What every scene set-up passes to `Renderer::load_scenery`.
inline constexpr float kSceneryRadiusM = 6000.0f;
inline constexpr std::uint32_t kSceneryInstanceLimit = 250;

// One overlay tile: the scenery pack folder and its parsed tile, as
// `load_overlay_dsf_tiles` finds them.
using OverlayTile = std::pair<std::filesystem::path, DsfTile>;

// Points in degrees to the local frame of `world` (geo_to_local_at of its
// origin), y = `SceneWorld::terrain_height` at (x, z); same order and length.
std::vector<Vec3> geo_to_local(const SceneWorld& world, std::span<const DsfPoint> points);

// True when (x, z) lies at least `clearance_m` from every runway of `world`,
// measured horizontally to the segment between its two ends (so beyond an
// end, to that end). True without runways.
bool clears_runways(const SceneWorld& world, float x, float z, float clearance_m);


// ---------------------------------------------------------------------------
// [SECTION] Objects and facades
// ---------------------------------------------------------------------------

// Textures of the facade buildings and of two autogen classes, relative to
// the installation root.
inline constexpr std::string_view kFacadeAlbedo =
    "Resources/default scenery/1000 autogen/US/urban_high/textures/LES_res_ALB.dds";
inline constexpr std::string_view kFacadeLit =
    "Resources/default scenery/1000 autogen/US/urban_high/textures/LES_res_LIT.dds";

// The model matrix of an object at local `position` turned to `heading_deg`
// (clockwise from north): a turn about +y by −heading, so the object's −z
// axis points along the heading, then the translation.
Mat4 scenery_object_model(const Vec3& position, float heading_deg);


// ---------------------------------------------------------------------------
// [SECTION] Roads
// ---------------------------------------------------------------------------

inline constexpr Rgba kDrapedRoadColor{0.28f, 0.29f, 0.31f, 1.0f};
inline constexpr Rgba kBuiltinRoadColor{0.24f, 0.25f, 0.27f, 1.0f};
// At most this many draped DSF road quads per scene.
inline constexpr std::uint32_t kMaxDrapedRoadQuads = 4500;
inline constexpr std::string_view kRoadTexture = "Resources/bitmaps/runways/asphalt/rway_pave.dds";

// Half-width of a DSF road chain: 8.5 m below subtype 20, else 5.5 m.
float road_half_width_m(std::uint8_t subtype);

// The quads of one DSF road chain, draped on the terrain 0.14 m up: points
// beyond 6500 m are dropped and break the chain; a step is drawn when its
// horizontal length lies strictly between 2 and 600 m and `count` is below
// kMaxDrapedRoadQuads. `count` grows by the quads appended.
void push_draped_polyline(const SceneWorld& world, std::uint32_t& count, MeshBuilder& builder,
                          std::span<const DsfPoint> points, float half_width_m);

// The built-in roads: 24 steps per row, a step skipped where the terrain
// elevation at its middle is at most 4 m, and where its quad (the road's
// width) meets a runway's surface or a pavement's outline of `world` (the
// network is laid out for the demo field, so elsewhere it would cross the
// airport); each step drawn is one quad 0.22 m above the terrain and one
// segment appended to `segments`. Returns the steps drawn.
std::uint32_t push_builtin_roads(const SceneWorld& world, MeshBuilder& builder, std::vector<RoadSegment>& segments);

// ---------------------------------------------------------------------------
// [SECTION] Autogen buildings and forest
// ---------------------------------------------------------------------------

// A class of autogen building: textures (relative to the root), height and
// footprint side ranges (m).
struct AutogenClass {
    std::string_view albedo;
    std::string_view lit;
    float min_height_m, max_height_m;
    float min_side_m, max_side_m;
};

inline constexpr std::array<AutogenClass, 3> kAutogenClasses{{
    {"Resources/default scenery/1000 autogen/US/urban_high/textures/HighRise1_ALB.dds",
     "Resources/default scenery/1000 autogen/US/urban_high/textures/HighRise1_LIT.dds", 22, 82, 16, 28},
    {kFacadeAlbedo, kFacadeLit, 12, 38, 14, 24},
    {"Resources/default scenery/1000 autogen/US/suburban/textures/sub_res_SW_ALB.png",
     "Resources/default scenery/1000 autogen/US/suburban/textures/sub_res_SW_LIT.dds", 6, 13, 10, 18},
}};


// The buildings of every zone, one builder per class (class order), and the
// number placed.
struct AutogenBuild {
    std::array<MeshBuilder, kAutogenClasses.size()> classes;
    std::uint32_t count = 0;
};
AutogenBuild build_autogen(const SceneWorld& world);

inline constexpr std::string_view kForestFile = "Resources/default scenery/1000 forests/broad_cld_wet.for";
inline constexpr std::uint32_t kMaxTrees = 4500;
inline constexpr std::uint32_t kMaxTreeCandidates = 8500;
inline constexpr Rgba kTreeColor{0.85f, 0.90f, 0.82f, 1.0f};

// The forest of `forest`'s variants around the origin: two crossed quads per
// tree, at most kMaxTrees from at most kMaxTreeCandidates candidates. No
// variants: no trees. The count is the builder's vertices / 8.
MeshBuilder build_forest(const SceneWorld& world, const ForestDef& forest);

// ---------------------------------------------------------------------------
// [SECTION] Clouds
// ---------------------------------------------------------------------------

inline constexpr std::string_view kCloudAtlas = "Resources/bitmaps/world/clouds/cloud_puff0.png";
inline constexpr float kSceneryCloudCoverage = 0.55f;
inline constexpr float kSceneryCloudBaseM = 1150.0f;

// The puffs of floor(min(coverage, 1) × 68) clouds (none at coverage 0.02
// or less), `base_m` the low clouds' floor above the field; two crossed
// quads per puff, each textured with one cell of the 4 × 4 puff atlas.
MeshBuilder build_clouds(float coverage, float base_m);

// ---------------------------------------------------------------------------
// [SECTION] The scenery plan
// ---------------------------------------------------------------------------

// A distinct object mesh: the file it came from, its vertices (colour
// white) and all of its triangles, and the texture files found for it.
struct SceneryObjectMesh {
    std::filesystem::path file;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::optional<std::filesystem::path> diffuse;
    std::optional<std::filesystem::path> lit;
};

// One procedural mesh and its material's textures: with `fallback`, a
// texture that cannot be read gives the default material; without, the
// mesh is left out.
struct SceneryProceduralMesh {
    MeshBuilder mesh;
    std::filesystem::path diffuse;
    std::optional<std::filesystem::path> lit;
    bool fallback = true;
    bool alpha_blend = false;
};

// What one scenery load draws besides the clouds, in the order the meshes
// are registered: the object meshes, then the facades, roads, autogen
// classes and forest (those with vertices only).
struct SceneryPlan {
    std::vector<SceneryObjectMesh> object_meshes;
    std::vector<MeshInstance> object_instances;  // mesh_index into object_meshes
    std::vector<SceneryProceduralMesh> procedural;
    std::vector<RoadSegment> road_segments;
    std::uint32_t facade_count = 0;
    std::uint32_t autogen_count = 0;
    std::uint32_t road_segment_count = 0;
    std::uint32_t tree_count = 0;
    // Index into `procedural` of the forest, when present (its texture
    // decides whether it is drawn at all).
    std::optional<std::size_t> forest_mesh;
};

// Plans the scenery of `world` from `overlays` (pack folder and tile, in
// pack order): objects up to `limit` instances within `radius_m`, facades,
// roads (the world's terrain tiles, then the overlays, then the built-in
// roads), autogen and forest. Asset names are resolved in the pack
// folder, then `library`; a name or a library file that leads outside
// `root` is skipped. An object file or the forest's texture that is
// refused there (no regular file, or a link out of `root`) is named once in
// the log (find_asset_file). Reads files, never fails.
SceneryPlan plan_scenery(const SceneWorld& world, const std::filesystem::path& root, const SceneryLibrary& library,
                         std::span<const OverlayTile> overlays, float radius_m, std::uint32_t limit);

}  // namespace corvane
