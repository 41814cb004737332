#pragma once
// Operand access shared by the OBJ8 line parser and its manipulator lines.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/formats/obj8_manip.hpp"
#include "corvane/formats/text.hpp"

namespace corvane::obj8_detail {

// The first operands of one line (the keyword already taken). No keyword
// reads more than 15; `count` stops at `max`, which is enough to tell every
// line that is too short.
struct Operands {
    static constexpr std::size_t max = 16;
    std::array<std::string_view, max> word{};
    std::size_t count = 0;

    explicit Operands(Words& words) {
        std::string_view w;
        while (count < max && words.next(w)) word[count++] = w;
    }
    // Operand i as a float, or `fallback` when it does not parse.
    float f32(std::size_t i, float fallback = 0.0f) const {
        const auto v = parse_f32(word[i]);
        return v ? *v : fallback;
    }
    std::string text(std::size_t i) const { return std::string(word[i]); }
};

// The manipulator of an ATTR_manip_ line; nothing when the keyword is not
// one of the manipulators or the line is too short.
std::optional<ObjManip> parse_manip_line(std::string_view keyword, const Operands& ops);

}  // namespace corvane::obj8_detail
