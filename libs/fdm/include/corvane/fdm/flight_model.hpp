#pragma once
// The flight model of the one aircraft the user flies: a rigid body with six
// degrees of freedom, blade-element wings over airfoil polars, engines, fuel
// tanks, gear legs, systems, weather, a recorder ring and the force display.
//
// Index
// [SECTION] Records of the model's parts
// [SECTION] Recorder ring
// [SECTION] FlightModel
// [SECTION] Construction helpers
//
// Units: metres, seconds, kilograms, newtons and radians inside; degrees,
// knots and feet where a name says so. Local frame: x east, y up, −z north,
// origin at the airport reference. Body axes: x to the right wing, y up, z
// aft (the nose points along −z); rotations about body x are pitch, about y
// yaw, about z roll. Every position the model keeps is relative to the centre
// of gravity.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/dataref_slots.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/fdm/weather.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/afl.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Records of the model's parts
// ---------------------------------------------------------------------------

// The straight part of an airfoil's lift curve about 0°: the lift
// coefficient there and its rise per degree.
struct AirfoilLiftLine {
    float at_zero = 0.0f;
    float per_deg = 0.0f;
};

// One engine. All engines share one throttle, mixture and running state;
// each has its own spool, temperatures, thrust and failure.
struct EngineState {
    std::uint64_t index = 0;
    Vec3 position;                 // m, relative to the CG
    float prop_diameter_m = 1.9f;
    float prop_direction = 1.0f;   // +1 or −1
    float throttle = 0.0f;         // effective throttle 0..1
    float n1_pct = 22.0f;
    float n2_pct = 62.0f;
    float egt_c = 420.0f;
    float fuel_flow_kgs = 0.0f;
    float oil_pressure_psi = 52.0f;
    float oil_temp_c = 82.0f;
    float rpm = 750.0f;
    float thrust_n = 0.0f;
    bool running = true;
    bool failed = false;
    bool feathered = false;
};

struct FuelTank {
    std::uint64_t index = 0;
    float capacity_kg = 0.0f;
    float fuel_kg = 0.0f;
    Vec3 position;  // m, relative to the CG (x positive to the right)
};

// One blade element of a wing segment.
struct WingElement {
    std::uint64_t root_airfoil = 0;  // index into FlightModel::airfoils
    std::uint64_t tip_airfoil = 0;
    Vec3 position;         // m, relative to the CG
    Vec3 normal;           // lift normal, z always 0
    float area_m2 = 0.01f;
    float chord_m = 0.1f;
    float incidence_deg = 0.0f;
    float side = 1.0f;            // the segment's right-side multiplier
    float span_fraction = 0.5f;   // 0 root .. 1 tip, blends the two airfoils
    bool aileron = false;
    bool elevator = false;
    bool rudder = false;
    bool flap = false;
};

struct GearLeg {
    Vec3 contact;                // m, relative to the CG
    float tire_radius_m = 0.15f;
    float spring_n_per_m = 18000.0f;
    float damper_ns_per_m = 2500.0f;
    float max_steer_deg = 0.0f;
    // Friction coefficient at which the tyre's side force saturates (before
    // the runway's wet or snow factor); the construction keeps it below the
    // sideways load that would tip the aircraft over its gear.
    float side_grip = 0.85f;
    // m along the body from a steering leg to the other legs: the steering
    // angle is held to turns of a bounded sideways acceleration at speed.
    float wheelbase_m = 0.0f;
    float compression_m = 0.0f;
    float steer_deg = 0.0f;
    float wheel_angle_deg = 0.0f;  // 0..360
    // m, world x and z: how far the contact point has moved since the tyre
    // last stood still on the ground. A tyre that stands holds against it,
    // up to its grip, as a parked tyre does; zero while it rolls or is free.
    Vec3 grip_offset_m;
    // m across the wheel: how far a rolling tyre's footprint is bent sideways
    // under the side push it holds; zero while it stands or is free.
    float side_deflection_m = 0.0f;
    bool brakes = false;
    // A skid (the file's skid gear type) slides on the ground with the
    // friction of its surface instead of rolling; it neither steers, brakes
    // nor turns a wheel.
    bool skid = false;
};

// A hard point of the airframe (a wingtip, the tail, the nose) that meets the
// ground only when the aircraft leans or pitches past what its gear holds: a
// stiff spring with scraping friction, so a heavy lean ends on the point and
// the weight rights the aircraft instead of rolling it over.
struct AirframeContact {
    Vec3 point;                  // m, relative to the CG
    float compression_m = 0.0f;  // how far the point is pressed into the ground
};

// One recorded flight-model state, appended once per step (112 bytes): the
// pose, the speeds, the attitude and the levers every display shows, and the
// simulated time the step ended at.
struct RecorderFrame {
    Quat orientation;
    Vec3 position;          // m, local frame
    float ias_kt = 0.0f;
    float engine_rpm = 0.0f;
    float prop_angle_deg = 0.0f;
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    float heading_deg = 0.0f;
    float vs_fpm = 0.0f;
    float gear_ratio = 0.0f;
    float flap_ratio = 0.0f;     // the flap request the step flew with
    double time_s = 0.0;         // the model's simulated time (sim_time)
    Vec3 velocity;               // m/s, world axes
    float ground_height = 0.0f;  // m, local y of the terrain under the aircraft
    float throttle = 0.0f;       // the throttle the step flew with (after the autothrottle)
    float aoa_deg = 0.0f;
    float slip_deg = 0.0f;
    float mach = 0.0f;
    float g_load = 1.0f;
    bool on_ground = true;
};
static_assert(sizeof(RecorderFrame) == 112);

// One force of the force display, in world axes.
struct ForceVector {
    enum Kind : std::uint8_t { Lift = 0, Drag = 1, Thrust = 2 };
    Vec3 origin;   // m, local frame
    Vec3 vector;   // N, world axes
    std::uint8_t kind = Lift;
};

// The autopilot's gains, scaled by how the aircraft answers its yokes: the
// yoke pitch per degree of pitch error (0.05 where not weighed), the factor
// on the roll laws' fixed gains (1 where not weighed), and the load factor a
// degree of angle of attack adds (0 where not weighed).
struct AutopilotGains {
    float pitch_yoke_per_deg = 0.0f;
    float roll_scale = 1.0f;
    float load_per_aoa_deg = 0.0f;
};

// ---------------------------------------------------------------------------
// [SECTION] Recorder ring
// ---------------------------------------------------------------------------

// The frames of the newest kWindowS simulated seconds, oldest first, by
// the frames' own times: a frame kWindowS or more older than the newest is
// dropped, whatever the step rate was. Storage for the window at 60 steps a
// second is allocated up front; a faster rate grows it, up to kLimit frames
// (the window at the frame loop's shortest step, 1 ms), past which the
// oldest frame is dropped whatever its age.
class RecorderRing {
public:
    static constexpr double kWindowS = 60.0;
    static constexpr std::size_t kReserved = 3600;
    static constexpr std::size_t kLimit = 60000;

    RecorderRing() { slots_.reserve(kReserved); }

    // Appends a frame, dropping the frames it puts out of the window.
    void push(const RecorderFrame& f);
    void clear() {
        slots_.clear();
        head_ = 0;
        count_ = 0;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Frame i, counted from the oldest (i < size()).
    const RecorderFrame& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    const RecorderFrame& front() const { return (*this)[0]; }
    const RecorderFrame& back() const { return (*this)[size() - 1]; }

    // Simulated seconds from the oldest frame to frame i (i < size()); 0
    // for a frame whose time is not a number.
    double seconds_at(std::size_t i) const;
    // Simulated seconds from the oldest frame to the newest; 0 when empty.
    double span_s() const { return empty() ? 0.0 : seconds_at(count_ - 1); }
    // The first frame at least `seconds` after the oldest one (the newest
    // when none is); 0 when empty or `seconds` is not above 0.
    std::size_t index_at(double seconds) const;

private:
    void drop_oldest();

    std::vector<RecorderFrame> slots_;  // circular once full: the oldest at head_
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// ---------------------------------------------------------------------------
// [SECTION] FlightModel
// ---------------------------------------------------------------------------

struct FlightModel {
    // --- Fixed numbers of the model -----------------------------------------
    static constexpr int kSubSteps = 4;                  // rigid-body sub-steps per step, at least
    // A sub-step is never longer than this (s): a longer step takes more
    // sub-steps, so the stiff tyre and leg forces, whose stable strength
    // depends on the sub-step's length, act the same at 20 Hz as at 60 Hz.
    static constexpr float kMaxSubStepS = 1.0f / 240.0f;
    static constexpr float kMinStepS = 0.0001f;          // a step's dt is held to this range
    static constexpr float kMaxStepS = 0.05f;
    static constexpr float kMaxAngularRateRadps = 3.5f;  // per body axis
    // The motion's outer bounds, on each axis: the step holds the position
    // (local frame) and the velocity (world axes) within ±these, where the
    // model's formulas stay finite. A saved situation holds no more, and a
    // loaded one may hold no more either.
    static constexpr float kMaxPositionM = 1.0e7f;
    static constexpr float kMaxSpeedMps = 3000.0f;
    // Any mass an aircraft file gives (empty, maximum, fuel capacity) is held
    // to this, so no fuel load the model carries is larger.
    static constexpr float kMaxFileMassKg = 1.0e6f;
    // The lowest dry mass the construction gives, so the lowest mass in
    // flight (no fuel, no payload): the step never divides by a smaller mass
    // or by the inertia of a smaller one.
    static constexpr float kMinMassKg = 300.0f;
    // The loading's CG offset stays within 12 inches of the reference.
    static constexpr float kMaxCgOffsetM = 12.0f * kMetresPerInch;
    // Inertia per kilogram of mass about body x (pitch), y (yaw), z (roll).
    static constexpr Vec3 kInertiaPerKg{1800.0f / 1050.0f, 2600.0f / 1050.0f, 1300.0f / 1050.0f};
    // The stall warning sounds this many degrees of angle of attack before
    // the main wing's lift peaks, and past kStallWarningMaxAoaDeg whatever
    // the wing (one that stalls later, or none).
    static constexpr float kStallWarningMarginDeg = 2.0f;
    static constexpr float kStallWarningMaxAoaDeg = 14.5f;
    // Terrain at most this high above sea level (m) is water to a seaplane.
    static constexpr float kWaterMaxElevationM = 0.15f;

    // Builds the model from a parsed aircraft file. `sim_root` is the
    // installation root and `aircraft_dir` the folder holding the aircraft
    // file (both only for the airfoil search). Never fails: what the file
    // lacks gets a fixed default. The model is unplaced: follow with
    // place_on_ground.
    FlightModel(const AcfAircraft& aircraft, const std::filesystem::path& sim_root,
                const std::filesystem::path& aircraft_dir);
    static FlightModel create(const AcfAircraft& aircraft, const std::filesystem::path& sim_root,
                              const std::filesystem::path& aircraft_dir) {
        return FlightModel(aircraft, sim_root, aircraft_dir);
    }
    // The model of a default aircraft file (no wings, default gear and tanks).
    FlightModel();

    // Takes all that the constructor built from `built`'s aircraft file:
    // wings, airfoils and their lift lines, the wing's lift peak and the
    // stall warning's angle, dry mass, fuel capacity, inertia, gear, float
    // line, airframe and belly points, engines, tanks, name, limits and the
    // flags of its kind. This model's flight state stays (pose, motion,
    // fuel aboard, payload, systems, autopilot, failures, weather), and so
    // does `mass_kg`, which the caller sets for the fuel it flies with.
    void take_airframe(const FlightModel& built);

    // --- Operations ---------------------------------------------------------

    // Advances the model by `dt_s` (clamped to 0.0001..0.05) with the pilot's
    // `inputs` (never written; the autopilot works on a copy), publishes the
    // model's datarefs into `store` and appends a recorder frame. The caller
    // writes `ground_height` first. `origin_elevation_m` is the field
    // elevation of the local frame's origin.
    void step(float dt_s, const ControlInputs& inputs, float origin_elevation_m, DatarefMap& store);

    // Recomputes the air data members, the altitude and the outside air
    // temperature there from the motion state: the speeds, Mach and angles
    // through the air (the velocity less `air_wind_mps`), the vertical speed
    // and attitude over the ground.
    void update_air_data(float origin_elevation_m);

    // The recorder's frame of the current state at the current simulated
    // time, with the flap request and the throttle the step flew with.
    RecorderFrame recorder_frame(float flap_ratio, float throttle) const;

    // Puts a recorded frame back (replay): pose, velocity, speeds, attitude,
    // air data, gear, the ground under the aircraft and whether it stood on
    // it, and what the step derives from them for the displays (altitude
    // above sea level over `origin_elevation_m`, outside air and skin
    // temperature, true airspeed). The levers, the simulated time and
    // everything else unrecorded (fuel, engines, cabin) are left as they are.
    void restore_recorder_frame(const RecorderFrame& f, float origin_elevation_m);

    // ILS deviations and course towards the runway from `threshold` to
    // `far_end` (local frame; their x, z and the threshold's y are used).
    void update_ils(const Vec3& threshold, const Vec3& far_end);

    // True while the autopilot rolls the aircraft out after a landing its
    // coupled approach flew (idle, wings level, along the localizer).
    bool approach_rollout_active() const;

    // True while an engine runs: the start sequence has the engines running
    // (`engine_running`) and one of them ran in the last step (neither failed
    // nor stopped for want of fuel or mixture). What turns the alternators.
    bool any_engine_runs() const;

    // Puts the aircraft at rest on its gear on the ground at `point` (x, z;
    // y ignored) with the nose on `heading_rad` (clockwise from north), the
    // terrain at local height `ground`: the attitude and height the gear
    // gives it at rest, the gear down, no motion, and nothing left in the
    // legs from before.
    void place_on_ground(const Vec3& point, float heading_rad, float ground);

    // Puts a seaplane at rest afloat at `point` (x, z; y ignored) with the
    // nose on `heading_rad` (clockwise from north), the water's surface at
    // local height `water`: at its float line with the trim the water gives
    // it, wings level, no motion, on the water.
    void place_on_water(const Vec3& point, float heading_rad, float water);

    // True when the model, as a seaplane, floats where the terrain lies at
    // local height `ground`: at sea level (at most kWaterMaxElevationM above
    // it, over an origin `origin_elevation_m` above it).
    bool floats_on(float ground, float origin_elevation_m) const;

    // True while the gear legs carry the aircraft: a fixed gear, or a
    // retractable one fully down. A gear on its way, or up, leaves the
    // aircraft to its belly points.
    bool wheels_down() const { return !gear_retractable || gear_ratio >= 1.0f; }

    // What every placement clears of the flight before it: the rotation,
    // what the gear legs, airframe and belly points held (compression, grip,
    // side bend), on the water, the last touchdown, and the autopilot's
    // armed roll-out, learnt pitch trim and weighed gains. The air data are
    // then taken in the weather's steady wind, and the load factor is 1 g.
    void clear_for_placement();

    // Glider winch launch: released 300 m above the ground on the nose's
    // heading, wings level, trimmed for its best glide there
    // (best_glide_trim): attitude, speed and path, and in `controls` the
    // elevator trim with the yokes centred, flaps up and the parking brake
    // released (apply_trim). An aircraft the glide does not trim for is
    // released as the winch leaves it, at 34 m/s along the nose, climbing at
    // 2.5 m/s. `origin_elevation_m` is the field elevation of the local
    // frame's origin.
    void winch_launch(ControlInputs& controls, float origin_elevation_m);

    // Writes every dataref the model publishes, in its fixed order, with the
    // step's local input copy `copy` (after autopilot and flap hold). The
    // step calls it after the air data update; the whole public surface of
    // the model is listed in this one function.
    void publish(DatarefMap& store, const ControlInputs& copy) const;

    // --- Motion state -------------------------------------------------------
    Quat orientation;        // body to world; identity is nose north, wings level
    Vec3 position;           // m, local frame
    Vec3 velocity;           // m/s, world axes
    Vec3 angular_rate;       // rad/s about body x (pitch), y (yaw), z (roll), each within ±3.5
    float ground_height = 0.0f;  // m, local y of the terrain, written by the application
    // Whether the ground under the aircraft is paved (a runway, taxiway,
    // apron or deck) or grass and soil, written by the application with
    // ground_height: the friction a skid slides with.
    bool ground_paved = true;

    // --- Air data (update_air_data) -----------------------------------------
    // m/s, world axes: the wind the air data are taken in. The step leaves
    // the wind its last sub-step flew in (steady wind, gusts, thermal and
    // shear); a placement leaves the steady wind.
    Vec3 air_wind_mps;
    float ias_kt = 0.0f;
    float tas_mps = 0.0f;
    float aoa_deg = 0.0f;
    float slip_deg = 0.0f;
    float vs_fpm = 0.0f;
    float vs_mps = 0.0f;
    float heading_deg = 0.0f;  // 0..360
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;     // right wing down is positive
    float mach = 0.0f;
    float g_load = 1.0f;
    float oat_c = 15.0f;
    float altitude_msl_m = 0.0f;  // field elevation of the origin + position.y

    // --- Engines summary ----------------------------------------------------
    float engine_rpm = 750.0f;   // mean propeller rpm, jet N1 × 30, or rotor rpm
    float prop_angle_deg = 0.0f; // 0..360
    float n1_avg_pct = 22.0f;
    float core_n2_pct = 62.0f;   // start sequence
    float core_egt_c = 420.0f;   // start sequence
    float fuel_flow_kgs = 0.0f;
    bool afterburner_lit = false;

    // --- Fuel and mass ------------------------------------------------------
    float fuel_kg = 0.0f;
    float fuel_capacity_kg = 0.0f;
    // m along the body, aft positive: the fuel's shift plus cg_offset_m,
    // written by the airframe each sub-step.
    float cg_shift_m = 0.0f;
    float cg_lateral_m = 0.0f;
    // m, aft positive: the loading's CG offset (the weight and balance
    // window's), held to ±kMaxCgOffsetM; the airframe adds it to the fuel's.
    float cg_offset_m = 0.0f;
    float dry_mass_kg = 0.0f;
    float payload_kg = 0.0f;
    float mass_kg = 0.0f;
    Vec3 inertia;  // kg m² about body x, y, z
    Vec3 cg;       // the aircraft file's CG, aircraft coordinates (m)

    // --- Limits and constants from the aircraft file ------------------------
    float vne_kt = 170.0f;
    float vfe_kt = 110.0f;
    float mmo = 0.45f;
    float max_power_w = 0.0f;
    float max_thrust_lbf = 0.0f; // the file's number; at 10 or below the engines take a share of the weight
    float reverse_ratio = 0.0f;
    float prop_max_rpm = 2550.0f;
    EngineKind engine_kind = EngineKind::Piston;
    bool gear_retractable = false;
    bool afterburner = false;
    bool vectored_thrust = false;
    bool seaplane = false;
    bool unpowered = false;
    bool rotorcraft = false;
    std::uint64_t engine_count = 1;  // as the file declares it
    float gear_depth = 1.0f;     // m, CG height above the ground at rest
    // How the aircraft stands on its gear, from the legs' contact points: the
    // attitude (body to a level body, no turn about the vertical) that puts
    // the legs under the CG on the ground, and the CG's height above the
    // ground there with the legs taking the weight. place_on_ground uses
    // them.
    Quat rest_attitude;
    float rest_height_m = 1.0f;
    // Sideways acceleration, in g, at which the aircraft would tip over the
    // side edges of its gear; the tyres' side grip and the steering at speed
    // stay below it.
    float tip_over_g = 1.0f;
    float span_m = 10.0f;
    float aspect_ratio = 6.0f;
    // m below the CG: the line a seaplane floats at, with its floats or hull
    // just under the surface: the bottom of its floats where the gear is
    // fixed (the legs are its floats), else its belly (a flying boat's hull,
    // which its wheels fold into).
    float float_depth_m = 1.0f;
    // Angle of attack (degrees, as the air data measure it) at which the
    // main wing's lift peaks, from its airfoils (flaps add camber but stall
    // at the plain section's angle); none without a main wing.
    std::optional<float> wing_lift_peak_aoa_deg;
    // Angle of attack (degrees, as the air data measure it) past which the
    // stall warning sounds: kStallWarningMarginDeg before the wing's lift
    // peaks, and no later than kStallWarningMaxAoaDeg.
    float stall_warning_aoa_deg = kStallWarningMaxAoaDeg;

    // --- Environment and airframe state -------------------------------------
    WeatherState weather;
    float ice_ratio = 0.0f;      // 0 clean .. 1 fully iced
    float brake_temp_c = 20.0f;
    float wing_flex_deg = 0.0f;
    float wing_flex_rate = 0.0f; // deg/s
    float skin_temp_c = 15.0f;
    float gear_ratio = 1.0f;     // 0 up .. 1 down
    float flap_hold = 0.0f;      // flap position held while the flaps are jammed
    // s of simulated time; double, so that a step still adds its full length
    // after days of running.
    double sim_time = 0.0;
    // The cockpit clock (cockpit_clock_step): the local time runs on from
    // the weather's time of day as it was last set (hours; negative before
    // the first step), from `clock_set_at_s` of sim_time.
    float clock_set_hours = -1.0f;
    double clock_set_at_s = 0.0;
    float jato_timer = 0.0f;     // s of push left (also the catapult stroke)

    // ft/min: the vertical speed just before the aircraft met the ground
    // coming down from the air, before the gear and the hard floor stopped
    // it. Set only by a step in which that happened (each step clears it
    // first); none after any other step or a placement.
    std::optional<float> touchdown_vs_fpm;

    bool on_ground = true;   // a gear leg or an airframe point touches the ground
    bool on_water = false;
    bool overspeed = false;
    bool windshear_active = false;

    // --- Autopilot and guidance ---------------------------------------------
    float ap_heading_deg = 160.0f;
    float ap_altitude_ft = 2500.0f;
    float desired_track_deg = 160.0f;  // followed in NAV mode; written by route guidance
    float loc_dev = 0.0f;              // dots, written by update_ils
    float gs_dev = 0.0f;
    float ils_course_deg = 160.0f;
    // Metres right of the ILS runway's centreline and its extension, written
    // by update_ils: what the coupled roll-out steers on, where the
    // localizer's angle reads full scale a metre or two off the centreline.
    float centreline_offset_m = 0.0f;
    float ap_ias_kt = 220.0f;
    float ap_mach = 0.8f;
    float ap_vs_fpm = 1000.0f;
    float vnav_target_alt_ft = 3000.0f;  // route guidance and windows only
    float vnav_tod_nm = 0.0f;            // route guidance and windows only
    bool ap_master = false;
    bool ap_hdg_mode = true;
    bool ap_alt_mode = true;
    bool ap_nav_mode = false;
    bool ap_approach = false;
    // Set while the coupled approach flies the aircraft in the air; on the
    // ground it then rolls the aircraft out (idle, along the localizer)
    // until the master or the approach mode goes off or the aircraft is
    // placed anew.
    bool ap_rollout_armed = false;
    // The autopilot's own pitch trim (yoke, −0.5..0.5): what its pitch law
    // has learnt the aircraft needs beyond the pilot's elevator trim to hold
    // its target. Zero while the autopilot does not fly the pitch, on the
    // ground, and after a placement.
    float ap_pitch_trim = 0.0f;
    // The autopilot's gains as it last weighed them on the aircraft's
    // blade elements, and the seconds since: it weighs them again every
    // quarter second while it flies, and at once after a placement or when
    // it takes over.
    AutopilotGains ap_gains;
    float ap_gains_age_s = std::numeric_limits<float>::infinity();
    bool autothrottle = false;
    bool at_mach_mode = false;
    bool ap_vs_mode = false;
    bool ap_vnav = false;                // windows only

    // --- Systems -------------------------------------------------------------
    float bus_volts = 28.0f;
    float hydraulic_psi = 3000.0f;
    float cabin_alt_limit_ft = 7000.0f;
    float cabin_alt_ft = 430.0f;
    float cabin_vs_fpm = 0.0f;
    float cabin_diff_psi = 0.0f;
    float hypoxia = 0.0f;              // 0..1
    bool packs_on = true;
    std::uint8_t autobrake = 0;        // 0 off, 1 rejected take-off, 2..5
    std::uint8_t tank_selector = 2;    // 0 off, 1 left, 2 both, 3 right
    bool battery_on = true;
    bool generator_on = true;
    bool avionics_bus_on = true;       // windows only
    bool apu_running = false;
    bool ground_power = false;
    bool anti_ice = false;
    bool starter = false;
    bool engine_running = true;
    bool auto_spoilers_armed = false;
    bool spoilers_deployed = false;

    // --- Failures ------------------------------------------------------------
    bool all_engines_failed = false;
    bool left_engine_failed = false;
    std::array<bool, 8> engine_failed{};
    std::array<bool, 8> engine_fire{};
    std::array<bool, 8> engine_failure_latched{};  // failures window only
    bool electrical_failed = false;
    bool pitot_failed = false;
    bool flaps_jammed = false;        // also set by a flap overspeed; stays set
    std::uint8_t pushback = 0;        // 0 off, 255 straight, 254 and 253 turning

    // --- Scenario values ----------------------------------------------------
    float airdrop_separation_m = 0.0f;
    bool airdrop_attached = false;
    float jato_left = 12.0f;
    bool jato_on = false;
    bool bird_strike = false;
    float slung_load_kg = 450.0f;
    bool slung_load_attached = false;

    // --- Lists and rings ----------------------------------------------------
    std::string aircraft_name;
    std::vector<EngineState> engines;       // 1..8
    std::vector<FuelTank> tanks;
    std::vector<AirfoilTable> airfoils;
    // The lift line of each of `airfoils` (same order), made with them (a
    // caller that replaces an airfoil replaces its line too): what a flapped
    // blade element's polar is held against (the camber law of the flaps in
    // the blade elements).
    std::vector<AirfoilLiftLine> airfoil_lift_lines;
    std::vector<WingElement> wing_elements;
    std::vector<GearLeg> gear_legs;
    // Left wingtip, right wingtip, tail and nose.
    std::array<AirframeContact, 4> airframe_contacts{};
    // A retractable gear's belly: one point at each leg where its wheel lies
    // folded up. What takes the ground, with the airframe points, while the
    // wheels are not down; empty for a fixed gear.
    std::vector<AirframeContact> belly_contacts;
    RecorderRing recorder;
    std::vector<ForceVector> force_vectors; // rebuilt by every step

private:
    template <typename Writer>
    void publish_to(Writer& out, const ControlInputs& copy) const;

    // Holds every number the step takes from outside (motion state, ground
    // height, weather, autopilot targets, payload, fuel and the loading's CG
    // offset) to a finite value in its range: a value that is not finite
    // takes the last finite one, an absurd one is clamped. Run by the
    // constructor and at both ends of step.
    void screen_outside_values();

    // The last finite value of each screened number.
    struct LastFinite {
        Quat orientation;
        Vec3 position;
        Vec3 velocity;
        std::array<float, 22> values{};
    };
    LastFinite last_finite_;

    // The handles of the published names in the last store published to,
    // so that a step hashes no name.
    mutable DatarefSlots published_slots_;
};

// ---------------------------------------------------------------------------
// [SECTION] Construction helpers
// ---------------------------------------------------------------------------

// Name → index into `airfoils`; exists only while a model is built. Each
// name is looked up and read once; a missing or unreadable file becomes the
// built-in symmetric polar.
class AirfoilCache {
public:
    AirfoilCache(std::filesystem::path sim_root, std::filesystem::path aircraft_dir,
                 std::vector<AirfoilTable>& airfoils)
        : root_(std::move(sim_root)), aircraft_dir_(std::move(aircraft_dir)), airfoils_(airfoils) {}
    std::size_t index_of(const std::string& name);
    const std::filesystem::path& sim_root() const { return root_; }
    const std::filesystem::path& aircraft_dir() const { return aircraft_dir_; }

private:
    std::unordered_map<std::string, std::size_t> map_;
    std::filesystem::path root_;
    std::filesystem::path aircraft_dir_;
    std::vector<AirfoilTable>& airfoils_;
};

// The airfoil's lift at 0° and its slope there, from its polar 2° either
// side.
AirfoilLiftLine airfoil_lift_line(const AirfoilTable& airfoil);

// Gear legs from the file's legs for a model of `mass_kg` with the file's CG;
// a leg of the file's skid type is a skid. The file's own spring and
// damping numbers are not used.
std::vector<GearLeg> build_gear_legs(std::span<const AcfGearLeg> legs, float mass_kg, const Vec3& cg);

// Fuel tanks from the file's tanks: each gets its share `ratio / ratio_sum` of
// `capacity_kg`, filled to 0.75.
std::vector<FuelTank> build_fuel_tanks(std::span<const AcfTank> tanks, float capacity_kg, float ratio_sum,
                                       const Vec3& cg);

// How an aircraft stands on `legs` (at least three) under the weight of
// `mass_kg` at the CG: the attitude that puts the lowest face of the legs'
// contact points under the CG level on the ground, and the CG's height above
// the ground with the legs pressed as far as they are at rest. Level at the
// deepest contact point's depth when no three legs carry it.
struct RestPose {
    Quat attitude;
    float height_m = 1.0f;
};
RestPose gear_rest_pose(std::span<const GearLeg> legs, float mass_kg);

// The belly points of a retractable gear: at each of the file's legs where
// its wheel lies folded up (the leg's attach point, less its tyre's radius);
// with fewer than three file legs, at each of `legs` (the defaults) half way
// down from the CG to its contact. None lies deeper below the CG than
// `gear_depth_m`.
std::vector<AirframeContact> build_belly_contacts(std::span<const AcfGearLeg> file_legs,
                                                  std::span<const GearLeg> legs, const Vec3& cg,
                                                  float gear_depth_m);

// Angle of attack (degrees) of the aircraft, in straight flight, at which
// the lift of the main wing's elements (mostly horizontal, within 6 m of
// the CG along the body) peaks over their airfoils and incidences; the last
// of equal peaks, where a wing that holds its most lift over a range of
// angles starts to lose it. None without such an element.
std::optional<float> wing_lift_peak_aoa_deg(std::span<const WingElement> elements,
                                            std::span<const AirfoilTable> airfoils);

// Sideways acceleration, in g, at which an aircraft standing on `legs` with
// its CG `cg_height_m` above the ground would tip over: the least distance
// from the CG to a side edge of the legs' support polygon (an edge running
// more fore and aft than across) over that height. Held to 0.3..2; 0.3 when
// the legs stand on one line.
float gear_tip_over_g(std::span<const GearLeg> legs, float cg_height_m);

// True when the tank selector opens `tank` to the engines, full or empty:
// 1 left (x ≤ 0.15 m), 2 all, 3 right (x ≥ −0.15 m), anything else none.
bool selector_opens_tank(const FuelTank& tank, std::uint8_t selector);

// True when `tank` holds fuel and the selector opens it.
bool tank_feeds(const FuelTank& tank, std::uint8_t selector);

// Indices of the tanks with fuel that the selector opens: 1 left
// (x ≤ 0.15 m), 2 all, 3 right (x ≥ −0.15 m), anything else none. The list
// is written into `out` (cleared first).
void feeding_tanks(std::span<const FuelTank> tanks, std::uint8_t selector, std::vector<std::size_t>& out);
std::vector<std::size_t> feeding_tanks(std::span<const FuelTank> tanks, std::uint8_t selector);

}  // namespace corvane
