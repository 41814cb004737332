#pragma once
// The aircraft's 1:1 cockpit panel on the GPU: the CPU composite
// (panel_composite.hpp) and its two sRGB textures, "dynamic_cockpit_panel"
// (the panel) and "dynamic_cockpit_panel_lit" (its night lighting), both
// written whole at load and after every repaint that may have changed all
// of them, else in the rectangles the repaint changed.
//
// The seam needs from the GPU layer only texture creation and level writes
// (whole or a rectangle); the renderer binds the two textures itself, with its own sampler
// and flat normal, to the cockpit batches flagged as panel surfaces. Main
// thread only, with the panel's device current; move-only.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

class DatarefMap;
class GpuDevice;
struct AcfAircraft;

class CockpitPanel {
public:
    // Composites the aircraft's panel (compose_panel, with the device's
    // largest texture side as the limit) and uploads both images. None when
    // the aircraft has no usable panel background. `root` is the
    // installation root (find_panel_root).
    static std::optional<CockpitPanel> load(const GpuDevice& device, const AcfAircraft& aircraft,
                                            const std::filesystem::path& aircraft_dir,
                                            const std::filesystem::path& root);

    // Repaints the panel from `store` (repaint_panel) and writes what changed
    // of both images into their textures; the frame's passes then sample this
    // call's images.
    void update(const DatarefMap& store);

    // Replaces what the maps and plan pages show (plan, traffic, range, airport).
    void set_route(PanelRoute route) { composite_.route = std::move(route); }

    const gl::Texture& base_texture() const { return base_; }
    const gl::Texture& lit_texture() const { return lit_; }
    const PanelComposite& composite() const { return composite_; }
    std::uint32_t width() const { return composite_.width; }
    std::uint32_t height() const { return composite_.height; }

private:
    CockpitPanel(PanelComposite composite, gl::Texture base, gl::Texture lit)
        : composite_(std::move(composite)), base_(std::move(base)), lit_(std::move(lit)) {}

    PanelComposite composite_;
    gl::Texture base_;  // "dynamic_cockpit_panel"
    gl::Texture lit_;   // "dynamic_cockpit_panel_lit"
};

}  // namespace corvane
