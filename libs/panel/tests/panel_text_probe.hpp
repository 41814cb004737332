#pragma once
// Reading a text back off a panel picture: whether `text`, drawn with the
// panel font at (x, y), is exactly what a picture shows there — every dot of
// its glyphs in `ink` and no other pixel of its cells in `ink`.
#include <cstdint>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/panel/panel_font.hpp"
#include "panel_canvas.hpp"

namespace corvane::test {

inline ::testing::AssertionResult shows_text(const Canvas& picture, std::int32_t x, std::int32_t y,
                                             std::string_view text, PackedColor ink, std::uint32_t scale = 1) {
    const auto width = static_cast<std::int32_t>(kPanelCellColumns * scale * text.size());
    const auto height = static_cast<std::int32_t>(kPanelGlyphRows * scale);
    constexpr PackedColor kDot = pack_color(255, 255, 255);
    Canvas mask(width, height);
    draw_text(mask.layer(), 0, 0, text, scale, kDot);
    for (std::int32_t my = 0; my < height; ++my)
        for (std::int32_t mx = 0; mx < width; ++mx) {
            const std::int32_t px = x + mx, py = y + my;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) continue;
            const bool dot = mask.at(mx, my) == kDot;
            if (dot != (picture.at(px, py) == ink))
                return ::testing::AssertionFailure()
                       << fmt::format("\"{}\" at ({}, {}): pixel ({}, {}) is {:#010x}, {} ink {:#010x}", text, x, y, px,
                                      py, picture.at(px, py), dot ? "want" : "must not be", ink);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace corvane::test
