// The renderer's traffic, ground-service, route-ribbon and prop slots on a
// real (software) GPU: what each setter leaves in its slot, and a small
// parked-aircraft scene drawn through the scene pipelines against a
// reference picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "offscreen_renderer_test.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/ground_services.hpp"
#include "corvane/render/world/showcase_props.hpp"
#include "corvane/render/world/traffic_meshes.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"

namespace corvane {
namespace {

constexpr std::uint32_t kWorldMeshesW = 160, kWorldMeshesH = 90;

class WorldMeshesGl : public test::OffscreenRendererTest<kWorldMeshesW, kWorldMeshesH> {
protected:


    static std::vector<Vertex> read_vertices(const GpuMesh& mesh) {
        std::vector<Vertex> out(mesh.vertex_buffer.size() / sizeof(Vertex));
        glGetNamedBufferSubData(mesh.vertex_buffer.id(), 0, static_cast<GLsizeiptr>(out.size() * sizeof(Vertex)),
                                out.data());
        return out;
    }

    // The slot holds exactly `expected`, uploaded as an opaque default-material mesh.
    void expect_slot(const std::optional<GpuMesh>& slot, const MeshBuilder& expected) {
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(slot->index_count, expected.indices.size());
        EXPECT_EQ(slot->material, r().default_material);
        EXPECT_FALSE(slot->alpha_blend);
        EXPECT_FALSE(slot->terrain);
        const std::vector<Vertex> got = read_vertices(*slot);
        ASSERT_EQ(got.size(), expected.vertices.size());
        for (std::size_t k = 0; k < got.size(); k += 23) {
            EXPECT_EQ(got[k].position, expected.vertices[k].position) << k;
            EXPECT_EQ(got[k].color, expected.vertices[k].color) << k;
        }
    }

};

TEST_F(WorldMeshesGl, TrafficReplacesMeshAndGlowsWhole) {
    const std::vector<TrafficPlacement> first = {{Quat{}, {1, 0, 0, 1}, {0, 0, 0}, true},
                                                 {Quat{}, {1, 0, 0, 1}, {50, 0, 0}, true}};
    const std::vector<TrafficPlacement> second = {{Quat{}, {0, 0, 1, 1}, {0, 10, -300}, false}};
    r().set_traffic(first);
    ASSERT_TRUE(r().traffic_mesh.has_value());
    EXPECT_EQ(r().glow_sprites.size(), 6u);

    r().set_traffic(second);
    const TrafficMesh expected = build_traffic(second);
    expect_slot(r().traffic_mesh, expected.mesh);
    ASSERT_EQ(r().glow_sprites.size(), 3u);
    EXPECT_EQ(r().glow_sprites[2].position, expected.glows[2].position);

    r().set_traffic({});
    EXPECT_FALSE(r().traffic_mesh.has_value());
    EXPECT_TRUE(r().glow_sprites.empty());
}

TEST_F(WorldMeshesGl, ServicesRibbonAndPropsFillOrClearTheirSlots) {
    const GroundServiceState all{Quat{}, {10, 2.6f, 0}, 1.0f, true, true};
    r().set_ground_services(all);
    expect_slot(r().ground_service_mesh, build_ground_services(all));
    r().set_ground_services(GroundServiceState{Quat{}, {}, 0.0f, false, false});
    EXPECT_FALSE(r().ground_service_mesh.has_value());
    r().set_ground_services(all);
    r().set_ground_services(std::nullopt);
    EXPECT_FALSE(r().ground_service_mesh.has_value());

    const std::vector<Vec3> route = {{0, 0, 0}, {0, 0, -40}, {30, 0, -60}};
    r().set_route_ribbon(route);
    expect_slot(r().route_ribbon_mesh, build_route_ribbon(route));
    const Vec3 close[] = {{0, 0, 0}, {0.1f, 0, 0}};
    r().set_route_ribbon(close);
    EXPECT_FALSE(r().route_ribbon_mesh.has_value());
    r().set_route_ribbon(route);
    r().set_route_ribbon({});
    EXPECT_FALSE(r().route_ribbon_mesh.has_value());

    const std::vector<PropPlacement> props = {{{0, 0, 0}, 0.5f, {1, 1, 1, 1}, PropKind::VaporCone},
                                              {{0, 100, 0}, 0.0f, {1, 0, 0, 1}, PropKind::Balloon}};
    r().set_props(props);
    expect_slot(r().prop_mesh, build_props(props));
    r().set_props({});
    EXPECT_FALSE(r().prop_mesh.has_value());
}

// ---------------------------------------------------------------------------
// The parked-aircraft scene at noon
// ---------------------------------------------------------------------------

constexpr Rgba kGrass{0.24f, 0.46f, 0.18f, 1.0f};
constexpr Rgba kWater{0.16f, 0.30f, 0.62f, 1.0f};
constexpr Rgba kOrangeTint{0.96f, 0.62f, 0.16f, 1.0f};
constexpr Rgba kBlueTint{0.14f, 0.44f, 0.82f, 1.0f};
constexpr Rgba kCyanTint{0.16f, 0.72f, 0.94f, 1.0f};

Quat heading_quat(float rad) { return {0.0f, std::sin(rad / 2.0f), 0.0f, std::cos(rad / 2.0f)}; }

// Which pixel (column, row from the top) sees `p`.
std::array<int, 2> project(const CameraUniform& u, const Vec3& p) {
    const Vec4 c = mat4_transform(u.view_proj, {p.x, p.y, p.z, 1.0f});
    const float x = (c[0] / c[3] * 0.5f + 0.5f) * kWorldMeshesW;
    const float y = (0.5f - c[1] / c[3] * 0.5f) * kWorldMeshesH;
    return {saturating_cast<int>(std::floor(x)), saturating_cast<int>(std::floor(y))};
}

// The colour (RGB) of the pixel that sees `p`; black off the picture.
std::array<int, 3> seen_colour(const std::vector<std::uint8_t>& px, const CameraUniform& u, const Vec3& p) {
    const auto [x, y] = project(u, p);
    if (x < 0 || y < 0 || x >= int{kWorldMeshesW} || y >= int{kWorldMeshesH}) return {0, 0, 0};
    const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * kWorldMeshesW + static_cast<std::size_t>(x)) * 4];
    return {q[0], q[1], q[2]};
}

TEST_F(WorldMeshesGl, ParkedAircraftSceneGolden) {
    auto frame = gl::FrameTarget::create(kWorldMeshesW, kWorldMeshesH, gl::TextureFormat::Rgba8UnormSrgb);
    ASSERT_TRUE(frame.has_value()) << frame.error().text;
    r().model_buffer.write(0, std::as_bytes(std::span(&kIdentityMat4, 1)));

    // Ground: grass with a lake to the north-west, both terrain.
    MeshBuilder ground_builder;
    ground_builder.push_quad({-400, 0, -400}, {400, 0, -400}, {400, 0, 400}, {-400, 0, 400}, kGrass);
    ground_builder.push_quad({-400, 0.05f, -400}, {-60, 0.05f, -400}, {-60, 0.05f, -50}, {-400, 0.05f, -50}, kWater);
    GpuMesh ground = upload_mesh(ground_builder, r().default_material, false);
    ground.terrain = true;

    // Two airliners and a light aircraft. The first faces south, towards the
    // camera, with every service at it (it stands on the vehicles' ground)
    // and a taxi route ending at its tug; the second shows its side and fin.
    constexpr float kPi = 3.14159265f;
    const Quat south = heading_quat(kPi);
    const Vec3 serviced{0.0f, kServiceGroundDropM, 0.0f};
    const Vec3 side_on{-40.0f, kServiceGroundDropM, -22.0f};
    const Vec3 light{28.0f, 0.75f, -6.0f};
    const std::vector<TrafficPlacement> traffic = {
        {south, kOrangeTint, serviced, true},
        {heading_quat(kPi / 2.0f), kBlueTint, side_on, true},
        {heading_quat(2.4f), kCyanTint, light, false},
    };
    r().set_traffic(traffic);
    r().set_ground_services(GroundServiceState{south, serviced, 1.0f, true, true});
    const std::vector<Vec3> route = {{15, 0, 75}, {6, 0, 45}, {0, 0, 34}, {0, 0, 26}};
    r().set_route_ribbon(route);

    DatarefMap datarefs;
    r().fov_deg = 44.0f;
    const Vec3 eye{26.0f, 20.0f, 62.0f};
    const CameraFrame cf = r().update_camera(eye, {-2.0f, 0.0f, 2.0f}, kWorldUp, serviced, Quat{}, 12.0f, datarefs);
    const GpuMesh* scene[] = {&ground, &*r().traffic_mesh, &*r().ground_service_mesh, &*r().route_ribbon_mesh};

    // Shadow passes, then the scene pass: sky, then every mesh opaque.
    const auto shadow_pass = [&](gl::DepthTarget& target, std::uint32_t size, gl::Pipeline& pipeline) {
        gl::RenderPass pass({&target.framebuffer(), size, size, {}, 1.0f, "shadow_pass"});
        pipeline.bind();
        r().bind_shadow_camera();
        r().bind_model_slot(0);
        for (const GpuMesh* mesh : scene) r().draw_mesh(pipeline, *mesh);
    };
    shadow_pass(r().shadow_view, kShadowMapSize, r().shadow_pipeline);
    shadow_pass(r().shadow_far_view, kShadowFarMapSize, r().shadow_far_pipeline);
    {
        gl::RenderPass pass({&r().msaa_target.framebuffer(), kWorldMeshesW, kWorldMeshesH, cf.clear_color, kSceneDepthFar, "scene_pass"});
        r().sky_pipeline.bind();
        r().bind_camera();
        r().sky_pipeline.draw(nullptr, 0, 3);
        r().bind_camera();
        r().bind_model_slot(0);
        for (const GpuMesh* mesh : scene) {
            const gl::Pipeline& pipeline = r().lit_pipeline(false, mesh->cutout, ShadowTaps::Both);
            pipeline.bind();
            r().bind_material(*mesh->material);
            r().draw_mesh(pipeline, *mesh);
        }
    }
    r().msaa_target.resolve_into(*frame);
    auto px = frame->read_rgba8();
    ASSERT_TRUE(px.has_value()) << px.error().text;
    test::expect_image_matches("parked_traffic_services", *px, kWorldMeshesW, kWorldMeshesH);

    // Vertex colours of objects keep their hue and brightness: no water or
    // land cover on the green ribbon, the blue cart's top, the fins or the
    // pods (terrain shading would turn the ribbon to grass and the cart's
    // top to dark water). The lake, terrain, is water.
    const CameraUniform& u = cf.uniform;
    struct Probe {
        const char* what;
        Vec3 point;
        int channel;
        int min_value;  // of that channel
    };
    const Probe probes[] = {
        {"ribbon", {0.0f, 0.14f, 30.0f}, 1, 200},
        {"ground power cart top", serviced + Vec3{-5.2f, -1.88f + 0.65f, 14.5f}, 2, 200},
        {"blue fin", side_on + Vec3{15.6f, 4.2f, 0.0f}, 2, 180},
        {"orange pod top", serviced + Vec3{6.2f, -0.5f, 1.8f}, 0, 200},
        {"lake", {-120.0f, 0.05f, -120.0f}, 2, 0},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        const std::array<int, 3> rgb = seen_colour(*px, u, probe.point);
        const int c = probe.channel;
        EXPECT_GT(rgb[c] - std::max(rgb[(c + 1) % 3], rgb[(c + 2) % 3]), 15);
        EXPECT_GE(rgb[c], probe.min_value);
    }
}

}  // namespace
}  // namespace corvane
