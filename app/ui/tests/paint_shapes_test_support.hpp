#pragma once
// What the painted windows' tests read from a shape list: the shapes of a
// kind and colour, the first text with a prefix, and that every number is
// finite.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/ui/paint_shapes.hpp"

namespace corvane::test {

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

inline std::size_t count_of(const PaintShapes& shapes, PaintKind kind, UiColor colour) {
    return static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), [&](const PaintShape& s) {
        return s.kind == kind && s.colour.packed() == colour.packed();
    }));
}

inline const PaintShape* text_starting(const PaintShapes& shapes, std::string_view prefix) {
    for (const PaintShape& s : shapes)
        if (s.kind == PaintKind::Text && s.text.starts_with(prefix)) return &s;
    return nullptr;
}

inline void expect_finite(const PaintShapes& shapes) {
    for (const PaintShape& s : shapes) {
        EXPECT_TRUE(std::isfinite(s.radius) && std::isfinite(s.stroke)) << s.text;
        for (const ImVec2 p : s.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << s.text;
    }
}

}  // namespace corvane::test
