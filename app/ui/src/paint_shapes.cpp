// The toolkit draw of a shape list (the painters of the local map and the
// avionics windows build the lists).
#include <cmath>

#include "corvane/ui/paint_shapes.hpp"
#include "corvane/ui/ui_probe.hpp"

namespace corvane {

namespace {

// Turns an anchor point into the top-left corner that the text painter needs, by moving back by
// the part of the box that lies left of and above the anchor. With at (100, 50) and size (40, 10),
// Centre gives (80, 45) and RightCentre gives (60, 45).
ImVec2 anchored(ImVec2 at, ImVec2 size, PaintAnchor anchor) {
    switch (anchor) {
    case PaintAnchor::LeftTop: return at;
    case PaintAnchor::RightTop: return ImVec2(at.x - size.x, at.y);
    case PaintAnchor::Centre: return ImVec2(at.x - size.x / 2.0f, at.y - size.y / 2.0f);
    case PaintAnchor::LeftCentre: return ImVec2(at.x, at.y - size.y / 2.0f);
    case PaintAnchor::RightCentre: return ImVec2(at.x - size.x, at.y - size.y / 2.0f);
    }
    return at;
}

// A shape with fewer points than its kind needs draws nothing, so the indexing below never runs
// past the list. The radius rounds the corners of rectangles but is the full radius of circles.
void draw_shape(ImDrawList& painter, const PaintShape& s) {
    const std::size_t n = s.points.size();
    const ImU32 colour = s.colour.packed();
    switch (s.kind) {
    case PaintKind::FilledRect:
        if (n >= 2) painter.AddRectFilled(s.points[0], s.points[1], colour, s.radius);
        break;
    case PaintKind::RectOutline:
        if (n >= 2) painter.AddRect(s.points[0], s.points[1], colour, s.radius, 0, s.stroke);
        break;
    case PaintKind::FilledCircle:
        if (n >= 1) painter.AddCircleFilled(s.points[0], s.radius, colour);
        break;
    case PaintKind::CircleOutline:
        if (n >= 1) painter.AddCircle(s.points[0], s.radius, colour, 0, s.stroke);
        break;
    case PaintKind::Line:
        if (n >= 2) painter.AddLine(s.points[0], s.points[1], colour, s.stroke);
        break;
    case PaintKind::Polyline:
        // Flags of 0 leave the line open; a closed outline has to repeat its first point at the
        // end.
        if (n >= 2) painter.AddPolyline(s.points.data(), static_cast<int>(n), colour, 0, s.stroke);
        break;
    case PaintKind::FilledPolygon:
        if (n >= 3) painter.AddConvexPolyFilled(s.points.data(), static_cast<int>(n), colour);
        break;
    case PaintKind::Text:
        if (n >= 1 && !s.text.empty()) {
            // LeftTop ignores the size, so the measuring is skipped. Otherwise it must use the
            // same size and face as the painting, or the text drifts off its anchor.
            const ImVec2 size = s.anchor == PaintAnchor::LeftTop ? ImVec2(0.0f, 0.0f)
                                                                 : ui_text_size(s.text, s.size_pt, UiFace::Mono);
            ui_paint_text(painter, anchored(s.points[0], size, s.anchor), s.text, s.size_pt, s.colour,
                          UiFace::Mono);
        }
        break;
    }
}

}  // namespace

void draw_paint_shapes(ImDrawList& painter, std::span<const PaintShape> shapes, ImVec2 clip_min, ImVec2 clip_max) {
    ui_probe_drawing(clip_min, clip_max);
    // True intersects this rectangle with the clip already in force. Shapes are then drawn in list
    // order, later ones on top.
    painter.PushClipRect(clip_min, clip_max, true);
    for (const PaintShape& s : shapes) draw_shape(painter, s);
    painter.PopClipRect();
}

}  // namespace corvane
