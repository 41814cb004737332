// Construction of the flight model from an aircraft file, and the recorder
// ring.
#include "corvane/fdm/flight_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "corvane/fdm/atmosphere.hpp"
#include "fdm_math.hpp"
#include "systems_internal.hpp"

namespace corvane {

namespace {

Vec3 to_vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

// ---------------------------------------------------------------------------
// Screening of the aircraft file's numbers
// ---------------------------------------------------------------------------

// Bounds past any aircraft: a number beyond them in a file is absurd and is
// held to them, so no product of the model's formulas leaves the float range.
constexpr float kMaxExtentM = 150.0f;         // positions, lengths and chords
constexpr float kMaxAngleDeg = 360.0f;        // dihedral, sweep, incidence, gear angles
constexpr float kMaxPowerW = 1.0e8f;
constexpr float kMaxThrustLbf = 1.0e6f;
constexpr float kMaxSpeedKt = 5000.0f;        // speed limits
constexpr float kMaxMach = 10.0f;
constexpr float kMaxPropRpm = 30000.0f;
constexpr float kMaxSideMultiplier = 10.0f;
constexpr float kMaxTankRatio = 1.0e6f;

// Gear and airframe contact geometry.
constexpr float kTyreSideGrip = 0.85f;      // side friction coefficient of a tyre on a dry runway
constexpr float kSideGripOfTipOver = 0.8f;  // share of the tip-over acceleration the side grip may reach
constexpr float kNoseAheadOfFrontM = 0.3f;  // nose point ahead of the frontmost engine or leg
// A default leg's wheel folds up half way from its contact to the CG.
constexpr float kDefaultLegStowedOfDepth = 0.5f;

// The main wing, for its lift peak: mostly horizontal elements (the normal's
// y above this) within this distance of the CG along the body, as for the
// wing area; and the angles of attack its lift is weighed at.
constexpr float kMainWingNormalY = 0.5f;
constexpr float kMainWingWithinM = 6.0f;
constexpr float kLiftPeakFromDeg = -10.0f;
constexpr float kLiftPeakStepDeg = 0.25f;
constexpr int kLiftPeakSteps = 220;  // up to 45°

// `v` within lo..hi; a value that is not finite takes `fallback`.
float bounded(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
float extent(float v, float fallback) { return bounded(v, -kMaxExtentM, kMaxExtentM, fallback); }
float length_m(float v, float fallback) { return bounded(v, 0.0f, kMaxExtentM, fallback); }
float angle(float v, float fallback) { return bounded(v, -kMaxAngleDeg, kMaxAngleDeg, fallback); }
void hold_position(std::array<float, 3>& p, const std::array<float, 3>& fallback) {
    for (std::size_t i = 0; i < 3; ++i) p[i] = extent(p[i], fallback[i]);
}

// The aircraft's numbers as construction uses them: a number that is not
// finite takes the reader's default, an absurd one is held to the bounds
// above. An aircraft read from a file holds no non-finite number, but one
// built in code may.
AcfAircraft screened(const AcfAircraft& in) {
    const AcfAircraft d;
    AcfAircraft a = in;
    const float mass_max_kg = FlightModel::kMaxFileMassKg;
    a.empty_mass_kg = bounded(a.empty_mass_kg, -mass_max_kg, mass_max_kg, d.empty_mass_kg);
    a.max_mass_kg = bounded(a.max_mass_kg, -mass_max_kg, mass_max_kg, d.max_mass_kg);
    a.max_fuel_kg = bounded(a.max_fuel_kg, -mass_max_kg, mass_max_kg, d.max_fuel_kg);
    hold_position(a.cg, d.cg);
    a.max_power_w = bounded(a.max_power_w, 0.0f, kMaxPowerW, d.max_power_w);
    a.max_thrust = bounded(a.max_thrust, 0.0f, kMaxThrustLbf, d.max_thrust);
    a.max_reverse_ratio = bounded(a.max_reverse_ratio, 0.0f, 1.0f, d.max_reverse_ratio);
    a.prop_rpm = bounded(a.prop_rpm, 1000.0f, kMaxPropRpm, d.prop_rpm);
    a.vne_kts = bounded(a.vne_kts, 90.0f, kMaxSpeedKt, d.vne_kts);
    a.vfe_kts = bounded(a.vfe_kts, 65.0f, kMaxSpeedKt, d.vfe_kts);
    a.vso_kts = bounded(a.vso_kts, 0.0f, kMaxSpeedKt, d.vso_kts);
    a.mmo = bounded(a.mmo, 0.25f, kMaxMach, d.mmo);
    const AcfEngine de;
    for (AcfEngine& e : a.engines) {
        hold_position(e.position, de.position);
        e.prop_radius_m = bounded(e.prop_radius_m, 0.45f, 4.5f, de.prop_radius_m);
        e.prop_direction = std::isfinite(e.prop_direction) && e.prop_direction < 0.0f ? -1.0f : 1.0f;
    }
    for (AcfTank& t : a.tanks) {
        t.ratio = bounded(t.ratio, -kMaxTankRatio, kMaxTankRatio, 0.0f);
        t.lateral_m = extent(t.lateral_m, 0.0f);
        t.vertical_m = extent(t.vertical_m, a.cg[1]);
        t.longitudinal_m = extent(t.longitudinal_m, a.cg[2]);
    }
    const AcfWingSegment dw;
    for (AcfWingSegment& w : a.wings) {
        hold_position(w.position, dw.position);
        w.root_chord_m = length_m(w.root_chord_m, dw.root_chord_m);
        w.tip_chord_m = length_m(w.tip_chord_m, dw.tip_chord_m);
        w.semi_length_m = length_m(w.semi_length_m, dw.semi_length_m);
        w.dihedral = angle(w.dihedral, 0.0f);
        w.sweep = angle(w.sweep, 0.0f);
        w.incidence0 = angle(w.incidence0, 0.0f);
        for (float& i : w.incidence) i = angle(i, w.incidence0);
        w.right_mult = bounded(w.right_mult, -kMaxSideMultiplier, kMaxSideMultiplier, dw.right_mult);
    }
    const AcfGearLeg dg;
    for (AcfGearLeg& g : a.gear) {
        hold_position(g.position, dg.position);
        g.leg_length_m = length_m(g.leg_length_m, dg.leg_length_m);
        g.tire_radius_m = length_m(g.tire_radius_m, dg.tire_radius_m);
        g.lat_e = angle(g.lat_e, 0.0f);
        g.lon_e = angle(g.lon_e, 0.0f);
        g.steer_lo_speed = angle(g.steer_lo_speed, 0.0f);
    }
    return a;
}

bool flag_at(const std::vector<bool>& flags, std::size_t i) { return i < flags.size() && flags[i]; }

// Half span and lifting area gathered while the wing elements are built, and
// the airframe's extremes for its ground contact points: the outer ends of
// the main wing's segments on each side and the aftmost element.
struct WingSums {
    float half_span_m = 5.0f;
    float area_m2 = 0.0f;
    std::optional<Vec3> left_tip, right_tip, tail;
};

void build_segment(const AcfWingSegment& seg, AirfoilCache& cache, const Vec3& cg, std::vector<WingElement>& out,
                   WingSums& sums) {
    const std::size_t root = cache.index_of(seg.root_airfoil);
    std::size_t tip = root;
    if (!seg.tip_airfoil.empty() &&
        find_airfoil_file(cache.sim_root(), cache.aircraft_dir(), seg.tip_airfoil).has_value()) {
        tip = cache.index_of(seg.tip_airfoil);
    }
    const std::size_t n = seg.element_count == 0 ? 1 : seg.element_count;
    const float dihedral = seg.dihedral * kRadiansPerDegree;
    const float sweep = seg.sweep * kRadiansPerDegree;
    const float side = seg.right_mult;

    const Vec3 span_dir = normalize_or_zero(
        {side * std::cos(dihedral) * std::cos(sweep), std::sin(dihedral), std::sin(sweep)});
    Vec3 normal{1.0f, 0.0f, 0.0f};  // a fin
    if (std::fabs(std::cos(dihedral)) >= 0.25f) {
        normal = normalize_or_zero({-side * std::sin(dihedral), std::cos(dihedral), 0.0f});
    }

    const Vec3 root_pos = to_vec(seg.position);
    const float nf = static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / nf;
        const float chord = seg.root_chord_m + (seg.tip_chord_m - seg.root_chord_m) * t;
        const float dist = seg.semi_length_m * t;
        WingElement e;
        e.root_airfoil = root;
        e.tip_airfoil = tip;
        e.position = root_pos + span_dir * dist - cg;
        e.normal = normal;
        e.area_m2 = std::max(seg.semi_length_m / nf * chord, 0.01f);
        e.chord_m = std::max(chord, 0.1f);
        e.incidence_deg = i < seg.incidence.size() ? seg.incidence[i] : seg.incidence0;
        e.side = side;
        e.span_fraction = t;
        e.aileron = flag_at(seg.aileron, i);
        e.elevator = flag_at(seg.elevator, i);
        e.rudder = flag_at(seg.rudder, i);
        e.flap = flag_at(seg.flap, i);
        if (e.normal.y > 0.5f) {
            sums.half_span_m = std::max(sums.half_span_m, std::fabs(e.position.x));
            if (std::fabs(e.position.z) < 6.0f) sums.area_m2 += e.area_m2;
        }
        if (!sums.tail || e.position.z > sums.tail->z) sums.tail = e.position;
        out.push_back(e);
    }
    // The outer end of a main-wing segment is a candidate wingtip.
    if (normal.y > 0.5f && std::fabs(root_pos.z - cg.z) < 6.0f) {
        const Vec3 end = root_pos + span_dir * seg.semi_length_m - cg;
        if (end.x < 0.0f && (!sums.left_tip || end.x < sums.left_tip->x)) sums.left_tip = end;
        if (end.x > 0.0f && (!sums.right_tip || end.x > sums.right_tip->x)) sums.right_tip = end;
    }
}

// The tip-over acceleration of the legs, each tyre's side grip below it, and
// each steering leg's distance to the others along the body.
void set_gear_stability(std::vector<GearLeg>& legs, float cg_height_m, float& tip_over) {
    tip_over = gear_tip_over_g(legs, cg_height_m);
    float fixed_z = 0.0f;
    std::size_t fixed = 0;
    for (const GearLeg& g : legs) {
        if (g.max_steer_deg > 1.0f) continue;
        fixed_z += g.contact.z;
        ++fixed;
    }
    for (GearLeg& g : legs) {
        g.side_grip = std::min(kTyreSideGrip, kSideGripOfTipOver * tip_over);
        const bool steers = g.max_steer_deg > 1.0f && fixed > 0;
        g.wheelbase_m = steers ? std::fabs(g.contact.z - fixed_z / static_cast<float>(fixed)) : 0.0f;
    }
}

std::vector<GearLeg> default_gear_legs(float mass_kg) {
    const float k = mass_kg * kStandardGravityMps2 * 3.8f;
    const float c = 2.0f * 0.75f * std::sqrt(mass_kg / 3.0f * k);
    const auto leg = [&](Vec3 p, float r, float steer, bool brakes) {
        GearLeg g;
        g.contact = p;
        g.tire_radius_m = r;
        g.spring_n_per_m = k;
        g.damper_ns_per_m = c;
        g.max_steer_deg = steer;
        g.brakes = brakes;
        return g;
    };
    return {leg({0.0f, -1.35f, -1.6f}, 0.19f, 20.0f, false), leg({-1.15f, -1.35f, 0.45f}, 0.21f, 0.0f, true),
            leg({1.15f, -1.35f, 0.45f}, 0.21f, 0.0f, true)};
}

// The airframe's hard points: the main wing's tips (else ±half the span at
// the CG's height), the aftmost surface no higher than the CG (else 0.4 span
// aft), and the nose: ahead of the frontmost engine or leg, half way down
// from the CG to the ground at rest.
std::array<AirframeContact, 4> build_airframe_contacts(const WingSums& sums, std::span<const EngineState> engines,
                                                       std::span<const GearLeg> legs, float span_m,
                                                       float gear_depth_m) {
    const float half_span = span_m / 2.0f;
    const Vec3 left = sums.left_tip.value_or(Vec3{-half_span, 0.0f, 0.0f});
    const Vec3 right = sums.right_tip.value_or(Vec3{half_span, 0.0f, 0.0f});
    Vec3 tail{0.0f, 0.0f, 0.4f * span_m};
    if (sums.tail) tail = {0.0f, std::min(sums.tail->y, 0.0f), sums.tail->z};
    float front_z = 0.0f;
    for (const EngineState& e : engines) front_z = std::min(front_z, e.position.z);
    for (const GearLeg& g : legs) front_z = std::min(front_z, g.contact.z);
    const Vec3 nose{0.0f, -0.5f * gear_depth_m, front_z - kNoseAheadOfFrontM};
    std::array<AirframeContact, 4> out{};
    out[0].point = left;
    out[1].point = right;
    out[2].point = tail;
    out[3].point = nose;
    return out;
}

std::vector<EngineState> build_engines(const AcfAircraft& acf, const Vec3& cg, float span_m) {
    const std::size_t count = acf.engine_count == 0 ? 1 : std::min<std::size_t>(acf.engine_count, 8);
    std::vector<EngineState> engines;
    engines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        EngineState e;
        e.index = i;
        const AcfEngine* rec = i < acf.engines.size() ? &acf.engines[i] : nullptr;
        const Vec3 rec_pos = rec ? to_vec(rec->position) : Vec3{};
        if (rec && dot(rec_pos, rec_pos) > 0.01f) {
            e.position = rec_pos - cg;
            e.prop_diameter_m = std::clamp(2.0f * rec->prop_radius_m, 1.1f, 6.0f);
            e.prop_direction = rec->prop_direction;
        } else {
            float x = 0.0f;
            const bool centre = count == 1 || (count % 2 == 1 && i == count - 1);
            if (!centre) {
                const float pair = static_cast<float>(i / 2 + 1);
                x = std::clamp(std::min(0.16f * pair, 0.42f) * span_m, 1.8f, 18.0f);
                if (i % 2 == 0) x = -x;
            }
            e.position = {x, -0.35f, -1.2f};
            if (rec) {
                e.prop_diameter_m = std::clamp(2.0f * rec->prop_radius_m, 1.1f, 6.0f);
                e.prop_direction = rec->prop_direction;
            } else {
                e.prop_diameter_m = acf.engine_kind == EngineKind::Turboprop ? 2.55f : 1.9f;
                e.prop_direction = 1.0f;
            }
        }
        engines.push_back(e);
    }
    return engines;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

std::size_t AirfoilCache::index_of(const std::string& name) {
    if (const auto it = map_.find(name); it != map_.end()) return it->second;
    AirfoilTable table = AirfoilTable::default_symmetric();
    if (const auto path = find_airfoil_file(root_, aircraft_dir_, name)) {
        if (auto loaded = load_afl(*path)) table = std::move(*loaded);
    }
    airfoils_.push_back(std::move(table));
    const std::size_t index = airfoils_.size() - 1;
    map_.emplace(name, index);
    return index;
}

AirfoilLiftLine airfoil_lift_line(const AirfoilTable& airfoil) {
    constexpr float kAboutZeroDeg = 2.0f;
    const float below = airfoil.coefficients(-kAboutZeroDeg).lift;
    const float above = airfoil.coefficients(kAboutZeroDeg).lift;
    return {airfoil.coefficients(0.0f).lift, (above - below) / (2.0f * kAboutZeroDeg)};
}

std::vector<GearLeg> build_gear_legs(std::span<const AcfGearLeg> legs, float mass_kg, const Vec3& cg) {
    const float k = std::max(mass_kg * kStandardGravityMps2 * 3.8f, 18000.0f);
    const float c = std::max(2.0f * 0.75f * std::sqrt(mass_kg / 3.0f * k), 2500.0f);
    std::vector<GearLeg> out;
    out.reserve(legs.size());
    for (const AcfGearLeg& l : legs) {
        const float lat = l.lat_e * kRadiansPerDegree;
        const float lon = l.lon_e * kRadiansPerDegree;
        const float len = l.leg_length_m;
        GearLeg g;
        g.contact = Vec3{l.position[0] + len * std::sin(lat),
                         l.position[1] - len * std::cos(lon) * std::cos(lat) - l.tire_radius_m,
                         l.position[2] + len * std::sin(lon)} -
                    cg;
        g.tire_radius_m = std::max(l.tire_radius_m, 0.15f);
        g.spring_n_per_m = k;
        g.damper_ns_per_m = c;
        g.max_steer_deg = l.steer_lo_speed;
        g.brakes = l.brakes;
        g.skid = l.gear_type == kAcfSkidGearType;
        out.push_back(g);
    }
    return out;
}

RestPose gear_rest_pose(std::span<const GearLeg> legs, float mass_kg) {
    constexpr float kOnFaceM = 0.005f;        // a contact this close to the face stands on it too
    constexpr float kSteepestFaceCos = 0.866f;  // a face tilted more than 30° is no way to stand
    constexpr float kMaxRestCompressionM = 0.3f;
    RestPose pose;
    pose.height_m = 0.0f;
    for (const GearLeg& g : legs) pose.height_m = std::max(pose.height_m, -g.contact.y);
    if (legs.size() < 3) return pose;
    // The face of the contact points' lower hull that the CG stands over:
    // three contacts with every other contact on or above their plane, and
    // the CG's foot on that plane inside their triangle.
    const std::size_t n = legs.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            for (std::size_t k = j + 1; k < n; ++k) {
                const Vec3& a = legs[i].contact;
                const Vec3& b = legs[j].contact;
                const Vec3& c = legs[k].contact;
                Vec3 up = cross(b - a, c - a);
                const float len = length(up);
                if (!(len > 1e-6f)) continue;  // on one line
                up = up * ((up.y < 0.0f ? -1.0f : 1.0f) / len);
                if (up.y < kSteepestFaceCos) continue;
                const float face = dot(up, a);  // the CG stands -face above it
                if (!(face < 0.0f)) continue;
                const bool lowest = std::all_of(legs.begin(), legs.end(),
                                                [&](const GearLeg& g) { return dot(up, g.contact) >= face - kOnFaceM; });
                if (!lowest) continue;
                // Inside: the foot on the same side of each edge, whichever
                // way round the three contacts run.
                const Vec3 foot = up * face;
                const float turn = dot(cross(b - a, c - a), up) > 0.0f ? 1.0f : -1.0f;
                const float tol = -1e-4f * len;
                if (turn * dot(cross(b - a, foot - a), up) < tol || turn * dot(cross(c - b, foot - b), up) < tol ||
                    turn * dot(cross(a - c, foot - c), up) < tol)
                    continue;
                // The legs on the face share the weight; they stand pressed
                // as far as their springs take it.
                float spring = 0.0f;
                std::size_t on_face = 0;
                for (const GearLeg& g : legs) {
                    if (dot(up, g.contact) > face + kOnFaceM) continue;
                    spring += g.spring_n_per_m;
                    ++on_face;
                }
                const float stiff = spring / static_cast<float>(on_face);
                const float load = mass_kg * kStandardGravityMps2 / static_cast<float>(on_face);
                // load = d stiff (1 + 1.4 d / 0.35), solved for d.
                const float d = (-stiff + std::sqrt(stiff * stiff + 16.0f * stiff * load)) / (8.0f * stiff);
                const float press = std::isfinite(d) ? std::clamp(d, 0.0f, kMaxRestCompressionM) : 0.0f;
                const Vec3 axis = cross(up, Vec3{0.0f, 1.0f, 0.0f});
                const Quat q{axis.x, axis.y, axis.z, 1.0f + up.y};
                const float ql = length(q);
                pose.attitude = Quat{q.x / ql, q.y / ql, q.z / ql, q.w / ql};
                pose.height_m = -face - press;
                return pose;
            }
        }
    }
    return pose;
}

float gear_tip_over_g(std::span<const GearLeg> legs, float cg_height_m) {
    constexpr float kLowest = 0.3f, kHighest = 2.0f;
    // The support polygon: the convex hull of the contact points seen from
    // above (x, z), counter-clockwise, by the monotone chain.
    std::vector<std::array<float, 2>> pts;
    pts.reserve(legs.size());
    for (const GearLeg& g : legs) pts.push_back({g.contact.x, g.contact.z});
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return kLowest;
    const auto turn = [](const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<float, 2>> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.0f) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    if (hull.size() < 3) return kLowest;
    // The CG's distance inside each side edge; a CG outside an edge has
    // already tipped.
    float least = kHighest * cg_height_m;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        const float dx = b[0] - a[0], dz = b[1] - a[1];
        if (std::fabs(dz) < std::fabs(dx)) continue;  // an edge across the aircraft
        const float len = std::sqrt(dx * dx + dz * dz);
        least = std::min(least, turn(a, b, {0.0f, 0.0f}) / len);
    }
    return std::clamp(least / std::max(cg_height_m, 0.1f), kLowest, kHighest);
}

std::vector<AirframeContact> build_belly_contacts(std::span<const AcfGearLeg> file_legs,
                                                  std::span<const GearLeg> legs, const Vec3& cg,
                                                  float gear_depth_m) {
    std::vector<AirframeContact> out;
    const auto add = [&](const Vec3& p) {
        AirframeContact c;
        c.point = {p.x, std::max(p.y, -gear_depth_m), p.z};
        out.push_back(c);
    };
    if (file_legs.size() >= 3) {
        for (const AcfGearLeg& l : file_legs)
            add(Vec3{l.position[0], l.position[1] - l.tire_radius_m, l.position[2]} - cg);
    } else {
        for (const GearLeg& g : legs) add({g.contact.x, kDefaultLegStowedOfDepth * g.contact.y, g.contact.z});
    }
    return out;
}

std::optional<float> wing_lift_peak_aoa_deg(std::span<const WingElement> elements,
                                            std::span<const AirfoilTable> airfoils) {
    const auto main_wing = [&](const WingElement& e) {
        return e.normal.y > kMainWingNormalY && std::fabs(e.position.z) < kMainWingWithinM &&
               e.root_airfoil < airfoils.size() && e.tip_airfoil < airfoils.size();
    };
    if (std::none_of(elements.begin(), elements.end(), main_wing)) return std::nullopt;
    std::optional<float> peak_aoa;
    float peak = -std::numeric_limits<float>::infinity();
    for (int k = 0; k <= kLiftPeakSteps; ++k) {
        const float aoa = kLiftPeakFromDeg + kLiftPeakStepDeg * static_cast<float>(k);
        const float a = aoa * kRadiansPerDegree;
        float lift = 0.0f;
        for (const WingElement& e : elements) {
            if (!main_wing(e)) continue;
            // The element's own angle in straight flight: the flow's angle
            // in the plane of its normal, plus its incidence.
            const float alpha =
                std::atan2(std::sin(a) * e.normal.y, std::cos(a)) * kRadiansPerDegreeInverse + e.incidence_deg;
            float cl = airfoils[e.root_airfoil].coefficients(alpha).lift;
            if (e.tip_airfoil != e.root_airfoil)
                cl += e.span_fraction * (airfoils[e.tip_airfoil].coefficients(alpha).lift - cl);
            lift += cl * e.area_m2 * e.normal.y;
        }
        if (lift >= peak) {
            peak = lift;
            peak_aoa = aoa;
        }
    }
    return peak_aoa;
}

std::vector<FuelTank> build_fuel_tanks(std::span<const AcfTank> tanks, float capacity_kg, float ratio_sum,
                                       const Vec3& cg) {
    std::vector<FuelTank> out;
    out.reserve(tanks.size());
    for (const AcfTank& t : tanks) {
        FuelTank f;
        f.index = t.index;
        f.capacity_kg = t.ratio / ratio_sum * capacity_kg;
        f.fuel_kg = 0.75f * f.capacity_kg;
        f.position = Vec3{t.lateral_m, t.vertical_m, t.longitudinal_m} - cg;
        out.push_back(f);
    }
    return out;
}

FlightModel::FlightModel() : FlightModel(AcfAircraft{}, {}, {}) {}

FlightModel::FlightModel(const AcfAircraft& file_aircraft, const std::filesystem::path& sim_root,
                         const std::filesystem::path& aircraft_dir) {
    const AcfAircraft acf = screened(file_aircraft);
    cg = to_vec(acf.cg);

    // Wing elements, segment by segment, and the lift lines of their
    // airfoils.
    WingSums sums;
    {
        AirfoilCache cache(sim_root, aircraft_dir, airfoils);
        for (const AcfWingSegment& seg : acf.wings) build_segment(seg, cache, cg, wing_elements, sums);
    }
    airfoil_lift_lines.reserve(airfoils.size());
    for (const AirfoilTable& a : airfoils) airfoil_lift_lines.push_back(airfoil_lift_line(a));
    wing_lift_peak_aoa_deg = corvane::wing_lift_peak_aoa_deg(wing_elements, airfoils);
    stall_warning_aoa_deg =
        wing_lift_peak_aoa_deg ? std::min(kStallWarningMaxAoaDeg, *wing_lift_peak_aoa_deg - kStallWarningMarginDeg)
                               : kStallWarningMaxAoaDeg;

    // Mass.
    const float dry = at_least(acf.empty_mass_kg + 85.0f, kMinMassKg);
    const float capacity = at_least(acf.max_fuel_kg, 40.0f);
    dry_mass_kg = dry;
    fuel_capacity_kg = capacity;
    fuel_kg = 0.5f * capacity;
    mass_kg = std::min(at_least(acf.max_mass_kg, 500.0f), at_least(dry + 0.5f * capacity, 350.0f));

    // Gear legs and the CG height they give.
    gear_legs = build_gear_legs(acf.gear, mass_kg, cg);
    if (gear_legs.size() < 3) gear_legs = default_gear_legs(mass_kg);
    gear_depth = 1.0f;
    for (const GearLeg& g : gear_legs) gear_depth = std::max(gear_depth, -g.contact.y);
    set_gear_stability(gear_legs, gear_depth, tip_over_g);
    const RestPose rest = gear_rest_pose(gear_legs, mass_kg);
    rest_attitude = rest.attitude;
    rest_height_m = rest.height_m;

    // Span and aspect ratio.
    span_m = std::max(2.0f * sums.half_span_m, 6.0f);
    aspect_ratio = std::clamp(span_m * span_m / std::max(sums.area_m2, 6.0f), 6.0f, 26.0f);

    // Inertia about body x (pitch), y (yaw), z (roll).
    inertia = kInertiaPerKg * mass_kg;

    // Engines.
    engine_kind = acf.engine_kind;
    engines = build_engines(acf, cg, span_m);
    airframe_contacts = build_airframe_contacts(sums, engines, gear_legs, span_m, gear_depth);
    // The belly of a retractable gear; a seaplane floats on it, or, with a
    // fixed gear, on its legs (its floats).
    if (acf.gear_retractable) belly_contacts = build_belly_contacts(acf.gear, gear_legs, cg, gear_depth);
    float_depth_m = gear_depth;
    if (!belly_contacts.empty()) {
        float_depth_m = 0.0f;
        for (const AirframeContact& b : belly_contacts) float_depth_m = std::max(float_depth_m, -b.point.y);
    }

    // Tanks.
    float ratio_sum = 0.0f;
    for (const AcfTank& t : acf.tanks) ratio_sum += std::max(t.ratio, 0.0f);
    ratio_sum = std::max(ratio_sum, 0.01f);
    tanks = build_fuel_tanks(acf.tanks, capacity, ratio_sum, cg);
    const bool all_centred =
        std::all_of(tanks.begin(), tanks.end(), [](const FuelTank& t) { return std::fabs(t.position.x) < 0.05f; });
    if (tanks.size() < 2 || all_centred) {
        const float x = std::clamp(0.18f * span_m, 1.5f, 14.0f);
        tanks.assign(2, FuelTank{});
        for (std::size_t i = 0; i < 2; ++i) {
            tanks[i].index = i;
            tanks[i].capacity_kg = 0.5f * capacity;
            tanks[i].fuel_kg = 0.375f * capacity;
            tanks[i].position = {i == 0 ? -x : x, 0.0f, 0.0f};
        }
    }

    // Name, limits and flags; everything else keeps its initial value.
    aircraft_name = acf.name;
    vne_kt = acf.vne_kts;
    vfe_kt = acf.vfe_kts;
    mmo = acf.mmo;
    max_power_w = acf.max_power_w;
    max_thrust_lbf = acf.max_thrust;
    reverse_ratio = acf.max_reverse_ratio;
    prop_max_rpm = acf.prop_rpm;
    gear_retractable = acf.gear_retractable;
    afterburner = acf.afterburner;
    vectored_thrust = acf.vectored_thrust;
    seaplane = acf.starts_on_water;
    unpowered = acf.unpowered;
    rotorcraft = acf.prop_type_3_or_5;
    engine_count = acf.engine_count;
    position = {0.0f, gear_depth + 0.05f, 0.0f};
    force_vectors.reserve(64);
    screen_outside_values();
}

void FlightModel::take_airframe(const FlightModel& built) {
    cg = built.cg;
    airfoils = built.airfoils;
    airfoil_lift_lines = built.airfoil_lift_lines;
    wing_elements = built.wing_elements;
    dry_mass_kg = built.dry_mass_kg;
    fuel_capacity_kg = built.fuel_capacity_kg;
    inertia = built.inertia;
    gear_legs = built.gear_legs;
    gear_depth = built.gear_depth;
    tip_over_g = built.tip_over_g;
    rest_attitude = built.rest_attitude;
    rest_height_m = built.rest_height_m;
    span_m = built.span_m;
    aspect_ratio = built.aspect_ratio;
    float_depth_m = built.float_depth_m;
    wing_lift_peak_aoa_deg = built.wing_lift_peak_aoa_deg;
    stall_warning_aoa_deg = built.stall_warning_aoa_deg;
    engine_kind = built.engine_kind;
    engines = built.engines;
    airframe_contacts = built.airframe_contacts;
    belly_contacts = built.belly_contacts;
    tanks = built.tanks;
    aircraft_name = built.aircraft_name;
    vne_kt = built.vne_kt;
    vfe_kt = built.vfe_kt;
    mmo = built.mmo;
    max_power_w = built.max_power_w;
    max_thrust_lbf = built.max_thrust_lbf;
    reverse_ratio = built.reverse_ratio;
    prop_max_rpm = built.prop_max_rpm;
    gear_retractable = built.gear_retractable;
    afterburner = built.afterburner;
    vectored_thrust = built.vectored_thrust;
    seaplane = built.seaplane;
    unpowered = built.unpowered;
    rotorcraft = built.rotorcraft;
    engine_count = built.engine_count;
    ap_gains_age_s = std::numeric_limits<float>::infinity();  // weighed anew on these wings
}

// ---------------------------------------------------------------------------
// Recorder ring
// ---------------------------------------------------------------------------

void RecorderRing::push(const RecorderFrame& f) {
    while (count_ > 0 && f.time_s - front().time_s >= kWindowS) drop_oldest();
    if (count_ == kLimit) drop_oldest();
    if (count_ < slots_.size()) {
        slots_[(head_ + count_) % slots_.size()] = f;
        ++count_;
        return;
    }
    // Every slot holds a frame of the window: more slots, the oldest frame
    // first.
    std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_), slots_.end());
    head_ = 0;
    if (slots_.size() == slots_.capacity()) slots_.reserve(std::min(2 * slots_.capacity() + 1, kLimit));
    slots_.push_back(f);
    ++count_;
}

void RecorderRing::drop_oldest() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
}

double RecorderRing::seconds_at(std::size_t i) const {
    const double s = (*this)[i].time_s - front().time_s;
    return std::isnan(s) ? 0.0 : s;
}

std::size_t RecorderRing::index_at(double seconds) const {
    if (empty() || !(seconds > 0.0)) return 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (seconds_at(i) >= seconds) return i;
    return count_ - 1;
}

RecorderFrame FlightModel::recorder_frame(float flap_ratio, float throttle) const {
    RecorderFrame frame;
    frame.orientation = orientation;
    frame.position = position;
    frame.ias_kt = ias_kt;
    frame.engine_rpm = engine_rpm;
    frame.prop_angle_deg = prop_angle_deg;
    frame.pitch_deg = pitch_deg;
    frame.roll_deg = roll_deg;
    frame.heading_deg = heading_deg;
    frame.vs_fpm = vs_fpm;
    frame.gear_ratio = gear_ratio;
    frame.flap_ratio = flap_ratio;
    frame.time_s = sim_time;
    frame.velocity = velocity;
    frame.ground_height = ground_height;
    frame.throttle = throttle;
    frame.aoa_deg = aoa_deg;
    frame.slip_deg = slip_deg;
    frame.mach = mach;
    frame.g_load = g_load;
    frame.on_ground = on_ground;
    return frame;
}

void FlightModel::restore_recorder_frame(const RecorderFrame& f, float origin_elevation_m) {
    orientation = f.orientation;
    position = f.position;
    velocity = f.velocity;
    // What the step derives from the motion for its displays (altitude,
    // outside air, skin), then the recorded readings over the air data. The
    // frame keeps no wind: its true airspeed is its Mach number's.
    update_air_data(origin_elevation_m);
    skin_temperature_step(*this);
    tas_mps = true_airspeed_mps(f.mach, isa_atmosphere(altitude_msl_m));
    ias_kt = f.ias_kt;
    engine_rpm = f.engine_rpm;
    prop_angle_deg = f.prop_angle_deg;
    pitch_deg = f.pitch_deg;
    roll_deg = f.roll_deg;
    heading_deg = f.heading_deg;
    vs_fpm = f.vs_fpm;
    gear_ratio = f.gear_ratio;
    ground_height = f.ground_height;
    aoa_deg = f.aoa_deg;
    slip_deg = f.slip_deg;
    mach = f.mach;
    g_load = f.g_load;
    on_ground = f.on_ground;
}

// ---------------------------------------------------------------------------
// Fuel feed
// ---------------------------------------------------------------------------

bool selector_opens_tank(const FuelTank& t, std::uint8_t selector) {
    return (selector == 1 && t.position.x <= 0.15f) || selector == 2 || (selector == 3 && t.position.x >= -0.15f);
}

bool tank_feeds(const FuelTank& t, std::uint8_t selector) {
    return t.fuel_kg > 0.001f && selector_opens_tank(t, selector);
}

void feeding_tanks(std::span<const FuelTank> tanks, std::uint8_t selector, std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        if (tank_feeds(tanks[i], selector)) out.push_back(i);
    }
}

std::vector<std::size_t> feeding_tanks(std::span<const FuelTank> tanks, std::uint8_t selector) {
    std::vector<std::size_t> out;
    feeding_tanks(tanks, selector, out);
    return out;
}

}  // namespace corvane
