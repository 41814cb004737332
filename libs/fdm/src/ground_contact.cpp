// Ground and water contact, JATO and hook, brakes and pushback.
#include "ground_contact_internal.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "fdm_math.hpp"

namespace corvane {

namespace {

// A steering leg turns the aircraft at speed no harder than this share of
// the sideways acceleration that would tip it over.
constexpr float kSteerTurnOfTipOver = 0.5f;
// A steering wheel lets go of its steering at take-off speeds and runs free
// behind its pivot, pushing no sideways: between these speeds its side force
// fades out. The main wheels, behind the CG, keep the aircraft straight; a
// wheel ahead of the CG that still gripped sideways would swing an aircraft
// running on it round.
constexpr float kCastorFromMps = 40.0f;
constexpr float kCastorOverMps = 20.0f;
// A tyre whose contact point moves slower than this starts to hold where it
// stands, fully at rest; it holds against being pushed until the push passes
// its grip (brake and rolling friction along the wheel, side grip across).
constexpr float kHoldBelowMps = 0.3f;
constexpr float kGripDeflectionM = 0.02f;  // a standing tyre's travel at which it pushes back with its load
// A rolling tyre pushes back against sliding sideways with this much of its
// load per m/s of side speed, up to its grip: it reaches its grip at a few
// centimetres per second, so a wheel held straight keeps the aircraft on its
// line against a steady yaw (the propeller's, or the fin's in a crosswind)
// until the push passes its grip.
constexpr float kCorneringPerMps = 25.0f;
// A rolling tyre's footprint also bends sideways as its contact point slides
// across, and pushes back with its load at kGripDeflectionM of bend, as a
// standing tyre does: so a wheel held straight holds a steady side push (a
// steady yaw) where it is instead of creeping across. The bend eases off
// over this much rolling distance (m), as a tyre's footprint renews itself.
constexpr float kSideRelaxationM = 30.0f;
// A skid slides with this much of its load: a metal runner on pavement, and
// on grass and soil (before the wet or snow factor of the surface).
constexpr float kSkidFrictionPaved = 0.4f;
constexpr float kSkidFrictionGrass = 0.35f;
// Rolling friction of a free wheel, and a braked wheel's friction per unit
// of brake demand (before the wet or snow factor).
constexpr float kRollingFriction = 0.025f;
constexpr float kBrakeFriction = 0.55f;
// The autobrake setting the roll-out of a coupled landing brakes with when
// the pilot has set none: high enough to stop a jumbo down the runway it
// landed on.
constexpr std::uint8_t kRolloutAutobrake = 4;
// Contact forces act within a sub-step as springs and dampers on the mass
// the contact point carries (the aircraft's mass and inertia seen at that
// point, which for a leg far from the CG of a heavy aircraft is a small
// share of its mass). Each contact's spring and its damping along each axis
// are held below these shares of what the sub-step could integrate stably,
// shared out between the contacts: a stiffer leg would spring the aircraft
// off the ground or set it shaking at rest. The gear legs share one budget;
// each airframe point, of which one or two touch at a time, has its own.
constexpr float kDampingBudget = 0.8f;  // damping × h × mobility, over the contacts (stable below 2)
// The legs' springs stiffen with their compression, up to twice at the
// compressions they see in use: their budget leaves room for it.
constexpr float kSpringBudget = 1.0f;   // stiffness × h² × mobility, over the contacts (stable below 4)
// Airframe points: a stiff skin over a short travel, and scraping friction.
constexpr float kAirframeStiffnessPerM = 12.0f;  // spring per metre, in the aircraft's weight
constexpr float kAirframeDamping = 0.5f;         // damper over sqrt(spring × mass)
constexpr float kAirframeMaxCompressionM = 0.3f;
constexpr float kScrapeGrip = 0.5f;

// A seaplane's floats (or hull) on water. They take the water from this
// far above their line (m), immersed at most kMaxImmersionM; the water
// carries kBuoyancyPerM times the weight per metre of immersion, so afloat
// at rest the line lies kFloatReachM − 1/kBuoyancyPerM below the surface,
// and damps the heave with kHeaveDampingPerS times the mass per m/s. The
// water drags at kWaterDragSlowPerS times the mass per m/s of speed, and at
// kWaterDragFastPerS once the hull planes above kPlaningAboveMps. The hull
// settles at a nose-up whose sine is kHullTrimSin with the wings level:
// stiffness and damping about pitch and roll per unit of inertia.
constexpr float kFloatReachM = 0.35f;
constexpr float kMaxImmersionM = 2.0f;
constexpr float kBuoyancyPerM = 2.6f;
constexpr float kHeaveDampingPerS = 2.8f;
constexpr float kWaterDragSlowPerS = 0.06f;
constexpr float kWaterDragFastPerS = 0.025f;
constexpr float kPlaningAboveMps = 20.0f;
constexpr float kHullTrimSin = 0.04f;
constexpr float kWaterPitchDamping = 3.5f, kWaterPitchStiffness = 5.0f;
constexpr float kWaterRollDamping = 4.5f, kWaterRollStiffness = 8.0f;

// The steering authority at `speed_mps` along the nose: the full angle at
// taxi speeds, then only as much as keeps the turn within the sideways
// acceleration budget, tan δ = a L / v², as a steering linkage gives less
// angle the faster the wheel rolls.
float steer_limit_deg(const GearLeg& leg, float speed_mps, float tip_over_g) {
    if (!(leg.wheelbase_m > 0.0f)) return leg.max_steer_deg;
    const float accel = kSteerTurnOfTipOver * tip_over_g * kStandardGravityMps2;
    const float limit = std::atan2(accel * leg.wheelbase_m, speed_mps * speed_mps) * kRadiansPerDegreeInverse;
    return std::min(leg.max_steer_deg, limit);
}

// The way a steering leg turns for a pedal pushed to the right: a nose
// wheel turns right, a tail wheel behind the CG turns left, so that both
// turn the nose to the right.
float steer_direction(const GearLeg& leg) { return leg.contact.z > 0.0f ? -1.0f : 1.0f; }

float autobrake_demand(std::uint8_t setting, float demand, float rolling_speed) {
    switch (setting) {
        case 1: return std::fabs(rolling_speed) > 35.0f ? std::max(demand, 0.95f) : demand;  // rejected take-off
        case 2: return std::max(demand, 0.28f);
        case 3: return std::max(demand, 0.48f);
        case 4: return std::max(demand, 0.68f);
        case 5: return std::max(demand, 0.9f);
        default: return std::max(demand, 0.28f);
    }
}

// How much a force at body point `r` changes that point's velocity per
// newton-second (1/kg): the translation plus the turn about the two body axes
// the force has a lever about, for a force along body x (across), y (up)
// and z (along).
struct Mobility {
    float across = 0.0f, up = 0.0f, along = 0.0f;
};

// The aircraft's inverse mass (1/kg) and inverse inertia about body x, y, z
// (1/(kg m²)), formed once per contact pass.
struct InverseMass {
    explicit InverseMass(const FlightModel& m)
        : mass(1.0f / m.mass_kg), inertia{1.0f / m.inertia.x, 1.0f / m.inertia.y, 1.0f / m.inertia.z} {}
    Mobility at(const Vec3& r) const {
        return {mass + r.z * r.z * inertia.y + r.y * r.y * inertia.z,
                mass + r.z * r.z * inertia.x + r.x * r.x * inertia.z,
                mass + r.x * r.x * inertia.y + r.y * r.y * inertia.x};
    }
    float mass;
    Vec3 inertia;
};

// The damping a contact may apply along an axis of `mobility` within the
// sub-step's stable share `share`.
float stable_damping(float wanted, float share, float h, float mobility) {
    return std::min(wanted, share / (h * mobility));
}
float stable_spring(float wanted, float share, float h, float mobility) {
    return std::min(wanted, share / (h * h * mobility));
}

// One axis of a standing tyre's hold: the offset along the axis pushes back
// with `stiffness` up to `limit`; pushed past it, the tyre slips and its
// offset stays at the limit. Returns the hold's force.
float hold_axis(float& offset, float stiffness, float limit) {
    if (!(stiffness > 0.0f)) {
        offset = 0.0f;
        return 0.0f;
    }
    const float f = -stiffness * offset;
    if (std::fabs(f) <= limit) return f;
    const float held = f > 0.0f ? limit : -limit;
    offset = -held / stiffness;
    return held;
}

// A leg that carries nothing: folded up, or over the water.
void release_leg(GearLeg& leg) {
    leg.compression_m = 0.0f;
    leg.grip_offset_m = {};
    leg.side_deflection_m = 0.0f;
}

// A seaplane over water: the floats or the hull carry it where they reach
// the water, the legs never (its wheels do not stand on water); never on the
// ground.
void water_contact(FlightModel& m, SubStep& sub) {
    for (GearLeg& leg : m.gear_legs) release_leg(leg);
    for (AirframeContact& point : m.airframe_contacts) point.compression_m = 0.0f;
    for (AirframeContact& point : m.belly_contacts) point.compression_m = 0.0f;
    m.on_ground = false;
    // Immersion of the float line; a NaN height (a sub-step that ran away)
    // counts as clear of the water.
    const float reach = m.ground_height + kFloatReachM - (m.position.y - m.float_depth_m);
    m.on_water = reach > 0.0f;
    if (!m.on_water) return;
    const float immersion = std::min(reach, kMaxImmersionM);
    const float mass = m.mass_kg;
    sub.force_world_n.y += std::max(
        -kHeaveDampingPerS * mass * m.velocity.y + kBuoyancyPerM * immersion * mass * kStandardGravityMps2, 0.0f);
    const float horiz = std::sqrt(m.velocity.x * m.velocity.x + m.velocity.z * m.velocity.z);
    const float mu = horiz > kPlaningAboveMps ? kWaterDragFastPerS : kWaterDragSlowPerS;
    sub.force_world_n.x -= mu * mass * m.velocity.x;
    sub.force_world_n.z -= mu * mass * m.velocity.z;
    const Vec3& I = m.inertia;
    const Vec3& w = m.angular_rate;
    const Vec3 nose = rotate(m.orientation, {0.0f, 0.0f, -1.0f});
    const Vec3 right = rotate(m.orientation, {1.0f, 0.0f, 0.0f});
    sub.moment_body_nm.x -= kWaterPitchDamping * I.x * w.x + kWaterPitchStiffness * I.x * (nose.y - kHullTrimSin);
    sub.moment_body_nm.z -= kWaterRollDamping * I.z * w.z + kWaterRollStiffness * I.z * right.y;
}

// Airframe `points` (the wingtips, tail and nose, or the belly): a stiff
// spring and damper against the ground and scraping friction against the
// point's motion over it. True when any point touches.
bool airframe_contact(FlightModel& m, SubStep& sub, std::span<AirframeContact> points) {
    // World height of a body point: the rotation's second row.
    const Quat& q = m.orientation;
    const Vec3 up_row{2.0f * (q.x * q.y + q.w * q.z), q.w * q.w - q.x * q.x + q.y * q.y - q.z * q.z,
                      2.0f * (q.y * q.z - q.w * q.x)};
    bool touched = false;
    const float h = sub.length_s;
    const InverseMass inverse(m);
    for (AirframeContact& point : points) {
        const float depth = m.ground_height - (m.position.y + dot(up_row, point.point));
        if (!(depth > 0.0f)) {
            point.compression_m = 0.0f;
            continue;
        }
        touched = true;
        const Mobility mob = inverse.at(point.point);
        const float k_wanted = kAirframeStiffnessPerM * m.mass_kg * kStandardGravityMps2;
        const float k = stable_spring(k_wanted, kSpringBudget, h, mob.up);
        const float c = stable_damping(kAirframeDamping * std::sqrt(k_wanted * m.mass_kg), kDampingBudget, h, mob.up);
        const float d = std::min(depth, kAirframeMaxCompressionM);
        point.compression_m = d;
        const Vec3 v = m.velocity + rotate(m.orientation, cross(m.angular_rate, point.point));
        const float normal = std::max(d * k - v.y * c, 0.0f);
        // Friction against the horizontal motion, linear when slow.
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        const float grip = kScrapeGrip * normal;
        const float linear = stable_damping(3.0f * normal, kDampingBudget, h, std::max(mob.across, mob.along));
        const float per_speed = speed * linear > grip ? grip / speed : linear;
        const Vec3 f_world{-v.x * per_speed, normal, -v.z * per_speed};
        sub.force_world_n += f_world;
        sub.moment_body_nm += cross(point.point, rotate_inverse(m.orientation, f_world));
    }
    return touched;
}

void gear_contact(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    const float h = sub.length_s;
    const float c_w = surface_friction_factor(m.weather.precipitation, m.oat_c);
    const float demand_left = std::max(copy.parking_brake, copy.left_brake);
    const float demand_right = std::max(copy.parking_brake, copy.right_brake);
    const float demand_centre = copy.parking_brake;
    const std::uint8_t autobrake =
        m.autobrake != 0 ? m.autobrake : (m.approach_rollout_active() ? kRolloutAutobrake : std::uint8_t{0});
    std::optional<float> forward_mps;  // speed along the nose, once a steering leg touches
    bool touched = false;
    const float share = 1.0f / static_cast<float>(std::max<std::size_t>(m.gear_legs.size(), 1));
    const InverseMass inverse(m);
    const float skid_friction = c_w * (m.ground_paved ? kSkidFrictionPaved : kSkidFrictionGrass);
    for (GearLeg& leg : m.gear_legs) {
        const Vec3& r = leg.contact;
        const bool steers = leg.max_steer_deg > 1.0f && !leg.skid;
        // Contact height; a free leg turns with the pedals as far as it goes.
        // A height that is not a number (a sub-step that ran away, screened
        // when the step ends) leaves the leg free, never loaded with it.
        const float y_w = m.position.y + rotate(m.orientation, r).y;
        if (!(y_w < m.ground_height)) {
            leg.steer_deg = steers ? steer_direction(leg) * copy.yoke_heading * leg.max_steer_deg : 0.0f;
            leg.compression_m = 0.0f;
            leg.grip_offset_m = {};
            leg.side_deflection_m = 0.0f;
            continue;
        }
        const Mobility mob = inverse.at(r);
        touched = true;
        // Steering on the ground, with less authority at speed.
        if (steers && !forward_mps) forward_mps = -rotate_inverse(m.orientation, m.velocity).z;
        const float steer_deg =
            steers ? steer_direction(leg) * copy.yoke_heading * steer_limit_deg(leg, *forward_mps, m.tip_over_g) : 0.0f;
        leg.steer_deg = steer_deg;
        // Compression and contact velocity.
        const float d = std::min(m.ground_height - y_w, 0.6f);
        leg.compression_m = d;
        const Vec3 v_c = m.velocity + rotate(m.orientation, cross(m.angular_rate, r));
        const Vec3 v_cb = rotate_inverse(m.orientation, v_c);
        // Rolling and side speed along the steered wheel.
        const float delta = steer_deg * kRadiansPerDegree;
        const float sd = std::sin(delta), cd = std::cos(delta);
        const float v_roll = sd * v_cb.x - cd * v_cb.z;
        const float v_side = cd * v_cb.x + sd * v_cb.z;
        if (!leg.skid) {
            float wheel =
                leg.wheel_angle_deg + v_roll / std::max(leg.tire_radius_m, 0.12f) * kRadiansPerDegreeInverse * h;
            wheel = std::fmod(wheel, 360.0f);
            if (wheel < 0.0f) wheel += 360.0f;
            leg.wheel_angle_deg = wheel;
        }
        // Normal force: progressive spring, damper stiffer on extension.
        const float damp_mult = v_c.y > 0.0f ? 1.35f : 1.0f;
        const float spring = stable_spring(leg.spring_n_per_m, kSpringBudget * share, h, mob.up);
        const float damper =
            stable_damping(leg.damper_ns_per_m * damp_mult, kDampingBudget * share, h, mob.up);
        const float normal =
            std::max(d * spring * (1.0f + 1.4f * std::min(d / 0.35f, 1.5f)) - v_c.y * damper, 0.0f);
        // A standing tyre holds where it stands; one that moves lets go.
        const float hold =
            std::clamp(1.0f - std::sqrt(v_c.x * v_c.x + v_c.z * v_c.z) / kHoldBelowMps, 0.0f, 1.0f);
        Vec3 offset_b{};
        if (hold > 0.0f) {
            leg.grip_offset_m += Vec3{v_c.x, 0.0f, v_c.z} * h;
            offset_b = rotate_inverse(m.orientation, leg.grip_offset_m);
        }
        float offset_roll = sd * offset_b.x - cd * offset_b.z;
        float offset_side = cd * offset_b.x + sd * offset_b.z;
        const float hold_stiffness = hold * normal / kGripDeflectionM;
        // Side friction, saturating below the tip-over load.
        const float side_limit = leg.side_grip * c_w * normal;
        const float castor = steers ? std::clamp((std::fabs(v_roll) - kCastorFromMps) / kCastorOverMps, 0.0f, 1.0f)
                                    : 0.0f;
        const float side_gain =
            (1.0f - castor) * stable_damping(kCorneringPerMps * normal, kDampingBudget * share, h, mob.across);
        const float side_hold =
            hold_axis(offset_side, stable_spring(hold_stiffness, kSpringBudget * share, h, mob.across), side_limit);
        // The rolling tyre's bend: it grows with the side speed and eases
        // off with the distance rolled (taken implicitly, so it never
        // overshoots whatever the sub-step); a standing tyre holds instead.
        float bend = hold > 0.0f ? 0.0f
                                 : (leg.side_deflection_m + v_side * h) /
                                       (1.0f + std::fabs(v_roll) * h / kSideRelaxationM);
        const float bend_stiffness = (1.0f - castor) * normal / kGripDeflectionM;
        const float side_bend =
            hold_axis(bend, stable_spring(bend_stiffness, kSpringBudget * share, h, mob.across), side_limit);
        leg.side_deflection_m = bend;
        const float f_side = std::clamp(-side_gain * v_side + side_hold + side_bend, -side_limit, side_limit);
        // Brake demand with the autobrake.
        float demand = r.x < -0.15f ? demand_left : (r.x > 0.15f ? demand_right : demand_centre);
        if (std::fabs(v_roll) > 2.0f && autobrake != 0 && copy.throttle < 0.15f) {
            demand = autobrake_demand(autobrake, demand, v_roll);
        }
        // Rolling and braking friction; hot brakes fade. A skid slides.
        const bool braked = leg.brakes && !leg.skid;
        const float fade =
            m.brake_temp_c > 500.0f ? std::clamp(1.0f - (m.brake_temp_c - 500.0f) / 720.0f, 0.45f, 1.0f) : 1.0f;
        const float mu = leg.skid ? skid_friction
                                  : (braked ? c_w * kBrakeFriction * demand * fade + kRollingFriction
                                            : kRollingFriction);
        const float roll_limit = mu * normal;
        const float roll_gain = stable_damping(3.0f * normal, kDampingBudget * share, h, mob.along);
        const float roll_hold =
            hold_axis(offset_roll, stable_spring(hold_stiffness, kSpringBudget * share, h, mob.along), roll_limit);
        const float f_roll = std::clamp(-roll_gain * v_roll + roll_hold, -roll_limit, roll_limit);
        if (hold > 0.0f) {
            const Vec3 back{sd * offset_roll + cd * offset_side, 0.0f, -cd * offset_roll + sd * offset_side};
            const Vec3 world = rotate(m.orientation, back);
            leg.grip_offset_m = {world.x, 0.0f, world.z};
        } else {
            leg.grip_offset_m = {};
        }
        // Brake heating.
        if (std::fabs(v_roll) > 1.0f && demand > 0.05f && braked) {
            m.brake_temp_c = std::min(
                m.brake_temp_c + demand * std::fabs(v_roll * f_roll) / std::max(4.5f * m.mass_kg, 8000.0f) * h, 950.0f);
        }
        // Wheel force into world axes and its moment about the CG.
        const Vec3 f_body{sd * f_roll + cd * f_side, 0.0f, -cd * f_roll + sd * f_side};
        const Vec3 f_world = rotate(m.orientation, f_body) + Vec3{0.0f, normal, 0.0f};
        sub.force_world_n += f_world;
        sub.moment_body_nm += cross(r, rotate_inverse(m.orientation, f_world));
    }
    touched = airframe_contact(m, sub, m.airframe_contacts) || touched;
    m.on_ground = touched;
    m.on_water = false;
}

// The gear folded up, or on its way: the legs carry nothing, and the belly
// scrapes along the ground with the airframe's other points.
void belly_contact(FlightModel& m, SubStep& sub) {
    for (GearLeg& leg : m.gear_legs) release_leg(leg);
    const bool belly = airframe_contact(m, sub, m.belly_contacts);
    m.on_ground = airframe_contact(m, sub, m.airframe_contacts) || belly;
    m.on_water = false;
}

}  // namespace

float surface_friction_factor(float precipitation, float oat_c) {
    const float p = std::clamp(precipitation, 0.0f, 1.0f);
    if (!(p > 0.1f)) return 1.0f;
    return oat_c < 0.5f ? std::max(1.0f - 0.65f * p, 0.28f) : std::max(1.0f - 0.38f * p, 0.55f);
}

void jato_and_hook(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    if (m.jato_timer > 0.0f) {
        m.jato_timer = std::max(m.jato_timer - sub.length_s, 0.0f);
        sub.force_body_n.z -= 35.0f * m.mass_kg;
    } else if (copy.tailhook && m.on_ground && sub.air_velocity_body_mps.z < -2.0f) {
        sub.force_body_n.z += std::clamp(-sub.air_velocity_body_mps.z / 25.0f, 0.15f, 1.0f) * 42.0f * m.mass_kg;
    }
}

void surface_contact(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    if (m.floats_on(m.ground_height, sub.origin_elevation_m)) {
        water_contact(m, sub);
    } else if (!m.wheels_down()) {
        belly_contact(m, sub);
    } else {
        // The belly rides clear above the wheels.
        for (AirframeContact& point : m.belly_contacts) point.compression_m = 0.0f;
        gear_contact(m, sub, copy);
    }
}

bool FlightModel::floats_on(float ground, float origin_elevation_m) const {
    return seaplane && ground + origin_elevation_m <= kWaterMaxElevationM;
}

void FlightModel::place_on_water(const Vec3& point, float heading_rad, float water) {
    position = {point.x, water + float_depth_m + kFloatReachM - 1.0f / kBuoyancyPerM, point.z};
    orientation = quat_about_y(-heading_rad) * quat_about_x(std::asin(kHullTrimSin));
    velocity = {};
    clear_for_placement();
    engine_rpm = 750.0f;
    on_ground = false;
    on_water = true;
    ground_height = water;
    update_air_data(0.0f);
}

void brake_cooling(FlightModel& m, const SubStep& sub) {
    const float rate = std::min((std::min(sub.airspeed_mps / 90.0f, 0.08f) + 0.012f) * sub.length_s, 1.0f);
    m.brake_temp_c += rate * (std::max(m.oat_c, -40.0f) - m.brake_temp_c);
}

void pushback_step(FlightModel& m, float dt, const ControlInputs& copy) {
    if (m.pushback == 0) return;
    if (!m.on_ground || copy.throttle > 0.35f || copy.parking_brake > 0.85f) {
        m.pushback = 0;
        return;
    }
    const Vec3 tail = rotate(m.orientation, {0.0f, 0.0f, 1.0f});
    const Vec3 b = normalize_or_zero({tail.x, 0.0f, tail.z});
    m.velocity = {3.5f * b.x, 0.0f, 3.5f * b.z};
    m.position.x += m.velocity.x * dt;
    m.position.z += m.velocity.z * dt;
    float yaw_rate = 0.0f;
    if (m.pushback == 254) yaw_rate = 0.14f;
    if (m.pushback == 253) yaw_rate = -0.14f;
    if (std::fabs(yaw_rate) > 0.001f) {
        const float half = yaw_rate * dt / 2.0f;
        Quat q = Quat{0.0f, std::sin(half), 0.0f, std::cos(half)} * m.orientation;
        const float len = length(q);
        m.orientation = Quat{q.x / len, q.y / len, q.z / len, q.w / len};
    }
}

}  // namespace corvane
