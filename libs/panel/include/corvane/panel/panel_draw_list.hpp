#pragma once
// A recorded panel drawing: the plain drawing steps of the built-in screens
// (filled boxes, texts, one-pixel lines, point arcs and the attitude ball)
// kept as commands instead of drawn at once. Replaying a list onto a layer
// draws exactly what the steps would have drawn in that order. Two lists of
// the same screen, one frame apart, tell which regions changed, so a repaint
// can restore and redraw those regions only (panel_repaint.hpp); a replay can
// be cut to a rectangle and can dim every colour on the way (the lit image of
// a panel without instruments).
//
// Positions are layer pixels, x to the right and y down, as the steps take
// them; nothing is cut at recording time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/panel/panel_raster.hpp"

namespace corvane {

// The dimming of a lit image: R, G and B each become trunc(clamp(c · factor,
// 0, 255)), alpha is kept. A factor of 1 changes nothing.
class PanelDim {
public:
    explicit PanelDim(float factor = 1.0f);

    float factor() const { return factor_; }
    PackedColor operator()(PackedColor color) const;
    // `from` dimmed into `to`: equal lengths of RGBA8 pixels.
    void copy(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) const;

private:
    float factor_ = 1.0f;
    std::array<std::uint8_t, 256> table_{};
};

// A rectangle split by a straight line: the ball of an attitude display.
// Every pixel (x, y) in columns center_x ± half_columns and rows
// center_y ± half_rows takes, with d = down_row · (y − center_y) +
// down_column · (x − center_x) − offset, the colour `line` when |d| is below
// half_band, else `above` when d < 0 and `below` otherwise.
struct PanelHorizon {
    std::int64_t center_x = 0;
    std::int64_t center_y = 0;
    std::int64_t half_columns = 0;
    std::int64_t half_rows = 0;
    float down_row = 1.0f;
    float down_column = 0.0f;
    float offset = 0.0f;
    float half_band = 0.0f;
    PackedColor above = 0;
    PackedColor line = 0;
    PackedColor below = 0;
};

class PanelDrawList {
public:
    void clear();
    bool empty() const { return commands_.empty(); }
    std::size_t size() const { return commands_.size(); }

    // -- Recording: each step as the drawing operation of the same meaning --
    // Columns left … right and rows top … bottom, both inclusive.
    void box(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom, PackedColor color);
    // fill_rect: columns left ≤ x < right, rows top ≤ y < bottom.
    void fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, PackedColor color);
    // draw_text; a position outside the 32-bit range draws nothing.
    void text(std::int64_t x, std::int64_t y, std::string_view text, std::uint32_t scale, PackedColor color);
    // draw_line, the second form cut to `clip`.
    void line(float x1, float y1, float x2, float y2, PackedColor color);
    void line(float x1, float y1, float x2, float y2, PackedColor color, const PanelRect& clip);
    // draw_point_arc: k + 1 points from a0_rad to a1_rad at `radius` around (cx, cy).
    void point_arc(float cx, float cy, float radius, float a0_rad, float a1_rad, std::uint32_t k, PackedColor color);
    void horizon(const PanelHorizon& horizon);

    // -- Drawing --------------------------------------------------------------
    // Draws every command in order, only inside `clip`, each colour through `dim`.
    void replay(PanelLayer layer, const PanelRect& clip, const PanelDim& dim) const;
    // Draws every command in order over the whole layer in its own colours.
    void replay(PanelLayer layer) const;

    // Appends to `out` rectangles, cut to `bounds`, that hold every pixel
    // this list and `before` may draw differently: the reach of each command
    // that differs from the one at its place in `before`, on both sides, and
    // of every command only one list has. The reaches are gathered in tiles
    // of 16 × 16 pixels and handed out as a few rectangles of whole tiles
    // that do not overlap.
    void changed_regions(const PanelDrawList& before, const PanelRect& bounds, std::vector<PanelRect>& out) const;

private:
    enum class Op : std::uint8_t { Box, Fill, Text, Line, ClippedLine, PointArc, Horizon };

    // The pixels a command may write, half-open, before any cut.
    struct Reach {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    };

    struct Command {
        Op op = Op::Box;
        std::uint32_t count = 0;             // text scale, arc steps
        std::array<PackedColor, 3> colors{};
        std::array<float, 5> f{};
        std::array<std::int64_t, 4> i{};
        std::size_t text_offset = 0;
        std::size_t text_size = 0;
        Reach reach;
    };

    Command& add(Op op, PackedColor color);
    std::string_view text_of(const Command& c) const { return std::string_view(texts_).substr(c.text_offset, c.text_size); }
    bool same(const Command& mine, const PanelDrawList& other, const Command& theirs) const;
    void draw(const Command& c, PanelLayer layer, const PanelRect& clip, const PanelDim& dim) const;

    std::vector<Command> commands_;
    std::string texts_;
};

}  // namespace corvane
