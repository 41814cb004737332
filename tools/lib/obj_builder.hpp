#pragma once
// Box-built OBJ8 objects for the demo-data tools: shapes append their
// vertices and triangles (counter-clockwise seen from outside) and return
// their index range for a TRIS line; commands (ANIM_*, ATTR_*, LIGHT_*) are
// kept as text lines in the order they are written.
//
// Coordinates are whatever the caller's object uses (the aircraft tools use
// body axes in metres: x right, y up, z aft). Texture coordinates s and t
// run 0..1 with t up; a shape's own 0..1 coordinates map into the current
// `uv_rect`, so a small rectangle inside one flat colour patch of a texture
// colours the whole shape.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace corvane::tools {

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 cross(V3 a, V3 b);
float dot(V3 a, V3 b);
// `a` scaled to length 1; (0, 1, 0) for a zero vector.
V3 normalized(V3 a);

// A rectangle of the texture that a shape's own 0..1 coordinates map into.
struct UvRect {
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
};

// A range of the index list, as a TRIS line writes it.
struct Range {
    std::uint32_t offset = 0, count = 0;
};

class ObjBuilder {
public:
    // How `text` writes numbers: `Fixed` with four decimals everywhere (the
    // trainer's objects), `Short` with at most two and no trailing zeros
    // (centimetres), so small objects stay small.
    enum class Numbers { Fixed, Short };

    Range begin() const { return {static_cast<std::uint32_t>(idx_.size()), 0}; }
    Range end(Range r) const {
        r.count = static_cast<std::uint32_t>(idx_.size()) - r.offset;
        return r;
    }

    // The TEXTURE line of the header.
    void texture(std::string name) { texture_ = std::move(name); }
    // Texture coordinates of the shapes that follow go into `rect`.
    void uv_rect(UvRect rect) { uv_ = rect; }
    // Shapes that follow are moved by `offset` (positions only).
    void origin(V3 offset) { origin_ = offset; }
    // Lofts that follow close their ends with fans that share their rim
    // points (fewer vertices; the trainer's objects keep the older caps).
    void lean_caps(bool on) { lean_caps_ = on; }

    std::uint32_t vertex(V3 p, V3 n, float s, float t);
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx_.insert(idx_.end(), {a, b, c}); }
    // A flat quad a-b-c-d, counter-clockwise.
    void quad(V3 a, V3 b, V3 c, V3 d);
    // A quad facing away from `inside`.
    void quad_facing_out(V3 a, V3 b, V3 c, V3 d, V3 inside);

    // A square beam of half thickness `w` from a to b (struts, gear legs).
    Range beam(V3 a, V3 b, float w);
    // The four sides of a vertical post of half thickness `w` from y0 up to
    // y1 (gear legs: their ends sit inside the body and the wheel).
    Range post(float y0, float y1, float w);
    // An axis-aligned box.
    Range box(V3 lo, V3 hi);
    // Six flat faces through eight corners: c[0..3] one end and c[4..7] the
    // other, both in the same turning order (tapered wings, fins, wedges).
    Range hexahedron(const V3 (&c)[8]);

    // A tube along z through stations (z, centre y, half width, half
    // height), closed at both ends. Round sections are ellipses; boxy ones
    // superellipses (|x/a|^4 + |y/b|^4 = 1), which keep a cabin wide near
    // its roof and floor.
    struct Station {
        float z, yc, hw, hh;
    };
    Range loft(const std::vector<Station>& st, int sides, bool boxy = false);
    // The part of that tube between the angles a0 and a1 (radians from +x,
    // turning up: 0..pi is the upper half), open at its ends and cuts.
    Range loft_arc(const std::vector<Station>& st, int sides, bool boxy, float a0, float a1);
    // A cylinder along x (a wheel): centre, radius, half width.
    Range wheel(V3 c, float radius, float half_width, int sides);
    // A round drum along x (a lean wheel): smooth tread, flat sides.
    Range drum(V3 c, float radius, float half_width, int sides);
    // A flat round plate of `sides` sides around `axis` (a unit vector
    // along one of x, y or z): rotor and propeller discs.
    Range disc(V3 c, V3 axis, float radius, float half_thickness, int sides);
    // A flat two-sided blade from `root` to `tip`, `across` wide.
    Range blade(V3 root, V3 tip, V3 across);

    void tris(Range r) { cmd("TRIS {} {}", r.offset, r.count); }
    template <class... A>
    void cmd(fmt::format_string<A...> f, A&&... a) {
        cmds_ += fmt::format(f, std::forward<A>(a)...);
        cmds_ += '\n';
    }

    std::size_t triangle_count() const { return idx_.size() / 3; }
    const std::vector<V3>& positions() const { return pos_; }
    const std::vector<std::pair<float, float>>& uvs() const { return st_; }  // s, t
    const std::vector<std::uint32_t>& indices() const { return idx_; }
    // The whole OBJ8 file: header with `comment`, texture, point counts,
    // vertex table, index table, then the commands.
    std::string text(std::string_view comment, Numbers numbers = Numbers::Fixed) const;

private:
    void tube(const std::vector<Station>& st, int sides, bool boxy, float a0, float step);
    void cap(const Station& s, int sides, float dir, bool boxy);

    std::vector<V3> pos_, nrm_;
    std::vector<std::pair<float, float>> st_;
    std::vector<std::uint32_t> idx_;
    std::string cmds_;
    std::string texture_;
    UvRect uv_;
    V3 origin_;
    bool lean_caps_ = false;
};

}  // namespace corvane::tools
