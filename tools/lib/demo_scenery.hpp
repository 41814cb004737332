#pragma once
// The demo tree's scenery around the demo airport KSEA: an invented
// business park north-east of the field in a Custom Scenery pack, and the
// default-scenery textures the procedural scenery reads (the road asphalt
// is the airport's, made by make_demo_airport_textures).
//
//   Custom Scenery/Corvane Seattle Park/
//     library.txt                              exports the hangar and the facades
//     Earth nav data/+40-130/+47-123.dsf       the overlay tile
//     objects/hangar.obj, tank.obj, shed.obj   small OBJ8 objects
//     objects/park_objects.png                 their texture atlas
//     facades/office.fac, chainlink_fence.fac  facade definitions
//   Resources/default scenery/1000 autogen/US/...  autogen albedo and lit textures
//   Resources/bitmaps/world/clouds/cloud_puff0.png  4 × 4 cloud puffs
//
// The park: 300 object placements in rows (hangars, fuel tanks, sheds),
// office facades, a chain-link fence and a hedge (facades that are not
// drawn), and road chains of subtypes 19 and 20, all within 2 km of the
// field's reference point.
#include <filesystem>
#include <string>
#include <vector>

#include "dsf_writer.hpp"

namespace corvane::tools {

// The local origin of the demo world: the first threshold of KSEA's first
// runway (16L).
inline constexpr double kDemoOriginLat = 47.46166210;
inline constexpr double kDemoOriginLon = -122.31581502;

// Centre of the park, metres east and north of the origin.
inline constexpr double kDemoParkEastM = 1300.0;
inline constexpr double kDemoParkNorthM = 1550.0;
inline constexpr std::size_t kDemoParkPlacements = 300;

inline constexpr const char* kDemoParkPack = "Custom Scenery/Corvane Seattle Park";

// One file of the demo scenery: path below the demo root and its bytes.
struct DemoFile {
    std::filesystem::path path;
    Bytes bytes;
};

// Every file listed above, made afresh (the same bytes on every run).
std::vector<DemoFile> demo_scenery_files();

// The overlay tile alone.
Bytes demo_park_tile();

}  // namespace corvane::tools
