// Every aircraft of the demo tree's aircraft list has a model to draw: the
// aircraft model's plan (every file work of Renderer::load_aircraft, on the
// CPU) of each listed aircraft holds parts, and the parts drawn from
// outside (all but the inner cockpit) make an airframe the chase view
// shows, not an empty runway. The table is the list itself, so an aircraft
// added to the tree is covered without a line here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/render/aircraft_model.hpp"

namespace corvane {

// A failing row names its aircraft by its label.
static void PrintTo(const AircraftEntry& e, std::ostream* os) { *os << e.label; }

namespace {

// The drawn airframe's longest side at least this (m): a hull, a wing or a
// rotor, not a speck.
constexpr float kAirframeAtLeastM = 2.0f;

std::vector<AircraftEntry> demo_list() { return list_aircraft(CORVANE_DEMO_DIR); }

std::string entry_test_name(const AircraftEntry& e) {
    std::string name = e.path.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class EveryAircraftDrawn : public ::testing::TestWithParam<AircraftEntry> {};

TEST_P(EveryAircraftDrawn, FromOutside) {
    const AircraftEntry& entry = GetParam();
    const auto acf = load_acf(entry.path);
    ASSERT_TRUE(acf) << acf.error().message();
    const AircraftPlan plan = plan_aircraft(*acf, entry.path.parent_path(), std::nullopt);
    EXPECT_FALSE(plan.parts.empty()) << "Loaded 0 OBJ8 parts for " << acf->name;

    std::size_t triangles = 0;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const AircraftPartPlan& part : plan.parts) {
        if (part.cockpit_kind == 1) continue;  // the inner cockpit shows only from the seat
        triangles += part.model.indices.size() / 3;
        for (const ObjVertex& v : part.model.vertices) {
            const Vec3 p{v.x + part.offset.x, v.y + part.offset.y, v.z + part.offset.z};
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    EXPECT_GT(triangles, 0u);
    EXPECT_GE(std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}), kAirframeAtLeastM);
}

INSTANTIATE_TEST_SUITE_P(DemoTree, EveryAircraftDrawn, ::testing::ValuesIn(demo_list()),
                         [](const ::testing::TestParamInfo<AircraftEntry>& p) { return entry_test_name(p.param); });

}  // namespace
}  // namespace corvane
