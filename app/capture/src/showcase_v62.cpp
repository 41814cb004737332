// Showcase v62: the aurora, the B-52's smoky climb, the orbiter's
// separation and the bird flock in the rain.
#include "corvane/capture/showcase_v62.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/render/particle.hpp"

namespace corvane {

namespace {

constexpr float kAuroraHour = 22.8f;
constexpr float kB52Hour = 16.2f;
constexpr float kSeparationHour = 14.5f;
constexpr float kFlockHour = 16.8f;
// Sideways engine positions, negative to the left. They mirror about the centre line and stand in
// four pairs, each 1.6 m apart.
constexpr std::array<float, kB52Engines> kEngineOffsetsM = {-16.8f, -15.2f, -9.8f, -8.2f,
                                                           8.2f,   9.8f,   15.2f, 16.8f};
constexpr float kB52StepS = 0.08f;
constexpr std::size_t kAuroraIndex = 3;
// The tops of the carrier's three orbiter mounts over its reference point:
// the orbiter rides on them until it separates.
constexpr float kCarrierMountTopM = 5.2f;
// Mount height plus the depth of the orbiter's belly puts the belly on the mounts while the
// orbiter's reference point stays above them.
constexpr float kOrbiterRideHeightM = kCarrierMountTopM + kOrbiterBellyDepthM;

void set_aurora(Renderer& renderer, float intensity) { renderer.weather_fx[kAuroraIndex] = intensity; }

// The outputs, in the order they are written.
constexpr std::string_view kAuroraKingAirStill = "aurora_borealis_kingair_night.png";
constexpr std::string_view kB52ClimbGif = "b52_nasa_8engine_climb";
constexpr std::string_view kShuttleSeparationGif = "shuttle_sca_747_separation";
constexpr std::string_view kBirdFlockRainbowStill = "ksea_bird_flock_rainbow_c130.png";

}  // namespace

Scene aurora_king_air_still() {
    return showcase_scene({{-878.0f, 775.5f, -1782.0f}, {-918.0f, 788.0f, -1825.0f}}, {-900.0f, 780.0f, -1800.0f},
                          kAuroraKingAirBank, kAuroraHour);
}

DatarefMap aurora_king_air_store() {
    DatarefMap store = outside_view_store();
    // The two propellers stop at different angles, 45 and 135 degrees, so their blades don't line
    // up.
    store.set(showcase_ref::kPropAngle[0], 45.0f);
    store.set(showcase_ref::kPropAngle[1], 135.0f);
    store.set(showcase_ref::kNavLights, 1.0f);
    store.set(showcase_ref::kBeaconLights, 1.0f);
    return store;
}

BirdFlockStill bird_flock_still() {
    return {showcase_scene({{-86.0f, 147.0f, -954.0f}, {-26.0f, 161.0f, -898.0f}}, {-40.0f, 155.0f, -920.0f},
                           kC130South, kFlockHour),
            PropPlacement{{-14.0f, 165.0f, -878.0f}, 2.4f, {0.92f, 0.93f, 0.95f, 1.0f}, PropKind::BirdFlock}};
}

B52ClimbFrame b52_climb_frame(float f) {
    const Vec3 p{-400.0f + 180.0f * f, 520.0f + 190.0f * f, -1400.0f - 420.0f * f};
    // The roll is zero at both ends of the clip and reaches -0.08 rad at f = 0.5. As the
    // right-hand factor it turns the aircraft about its own long axis, leaving the climb direction
    // as it was.
    const Quat q = kB52ClimbRotation * quat_about_z(-0.08f * std::sin(3.141593f * f));
    // Taken after the roll is applied, so the engine positions and the camera tilt with the wings.
    const BodyVectors axes = body_vectors(q);
    B52ClimbFrame frame{showcase_scene({p - 54.0f * axes.fwd + 38.0f * axes.right + Vec3{0.0f, 14.0f, 0.0f}, p}, p, q,
                                       kB52Hour),
                        {}, axes.fwd};
    // Each source sits 3.5 m behind the aircraft's reference point, at its engine's offset, and
    // 2.2 m down in world terms. Index 0 is the outermost engine on the left, 16.8 m out.
    for (std::size_t k = 0; k < kEngineOffsetsM.size(); ++k)
        frame.smoke[k] = p + kEngineOffsetsM[k] * axes.right - 3.5f * axes.fwd + Vec3{0.0f, -2.2f, 0.0f};
    return frame;
}

ShuttleSeparationFrame shuttle_separation_frame(float f) {
    // Separation progress: 0 until f = 0.18, then rising to 1 at f = 1. At f = 0.59 the inner
    // fraction is 0.5 and s is about 0.37. The max keeps the base from going negative, which with
    // this exponent would give NaN.
    const float s = std::pow(std::max(f - 0.18f, 0.0f) / 0.82f, 1.45f);
    // The carrier flies on steadily with f but sinks only with s, so it holds its height until the
    // orbiter lets go.
    const Vec3 p{-650.0f, 960.0f - 22.0f * s, -1600.0f - 380.0f * f};
    // The offsets start from the carrier's position: at s = 0 the orbiter rides on the mounts, and
    // at s = 1 it is 32 m higher and 24 m further back. The carrier has sunk 22 m by then, so the
    // orbiter's own climb is just 10 m.
    const Vec3 orbiter{-650.0f, p.y + 32.0f * s + kOrbiterRideHeightM, p.z + 24.0f * s + 2.5f};
    // These are half angles, so the carrier's nose ends 0.08 rad down.
    const Quat q{std::sin(-0.04f * s), 0.0f, 0.0f, std::cos(-0.04f * s)};
    // The camera looks between the two craft, 55 percent of the way from the carrier to the
    // orbiter, and so keeps both in view as they part.
    return {showcase_scene({{-594.0f, p.y + 18.0f + 10.0f * s, p.z + 44.0f},
                            {-650.0f, 0.45f * p.y + 0.55f * orbiter.y, 0.45f * p.z + 0.55f * orbiter.z}},
                           p, q, kSeparationHour),
            PropPlacement{orbiter, 0.0f, {0.95f, 0.96f, 0.97f, 1.0f}, PropKind::Shuttle}, s};
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v62(CaptureRun& run) {
    if (load_aircraft_for(run, kShowcaseKingAir, {kAuroraKingAirStill})) {
        const DatarefMap king_air = aurora_king_air_store();
        // Aurora and precipitation are renderer settings, not part of the scene, so both are set
        // before the still and the aurora is switched off after it.
        set_aurora(run.renderer, kAuroraIntensity);
        run.renderer.set_precipitation(0.0f);
        Scene still = aurora_king_air_still();
        still.datarefs = &king_air;
        if (auto done = run.still(kAuroraKingAirStill, still); !done) return done;
    }
    set_aurora(run.renderer, 0.0f);  // made or skipped

    auto& particles = run.renderer.particles;
    if (load_aircraft_for(run, kShowcaseB52Path, {gif_file(kB52ClimbGif)})) {
        const DatarefMap b52 = outside_view_store();
        // Smoke builds up over the frames of this clip, so it has to start from an empty store.
        particles.clear();
        auto done = run.gif(
            kB52ClimbGif, 85,
            [&](int, float f) {
                B52ClimbFrame frame = b52_climb_frame(f);
                // Emitting comes before the step, so the newest puffs from all eight engines have
                // already aged 0.08 s in the frame they first appear in.
                for (const Vec3& at : frame.smoke) emit_engine_smoke(particles, at, frame.heading);
                update_particles(particles, kB52StepS);
                frame.scene.datarefs = &b52;
                return GifFrame{std::move(frame.scene)};
            },
            "render b52 frame");
        if (!done) return done;
    }

    if (load_aircraft_for(run, kShowcase747NasaPath, {gif_file(kShuttleSeparationGif)})) {
        const DatarefMap carrier = outside_view_store();
        particles.clear();
        auto done = run.gif(kShuttleSeparationGif, 85, [&](int, float f) {
            ShuttleSeparationFrame frame = shuttle_separation_frame(f);
            // The orbiter is drawn as a prop and not as the loaded aircraft, so its new place is
            // handed over in each frame.
            run.renderer.set_props(std::span{&frame.orbiter, 1});
            frame.scene.datarefs = &carrier;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    // Declared outside the block so that the result survives until the rain is switched off. If
    // the C-130 doesn't load, it stays a success.
    Result<void> done{};
    if (load_aircraft_for(run, kShowcaseC130Path, {kBirdFlockRainbowStill})) {
        const DatarefMap hercules = gear_down_store(3);
        particles.clear();
        run.renderer.set_precipitation(kFlockRainPrecipitation);
        BirdFlockStill still = bird_flock_still();
        // The flock replaces the orbiter as the renderer's prop.
        run.renderer.set_props(std::span{&still.flock, 1});
        still.scene.datarefs = &hercules;
        // Kept rather than returned at once: a return here on failure would leave the rain on.
        done = run.still(kBirdFlockRainbowStill, still.scene);
    }
    run.renderer.set_precipitation(0.0f);  // made or skipped
    return done;
}

}  // namespace corvane
