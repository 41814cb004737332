// Trim of the flight model and its reference speeds (trim.hpp).
#include "corvane/fdm/trim.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "aero_internal.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/engine_gauges.hpp"
#include "fdm_math.hpp"
#include "propulsion_internal.hpp"
#include "substep_internal.hpp"

namespace corvane {

namespace {

// ---------------------------------------------------------------------------
// Numbers of the solver
// ---------------------------------------------------------------------------

// A trim holds when what is left of the accelerations is below these: along
// and across the path (m/s²) and in pitch (rad/s²). Over a minute they move
// the speed by a fraction of a knot and the attitude by well under a degree.
constexpr float kAlongTolMps2 = 0.003f;
constexpr float kNormalTolMps2 = 0.003f;
constexpr float kPitchTolRadps2 = 0.0003f;
constexpr int kNewtonIterations = 40;
constexpr int kLineSearchHalvings = 8;

// The unknowns' ranges: the angle of attack from a pushed-over glide to the
// stall, the pilot's levers, and a glide's path.
constexpr float kLowestAoaDeg = -10.0f;
constexpr float kMinTrim = -0.5f, kMaxTrim = 0.5f;
constexpr float kSteepestGlideDeg = -45.0f, kHighestGlideDeg = 10.0f;
// Finite-difference steps of the Jacobian.
constexpr float kAoaStepDeg = 0.02f;
constexpr float kLeverStep = 0.002f;
constexpr float kPathStepDeg = 0.02f;

// The reference speeds look for the stall from here (m/s) and weigh the
// wing at this many angles from kStallSweepFromDeg to the stall angle.
constexpr float kStallSearchStartMps = 30.0f;
constexpr float kStallSweepFromDeg = -2.0f;
constexpr int kStallSweepSteps = 24;
constexpr int kStallSpeedIterations = 8;
constexpr float kApproachOverStall = 1.3f;
// The approach flaps where the aircraft has them: the finals' half flaps.
constexpr float kApproachFlaps = 0.5f;
// Cruise: the throttle level flight takes there, and its limits.
constexpr float kCruiseThrottle = 0.75f;
constexpr float kCruiseOfVne = 0.8f;
constexpr float kCruiseOfMmo = 0.9f;
constexpr int kCruiseScanSteps = 12;
constexpr int kCruiseBisections = 10;
// The best glide: the speeds scanned over its range, then the golden-section
// steps about the flattest of them.
constexpr int kGlideScanSteps = 10;
constexpr int kGlideGoldenSteps = 12;
constexpr float kGoldenShare = 0.381966f;  // (3 − √5) / 2
// The speed functions weigh the wing this far above the ground (m), out of
// its ground effect.
constexpr float kOutOfGroundEffectM = 5000.0f;
// Flaps out above Vfe + this (kt) jam (the airframe's flap limit).
constexpr float kFlapJamMarginKt = 18.0f;
constexpr float kFlapJamFrom = 0.2f;

// ---------------------------------------------------------------------------
// The bench: a scratch copy of the model whose forces are weighed
// ---------------------------------------------------------------------------

// One state to weigh: the angle of attack and the path (degrees), and the
// pilot's throttle and pitch command (yoke plus elevator trim).
struct State {
    float aoa_deg = 0.0f;
    float path_deg = 0.0f;
    float throttle = 0.0f;
    float pitch_command = 0.0f;
};

// What is left of the accelerations at a state: along the path and across
// it (up positive, m/s²), and about the body axes (rad/s²).
struct Residual {
    float along_mps2 = 0.0f;
    float normal_mps2 = 0.0f;
    float pitch_radps2 = 0.0f;
    float yaw_radps2 = 0.0f;
    float roll_radps2 = 0.0f;
};

Quat nose_up(float pitch_deg) { return quat_about_x(pitch_deg * kRadiansPerDegree); }

// Direction of a path `path_deg` above the horizon, nose north, and the
// upward normal to it in the same vertical plane.
Vec3 path_direction(float path_deg) {
    const float g = path_deg * kRadiansPerDegree;
    return {0.0f, std::sin(g), -std::cos(g)};
}
Vec3 path_normal(float path_deg) {
    const float g = path_deg * kRadiansPerDegree;
    return {0.0f, std::cos(g), std::sin(g)};
}

class Bench {
public:
    // `height_m`: when set, the scratch model flies this far above its
    // ground (out of ground effect), else as high as the model is.
    Bench(const FlightModel& model, float origin_elevation_m, float airspeed_mps, float flap_ratio, bool gear_down,
          float mixture, std::optional<float> height_m = std::nullopt)
        : m_(model), origin_elevation_m_(origin_elevation_m), airspeed_mps_(airspeed_mps) {
        m_.on_ground = false;
        m_.on_water = false;
        m_.angular_rate = {};
        m_.air_wind_mps = {};  // weighed through air at rest
        m_.ap_master = false;
        m_.autothrottle = false;
        m_.force_vectors.clear();
        m_.recorder.clear();
        if (height_m) m_.ground_height = m_.position.y - *height_m;
        m_.gear_ratio = (gear_down || !m_.gear_retractable) ? 1.0f : 0.0f;
        flap_ratio_ = m_.flaps_jammed ? m_.flap_hold : std::clamp(flap_ratio, 0.0f, 1.0f);
        controls_.mixture = std::clamp(finite_or(mixture, 1.0f), 0.0f, 1.0f);
        controls_.flap_request = flap_ratio_;
        controls_.gear_down = gear_down;
        controls_.parking_brake = 0.0f;
        can_run_ = engines_can_run(m_, controls_.mixture);
    }

    float flap_ratio() const { return flap_ratio_; }
    float mass_kg() const { return m_.mass_kg; }
    const FlightModel& model() const { return m_; }
    void set_airspeed(float v_mps) { airspeed_mps_ = v_mps; }

    // The accelerations at `s`, and the air data there in the scratch model.
    Residual weigh(const State& s) {
        m_.orientation = nose_up(s.path_deg + s.aoa_deg);
        m_.velocity = path_direction(s.path_deg) * airspeed_mps_;
        m_.update_air_data(origin_elevation_m_);
        controls_.throttle = std::clamp(s.throttle, 0.0f, 1.0f);
        controls_.yoke_pitch = 0.0f;
        controls_.elevator_trim = 0.0f;
        settle_engines(controls_.throttle);

        SubStep sub;
        sub.length_s = FlightModel::kMaxSubStepS;
        set_substep_atmosphere(m_, sub, origin_elevation_m_);
        set_substep_airflow(m_, sub, Vec3{}, s.pitch_command);  // through air at rest
        aero_and_propulsion(m_, sub, controls_);

        const Vec3 weight{0.0f, -m_.mass_kg * kStandardGravityMps2, 0.0f};
        const Vec3 force = rotate(m_.orientation, sub.force_body_n) + weight;
        Residual r;
        r.along_mps2 = dot(force, path_direction(s.path_deg)) / m_.mass_kg;
        r.normal_mps2 = dot(force, path_normal(s.path_deg)) / m_.mass_kg;
        r.pitch_radps2 = sub.moment_body_nm.x / m_.inertia.x;
        r.yaw_radps2 = sub.moment_body_nm.y / m_.inertia.y;
        r.roll_radps2 = sub.moment_body_nm.z / m_.inertia.z;
        return r;
    }

    // The engines as they run settled at the pilot's `throttle`: each fan
    // or propeller at the speed the propulsion spools it to, so that the
    // propulsion phase weighs the thrust of the steady state.
    void settle_engines(float throttle) { settle_engine_state(m_, throttle, controls_.mixture, airspeed_mps_); }

    // Indicated airspeed and angle of attack of the last weighed state.
    float ias_kt() const { return m_.ias_kt; }
    float air_data_aoa_deg() const { return m_.aoa_deg; }
    float stall_angle_deg() const { return airframe_stall_angle_deg(m_, flap_ratio_); }
    bool engines_run() const { return can_run_ && !m_.unpowered && !m_.rotorcraft; }

private:
    FlightModel m_;
    ControlInputs controls_;
    float origin_elevation_m_ = 0.0f;
    float airspeed_mps_ = 0.0f;
    float flap_ratio_ = 0.0f;
    bool can_run_ = false;
};

// ---------------------------------------------------------------------------
// The solver
// ---------------------------------------------------------------------------

// Three unknowns x and the three balances r they must zero.
using Vec3d = std::array<double, 3>;
using Mat3d = std::array<Vec3d, 3>;

// Solves a x = b by Gaussian elimination with partial pivoting; none when
// the matrix is singular.
std::optional<Vec3d> solve3(Mat3d a, Vec3d b) {
    for (std::size_t c = 0; c < 3; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (!(std::fabs(a[p][c]) > 1e-12)) return std::nullopt;
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (std::size_t r = c + 1; r < 3; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < 3; ++k) a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    Vec3d x{};
    for (std::size_t i = 3; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < 3; ++k) s -= a[i][k] * x[k];
        x[i] = s / a[i][i];
    }
    return x;
}

Vec3d balances(const Residual& r) {
    return {static_cast<double>(r.along_mps2), static_cast<double>(r.normal_mps2),
            static_cast<double>(r.pitch_radps2)};
}

// Size of what is left, each balance over its tolerance.
double misfit(const Residual& r) {
    const double a = static_cast<double>(r.along_mps2 / kAlongTolMps2);
    const double n = static_cast<double>(r.normal_mps2 / kNormalTolMps2);
    const double p = static_cast<double>(r.pitch_radps2 / kPitchTolRadps2);
    return std::sqrt(a * a + n * n + p * p);
}

bool holds(const Residual& r) {
    return std::fabs(r.along_mps2) < kAlongTolMps2 && std::fabs(r.normal_mps2) < kNormalTolMps2 &&
           std::fabs(r.pitch_radps2) < kPitchTolRadps2;
}

// The unknowns of one trim in the solver's order: angle of attack, then the
// throttle (or the glide's path), then the pitch command.
struct Unknowns {
    bool glide = false;
    float path_deg = 0.0f;  // held when not a glide
    float throttle = 0.0f;  // held in a glide
    Vec3d lo{}, hi{}, step{};

    State state(const Vec3d& x) const {
        State s;
        s.aoa_deg = static_cast<float>(x[0]);
        s.path_deg = glide ? static_cast<float>(x[1]) : path_deg;
        s.throttle = glide ? throttle : static_cast<float>(x[1]);
        s.pitch_command = static_cast<float>(x[2]);
        return s;
    }
    Vec3d clamp(Vec3d x) const {
        for (std::size_t i = 0; i < 3; ++i) x[i] = std::clamp(x[i], lo[i], hi[i]);
        return x;
    }
};

struct Solved {
    Vec3d x{};
    Residual r;
    bool held = false;
};

// Damped Newton over the box of the unknowns, the Jacobian by forward
// differences (stepping back from an upper bound).
Solved newton(Bench& bench, const Unknowns& u, Vec3d x) {
    x = u.clamp(x);
    Solved s;
    s.x = x;
    s.r = bench.weigh(u.state(x));
    for (int it = 0; it < kNewtonIterations && !holds(s.r); ++it) {
        Mat3d j{};
        const Vec3d r0 = balances(s.r);
        for (std::size_t c = 0; c < 3; ++c) {
            Vec3d xs = s.x;
            const double h = s.x[c] + u.step[c] > u.hi[c] ? -u.step[c] : u.step[c];
            xs[c] += h;
            const Vec3d r1 = balances(bench.weigh(u.state(xs)));
            for (std::size_t row = 0; row < 3; ++row) j[row][c] = (r1[row] - r0[row]) / h;
        }
        const auto dx = solve3(j, {-r0[0], -r0[1], -r0[2]});
        if (!dx) break;
        double lambda = 1.0;
        bool improved = false;
        for (int k = 0; k < kLineSearchHalvings; ++k, lambda *= 0.5) {
            const Vec3d xn = u.clamp({s.x[0] + lambda * (*dx)[0], s.x[1] + lambda * (*dx)[1],
                                      s.x[2] + lambda * (*dx)[2]});
            const Residual rn = bench.weigh(u.state(xn));
            if (misfit(rn) < misfit(s.r)) {
                s.x = xn;
                s.r = rn;
                improved = true;
                break;
            }
        }
        if (!improved) break;
    }
    s.held = holds(s.r);
    return s;
}

std::string speed_text(float v_mps) { return fmt::format("{:.0f} kt", v_mps * kKnotsPerMps); }

// Why a solve that did not hold failed, from where its unknowns ended.
Error failure(const Unknowns& u, const Solved& s, float airspeed_mps, float stall_deg) {
    const std::string at = speed_text(airspeed_mps);
    const float aoa = static_cast<float>(s.x[0]);
    const float cmd = static_cast<float>(s.x[2]);
    if (aoa >= stall_deg - 0.01f && s.r.normal_mps2 < 0.0f)
        return Error(fmt::format("Trim: the wing stalls before it lifts the weight at {}", at));
    if ((cmd <= kMinTrim + 1e-4f && s.r.pitch_radps2 > 0.0f) || (cmd >= kMaxTrim - 1e-4f && s.r.pitch_radps2 < 0.0f))
        return Error(fmt::format("Trim: the elevator trim cannot balance the pitch at {} (needs {} than {:.1f})", at,
                                 cmd < 0.0f ? "more nose-down" : "more nose-up", cmd));
    if (!u.glide) {
        const float throttle = static_cast<float>(s.x[1]);
        if (throttle >= 1.0f - 1e-4f && s.r.along_mps2 < 0.0f)
            return Error(fmt::format("Trim: not enough thrust for a {:.1f}° path at {}", u.path_deg, at));
        if (throttle <= 1e-4f && s.r.along_mps2 > 0.0f)
            return Error(fmt::format("Trim: too little drag for a {:.1f}° path at {} with the throttle at idle",
                                     u.path_deg, at));
    }
    return Error(fmt::format("Trim: no steady flight found at {}", at));
}

// The angle of attack that gives a wing lifting the weight at `airspeed` a
// first guess: the lift there, linear from two states, solved for 1 g.
float first_aoa_deg(Bench& bench, float path_deg, float throttle) {
    const Residual a = bench.weigh({0.0f, path_deg, throttle, 0.0f});
    const Residual b = bench.weigh({4.0f, path_deg, throttle, 0.0f});
    const float slope = (b.normal_mps2 - a.normal_mps2) / 4.0f;
    if (!(slope > 1e-3f)) return 2.0f;
    return std::clamp(-a.normal_mps2 / slope, kLowestAoaDeg, 12.0f);
}

// The checks of the file's limits at the trimmed state.
std::optional<Error> past_limits(const FlightModel& model, const Bench& bench, float flap_ratio, float airspeed_mps) {
    const float ias = bench.ias_kt();
    const std::string at = speed_text(airspeed_mps);
    if (ias > model.vne_kt) return Error(fmt::format("Trim: {} is above the Vne of {:.0f} kt", at, model.vne_kt));
    if (bench.model().mach > model.mmo)
        return Error(fmt::format("Trim: {} is above the Mmo of {:.2f}", at, model.mmo));
    if (flap_ratio > kFlapJamFrom && ias > model.vfe_kt + kFlapJamMarginKt)
        return Error(fmt::format("Trim: flaps out at {} would jam above the Vfe of {:.0f} kt", at, model.vfe_kt));
    return std::nullopt;
}

Result<Trim> solve_trim(const FlightModel& model, const TrimRequest& request, float origin_elevation_m,
                        std::optional<float> height_m) {
    if (model.rotorcraft) return fail("Trim: a rotorcraft has no wing to trim");
    if (!(request.airspeed_mps > 1.0f) || !std::isfinite(request.airspeed_mps))
        return fail("Trim: the airspeed must be above 1 m/s");
    if (!std::isfinite(request.flight_path_deg)) return fail("Trim: the flight path is not a number");
    Bench bench(model, origin_elevation_m, request.airspeed_mps, request.flap_ratio, request.gear_down,
                request.mixture, height_m);

    Unknowns u;
    u.glide = request.glide || !bench.engines_run();
    u.path_deg = std::clamp(request.flight_path_deg, -89.0f, 89.0f);
    u.throttle = 0.0f;
    const float stall_deg = bench.stall_angle_deg();
    const auto d = [](float v) { return static_cast<double>(v); };
    u.lo = {d(kLowestAoaDeg), d(u.glide ? kSteepestGlideDeg : 0.0f), d(kMinTrim)};
    u.hi = {d(stall_deg), d(u.glide ? kHighestGlideDeg : 1.0f), d(kMaxTrim)};
    u.step = {d(kAoaStepDeg), d(u.glide ? kPathStepDeg : kLeverStep), d(kLeverStep)};

    const float path_guess = u.glide ? -3.0f : u.path_deg;
    const float throttle_guess = u.glide ? 0.0f : 0.5f;
    const float aoa = first_aoa_deg(bench, path_guess, throttle_guess);
    Solved s = newton(bench, u, {d(aoa), d(u.glide ? path_guess : throttle_guess), 0.0});
    if (!s.held) {
        // A second start from the other end of the lever, for the case the
        // first ran into a bound on the way.
        const Solved again = newton(bench, u, {d(aoa), u.glide ? -8.0 : 0.9, 0.2});
        if (misfit(again.r) < misfit(s.r)) s = again;
    }
    if (!s.held) return tl::unexpected(failure(u, s, request.airspeed_mps, stall_deg));

    const State st = u.state(s.x);
    bench.weigh(st);
    if (auto e = past_limits(model, bench, bench.flap_ratio(), request.airspeed_mps)) return tl::unexpected(*e);
    if (bench.air_data_aoa_deg() > stall_deg)
        return fail(fmt::format("Trim: the wing stalls before it lifts the weight at {}",
                                speed_text(request.airspeed_mps)));

    Trim t;
    t.request = request;
    t.flight_path_deg = st.path_deg;
    t.aoa_deg = st.aoa_deg;
    t.pitch_deg = st.path_deg + st.aoa_deg;
    t.throttle = st.throttle;
    t.elevator_trim = st.pitch_command;
    t.flap_ratio = bench.flap_ratio();
    t.ias_kt = bench.ias_kt();
    return t;
}

// The lift (m/s² across a level path, weight not counted) the wing gives
// at `aoa_deg` with the elevator balancing the pitch as far as the yoke
// and trim reach, engines at idle.
float balanced_lift_mps2(Bench& bench, float aoa_deg) {
    const auto at = [&](float cmd) { return bench.weigh({aoa_deg, 0.0f, 0.0f, cmd}); };
    float lo = -1.0f, hi = 1.0f;
    Residual rlo = at(lo), rhi = at(hi);
    Residual best = std::fabs(rlo.pitch_radps2) < std::fabs(rhi.pitch_radps2) ? rlo : rhi;
    if ((rlo.pitch_radps2 > 0.0f) != (rhi.pitch_radps2 > 0.0f)) {
        // The pitch moment grows with the pull: regula falsi on the bracket.
        for (int i = 0; i < 12; ++i) {
            const float f = rlo.pitch_radps2 / (rlo.pitch_radps2 - rhi.pitch_radps2);
            const float mid = lo + std::clamp(f, 0.05f, 0.95f) * (hi - lo);
            const Residual rm = at(mid);
            best = rm;
            if (std::fabs(rm.pitch_radps2) < kPitchTolRadps2) break;
            if ((rm.pitch_radps2 > 0.0f) == (rlo.pitch_radps2 > 0.0f)) {
                lo = mid;
                rlo = rm;
            } else {
                hi = mid;
                rhi = rm;
            }
        }
    }
    return best.normal_mps2 + kStandardGravityMps2;
}

bool has_lifting_surface(const FlightModel& model) {
    return std::any_of(model.wing_elements.begin(), model.wing_elements.end(),
                       [](const WingElement& e) { return e.normal.y > 0.5f; });
}

// The true airspeeds (m/s) a cruise or a best glide is sought between at
// the model's height: from 1.3 × the clean stall speed up to the cruise
// limits, 0.8 Vne or 0.9 Mmo, whichever is slower. The fastest may lie
// below the slowest (limits below the stall); each search says what then.
struct CruiseSpeedRange {
    float slowest_mps = 0.0f;
    float fastest_mps = 0.0f;
};

Result<CruiseSpeedRange> cruise_speed_range(const FlightModel& model, float origin_elevation_m) {
    const Result<float> stall = stall_speed_mps(model, 0.0f, false, origin_elevation_m);
    if (!stall) return tl::unexpected(stall.error());
    const Atmosphere air = isa_atmosphere(model.position.y + origin_elevation_m);
    const float sigma = air.density_kgm3 / kSeaLevelDensityKgm3;
    const float vne_tas = kCruiseOfVne * model.vne_kt / kKnotsPerMps / std::sqrt(std::max(sigma, 0.01f));
    const float mmo_tas = kCruiseOfMmo * model.mmo * std::max(air.speed_of_sound_mps, 250.0f);
    return CruiseSpeedRange{kApproachOverStall * *stall, std::min(vne_tas, mmo_tas)};
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Trim
// ---------------------------------------------------------------------------

Result<Trim> trim_flight(const FlightModel& model, const TrimRequest& request, float origin_elevation_m) {
    return solve_trim(model, request, origin_elevation_m, std::nullopt);
}

void apply_trim(FlightModel& model, ControlInputs& controls, const Trim& trim, float heading_rad,
                float origin_elevation_m) {
    const float heading = finite_or(heading_rad, 0.0f);
    const Quat turn = quat_about_y(-heading);
    const float v = trim.request.airspeed_mps;

    // The placement takes the steady wind the trimmed airspeed is flown in.
    model.clear_for_placement();
    model.orientation = turn * nose_up(trim.pitch_deg);
    model.velocity = rotate(turn, path_direction(trim.flight_path_deg)) * v + model.air_wind_mps;
    model.on_ground = false;
    model.gear_ratio = (trim.request.gear_down || !model.gear_retractable) ? 1.0f : 0.0f;
    if (!model.flaps_jammed) model.flap_hold = trim.flap_ratio;
    settle_engine_state(model, trim.throttle, trim.request.mixture, v);

    controls.throttle = trim.throttle;
    controls.elevator_trim = trim.elevator_trim;
    controls.yoke_pitch = 0.0f;
    controls.yoke_roll = 0.0f;
    controls.yoke_heading = 0.0f;
    controls.flap_request = trim.request.flap_ratio;
    controls.gear_down = trim.request.gear_down || !model.gear_retractable;
    controls.mixture = trim.request.mixture;
    controls.parking_brake = 0.0f;
    controls.left_brake = 0.0f;
    controls.right_brake = 0.0f;
    controls.speedbrake = 0.0f;
    model.update_air_data(origin_elevation_m);
}

Result<Trim> approach_trim(const FlightModel& model, float floor_mps, float flight_path_deg, float origin_elevation_m,
                           float mixture) {
    const Result<float> approach = approach_speed_mps(model, origin_elevation_m);
    if (!approach) return tl::unexpected(approach.error());
    TrimRequest r;
    r.mixture = mixture;
    r.airspeed_mps = std::max(*approach, finite_or(floor_mps, 0.0f));
    r.flight_path_deg = flight_path_deg;
    r.flap_ratio = approach_flap_ratio(model);
    r.gear_down = true;
    Result<Trim> t = trim_flight(model, r, origin_elevation_m);
    if (t) return t;
    TrimRequest glide = r;
    glide.glide = true;
    if (Result<Trim> g = trim_flight(model, glide, origin_elevation_m)) return g;
    return t;
}

Result<Trim> cruise_trim(const FlightModel& model, float floor_mps, float origin_elevation_m, float mixture) {
    const Result<float> cruise = cruise_speed_mps(model, origin_elevation_m);
    if (!cruise) return tl::unexpected(cruise.error());
    TrimRequest r;
    r.mixture = mixture;
    r.airspeed_mps = std::max(*cruise, finite_or(floor_mps, 0.0f));
    if (Result<Trim> t = trim_flight(model, r, origin_elevation_m)) return t;
    r.airspeed_mps = *cruise;
    return trim_flight(model, r, origin_elevation_m);
}

Result<Trim> best_glide_trim(const FlightModel& model, float origin_elevation_m) {
    const Result<CruiseSpeedRange> range = cruise_speed_range(model, origin_elevation_m);
    if (!range) return tl::unexpected(range.error());
    const float lo = range->slowest_mps;
    const float hi = std::max(range->fastest_mps, lo);

    // The glide at `v`, and its path (the flatter the better; none where it
    // does not trim).
    const auto glide_at = [&](float v) {
        TrimRequest r;
        r.airspeed_mps = v;
        r.glide = true;
        return trim_flight(model, r, origin_elevation_m);
    };
    const auto path_of = [](const Result<Trim>& t) {
        return t ? t->flight_path_deg : -std::numeric_limits<float>::infinity();
    };
    // The flattest of the scanned speeds, then golden-section steps within
    // a scan step either side of it (the path's curve over the speed has
    // one top there).
    const float scan_step = (hi - lo) / static_cast<float>(kGlideScanSteps);
    float best_v = lo;
    Result<Trim> best = glide_at(lo);
    for (int k = 1; k <= kGlideScanSteps; ++k) {
        const float v = lo + scan_step * static_cast<float>(k);
        Result<Trim> t = glide_at(v);
        if (path_of(t) > path_of(best)) {
            best = std::move(t);
            best_v = v;
        }
    }
    if (!best) return best;
    float a = std::max(best_v - scan_step, lo), b = std::min(best_v + scan_step, hi);
    float v1 = a + kGoldenShare * (b - a), v2 = b - kGoldenShare * (b - a);
    Result<Trim> t1 = glide_at(v1), t2 = glide_at(v2);
    for (int k = 0; k < kGlideGoldenSteps; ++k) {
        // Keep the flatter inner point; the other bounds the interval.
        Result<Trim>& taken = path_of(t1) >= path_of(t2) ? t1 : t2;
        if (path_of(taken) > path_of(best)) best = taken;
        if (&taken == &t1) {
            b = v2;
            v2 = v1;
            t2 = std::move(t1);
            v1 = a + kGoldenShare * (b - a);
            t1 = glide_at(v1);
        } else {
            a = v1;
            v1 = v2;
            t1 = std::move(t2);
            v2 = b - kGoldenShare * (b - a);
            t2 = glide_at(v2);
        }
    }
    for (const Result<Trim>* t : {&t1, &t2})
        if (path_of(*t) > path_of(best)) best = *t;
    return best;
}

// ---------------------------------------------------------------------------
// [SECTION] Reference speeds
// ---------------------------------------------------------------------------

Result<float> stall_speed_mps(const FlightModel& model, float flap_ratio, bool gear_down, float origin_elevation_m) {
    if (model.rotorcraft) return fail("Stall speed: a rotorcraft's rotor does not stall");
    if (!has_lifting_surface(model)) return fail("Stall speed: the aircraft has no lifting surface");
    Bench bench(model, origin_elevation_m, kStallSearchStartMps, flap_ratio, gear_down, 1.0f, kOutOfGroundEffectM);
    const float top = bench.stall_angle_deg();
    float v = kStallSearchStartMps;
    for (int it = 0; it < kStallSpeedIterations; ++it) {
        bench.set_airspeed(v);
        // The most lift over the angles up to the stall angle.
        float best = -1e30f, best_aoa = kStallSweepFromDeg;
        const float span = top - kStallSweepFromDeg;
        for (int k = 0; k <= kStallSweepSteps; ++k) {
            const float a = kStallSweepFromDeg + span * static_cast<float>(k) / static_cast<float>(kStallSweepSteps);
            const float lift = balanced_lift_mps2(bench, a);
            if (lift > best) best = lift, best_aoa = a;
        }
        // Refined about the best angle, a step either side.
        float lo = std::max(best_aoa - span / kStallSweepSteps, kStallSweepFromDeg);
        float hi = std::min(best_aoa + span / kStallSweepSteps, top);
        for (int k = 0; k < 10; ++k) {
            const float a = lo + (hi - lo) * 0.382f, b = lo + (hi - lo) * 0.618f;
            if (balanced_lift_mps2(bench, a) > balanced_lift_mps2(bench, b)) hi = b; else lo = a;
        }
        best = std::max(best, balanced_lift_mps2(bench, 0.5f * (lo + hi)));
        if (!(best > 0.0f)) return fail("Stall speed: the wing gives no lift");
        const float next = v * std::sqrt(kStandardGravityMps2 / best);
        if (!std::isfinite(next)) return fail("Stall speed: the wing gives no lift");
        const bool settled = std::fabs(next - v) < 0.01f;
        v = next;
        if (settled) break;
    }
    return v;
}

float approach_flap_ratio(const FlightModel& model) {
    const bool flaps = std::any_of(model.wing_elements.begin(), model.wing_elements.end(),
                                   [](const WingElement& e) { return e.flap; });
    return flaps ? kApproachFlaps : 0.0f;
}

Result<float> approach_speed_mps(const FlightModel& model, float origin_elevation_m) {
    const Result<float> stall = stall_speed_mps(model, approach_flap_ratio(model), true, origin_elevation_m);
    if (!stall) return stall;
    return kApproachOverStall * *stall;
}

Result<float> cruise_speed_mps(const FlightModel& model, float origin_elevation_m) {
    const Result<CruiseSpeedRange> range = cruise_speed_range(model, origin_elevation_m);
    if (!range) return tl::unexpected(range.error());
    const float lo = range->slowest_mps;
    const float hi = range->fastest_mps;
    if (!(hi > lo)) return lo;

    // The throttle level flight takes at `v`; above 1 where full throttle
    // does not hold it.
    const auto throttle_at = [&](float v) -> std::optional<float> {
        TrimRequest r;
        r.airspeed_mps = v;
        Result<Trim> t = solve_trim(model, r, origin_elevation_m, kOutOfGroundEffectM);
        if (t) return t->throttle;
        return std::nullopt;
    };
    if (model.unpowered) return lo;
    // From the fastest speed down: the first that trims at or below the
    // cruise throttle, then bisected against the step above it (where the
    // throttle is higher or full throttle does not hold it). Slow speeds may
    // not trim at all (the elevator trim runs out), so the search never
    // starts from there.
    // Heavy with fuel, an aircraft may need more than the cruise throttle at
    // every speed it trims at: its weight asks for more power, and the fuel's
    // forward CG takes the slow speeds out of the elevator trim's reach. It
    // then cruises at the scanned speed that takes the least throttle.
    const std::optional<float> fast = throttle_at(hi);
    if (fast && *fast <= kCruiseThrottle) return hi;
    float above = hi;
    std::optional<float> least_throttle_speed = fast ? std::optional<float>(hi) : std::nullopt;
    float least_throttle = fast ? *fast : std::numeric_limits<float>::infinity();
    for (int k = 1; k <= kCruiseScanSteps; ++k) {
        const float v = hi - (hi - lo) * static_cast<float>(k) / static_cast<float>(kCruiseScanSteps);
        const std::optional<float> t = throttle_at(v);
        if (t && *t < least_throttle) {
            least_throttle = *t;
            least_throttle_speed = v;
        }
        if (!t || *t > kCruiseThrottle) {
            above = v;
            continue;
        }
        float a = v, b = above;  // at or below the cruise throttle at a, above (or no trim) at b
        for (int i = 0; i < kCruiseBisections; ++i) {
            const float mid = 0.5f * (a + b);
            const std::optional<float> tm = throttle_at(mid);
            if (tm && *tm <= kCruiseThrottle) a = mid; else b = mid;
        }
        return a;
    }
    if (least_throttle_speed) return *least_throttle_speed;
    return fail("Cruise speed: level flight does not trim at any speed");
}

}  // namespace corvane
