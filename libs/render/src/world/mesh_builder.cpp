#include "corvane/render/world/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// The fixed airport building group: centre offset from the anchor, half
// extents, colour.
struct BuildingBox {
    Vec3 offset;
    Vec3 half;
    Rgba color;
};
constexpr Rgba kConcrete{0.46f, 0.50f, 0.54f, 1.0f};
constexpr Rgba kBuildingGrey{0.56f, 0.60f, 0.64f, 1.0f};
constexpr Rgba kDarkGrey{0.22f, 0.24f, 0.27f, 1.0f};
constexpr Rgba kPaintWhite{0.96f, 0.97f, 0.98f, 1.0f};
constexpr Rgba kPaintYellow{0.96f, 0.80f, 0.14f, 1.0f};
constexpr std::array<BuildingBox, 12> kAirportBuildings{{
    {{0.0f, -72.0f, 0.0f}, {9.2f, 72.5f, 58.0f}, kConcrete},       // base block
    {{0.0f, -68.0f, -64.0f}, {5.5f, 69.0f, 10.0f}, kConcrete},     // base block
    {{0.0f, 7.5f, -18.0f}, {6.8f, 7.2f, 16.0f}, kBuildingGrey},    // building
    {{0.0f, 21.0f, -14.0f}, {1.1f, 10.0f, 1.1f}, kBuildingGrey},   // tower shaft
    {{0.0f, 15.5f, -2.0f}, {3.2f, 5.5f, 5.0f}, kDarkGrey},         // tower cab
    {{0.0f, 6.0f, 12.0f}, {7.2f, 5.6f, 10.0f}, kBuildingGrey},     // building
    {{0.0f, 0.35f, 36.0f}, {8.8f, 0.25f, 13.5f}, kDarkGrey},       // helipad
    {{-3.2f, 0.65f, 36.0f}, {0.55f, 0.06f, 4.2f}, kPaintWhite},    // H, left bar
    {{3.2f, 0.65f, 36.0f}, {0.55f, 0.06f, 4.2f}, kPaintWhite},     // H, right bar
    {{0.0f, 0.65f, 36.0f}, {3.2f, 0.06f, 0.55f}, kPaintWhite},     // H, cross bar
    {{-8.2f, 0.65f, 36.0f}, {0.25f, 0.06f, 12.5f}, kPaintYellow},  // side line
    {{8.2f, 0.65f, 36.0f}, {0.25f, 0.06f, 12.5f}, kPaintYellow},   // side line
}};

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

// Emits the fan over the ring that `next` links, from `first`.
void emit_ring_fan(std::uint32_t first, std::span<const std::uint32_t> next, std::uint32_t base,
                   std::vector<std::uint32_t>& out) {
    for (std::uint32_t v = next[first]; next[v] != first; v = next[v]) {
        out.insert(out.end(), {base + first, base + v, base + next[v]});
    }
}

// Outlines up to this many points triangulate without a heap allocation.
constexpr std::size_t kInlineOutlinePoints = 32;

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

void MeshBuilder::push_airport_buildings(const Vec3& anchor) {
    for (const BuildingBox& box : kAirportBuildings) push_box(anchor + box.offset, box.half, box.color);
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
    for (std::uint32_t i = 0; i < count; ++i) {
        prev[i] = i == 0 ? count - 1 : i - 1;
        next[i] = i + 1 == count ? 0 : i + 1;
    }

    // Outline check: an outline without a finite area, or whose sides cross,
    // has no inside to keep to; it gets the fan from its first point.
    double area2 = 0.0;
    bool finite = true;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % n];
        finite = finite && std::isfinite(a.x) && std::isfinite(a.z);
        area2 += double{a.x} * double{b.z} - double{b.x} * double{a.z};
    }
    if (!finite || !(std::fabs(area2) > 0.0) || outline_crosses_itself(points, side_order)) {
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
