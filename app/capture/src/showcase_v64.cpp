// Showcase v64: the Harrier on the frigate, the rocket-assisted take-off,
// the Viggen's vapour cone and the slung load.
#include "corvane/capture/showcase_v64.hpp"

#include <utility>

#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/capture/showcase_lines.hpp"
#include "corvane/render/world/airport_world.hpp"

namespace corvane {

namespace {

constexpr float kHarrierHour = 17.2f;
constexpr float kJatoHour = 15.5f;
constexpr float kViggenHour = 16.6f;
constexpr float kSlingHour = 14.8f;
constexpr float kJatoStepS = 0.09f;
// The Harrier's reference point above the deck its wheels stand on.
constexpr float kHarrierGearM = 1.8f;
constexpr float kViggenPlumeS = 5.5f;
constexpr std::uint64_t kViggenNozzles = 1;

// The outputs, in the order they are written.
constexpr std::string_view kFrigateVtolGif = "harrier_frigate_vtol_landing";
constexpr std::string_view kJatoTakeoffGif = "c130_jato_rocket_takeoff";
constexpr std::string_view kVapourConeStill = "viggen_mach_vapor_cone.png";
constexpr std::string_view kSlingLoadStill = "bell206_sling_load_cargo.png";

}  // namespace

HarrierLandingFrame harrier_landing_frame(int i) {
    // u falls evenly from 1 at frame 0 to 0 at frame 23, where the Harrier touches down. A later
    // frame would make it negative and push the aircraft below the deck.
    const float u = static_cast<float>(i) / -23.0f + 1.0f;
    // The approach is a straight line that closes on the pad from 3 m, 18 m and 6 m away in x, y
    // and z. At u = 0 only the gear height of 1.8 m is left above the deck.
    const Vec3 p{kFrigatePadX + 3.0f * u, kFrigatePadTopM + kHarrierGearM + 18.0f * u, kFrigatePadZ + 6.0f * u};
    // The camera is tied to the pad and not to the aircraft, so the frigate stands still while the
    // Harrier comes down.
    const ShotCamera camera{{kFrigatePadX + 36.0f, kFrigatePadTopM + 16.2f, kFrigatePadZ + 28.0f},
                            {kFrigatePadX, kFrigatePadTopM + 5.0f, kFrigatePadZ}};
    // The small yaw dies out with u, while the pitch is the same throughout. The spray point is
    // 1.1 m under the aircraft, which puts it 0.7 m above the deck at touchdown.
    return {showcase_scene(camera, p, quat_about_y(0.05f * u) * kHarrierPitch, kHarrierHour),
            Vec3{p.x, p.y - 1.1f, p.z}};
}

JatoTakeoffFrame jato_takeoff_frame(float f) {
    // The pitch goes from 0.14 to 0.58 rad, steepening as the climb does.
    const Quat q = quat_about_x(0.14f + 0.44f * f);
    // Height grows with the square of f and distance evenly, so the path curves upwards: at f =
    // 0.5 the aircraft has gained 36.25 m of its 145 m but covered half of its 320 m.
    const Vec3 p{0.0f, 14.0f + 145.0f * f * f, -300.0f - 320.0f * f};
    const BodyVectors axes = body_vectors(q);
    // The bottles lie 5.2 m behind the reference point along the pitched axis, so they swing down
    // as the nose comes up. The 0.6 m drop is in world terms.
    const Vec3 behind = p - 5.2f * axes.fwd + Vec3{0.0f, -0.6f, 0.0f};
    // The camera follows in height and distance but keeps its x at 42, which holds the side view.
    // The bottles sit 2.4 m to either side and share one thrust direction.
    return {showcase_scene({{42.0f, p.y + 12.0f, p.z + 38.0f}, p}, p, q, kJatoHour),
            {behind - 2.4f * axes.right, behind + 2.4f * axes.right}, axes.fwd};
}

PropStill vapour_cone_still(std::span<const Vec3> nozzles) {
    const Vec3 a{-1400.0f, 420.0f, -1800.0f};
    // The cone is placed at the aircraft's own position, so moving one means moving both; using a
    // for each keeps them together. Its alpha of 0.72 lets the aircraft show through.
    PropStill still{showcase_scene({{-1385.327f, 424.5f, -1781.87f}, a}, a, kViggenHeading, kViggenHour),
                    PropPlacement{a, -0.35f, {0.96f, 0.98f, 1.0f, 0.72f}, PropKind::VaporCone}};
    push_exhaust_plume_sprites(still.scene.lines, a, kViggenHeading, nozzles, kViggenNozzles, kViggenPlumeS);
    return still;
}

PropStill sling_load_still() {
    const Vec3 hook{120.0f, 105.0f, -320.0f};
    // The load hangs 12.5 m below the hook and a little to the side, so the line is slanted and
    // not plumb.
    const Vec3 load{118.2f, 92.5f, -317.8f};
    // The look-at point is 45 percent of the way from hook to load: 105 - 0.45 * 12.5 = 99.375 in
    // y. If either end is moved, it has to be worked out again to keep both in the frame.
    PropStill still{
        showcase_scene({{142.0f, 101.5f, -300.0f}, {119.19f, 99.375f, -319.01f}}, hook, kJetRangerHover, kSlingHour),
        PropPlacement{load, 0.45f, {0.92f, 0.34f, 0.12f, 1.0f}, PropKind::SlingLoad}};
    // The lines use the same two points as the helicopter and the load, so they meet both.
    push_sling_load(still.scene.lines, hook, load);
    return still;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v64(CaptureRun& run) {
    auto& particles = run.renderer.particles;
    if (load_aircraft_for(run, kShowcaseHarrierPath, {gif_file(kFrigateVtolGif)})) {
        DatarefMap harrier = gear_down_store(3);
        harrier.set(showcase_ref::kThrustVector, 1.0f);
        particles.clear();
        // The frigate floats on the sea: the landing is set on it.
        const float field_m = run.app.scene.field_elevation_m;
        // The landing is driven by the frame number alone, so the second argument goes unnamed.
        auto done = run.gif(kFrigateVtolGif, 85, [&](int i, float) {
            HarrierLandingFrame frame = harrier_landing_frame(i);
            // The spray goes into the particle store and not into the scene, so it needs its own
            // drop to sea level. Without it the spray would part from the aircraft by the field's
            // elevation.
            emit_vtol_spray(particles, frame.spray_at + sea_drop(field_m), kVtolSprayDirection);
            update_particles(particles, kShowcaseParticleStepS);
            frame.scene = scene_on_the_sea(std::move(frame.scene), field_m);
            frame.scene.datarefs = &harrier;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    if (load_aircraft_for(run, kShowcaseC130Path, {gif_file(kJatoTakeoffGif)})) {
        const DatarefMap hercules = gear_down_store(3);
        // Removes the spray of the landing before the rocket exhaust is emitted.
        particles.clear();
        auto done = run.gif(kJatoTakeoffGif, 85, [&](int, float f) {
            JatoTakeoffFrame frame = jato_takeoff_frame(f);
            for (const Vec3& bottle : frame.bottles) emit_jato_exhaust(particles, bottle, frame.thrust);
            update_particles(particles, kJatoStepS);
            frame.scene.datarefs = &hercules;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    if (load_aircraft_for(run, kShowcaseViggen, {kVapourConeStill})) {
        const DatarefMap viggen = outside_view_store();
        particles.clear();
        // The nozzles are those of the aircraft now loaded, so this has to come after the load.
        PropStill still = vapour_cone_still(run.renderer.aircraft_nozzles);
        run.renderer.set_props(std::span{&still.prop, 1});
        still.scene.datarefs = &viggen;
        if (auto done = run.still(kVapourConeStill, still.scene); !done) return done;
    }

    if (!load_aircraft_for(run, kShowcaseBell206Path, {kSlingLoadStill})) return {};
    DatarefMap heli = outside_view_store();
    heli.set(showcase_ref::kPropDisc[0], 1.0f);
    // The slung load emits no particles; clearing keeps those of earlier shots out of the still.
    particles.clear();
    PropStill still = sling_load_still();
    // Takes the place of the vapour cone, which would otherwise still be among the props.
    run.renderer.set_props(std::span{&still.prop, 1});
    still.scene.datarefs = &heli;
    return run.still(kSlingLoadStill, still.scene);
}

}  // namespace corvane
