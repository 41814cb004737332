/*
 * Turns the text of a lights file into a map from a light's name to its kind, colour, size and two
 * late columns. The loader reads the file under a root folder and hands its decoded text to the
 * parser, which passes over each line that does not read as a light row. A file that cannot be
 * read gives an empty map.
 */
#include "corvane/formats/lights_txt.hpp"

#include <array>
#include <vector>

#include "corvane/formats/text.hpp"
#include "range_clamp.hpp"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 7> kKinds = {
    "CONE_HW", "CONE_SW", "SPILL_SW", "BILLBOARD_HW", "BILLBOARD_SW", "SPILL_HW_DIR", "SPILL_HW_FLA",
};

bool is_light_kind(std::string_view word) {
    for (std::string_view k : kKinds)
        if (word == k) return true;
    return false;
}

}  // namespace

NamedLightMap parse_lights_txt(std::string_view text) {
    NamedLightMap lights;
    std::vector<std::string_view> w;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        w = split_words(line);
        // Seven words are the least a row may have, as w[6] is read below without another check.
        if (w.size() < 7 || !is_light_kind(w[0])) continue;
        if (lights.contains(std::string(w[1]))) continue;  // the first definition wins

        NamedLight light;
        light.name = std::string(w[1]);
        light.kind = std::string(w[0]);
        light.red = clamp_in_range(parse_f32(w[2]).value_or(1.0f), 0.0f, 2.0f);
        light.green = clamp_in_range(parse_f32(w[3]).value_or(1.0f), 0.0f, 2.0f);
        light.blue = clamp_in_range(parse_f32(w[4]).value_or(1.0f), 0.0f, 2.0f);
        light.alpha = clamp_in_range(parse_f32(w[5]).value_or(1.0f), 0.0f, 1.0f);
        // The fallback comes before the clamp: a word that is no number gives 1, "20" gives 12 and
        // "0" gives 0.05.
        light.size = clamp_in_range(parse_f32(w[6]).value_or(1.0f), 0.05f, 12.0f);
        // Column numbers count from 1, so column 15 is w[14].
        if (w.size() >= 15) light.column_15 = parse_f32(w[14]).value_or(0.0f);
        if (w.size() >= 16) light.column_16 = parse_f32(w[15]).value_or(0.0f);
        std::string key = light.name;
        lights.emplace(std::move(key), std::move(light));
    }
    return lights;
}

NamedLightMap load_named_lights(const std::filesystem::path& root) {
    auto bytes = read_file_text(root / "Resources" / "bitmaps" / "world" / "lites" / "lights.txt", kLightsFileMaxBytes);
    if (!bytes) return {};
    return parse_lights_txt(utf8_lossy(*bytes));
}

}  // namespace corvane
