#pragma once
// Set-up shared by the launcher's tests: the demo App as the program makes
// it (launcher open), and small scratch trees of aircraft, airports and
// packs for the cases the demo does not show.
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "corvane/app/app.hpp"
#include "corvane/config/user_profile.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "ui_test_app.hpp"

namespace corvane::test {

// The App over the installation `root` as the program makes it, launcher
// open.
inline App launcher_app(const std::filesystem::path& root) { return created_ui_test_app(root, true); }

// The headless App of the UI tests with the launcher open over the
// installation `root` (its profile path under it), nothing loaded.
inline App launcher_test_app(const std::filesystem::path& root) {
    App app;
    app.ui_ctx = create_ui_context();
    app.sim_root = root;
    app.profile_path = profile_path(root);
    app.scene.icao = "KSEA";
    app.scene.name = "Test Field";
    app.aircraft.name = "Corvane Trainer";
    app.liveries = {"Default"};
    return app;
}

// A runway of `length_m` from `end_1` on `heading_rad` (0 north, clockwise;
// local x east, z south).
inline SceneRunway test_runway(Vec3 end_1, float heading_rad, float length_m = 3000.0f) {
    SceneRunway r;
    r.ident_1 = "16L";
    r.ident_2 = "34R";
    r.end_1 = end_1;
    r.end_2 = Vec3{end_1.x + length_m * std::sin(heading_rad), end_1.y, end_1.z - length_m * std::cos(heading_rad)};
    r.center = Vec3{0.5f * (r.end_1.x + r.end_2.x), end_1.y, 0.5f * (r.end_1.z + r.end_2.z)};
    r.length_m = length_m;
    r.heading_rad = heading_rad;
    return r;
}

// `count` gates "Gate 01", "Gate 02"... 50 m apart along x, heading 1 rad.
inline std::vector<SceneStartLocation> test_gates(int count) {
    std::vector<SceneStartLocation> gates;
    for (int i = 1; i <= count; ++i)
        gates.push_back({fmt::format("Gate {:02}", i), Vec3{50.0f * static_cast<float>(i), 0.0f, -60.0f}, 1.0f});
    return gates;
}

// A copy of demo/ under `dir` ("demo"), for tests that write into it.
inline std::filesystem::path copy_demo_tree(const ScratchDir& dir) {
    const std::filesystem::path root = dir / "demo";
    std::filesystem::copy(CORVANE_DEMO_DIR, root, std::filesystem::copy_options::recursive);
    return root;
}

}  // namespace corvane::test
