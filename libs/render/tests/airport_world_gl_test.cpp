// Renderer::build_airport_world on a real (software) GPU: the materials it
// picks under a root, what it uploads, the positions it records, a rebuild
// over another airport, and the demo KSEA world seen from above against a
// reference picture.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "offscreen_renderer_test.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/airport_world.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/testing/demo_world.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "image_fixtures.hpp"
#include "scene_pass.hpp"
#include "world_fixtures.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kW = 320, kH = 180;

SceneRunway north_runway(float length_m) {
    SceneRunway r;
    r.ident_1 = "36";
    r.ident_2 = "18";
    r.end_2 = {0, 0, -length_m};
    r.width_m = 45.0f;
    return r;
}

// A small airport: a 3000 m runway, a pavement, a line, two windsocks, a
// beacon, a sign and a stand.
SceneWorld small_airport(SceneWorld w) {
    w.runways = {north_runway(3000)};
    w.pavements = {{{{60, 0, 0}, {160, 0, 0}, {160, 0, -100}, {60, 0, -100}}, 1}};
    w.linear_features = {{{{40, 0, 0}, {40, 0, -500}}, 1}};
    w.windsocks = {{{-60, 0, -200}, true}, {{-60, 0, -2800}, true}};
    w.beacons = {{{300, 0, -1500}, 1}};
    w.signs = {{"{@R}36-18", {-40, 0, -100}, 0.0f}};
    w.start_locations = {{"Gate", {200, 0, -50}, 0.0f}};
    return w;
}

// An RGBA picture of one colour.
std::vector<std::uint8_t> flat_picture(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
    std::vector<std::uint8_t> px(std::size_t{w} * h * 4, 255);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = grey;
    return px;
}

// Writes a DXT1 texture of side `side` (the size tells the files apart).
void write_texture(const fs::path& path, std::uint32_t side) {
    fs::create_directories(path.parent_path());
    test::write_file(path, test::make_dds(side, side, flat_picture(side, side, 128), DxtFormat::Dxt1));
}

class AirportWorldGl : public test::OffscreenRendererTest<kW, kH> {
protected:


    static Vertex read_vertex(const GpuMesh& mesh, std::size_t index) {
        Vertex v;
        glGetNamedBufferSubData(mesh.vertex_buffer.id(), static_cast<GLintptr>(index * sizeof(Vertex)), sizeof v, &v);
        return v;
    }

};

TEST_F(AirportWorldGl, WithoutRootEverythingUsesTheDefaultMaterial) {
    const SceneWorld world = small_airport(test::flat_world(0.0f));
    r().grid_centre = {500, 500};
    r().build_airport_world(world, std::nullopt);

    const AirportMeshes cpu = build_airport_meshes(world, false, false);
    ASSERT_EQ(r().world_meshes.size(), 6u);
    ASSERT_EQ(cpu.meshes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const GpuMesh& m = r().world_meshes[i];
        EXPECT_EQ(m.index_count, cpu.meshes[i].mesh.indices.size());
        EXPECT_EQ(m.vertex_buffer.size(), cpu.meshes[i].mesh.vertices.size() * sizeof(Vertex));
        EXPECT_EQ(m.terrain, i == 0);
        EXPECT_FALSE(m.alpha_blend);
        EXPECT_EQ(m.material, r().default_material);
    }
    EXPECT_EQ(r().ground_material, r().default_material);
    EXPECT_EQ(r().grid_centre, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(read_vertex(r().world_meshes[2], 0).color, kRunwayPlainColor);
    EXPECT_EQ(r().windsock_positions, cpu.windsock_positions);
    EXPECT_EQ(r().beacon_glows, cpu.beacon_glows);
    ASSERT_TRUE(r().windsock_mesh.has_value());
    EXPECT_EQ(r().windsock_mesh->index_count, 2u * 24u);  // one sock per position
}

TEST_F(AirportWorldGl, GroundAndRunwayTexturesUnderTheRoot) {
    struct Case {
        const char* what;
        void (*make)(const test::TempDir&);
        std::uint32_t ground_side;  // 0: the default material
        bool runway_textured;
    };
    const Case cases[] = {
        {"all files",
         [](const test::TempDir& d) {
             write_texture(d / kGroundTextureCandidates[0], 4);
             write_texture(d / kGroundTextureCandidates[1], 8);
             write_texture(d / kGroundTextureCandidates[2], 16);
             write_texture(d / kRunwayTexture, 4);
         },
         4, true},
        {"no conifer: the mixed forest",
         [](const test::TempDir& d) {
             write_texture(d / kGroundTextureCandidates[1], 8);
             write_texture(d / kGroundTextureCandidates[2], 16);
         },
         8, false},
        {"only the airport grass", [](const test::TempDir& d) { write_texture(d / kGroundTextureCandidates[2], 16); },
         16, false},
        {"a folder named like the conifer file is no file",
         [](const test::TempDir& d) {
             d.mkdir(kGroundTextureCandidates[0]);
             write_texture(d / kGroundTextureCandidates[1], 8);
         },
         8, false},
        {"an empty conifer file: the default, not the next candidate",
         [](const test::TempDir& d) {
             d.write(kGroundTextureCandidates[0], "");
             write_texture(d / kGroundTextureCandidates[1], 8);
         },
         0, false},
        {"a truncated runway texture",
         [](const test::TempDir& d) {
             write_texture(d / kRunwayTexture, 8);
             const std::string bytes = d.read(kRunwayTexture);
             d.write(kRunwayTexture, bytes.substr(0, bytes.size() - 10));
         },
         0, false},
        {"nothing", [](const test::TempDir&) {}, 0, false},
    };
    // Terrain tiles, so the ground is the grid whose palette follows the
    // ground material.
    const SceneWorld world = small_airport(test::ramp_world());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir;
        c.make(dir);
        r().build_airport_world(world, dir.path);
        ASSERT_EQ(r().world_meshes.size(), 6u);
        const GpuMesh& ground = r().world_meshes[0];
        EXPECT_EQ(ground.material, r().ground_material);
        if (c.ground_side == 0) {
            EXPECT_EQ(r().ground_material, r().default_material);
        } else {
            EXPECT_NE(r().ground_material, r().default_material);
            EXPECT_EQ(r().ground_material->diffuse.width(), c.ground_side);
        }
        const MeshBuilder grid = build_ground_grid(world, 0, 0, 14000, c.ground_side != 0);
        EXPECT_EQ(read_vertex(ground, 5000).color, grid.vertices[5000].color);

        const GpuMesh& pavements = r().world_meshes[1];
        const GpuMesh& runways = r().world_meshes[2];
        EXPECT_EQ(pavements.material, runways.material);
        EXPECT_EQ(runways.material != r().default_material, c.runway_textured);
        EXPECT_EQ(read_vertex(runways, 0).color, c.runway_textured ? kRunwayTexturedColor : kRunwayPlainColor);
        for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(r().world_meshes[i].material, r().default_material);
    }
}

TEST_F(AirportWorldGl, ANewAirportLeavesNothingOfTheOld) {
    r().build_airport_world(small_airport(test::flat_world(0.0f)), std::nullopt);
    ASSERT_EQ(r().windsock_positions.size(), 2u);
    ASSERT_EQ(r().beacon_glows.size(), 1u);

    // No runways, one windsock: the pole still stands, the old socks and
    // beacon glow are gone.
    SceneWorld bare = test::flat_world(0.0f);
    bare.windsocks = {{{25, 0, 25}, true}};
    r().build_airport_world(bare, std::nullopt);
    EXPECT_EQ(r().world_meshes.size(), 3u);  // ground, markings (the pole), set pieces
    EXPECT_EQ(r().windsock_positions, (std::vector<Vec3>{{25, 0, 25}}));
    EXPECT_TRUE(r().beacon_glows.empty());
    ASSERT_TRUE(r().windsock_mesh.has_value());
    EXPECT_EQ(r().windsock_mesh->index_count, 24u);

    r().build_airport_world(test::flat_world(0.0f), std::nullopt);
    EXPECT_EQ(r().world_meshes.size(), 2u);
    EXPECT_TRUE(r().windsock_positions.empty());
    EXPECT_FALSE(r().windsock_mesh.has_value());
}

// The demo KSEA world straight down at noon, with shadows, drawn with the
// renderer's shadow and opaque pipelines.
TEST_F(AirportWorldGl, DemoKseaFromAboveMatchesTheReference) {
    const std::optional<SceneWorld> world = test::load_demo_ksea_world();
    ASSERT_TRUE(world.has_value());
    r().build_airport_world(*world, test::demo_root());
    ASSERT_NE(r().ground_material, r().default_material);  // the demo's mixed forest
    ASSERT_FALSE(r().beacon_glows.empty());

    r().landing_light_on = false;
    // From 200 m over the first runway, 90 m past its threshold 16L: the
    // threshold bars, the designator, edge stripes and dashes, the taxiway
    // and its lines, the windsock and a sign. The aircraft hangs 120 m up,
    // so its contact shadow stays off the ground and the near shadow
    // cascade covers the view.
    const SceneRunway& rw = world->runways[0];
    const Vec3 along = normalize_or_zero(rw.end_2 - rw.end_1);
    const Vec3 centre = rw.end_1 + along * 90.0f;
    const Vec3 eye = centre + Vec3{0.0f, 200.0f, 0.0f};
    const Vec3 aircraft = centre + Vec3{0.0f, 120.0f, 0.0f};
    const DatarefMap datarefs;
    const CameraFrame cf = r().update_camera(eye, centre, kWorldUp, aircraft, Quat{}, 12.0f, datarefs);
    r().model_buffer.write(0, std::as_bytes(std::span(&kIdentityMat4, 1)));

    std::vector<const GpuMesh*> meshes;
    for (const GpuMesh& m : r().world_meshes) meshes.push_back(&m);
    if (r().windsock_mesh) meshes.push_back(&*r().windsock_mesh);

    const auto cast = [&](const gl::DepthTarget& map, std::uint32_t side, const gl::Pipeline& pipeline) {
        gl::RenderPass pass({&map.framebuffer(), side, side, {}, 1.0f, "shadow_pass"});
        pipeline.bind();
        r().bind_shadow_camera();
        r().bind_model_slot(0);
        for (const GpuMesh* m : meshes) {
            r().bind_material(*m->material);
            r().draw_mesh(pipeline, *m);
        }
    };
    cast(r().shadow_far_view, kShadowFarMapSize, r().shadow_far_pipeline);
    cast(r().shadow_view, kShadowMapSize, r().shadow_pipeline);

    auto frame = gl::FrameTarget::create(kW, kH, gl::TextureFormat::Rgba8UnormSrgb);
    ASSERT_TRUE(frame.has_value()) << frame.error().text;
    const std::vector<std::uint8_t> px = test::draw_scene_pass(r(), *frame, cf, false, meshes);
    test::expect_image_matches("airport_ksea_above", px, kW, kH);
}

// The demo KSEA world through the whole frame from high up, where the
// runways, their paint, the pavements and the ground lie centimetres apart:
// every runway whole with its markings, none breaking up into the ground.
TEST_F(AirportWorldGl, DemoKseaFromHighUpKeepsRunwaysAndMarkingsWhole) {
    const std::optional<SceneWorld> world = test::load_demo_ksea_world();
    ASSERT_TRUE(world.has_value());
    r().build_airport_world(*world, test::demo_root());
    r().landing_light_on = false;
    ASSERT_EQ(world->runways.size(), 3u);
    const SceneRunway& left = world->runways[0];  // 16L
    Vec3 middle{};
    for (const SceneRunway& rw : world->runways) middle = middle + (rw.end_1 + rw.end_2) * (1.0f / 6.0f);
    const Vec3 along = normalize_or_zero(left.end_2 - left.end_1);
    // Straight down the view's top is east (a hair's tilt that way), so the
    // runways, north to south, lie across the picture.
    const Vec3 down_east{0.001f, -1.0f, 0.0f};
    const struct {
        const char* name;
        Vec3 eye;
        Vec3 target;
    } views[] = {
        // The three thresholds of 16L, 16C and 16R with their bars and designators.
        {"airport_ksea_down_500m", left.end_1 + along * 250.0f + Vec3{-200.0f, 500.0f, 0.0f},
         left.end_1 + along * 250.0f + Vec3{-200.0f, 500.0f, 0.0f} + down_east},
        // All three runways end to end.
        {"airport_ksea_down_1500m", middle + Vec3{0.0f, 1500.0f, -150.0f},
         middle + Vec3{0.0f, 1500.0f, -150.0f} + down_east},
        // 600 m up over the extended centreline of 16L, 600 m short of its
        // threshold, looking down the runways.
        {"airport_ksea_oblique_600m", left.end_1 - along * 600.0f + Vec3{0.0f, 600.0f, 0.0f},
         left.end_1 + along * 700.0f},
    };
    const DatarefMap datarefs;
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const auto px = r().render_to_rgba(v.eye, v.target, v.target, Quat{}, datarefs, 12.0f, {});
        ASSERT_TRUE(px.has_value()) << px.error().text;
        test::expect_image_matches(v.name, *px, kW, kH);
    }
}

}  // namespace
}  // namespace corvane
