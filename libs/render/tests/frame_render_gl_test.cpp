// Whole frames on a real (software) GPU at 160 × 90: the demo trainer on a
// flat ground quad at noon with and without shadows, a night scene of
// glows and lines, and the UI drawn over the scene; the frame clock, the
// panel route, the UI texture registry and the offscreen captures; and the
// frame's shortcuts (culling, fewer shadow taps, draws in parts) held to a
// frame drawn in full.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/ui_imgui.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/render/world/mesh_builder.hpp"
#include "corvane/render/world/world_lights.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/ground_quad.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "offscreen_renderer_test.hpp"
#include "world_fixtures.hpp"

namespace corvane {
namespace {

constexpr std::uint32_t kFrameRenderW = 160, kFrameRenderH = 90;

// The scene every picture shares: the trainer parked on a grey-green quad,
// seen from the front left quarter.
constexpr Vec3 kAircraft{0.0f, 1.1f, 0.0f};
constexpr Vec3 kEye{-7.0f, 3.0f, -9.0f};
constexpr Vec3 kTarget{0.0f, 0.9f, 0.0f};
const Quat kNoRotation{};

// A UI of one rectangle of `rgb` (0..255) over the whole screen, drawn with
// the 1 × 1 white texture `id`.
UiFrame solid_rect_ui(UiTextureId id, std::array<int, 3> rgb, std::array<float, 4> rect) {
    UiFrame ui;
    UiDrawList list;
    const auto unit = [](int v) { return static_cast<float>(v) / 255.0f; };
    const std::array<float, 4> c{unit(rgb[0]), unit(rgb[1]), unit(rgb[2]), 1.0f};
    list.vertices = {{{rect[0], rect[1]}, {0, 0}, c}, {{rect[2], rect[1]}, {1, 0}, c},
                     {{rect[2], rect[3]}, {1, 1}, c}, {{rect[0], rect[3]}, {0, 1}, c}};
    list.indices = {0, 1, 2, 0, 2, 3};
    list.commands = {{{0, 0, float(kFrameRenderW), float(kFrameRenderH)}, id, 0, 6}};
    ui.primitives.lists.push_back(std::move(list));
    ui.textures.set.push_back({id, std::nullopt, 1, 1, {255, 255, 255, 255}});
    ui.screen = {{kFrameRenderW, kFrameRenderH}, 1.0f};
    return ui;
}

std::array<int, 4> pixel(const std::vector<std::uint8_t>& rgba, std::uint32_t x, std::uint32_t y,
                         std::uint32_t w = kFrameRenderW) {
    const std::size_t i = (std::size_t{y} * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// One renderer for the suite with the demo trainer and the ground quad.
class FrameRenderGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test::test_gpu_device()) return;
        auto device = test::adopt_test_device();
        if (!device) return;
        auto r = Renderer::new_offscreen(std::move(*device), kFrameRenderW, kFrameRenderH);
        if (!r) return;
        renderer = std::make_unique<Renderer>(std::move(*r));
        const auto trainer = test::load_demo_trainer();
        if (trainer) renderer->load_aircraft_no_livery(*trainer, test::demo_trainer_dir());
        renderer->world_meshes.push_back(test::ground_quad(*renderer, 400.0f));
    }
    static void TearDownTestSuite() {
        renderer.reset();
        test::test_gpu_device();
    }
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << "no renderer";
        ASSERT_TRUE(renderer->aircraft_parts && !renderer->aircraft_parts->empty()) << "no demo trainer";
        renderer->shadows_enabled = true;
        renderer->time = 0.0f;
        renderer->particles.clear();
        renderer->beacon_glows.clear();
    }

    static std::vector<std::uint8_t> capture(float hour, std::span<const DebugLine> lines = {},
                                             const UiFrame& ui = {}, const DatarefMap& refs = {}) {
        auto rgba = capture_frame_rgba(*renderer, kEye, kTarget, kAircraft, kNoRotation, refs, hour, lines,
                                       ui.primitives, ui.textures);
        EXPECT_TRUE(rgba.has_value()) << rgba.error().text;
        return rgba ? std::move(*rgba) : std::vector<std::uint8_t>(std::size_t{4} * kFrameRenderW * kFrameRenderH);
    }

    static inline std::unique_ptr<Renderer> renderer;
};

// ---------------------------------------------------------------------------
// Shortcuts
// ---------------------------------------------------------------------------

// A box of 12 triangles, 2 × 2 × h, standing on the origin.
GpuMesh box_mesh(const Renderer& r, float h, MaterialRef material, bool alpha, Rgba color) {
    MeshBuilder b;
    b.push_box_centre_uv({0.0f, h / 2.0f, 0.0f}, {1.0f, h / 2.0f, 1.0f}, color);
    return upload_mesh(b, material ? std::move(material) : r.default_material, alpha);
}

class FrameShortcutsGl : public test::OffscreenRendererTest<kFrameRenderW, kFrameRenderH> {
protected:
    // The frame's scene pass drawn again in full: every item of the frame's
    // draw list with both shadow cascades, whole, after shadow maps drawn
    // with every caster. Uses the camera and model slots render_frame left.
    std::vector<std::uint8_t> draw_in_full(const DatarefMap& refs) {
        const DrawList list = build_draw_list(
            {r().world_meshes, r().scenery_meshes, r().scenery_instances, {}, kAircraft, kNoRotation}, refs);
        const auto mesh_of = [&](const DrawItem& item) -> const GpuMesh& {
            return item.kind == DrawKind::WorldMesh ? r().world_meshes[item.index] : r().scenery_meshes[item.index];
        };
        for (const auto& [map, pipeline] : {std::pair{&r().shadow_view, &r().shadow_pipeline},
                                            std::pair{&r().shadow_far_view, &r().shadow_far_pipeline}}) {
            const gl::RenderPass pass({&map->framebuffer(), map->size(), map->size(), {}, 1.0f, "shadow_pass"});
            pipeline->bind();
            r().bind_shadow_camera();
            for (const DrawItem& item : list.items) {
                if (item.alpha || item.kind == DrawKind::WorldMesh) continue;
                r().bind_model_slot(item.offset / kModelSlotBytes);
                r().draw_mesh(*pipeline, mesh_of(item), item.first_index, item.index_count);
            }
        }
        auto frame = gl::FrameTarget::create(kFrameRenderW, kFrameRenderH, gl::TextureFormat::Rgba8UnormSrgb);
        EXPECT_TRUE(frame.has_value());
        {
            const Rgba clear = camera_uniform(r().camera_inputs(kEye, kTarget, kWorldUp, kAircraft, kNoRotation, 12.0f),
                                              refs)
                                   .clear_color;
            const gl::RenderPass pass({&r().msaa_target.framebuffer(), kFrameRenderW, kFrameRenderH,
                                       std::array<float, 4>{clear[0], clear[1], clear[2], 1.0f}, kSceneDepthFar,
                                       "scene_pass"});
            r().bind_camera();
            r().sky_pipeline.bind();
            r().sky_pipeline.draw(nullptr, 0, 3);
            for (const bool alpha : {false, true})
                for (const DrawItem& item : list.items) {
                    if (item.alpha != alpha) continue;
                    const GpuMesh& mesh = mesh_of(item);
                    const gl::Pipeline& pipeline = r().lit_pipeline(alpha, mesh.cutout, ShadowTaps::Both);
                    pipeline.bind();
                    r().bind_material(*mesh.material);
                    r().bind_model_slot(item.offset / kModelSlotBytes);
                    r().draw_mesh(pipeline, mesh, item.first_index, item.index_count);
                }
        }
        r().msaa_target.resolve_into(*frame);
        auto px = frame->read_rgba8();
        EXPECT_TRUE(px.has_value());
        return px ? std::move(*px) : std::vector<std::uint8_t>{};
    }
};

TEST_F(FrameShortcutsGl, ShortcutsLeaveTheFrameAsDrawnInFull) {
    constexpr float kPostLiftM = 0.01f;
    // A ground quad, a ring of posts round the eye (some behind it, some in
    // the near cascade's slab, some across its sides), a far row outside
    // both cascades, a see-through post and a cut-out one. The posts stand
    // a centimetre above the ground, as scenery stands above the sunk
    // ground grid: where two surfaces coincide, which one shows is down to
    // rounding, and a draw cut into parts rounds its depth otherwise.
    r().world_meshes.push_back(test::ground_quad(r(), 400.0f));
    const std::uint8_t holes[] = {255, 255, 0, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 255, 0, 0};
    std::vector<std::uint8_t> rgba;
    for (const std::uint8_t a : holes) rgba.insert(rgba.end(), {200, 180, 90, a});
    auto cutout = std::make_shared<Material>();
    cutout->diffuse = gl::upload_texture_srgb(4, 4, rgba, "holes");
    cutout->lit = r().black_lit_view.view(gl::TextureFormat::Rgba8UnormSrgb, "black_lit_1x1");
    cutout->normal = r().flat_normal_view.view(gl::TextureFormat::Rgba8Unorm, "flat_normal_1x1");
    r().scenery_meshes.push_back(box_mesh(r(), 6.0f, nullptr, false, {0.7f, 0.66f, 0.6f, 1.0f}));
    r().scenery_meshes.push_back(box_mesh(r(), 4.0f, nullptr, true, {0.3f, 0.5f, 0.9f, 0.5f}));
    r().scenery_meshes.push_back(box_mesh(r(), 5.0f, cutout, false, {1.0f, 1.0f, 1.0f, 1.0f}));
    ASSERT_FALSE(r().scenery_meshes[0].cutout);
    ASSERT_TRUE(r().scenery_meshes[2].cutout);
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 0.2618f;
        const float d = 3.0f + static_cast<float>(i % 4) * 4.0f;
        const std::uint32_t mesh = i % 7 == 3 ? 1u : (i % 5 == 2 ? 2u : 0u);
        r().scenery_instances.push_back(
            {mat4_translation({kEye.x + d * std::cos(a), kPostLiftM, kEye.z + d * std::sin(a)}), mesh});
    }
    for (int i = 0; i < 6; ++i)
        r().scenery_instances.push_back(
            {mat4_translation({-300.0f + 120.0f * static_cast<float>(i), kPostLiftM, 380.0f}), 0});

    // Looking north-east and looking east: the near cascade's slab crosses
    // the view along either of its axes. In the rain the posts next to the
    // eye take the raindrops, the far row does not; the landing light
    // reaches all but the far row.
    const Vec3 east_eye{-20.0f, 3.0f, 0.0f};
    const struct {
        Vec3 eye;
        bool shadows;
        float rain;
    } views[] = {{kEye, true, 0.0f}, {east_eye, true, 0.0f}, {kEye, false, 0.0f}, {kEye, true, 0.6f}};
    for (const auto& [eye, shadows, rain] : views) {
        SCOPED_TRACE(testing::Message() << "shadows " << shadows << ", rain " << rain);
        r().shadows_enabled = shadows;
        r().weather_fx = {rain, 0.0f, 0.0f, 0.0f};
        const DatarefMap refs;
        auto shortcut = r().render_to_rgba(eye, kTarget, kAircraft, kNoRotation, refs, 12.0f, {});
        ASSERT_TRUE(shortcut.has_value());
        const std::vector<std::uint8_t> full = draw_in_full(refs);
        const test::ImageDiff d = test::diff_images(*shortcut, full, kFrameRenderW, kFrameRenderH);
        EXPECT_EQ(d.pixels_off, 0u) << "largest difference " << d.max_channel_diff;
        EXPECT_LE(d.max_channel_diff, 1);
    }
}

// The ground left out under a runway and the sky left out under its floor
// leave the frame as drawn with both, up to the rounding of the ground's
// pieces beside the runway: from on the runway, over the airport, and from
// low beside the runway.
TEST_F(FrameShortcutsGl, GroundUnderTheRunwayAndSkyUnderItsFloorLeftOutUnseen) {
    SceneWorld world = test::tile_world(test::raster_tile(100.0f, 100.0f, 100.0f, 100.0f));
    SceneRunway rw;
    rw.end_1 = {0.0f, world.terrain_height(0.0f, 0.0f), 0.0f};
    rw.end_2 = {0.0f, world.terrain_height(0.0f, -3000.0f), -3000.0f};
    rw.center = (rw.end_1 + rw.end_2) * 0.5f;
    rw.length_m = 3000.0f;
    rw.width_m = 45.0f;
    world.runways = {rw};
    r().build_airport_world(world, std::nullopt);
    ASSERT_EQ(r().ground_covers.size(), 1u);
    ASSERT_TRUE(r().ground_extent.has_value());
    ASSERT_NE(r().world_meshes[0].index_count, kGroundGridIndices) << "the ground is cut";

    const MeshBuilder grid = build_ground_grid(world, 0, 0, kAirportGroundRadiusM, false);
    const std::vector<GroundCover> covers = r().ground_covers;
    const std::optional<GroundSquare> extent = r().ground_extent;
    const auto render = [&](const Vec3& eye, const Vec3& target, bool shortcuts) {
        r().world_meshes[0] = upload_ground_mesh(
            cut_ground_under(grid, shortcuts ? std::span<const GroundCover>(covers) : std::span<const GroundCover>()),
            r().ground_material);
        r().ground_extent = shortcuts ? extent : std::nullopt;
        auto rgba = r().render_to_rgba(eye, target, kAircraft, kNoRotation, DatarefMap{}, 12.0f, {});
        EXPECT_TRUE(rgba.has_value());
        return rgba ? std::move(*rgba) : std::vector<std::uint8_t>{};
    };
    const struct {
        const char* what;
        Vec3 eye, target;
    } views[] = {
        {"on the runway", {3.0f, 5.0f, -40.0f}, {0.0f, 3.0f, -400.0f}},
        {"over the airport", {-600.0f, 350.0f, 500.0f}, {0.0f, 0.0f, -1500.0f}},
        {"low beside the runway", {120.0f, 2.5f, -900.0f}, {-60.0f, 0.0f, -1300.0f}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        const std::vector<std::uint8_t> with = render(v.eye, v.target, false);
        const std::vector<std::uint8_t> without = render(v.eye, v.target, true);
        const test::ImageDiff d = test::diff_images(without, with, kFrameRenderW, kFrameRenderH);
        EXPECT_EQ(d.pixels_off, 0u) << "largest difference " << d.max_channel_diff;
    }
}

// Frames drawn one after another keep the still casters' shadow depth and
// draw the aircraft's anew: whatever changed between them, the last frame
// is the one a renderer that kept nothing draws.
TEST_F(FrameShortcutsGl, KeptShadowDepthLeavesTheFrameAsDrawnAnew) {
    const auto trainer = test::load_demo_trainer();
    ASSERT_TRUE(trainer.has_value());
    r().load_aircraft_no_livery(*trainer, test::demo_trainer_dir());
    ASSERT_TRUE(r().aircraft_parts && !r().aircraft_parts->empty());
    r().world_meshes.push_back(test::ground_quad(r(), 400.0f));
    r().scenery_meshes.push_back(box_mesh(r(), 6.0f, nullptr, false, {0.7f, 0.66f, 0.6f, 1.0f}));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f, d = 5.0f + static_cast<float>(i % 3) * 4.0f;
        r().scenery_instances.push_back({mat4_translation({d * std::cos(a), 0.0f, d * std::sin(a)}), 0});
    }
    DatarefMap outside;
    outside.set(kViewIsExternalDataref, 1.0f);

    // A chase view 30 m out puts the near cascade on the aircraft (it moves
    // with it); the close view puts it on the eye (the aircraft moves in it).
    const Vec3 chase{-20.0f, 8.0f, -22.0f};
    const Vec3 turned{24.0f, 9.0f, -18.0f};
    const Vec3 close{-3.0f, 2.5f, -3.5f};
    const Vec3 east{1.0f, 0.0f, 0.0f};
    const struct {
        const char* what;
        std::vector<Vec3> aircraft;  // one frame each; the last one is compared
        Vec3 eye;
        float hour;
        void (*change)(Renderer&);
    } steps[] = {
        {"the first frame", {kAircraft}, chase, 12.0f, nullptr},
        {"the same frame again", {kAircraft}, chase, 12.0f, nullptr},
        {"the aircraft rolled 10 cm", {kAircraft + east * 0.1f}, chase, 12.0f, nullptr},
        {"the aircraft taxied on", {kAircraft + east * 6.0f, kAircraft + east * 12.0f}, chase, 12.0f, nullptr},
        {"the aircraft stopped", {kAircraft + east * 12.0f, kAircraft + east * 12.0f}, chase, 12.0f, nullptr},
        {"the aircraft came back", {kAircraft}, chase, 12.0f, nullptr},
        {"the sun lower", {kAircraft}, chase, 16.5f, nullptr},
        {"a post added", {kAircraft}, chase, 16.5f,
         [](Renderer& r) { r.scenery_instances.push_back({mat4_translation({-3.0f, 0.0f, 6.0f}), 0}); }},
        {"a post removed", {kAircraft}, chase, 16.5f,
         [](Renderer& r) { r.scenery_instances.erase(r.scenery_instances.begin() + 2); }},
        {"the camera turned", {kAircraft}, turned, 16.5f, nullptr},
        {"the close view, the aircraft moving in it", {kAircraft + east * 2.0f, kAircraft}, kEye, 16.5f, nullptr},
        {"by the wing, the aircraft rolling under the eye's cascade",
         {kAircraft + east * 1.5f, kAircraft + east * 0.5f, kAircraft}, close, 16.5f, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change) step.change(r());
        Result<std::vector<std::uint8_t>> kept = fail("no frame");
        for (const Vec3& aircraft : step.aircraft) {
            r().time = 0.0f;
            kept = r().render_to_rgba(step.eye, kTarget, aircraft, kNoRotation, outside, step.hour, {});
            ASSERT_TRUE(kept.has_value());
        }
        r().invalidate_shadow_cache();
        r().time = 0.0f;
        const auto anew =
            r().render_to_rgba(step.eye, kTarget, step.aircraft.back(), kNoRotation, outside, step.hour, {});
        ASSERT_TRUE(anew.has_value());
        const test::ImageDiff d = test::diff_images(*kept, *anew, kFrameRenderW, kFrameRenderH);
        EXPECT_EQ(d.pixels_off, 0u) << "largest difference " << d.max_channel_diff;
    }
}

TEST_F(FrameRenderGl, TrainerAtNoonWithAndWithoutShadows) {
    DatarefMap outside;
    outside.set(kViewIsExternalDataref, 1.0f);
    test::expect_image_matches("frame_trainer_noon_shadows", capture(12.0f, {}, {}, outside), kFrameRenderW, kFrameRenderH);
    renderer->shadows_enabled = false;
    test::expect_image_matches("frame_trainer_noon_no_shadows", capture(12.0f, {}, {}, outside), kFrameRenderW, kFrameRenderH);
}

TEST_F(FrameRenderGl, TrainerAtNoonAfterTheAircraftMoved) {
    // Frames with the aircraft elsewhere first: from 30 m (the near cascade
    // on the aircraft), then nearer (on the eye) and a step from its place.
    DatarefMap outside;
    outside.set(kViewIsExternalDataref, 1.0f);
    for (const Vec3& elsewhere : {Vec3{18.0f, 1.1f, 14.0f}, Vec3{3.0f, 1.1f, 2.0f}, Vec3{0.4f, 1.1f, 0.0f}}) {
        const auto rgba =
            capture_frame_rgba(*renderer, kEye, kTarget, elsewhere, kNoRotation, outside, 12.0f, {}, {}, {});
        ASSERT_TRUE(rgba.has_value()) << rgba.error().text;
    }
    renderer->time = 0.0f;
    test::expect_image_matches("frame_trainer_noon_shadows", capture(12.0f, {}, {}, outside), kFrameRenderW, kFrameRenderH);
}

TEST_F(FrameRenderGl, NightGlowsAndLines) {
    // 40 lines: a fan of coloured segments on the ground and a row of light
    // stars in front of the aircraft; two beacons, particles and a sprite.
    std::vector<DebugLine> lines;
    for (int i = 0; i < 28; ++i) {
        const float a = static_cast<float>(i) * 0.11f;
        lines.push_back({{3.0f, 0.05f, 3.0f}, {3.0f + 12.0f * std::cos(a), 0.05f, 3.0f - 12.0f * std::sin(a)},
                         {0.2f + 0.03f * float(i), 0.9f, 1.0f - 0.03f * float(i), 1.0f}});
    }
    for (int i = 0; i < 4; ++i) push_light_star(lines, {-4.0f + 2.5f * float(i), 0.4f, -4.0f}, 0.3f, {1.0f, 0.75f, 0.3f, 1.0f});
    ASSERT_EQ(lines.size(), 40u);
    renderer->beacon_glows = {{10.0f, 6.0f, 30.0f}, {-12.0f, 5.0f, 25.0f}};
    emit_fire_plume(renderer->particles, {4.0f, 0.5f, -3.0f}, {1.0f, 0.0f, 0.0f});
    renderer->glow_sprites = {{{-3.0f, 2.0f, 2.0f}, 0.4f, {0.2f, 0.4f, 1.0f, 1.0f}}};
    DatarefMap refs;
    refs.set(kViewIsExternalDataref, 1.0f);
    refs.set("sim/cockpit2/switches/navigation_lights_on", 1.0f);
    const auto rgba = capture(22.0f, lines, {}, refs);
    renderer->glow_sprites.clear();
    test::expect_image_matches("frame_night_glows_lines", rgba, kFrameRenderW, kFrameRenderH);
}

TEST_F(FrameRenderGl, ImGuiWindowOverTheNoonScene) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    declare_ui_renderer(io);
    io.DisplaySize = ImVec2(float(kFrameRenderW), float(kFrameRenderH));
    io.DeltaTime = 1.0f / 60.0f;
    int font_id = 0;
    UiFrame ui;
    ui.textures.set.push_back(font_atlas_texture_set(*io.Fonts, &font_id));
    for (int pass = 0; pass < 2; ++pass) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(8, 8));
        ImGui::SetNextWindowSize(ImVec2(116, 74));
        ImGui::Begin("Corvane");
        ImGui::Text("IAS 95 kt");
        ImGui::Button("Pause");
        ImGui::End();
        ImGui::Render();
    }
    ui.primitives = ui_primitives_from(ImGui::GetDrawData());
    ui.screen = ui_screen_from(ImGui::GetDrawData());
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
    ASSERT_FALSE(ui.primitives.lists.empty());
    EXPECT_EQ(ui.screen.size_px, (std::array<std::uint32_t, 2>{kFrameRenderW, kFrameRenderH}));

    DatarefMap outside;
    outside.set(kViewIsExternalDataref, 1.0f);
    ui.textures.free.push_back(&font_id);
    test::expect_image_matches("frame_noon_imgui_window", capture(12.0f, {}, ui, outside), kFrameRenderW, kFrameRenderH);
    EXPECT_FALSE(renderer->ui_renderer.has_texture(&font_id));  // freed after the submit
}

TEST_F(FrameRenderGl, UiColoursAreWrittenUnencoded) {
    int white = 0;
    UiFrame ui = solid_rect_ui(&white, {51, 102, 153}, {0, 0, float(kFrameRenderW), float(kFrameRenderH) / 2});
    const auto rgba = capture(12.0f, {}, ui);
    EXPECT_EQ(pixel(rgba, 80, 20), (std::array<int, 4>{51, 102, 153, 255}));
    EXPECT_NE(pixel(rgba, 80, 70), (std::array<int, 4>{51, 102, 153, 255}));  // the scene below the rect

    // Region update of the registered texture, then an unknown id: the rect
    // turns black, then is skipped.
    ui.textures.set = {{&white, std::array<std::uint32_t, 2>{0, 0}, 1, 1, {0, 0, 0, 255}}};
    EXPECT_EQ(pixel(capture(12.0f, {}, ui), 80, 20), (std::array<int, 4>{0, 0, 0, 255}));
    int unknown = 0;
    ui.textures.set.clear();
    ui.primitives.lists[0].commands[0].texture = &unknown;
    EXPECT_NE(pixel(capture(12.0f, {}, ui), 80, 20), (std::array<int, 4>{0, 0, 0, 255}));
    renderer->ui_renderer.free_texture(&white);
}

TEST_F(FrameRenderGl, HostileInputDrawsWithoutCrashing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<DebugLine> lines = {{{nan, 0, 0}, {1, nan, 0}, {1, 1, 1, 1}},
                                          {{0, 0, 0}, {nan, nan, nan}, {nan, 1, 1, 1}}};
    int id = 0;
    UiFrame ui = solid_rect_ui(&id, {255, 0, 0}, {0, 0, 10, 10});
    ui.primitives.lists[0].indices[2] = 99;                                     // beyond the list's vertices
    ui.primitives.lists.push_back(ui.primitives.lists[0]);
    ui.primitives.lists[1].indices[2] = 2;
    ui.primitives.lists[1].commands[0].index_count = 600;                       // beyond its indices
    ui.textures.set.push_back({&id, std::nullopt, 4, 4, {1, 2, 3}});             // too few bytes
    ui.textures.set.push_back({&id, std::array<std::uint32_t, 2>{3, 3}, 2, 2, std::vector<std::uint8_t>(16)});
    ui.textures.free.push_back(nullptr);                                        // never registered
    renderer->particles.push_back({{1, 1, 1, 1}, {nan, 0, 0}, {}, nan, 0, nan, nan});
    (void)capture(nan, lines, ui);
    renderer->particles.clear();

    // An empty UI frame uploads no UI buffers.
    (void)capture(12.0f);
    EXPECT_TRUE(renderer->ui_renderer.vertex_buffer().empty());
    EXPECT_TRUE(renderer->ui_renderer.index_buffer().empty());
    renderer->ui_renderer.free_texture(&id);
}

TEST_F(FrameRenderGl, ClockAdvancesOneSixtiethPerFrame) {
    renderer->time = 5.0f;
    (void)capture(12.0f);
    (void)capture(12.0f);
    EXPECT_FLOAT_EQ(renderer->time, 5.0f + 2.0f / 60.0f);
}

TEST_F(FrameRenderGl, PanelRouteReachesOnlyALoadedPanel) {
    ASSERT_TRUE(renderer->cockpit_panel.has_value()) << "the demo trainer has a panel";
    PanelRoute route;
    route.fixes = {{1.0f, 5.0f, "KSEA"}, {-2.0f, 12.0f, "SEA"}};
    route.range_nm = 10.0f;
    renderer->set_panel_route(route);
    EXPECT_EQ(renderer->cockpit_panel->composite().route.fixes.size(), 2u);
    EXPECT_EQ(renderer->cockpit_panel->composite().route.range_nm, 10.0f);
    renderer->set_panel_route({});
    EXPECT_TRUE(renderer->cockpit_panel->composite().route.fixes.empty());

    // Without an aircraft the route is dropped.
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device.has_value());
    auto bare = Renderer::new_offscreen(std::move(*device), 16, 16);
    ASSERT_TRUE(bare.has_value());
    bare->set_panel_route(route);
    EXPECT_FALSE(bare->cockpit_panel.has_value());
    bare = Result<Renderer>(fail("dropped"));
    test::test_gpu_device();
}

TEST_F(FrameRenderGl, CapturesAtFullSizeAndToFiles) {
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device.has_value());
    auto big = Renderer::new_offscreen(std::move(*device), 1600, 900);
    ASSERT_TRUE(big.has_value());
    big->shadows_enabled = false;
    const DatarefMap refs;
    auto rgba = big->render_to_rgba(kEye, kTarget, kAircraft, kNoRotation, refs, 12.0f, {});
    ASSERT_TRUE(rgba.has_value()) << rgba.error().text;
    EXPECT_EQ(rgba->size(), 5'760'000u);

    test::ScratchDir t;
    const auto path = t / "out/sub/a.png";
    auto written = big->render_to_file(kEye, kTarget, kAircraft, kNoRotation, refs, 12.0f, {}, path);
    ASSERT_TRUE(written.has_value()) << written.error().text;
    const auto back = load_image_rgba8(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 1600u);
    EXPECT_EQ(back->height, 900u);

    // A path that cannot be written is an error, not a crash.
    t.write("blocker", "x");
    EXPECT_FALSE(big->render_to_file(kEye, kTarget, kAircraft, kNoRotation, refs, 12.0f, {}, t / "blocker/a.png"));
    EXPECT_FALSE(big->render_with_ui_to_file(kEye, kTarget, kAircraft, kNoRotation, refs, 12.0f, {}, {},
                                             t / "a.bmp"));
    big = Result<Renderer>(fail("dropped"));
    test::test_gpu_device();
}

}  // namespace
}  // namespace corvane
