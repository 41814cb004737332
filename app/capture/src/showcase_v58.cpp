// Showcase v58: balloons and ferry, the refuelling close-up and rendezvous,
// and the water bomber.
#include "corvane/capture/showcase_v58.hpp"

#include <cmath>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/capture/showcase_lines.hpp"

namespace corvane {

namespace {

constexpr float kBalloonHour = 16.2f;
constexpr float kRefuelHour = 17.8f;
constexpr float kWaterHour = 16.4f;
constexpr Rgba kTankerTint{0.58f, 0.61f, 0.64f, 1.0f};
// How far the tanker flies along its heading as f goes from 0 to 1.
constexpr float kTankerRunM = 260.0f;
// The drogue: 26 m behind and 5.8 m below the tanker.
constexpr Vec3 kDrogue{-7.185247f, -5.8f, 24.98744f};
// Eight steps of 0.15 s give the smoke 1.2 s of growth before the first frame of the drop.
constexpr int kWarmUpSteps = 8;
constexpr float kWarmUpStepS = 0.15f;
constexpr float kWaterStepS = 0.09f;
// Frame limits are inclusive: smoke is emitted on frames 0 to 15 and water on frames 7 to 16, so
// the last water frame adds no new smoke.
constexpr int kV58LastSmokeFrame = 15;
constexpr int kFirstWaterFrame = 7;
constexpr int kLastWaterFrame = 16;

// Both refuelling shots build their tanker here, which keeps its tint and heading the same in the
// still and the GIF.
TrafficPlacement tanker_at(const Vec3& position) {
    return {.rotation = kTankerHeading, .tint = kTankerTint, .position = position, .large = true};
}

// The outputs, in the order they are written.
constexpr std::string_view kBalloonsFerryStill = "puget_sound_balloons_and_ferry.png";
constexpr std::string_view kRefuelCloseupStill = "aerial_refueling_closeup.png";
constexpr std::string_view kRefuelRendezvousGif = "aerial_refueling_rendezvous";
constexpr std::string_view kWildfireDropGif = "cl415_wildfire_water_drop";

}  // namespace

Quat tanker_rotation() { return kTankerHeading; }
// The sine and cosine of 0.28 rad, written out. Movement uses this vector while the drawn tanker
// and hose use kTankerHeading, so a change to the heading needs matching values here and in
// tanker_right.
Vec3 tanker_fwd() { return {0.2763557f, 0.0f, -0.9610555f}; }
Vec3 tanker_right() { return {0.9610555f, 0.0f, 0.2763557f}; }

BalloonsFerryStill balloons_ferry_still(float field_elevation_m) {
    // Heights are written above sea level and lowered by the field's elevation, since the scene
    // counts them from the field. With e = 100 the camera stands at 23 and the ferry, on the
    // water, at -100.
    const float e = field_elevation_m;
    return {showcase_scene({{-4128.0f, 123.0f - e, -654.0f}, {-4210.0f, 100.0f - e, -790.0f}},
                           {-4150.0f, 115.0f - e, -680.0f}, kCessnaBank, kBalloonHour),
            {PropPlacement{{-4230.0f, 125.0f - e, -760.0f}, 0.2f, {0.94f, 0.22f, 0.16f, 1.0f}, PropKind::Balloon},
             PropPlacement{{-4110.0f, 145.0f - e, -820.0f}, 0.8f, {0.16f, 0.56f, 0.94f, 1.0f}, PropKind::Balloon},
             PropPlacement{{-4310.0f, 105.0f - e, -860.0f}, 1.4f, {0.96f, 0.78f, 0.14f, 1.0f}, PropKind::Balloon},
             PropPlacement{{-4260.0f, -e, -840.0f}, 0.3f, {0.1f, 0.52f, 0.28f, 1.0f}, PropKind::Ferry}}};
}

RefuelingShot refueling_closeup_still() {
    const Vec3 t0 = kTankerStart;
    Scene s = showcase_scene({{-586.8835f, 1279.2f, -1758.769f}, {-605.8035f, 1275.7f, -1779.818f}},
                             {-609.2579f, 1273.8f, -1767.805f}, kTankerHeading, kRefuelHour);
    // The hose takes the same position and heading as the tanker returned below, otherwise the two
    // would part in the picture.
    push_refueling_hose(s.lines, t0, kTankerHeading);
    return {std::move(s), tanker_at(t0)};
}

RefuelingShot refueling_rendezvous_frame(float f) {
    const Vec3 fwd = tanker_fwd();
    const Vec3 t = kTankerStart + kTankerRunM * f * fwd;
    // The receiver closes in on the drogue from behind: the gap is 25.2 m at f = 0, 16.2 m at f =
    // 0.5 and 7.2 m at f = 1.
    const float gap = 7.2f + 18.0f * (1.0f - f);
    // It also rises as it closes, from 2.6 m below the drogue to 0.4 m. Both offsets are taken
    // from the moving tanker, so they don't depend on how far it has flown.
    const Vec3 p = t + kDrogue - gap * fwd - Vec3{0.0f, 0.4f + 2.2f * (1.0f - f), 0.0f};
    // The sums are the drogue's offset, 26 m to the tanker's right, 12 m back and 5.5 m up.
    // Because the camera rides with the tanker, the tanker holds its place in the frame and only
    // the receiver moves.
    const Vec3 eye = t + Vec3{-7.185247f + 24.98744f - 3.316268f, -5.8f + 5.5f, 24.98744f + 7.185247f + 11.53267f};
    // The camera looks at a point 4 m ahead of the drogue and 1.2 m above it.
    const Vec3 target = t + Vec3{-7.185247f + 1.105423f, -5.8f + 1.2f, 24.98744f - 3.844222f};
    Scene s = showcase_scene({eye, target}, p, kTankerHeading, kRefuelHour);
    push_refueling_hose(s.lines, t, kTankerHeading);
    return {std::move(s), tanker_at(t)};
}

WaterDropFrame water_drop_frame(int i, float f) {
    // This is half the pitch angle, as the quaternion below takes the sine and cosine of half a
    // turn. The nose is 0.06 rad down until f = 0.55 and then 0.14 rad up, with no blend between.
    const float a = f > 0.55f ? 0.07f : -0.03f;
    // The pass is a shallow V: 37 m high at both ends and 30 m at f = 0.5, where z is -320, level
    // with the point the camera looks at.
    const Vec3 p{380.0f, 28.0f + 14.0f * std::abs(f - 0.5f) + 2.0f, 140.0f - 280.0f * f - 320.0f};
    WaterDropFrame frame{showcase_scene({{438.0f, 28.0f, -268.0f}, {380.0f, 16.0f, -320.0f}}, p,
                                        Quat{std::sin(a), 0.0f, 0.0f, std::cos(a)}, kWaterHour),
                         i <= kV58LastSmokeFrame, std::nullopt};
    // Outside these frames water_at stays empty, and the script takes that as no water to emit.
    // The water starts 1.2 m under the aircraft.
    if (i >= kFirstWaterFrame && i <= kLastWaterFrame) frame.water_at = Vec3{380.0f, p.y - 1.2f, p.z};
    return frame;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v58(CaptureRun& run) {
    if (load_aircraft_for(run, kShowcaseCessnaPath, {kBalloonsFerryStill})) {
        DatarefMap cessna = outside_view_store();
        cessna.set(showcase_ref::kPropDisc[0], 1.0f);
        BalloonsFerryStill still = balloons_ferry_still(run.app.scene.field_elevation_m);
        run.renderer.set_props(still.props);
        still.scene.datarefs = &cessna;
        if (auto done = run.still(kBalloonsFerryStill, still.scene); !done) return done;
        // Props stay on the renderer from shot to shot, so the balloons and the ferry are removed
        // before the refuelling pictures.
        run.renderer.set_props({});
    }

    if (load_aircraft_for(run, kShowcaseF4Path, {kRefuelCloseupStill, gif_file(kRefuelRendezvousGif)})) {
        const DatarefMap phantom = outside_view_store();
        RefuelingShot still = refueling_closeup_still();
        // The renderer takes a span, so the single tanker is passed as a range of one.
        run.renderer.set_traffic(std::span{&still.tanker, 1});
        still.scene.datarefs = &phantom;
        if (auto done = run.still(kRefuelCloseupStill, still.scene); !done) return done;
        auto done = run.gif(kRefuelRendezvousGif, 90, [&](int, float f) {
            RefuelingShot frame = refueling_rendezvous_frame(f);
            // The tanker moves with f, so its placement is renewed for every frame, along with the
            // hose already in the scene.
            run.renderer.set_traffic(std::span{&frame.tanker, 1});
            frame.scene.datarefs = &phantom;
            return GifFrame{std::move(frame.scene)};
        });
        // The tanker leaves whether or not the GIF was written.
        run.renderer.set_traffic({});
        // The result is checked only after the tanker is removed, so that an early return can't
        // leave it in the traffic.
        if (!done) return done;
    }

    if (!load_aircraft_for(run, kShowcaseCl415Path, {gif_file(kWildfireDropGif)})) return {};
    DatarefMap bomber = outside_view_store();
    bomber.set(showcase_ref::kPropDisc[0], 1.0f);
    bomber.set(showcase_ref::kPropDisc[1], 1.0f);
    auto& particles = run.renderer.particles;
    particles.clear();
    // Without this warm-up the first frame would show only a single burst of smoke.
    for (int k = 0; k < kWarmUpSteps; ++k) {
        emit_wildfire_smoke(particles, kWildfirePoint);
        update_particles(particles, kWarmUpStepS);
    }
    // Particles carry over from one frame to the next, so the picture depends on the frames being
    // made in order. Each frame emits first and then steps 0.09 s, which means new particles have
    // already moved when they are drawn.
    return run.gif(kWildfireDropGif, 90, [&](int i, float f) {
        WaterDropFrame frame = water_drop_frame(i, f);
        if (frame.smoke) emit_wildfire_smoke(particles, kWildfirePoint);
        if (frame.water_at) emit_water_drop(particles, *frame.water_at, kWaterDropVelocity);
        update_particles(particles, kWaterStepS);
        frame.scene.datarefs = &bomber;
        return GifFrame{std::move(frame.scene)};
    });
}

}  // namespace corvane
