// The QuickFlight window's tile picture, loaded once as a UI texture.
#include "corvane/gpu/image.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr std::string_view kTilePath = "Resources/bitmaps/qflite.png";

}  // namespace

void load_quickflight_tile(App& app) {
    auto image = load_image_rgba8(app.sim_root / kTilePath);
    if (!image) return;  // tried again in the next pass
    app.qflite_texture = register_ui_texture(app, std::move(*image));
}

}  // namespace corvane
