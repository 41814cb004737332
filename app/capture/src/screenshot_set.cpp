// The screenshot set: group A with the App's aircraft, then the further
// aircraft groups B to P, each written and logged in order.
#include "corvane/capture/screenshot_set.hpp"

#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/flight_legs.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/render/world/world_lights.hpp"
#include "corvane/zphm/name_lists.hpp"

namespace corvane {

namespace {

// (x, z) made unit; zero when the reciprocal length is not a finite positive number.
struct Flat {
    float x = 0.0f;
    float z = 0.0f;
};
Flat unit_flat(float x, float z) {
    const float inverse = 1.0f / std::sqrt(x * x + z * z);
    if (!(inverse > 0.0f) || !std::isfinite(inverse)) return {};
    return {x * inverse, z * inverse};
}

// Output 10's attitude: the runway heading with the nose 2.5° down, Y(−hdg)·X(−0.0436332).
Quat approach_attitude(float heading_rad) {
    const float s = std::sin(-heading_rad / 2.0f), c = std::cos(-heading_rad / 2.0f);
    return {-0.0218148846f * c, 0.999761999f * s, 0.0218148846f * s, 0.999761999f * c};
}
// Output 22's attitude: the heading with the right wing 0.12 rad down, Y(−hdg)·Z(−0.12).
Quat banked_attitude(float heading_rad) {
    const float s = std::sin(-heading_rad / 2.0f), c = std::cos(-heading_rad / 2.0f);
    return {-0.0599640049f * s, 0.998200536f * s, -0.0599640049f * c, 0.998200536f * c};
}

constexpr float kApproachBeforeM = 520.0f;
constexpr float kApproachAboveM = 43.0f;
constexpr float kApproachTargetAlongM = 280.0f;

constexpr Vec3 kCruise{0.0f, 9800.0f, 0.0f};
constexpr Rgba kContrailColour{0.95f, 0.97f, 1.0f, 0.85f};

}  // namespace

// ---------------------------------------------------------------------------
// Store values
// ---------------------------------------------------------------------------

std::vector<StoreValue> shot_store_values(ShotValues values) {
    std::vector<StoreValue> out;
    const auto gear = [&](int count, float ratio) {
        for (int i = 0; i < count; ++i) out.push_back(StoreValue{showcase_ref::gear_deploy(i), ratio});
    };
    const auto twin_discs = [&] {
        for (int i = 0; i < 2; ++i) out.push_back(StoreValue{showcase_ref::prop_disc(i), 1.0f});
    };
    switch (values) {
    case ShotValues::None: break;
    case ShotValues::GearUp: gear(4, 0.0f); break;
    case ShotValues::GearDown: gear(4, 1.0f); break;
    case ShotValues::FiveGearUp: gear(5, 0.0f); break;
    case ShotValues::TwinDiscsGearDown:
        twin_discs();
        gear(4, 1.0f);
        break;
    case ShotValues::TwinDiscsGearUp:
        twin_discs();
        gear(4, 0.0f);
        break;
    case ShotValues::FourDiscsGearDown:
        for (int i = 0; i < 4; ++i) {
            out.push_back(StoreValue{showcase_ref::prop_disc(i), 1.0f});
            out.push_back(StoreValue{showcase_ref::gear_deploy(i), 1.0f});
        }
        break;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Poses and overlay lines
// ---------------------------------------------------------------------------

Vec3 chase_point(const Vec3& p, const Quat& q, float ahead, float left, float up) {
    const Vec3 nose = normalize_or_zero(rotate(q, Vec3{0.0f, 0.0f, -1.0f}));
    const Flat h = unit_flat(nose.x, nose.z);
    return Vec3{p.x + ahead * h.x + left * h.z, p.y + up, p.z + ahead * h.z - left * h.x};
}

std::optional<FixedPose> night_approach_pose(const SceneWorld& scene) {
    if (scene.runways.empty()) return std::nullopt;
    const SceneRunway& r = scene.runways.front();
    const Vec3& t = r.end_1;
    const Flat d = unit_flat(r.end_2.x - t.x, r.end_2.z - t.z);
    const Vec3 a{t.x - kApproachBeforeM * d.x, t.y + kApproachAboveM, t.z - kApproachBeforeM * d.z};
    FixedPose pose;
    pose.position = a;
    pose.orientation = approach_attitude(r.heading_rad);
    // 13.5 m behind, 4.2 m right, 4 m up.
    pose.eye = Vec3{a.x - 13.5f * d.x - 4.2f * d.z, a.y + 4.0f, a.z - 13.5f * d.z + 4.2f * d.x};
    pose.target = Vec3{t.x + kApproachTargetAlongM * d.x, t.y + 2.0f, t.z + kApproachTargetAlongM * d.z};
    return pose;
}

FixedPose pose_by_runway(const SceneWorld& scene) {
    const StartPoint s = runway_start_point(scene.runways);
    FixedPose pose;
    pose.position = Vec3{s.x + 35.0f, 95.0f, s.z - 320.0f};
    pose.orientation = banked_attitude(s.heading_rad);
    const BodyVectors b = body_vectors(pose.orientation);
    pose.eye = pose.position + 16.0f * b.fwd - 16.5f * b.right + Vec3{0.0f, 4.2f, 0.0f};
    pose.target = pose.position + Vec3{0.0f, 0.6f, 0.0f};
    return pose;
}

std::vector<DebugLine> contrail_lines() {
    std::vector<DebugLine> lines;
    for (const float engine_x : {-21.0f, -12.0f, 12.0f, 21.0f})
        for (const float layer : {-0.35f, 0.0f, 0.35f})
            lines.push_back(DebugLine{
                kCruise + rotate(kCruiseAttitude, Vec3{engine_x, -1.5f, 6.0f}) + Vec3{0.0f, layer, 0.0f},
                kCruise + rotate(kCruiseAttitude, Vec3{engine_x, -1.5f, 420.0f}) + Vec3{0.0f, 3.5f * layer, 0.0f},
                kContrailColour});
    return lines;
}

// ---------------------------------------------------------------------------
// The posed groups F to O
// ---------------------------------------------------------------------------

const std::array<PosedGroup, 10> kPosedGroups = {{
    // F
    {"Aircraft/Space Ships/Space Shuttle/Orbiter.acf", "space_shuttle_orbit.png", 45000.0f, 14.0f,
     ShotValues::GearUp, PosedOverlay::None, "Space Shuttle Orbiter at 55 km Karman limb", false,
     {{0.0f, 55000.0f, 0.0f},
      {0.0562892631f, 0.278309315f, -0.129484519f, 0.950057387f},  // Y(0.55)·X(0.18)·Z(−0.22)
      {7.296277f, 54991.86f, -40.37764f},
      {0.0f, 55003.0f, 0.0f}}},
    // G: an empty store
    {"Aircraft/Gliders/ASK21/ASK21.acf", "ask21_glider_soaring.png", 25000.0f, 15.5f, ShotValues::None,
     PosedOverlay::None, "ASK21 glider thermal soaring over KSEA", false,
     {{120.0f, 320.0f, -200.0f},
      {-0.0194020551f, -0.319217891f, 0.119762503f, 0.939883292f},  // Y(−0.65)·X(0.04)·Z(0.24)
      {138.38538f, 327.7238f, -200.91196f},
      {120.0f, 320.4f, -200.0f}}},
    // H: facing north 2.1 m above the carrier's deck
    {"Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", "carrier_deck_ops.png", 25000.0f, 15.0f, ShotValues::GearDown,
     PosedOverlay::None, "AV-8B Harrier II on 3D USS Nimitz Carrier Deck", false,
     {{-4404.0f, 22.1f, 245.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {-4428.0f, 36.1f, 211.0f}, {-4396.0f, 24.0f, 235.0f}},
     true},
    // I
    {"Aircraft/Heavy Metal/B747-400 United/747-400 United.acf", "b747_contrails_cruise.png", 35000.0f, 15.5f,
     ShotValues::FiveGearUp, PosedOverlay::Contrails, "B747-400 FL320 4-engine contrails", false,
     {kCruise, kCruiseAttitude,  // Y(−0.45)·Z(−0.14)
      {11.437658f, 9807.581f, 81.04305f},
      {0.0f, 9801.5f, 0.0f}}},
    // J
    {"Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf", "kingair_c90b_ksea.png", 25000.0f, 14.8f,
     ShotValues::TwinDiscsGearDown, PosedOverlay::None, "Beechcraft KingAir C90B twin-turboprop", true, {}},
    // K
    {"Aircraft/General Aviation/Baron B58/Baron_58.acf", "baron_b58_sunset.png", 28000.0f, 18.4f,
     ShotValues::TwinDiscsGearUp, PosedOverlay::None, "Beechcraft Baron B58 golden sunset over Puget Sound", false,
     {{-600.0f, 240.0f, -400.0f},
      {-0.0488790832f, -0.541633785f, 0.0754253939f, 0.835795879f},  // Y(−1.15)·Z(0.18)
      {-584.6806f, 244.94836f, -393.9214f},
      {-600.0f, 240.4f, -400.0f}}},
    // L
    {"Aircraft/General Aviation/P180 Avanti Ferrari Team/avanti.acf", "p180_avanti_ferrari.png", 28000.0f, 14.2f,
     ShotValues::GearUp, PosedOverlay::None, "Piaggio P180 Avanti Ferrari Team", false,
     {{350.0f, 290.0f, -600.0f},
      {0.0239633154f, 0.226829126f, -0.117960773f, 0.9664675f},  // Y(0.45)·X(0.10)·Z(−0.22)
      {356.5453f, 292.04913f, -618.9827f},
      {350.0f, 290.4f, -600.0f}}},
    // M
    {"Aircraft/General Aviation/Cirrus TheJet/c4.acf", "cirrus_thejet_ksea.png", 26000.0f, 16.0f,
     ShotValues::GearUp, PosedOverlay::None, "Cirrus TheJet V-tail personal jet", false,
     {{-220.0f, 260.0f, -350.0f},
      {0.0112066921f, -0.273816466f, 0.106810078f, 0.955766976f},  // Y(−0.55)·X(0.08)·Z(0.20)
      {-224.19562f, 261.70267f, -365.6574f},
      {-220.0f, 260.4f, -350.0f}}},
    // N
    {"Aircraft/Fighters/F-4 Phantom/F-4.acf", "f4_phantom_afterburner.png", 26000.0f, 15.6f, ShotValues::GearUp,
     PosedOverlay::TwinPlume, "F-4 Phantom II twin afterburner", false,
     {{150.0f, 290.0f, -240.0f},
      {0.111085862f, -0.233394966f, -0.115194872f, 0.959123015f},  // Y(−0.50)·X(0.16)·Z(−0.28)
      {152.63716f, 287.49408f, -216.76291f},
      {150.0f, 290.4f, -240.0f}}},
    // O: discs and gear interleaved
    {"Aircraft/Heavy Metal/C-130/C-130.acf", "c130_hercules_ksea.png", 25000.0f, 14.4f,
     ShotValues::FourDiscsGearDown, PosedOverlay::None, "C-130 Hercules 4-engine cargo/tanker", false,
     {{-140.0f, 145.0f, -300.0f},
      {-0.00498959143f, -0.099708654f, 0.0497294813f, 0.993760705f},  // Y(−0.20)·Z(0.10)
      {-107.132484f, 154.79533f, -321.90692f},
      {-140.0f, 146.0f, -300.0f}}},
}};

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

namespace {

constexpr std::string_view kRaptor = "Aircraft/Fighters/FA-22 Raptor/FA-22A.acf";
constexpr std::string_view kHarrier = "Aircraft/VTOL/Marines Sea Harrier/AV8B.acf";

constexpr std::uint32_t kSwitchGifDelayMs = 90;
constexpr std::uint32_t kTakeoffGifDelayMs = 100;

// Visibility of the flying groups that set their own (the posed groups' is
// in their table).
constexpr float kRaptorVisibilityM = 22000.0f;
constexpr float kHarrierVisibilityM = 25000.0f;
constexpr float k737VisibilityM = 28000.0f;

// Group A's posed stills.
constexpr FixedPose kCityFlyover{{980.0f, 115.0f, -320.0f},
                                 {0.110576861f, -0.822600842f, -0.0540410429f, 0.555139899f},
                                 {970.5f, 117.2f, -311.8f},
                                 {985.5f, 113.2f, -323.8f}};
constexpr Vec3 kInflightPosition{620.0f, 260.0f, -220.0f};
constexpr Vec3 kInflightEyeShift{0.08f, -0.02f, 0.22f};
constexpr Vec3 kInflightLook{39.1617546f, -7.23855066f, -3.7363143f};  // world axes, 40 m
// The in-flight cockpit's cruise: its airspeed and level flight (the pose's
// attitude and height the harness writes).
constexpr float kInflightIasKt = 105.0f;

// The shot's pose from a flight model, with its store.
Scene posed(const FlightModel& model, const DatarefMap& store) {
    return Scene{.aircraft_position = model.position, .aircraft_rotation = model.orientation, .datarefs = &store};
}
Scene posed(const FixedPose& pose, const DatarefMap& store) {
    return Scene{.eye = pose.eye, .target = pose.target, .aircraft_position = pose.position,
                 .aircraft_rotation = pose.orientation, .datarefs = &store};
}

// A cockpit camera: the eye `shift` from the pilot's eye, looking along the
// body vector `look` (as given, not made unit).
Scene cockpit(Scene s, const Vec3& eye_offset, const Vec3& shift, const Vec3& look) {
    s.eye = cockpit_point(s.aircraft_position, s.aircraft_rotation, eye_offset, shift);
    s.target = s.eye + rotate(s.aircraft_rotation, look);
    return s;
}
// A chase camera at `ahead`, `left`, `up` (chase_point) looking at the
// aircraft `target_up` above its position.
Scene chase(Scene s, float ahead, float left, float up, float target_up) {
    s.eye = chase_point(s.aircraft_position, s.aircraft_rotation, ahead, left, up);
    s.target = s.aircraft_position + Vec3{0.0f, target_up, 0.0f};
    return s;
}
// The body camera of the flying fighter and the 737: eye at `ahead` along
// fwd, `right` along right and `up` above the aircraft.
Scene body_camera(Scene s, float ahead, float right, float up, float target_up) {
    const BodyVectors b = body_vectors(s.aircraft_rotation);
    s.eye = s.aircraft_position + ahead * b.fwd + right * b.right + Vec3{0.0f, up, 0.0f};
    s.target = s.aircraft_position + Vec3{0.0f, target_up, 0.0f};
    return s;
}
Scene at(Scene s, float hour, std::vector<DebugLine> lines = {}) {
    s.hour = hour;
    s.lines = std::move(lines);
    return s;
}

std::vector<DebugLine> papi(const SceneWorld& scene, const Vec3& viewer, float hour) {
    std::vector<DebugLine> lines;
    push_papi_lights(lines, scene, viewer, hour);
    return lines;
}

// The further groups' outputs, named in a missing aircraft's warning.
constexpr std::string_view kJumboTakeoffStill = "b747_ksea_takeoff.png";
constexpr std::string_view kJumboNightLitStill = "b747_night_lit.png";
constexpr std::string_view kJumboGlassCockpitStill = "b747_cockpit_glass.png";
constexpr std::string_view kJumboNightCockpitStill = "b747_cockpit_night.png";
constexpr std::string_view kBellHoverStill = "bell206_ksea_hover.png";
constexpr std::string_view kRaptorAfterburnerStill = "fa22_supersonic_afterburner.png";
constexpr std::string_view kHarrierVtolStill = "av8b_harrier_vtol.png";
constexpr std::string_view kTorvikExteriorStill = "torvik_737_ksea.png";
constexpr std::string_view kTorvikCockpitStill = "torvik_737_cockpit.png";
constexpr std::string_view kTorvikNightCockpitStill = "torvik_737_cockpit_night.png";

// A further group's aircraft, loaded into the renderer; none when the group
// is skipped (the harness warns). Each group starts the animation clock
// afresh, so that the groups before it, or a missing one, do not change its
// blinking lights.
std::optional<LoadedAircraft> start_group(CaptureRun& run, std::string_view path,
                                          std::initializer_list<std::string_view> outputs,
                                          std::optional<std::string_view> livery = std::nullopt) {
    run.renderer.time = 0.0f;
    auto loaded = load_aircraft_for(run, path, outputs, {.livery = livery});
    if (!loaded) return std::nullopt;
    return std::move(*loaded);
}

// Group A: the App's aircraft, store and flight model through legs A1 to A3.
Result<void> group_a(CaptureRun& run) {
    App& app = run.app;
    FlightModel& model = app.flight_model;
    DatarefMap& store = app.datarefs;
    const SceneWorld& scene = app.scene;
    const auto& eye = app.aircraft.pilot_eye;
    const auto& cg = app.aircraft.cg;
    const Vec3 eye_offset{eye[0] - cg[0], eye[1] - cg[1], eye[2] - cg[2]};
    const auto cockpit_view = [&](const Scene& s) {
        return cockpit(s, eye_offset, Vec3{0.18f, -0.06f, -0.05f}, Vec3{-0.04f, -0.22f, -1.2f});
    };

    // Leg A1; the aircraft on the runway, its cockpit by day and by night.
    fly_app_settle(model, scene, store);
    const Scene settled = posed(model, store);
    Scene outside = settled;
    outside.eye = settled.aircraft_position + rotate(settled.aircraft_rotation, Vec3{9.5f, 2.8f, -10.5f});
    outside.target = settled.aircraft_position + Vec3{0.0f, 0.4f, 0.0f};
    set_view_external(store, true);
    if (auto r = run.still("ksea_runway.png", at(outside, 10.5f)); !r) return r;
    set_view_external(store, false);
    if (auto r = run.still("cockpit_view.png", at(cockpit_view(settled), 10.5f)); !r) return r;
    store.set(kInstrumentBrightnessDataref, 0.92f);
    store.set("sim/cockpit/radios/com1_freq_hz", 11990.0f);
    store.set("sim/cockpit/radios/nav1_freq_hz", 11680.0f);
    store.set("sim/cockpit/radios/transponder_code", 1200.0f);
    if (auto r = run.still("cockpit_night_lit.png",
                           at(cockpit_view(settled), 21.5f, papi(scene, settled.aircraft_position, 21.5f)),
                           "1:1 Panel_LIT night cockpit backlighting");
        !r)
        return r;

    // Leg A2: the switches moving in the cockpit, one step per frame.
    LegResult switches = fly_cockpit_switches(model, scene, store);
    const auto switch_frame = [&](int i, float) {
        LegFrame& f = switches.frames[static_cast<std::size_t>(i)];
        set_view_external(f.store, false);
        const Scene s{.aircraft_position = f.position, .aircraft_rotation = f.orientation, .datarefs = &f.store};
        return GifFrame{at(cockpit_view(s), 10.5f)};
    };
    if (auto r = run.gif("cockpit_switches", kSwitchGifDelayMs, switch_frame, "render cockpit gif frame"); !r)
        return r;

    // Leg A3: the takeoff roll from behind, a frame every 25 steps from step 240.
    LegResult takeoff = fly_takeoff_roll(model, scene, store);
    const auto takeoff_frame = [&](int i, float) {
        LegFrame& f = takeoff.frames[static_cast<std::size_t>(i)];
        set_view_external(f.store, true);
        const Scene s{.aircraft_position = f.position, .aircraft_rotation = f.orientation, .datarefs = &f.store};
        return GifFrame{at(chase(s, -11.0f, 6.5f, 3.2f, 0.3f), 14.5f)};
    };
    if (auto r = run.gif("takeoff_climb", kTakeoffGifDelayMs, takeoff_frame, "render takeoff gif frame"); !r)
        return r;

    set_view_external(store, true);
    const Scene climbing = posed(model, store);
    if (auto r = run.still("ksea_climb.png", at(chase(climbing, -10.5f, 6.5f, 3.0f, 0.3f), 14.5f),
                           fmt::format("IAS={:.1f}kt, AGL={:.1f}m, Pitch={:+.1f}deg, Roll={:+.1f}deg", model.ias_kt,
                                       height_above_ground_m(model), model.pitch_deg, model.roll_deg));
        !r)
        return r;

    // Posed over the city, then in its cockpit over the sound.
    if (auto r = run.still("ksea_city_flyover.png", at(posed(kCityFlyover, store), 13.5f),
                           "Cessna 172SP over dense textured Seattle/KSEA skyline");
        !r)
        return r;
    // The cruise's own air data over the takeoff leg's engines and switches.
    DatarefMap cruise = store;
    cruise.set("sim/flightmodel/position/indicated_airspeed", kInflightIasKt);
    cruise.set("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 0.0f);
    set_view_external(cruise, false);
    Scene inflight{.aircraft_position = kInflightPosition, .aircraft_rotation = kInflightAttitude, .datarefs = &cruise};
    inflight.eye = cockpit_point(kInflightPosition, kInflightAttitude, eye_offset, kInflightEyeShift);
    inflight.target = inflight.eye + kInflightLook;
    if (auto r = run.still("cockpit_inflight.png", at(inflight, 13.5f), "In-flight 3D cockpit over KSEA & Puget Sound");
        !r)
        return r;

    // The forces of the takeoff leg's last step.
    std::vector<DebugLine> forces = force_vectors_to_lines(model.force_vectors);
    const std::string force_note = fmt::format("{} vectors", forces.size());
    if (auto r = run.still("force_vectors.png", at(chase(climbing, -9.5f, -7.5f, 2.8f, 0.4f), 11.0f, std::move(forces)),
                           force_note);
        !r)
        return r;

    // On a night approach, with the lights on.
    const std::optional<FixedPose> approach = night_approach_pose(scene);
    if (!approach) return {};
    ControlInputs lights = leg_default_controls();
    lights.landing_lights = true;
    lights.strobe_lights = true;
    std::vector<DebugLine> lamps = papi(scene, approach->position, 20.5f);
    push_light_sprites(lamps, approach->position, approach->orientation, lights, 0.1f);
    const std::string approach_note =
        fmt::format("{} lighting primitives, {} DSF tiles loaded", lamps.size(), scene.tiles.size());
    return run.still("ksea_night_approach.png", at(posed(*approach, store), 20.5f, std::move(lamps)), approach_note);
}

// A flying group: its aircraft, its own flight model placed on the first
// runway (the runway placement) and its own store.
struct FlyingGroup {
    LoadedAircraft aircraft;
    FlightModel model;
    DatarefMap store;
};
std::optional<FlyingGroup> start_flying_group(CaptureRun& run, std::string_view path,
                                              std::initializer_list<std::string_view> outputs,
                                              std::optional<std::string_view> livery = std::nullopt) {
    auto loaded = start_group(run, path, outputs, livery);
    if (!loaded) return std::nullopt;
    FlightModel model(loaded->aircraft, run.app.sim_root, loaded->folder);
    place_on_first_runway(model, run.app.scene);
    return FlyingGroup{std::move(*loaded), std::move(model), DatarefMap{}};
}

// Group B: the 747's climb-out, outside by day and night, its glass cockpit
// by day and night.
Result<void> group_b(CaptureRun& run) {
    auto group = start_flying_group(
        run, kShowcase747Path, {kJumboTakeoffStill, kJumboNightLitStill, kJumboGlassCockpitStill, kJumboNightCockpitStill});
    if (!group) return {};
    const SceneWorld& scene = run.app.scene;
    FlightModel& model = group->model;
    DatarefMap& store = group->store;
    const LegResult leg = fly_climb_out(model, scene, store);

    set_view_external(store, true);
    const Scene climbing = posed(model, store);
    const Scene outside = chase(climbing, 42.0f, 58.0f, 14.0f, 2.0f);
    if (auto r = run.still(kJumboTakeoffStill, at(outside, 15.5f),
                           fmt::format("B747-400 IAS={:.1f}kt, AGL={:.1f}m, N1={:.0f}%, Gear={:.2f}", model.ias_kt,
                                       height_above_ground_m(model), model.engines.front().n1_pct,
                                       model.gear_ratio));
        !r)
        return r;
    std::vector<DebugLine> night = papi(scene, model.position, 21.0f);
    push_light_sprites(night, model.position, model.orientation, leg.controls, 0.2f);
    if (auto r = run.still(kJumboNightLitStill, at(outside, 21.0f, night), "B747-400 with *_LIT emissive cabin windows");
        !r)
        return r;
    set_view_external(store, false);
    const Scene glass = cockpit(climbing, group->aircraft.eye_offset, Vec3{0.22f, -0.04f, 0.20f},
                                30.0f * Vec3{0.0489702113f, -0.195880845f, -0.979404211f});
    if (auto r = run.still(kJumboGlassCockpitStill, at(glass, 14.5f), "B747-400 3D glass cockpit PFD/ND/EICAS"); !r)
        return r;
    // The night cockpit keeps the night lines drawn for the outside.
    store.set(kInstrumentBrightnessDataref, 0.95f);
    return run.still(kJumboNightCockpitStill, at(glass, 21.5f, std::move(night)),
                     "B747-400 night glass cockpit + *_LIT.dds");
}

// Group C: the helicopter's hover.
Result<void> group_c(CaptureRun& run) {
    auto group = start_flying_group(run, kShowcaseBell206Path, {kBellHoverStill});
    if (!group) return {};
    FlightModel& model = group->model;
    fly_hover(model, run.app.scene, group->store);
    set_view_external(group->store, true);
    return run.still(kBellHoverStill, at(chase(posed(model, group->store), 10.5f, 11.5f, 3.8f, 0.6f), 14.5f),
                     fmt::format("Bell 206 AGL={:.1f}m, RotorRPM={:.0f}", height_above_ground_m(model),
                                 model.engine_rpm));
}

// Group D: the fighter in fast flight, with its plume.
Result<void> group_d(CaptureRun& run) {
    auto group = start_flying_group(run, kRaptor, {kRaptorAfterburnerStill});
    if (!group) return {};
    FlightModel& model = group->model;
    fly_fast_flight(model, run.app.scene, group->store);
    run.renderer.visibility = kRaptorVisibilityM;
    set_view_external(group->store, true);
    std::vector<DebugLine> plume;
    push_exhaust_plume_sprites(plume, model.position, model.orientation, run.renderer.aircraft_nozzles,
                               model.engine_count, 1.2f);
    return run.still(kRaptorAfterburnerStill,
                     at(body_camera(posed(model, group->store), -23.0f, 13.5f, 5.2f, 0.4f), 15.2f, std::move(plume)),
                     fmt::format("FA-22A Mach {:.2f}, AB={}, G={:.1f}", model.mach, model.afterburner_lit,
                                 model.g_load));
}

// Group E: the jump jet's vertical take-off.
Result<void> group_e(CaptureRun& run) {
    auto group = start_flying_group(run, kHarrier, {kHarrierVtolStill});
    if (!group) return {};
    FlightModel& model = group->model;
    fly_vertical_takeoff(model, run.app.scene, group->store);
    run.renderer.visibility = kHarrierVisibilityM;
    set_view_external(group->store, true);
    return run.still(kHarrierVtolStill, at(chase(posed(model, group->store), 13.0f, 13.5f, 4.2f, 0.4f), 16.8f),
                     fmt::format("AV-8B Harrier VTOL AGL={:.1f}m, N1={:.0f}%", height_above_ground_m(model),
                                 model.engines.front().n1_pct));
}

// Groups F to O: one posed still each.
Result<void> posed_group(CaptureRun& run, const PosedGroup& g) {
    if (!start_group(run, g.aircraft, {g.file})) return {};
    run.renderer.visibility = g.visibility_m;
    DatarefMap store;
    for (const StoreValue& v : shot_store_values(g.values)) store.set(v.name, v.value);
    set_view_external(store, true);
    FixedPose pose = g.by_runway ? pose_by_runway(run.app.scene) : g.pose;
    if (g.at_sea)
        for (Vec3* v : {&pose.position, &pose.eye, &pose.target}) v->y -= run.app.scene.field_elevation_m;
    std::vector<DebugLine> lines;
    if (g.overlay == PosedOverlay::Contrails) lines = contrail_lines();
    if (g.overlay == PosedOverlay::TwinPlume)
        push_exhaust_plume_sprites(lines, pose.position, pose.orientation, run.renderer.aircraft_nozzles, 2, 0.7f);
    return run.still(g.file, at(posed(pose, store), g.hour, std::move(lines)), g.note);
}

// Group P: the 737 with its livery and bridge scan, settled on the runway.
Result<void> group_p(CaptureRun& run) {
    auto group = start_flying_group(run, kShowcase737Path,
                                    {kTorvikExteriorStill, kTorvikCockpitStill, kTorvikNightCockpitStill},
                                    kShowcase737Livery);
    if (!group) return {};
    FlightModel& model = group->model;
    DatarefMap& store = group->store;
    const BridgeCounts bridge = scan_aircraft_bridge(group->aircraft.folder, store);
    logger_for("corvane").info("Loaded Torvik 737-800X ZephLua bridge: {} DataRefs, {} Commands", bridge.datarefs,
                       bridge.commands);
    fly_737_settle(model, run.app.scene, store);
    run.renderer.visibility = k737VisibilityM;

    set_view_external(store, true);
    const Scene settled = posed(model, store);
    if (auto r = run.still(kTorvikExteriorStill, at(body_camera(settled, 26.0f, 22.0f, 6.5f, 1.8f), 15.0f),
                           "Torvik Boeing 737-800X at KSEA with PBR normal maps");
        !r)
        return r;
    set_view_external(store, false);
    const Scene flight_deck = cockpit(settled, group->aircraft.eye_offset, Vec3{0.24f, -0.02f, 0.34f},
                                      25.0f * Vec3{0.039036002f, -0.214698017f, -0.975900114f});
    if (auto r = run.still(kTorvikCockpitStill, at(flight_deck, 15.0f), "Torvik Boeing 737-800X 3D cockpit"); !r)
        return r;
    return run.still(kTorvikNightCockpitStill, at(flight_deck, 21.5f, papi(run.app.scene, model.position, 21.5f)),
                     "Torvik Boeing 737-800X night flight deck");
}

}  // namespace

Result<void> run_capture_screenshots(CaptureRun& run) {
    App& app = run.app;
    // The App's aircraft from the folder of its file (the root when the path has none).
    const std::filesystem::path folder =
        app.aircraft_path.has_parent_path() ? app.aircraft_path.parent_path() : app.sim_root;
    run.renderer.load_aircraft_no_livery(app.aircraft, folder);

    for (const auto group : {group_a, group_b, group_c, group_d, group_e})
        if (auto r = group(run); !r) return r;
    for (const PosedGroup& g : kPosedGroups)
        if (auto r = posed_group(run, g); !r) return r;
    return group_p(run);
}

}  // namespace corvane
