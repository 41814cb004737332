// The scenery upload on a real (software) GPU: meshes, materials and
// instances of a plan, the load without overlay tiles and its summary
// record, and the demo park seen from above against a reference picture.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "offscreen_renderer_test.hpp"
#include "aircraft_fixture.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/render/world/scenery.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "scenery_fixtures.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// The same two numbers size the offscreen renderer, the frame target, the render pass and the
// comparison with the reference picture, so a new size also needs a new reference picture.
constexpr std::uint32_t kSceneryW = 320, kSceneryH = 180;

// Copies a GPU buffer back into a vector of T. The element count is rounded down, so bytes at the
// end that do not fill a whole T are left out. It needs the GL context to be current, and a T that
// may be filled bytewise.
template <class T>
std::vector<T> read_buffer(const gl::Buffer& buffer) {
    std::vector<T> out(buffer.size() / sizeof(T));
    glGetNamedBufferSubData(buffer.id(), 0, static_cast<GLsizeiptr>(out.size() * sizeof(T)), out.data());
    return out;
}

class SceneryGl : public test::OffscreenRendererTest<kSceneryW, kSceneryH> {
protected:

    // Every mesh's vertex and index bytes, in mesh order.
    std::vector<std::vector<std::byte>> mesh_bytes() {
        std::vector<std::vector<std::byte>> out;
        for (const GpuMesh& m : r().scenery_meshes) {
            // Vertex and index bytes alternate, so mesh k fills entries 2k and 2k + 1. Materials
            // and instances are not part of the comparison.
            out.push_back(read_buffer<std::byte>(m.vertex_buffer));
            out.push_back(read_buffer<std::byte>(m.index_buffer));
        }
        return out;
    }

};

// Six object files cover the ways a material is chosen: a and c name the same two textures, b
// differs in the lit one alone, d names none, e names a missing file and f names a file that is no
// picture.
TEST_F(SceneryGl, PlanUploadSharesMaterialsByDiffuseAndLitTogether) {
    const test::ScratchDir t;
    const fs::path root = t.mkdir("root");
    const fs::path pack = t.mkdir("root/Custom Scenery/Pack");
    const fs::path objects = "root/Custom Scenery/Pack/objects";
    t.write(objects / "a.obj", test::obj8_triangle("box.png", "lit_a.png"));
    t.write(objects / "b.obj", test::obj8_triangle("box.png", "lit_b.png"));
    t.write(objects / "c.obj", test::obj8_triangle("box.png", "lit_a.png"));
    t.write(objects / "d.obj", test::obj8_triangle());
    t.write(objects / "e.obj", test::obj8_triangle("missing.png"));
    t.write(objects / "f.obj", test::obj8_triangle("not_an_image.png"));
    t.write(objects / "not_an_image.png", "no picture here");
    test::write_flat_png(pack / "objects/box.png", 2, 2, {200, 200, 200, 255});
    test::write_flat_png(pack / "objects/lit_a.png", 2, 2, {255, 200, 0, 255});
    test::write_flat_png(pack / "objects/lit_b.png", 2, 2, {0, 200, 255, 255});

    const SceneWorld w = test::level_world(20.0f);
    // Seven placements come from six files. The second "a" must reuse mesh 0, which separates the
    // instance count from the mesh count in the checks below.
    DsfTile tile;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "a"})
        tile.objects.push_back(test::object_at(w, std::string("objects/") + name + ".obj", 40, 40));
    const OverlayTile overlays[] = {{pack, tile}};
    const std::uint32_t count = r().upload_scenery(
        plan_scenery(w, root, SceneryLibrary{}, overlays, kSceneryRadiusM, kSceneryInstanceLimit), root, "TEST");

    // Six object meshes, then roads and three autogen classes (no forest,
    // no cloud atlas under this root).
    ASSERT_EQ(r().scenery_meshes.size(), 10u);
    // Seven placed objects, and one instance for each of the four procedural meshes.
    EXPECT_EQ(count, 7u + 4u);
    ASSERT_EQ(r().scenery_instances.size(), 11u);
    // Instance 6 is the repeated "a" and points back to the first mesh.
    EXPECT_EQ(r().scenery_instances[6].mesh_index, 0u);
    // Instances 7 to 10 belong to meshes 6 to 9. The shift by one comes from the repeated object,
    // which added an instance but no mesh. Procedural vertices are already in world coordinates,
    // so their model matrix must be the identity.
    for (std::uint32_t k = 7; k < 11; ++k) {
        EXPECT_EQ(r().scenery_instances[k].mesh_index, k - 1);
        EXPECT_EQ(r().scenery_instances[k].model, kIdentityMat4);
    }
    const auto& m = r().scenery_meshes;
    // Sharing needs both textures to match: meshes 0 and 2 agree in diffuse and lit, while mesh 1
    // has the same diffuse but another lit texture.
    EXPECT_EQ(m[0].material, m[2].material);
    EXPECT_NE(m[0].material, m[1].material);
    EXPECT_NE(m[0].material, r().default_material);
    for (const std::size_t k : {3u, 4u, 5u, 6u, 7u}) EXPECT_EQ(m[k].material, r().default_material) << k;
    EXPECT_EQ(m[0].index_count, 3u);
    EXPECT_FALSE(m[0].alpha_blend);
    // Reading the third corner back as a Vertex shows that the bytes on the GPU keep the layout of
    // the CPU struct.
    EXPECT_EQ(read_buffer<Vertex>(m[0].vertex_buffer)[2].position, (std::array<float, 3>{0, 1, 0}));
    EXPECT_EQ(r().road_segments.size(), 240u);

    // A second upload replaces everything.
    EXPECT_EQ(r().upload_scenery(SceneryPlan{}, root, "TEST"), 0u);
    EXPECT_TRUE(r().scenery_meshes.empty());
    EXPECT_TRUE(r().road_segments.empty());
}

TEST_F(SceneryGl, WithoutOverlaysRoadsAutogenAndCloudsStillLoadAndRepeatExactly) {
    const test::ScratchDir t;
    const fs::path root = t.mkdir("root");
    // A cloud atlas, and a forest whose texture is no picture: no trees.
    test::write_flat_png(root / kCloudAtlas, 8, 8, {255, 255, 255, 128});
    t.write("root/Resources/default scenery/1000 forests/broad_cld_wet.for",
            "A\n800\nFOREST\nTEXTURE trees.png\nTREE 0 0 128 256 64 1 10 20 2\n");
    t.write("root/Resources/default scenery/1000 forests/trees.png", "not a picture");
    SceneWorld w = test::level_world(20.0f);
    // The code set here is the name that ends the summary record, "around TEST".
    w.icao = "TEST";

    const test::RenderLogCapture log;
    const std::uint32_t count = r().load_scenery(w, root, SceneryLibrary{}, kSceneryRadiusM, kSceneryInstanceLimit);
    EXPECT_EQ(count, 5u);  // roads, three autogen classes, clouds
    ASSERT_EQ(r().scenery_meshes.size(), 5u);
    const GpuMesh& clouds = r().scenery_meshes.back();
    EXPECT_TRUE(clouds.alpha_blend);
    // Each quad has 4 vertices and 6 indices: 2344 / 4 = 586 quads, and 586 * 6 = 3516.
    EXPECT_EQ(clouds.index_count, 3516u);
    EXPECT_EQ(clouds.vertex_buffer.size(), 2344u * sizeof(Vertex));
    // The forest file parses, but its texture cannot be decoded, so the record must report 0
    // trees. The record is checked before the second load, while the capture still holds a single
    // message.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "Loaded 5 3D scenery instances (5 unique meshes, 0 .fac + 900 autogen buildings, 240 "
                                  "road segs, 0 .for trees) around TEST"}));

    // The bytes are copied out before the second load, because that load replaces the meshes they
    // come from.
    const auto first = mesh_bytes();
    EXPECT_EQ(r().load_scenery(w, root, SceneryLibrary{}, kSceneryRadiusM, kSceneryInstanceLimit), 5u);
    EXPECT_TRUE(first == mesh_bytes());
}

// The demo world as the program builds it at KSEA: the airport, and the
// terrain tile of its first runway.
SceneWorld demo_world() {
    const fs::path demo = CORVANE_DEMO_DIR;
    auto airport = load_apt_dat(demo / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", "KSEA");
    // The ASSERT macros need a function returning void, so a failure is recorded with EXPECT and
    // the function leaves by an explicit return of an empty world.
    EXPECT_TRUE(airport.has_value());
    if (!airport) return {};
    auto tile = load_dsf_tile(demo, airport->runways.at(0).lat_1, airport->runways.at(0).lon_1);
    EXPECT_TRUE(tile.has_value());
    // Without a tile the world is built from the airport alone; the check above has then already
    // marked the test as failed.
    return SceneWorld::build(*airport, tile ? std::optional<DsfTile>(std::move(tile->second)) : std::nullopt);
}

TEST_F(SceneryGl, DemoParkFromAbove) {
    const fs::path demo = CORVANE_DEMO_DIR;
    const SceneWorld world = demo_world();
    const test::RenderLogCapture log;
    const std::uint32_t count =
        r().load_scenery(world, demo, build_scenery_library(demo), kSceneryRadiusM, kSceneryInstanceLimit);

    // 250 objects of the 300 placed, then facades, roads, three autogen
    // classes, the forest and the clouds.
    EXPECT_EQ(count, 250u + 7u);
    ASSERT_EQ(r().scenery_instances.size(), count);
    // Three meshes serve the 250 objects. The procedural ones follow at 3 to 9, which puts the
    // roads at index 4, the one left out of the texture check below.
    EXPECT_EQ(r().scenery_meshes.size(), 3u + 7u);
    ASSERT_EQ(log.messages().size(), 1u);
    // The two text checks leave out the autogen, road and tree counts, which depend on the demo
    // ground.
    EXPECT_TRUE(log.messages()[0].starts_with("Loaded 257 3D scenery instances (10 unique meshes, 7 .fac + "))
        << log.messages()[0];
    EXPECT_TRUE(log.messages()[0].ends_with(".for trees) around KSEA")) << log.messages()[0];
    // Every texture but the road asphalt (the airport's) is in the demo tree:
    // objects, facades, roads, three autogen classes, forest, clouds.
    for (const std::size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u})
        EXPECT_NE(r().scenery_meshes[k].material, r().default_material) << k;

    // Straight down from 400 m over the park's centre, north up, at noon,
    // over the untextured terrain.
    const Vec3 centre{static_cast<float>(1300.0), 0.0f, -1550.0f};
    // This test draws the scene pass alone, with no shadow pass before it, so shadows are off
    // before the camera is updated.
    r().shadows_enabled = false;
    const DatarefMap datarefs;
    const CameraFrame cf = r().update_camera(centre + Vec3{0, 400, 0}, centre, kWorldUp, centre + Vec3{0, 5000, 0},
                                             Quat{}, 12.0f, datarefs);
    auto frame = gl::FrameTarget::create(kSceneryW, kSceneryH, gl::TextureFormat::Rgba8UnormSrgb);
    ASSERT_TRUE(frame.has_value()) << frame.error().text;
    // Instance i goes to slot i, and the draw loop below binds the same number.
    for (std::uint32_t i = 0; i < r().scenery_instances.size(); ++i)
        r().model_buffer.write(i, std::as_bytes(std::span(&r().scenery_instances[i].model, 1)));
    // The terrain under it, untextured, in the slot after the instances.
    const auto ground_slot = static_cast<std::uint32_t>(r().scenery_instances.size());
    r().model_buffer.write(ground_slot, std::as_bytes(std::span(&kIdentityMat4, 1)));
    GpuMesh ground = upload_mesh(build_ground_grid(world, centre.x, centre.z, 16000.0f, false), r().default_material,
                                 false);
    // The flag has to be set before the draw, since draw_mesh receives the whole mesh.
    ground.terrain = true;
    {
        // The pass lives in its own block so that it ends before the multisampled target is
        // resolved.
        gl::RenderPass pass({&r().msaa_target.framebuffer(), kSceneryW, kSceneryH, cf.clear_color, kSceneDepthFar, "scene_pass"});
        r().opaque_pipeline.bind();
        r().bind_camera();
        r().bind_model_slot(ground_slot);
        r().bind_material(*ground.material);
        r().draw_mesh(r().opaque_pipeline, ground);
        // Two rounds over all instances: opaque meshes first, blended ones after, so that the
        // blended ones mix with what already lies behind them.
        for (const bool alpha : {false, true}) {
            r().bind_camera();
            for (std::uint32_t i = 0; i < r().scenery_instances.size(); ++i) {
                const GpuMesh& mesh = r().scenery_meshes[r().scenery_instances[i].mesh_index];
                if (mesh.alpha_blend != alpha) continue;
                const gl::Pipeline& pipeline = r().lit_pipeline(alpha, mesh.cutout, ShadowTaps::Both);
                pipeline.bind();
                r().bind_model_slot(i);
                r().bind_material(*mesh.material);
                r().draw_mesh(pipeline, mesh);
            }
        }
    }
    // The multisampled image is resolved into the single-sample frame, which is the one read back
    // and compared.
    r().msaa_target.resolve_into(*frame);
    const auto px = frame->read_rgba8();
    ASSERT_TRUE(px.has_value()) << px.error().text;
    test::expect_image_matches("scenery_demo_park", *px, kSceneryW, kSceneryH);
}

}  // namespace
}  // namespace corvane
