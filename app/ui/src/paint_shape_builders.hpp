#pragma once
// Short makers of shape records for the painters' shape lists.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "corvane/ui/paint_shapes.hpp"

namespace corvane::paint {

inline PaintShape shape(PaintKind kind, std::vector<ImVec2> points, UiColor colour, float radius = 0.0f,
                        float stroke = 0.0f) {
    PaintShape s;
    s.kind = kind;
    s.points = std::move(points);
    s.colour = colour;
    s.radius = radius;
    s.stroke = stroke;
    return s;
}
inline PaintShape filled_rect(ImVec2 min, ImVec2 max, float rounding, UiColor colour) {
    return shape(PaintKind::FilledRect, {min, max}, colour, rounding);
}
inline PaintShape rect_outline(ImVec2 min, ImVec2 max, float rounding, float stroke, UiColor colour) {
    return shape(PaintKind::RectOutline, {min, max}, colour, rounding, stroke);
}
inline PaintShape filled_circle(ImVec2 centre, float radius, UiColor colour) {
    return shape(PaintKind::FilledCircle, {centre}, colour, radius);
}
inline PaintShape circle_outline(ImVec2 centre, float radius, float stroke, UiColor colour) {
    return shape(PaintKind::CircleOutline, {centre}, colour, radius, stroke);
}
inline PaintShape line(ImVec2 a, ImVec2 b, float stroke, UiColor colour) {
    return shape(PaintKind::Line, {a, b}, colour, 0.0f, stroke);
}
inline PaintShape polyline(std::vector<ImVec2> points, float stroke, UiColor colour) {
    return shape(PaintKind::Polyline, std::move(points), colour, 0.0f, stroke);
}
inline PaintShape polygon(std::vector<ImVec2> points, UiColor colour) {
    return shape(PaintKind::FilledPolygon, std::move(points), colour);
}
inline PaintShape text(ImVec2 at, std::string s, float size_pt, UiColor colour,
                       PaintAnchor anchor = PaintAnchor::LeftTop) {
    PaintShape t = shape(PaintKind::Text, {at}, colour);
    t.text = std::move(s);
    t.size_pt = size_pt;
    t.anchor = anchor;
    return t;
}

inline bool finite(ImVec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Drops every shape with a point, radius or stroke that is not finite.
inline void drop_non_finite(PaintShapes& shapes) {
    std::erase_if(shapes, [](const PaintShape& s) {
        return !std::isfinite(s.radius) || !std::isfinite(s.stroke) ||
               std::any_of(s.points.begin(), s.points.end(), [](ImVec2 p) { return !finite(p); });
    });
}

// The speed an avionics screen shows: |v| (m/s) in knots, at least `min_kt`
// (not a number: `min_kt`).
inline constexpr float kScreenKnotsPerMps = 1.94384396f;
inline float screen_speed_kt(Vec3 v, float min_kt) {
    const float kt = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * kScreenKnotsPerMps;
    return std::isnan(kt) ? min_kt : std::max(kt, min_kt);
}

// `v`, or `fallback` when it is not a number; infinities kept.
inline float or_when_nan(float v, float fallback) { return std::isnan(v) ? fallback : v; }
// `v`, or 0 when it is not finite.
inline float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace corvane::paint
