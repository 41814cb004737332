#pragma once
// Reading a text back off a panel picture (RGBA rows, top to bottom):
// whether `text`, drawn with the panel font at (x, y), is exactly what the
// picture shows there — every dot of its glyphs in `ink` and no other pixel
// of its cells in `ink`. Cells outside the picture are not judged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_raster.hpp"

namespace corvane::test {

inline ::testing::AssertionResult panel_shows_text(std::span<const std::uint8_t> rgba, std::int32_t width,
                                                   std::int32_t height, std::int32_t x, std::int32_t y,
                                                   std::string_view text, PackedColor ink, std::uint32_t scale = 1) {
    const auto cells_w = static_cast<std::int32_t>(kPanelCellColumns * scale * text.size());
    const auto cells_h = static_cast<std::int32_t>(kPanelGlyphRows * scale);
    constexpr PackedColor kDot = pack_color(255, 255, 255);
    std::vector<std::uint8_t> mask(4 * static_cast<std::size_t>(cells_w) * static_cast<std::size_t>(cells_h));
    draw_text(PanelLayer{mask, cells_w, cells_h}, 0, 0, text, scale, kDot);
    const auto at = [](std::span<const std::uint8_t> p, std::int32_t w, std::int32_t px, std::int32_t py) {
        const std::size_t i = 4 * (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px));
        return pack_color(p[i], p[i + 1], p[i + 2], p[i + 3]);
    };
    for (std::int32_t my = 0; my < cells_h; ++my)
        for (std::int32_t mx = 0; mx < cells_w; ++mx) {
            const std::int32_t px = x + mx, py = y + my;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            const bool dot = at(mask, cells_w, mx, my) == kDot;
            const PackedColor seen = at(rgba, width, px, py);
            if (dot != (seen == ink))
                return ::testing::AssertionFailure()
                       << fmt::format("\"{}\" at ({}, {}): pixel ({}, {}) is {:#010x}, {} ink {:#010x}", text, x, y, px,
                                      py, seen, dot ? "want" : "must not be", ink);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace corvane::test
