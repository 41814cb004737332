#pragma once
// Test support for the panel's CPU drawing: a layer with guard bytes on both
// sides (anything written outside the layer shows up there), and small
// bitmaps with known pixels.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "corvane/panel/panel_raster.hpp"

namespace corvane::test {

class Canvas {
public:
    static constexpr std::size_t kGuard = 256;
    static constexpr std::uint8_t kGuardByte = 0xA5;

    Canvas(std::int32_t width, std::int32_t height, PackedColor fill = 0)
        : width_(width), height_(height),
          bytes_(2 * kGuard + 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kGuardByte) {
        for (std::size_t i = 0; i < pixels().size(); i += 4) {
            for (std::size_t c = 0; c < 4; ++c) pixels()[i + c] = static_cast<std::uint8_t>(fill >> (8 * c));
        }
    }

    PanelLayer layer() { return {pixels(), width_, height_}; }
    std::span<std::uint8_t> pixels() { return {bytes_.data() + kGuard, bytes_.size() - 2 * kGuard}; }
    std::span<const std::uint8_t> pixels() const { return {bytes_.data() + kGuard, bytes_.size() - 2 * kGuard}; }
    std::vector<std::uint8_t> copy() const { return {pixels().begin(), pixels().end()}; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    // The four bytes of pixel (x, y) as one packed colour.
    PackedColor at(std::int32_t x, std::int32_t y) const {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(x));
        const auto p = pixels();
        return pack_color(p[i], p[i + 1], p[i + 2], p[i + 3]);
    }

    bool guards_intact() const {
        const auto untouched = [](auto first, auto last) {
            return std::all_of(first, last, [](std::uint8_t b) { return b == kGuardByte; });
        };
        return untouched(bytes_.begin(), bytes_.begin() + kGuard) && untouched(bytes_.end() - kGuard, bytes_.end());
    }

private:
    std::int32_t width_, height_;
    std::vector<std::uint8_t> bytes_;
};

// A bitmap of one colour.
inline PanelBitmap solid_bitmap(std::uint32_t width, std::uint32_t height, PackedColor color) {
    PanelBitmap b{width, height, {}};
    for (std::uint64_t i = 0; i < std::uint64_t{width} * height; ++i)
        for (int c = 0; c < 4; ++c) b.pixels.push_back(static_cast<std::uint8_t>(color >> (8 * c)));
    return b;
}

// A bitmap of reproducible noise: every channel varies, and a quarter of the
// pixels are fully transparent, a quarter fully opaque.
inline PanelBitmap noise_bitmap(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
    PanelBitmap b{width, height, {}};
    std::uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (std::uint64_t i = 0; i < std::uint64_t{width} * height; ++i) {
        const std::uint32_t r = next();
        b.pixels.push_back(static_cast<std::uint8_t>(r));
        b.pixels.push_back(static_cast<std::uint8_t>(r >> 8));
        b.pixels.push_back(static_cast<std::uint8_t>(r >> 16));
        const std::uint32_t kind = (r >> 24) & 3u;
        b.pixels.push_back(kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(next()));
    }
    return b;
}

}  // namespace corvane::test
