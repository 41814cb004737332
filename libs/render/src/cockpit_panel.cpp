// The cockpit panel's GPU seam: two sRGB textures written from the CPU
// composite at load and after each repaint.
#include "corvane/render/cockpit_panel.hpp"

#include <algorithm>

#include "corvane/gpu/gpu_device.hpp"
#include "corvane/gpu/misuse.hpp"
#include "corvane/panel/panel_repaint.hpp"

namespace corvane {

std::optional<CockpitPanel> CockpitPanel::load(const GpuDevice& device, const AcfAircraft& aircraft,
                                               const std::filesystem::path& aircraft_dir,
                                               const std::filesystem::path& root) {
    CORVANE_GL_EXPECT(device.valid(), "corvane::CockpitPanel::load(): no GPU device");
    // The limit is signed; a negative one is raised to 0 first, since the cast would turn it into
    // a huge size.
    const auto max_side = static_cast<std::uint32_t>(std::max(device.info().max_texture_size, 0));
    std::optional<PanelComposite> composite = compose_panel(aircraft, aircraft_dir, root, max_side);
    if (!composite) return std::nullopt;
    // Both uploads read the composite, so they come before it is moved into the panel, which keeps
    // it for later repaints.
    gl::Texture base = gl::upload_texture_srgb(composite->width, composite->height, composite->base,
                                               "dynamic_cockpit_panel");
    gl::Texture lit = gl::upload_texture_srgb(composite->width, composite->height, composite->lit,
                                              "dynamic_cockpit_panel_lit");
    return CockpitPanel(std::move(*composite), std::move(base), std::move(lit));
}

void CockpitPanel::update(const DatarefMap& store) {
    // Repaints the CPU images and is followed by reading last_repaint, which tells what has to be
    // sent to the GPU.
    repaint_panel(composite_, store);
    const PanelRepaintRecord& repaint = composite_.last_repaint;
    if (repaint.whole) {
        base_.write_rgba8(composite_.base);
        lit_.write_rgba8(composite_.lit);
        return;
    }
    // Only what changed; a panel without instruments mostly keeps its images.
    for (const PanelRect& r : repaint.changed) {
        // The rectangle's edges become an origin and a size: left 10 and right 74 give x = 10 and
        // w = 64. The whole image is passed along with it. Base and lit get the same rectangle, so
        // the two textures stay in step.
        const auto x = static_cast<std::uint32_t>(r.left), y = static_cast<std::uint32_t>(r.top);
        const auto w = static_cast<std::uint32_t>(r.right - r.left), h = static_cast<std::uint32_t>(r.bottom - r.top);
        base_.write_rgba8(composite_.base, x, y, w, h);
        lit_.write_rgba8(composite_.lit, x, y, w, h);
    }
}

}  // namespace corvane
