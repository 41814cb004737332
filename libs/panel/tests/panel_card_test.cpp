// The panel's drawing primitives together on one small card, compared byte
// for byte with a committed reference (see panel_golden.hpp).
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "panel_canvas.hpp"
#include "panel_golden.hpp"

namespace corvane {
namespace {

constexpr float kCardDeg = std::numbers::pi_v<float> / 180.0f;

PanelLayer layer_of(PanelBitmap& bitmap) {
    return {bitmap.pixels, static_cast<std::int32_t>(bitmap.width), static_cast<std::int32_t>(bitmap.height)};
}

// A 24 × 24 dial: a colour wheel that is dark (below the lit threshold) on
// its left, a soft white rim, an upright white pointer and transparent
// corners.
PanelBitmap dial_bitmap() {
    PanelBitmap b = test::solid_bitmap(24, 24, 0);
    for (std::uint32_t y = 0; y < 24; ++y)
        for (std::uint32_t x = 0; x < 24; ++x) {
            const float dx = static_cast<float>(x) - 11.5f, dy = static_cast<float>(y) - 11.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &b.pixels[4 * (y * 24 + x)];
            if (d > 12.0f) continue;
            const float turn = std::atan2(dy, dx) / (2 * std::numbers::pi_v<float>) + 0.5f;
            p[0] = static_cast<std::uint8_t>(230 * turn * turn);
            p[1] = static_cast<std::uint8_t>(720 * turn * (1 - turn));
            p[2] = static_cast<std::uint8_t>(10 + 3 * d);
            p[3] = d > 10.5f ? static_cast<std::uint8_t>(255 * (12.0f - d) / 1.5f) : 255;
            if (d > 9.5f && d <= 10.5f) p[0] = p[1] = p[2] = 235;
            if ((x == 11 || x == 12) && y >= 3 && y <= 12) p[0] = p[1] = p[2] = 255;
        }
    return b;
}

// A digit strip drawn with the panel font, one glyph per 10-pixel cell;
// the cells past the twelfth are magenta, which must never show.
PanelBitmap digit_strip(std::uint32_t cells, PackedColor ink) {
    PanelBitmap b = test::solid_bitmap(10 * cells, 10, 0);
    const char glyphs[] = "0123456789-.";
    for (std::uint32_t i = 0; i < cells; ++i) {
        const auto left = static_cast<std::int32_t>(10 * i);
        if (i < 12)
            draw_text(layer_of(b), left + 2, 1, std::string_view(&glyphs[i], 1), 1, ink);
        else
            fill_rect(layer_of(b), left, 0, left + 10, 10, pack_color(255, 0, 255));
    }
    return b;
}

// Four 12 × 12 frames: red square, green bar, half-transparent blue cross,
// white ring.
PanelBitmap frame_strip() {
    PanelBitmap b = test::solid_bitmap(48, 12, 0);
    PanelLayer l = layer_of(b);
    fill_rect(l, 2, 2, 10, 10, pack_color(220, 40, 40));
    fill_rect(l, 14, 4, 22, 8, pack_color(40, 220, 40));
    draw_line(l, 26, 1, 34, 10, pack_color(60, 90, 255, 128));
    draw_line(l, 34, 1, 26, 10, pack_color(60, 90, 255, 128));
    for (int k = 0; k < 32; ++k) {
        const float a = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / 32;
        draw_line(l, 41.5f + 4.5f * std::cos(a), 5.5f + 4.5f * std::sin(a), 41.5f + 4.5f * std::cos(a),
                  5.5f + 4.5f * std::sin(a), pack_color(255, 255, 255));
    }
    return b;
}

TEST(PanelGolden, RasterCard) {
    test::Canvas card(160, 96);
    const PanelLayer l = card.layer();
    fill_rect(l, 0, 0, 160, 96, pack_color(20, 24, 32));
    fill_rect(l, 0, 44, 160, 62, pack_color(36, 40, 52));
    draw_line(l, -40.0f, 100.0f, 200.0f, -20.0f, pack_color(70, 70, 90));
    draw_line(l, 0.0f, 43.0f, 159.0f, 43.0f, pack_color(90, 90, 110));

    // Dials: rotated and scaled, offset, clipped, lit.
    const PanelBitmap dial = dial_bitmap();
    blit_rotated(l, dial, 20.0f, 22.0f, 1.5f, 30 * kCardDeg, 0.0f, 0.0f);
    draw_needle(l, 20.0f, 22.0f, 20.0f, 150 * kCardDeg, pack_color(255, 60, 40));
    blit_rotated(l, dial, 56.0f, 20.0f, 1.0f, -120 * kCardDeg, 1.5f, 2.5f);
    draw_needle(l, 57.5f, 22.5f, 3.0f, 200 * kCardDeg, pack_color(255, 255, 0));
    blit_rotated(l, dial, 96.0f, 22.0f, 2.5f, 10 * kCardDeg, 0.0f, 0.0f, ClipCircle{96.0f, 22.0f, 15.0f});
    blit_rotated_lit(l, dial, 136.0f, 22.0f, 1.5f, 45 * kCardDeg, 0.0f, 0.0f, ClipCircle{136.0f, 22.0f, 16.0f},
                     pack_color(255, 190, 110));

    // Strips: a ten-cell and a fourteen-cell digit strip, a frame strip.
    draw_digit_strip(l, digit_strip(10, pack_color(255, 230, 90)), 26.0f, 53.0f, 1.0f, "12.5");
    draw_digit_strip(l, digit_strip(14, pack_color(120, 255, 160)), 78.0f, 53.0f, 1.25f, "-3.75");
    const PanelBitmap frames = frame_strip();
    blit_strip_frame(l, frames, 124.0f, 53.0f, 1.0f, 1, 4);
    blit_strip_frame(l, frames, 138.0f, 53.0f, 1.0f, 2, 4);
    blit_strip_frame(l, frames, 152.0f, 53.0f, 1.4f, 99, 4);

    // Text at scales 4, 3, 2 and 1; "q" leaves a blank cell.
    draw_text(l, 2, 66, "N1", 4, pack_color(255, 255, 255));
    draw_text(l, 50, 66, "HDG", 3, pack_color(120, 200, 255));
    draw_text(l, 106, 66, "ALT", 2, pack_color(255, 170, 60));
    draw_text(l, 106, 84, "8.4NM", 1, pack_color(160, 255, 160));
    draw_text(l, 138, 84, "JqZ", 1, pack_color(255, 90, 90));

    ASSERT_TRUE(card.guards_intact());
    EXPECT_TRUE(test::matches_panel_golden("raster_card", card.pixels(), 160, 96));
}

}  // namespace
}  // namespace corvane
