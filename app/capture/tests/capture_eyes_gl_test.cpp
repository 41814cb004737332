// Where every capture mode puts its cameras and its scenes on the demo
// terrain, read from the harness's records of a run that renders nothing:
// no eye below the ground, and every scene set on the sea over water the
// ground draws as water.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "recorded_capture.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/capture/showcase_v58.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/render/world/airport_world.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

// The ground mesh joins terrain samples 200 m apart with flat triangles, so
// it may stand a little above the terrain query between them.
constexpr float kEyeClearanceM = 0.5f;
// Sea level, as the ground under a scene set on the sea must be.
constexpr float kSeaLevelToleranceM = 1.0f;

// The water the sound must hold: a point (x, z) on the local frame, and
// what stands or floats there.
struct SeaPoint {
    float x, z;
    std::string_view what;
};

// The outputs whose aircraft is over the sound in every frame: set on the
// water, on the ships, or flying low over the water; each by its mode.
struct OverWater {
    int version;
    std::string_view file;
};
constexpr OverWater kOverWater[] = {
    {52, "cl415_puget_sound_spray.gif"},
    {60, "oil_rig_puget_sound_dusk.png"},
    {60, "bell206_oil_rig_landing.gif"},
    {54, "carrier_iflols_night_deck.png"},
    {54, "carrier_catapult_steam_launch.gif"},
    {58, "puget_sound_balloons_and_ferry.png"},
    {64, "harrier_frigate_vtol_landing.gif"},
    {kScreenshotSet, "carrier_deck_ops.png"},
    {66, "gfx_puget_sound_water_terrain_flyby.gif"},
    {68, "gfx_v68_pnw_ocean_conifer_flyby.gif"},
    {78, "gfx_v78_bell206_jetranger_puget_sound.png"},
    {82, "gfx_v82_stinson_l5_puget_bush.png"},
};

// Fixed scenes on the sea that no record holds: the airport world's ships
// and platforms (its hull's corners for the carrier) and the ferry.
std::vector<SeaPoint> fixed_sea_points(float field_elevation_m) {
    std::vector<SeaPoint> points{
        {-4400.0f, 200.0f, "carrier"},           {-4426.0f, 48.0f, "carrier hull, north-west"},
        {-4374.0f, 48.0f, "carrier hull, north-east"}, {-4426.0f, 352.0f, "carrier hull, south-west"},
        {-4374.0f, 352.0f, "carrier hull, south-east"}, {-4650.0f, -450.0f, "oil rig"},
        {-4320.0f, -950.0f, "frigate"},             {-4320.0f, -1022.0f, "frigate bow"},
        {-4320.0f, -890.0f, "frigate stern"},
    };
    const PropPlacement ferry = balloons_ferry_still(field_elevation_m).props.back();
    points.push_back({ferry.position.x, ferry.position.z, "ferry"});
    return points;
}

::testing::AssertionResult on_the_sea(const SceneWorld& world, float x, float z) {
    const float elevation = world.terrain_elevation(x, z);
    if (std::abs(elevation) <= kSeaLevelToleranceM && is_water_elevation(elevation))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("the ground at ({:.1f}, {:.1f}) lies {:.2f} m above sea level",
                                                        x, z, elevation);
}

// The set pieces the airport world builds on the sea, as runs of boxes of
// 24 vertices in its set-piece mesh, in their order.
struct SetPiece {
    std::string_view what;
    std::size_t first_box, boxes;
};
constexpr SetPiece kSetPieces[] = {{"carrier", 0, 11}, {"oil rig", 11, 12}, {"frigate", 23, 11}};

// The outputs whose aircraft stands on the carrier's deck, in frames
// first … last: the catapult run until it leaves the deck at F 0.68, and the
// Harrier at rest. Their eyes stay outside the carrier's boxes.
struct OnDeck {
    int version;
    std::string_view file;
    std::size_t first, last;
};
constexpr OnDeck kOnDeck[] = {
    {54, "carrier_catapult_steam_launch.gif", 0, 15},
    {kScreenshotSet, "carrier_deck_ops.png", 0, 0},
};
// An aircraft on the deck stands on its gear: its reference point lies
// above the deck by no more than a tall undercarriage.
constexpr float kMaxGearHeightM = 4.0f;

// The carrier's hull, flight deck, island and mast as the airport world
// builds them: its first four boxes of 24 vertices in the set-piece mesh.
struct Box {
    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    bool holds(const Vec3& p) const {
        return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z && p.z < high.z;
    }
};
std::vector<Box> carrier_boxes(const SceneWorld& world) {
    const AirportMeshes meshes = build_airport_meshes(world, false, false);
    const MeshBuilder& set = meshes.meshes.back().mesh;
    std::vector<Box> boxes(4);
    for (std::size_t v = 0; v < 4 * 24; ++v) {
        const auto& p = set.vertices.at(v).position;
        Box& b = boxes[v / 24];
        b.low = {std::min(b.low.x, p[0]), std::min(b.low.y, p[1]), std::min(b.low.z, p[2])};
        b.high = {std::max(b.high.x, p[0]), std::max(b.high.y, p[1]), std::max(b.high.z, p[2])};
    }
    return boxes;
}

bool listed_over_water(int version, std::string_view file) {
    for (const OverWater& w : kOverWater)
        if (w.version == version && w.file == file) return true;
    return false;
}

class CaptureEyes : public test::RecordedCapture {};

TEST_P(CaptureEyes, NoEyeUnderTheGroundAndEverySeaSceneOnWater) {
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    ASSERT_FALSE(run->records.empty());

    const SceneWorld& world = run->app.scene;
    for (const CaptureRecord& record : run->records) {
        for (std::size_t i = 0; i < record.frames.size(); ++i) {
            const FrameRecord& frame = record.frames[i];
            SCOPED_TRACE(fmt::format("{} frame {}", record.file, i));
            const Vec3& eye = frame.eye;
            EXPECT_GT(eye.y, world.terrain_height(eye.x, eye.z) + kEyeClearanceM) << "eye " << test::text(eye);
            if (listed_over_water(row->version, record.file)) {
                EXPECT_TRUE(on_the_sea(world, frame.aircraft_position.x, frame.aircraft_position.z));
            }
        }
    }
    // A listed output the mode did not write would drop out of the check.
    for (const OverWater& w : kOverWater)
        if (w.version == row->version) (void)test::record_of(*run, w.file);  // fails the test when missing
    if (row->version == 58 || row->version == 54)
        for (const SeaPoint& p : fixed_sea_points(world.field_elevation_m)) {
            SCOPED_TRACE(p.what);
            EXPECT_TRUE(on_the_sea(world, p.x, p.z));
        }
}

// Every set piece on the water stands on it: its lowest point within 1 m
// of the sea level, the ground under it water.
TEST_P(CaptureEyes, SetPiecesStandOnTheSea) {
    if (row->version != 54) GTEST_SKIP() << "the airport world is the same for every mode";
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    const SceneWorld& world = run->app.scene;
    const AirportMeshes meshes = build_airport_meshes(world, false, false);
    const MeshBuilder& set = meshes.meshes.back().mesh;
    const float sea_m = -world.field_elevation_m;
    ASSERT_EQ(set.vertices.size(), 24u * (kSetPieces[2].first_box + kSetPieces[2].boxes));
    for (const SetPiece& piece : kSetPieces) {
        SCOPED_TRACE(piece.what);
        float lowest = 1e9f;
        for (std::size_t v = 24 * piece.first_box; v < 24 * (piece.first_box + piece.boxes); ++v) {
            const auto& p = set.vertices[v].position;
            lowest = std::min(lowest, p[1]);
            EXPECT_TRUE(on_the_sea(world, p[0], p[2]));
        }
        EXPECT_NEAR(lowest, sea_m, kSeaLevelToleranceM);
    }
}

// The Harrier of v64 comes down onto the frigate's pad: its last frame
// stands on the pad on its gear.
TEST_P(CaptureEyes, TheHarrierLandsOnTheFrigatesPad) {
    if (row->version != 64) GTEST_SKIP() << "v64 lands on the frigate";
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    const SceneWorld& world = run->app.scene;
    const float pad_m = kFrigatePadTopM - world.field_elevation_m;
    const CaptureRecord& landing = test::record_of(*run, "harrier_frigate_vtol_landing.gif");
    const Vec3& a = landing.frames.back().aircraft_position;
    EXPECT_NEAR(a.x, kFrigatePadX, 0.01f);
    EXPECT_NEAR(a.z, kFrigatePadZ, 0.01f);
    EXPECT_GT(a.y, pad_m) << "aircraft " << test::text(a);
    EXPECT_LE(a.y, pad_m + kMaxGearHeightM) << "aircraft " << test::text(a);
    for (const FrameRecord& frame : landing.frames) EXPECT_GT(frame.aircraft_position.y, pad_m);
}

// The deck the airport world draws, the deck the flight model stands on and
// the deck the scripts put their aircraft on are one: on the sea, with its
// top 20 m above it, and every eye on or around it outside its boxes.
using CarrierDeck = CaptureEyes;
TEST_P(CarrierDeck, WhereTheScriptsPutTheirAircraft) {
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;

    const SceneWorld& world = run->app.scene;
    const std::vector<Box> boxes = carrier_boxes(world);
    const float deck_m = boxes[1].high.y;
    EXPECT_NEAR(boxes[0].low.y, -world.field_elevation_m, 1e-3f) << "the keel on the sea";
    EXPECT_NEAR(deck_m + world.field_elevation_m, 20.0f, 1e-3f) << "the deck 20 m above the sea";
    EXPECT_FLOAT_EQ(ground_height_at(world, -4404.0f, 295.0f), deck_m) << "the flight model's deck";
    for (const OnDeck& d : kOnDeck) {
        if (d.version != row->version) continue;
        const CaptureRecord& record = test::record_of(*run, d.file);
        ASSERT_GT(record.frames.size(), d.last);
        for (std::size_t i = d.first; i <= d.last; ++i) {
            SCOPED_TRACE(fmt::format("{} frame {}", d.file, i));
            const Vec3& a = record.frames[i].aircraft_position;
            EXPECT_GT(a.y, deck_m) << "aircraft " << test::text(a);
            EXPECT_LE(a.y, deck_m + kMaxGearHeightM) << "aircraft " << test::text(a);
            EXPECT_FLOAT_EQ(ground_height_at(world, a.x, a.z), deck_m) << "aircraft " << test::text(a);
        }
        for (const FrameRecord& frame : record.frames)
            for (std::size_t b = 0; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[b].holds(frame.eye)) << "eye " << test::text(frame.eye) << " inside box " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(OnBoard, CarrierDeck, ::testing::Values(54, kScreenshotSet),
                         [](const ::testing::TestParamInfo<int>& mode) {
                             return mode.param == kScreenshotSet ? std::string("screenshots")
                                                                 : fmt::format("v{}", mode.param);
                         });

std::vector<int> every_version() {
    std::vector<int> versions;
    for (const CaptureRow& row : kCaptureRows) versions.push_back(row.version);
    return versions;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, CaptureEyes, ::testing::ValuesIn(every_version()),
                         [](const ::testing::TestParamInfo<int>& mode) {
                             const int v = mode.param;
                             if (v == kFirstShowcaseSet) return std::string("showcase");
                             if (v == kScreenshotSet) return std::string("screenshots");
                             return fmt::format("v{}", v);
                         });

}  // namespace
}  // namespace corvane
