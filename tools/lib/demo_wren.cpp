// The Wren's model, drawn from its aircraft file through the flight model
// that flies it (demo_wren.hpp), with the capture aircraft's parts
// (demo_capture_craft.hpp).
#include "demo_wren.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/acf.hpp"
#include "demo_capture_aircraft.hpp"
#include "demo_capture_craft.hpp"

namespace corvane::tools {

namespace {

using namespace capture_craft;

constexpr std::string_view kCode = "wren";

// White with a teal fin and amber accents.
constexpr Paint kWrenPaint{Rgb{246, 246, 242}, Rgb{20, 128, 140}, Rgb{28, 28, 32}, Rgb{150, 154, 160},
                           Rgb{110, 136, 166}, Rgb{246, 246, 242}, Rgb{240, 168, 32}, Rgb{62, 64, 70}};

// The fuselage the tool shapes round the file's parts (m): a spinner ahead
// of the propeller, the cowl behind it, the cabin over the wing's root and
// a cone to the tail surfaces' trailing edges.
constexpr float kSpinnerM = 0.15f;
constexpr float kCowlHalfM = 0.34f;
constexpr float kCabinHalfM = 0.56f;
constexpr float kTailConeHalfM = 0.08f;
// The canopy: over the cabin from ahead of the wing's leading edge, wide
// enough for two side by side, and reaching back over the pilot's eye.
constexpr float kCanopyHalfWidthM = 0.46f;
constexpr float kCanopyRiseM = 0.34f;
// Gear legs rise from inside the body near the axis and from the wing's
// underside further out.
constexpr float kLegIntoBodyM = 0.3f;

V3 v3(const Vec3& v) { return {v.x, v.y, v.z}; }
V3 v3(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

bool is_fin(const AcfWingSegment& s) { return std::fabs(std::cos(s.dihedral * kDegToRad)) < 0.25f; }

// The segment's trailing edge at its root, along z.
float root_trailing_z(const AcfWingSegment& s) { return s.position[2] + s.root_chord_m; }

Craft draw_wren(const AcfAircraft& acf, const FlightModel& fm) {
    Craft c(kCode, kWrenPaint);
    const V3 cg = v3(fm.cg);

    // The main wing: the horizontal segment of the longest span; the
    // tailplane: the aftmost other horizontal one.
    const AcfWingSegment* main = nullptr;
    const AcfWingSegment* tailplane = nullptr;
    float tail_end_z = 0.0f;
    for (const AcfWingSegment& s : acf.wings) {
        tail_end_z = std::max(tail_end_z, root_trailing_z(s));
        if (s.right_mult <= 0.0f || is_fin(s)) continue;
        if (!main || s.semi_length_m > main->semi_length_m) main = &s;
    }
    for (const AcfWingSegment& s : acf.wings) {
        if (s.right_mult <= 0.0f || is_fin(s) || &s == main) continue;
        if (!tailplane || s.position[2] > tailplane->position[2]) tailplane = &s;
    }

    // The propeller hub: the frontmost engine.
    V3 hub{0.0f, 0.0f, -1.5f};
    if (!fm.engines.empty()) {
        hub = v3(fm.engines.front().position) + cg;
        for (const EngineState& e : fm.engines) hub.z = std::min(hub.z, e.position.z + cg.z);
    }

    // Fuselage from the spinner to the tail.
    const float wing_le = main ? main->position[2] : hub.z + 1.5f;
    const float wing_chord = main ? main->root_chord_m : 1.2f;
    const float wing_te = wing_le + wing_chord;
    const float tail_y = tailplane ? tailplane->position[1] : hub.y;
    const float cabin_y = hub.y + 0.1f;
    const float cabin_top = cabin_y + kCabinHalfM;
    c.fuselage({{hub.z - kSpinnerM, hub.y, 0.06f, 0.06f},
                {hub.z + 0.1f, hub.y, kCowlHalfM, kCowlHalfM},
                {wing_le - 0.4f, hub.y + 0.05f, 0.5f, 0.5f},
                {wing_le + 0.4f * wing_chord, cabin_y, kCabinHalfM, kCabinHalfM},
                {wing_te + 0.5f, hub.y + 0.12f, 0.45f, 0.46f},
                {std::max(tail_end_z, wing_te + 1.0f), tail_y, kTailConeHalfM, 0.1f}},
               10);
    const V3 eye = v3(acf.pilot_eye);
    const float canopy_aft = std::clamp(eye.z + 0.3f, wing_le + 1.1f, wing_te + 0.5f);
    c.canopy({-kCanopyHalfWidthM, cabin_top - 0.12f, wing_le - 0.35f},
             {kCanopyHalfWidthM, cabin_top + kCanopyRiseM, canopy_aft});

    // The file's wing segments: each right one with its mirror, a fin alone.
    V3 right_tip{2.0f, 0.0f, 0.0f}, fin_tip{0.0f, cabin_top, tail_end_z};
    for (const AcfWingSegment& s : acf.wings) {
        if (s.right_mult <= 0.0f) continue;
        Wing w;
        w.root = v3(s.position);
        w.semi = s.semi_length_m;
        w.croot = s.root_chord_m;
        w.ctip = s.tip_chord_m;
        w.sweep_deg = s.sweep;
        w.dihedral_deg = s.dihedral;
        w.role = Role::Plain;  // the file writes the segments; the tool only draws them
        w.pair = !is_fin(s);
        w.patch = is_fin(s) ? kTrim : kBody;
        w.thick = is_fin(s) ? 0.08f : 0.06f;
        const V3 tip = c.wing(w);
        if (&s == main) right_tip = tip;
        if (is_fin(s)) fin_tip = tip;
    }

    // Propellers at the engines, as the flight model turns them.
    if (!fm.unpowered && !fm.rotorcraft && fm.engine_kind != EngineKind::Jet && fm.engine_kind != EngineKind::Rocket) {
        for (std::size_t i = 0; i < fm.engines.size(); ++i) {
            const EngineState& e = fm.engines[i];
            c.propeller(i, v3(e.position) + cg + V3{0.0f, 0.0f, -0.05f}, {0.0f, 0.0f, -1.0f},
                        0.5f * e.prop_diameter_m);
        }
    }

    // Gear legs where the flight model stands them, in its order (the
    // wheels turn with their leg's index).
    const auto wing_underside = [&](float x) {
        if (!main) return hub.y - kLegIntoBodyM;
        return main->position[1] + (std::fabs(x) - std::fabs(main->position[0])) * std::tan(main->dihedral * kDegToRad);
    };
    for (const GearLeg& leg : fm.gear_legs) {
        const V3 contact = v3(leg.contact) + cg;
        const float wheel_y = contact.y + leg.tire_radius_m;
        const bool on_wing = main && std::fabs(contact.x) > std::fabs(main->position[0]);
        const float top = on_wing ? wing_underside(contact.x) : hub.y - kLegIntoBodyM;
        Gear g;
        g.attach = {contact.x, top, contact.z};
        g.leg = std::max(top - wheel_y, 0.05f);
        g.tire = leg.tire_radius_m;
        g.steer_deg = leg.max_steer_deg;
        g.brakes = leg.brakes;
        c.gear(g);
    }

    c.lights(right_tip + V3{0.0f, 0.0f, 0.3f}, {0.0f, tail_y + 0.1f, tail_end_z + 0.05f},
             fin_tip + V3{0.0f, 0.05f, 0.2f}, {0.0f, hub.y - 0.3f, hub.z + 0.3f});
    return c;
}

}  // namespace

Result<std::vector<NamedBytes>> demo_wren_model_files(const std::filesystem::path& demo_root) {
    const std::filesystem::path folder = demo_root / kWrenFolder;
    auto acf = load_acf(folder / kWrenAcfFile);
    if (!acf) return tl::unexpected(acf.error());
    const FlightModel fm(*acf, demo_root, folder);
    const Craft c = draw_wren(*acf, fm);

    std::vector<NamedBytes> out;
    emit_model_files(std::string(kWrenFolder) + "/", kWrenAcfFile, c, out);
    return out;
}

}  // namespace corvane::tools
