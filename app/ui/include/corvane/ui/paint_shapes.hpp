#pragma once
// The local map, the GNS 530 screen, the CDU screen and the G1000 PFD are
// each drawn in two halves: a pure function from the painter's rectangle and
// its inputs to a list of shapes (what tests read), and draw_paint_shapes,
// the thin toolkit draw of such a list (what the references check).
//
// Every shape list holds finite numbers only: inputs that are not finite are
// read as the window's floor value (ground speed, speed) or as 0.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <imgui.h>

#include "corvane/ui/widgets.hpp"

namespace corvane {

enum class PaintKind : std::uint8_t {
    FilledRect,     // points[0]..points[1], radius = corner radius
    RectOutline,    // the same, stroked
    FilledCircle,   // centre points[0], radius
    CircleOutline,  // the same, stroked
    Line,           // points[0] to points[1]
    Polyline,       // open, two or more points
    FilledPolygon,  // closed, convex, three or more points (no outline)
    Text,           // at points[0], anchored; monospace
};

enum class PaintAnchor : std::uint8_t { LeftTop, RightTop, Centre, LeftCentre, RightCentre };

struct PaintShape {
    PaintKind kind = PaintKind::Line;
    std::vector<ImVec2> points;
    float radius = 0.0f;  // circle radius or corner radius
    float stroke = 0.0f;  // line width (outlines, lines, polylines)
    UiColor colour;
    std::string text;
    float size_pt = 0.0f;
    PaintAnchor anchor = PaintAnchor::LeftTop;
};

using PaintShapes = std::vector<PaintShape>;

// Draws `shapes` in order on `painter`, clipped to clip_min..clip_max.
void draw_paint_shapes(ImDrawList& painter, std::span<const PaintShape> shapes, ImVec2 clip_min, ImVec2 clip_max);

}  // namespace corvane
