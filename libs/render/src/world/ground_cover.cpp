// cut_ground_under: phases
//   covers → inner outlines (moved in by the margin) → the outlines whose
//   ground all lies under them → each block's triangles cut by each outline
//   in turn → blocks as runs.
// A triangle is cut by walking its sides (counter-clockwise in x-z): where
// a side enters the inner outline the walk leaves the ground kept, where it
// leaves the outline the walk comes back, and the outline's own corners
// inside the triangle close each piece kept. The pieces are cut into
// triangles by the outline triangulation of mesh_builder.hpp.
#include "corvane/render/world/ground_cover.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "corvane/render/world/ground_grid.hpp"

namespace corvane {

namespace {

constexpr std::size_t kSides = 4;
// The fourth corner of a cover lies this close to the plane of the others.
constexpr double kCoverFlatnessM = 0.01;

struct Xz {
    double x = 0.0;
    double z = 0.0;
};

Xz xz_of(const Vertex& v) { return {v.position[0], v.position[2]}; }

// Twice the signed area of a, b, c in x-z: positive counter-clockwise.
double turn(const Xz& a, const Xz& b, const Xz& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// A cover's outline moved in by a margin, counter-clockwise: corner k
// starts side k, whose inward normal and offset give side(k, p) ≥ 0 inside.
struct InnerOutline {
    // The ground judged inside the outline must lie this much under the
    // cover at least, and at most.
    double clearance_m = 0.0;
    double max_gap_m = 0.0;
    std::array<Xz, kSides> corner;
    std::array<Xz, kSides> normal;
    std::array<double, kSides> offset{};
    Xz lo, hi;                          // the corners' box
    double h0 = 0.0, hx = 0.0, hz = 0.0;  // the cover's surface: y = h0 + hx x + hz z

    double side(std::size_t k, const Xz& p) const { return normal[k].x * p.x + normal[k].z * p.z - offset[k]; }
    bool inside(const Xz& p) const {
        for (std::size_t k = 0; k < kSides; ++k)
            if (!(side(k, p) >= 0.0)) return false;
        return true;
    }
    double height(const Xz& p) const { return h0 + hx * p.x + hz * p.z; }
    bool judged_hidden(const Vertex& q) const {
        const double gap = height(xz_of(q)) - q.position[1];
        return gap >= clearance_m && gap <= max_gap_m;
    }
};

std::optional<InnerOutline> inner_outline(const GroundCover& cover, double margin_m, double clearance_m,
                                          double max_gap_m) {
    std::array<Vec3, kSides> c = cover.corners;
    for (const Vec3& p : c)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    const auto flat = [&](std::size_t k) { return Xz{c[k].x, c[k].z}; };
    double area2 = 0.0;
    for (std::size_t k = 0; k < kSides; ++k) {
        const Xz a = flat(k), b = flat((k + 1) % kSides);
        area2 += a.x * b.z - b.x * a.z;
    }
    if (!(std::fabs(area2) > 0.0)) return std::nullopt;
    if (area2 < 0.0) std::swap(c[1], c[3]);  // counter-clockwise from here on
    for (std::size_t k = 0; k < kSides; ++k)
        if (!(turn(flat(k), flat((k + 1) % kSides), flat((k + 2) % kSides)) > 0.0)) return std::nullopt;

    // The surface's plane through three corners; the fourth on it.
    InnerOutline o;
    o.clearance_m = clearance_m;
    o.max_gap_m = max_gap_m;
    const double ux = c[1].x - c[0].x, uy = c[1].y - c[0].y, uz = c[1].z - c[0].z;
    const double vx = c[2].x - c[0].x, vy = c[2].y - c[0].y, vz = c[2].z - c[0].z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (!(std::fabs(ny) > 1e-6 * std::sqrt(nx * nx + ny * ny + nz * nz))) return std::nullopt;  // upright
    o.hx = -nx / ny;
    o.hz = -nz / ny;
    o.h0 = c[0].y - o.hx * c[0].x - o.hz * c[0].z;
    if (!(std::fabs(o.height(flat(3)) - c[3].y) <= kCoverFlatnessM)) return std::nullopt;

    // Sides moved in; corners where neighbouring sides meet.
    for (std::size_t k = 0; k < kSides; ++k) {
        const Xz a = flat(k), b = flat((k + 1) % kSides);
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        o.normal[k] = {-(b.z - a.z) / len, (b.x - a.x) / len};
        o.offset[k] = o.normal[k].x * a.x + o.normal[k].z * a.z + margin_m;
    }
    for (std::size_t k = 0; k < kSides; ++k) {
        const std::size_t j = (k + kSides - 1) % kSides;
        const Xz& n1 = o.normal[j];
        const Xz& n2 = o.normal[k];
        const double det = n1.x * n2.z - n1.z * n2.x;
        o.corner[k] = {(o.offset[j] * n2.z - o.offset[k] * n1.z) / det,
                       (n1.x * o.offset[k] - n2.x * o.offset[j]) / det};
    }
    // Sides moved past each other turn the outline inside out: nothing left.
    for (std::size_t k = 0; k < kSides; ++k)
        if (!(turn(o.corner[k], o.corner[(k + 1) % kSides], o.corner[(k + 2) % kSides]) > 0.0)) return std::nullopt;
    o.lo = o.hi = o.corner[0];
    for (const Xz& p : o.corner) {
        o.lo = {std::min(o.lo.x, p.x), std::min(o.lo.z, p.z)};
        o.hi = {std::max(o.hi.x, p.x), std::max(o.hi.z, p.z)};
    }
    return o;
}

Vertex lerp_vertex(const Vertex& a, const Vertex& b, double t) {
    const auto mix = [t](float p, float q) { return static_cast<float>(p + (static_cast<double>(q) - p) * t); };
    Vertex v;
    for (std::size_t i = 0; i < 3; ++i) v.position[i] = mix(a.position[i], b.position[i]);
    for (std::size_t i = 0; i < 3; ++i) v.normal[i] = mix(a.normal[i], b.normal[i]);
    for (std::size_t i = 0; i < 2; ++i) v.uv[i] = mix(a.uv[i], b.uv[i]);
    for (std::size_t i = 0; i < 4; ++i) v.color[i] = mix(a.color[i], b.color[i]);
    return v;
}

// The vertex at `p` (x-z) on triangle a, b, c (counter-clockwise, area2).
Vertex vertex_at(const Vertex& a, const Vertex& b, const Vertex& c, double area2, const Xz& p) {
    const double wa = turn(xz_of(b), xz_of(c), p) / area2;
    const double wb = turn(xz_of(c), xz_of(a), p) / area2;
    const double wc = 1.0 - wa - wb;
    const auto mix = [&](float x, float y, float z) { return static_cast<float>(wa * x + wb * y + wc * z); };
    Vertex v;
    for (std::size_t i = 0; i < 3; ++i) v.position[i] = mix(a.position[i], b.position[i], c.position[i]);
    v.position[0] = static_cast<float>(p.x);
    v.position[2] = static_cast<float>(p.z);
    for (std::size_t i = 0; i < 3; ++i) v.normal[i] = mix(a.normal[i], b.normal[i], c.normal[i]);
    for (std::size_t i = 0; i < 2; ++i) v.uv[i] = mix(a.uv[i], b.uv[i], c.uv[i]);
    for (std::size_t i = 0; i < 4; ++i) v.color[i] = mix(a.color[i], b.color[i], c.color[i]);
    return v;
}

using Triangle = std::array<std::uint32_t, 3>;

enum class CutResult {
    Apart,     // the triangle does not reach into the outline: kept
    Unclean,   // no clean cut: kept whole
    Exposed,   // ground inside the outline not under the cover: kept whole
    Gone,      // wholly inside the outline
    Pieces,    // replaced by its pieces outside the outline
};

// A point of a triangle's walk: one of its corners, or where a side enters
// or leaves the outline (through outline side `side`); and, closing a
// piece, a corner of the outline.
struct WalkPoint {
    enum class Kind { Corner, Enter, Leave, OutlineCorner } kind;
    std::uint32_t index = 0;  // Corner: the vertex number
    Vertex vertex;
    std::size_t side = 0;
    std::size_t corner = 0;  // Corner: which of the triangle's three
};

// Cuts `tri` (numbers into `vertices`) by `o`. With `out`, the pieces kept
// are appended there, their new corners to `vertices`; without, the cut is
// only judged.
CutResult cut_triangle(std::vector<Vertex>& vertices, const Triangle& tri, const InnerOutline& o,
                       std::vector<std::uint32_t>* out) {
    const std::array<Vertex, 3> v{vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]};
    const std::array<Xz, 3> p{xz_of(v[0]), xz_of(v[1]), xz_of(v[2])};
    if (std::max({p[0].x, p[1].x, p[2].x}) < o.lo.x || std::min({p[0].x, p[1].x, p[2].x}) > o.hi.x ||
        std::max({p[0].z, p[1].z, p[2].z}) < o.lo.z || std::min({p[0].z, p[1].z, p[2].z}) > o.hi.z)
        return CutResult::Apart;
    const double area2 = turn(p[0], p[1], p[2]);
    if (!(std::fabs(area2) > 0.0)) return CutResult::Apart;  // draws nothing either way
    // Walk order: counter-clockwise.
    const std::array<std::size_t, 3> order = area2 > 0.0 ? std::array<std::size_t, 3>{0, 1, 2}
                                                         : std::array<std::size_t, 3>{0, 2, 1};
    const double ccw_area2 = std::fabs(area2);
    const Vertex& a = v[order[0]];
    const Vertex& b = v[order[1]];
    const Vertex& c = v[order[2]];

    std::array<bool, 3> in{};
    std::vector<WalkPoint> walk;
    walk.reserve(9);
    for (std::size_t e = 0; e < 3; ++e) {
        const std::size_t from = order[e], to = order[(e + 1) % 3];
        in[from] = o.inside(p[from]);
        walk.push_back({WalkPoint::Kind::Corner, tri[from], v[from], 0, from});
        // The side's stretch inside the outline, from its lower-numbered end.
        const bool flip = tri[to] < tri[from];
        const std::size_t s = flip ? to : from, t = flip ? from : to;
        double lo = 0.0, hi = 1.0;
        std::optional<std::size_t> lo_side, hi_side;
        bool apart = false;
        for (std::size_t k = 0; k < kSides && !apart; ++k) {
            const double ds = o.side(k, p[s]), dt = o.side(k, p[t]);
            if (ds < 0.0 && dt < 0.0) {
                apart = true;
            } else if (ds < 0.0) {
                const double at = ds / (ds - dt);
                if (at > lo) lo = at, lo_side = k;
            } else if (dt < 0.0) {
                const double at = ds / (ds - dt);
                if (at < hi) hi = at, hi_side = k;
            }
        }
        if (apart || !(lo < hi)) continue;
        std::optional<WalkPoint> enter_s, leave_s;  // along s → t
        if (lo_side) enter_s = WalkPoint{WalkPoint::Kind::Enter, 0, lerp_vertex(v[s], v[t], lo), *lo_side, 0};
        if (hi_side) leave_s = WalkPoint{WalkPoint::Kind::Leave, 0, lerp_vertex(v[s], v[t], hi), *hi_side, 0};
        if (flip) {  // walked t → s: the roles swap
            std::swap(enter_s, leave_s);
            if (enter_s) enter_s->kind = WalkPoint::Kind::Enter;
            if (leave_s) leave_s->kind = WalkPoint::Kind::Leave;
        }
        if (enter_s) walk.push_back(*enter_s);
        if (leave_s) walk.push_back(*leave_s);
    }

    // The walk must go in and out in turn.
    const auto state_after = [&](const WalkPoint& w, bool was) {
        if (w.kind == WalkPoint::Kind::Enter) return true;
        if (w.kind == WalkPoint::Kind::Leave) return false;
        return was;
    };
    std::size_t crossings = 0;
    {
        bool state = in[order[0]];
        for (const WalkPoint& w : walk) state = state_after(w, state);
        for (const WalkPoint& w : walk) {
            switch (w.kind) {
            case WalkPoint::Kind::Corner:
                if (state != in[w.corner]) return CutResult::Unclean;
                break;
            case WalkPoint::Kind::Enter:
                if (state) return CutResult::Unclean;
                ++crossings;
                break;
            case WalkPoint::Kind::Leave:
                if (!state) return CutResult::Unclean;
                ++crossings;
                break;
            case WalkPoint::Kind::OutlineCorner: break;
            }
            state = state_after(w, state);
        }
    }
    const bool all_in = in[0] && in[1] && in[2];
    if (crossings == 0) {
        if (all_in) {
            if (!(o.judged_hidden(a) && o.judged_hidden(b) && o.judged_hidden(c))) return CutResult::Exposed;
            return CutResult::Gone;
        }
        // The outline wholly inside the triangle, or apart from it.
        for (const Xz& q : o.corner)
            if (turn(p[order[0]], p[order[1]], q) > 0.0 && turn(p[order[1]], p[order[2]], q) > 0.0 &&
                turn(p[order[2]], p[order[0]], q) > 0.0)
                return CutResult::Unclean;
        return CutResult::Apart;
    }

    // The outline's corners inside the triangle, and the ground under them.
    const auto within_triangle = [&](const Xz& q) {
        return turn(p[order[0]], p[order[1]], q) >= 0.0 && turn(p[order[1]], p[order[2]], q) >= 0.0 &&
               turn(p[order[2]], p[order[0]], q) >= 0.0;
    };
    for (const WalkPoint& w : walk)
        if ((w.kind != WalkPoint::Kind::Corner || in[w.corner]) && !o.judged_hidden(w.vertex))
            return CutResult::Exposed;
    std::array<std::optional<Vertex>, kSides> outline_corner;
    for (std::size_t k = 0; k < kSides; ++k) {
        if (!within_triangle(o.corner[k])) continue;
        outline_corner[k] = vertex_at(a, b, c, ccw_area2, o.corner[k]);
        if (!o.judged_hidden(*outline_corner[k])) return CutResult::Exposed;
    }
    if (!out) return CutResult::Pieces;

    // Pieces: from each Leave along the walk to the next Enter, then back
    // along the outline (clockwise) through its corners between them. All
    // are made before any is kept.
    std::vector<std::vector<WalkPoint>> pieces;
    const std::size_t n = walk.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (walk[i].kind != WalkPoint::Kind::Leave) continue;
        std::vector<WalkPoint>& piece = pieces.emplace_back(1, walk[i]);
        std::size_t j = (i + 1) % n;
        while (walk[j].kind == WalkPoint::Kind::Corner) {
            piece.push_back(walk[j]);
            j = (j + 1) % n;
        }
        if (walk[j].kind != WalkPoint::Kind::Enter) return CutResult::Unclean;
        const WalkPoint& enter = walk[j];
        const WalkPoint& leave = walk[i];
        piece.push_back(enter);
        std::size_t count = (enter.side + kSides - leave.side) % kSides;
        if (count == 0) {
            // Both on one side: straight back along it, or all the way round.
            const Xz d{o.normal[enter.side].z, -o.normal[enter.side].x};  // the side's direction
            const Xz pe = xz_of(enter.vertex), pl = xz_of(leave.vertex);
            if (d.x * pl.x + d.z * pl.z > d.x * pe.x + d.z * pe.z) count = kSides;
        }
        for (std::size_t m = 0; m < count; ++m) {
            const std::size_t k = (enter.side + kSides - m) % kSides;
            if (!outline_corner[k]) return CutResult::Unclean;
            piece.push_back({WalkPoint::Kind::OutlineCorner, 0, *outline_corner[k], k, 0});
        }
    }
    std::vector<Vec3> points;
    std::vector<std::uint32_t> numbers;
    for (const std::vector<WalkPoint>& piece : pieces) {
        points.clear();
        for (const WalkPoint& w : piece)
            points.push_back({w.vertex.position[0], w.vertex.position[1], w.vertex.position[2]});
        const std::vector<std::uint32_t> local = triangulate_outline(points);
        numbers.clear();
        for (const WalkPoint& w : piece) {
            if (w.kind == WalkPoint::Kind::Corner) {
                numbers.push_back(w.index);
            } else {
                numbers.push_back(static_cast<std::uint32_t>(vertices.size()));
                vertices.push_back(w.vertex);
            }
        }
        for (std::size_t k = 0; k + 2 < local.size(); k += 3) {
            // The triangle's own turning direction.
            if (area2 > 0.0)
                out->insert(out->end(), {numbers[local[k]], numbers[local[k + 1]], numbers[local[k + 2]]});
            else
                out->insert(out->end(), {numbers[local[k]], numbers[local[k + 2]], numbers[local[k + 1]]});
        }
    }
    return CutResult::Pieces;
}

}  // namespace

CutGround cut_ground_under(const MeshBuilder& grid, std::span<const GroundCover> covers) {
    CutGround cut;
    cut.mesh = grid;
    const std::vector<MeshRange> blocks = ground_grid_blocks(grid);
    if (blocks.empty()) return cut;

    // Outlines whose ground all lies under their cover, under a cover
    // lying close over the ground everywhere.
    const auto all_hidden = [&](const InnerOutline& o) {
        for (std::size_t k = 0; k + 2 < grid.indices.size(); k += 3) {
            const Triangle tri{grid.indices[k], grid.indices[k + 1], grid.indices[k + 2]};
            if (cut_triangle(cut.mesh.vertices, tri, o, nullptr) == CutResult::Exposed) return false;
        }
        return true;
    };
    std::vector<InnerOutline> outlines;
    for (const GroundCover& cover : covers) {
        const std::optional<InnerOutline> inner =
            inner_outline(cover, kCoverMarginM, kCoverClearanceM, kCoverMaxGapM);
        const std::optional<InnerOutline> whole = inner_outline(cover, 0.0, -kCoverMaxGapM, kCoverMaxGapM);
        if (inner && whole && all_hidden(*inner) && all_hidden(*whole)) outlines.push_back(*inner);
    }
    if (outlines.empty()) {
        cut.blocks = blocks;
        return cut;
    }

    // Each block's triangles cut by each outline in turn.
    cut.mesh.indices.clear();
    std::vector<std::uint32_t> now, next;
    for (const MeshRange& block : blocks) {
        const auto first = grid.indices.begin() + block.first_index;
        now.assign(first, first + block.index_count);
        for (const InnerOutline& o : outlines) {
            next.clear();
            for (std::size_t k = 0; k + 2 < now.size(); k += 3) {
                const Triangle tri{now[k], now[k + 1], now[k + 2]};
                switch (cut_triangle(cut.mesh.vertices, tri, o, &next)) {
                case CutResult::Apart:
                case CutResult::Unclean:
                case CutResult::Exposed: next.insert(next.end(), tri.begin(), tri.end()); break;
                case CutResult::Gone:
                case CutResult::Pieces: break;
                }
            }
            std::swap(now, next);
        }
        if (now.empty()) continue;
        MeshRange range{static_cast<std::uint32_t>(cut.mesh.indices.size()), static_cast<std::uint32_t>(now.size()),
                        {}};
        for (const std::uint32_t i : now) {
            const Vertex& q = cut.mesh.vertices[i];
            range.bounds = merge_bounds(range.bounds, vertex_bounds(std::span(&q, 1)));
        }
        cut.mesh.indices.insert(cut.mesh.indices.end(), now.begin(), now.end());
        cut.blocks.push_back(range);
    }
    return cut;
}

}  // namespace corvane
