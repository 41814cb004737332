// Showcase v54: the carrier deck at night, the moonlit 737, the 747's engine
// fire and the catapult launch.
#include "corvane/capture/showcase_v54.hpp"

#include <algorithm>
#include <utility>

#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

constexpr float kCarrierHour = 21.4f;
constexpr float kMoonlitHour = 22.0f;
// The moment at which the car lights are frozen for the still.
constexpr float kMoonlitTrafficS = 1.0f;
constexpr float kFireHour = 16.2f;
constexpr float kFireSpeedMps = 75.0f;
constexpr float kCatapultHour = 17.2f;
// Steam goes on a little past f = 0.68, where the aircraft starts to rise.
constexpr float kSteamUntilF = 0.72f;
// The catapult camera rides abeam the deck between the island and the
// catapult track: the island's west face is at x −4377.5, so 1.5 m west of
// it the eye clears the wall and its near plane with the island behind it.
constexpr float kCatapultEyeX = -4379.0f;

// The outputs, in the order they are written.
constexpr std::string_view kCarrierDeckStill = "carrier_iflols_night_deck.png";
constexpr std::string_view kMoonlitSoundStill = "moonlit_puget_sound_night.png";
constexpr std::string_view kEngineFireGif = "b747_engine_fire_plume";
constexpr std::string_view kCatapultLaunchGif = "carrier_catapult_steam_launch";

}  // namespace

// Yaw and bank without pitch, so the nose stays level.
Quat moonlit_bank_rotation() { return quat_about_y(0.45f) * quat_about_z(-0.12f); }

Quat engine_fire_rotation() { return quat_about_y(-0.25f) * quat_about_z(0.1f); }

// Taken from the same rotation as the aircraft, so track and nose can't drift apart. Bank doesn't
// move the nose, which leaves a level unit vector of about (0.247, 0, -0.969).
Vec3 engine_fire_heading() { return rotate(engine_fire_rotation(), Vec3{0.0f, 0.0f, -1.0f}); }

// ---------------------------------------------------------------------------
// Shots 1 and 2
// ---------------------------------------------------------------------------

Scene carrier_deck_still() {
    // Heights are given above the sea here, and the script passes the finished scene through
    // scene_on_the_sea. The aircraft pose at y = -20 lies below the surface, out of the picture.
    Scene s = showcase_scene({{-4406.0f, 46.0f, 520.0f}, {-4410.0f, 23.0f, 180.0f}}, {-4400.0f, -20.0f, 200.0f},
                             Quat{}, kCarrierHour);
    push_carrier_lights(s.lines, s.eye, kCarrierHour, 0.0f);
    return s;
}

Scene moonlit_sound_still(const SceneWorld& world, std::span<const RoadSegment> roads) {
    // The eye is 4 m below the aircraft and the target 12 m above the eye, so the camera looks
    // slightly upwards past it.
    Scene s = showcase_scene({{246.0f, 376.0f, -624.0f}, {208.0f, 388.0f, -664.0f}}, {220.0f, 380.0f, -650.0f},
                             moonlit_bank_rotation(), kMoonlitHour);
    push_papi_lights(s.lines, world, s.eye, kMoonlitHour);
    push_road_lights(s.lines, roads, s.eye, kMoonlitHour, kMoonlitTrafficS);
    return s;
}

// ---------------------------------------------------------------------------
// Shots 3 and 4
// ---------------------------------------------------------------------------

EngineFireFrame engine_fire_frame(float f) {
    const Quat g_rot = engine_fire_rotation();
    const Vec3 g = engine_fire_heading();
    // The heading is a level unit vector, so the aircraft covers 420 m at a constant height of 240
    // m; f = 0.5 is 210 m along.
    const Vec3 a = Vec3{-180.0f, 240.0f, -400.0f} + 420.0f * f * g;
    // Offsets are turned into the aircraft's axes, where -x is left and +z is aft: the camera sits
    // 38 m to the left and 34 m behind. The 10 m lift is added afterwards and stays vertical.
    const ShotCamera camera{a + rotate(g_rot, Vec3{-38.0f, 0.0f, 34.0f}) + Vec3{0.0f, 10.0f, 0.0f},
                            a + rotate(g_rot, Vec3{-4.0f, 0.0f, 0.0f})};
    // The fire sits 11.9 m left and 2 m aft in the aircraft's axes, then 1.6 m straight down. It
    // is derived from a, so it travels with the aircraft, and its velocity points along the same
    // heading.
    return EngineFireFrame{
        showcase_scene(camera, a, g_rot, kFireHour),
        EngineFire{a + rotate(g_rot, Vec3{-11.9f, 0.0f, 2.0f}) + Vec3{0.0f, -1.6f, 0.0f}, kFireSpeedMps * g}};
}

CatapultLaunchFrame catapult_launch_frame(std::span<const Vec3> nozzles, float f) {
    // The square gives a steady acceleration from rest: 46.25 m at f = 0.5 and 185 m at f = 1.
    const float run_m = 185.0f * f * f;
    const float airborne = std::max(f - 0.68f, 0.0f);
    const Vec3 a{-4404.0f, 22.2f + 55.0f * airborne * airborne, 275.0f - run_m};
    // The nose lifts from f = 0.65, slightly before the climb begins at 0.68, after a run of about
    // 85.5 m.
    const Quat r = quat_about_x(0.42f * std::max(f - 0.65f, 0.0f));
    // The eye moves only 0.35 of the run, so the jet starts 25 m behind it in z, passes it near f
    // = 0.46 and then pulls away. The target follows the jet throughout.
    CatapultLaunchFrame frame{
        showcase_scene({{kCatapultEyeX, 34.0f, 250.0f - 0.35f * run_m}, {-4404.0f, a.y + 1.0f, a.z}}, a, r,
                       kCatapultHour),
        std::nullopt};
    // The steam stays at deck height and covers 0.7 of the run. It starts 10 m ahead of the jet
    // and falls behind it once the run exceeds about 33 m.
    if (f < kSteamUntilF) frame.steam_at = Vec3{-4404.0f, 20.2f, 265.0f - 0.7f * run_m};
    push_exhaust_plume_sprites(frame.scene.lines, a, r, nozzles, kF4Nozzles, 20.0f * f);
    push_carrier_lights(frame.scene.lines, a, kCatapultHour, 0.0f);
    return frame;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v54(CaptureRun& run) {
    const DatarefMap deck = outside_view_store();  // no aircraft is loaded yet
    const float field_m = run.app.scene.field_elevation_m;
    // The lights are already in the scene at this point, in the same sea-based coordinates as the
    // camera.
    Scene carrier = scene_on_the_sea(carrier_deck_still(), field_m);
    carrier.datarefs = &deck;
    if (auto done = run.still(kCarrierDeckStill, carrier); !done) return done;

    if (load_aircraft_for(run, kShowcase737Path, {kMoonlitSoundStill}, {.livery = kShowcase737Livery})) {
        const DatarefMap moonlit = outside_view_store();
        Scene s = moonlit_sound_still(run.app.scene, run.renderer.road_segments);
        s.datarefs = &moonlit;
        if (auto done = run.still(kMoonlitSoundStill, s); !done) return done;
    }

    if (load_aircraft_for(run, kShowcase747Path, {gif_file(kEngineFireGif)})) {
        const DatarefMap jumbo = outside_view_store();
        auto done = run.gif(kEngineFireGif, 90, [&](int, float f) {
            EngineFireFrame frame = engine_fire_frame(f);
            // The plume is emitted at this frame's engine position before the shared particle
            // step; smoke from earlier frames remains in the renderer and forms the trail.
            emit_fire_plume(run.renderer.particles, frame.fire.at, frame.fire.velocity);
            update_particles(run.renderer.particles, kShowcaseParticleStepS);
            frame.scene.datarefs = &jumbo;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    if (!load_aircraft_for(run, kShowcaseF4Path, {gif_file(kCatapultLaunchGif)})) return {};
    const DatarefMap phantom = outside_view_store();
    // The particles outlive a shot, so smoke left by the 747 would otherwise drift into the first
    // launch frames.
    run.renderer.particles.clear();
    return run.gif(kCatapultLaunchGif, 85, [&](int, float f) {
        CatapultLaunchFrame frame = catapult_launch_frame(run.renderer.aircraft_nozzles, f);
        frame.scene = scene_on_the_sea(std::move(frame.scene), field_m);
        // The steam position sits beside the scene and not in it, so scene_on_the_sea doesn't
        // reach it. It needs the same drop added by hand to stay on the deck.
        if (frame.steam_at) emit_catapult_steam(run.renderer.particles, *frame.steam_at + sea_drop(field_m));
        update_particles(run.renderer.particles, kShowcaseParticleStepS);
        frame.scene.datarefs = &phantom;
        return GifFrame{std::move(frame.scene)};
    });
}

}  // namespace corvane
