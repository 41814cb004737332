// The renderer's ground recentring and windsock meshes on a real (software)
// GPU: what lands in the buffers and which world meshes are replaced.
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "corvane/render/renderer.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/render/world/mesh_builder.hpp"
#include "corvane/render/world/windsocks.hpp"
#include "corvane/testing/gl_device.hpp"
#include "world_fixtures.hpp"

namespace corvane {
namespace {

// Runs the real renderer on the shared test device and reads its GPU buffers back. A test makes a
// 64 × 36 offscreen renderer, fills world_meshes with boxes where it needs them, calls
// recenter_ground_grid or set_windsocks, and compares the result with what the CPU-side builders
// give for the same arguments. Buffer ids serve as identity: an unchanged id means that a mesh was
// left alone.
class WorldGeometryGl : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test reaches a GL call
    // without a device.
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    void TearDown() override { test::test_gpu_device(); }

    static Renderer offscreen() {
        auto device = test::adopt_test_device();
        EXPECT_TRUE(device.has_value());
        auto r = Renderer::new_offscreen(std::move(*device), 64, 36);
        // ASSERT macros need a function returning void, so a helper that returns a Renderer throws
        // instead, and GoogleTest reports the exception as a failure of that test.
        if (!r) throw std::runtime_error(r.error().text);
        return std::move(*r);
    }

    // Three world meshes: a stand-in ground and two others.
    static void fill_world(Renderer& r) {
        // Each box has 6 faces of 2 triangles, 36 indices, which tells it apart from a ground grid
        // later on.
        for (int k = 0; k < 3; ++k) {
            MeshBuilder m;
            m.push_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
            r.world_meshes.push_back(upload_mesh(m, r.default_material, false));
        }
    }

    // Reads by buffer name, so no binding changes. The offset assumes tightly packed Vertex
    // records, and index must stay below the mesh's vertex count: GL copies nothing for a range
    // past the buffer's end.
    static Vertex read_vertex(const GpuMesh& mesh, std::size_t index) {
        Vertex v;
        glGetNamedBufferSubData(mesh.vertex_buffer.id(), static_cast<GLintptr>(index * sizeof(Vertex)), sizeof v, &v);
        return v;
    }
};

TEST_F(WorldGeometryGl, RecentreWithoutMeshesOrTilesOnlyMovesTheCentre) {
    Renderer r = offscreen();
    r.recenter_ground_grid(test::ramp_world(), 1200, -800);
    EXPECT_EQ(r.grid_centre, (std::array<float, 2>{1200, -800}));
    EXPECT_TRUE(r.world_meshes.empty());

    fill_world(r);
    const std::uint32_t ground_vb = r.world_meshes[0].vertex_buffer.id();
    // A flat world has no tiles to build a grid from, so the box in slot 0 must keep its buffer,
    // its 36 indices and its terrain flag while the centre still moves.
    r.recenter_ground_grid(test::flat_world(5), 4500, 300);
    EXPECT_EQ(r.grid_centre, (std::array<float, 2>{4500, 300}));
    EXPECT_EQ(r.world_meshes[0].vertex_buffer.id(), ground_vb);
    EXPECT_EQ(r.world_meshes[0].index_count, 36u);
    EXPECT_FALSE(r.world_meshes[0].terrain);
}

TEST_F(WorldGeometryGl, RecentreReplacesMeshZeroInPlace) {
    Renderer r = offscreen();
    fill_world(r);
    const std::uint32_t other_vb[2] = {r.world_meshes[1].vertex_buffer.id(), r.world_meshes[2].vertex_buffer.id()};
    const SceneWorld world = test::ramp_world();

    // Untextured: the ground material is the default one.
    r.recenter_ground_grid(world, 4500, 300);
    ASSERT_EQ(r.world_meshes.size(), 3u);
    const GpuMesh& ground = r.world_meshes[0];
    // The grid has 141 × 141 = 19,881 vertices and 140 × 140 cells of 6 indices, 117,600.
    EXPECT_EQ(ground.index_count, 117'600u);
    EXPECT_EQ(ground.vertex_buffer.size(), 19'881u * sizeof(Vertex));
    EXPECT_TRUE(ground.terrain);
    EXPECT_FALSE(ground.alpha_blend);
    EXPECT_EQ(ground.material, r.ground_material);
    EXPECT_EQ(r.world_meshes[1].vertex_buffer.id(), other_vb[0]);
    EXPECT_EQ(r.world_meshes[2].vertex_buffer.id(), other_vb[1]);
    EXPECT_FALSE(r.world_meshes[1].terrain);

    const MeshBuilder expected = build_ground_grid(world, 4500, 300, 16000, false);
    // First, middle and last vertex: 9,940 is row 70, column 70 of the 141 × 141 grid.
    for (const std::size_t k : {std::size_t{0}, std::size_t{9'940}, std::size_t{19'880}}) {
        const Vertex v = read_vertex(ground, k);
        EXPECT_EQ(v.position, expected.vertices[k].position) << k;
        EXPECT_EQ(v.color, expected.vertices[k].color) << k;
    }
    EXPECT_FLOAT_EQ(read_vertex(ground, 0).position[0], 4500.0f - 16000.0f);

    // A ground material of its own makes the grid textured.
    r.ground_material = std::make_shared<const Material>();
    r.recenter_ground_grid(world, 0, 0);
    EXPECT_EQ(r.world_meshes[0].material, r.ground_material);
    EXPECT_EQ(r.world_meshes[0].material.use_count(), 2);  // the renderer's and the mesh's
    const MeshBuilder textured = build_ground_grid(world, 0, 0, 16000, true);
    EXPECT_EQ(read_vertex(r.world_meshes[0], 100).color, textured.vertices[100].color);
    EXPECT_NE(textured.vertices[100].color, expected.vertices[100].color);
}

TEST_F(WorldGeometryGl, WindsocksFollowThePositionsAndTheLastWind) {
    Renderer r = offscreen();
    r.set_windsocks(210, 5);
    EXPECT_FALSE(r.windsock_mesh.has_value());

    // Setting the positions builds nothing by itself; the mesh comes with the next set_windsocks
    // call.
    r.windsock_positions = {{10, 2, -4}, {300, 1, 80}, {-50, 0, 0}};
    r.set_windsocks(0, 12);
    ASSERT_TRUE(r.windsock_mesh.has_value());
    EXPECT_EQ(r.windsock_mesh->index_count, 3u * 24u);
    EXPECT_EQ(r.windsock_mesh->material, r.default_material);
    EXPECT_FALSE(r.windsock_mesh->terrain || r.windsock_mesh->alpha_blend);
    const MeshBuilder expected = build_windsocks(r.windsock_positions, 0, 12);
    for (const std::size_t k : {std::size_t{0}, std::size_t{47}}) {
        const Vertex v = read_vertex(*r.windsock_mesh, k);
        EXPECT_EQ(v.position, expected.vertices[k].position);
        EXPECT_EQ(v.color, kWindsockColor);
    }

    r.windsock_positions.clear();
    // With no positions left the call must drop the old mesh, not keep the last one.
    r.set_windsocks(0, 12);
    EXPECT_FALSE(r.windsock_mesh.has_value());
}

}  // namespace
}  // namespace corvane
