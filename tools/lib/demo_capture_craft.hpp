#pragma once
// The parts the capture aircraft are built from (demo_capture_aircraft.cpp
// holds the aircraft themselves): the paint patches, the wing, gear,
// instrument and engine records, the cabin's measures, and `Craft`, one
// aircraft under construction, whose few shapes (fuselage, wing, nacelle,
// propeller, gear leg, lights, panel faces, cabin) write the aircraft file's
// values and draw its objects at once.
//
// [SECTION] Paint and numbers
// [SECTION] Parts
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "corvane/formats/acf.hpp"
#include "dsf_seeds.hpp"
#include "obj_builder.hpp"

namespace corvane::tools::capture_craft {

// ---------------------------------------------------------------------------
// [SECTION] Paint and numbers
// ---------------------------------------------------------------------------

constexpr float kMetresPerFoot = 0.3048f;

constexpr float kDegToRad = 3.14159265f / 180.0f;

// The paint texture: 4 × 2 patches of 16 × 16 pixels.
constexpr std::uint32_t kPaintWidth = 64, kPaintHeight = 32, kPatchSide = 16;
enum Patch : int { kBody, kTrim, kDark, kMetal, kGlass, kEngine, kAccent, kBlade, kPatchCount };

struct Rgb {
    std::uint8_t r, g, b;
};
using Paint = std::array<Rgb, kPatchCount>;

// Shapes take the colour of one point well inside their patch (at whole
// hundredths, as the objects write their numbers).
inline UvRect patch_uv(int patch) {
    const auto col = static_cast<float>(patch % 4), row = static_cast<float>(patch / 4);
    const float s = (col * 25.0f + 12.0f) / 100.0f, t = 1.0f - (row + 0.5f) / 2.0f;
    return {s, t, s, t};
}

inline std::string num(float v) {
    std::string s = fmt::format("{:.3f}", v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}
inline std::string ft(float metres) { return num(metres / kMetresPerFoot); }

inline Bytes to_bytes(std::string_view text) {
    Bytes out(text.size());
    std::transform(text.begin(), text.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
    return out;
}
inline Bytes to_bytes(const std::vector<std::uint8_t>& data) {
    Bytes out(data.size());
    std::transform(data.begin(), data.end(), out.begin(), [](std::uint8_t c) { return static_cast<std::byte>(c); });
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] Parts
// ---------------------------------------------------------------------------

// What a wing is to the flight model: a main wing (flaps inboard, ailerons
// outboard), a tailplane (elevators), a V-tail (ruddervators: elevator and
// rudder), a fin (rudder), a tailless delta
// (elevons outboard: elevator and aileron), the delta behind a canard
// (flaps inboard, elevons outboard), a fixed foreplane (it lifts, no
// control), or drawn only (no segment written).
enum class Role { Main, Tail, VTail, Fin, Delta, CanardDelta, Canard, Plain };

struct Wing {
    V3 root;              // leading edge at the right root; the left mirrors it in x
    float semi = 0;       // span of one side
    float croot = 0, ctip = 0;
    float sweep_deg = 0;  // leading edge
    float dihedral_deg = 0;
    int patch = kBody;
    Role role = Role::Main;
    bool pair = true;      // false: one panel in the middle (a single fin)
    float thick = 0.06f;   // half thickness as a share of the chord
    // A main wing's rig against the engine's torque: the left wing's
    // aileron elements sit this many degrees higher in incidence than the
    // right's, so that hands off the wings stay level under the torque of a
    // propeller turning clockwise seen from behind.
    float rig_deg = 0.0f;
    // Incidence of the segments (degrees, nose up positive): 2 for a main
    // wing or a delta, 0 for the rest unless set (a tailplane set nose
    // down carries the download a nose-heavy aircraft trims with).
    std::optional<float> incidence_deg = std::nullopt;
    // How far behind the drawn leading edge the segments are written (m):
    // the flight model's blade elements lift where the segment lies, so a
    // wing whose lift should act nearer its quarter chord is written that
    // far back. The drawn wing stays where `root` puts it.
    float lift_aft_m = 0.0f;
};

struct Gear {
    V3 attach;  // top of the leg
    float leg = 0, tire = 0;
    bool retracts = false;
    float steer_deg = 0;
    bool brakes = false;
    float half_width = 0;  // of the wheel (0: a third of the tire radius)
    bool skid = false;     // a skid (the file's skid gear type), else a wheel
};

struct Instrument {
    std::string_view type, name, image;
    float x, y;  // centre, pixels from the sheet's left and bottom edges
    float size = 1.0f;
};

struct PanelSheet {
    std::uint32_t width = 0, height = 0;  // 0: no panel
    Rgb colour{};
    std::vector<Instrument> instruments;  // none: the glass cockpit's blank sheet
};

struct Basics {
    std::string_view name, description;
    float empty_lb, max_lb, fuel_lb;
    float vne_kt, vso_kt, vfe_kt, mmo;
};

struct Engines {
    std::size_t count = 1;
    std::string_view type;  // engine type word
    float power_hp = 0, thrust_lb = 0;
    int prop_type = 0;
    float rpm = 2400;
    int blades = 2;
};

// The measures of a cabin round the seats, about the pilot's eye (m).
struct Cabin {
    float half_width;         // side walls
    float floor_drop;         // floor below the eye
    float sill_drop = 0.25f;  // window sills below the eye
    float roof_rise = 0.3f;   // roof above the eye; 0: a canopy over an open cockpit, no roof
    float bow_rise = 0.25f;   // under a canopy: its front bow above the glare shield
    float rear = 0.9f;        // rear wall behind the eye
    float rake = 0.8f;        // windscreen lean: aft run per metre of height
    bool centre_post = true;  // a split windscreen
};

// Panel board and glare shield: the board stands just ahead of the faces,
// the glare shield rises over the highest face, reaches forward to the
// windscreen and overhangs the faces a little, its edge clear of their tops
// as the seat sees them.
constexpr float kFaceStandoff = 0.01f;
constexpr float kGlareRise = 0.04f, kGlareDepth = 0.3f, kGlareLip = 0.03f, kGlareEdge = 0.02f;
constexpr float kPostHalfWidth = 0.025f;

// One aircraft under construction.
class Craft {
public:
    Craft(std::string_view code, const Paint& colours) : code_(code), paint_(colours) {
        body.texture(fmt::format("{}_paint.png", code_));
        prop.texture(fmt::format("{}_paint.png", code_));
        window.texture(fmt::format("{}_paint.png", code_));
        cockpit.texture(fmt::format("{}_paint.png", code_));
        cabin_obj.texture(fmt::format("{}_paint.png", code_));
        body.lean_caps(true);
        prop.lean_caps(true);
    }

    ObjBuilder body, prop, cockpit, window, cabin_obj;
    PanelSheet sheet;
    std::vector<NamedBytes> extras;  // further files, relative to the aircraft folder

    void set(std::string key, std::string value) { props_.emplace_back(std::move(key), std::move(value)); }

    void basics(const Basics& b) {
        set("acf/_name", std::string(b.name));
        set("acf/_descrip", std::string(b.description));
        set("acf/_m_empty", num(b.empty_lb));
        set("acf/_m_max", num(b.max_lb));
        set("acf/_m_fuel_max_tot", num(b.fuel_lb));
        set("acf/_Vne_kts", num(b.vne_kt));
        set("acf/_Vso_kts", num(b.vso_kt));
        set("acf/_Vfe1_kts", num(b.vfe_kt));
        set("acf/_Mmo", num(b.mmo));
    }
    // The installation's airfoil (under "Airfoils") that the main wing's
    // segments written after this name; none: the flight model's symmetric
    // default.
    void main_wing_airfoil(std::string_view file) { main_airfoil_ = file; }
    void cg(float y, float z) {
        set("acf/_cgY", ft(y));
        set("acf/_cgZ", ft(z));
    }
    void eye(V3 e) {
        eye_ = e;
        set("acf/_pe_xyz/0", ft(e.x));
        set("acf/_pe_xyz/1", ft(e.y));
        set("acf/_pe_xyz/2", ft(e.z));
    }
    void engines(const Engines& e) {
        set("acf/_num_engn", fmt::format("{}", e.count));
        set("_engn/0/_type", std::string(e.type));
        set("acf/_power_max_limit", num(e.power_hp));
        set("acf/_thrust_max_limit", num(e.thrust_lb));
        set("_prop/0/_prop_type", fmt::format("{}", e.prop_type));
        set("_prop/0/_des_rpm_prp", num(e.rpm));
        blades_ = e.blades;
    }
    // Engine `i` sits at `p`, turning a propeller of `radius`.
    void engine_at(std::size_t i, V3 p, float radius = 0.5f, float direction = 1.0f) {
        set(fmt::format("_part/{}/_part_x", i), ft(p.x));
        set(fmt::format("_part/{}/_part_y", i), ft(p.y));
        set(fmt::format("_part/{}/_part_z", i), ft(p.z));
        set(fmt::format("_part/{}/_part_rad", i), ft(radius));
        set(fmt::format("_prop/{}/_prop_dir", i), num(direction));
        set(fmt::format("_prop/{}/_num_blades", i), fmt::format("{}", blades_));
    }

    // Fuselages drawn after this get their upper half, from the nose back to
    // `z`, as see-through canopy glass (the "window" object): a pilot's eye
    // inside the fuselage then sees the panel and, through the glass, the
    // world.
    void canopy_until(float z) { canopy_end_ = z; }
    // A canopy of see-through glass from `lo` to `hi` (the "window"
    // object), standing out of the fuselage: a pilot's eye inside it, above
    // the fuselage, sees the world ahead over the nose.
    void canopy(V3 lo, V3 hi) {
        window.uv_rect(patch_uv(kGlass));
        window.tris(window.box(lo, hi));
        has_window_ = true;
    }

    // A lofted body in `patch`, moved by `at`. Ahead of the canopy's end its
    // upper half is glass and its lower half body, or left out with
    // `upper_deck` (a deck whose lower half lies inside the cabin below,
    // where it would hide the panel from the pilot's eye).
    void fuselage(std::vector<ObjBuilder::Station> st, int sides, bool boxy = false, int patch = kBody, V3 at = {},
                  bool upper_deck = false) {
        const bool moved = at.x != 0.0f || at.y != 0.0f || at.z != 0.0f;
        if (canopy_end_ && !moved && st.front().z < *canopy_end_) {
            // Split at the canopy's end: an exact station there.
            const float zc = *canopy_end_;
            std::size_t k = 1;
            while (k < st.size() && st[k].z < zc) ++k;
            std::vector<ObjBuilder::Station> front(st.begin(), st.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < st.size()) {
                const auto& a = st[k - 1];
                const auto& b = st[k];
                const float t = (zc - a.z) / (b.z - a.z);
                const auto mix = [t](float u, float v) { return u + (v - u) * t; };
                front.push_back({zc, mix(a.yc, b.yc), mix(a.hw, b.hw), mix(a.hh, b.hh)});
            }
            constexpr float kPi = 3.14159265f;
            if (!upper_deck) {
                body.uv_rect(patch_uv(patch));
                body.tris(body.loft_arc(front, sides / 2, boxy, kPi, 2.0f * kPi));
            }
            window.uv_rect(patch_uv(kGlass));
            window.tris(window.loft_arc(front, sides / 2, boxy, 0.0f, kPi));
            has_window_ = true;
            if (k >= st.size()) return;
            st.erase(st.begin(), st.begin() + static_cast<std::ptrdiff_t>(k));
            st.insert(st.begin(), front.back());
        }
        body.uv_rect(patch_uv(patch));
        body.origin(at);
        body.tris(body.loft(st, sides, boxy));
        body.origin({});
    }
    void box(V3 lo, V3 hi, int patch) {
        body.uv_rect(patch_uv(patch));
        body.tris(body.box(lo, hi));
    }
    void beam(V3 a, V3 b, float w, int patch) {
        body.uv_rect(patch_uv(patch));
        body.tris(body.beam(a, b, w));
    }
    // A pod along z from `front` (its centre) over `length`, `width`
    // times as wide as high.
    void nacelle(V3 front, float length, float radius, int patch = kEngine, float width = 1.0f) {
        body.uv_rect(patch_uv(patch));
        body.origin(front);
        body.tris(body.loft({{0, 0, radius * width, radius}, {length, 0, radius * 0.75f * width, radius * 0.75f}}, 6,
                            width > 1.0f));
        body.origin({});
    }

    // Draws the wing and writes its segments; returns the right tip's
    // leading edge.
    V3 wing(const Wing& w) {
        const float d = w.dihedral_deg * kDegToRad;
        const V3 span{std::cos(d), std::sin(d), 0};
        const V3 up{-std::sin(d), std::cos(d), 0};
        const V3 tip = w.root + span * w.semi + V3{0, 0, w.semi * std::tan(w.sweep_deg * kDegToRad)};
        const auto panel = [&](float mirror) {
            const auto m = [mirror](V3 p) { return V3{p.x * mirror, p.y, p.z}; };
            const V3 ur = up * (w.thick * w.croot), ut = up * (w.thick * w.ctip);
            const V3 rb{0, 0, w.croot}, tb{0, 0, w.ctip};
            const V3 c[8] = {m(w.root + ur),      m(w.root + rb + ur * 0.5f), m(w.root + rb - ur * 0.5f),
                             m(w.root - ur),      m(tip + ut),                m(tip + tb + ut * 0.5f),
                             m(tip + tb - ut * 0.5f), m(tip - ut)};
            body.uv_rect(patch_uv(w.patch));
            body.tris(body.hexahedron(c));
        };
        panel(1.0f);
        if (w.pair) panel(-1.0f);
        if (w.role != Role::Plain) {
            if (w.pair) write_segment(w, -1.0f);
            write_segment(w, 1.0f);
        }
        return tip;
    }

    // Writes the segments of a wing drawn by other means (as a part that
    // moves), without drawing it.
    void wing_segments(const Wing& w) {
        if (w.role == Role::Plain) return;
        if (w.pair) write_segment(w, -1.0f);
        write_segment(w, 1.0f);
    }

    // A propeller (or rotor) of engine `i` about `hub`, turning about `axis`.
    void propeller(std::size_t i, V3 hub, V3 axis, float radius) {
        const V3 a = normalized(axis);
        prop.cmd("ANIM_begin");
        prop.cmd("ANIM_trans {} {} {} {} {} {} 0 0 none", num(hub.x), num(hub.y), num(hub.z), num(hub.x),
                 num(hub.y), num(hub.z));
        prop.cmd("ANIM_rotate {} {} {} 0 360 0 360 sim/flightmodel2/engines/prop_rotation_angle_deg[{}]", num(a.x),
                 num(a.y), num(a.z), i);
        prop.cmd("ANIM_rotate {} {} {} 0 360 0 360 sim/flightmodel/engine/ENGN_prop_angle_deg[{}]", num(a.x),
                 num(a.y), num(a.z), i);
        // Two directions across the disc.
        const V3 u = normalized(std::fabs(a.y) > 0.5f ? V3{1, 0, 0} : V3{0, 1, 0});
        const V3 v = cross(a, u);
        prop.cmd("ANIM_begin");
        prop.cmd("ANIM_hide 0.5 1 sim/flightmodel2/engines/prop_is_disc[{}]", i);
        prop.uv_rect(patch_uv(kBlade));
        const Range r = prop.begin();
        const float chord = std::max(radius * 0.09f, 0.06f);
        for (int k = 0; k < blades_; ++k) {
            const float t = 2.0f * 3.14159265f * static_cast<float>(k) / static_cast<float>(blades_);
            const V3 dir = u * std::cos(t) + v * std::sin(t);
            prop.blade(dir * (radius * 0.1f), dir * radius, cross(a, dir) * chord);
        }
        prop.tris(prop.end(r));
        prop.cmd("ANIM_end");
        // From the seat a spinning propeller or rotor hides nothing of the
        // world ahead: the disc shows from outside only (a nose propeller's
        // would fill the windscreen).
        prop.cmd("ANIM_begin");
        prop.cmd("ANIM_show 0.5 1 sim/flightmodel2/engines/prop_is_disc[{}]", i);
        prop.cmd("ANIM_show 0.5 1 sim/graphics/view/view_is_external");
        prop.uv_rect(patch_uv(kBlade));
        prop.tris(prop.disc({}, a, radius, 0.01f, 12));
        prop.cmd("ANIM_end");
        prop.cmd("ANIM_end");
        has_prop_ = true;
    }

    // A gear leg: written as leg `next`, drawn folding forward with its
    // deploy ratio and its wheel turning with its tire angle.
    void gear(const Gear& g) {
        const std::size_t i = gear_count_++;
        set(fmt::format("_gear/{}/_gear_type", i), fmt::format("{}", g.skid ? kAcfSkidGearType : kAcfSingleWheelGearType));
        set(fmt::format("_gear/{}/_gear_x", i), ft(g.attach.x));
        set(fmt::format("_gear/{}/_gear_y", i), ft(g.attach.y));
        set(fmt::format("_gear/{}/_gear_z", i), ft(g.attach.z));
        set(fmt::format("_gear/{}/_leg_len", i), ft(g.leg));
        set(fmt::format("_gear/{}/_tire_radius", i), ft(g.tire));
        set(fmt::format("_gear/{}/_steerdeg_lospeed", i), num(g.steer_deg));
        set(fmt::format("_gear/{}/_gear_brakes", i), g.brakes ? "1" : "0");
        set(fmt::format("_gear/{}/_gear_can_retract", i), g.retracts ? "1" : "0");

        const V3 a = g.attach;
        body.cmd("ANIM_begin");
        body.cmd("ANIM_trans {} {} {} {} {} {} 0 0 none", num(a.x), num(a.y), num(a.z), num(a.x), num(a.y), num(a.z));
        if (g.retracts) body.cmd("ANIM_rotate 1 0 0 90 0 0 1 sim/flightmodel2/gear/deploy_ratio[{}]", i);
        const float w = std::max(g.tire * 0.18f, 0.03f);
        body.uv_rect(patch_uv(kMetal));
        body.tris(body.post(-g.leg, 0, w));
        body.cmd("ANIM_begin");
        body.cmd("ANIM_trans 0 {} 0 0 {} 0 0 0 none", num(-g.leg), num(-g.leg));
        body.cmd("ANIM_rotate 1 0 0 0 360 0 360 sim/flightmodel2/gear/tire_rotation_angle_deg[{}]", i);
        body.uv_rect(patch_uv(kDark));
        const float hw = g.half_width > 0 ? g.half_width : g.tire * 0.35f;
        body.tris(body.drum({}, g.tire, hw, 6));
        body.cmd("ANIM_end");
        body.cmd("ANIM_end");
    }

    // Navigation lights and strobes at the wing tips, the tail light and
    // the beacon, each group shown while its switch is on; the landing
    // light while the landing lights are on.
    void lights(V3 right_tip, V3 tail, V3 beacon, V3 landing) {
        const V3 left{-right_tip.x, right_tip.y, right_tip.z};
        const auto group = [&](std::string_view dataref, auto&& body_lines) {
            body.cmd("ANIM_begin");
            body.cmd("ANIM_show 0.5 1 {}", dataref);
            body_lines();
            body.cmd("ANIM_end");
        };
        const auto light = [&](std::string_view name, V3 p) {
            body.cmd("LIGHT_NAMED {} {} {} {}", name, num(p.x), num(p.y), num(p.z));
        };
        group("sim/cockpit/electrical/nav_lights_on", [&] {
            light("airplane_nav_left", left);
            light("airplane_nav_right", right_tip);
            light("airplane_nav_tail", tail);
        });
        group("sim/cockpit/electrical/beacon_lights_on", [&] { light("airplane_beacon", beacon); });
        group("sim/cockpit/electrical/strobe_lights_on", [&] {
            light("airplane_strobe_left", left + V3{0, 0, 0.15f});
            light("airplane_strobe_right", right_tip + V3{0, 0, 0.15f});
        });
        group("sim/cockpit2/switches/landing_lights_on", [&] { light("airplane_landing", landing); });
    }

    // A display or instrument face of the cockpit object: the quad a-b-c-d
    // (bottom left, bottom right, top right, top left, seen from the seat)
    // showing the part `sheet_part` of the panel sheet (t up).
    void panel_quad(V3 a, V3 b, V3 c, V3 d, UvRect sheet_part = {}) {
        cockpit.cmd("ATTR_cockpit");
        cockpit.uv_rect(sheet_part);
        const Range face = cockpit.begin();
        cockpit.quad(a, b, c, d);
        cockpit.tris(cockpit.end(face));
        cockpit.cmd("ATTR_no_cockpit");
        has_cockpit_ = true;
    }
    // An upright face from (x0, y0) to (x1, y1) at `z`, set into the panel
    // board: the board and the glare shield that `cabin` draws reach round
    // every upright face.
    void panel_face(float x0, float y0, float x1, float y1, float z, UvRect sheet_part = {}) {
        panel_quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, sheet_part);
        board_z_ = board_z_ ? std::min(*board_z_, z) : z;
        board_top_ = std::max(board_top_, y1);
    }
    // One face `width` m wide, centred on the aircraft's axis, its top
    // `drop` below the eye and `ahead` in front of it.
    void cockpit_face(float width, float height, float drop, float ahead, UvRect sheet_part = {}) {
        const float y1 = eye_.y - drop;
        panel_face(-width * 0.5f, y1 - height, width * 0.5f, y1, eye_.z - ahead, sheet_part);
    }

    // The cabin round the seats, in the measures of `Cabin`, about the eye
    // and the panel faces drawn before it. The panel board with the faces
    // set into it and the glare shield over them belong to the cockpit
    // object (seen from outside through the glass too); floor, side walls
    // up to the window sills with a door post between their windows, the
    // windscreen frame, and under a roof the roof and rear wall belong to
    // the cabin object, seen from inside only. Every surface of the cabin
    // faces the seat.
    void cabin(const Cabin& k) {
        const float w = k.half_width, board = board_z_.value_or(eye_.z - 0.7f) - kFaceStandoff;
        const float floor = eye_.y - k.floor_drop, sill = eye_.y - k.sill_drop;
        const float glare = board_top_ + kGlareRise, front = board - kGlareDepth;
        const float top = k.roof_rise > 0 ? eye_.y + k.roof_rise : glare + k.bow_rise;
        const float rake = (top - glare) * k.rake, rear = eye_.z + k.rear;
        const V3 seat = eye_;
        const auto facing = [seat](ObjBuilder& o, V3 a, V3 b, V3 c, V3 d) {
            o.quad_facing_out(a, b, c, d, (a + b + c + d) * 0.5f - seat);
        };
        // A strip of half width `hw` from a to b, turned to the seat.
        const auto strip = [&](ObjBuilder& o, V3 a, V3 b, float hw) {
            const V3 across = normalized(cross(b - a, seat - (a + b) * 0.5f)) * hw;
            facing(o, a - across, a + across, b + across, b - across);
        };

        // Panel board across the cabin and the glare shield over it.
        const Range board_range = cockpit.begin();
        cockpit.uv_rect(patch_uv(kBlade));
        facing(cockpit, {-w, floor, board}, {w, floor, board}, {w, glare, board}, {-w, glare, board});
        cockpit.uv_rect(patch_uv(kDark));
        facing(cockpit, {-w, glare, front}, {w, glare, front}, {w, glare, board + kGlareLip},
               {-w, glare, board + kGlareLip});
        facing(cockpit, {-w, glare - kGlareEdge, board + kGlareLip}, {w, glare - kGlareEdge, board + kGlareLip},
               {w, glare, board + kGlareLip}, {-w, glare, board + kGlareLip});
        cockpit.tris(cockpit.end(board_range));

        // The board reaches across the cabin from the floor to the glare
        // shield, so from the seat nothing of the floor or the walls below
        // the shield's top shows ahead of it: they start at the board,
        // and only a wall rising above the shield reaches on to the front.
        const Range cabin_range = cabin_obj.begin();
        cabin_obj.uv_rect(patch_uv(kBlade));
        facing(cabin_obj, {-w, floor, board}, {w, floor, board}, {w, floor, rear}, {-w, floor, rear});
        cabin_obj.uv_rect(patch_uv(kMetal));
        for (const float x : {-w, w}) {
            facing(cabin_obj, {x, floor, board}, {x, floor, rear}, {x, sill, rear}, {x, sill, board});
            if (sill > glare)
                facing(cabin_obj, {x, glare, front}, {x, glare, board}, {x, sill, board}, {x, sill, front});
            if (k.roof_rise > 0) strip(cabin_obj, {x, sill, (eye_.z + rear) * 0.5f}, {x, top, (eye_.z + rear) * 0.5f},
                                       kPostHalfWidth);
        }
        // Windscreen frame: its corner posts and, where it is split, the
        // centre post, up to the bow that carries the roof.
        cabin_obj.uv_rect(patch_uv(kDark));
        const float inset = kPostHalfWidth;
        strip(cabin_obj, {-w + inset, glare, front}, {-w + inset, top, front + rake}, kPostHalfWidth);
        strip(cabin_obj, {w - inset, glare, front}, {w - inset, top, front + rake}, kPostHalfWidth);
        if (k.centre_post) strip(cabin_obj, {0, glare, front}, {0, top, front + rake}, kPostHalfWidth * 0.6f);
        strip(cabin_obj, {-w, top, front + rake}, {w, top, front + rake}, kPostHalfWidth);
        if (k.roof_rise > 0) {
            cabin_obj.uv_rect(patch_uv(kMetal));
            facing(cabin_obj, {-w, top, front + rake}, {w, top, front + rake}, {w, top, rear}, {-w, top, rear});
            facing(cabin_obj, {-w, floor, rear}, {w, floor, rear}, {w, top, rear}, {-w, top, rear});
        }
        cabin_obj.tris(cabin_obj.end(cabin_range));
        has_cabin_ = true;
    }

    // The aircraft file: header, the values in the order they were set,
    // the attached objects and the panel block.
    std::string acf_text() const {
        std::string out = "I\n1100 Version\nACF\n";
        for (const auto& [k, v] : props_) out += fmt::format("P {} {}\n", k, v);
        std::size_t n = 0;
        const auto attach = [&](const std::string& file) {
            out += fmt::format("P _obja/{}/_v10_att_file_stl {}\n", n, file);
            for (const char* axis : {"x", "y", "z"}) out += fmt::format("P _obja/{}/_v10_att_{}_acf_prt_ref 0\n", n, axis);
            ++n;
        };
        attach(fmt::format("{}_body.obj", code_));
        if (has_window_) attach(window_file());
        if (has_prop_) attach(fmt::format("{}_prop.obj", code_));
        if (!sheet.instruments.empty()) {
            out += "PANEL_3D_BEGIN\n";
            for (const Instrument& i : sheet.instruments) {
                out += fmt::format("{} {}\n", i.type, i.name);
                if (!i.image.empty()) out += fmt::format("IMAGE {}\n", i.image);
                out += fmt::format("POS {} {}\n", num(i.x), num(i.y));
                if (i.size != 1.0f) out += fmt::format("SIZE {}\n", num(i.size));
            }
            out += "PANEL_3D_END\n";
        }
        return out;
    }

    std::string_view code() const { return code_; }
    const Paint& paint() const { return paint_; }
    bool has_prop() const { return has_prop_; }
    bool has_window() const { return has_window_; }
    // The canopy glass's object file: shown from outside only when the
    // pilot's eye sits where the glass closes in ahead of it (the jumbos'
    // upper deck narrowing to its nose between the seat and the panel),
    // so that from the seat the displays show clear.
    std::string window_file() const {
        return code_ + (window_outside_only_ ? "_window_cockpit_out.obj" : "_window.obj");
    }
    void window_outside_only() { window_outside_only_ = true; }
    bool has_cockpit() const { return has_cockpit_; }
    bool has_cabin() const { return has_cabin_; }

private:
    void write_segment(const Wing& w, float side) {
        const std::size_t n = wing_index_++;
        set(fmt::format("_part/{}/_part_specs_eq", n), "1");
        set(fmt::format("_part/{}/_part_x", n), ft(w.root.x * side));
        set(fmt::format("_part/{}/_part_y", n), ft(w.root.y));
        set(fmt::format("_part/{}/_part_z", n), ft(w.root.z + w.lift_aft_m));
        set(fmt::format("_wing/{}/_semilen_SEG", n), ft(w.semi));
        set(fmt::format("_wing/{}/_els", n), "4");
        set(fmt::format("_wing/{}/_Croot", n), ft(w.croot));
        set(fmt::format("_wing/{}/_Ctip", n), ft(w.ctip));
        set(fmt::format("_wing/{}/_dihed_design", n), num(w.dihedral_deg));
        set(fmt::format("_wing/{}/_sweep_design", n), num(w.sweep_deg));
        set(fmt::format("_wing/{}/_is_right_mult", n), num(side));
        const bool main = w.role == Role::Main || w.role == Role::Delta || w.role == Role::CanardDelta;
        const float incidence = w.incidence_deg.value_or(main ? 2.0f : 0.0f);
        set(fmt::format("_wing/{}/_incid_el/0", n), num(incidence));
        if (w.role == Role::Main && w.rig_deg != 0.0f && side < 0.0f) {
            for (int e = 2; e <= 3; ++e) set(fmt::format("_wing/{}/_incid_el/{}", n, e), num(incidence + w.rig_deg));
        }
        if (main && !main_airfoil_.empty()) {
            set(fmt::format("_wing/{}/_afl_file_R0", n), std::string(main_airfoil_));
            set(fmt::format("_wing/{}/_afl_file_T0", n), std::string(main_airfoil_));
        }
        const auto flags = [&](std::string_view what, int from, int to) {
            for (int e = from; e <= to; ++e) set(fmt::format("_wing/{}/{}/{}", n, what, e), "1");
        };
        switch (w.role) {
            case Role::Main: flags("_flap1", 0, 1); flags("_ailn1", 2, 3); break;
            case Role::Tail: flags("_elev1", 0, 3); break;
            case Role::VTail:
                flags("_elev1", 0, 3);
                flags("_rudd1", 0, 3);
                break;
            case Role::Fin: flags("_rudd1", 0, 3); break;
            case Role::Delta: flags("_elev1", 2, 3); flags("_ailn1", 2, 3); break;
            case Role::CanardDelta:
                flags("_flap1", 0, 1);
                flags("_elev1", 2, 3);
                flags("_ailn1", 2, 3);
                break;
            case Role::Canard: break;
            case Role::Plain: break;
        }
    }

    std::string code_;
    Paint paint_;
    std::vector<std::pair<std::string, std::string>> props_;
    V3 eye_;
    int blades_ = 2;
    std::size_t wing_index_ = 8;
    std::size_t gear_count_ = 0;
    bool has_prop_ = false, has_cockpit_ = false, has_window_ = false, has_cabin_ = false;
    bool window_outside_only_ = false;
    std::optional<float> board_z_;  // the panel board: just ahead of the upright faces
    float board_top_ = -1e9f;       // and up to the highest of them
    std::optional<float> canopy_end_;
    std::string_view main_airfoil_;
};

}  // namespace corvane::tools::capture_craft
