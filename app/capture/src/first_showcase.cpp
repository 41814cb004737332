// The first showcase: the settled 737 with its route map, taxi traffic and
// a touchdown in rain.
#include "corvane/capture/first_showcase.hpp"

#include <algorithm>
#include <numbers>
#include <utility>

#include "corvane/app/camera.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/flight_legs.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/render/particle.hpp"

namespace corvane {

namespace {

// Set-up.
constexpr float kWindFromDeg = 225.0f;
constexpr float kWindSpeedMps = 12.0f;  // windsocks fully out

// Traffic.
constexpr float kTaxiTrafficPhase = 0.35f;
constexpr Rgba kDepartingTint{0.16f, 0.48f, 0.88f, 1.0f};
constexpr Rgba kTaxiingTint{0.88f, 0.24f, 0.22f, 1.0f};
constexpr Rgba kArrivingTint{0.95f, 0.78f, 0.18f, 1.0f};
// About 8 degrees.
constexpr float kDepartingNoseUpRad = 0.14f;

// Touchdown.
constexpr float kTouchdownRunM = 95.0f;
// Height at the first frame; touchdown_frame brings it down to zero by f = 1 / 3.5, about 0.29.
constexpr float kFlareHeightM = 3.2f;
// About 4.9 degrees, and gone at f = 1 / 2.5 = 0.4, so the nose comes down after the wheels.
constexpr float kFlarePitchRad = 0.085f;
// Both ends count: frames 4 to 14 are 11 frames, each with two puffs of smoke.
constexpr int kFirstSmokeFrame = 4;
constexpr int kLastSmokeFrame = 14;

// Hours.
constexpr float kExteriorHour = 16.4f;
constexpr float kRouteHour = 15.2f;
constexpr float kTaxiHour = 15.6f;
// The hour moves from 15.6 to 15.65 as f goes from 0 to 1.
constexpr float kTaxiHourDrift = 0.05f;  // over the traffic GIF
constexpr float kTouchdownHour = 16.8f;

constexpr std::uint32_t kGifDelayMs = 90;

// The outputs, in the order they are written.
constexpr std::string_view kExteriorStill = "torvik_737_pbr_metal.png";
constexpr std::string_view kRouteStill = "torvik_nd_fms_route.png";
constexpr std::string_view kTaxiTrafficStill = "atc_taxi_traffic_ksea.png";
// The GIF names have no extension, unlike the stills: run.gif takes the bare name, and gif_file
// makes the file name for the list of outputs.
constexpr std::string_view kTrafficTaxiGif = "traffic_and_taxi_live";
constexpr std::string_view kTouchdownGif = "touchdown_smoke_and_rain";

}  // namespace

// A fixed route for the cockpit still. The first fix lies at the origin, and the largest offset,
// 17.5, stays below the range of 20.
PanelRoute showcase_panel_route() {
    PanelRoute route;
    route.fixes = {{0.0f, 0.0f, "KSEA"}, {1.2f, 5.5f, "SEA"}, {-2.8f, 12.2f, "OLM"}, {2.4f, 17.5f, "BTG"}};
    route.traffic = {{3.8f, 6.0f, 4}, {-5.2f, 9.8f, -8}, {6.4f, 13.5f, 14}};
    route.range_nm = 20.0f;
    return route;
}

// Places the three other aircraft relative to the parked one, with s as the progress from 0 to 1.
// The result depends on the arguments alone, so the still and the GIF can share it: the still is
// simply the moment s = kTaxiTrafficPhase. Nose-up and the half turn are multiplied on the right
// of the orientation, so they act about the aircraft's own axes.
std::vector<TrafficPlacement> place_showcase_traffic(const Vec3& position, const Vec3& fwd, const Vec3& right,
                                                     const Quat& orientation, float s) {
    const Vec3& p = position;
    const Quat& q = orientation;
    // At s = 0.35 the departing one is 64.25 m ahead, 28 m left and 18.2 m up; the taxiing one
    // 18.7 m behind and 32 m right; the arriving one 166.7 m ahead and 31.9 m up, facing back
    // towards the camera aircraft.
    return {
        TrafficPlacement{q * quat_about_x(kDepartingNoseUpRad), kDepartingTint,
                         p + (45.0f + 55.0f * s) * fwd - 28.0f * right + Vec3{0.0f, 14.0f + 12.0f * s, 0.0f}, true},
        TrafficPlacement{q, kTaxiingTint, p + (-25.0f + 18.0f * s) * fwd + 32.0f * right + Vec3{0.0f, 1.4f, 0.0f},
                         true},
        TrafficPlacement{q * quat_about_y(std::numbers::pi_v<float>), kArrivingTint,
                         p + (180.0f - 38.0f * s) * fwd + 14.0f * right + Vec3{0.0f, 34.0f - 6.0f * s, 0.0f}, false},
    };
}

// Prefers the scene's own taxi route from the first start location to the first runway. Scenes
// without either, or without a usable route, get a drawn-up path beside the aircraft, so the
// ribbon has at least two points in both cases.
std::vector<Vec3> showcase_taxi_ribbon(const SceneWorld& scene, const Vec3& position, const BodyVectors& body) {
    if (!scene.start_locations.empty() && !scene.runways.empty()) {
        auto route = scene.taxi_route(scene.start_locations.front().position, scene.runways.front().end_1);
        // A single point makes no line, so such a route counts as none. The explicit move is
        // needed to avoid a copy, since a member of a local object is not moved from on return by
        // itself.
        if (route && route->local_points.size() >= 2) return std::move(route->local_points);
    }
    const Vec3 side = position + 18.0f * body.right;
    return {side, side + 60.0f * body.fwd, position + 110.0f * body.fwd, position + 240.0f * body.fwd};
}

// Computes one frame of the landing from f alone, without a flight model; the frame number i
// decides about the smoke.
TouchdownFrame touchdown_frame(const Vec3& position, const Quat& orientation, const BodyVectors& body, int i,
                               float f) {
    // The min stops the descent at the ground. At f = 0.1 the height is 3.2 * 0.65 = 2.08 m and
    // the pitch 0.085 * 0.75, about 0.064 rad; without the clamp both would turn negative later
    // on.
    const float h = kFlareHeightM * (1.0f - std::min(3.5f * f, 1.0f));
    const float pitch = kFlarePitchRad * (1.0f - std::min(2.5f * f, 1.0f));
    return TouchdownFrame{position + (kTouchdownRunM * f) * body.fwd + Vec3{0.0f, h, 0.0f},
                          orientation * quat_about_x(pitch), i >= kFirstSmokeFrame && i <= kLastSmokeFrame};
}

// Carries state from frame to frame in `particles`, so the frames must be asked for once each and
// in order. Smoke is added first and the particles stepped afterwards, so that new puffs already
// move in the frame that creates them.
Scene touchdown_scene(std::vector<Particle>& particles, const Vec3& position, const Quat& orientation,
                      const BodyVectors& body, int i, float f) {
    const TouchdownFrame t = touchdown_frame(position, orientation, body, i, f);
    if (t.smoke) {
        // The puffs start 2.5 m behind the aircraft's position and 2.8 m to either side.
        const Vec3 wheels = t.position - 2.5f * body.fwd;
        emit_touchdown_smoke(particles, wheels - 2.8f * body.right);
        emit_touchdown_smoke(particles, wheels + 2.8f * body.right);
    }
    // Runs on frames without new smoke as well, so the older puffs go on developing after frame
    // 14.
    update_particles(particles, kShowcaseParticleStepS);
    Scene s;
    s.aircraft_position = t.position;
    s.aircraft_rotation = t.orientation;
    // Eye and target both hang on the moving position, so the camera keeps pace with the aircraft.
    s.eye = t.position + 22.0f * body.fwd + 24.0f * body.right + Vec3{0.0f, 4.8f, 0.0f};
    s.target = t.position + Vec3{0.0f, 1.4f, 0.0f};
    s.hour = kTouchdownHour;
    return s;
}

// Writes three stills, then two GIFs. Renderer settings persist between outputs, so each step sets
// what it needs and clears what the next one must not show. The first output that fails ends the
// run, and its error is returned.
Result<void> run_capture_showcase(CaptureRun& run) {
    Renderer& renderer = run.renderer;
    renderer.set_windsocks(kWindFromDeg, kWindSpeedMps);
    auto torvik = load_aircraft_for(run, kShowcase737Path,
                                    {kExteriorStill, kRouteStill, kTaxiTrafficStill, gif_file(kTrafficTaxiGif),
                                     gif_file(kTouchdownGif)},
                                    {.livery = kShowcase737Livery, .on_miss = AircraftMiss::EndsMode});
    // Without the aircraft the mode ends here and nothing is rendered; no error of its own is
    // returned.
    if (!torvik) return {};

    FlightModel model(torvik->aircraft, run.app.sim_root, torvik->folder);
    // Must come before the settle, which steps the model from wherever it stands.
    place_on_first_runway(model, run.app.scene);
    // The run's own store: the settle publishes into it, and it looks from
    // outside but for the cockpit still.
    fly_showcase_settle(model, run.app.scene, run.datarefs);

    // Taken after the settle. The model is not stepped again, so every output below shows this one
    // resting pose.
    const Vec3 p = model.position;
    const Quat q = model.orientation;
    const BodyVectors b = body_vectors(q);
    const Scene posed{.aircraft_position = p, .aircraft_rotation = q};

    Scene exterior = posed;
    exterior.eye = p + 23.0f * b.fwd + 19.0f * b.right + Vec3{0.0f, 5.2f, 0.0f};
    exterior.target = p + Vec3{0.0f, 1.8f, 0.0f};
    exterior.hour = kExteriorHour;
    if (auto r = run.still(kExteriorStill, exterior); !r) return r;

    // The route on the panel and the inside view are for the cockpit still only; both are undone
    // right after it.
    renderer.set_panel_route(showcase_panel_route());
    set_view_external(run.datarefs, false);
    Scene route = posed;
    route.eye = cockpit_point(p, q, torvik->eye_offset, Vec3{0.2f, -0.05f, 0.24f});
    // The direction is normalised before it is rotated, so the target lies 25 m from the eye,
    // slightly right and below the nose. It builds on route.eye, which has to be set first.
    route.target = route.eye + 25.0f * rotate(q, normalize_or_zero(Vec3{0.05f, -0.26f, -1.0f}));
    route.hour = kRouteHour;
    if (auto r = run.still(kRouteStill, route); !r) return r;

    renderer.set_panel_route(PanelRoute{});
    set_view_external(run.datarefs, true);
    // The ribbon stays in place for the still and the whole traffic GIF, while the traffic is set
    // anew in each GIF frame.
    renderer.set_route_ribbon(showcase_taxi_ribbon(run.app.scene, p, b));
    renderer.set_traffic(place_showcase_traffic(p, b.fwd, b.right, q, kTaxiTrafficPhase));
    Scene taxi = posed;
    taxi.eye = p - 28.0f * b.fwd + 32.0f * b.right + Vec3{0.0f, 18.0f, 0.0f};
    taxi.target = p + 48.0f * b.fwd + 4.0f * b.right + Vec3{0.0f, 4.0f, 0.0f};
    taxi.hour = kTaxiHour;
    if (auto r = run.still(kTaxiTrafficStill, taxi); !r) return r;

    const auto traffic_frame = [&](int, float f) {
        renderer.set_traffic(place_showcase_traffic(p, b.fwd, b.right, q, f));
        Scene s = taxi;
        // The camera drifts from 32 m behind and 30 m right at f = 0 to 24 m behind and 36 m right
        // at f = 1.
        s.eye = p - (32.0f - 8.0f * f) * b.fwd + (30.0f + 6.0f * f) * b.right + Vec3{0.0f, 17.5f, 0.0f};
        s.hour = kTaxiHour + kTaxiHourDrift * f;
        return GifFrame{std::move(s)};
    };
    if (auto r = run.gif(kTrafficTaxiGif, kGifDelayMs, traffic_frame); !r) return r;

    // Cleared so that neither the ribbon nor the other aircraft appear in the touchdown; the rain
    // is switched on only now, after the dry outputs.
    renderer.set_route_ribbon({});
    renderer.set_traffic({});
    renderer.set_precipitation(kTouchdownRain);
    // Hands over the renderer's own particle list, so the smoke that touchdown_scene adds is what
    // gets drawn.
    const auto touchdown = [&](int i, float f) {
        return GifFrame{touchdown_scene(renderer.particles, p, q, b, i, f)};
    };
    return run.gif(kTouchdownGif, kGifDelayMs, touchdown);
}

}  // namespace corvane
