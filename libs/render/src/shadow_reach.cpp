/*
 * Records where a shadow map holds casters, as rectangles in the light's clip square, and answers
 * whether a given area can meet one. ShadowReach::add projects a box, widens and clips it, and
 * stores it both as an exact rectangle and as bits in a coarse grid; reaches asks the grid first
 * and the rectangles after. axis_map, stretch_of and slab_cuts relate one axis of the near cascade
 * to the far one, so that the far footprints can divide that axis into stretches with and without
 * casters.
 */
#include "corvane/render/shadow_reach.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// The corners are not divided by w, so the light matrix must be a parallel projection. Footprints
// are not clipped here; that is left to ShadowReach::add.
LightRect light_rect(const Aabb& box, const Mat4& model, const Mat4& light) {
    if (box.empty()) return {};
    const Mat4 m = mat4_mul(light, model);
    LightRect r{kInf, kInf, -kInf, -kInf};
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = mat4_transform(m, {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                          (i & 4) ? box.max.z : box.min.z, 1.0f});
        // A box that cannot be projected counts as covering everything, so its shadow is never
        // missed.
        if (!std::isfinite(c[0]) || !std::isfinite(c[1])) return {-kInf, -kInf, kInf, kInf};
        r.x0 = std::min(r.x0, c[0]);
        r.y0 = std::min(r.y0, c[1]);
        r.x1 = std::max(r.x1, c[0]);
        r.y1 = std::max(r.y1, c[1]);
    }
    return r;
}

void ShadowReach::add(const Aabb& box, const Mat4& model, const Mat4& light, float margin) {
    add(light_rect(box, model, light), margin);
}

namespace {

// The grid cells [first, last] a clip range covers, clamped to the square;
// none (first > last) when it misses the square.
struct CellSpan {
    int first = 0;
    int last = -1;
};
// The ends are clamped, so a range reaching past the square still gets its border cells, and a
// value of exactly 1 falls in the last cell and not one beyond it. NaN fails the first comparison
// and gives no cells.
CellSpan cells_of(float lo, float hi) {
    if (!(lo <= hi) || hi < -1.0f || lo > 1.0f) return {};
    const auto cell = [](float v) {
        const float c = std::floor((std::clamp(v, -1.0f, 1.0f) + 1.0f) * 0.5f * ShadowReach::kCells);
        return std::clamp(static_cast<int>(c), 0, ShadowReach::kCells - 1);
    };
    return {cell(lo), cell(hi)};
}

// The bits of the columns of `xs` in a row.
std::uint64_t row_bits(const CellSpan& xs) {
    const int width = xs.last - xs.first + 1;
    // Shifting a 64-bit word by 64 is undefined, so a full row is handled apart. For columns 2 to
    // 4 the width is 3, the ones are 111 and the result is 11100 in binary.
    const std::uint64_t ones = width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    return ones << xs.first;
}

}  // namespace

void ShadowReach::add(const LightRect& rect, float margin) {
    if (rect.empty()) return;
    // The margin goes on before the clipping, so a caster just outside the square can still mark
    // its border.
    const LightRect r{std::max(rect.x0 - margin, -1.0f), std::max(rect.y0 - margin, -1.0f),
                      std::min(rect.x1 + margin, 1.0f), std::min(rect.y1 + margin, 1.0f)};
    if (r.empty()) return;
    rects_.push_back(r);
    const CellSpan xs = cells_of(r.x0, r.x1), ys = cells_of(r.y0, r.y1);
    for (int i = ys.first; i <= ys.last; ++i) cells_[static_cast<std::size_t>(i)] |= row_bits(xs);
}

bool ShadowReach::reaches(const LightRect& rect) const {
    if (rect.empty()) return false;
    // A footprint that meets the rectangle covers a cell the rectangle covers.
    const CellSpan xs = cells_of(rect.x0, rect.x1), ys = cells_of(rect.y0, rect.y1);
    if (xs.first > xs.last || ys.first > ys.last) return false;
    // The grid may say yes for rectangles that merely share a cell, but not no for ones that
    // overlap. A miss here therefore settles the answer without a walk over the list.
    bool marked = false;
    for (int i = ys.first; i <= ys.last && !marked; ++i) marked = (cells_[static_cast<std::size_t>(i)] & row_bits(xs)) != 0;
    if (!marked) return false;
    // The comparisons are strict, so rectangles that only touch at an edge do not meet.
    return std::any_of(rects_.begin(), rects_.end(), [&](const LightRect& r) {
        return r.x0 < rect.x1 && rect.x0 < r.x1 && r.y0 < rect.y1 && rect.y0 < r.y1;
    });
}

// Finds scale and offset so that near = scale * far + offset along the given axis. The near row
// (0.2, 0, 0, 0.1) and the far row (0.05, 0, 0, 0.02) give scale 4 and offset 0.1 - 4 * 0.02 =
// 0.02. There is no result if the axis is not exactly row 0 or 1 of the near matrix, or if the far
// row is not parallel to it.
std::optional<AxisMap> axis_map(const Vec4& near_axis, const Mat4& light_near, const Mat4& light_far) {
    // Rows parallel to within this share of their length.
    constexpr float kParallel = 1e-4f;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(mat4_row(light_near, axis) == near_axis)) continue;
        const Vec4 f = mat4_row(light_far, axis);
        const float ff = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
        if (!(ff > 0.0f)) return std::nullopt;
        const float scale = (near_axis[0] * f[0] + near_axis[1] * f[1] + near_axis[2] * f[2]) / ff;
        // A positive scale keeps the order of a stretch's two ends, on which slab_cuts relies when
        // it maps them.
        if (!(scale > 0.0f) || !std::isfinite(scale)) return std::nullopt;
        for (std::size_t i = 0; i < 3; ++i)
            if (std::abs(near_axis[i] - scale * f[i]) > kParallel * std::sqrt(ff) * scale) return std::nullopt;
        return AxisMap{axis, scale, near_axis[3] - scale * f[3]};
    }
    return std::nullopt;
}

// Narrows `rect`, in far clip units, to the stretch from lo to hi, given in near units. The slack
// draws both ends inwards, so that a footprint ending right at a cut is not met through rounding
// alone. The other axis stays as it was.
LightRect stretch_of(const LightRect& rect, const AxisMap& map, float lo, float hi) {
    LightRect part = rect;
    float& from = map.axis == 0 ? part.x0 : part.y0;
    float& to = map.axis == 0 ? part.x1 : part.y1;
    from = std::max(from, map.to_far(lo) + kStretchSlack);
    to = std::min(to, map.to_far(hi) - kStretchSlack);
    return part;
}

// Returns sorted cuts in near units, with -1 and 1 always among them. Stretches -3 to -2, -0.5 to
// 0.5, 1.5 to 2 and 2.2 to 4 give -3, -2, -1, 1, 1.5, 2, 2.2, 4; with max_cuts 6 the gap of 0.2 is
// closed, and 2 and 2.2 go.
std::vector<float> slab_cuts(const ShadowReach& far, const AxisMap& map, std::size_t max_cuts) {
    struct Stretch {
        float lo, hi;
    };
    std::vector<Stretch> stretches;
    for (const LightRect& r : far.rects()) {
        const float lo = map.axis == 0 ? r.x0 : r.y0;
        const float hi = map.axis == 0 ? r.x1 : r.y1;
        stretches.push_back({map.scale * lo + map.offset, map.scale * hi + map.offset});
    }
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    // Overlapping stretches, and any with the slab, become one.
    std::vector<Stretch> joined;
    for (Stretch s : stretches) {
        // A stretch that overlaps the slab is widened to hold all of it, so no cut falls inside -1
        // to 1.
        if (s.lo < 1.0f && s.hi > -1.0f) s = {std::min(s.lo, -1.0f), std::max(s.hi, 1.0f)};
        if (!joined.empty() && s.lo <= joined.back().hi) {
            joined.back().lo = std::min(joined.back().lo, s.lo);
            joined.back().hi = std::max(joined.back().hi, s.hi);
        } else {
            joined.push_back(s);
        }
    }
    const auto cuts_of = [](const std::vector<Stretch>& list) {
        std::vector<float> cuts{-1.0f, 1.0f};
        for (const Stretch& s : list)
            for (const float end : {s.lo, s.hi})
                if ((end < -1.0f || end > 1.0f) && std::isfinite(end)) cuts.push_back(end);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        return cuts;
    };
    std::vector<float> cuts = cuts_of(joined);
    // Each pass removes one stretch, so the loop ends. Joining counts an empty gap as covered,
    // which errs on the side of reading shadows where there are none.
    while (cuts.size() > std::max<std::size_t>(max_cuts, 2) && joined.size() > 1) {
        // Join the two stretches with the smallest gap.
        std::size_t best = 0;
        for (std::size_t i = 1; i + 1 < joined.size(); ++i)
            if (joined[i + 1].lo - joined[i].hi < joined[best + 1].lo - joined[best].hi) best = i;
        joined[best].hi = std::max(joined[best].hi, joined[best + 1].hi);
        joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        cuts = cuts_of(joined);
    }
    return cuts;
}

}  // namespace corvane
