// The demo's capture aircraft through the renderer on the software GPU:
// every aircraft loads with its parts, every cockpit aircraft's panel
// resolves all of its instruments, the 737 takes its fixed livery, and
// three reference pictures: a contact sheet of all 22 aircraft and two
// preset-driven cockpit views.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_panel_datarefs.hpp"
#include "corvane/config/g430_unit.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/ground_quad.hpp"
#include "corvane/testing/golden.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Loads real aircraft files from the demo directory into one offscreen renderer and checks their
// parts, panels and livery, then compares three rendered pictures with stored references. A
// picture starts with a load that parses the file and hands it to the renderer; a camera is then
// worked out from the model's extent or the pilot's eye, and the frame is captured at noon with a
// dataref store. The suite shares the renderer, so each test loads the aircraft it needs first.
// The contact sheet changes the render size and must restore it, because the cockpit pictures are
// compared at the size the renderer was created with.
const fs::path kDemo = CORVANE_DEMO_DIR;

// The 22 aircraft of the contact sheet, in its order; `panel` marks the
// cockpit aircraft whose panels must resolve whole.
struct Aircraft {
    const char* path;
    bool panel;
};
// The index decides the cell: entry n goes to column n % 5 and row n / 5, so inserting or moving
// an entry shifts the cells after it and changes the reference picture. The grid has room for 25
// entries; the cell of a 26th would start below the last row of the sheet.
constexpr Aircraft kAircraft[] = {
    {"Aircraft/Heavy Metal/B737-800X/b738.acf", true},
    {"Aircraft/Heavy Metal/B747-400 United/747-400 United.acf", true},
    {"Aircraft/Heavy Metal/B747-100 NASA/B747-100 NASA.acf", false},
    {"Aircraft/Heavy Metal/C-130/C-130.acf", false},
    {"Aircraft/Mega-Planes!/B-52G NASA/B-52G NASA.acf", false},
    {"Aircraft/Mega-Planes!/SR-71 Blackbird-D21a/SR-71.ACF", false},
    {"Aircraft/Zephras/X-15/X-15.ACF", false},
    {"Aircraft/Space Ships/Space Shuttle/Orbiter.acf", false},
    {"Aircraft/Fighters/F-4 Phantom/F-4.acf", true},
    {"Aircraft/Fighters/FA-22 Raptor/FA-22A.acf", false},
    {"Aircraft/Fighters/Viggen JA37/VIGGEN37.acf", true},
    {"Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", false},
    {"Aircraft/Gliders/ASK21/ASK21.acf", true},
    {"Aircraft/Helicopters/Bell 206/Jetranger.acf", true},
    {"Aircraft/Seaplanes/Bombardier Canadair CL-415/CL415v8.acf", false},
    {"Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf", true},
    {"Aircraft/General Aviation/Baron B58/Baron_58.acf", true},
    {"Aircraft/General Aviation/P180 Avanti Ferrari Team/avanti.acf", false},
    {"Aircraft/General Aviation/Cirrus TheJet/c4.acf", true},
    {"Aircraft/General Aviation/Columbia-400/c400.acf", true},
    {"Aircraft/General Aviation/StinsonL5/L5.acf", true},
    {"Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf", false},
};

// The contact sheet: 5 × 5 cells of 64 × 36, each rendered at twice that
// and averaged down.
constexpr std::uint32_t kSheetW = 320, kSheetH = 180, kColumns = 5;
// The column count also divides the height, so there are as many rows as columns. Both 320 and 180
// divide by 5 without a remainder, which lets the cells tile the sheet exactly and keep its 16:9
// shape.
constexpr std::uint32_t kCellW = kSheetW / kColumns, kCellH = kSheetH / kColumns;
// The factor 2 is tied to the averaging loop of the contact sheet, which reads exactly four
// rendered pixels for each sheet pixel.
constexpr std::uint32_t kRenderW = 2 * kCellW, kRenderH = 2 * kCellH;
constexpr float kNoon = 12.0f;
const Quat kLevel{};

// The loaded model's extent about the centre of gravity (aircraft frame).
struct Extent {
    // The bounds start inside out so that the first vertex sets both of them. With no vertices
    // they stay that way, and radius() then gives about 1.7e9, not 0.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    Vec3 centre() const { return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}; }
    // Half the diagonal of the box, so a sphere of this radius about centre() holds every vertex.
    // A box of 6 by 2 by 3 has a diagonal of 7 and a radius of 3.5.
    float radius() const {
        const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
        return 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};
Extent extent_of(const std::vector<AircraftPart>& parts) {
    Extent e;
    for (const AircraftPart& p : parts)
        for (const ObjVertex& v : p.model.vertices) {
            // Vertices are relative to their own part, so the part's offset has to be added before
            // parts can be compared. No rotation or animation is applied here.
            const Vec3 q{v.x + p.offset.x, v.y + p.offset.y, v.z + p.offset.z};
            e.lo = {std::min(e.lo.x, q.x), std::min(e.lo.y, q.y), std::min(e.lo.z, q.z)};
            e.hi = {std::max(e.hi.x, q.x), std::max(e.hi.y, q.y), std::max(e.hi.z, q.z)};
        }
    return e;
}

// Gear down and blades, as parked.
DatarefMap parked() {
    DatarefMap store;
    store.set("sim/graphics/view/view_is_external", 1.0f);
    // The element index is part of the dataref's name, so this sets six separate entries,
    // deploy_ratio[0] to deploy_ratio[5].
    for (int i = 0; i < 6; ++i) store.set("sim/flightmodel2/gear/deploy_ratio[" + std::to_string(i) + "]", 1.0f);
    return store;
}

// Creating the renderer and loading into it are shared work: one static renderer serves all tests
// of the suite. If the suite's setup returns early the pointer stays null, and SetUp then fails
// each test before its body can use it.
class DemoCaptureAircraftGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test::test_gpu_device()) return;
        auto device = test::adopt_test_device();
        if (!device) return;
        // The offscreen size equals the size of the cockpit reference pictures, which are captured
        // without any resize.
        auto r = Renderer::new_offscreen(std::move(*device), kSheetW, kSheetH);
        if (!r) return;
        renderer = std::make_unique<Renderer>(std::move(*r));
        renderer->world_meshes.push_back(test::ground_quad(*renderer, 2000.0f));
        renderer->shadows_enabled = false;
    }
    static void TearDownTestSuite() {
        // The renderer owns the adopted device, so it has to go before the shared test device is
        // asked for again.
        renderer.reset();
        test::test_gpu_device();
    }
    void SetUp() override { ASSERT_NE(renderer, nullptr) << "no renderer"; }

    // Loads the aircraft at `rel` (no livery); none when its file does not load.
    static std::optional<AcfAircraft> load(const fs::path& rel) {
        // A fatal ASSERT can only be used in a function returning void, so a failure is recorded
        // with EXPECT and reported as an empty optional, which the tests then assert on.
        auto acf = load_acf(kDemo / rel);
        EXPECT_TRUE(acf) << rel;
        if (!acf) return std::nullopt;
        renderer->load_aircraft_no_livery(*acf, (kDemo / rel).parent_path());
        // The move has to follow the renderer's load, which still reads the parsed aircraft.
        return std::move(*acf);
    }

    static std::vector<std::uint8_t> capture(const Vec3& eye, const Vec3& target, const Vec3& at,
                                             const DatarefMap& store) {
        // Fixes the renderer's clock, so the picture does not depend on what earlier tests left in
        // it.
        renderer->time = 0.0f;
        auto rgba = renderer->render_to_rgba(eye, target, at, kLevel, store, kNoon, {});
        EXPECT_TRUE(rgba.has_value()) << rgba.error().text;
        // A failed render still gives a zeroed buffer of the surface's size, four bytes a pixel,
        // so callers can go on indexing and comparing it.
        return rgba ? std::move(*rgba)
                    : std::vector<std::uint8_t>(std::size_t{4} * renderer->surface_config.width *
                                                renderer->surface_config.height);
    }

    static inline std::unique_ptr<Renderer> renderer;
};

TEST_F(DemoCaptureAircraftGl, EveryAircraftLoadsWithPartsAndEveryPanelResolves) {
    for (const Aircraft& a : kAircraft) {
        SCOPED_TRACE(a.path);
        const auto acf = load(a.path);
        ASSERT_TRUE(acf);
        ASSERT_TRUE(renderer->aircraft_parts);
        // The attached objects, then the cockpit object when there is one.
        EXPECT_GE(renderer->aircraft_parts->size(), acf->attached_objects.size());
        for (const AircraftPart& p : *renderer->aircraft_parts) EXPECT_GT(p.mesh.index_count, 0u) << p.name;
        if (!a.panel) continue;
        ASSERT_TRUE(renderer->cockpit_panel);
        const PanelComposite& panel = renderer->cockpit_panel->composite();
        EXPECT_EQ(panel.resolved_count, panel.instrument_count);
        if (panel.instrument_count == 0) {
            // The jets' blank sheet: the built-in glass cockpit.
            EXPECT_EQ(panel.width, 2048u);
            EXPECT_EQ(panel.height, 2048u);
        } else {
            EXPECT_GE(panel.instrument_count, 3u);
            EXPECT_LE(panel.instrument_count, 6u);
        }
    }
}

TEST_F(DemoCaptureAircraftGl, The737TakesItsFixedLivery) {
    const fs::path dir = kDemo / "Aircraft/Heavy Metal/B737-800X";
    const auto acf = load_acf(dir / "b738.acf");
    ASSERT_TRUE(acf);
    ASSERT_TRUE(fs::is_directory(dir / "liveries" / fs::path(std::string(kShowcase737Livery))));
    const AircraftPlan plan = plan_aircraft(*acf, dir, kShowcase737Livery);
    ASSERT_FALSE(plan.parts.empty());
    ASSERT_TRUE(plan.parts.front().diffuse);
    // Going up twice from the texture file must reach the livery's own folder: for
    // liveries/L/objects/a.png the first parent is objects and the second is L. This shows that
    // the texture came from the livery and not from the aircraft's default objects.
    EXPECT_EQ(plan.parts.front().diffuse->parent_path().parent_path().filename(),
              fs::path(std::string(kShowcase737Livery)));
    renderer->load_aircraft(*acf, dir, kShowcase737Livery);
    EXPECT_TRUE(renderer->aircraft_parts && !renderer->aircraft_parts->empty());
}

TEST_F(DemoCaptureAircraftGl, ContactSheetOfTheCaptureAircraft) {
    renderer->resize_render_targets(kRenderW, kRenderH);
    std::vector<std::uint8_t> sheet(std::size_t{4} * kSheetW * kSheetH, 0);
    // Sets only the alpha bytes. The averaging below writes channels 0 to 2, so alpha stays 255
    // and the cells without an aircraft remain opaque black.
    for (std::size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
    const DatarefMap store = parked();
    for (std::size_t n = 0; n < std::size(kAircraft); ++n) {
        SCOPED_TRACE(kAircraft[n].path);
        ASSERT_TRUE(load(kAircraft[n].path));
        const Extent e = extent_of(*renderer->aircraft_parts);
        // Wheels on the ground, seen from ahead and to the left, above.
        const Vec3 at{0.0f, -e.lo.y, 0.0f};
        const Vec3 c = e.centre();
        const Vec3 target{c.x, at.y + c.y, c.z};
        const float d = 1.3f * e.radius();
        // The three factors form a vector of length about 1, so d is the camera's distance from
        // the target. A radius of 10 puts the camera 13 away, which frames small and large
        // aircraft alike.
        const Vec3 eye{target.x - 0.55f * d, target.y + 0.35f * d, target.z - 0.76f * d};
        const auto rgba = capture(eye, target, at, store);
        // Each cell is the render averaged over 2 × 2 pixels.
        const std::uint32_t cx = static_cast<std::uint32_t>(n % kColumns) * kCellW;
        const std::uint32_t cy = static_cast<std::uint32_t>(n / kColumns) * kCellH;
        for (std::uint32_t y = 0; y < kCellH; ++y)
            for (std::uint32_t x = 0; x < kCellW; ++x)
                for (std::size_t ch = 0; ch < 3; ++ch) {
                    // The four values of k walk the 2 × 2 block, k / 2 giving the row and k % 2
                    // the column. Sheet pixel x = 3, y = 1 of a cell averages columns 6 and 7 of
                    // rows 2 and 3.
                    unsigned sum = 0;
                    for (std::uint32_t k = 0; k < 4; ++k)
                        sum += rgba[4 * ((std::size_t{2 * y + k / 2}) * kRenderW + 2 * x + k % 2) + ch];
                    sheet[4 * ((std::size_t{cy} + y) * kSheetW + cx + x) + ch] = static_cast<std::uint8_t>(sum / 4);
                }
    }
    renderer->resize_render_targets(kSheetW, kSheetH);
    test::expect_image_matches("capture_aircraft_sheet", sheet, kSheetW, kSheetH);
}

// The cockpit views: the aircraft level 30 m up; the camera on the line
// from its pilot's eye to the middle of the panel, a quarter of the way there,
// so that the panel fills the picture.
std::pair<Vec3, Vec3> cockpit_camera(const AcfAircraft& acf, const Vec3& at) {
    // The file gives eye and centre of gravity in the same frame, while `at` is where the centre
    // of gravity stands in the world, hence the subtraction. No rotation is needed because the
    // aircraft is level.
    const Vec3 eye{at.x + acf.pilot_eye[0] - acf.cg[0], at.y + acf.pilot_eye[1] - acf.cg[1],
                   at.z + acf.pilot_eye[2] - acf.cg[2]};
    // The panel's middle is assumed to lie on the centreline, 0.38 below the eye and 0.61 ahead of
    // it, whatever the aircraft.
    const Vec3 panel{at.x, eye.y - 0.38f, eye.z - 0.61f};
    constexpr float k = 0.25f;
    // Moves the camera 0.095 down and 0.1525 forward, and a quarter of the way sideways to the
    // centreline. The camera position comes first in the pair, the target second.
    return {Vec3{eye.x + k * (panel.x - eye.x), eye.y + k * (panel.y - eye.y), eye.z + k * (panel.z - eye.z)}, panel};
}

TEST_F(DemoCaptureAircraftGl, KingAirCockpitWithTwoGnsUnits) {
    const auto acf = load("Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf");
    ASSERT_TRUE(acf);
    const Vec3 at{0.0f, 30.0f, 0.0f};
    const auto [eye, target] = cockpit_camera(*acf, at);
    // Heading, airspeed, altitude, pitch and bank reach the gauges only through this store; the
    // aircraft itself is still drawn level.
    const DatarefMap store = showcase_panel_datarefs_dual_gns({112.0f, 165.0f, 7500.0f, 1.5f, -4.0f}, 1900.0f,
                                                              G430Unit::unit1(), G430Unit::unit2());
    test::expect_image_matches("kingair_cockpit_dual_gns", capture(eye, target, at, store), kSheetW, kSheetH);
}

TEST_F(DemoCaptureAircraftGl, BaronCockpitOnGnsPageTwo) {
    const auto acf = load("Aircraft/General Aviation/Baron B58/Baron_58.acf");
    ASSERT_TRUE(acf);
    const Vec3 at{0.0f, 30.0f, 0.0f};
    const auto [eye, target] = cockpit_camera(*acf, at);
    const DatarefMap store = showcase_panel_datarefs({245.0f, 150.0f, 6000.0f, 0.5f, 3.0f}, 2, 11990.0f, true);
    test::expect_image_matches("baron_cockpit_gns_page2", capture(eye, target, at, store), kSheetW, kSheetH);
}

}  // namespace
}  // namespace corvane
