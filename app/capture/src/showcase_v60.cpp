// Showcase v60: the oil rig at dusk, the helideck landing, the orbiter's
// re-entry and the F-22's vapour.
#include "corvane/capture/showcase_v60.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/capture/showcase_lines.hpp"

namespace corvane {

namespace {

constexpr float kReentryHour = 15.0f;
constexpr float kRaptorHour = 18.1f;
// The angle grows with the frame number and isn't wrapped: frame 7 gives 406 degrees.
constexpr float kRotorDegPerFrame = 58.0f;
constexpr float kDownwashAfterF = 0.55f;
// Eight steps of 0.12 s let the flare burn for 0.96 s before the still is made.
constexpr int kFlareSteps = 8;
constexpr float kFlareStepS = 0.12f;
constexpr float kVapourAgeS = 0.05f;
constexpr float kPlumeTimeS = 4.0f;
constexpr std::uint64_t kRaptorNozzles = 2;
// The orbiter's nose axis v and 34 times its right axis.
constexpr Vec3 kOrbiterNose{0.3971623f, 0.4077605f, -0.8221883f};
// Thirty-four metres to the orbiter's right, used for the camera's place. The numbers are tied to
// kOrbiterReentryRotation and have to be worked out again if that changes.
constexpr Vec3 kOrbiterRight34{31.19329f, -6.774944f, 11.70807f};
// Without a drawn model the plasma's nose is 14 m along the nose axis (held
// as 14·v); the plasma gathers this far below the nose.
constexpr Vec3 kOrbiterNoseAhead14{5.560272f, 5.708647f, -11.51064f};
constexpr Vec3 kPlasmaBelowNose{0.0f, 1.5f, 0.0f};
// The F-22's nose axis and 6.8 times its right axis.
constexpr Vec3 kRaptorNose{0.5175733f, 0.1395431f, -0.8441834f};
// The offset from the centre line to one wingtip trail; the other trail uses its negative.
constexpr Vec3 kRaptorRight68{5.495568f, -2.745643f, 2.915508f};

// The outputs, in the order they are written.
constexpr std::string_view kOilRigDuskStill = "oil_rig_puget_sound_dusk.png";
constexpr std::string_view kOilRigLandingGif = "bell206_oil_rig_landing";
constexpr std::string_view kReentryPlasmaGif = "shuttle_reentry_plasma";
constexpr std::string_view kSupersonicContrailsStill = "fa22_supersonic_contrails_clouds.png";

}  // namespace

Quat orbiter_reentry_rotation() { return kOrbiterReentryRotation; }
Quat raptor_contrails_rotation() { return kRaptorContrailsRotation; }

Scene oil_rig_still() {
    return showcase_scene({{-4592.0f, 54.0f, -394.0f}, {-4644.0f, 36.0f, -450.0f}}, {-4622.0f, 37.6f, -438.0f},
                          kRigHoverHeading, kRigDuskHour);
}

RigLandingFrame rig_landing_frame(int i, float f) {
    // u runs from 1 to 0 and scales what is left of the approach. The power above 1 makes the
    // descent quick at first and gentle at the end: at f = 0.5, u is about 0.41, so some 6.5 m of
    // the 16 m remain. f mustn't exceed 1, or the fractional power of a negative number gives NaN.
    const float u = std::pow(1.0f - f, 1.3f);
    const Vec3 p{-4628.0f + 18.0f * u, 28.6f + 16.0f * u, -450.0f + 24.0f * u};
    // The nose-down pitch fades out with u, so the helicopter ends on its plain landing heading.
    // The pitch stands on the right of the product and so acts in the helicopter's own axes.
    return {showcase_scene({{-4594.0f, 50.0f, -398.0f}, {-4640.0f, 34.0f, -450.0f}}, p,
                           kRigLandingHeading * quat_about_x(-0.08f * u), kRigDuskHour),
            kRotorDegPerFrame * static_cast<float>(i), f > kDownwashAfterF};
}

ReentryPlasmaFrame reentry_plasma_frame(float f, std::optional<Vec3> nose_body) {
    // The orbiter moves 480 m along its raised nose axis, which lifts it about 196 m, while 220 m
    // are taken off its height. Over the whole clip it therefore sinks about 24 m.
    const Vec3 p = 480.0f * f * kOrbiterNose + Vec3{0.0f, 42000.0f - 220.0f * f, 0.0f};
    // A nose point from the model is in body axes and has to be turned into the world; the
    // fallback is already a world offset for this same rotation.
    const Vec3 ahead = nose_body ? rotate(kOrbiterReentryRotation, *nose_body) : kOrbiterNoseAhead14;
    const Vec3 nose = p + ahead - kPlasmaBelowNose;
    // The camera keeps a fixed offset from the orbiter: 32 m along its nose, 34 m to its right and
    // 8 m up. Only the orbiter's place in the world changes, not its size in the frame.
    const Vec3 eye = p + Vec3{12.70919f + 31.19329f, 13.04834f - 6.774944f + 8.0f, -26.31003f + 11.70807f};
    return {showcase_scene({eye, p}, p, kOrbiterReentryRotation, kReentryHour), nose, kOrbiterNose};
}

RaptorContrailsStill raptor_contrails_still(std::span<const Vec3> nozzles) {
    const Vec3 a{-750.0f, 1220.0f, -2100.0f};
    RaptorContrailsStill still{
        showcase_scene({{-747.4844f, 1216.475f, -2079.646f}, a}, a, kRaptorContrailsRotation, kRaptorHour), {}};
    for (int k = 0; k < kVapourTrailPoints; ++k) {
        // Trail points are 4.5 m apart, starting abreast of the aircraft at k = 0.
        const float back = 4.5f * static_cast<float>(k);
        // Stepping back against the nose axis also lowers the trail, as the nose points up. For k
        // = 2 the step is 9 m: about -4.7 in x, -1.3 in y and +7.6 in z.
        const Vec3 b{-750.0f + back * -kRaptorNose.x, 1220.0f + back * -kRaptorNose.y,
                     -2100.0f + back * -kRaptorNose.z};
        // Left and right points lie side by side in the array: k = 3 fills slots 6 and 7. The
        // array needs two slots for each trail point.
        const auto at = static_cast<std::size_t>(2 * k);
        still.vapour[at] = b - kRaptorRight68;
        still.vapour[at + 1] = b + kRaptorRight68;
    }
    push_exhaust_plume_sprites(still.scene.lines, a, kRaptorContrailsRotation, nozzles, kRaptorNozzles, kPlumeTimeS);
    return still;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v60(CaptureRun& run) {
    // The shots share one particle store, so each clears it before emitting its own; otherwise
    // flame or plasma from the previous shot would show.
    auto& particles = run.renderer.particles;
    if (load_aircraft_for(run, kShowcaseBell206Path, {kOilRigDuskStill, gif_file(kOilRigLandingGif)})) {
        DatarefMap heli = outside_view_store();
        heli.set(showcase_ref::kPropDisc[0], 1.0f);
        // The rig stands on the sea: its shots are set on it.
        const float field_m = run.app.scene.field_elevation_m;
        // Particles aren't part of the scene that scene_on_the_sea gets, so their emitting points
        // are moved down to the sea separately.
        const Vec3 flare = kRigFlarePoint + sea_drop(field_m);
        const Vec3 downwash = kHelideckDownwashPoint + sea_drop(field_m);
        particles.clear();
        for (int k = 0; k < kFlareSteps; ++k) {
            emit_fire_plume(particles, flare, kRigFlareVelocity);
            update_particles(particles, kFlareStepS);
        }
        // Built once in the rig's own coordinates and copied into the still and into each frame.
        // In both shots the lines are assigned before scene_on_the_sea is called, so that it
        // receives the scene with its lights.
        std::vector<DebugLine> rig_lights;
        push_oil_rig_lights(rig_lights, kRigDuskHour);
        Scene hover = oil_rig_still();
        hover.lines = rig_lights;
        hover = scene_on_the_sea(std::move(hover), field_m);
        hover.datarefs = &heli;
        if (auto done = run.still(kOilRigDuskStill, hover); !done) return done;

        // The particles aren't cleared after the still, so the GIF opens with a flare that is
        // already burning.
        auto done = run.gif(kOilRigLandingGif, 90, [&](int i, float f) {
            RigLandingFrame frame = rig_landing_frame(i, f);
            // The store changes with each frame to turn the rotor, which is why it isn't const.
            // The scene points to this same store.
            heli.set(showcase_ref::kPropRotation0, frame.rotor_deg);
            emit_fire_plume(particles, flare, kRigFlareVelocity);
            if (frame.downwash) emit_rotor_downwash(particles, downwash);
            update_particles(particles, kShowcaseParticleStepS);
            frame.scene.lines = rig_lights;
            frame.scene = scene_on_the_sea(std::move(frame.scene), field_m);
            frame.scene.datarefs = &heli;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    if (load_aircraft_for(run, kShowcaseOrbiterPath, {gif_file(kReentryPlasmaGif)})) {
        const DatarefMap orbiter = outside_view_store();
        particles.clear();
        auto done = run.gif(kReentryPlasmaGif, 85, [&](int, float f) {
            // The nose belongs to the loaded model, so it is read after the load. When it is
            // empty, the frame uses its 14 m fallback.
            ReentryPlasmaFrame frame = reentry_plasma_frame(f, run.renderer.aircraft_nose);
            emit_reentry_plasma(particles, frame.nose, frame.heading);
            update_particles(particles, kShowcaseParticleStepS);
            frame.scene.datarefs = &orbiter;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    if (!load_aircraft_for(run, kShowcaseF22Path, {kSupersonicContrailsStill})) return {};
    const DatarefMap raptor = outside_view_store();
    particles.clear();
    RaptorContrailsStill still = raptor_contrails_still(run.renderer.aircraft_nozzles);
    // All trail points are emitted at once and then aged by a single short step, so the vapour has
    // hardly left the trail when the still is made.
    for (const Vec3& p : still.vapour) emit_wingtip_vapour(particles, p);
    update_particles(particles, kVapourAgeS);
    still.scene.datarefs = &raptor;
    return run.still(kSupersonicContrailsStill, still.scene);
}

}  // namespace corvane
