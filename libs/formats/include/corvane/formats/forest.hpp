#pragma once
// Forest definition reader (.for, text).
//
//   A                                   header lines: ignored
//   800
//   FOREST
//   # comment                           lines starting with "#": ignored
//   TEXTURE broad_cld_wet.png           texture file name (the last one wins)
//   SCALE_X 1024                        texture width in pixels  (>= 1)
//   SCALE_Y 1024                        texture height in pixels (>= 1)
//   SPACING 18                          metres between trees (8 .. 60)
//   TREE s t w h _ _ min max ...        one variant: pixel rectangle (s, t, w, h),
//                                       two unused values, height range in metres
//
// Keywords are case-sensitive. A keyword without the values it needs, or with
// a value that does not read, changes nothing; TREE reads each of its eight
// values on its own and falls back to a default per value. Every other line
// is ignored, and a file without TREE lines is a valid, empty forest.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// One tree variant: a rectangle of the forest texture and a height range.
struct ForestTree {
    float u_min = 0.0f;       // texture u of the left edge, 0..1
    float v_min = 0.0f;       // texture v of the bottom edge, 0..1 (v runs up the image)
    float u_max = 0.0f;       // texture u of the right edge, 0..1
    float v_max = 0.0f;       // texture v of the top edge, 0..1
    float min_height = 0.0f;  // m, at least 3
    float max_height = 0.0f;  // m, never below min_height
    float aspect = 0.0f;      // width / height of the pixel rectangle, 0.35..1.1
};

struct ForestDef {
    std::vector<ForestTree> trees;       // in file order; may be empty
    std::optional<std::string> texture;  // as written in the last TEXTURE line
    float spacing = 18.0f;               // m between trees, 8..60
};

// Parses the text of a .for file (LF line breaks, a CR before LF dropped).
// Never fails. The bytes form first replaces invalid UTF-8 by U+FFFD and
// counts every CR as a line break.
ForestDef parse_forest(std::string_view text);
ForestDef parse_forest(std::span<const std::byte> bytes);

// Reads a .for file and parses its bytes; fails only when the file cannot be
// read.
Result<ForestDef> load_forest(const std::filesystem::path& path);

}  // namespace corvane
