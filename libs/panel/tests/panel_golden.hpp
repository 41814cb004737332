#pragma once
// Byte-exact picture references for everything the panel draws on the CPU.
//
// The reference of `name` is tests/data/panel/<name>.png; a picture matches
// when its size and every RGBA byte equal the decoded reference. On a
// mismatch the picture is written beside the reference as
// <name>.actual.png, for viewing. With CORVANE_UPDATE_GOLDENS=1 in the
// environment the reference is rewritten instead and the check passes
// (scripts/update-panel-goldens.sh); look at the new picture before
// committing it. The panel's float rules are fixed (no contraction, no
// host-specific code), but sin and cos come from the C library: references
// are made with Debian 12's libm.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace corvane::test {

::testing::AssertionResult matches_panel_golden(std::string_view name, std::span<const std::uint8_t> rgba,
                                                std::uint32_t width, std::uint32_t height);

// The RGBA bytes of columns x … x + width − 1 and rows y … y + height − 1 of
// an image `image_width` pixels wide; the rectangle must lie inside it.
std::vector<std::uint8_t> crop_rgba(std::span<const std::uint8_t> image, std::uint32_t image_width, std::uint32_t x,
                                    std::uint32_t y, std::uint32_t width, std::uint32_t height);

}  // namespace corvane::test
