#pragma once
// Pixel access shared by the panel's bitmap, raster and font code, and the
// misuse checks that keep it inside the buffers: a layer or a bitmap whose
// byte count does not match its size would send the pixel loops past the end.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "corvane/gpu/misuse.hpp"
#include "corvane/panel/panel_bitmaps.hpp"
#include "corvane/panel/panel_raster.hpp"

namespace corvane::panel {

inline bool bitmap_consistent(const PanelBitmap& bitmap) {
    const std::uint64_t count = std::uint64_t{bitmap.width} * bitmap.height;  // < 2^64
    return bitmap.pixels.size() % 4 == 0 && bitmap.pixels.size() / 4 == count;
}

inline void expect_bitmap(const PanelBitmap& bitmap, const char* what) {
    CORVANE_GL_EXPECT(bitmap_consistent(bitmap), what);
}

inline void expect_layer(const PanelLayer& layer, const char* what) {
    CORVANE_GL_EXPECT(layer.width >= 0 && layer.height >= 0 &&
                          layer.pixels.size() == std::uint64_t{4} * static_cast<std::uint64_t>(layer.width) *
                                                     static_cast<std::uint64_t>(layer.height),
                      what);
}

// Pixel (x, y) of a checked layer; the caller keeps (x, y) inside it.
inline std::uint8_t* pixel_at(const PanelLayer& layer, std::int64_t x, std::int64_t y) {
    return layer.pixels.data() + 4 * (y * layer.width + x);
}

// Writes a packed colour as its bytes R, G, B, A.
inline void put_color(std::uint8_t* px, PackedColor color) {
    px[0] = static_cast<std::uint8_t>(color);
    px[1] = static_cast<std::uint8_t>(color >> 8);
    px[2] = static_cast<std::uint8_t>(color >> 16);
    px[3] = static_cast<std::uint8_t>(color >> 24);
}

// The whole layer as a rectangle.
inline PanelRect layer_rect(const PanelLayer& layer) { return {0, 0, layer.width, layer.height}; }

// Overwrites columns x0 ≤ x < x1, rows y0 ≤ y < y1 with `color`, cut to
// `clip` and to the layer.
inline void fill_clipped(const PanelLayer& layer, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                         PackedColor color, const PanelRect& clip) {
    x0 = std::max<std::int64_t>({x0, clip.left, 0});
    y0 = std::max<std::int64_t>({y0, clip.top, 0});
    x1 = std::min<std::int64_t>({x1, clip.right, layer.width});
    y1 = std::min<std::int64_t>({y1, clip.bottom, layer.height});
    if (x0 >= x1) return;
    // The colour's four bytes as one word, copied along each row (the
    // copies become wide stores).
    std::uint8_t bytes[4];
    put_color(bytes, color);
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    const std::int64_t count = x1 - x0;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint8_t* row = pixel_at(layer, x0, y);
        for (std::int64_t i = 0; i < count; ++i) std::memcpy(row + 4 * i, &word, 4);
    }
}

// The same, cut to the layer only.
inline void fill_clipped(const PanelLayer& layer, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                         PackedColor color) {
    fill_clipped(layer, x0, y0, x1, y1, color, layer_rect(layer));
}

}  // namespace corvane::panel
