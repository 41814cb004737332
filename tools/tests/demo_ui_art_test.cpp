// The demo's QuickFlight tile sheet: the committed file is what the tool
// writes, 2048 pixels wide and small.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "demo_ui_art.hpp"

namespace corvane {
namespace {

std::uint32_t big_endian_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

TEST(DemoUiArt, TheCommittedTileIsTheToolsAndSmall) {
    const std::vector<std::uint8_t> made = tools::demo_quickflight_tile_png();
    std::ifstream in(std::filesystem::path(CORVANE_DEMO_DIR) / "Resources/bitmaps/qflite.png", std::ios::binary);
    const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(committed, made) << "rerun make_demo_ui_art on demo/";
    ASSERT_GE(made.size(), 24u);
    EXPECT_EQ(big_endian_at(made, 16), 2048u);  // IHDR width
    EXPECT_EQ(big_endian_at(made, 20), tools::kQuickFlightTileHeight);
    EXPECT_LE(made.size(), 50u * 1024u);
}

}  // namespace
}  // namespace corvane
