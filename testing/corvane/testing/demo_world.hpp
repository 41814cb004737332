#pragma once
// The demo KSEA airport world for tests and benchmarks, as the application
// builds it: the airport from the demo apt.dat with its terrain tile.
#include <filesystem>
#include <optional>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/dsf_search.hpp"

namespace corvane::test {

inline std::filesystem::path demo_root() { return CORVANE_DEMO_DIR; }

// None when the demo airport or its tile cannot be read.
inline std::optional<SceneWorld> load_demo_ksea_world() {
    const std::filesystem::path root = demo_root();
    auto ap = load_apt_dat(root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", "KSEA");
    if (!ap || ap->runways.empty()) return std::nullopt;
    auto tile = load_dsf_tile(root, ap->runways[0].lat_1, ap->runways[0].lon_1);
    if (!tile) return std::nullopt;
    return SceneWorld::build(*ap, std::move(tile->second));
}

}  // namespace corvane::test
