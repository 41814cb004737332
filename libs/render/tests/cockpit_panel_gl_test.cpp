// The cockpit panel's textures on a real (software) GPU: what the GPU holds
// after load and after an update is the CPU composite, byte for byte.
#include "corvane/render/cockpit_panel.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane {
namespace {

// Level 0 of a texture as stored, rows in upload order (top row first).
std::vector<std::uint8_t> texture_bytes(const gl::Texture& t) {
    // Four bytes per texel: the 1024 by 556 trainer panel needs 2277376. The 4ull factor makes the
    // whole product 64 bits wide.
    std::vector<std::uint8_t> out(4ull * t.width() * t.height());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The call names the texture directly, so no binding is disturbed. Stored bytes of an sRGB
    // texture come back without conversion to linear, which is what makes an exact comparison with
    // the CPU image possible.
    glGetTextureImage(t.id(), 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(out.size()), out.data());
    // Pack alignment is context state that outlives this call, so it goes back to GL's default of
    // 4 for whatever reads pixels next on the shared device.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return out;
}

TEST(CockpitPanelGl, TexturesHoldTheCompositeAfterLoadAndUpdate) {
    GpuDevice* device = test::test_gpu_device();
    ASSERT_TRUE(device);
    const auto aircraft = test::load_demo_trainer();
    ASSERT_TRUE(aircraft);
    auto panel = CockpitPanel::load(*device, *aircraft, test::demo_trainer_dir(),
                                    find_panel_root(test::demo_trainer_dir()));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->base_texture().width(), 1024u);
    EXPECT_EQ(panel->base_texture().height(), 556u);
    EXPECT_EQ(panel->lit_texture().format(), gl::TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(texture_bytes(panel->base_texture()), panel->composite().pristine_base);
    EXPECT_EQ(texture_bytes(panel->lit_texture()), panel->composite().pristine_lit);

    DatarefMap store;
    test::set_demo_flight_state(store, 2.0f);
    // The route is set before update() so that this update already works with it; the single fix
    // is then looked for in the composite.
    panel->set_route(PanelRoute{.fixes = {{1.0f, 2.0f, "A"}}, .traffic = {{0.5f, 0.5f, 3}}, .range_nm = 10.0f});
    panel->update(store);
    EXPECT_EQ(panel->composite().route.fixes.size(), 1u);
    // Without this check the two comparisons below would also pass if update() had drawn nothing
    // and both sides still held the pristine images.
    EXPECT_NE(panel->composite().base, panel->composite().pristine_base);
    EXPECT_EQ(texture_bytes(panel->base_texture()), panel->composite().base);
    EXPECT_EQ(texture_bytes(panel->lit_texture()), panel->composite().lit);
    // GL keeps an error flag until it is read, so one check at the end covers the load, the update
    // and the readbacks.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Moved, the panel keeps its textures; the source is left empty.
    CockpitPanel moved = std::move(*panel);
    EXPECT_TRUE(panel->base_texture().empty());
    EXPECT_EQ(texture_bytes(moved.base_texture()), moved.composite().base);
}

TEST(CockpitPanelGl, TheGlassCockpitUploadsWhatChanged) {
    GpuDevice* device = test::test_gpu_device();
    ASSERT_TRUE(device);
    const auto wren = load_acf(test::demo_wren_dir() / "Corvane_Wren.acf");
    ASSERT_TRUE(wren);
    auto panel = CockpitPanel::load(*device, *wren, test::demo_wren_dir(), find_panel_root(test::demo_wren_dir()));
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->width(), 2048u);
    // Frames of a climb with its route, a frame with nothing new, then
    // dimmer panel lights: rectangles, nothing, everything.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        DatarefMap store;
        // The state's time stops at 2/60 s: frames 0, 1 and 2 differ, while frame 3 repeats frame
        // 2 exactly and so must repaint nothing.
        test::set_demo_airliner_state(store, static_cast<float>(std::min(frame, 2)) / 60.0f);
        // The store is new in each pass, so the dimmer value exists in frame 4 alone. It is set
        // after the airliner state, so it is the value that counts.
        if (frame == 4) store.set("sim/cockpit2/switches/instrument_brightness_ratio", 0.3f);
        panel->set_route(test::demo_glass_route());
        panel->update(store);
        const PanelRepaintRecord& r = panel->composite().last_repaint;
        EXPECT_EQ(r.whole, frame == 0 || frame == 4);
        if (frame == 3) {
            EXPECT_TRUE(r.changed.empty());
        }
        // The textures are compared in the idle frame too: skipping an upload is right only if the
        // GPU already holds the current composite.
        EXPECT_TRUE(texture_bytes(panel->base_texture()) == panel->composite().base);
        EXPECT_TRUE(texture_bytes(panel->lit_texture()) == panel->composite().lit);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A default aircraft with an empty directory as both its folder and its panel root: load() must
// report no panel through its result instead of failing on the missing image.
TEST(CockpitPanelGl, NoPanelWithoutABackground) {
    GpuDevice* device = test::test_gpu_device();
    ASSERT_TRUE(device);
    test::ScratchDir empty;
    EXPECT_FALSE(CockpitPanel::load(*device, AcfAircraft{}, empty.path, empty.path));
}

}  // namespace
}  // namespace corvane
