#include "corvane/render/world/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"

namespace corvane {

namespace {

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------

constexpr std::array<std::uint8_t, 6> kFacesInOrder{0, 1, 2, 3, 4, 5};
constexpr std::array<std::uint8_t, 6> kFacesTopFirst{4, 0, 1, 2, 3, 5};
constexpr std::array<float, 2> kUvOrigin{0.0f, 0.0f};
constexpr std::array<float, 2> kUvCentre{0.5f, 0.5f};

std::array<float, 3> to_array(const Vec3& v) { return {v.x, v.y, v.z}; }

Vec3 corner_offset(std::uint8_t corner, const Vec3& half) {
    const Vec3& s = kBoxCornerSigns[corner];
    return {s.x * half.x, s.y * half.y, s.z * half.z};
}

// Appends the faces of one box in `order`. `place` maps a corner offset to
// its position and a face normal to the stored normal.
template <class PlaceCorner, class PlaceNormal>
void push_box_faces(MeshBuilder& m, const std::array<std::uint8_t, 6>& order, const Vec3& half,
                    const Rgba& color, const std::array<float, 2>& uv, PlaceCorner place_corner,
                    PlaceNormal place_normal) {
    for (const std::uint8_t f : order) {
        const BoxFace& face = kBoxFaces[f];
        const std::uint32_t b = m.base();
        const std::array<float, 3> normal = to_array(place_normal(face.normal));
        for (const std::uint8_t c : face.corners) {
            m.vertices.push_back({to_array(place_corner(corner_offset(c, half))), normal, uv, color});
        }
        m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
}

void push_axis_box(MeshBuilder& m, const std::array<std::uint8_t, 6>& order, const Vec3& centre, const Vec3& half,
                   const Rgba& color, const std::array<float, 2>& uv) {
    push_box_faces(
        m, order, half, color, uv, [&](const Vec3& offset) { return centre + offset; },
        [](const Vec3& n) { return n; });
}

constexpr Rgba kBirdBody{0.92f, 0.93f, 0.95f, 1.0f};
constexpr Rgba kBirdWing{0.22f, 0.24f, 0.28f, 1.0f};
constexpr std::array<float, 3> kUp{0.0f, 1.0f, 0.0f};

// ---------------------------------------------------------------------------
// Outline triangulation (in x and z, 64-bit arithmetic)
// ---------------------------------------------------------------------------

// Twice the signed area of triangle a, b, c seen from above: > 0 for one
// turning direction, < 0 for the other, 0 on one line.
double turn(const Vec3& a, const Vec3& b, const Vec3& c) {
    const double abx = double{b.x} - double{a.x};
    const double abz = double{b.z} - double{a.z};
    const double acx = double{c.x} - double{a.x};
    const double acz = double{c.z} - double{a.z};
    return abx * acz - abz * acx;
}

bool same_xz(const Vec3& a, const Vec3& b) { return a.x == b.x && a.z == b.z; }

// Whether segments a–b and c–d cross at one point inside both (touching at
// an end or running along each other is not a crossing).
bool segments_cross(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const double o1 = turn(a, b, c);
    const double o2 = turn(a, b, d);
    const double o3 = turn(c, d, a);
    const double o4 = turn(c, d, b);
    return ((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0)) && ((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0));
}

// Whether two sides of the closed outline cross. Sides are swept in order of
// their western end, so only sides whose x ranges overlap are compared.
// `order` is scratch for n side numbers. Points must be finite.
bool outline_crosses_itself(std::span<const Vec3> p, std::span<std::uint32_t> order) {
    const std::size_t n = p.size();
    const auto next = [n](std::size_t i) { return i + 1 == n ? std::size_t{0} : i + 1; };
    const auto min_x = [&](std::uint32_t s) { return std::min(p[s].x, p[next(s)].x); };
    const auto max_x = [&](std::uint32_t s) { return std::max(p[s].x, p[next(s)].x); };
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return min_x(a) < min_x(b); });

    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t s = order[k];
        const float reach = max_x(s);
        for (std::size_t m = k + 1; m < n && min_x(order[m]) <= reach; ++m) {
            const std::uint32_t t = order[m];
            if (next(s) == t || next(t) == s) continue;  // neighbours share a point
            if (segments_cross(p[s], p[next(s)], p[t], p[next(t)])) return true;
        }
    }
    return false;
}

// The ring of n points: each point's previous and next, closing at the ends.
void link_ring(std::span<std::uint32_t> prev, std::span<std::uint32_t> next) {
    const auto count = static_cast<std::uint32_t>(prev.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        prev[i] = i == 0 ? count - 1 : i - 1;
        next[i] = i + 1 == count ? 0 : i + 1;
    }
}

// Twice the signed area of the closed outline seen from above; not a number
// when a point is not finite.
double outline_area2(std::span<const Vec3> points) {
    double area2 = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % points.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.z)) return std::numeric_limits<double>::quiet_NaN();
        area2 += double{a.x} * double{b.z} - double{b.x} * double{a.z};
    }
    return area2;
}

// Emits the fan over the ring that `next` links, from `first`.
void emit_ring_fan(std::uint32_t first, std::span<const std::uint32_t> next, std::uint32_t base,
                   std::vector<std::uint32_t>& out) {
    for (std::uint32_t v = next[first]; next[v] != first; v = next[v]) {
        out.insert(out.end(), {base + first, base + v, base + next[v]});
    }
}

// Outlines up to this many points triangulate without a heap allocation.
constexpr std::size_t kInlineOutlinePoints = 32;

// ---------------------------------------------------------------------------
// Long outlines
// ---------------------------------------------------------------------------
//
// An outline of kLongOutlinePoints or more (a scenery file sets no cap on the
// points of a facade) is cut without ever comparing every point with every
// other: sides and reflex corners sit in grids, so a test looks only at what
// lies near. Ordinary outlines keep the plain cut above, triangle for
// triangle.
constexpr std::size_t kLongOutlinePoints = 64;
// Work allowed per point: side pairs compared by the crossing test (past it
// the outline is taken as simple), and grid cells and corners looked at by
// the ear tests (past it the rest of the roof is the fan, with a warning).
// Far more than any real outline needs; only tangles of thousands of long
// sides packed close together run out.
constexpr std::size_t kCrossingWorkPerPoint = 64;
constexpr std::size_t kEarWorkPerPoint = 256;

struct WorkBudget {
    std::size_t left = 0;
    // Takes `units`; false once the budget is spent.
    bool take(std::size_t units) {
        if (units > left) {
            left = 0;
            return false;
        }
        left -= units;
        return true;
    }
};

// A grid of about `count` square cells over a w × h box (at least one cell
// each way, never a zero cell size).
struct Grid {
    double min_x = 0.0, min_z = 0.0;
    std::size_t columns = 1, rows = 1;
    double cell_w = 1.0, cell_h = 1.0;

    Grid(double x0, double z0, double x1, double z1, std::size_t count) : min_x(x0), min_z(z0) {
        const double w = x1 - x0;
        const double h = z1 - z0;
        const double cells = static_cast<double>(std::max<std::size_t>(count, 1));
        const double size = (w > 0.0 && h > 0.0) ? std::sqrt(w * h / cells) : std::max(w, h) / cells;
        const std::size_t most = std::max<std::size_t>(count, 1);
        if (size > 0.0) {
            columns = std::clamp<std::size_t>(static_cast<std::size_t>(w / size), 1, most);
            rows = std::clamp<std::size_t>(static_cast<std::size_t>(h / size), 1, most);
        }
        cell_w = std::max(w / static_cast<double>(columns), std::numeric_limits<double>::min());
        cell_h = std::max(h / static_cast<double>(rows), std::numeric_limits<double>::min());
    }
    std::size_t cells() const { return columns * rows; }
    std::size_t column(double x) const { return clamp_cell((x - min_x) / cell_w, columns); }
    std::size_t row(double z) const { return clamp_cell((z - min_z) / cell_h, rows); }
    static std::size_t clamp_cell(double f, std::size_t n) {
        return f > 0.0 ? std::min(static_cast<std::size_t>(f), n - 1) : std::size_t{0};
    }
};

// The outline's box in x and z as a grid of about `count` cells.
Grid outline_grid(std::span<const Vec3> p, std::size_t count) {
    double x0 = p[0].x, x1 = p[0].x, z0 = p[0].z, z1 = p[0].z;
    for (const Vec3& q : p) {
        x0 = std::min(x0, double{q.x});
        x1 = std::max(x1, double{q.x});
        z0 = std::min(z0, double{q.z});
        z1 = std::max(z1, double{q.z});
    }
    return Grid(x0, z0, x1, z1, count);
}

// outline_crosses_itself for a long outline: each side is filed in the
// cells its box overlaps, and only sides sharing a cell are compared. None
// when the budget runs out before an answer. Points must be finite.
std::optional<bool> long_outline_crosses_itself(std::span<const Vec3> p, WorkBudget& budget) {
    const std::size_t n = p.size();
    const auto next = [n](std::size_t i) { return i + 1 == n ? std::size_t{0} : i + 1; };
    const Grid g = outline_grid(p, n);
    struct Cells {
        std::size_t c0, c1, r0, r1;
    };
    const auto cells_of = [&](std::size_t s) {
        const Vec3& a = p[s];
        const Vec3& b = p[next(s)];
        return Cells{g.column(std::min(a.x, b.x)), g.column(std::max(a.x, b.x)), g.row(std::min(a.z, b.z)),
                     g.row(std::max(a.z, b.z))};
    };
    // Sides by cell, in two passes: count, then fill.
    std::vector<std::size_t> start(g.cells() + 1, 0);
    for (std::size_t s = 0; s < n; ++s) {
        const Cells c = cells_of(s);
        if (!budget.take((c.r1 - c.r0 + 1) * (c.c1 - c.c0 + 1))) return std::nullopt;
        for (std::size_t r = c.r0; r <= c.r1; ++r)
            for (std::size_t col = c.c0; col <= c.c1; ++col) ++start[r * g.columns + col + 1];
    }
    for (std::size_t c = 0; c < g.cells(); ++c) start[c + 1] += start[c];
    std::vector<std::uint32_t> sides(start.back());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t s = 0; s < n; ++s) {
        const Cells c = cells_of(s);
        for (std::size_t r = c.r0; r <= c.r1; ++r)
            for (std::size_t col = c.c0; col <= c.c1; ++col)
                sides[fill[r * g.columns + col]++] = static_cast<std::uint32_t>(s);
    }
    for (std::size_t c = 0; c < g.cells(); ++c) {
        const std::size_t k = start[c + 1] - start[c];
        if (!budget.take(k * (k - (k > 0 ? 1 : 0)) / 2)) return std::nullopt;
        for (std::size_t i = start[c]; i < start[c + 1]; ++i)
            for (std::size_t j = i + 1; j < start[c + 1]; ++j) {
                const std::uint32_t s = sides[i], t = sides[j];
                if (next(s) == t || next(t) == s) continue;  // neighbours share a point
                if (segments_cross(p[s], p[next(s)], p[t], p[next(t)])) return true;
            }
    }
    return false;
}

// The corners that can block an ear of a simple outline. A corner that turns
// with the outline (strictly convex) never lies alone inside an ear: a point
// inside an ear brings a reflex or flat corner in with it. So an ear test
// needs only those, and only those near the ear: they sit in a grid, and a
// corner leaves it when it is cut off or becomes convex (cutting an ear never
// makes a convex corner reflex).
class CornerIndex {
public:
    // `members` flags the corners to index; points must be finite.
    CornerIndex(std::span<const Vec3> points, const std::vector<bool>& members)
        : grid_(outline_grid(points, static_cast<std::size_t>(std::count(members.begin(), members.end(), true)))) {
        const std::size_t n = points.size();
        start_.assign(grid_.cells() + 1, 0);
        cell_of_.assign(n, 0);
        for (std::size_t v = 0; v < n; ++v) {
            if (!members[v]) continue;
            cell_of_[v] = grid_.row(points[v].z) * grid_.columns + grid_.column(points[v].x);
            ++start_[cell_of_[v] + 1];
        }
        for (std::size_t c = 0; c < grid_.cells(); ++c) start_[c + 1] += start_[c];
        in_cell_.assign(grid_.cells(), 0);
        items_.assign(start_.back(), 0);
        slot_.assign(n, kAbsent);
        live_slot_.assign(n, kAbsent);
        for (std::size_t v = 0; v < n; ++v) {
            if (!members[v]) continue;
            const std::size_t c = cell_of_[v];
            slot_[v] = start_[c] + in_cell_[c]++;
            items_[slot_[v]] = static_cast<std::uint32_t>(v);
            live_slot_[v] = live_.size();
            live_.push_back(static_cast<std::uint32_t>(v));
        }
    }

    bool contains(std::uint32_t v) const { return slot_[v] != kAbsent; }

    void remove(std::uint32_t v) {
        if (!contains(v)) return;
        const std::size_t c = cell_of_[v];
        const std::uint32_t moved = items_[start_[c] + --in_cell_[c]];
        items_[slot_[v]] = moved;
        slot_[moved] = slot_[v];
        slot_[v] = kAbsent;
        const std::uint32_t tail = live_.back();
        live_[live_slot_[v]] = tail;
        live_slot_[tail] = live_slot_[v];
        live_.pop_back();
        live_slot_[v] = kAbsent;
    }

    // Whether `test` holds for an indexed corner near triangle a, b, c: the
    // corners of the cells the triangle overlaps, row by row, or every
    // indexed corner when they are fewer than the cells of its box. None
    // when the budget runs out first.
    template <class Test>
    std::optional<bool> any_near(const Vec3& a, const Vec3& b, const Vec3& c, WorkBudget& budget, Test&& test) const {
        const std::size_t r0 = grid_.row(std::min({a.z, b.z, c.z}));
        const std::size_t r1 = grid_.row(std::max({a.z, b.z, c.z}));
        const std::size_t c0 = grid_.column(std::min({a.x, b.x, c.x}));
        const std::size_t c1 = grid_.column(std::max({a.x, b.x, c.x}));
        if ((r1 - r0 + 1) * (c1 - c0 + 1) > live_.size()) {
            if (!budget.take(live_.size())) return std::nullopt;
            return std::any_of(live_.begin(), live_.end(), test);
        }
        const std::array<const Vec3*, 3> corner{&a, &b, &c};
        for (std::size_t r = r0; r <= r1; ++r) {
            // The triangle's x extent within this row's band of z: where its
            // sides enter and leave the band.
            const double z_lo = grid_.min_z + static_cast<double>(r) * grid_.cell_h;
            const double z_hi = z_lo + grid_.cell_h;
            double x_lo = std::numeric_limits<double>::infinity();
            double x_hi = -x_lo;
            for (std::size_t i = 0; i < 3; ++i) {
                const Vec3& p = *corner[i];
                const Vec3& q = *corner[(i + 1) % 3];
                const double lo = std::max(double{std::min(p.z, q.z)}, z_lo);
                const double hi = std::min(double{std::max(p.z, q.z)}, z_hi);
                if (lo > hi) continue;  // this side misses the band
                for (const double z : {lo, hi}) {
                    const double t = q.z == p.z ? 0.0 : std::clamp((z - p.z) / (double{q.z} - p.z), 0.0, 1.0);
                    const double x = p.x + (double{q.x} - p.x) * t;
                    x_lo = std::min(x_lo, x);
                    x_hi = std::max(x_hi, x);
                }
            }
            if (x_lo > x_hi) continue;
            // A cell of slack each way for rounding at the cell edges.
            const std::size_t from = std::max(grid_.column(x_lo), c0 + 1) - 1;
            const std::size_t to = std::min(grid_.column(x_hi) + 1, c1);
            for (std::size_t col = from; col <= to; ++col) {
                const std::size_t cell = r * grid_.columns + col;
                if (!budget.take(1 + in_cell_[cell])) return std::nullopt;
                for (std::size_t k = start_[cell]; k < start_[cell] + in_cell_[cell]; ++k)
                    if (test(items_[k])) return true;
            }
        }
        return false;
    }

private:
    static constexpr std::size_t kAbsent = std::numeric_limits<std::size_t>::max();

    Grid grid_;
    std::vector<std::size_t> start_;     // each cell's first slot in items_, and one past the last
    std::vector<std::size_t> in_cell_;   // indexed corners of each cell, from its first slot on
    std::vector<std::uint32_t> items_;   // corners by cell
    std::vector<std::size_t> cell_of_;   // a corner's cell
    std::vector<std::size_t> slot_;      // a corner's slot in items_; kAbsent when not indexed
    std::vector<std::uint32_t> live_;    // every indexed corner, in no order
    std::vector<std::size_t> live_slot_; // a corner's slot in live_
};

void warn_intricate(std::size_t points) {
    logger_for("zph_render").warn("Outline of {} points too intricate to cut; its roof is drawn as a fan", points);
}

// append_outline_triangles for a long outline. The same rules and the same
// walk as the plain cut, with these differences: the crossing test and the
// ear tests go through grids; corners on one line with their neighbours are
// cut off first as empty triangles (they would otherwise make long fans over
// straight sides); and the work of each is capped: a crossing test that
// runs out takes the outline as simple, ear tests that run out leave the
// rest of the ring to the fan.
void append_long_outline_triangles(std::span<const Vec3> points, std::uint32_t base,
                                   std::vector<std::uint32_t>& indices) {
    const std::size_t n = points.size();
    const auto count = static_cast<std::uint32_t>(n);
    std::vector<std::uint32_t> prev(n), next(n);
    link_ring(prev, next);
    const double area2 = outline_area2(points);
    if (!(std::fabs(area2) > 0.0)) return emit_ring_fan(0, next, base, indices);
    WorkBudget crossing_budget{kCrossingWorkPerPoint * n};
    const std::optional<bool> crosses = long_outline_crosses_itself(points, crossing_budget);
    if (crosses.value_or(false)) return emit_ring_fan(0, next, base, indices);
    WorkBudget budget{kEarWorkPerPoint * n};
    const double sense = area2 > 0.0 ? 1.0 : -1.0;
    const auto corner_turn = [&](std::uint32_t v) { return sense * turn(points[prev[v]], points[v], points[next[v]]); };

    std::uint32_t remaining = count;
    const auto cut = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {base + a, base + b, base + c});
        next[a] = c;
        prev[c] = a;
        --remaining;
    };

    // Flat corners are cut off as empty triangles: first all of them, then
    // each one an ear cut leaves (cutting one can leave its neighbours flat
    // in turn).
    std::vector<bool> gone(n, false);
    std::vector<std::uint32_t> flat_check;
    CornerIndex* index = nullptr;
    const auto drop_flats = [&] {
        while (!flat_check.empty() && remaining > 3) {
            const std::uint32_t v = flat_check.back();
            flat_check.pop_back();
            if (gone[v] || corner_turn(v) != 0.0) continue;
            const std::uint32_t a = prev[v], c = next[v];
            cut(a, v, c);
            gone[v] = true;
            if (index) index->remove(v);
            flat_check.push_back(a);
            flat_check.push_back(c);
        }
    };
    for (std::uint32_t v = 0; v < count; ++v) flat_check.push_back(count - 1 - v);
    drop_flats();

    // Reflex corners in the index (no flat one is left).
    std::vector<bool> reflex(n, false);
    std::uint32_t cur = 0;
    while (gone[cur]) ++cur;
    for (std::uint32_t v = next[cur];; v = next[v]) {
        reflex[v] = corner_turn(v) < 0.0;
        if (v == cur) break;
    }
    CornerIndex corners(points, reflex);
    index = &corners;

    const auto blocks = [&](std::uint32_t v, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = points[a];
        const Vec3& pb = points[b];
        const Vec3& pc = points[c];
        const Vec3& p = points[v];
        if (v == a || v == b || v == c || same_xz(p, pa) || same_xz(p, pb) || same_xz(p, pc)) return false;
        return sense * turn(pa, pb, p) >= 0.0 && sense * turn(pb, pc, p) >= 0.0 && sense * turn(pc, pa, p) >= 0.0;
    };
    cur = next[cur];
    std::uint32_t misses = 0;
    while (remaining > 3) {
        const std::uint32_t a = prev[cur];
        const std::uint32_t c = next[cur];
        bool ear = false;
        if (sense * turn(points[a], points[cur], points[c]) > 0.0) {
            const std::optional<bool> blocked = corners.any_near(
                points[a], points[cur], points[c], budget, [&](std::uint32_t v) { return blocks(v, a, cur, c); });
            if (!blocked) {
                warn_intricate(n);
                break;
            }
            ear = !*blocked;
        }
        if (ear) {
            cut(a, cur, c);
            gone[cur] = true;
            misses = 0;
            corners.remove(cur);
            if (corner_turn(a) > 0.0) corners.remove(a);
            if (corner_turn(c) > 0.0) corners.remove(c);
            flat_check.push_back(a);
            flat_check.push_back(c);
            drop_flats();
            // On from c, or from where the flats it left end (a cut-off
            // point's next link still leads on round the ring).
            for (cur = c; gone[cur];) cur = next[cur];
            continue;
        }
        if (++misses >= remaining) break;  // no ear left (touching sides)
        cur = c;
    }
    emit_ring_fan(prev[cur], next, base, indices);
}

}  // namespace

// ---------------------------------------------------------------------------
// MeshBuilder
// ---------------------------------------------------------------------------

void MeshBuilder::push_box(const Vec3& centre, const Vec3& half, const Rgba& color) {
    push_axis_box(*this, kFacesInOrder, centre, half, color, kUvOrigin);
}

void MeshBuilder::push_box_centre_uv(const Vec3& centre, const Vec3& half, const Rgba& color) {
    push_axis_box(*this, kFacesInOrder, centre, half, color, kUvCentre);
}

void MeshBuilder::push_box_top_first(const Vec3& centre, const Vec3& half, const Rgba& color) {
    push_axis_box(*this, kFacesTopFirst, centre, half, color, kUvOrigin);
}

void MeshBuilder::push_oriented_box(const Vec3& centre, const Quat& rotation, const Vec3& half, const Rgba& color) {
    push_box_faces(
        *this, kFacesInOrder, half, color, kUvCentre,
        [&](const Vec3& offset) { return centre + rotate(rotation, offset); },
        [&](const Vec3& n) { return normalize_or_zero(rotate(rotation, n)); });
}

void MeshBuilder::push_bird_flock(const Vec3& centre, float phase_s, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        const float a = 0.62f * f + 0.45f * phase_s;
        const float radius = 6.0f + 14.0f * std::fabs(std::sin(2.3f * f));
        const Vec3 body = centre + Vec3{radius * std::cos(a), 4.5f * std::sin(1.7f * f + 1.2f * phase_s),
                                        radius * std::sin(a)};
        const float flap = 0.55f * std::sin(1.3f * f + 8.5f * phase_s);

        const std::uint32_t b = base();
        vertices.push_back({to_array(body), kUp, kUvOrigin, kBirdBody});
        vertices.push_back({to_array(body + Vec3{0.0f, 0.0f, -0.75f}), kUp, kUvOrigin, kBirdBody});
        vertices.push_back({to_array(body + Vec3{-1.35f, flap, 0.25f}), kUp, kUvOrigin, kBirdWing});
        vertices.push_back({to_array(body + Vec3{1.35f, flap, 0.25f}), kUp, kUvOrigin, kBirdWing});
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 1, b, b + 3, b + 1, b, b + 1, b + 3});
    }
}

void MeshBuilder::push_walls(std::span<const Vec3> points, float height_m, std::uint32_t preset, float min_side_m) {
    const std::size_t n = points.size();
    if (n < 3) return;
    const Rgba& color = kWallColors[preset % kWallColors.size()];
    const float v_top = std::clamp(height_m / 24.0f, 0.5f, 4.0f);
    const Vec3 lift{0.0f, height_m, 0.0f};

    // Walls, one per side long enough.
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& a = points[i];
        const Vec3& e = points[(i + 1) % n];
        const float dx = e.x - a.x;
        const float dz = e.z - a.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        if (!(len >= min_side_m)) continue;  // short, or not a number
        const float u_max = std::clamp(len / 18.0f, 0.5f, 4.0f);
        const std::array<float, 3> normal{-dz / len, 0.0f, dx / len};
        const std::uint32_t b = base();
        vertices.push_back({to_array(a), normal, {0.0f, v_top}, color});
        vertices.push_back({to_array(e), normal, {u_max, v_top}, color});
        vertices.push_back({to_array(e + lift), normal, {u_max, 0.0f}, color});
        vertices.push_back({to_array(a + lift), normal, {0.0f, 0.0f}, color});
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }

    // Roof, one vertex per point.
    const std::uint32_t r = base();
    for (const Vec3& p : points) vertices.push_back({to_array(p + lift), kUp, kUvOrigin, kRoofColor});
    append_outline_triangles(points, r, indices);
}

void MeshBuilder::push_quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Rgba& color) {
    const std::uint32_t b = base();
    vertices.push_back({to_array(p0), kUp, {0.0f, 0.0f}, color});
    vertices.push_back({to_array(p1), kUp, {1.0f, 0.0f}, color});
    vertices.push_back({to_array(p2), kUp, {1.0f, 1.0f}, color});
    vertices.push_back({to_array(p3), kUp, {0.0f, 1.0f}, color});
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// ---------------------------------------------------------------------------
// Outline triangulation
// ---------------------------------------------------------------------------

std::vector<std::uint32_t> triangulate_outline(std::span<const Vec3> points) {
    std::vector<std::uint32_t> out;
    append_outline_triangles(points, 0, out);
    return out;
}

void append_outline_triangles(std::span<const Vec3> points, std::uint32_t base, std::vector<std::uint32_t>& indices) {
    const std::size_t n = points.size();
    if (n < 3) return;
    if (n >= kLongOutlinePoints) return append_long_outline_triangles(points, base, indices);
    const auto count = static_cast<std::uint32_t>(n);
    indices.reserve(indices.size() + 3 * (n - 2));

    // Scratch: the ring of points not yet cut off (prev and next links), and
    // the side order of the crossing test.
    std::array<std::uint32_t, 3 * kInlineOutlinePoints> inline_scratch{};
    std::vector<std::uint32_t> heap_scratch;
    std::span<std::uint32_t> scratch(inline_scratch);
    if (n > kInlineOutlinePoints) {
        heap_scratch.resize(3 * n);
        scratch = heap_scratch;
    }
    const std::span<std::uint32_t> prev = scratch.subspan(0, n);
    const std::span<std::uint32_t> next = scratch.subspan(n, n);
    const std::span<std::uint32_t> side_order = scratch.subspan(2 * n, n);
    link_ring(prev, next);

    // Outline check: an outline without a finite area, or whose sides cross,
    // has no inside to keep to; it gets the fan from its first point.
    const double area2 = outline_area2(points);
    if (!(std::fabs(area2) > 0.0) || outline_crosses_itself(points, side_order)) {
        emit_ring_fan(0, next, base, indices);
        return;
    }
    const double sense = area2 > 0.0 ? 1.0 : -1.0;  // the outline's turning direction

    // Ear clipping. Starting at the first point's successor and moving on
    // from each cut, a convex outline is cut into exactly the fan.
    const auto is_ear = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = points[a];
        const Vec3& pb = points[b];
        const Vec3& pc = points[c];
        if (!(sense * turn(pa, pb, pc) > 0.0)) return false;  // reflex or flat corner
        for (std::uint32_t v = next[c]; v != a; v = next[v]) {
            const Vec3& p = points[v];
            if (same_xz(p, pa) || same_xz(p, pb) || same_xz(p, pc)) continue;
            if (sense * turn(pa, pb, p) >= 0.0 && sense * turn(pb, pc, p) >= 0.0 && sense * turn(pc, pa, p) >= 0.0) {
                return false;  // another point inside or on the ear
            }
        }
        return true;
    };
    std::uint32_t remaining = count;
    std::uint32_t cur = 1;
    std::uint32_t misses = 0;
    while (remaining > 3) {
        const std::uint32_t a = prev[cur];
        const std::uint32_t c = next[cur];
        if (is_ear(a, cur, c)) {
            indices.insert(indices.end(), {base + a, base + cur, base + c});
            next[a] = c;
            prev[c] = a;
            --remaining;
            misses = 0;
        } else if (++misses >= remaining) {
            break;  // no ear left (points on one line, touching sides)
        }
        cur = c;
    }
    // The last triangle; after a stall, the rest of the ring as a fan, which
    // keeps the count at n − 2.
    emit_ring_fan(prev[cur], next, base, indices);
}

}  // namespace corvane
