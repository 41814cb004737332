// Writes the demo trainer's OBJ8 models: the fuselage with its wing, tail,
// gear, moving control surfaces and lights ("objects/CRV_trainer_body.obj"),
// the two-blade propeller that turns with the propeller angle
// ("objects/CRV_trainer_prop.obj") and the cockpit with its panel, levers and
// switches ("CRV_trainer_cockpit.obj").
//
//   make_trainer_objects <aircraft folder>
//
// Coordinates are the aircraft's body axes in metres: x to the right wing,
// y up, z aft (the nose points to -z), about the reference point of the
// aircraft file (its positions: centre of gravity 1.68 m aft of it, wing root
// 1.77 m aft and 1.07 m up, main wheels 2.32 m aft and touching the ground
// 1.22 m below it). The body and the cockpit are attached at the reference
// point; the propeller is drawn about its hub and attached at the hub
// (0, 0.09, -0.58). The body carries the paint texture "CRV_trainer_body.png"
// (drawn by make_demo_trainer_art; its layout is in trainer_body_uv.hpp); the
// propeller and the cockpit have none: they use the default material, except
// the panel face, which carries the cockpit panel.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "trainer_body_uv.hpp"

namespace {

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 normalized(V3 a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

struct Vert {
    V3 p, n;
    float s = 0, t = 0;
};

struct Range {
    std::uint32_t offset = 0, count = 0;
};


// Geometry and the command list of one object. Every shape appends its
// vertices and triangles (counter-clockwise seen from outside) and returns
// its index range for a TRIS line.
class ObjBuilder {
public:
    Range begin() const { return {static_cast<std::uint32_t>(idx_.size()), 0}; }
    Range end(Range r) const {
        r.count = static_cast<std::uint32_t>(idx_.size()) - r.offset;
        return r;
    }

    // The TEXTURE line of the header.
    void texture(std::string name) { texture_ = std::move(name); }
    // Texture coordinates of the shapes that follow go into `rect`.
    void uv_rect(trainer_uv::UvRect rect) { uv_ = rect; }

    std::uint32_t vertex(V3 p, V3 n, float s, float t) {
        verts_.push_back({p, n, uv_.s0 + s * (uv_.s1 - uv_.s0), uv_.t0 + t * (uv_.t1 - uv_.t0)});
        return static_cast<std::uint32_t>(verts_.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx_.insert(idx_.end(), {a, b, c}); }
    // A flat quad a-b-c-d, counter-clockwise.
    void quad(V3 a, V3 b, V3 c, V3 d) {
        const V3 n = normalized(cross(b - a, c - a));
        const auto i = vertex(a, n, 0, 0);
        vertex(b, n, 1, 0);
        vertex(c, n, 1, 1);
        vertex(d, n, 0, 1);
        tri(i, i + 1, i + 2);
        tri(i, i + 2, i + 3);
    }

    // A quad facing away from `inside`.
    void quad_facing_out(V3 a, V3 b, V3 c, V3 d, V3 inside) {
        const V3 n = cross(b - a, c - a);
        const V3 centre = (a + b + c + d) * 0.25f;
        const V3 out = centre - inside;
        if (n.x * out.x + n.y * out.y + n.z * out.z >= 0)
            quad(a, b, c, d);
        else
            quad(d, c, b, a);
    }

    // A square beam of half thickness `w` from a to b (struts, gear legs).
    Range beam(V3 a, V3 b, float w) {
        const Range r = begin();
        const V3 d = normalized(b - a);
        const V3 ref = std::fabs(d.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
        const V3 s = normalized(cross(d, ref)) * w;
        const V3 u = normalized(cross(s, d)) * w;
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

    // An axis-aligned box.
    Range box(V3 lo, V3 hi) {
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

    // A tube along z through stations (z, centre y, half width, half
    // height), closed at both ends. Round sections are ellipses; boxy ones
    // superellipses (|x/a|^4 + |y/b|^4 = 1), which keep the cabin wide near
    // its roof and floor.
    struct Station {
        float z, yc, hw, hh;
    };
    Range loft(const std::vector<Station>& st, int sides, bool boxy = false) {
        const Range r = begin();
        const float step = 2.0f * 3.14159265f / static_cast<float>(sides);
        std::vector<std::uint32_t> ring_start;
        for (std::size_t k = 0; k < st.size(); ++k) {
            ring_start.push_back(static_cast<std::uint32_t>(verts_.size()));
            for (int i = 0; i <= sides; ++i) {
                const float a = step * static_cast<float>(i);
                float c = std::cos(a), s = std::sin(a), nc = c, ns = s;
                if (boxy) {
                    nc = std::copysign(std::pow(std::fabs(c), 1.5f), c);
                    ns = std::copysign(std::pow(std::fabs(s), 1.5f), s);
                    c = std::copysign(std::sqrt(std::fabs(c)), c);
                    s = std::copysign(std::sqrt(std::fabs(s)), s);
                }
                const V3 p{st[k].hw * c, st[k].yc + st[k].hh * s, st[k].z};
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
        cap(st.front(), sides, -1.0f, boxy);
        cap(st.back(), sides, 1.0f, boxy);
        return end(r);
    }

    // A cylinder along x (a wheel): centre, radius, half width.
    Range wheel(V3 c, float radius, float half_width, int sides) {
        const Range r = begin();
        const float step = 2.0f * 3.14159265f / static_cast<float>(sides);
        for (int i = 0; i < sides; ++i) {
            const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
            const V3 p0{0, radius * std::sin(a0), radius * std::cos(a0)};
            const V3 p1{0, radius * std::sin(a1), radius * std::cos(a1)};
            const V3 l{-half_width, 0, 0}, rt{half_width, 0, 0};
            quad(c + p0 + l, c + p0 + rt, c + p1 + rt, c + p1 + l);
            const auto o = vertex(c + rt, {1, 0, 0}, 0.5f, 0.5f);
            tri(o, vertex(c + rt + p1, {1, 0, 0}, 1, 0), vertex(c + rt + p0, {1, 0, 0}, 0, 0));
            const auto q = vertex(c + l, {-1, 0, 0}, 0.5f, 0.5f);
            tri(q, vertex(c + l + p0, {-1, 0, 0}, 0, 0), vertex(c + l + p1, {-1, 0, 0}, 1, 0));
        }
        return end(r);
    }

    void tris(Range r) { cmd("TRIS {} {}", r.offset, r.count); }
    template <class... A>
    void cmd(fmt::format_string<A...> f, A&&... a) {
        cmds_ += fmt::format(f, std::forward<A>(a)...);
        cmds_ += '\n';
    }

    std::string text(std::string_view comment) const {
        std::string out = fmt::format("I\n800\nOBJ\n\n# {}\n\n", comment);
        if (!texture_.empty()) out += fmt::format("TEXTURE {}\n", texture_);
        out += fmt::format("POINT_COUNTS {} 0 0 {}\n\n", verts_.size(), idx_.size());
        for (const Vert& v : verts_)
            out += fmt::format("VT {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f}\n", v.p.x, v.p.y, v.p.z,
                               v.n.x, v.n.y, v.n.z, v.s, v.t);
        out += '\n';
        std::size_t i = 0;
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

private:
    static V3 outline(const Station& s, float a, bool boxy) {
        float c = std::cos(a), n = std::sin(a);
        if (boxy) {
            c = std::copysign(std::sqrt(std::fabs(c)), c);
            n = std::copysign(std::sqrt(std::fabs(n)), n);
        }
        return {s.hw * c, s.yc + s.hh * n, s.z};
    }
    void cap(const Station& s, int sides, float dir, bool boxy) {
        const V3 n{0, 0, dir};
        const float step = 2.0f * 3.14159265f / static_cast<float>(sides);
        const auto c = vertex({0, s.yc, s.z}, n, 0.5f, 0.5f);
        for (int i = 0; i < sides; ++i) {
            const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
            const auto p = vertex(outline(s, a0, boxy), n, 0, 0);
            const auto q = vertex(outline(s, a1, boxy), n, 1, 0);
            if (dir > 0)
                tri(c, p, q);
            else
                tri(c, q, p);
        }
    }

    std::vector<Vert> verts_;
    std::vector<std::uint32_t> idx_;
    std::string cmds_;
    std::string texture_;
    trainer_uv::UvRect uv_;
};

// A control surface hinged along x at `hinge`, drawn aft of it and turned
// by `dataref` (degrees, trailing edge down for positive values).
void hinged_surface(ObjBuilder& b, V3 hinge, float x0, float x1, float chord, float thick, const char* axis,
                    const char* dataref) {
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} 0 0 none", hinge.x, hinge.y, hinge.z, hinge.x,
          hinge.y, hinge.z);
    b.cmd("ANIM_rotate {} -90 90 -90 90 {}", axis, dataref);
    b.tris(b.box({x0 - hinge.x, -thick, 0}, {x1 - hinge.x, thick, chord}));
    b.cmd("ANIM_end");
}

std::string body_obj() {
    ObjBuilder b;
    b.texture("CRV_trainer_body.png");
    // Fuselage: cowling behind the spinner, cabin under the wing, tail cone.
    b.uv_rect(trainer_uv::fuselage);
    b.tris(b.loft({{-0.50f, 0.10f, 0.28f, 0.28f},
                   {-0.20f, 0.12f, 0.45f, 0.45f},
                   {0.60f, 0.22f, 0.55f, 0.60f},
                   {1.40f, 0.32f, 0.60f, 0.76f},
                   {2.90f, 0.32f, 0.58f, 0.74f},
                   {4.30f, 0.38f, 0.34f, 0.40f},
                   {6.50f, 0.50f, 0.10f, 0.14f}},
                  16, true));
    // Wing on top of the cabin, with its struts.
    b.uv_rect(trainer_uv::paint);
    b.tris(b.box({-5.64f, 1.06f, 1.39f}, {5.64f, 1.18f, 2.60f}));
    b.uv_rect(trainer_uv::metal);
    b.tris(b.beam({-0.55f, -0.20f, 1.85f}, {-2.90f, 1.06f, 1.85f}, 0.03f));
    b.tris(b.beam({0.55f, -0.20f, 1.85f}, {2.90f, 1.06f, 1.85f}, 0.03f));
    // Fixed tailplane and fin.
    b.uv_rect(trainer_uv::paint);
    b.tris(b.box({-1.83f, 0.27f, 5.53f}, {1.83f, 0.33f, 6.20f}));
    b.uv_rect(trainer_uv::trim);
    b.tris(b.box({-0.04f, 0.55f, 5.75f}, {0.04f, 1.95f, 6.35f}));
    // Fixed gear: legs and wheels, the tyres touching the ground at the
    // contact points the aircraft file gives.
    b.uv_rect(trainer_uv::metal);
    b.tris(b.beam({-0.45f, -0.40f, 2.32f}, {-1.19f, -1.006f, 2.32f}, 0.04f));
    b.tris(b.beam({0.45f, -0.40f, 2.32f}, {1.19f, -1.006f, 2.32f}, 0.04f));
    b.tris(b.beam({0.0f, -0.30f, -0.152f}, {0.0f, -1.006f, -0.152f}, 0.035f));
    b.uv_rect(trainer_uv::tyre);
    b.tris(b.wheel({-1.280f, -1.006f, 2.316f}, 0.213f, 0.07f, 12));
    b.tris(b.wheel({1.280f, -1.006f, 2.316f}, 0.213f, 0.07f, 12));
    b.tris(b.wheel({0.0f, -1.006f, -0.152f}, 0.183f, 0.06f, 12));

    // Control surfaces follow the flight model's surface angles.
    b.uv_rect(trainer_uv::paint);
    hinged_surface(b, {0, 1.12f, 2.60f}, -3.90f, -0.62f, 0.31f, 0.045f, "1 0 0",
                   "sim/flightmodel2/wing/flap1_deg[0]");
    hinged_surface(b, {0, 1.12f, 2.60f}, 0.62f, 3.90f, 0.31f, 0.045f, "1 0 0", "sim/flightmodel2/wing/flap1_deg[1]");
    hinged_surface(b, {0, 1.12f, 2.60f}, -5.40f, -3.95f, 0.31f, 0.045f, "1 0 0",
                   "sim/flightmodel2/wing/aileron1_deg[0]");
    hinged_surface(b, {0, 1.12f, 2.60f}, 3.95f, 5.40f, 0.31f, 0.045f, "1 0 0",
                   "sim/flightmodel2/wing/aileron1_deg[1]");
    // The elevator is the outer two thirds of each tailplane half; the inner
    // third is fixed.
    hinged_surface(b, {0, 0.30f, 6.20f}, -1.83f, -0.71f, 0.37f, 0.025f, "1 0 0",
                   "sim/flightmodel2/wing/elevator1_deg[0]");
    hinged_surface(b, {0, 0.30f, 6.20f}, 0.71f, 1.83f, 0.37f, 0.025f, "1 0 0",
                   "sim/flightmodel2/wing/elevator1_deg[0]");
    // The rudder turns about the vertical hinge line at the back of the fin.
    b.uv_rect(trainer_uv::trim);
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0 0 6.35 0 0 6.35 0 0 none");
    b.cmd("ANIM_rotate 0 1 0 -90 90 -90 90 sim/flightmodel2/wing/rudder1_deg[0]");
    b.tris(b.box({-0.03f, 0.55f, 0.0f}, {0.03f, 1.95f, 0.35f}));
    b.cmd("ANIM_end");

    // Lights: navigation lights at the wing tips and the tail, the beacon on
    // the fin, a landing light in the left wing shown while it is switched on.
    b.cmd("LIGHT_NAMED airplane_nav_left -5.66 1.12 1.90");
    b.cmd("LIGHT_NAMED airplane_nav_right 5.66 1.12 1.90");
    b.cmd("LIGHT_NAMED airplane_nav_tail 0 0.50 6.55");
    b.cmd("LIGHT_NAMED airplane_beacon 0 2.00 6.10");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_hide 0 0.5 sim/cockpit2/switches/landing_lights_on");
    b.cmd("LIGHT_NAMED airplane_landing -2.20 1.05 1.38");
    b.cmd("ANIM_end");
    return b.text("Corvane Trainer: fuselage, wing, tail, gear and control surfaces");
}

std::string prop_obj() {
    ObjBuilder b;
    b.cmd("ANIM_begin");
    b.cmd("ANIM_rotate 0 0 -1 0 360 0 360 sim/flightmodel2/engines/prop_rotation_angle_deg[0]");
    // Spinner ahead of the hub, reaching back to the cowling, then two blades.
    b.tris(b.loft({{-0.30f, 0, 0.01f, 0.01f}, {-0.18f, 0, 0.10f, 0.10f}, {0.08f, 0, 0.15f, 0.15f}}, 12));
    b.tris(b.box({-0.05f, 0.10f, -0.03f}, {0.05f, 0.94f, -0.01f}));
    b.tris(b.box({-0.05f, -0.94f, -0.03f}, {0.05f, -0.10f, -0.01f}));
    b.cmd("ANIM_end");
    return b.text("Corvane Trainer: propeller, drawn about its hub");
}

std::string cockpit_obj() {
    ObjBuilder b;
    // Panel face: carries the cockpit panel texture.
    b.cmd("ATTR_cockpit");
    {
        const Range r = b.begin();
        b.quad({-0.46f, 0.22f, 0.84f}, {0.46f, 0.22f, 0.84f}, {0.46f, 0.72f, 0.84f}, {-0.46f, 0.72f, 0.84f});
        b.tris(b.end(r));
    }
    b.cmd("ATTR_no_cockpit");
    // Panel body, glareshield, floor and the two seats.
    b.tris(b.box({-0.48f, 0.20f, 0.76f}, {0.48f, 0.74f, 0.835f}));
    b.tris(b.box({-0.46f, 0.72f, 0.72f}, {0.46f, 0.78f, 0.92f}));
    b.tris(b.box({-0.46f, -0.28f, 0.70f}, {0.46f, -0.25f, 2.90f}));
    b.tris(b.box({-0.44f, -0.25f, 1.35f}, {-0.04f, 0.05f, 1.80f}));
    b.tris(b.box({0.04f, -0.25f, 1.35f}, {0.44f, 0.05f, 1.80f}));
    b.tris(b.box({-0.44f, 0.05f, 1.75f}, {-0.04f, 0.70f, 1.85f}));
    b.tris(b.box({0.04f, 0.05f, 1.75f}, {0.44f, 0.70f, 1.85f}));

    // Throttle and mixture: push-pull knobs that slide into the panel.
    b.cmd("ATTR_manip_drag_axis hand 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/throttle_ratio_all Throttle");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0 0 0 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/throttle_ratio_all");
    b.tris(b.box({-0.012f, 0.30f, 0.835f}, {0.012f, 0.324f, 0.98f}));
    b.tris(b.box({-0.03f, 0.29f, 0.96f}, {0.03f, 0.334f, 0.99f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_drag_axis hand 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/mixture_ratio_all Mixture");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0 0 0 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/mixture_ratio_all");
    b.tris(b.box({0.088f, 0.30f, 0.835f}, {0.112f, 0.324f, 0.98f}));
    b.tris(b.box({0.08f, 0.292f, 0.96f}, {0.12f, 0.332f, 0.99f}));
    b.cmd("ANIM_end");

    // Flap lever: each click moves the flaps one step; the lever follows the
    // handle through key frames.
    b.cmd("ATTR_manip_command_switch_up_down up_down sim/flight_controls/flaps_down sim/flight_controls/flaps_up Flaps");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0.30 0.30 0.84 0.30 0.30 0.84 0 0 none");
    b.cmd("ANIM_rotate_begin 1 0 0 sim/cockpit2/controls/flap_handle_deploy_ratio");
    b.cmd("ANIM_rotate_key 0 0");
    b.cmd("ANIM_rotate_key 0.333 -12");
    b.cmd("ANIM_rotate_key 0.667 -24");
    b.cmd("ANIM_rotate_key 1 -36");
    b.cmd("ANIM_rotate_end");
    b.tris(b.box({-0.01f, -0.01f, 0.0f}, {0.01f, 0.01f, 0.07f}));
    b.tris(b.box({-0.03f, -0.012f, 0.06f}, {0.03f, 0.012f, 0.08f}));
    b.cmd("ANIM_end");

    // Battery and landing light rocker switches, beacon push button.
    b.cmd("ATTR_manip_toggle hand 1 0 sim/cockpit2/electrical/battery_on[0] Battery");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans -0.40 0.26 0.84 -0.40 0.26 0.84 0 0 none");
    b.cmd("ANIM_rotate 1 0 0 -15 15 0 1 sim/cockpit2/electrical/battery_on[0]");
    b.tris(b.box({-0.012f, -0.02f, 0.0f}, {0.012f, 0.02f, 0.02f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_toggle hand 1 0 sim/cockpit2/switches/landing_lights_on Landing lights");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans -0.35 0.26 0.84 -0.35 0.26 0.84 0 0 none");
    b.cmd("ANIM_rotate 1 0 0 -15 15 0 1 sim/cockpit2/switches/landing_lights_on");
    b.tris(b.box({-0.012f, -0.02f, 0.0f}, {0.012f, 0.02f, 0.02f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_command button sim/lights/beacon_lights_toggle Beacon");
    b.tris(b.box({-0.31f, 0.245f, 0.835f}, {-0.28f, 0.275f, 0.85f}));

    // Yoke: pulled aft with pitch through key frames, turned with roll.
    b.cmd("ATTR_manip_drag_xy hand 0.1 0.1 -1 1 -1 1 sim/cockpit2/controls/yoke_roll_ratio "
          "sim/cockpit2/controls/yoke_pitch_ratio Yoke");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans_begin sim/cockpit2/controls/yoke_pitch_ratio");
    b.cmd("ANIM_trans_key -1 0 0 -0.06");
    b.cmd("ANIM_trans_key 1 0 0 0.06");
    b.cmd("ANIM_trans_end");
    b.cmd("ANIM_trans -0.24 0.45 1.02 -0.24 0.45 1.02 0 0 none");
    b.cmd("ANIM_rotate 0 0 -1 -45 45 -1 1 sim/cockpit2/controls/yoke_roll_ratio");
    b.tris(b.box({-0.015f, -0.015f, -0.18f}, {0.015f, 0.015f, 0.0f}));
    b.tris(b.box({-0.14f, -0.02f, 0.0f}, {0.14f, 0.02f, 0.03f}));
    b.tris(b.box({-0.16f, -0.02f, 0.0f}, {-0.12f, 0.10f, 0.03f}));
    b.tris(b.box({0.12f, -0.02f, 0.0f}, {0.16f, 0.10f, 0.03f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_none");
    return b.text("Corvane Trainer: cockpit with panel, levers, switches and yoke");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_trainer_objects <aircraft folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const struct {
        std::filesystem::path rel;
        std::string text;
    } files[] = {
        {"objects/CRV_trainer_body.obj", body_obj()},
        {"objects/CRV_trainer_prop.obj", prop_obj()},
        {"CRV_trainer_cockpit.obj", cockpit_obj()},
    };
    for (const auto& f : files) {
        const auto path = dir / f.rel;
        if (auto r = corvane::write_file_atomic(path, f.text); !r) {
            std::fprintf(stderr, "%s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("Saved %s\n", path.string().c_str());
    }
    return 0;
}
