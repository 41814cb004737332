#pragma once
// The airport's static world geometry, built from the world model's airport
// scene: the ground, pavements, runway surfaces with their paint and
// designators, taxiway lines, windsock poles, sign boards, beacon towers,
// stand blocks and the fixed set pieces (carrier, oil rig, frigate).
//
// Two halves:
//  - build_airport_meshes (pure, no GPU): the CPU meshes in world-mesh
//    order, the windsock pole feet and the beacon lamp positions;
//  - Renderer::build_airport_world (renderer.hpp): picks the ground and
//    runway materials under the installation root, uploads the meshes into
//    `world_meshes` (mesh 0, the ground, with the terrain flag), stores the
//    positions and builds the windsocks for a wind from 210° at 5 m/s.
//
// World meshes, in this order (the ground always, the set pieces always,
// the others only when they hold a vertex):
//   ground       ground grid (with terrain tiles) or flat checkerboard; ground material
//   pavements    runway material
//   runways      runway surfaces; runway material
//   markings     runway paint and designators, taxiway lines, windsock poles,
//                sign boards, beacon towers; default material
//   stands       a block ahead of each of the first 48 start locations; default material
//   set pieces   carrier, oil rig and frigate, each floating or standing on the
//                sea (scene's sea level, −field elevation); default material
//
// Heights: flat features lie a little above their source points (runway
// surfaces 0.02 m, tyre bands 0.032 m, taxiway lines 0.035 m, runway paint
// 0.04 m, designator glyphs 0.046 m); pavements at fixed heights 0.004 to
// 0.015 m; poles, boards and towers stand on the terrain height. Colours are
// vertex colours: every mesh but the ground and the runway surfaces uses
// the white default material.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/ground_cover.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

struct SceneWorld;  // corvane/fdm/scene_world.hpp

// Texture files of the airport world, relative to the installation root.
// The ground takes the first candidate that exists as a regular file.
inline constexpr std::string_view kGroundTextureCandidates[] = {
    "Resources/bitmaps/terrain/forest/Conifer0_000.dds",
    "Resources/bitmaps/terrain/forest/Mixed0_000.dds",
    "Resources/default scenery/1000 world terrain/textures10/apt/apt_tmp_wet.dds",
};
inline constexpr std::string_view kRunwayTexture = "Resources/bitmaps/runways/asphalt/rway_pave.dds";

// The frigate's flight deck, where its helicopter pad's H is painted: the
// pad's top above the sea (m) and its centre on the local frame.
inline constexpr float kFrigatePadTopM = 7.2f;
inline constexpr float kFrigatePadX = -4320.0f;
inline constexpr float kFrigatePadZ = -914.0f;

// Which mesh of the airport world a builder holds (and so which material it
// is uploaded with).
enum class AirportMeshKind : std::uint8_t { Ground, Pavements, Runways, Markings, Stands, SetPieces };

struct AirportMesh {
    AirportMeshKind kind = AirportMeshKind::Ground;
    MeshBuilder mesh;
};

struct AirportMeshes {
    std::vector<AirportMesh> meshes;         // world-mesh order; [0] is the ground
    std::vector<Vec3> windsock_positions;    // pole feet (x, terrain height, z), windsock order
    std::vector<Vec3> beacon_glows;          // lamps 14.8 m above the terrain, beacon order
};

// Colours of the airport world (linear RGBA).
inline constexpr Rgba kCheckerEvenColor{0.24f, 0.42f, 0.21f, 1.0f};
inline constexpr Rgba kCheckerOddColor{0.21f, 0.38f, 0.19f, 1.0f};
inline constexpr Rgba kConcreteColor{0.88f, 0.89f, 0.90f, 1.0f};
inline constexpr Rgba kPavementColor{0.72f, 0.74f, 0.76f, 1.0f};
inline constexpr Rgba kRunwayTexturedColor{0.82f, 0.83f, 0.85f, 1.0f};
inline constexpr Rgba kRunwayPlainColor{0.16f, 0.17f, 0.19f, 1.0f};
inline constexpr Rgba kCentrelineColor{0.92f, 0.92f, 0.90f, 1.0f};
inline constexpr Rgba kRunwayPaintColor{0.94f, 0.94f, 0.92f, 1.0f};  // edges, thresholds, touchdown zone
inline constexpr Rgba kTyreOuterColor{0.07f, 0.07f, 0.08f, 0.86f};
inline constexpr Rgba kTyreInnerColor{0.11f, 0.11f, 0.12f, 0.62f};
inline constexpr Rgba kDesignatorColor{0.95f, 0.95f, 0.93f, 1.0f};
inline constexpr Rgba kWhiteLineColor{0.92f, 0.92f, 0.90f, 1.0f};   // line types 20 to 29
inline constexpr Rgba kYellowLineColor{0.95f, 0.78f, 0.14f, 1.0f};  // every other line type
inline constexpr Rgba kPoleColor{0.85f, 0.86f, 0.88f, 1.0f};
inline constexpr Rgba kRedSignColor{0.85f, 0.14f, 0.12f, 1.0f};     // text holds "{@R}"
inline constexpr Rgba kYellowSignColor{0.95f, 0.78f, 0.12f, 1.0f};
inline constexpr Rgba kBeaconTowerColor{0.68f, 0.72f, 0.76f, 1.0f};
inline constexpr Rgba kStandColor{0.56f, 0.60f, 0.65f, 1.0f};

// Feature limits.
inline constexpr std::size_t kMaxPavementPoints = 200;  // longer outlines are skipped
inline constexpr std::size_t kMaxSigns = 120;           // later signs get no board
inline constexpr std::size_t kMaxStands = 48;           // later start locations get no block
inline constexpr float kBeaconLampHeightM = 14.8f;      // glow above the terrain
inline constexpr float kAirportWindFromDeg = 210.0f;    // the windsocks of a new airport world
inline constexpr float kAirportWindSpeedMps = 5.0f;

// Glyph sizes of a runway designator of `char_count` characters on a runway
// `runway_width_m` wide: glyph width gw = clamp(0.14 w, 4, 7.5), height
// gh = clamp(2.1 gw, 9, 16), gap 0.35 gw; the first glyph's left edge lies
// `first_offset_m` = −(n gw + (n − 1) gap) / 2 across the centreline.
struct DesignatorLayout {
    float glyph_width_m = 0.0f;
    float glyph_height_m = 0.0f;
    float gap_m = 0.0f;
    float first_offset_m = 0.0f;
};
DesignatorLayout designator_layout(float runway_width_m, std::size_t char_count);

// The characters a designator text is painted with: trimmed of white space,
// ASCII letters upper-cased, one entry per character (invalid UTF-8 counts
// as U+FFFD). Characters without a glyph keep their slot.
std::u32string designator_characters(std::string_view text);

// The airport world's meshes for `world`: `ground_textured` picks the ground
// grid's textured palette, `runway_textured` the light runway surface
// colour (both: the material has a texture of its own). Pure and
// deterministic: two calls give identical vertex and index data.
AirportMeshes build_airport_meshes(const SceneWorld& world, bool ground_textured, bool runway_textured);

// The runway surfaces of `world` as covers of the ground (ground_cover.hpp):
// each runway's quad as build_airport_meshes draws it, runway order.
std::vector<GroundCover> runway_covers(const SceneWorld& world);

}  // namespace corvane
