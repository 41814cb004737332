// Recording, replaying and comparing panel drawings.
#include "corvane/panel/panel_draw_list.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "panel_pixels.hpp"

namespace corvane {

namespace {

using i64 = std::int64_t;

constexpr i64 kFar = i64{1} << 40;  // beyond every layer, with room to add to
constexpr i64 kGlyphColumns = 6, kGlyphRows = 7;  // a text cell, in dots

i64 clamp_far(i64 v) { return std::clamp(v, -kFar, kFar); }

// A float coordinate as a whole pixel, limited to ±kFar.
i64 far_pixel(double v) { return static_cast<i64>(std::clamp(v, -static_cast<double>(kFar), static_cast<double>(kFar))); }

// Pixels by which a point computed in 32-bit floats from coordinates up to
// `magnitude` may miss its exact position: a few units in the last place,
// and one for rounding to a pixel.
i64 float_slack(double magnitude) { return far_pixel(magnitude / 1048576.0) + 2; }

// Changed pixels are gathered in tiles of this side, then handed out as
// rectangles of whole tiles: few rectangles, each a little larger than the
// drawing that changed.
constexpr std::int32_t kTile = 16;

// Rectangles that do not overlap give a result whose left is not below its right, or top not below
// its bottom, so callers must allow for an empty result.
PanelRect intersected(const PanelRect& a, const PanelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The tiles of a rectangle `bounds` that hold a changed pixel.
class ChangedTiles {
public:
    explicit ChangedTiles(const PanelRect& bounds)
        : bounds_(bounds), columns_(tiles(bounds.right - bounds.left)), rows_(tiles(bounds.bottom - bounds.top)),
          marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), false) {}

    // Marks the tiles of `r`, which lies inside the bounds.
    void mark(const PanelRect& r) {
        // Right and bottom are exclusive, hence the − 1: a rectangle from 0 to 16 marks tile 0
        // only. Without it, one that ends at the edge of the bounds could index past the last
        // tile. An empty rectangle must not be passed in.
        const std::int32_t c0 = (r.left - bounds_.left) / kTile, c1 = (r.right - 1 - bounds_.left) / kTile;
        const std::int32_t r0 = (r.top - bounds_.top) / kTile, r1 = (r.bottom - 1 - bounds_.top) / kTile;
        for (std::int32_t row = r0; row <= r1; ++row)
            for (std::int32_t column = c0; column <= c1; ++column) marked_[index(column, row)] = true;
    }

    // Runs of marked tiles along each tile row, each joined with the
    // rectangle above it when that spans the same columns; cut to the bounds.
    void rectangles(std::vector<PanelRect>& out) const {
        // Indices are kept instead of pointers because push_back on `out` may move its elements.
        std::vector<std::size_t> above, here;  // rectangles of `out` ending at this row, at the next
        for (std::int32_t row = 0; row < rows_; ++row) {
            here.clear();
            for (std::int32_t column = 0; column < columns_;) {
                if (!marked_[index(column, row)]) {
                    ++column;
                    continue;
                }
                std::int32_t end = column;
                while (end < columns_ && marked_[index(end, row)]) ++end;
                const PanelRect run = cut({column, row, end, row + 1});
                // `above` holds only rectangles that reached the previous row, so equal left and
                // right edges are enough to join without leaving a gap. Rectangles that were in
                // `out` before the call are never in it and stay as they were.
                const auto same_span = std::find_if(above.begin(), above.end(), [&](std::size_t k) {
                    return out[k].left == run.left && out[k].right == run.right;
                });
                if (same_span != above.end()) {
                    out[*same_span].bottom = run.bottom;
                    here.push_back(*same_span);
                } else {
                    // The index is taken before the push, when the size of `out` is still the
                    // position the new run will get.
                    here.push_back(out.size());
                    out.push_back(run);
                }
                column = end;
            }
            // The rectangles touched in this row become the candidates for the next one. The other
            // vector is cleared at the top of the loop and its storage reused.
            std::swap(above, here);
        }
    }

private:
    // Rounds up so that a partial tile counts: 100 pixels need 7 tiles, and a width of zero or
    // less needs none.
    static std::int32_t tiles(std::int32_t pixels) { return pixels > 0 ? (pixels + kTile - 1) / kTile : 0; }
    std::size_t index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    // Tiles columns c0 … c1 − 1, rows r0 … r1 − 1 as layer pixels, cut to the bounds.
    PanelRect cut(const PanelRect& t) const {
        // The last tile can stick out past the bounds. With a width of 100, tile 6 covers pixels
        // 96 to 112 and is cut back to 100.
        return intersected({bounds_.left + t.left * kTile, bounds_.top + t.top * kTile, bounds_.left + t.right * kTile,
                            bounds_.top + t.bottom * kTile},
                           bounds_);
    }

    PanelRect bounds_;
    std::int32_t columns_ = 0, rows_ = 0;
    std::vector<bool> marked_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Dimming
// ---------------------------------------------------------------------------

PanelDim::PanelDim(float factor) : factor_(factor) {
    // Each channel value is worked out once here, so dimming a pixel costs only lookups. A factor
    // of 0.5 turns 200 into 100, and a factor of 2 would give 400, which is limited to 255.
    for (unsigned c = 0; c < table_.size(); ++c)
        table_[c] = saturating_cast<std::uint8_t>(std::clamp(static_cast<float>(c) * factor, 0.0f, 255.0f));
}

PackedColor PanelDim::operator()(PackedColor color) const {
    // The top byte is passed through undimmed, as the fourth byte of each pixel is in copy().
    return pack_color(table_[color & 0xFFu], table_[(color >> 8) & 0xFFu], table_[(color >> 16) & 0xFFu],
                      static_cast<std::uint8_t>(color >> 24));
}

void PanelDim::copy(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) const {
    // Only the shorter of the two lengths is handled. The ranges must not overlap, since the
    // undimmed path uses memcpy. The dimming loop works on whole pixels: of 10 bytes it writes 8
    // and leaves the last 2 alone.
    const std::size_t n = std::min(from.size(), to.size());
    if (factor_ == 1.0f) {
        std::memcpy(to.data(), from.data(), n);
        return;
    }
    // Plain pointers: the loop runs over whole panel images each frame, and
    // unoptimised builds make a call of every element access.
    const std::uint8_t* src = from.data();
    std::uint8_t* dst = to.data();
    const std::uint8_t* table = table_.data();
    for (std::size_t i = 0; i + 3 < n; i += 4) {
        dst[i] = table[src[i]];
        dst[i + 1] = table[src[i + 1]];
        dst[i + 2] = table[src[i + 2]];
        dst[i + 3] = src[i + 3];
    }
}

// ---------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------

void PanelDrawList::clear() {
    // The two are emptied together because text commands refer to their characters by offset into
    // texts_.
    commands_.clear();
    texts_.clear();
}

PanelDrawList::Command& PanelDrawList::add(Op op, PackedColor color) {
    // The returned reference is for filling in the command at once; adding another command may
    // move the stored ones.
    Command& c = commands_.emplace_back();
    c.op = op;
    c.colors[0] = color;
    return c;
}

void PanelDrawList::box(i64 left, i64 right, i64 top, i64 bottom, PackedColor color) {
    Command& c = add(Op::Box, color);
    // A box keeps its edges as left, right, top, bottom with the last column and row included,
    // while a fill keeps left, top, right, bottom with them excluded. draw() relies on this
    // difference.
    c.i = {left, right, top, bottom};
    // Limiting comes before the + 1, so an edge at the largest 64-bit value cannot overflow.
    c.reach = {clamp_far(left), clamp_far(top), clamp_far(right) + 1, clamp_far(bottom) + 1};
}

void PanelDrawList::fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                         PackedColor color) {
    Command& c = add(Op::Fill, color);
    c.i = {left, top, right, bottom};
    c.reach = {left, top, right, bottom};
}

void PanelDrawList::text(i64 x, i64 y, std::string_view text, std::uint32_t scale, PackedColor color) {
    constexpr i64 lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // draw() narrows the position to 32 bits, so a text whose position would not fit is dropped
    // here instead of landing somewhere else.
    if (x < lo || x > hi || y < lo || y > hi || text.empty() || scale == 0) return;
    Command& c = add(Op::Text, color);
    c.count = scale;
    c.i = {x, y, 0, 0};
    // The offset is taken before the append and so marks the start of this text. An offset stays
    // valid when texts_ grows and moves its characters.
    c.text_offset = texts_.size();
    c.text_size = text.size();
    texts_.append(text);
    // Every character takes at most one cell per byte; a dot never reaches
    // past its cell.
    const i64 cells = static_cast<i64>(std::min<std::size_t>(text.size(), kFar));
    const i64 pitch = scale;
    // Dividing first avoids an overflow in the product, and cells cannot be zero because empty
    // text has already returned. Five bytes at scale 2 give a width of 6 × 2 × 5 = 60 and a height
    // of 14.
    const i64 width = pitch > kFar / (kGlyphColumns * cells) ? kFar : kGlyphColumns * pitch * cells;
    c.reach = {x, y, x + width, y + std::min(kGlyphRows * pitch, kFar)};
}

void PanelDrawList::line(float x1, float y1, float x2, float y2, PackedColor color) {
    Command& c = add(Op::Line, color);
    c.f = {x1, y1, x2, y2, 0.0f};
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;  // draws nothing
    // The points lie between the ends, give or take the float steps' error.
    const i64 slack = float_slack(std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)}));
    // A line from (10, 10) to (50, 20) has a slack of 2, so its reach runs from 8 to 53 across and
    // from 8 to 23 down. The extra 1 makes the right and bottom edges exclusive.
    c.reach = {far_pixel(std::min(x1, x2)) - slack, far_pixel(std::min(y1, y2)) - slack,
               far_pixel(std::max(x1, x2)) + slack + 1, far_pixel(std::max(y1, y2)) + slack + 1};
}

void PanelDrawList::line(float x1, float y1, float x2, float y2, PackedColor color, const PanelRect& clip) {
    line(x1, y1, x2, y2, color);
    // The plain line() adds a command even for ends that are not finite, so the last command is
    // the one to convert.
    Command& c = commands_.back();
    c.op = Op::ClippedLine;
    c.i = {clip.left, clip.top, clip.right, clip.bottom};
    // Nothing is drawn outside the clip, so the reach shrinks to it and a change to the hidden
    // part of a line marks no tiles there.
    c.reach = {std::max<i64>(c.reach.left, clip.left), std::max<i64>(c.reach.top, clip.top),
               std::min<i64>(c.reach.right, clip.right), std::min<i64>(c.reach.bottom, clip.bottom)};
}

void PanelDrawList::point_arc(float cx, float cy, float radius, float a0_rad, float a1_rad, std::uint32_t k,
                              PackedColor color) {
    Command& c = add(Op::PointArc, color);
    c.count = k;
    c.f = {cx, cy, radius, a0_rad, a1_rad};
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return;  // no point is finite
    // The reach is the box around the full circle whatever the two angles are, which is larger
    // than a short arc needs but never too small. The absolute value keeps the box the right way
    // round for a negative radius.
    const double r = std::fabs(static_cast<double>(radius));
    const i64 slack = float_slack(std::max(std::fabs(cx), std::fabs(cy)) + r);
    c.reach = {far_pixel(cx - r) - slack, far_pixel(cy - r) - slack, far_pixel(cx + r) + slack + 1,
               far_pixel(cy + r) + slack + 1};
}

void PanelDrawList::horizon(const PanelHorizon& h) {
    Command& c = add(Op::Horizon, h.above);
    // All three colours are set in the order above, line, below, which draw() reads back by index.
    c.colors = {h.above, h.line, h.below};
    c.f = {h.down_row, h.down_column, h.offset, h.half_band, 0.0f};
    c.i = {h.center_x, h.center_y, h.half_columns, h.half_rows};
    // The area lies evenly about the centre pixel and includes it: 10 half columns make 21
    // columns.
    c.reach = {clamp_far(h.center_x - h.half_columns), clamp_far(h.center_y - h.half_rows),
               clamp_far(h.center_x + h.half_columns) + 1, clamp_far(h.center_y + h.half_rows) + 1};
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void PanelDrawList::draw(const Command& c, PanelLayer layer, const PanelRect& clip, const PanelDim& dim) const {
    const PackedColor color = dim(c.colors[0]);
    switch (c.op) {
    case Op::Box: {
        constexpr i64 last = std::numeric_limits<i64>::max() - 1;
        // The included last column and row become exclusive edges: a box from 2 to 5 fills from 2
        // up to 6. Limiting the edge first keeps the + 1 from overflowing.
        panel::fill_clipped(layer, c.i[0], c.i[2], std::min(c.i[1], last) + 1, std::min(c.i[3], last) + 1, color,
                            clip);
        break;
    }
    case Op::Fill: panel::fill_clipped(layer, c.i[0], c.i[1], c.i[2], c.i[3], color, clip); break;
    case Op::Text:
        // The narrowing loses nothing, because text() records only positions that fit in 32 bits.
        draw_text(layer, static_cast<std::int32_t>(c.i[0]), static_cast<std::int32_t>(c.i[1]), text_of(c), c.count,
                  color, clip);
        break;
    case Op::Line: draw_line(layer, c.f[0], c.f[1], c.f[2], c.f[3], color, clip); break;
    case Op::ClippedLine: {
        const PanelRect own{static_cast<std::int32_t>(c.i[0]), static_cast<std::int32_t>(c.i[1]),
                            static_cast<std::int32_t>(c.i[2]), static_cast<std::int32_t>(c.i[3])};
        // The line's recorded clip and the clip of this replay both apply, so a partial replay
        // cannot paint outside either one.
        draw_line(layer, c.f[0], c.f[1], c.f[2], c.f[3], color, intersected(own, clip));
        break;
    }
    case Op::PointArc: draw_point_arc(layer, c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.count, color, clip); break;
    case Op::Horizon: {
        const PackedColor above = dim(c.colors[0]), line = dim(c.colors[1]), below = dim(c.colors[2]);
        const i64 cx = c.i[0], cy = c.i[1], half_columns = c.i[2], half_rows = c.i[3];
        // The recorded area is cut to the clip and to the layer, since the loop below writes
        // pixels directly with no further check.
        const i64 x0 = std::max<i64>({cx - half_columns, clip.left, 0});
        const i64 x1 = std::min<i64>({cx + half_columns + 1, clip.right, layer.width});
        const i64 y0 = std::max<i64>({cy - half_rows, clip.top, 0});
        const i64 y1 = std::min<i64>({cy + half_rows + 1, clip.bottom, layer.height});
        for (i64 y = y0; y < y1; ++y) {
            const float row_term = c.f[0] * static_cast<float>(y - cy);
            for (i64 x = x0; x < x1; ++x) {
                // d is the signed offset of the pixel from the horizon line. With a row factor of
                // 1, a column factor of 0, no offset and a half band of 1.5, rows −1 to 1 around
                // the centre take the line colour, row −2 the upper colour and row 2 the lower
                // one.
                const float d = row_term + c.f[1] * static_cast<float>(x - cx) - c.f[2];
                panel::put_color(panel::pixel_at(layer, x, y), std::abs(d) < c.f[3] ? line : d < 0.0f ? above : below);
            }
        }
        break;
    }
    }
}

void PanelDrawList::replay(PanelLayer layer, const PanelRect& clip, const PanelDim& dim) const {
    panel::expect_layer(layer, "corvane::PanelDrawList::replay(): layer pixels must hold 4 × width × height bytes");
    const PanelRect cut = intersected(clip, panel::layer_rect(layer));
    if (cut.empty()) return;
    for (const Command& c : commands_) {
        // Edges are exclusive, so a reach that ends exactly at the cut's left edge does not touch
        // it. A reach smaller than what its command draws would make pixels go missing here, so
        // recording must err on the large side.
        if (c.reach.right <= cut.left || c.reach.left >= cut.right || c.reach.bottom <= cut.top ||
            c.reach.top >= cut.bottom)
            continue;
        // Commands run in the order they were recorded, so later ones paint over earlier ones.
        draw(c, layer, cut, dim);
    }
}

void PanelDrawList::replay(PanelLayer layer) const { replay(layer, panel::layer_rect(layer), PanelDim()); }

// ---------------------------------------------------------------------------
// Comparing
// ---------------------------------------------------------------------------

bool PanelDrawList::same(const Command& mine, const PanelDrawList& other, const Command& theirs) const {
    // Floats compare by their bits: equal bits draw equal pixels, and a
    // value that is not a number never passes for an unchanged one.
    const auto bits = [](const std::array<float, 5>& f) {
        std::array<std::uint32_t, 5> b{};
        // By bits, 0.0 and −0.0 count as different, which at worst marks an area that did not
        // change.
        for (std::size_t k = 0; k < f.size(); ++k) b[k] = std::bit_cast<std::uint32_t>(f[k]);
        return b;
    };
    // Text is compared by its characters, since offsets depend on what each list recorded before.
    // The reach needs no comparison because it follows from the fields that are compared.
    return mine.op == theirs.op && mine.count == theirs.count && mine.colors == theirs.colors && mine.i == theirs.i &&
           bits(mine.f) == bits(theirs.f) && text_of(mine) == other.text_of(theirs);
}

void PanelDrawList::changed_regions(const PanelDrawList& before, const PanelRect& bounds,
                                    std::vector<PanelRect>& out) const {
    // Besides saving work, this guarantees the ordered limits that std::clamp needs in the lambda
    // below.
    if (bounds.empty()) return;
    ChangedTiles changed(bounds);
    const auto mark = [&](const Reach& r) {
        // Clamping to the bounds makes the narrowing to 32 bits exact. A reach wholly to one side
        // collapses to zero width or height and is then skipped, as mark() requires.
        const PanelRect cut{static_cast<std::int32_t>(std::clamp<i64>(r.left, bounds.left, bounds.right)),
                            static_cast<std::int32_t>(std::clamp<i64>(r.top, bounds.top, bounds.bottom)),
                            static_cast<std::int32_t>(std::clamp<i64>(r.right, bounds.left, bounds.right)),
                            static_cast<std::int32_t>(std::clamp<i64>(r.bottom, bounds.top, bounds.bottom))};
        if (!cut.empty()) changed.mark(cut);
    };
    // Commands are paired by position. One inserted near the front shifts all that follow, so many
    // pairs may differ and more tiles are marked than strictly needed, but no change is missed.
    const std::size_t common = std::min(commands_.size(), before.commands_.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (same(commands_[k], before, before.commands_[k])) continue;
        // Both places count: the new one has to be drawn, and the old one has to be repainted with
        // whatever lay beneath.
        mark(commands_[k].reach);
        mark(before.commands_[k].reach);
    }
    // At most one of these two loops runs: the first for commands added at the end, the second for
    // commands that are gone. With 7 commands now and 5 before, the last 2 are marked.
    for (std::size_t k = common; k < commands_.size(); ++k) mark(commands_[k].reach);
    for (std::size_t k = common; k < before.commands_.size(); ++k) mark(before.commands_[k].reach);
    // The rectangles are appended, so whatever the caller already had in `out` is kept.
    changed.rectangles(out);
}

}  // namespace corvane
