// Materials and aircraft models on a real (software) GPU: what lands in the
// textures and buffers, and how a load replaces the model.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/textures.hpp"
#include "corvane/testing/gl_device.hpp"
#include "aircraft_fixture.hpp"
#include "image_fixtures.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Reads level 0 back as four bytes per texel, whatever the storage format. The result is sized
// from the texture, so comparing whole vectors checks the dimensions too. sRGB textures give their
// stored bytes, not linear values.
std::vector<std::uint8_t> texels(const gl::Texture& t) {
    std::vector<std::uint8_t> out(std::size_t{4} * t.width() * t.height());
    glGetTextureImage(t.id(), 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(out.size()), out.data());
    return out;
}

// Returns the debug label, which the tests use to learn which file a texture came from. A label
// longer than 511 characters would come back cut, and a comparison with a very long path would
// then fail.
std::string label_of(const gl::Texture& t) {
    char buf[512] = {};
    GLsizei len = 0;
    glGetObjectLabel(GL_TEXTURE, t.id(), sizeof buf, &len, buf);
    return std::string(buf, static_cast<std::size_t>(len));
}

// Takes the buffer as tightly packed Vertex records, so the count is its byte size divided by
// sizeof(Vertex).
std::vector<Vertex> vertices_of(const GpuMesh& mesh) {
    std::vector<Vertex> out(mesh.vertex_buffer.size() / sizeof(Vertex));
    glGetNamedBufferSubData(mesh.vertex_buffer.id(), 0, static_cast<GLsizeiptr>(out.size() * sizeof(Vertex)),
                            out.data());
    return out;
}

// One renderer for the suite (building one is the slow part); every load
// replaces the model of the test before.
class AircraftModelGl : public ::testing::Test {
protected:
    // Any failure here just leaves renderer null; SetUp then reports it for each test.
    static void SetUpTestSuite() {
        if (!test::test_gpu_device()) return;
        auto device = test::adopt_test_device();
        if (!device) return;
        auto r = Renderer::new_offscreen(std::move(*device), 64, 36);
        if (r) renderer = std::make_unique<Renderer>(std::move(*r));
    }
    static void TearDownTestSuite() {
        // Frees the renderer at the end of the suite instead of leaving it to static destruction
        // at program exit.
        renderer.reset();
        test::test_gpu_device();
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
    // renderer without checking it.
    void SetUp() override { ASSERT_NE(renderer, nullptr) << "no renderer"; }

    // Calls build_material with the renderer's own default views, so one material can be checked
    // without loading an aircraft.
    static std::optional<MaterialRef> build(const fs::path& diffuse, const std::optional<fs::path>& lit,
                                            const std::optional<fs::path>& normal, bool metalness) {
        return build_material(renderer->device, renderer->black_lit_view, renderer->flat_normal_view, diffuse, lit,
                              normal, metalness);
    }
    static inline std::unique_ptr<Renderer> renderer;
};

TEST_F(AircraftModelGl, BuildMaterialUploadsWhatTheRulesLeave) {
    test::ScratchDir t;
    test::write_flat_png(t / "Cockpit_Glass.PNG", 2, 2, {200, 100, 50, 255});
    test::write_flat_png(t / "g_NML.png", 2, 2, {120, 130, 140, 150});

    // A missing lit file: black default lit, flat default normal.
    auto m = build(t / "Cockpit_Glass.PNG", t / "missing_LIT.png", std::nullopt, false);
    ASSERT_TRUE(m.has_value());
    // Refers into the material held by m, so use it only before the loop below assigns m again.
    const Material& glass = **m;
    // The colour bytes must come through unchanged while alpha drops from 255 to 71 in all four
    // texels.
    EXPECT_EQ(texels(glass.diffuse), (std::vector<std::uint8_t>{200, 100, 50, 71, 200, 100, 50, 71, 200, 100, 50, 71,
                                                                200, 100, 50, 71}));
    EXPECT_EQ(glass.diffuse.format(), gl::TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(label_of(glass.diffuse), (t / "Cockpit_Glass.PNG").string());
    // Four bytes in all means the default textures are a single texel each.
    EXPECT_EQ(texels(glass.lit), (std::vector<std::uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(texels(glass.normal), (std::vector<std::uint8_t>{128, 128, 0, 110}));

    // The normal map's blue byte: 0 without NORMAL_METALNESS, kept with it.
    for (const bool metalness : {false, true}) {
        m = build(t / "Cockpit_Glass.PNG", std::nullopt, t / "g_NML.png", metalness);
        ASSERT_TRUE(m.has_value());
        // Normals are data, not colour, so this format must be the linear one, unlike the sRGB
        // diffuse above.
        EXPECT_EQ((*m)->normal.format(), gl::TextureFormat::Rgba8Unorm);
        const auto px = texels((*m)->normal);
        EXPECT_EQ(px[2], metalness ? 140 : 0);
        EXPECT_EQ(px[3], 150);
    }
    // No x.tga was written. A missing diffuse fails the whole material, whereas the missing lit
    // file above only fell back to a default.
    EXPECT_FALSE(build(t / "x.tga", std::nullopt, std::nullopt, false).has_value());
}

TEST_F(AircraftModelGl, LoadsPartsWithMaterialsAndReplacesTheModelWhole) {
    test::ScratchDir t;
    const test::FixtureAircraft f = test::make_fixture_aircraft(t);
    renderer->load_aircraft(f.acf, f.dir, "Red");
    ASSERT_TRUE(renderer->aircraft_parts.has_value());
    const auto& parts = *renderer->aircraft_parts;
    // Eight object files or names are on offer, four attached and four beside the aircraft file,
    // and only four parts come out. The attached glass_front.obj is first, and the cockpit objects
    // follow.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_FALSE(renderer->cockpit_panel.has_value());

    const AircraftPart& glass = parts[0];
    EXPECT_EQ(glass.name, "objects/glass_front.obj");
    EXPECT_TRUE(glass.mesh.alpha_blend);
    EXPECT_EQ(glass.mesh.index_count, 3u);
    EXPECT_EQ(glass.model.vertices.size(), 3u);  // kept whole for animation and picking
    // The 0.72 opacity sits in the vertex colours themselves. The comparison is exact, so the
    // value has to reach the buffer as a float without rounding to a byte.
    for (const Vertex& v : vertices_of(glass.mesh)) EXPECT_EQ(v.color, (Rgba{1, 1, 1, 0.72f}));
    ASSERT_NE(glass.mesh.material, renderer->default_material);
    EXPECT_EQ(texels(glass.mesh.material->diffuse)[0], 255);  // the livery's red body
    // This is the deciding check: the aircraft's own white body also has 255 in red, but its green
    // would be 255 instead of 0.
    EXPECT_EQ(texels(glass.mesh.material->diffuse)[1], 0);
    // 64 bytes mean a 4×4 image; the one-texel black default would give 4. So the .dds was found
    // although the object names a .png.
    EXPECT_EQ(texels(glass.mesh.material->lit).size(), 4u * 4 * 4);  // objects/body_LIT.dds

    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i].mesh.alpha_blend);
        for (const Vertex& v : vertices_of(parts[i].mesh)) EXPECT_EQ(v.color[3], 1.0f);
    }
    EXPECT_NE(parts[1].mesh.material, renderer->default_material);  // B_cockpit.obj: panel.png beside it
    EXPECT_EQ(parts[2].mesh.material, renderer->default_material);  // cockpit.OBJ: texture only in the livery
    EXPECT_EQ(parts[3].mesh.material, renderer->default_material);  // no TEXTURE
    EXPECT_EQ(parts[3].cockpit_kind, 2);

    // A second load replaces the first whole; unreadable or out-of-root
    // textures give the default material, and a JPEG named .png is read as
    // the JPEG it is.
    test::ScratchDir t2;
    const test::FixtureAircraft h = test::make_hostile_aircraft(t2);
    // The parts and glass references above belong to the first model and must not be used after
    // this load, so the checks below read aircraft_parts again.
    renderer->load_aircraft_no_livery(h.acf, h.dir);
    ASSERT_TRUE(renderer->aircraft_parts.has_value());
    std::vector<std::string> names;
    for (const AircraftPart& p : *renderer->aircraft_parts) {
        names.push_back(p.name);
        // Compares two truth values: a part has the default material exactly when it is neither
        // inside.obj nor jpeg_png.obj. For escape.obj both sides are true, for inside.obj both are
        // false.
        EXPECT_EQ(p.mesh.material == renderer->default_material, p.name != "inside.obj" && p.name != "jpeg_png.obj")
            << p.name;
    }
    // Seven objects were attached; the two paths to outside.obj give no part, and the other five
    // keep their order and their names as attached.
    EXPECT_EQ(names, (std::vector<std::string>{"escape.obj", "inside.obj", "empty_png.obj", "truncated_dds.obj",
                                               "jpeg_png.obj"}));
}

TEST_F(AircraftModelGl, PartsNamingOneTextureShareOneGpuCopy) {
    // 40 parts naming one diffuse texture: 30 alone, 10 with one of two lit
    // textures.
    test::ScratchDir t;
    const fs::path dir = t.mkdir("root/Aircraft/Many");
    test::write_flat_png(dir / "objects/shared.png", 2, 2, {90, 90, 90, 255});
    test::write_flat_png(dir / "objects/glow_a.png", 2, 2, {255, 0, 0, 255});
    test::write_flat_png(dir / "objects/glow_b.png", 2, 2, {0, 255, 0, 255});
    AcfAircraft acf;
    acf.name = "Many";
    for (int k = 0; k < 40; ++k) {
        const std::string file = "objects/part" + std::to_string(k) + ".obj";
        // Parts 0 to 29 get no lit texture; from 30 on, even numbers name glow_a.png and odd ones
        // glow_b.png, five parts each.
        const char* lit = k < 30 ? "" : (k % 2 == 0 ? "glow_a.png" : "glow_b.png");
        t.write("root/Aircraft/Many/" + file, test::obj8_triangle("shared.png", lit));
        AcfAttachedObject object;
        object.file = file;
        acf.attached_objects.push_back(object);
    }
    renderer->load_aircraft_no_livery(acf, dir);
    ASSERT_TRUE(renderer->aircraft_parts.has_value());
    const auto& parts = *renderer->aircraft_parts;
    ASSERT_EQ(parts.size(), 40u);

    // Parts naming the same textures hold one material: three in all.
    std::vector<const Material*> materials;
    for (const AircraftPart& p : parts) materials.push_back(p.mesh.material.get());
    // std::unique drops only neighbouring duplicates, so the pointers must be sorted before the
    // distinct ones can be counted.
    std::sort(materials.begin(), materials.end());
    materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
    EXPECT_EQ(materials.size(), 3u);

    // And every diffuse texture is a view of one storage: a texel written
    // through one part shows through all the others.
    const std::uint8_t marked[4] = {1, 2, 3, 4};
    glTextureSubImage2D(parts[0].mesh.material->diffuse.id(), 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, marked);
    // Part 29 shares the material of part 0, while 30 and 39 use the glow_a and glow_b materials,
    // so all three are covered. Index 2 is the blue byte of the marked texel, 90 before the write
    // and 3 after.
    for (const std::size_t i : {std::size_t{29}, std::size_t{30}, std::size_t{39}})
        EXPECT_EQ(texels(parts[i].mesh.material->diffuse)[2], 3) << i;
}

TEST_F(AircraftModelGl, EmptyAircraftGivesAnEmptyModelAndItsRecord) {
    test::ScratchDir t;
    AcfAircraft acf;
    acf.name = "Nothing";
    // Must exist before the load, since it only sees messages logged while its sink is attached.
    test::RenderLogCapture log;
    renderer->load_aircraft(acf, t.mkdir("Aircraft/Nothing"), "Default");
    // An aircraft without objects still gives a model that is present but empty, not an absent
    // one.
    ASSERT_TRUE(renderer->aircraft_parts.has_value());
    EXPECT_TRUE(renderer->aircraft_parts->empty());
    EXPECT_FALSE(renderer->cockpit_panel.has_value());
    // Comparing the whole list also proves that the load logged nothing else, such as a warning
    // about the livery.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Loaded 0 OBJ8 parts for Nothing (dynamic_panel=false)"}));
}

TEST_F(AircraftModelGl, DemoTrainerWithItsLivery) {
    const fs::path dir = fs::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    // Uses the demo aircraft on disk, so this test also depends on the content of that folder: its
    // part order, file names and livery.
    const auto acf = load_acf(dir / "Cessna_172SP.acf");
    ASSERT_TRUE(acf.has_value());
    test::RenderLogCapture log;
    renderer->load_aircraft_no_livery(*acf, dir);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Loaded 4 OBJ8 parts for Corvane Trainer (dynamic_panel=true)"}));
    ASSERT_TRUE(renderer->aircraft_parts && renderer->aircraft_parts->size() == 4);
    const auto& own = (*renderer->aircraft_parts)[0].mesh.material;
    ASSERT_NE(own, renderer->default_material);
    // The label holds the full path, so it tells the aircraft's own texture from the livery's file
    // of the same name.
    EXPECT_EQ(label_of(own->diffuse), (dir / "objects/CRV_trainer_body.png").string());
    EXPECT_EQ((*renderer->aircraft_parts)[1].mesh.material, renderer->default_material);  // the propeller
    EXPECT_TRUE((*renderer->aircraft_parts)[1].mesh.alpha_blend);

    // This load replaces the parts that own refers into, so the check below fetches the first part
    // again.
    renderer->load_aircraft(*acf, dir, "Trainer Red");
    EXPECT_EQ(label_of((*renderer->aircraft_parts)[0].mesh.material->diffuse),
              (dir / "liveries/Trainer Red/objects/CRV_trainer_body.png").string());
}

}  // namespace
}  // namespace corvane
