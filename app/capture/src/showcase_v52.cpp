// Showcase v52: the runway numbers, the night city, the highway traffic and
// the water bomber's spray.
#include "corvane/capture/showcase_v52.hpp"

#include <algorithm>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

constexpr float kNumbersHour = 15.8f;
constexpr float kCityHour = 21.6f;
constexpr float kHighwayHour = 21.8f;
constexpr float kSprayHour = 16.0f;
// Shots 2 and 3 draw no aircraft: their pose lies 50 m below the field.
constexpr Vec3 kHiddenAircraft{0.0f, -50.0f, 0.0f};

// The CL-415's track: the nose of Ry(0.15) and its right.
constexpr Vec3 kTrack{-0.149438f, 0.0f, -0.988771f};
// Both vectors are worked out by hand from the yaw of 0.15 in water_spray_frame: sin 0.15 =
// 0.149438 and cos 0.15 = 0.988771. A new yaw needs new numbers here, or the aircraft would slide
// sideways along its track.
constexpr Vec3 kTrackRight{0.988771f, 0.0f, -0.149438f};
// Slightly later than the start of the climb at f = 0.62. At f = 0.7 the hull is only 85 * 0.08 *
// 0.08, about 0.5 m, up, so the spray ends just after it leaves the water.
constexpr float kSprayUntilF = 0.7f;

// PAPI, approach lights and car lights seen from `eye`.
void push_night_lights(std::vector<DebugLine>& lines, const SceneWorld& world, std::span<const RoadSegment> roads,
                       const Vec3& eye, float hour, float flasher_s, float traffic_s) {
    // Eye and hour are shared by the three light groups, while the flashers and the traffic each
    // have their own clock.
    push_papi_lights(lines, world, eye, hour);
    push_approach_lights(lines, world, eye, hour, flasher_s);
    push_road_lights(lines, roads, eye, hour, traffic_s);
}

// The outputs, in the order they are written.
constexpr std::string_view kRunwayNumbersStill = "ksea_runway_16l_numbers.png";
constexpr std::string_view kNightCityStill = "ksea_night_city_overview.png";
constexpr std::string_view kHighwayTrafficGif = "seattle_night_highway_traffic";
constexpr std::string_view kPugetSprayGif = "cl415_puget_sound_spray";

}  // namespace

// World heights count from the airfield, so sea level lies at minus the field elevation and the
// water 1.2 m above that. A field at 130 m gives -128.8.
float puget_water_level_m(float field_elevation_m) { return 1.2f - field_elevation_m; }

// ---------------------------------------------------------------------------
// Shots 1 to 3
// ---------------------------------------------------------------------------

Scene runway_numbers_still(const RunwayFrame& runway, const SceneWorld& world) {
    // The aim is much nearer than in the v50 threshold still, 120 along the runway instead of 320,
    // which turns the camera down towards the near end.
    Scene s = showcase_scene({runway.before(20.0f, 26.0f), runway.at(120.0f) + Vec3{0.0f, 0.5f, 0.0f}},
                             runway.at(1800.0f), runway.yaw, kNumbersHour);
    push_papi_lights(s.lines, world, s.eye, kNumbersHour);
    return s;
}

Scene night_city_still(const RunwayFrame& runway, const SceneWorld& world, std::span<const RoadSegment> roads) {
    // The camera stands at fixed world coordinates. The runway supplies only the yaw of the hidden
    // aircraft, so the view doesn't follow a change of runway.
    Scene s = showcase_scene({{1180.0f, 260.0f, -1450.0f}, {300.0f, 15.0f, 250.0f}}, kHiddenAircraft, runway.yaw,
                             kCityHour);
    // A still has no running time, so both clocks are frozen at constants that pick one moment of
    // the flashers and the traffic.
    push_night_lights(s.lines, world, roads, s.eye, kCityHour, 0.25f, 0.5f);
    return s;
}

Scene night_highway_scene(const RunwayFrame& runway, const SceneWorld& world, std::span<const RoadSegment> roads,
                          float f) {
    // Eye and target travel along z almost together, 520 and 480 m, so the distance between them
    // in z changes only from 1430 to 1390 m. The shot glides along the road instead of closing in.
    Scene s = showcase_scene({{1240.0f - 60.0f * f, 145.0f, -950.0f + 520.0f * f}, {980.0f, 10.0f, 480.0f + 480.0f * f}},
                             kHiddenAircraft, runway.yaw, kHighwayHour);
    push_night_lights(s.lines, world, roads, s.eye, kHighwayHour, 2.0f * f, 4.5f * f);
    return s;
}

// ---------------------------------------------------------------------------
// Shot 4
// ---------------------------------------------------------------------------

void set_water_spray_values(DatarefMap& store) {
    // Turns on each disc in the list, where the Bell 206 in v48 sets only the first.
    for (const std::string_view disc : showcase_ref::kPropDisc) store.set(disc, 1.0f);
}

WaterSprayFrame water_spray_frame(float water_level_m, float f) {
    // The climb is squared, so it starts softly at f = 0.62 and reaches about 12.3 m at f = 1.
    const float lift = std::max(f - 0.62f, 0.0f);
    const Vec3 a = Vec3{-4600.0f, water_level_m, -800.0f} + 420.0f * f * kTrack + Vec3{0.0f, 85.0f * lift * lift, 0.0f};
    // The nose starts to rise at f = 0.55, before the hull does. Both branches give 0.04 there, so
    // the pitch doesn't jump; at f = 1 it is 0.148.
    const float pitch = f < 0.55f ? 0.04f : 0.04f + 0.24f * (f - 0.55f);
    const Quat r = quat_about_y(0.15f) * quat_about_x(pitch);
    const ShotCamera camera{a + 18.0f * kTrack + 24.0f * kTrackRight + Vec3{0.0f, 6.0f, 0.0f},
                            a + Vec3{0.0f, 1.0f, 0.0f}};
    WaterSprayFrame frame{showcase_scene(camera, a, r, kSprayHour), pitch, std::nullopt};
    // The spray height comes from the water level and not from a.y, so it stays on the surface
    // while the hull lifts. Its speed grows with f, from 18 to about 37.6 at the cut-off;
    // afterwards the field stays empty.
    if (f < kSprayUntilF) frame.spray = WaterSpray{{a.x, water_level_m - 0.4f, a.z}, kTrack, 18.0f + 28.0f * f};
    return frame;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v52(CaptureRun& run) {
    const SceneWorld& world = run.app.scene;
    const RunwayFrame runway = runway_frame(world);
    // A view of the renderer's road list, not a copy, so the list must stay unchanged while the
    // night shots use it.
    const std::span<const RoadSegment> roads = run.renderer.road_segments;
    // Shared by the first three shots and const, since none of them changes a value between
    // frames.
    const DatarefMap outside = outside_view_store();  // shots 1 to 3: no aircraft

    Scene numbers = runway_numbers_still(runway, world);
    numbers.datarefs = &outside;
    if (auto done = run.still(kRunwayNumbersStill, numbers); !done) return done;
    Scene city = night_city_still(runway, world, roads);
    city.datarefs = &outside;
    if (auto done = run.still(kNightCityStill, city); !done) return done;
    if (auto done = run.gif(kHighwayTrafficGif, 85,
                            [&](int, float f) {
                                Scene s = night_highway_scene(runway, world, roads, f);
                                s.datarefs = &outside;
                                return GifFrame{std::move(s)};
                            });
        !done)
        return done;

    // As the last shot, a missing aircraft ends the script with success and keeps the outputs
    // already written.
    if (!load_aircraft_for(run, kShowcaseCl415Path, {gif_file(kPugetSprayGif)})) return {};
    const float water = puget_water_level_m(world.field_elevation_m);
    DatarefMap bomber = outside_view_store();
    return run.gif(kPugetSprayGif, 90, [&](int, float f) {
        set_water_spray_values(bomber);
        WaterSprayFrame frame = water_spray_frame(water, f);
        // Emission stops with the spray, but the update below runs on each frame, so droplets
        // already in the air keep moving after the hull has left the water.
        if (frame.spray)
            emit_water_spray(run.renderer.particles, frame.spray->hull, frame.spray->direction, frame.spray->speed_mps);
        update_particles(run.renderer.particles, kShowcaseParticleStepS);
        frame.scene.datarefs = &bomber;
        return GifFrame{std::move(frame.scene)};
    });
}

}  // namespace corvane
