/*
 * Turns forest text into a ForestDef holding a texture name, a spacing and one tree per complete
 * TREE row. Loading reads the bytes, makes them valid text and passes that to a single-pass line
 * parser. The texture scale is running state, so a TREE row uses the SCALE_X and SCALE_Y values
 * read before it. Only a failed read is an error; unknown keys and short rows are skipped.
 */
#include "corvane/formats/forest.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/formats/text.hpp"
#include "range_clamp.hpp"

namespace corvane {

namespace {

// Default pixel size of the forest texture until SCALE_X / SCALE_Y say otherwise.
constexpr float kDefaultScale = 1024.0f;

float value_or(std::string_view word, float fallback) { return parse_f32(word).value_or(fallback); }

// TREE s t w h a b min max: each value falls back to its own default.
ForestTree read_tree(const std::vector<std::string_view>& w, float scale_x, float scale_y) {
    const float s = value_or(w[1], 0.0f);
    const float t = value_or(w[2], 0.0f);
    // std::fmax ignores a NaN operand, so "nan" here gives the lower limit.
    const float width = std::fmax(value_or(w[3], 64.0f), 1.0f);
    const float height = std::fmax(value_or(w[4], 128.0f), 1.0f);
    const float min_h = std::fmax(value_or(w[7], 10.0f), 3.0f);
    const float max_h = value_or(w[8], 18.0f);

    ForestTree tree;
    tree.u_min = clamp_in_range(s / scale_x, 0.0f, 1.0f);
    // The vertical axis is flipped, so t + height gives the lower bound: t 0, height 128 and scale
    // 1024 make v run from 0.875 to 1.
    tree.v_min = clamp_in_range(1.0f - (t + height) / scale_y, 0.0f, 1.0f);
    tree.u_max = clamp_in_range((s + width) / scale_x, 0.0f, 1.0f);
    tree.v_max = clamp_in_range(1.0f - t / scale_y, 0.0f, 1.0f);
    tree.min_height = min_h;
    // A maximum below the minimum, or NaN, becomes the minimum: 1 and 2 in the row both end up as
    // 3.
    tree.max_height = std::fmax(max_h, min_h);
    tree.aspect = clamp_in_range(width / height, 0.35f, 1.1f);
    return tree;
}

}  // namespace

ForestDef parse_forest(std::string_view text) {
    ForestDef def;
    float scale_x = kDefaultScale;
    float scale_y = kDefaultScale;
    std::vector<std::string_view> words;

    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        words = split_words(line);
        const std::string_view key = words[0];

        if (key == "TREE") {
            // read_tree indexes up to w[8], so a row under nine words is dropped whole.
            if (words.size() >= 9) def.trees.push_back(read_tree(words, scale_x, scale_y));
            continue;
        }
        if (words.size() < 2) continue;
        if (key == "TEXTURE") {
            def.texture = std::string(words[1]);
        } else if (key == "SCALE_X") {
            // Kept at 1 or more because read_tree divides by it.
            if (auto v = parse_f32(words[1])) scale_x = std::fmax(*v, 1.0f);
        } else if (key == "SCALE_Y") {
            if (auto v = parse_f32(words[1])) scale_y = std::fmax(*v, 1.0f);
        } else if (key == "SPACING") {
            if (auto v = parse_f32(words[1])) def.spacing = clamp_in_range(*v, 8.0f, 60.0f);
        }
    }
    return def;
}

ForestDef parse_forest(std::span<const std::byte> bytes) {
    std::string text = utf8_lossy(as_text(bytes));
    // A CRLF becomes two line feeds, and the parser skips the empty line between them; a lone CR
    // ends a line too.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return parse_forest(std::string_view(text));
}

Result<ForestDef> load_forest(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path, kForestFileMaxBytes);
    if (!bytes) return tl::unexpected(bytes.error());
    return parse_forest(std::span<const std::byte>(*bytes));
}

}  // namespace corvane
