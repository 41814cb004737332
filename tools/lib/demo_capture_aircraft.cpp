// The capture aircraft, one builder each. Every builder sets the aircraft
// file's values and draws its shapes through the same few parts of
// demo_capture_craft.hpp (fuselage, wing, nacelle, propeller, gear leg,
// lights, panel faces, cabin), so the file and the objects always agree on
// where things are.
//
// [SECTION] Files of one aircraft
// [SECTION] The aircraft
// [SECTION] The table
#include "demo_capture_aircraft.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "airfoil_polar.hpp"
#include "demo_capture_craft.hpp"
#include "obj_builder.hpp"
#include "png_writer.hpp"

namespace corvane::tools {

namespace {

using namespace capture_craft;

// The airliners' wing section, one file under the installation's "Airfoils"
// for all of them: cambered (zero lift near −3.5°) and stalling near 16°,
// so that with their flaps out they lift off near their rotation speeds;
// its drag rises steeply at high lift, as a transport wing's does with its
// flaps and slats out, so that on an approach at idle they come down the
// glide path rather than float along it.
constexpr std::string_view kTransportWingAfl = "CRV_transport_wing.afl";
constexpr AirfoilSection kTransportWing{"Corvane transport wing section, cambered", 0.35, 0.1, 16.0, -12.0, -0.03,
                                        0.008, 0.025};

// ---------------------------------------------------------------------------
// [SECTION] Files of one aircraft
// ---------------------------------------------------------------------------

std::vector<std::uint8_t> paint_png(const Paint& paint) {
    std::vector<std::uint8_t> rgba(std::size_t{4} * kPaintWidth * kPaintHeight);
    for (std::uint32_t y = 0; y < kPaintHeight; ++y)
        for (std::uint32_t x = 0; x < kPaintWidth; ++x) {
            const Rgb c = paint[(y / kPatchSide) * 4 + x / kPatchSide];
            std::uint8_t* p = &rgba[4 * (std::size_t{y} * kPaintWidth + x)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return encode_png_rgba(rgba, kPaintWidth, kPaintHeight);
}

// The icon: the airframe seen from the right on a sky and grass
// background, each triangle in its patch's colour, far ones first.
constexpr std::uint32_t kIconWidth = 256, kIconHeight = 128;
constexpr std::uint32_t kGrassRows = 16;

void fill_triangle(std::vector<std::uint8_t>& rgba, const std::array<float, 6>& p, Rgb c) {
    const float min_x = std::min({p[0], p[2], p[4]}), max_x = std::max({p[0], p[2], p[4]});
    const float min_y = std::min({p[1], p[3], p[5]}), max_y = std::max({p[1], p[3], p[5]});
    const float area = (p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1]);
    if (std::fabs(area) < 1e-6f) return;
    const auto x0 = static_cast<std::int32_t>(std::max(std::floor(min_x), 0.0f));
    const auto x1 = static_cast<std::int32_t>(std::min(std::ceil(max_x), static_cast<float>(kIconWidth - 1)));
    const auto y0 = static_cast<std::int32_t>(std::max(std::floor(min_y), 0.0f));
    const auto y1 = static_cast<std::int32_t>(std::min(std::ceil(max_y), static_cast<float>(kIconHeight - 1)));
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float w0 = ((p[2] - px) * (p[5] - py) - (p[4] - px) * (p[3] - py)) / area;
            const float w1 = ((p[4] - px) * (p[1] - py) - (p[0] - px) * (p[5] - py)) / area;
            if (w0 < 0 || w1 < 0 || w0 + w1 > 1) continue;
            std::uint8_t* q = &rgba[4 * (static_cast<std::size_t>(y) * kIconWidth + static_cast<std::size_t>(x))];
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
            q[3] = 255;
        }
}

Rgb patch_colour(const Paint& paint, float s, float t) {
    const int col = std::clamp(static_cast<int>(s * 4.0f), 0, 3);
    const int row = std::clamp(static_cast<int>((1.0f - t) * 2.0f), 0, 1);
    return paint[static_cast<std::size_t>(row * 4 + col)];
}

std::vector<std::uint8_t> icon_png(std::initializer_list<const ObjBuilder*> objects, const Paint& paint) {
    std::vector<std::uint8_t> rgba(std::size_t{4} * kIconWidth * kIconHeight);
    for (std::uint32_t y = 0; y < kIconHeight; ++y) {
        const bool grass = y >= kIconHeight - kGrassRows;
        const float f = static_cast<float>(y) / static_cast<float>(kIconHeight);
        const Rgb c = grass ? Rgb{70, 120, 56}
                            : Rgb{static_cast<std::uint8_t>(70 + 90 * f), static_cast<std::uint8_t>(130 + 80 * f), 230};
        for (std::uint32_t x = 0; x < kIconWidth; ++x) {
            std::uint8_t* q = &rgba[4 * (std::size_t{y} * kIconWidth + x)];
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
            q[3] = 255;
        }
    }
    // Every triangle with its corners and colour.
    struct Tri {
        std::array<V3, 3> p;
        Rgb colour;
    };
    std::vector<Tri> tris;
    for (const ObjBuilder* o : objects) {
        const auto& pos = o->positions();
        const auto& idx = o->indices();
        const auto& st = o->uvs();
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
            tris.push_back({{pos[idx[t]], pos[idx[t + 1]], pos[idx[t + 2]]},
                            patch_colour(paint, st[idx[t]].first, st[idx[t]].second)});
    }
    if (tris.empty()) return encode_png_rgba(rgba, kIconWidth, kIconHeight);
    float z0 = tris[0].p[0].z, z1 = z0, y0 = tris[0].p[0].y, y1 = y0;
    for (const Tri& t : tris)
        for (const V3& p : t.p) {
            z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    // Nose to the right, the lowest point on the grass line.
    const float margin = 12.0f;
    const float scale = std::min((static_cast<float>(kIconWidth) - 2 * margin) / std::max(z1 - z0, 0.1f),
                                 (static_cast<float>(kIconHeight - kGrassRows) - margin) / std::max(y1 - y0, 0.1f));
    const float left = (static_cast<float>(kIconWidth) - scale * (z1 - z0)) * 0.5f;
    const float ground = static_cast<float>(kIconHeight - kGrassRows) + 2.0f;
    const auto depth = [](const Tri& t) { return t.p[0].x + t.p[1].x + t.p[2].x; };
    std::stable_sort(tris.begin(), tris.end(), [&](const Tri& a, const Tri& b) { return depth(a) < depth(b); });
    for (const Tri& t : tris) {
        std::array<float, 6> p{};
        for (std::size_t k = 0; k < 3; ++k) {
            p[2 * k] = left + (z1 - t.p[k].z) * scale;
            p[2 * k + 1] = ground - (t.p[k].y - y0) * scale;
        }
        fill_triangle(rgba, p, t.colour);
    }
    return encode_png_rgba(rgba, kIconWidth, kIconHeight);
}

}  // namespace

void emit_model_files(const std::string& dir, std::string_view acf_file, const Craft& c, std::vector<NamedBytes>& out) {
    const std::string code(c.code());
    const std::string stem(acf_file.substr(0, acf_file.rfind('.')));
    out.push_back({dir + stem + "_icon11.png", to_bytes(icon_png({&c.body, &c.window}, c.paint()))});
    out.push_back({dir + "objects/" + code + "_body.obj",
                   to_bytes(c.body.text(fmt::format("{}: airframe, gear and lights", code), ObjBuilder::Numbers::Short))});
    if (c.has_window())
        out.push_back({dir + "objects/" + c.window_file(),
                       to_bytes(c.window.text(fmt::format("{}: canopy glass", code), ObjBuilder::Numbers::Short))});
    if (c.has_prop())
        out.push_back({dir + "objects/" + code + "_prop.obj",
                       to_bytes(c.prop.text(fmt::format("{}: propellers", code), ObjBuilder::Numbers::Short))});
    out.push_back({dir + "objects/" + code + "_paint.png", to_bytes(paint_png(c.paint()))});
}

namespace {

// All files of one aircraft, names relative to the demo root.
void emit(const std::string& folder, std::string_view acf_file, const Craft& c, std::vector<NamedBytes>& out) {
    const std::string dir = "Aircraft/" + folder + "/";
    const std::string code(c.code());
    out.push_back({dir + std::string(acf_file), to_bytes(c.acf_text())});
    emit_model_files(dir, acf_file, c, out);
    if (c.has_cockpit()) {
        out.push_back({dir + code + "_cockpit.obj",
                       to_bytes(c.cockpit.text(fmt::format("{}: panel faces, board and glare shield", code),
                                               ObjBuilder::Numbers::Short))});
        if (c.has_cabin())
            out.push_back({dir + code + "_cabin_cockpit_inn.obj",
                           to_bytes(c.cabin_obj.text(fmt::format("{}: cabin round the seats", code),
                                                     ObjBuilder::Numbers::Short))});
        const Rgb k = c.sheet.colour;
        out.push_back({dir + "cockpit_3d/-PANELS-/Panel.png",
                       to_bytes(encode_png_one_colour(k.r, k.g, k.b, c.sheet.width, c.sheet.height))});
    }
    for (const NamedBytes& e : c.extras) out.push_back({dir + e.name, e.bytes});
}

// ---------------------------------------------------------------------------
// [SECTION] The aircraft
// ---------------------------------------------------------------------------

using S = ObjBuilder::Station;

constexpr Rgb kGrey{150, 154, 160}, kDarkGrey{62, 64, 70}, kBlack{28, 28, 32}, kWindow{110, 136, 166};

Paint paint(Rgb body, Rgb trim, Rgb engine, Rgb accent) {
    return {body, trim, kBlack, kGrey, kWindow, engine, accent, kDarkGrey};
}

// The glass cockpit of the jets: a blank square sheet, whose displays take
// its lower left part.
PanelSheet glass_sheet() { return {2048, 2048, {36, 38, 44}, {}}; }
// Where the glass cockpit paints each display on that sheet (s right, t up,
// in the hundredths the objects write): the primary flight displays, the
// navigation maps, the engine display, a flight-management page, the
// autopilot windows and the radio and transponder windows.
constexpr UvRect kGlassPfd1{0.0f, 0.28f, 0.24f, 0.47f}, kGlassPfd2{0.0f, 0.03f, 0.24f, 0.22f};
constexpr UvRect kGlassNd1{0.26f, 0.27f, 0.49f, 0.49f}, kGlassNd2{0.26f, 0.02f, 0.49f, 0.24f};
constexpr UvRect kGlassEngines{0.52f, 0.14f, 0.66f, 0.24f};
constexpr UvRect kGlassFmcPage{0.0f, 0.57f, 0.2f, 0.74f};
constexpr UvRect kGlassAutopilot{0.83f, 0.41f, 1.0f, 0.5f};
constexpr UvRect kGlassRadios{0.71f, 0.33f, 0.93f, 0.41f};

// A navigation display's fixed marks in front of its screen (x0..x1 wide,
// top at y1, on the board at z): the compass arc's ticks every 22.5° up to
// 45° either side of the track and the aircraft symbol low in the middle,
// where the moving map centres its route. The map draws the route's legs
// and fixes behind them.
void nd_marks(Craft& c, float x0, float x1, float y1, float z) {
    constexpr float kPi = 3.14159265f;
    const float cx = (x0 + x1) * 0.5f, r = (x1 - x0) * 0.58f, cy = y1 - (x1 - x0) * 0.82f;
    const float zf = z + 0.01f;
    const Range marks = c.cockpit.begin();
    c.cockpit.uv_rect(patch_uv(kBody));
    for (int k = -2; k <= 2; ++k) {
        const float a = static_cast<float>(k) * kPi / 8.0f;
        const float sx = std::sin(a), cy_ = std::cos(a);
        const V3 in{cx + sx * (r - 0.02f), cy + cy_ * (r - 0.02f), zf}, out{cx + sx * r, cy + cy_ * r, zf};
        const V3 across{cy_ * 0.005f, -sx * 0.005f, 0};
        c.cockpit.quad(in - across, in + across, out + across, out - across);
    }
    c.cockpit.uv_rect(patch_uv(kAccent));
    c.cockpit.quad({cx - 0.01f, cy - 0.01f, zf}, {cx + 0.01f, cy - 0.01f, zf}, {cx + 0.01f, cy + 0.01f, zf},
                   {cx - 0.01f, cy + 0.01f, zf});
    c.cockpit.tris(c.cockpit.end(marks));
}

// The airliners' flight deck: each pilot's primary flight display outboard
// of the navigation display, the engine display in the middle, all with
// their tops at `top` on the board at `z`; `pair` is the centre of the
// pilot's pair of displays from the axis.
void glass_row(Craft& c, float top, float z, float pair, float pfd_h, float nd_h, float engines_h) {
    constexpr float kWide = 0.2f, kGap = 0.03f;
    const float inner = pair - kWide - kGap * 0.5f, outer = pair + kGap * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const float pfd0 = side * outer, pfd1 = side * (outer + kWide);
        const float nd0 = side * inner, nd1 = side * (inner + kWide);
        c.panel_face(std::min(pfd0, pfd1), top - pfd_h, std::max(pfd0, pfd1), top, z,
                     side < 0 ? kGlassPfd1 : kGlassPfd2);
        c.panel_face(std::min(nd0, nd1), top - nd_h, std::max(nd0, nd1), top, z, side < 0 ? kGlassNd1 : kGlassNd2);
        nd_marks(c, std::min(nd0, nd1), std::max(nd0, nd1), top, z);
    }
    c.panel_face(-kWide * 0.5f, top - engines_h, kWide * 0.5f, top, z, kGlassEngines);
}

// A plain instrument sheet.
PanelSheet instrument_sheet(std::uint32_t w, std::uint32_t h, std::vector<Instrument> instruments) {
    return {w, h, {58, 60, 66}, std::move(instruments)};
}

// Airliner lights on a wing whose right tip leading edge is `tip`.
void airliner_lights(Craft& c, V3 tip, float tail_z, float top_y, float bottom_y, float nose_z) {
    c.lights(tip + V3{0.1f, 0, 0.3f}, {0, top_y * 0.2f, tail_z}, {0, top_y, nose_z * 0.2f}, {0, bottom_y, nose_z * 0.7f});
}

Craft b738() {
    Craft c("b738", paint({244, 245, 247}, {30, 70, 150}, {200, 204, 210}, {220, 60, 40}));
    c.basics({"Torvik 737-800X", "Twin-jet narrow-body airliner of Torvik's own design; demo data of our own.", 91300,
              174200, 46000, 340, 92, 250, 0.82f});
    c.cg(0.0f, -1.0f);
    c.eye({-0.55f, 0.95f, -16.6f});
    c.main_wing_airfoil(kTransportWingAfl);
    c.engines({2, "JET_HIBYPASS", 0, 27300, 0, 2400, 2});
    c.canopy_until(-16.0f);
    c.fuselage({{-19.6f, -0.2f, 0.05f, 0.05f},
                {-18.4f, -0.05f, 1.2f, 1.3f},
                {-15.5f, 0.0f, 1.9f, 2.0f},
                {13.0f, 0.0f, 1.9f, 2.0f},
                {17.5f, 0.5f, 1.1f, 1.2f},
                {20.0f, 1.1f, 0.25f, 0.3f}},
               10);
    c.box({-1.95f, -0.2f, -14.0f}, {1.95f, 0.45f, 11.0f}, kTrim);
    const V3 tip = c.wing({{1.6f, -1.3f, -4.5f}, 15.5f, 7.0f, 1.6f, 25, 6, kMetal});
    c.wing({{0.4f, 0.7f, 14.2f}, 6.4f, 4.0f, 1.4f, 30, 7, kBody, Role::Tail});
    c.wing({{0, 1.8f, 12.6f}, 7.4f, 5.6f, 2.0f, 35, 90, kTrim, Role::Fin, false});
    for (const float x : {-5.0f, 5.0f}) {
        c.nacelle({x, -2.2f, -7.8f}, 4.6f, 0.95f);
        c.engine_at(x < 0 ? 0 : 1, {x, -2.2f, -6.0f});
    }
    c.gear({{0, -1.4f, -15.6f}, 1.5f, 0.35f, true, 45, false});
    c.gear({{-2.9f, -1.3f, 0.6f}, 1.45f, 0.55f, true, 0, true});
    c.gear({{2.9f, -1.3f, 0.6f}, 1.45f, 0.55f, true, 0, true});
    airliner_lights(c, tip, 20.2f, 2.1f, -2.1f, -19.0f);
    c.sheet = glass_sheet();
    // The displays across the board, the autopilot panel over the middle
    // one, and on the pedestal below it the captain's flight-management
    // page beside the radio heads.
    glass_row(c, 0.68f, -17.5f, 0.55f, 0.15f, 0.18f, 0.14f);
    c.panel_face(-0.13f, 0.7f, 0.13f, 0.83f, -17.5f, kGlassAutopilot);
    c.panel_quad({-0.3f, 0.36f, -17.36f}, {-0.12f, 0.36f, -17.36f}, {-0.12f, 0.5f, -17.46f}, {-0.3f, 0.5f, -17.46f},
                 kGlassFmcPage);
    c.panel_quad({-0.06f, 0.36f, -17.36f}, {0.26f, 0.36f, -17.36f}, {0.26f, 0.5f, -17.46f}, {-0.06f, 0.5f, -17.46f},
                 kGlassRadios);
    const Range pedestal = c.cockpit.begin();
    c.cockpit.uv_rect(patch_uv(kBlade));
    c.cockpit.quad({-0.32f, -0.1f, -17.36f}, {0.28f, -0.1f, -17.36f}, {0.28f, 0.36f, -17.36f},
                   {-0.32f, 0.36f, -17.36f});
    c.cockpit.tris(c.cockpit.end(pedestal));
    c.cabin({1.05f, 1.05f});
    // The livery: the same patches in the house colours.
    const Paint house = paint({250, 250, 250}, {190, 30, 45}, {60, 64, 72}, {250, 180, 30});
    c.extras.push_back({fmt::format("liveries/{}/objects/b738_paint.png", kTorvikLiveryFolder), to_bytes(paint_png(house))});
    // Name lists of the scripted systems.
    c.extras.push_back({"DataRefs.txt", to_bytes("Torvik 737-800X systems: datarefs\n"
                                                 "torvik/systems/apu_running\tint\ty\tboolean\n"
                                                 "torvik/systems/apu_egt_c\tfloat\tn\tdegrees\n"
                                                 "torvik/systems/bleed_air_on\tint\ty\tboolean\n"
                                                 "torvik/systems/pack_flow\tfloat\ty\tratio\n"
                                                 "torvik/electrics/bus_volts\tfloat\tn\tvolts\n"
                                                 "torvik/electrics/ground_power\tint\ty\tboolean\n"
                                                 "torvik/lights/logo_on\tint\ty\tboolean\n"
                                                 "torvik/lights/wing_on\tint\ty\tboolean\n"
                                                 "torvik/fmc/route_loaded\tint\tn\tboolean\n"
                                                 "torvik/fmc/cost_index\tint\ty\tnumber\n")});
    c.extras.push_back({"Commands.txt", to_bytes("Torvik 737-800X systems: commands\n"
                                                 "torvik/systems/apu_start\tStart the APU\n"
                                                 "torvik/systems/apu_stop\tStop the APU\n"
                                                 "torvik/electrics/ground_power_toggle\tGround power\n"
                                                 "torvik/lights/logo_toggle\tLogo lights\n"
                                                 "torvik/fmc/exec\tExecute the route\n")});
    return c;
}

// The jumbos' CG lies 1.4 m ahead of where their swept wing lifts, their
// main legs standing 1.5 m behind it on average (the nose wheel carries
// 5.5 % of the weight). Their tailplane, far behind, makes them stiff in
// pitch: the further ahead of the wing's lift the CG, the more elevator
// each degree of angle of attack takes. 1.5 m further forward, the
// elevator's travel from the trim they cruise with to the flapped stall
// would be more than its whole reach: slowed at idle without retrimming,
// full up elevator would hold them at 11° with the flaps out, short of the
// 14° their lift peaks at. Their tailplane is set 3° nose down, so that the
// elevator trim reaches from cruise to a flapped approach. Set 6° nose
// down, it would meet the air past its own stall when full up elevator is
// taken at once at approach speed, lose its download and let the nose sink.
constexpr float kJumboCgZ = -1.5f;
constexpr float kJumboTailIncidenceDeg = -3.0f;
// The main legs: the body gear 3 m behind the CG, the wing gear beside it.
constexpr float kJumboBodyGearZ = kJumboCgZ + 3.0f;
constexpr float kJumboWingGearZ = kJumboCgZ;

// The two jumbos share their airframe; `hump_end` is where the upper deck
// ends, `flexing` turns the outer wings with the wing flex.
Craft jumbo(std::string_view code, const Paint& p, const Basics& b, float hump_end, bool flexing, V3 eye) {
    Craft c(code, p);
    c.basics(b);
    c.cg(0.0f, kJumboCgZ);
    c.eye(eye);
    c.main_wing_airfoil(kTransportWingAfl);
    c.engines({4, "JET_HIBYPASS", 0, 56750, 0, 2400, 2});
    c.canopy_until(eye.z + 0.7f);
    c.fuselage({{-33.5f, -0.6f, 0.05f, 0.05f},
                {-31.5f, -0.3f, 2.4f, 2.6f},
                {-27.0f, 0.0f, 3.2f, 3.4f},
                {24.0f, 0.0f, 3.2f, 3.4f},
                {32.0f, 0.8f, 1.6f, 1.7f},
                {36.5f, 1.8f, 0.3f, 0.4f}},
               8);
    c.fuselage({{-31.0f, 2.2f, 0.05f, 0.05f}, {-30.0f, 2.2f, 1.0f, 0.5f}, {hump_end, 2.2f, 2.0f, 1.3f}, {hump_end + 5.0f, 2.2f, 0.5f, 0.3f}}, 6,
               false, kBody, {}, true);
    // Inner wing fixed, outer wing turning up with the wing flex about its root.
    const Wing inner{{2.8f, -2.0f, -8.0f}, 12.0f, 14.5f, 8.2f, 38, 6, kMetal, Role::Main};
    const V3 mid = c.wing(inner);
    const Wing outer{mid, 17.5f, 8.2f, 3.2f, 38, 6, kMetal, Role::Plain};
    // The outer wing lifts as a main wing's outer panel does.
    Wing outer_lift = outer;
    outer_lift.role = Role::Main;
    c.wing_segments(outer_lift);
    for (const float side : {-1.0f, 1.0f}) {
        const V3 at{mid.x * side, mid.y, mid.z};
        if (flexing) {
            c.body.cmd("ANIM_begin");
            c.body.cmd("ANIM_trans {} {} {} {} {} {} 0 0 none", num(at.x), num(at.y), num(at.z), num(at.x), num(at.y),
                       num(at.z));
            c.body.cmd("ANIM_rotate 0 0 {} 0 1 0 1 sim/flightmodel2/wing/wing_flex_deg", side > 0 ? "1" : "-1");
            c.body.cmd("ANIM_trans {} {} {} {} {} {} 0 0 none", num(-at.x), num(-at.y), num(-at.z), num(-at.x),
                       num(-at.y), num(-at.z));
        }
        c.body.uv_rect(patch_uv(kMetal));
        const float d = 6 * kDegToRad;
        const V3 span{std::cos(d) * side, std::sin(d), 0}, up{-std::sin(d) * side, std::cos(d), 0};
        const V3 r = at, t = at + span * outer.semi + V3{0, 0, outer.semi * std::tan(38 * kDegToRad)};
        const V3 ur = up * (0.06f * outer.croot), ut = up * (0.06f * outer.ctip);
        const V3 rb{0, 0, outer.croot}, tb{0, 0, outer.ctip};
        const V3 corners[8] = {r + ur, r + rb + ur * 0.5f, r + rb - ur * 0.5f, r - ur,
                               t + ut, t + tb + ut * 0.5f, t + tb - ut * 0.5f, t - ut};
        c.body.tris(c.body.hexahedron(corners));
        if (flexing) c.body.cmd("ANIM_end");
    }
    const V3 tip = mid + V3{std::cos(6 * kDegToRad) * outer.semi, std::sin(6 * kDegToRad) * outer.semi,
                            outer.semi * std::tan(38 * kDegToRad)};
    Wing tail{{0.6f, 1.0f, 27.0f}, 10.5f, 7.5f, 2.5f, 35, 7, kBody, Role::Tail};
    tail.incidence_deg = kJumboTailIncidenceDeg;
    c.wing(tail);
    c.wing({{0, 3.2f, 23.0f}, 10.5f, 11.0f, 3.8f, 42, 90, kTrim, Role::Fin, false});
    const std::array<float, 4> xs{-21.0f, -12.0f, 12.0f, 21.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        const float x = xs[i];
        const float z = -8.0f + std::fabs(x) * std::tan(38 * kDegToRad) - 5.0f;
        const float y = -2.0f + std::fabs(x) * std::tan(6 * kDegToRad) - 1.6f;
        c.nacelle({x, y, z}, 5.4f, 1.3f);
        c.engine_at(i, {x, y, z + 2.0f});
    }
    c.gear({{0, -2.4f, -27.5f}, 1.6f, 0.6f, true, 60, false});
    for (const V3 a : {V3{-2.0f, -2.4f, kJumboBodyGearZ}, V3{2.0f, -2.4f, kJumboBodyGearZ},
                       V3{-5.2f, -2.2f, kJumboWingGearZ}, V3{5.2f, -2.2f, kJumboWingGearZ}})
        c.gear({a, 1.8f + (a.y + 2.4f), 0.62f, true, 0, true, 0.6f});
    airliner_lights(c, tip, 36.8f, 3.5f, -3.4f, -32.0f);
    return c;
}

Craft b744() {
    Craft c = jumbo("b744", paint({246, 246, 248}, {40, 60, 130}, {190, 194, 200}, {210, 170, 60}),
                    {"Torvik 744 Skyliner", "Four-engine jumbo jet with a long upper deck; demo data of our own.", 390000,
                     875000, 380000, 365, 120, 250, 0.92f},
                    -8.0f, true, {-0.6f, 2.45f, -29.9f});
    c.window_outside_only();
    c.sheet = glass_sheet();
    // Six screens: the two pilots' pairs, the engine display and the
    // flight-management page under it.
    glass_row(c, 2.22f, -30.9f, 0.56f, 0.16f, 0.19f, 0.14f);
    c.panel_face(-0.09f, 1.92f, 0.09f, 2.07f, -30.9f, kGlassFmcPage);
    c.cabin({1.0f, 1.1f, 0.25f, 0.3f, 0.25f, 1.2f});
    return c;
}

Craft b741() {
    Craft c = jumbo("b741", paint({240, 242, 244}, {35, 80, 170}, {185, 190, 196}, {200, 40, 40}),
                    {"Torvik 741 Carrier", "Four-engine jumbo with a short upper deck and carrier mounts on its back; "
                                           "demo data of our own.",
                     350000, 710000, 330000, 360, 120, 250, 0.9f},
                    -20.0f, false, {-0.62f, 2.4f, -29.7f});
    // Mounts for the orbiter: one strut forward, two aft.
    c.beam({0, 3.3f, -6.0f}, {0, 5.2f, -6.0f}, 0.18f, kMetal);
    c.beam({-1.6f, 3.2f, 8.0f}, {-1.6f, 5.2f, 8.0f}, 0.18f, kMetal);
    c.beam({1.6f, 3.2f, 8.0f}, {1.6f, 5.2f, 8.0f}, 0.18f, kMetal);
    return c;
}

Craft c130() {
    Craft c("c130", paint({120, 130, 110}, {90, 100, 84}, {110, 118, 100}, {40, 40, 40}));
    c.basics({"Ostrand H-30 Lifter", "High-wing four-turboprop transport; demo data of our own.", 75000, 155000, 45000,
              320, 90, 190, 0.6f});
    c.cg(0.0f, -0.5f);
    c.eye({-0.6f, 1.5f, -12.3f});
    c.engines({4, "TRB_FREE", 4590, 0, 0, 1020, 4});
    c.canopy_until(-11.7f);
    c.fuselage({{-14.0f, 0.0f, 0.4f, 0.4f},
                {-12.8f, 0.3f, 1.8f, 1.7f},
                {-10.5f, 0.4f, 2.2f, 2.1f},
                {5.0f, 0.4f, 2.2f, 2.1f},
                {11.0f, 1.6f, 1.2f, 0.9f},
                {15.5f, 2.4f, 0.3f, 0.3f}},
               10, true);
    c.box({-2.6f, -1.9f, -3.0f}, {2.6f, -0.6f, 3.5f}, kTrim);  // sponsons
    const V3 tip = c.wing({{0.8f, 2.6f, -3.0f}, 19.5f, 4.9f, 2.6f, 3, 0, kBody});
    c.wing({{0.3f, 2.4f, 12.0f}, 6.4f, 3.6f, 1.8f, 10, 0, kBody, Role::Tail});
    c.wing({{0, 2.6f, 9.5f}, 7.2f, 5.6f, 2.4f, 20, 90, kTrim, Role::Fin, false});
    const std::array<float, 4> xs{-10.0f, -4.8f, 4.8f, 10.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        c.nacelle({xs[i], 2.4f, -5.0f}, 5.4f, 0.6f);
        c.engine_at(i, {xs[i], 2.4f, -5.3f}, 2.05f, xs[i] < 0.0f ? 1.0f : -1.0f);
        c.propeller(i, {xs[i], 2.4f, -5.4f}, {0, 0, -1}, 2.05f);
    }
    c.gear({{0, -1.0f, -11.0f}, 0.9f, 0.45f, true, 50, false});
    c.gear({{-2.2f, -1.2f, 0.5f}, 0.8f, 0.55f, true, 0, true});
    c.gear({{2.2f, -1.2f, 0.5f}, 0.8f, 0.55f, true, 0, true});
    c.lights(tip + V3{0.1f, 0, 0.4f}, {0, 2.5f, 15.6f}, {0, 9.8f, 13.0f}, {0, -0.9f, -12.0f});
    return c;
}

Craft b52() {
    Craft c("b52", paint({215, 218, 222}, {40, 50, 120}, {170, 174, 180}, {200, 60, 40}));
    c.basics({"Ostrand B-8 Stratohauler", "Eight-jet bomber-sized research carrier with four twin pods; demo data of our "
                                          "own.",
              185000, 488000, 300000, 390, 109, 200, 0.86f});
    c.cg(0.0f, 0.0f);
    c.eye({-0.5f, 1.6f, -20.0f});
    c.engines({8, "JET_LOBYPASS", 0, 13750, 0, 2400, 2});
    c.canopy_until(-19.4f);
    c.fuselage({{-24.0f, 0.0f, 0.3f, 0.3f},
                {-22.0f, 0.4f, 1.5f, 1.7f},
                {-17.0f, 0.5f, 1.8f, 2.0f},
                {16.0f, 0.5f, 1.6f, 1.9f},
                {24.0f, 0.9f, 0.4f, 0.5f}},
               10, true);
    const V3 tip = c.wing({{1.6f, 2.0f, -6.0f}, 26.0f, 10.0f, 3.5f, 35, -2, kBody});
    c.wing({{0.5f, 1.6f, 19.0f}, 7.5f, 4.5f, 1.8f, 35, 0, kBody, Role::Tail});
    c.wing({{0, 2.2f, 15.5f}, 9.0f, 7.5f, 3.0f, 35, 90, kTrim, Role::Fin, false});
    std::size_t engine = 0;
    for (const float x : {-18.0f, -9.0f, 9.0f, 18.0f}) {
        const float z = -6.0f + std::fabs(x) * std::tan(35 * kDegToRad) - 4.5f;
        const float y = 2.0f - std::fabs(x) * std::tan(2 * kDegToRad) - 1.4f;
        c.beam({x, y + 0.6f, z + 2.5f}, {x, y + 1.3f, z + 3.5f}, 0.15f, kMetal);
        c.nacelle({x, y, z}, 4.8f, 0.55f, kEngine, 2.0f);
        for (const float dx : {-0.55f, 0.55f}) c.engine_at(engine++, {x + dx, y, z + 1.0f});
    }
    // Tandem main gear with outriggers at the wing tips; the outriggers'
    // wheels reach the ground the tandem wheels stand on, so the wings rest
    // level on them.
    const float tandem_ground = -1.3f - 1.3f - 0.55f;
    c.gear({{0, -1.3f, -12.0f}, 1.3f, 0.55f, true, 30, false, 1.0f});
    c.gear({{0, -1.3f, 4.0f}, 1.3f, 0.55f, true, 0, true, 1.0f});
    c.gear({{-22.0f, 1.3f, 8.0f}, 1.3f - tandem_ground - 0.4f, 0.4f, true, 0, false});
    c.gear({{22.0f, 1.3f, 8.0f}, 1.3f - tandem_ground - 0.4f, 0.4f, true, 0, false});
    c.lights(tip + V3{0.1f, 0, 0.4f}, {0, 1.0f, 24.2f}, {0, 2.5f, -6.0f}, {0, -1.3f, -20.0f});
    return c;
}

Craft sr71() {
    Craft c("sr71", paint({30, 32, 38}, {60, 64, 72}, {45, 48, 56}, {200, 40, 40}));
    c.basics({"Kestrel SR-7 Nightblade", "Chined high-speed reconnaissance jet with two nacelles; demo data of our own.",
              67500, 152000, 80000, 600, 102, 250, 3.2f});
    c.cg(0.0f, 0.0f);
    c.eye({0.0f, 0.75f, -11.8f});
    c.engines({2, "JET_LOB", 0, 32500, 0, 2400, 2});
    // The chined body: flat and wide, tapering to a long nose.
    c.fuselage({{-16.0f, 0.0f, 0.1f, 0.1f},
                {-11.0f, 0.1f, 1.6f, 0.55f},
                {-4.0f, 0.1f, 2.2f, 0.7f},
                {9.0f, 0.1f, 1.2f, 0.6f},
                {14.5f, 0.1f, 0.4f, 0.3f}},
               8, true);
    c.canopy({-0.4f, 0.55f, -12.6f}, {0.4f, 0.85f, -11.0f});
    const V3 tip = c.wing({{1.5f, 0.0f, -3.0f}, 6.8f, 16.0f, 2.8f, 58, 0, kBody, Role::Main, true, 0.025f});
    for (const float x : {-4.2f, 4.2f}) {
        c.nacelle({x, 0.0f, -9.0f}, 21.5f, 1.0f, kEngine);
        c.engine_at(x < 0 ? 0 : 1, {x, 0.0f, 0.0f});
        c.wing({{x, 0.9f, 7.5f}, 3.6f, 4.8f, 1.8f, 45, x < 0 ? 75.0f : 105.0f, kTrim, Role::Fin, false, 0.04f});
    }
    c.gear({{0, -0.6f, -9.0f}, 1.3f, 0.35f, true, 40, false});
    c.gear({{-2.6f, -0.5f, 1.0f}, 1.4f, 0.45f, true, 0, true});
    c.gear({{2.6f, -0.5f, 1.0f}, 1.4f, 0.45f, true, 0, true});
    c.lights(tip + V3{0, 0, 1.0f}, {0, 0.4f, 14.7f}, {0, 0.7f, 0.0f}, {0, -0.6f, -9.0f});
    return c;
}

Craft x15() {
    Craft c("x15", paint({24, 24, 28}, {230, 232, 236}, {60, 60, 66}, {240, 200, 40}));
    c.basics({"Kestrel X-5 Rocketplane", "Rocket research aircraft with stub wings and wedge fins; demo data of our own.",
              14600, 34000, 18000, 700, 147, 200, 6.7f});
    c.cg(0.0f, 1.0f);
    c.eye({0.0f, 0.64f, -4.9f});
    c.engines({1, "ROC", 0, 57000, 0, 2400, 2});
    c.fuselage({{-7.8f, 0.0f, 0.1f, 0.1f}, {-5.5f, 0.0f, 0.55f, 0.6f}, {5.5f, 0.0f, 0.65f, 0.7f}, {7.2f, 0.0f, 0.6f, 0.6f}},
               10);
    c.canopy({-0.3f, 0.45f, -5.6f}, {0.3f, 0.76f, -4.3f});
    const V3 tip = c.wing({{0.6f, -0.1f, 0.0f}, 2.6f, 3.4f, 1.3f, 25, 0, kBody, Role::Main, true, 0.04f});
    c.wing({{0.5f, 0.0f, 4.4f}, 2.4f, 2.6f, 1.2f, 45, -15, kBody, Role::Tail, true, 0.04f});
    c.wing({{0, 0.6f, 3.6f}, 1.8f, 3.6f, 3.0f, 10, 90, kTrim, Role::Fin, false, 0.12f});
    c.wing({{0, -0.6f, 3.6f}, 1.2f, 3.6f, 3.0f, 10, -90, kTrim, Role::Plain, false, 0.12f});
    c.engine_at(0, {0, 0, 7.2f});
    c.box({-0.35f, -0.35f, 7.2f}, {0.35f, 0.35f, 7.6f}, kDark);
    // Nose wheels and two rear skids.
    c.gear({{0, -0.5f, -5.0f}, 0.5f, 0.22f, true, 0, false});
    for (const float x : {-0.8f, 0.8f}) {
        Gear skid{{x, -0.5f, 4.8f}, 0.5f, 0.12f, true, 0, true, 0.1f};
        skid.skid = true;
        c.gear(skid);
    }
    c.lights(tip + V3{0, 0, 0.6f}, {0, 0.7f, 7.0f}, {0, 0.72f, 0.0f}, {0, -0.6f, -6.0f});
    return c;
}

Craft orbiter() {
    Craft c("orbiter", paint({238, 238, 236}, {30, 30, 34}, {70, 70, 76}, {200, 50, 40}));
    c.basics({"Corvane Vesper Orbiter", "Double-delta winged orbiter returning as a glider; demo data of our own.",
              172000, 230000, 20000, 400, 209, 300, 25.0f});
    c.cg(0.0f, 2.5f);
    c.eye({-0.7f, 3.2f, -13.8f});
    c.engines({3, "ROC", 0, 418000, 0, 2400, 2});
    c.fuselage({{-18.5f, 0.0f, 0.4f, 0.4f},
                {-16.0f, 0.4f, 2.2f, 2.0f},
                {-12.0f, 0.6f, 2.6f, 2.7f},
                {14.0f, 0.6f, 2.6f, 2.7f},
                {16.5f, 0.6f, 2.2f, 2.4f}},
               10, true);
    c.canopy({-1.4f, 2.6f, -14.2f}, {1.4f, 3.5f, -13.4f});
    c.box({-2.6f, -2.25f, -17.0f}, {2.6f, -2.05f, 15.0f}, kTrim);  // dark heat-shield belly
    // Double delta: the steep strake ahead of the main delta.
    c.wing({{2.4f, -1.6f, -9.0f}, 2.4f, 18.0f, 11.5f, 81, 3, kBody, Role::Plain, true, 0.03f});
    const V3 tip = c.wing({{4.8f, -1.5f, 1.0f}, 7.2f, 11.5f, 2.6f, 45, 3, kBody, Role::Delta, true, 0.05f});
    c.wing({{0, 3.2f, 9.0f}, 7.5f, 7.5f, 3.5f, 45, 90, kBody, Role::Fin, false, 0.06f});
    std::size_t engine = 0;
    for (const V3 e : {V3{0, 1.6f, 16.5f}, V3{-1.3f, -0.4f, 16.5f}, V3{1.3f, -0.4f, 16.5f}}) {
        c.body.uv_rect(patch_uv(kEngine));
        c.body.origin(e);
        c.body.tris(c.body.loft({{0, 0, 0.4f, 0.4f}, {2.6f, 0, 1.05f, 1.05f}}, 8));
        c.body.origin({});
        c.engine_at(engine++, e);
    }
    c.gear({{0, -2.1f, -13.0f}, 1.1f, 0.45f, true, 20, false});
    c.gear({{-3.3f, -2.1f, 3.5f}, 1.3f, 0.6f, true, 0, true});
    c.gear({{3.3f, -2.1f, 3.5f}, 1.3f, 0.6f, true, 0, true});
    c.lights(tip + V3{0, 0, 1.0f}, {0, 10.0f, 16.0f}, {0, 3.3f, -2.0f}, {0, -2.2f, -15.0f});
    return c;
}

// The fighters' shared instrument sheet: attitude, speed, height, climb,
// heading. Their speed is the digit readout: the round airspeed dial's
// needle stops at 200 kt, while they cruise near 600 kt and may reach their
// Vne of 730 to 750 kt.
PanelSheet fighter_sheet(bool glass) {
    if (glass)
        return instrument_sheet(512, 256, {{"efis_horizon", "pfd", "", 128, 140},
                                           {"efis_hsi_fullround", "nd", "", 384, 140},
                                           {"efis_airspeed", "airspeed", "", 256, 180},
                                           {"alt_ga", "altimeter", "alt_ga", 256, 72, 0.8f}});
    return instrument_sheet(512, 256, {{"ins_horizon_ga", "attitude", "horizon_ga", 256, 170},
                                       {"efis_airspeed", "airspeed", "", 150, 170},
                                       {"alt_ga", "altimeter", "alt_ga", 362, 170},
                                       {"ins_vvi_ga", "vertical_speed", "vvi_ga", 362, 70},
                                       {"ins_dg", "heading", "dg", 256, 70}});
}

Craft f4() {
    Craft c("f4", paint({150, 156, 150}, {90, 96, 90}, {70, 74, 72}, {220, 200, 60}));
    c.basics({"Halvard F-40 Warden", "Two-seat twin-jet fighter with a drooped tailplane; demo data of our own.", 30300,
              61800, 13000, 750, 120, 250, 2.2f});
    c.cg(0.0f, -0.3f);
    c.eye({0.0f, 0.55f, -6.3f});
    c.engines({2, "JET_LOB", 0, 17900, 0, 2400, 2});
    c.canopy_until(-5.6f);
    c.fuselage({{-10.0f, -0.1f, 0.1f, 0.1f},
                {-7.5f, 0.0f, 0.6f, 0.6f},
                {-3.0f, 0.0f, 1.6f, 0.9f},
                {5.0f, 0.0f, 1.6f, 0.85f},
                {8.5f, 0.1f, 0.7f, 0.5f}},
               10, true);
    const V3 tip = c.wing({{1.4f, -0.4f, -2.5f}, 4.6f, 5.8f, 1.6f, 45, 5, kBody, Role::Main, true, 0.04f});
    c.wing({{0.8f, 0.2f, 6.3f}, 2.6f, 2.2f, 0.9f, 43, -23, kBody, Role::Tail, true, 0.04f});
    c.wing({{0, 0.6f, 4.6f}, 3.0f, 3.8f, 1.2f, 50, 90, kTrim, Role::Fin, false, 0.05f});
    for (const float x : {-0.7f, 0.7f}) {
        c.box({x - 0.32f, -0.62f, 8.4f}, {x + 0.32f, 0.02f, 8.9f}, kDark);
        c.engine_at(x < 0 ? 0 : 1, {x, -0.3f, 8.6f});
    }
    c.gear({{0, -0.75f, -5.5f}, 1.1f, 0.3f, true, 55, false});
    c.gear({{-2.7f, -0.55f, 0.3f}, 1.3f, 0.38f, true, 0, true});
    c.gear({{2.7f, -0.55f, 0.3f}, 1.3f, 0.38f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.6f}, {0, 3.5f, 8.2f}, {0, 1.0f, 0.5f}, {0, -0.9f, -5.4f});
    c.sheet = fighter_sheet(false);
    c.cockpit_face(0.62f, 0.31f, 0.22f, 0.62f);
    c.cabin({0.42f, 0.75f, 0.2f, 0.0f, 0.25f, 0.7f, 0.8f, false});
    return c;
}

Craft fa22() {
    Craft c("fa22", paint({120, 126, 134}, {100, 106, 114}, {90, 94, 100}, {200, 170, 60}));
    c.basics({"Halvard FX-9 Stiletto", "Stealthy twin-jet fighter with twin canted fins; demo data of our own.", 43300,
              83500, 18000, 800, 130, 250, 2.25f});
    c.cg(0.0f, 1.0f);
    c.eye({0.0f, 0.95f, -5.6f});
    c.engines({2, "JET_LOB", 0, 35000, 0, 2400, 2});
    c.fuselage({{-9.8f, 0.0f, 0.1f, 0.05f},
                {-6.5f, 0.1f, 1.0f, 0.55f},
                {-2.0f, 0.1f, 2.4f, 0.75f},
                {5.5f, 0.1f, 2.2f, 0.7f},
                {8.2f, 0.1f, 1.4f, 0.5f}},
               8, true);
    c.canopy({-0.45f, 0.6f, -6.4f}, {0.45f, 1.05f, -3.6f});
    const V3 tip = c.wing({{2.0f, 0.0f, -1.0f}, 4.7f, 7.0f, 1.3f, 42, -3, kBody, Role::Main, true, 0.035f});
    c.wing({{1.6f, 0.0f, 6.0f}, 2.6f, 2.8f, 1.0f, 42, 0, kBody, Role::Tail, true, 0.035f});
    c.wing({{1.4f, 0.5f, 4.3f}, 2.9f, 3.2f, 1.2f, 42, 62, kTrim, Role::Fin, true, 0.04f});
    for (const float x : {-0.9f, 0.9f}) {
        c.box({x - 0.45f, -0.35f, 8.2f}, {x + 0.45f, 0.45f, 8.8f}, kDark);
        c.engine_at(x < 0 ? 0 : 1, {x, 0.05f, 8.5f});
    }
    c.gear({{0, -0.55f, -5.2f}, 1.3f, 0.3f, true, 55, false});
    c.gear({{-1.6f, -0.5f, 1.2f}, 1.35f, 0.38f, true, 0, true});
    c.gear({{1.6f, -0.5f, 1.2f}, 1.35f, 0.38f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.4f}, {0, 0.3f, 8.4f}, {0, 0.9f, 1.0f}, {0, -0.6f, -5.0f});
    return c;
}

Craft viggen() {
    Craft c("viggen", paint({96, 112, 88}, {140, 120, 80}, {70, 74, 72}, {230, 200, 50}));
    c.basics({"Norrvik J-37 Canard", "Single-jet canard delta fighter; demo data of our own.", 26900, 45200, 11000, 730,
              109, 250, 2.1f});
    c.cg(0.0f, 1.0f);
    c.eye({0.0f, 0.7f, -4.7f});
    c.engines({1, "JET_LOB", 0, 28100, 0, 2400, 2});
    c.canopy_until(-4.1f);
    c.fuselage({{-8.6f, 0.0f, 0.1f, 0.1f},
                {-6.0f, 0.0f, 0.6f, 0.65f},
                {-3.5f, 0.1f, 1.05f, 0.95f},
                {5.0f, 0.1f, 0.95f, 0.9f},
                {7.4f, 0.1f, 0.65f, 0.65f}},
               10);
    // The canard lifts ahead of the CG and the delta's elevons pitch it: a
    // canard that moved as an elevator would pitch the nose down for a pull.
    c.wing({{0.9f, 0.8f, -4.2f}, 2.4f, 3.0f, 1.1f, 50, 0, kBody, Role::Canard, true, 0.04f});
    const V3 tip = c.wing({{0.9f, -0.2f, 0.0f}, 4.4f, 6.6f, 1.6f, 60, -2, kBody, Role::CanardDelta, true, 0.035f});
    // The fin's side force acts a quarter of its mean chord (3.3 m) behind
    // its leading edge. At the leading edge its arm to the CG would be so
    // short that taking a crosswind's crab out in the flare asks the rudder
    // for a side force, high on the tall fin, whose roll turns the nose back
    // into the wind: the wheels would touch down crabbed.
    Wing fin{{0, 0.9f, 2.6f}, 3.2f, 4.6f, 1.3f, 55, 90, kTrim, Role::Fin, false, 0.05f};
    fin.lift_aft_m = 0.8f;
    c.wing(fin);
    c.box({-0.55f, -0.45f, 7.4f}, {0.55f, 0.65f, 7.8f}, kDark);
    c.engine_at(0, {0, 0.1f, 7.5f});
    c.gear({{0, -0.8f, -4.5f}, 1.0f, 0.28f, true, 45, false});
    c.gear({{-2.4f, -0.45f, 2.2f}, 1.3f, 0.33f, true, 0, true});
    c.gear({{2.4f, -0.45f, 2.2f}, 1.3f, 0.33f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.6f}, {0, 4.0f, 6.0f}, {0, 1.05f, 0.8f}, {0, -0.9f, -4.5f});
    c.sheet = fighter_sheet(true);
    c.cockpit_face(0.6f, 0.3f, 0.2f, 0.6f);
    c.cabin({0.4f, 0.75f, 0.2f, 0.0f, 0.25f, 0.7f, 0.8f, false});
    return c;
}

Craft av8b() {
    Craft c("av8b", paint({118, 126, 128}, {90, 98, 100}, {80, 84, 86}, {230, 200, 50}));
    c.basics({"Halvard AV-9 Hoverjet", "Single-jet vertical take-off aircraft with four swivelling nozzles; demo data "
                                       "of our own.",
              13900, 31000, 7700, 585, 105, 250, 0.95f});
    c.cg(0.0f, 0.5f);
    c.eye({0.0f, 1.05f, -3.9f});
    c.engines({1, "JET_HIBYPASS", 0, 23800, 0, 2400, 2});
    c.set("acf/_vect_EQ", "1");
    c.fuselage({{-7.0f, 0.0f, 0.1f, 0.1f},
                {-5.0f, 0.1f, 0.55f, 0.6f},
                {-2.0f, 0.2f, 1.25f, 1.0f},
                {3.0f, 0.2f, 1.0f, 0.9f},
                {7.0f, 0.5f, 0.3f, 0.35f}},
               10);
    c.canopy({-0.4f, 0.95f, -4.6f}, {0.4f, 1.35f, -2.6f});
    const V3 tip = c.wing({{0.8f, 1.0f, -1.0f}, 3.9f, 3.6f, 1.3f, 35, -12, kBody, Role::Main, true, 0.05f});
    c.wing({{0.3f, 0.8f, 5.4f}, 2.1f, 1.8f, 0.8f, 40, -15, kBody, Role::Tail, true, 0.05f});
    c.wing({{0, 0.8f, 4.4f}, 2.2f, 2.6f, 1.0f, 45, 90, kTrim, Role::Fin, false, 0.06f});
    c.engine_at(0, {0, 0, 0});
    // Four nozzles: pointing aft at ratio 0, straight down at 1.
    for (const V3 n : {V3{-1.3f, -0.4f, -1.8f}, V3{1.3f, -0.4f, -1.8f}, V3{-1.3f, -0.4f, 0.8f}, V3{1.3f, -0.4f, 0.8f}}) {
        c.body.cmd("ANIM_begin");
        c.body.cmd("ANIM_trans {} {} {} {} {} {} 0 0 none", num(n.x), num(n.y), num(n.z), num(n.x), num(n.y), num(n.z));
        c.body.cmd("ANIM_rotate 1 0 0 0 90 0 1 sim/flightmodel2/controls/thrust_vector_ratio");
        c.box({-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.8f}, kDark);
        c.body.cmd("ANIM_end");
    }
    // Bicycle gear with outriggers under the wing, whose wheels reach the
    // ground the main wheels stand on.
    const float main_ground = -0.7f - 0.7f - 0.33f;
    c.gear({{0, -0.7f, -3.0f}, 0.7f, 0.28f, true, 45, false});
    c.gear({{0, -0.7f, 1.8f}, 0.7f, 0.33f, true, 0, true});
    c.gear({{-3.3f, 0.2f, 0.4f}, 0.2f - main_ground - 0.18f, 0.18f, true, 0, false});
    c.gear({{3.3f, 0.2f, 0.4f}, 0.2f - main_ground - 0.18f, 0.18f, true, 0, false});
    c.lights(tip + V3{0, 0, 0.4f}, {0, 1.2f, 7.0f}, {0, 1.3f, 0.5f}, {0, -0.8f, -3.8f});
    return c;
}

Craft ask21() {
    Craft c("ask21", paint({248, 248, 246}, {220, 60, 50}, {200, 200, 200}, {220, 60, 50}));
    c.basics({"Alvin S-21 Sailplane", "Two-seat training glider with long wings and a T-tail; demo data of our own.", 790,
              1320, 0, 150, 29, 90, 0.25f});
    c.cg(0.0f, 0.2f);
    c.eye({0.0f, 0.38f, -1.9f});
    c.engines({0, "RCP_CARB", 0, 0, 0, 2400, 2});
    c.canopy_until(-1.3f);
    c.fuselage({{-3.1f, 0.0f, 0.08f, 0.1f},
                {-2.4f, 0.05f, 0.35f, 0.45f},
                {-0.5f, 0.1f, 0.35f, 0.45f},
                {1.5f, 0.25f, 0.14f, 0.2f},
                {5.2f, 0.35f, 0.08f, 0.1f}},
               10);
    // The sailplane's CG lies behind its wing's chord: the wing is written
    // 0.5 m behind the drawn leading edge, where it lifts as far ahead of the
    // CG as a sailplane's static margin puts it (about a sixth of its mean
    // chord ahead of the neutral point). So it is stable in pitch by its
    // tail alone, pushed over into negative lift as well as pulling, and
    // trims its best glide with the elevator trim near neutral.
    Wing wing{{0.3f, 0.25f, -0.7f}, 8.5f, 1.35f, 0.5f, 0, 4, kBody, Role::Main, true, 0.07f};
    wing.lift_aft_m = 0.5f;
    const V3 tip = c.wing(wing);
    c.wing({{0, 0.4f, 4.3f}, 1.45f, 0.95f, 0.9f, 30, 90, kBody, Role::Fin, false, 0.07f});
    const float fin_top = 0.4f + 1.45f;
    c.wing({{0.05f, fin_top, 5.0f}, 1.6f, 0.7f, 0.45f, 5, 0, kTrim, Role::Tail, true, 0.06f});  // T-tail
    // Main wheel under the cockpit, nose skid, tail wheel, and a small wheel
    // under each wing tip that stops just short of the ground the main and
    // tail wheels stand on: parked, the glider leans onto one of them by
    // under a degree instead of lying on a wing.
    c.gear({{0, -0.2f, -0.6f}, 0.25f, 0.18f, false, 0, true, 0.07f});
    Gear nose_skid{{0, -0.25f, -2.4f}, 0.1f, 0.08f, false, 0, false, 0.04f};
    nose_skid.skid = true;
    c.gear(nose_skid);
    c.gear({{0, 0.2f, 5.0f}, 0.25f, 0.1f, false, 0, false, 0.04f});
    const V3 main_wheel_ground{0, -0.2f - 0.25f - 0.18f, -0.6f};
    const V3 tail_wheel_ground{0, 0.2f - 0.25f - 0.1f, 5.0f};
    const float ground_under_tip = main_wheel_ground.y + (tip.z - main_wheel_ground.z) *
                                                             (tail_wheel_ground.y - main_wheel_ground.y) /
                                                             (tail_wheel_ground.z - main_wheel_ground.z);
    constexpr float kTipWheelGap = 0.1f, kTipWheel = 0.06f;
    for (const float side : {-1.0f, 1.0f}) {
        c.gear({{side * tip.x, tip.y, tip.z}, tip.y - ground_under_tip - kTipWheelGap - kTipWheel, kTipWheel, false, 0,
                false, 0.03f});
    }
    c.lights(tip, {0, 0.4f, 5.3f}, {0, 0.6f, 0.0f}, {0, -0.2f, -2.8f});
    c.sheet = instrument_sheet(512, 256, {{"ins_asi_ga", "airspeed", "asi_ga", 96, 128},
                                          {"alt_ga", "altimeter", "alt_ga", 208, 128},
                                          {"ins_vvi_ga", "variometer", "vvi_ga", 320, 128},
                                          {"compass_ga", "compass", "compass_ga", 432, 128}});
    // The panel stands well ahead in the nose, under the canopy's bow.
    c.panel_face(-0.2f, 0.08f, 0.2f, 0.28f, -2.5f);
    c.cabin({0.28f, 0.6f, 0.2f, 0.0f, 0.2f, 0.6f, 0.8f, false});
    return c;
}

Craft bell206() {
    Craft c("bell206", paint({236, 240, 242}, {30, 60, 140}, {200, 200, 204}, {220, 70, 40}));
    c.basics({"Rotoria R-206 Ranger", "Five-seat light turbine helicopter; demo data of our own.", 1950, 3200, 630, 130,
              0, 130, 0.3f});
    c.cg(1.0f, 0.0f);
    c.eye({0.35f, 1.45f, -1.4f});
    c.engines({1, "TRB_FREE", 420, 0, 3, 394, 2});
    c.canopy_until(-0.8f);
    c.fuselage({{-2.4f, 0.8f, 0.05f, 0.08f},
                {-2.1f, 0.85f, 0.6f, 0.7f},
                {-1.6f, 0.9f, 0.75f, 0.8f},
                {0.6f, 1.0f, 0.8f, 0.85f},
                {1.8f, 1.3f, 0.5f, 0.55f}},
               10);
    c.fuselage({{1.6f, 1.35f, 0.2f, 0.22f}, {7.6f, 1.55f, 0.09f, 0.1f}}, 6, false, kBody);  // tail boom
    c.box({-0.35f, 1.75f, -0.4f}, {0.35f, 2.25f, 1.2f}, kTrim);  // engine fairing
    c.wing({{0, 1.55f, 6.6f}, 1.1f, 0.8f, 0.55f, 30, 90, kTrim, Role::Fin, false, 0.08f});
    c.wing({{0.1f, 1.45f, 4.8f}, 0.9f, 0.45f, 0.35f, 0, 0, kTrim, Role::Tail, true, 0.08f});
    c.engine_at(0, {0, 2.6f, 0.0f}, 5.0f);
    c.propeller(0, {0, 2.55f, 0.0f}, {0, -1, 0}, 5.0f);
    c.set("_prop/1/_num_blades", "2");
    c.propeller(1, {0.2f, 1.6f, 7.4f}, {1, 0, 0}, 0.8f);
    // Skids: two rails on short legs, four contact points.
    c.beam({-1.1f, 0.0f, -1.6f}, {-1.1f, 0.0f, 1.4f}, 0.05f, kMetal);
    c.beam({1.1f, 0.0f, -1.6f}, {1.1f, 0.0f, 1.4f}, 0.05f, kMetal);
    c.beam({-1.1f, 0.0f, -0.8f}, {-0.5f, 0.5f, -0.8f}, 0.04f, kMetal);
    c.beam({1.1f, 0.0f, -0.8f}, {0.5f, 0.5f, -0.8f}, 0.04f, kMetal);
    c.beam({-1.1f, 0.0f, 0.8f}, {-0.5f, 0.5f, 0.8f}, 0.04f, kMetal);
    c.beam({1.1f, 0.0f, 0.8f}, {0.5f, 0.5f, 0.8f}, 0.04f, kMetal);
    for (const float z : {-1.2f, 1.2f})
        for (const float x : {-1.1f, 1.1f}) {
            Gear skid{{x, 0.2f, z}, 0.15f, 0.05f, false, 0, false, 0.02f};
            skid.skid = true;
            c.gear(skid);
        }
    c.lights({0.5f, 1.6f, 4.8f}, {0, 1.6f, 7.7f}, {0, 2.3f, 1.1f}, {0, 0.6f, -2.0f});
    c.sheet = instrument_sheet(512, 256, {{"ins_asi_ga", "airspeed", "asi_ga", 96, 128},
                                          {"ins_horizon_ga", "attitude", "horizon_ga", 208, 128},
                                          {"alt_ga", "altimeter", "alt_ga", 320, 128},
                                          {"ins_rpm_ga", "rotor_rpm", "engine_rpm_ga", 432, 128}});
    // The panel stands forward in the nose, between the centre and the
    // pilot's seat on the right.
    c.panel_face(-0.14f, 1.08f, 0.4f, 1.35f, -2.05f);
    c.cabin({0.58f, 0.95f, 0.35f, 0.35f, 0.25f, 1.0f});
    return c;
}

Craft cl415() {
    Craft c("cl415", paint({238, 210, 40}, {200, 40, 36}, {236, 236, 236}, {30, 30, 30}));
    c.basics({"Nordwater W-415 Scooper", "Amphibious water bomber with a boat hull, wing floats and two turboprops; demo "
                                         "data of our own.",
              28000, 43850, 10000, 200, 70, 150, 0.45f});
    // A flying boat: on water it floats on its hull, on a runway it rolls on
    // its wheels.
    c.set("acf/_start_on_water", "1");
    c.cg(0.5f, -0.3f);
    c.eye({-0.5f, 1.8f, -7.3f});
    c.engines({2, "TRB_FREE", 2380, 0, 0, 1200, 4});
    c.canopy_until(-6.7f);
    // The hull: deep and flat-bottomed, sweeping up to the tail.
    c.fuselage({{-9.6f, 0.6f, 0.3f, 0.3f},
                {-8.4f, 0.5f, 1.3f, 1.5f},
                {-6.0f, 0.5f, 1.5f, 1.7f},
                {2.0f, 0.6f, 1.4f, 1.6f},
                {7.0f, 1.6f, 0.8f, 0.9f},
                {10.5f, 2.3f, 0.3f, 0.3f}},
               10, true);
    c.box({-1.45f, -1.25f, -7.0f}, {1.45f, -0.9f, 1.5f}, kTrim);  // keel stripe
    // The hull's CG lies back on the wing's chord: the wing lifts a quarter
    // of its chord behind the leading edge, ahead of the CG's reach.
    Wing wing{{1.3f, 2.5f, -2.5f}, 13.0f, 3.8f, 2.4f, 0, 0, kBody};
    wing.lift_aft_m = 0.8f;
    const V3 tip = c.wing(wing);
    c.wing({{0.3f, 5.4f, 8.0f}, 4.6f, 2.3f, 1.3f, 12, 0, kBody, Role::Tail});
    c.wing({{0, 2.2f, 6.6f}, 3.4f, 3.4f, 2.2f, 25, 90, kTrim, Role::Fin, false, 0.08f});
    // Floats under the wing tips.
    for (const float x : {-11.2f, 11.2f}) {
        c.beam({x, 2.4f, -1.0f}, {x, 0.4f, -1.0f}, 0.07f, kMetal);
        c.fuselage({{-2.2f, 0.0f, 0.15f, 0.15f}, {-1.2f, 0.0f, 0.35f, 0.35f}, {1.2f, 0.0f, 0.2f, 0.25f}}, 6, false, kTrim,
                   {x, 0.2f, -0.8f});
    }
    for (const float x : {-4.6f, 4.6f}) {
        c.nacelle({x, 2.3f, -5.4f}, 5.0f, 0.6f);
        c.engine_at(x < 0 ? 0 : 1, {x, 2.3f, -5.6f}, 2.0f, x < 0 ? 1.0f : -1.0f);
        c.propeller(x < 0 ? 0 : 1, {x, 2.3f, -5.7f}, {0, 0, -1}, 2.0f);
    }
    c.gear({{0, -0.8f, -7.0f}, 0.7f, 0.35f, true, 45, false});
    c.gear({{-1.8f, -0.3f, 0.5f}, 1.2f, 0.45f, true, 0, true});
    c.gear({{1.8f, -0.3f, 0.5f}, 1.2f, 0.45f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.4f}, {0, 2.4f, 10.6f}, {0, 2.9f, 0.0f}, {0, -0.5f, -8.8f});
    return c;
}

// The light twins' and singles' instrument sheets.
std::vector<Instrument> basic_six() {
    return {{"ins_asi_ga", "airspeed", "asi_ga", 80, 190},
            {"ins_horizon_ga", "attitude", "horizon_ga", 180, 190},
            {"alt_ga", "altimeter", "alt_ga", 280, 190}};
}

Craft kingair() {
    Craft c("kingair", paint({244, 244, 242}, {120, 20, 30}, {236, 236, 236}, {200, 160, 60}));
    c.basics({"Ostrand K-90 Twin Crown", "Seven-seat twin turboprop business aircraft; demo data of our own.", 6800,
              10100, 2570, 226, 65, 148, 0.52f});
    // The CG a fifth of the wing's mean chord behind its mean leading edge,
    // as an aircraft of its kind is loaded; the main legs 0.6 m behind it.
    c.cg(0.0f, -0.7f);
    c.eye({-0.45f, 0.95f, -3.2f});
    c.engines({2, "TRB_FREE", 550, 0, 0, 2200, 4});
    c.canopy_until(-2.6f);
    c.fuselage({{-5.8f, 0.0f, 0.05f, 0.05f},
                {-4.8f, 0.15f, 0.7f, 0.7f},
                {-3.2f, 0.25f, 0.85f, 0.95f},
                {2.2f, 0.3f, 0.8f, 0.9f},
                {5.2f, 0.55f, 0.25f, 0.3f}},
               10, true);
    c.box({-0.86f, 0.15f, -3.0f}, {0.86f, 0.55f, 1.8f}, kTrim);
    const V3 tip = c.wing({{0.7f, -0.45f, -1.2f}, 7.0f, 2.2f, 1.1f, 3, 6, kBody});
    c.wing({{0.25f, 0.4f, 4.1f}, 2.6f, 1.5f, 0.8f, 10, 8, kBody, Role::Tail});
    c.wing({{0, 0.7f, 3.4f}, 2.1f, 2.0f, 1.0f, 35, 90, kTrim, Role::Fin, false, 0.08f});
    for (const float x : {-2.6f, 2.6f}) {
        c.nacelle({x, -0.1f, -3.3f}, 3.6f, 0.42f);
        c.engine_at(x < 0 ? 0 : 1, {x, -0.1f, -3.4f}, 1.15f, x < 0 ? 1.0f : -1.0f);
        c.propeller(x < 0 ? 0 : 1, {x, -0.1f, -3.45f}, {0, 0, -1}, 1.15f);
    }
    c.gear({{0, -0.45f, -4.2f}, 0.65f, 0.22f, true, 45, false});
    c.gear({{-2.6f, -0.45f, -0.1f}, 0.75f, 0.3f, true, 0, true});
    c.gear({{2.6f, -0.45f, -0.1f}, 0.75f, 0.3f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.4f}, {0, 0.6f, 5.3f}, {0, 2.8f, 4.0f}, {0, -0.6f, -4.2f});
    c.sheet = instrument_sheet(768, 320, {{"rad_gps_530", "gps_left", "", 150, 240},
                                          {"rad_gps_430_screen", "gps_right", "garmin_430_screen", 620, 240},
                                          {"ins_horizon_ga", "autopilot_director", "horizon_ga", 330, 240},
                                          {"ins_dg", "autopilot_heading", "dg", 450, 240},
                                          {"rad_transponder_ga", "transponder", "transponder_ga", 384, 90}});
    c.cockpit_face(0.9f, 0.375f, 0.2f, 0.62f);
    c.cabin({0.8f, 1.0f});
    return c;
}

Craft baron() {
    Craft c("baron", paint({246, 246, 240}, {30, 90, 60}, {240, 240, 236}, {200, 160, 60}));
    c.basics({"Ostrand B-58 Courier", "Six-seat light piston twin; demo data of our own.", 3500, 5500, 1150, 223, 58,
              152, 0.4f});
    c.cg(0.0f, -0.9f);
    c.eye({-0.4f, 0.75f, -2.1f});
    c.engines({2, "RCP_INJECTED", 300, 0, 0, 2700, 3});
    c.canopy_until(-1.5f);
    c.fuselage({{-4.6f, 0.0f, 0.12f, 0.12f},
                {-3.6f, 0.1f, 0.55f, 0.55f},
                {-2.0f, 0.2f, 0.65f, 0.75f},
                {1.2f, 0.25f, 0.55f, 0.65f},
                {4.4f, 0.45f, 0.15f, 0.2f}},
               10, true);
    const V3 tip = c.wing({{0.6f, -0.35f, -0.9f}, 5.2f, 2.0f, 1.2f, 0, 6, kBody});
    c.wing({{0.2f, 0.35f, 3.4f}, 2.0f, 1.2f, 0.75f, 5, 0, kBody, Role::Tail});
    c.wing({{0, 0.5f, 2.8f}, 1.7f, 1.7f, 0.8f, 30, 90, kTrim, Role::Fin, false, 0.08f});
    for (const float x : {-2.0f, 2.0f}) {
        c.nacelle({x, -0.15f, -2.4f}, 2.6f, 0.35f);
        c.engine_at(x < 0 ? 0 : 1, {x, -0.15f, -2.5f}, 0.98f, x < 0 ? 1.0f : -1.0f);
        c.propeller(x < 0 ? 0 : 1, {x, -0.15f, -2.55f}, {0, 0, -1}, 0.98f);
    }
    c.gear({{0, -0.35f, -3.4f}, 0.6f, 0.2f, true, 40, false});
    c.gear({{-2.0f, -0.35f, -0.3f}, 0.65f, 0.27f, true, 0, true});
    c.gear({{2.0f, -0.35f, -0.3f}, 0.65f, 0.27f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.4f}, {0, 0.5f, 4.5f}, {0, 2.2f, 3.5f}, {0, -0.5f, -3.4f});
    auto six = basic_six();
    six.push_back({"rad_gps_530", "gps", "", 560, 190});
    six.push_back({"efis_hsi_fullround", "hsi", "", 180, 80});
    c.sheet = instrument_sheet(768, 320, std::move(six));
    c.cockpit_face(0.8f, 0.333f, 0.2f, 0.6f);
    c.cabin({0.6f, 0.95f});
    return c;
}

Craft avanti() {
    Craft c("avanti", paint({200, 30, 30}, {250, 220, 40}, {200, 30, 30}, {250, 250, 250}));
    c.basics({"Avanza P-18 Pusher", "Canard three-surface business twin with pusher propellers; demo data of our own.",
              7500, 12100, 2800, 260, 84, 180, 0.7f});
    c.cg(0.0f, 0.5f);
    c.eye({-0.45f, 0.9f, -4.5f});
    c.engines({2, "TRB_FREE", 850, 0, 0, 2000, 5});
    c.canopy_until(-3.9f);
    c.fuselage({{-7.0f, 0.0f, 0.12f, 0.12f},
                {-5.6f, 0.15f, 0.75f, 0.8f},
                {-2.0f, 0.3f, 0.95f, 1.0f},
                {3.0f, 0.3f, 0.8f, 0.9f},
                {7.0f, 0.6f, 0.2f, 0.25f}},
               10);
    c.wing({{0.6f, 0.2f, -5.8f}, 1.7f, 0.8f, 0.5f, 0, 0, kBody, Role::Plain});  // canard
    const V3 tip = c.wing({{0.8f, -0.1f, 0.6f}, 6.2f, 1.8f, 0.9f, 0, 2, kBody});
    c.wing({{0, 0.9f, 5.0f}, 2.0f, 2.2f, 1.1f, 40, 90, kBody, Role::Fin, false, 0.08f});
    c.wing({{0.1f, 2.85f, 6.4f}, 2.3f, 1.2f, 0.7f, 20, 0, kBody, Role::Tail});  // T-tail
    for (const float x : {-2.0f, 2.0f}) {
        c.nacelle({x, 0.0f, -0.6f}, 3.2f, 0.38f);
        c.engine_at(x < 0 ? 0 : 1, {x, 0.0f, 2.7f}, 1.07f, x < 0 ? 1.0f : -1.0f);
        c.propeller(x < 0 ? 0 : 1, {x, 0.0f, 2.75f}, {0, 0, x < 0 ? 1.0f : -1.0f}, 1.07f);
    }
    c.gear({{0, -0.5f, -4.6f}, 0.65f, 0.2f, true, 45, false});
    c.gear({{-1.1f, -0.5f, 0.9f}, 0.7f, 0.27f, true, 0, true});
    c.gear({{1.1f, -0.5f, 0.9f}, 0.7f, 0.27f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.3f}, {0, 2.9f, 7.0f}, {0, 1.3f, 1.5f}, {0, -0.6f, -4.6f});
    return c;
}

Craft cirrus_jet() {
    Craft c("c4", paint({240, 242, 244}, {150, 20, 40}, {220, 222, 226}, {60, 64, 72}));
    c.basics({"Corvane Vjet C-4", "Single-engine personal jet with a V-tail and its engine on top; demo data of our own.",
              3600, 6000, 2000, 300, 67, 150, 0.53f});
    c.cg(0.0f, -0.6f);
    c.eye({-0.35f, 0.7f, -2.0f});
    c.engines({1, "JET_HIBYPASS", 0, 1800, 0, 2400, 2});
    c.canopy_until(-1.4f);
    c.fuselage({{-4.2f, 0.0f, 0.1f, 0.1f},
                {-3.2f, 0.1f, 0.6f, 0.6f},
                {-1.6f, 0.2f, 0.75f, 0.75f},
                {1.5f, 0.3f, 0.6f, 0.65f},
                {4.6f, 0.5f, 0.15f, 0.2f}},
               10);
    const V3 tip = c.wing({{0.6f, -0.3f, -0.8f}, 5.3f, 1.7f, 0.8f, 3, 5, kBody});
    c.wing({{0.2f, 0.5f, 3.4f}, 2.0f, 1.3f, 0.7f, 25, 38, kTrim, Role::VTail});
    c.nacelle({0, 1.25f, 0.2f}, 2.8f, 0.38f);
    c.beam({0, 0.75f, 1.2f}, {0, 1.05f, 1.4f}, 0.08f, kBody);
    c.engine_at(0, {0, 1.25f, 1.5f});
    c.gear({{0, -0.3f, -3.0f}, 0.55f, 0.18f, true, 40, false});
    c.gear({{-1.5f, -0.35f, -0.1f}, 0.6f, 0.24f, true, 0, true});
    c.gear({{1.5f, -0.35f, -0.1f}, 0.6f, 0.24f, true, 0, true});
    c.lights(tip + V3{0, 0, 0.3f}, {0, 0.6f, 4.7f}, {0, 1.7f, 1.5f}, {0, -0.5f, -3.0f});
    c.sheet = instrument_sheet(512, 256, {{"efis_horizon", "pfd", "", 110, 150},
                                          {"efis_hsi_fullround", "mfd", "", 250, 150},
                                          {"efis_airspeed", "speed_tape", "", 110, 60},
                                          {"efis_altitude", "altitude_tape", "", 250, 60},
                                          {"rad_gps_430_screen", "gps", "garmin_430_screen", 410, 150}});
    c.cockpit_face(0.8f, 0.4f, 0.26f, 0.68f);
    c.cabin({0.66f, 0.95f});
    return c;
}

Craft columbia() {
    Craft c("c400", paint({250, 250, 250}, {30, 40, 110}, {250, 250, 250}, {190, 30, 40}));
    c.basics({"Corvane Swift 400", "Four-seat low-wing single with a turbocharged engine; demo data of our own.", 2600,
              3600, 600, 230, 53, 120, 0.38f});
    // The CG a quarter of the wing's mean chord behind its leading edge, as
    // an aircraft of its kind is loaded; the main legs 0.4 m behind it.
    c.cg(0.0f, -0.1f);
    c.eye({-0.32f, 0.65f, -1.2f});
    c.engines({1, "RCP_TURBO", 310, 0, 0, 2600, 3});
    c.canopy_until(-0.6f);
    c.fuselage({{-3.4f, 0.0f, 0.1f, 0.1f},
                {-2.6f, 0.05f, 0.5f, 0.5f},
                {-1.0f, 0.2f, 0.62f, 0.72f},
                {1.0f, 0.25f, 0.5f, 0.6f},
                {4.4f, 0.4f, 0.12f, 0.15f}},
               10);
    Wing wing{{0.55f, -0.3f, -0.4f}, 5.3f, 1.6f, 0.9f, 0, 6, kBody};
    wing.rig_deg = 0.08f;
    const V3 tip = c.wing(wing);
    c.wing({{0.15f, 0.3f, 3.4f}, 1.8f, 1.0f, 0.65f, 5, 0, kBody, Role::Tail});
    c.wing({{0, 0.45f, 2.9f}, 1.6f, 1.4f, 0.7f, 30, 90, kTrim, Role::Fin, false, 0.08f});
    c.engine_at(0, {0, 0.05f, -3.45f}, 0.97f);
    c.propeller(0, {0, 0.05f, -3.5f}, {0, 0, -1}, 0.97f);
    c.gear({{0, -0.35f, -2.6f}, 0.55f, 0.19f, false, 30, false});
    c.gear({{-1.4f, -0.35f, 0.3f}, 0.55f, 0.24f, false, 0, true});
    c.gear({{1.4f, -0.35f, 0.3f}, 0.55f, 0.24f, false, 0, true});
    c.lights(tip + V3{0, 0, 0.3f}, {0, 0.5f, 4.5f}, {0, 2.0f, 3.5f}, {0, -0.4f, -2.0f});
    auto six = basic_six();
    six.push_back({"ins_dg", "heading", "dg", 180, 90});
    six.push_back({"rad_gps_430_screen", "gps", "garmin_430_screen", 420, 190});
    c.sheet = instrument_sheet(512, 256, std::move(six));
    c.cockpit_face(0.8f, 0.4f, 0.26f, 0.66f);
    c.cabin({0.58f, 0.9f});
    return c;
}

constexpr float kL5LiftAftM = 0.5f;

Craft stinson() {
    Craft c("l5", paint({110, 120, 80}, {235, 235, 230}, {110, 120, 80}, {240, 210, 60}));
    c.basics({"Corvane Liaison L-5", "Two-seat high-wing liaison taildragger; demo data of our own.", 1550, 2050, 220,
              150, 39, 90, 0.25f});
    c.cg(0.0f, 0.3f);
    c.eye({0.0f, 1.0f, -0.4f});
    c.engines({1, "RCP_CARB", 185, 0, 0, 2300, 2});
    c.canopy_until(0.2f);
    c.fuselage({{-2.3f, 0.2f, 0.06f, 0.06f},
                {-1.5f, 0.3f, 0.5f, 0.55f},
                {0.2f, 0.45f, 0.5f, 0.75f},
                {1.8f, 0.4f, 0.3f, 0.45f},
                {5.2f, 0.55f, 0.08f, 0.1f}},
               8, true);
    Wing wing{{0.2f, 1.2f, -0.8f}, 5.0f, 1.6f, 1.4f, 0, 1, kBody};
    wing.rig_deg = 0.045f;
    // Its CG lies far back on the chord (the tail wheel carries little):
    // the wing lifts a third of its chord behind the leading edge, where
    // the tailplane holds it ahead of the CG's reach.
    wing.lift_aft_m = kL5LiftAftM;
    const V3 tip = c.wing(wing);
    c.beam({-0.45f, -0.1f, 0.0f}, {-2.6f, 1.2f, -0.2f}, 0.03f, kMetal);
    c.beam({0.45f, -0.1f, 0.0f}, {2.6f, 1.2f, -0.2f}, 0.03f, kMetal);
    c.wing({{0.1f, 0.55f, 4.4f}, 1.7f, 1.0f, 0.7f, 5, 0, kBody, Role::Tail});
    c.wing({{0, 0.6f, 4.3f}, 1.2f, 1.1f, 0.6f, 25, 90, kTrim, Role::Fin, false, 0.08f});
    c.engine_at(0, {0, 0.2f, -2.35f}, 1.0f);
    c.propeller(0, {0, 0.2f, -2.4f}, {0, 0, -1}, 1.0f);
    // Two main wheels ahead of the CG and a tail wheel.
    c.gear({{-0.9f, -0.2f, -1.0f}, 0.75f, 0.28f, false, 0, true});
    c.gear({{0.9f, -0.2f, -1.0f}, 0.75f, 0.28f, false, 0, true});
    c.gear({{0, 0.45f, 4.8f}, 0.4f, 0.1f, false, 20, false, 0.04f});
    c.lights(tip + V3{0, 0, 0.3f}, {0, 0.6f, 5.3f}, {0, 1.3f, 0.5f}, {0, 1.1f, -0.6f});
    c.sheet = instrument_sheet(512, 256, {{"ins_asi_ga", "airspeed", "asi_ga", 96, 128},
                                          {"alt_ga", "altimeter", "alt_ga", 208, 128},
                                          {"ins_rpm_ga", "tachometer", "engine_rpm_ga", 320, 128},
                                          {"compass_ga", "compass", "compass_ga", 432, 128}});
    c.cockpit_face(0.7f, 0.35f, 0.3f, 0.62f);
    c.cabin({0.45f, 1.0f});
    return c;
}

// ---------------------------------------------------------------------------
// [SECTION] The table
// ---------------------------------------------------------------------------

struct Entry {
    std::string_view folder;    // below "Aircraft"
    std::string_view acf_file;  // in the folder
    Craft (*build)();
};

constexpr Entry kAircraft[] = {
    {"Heavy Metal/B737-800X", "b738.acf", b738},
    {"Heavy Metal/B747-400 United", "747-400 United.acf", b744},
    {"Heavy Metal/B747-100 NASA", "B747-100 NASA.acf", b741},
    {"Heavy Metal/C-130", "C-130.acf", c130},
    {"Mega-Planes!/B-52G NASA", "B-52G NASA.acf", b52},
    {"Mega-Planes!/SR-71 Blackbird-D21a", "SR-71.ACF", sr71},
    {"Zephras/X-15", "X-15.ACF", x15},
    {"Space Ships/Space Shuttle", "Orbiter.acf", orbiter},
    {"Fighters/F-4 Phantom", "F-4.acf", f4},
    {"Fighters/FA-22 Raptor", "FA-22A.acf", fa22},
    {"Fighters/Viggen JA37", "VIGGEN37.acf", viggen},
    {"VTOL/Marines Sea Harrier", "AV8B.acf", av8b},
    {"Gliders/ASK21", "ASK21.acf", ask21},
    {"Helicopters/Bell 206", "Jetranger.acf", bell206},
    {"Seaplanes/Bombardier Canadair CL-415", "CL415v8.acf", cl415},
    {"General Aviation/KingAir C90B", "KingAirC90B.acf", kingair},
    {"General Aviation/Baron B58", "Baron_58.acf", baron},
    {"General Aviation/P180 Avanti Ferrari Team", "avanti.acf", avanti},
    {"General Aviation/Cirrus TheJet", "c4.acf", cirrus_jet},
    {"General Aviation/Columbia-400", "c400.acf", columbia},
    {"General Aviation/StinsonL5", "L5.acf", stinson},
};

}  // namespace

std::vector<std::string> demo_capture_aircraft_paths() {
    std::vector<std::string> out;
    for (const Entry& e : kAircraft) out.push_back(fmt::format("Aircraft/{}/{}", e.folder, e.acf_file));
    return out;
}

std::vector<NamedBytes> demo_capture_aircraft_files() {
    std::vector<NamedBytes> out;
    for (const Entry& e : kAircraft) emit(std::string(e.folder), e.acf_file, e.build(), out);
    out.push_back({fmt::format("Airfoils/{}", kTransportWingAfl), to_bytes(airfoil_polar_text(kTransportWing))});
    return out;
}

}  // namespace corvane::tools
