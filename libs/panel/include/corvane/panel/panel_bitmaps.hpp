#pragma once
// Instrument bitmaps of a cockpit panel: the index from bitmap name to PNG
// file, the per-load decode cache, and the night-lit copy of a bitmap for
// aircraft that ship no "_lit" bitmap of their own.
//
// A bitmap's name is its file's stem, ASCII lower-cased: "Needle.PNG" and
// "needle.png" are both "needle", "gauge.png.png" is "gauge.png". The index
// and the cache belong to one panel load and are built anew for the next.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "corvane/formats/string_map.hpp"
#include "corvane/gpu/image.hpp"

namespace corvane {

// One decoded bitmap: RGBA8, rows top to bottom, exactly 4 × width × height
// bytes. Handing it out copies it.
using PanelBitmap = RgbaImage;

// Bitmap name → file. Inserting a name again replaces its path.
using BitmapIndex = StringMap<std::filesystem::path>;

// File → decoded bitmap, so that a file is decoded at most once per load;
// an empty bitmap (0 × 0, which no decode yields) marks a file refused for
// its size.
using BitmapCache = std::map<std::filesystem::path, PanelBitmap>;

// Folder levels below the scanned folder that are still entered.
inline constexpr int kMaxBitmapScanDepth = 64;

// Adds every PNG file below `dir` to the index, depth first in name order;
// a name seen again (in this scan or a later one into the same index) keeps
// the path visited last. Folders named exactly "-PANELS-" are passed over at
// any depth, and so are symlinked folders, so a folder link that loops back
// cannot keep the scan going. A file that a link on its way (the file
// itself, or `dir` or a folder above it) leads out of the installation
// `root` is passed over too, and so is anything named .png that is no
// regular file (a pipe, a device, a linked folder), each with a warning
// (find_asset_file). A folder that cannot be listed adds nothing.
void scan_bitmap_dir(const std::filesystem::path& dir, BitmapIndex& index, const std::filesystem::path& root);

// The most pixels a panel background or bitmap may hold: a larger picture
// (a few MB of PNG can hold a 16384² one, 1 GiB decoded and copied four
// times over by the panel) is refused before it is decoded.
inline constexpr std::uint64_t kMaxPanelImagePixels = 4096ull * 4096ull;

// Reads and decodes a panel picture (the background or a bitmap) to RGBA8
// (read_image_file). None when the file does not open or decode, or when its
// header declares more than kMaxPanelImagePixels pixels (refused before the
// file is read whole); every refusal is logged with the file's path and why.
std::optional<PanelBitmap> load_panel_image(const std::filesystem::path& path);

// The bitmap indexed under `name` (looked up unchanged; callers pass lower
// case), decoded on first use (load_panel_image) and copied from the cache
// afterwards. None when the name is not indexed or its file does not open,
// decode or fit the pixel budget. A file refused for its size is remembered
// as refused, so it is read and reported once per load; any other failure is
// not cached, so a later request tries the file again.
std::optional<PanelBitmap> load_panel_bitmap(const BitmapIndex& index, BitmapCache& cache, std::string_view name);

// Which pixels of a bitmap glow at night, and how.
enum class LitRule : std::uint8_t {
    Display,  // bright pixels keep their colour, slightly dimmed (screens, labels)
    Gauge,    // bright pixels turn warm amber by brightness (dial faces, needles)
};

// The night-lit copy of `bitmap`, same size: pixels with alpha ≥ 16 that are
// bright enough under `rule` get the rule's colour and keep their alpha; all
// others are (0, 0, 0, 0).
PanelBitmap make_lit_layer(const PanelBitmap& bitmap, LitRule rule);

}  // namespace corvane
