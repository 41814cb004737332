// The CPU plan of an aircraft model load: which OBJ8 files become parts, in
// which order, with which names, offsets, kinds, translucency and texture
// files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "aircraft_fixture.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_of(const AircraftPlan& plan) {
    std::vector<std::string> out;
    for (const auto& p : plan.parts) out.push_back(p.name);
    return out;
}

void expect_near(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(CockpitObjectNames, KindAndCockpitFileRules) {
    const struct {
        const char* name;
        std::uint8_t kind;
        bool cockpit;
    } cases[] = {
        {"", 0, false},
        {"cockpit.obj", 0, true},
        {"cockpit.OBJ", 0, true},
        {"B_cockpit.obj", 0, true},
        {"X_COCKPIT_INN.obj", 1, true},
        {"_cockpit_inn.obj", 1, true},    // exactly the suffix
        {"_cockpit_out.obj", 2, true},
        {"x_cockpit_out.obj", 2, true},
        {"objects/x_cockpit_out.obj", 2, true},
        {"cockpit_out.obj", 0, false},    // shorter than the suffix
        {"mycockpit.obj", 0, false},
        {"a.obj", 0, false},
        {"x_cockpit_out.obj.bak", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cockpit_obj_kind(c.name), c.kind) << c.name;
        EXPECT_EQ(is_cockpit_obj(c.name), c.cockpit) << c.name;
    }
    EXPECT_FALSE(is_cockpit_obj(fs::path(std::string("\xff_cockpit.obj"))));  // not UTF-8
    EXPECT_FALSE(is_cockpit_obj("objects/"));                                 // no file name
}

TEST(AircraftFolders, AssetRootPanelRootAndLivery) {
    test::ScratchDir t;
    const fs::path dir = t.mkdir("root/Aircraft/Cat/Test");
    EXPECT_EQ(aircraft_asset_root(dir), t / "root");
    EXPECT_EQ(cockpit_panel_root(dir), dir);  // nothing holds the cockpit bitmaps
    t.mkdir("root/Resources/bitmaps/cockpit");
    EXPECT_EQ(cockpit_panel_root(dir), t / "root");
    t.mkdir("root/Aircraft/Cat/Test/Resources/bitmaps/cockpit");
    EXPECT_EQ(cockpit_panel_root(dir), dir);  // nearest first

    const fs::path lone = t.mkdir("lone/Test");
    EXPECT_EQ(aircraft_asset_root(lone), lone);  // no "Aircraft" folder above

    const fs::path root = t / "root";
    EXPECT_EQ(livery_folder(dir, "Red", root), dir / "liveries/Red");
    for (const std::optional<std::string_view> none : {std::optional<std::string_view>(), std::optional<std::string_view>(""),
                                                       std::optional<std::string_view>("DEFAULT"),
                                                       std::optional<std::string_view>("../../../../../x")})
        EXPECT_EQ(livery_folder(dir, none, root), std::nullopt) << none.value_or("(none)");
}

TEST(AircraftPlan, FixtureAircraft) {
    test::ScratchDir t;
    const test::FixtureAircraft f = test::make_fixture_aircraft(t);
    test::RenderLogCapture log;
    const AircraftPlan plan = plan_aircraft(f.acf, f.dir, std::nullopt);

    // Missing, hidden (_hud) and empty objects are gone; the cockpit files
    // follow in byte order, a.obj is no cockpit file.
    EXPECT_EQ(names_of(plan), (std::vector<std::string>{"objects/glass_front.obj", "B_cockpit.obj", "cockpit.OBJ",
                                                        "x_cockpit_out.obj"}));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Failed to parse OBJ8 " + (f.dir / "objects/empty.obj").string()}));

    const AircraftPartPlan& glass = plan.parts[0];
    EXPECT_TRUE(glass.translucent);
    EXPECT_EQ(glass.file, f.dir / "objects/glass_front.obj");
    expect_near(glass.offset, {1.0f, 0.0f, 1.8f}, "attached offset");
    EXPECT_EQ(glass.cockpit_kind, 0);
    EXPECT_EQ(glass.diffuse, f.dir / "objects/body.png");
    EXPECT_EQ(glass.lit, f.dir / "objects/body_LIT.dds");  // found through the dds candidate
    EXPECT_EQ(glass.normal, std::nullopt);                 // named, not found

    for (std::size_t i = 1; i < plan.parts.size(); ++i) {
        EXPECT_FALSE(plan.parts[i].translucent);
        expect_near(plan.parts[i].offset, {0.0f, -0.5f, -1.2f}, plan.parts[i].name);
    }
    EXPECT_EQ(plan.parts[3].cockpit_kind, 2);
    // A cockpit texture is looked for as written beside the aircraft file.
    EXPECT_EQ(plan.parts[1].diffuse, f.dir / "panel.png");
    EXPECT_EQ(plan.parts[2].diffuse, std::nullopt);  // only under the livery
}

TEST(AircraftPlan, LiveryTexturesComeFirstAndDefaultMeansNone) {
    test::ScratchDir t;
    const test::FixtureAircraft f = test::make_fixture_aircraft(t);
    const auto summary = [&](std::optional<std::string_view> livery) {
        const AircraftPlan plan = plan_aircraft(f.acf, f.dir, livery);
        std::vector<std::string> out;
        for (const auto& p : plan.parts) out.push_back(p.name + " " + (p.diffuse ? p.diffuse->string() : "-"));
        return out;
    };
    const auto own = summary(std::nullopt);
    EXPECT_EQ(summary(""), own);
    EXPECT_EQ(summary("DEFAULT"), own);
    EXPECT_EQ(summary("../../../../.."), own);  // leads out of the root: no livery

    const AircraftPlan red = plan_aircraft(f.acf, f.dir, "Red");
    ASSERT_EQ(red.parts.size(), 4u);
    EXPECT_EQ(red.parts[0].diffuse, f.dir / "liveries/Red/objects/body.png");
    EXPECT_EQ(red.parts[2].name, "cockpit.OBJ");
    EXPECT_EQ(red.parts[2].diffuse, std::nullopt);  // the livery is never searched for cockpit objects
}

TEST(AircraftPlan, NamesLeavingTheRootAreMissing) {
    test::ScratchDir t;
    const test::FixtureAircraft f = test::make_hostile_aircraft(t);
    const AircraftPlan plan = plan_aircraft(f.acf, f.dir, std::nullopt);
    // "/abs/outside.obj" is not loaded; the texture "../../../x.png" (outside
    // the root) is not found, "../../panel_shared.png" (inside) is.
    EXPECT_EQ(names_of(plan), (std::vector<std::string>{"escape.obj", "inside.obj", "empty_png.obj",
                                                        "truncated_dds.obj", "jpeg_png.obj"}));
    EXPECT_EQ(plan.parts[0].diffuse, std::nullopt);
    EXPECT_EQ(plan.parts[1].diffuse, f.root / "Aircraft/panel_shared.png");
    for (std::size_t i = 2; i < plan.parts.size(); ++i) EXPECT_TRUE(plan.parts[i].diffuse.has_value());
}

TEST(AircraftPlan, LinksLeadingOutOfTheRootAreMissing) {
    // Beside the root: a texture, a livery and a cockpit object the data
    // tree must not reach through links planted inside it.
    test::ScratchDir t;
    const test::FixtureAircraft f = test::make_fixture_aircraft(t);
    test::write_flat_png(t / "private/body.png", 1, 1, {9, 9, 9, 255});
    test::write_flat_png(t / "private/livery/objects/body.png", 1, 1, {9, 9, 9, 255});
    t.write("private/z_cockpit.obj", test::obj8_triangle());
    fs::create_directory_symlink(t / "private/livery", f.dir / "liveries/Out");
    fs::create_directory_symlink(f.dir / "liveries/Red", f.dir / "liveries/In");
    fs::create_symlink(t / "private/z_cockpit.obj", f.dir / "z_cockpit.obj");

    const auto glass_diffuse = [&](std::optional<std::string_view> livery) {
        return plan_aircraft(f.acf, f.dir, livery).parts.at(0).diffuse;
    };
    EXPECT_EQ(glass_diffuse("Out"), f.dir / "objects/body.png");  // a folder link out: no livery
    EXPECT_EQ(glass_diffuse("In"), f.dir / "liveries/In/objects/body.png");  // a link that stays inside
    EXPECT_EQ(names_of(plan_aircraft(f.acf, f.dir, std::nullopt)).back(), "x_cockpit_out.obj");  // no z_cockpit.obj

    // A file link out in place of the texture itself.
    fs::remove(f.dir / "objects/body.png");
    fs::create_symlink(t / "private/body.png", f.dir / "objects/body.png");
    EXPECT_EQ(glass_diffuse(std::nullopt), std::nullopt);
}

TEST(AircraftPlan, DemoTrainer) {
    const fs::path dir = fs::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    const auto acf = load_acf(dir / "Cessna_172SP.acf");
    ASSERT_TRUE(acf.has_value());
    const AircraftPlan plan = plan_aircraft(*acf, dir, std::nullopt);
    ASSERT_EQ(names_of(plan),
              (std::vector<std::string>{"CRV_trainer_body_cockpit_out.obj", "CRV_trainer_prop_cockpit_out.obj",
                                        "CRV_trainer_cabin_cockpit_inn.obj", "CRV_trainer_cockpit.obj"}));
    // Body and propeller show from outside only, the cabin from the pilot's
    // seat only, the cockpit in every view.
    const std::uint8_t kinds[] = {2, 2, 1, 0};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(plan.parts[i].cockpit_kind, kinds[i]) << plan.parts[i].name;
    // Attachment points less the centre of gravity (0, 0, 6.0 ft), in metres.
    expect_near(plan.parts[0].offset, {0.0f, 0.0f, -1.8288f}, "body");
    expect_near(plan.parts[1].offset, {0.0f, 0.09144f, -2.40792f}, "prop");
    expect_near(plan.parts[2].offset, {0.0f, 0.0f, -1.8288f}, "cabin");
    expect_near(plan.parts[3].offset, {0.0f, 0.0f, -1.8288f}, "cockpit");
    EXPECT_FALSE(plan.parts[0].translucent);
    EXPECT_TRUE(plan.parts[1].translucent);  // its name holds "prop"
    EXPECT_FALSE(plan.parts[2].translucent);
    EXPECT_EQ(plan.asset_root.lexically_normal(), fs::path(CORVANE_DEMO_DIR).lexically_normal());

    EXPECT_EQ(plan.parts[0].diffuse, dir / "objects/CRV_trainer_body.png");
    const AircraftPlan red = plan_aircraft(*acf, dir, "Trainer Red");
    EXPECT_EQ(red.parts[0].diffuse, dir / "liveries/Trainer Red/objects/CRV_trainer_body.png");
    EXPECT_EQ(plan_aircraft(*acf, dir, "Club Blue").parts[0].diffuse, plan.parts[0].diffuse);  // no texture of its own
}

// The nose: the forward-most point of the parts at their offsets, at the
// middle of the rim there; a vertex farther aft or not finite is left out.
TEST(AircraftNose, TheTipOfTheForwardMostPartAtItsOffset) {
    EXPECT_EQ(aircraft_nose(AircraftPlan{}), std::nullopt);
    const float nan = std::nanf("");
    AircraftPlan plan;
    AircraftPartPlan body;
    body.offset = {0.0f, 0.5f, -2.5f};
    // A blunt nose: a rim of 0.4 m round (0.2, −0.1) at z −18.5, a shoulder
    // just behind it and the tail.
    body.model.vertices = {{0.6f, -0.1f, -18.5f},  {-0.2f, -0.1f, -18.5f}, {0.2f, 0.3f, -18.5f},
                           {0.2f, -0.5f, -18.49f}, {1.5f, 0.0f, -18.3f},   {3.0f, 1.0f, 20.0f}};
    AircraftPartPlan window;
    window.model.vertices = {{0.0f, 1.0f, -15.0f}, {nan, 0.0f, -50.0f}};
    plan.parts = {std::move(window), std::move(body)};
    const std::optional<Vec3> nose = aircraft_nose(plan);
    ASSERT_TRUE(nose);
    expect_near(*nose, {0.2f, 0.4f, -21.0f}, "nose");
}

TEST(PartVertices, CopiesTheObjVertexAndSetsTheAlpha) {
    ObjModel m;
    m.vertices = {{1, 2, 3, 0, 1, 0, 0.25f, 0.75f}};
    const auto v = part_vertices(m, kTranslucentPartAlpha);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(v[0].normal, (std::array<float, 3>{0, 1, 0}));
    EXPECT_EQ(v[0].uv, (std::array<float, 2>{0.25f, 0.75f}));
    EXPECT_EQ(v[0].color, (Rgba{1, 1, 1, 0.72f}));
}

}  // namespace
}  // namespace corvane
