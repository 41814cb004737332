#include "demo_ui_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "png_writer.hpp"

namespace corvane::tools {

namespace {

struct SheetRgb {
    std::uint8_t r, g, b;
};

constexpr SheetRgb kGround{20, 24, 30};
constexpr SheetRgb kDigit{250, 252, 255};

// Card fills: CAVOK, Scattered, Overcast, Stormy; Morning, Sunset, Dusk, Night.
constexpr std::array<SheetRgb, 8> kCardFill{{
    {86, 170, 236}, {120, 160, 200}, {128, 136, 146}, {58, 66, 84},
    {236, 196, 92}, {232, 124, 64}, {122, 86, 156}, {24, 36, 84},
}};

// The card grid of the window, as fractions of the sheet.
constexpr double kColumnU = 405.0 / 2048.0;
constexpr double kInsetU = 0.004;
constexpr double kWeatherTopV = 0.11728125, kWeatherBottomV = 0.40485415;
constexpr double kTimeTopV = 0.70842707, kTimeBottomV = 0.996;

// Seven segments a..g of the digits 1 to 8 (bit 0 = a, top; clockwise;
// bit 6 = g, middle).
constexpr std::array<std::uint8_t, 9> kSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F};

class Sheet {
public:
    Sheet() : px_(std::size_t{kQuickFlightTileWidth} * kQuickFlightTileHeight * 4) { fill(0, 0, kW, kH, kGround); }

    void fill(int x0, int y0, int x1, int y1, SheetRgb c) {
        x0 = std::clamp(x0, 0, kW), x1 = std::clamp(x1, 0, kW);
        y0 = std::clamp(y0, 0, kH), y1 = std::clamp(y1, 0, kH);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
    }
    std::vector<std::uint8_t> png() const { return encode_png_rgba(px_, kQuickFlightTileWidth, kQuickFlightTileHeight); }

private:
    static constexpr int kW = static_cast<int>(kQuickFlightTileWidth);
    static constexpr int kH = static_cast<int>(kQuickFlightTileHeight);
    std::vector<std::uint8_t> px_;
};

SheetRgb darker(SheetRgb c) {
    return SheetRgb{static_cast<std::uint8_t>(c.r * 3 / 5), static_cast<std::uint8_t>(c.g * 3 / 5),
               static_cast<std::uint8_t>(c.b * 3 / 5)};
}

// A seven-segment `digit` in the box (x, y, w, h); strokes `tx` wide when
// upright and `ty` high when lying.
void draw_digit(Sheet& s, int digit, int x, int y, int w, int h, int tx, int ty) {
    const std::uint8_t seg = kSegments[static_cast<std::size_t>(digit)];
    const int mid = y + (h - ty) / 2;
    const int half = y + h / 2;
    if (seg & 0x01) s.fill(x, y, x + w, y + ty, kDigit);                 // a
    if (seg & 0x02) s.fill(x + w - tx, y, x + w, half, kDigit);          // b
    if (seg & 0x04) s.fill(x + w - tx, half, x + w, y + h, kDigit);      // c
    if (seg & 0x08) s.fill(x, y + h - ty, x + w, y + h, kDigit);         // d
    if (seg & 0x10) s.fill(x, half, x + tx, y + h, kDigit);              // e
    if (seg & 0x20) s.fill(x, y, x + tx, half, kDigit);                  // f
    if (seg & 0x40) s.fill(x, mid, x + w, mid + ty, kDigit);             // g
}

// Card `index` (0..7) of the grid: column index % 4, row weather or time.
void draw_card(Sheet& s, int index) {
    const int column = index % 4;
    const bool weather = index < 4;
    const int x0 = static_cast<int>(std::ceil((column * kColumnU + kInsetU) * kQuickFlightTileWidth));
    const int x1 = static_cast<int>(std::floor(((column + 1) * kColumnU - kInsetU) * kQuickFlightTileWidth));
    const double top = weather ? kWeatherTopV : kTimeTopV;
    const double bottom = weather ? kWeatherBottomV : kTimeBottomV;
    const int y0 = static_cast<int>(std::ceil(top * kQuickFlightTileHeight));
    const int y1 = static_cast<int>(std::floor(bottom * kQuickFlightTileHeight));
    const SheetRgb fill = kCardFill[static_cast<std::size_t>(index)];
    s.fill(x0, y0, x1, y1, fill);
    // The foot band: the lowest fifth.
    const int band = y1 - (y1 - y0) / 5;
    s.fill(x0, band, x1, y1, darker(fill));
    // The number: the card is shown about 4.3 times narrower than it is
    // wide here and 1.2 times shorter, so its strokes are drawn wide.
    const int w = (x1 - x0) * 2 / 5;
    const int h = (band - y0) * 3 / 5;
    draw_digit(s, index + 1, x0 + (x1 - x0 - w) / 2, y0 + (band - y0 - h) / 2, w, h, w / 4, h / 10);
}

}  // namespace

std::vector<std::uint8_t> demo_quickflight_tile_png() {
    Sheet sheet;
    for (int i = 0; i < 8; ++i) draw_card(sheet, i);
    return sheet.png();
}

}  // namespace corvane::tools
