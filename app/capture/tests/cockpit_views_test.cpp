// The cockpit shots see what they are named for: from each shot's eye point,
// looking at its target at the shot's pose, the instruments and displays it
// names lie inside the 1600 × 900 frame at the renderer's field of view,
// beyond the near plane. Each named point is a point of the aircraft's panel
// sheet, found on the faces of its cockpit object that carry the sheet.
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v48.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/panel/panel_glass.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/camera.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = CORVANE_DEMO_DIR;

// The captures' frame and the renderer's default vertical field of view.
constexpr std::uint32_t kFrameWidth = 1600, kFrameHeight = 900;
constexpr float kFovDeg = 58.0f;
constexpr float kNearM = 0.25f;

// The glass cockpit's sheet is 2048 pixels square, y down.
constexpr float kGlassSheet = 2048.0f;

// A point of the panel sheet: s to the right, t up, both 0..1.
struct SheetPoint {
    std::string what;
    float s, t;
};
SheetPoint glass_px(std::string what, float x, float y_down) {
    return {std::move(what), x / kGlassSheet, 1.0f - y_down / kGlassSheet};
}

// The cockpit objects' faces that carry the panel sheet.
struct SheetTriangle {
    std::array<ObjVertex, 3> v;
};

struct Cockpit {
    AcfAircraft acf;
    std::vector<SheetTriangle> faces;
    std::uint32_t sheet_width = 0, sheet_height = 0;
};

Cockpit load_cockpit(std::string_view path) {
    const fs::path file = kDemo / path;
    auto acf = load_acf(file);
    EXPECT_TRUE(acf) << path;
    Cockpit c;
    if (!acf) return c;
    c.acf = std::move(*acf);
    for (const fs::path& obj : filter_cockpit_objects(file.parent_path())) {
        const auto model = load_obj8(obj);
        EXPECT_TRUE(model) << obj;
        if (!model) continue;
        bool sheet = false;
        for (const ObjCommand& cmd : model->commands) {
            if (const auto* k = cmd.get<ObjCommand::Cockpit>()) sheet = k->enabled;
            const auto* tris = cmd.get<ObjCommand::Tris>();
            if (!tris || !sheet) continue;
            for (std::uint32_t i = tris->offset; i + 2 < tris->offset + tris->count; i += 3)
                c.faces.push_back({{model->vertices[model->indices[i]], model->vertices[model->indices[i + 1]],
                                    model->vertices[model->indices[i + 2]]}});
        }
    }
    const auto png = load_image_rgba8(file.parent_path() / "cockpit_3d/-PANELS-/Panel.png");
    EXPECT_TRUE(png) << path;
    if (png) {
        c.sheet_width = png->width;
        c.sheet_height = png->height;
    }
    return c;
}

// Where the sheet point sits on the cockpit's faces (aircraft frame, about
// the reference point); none when no face shows it.
std::optional<Vec3> on_faces(const Cockpit& c, const SheetPoint& p) {
    const float u = p.s, v = 1.0f - p.t;
    for (const SheetTriangle& f : c.faces) {
        const ObjVertex &a = f.v[0], &b = f.v[1], &d = f.v[2];
        const float det = (b.u - a.u) * (d.v - a.v) - (d.u - a.u) * (b.v - a.v);
        if (det == 0.0f) continue;
        const float wb = ((u - a.u) * (d.v - a.v) - (d.u - a.u) * (v - a.v)) / det;
        const float wd = ((b.u - a.u) * (v - a.v) - (u - a.u) * (b.v - a.v)) / det;
        if (wb < 0.0f || wd < 0.0f || wb + wd > 1.0f) continue;
        const float wa = 1.0f - wb - wd;
        return Vec3{wa * a.x + wb * b.x + wd * d.x, wa * a.y + wb * b.y + wd * d.y, wa * a.z + wb * b.z + wd * d.z};
    }
    return std::nullopt;
}

// The panel's instruments, each as its centre and the corners of a square
// `reach` pixels either side of it.
std::vector<SheetPoint> instruments(const Cockpit& c, float reach) {
    std::vector<SheetPoint> out;
    const auto w = static_cast<float>(c.sheet_width), h = static_cast<float>(c.sheet_height);
    for (const AcfPanelInstrument& i : c.acf.panel_instruments)
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-reach, -reach}, {reach, -reach}, {reach, reach},
                                     {-reach, reach}})
            out.push_back({i.name, (i.x + dx) / w, (i.y + dy) / h});
    return out;
}

struct Shot {
    std::string_view file;
    std::string_view aircraft;
    Vec3 position;
    Quat rotation;
    std::function<ShotCamera(const Vec3& eye_offset)> camera;
    std::function<std::vector<SheetPoint>(const Cockpit&)> named;
};

// The displays of the airliners' glass cockpit, at the pixels it paints them.
std::vector<SheetPoint> six_screens(const Cockpit&) {
    return {glass_px("captain's PFD", kGlassPfdColumn, static_cast<float>(kGlassPfdRows[0])),
            glass_px("first officer's PFD", kGlassPfdColumn, static_cast<float>(kGlassPfdRows[1])),
            glass_px("captain's ND", kGlassMapColumn, static_cast<float>(kGlassMapRows[1]) - 200.0f),
            glass_px("first officer's ND", kGlassMapColumn, static_cast<float>(kGlassMapRows[0]) - 200.0f),
            glass_px("engines N1 left", static_cast<float>(kGlassN1Columns[0]) + 12.0f, kGlassN1Row),
            glass_px("engines N1 right", static_cast<float>(kGlassN1Columns[1]) + 12.0f, kGlassN1Row),
            glass_px("FMC page", static_cast<float>(kGlassFmcLefts[0]) + 200.0f, 700.0f)};
}
// The 737's autopilot windows (speed, heading, altitude) and radio heads
// (COM 1, NAV 1, transponder).
std::vector<SheetPoint> mcp_and_radios(const Cockpit&) {
    return {glass_px("MCP speed", 1760.0f, 1050.0f), glass_px("MCP heading", 1760.0f, 1110.0f),
            glass_px("MCP altitude", 1940.0f, 1110.0f), glass_px("COM 1", 1806.0f, 1290.0f),
            glass_px("NAV 1", 1806.0f, 1342.0f), glass_px("transponder", 1520.0f, 1236.0f)};
}
std::vector<SheetPoint> flight_displays(const Cockpit& c) {
    std::vector<SheetPoint> out = six_screens(c);
    out.pop_back();  // the 737's FMC page sits on the pedestal, below this view
    const std::vector<SheetPoint> mcp = mcp_and_radios(c);
    out.insert(out.end(), mcp.begin(), mcp.begin() + 3);
    return out;
}
const auto kWholePanel = [](const Cockpit& c) { return instruments(c, 36.0f); };
// The corners and centre of the instrument `name`'s screen, half its size
// either way, in sheet pixels.
std::function<std::vector<SheetPoint>(const Cockpit&)> screen_of(std::string name, float half_width,
                                                                  float half_height) {
    return [name = std::move(name), half_width, half_height](const Cockpit& c) {
        std::vector<SheetPoint> out;
        const auto w = static_cast<float>(c.sheet_width), h = static_cast<float>(c.sheet_height);
        for (const AcfPanelInstrument& i : c.acf.panel_instruments) {
            if (i.name != name) continue;
            for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-half_width, -half_height}, {half_width, -half_height},
                                         {half_width, half_height}, {-half_width, half_height}})
                out.push_back({name + " screen", (i.x + dx) / w, (i.y + dy) / h});
        }
        return out;
    };
}
// The trainer's GNS 430: a screen-only unit of the default 200 × 100 size,
// its screen 96 % of that.
const auto kTrainerGns430 = screen_of("gps2", 96.0f, 48.0f);

ShotCamera seat(const Vec3& position, const Quat& rotation, const Vec3& eye_offset, const SeatView& view) {
    return seat_camera(SeatPose{position, rotation}, eye_offset, view);
}
std::function<ShotCamera(const Vec3&)> cockpit_shot(const CockpitShot& s, const Vec3& position) {
    return [&s, position](const Vec3& d) {
        return seat(position, pose_rotation(kFighterGliderCockpitsPose), d, SeatView{s.eye_offset, s.look_offset});
    };
}
std::function<ShotCamera(const Vec3&)> dual_gns_still(const DualGnsStill& s) {
    return [&s](const Vec3& d) { return seat(kDualGnsPosition, pose_rotation(kRouteCockpitsPose), d, s.view); };
}
std::function<ShotCamera(const Vec3&)> garmin_still(const GarminStill& s, const Vec3& position, const PoseDeg& pose) {
    return [&s, position, pose](const Vec3& d) { return seat(position, pose_rotation(pose), d, s.view); };
}

std::vector<Shot> cockpit_shots() {
    const ShowcasePose placed = showcase_pose(Vec3{}, Quat{});
    return {
        {"gfx_v94_b747_3d_cockpit_glass_6screens.png", kShowcase747Path, kAutopilotCockpitPosition,
         pose_rotation(kAutopilotCockpitPose),
         [](const Vec3& d) {
             return seat(kAutopilotCockpitPosition, pose_rotation(kAutopilotCockpitPose), d, kGlassJumboView);
         },
         six_screens},
        {"torvik_mcp_radios_live.png", kShowcase737Path, placed.position, placed.rotation,
         [placed](const Vec3& d) {
             const Scene s = torvik_mcp_still(placed, d);
             return ShotCamera{s.eye, s.target};
         },
         mcp_and_radios},
        {"ui_zp10_cockpit_menu_data_output.png", kShowcase737Path, kCockpit737Position, cockpit_737_rotation(),
         [](const Vec3&) {
             const Scene s = cockpit_737_scene(kCockpit737Position, cockpit_737_rotation(), kCockpit737Hour);
             return ShotCamera{s.eye, s.target};
         },
         flight_displays},
        {kCockpitTourStills[0].file, kCockpitTourStills[0].aircraft, kCockpitTourPosition,
         pose_rotation(kFighterGliderCockpitsPose),
         cockpit_shot(kCockpitTourStills[0], kCockpitTourPosition), kWholePanel},
        {kCockpitTourStills[1].file, kCockpitTourStills[1].aircraft, kCockpitTourPosition,
         pose_rotation(kFighterGliderCockpitsPose),
         cockpit_shot(kCockpitTourStills[1], kCockpitTourPosition), kWholePanel},
        {kCockpitTourStills[2].file, kCockpitTourStills[2].aircraft, kCockpitTourPosition,
         pose_rotation(kFighterGliderCockpitsPose),
         cockpit_shot(kCockpitTourStills[2], kCockpitTourPosition), kWholePanel},
        {kInsideCockpitsStills[0].file, kInsideCockpitsStills[0].aircraft, kInsideCockpitsPosition,
         pose_rotation(kFighterGliderCockpitsPose), cockpit_shot(kInsideCockpitsStills[0], kInsideCockpitsPosition),
         kWholePanel},
        {kInsideCockpitsStills[2].file, kInsideCockpitsStills[2].aircraft, kInsideCockpitsPosition,
         pose_rotation(kFighterGliderCockpitsPose), cockpit_shot(kInsideCockpitsStills[2], kInsideCockpitsPosition),
         kWholePanel},
        {"gfx_v94_kingair_c90b_dual_garmin_cockpit.png", kShowcaseKingAir, kAutopilotCockpitPosition,
         pose_rotation(kAutopilotCockpitPose),
         [](const Vec3& d) {
             return seat(kAutopilotCockpitPosition, pose_rotation(kAutopilotCockpitPose), d, kAutopilotKingAirView);
         },
         kWholePanel},
        {kGnsPagesBaronStill.file, kShowcaseBaron, kGnsPagesPosition, pose_rotation(kGnsPagesPose),
         [](const Vec3& d) { return seat(kGnsPagesPosition, pose_rotation(kGnsPagesPose), d, kGnsPagesBaronView); },
         kWholePanel},
        {kDualGnsLaterStills[0].file, kDualGnsLaterStills[0].aircraft, kDualGnsPosition,
         pose_rotation(kRouteCockpitsPose), dual_gns_still(kDualGnsLaterStills[0]), kTrainerGns430},
        {kGaCockpitsStills[0].file, kGaCockpitsStills[0].aircraft, kGaCockpitsPosition,
         pose_rotation(kRouteCockpitsPose), garmin_still(kGaCockpitsStills[0], kGaCockpitsPosition, kRouteCockpitsPose),
         kWholePanel},
        {kGaCockpitsStills[1].file, kGaCockpitsStills[1].aircraft, kGaCockpitsPosition,
         pose_rotation(kRouteCockpitsPose), garmin_still(kGaCockpitsStills[1], kGaCockpitsPosition, kRouteCockpitsPose),
         kWholePanel},
        {kGaCockpitsStills[2].file, kGaCockpitsStills[2].aircraft, kGaCockpitsPosition,
         pose_rotation(kRouteCockpitsPose), garmin_still(kGaCockpitsStills[2], kGaCockpitsPosition, kRouteCockpitsPose),
         kWholePanel},
    };
}

TEST(CockpitViews, EveryShotSeesTheInstrumentsItNames) {
    for (const Shot& shot : cockpit_shots()) {
        SCOPED_TRACE(shot.file);
        const Cockpit c = load_cockpit(shot.aircraft);
        ASSERT_FALSE(c.faces.empty());
        const Vec3 cg{c.acf.cg[0], c.acf.cg[1], c.acf.cg[2]};
        const Vec3 eye_offset{c.acf.pilot_eye[0] - cg.x, c.acf.pilot_eye[1] - cg.y, c.acf.pilot_eye[2] - cg.z};
        const ShotCamera camera = shot.camera(eye_offset);
        ViewMemory memory;
        const Mat4 view_proj = camera_view_proj(camera.eye, camera.target, kFovDeg, kFrameWidth, kFrameHeight, memory);
        const std::vector<SheetPoint> named = shot.named(c);
        ASSERT_FALSE(named.empty());
        for (const SheetPoint& p : named) {
            SCOPED_TRACE(p.what);
            const std::optional<Vec3> local = on_faces(c, p);
            EXPECT_TRUE(local) << "no face shows (" << p.s << ", " << p.t << ")";
            if (!local) continue;
            const Vec3 world = shot.position + rotate(shot.rotation, *local - cg);
            const Vec4 clip = mat4_transform(view_proj, Vec4{world.x, world.y, world.z, 1.0f});
            const float w = clip[3];
            EXPECT_GT(w, kNearM);
            EXPECT_LE(std::abs(clip[0]), w) << "left or right of the frame";
            EXPECT_LE(std::abs(clip[1]), w) << "above or below the frame";
        }
    }
}

// The navigation displays of the airliners are not left blank when no route
// is set: the cockpit object carries their compass marks and the aircraft
// symbol in front of each of them.
TEST(CockpitViews, TheAirlinersNavigationDisplaysCarryTheirMarks) {
    for (const std::string_view path : {kShowcase747Path, kShowcase737Path}) {
        SCOPED_TRACE(path);
        const Cockpit c = load_cockpit(path);
        for (const float row : {static_cast<float>(kGlassMapRows[0]), static_cast<float>(kGlassMapRows[1])}) {
            const std::optional<Vec3> centre = on_faces(c, glass_px("ND", kGlassMapColumn, row));
            ASSERT_TRUE(centre);
            // Marks: triangles of the cockpit objects outside the sheet faces,
            // just in front of the display, around its map centre.
            std::size_t marks = 0;
            for (const fs::path& obj : filter_cockpit_objects((kDemo / path).parent_path())) {
                const auto model = load_obj8(obj);
                ASSERT_TRUE(model);
                for (const ObjVertex& v : model->vertices) {
                    const float dx = v.x - centre->x, dy = v.y - centre->y, dz = v.z - centre->z;
                    if (dz > 0.0f && dz < 0.02f && std::abs(dx) < 0.1f && dy > -0.02f && dy < 0.14f) ++marks;
                }
            }
            EXPECT_GE(marks, 4u * 6u);  // five ticks and the symbol, four corners each
        }
    }
}

}  // namespace
}  // namespace corvane
