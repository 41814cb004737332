#include "corvane/panel/panel_bitmaps.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "panel_pixels.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// The folder of full-panel backgrounds; its images are no instruments.
constexpr std::string_view kPanelsFolder = "-PANELS-";
constexpr std::string_view kPngExtension = ".png";

// Lit-layer thresholds and colours (integer arithmetic, truncating).
constexpr unsigned kBitmapLitMinAlpha = 16;
constexpr unsigned kDisplayMinChannel = 56;
constexpr unsigned kDisplayGain = 235;
// Gauge rule: brightness t = (3·R + 6·G + B) / 10 runs 0..255; from t = 106
// on, red = (255·t − 24225) / 160 rises from 17 to 255.
constexpr unsigned kGaugeMinLuma = 1060;
constexpr unsigned kGaugeLumaOffset = 24225;
constexpr unsigned kGaugeLumaSpan = 160;
constexpr unsigned kAmberGreen = 162;
constexpr unsigned kAmberBlue = 88;
constexpr unsigned kFull = 255;

void scan(const fs::path& dir, BitmapIndex& index, const fs::path& root, int depth) {
    for (const DirEntry& e : list_dir_sorted(dir)) {
        const std::string file_name = e.path.filename().string();
        if (e.is_dir) {
            if (file_name != kPanelsFolder && depth < kMaxBitmapScanDepth) scan(e.path, index, root, depth + 1);
            continue;
        }
        const std::string ext = e.path.extension().string();
        const std::string stem = e.path.stem().string();
        if (!iequals_ascii(ext, kPngExtension) || !is_valid_utf8(stem)) continue;
        // Symlinked folders, sockets, pipes and devices named as bitmaps are
        // refused, and so is a file a link leads to out of the root; a
        // dangling link is no file at all.
        if (!find_asset_file(root, dir, e.path.filename())) continue;
        index.insert_or_assign(to_lower_ascii(stem), e.path);
    }
}

// A panel picture, or why there is none.
struct Loaded {
    std::optional<PanelBitmap> bitmap;
    bool too_large = false;
};

Loaded load_checked(const fs::path& path) {
    // The budget is judged from the header, before the file is read whole.
    bool too_large = false;
    auto image = read_image_file(path, [&too_large](ImageSize size) -> Result<void> {
        if (std::uint64_t{size.width} * size.height <= kMaxPanelImagePixels) return {};
        too_large = true;
        return fail(fmt::format("{}x{} pixels, more than the panel's budget of {} pixels", size.width, size.height,
                                kMaxPanelImagePixels));
    });
    if (!image) return {std::nullopt, too_large};
    return {std::move(*image), false};
}

}  // namespace

void scan_bitmap_dir(const fs::path& dir, BitmapIndex& index, const fs::path& root) { scan(dir, index, root, 0); }

std::optional<PanelBitmap> load_panel_image(const fs::path& path) { return load_checked(path).bitmap; }

std::optional<PanelBitmap> load_panel_bitmap(const BitmapIndex& index, BitmapCache& cache, std::string_view name) {
    const auto found = index.find(name);
    if (found == index.end()) return std::nullopt;
    const fs::path& path = found->second;
    if (const auto cached = cache.find(path); cached != cache.end()) {
        if (cached->second.pixels.empty()) return std::nullopt;  // refused for its size
        return cached->second;
    }
    Loaded loaded = load_checked(path);
    if (loaded.too_large) cache.insert_or_assign(path, PanelBitmap{});
    if (!loaded.bitmap) return std::nullopt;
    cache.insert_or_assign(path, *loaded.bitmap);
    return std::move(loaded.bitmap);
}

PanelBitmap make_lit_layer(const PanelBitmap& bitmap, LitRule rule) {
    panel::expect_bitmap(bitmap, "corvane::make_lit_layer(): bitmap pixels must hold 4 × width × height bytes");
    PanelBitmap lit;
    lit.width = bitmap.width;
    lit.height = bitmap.height;
    lit.pixels.assign(bitmap.pixels.size(), 0);
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        const unsigned r = bitmap.pixels[i], g = bitmap.pixels[i + 1], b = bitmap.pixels[i + 2];
        const unsigned a = bitmap.pixels[i + 3];
        if (a < kBitmapLitMinAlpha) continue;
        unsigned out_r = 0, out_g = 0, out_b = 0;
        if (rule == LitRule::Display) {
            if (std::max({r, g, b}) < kDisplayMinChannel) continue;
            out_r = kDisplayGain * r / kFull;
            out_g = kDisplayGain * g / kFull;
            out_b = kDisplayGain * b / kFull;
        } else {
            const unsigned luma = 3 * r + 6 * g + b;
            if (luma < kGaugeMinLuma) continue;
            out_r = (kFull * (luma / 10) - kGaugeLumaOffset) / kGaugeLumaSpan;
            out_g = kAmberGreen * out_r / kFull;
            out_b = kAmberBlue * out_r / kFull;
        }
        lit.pixels[i] = static_cast<std::uint8_t>(out_r);
        lit.pixels[i + 1] = static_cast<std::uint8_t>(out_g);
        lit.pixels[i + 2] = static_cast<std::uint8_t>(out_b);
        lit.pixels[i + 3] = static_cast<std::uint8_t>(a);
    }
    return lit;
}

}  // namespace corvane
