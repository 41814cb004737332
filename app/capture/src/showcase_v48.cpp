// Showcase v48: the 737's autopilot panel, the storm landing, the cloud climb
// and the Bell 206's rotor downwash.
#include "corvane/capture/showcase_v48.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/world/world_lights.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

constexpr float kMcpHour = 15.5f;
// The eye offset of the loaded 737 is added by cockpit_camera, so this view is tuned against that
// cockpit and has to be rechecked if another aircraft is placed here.
constexpr CockpitView kMcpView{{0.24f, -0.02f, 0.28f}, {0.06f, -0.24f, -1.0f}, 25.0f};

constexpr float kStormHour = 20.3f;
constexpr CockpitView kStormView{{0.18f, 0.03f, 0.22f}, {0.03f, -0.14f, -1.0f}, 30.0f};
// Lightning by frame, from frame 8 on: two flashes, then a third in frame 18.
constexpr int kFirstFlashFrame = 8;
// Entry 0 belongs to kFirstFlashFrame: frames 8 and 9 read entries 0 and 1, and frame 18 reads
// entry 10. Frames outside the table are dark, so a later flash needs a longer table.
constexpr std::array<float, 11> kFlashes = {0.85f, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f,
                                            0.0f,  0.0f,  0.0f, 0.0f, 0.85f};
// The rain streaks slant along the motion: rain, not snow (an air
// temperature well above freezing).
constexpr float kStormAirTempC = 8.0f;

constexpr float kClimbHour = 16.5f;
constexpr float kRotorHour = 15.6f;

// The outputs, in the order they are written.
constexpr std::string_view kMcpRadiosStill = "torvik_mcp_radios_live.png";
// The GIF names carry no extension, unlike the still's. run.gif takes the bare name, and gif_file
// is applied where the outputs of a shot are listed.
constexpr std::string_view kStormCockpitGif = "storm_rain_streaks_cockpit";
constexpr std::string_view kCloudClimbGif = "volumetric_clouds_climb";
constexpr std::string_view kRotorDownwashGif = "bell206_rotor_downwash";

}  // namespace

// ---------------------------------------------------------------------------
// Shot 1
// ---------------------------------------------------------------------------

void set_torvik_mcp_values(DatarefMap& store) {
    set_jet_instruments(store, JetInstruments{.airspeed_kt = 250.0f,
                                              .theta_deg = 4.5f,
                                              .phi_deg = 0.0f,
                                              .psi_deg = 162.0f,
                                              .altitude_ft = 10000.0f,
                                              .vertical_speed_fpm = 1200.0f,
                                              .n1_percent = {88.4f, 88.2f},
                                              .egt_c = {645.0f, 642.0f}});
    // The dials repeat the airspeed, heading and altitude given to the instruments above. Change
    // both calls together, or the panel will show an aircraft away from its selected values.
    set_autopilot_dials(store, 250.0f, 162.0f, 10000.0f);
    // The radio datarefs count in units of 10 kHz in spite of their names: 11990 is 119.90 MHz and
    // 11030 is 110.30 MHz.
    store.set("sim/cockpit/radios/com1_freq_hz", 11990.0f);
    store.set("sim/cockpit/radios/nav1_freq_hz", 11030.0f);
    store.set("sim/cockpit/radios/transponder_code", 2415.0f);
}

PanelRoute torvik_mcp_route() {
    // The farthest fix, BTG at 2.1 and 17.2, lies about 17.3 from the origin, inside the range of
    // 20.
    return PanelRoute{.fixes = {{0.0f, 0.0f, "KSEA"}, {1.4f, 5.2f, "SEA"}, {-2.5f, 11.8f, "OLM"}, {2.1f, 17.2f, "BTG"}},
                      .traffic = {{3.5f, 5.8f, 4}, {-4.8f, 9.6f, -6}},
                      .range_nm = 20.0f};
}

// Camera and aircraft are built from the same placed pose, which keeps the eye inside the cockpit.
// The scene comes back without its datarefs; the script attaches them.
Scene torvik_mcp_still(const ShowcasePose& placed, const Vec3& eye_offset) {
    return showcase_scene(cockpit_camera(placed.position, placed.rotation, eye_offset, kMcpView), placed.position,
                          placed.rotation, kMcpHour);
}

// ---------------------------------------------------------------------------
// Shot 2
// ---------------------------------------------------------------------------

StormLandingFrame storm_landing_frame(const ShowcasePose& placed, const Vec3& eye_offset, const SceneWorld& world,
                                      int i, float f) {
    // The path starts 24 m above the placed pose and sinks to it while moving 280 m along the
    // nose. At f = 0.5 that is 140 m forward with 12 m of extra height left.
    const Vec3 a = placed.position + 280.0f * f * placed.body.fwd + Vec3{0.0f, 24.0f * (1.0f - f), 0.0f};
    const int flash = i - kFirstFlashFrame;
    // Both ends are tested before the cast below, because frame 0 gives flash = -8, which would
    // turn into a huge index as a size_t.
    const bool lit = flash >= 0 && flash < static_cast<int>(kFlashes.size());
    StormLandingFrame frame{showcase_scene(cockpit_camera(a, placed.rotation, eye_offset, kStormView), a,
                                           placed.rotation, kStormHour),
                            lit ? kFlashes[static_cast<std::size_t>(flash)] : 0.0f};
    // A reference into the returned frame, so the pushes below end up in its scene and not in a
    // copy.
    std::vector<DebugLine>& lines = frame.scene.lines;
    push_papi_lights(lines, world, a, kStormHour);
    // The last argument is the flasher's clock in seconds; it runs up to 1.4 s over the clip.
    push_approach_lights(lines, world, a, kStormHour, 1.4f * f);
    // The streaks are built around the camera eye, not around the aircraft position a that the
    // lights above use, so they surround the viewer.
    push_rain_streaks(lines, frame.scene.eye, placed.body.fwd, kStormPrecipitation, kStormAirTempC, 2.4f * f);
    return frame;
}

// ---------------------------------------------------------------------------
// Shot 3
// ---------------------------------------------------------------------------

Scene cloud_climb_scene(float f) {
    // World coordinates, tied to no runway or placed pose. Over the clip the aircraft climbs from
    // 1080 to 1290 m while moving 540 m in x and -680 m in z.
    const Vec3 a{-900.0f + 540.0f * f, 1080.0f + 210.0f * f, -2400.0f - 680.0f * f};
    // That track corresponds to a yaw of about -0.67, while the yaw here runs from -0.62 to -0.46,
    // so the nose follows the path only roughly. A changed path needs a changed yaw.
    const Quat r = quat_about_y(0.16f * f - 0.62f) * quat_about_x(0.12f) * quat_about_z(0.08f * f - 0.24f);
    // The axes of the turned aircraft carry the camera, which therefore swings with yaw, pitch and
    // bank. Only its 7.5 m lift stays on the world's vertical.
    const BodyVectors chase = body_vectors(r);
    const ShotCamera camera{a - 36.0f * chase.fwd + 26.0f * chase.right + Vec3{0.0f, 7.5f, 0.0f},
                            a + Vec3{0.0f, 1.5f, 0.0f}};
    return showcase_scene(camera, a, r, kClimbHour);
}

// ---------------------------------------------------------------------------
// Shot 4
// ---------------------------------------------------------------------------

void set_rotor_downwash_values(DatarefMap& store, int i) {
    // The angles come straight from the frame number instead of being accumulated, so a frame's
    // values don't depend on earlier calls. They aren't wrapped: frame 7 stores 52 * 7 = 364
    // degrees.
    const float frame = static_cast<float>(i);
    store.set(showcase_ref::kPropDisc[0], 1.0f);
    store.set("sim/flightmodel2/engines/prop_rotation_angle_deg[0]", 52.0f * frame);
    store.set("sim/flightmodel2/engines/prop_rotation_angle_deg[1]", 95.0f * frame);
}

// The hover follows one full sine turn, so f = 0 and f = 1 give the same pose and the motion
// closes on itself. The height replaces the spot's own y and swings around 5.0 m, from 4.2 to 5.8;
// pitch uses the cosine and bank the sine, a quarter turn apart.
RotorDownwashFrame rotor_downwash_frame(const ShowcasePose& spot, int i, float f) {
    const float turn = kTwoPi * f;
    const Vec3 a{spot.position.x, 3.8f + (1.2f + 0.8f * std::sin(turn)), spot.position.z};
    const Quat q = spot.rotation * quat_about_x(0.04f * std::cos(turn)) * quat_about_z(0.05f * std::sin(turn));
    const ShotCamera camera{a + 11.5f * spot.body.fwd + 10.5f * spot.body.right + Vec3{0.0f, 3.0f, 0.0f},
                            a + Vec3{0.0f, -0.6f, 0.0f}};
    RotorDownwashFrame frame{showcase_scene(camera, a, q, kRotorHour), std::nullopt};
    // Odd frames leave dust_at empty, which halves the emission. The dust starts at a fixed 0.2 m,
    // below the bobbing aircraft.
    if (i % 2 == 0) frame.dust_at = Vec3{a.x, 0.2f, a.z};
    return frame;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v48(CaptureRun& run) {
    const SceneWorld& world = run.app.scene;
    // The list names the three outputs made inside this block. If the jet isn't available the
    // block is passed over and the script still goes on to the helicopter.
    if (const auto jet = load_placed_737(run, AircraftMiss::SkipsOutputs,
                                             {kMcpRadiosStill, gif_file(kStormCockpitGif), gif_file(kCloudClimbGif)})) {
        const ShowcasePose& placed = jet->placed;
        const Vec3 eye_offset = jet->loaded.eye_offset;
        // Scenes hold only a pointer to this store, so it has to outlive the stills and GIFs
        // below. The panel values of shot 1 stay in it for shots 2 and 3.
        DatarefMap store;  // shots 1 to 3

        set_view_external(store, false);
        set_torvik_mcp_values(store);
        run.renderer.set_panel_route(torvik_mcp_route());
        Scene mcp = torvik_mcp_still(placed, eye_offset);
        mcp.datarefs = &store;
        if (auto done = run.still(kMcpRadiosStill, mcp); !done) return done;

        run.renderer.set_precipitation(kStormPrecipitation);
        auto done = run.gif(kStormCockpitGif, 90, [&](int i, float f) {
            StormLandingFrame frame = storm_landing_frame(placed, eye_offset, world, i, f);
            // Set on each frame, zero included, because the renderer holds the value and a flash
            // would otherwise stay lit.
            run.renderer.set_lightning(frame.lightning);
            frame.scene.datarefs = &store;
            return GifFrame{std::move(frame.scene)};
        });
        // Rain and lightning are renderer state, so they are reset before the result is checked. A
        // failed GIF also leaves them off, and the cloud climb doesn't inherit the storm.
        run.renderer.set_precipitation(0.0f);
        run.renderer.set_lightning(0.0f);
        if (!done) return done;

        // Shot 3 reuses the cockpit store, so the view has to be switched to external before its
        // first frame.
        set_view_external(store, true);
        done = run.gif(kCloudClimbGif, 90, [&](int, float f) {
            Scene s = cloud_climb_scene(f);
            s.datarefs = &store;
            return GifFrame{std::move(s)};
        });
        if (!done) return done;
    }

    // An aircraft that can't be loaded ends the script with success, not with an error.
    if (!load_aircraft_for(run, kShowcaseBell206Path, {gif_file(kRotorDownwashGif)})) return {};
    const ShowcasePose spot = spot_pose(world);
    DatarefMap bell = outside_view_store();
    return run.gif(kRotorDownwashGif, 85, [&](int i, float f) {
        set_rotor_downwash_values(bell, i);
        RotorDownwashFrame frame = rotor_downwash_frame(spot, i, f);
        // New dust is added before the update, so it takes this frame's step as well. The
        // particles live in the renderer and carry over, which makes each picture depend on the
        // frames before it.
        if (frame.dust_at) emit_rotor_downwash(run.renderer.particles, *frame.dust_at);
        update_particles(run.renderer.particles, kShowcaseParticleStepS);
        frame.scene.datarefs = &bell;
        return GifFrame{std::move(frame.scene)};
    });
}

}  // namespace corvane
