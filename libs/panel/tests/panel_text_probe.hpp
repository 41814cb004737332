#pragma once
// Reading a text back off a panel picture: whether `text`, drawn with the
// panel font at (x, y), is exactly what a picture shows there — every dot of
// its glyphs in `ink` and no other pixel of its cells in `ink`.
#include <cstdint>
#include <string_view>

#include "corvane/testing/panel_text.hpp"
#include "panel_canvas.hpp"

namespace corvane::test {

inline ::testing::AssertionResult shows_text(const Canvas& picture, std::int32_t x, std::int32_t y,
                                             std::string_view text, PackedColor ink, std::uint32_t scale = 1) {
    return panel_shows_text(picture.pixels(), picture.width(), picture.height(), x, y, text, ink, scale);
}

}  // namespace corvane::test
