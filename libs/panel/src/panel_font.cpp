#include "corvane/panel/panel_font.hpp"

#include <algorithm>
#include <string>

#include "corvane/formats/text.hpp"
#include "panel_pixels.hpp"

namespace corvane {

namespace {

using i64 = std::int64_t;

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Draws valid UTF-8: every byte that is not a continuation byte starts the
// next character, and only single-byte characters can have a glyph.
void draw_cells(const PanelLayer& layer, i64 x, i64 y, std::string_view text, std::uint32_t scale,
                PackedColor color, const PanelRect& clip) {
    const i64 pitch = scale;
    const i64 dot = std::min(scale, kPanelGlyphMaxDot);
    const i64 advance = kPanelCellColumns * pitch;
    // Cells wholly inside the clip and the layer are drawn without a test
    // per dot.
    const i64 x_lo = std::max(clip.left, 0), x_hi = std::min(clip.right, layer.width);
    const bool rows_inside =
        y >= std::max(clip.top, 0) && y + kPanelGlyphRows * pitch <= std::min(clip.bottom, layer.height);
    i64 cell_x = x - advance;
    for (const char ch : text) {
        if (is_utf8_continuation(ch)) continue;
        cell_x += advance;
        // Cells only move right: once one starts past the layer or the clip,
        // so do the rest.
        if (cell_x >= x_hi) return;
        const auto code = static_cast<unsigned char>(ch);
        if (code < kPanelFirstGlyph || code > kPanelLastGlyph) continue;
        const PanelGlyph& glyph = kPanelGlyphs[code - kPanelFirstGlyph];
        const bool inside = rows_inside && cell_x >= x_lo && cell_x + kPanelGlyphColumns * pitch <= x_hi;
        for (int r = 0; r < kPanelGlyphRows; ++r) {
            const unsigned bits = glyph[static_cast<std::size_t>(r)];
            if (bits == 0) continue;
            const i64 top = y + r * pitch;
            for (int c = 0; c < kPanelGlyphColumns; ++c) {
                if (((bits >> (kPanelGlyphColumns - 1 - c)) & 1u) == 0) continue;
                const i64 left = cell_x + c * pitch;
                if (!inside) {
                    panel::fill_clipped(layer, left, top, left + dot, top + dot, color, clip);
                    continue;
                }
                for (i64 dy = 0; dy < dot; ++dy)
                    for (i64 dx = 0; dx < dot; ++dx) panel::put_color(panel::pixel_at(layer, left + dx, top + dy), color);
            }
        }
    }
}

}  // namespace

void draw_text(PanelLayer layer, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t scale,
               PackedColor color) {
    draw_text(layer, x, y, text, scale, color, panel::layer_rect(layer));
}

void draw_text(PanelLayer layer, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t scale,
               PackedColor color, const PanelRect& clip) {
    panel::expect_layer(layer, "corvane::draw_text(): layer pixels must hold 4 × width × height bytes");
    if (text.empty() || scale == 0) return;
    if (is_valid_utf8(text)) {
        draw_cells(layer, x, y, text, scale, color, clip);
    } else {
        const std::string cleaned = utf8_lossy(text);
        draw_cells(layer, x, y, cleaned, scale, color, clip);
    }
}

}  // namespace corvane
