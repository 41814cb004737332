#pragma once
// Named lights reader ("Resources/bitmaps/world/lites/lights.txt", text).
//
//   # comment                                      ignored
//   BILLBOARD_HW  airport_beacon  1 1 0.6 1 3  x x x x x x x  c15 c16 ...
//   ^keyword      ^name           r g b a size  (8th..14th not read)
//
// A row needs at least seven words and one of the keywords CONE_HW, CONE_SW,
// SPILL_SW, BILLBOARD_HW, BILLBOARD_SW, SPILL_HW_DIR, SPILL_HW_FLA (exact
// case); other rows are skipped. Colour, alpha and size that do not read
// are 1.0; the 15th and 16th words, when present, are kept as numbers (0.0
// when missing or unreadable). The first row of a name wins.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {

struct NamedLight {
    std::string name;
    std::string kind;     // the row's keyword
    float red = 1.0f;     // 0..2
    float green = 1.0f;   // 0..2
    float blue = 1.0f;    // 0..2
    float alpha = 1.0f;   // 0..1
    float size = 1.0f;    // 0.05..12
    float column_15 = 0.0f;
    float column_16 = 0.0f;
};

// Light name (exact case) to its definition. Nothing may depend on the
// iteration order.
using NamedLightMap = std::unordered_map<std::string, NamedLight>;

// Parses the text of lights.txt (LF line breaks, a CR before LF dropped).
NamedLightMap parse_lights_txt(std::string_view text);

// Reads lights.txt under the installation root; a missing or unreadable file
// gives an empty map. Invalid UTF-8 is replaced by U+FFFD.
NamedLightMap load_named_lights(const std::filesystem::path& root);

}  // namespace corvane
