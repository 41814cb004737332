/*
 * Builds solids as vertex and index lists and writes them out as the text of an OBJ8 object.
 * Shapes append through vertex() and tri(), so the current origin and texture rectangle act at
 * that moment and later changes leave earlier shapes alone. A shape that returns a Range calls
 * begin() first and end() last. Several shapes work out indices by adding to an earlier one, so
 * nothing else may be appended in between. text() reads the lists and changes nothing.
 */
#include "obj_builder.hpp"

#include <cmath>

namespace corvane::tools {

namespace {

constexpr float kTwoPi = 2.0f * 3.14159265f;

// At most two decimals, no trailing zeros, no negative zero.
void append_short(std::string& out, float v) {
    // The decimal point stops the stripping, so 100.00 gives "100" and 12.50 gives "12.5". A value
    // of -0.001 prints as "-0.00", shrinks to "-0" and then becomes "0".
    std::string s = fmt::format("{:.2f}", v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    out += s;
}

}  // namespace

V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 normalized(V3 a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

std::uint32_t ObjBuilder::vertex(V3 p, V3 n, float s, float t) {
    // Only a set origin moves points: adding a zero would turn -0 into +0.
    if (origin_.x != 0.0f || origin_.y != 0.0f || origin_.z != 0.0f) p = p + origin_;
    pos_.push_back(p);
    nrm_.push_back(n);
    st_.emplace_back(uv_.s0 + s * (uv_.s1 - uv_.s0), uv_.t0 + t * (uv_.t1 - uv_.t0));
    return static_cast<std::uint32_t>(pos_.size() - 1);
}

void ObjBuilder::quad(V3 a, V3 b, V3 c, V3 d) {
    // The normal comes from a, b and c alone, so d must lie in their plane. The four vertices are
    // consecutive, which i + 1 to i + 3 rely on.
    const V3 n = normalized(cross(b - a, c - a));
    const auto i = vertex(a, n, 0, 0);
    vertex(b, n, 1, 0);
    vertex(c, n, 1, 1);
    vertex(d, n, 0, 1);
    tri(i, i + 1, i + 2);
    tri(i, i + 2, i + 3);
}

// Only the sign of the dot product counts, so the normal stays unscaled here. Listing the corners
// backwards flips the winding and the normal that quad() derives, and gives d the texture corner
// (0, 0) instead of a.
void ObjBuilder::quad_facing_out(V3 a, V3 b, V3 c, V3 d, V3 inside) {
    const V3 n = cross(b - a, c - a);
    const V3 centre = (a + b + c + d) * 0.25f;
    if (dot(n, centre - inside) >= 0)
        quad(a, b, c, d);
    else
        quad(d, c, b, a);
}

Range ObjBuilder::beam(V3 a, V3 b, float w) {
    const Range r = begin();
    const V3 d = normalized(b - a);
    // The helper axis must not be parallel to the beam, or the cross product would vanish; a
    // nearly upright beam takes x.
    const V3 ref = std::fabs(d.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
    const V3 s = normalized(cross(d, ref)) * w;
    const V3 u = normalized(cross(s, d)) * w;
    // Neighbouring entries share an edge, so i and i + 1 bound one side. Each side is 2w wide.
    const V3 off[4] = {s + u, s - u, s * -1.0f - u, s * -1.0f + u};
    const V3 mid = (a + b) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const V3 o0 = off[i], o1 = off[(i + 1) % 4];
        quad_facing_out(a + o0, a + o1, b + o1, b + o0, mid);
    }
    quad_facing_out(a + off[0], a + off[1], a + off[2], a + off[3], mid);
    quad_facing_out(b + off[0], b + off[1], b + off[2], b + off[3], mid);
    return end(r);
}

Range ObjBuilder::post(float y0, float y1, float w) {
    const Range r = begin();
    quad({w, y0, w}, {w, y0, -w}, {w, y1, -w}, {w, y1, w});      // +x
    quad({-w, y0, -w}, {-w, y0, w}, {-w, y1, w}, {-w, y1, -w});  // -x
    quad({-w, y0, w}, {w, y0, w}, {w, y1, w}, {-w, y1, w});      // +z
    quad({w, y0, -w}, {-w, y0, -w}, {-w, y1, -w}, {w, y1, -w});  // -z
    return end(r);
}

// Each coordinate of `lo` must be below that of `hi`: the corner orders are fixed for that case,
// and one swapped axis turns every face inward.
Range ObjBuilder::box(V3 lo, V3 hi) {
    const Range r = begin();
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1});  // +x
    quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});  // -x
    quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0});  // +y
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});  // -y
    quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});  // +z
    quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0});  // -z
    return end(r);
}

Range ObjBuilder::hexahedron(const V3 (&c)[8]) {
    const Range r = begin();
    V3 mid;
    // The mean of the corners is the inside point, so the ends may turn either way as long as both
    // agree.
    for (const V3& p : c) mid = mid + p * 0.125f;
    quad_facing_out(c[0], c[1], c[2], c[3], mid);
    quad_facing_out(c[4], c[5], c[6], c[7], mid);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        quad_facing_out(c[i], c[j], c[4 + j], c[4 + i], mid);
    }
    return end(r);
}

// Appends a ring of sides + 1 points per station and joins neighbouring rings. In a full ring the
// last point repeats the first position with s = 1, so the texture does not run backwards at the
// seam. Stations must go towards larger z and `step` must be positive, or faces turn inward. At
// least two stations are needed, as t is divided by their number less one.
void ObjBuilder::tube(const std::vector<Station>& st, int sides, bool boxy, float a0, float step) {
    std::vector<std::uint32_t> ring_start;
    for (std::size_t k = 0; k < st.size(); ++k) {
        ring_start.push_back(static_cast<std::uint32_t>(pos_.size()));
        for (int i = 0; i <= sides; ++i) {
            const float a = a0 + step * static_cast<float>(i);
            float c = std::cos(a), s = std::sin(a), nc = c, ns = s;
            if (boxy) {
                // The square roots below put the point on the superellipse, since their fourth
                // powers add up to 1. The normal follows the curve's gradient, the cube of the
                // root, hence the power 1.5, and must be taken before c and s are overwritten.
                nc = std::copysign(std::pow(std::fabs(c), 1.5f), c);
                ns = std::copysign(std::pow(std::fabs(s), 1.5f), s);
                c = std::copysign(std::sqrt(std::fabs(c)), c);
                s = std::copysign(std::sqrt(std::fabs(s)), s);
            }
            const V3 p{st[k].hw * c, st[k].yc + st[k].hh * s, st[k].z};
            // The floor of 0.01 keeps the division finite where a station narrows to a point. With
            // z at 0, a taper does not tilt the shading.
            const V3 n = normalized({nc / std::max(st[k].hw, 0.01f), ns / std::max(st[k].hh, 0.01f), 0});
            vertex(p, n, static_cast<float>(i) / static_cast<float>(sides),
                   static_cast<float>(k) / static_cast<float>(st.size() - 1));
        }
    }
    for (std::size_t k = 0; k + 1 < st.size(); ++k) {
        for (int i = 0; i < sides; ++i) {
            const std::uint32_t a = ring_start[k] + static_cast<std::uint32_t>(i), b = a + 1;
            const std::uint32_t c = ring_start[k + 1] + static_cast<std::uint32_t>(i), d = c + 1;
            tri(a, b, d);
            tri(a, d, c);
        }
    }
}

Range ObjBuilder::loft(const std::vector<Station>& st, int sides, bool boxy) {
    const Range r = begin();
    tube(st, sides, boxy, 0.0f, kTwoPi / static_cast<float>(sides));
    cap(st.front(), sides, -1.0f, boxy);
    cap(st.back(), sides, 1.0f, boxy);
    return end(r);
}

Range ObjBuilder::loft_arc(const std::vector<Station>& st, int sides, bool boxy, float a0, float a1) {
    const Range r = begin();
    tube(st, sides, boxy, a0, (a1 - a0) / static_cast<float>(sides));
    return end(r);
}

Range ObjBuilder::wheel(V3 c, float radius, float half_width, int sides) {
    const Range r = begin();
    const float step = kTwoPi / static_cast<float>(sides);
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const V3 p0{0, radius * std::sin(a0), radius * std::cos(a0)};
        const V3 p1{0, radius * std::sin(a1), radius * std::cos(a1)};
        const V3 l{-half_width, 0, 0}, rt{half_width, 0, 0};
        quad(c + p0 + l, c + p0 + rt, c + p1 + rt, c + p1 + l);
        const auto o = vertex(c + rt, {1, 0, 0}, 0.5f, 0.5f);
        // Angles turn from +z towards +y, which is clockwise seen from +x, so this side takes p1
        // before p0 and the -x side the reverse.
        tri(o, vertex(c + rt + p1, {1, 0, 0}, 1, 0), vertex(c + rt + p0, {1, 0, 0}, 0, 0));
        const auto q = vertex(c + l, {-1, 0, 0}, 0.5f, 0.5f);
        tri(q, vertex(c + l + p0, {-1, 0, 0}, 0, 0), vertex(c + l + p1, {-1, 0, 0}, 1, 0));
    }
    return end(r);
}

// Segments share their points: 12 sides need 54 vertices against 120 in wheel(), for 48 triangles
// in both. Each rim position is still stored with a flat side normal and with a radial one that
// smooths the tread.
Range ObjBuilder::drum(V3 c, float radius, float half_width, int sides) {
    const Range r = begin();
    const float step = kTwoPi / static_cast<float>(sides);
    const auto rim = [&](int i, float x, V3 n) {
        const float a = step * static_cast<float>(i);
        const V3 radial{0, std::sin(a), std::cos(a)};
        return vertex(c + V3{x, 0, 0} + radial * radius, n.x != 0.0f ? n : radial, 0, 0);
    };
    for (const float side : {-1.0f, 1.0f}) {
        const V3 n{side, 0, 0};
        const auto centre = vertex(c + V3{side * half_width, 0, 0}, n, 0.5f, 0.5f);
        const auto first = rim(0, side * half_width, n);
        for (int i = 0; i < sides; ++i) {
            const auto a = first + static_cast<std::uint32_t>(i);
            rim(i + 1, side * half_width, n);
            if (side > 0)
                tri(centre, a + 1, a);
            else
                tri(centre, a, a + 1);
        }
    }
    const auto ring = static_cast<std::uint32_t>(pos_.size());
    for (int i = 0; i <= sides; ++i) {
        rim(i, -half_width, {});
        rim(i, half_width, {});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
        // Points were appended in pairs, -x then +x, so a + 2 and a + 3 are the next pair.
        const std::uint32_t a = ring + 2 * i;
        tri(a, a + 3, a + 2);
        tri(a, a + 1, a + 3);
    }
    return end(r);
}

Range ObjBuilder::disc(V3 c, V3 axis, float radius, float half_thickness, int sides) {
    const Range r = begin();
    // u, v and the axis form a right-handed set, so growing angles run counter-clockwise seen from
    // the axis' positive end; the other face swaps its corners. No wall joins the two faces.
    const V3 u = std::fabs(axis.x) > 0.5f ? V3{0, 1, 0} : V3{1, 0, 0};
    const V3 v = cross(axis, u);
    const float step = kTwoPi / static_cast<float>(sides);
    for (const float side : {1.0f, -1.0f}) {
        const V3 n = axis * side, face = c + axis * (half_thickness * side);
        const auto centre = vertex(face, n, 0.5f, 0.5f);
        for (int i = 0; i <= sides; ++i) {
            const float a = step * static_cast<float>(i);
            vertex(face + u * (radius * std::cos(a)) + v * (radius * std::sin(a)), n, 0, 0);
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
            if (side > 0)
                tri(centre, centre + 1 + i, centre + 2 + i);
            else
                tri(centre, centre + 2 + i, centre + 1 + i);
        }
    }
    return end(r);
}

Range ObjBuilder::blade(V3 root, V3 tip, V3 across) {
    const Range r = begin();
    const V3 h = across * 0.5f;
    // The same corners in both orders give each face its own vertices and an opposite normal.
    quad(root - h, root + h, tip + h, tip - h);
    quad(tip - h, tip + h, root + h, root - h);
    return end(r);
}

void ObjBuilder::cap(const Station& s, int sides, float dir, bool boxy) {
    // This must stay the same curve as in tube(), or the cap would not meet the ring.
    const auto outline = [&](float a) {
        float c = std::cos(a), n = std::sin(a);
        if (boxy) {
            c = std::copysign(std::sqrt(std::fabs(c)), c);
            n = std::copysign(std::sqrt(std::fabs(n)), n);
        }
        return V3{s.hw * c, s.yc + s.hh * n, s.z};
    };
    const V3 n{0, 0, dir};
    const float step = kTwoPi / static_cast<float>(sides);
    const auto c = vertex({0, s.yc, s.z}, n, 0.5f, 0.5f);
    // The lean fan shares sides + 1 rim points, while the other stores two per triangle: 14
    // against 25 vertices for 12 sides.
    if (lean_caps_) {
        for (int i = 0; i <= sides; ++i) vertex(outline(step * static_cast<float>(i)), n, 0, 0);
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
            if (dir > 0)
                tri(c, c + 1 + i, c + 2 + i);
            else
                tri(c, c + 2 + i, c + 1 + i);
        }
        return;
    }
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const auto p = vertex(outline(a0), n, 0, 0);
        const auto q = vertex(outline(a1), n, 1, 0);
        if (dir > 0)
            tri(c, p, q);
        else
            tri(c, q, p);
    }
}

std::string ObjBuilder::text(std::string_view comment, Numbers numbers) const {
    std::string out = fmt::format("I\n800\nOBJ\n\n# {}\n\n", comment);
    if (!texture_.empty()) out += fmt::format("TEXTURE {}\n", texture_);
    out += fmt::format("POINT_COUNTS {} 0 0 {}\n\n", pos_.size(), idx_.size());
    for (std::size_t i = 0; i < pos_.size(); ++i) {
        const V3 p = pos_[i], n = nrm_[i];
        const auto [s, t] = st_[i];
        if (numbers == Numbers::Fixed) {
            out += fmt::format("VT {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f}\n", p.x, p.y, p.z, n.x, n.y,
                               n.z, s, t);
            continue;
        }
        out += "VT";
        for (const float v : {p.x, p.y, p.z, n.x, n.y, n.z, s, t}) {
            out += ' ';
            append_short(out, v);
        }
        out += '\n';
    }
    out += '\n';
    std::size_t i = 0;
    // For 24 indices this writes two IDX10 lines, and the loop after it four IDX lines.
    for (; i + 10 <= idx_.size(); i += 10) {
        out += "IDX10";
        for (std::size_t k = i; k < i + 10; ++k) out += fmt::format(" {}", idx_[k]);
        out += '\n';
    }
    for (; i < idx_.size(); ++i) out += fmt::format("IDX {}\n", idx_[i]);
    out += '\n';
    out += cmds_;
    return out;
}

}  // namespace corvane::tools
