#pragma once
// The demo's UI pictures: the QuickFlight window's tile sheet
// "Resources/bitmaps/qflite.png", 2048 × 512, our own flat design.
//
// The window cuts its eight cards from the sheet by texture coordinates:
// card column k (0..3) spans u = k · 405/2048 + 0.004 to (k + 1) · 405/2048
// − 0.004; the weather cards v = 0.11728125 to 0.40485415, the time-of-day
// cards v = 0.70842707 to 0.996. Each card here is a flat colour with a
// darker foot band and its number, 1 to 4 for weather, 5 to 8 for the time
// of day, in seven-segment strokes drawn wide and flat so that they look
// upright when the window squeezes the card into 92 × 122 points.
// Everything else of the sheet is a dark ground.
#include <cstdint>
#include <vector>

namespace corvane::tools {

inline constexpr std::uint32_t kQuickFlightTileWidth = 2048;
inline constexpr std::uint32_t kQuickFlightTileHeight = 512;

// The tile sheet's PNG bytes; the same on every run.
std::vector<std::uint8_t> demo_quickflight_tile_png();

}  // namespace corvane::tools
