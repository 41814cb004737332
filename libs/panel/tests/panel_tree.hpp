#pragma once
// Test support for panel loading: a small installation tree written at test
// time (a background, shared and aircraft bitmaps as tiny PNGs) and
// instruments made in code.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "panel_canvas.hpp"

namespace corvane::test {

inline std::string png_bytes(const PanelBitmap& bitmap) {
    const auto bytes = encode_png(bitmap.pixels, bitmap.width, bitmap.height);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::string(as_text(*bytes)) : std::string();
}

// root/
//   Resources/bitmaps/cockpit/<shared>.png
//   aircraft/cockpit_3d/-PANELS-/Panel.png, aircraft/cockpit/<own>.png
struct PanelTree {
    ScratchDir dir;

    std::filesystem::path root() const { return dir.path; }
    std::filesystem::path aircraft_dir() const { return dir / "aircraft"; }

    void write_background(const PanelBitmap& picture,
                          std::string_view rel = "cockpit_3d/-PANELS-/Panel.png") const {
        dir.write(std::filesystem::path("aircraft") / rel, png_bytes(picture));
    }
    void write_shared(std::string_view name, const PanelBitmap& bitmap) const {
        dir.write(std::filesystem::path("Resources/bitmaps/cockpit") / (std::string(name) + ".png"), png_bytes(bitmap));
    }
    void write_own(std::string_view name, const PanelBitmap& bitmap) const {
        dir.write(std::filesystem::path("aircraft/cockpit") / (std::string(name) + ".png"), png_bytes(bitmap));
    }
    void write_shared_raw(std::string_view file, std::string_view bytes) const {
        dir.write(std::filesystem::path("Resources/bitmaps/cockpit") / file, bytes);
    }

    std::optional<PanelComposite> compose(const AcfAircraft& aircraft, std::uint32_t max_side = 16384) const {
        return compose_panel(aircraft, aircraft_dir(), root(), max_side);
    }
};

// An instrument of type `type` drawing `image` centred at panel pixel
// (x, y), y counted from the top of a panel `panel_height` high.
inline AcfPanelInstrument panel_instrument(std::string type, std::string image, float x, float y,
                                           float panel_height) {
    AcfPanelInstrument i;
    i.type_name = std::move(type);
    i.name = "unnamed";
    i.image = std::move(image);
    i.x = x;
    i.y = panel_height - y;
    return i;
}

}  // namespace corvane::test
