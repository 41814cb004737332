// The showcases v46 to v54 and v92 to v110 on the software GPU at 320 ×
// 180 over a scratch copy of the demo tree: each mode's files with their
// "Saved" records, GIF sizes and delays, what a missing aircraft or runway
// leaves out, and one reference picture each for v46, v48, v52, v54, v92,
// v98, v100, v106 and v110, two for v94 and v104, three for v108. Runs
// without a reference picture render without the shadow passes, which they
// do not look at, to keep the GPU time down.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "showcase_gl_support.hpp"
#include "showcase_test_support.hpp"
#include "corvane/capture/showcase_v56.hpp"
#include "corvane/capture/showcase_v58.hpp"
#include "corvane/capture/showcase_v60.hpp"
#include "corvane/capture/showcase_v62.hpp"
#include "corvane/capture/showcase_v64.hpp"
#include "corvane/config/failures.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using test::expect_png_matches;
using test::Output;
using test::record_of;
using test::ShowcaseGl;
using ShowcaseV46Gl = ShowcaseGl;
using ShowcaseV48Gl = ShowcaseGl;
using ShowcaseV50Gl = ShowcaseGl;
using ShowcaseV52Gl = ShowcaseGl;
using ShowcaseV54Gl = ShowcaseGl;

// ---------------------------------------------------------------------------
// v46
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV46Gl, WritesItsFourFilesAroundThe737) {
    // The expected outputs are listed in the order the script writes them, because expect_outputs
    // compares that order with both the records and the "Saved" log lines. An entry without a
    // number keeps delay_cs 0 and is checked as a PNG; one with a number is checked as a GIF of 24
    // frames. The last argument names the still that is compared with a picture and also switches
    // the shadow passes on for the whole run.
    const auto run = run_mode(46, run_showcase_v46, demo_app(CORVANE_DEMO_DIR),
                              {{"torvik_live_cockpit_takeoff.gif", 9},
                               {"alsf2_approach_lighting.png"},
                               {"alsf2_night_ils_approach.gif", 8},
                               {"ground_services_pushback.gif", 9}},
                              "alsf2_approach_lighting");
    // run_mode returns nullopt only when CaptureRun::start failed. A script error, a wrong file
    // list or a picture mismatch is a non-fatal failure recorded inside it, and the run still
    // comes back, so the checks below may run on top of an earlier failure.
    ASSERT_TRUE(run);

    // One store: the still sees the takeoff's last values from outside, the
    // approach its own values from the cockpit.
    const DatarefMap& takeoff = record_of(*run, "torvik_live_cockpit_takeoff.gif").frames.at(23).datarefs;
    EXPECT_EQ(takeoff.get(kViewIsExternalDataref), 0.0f);
    // This value gets a small tolerance, while the neighbouring datarefs are expected to hit their
    // exact float.
    EXPECT_NEAR(takeoff.get("sim/cockpit2/engine/indicators/N1_percent[0]"), 96.5f, 1e-4f);
    const DatarefMap& still = record_of(*run, "alsf2_approach_lighting.png").frames.at(0).datarefs;
    EXPECT_EQ(still.get(kViewIsExternalDataref), 1.0f);
    // 190 is what the takeoff left in the shared store, and the approach further down reads 142.
    // If the still got a store of its own, or the approach kept the takeoff's, one of these two
    // speeds would no longer match.
    EXPECT_EQ(still.get("sim/flightmodel/position/indicated_airspeed"), 190.0f);
    EXPECT_GT(record_of(*run, "alsf2_approach_lighting.png").frames.at(0).line_count, 0u);
    const DatarefMap& ils = record_of(*run, "alsf2_night_ils_approach.gif").frames.at(0).datarefs;
    EXPECT_EQ(ils.get(kViewIsExternalDataref), 0.0f);
    EXPECT_EQ(ils.get("sim/flightmodel/position/indicated_airspeed"), 142.0f);
    const DatarefMap& push = record_of(*run, "ground_services_pushback.gif").frames.at(0).datarefs;
    EXPECT_EQ(push.get("sim/flightmodel2/gear/deploy_ratio[5]"), 1.0f);
    // The vehicles go with the last frame.
    EXPECT_FALSE(run->renderer.ground_service_mesh.has_value());
}

TEST_F(ShowcaseV46Gl, WithoutARunwayStillWritesEveryFile) {
    // without_runways clears the runways in the scene of the App already built and leaves the
    // files alone, so the demo tree can be used directly here instead of a scratch copy.
    const auto run = run_mode(46, run_showcase_v46, without_runways(CORVANE_DEMO_DIR),
                              {{"torvik_live_cockpit_takeoff.gif", 9},
                               {"alsf2_approach_lighting.png"},
                               {"alsf2_night_ils_approach.gif", 8},
                               {"ground_services_pushback.gif", 9}});
    ASSERT_TRUE(run);
    // The placement's frame: the threshold at the origin, the runway north.
    const FrameRecord& still = record_of(*run, "alsf2_approach_lighting.png").frames.at(0);
    // With the threshold at the origin and the runway running along negative z, the eye stands 820
    // m before the threshold and 58 m up. The aircraft is 140 m past the threshold, so the two are
    // 960 m apart along the runway.
    EXPECT_EQ(still.eye, (Vec3{0.0f, 58.0f, 820.0f}));
    EXPECT_EQ(still.aircraft_position, (Vec3{0.0f, 0.0f, -140.0f}));
}

// Two cases that must not be confused: an absent aircraft file is skipped with warnings and the
// capture still succeeds, while a file that is there but cannot be parsed ends the capture with an
// error. Both go through run_capture, because the closing warning and the returned error are what
// is tested; run_mode calls the script itself.
TEST_F(ShowcaseV46Gl, WithoutA737WritesNothingAndAnUnreadableOneStops) {
    const fs::path root = test::copy_demo(dir);
    const fs::path jet = root / kShowcase737Path;
    {
        fs::remove(jet);
        // The App is built before the log capture begins, so that nothing logged while it loads
        // can count towards the exact number of warnings expected below.
        App app = demo_app(root);
        const test::LogCapture log;
        ASSERT_TRUE(run_capture(std::move(app), CaptureChoice{46, out}, test::capture_test_settings()));
        // This holds two things at once: the output folder was created, since fs::is_empty throws
        // for a path that does not exist, and nothing was put into it.
        EXPECT_TRUE(fs::is_empty(out));
        const auto warnings = log.starting_with("warning|");
        // Fatal, because the next line indexes the second warning. One warning is for the skipped
        // aircraft, and the last one sums up that the whole mode wrote nothing.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_TRUE(warnings[1].starts_with("warning|--capture-showcase-v46 wrote no file")) << warnings[1];
    }
    // Puts a file back at the path removed above, this time with text that is no aircraft. The
    // scratch copy lives in "demo" under the scratch folder, so this is the same place the App
    // below loads from.
    dir.write("demo" / fs::path(kShowcase737Path), "not an aircraft file");
    const auto stopped = run_capture(demo_app(root), CaptureChoice{46, out}, test::capture_test_settings());
    ASSERT_FALSE(stopped);
    // The whole text is compared, so the message has to name the aircraft by its short name and
    // give the parser's reason. It contains no folder, which would differ between scratch
    // directories.
    EXPECT_EQ(stopped.error().text, "parse Torvik b738.acf: invalid .acf format");
    EXPECT_TRUE(fs::is_empty(out));
}

// ---------------------------------------------------------------------------
// v48
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV48Gl, WritesTheCockpitStormCloudsAndRotor) {
    const auto run = run_mode(48, run_showcase_v48, demo_app(CORVANE_DEMO_DIR),
                              {{"torvik_mcp_radios_live.png"},
                               {"storm_rain_streaks_cockpit.gif", 9},
                               {"volumetric_clouds_climb.gif", 9},
                               {"bell206_rotor_downwash.gif", 8}},
                              "torvik_mcp_radios_live");
    ASSERT_TRUE(run);

    const CaptureRecord& storm = record_of(*run, "storm_rain_streaks_cockpit.gif");
    // Checked over every frame and not just the first, so a storm that stops raining halfway
    // through the GIF fails too.
    for (const FrameRecord& frame : storm.frames) {
        EXPECT_GT(frame.line_count, 171u);  // rain, PAPI and approach lights
        // Rain is drawn as lines and therefore shows in line_count; the particle store has to stay
        // empty until the rotor's dust.
        EXPECT_EQ(frame.particle_count, 0u);
    }
    EXPECT_EQ(storm.frames.at(0).datarefs.get("sim/cockpit/radios/transponder_code"), 2415.0f);
    EXPECT_EQ(record_of(*run, "volumetric_clouds_climb.gif").frames.at(0).datarefs.get(kViewIsExternalDataref),
              1.0f);
    // Dust only in the last shot: one ring in its first frame.
    const CaptureRecord& rotor = record_of(*run, "bell206_rotor_downwash.gif");
    EXPECT_EQ(rotor.frames.at(0).particle_count, 10u);
    // The dust builds up over the shot: the last frame must hold more than the 10 particles of the
    // first, so rings added later are kept along with earlier ones still alive.
    EXPECT_GT(rotor.frames.at(23).particle_count, 10u);
    // The angle is kept unwrapped. 2185 degrees is six full turns (2160) plus 25, so code that
    // reduced it to 0 to 360 would give 25 here and fail.
    EXPECT_EQ(rotor.frames.at(23).datarefs.get("sim/flightmodel2/engines/prop_rotation_angle_deg[1]"), 2185.0f);
    // The storm's weather is gone after it.
    EXPECT_EQ(run->renderer.weather_fx[0], 0.0f);
    EXPECT_EQ(run->renderer.weather_fx[1], 0.0f);
}

TEST_F(ShowcaseV48Gl, WithoutThe737WritesOnlyTheRotorAndWithoutBothNothing) {
    {
        // demo_without copies the demo tree into the scratch folder and then deletes the 737, and
        // the App is built from that copy. The three shots that need the 737 fall away, and the
        // helicopter's GIF must still be made.
        const auto run = run_mode(48, run_showcase_v48, demo_app(demo_without({kShowcase737Path})),
                                  {{"bell206_rotor_downwash.gif", 8}});
        ASSERT_TRUE(run);
    }
    // Both folders are cleared before the second half. A GIF left from the first run would make
    // the folder non-empty, and the next demo_without should copy into an empty place.
    fs::remove_all(out);
    fs::remove_all(dir / "demo");
    // As above, the App comes before the log capture, because the warnings are counted exactly:
    // one for each of the two absent aircraft and one for the mode that wrote no file.
    App app = demo_app(demo_without({kShowcase737Path, kShowcaseBell206Path}));
    const test::LogCapture log;
    ASSERT_TRUE(run_capture(std::move(app), CaptureChoice{48, out}, test::capture_test_settings()));
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_EQ(log.starting_with("warning|").size(), 3u);  // two aircraft, no file
}

// ---------------------------------------------------------------------------
// v50
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV50Gl, WritesItsThreeAircraft) {
    const auto run = run_mode(50, run_showcase_v50, demo_app(CORVANE_DEMO_DIR),
                              {{"ksea_runway_skidmarks_approach.png"},
                               {"torvik_full_glass_fmc_live.png"},
                               {"b747_wingflex_sunset_climb.gif", 9},
                               {"f4_afterburner_sunset_roll.gif", 8}});
    ASSERT_TRUE(run);
    // Fresh stores: the threshold's only looks from outside, the 747's has
    // its own values.
    const DatarefMap& markings = record_of(*run, "ksea_runway_skidmarks_approach.png").frames.at(0).datarefs;
    // The size is checked as well as the value: a store with exactly one entry cannot have carried
    // anything over from another shot.
    EXPECT_EQ(markings.size(), 1u);
    EXPECT_EQ(markings.get(kViewIsExternalDataref), 1.0f);
    EXPECT_EQ(record_of(*run, "torvik_full_glass_fmc_live.png").frames.at(0).datarefs.get(
                  "sim/cockpit2/autopilot/altitude_dial_ft"),
              18000.0f);
    const DatarefMap& climb = record_of(*run, "b747_wingflex_sunset_climb.gif").frames.at(23).datarefs;
    EXPECT_EQ(climb.get("sim/flightmodel2/gear/deploy_ratio[0]"), 0.0f);
    // The 737's still just before this GIF set the same dial to 18000. Reading 0 here shows that
    // the 747's frames do not inherit the 737's store.
    EXPECT_EQ(climb.get("sim/cockpit2/autopilot/altitude_dial_ft"), 0.0f);
    // 34 is 2 × 17. The twin-engined SR-71 and F-22 stills give the same count in their own tests,
    // and the single-engined X-15 and Viggen give 17.
    EXPECT_EQ(record_of(*run, "f4_afterburner_sunset_roll.gif").frames.at(5).line_count, 34u);
}

TEST_F(ShowcaseV50Gl, WithoutItsAircraftOrARunwayWritesTheThresholdOnly) {
    // Three of the four outputs depend on one of these aircraft. The threshold still draws no
    // aircraft file, so it is what remains, and with the runways gone it has to fall back on the
    // default placement.
    const fs::path root = demo_without({kShowcase737Path, kShowcase747Path, kShowcaseF4Path});
    const auto run = run_mode(50, run_showcase_v50, without_runways(root),
                              {{"ksea_runway_skidmarks_approach.png"}});
    ASSERT_TRUE(run);
    // The eye is 45 m before the threshold and 34 m up. This is given in the fallback frame, where
    // the threshold is the origin, so the numbers are the shot's own offsets unchanged.
    EXPECT_EQ(record_of(*run, "ksea_runway_skidmarks_approach.png").frames.at(0).eye, (Vec3{0.0f, 34.0f, 45.0f}));
}

// ---------------------------------------------------------------------------
// v52
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV52Gl, WritesTheNumbersTheCityAndTheBomber) {
    // Has to come before run_mode, since the tap is stored in the settings handed to
    // CaptureRun::start. The index counts from 0, so 8 is the ninth frame. If the file name or
    // index matches nothing, the buffer stays empty and expect_tapped_matches fails with "no frame
    // tapped".
    tap_gif_frame("cl415_puget_sound_spray.gif", 8);
    const auto run = run_mode(52, run_showcase_v52, demo_app(CORVANE_DEMO_DIR),
                              {{"ksea_runway_16l_numbers.png"},
                               {"ksea_night_city_overview.png"},
                               {"seattle_night_highway_traffic.gif", 8},
                               {"cl415_puget_sound_spray.gif", 9}},
                              "ksea_runway_16l_numbers");
    ASSERT_TRUE(run);

    // The car lights move along the roads at night.
    const CaptureRecord& highway = record_of(*run, "seattle_night_highway_traffic.gif");
    // Both shots draw lines for the airport's lights, so a bare count above zero would prove
    // nothing about the traffic. Comparing with the still from the same run asks for lines beyond
    // that.
    EXPECT_GT(highway.frames.at(0).line_count, record_of(*run, "ksea_runway_16l_numbers.png").frames.at(0).line_count);
    EXPECT_EQ(highway.frames.at(0).datarefs.size(), 1u);  // the view kind only
    // Spray from the first frame; none emitted after frame 16, so the cloud thins.
    const CaptureRecord& spray = record_of(*run, "cl415_puget_sound_spray.gif");
    EXPECT_EQ(spray.frames.at(0).particle_count, 6u);
    // Frames 16 and 23 are seven apart. With no new spray in between, old particles have to expire
    // for the count to fall; particles that lived on for the whole shot would leave the two counts
    // equal.
    EXPECT_LT(spray.frames.at(23).particle_count, spray.frames.at(16).particle_count);
    // Heights in the scene are counted from the airfield, so the water lies field_elevation_m
    // below zero and the aircraft rides 1.2 m above it. With a field at 100 m, for example, the
    // expected y is -98.8.
    EXPECT_EQ(spray.frames.at(0).aircraft_position.y, 1.2f - run->app.scene.field_elevation_m);
    // Mid-run on the sound, in its spray.
    expect_tapped_matches("cl415_puget_sound_spray_frame8");
}

TEST_F(ShowcaseV52Gl, WithoutARunwayWritesItsAirportShots) {
    // The runways and the water bomber are taken away together. The first three shots must survive
    // the loss of the runways, while the spray GIF goes with its aircraft.
    const auto run = run_mode(52, run_showcase_v52, without_runways(demo_without({kShowcaseCl415Path})),
                              {{"ksea_runway_16l_numbers.png"},
                               {"ksea_night_city_overview.png"},
                               {"seattle_night_highway_traffic.gif", 8}});
    ASSERT_TRUE(run);
    EXPECT_EQ(record_of(*run, "ksea_runway_16l_numbers.png").frames.at(0).eye, (Vec3{0.0f, 26.0f, 20.0f}));
}

// ---------------------------------------------------------------------------
// v54
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV54Gl, WritesTheCarrierTheMoonlit737TheFireAndTheLaunch) {
    // The tap receives the rendered frame of 320 × 180 pixels, which is 230400 bytes of RGBA, and
    // not the 144 × 81 picture stored in the GIF. The comparison below is therefore made at full
    // capture size. The tapped frame belongs to the last output, separate from the still checked
    // by name.
    tap_gif_frame("carrier_catapult_steam_launch.gif", 12);
    const auto run = run_mode(54, run_showcase_v54, demo_app(CORVANE_DEMO_DIR),
                              {{"carrier_iflols_night_deck.png"},
                               {"moonlit_puget_sound_night.png"},
                               {"b747_engine_fire_plume.gif", 9},
                               {"carrier_catapult_steam_launch.gif", 8}},
                              "carrier_iflols_night_deck");
    ASSERT_TRUE(run);

    EXPECT_EQ(record_of(*run, "moonlit_puget_sound_night.png").frames.at(0).datarefs.get(kViewIsExternalDataref),
              1.0f);
    const CaptureRecord& fire = record_of(*run, "b747_engine_fire_plume.gif");
    // Smoke and flame gather over the shot, so the last frame must hold more particles than the
    // first. The launch below then starts from 5, which can only hold if this larger number was
    // dropped in between.
    EXPECT_GT(fire.frames.at(23).particle_count, fire.frames.at(0).particle_count);
    // The fire's particles are gone before the launch: one row of steam.
    const CaptureRecord& launch = record_of(*run, "carrier_catapult_steam_launch.gif");
    EXPECT_EQ(launch.frames.at(0).particle_count, 5u);
    // 34 is the full line count of the F-4 roll in v50, so the launch has to draw lines beyond
    // such a pair of plumes.
    EXPECT_GT(launch.frames.at(0).line_count, 34u);
    // Half-way down the deck, seen from beside the island, not from in it.
    expect_tapped_matches("carrier_catapult_steam_launch_frame12");
}

// ---------------------------------------------------------------------------
// v104, v106: cockpits
// ---------------------------------------------------------------------------

using ShowcaseV104Gl = ShowcaseGl;
using ShowcaseV106Gl = ShowcaseGl;

TEST_F(ShowcaseV104Gl, WritesTheThreeCockpitsAndTheBellGif) {
    // With an empty list demo_without deletes nothing and simply gives a full scratch copy.
    const fs::path root = demo_without({});
    // The App built here is a temporary used for its name and dropped at the end of the statement;
    // the string is a copy. The run below gets a second App from the same tree, so the two names
    // can be compared after the script has loaded other aircraft.
    const std::string own = demo_app(root).aircraft.name;
    const auto run = run_mode(104, run_showcase_v104, demo_app(root),
                              {{"gfx_v104_bell206_helicopter_3d_cockpit.png"},
                               {"ui_v104_bell206_helicopter_cockpit_live.gif", 11},
                               {"gfx_v104_f4_phantom_fighter_3d_cockpit.png"},
                               {"gfx_v104_ask21_glider_3d_cockpit.png"}},
                              "gfx_v104_f4_phantom_fighter_3d_cockpit");
    ASSERT_TRUE(run);
    // The helicopter's instrument panel, whole, under its glare shield.
    expect_png_matches(out / "gfx_v104_bell206_helicopter_3d_cockpit.png", "gfx_v104_bell206_helicopter_3d_cockpit");
    // Every shot from the seat; the App keeps its own aircraft.
    for (const CaptureRecord& record : run->records)
        for (const FrameRecord& frame : record.frames) EXPECT_EQ(frame.datarefs.get(kViewIsExternalDataref), 0.0f);
    // Loading a model for a shot and taking on an aircraft are separate things: three other
    // aircraft were drawn, yet the App must still carry the name it started with.
    EXPECT_EQ(run->app.aircraft.name, own);
}

TEST_F(ShowcaseV106Gl, WritesTheInsideCockpitsAndTheInsideToOutsideGif) {
    const fs::path root = demo_without({});
    const std::string own = demo_app(root).aircraft.name;
    const auto run = run_mode(106, run_showcase_v106, demo_app(root),
                              {{"gfx_v106_viggen_ja37_cockpit_inn.png"},
                               {"gfx_v106_f4_phantom_clean_hsi.png"},
                               {"gfx_v106_ask21_cockpit_inn_clean.png"},
                               {"ui_v106_bell206_inn_to_out_camera_live.gif", 12}},
                              "gfx_v106_viggen_ja37_cockpit_inn");
    ASSERT_TRUE(run);
    const std::vector<FrameRecord>& frames = record_of(*run, "ui_v106_bell206_inn_to_out_camera_live.gif").frames;
    // Fatal, since frames 11 and 12 are indexed next. They lie on either side of the cut: the
    // first 12 frames are the inside half and the second 12 the outside half.
    ASSERT_EQ(frames.size(), 24u);
    EXPECT_EQ(frames[11].datarefs.get(kViewIsExternalDataref), 0.0f);
    EXPECT_EQ(frames[12].datarefs.get(kViewIsExternalDataref), 1.0f);
    // The outside camera looks at a point 0.2 m straight above the aircraft. The offset is added
    // in world axes, so it does not tilt with the aircraft's attitude. Exact equality works
    // because the same sum is formed from the recorded position.
    EXPECT_EQ(frames[12].target, (frames[12].aircraft_position + Vec3{0.0f, 0.2f, 0.0f}));
    EXPECT_EQ(run->app.aircraft.name, own);
}

// Without their aircraft the cockpit captures write nothing, say so, and
// end without a stop.
TEST_F(ShowcaseV106Gl, WithEveryAircraftMissingTheCockpitModesWriteNothing) {
    const fs::path root = demo_without({kShowcaseBell206Path, kShowcaseF4Path, kShowcaseAsk21, kShowcaseViggen});
    // One warning per skipped loading, naming the aircraft and the outputs it
    // leaves out.
    struct Skip {
        std::string_view aircraft;
        // The file names as the warning prints them, joined by a comma and a space in output
        // order. One aircraft can cost several files: the Bell in v104 loses both its still and
        // its GIF.
        std::string_view outputs;
    };
    struct Mode {
        int version;
        // Kept in the order in which the script tries to load the aircraft, because the warnings
        // are compared as an ordered list.
        std::vector<Skip> skips;
    };
    const Mode modes[] = {
        {104,
         {{kShowcaseBell206Path,
           "gfx_v104_bell206_helicopter_3d_cockpit.png, ui_v104_bell206_helicopter_cockpit_live.gif"},
          {kShowcaseF4Path, "gfx_v104_f4_phantom_fighter_3d_cockpit.png"},
          {kShowcaseAsk21, "gfx_v104_ask21_glider_3d_cockpit.png"}}},
        {106,
         {{kShowcaseViggen, "gfx_v106_viggen_ja37_cockpit_inn.png"},
          {kShowcaseF4Path, "gfx_v106_f4_phantom_clean_hsi.png"},
          {kShowcaseAsk21, "gfx_v106_ask21_cockpit_inn_clean.png"},
          {kShowcaseBell206Path, "ui_v106_bell206_inn_to_out_camera_live.gif"}}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.version);
        const test::LogCapture log;
        // A folder for each mode keeps the emptiness check independent of the other. The log
        // capture is also made anew in each pass, so the warnings of v104 are gone before v106 is
        // counted.
        const fs::path folder = dir / fmt::format("v{}", m.version);
        ASSERT_TRUE(run_capture(demo_app(root), CaptureChoice{m.version, folder}, test::capture_test_settings()));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_TRUE(log.starting_with("info|Saved").empty());
        std::vector<std::string> expected;
        for (const Skip& k : m.skips)
            expected.push_back(
                fmt::format("warning|Aircraft {} is missing: its outputs are skipped ({})", k.aircraft, k.outputs));
        // Comparing the full list catches a warning that is absent, doubled, out of order or
        // worded differently. A mere count would miss the last two.
        EXPECT_EQ(log.starting_with("warning|Aircraft "), expected);
        // The prefix ends with "into " because the scratch folder's path follows and changes from
        // run to run.
        EXPECT_EQ(log.starting_with(fmt::format("warning|--capture-showcase-v{} wrote no file into ", m.version)).size(),
                  1u);
    }
}

// ---------------------------------------------------------------------------
// v108, v110: dialogs
// ---------------------------------------------------------------------------

using ShowcaseV108Gl = ShowcaseGl;
using ShowcaseV110Gl = ShowcaseGl;

TEST_F(ShowcaseV108Gl, WritesTheWindowsOverTheKingAirWhichTheAppTakesOn) {
    const fs::path root = demo_without({});
    const auto king_air = load_acf(root / kShowcaseKingAir);
    ASSERT_TRUE(king_air);
    // A precondition of the test: if the demo App already carried the King Air's name, the later
    // check that the App has taken it on would pass without anything having happened.
    ASSERT_NE(king_air->name, demo_app(root).aircraft.name);
    const fs::path profile = "demo/corvane/corvane.toml";
    // Whether the profile exists is remembered beside its text. A profile that the run created
    // would then be noticed even if its text compared equal to what was read for the absent one.
    const bool had_profile = fs::exists(dir / profile);
    const std::string profile_before = dir.read(profile);

    const auto run = run_mode(108, run_showcase_v108, demo_app(root),
                              {{"ui_v108_zp10_weather_dialog_1to1.png"},
                               {"ui_v108_zp10_weight_balance_1to1.png"},
                               {"ui_v108_zp10_equipment_failures_1to1.png"},
                               {"ui_v108_zp10_dialogs_live_workflow.gif", 14}},
                              "ui_v108_zp10_weight_balance_1to1");
    // The three stills are each held to a picture: run_mode has compared the weight and balance
    // window, and the two lines below compare the others. All of them are rendered with shadows,
    // since a reference was given to run_mode.
    ASSERT_TRUE(run);
    expect_png_matches(out / "ui_v108_zp10_weather_dialog_1to1.png", "ui_v108_zp10_weather_dialog_1to1");
    expect_png_matches(out / "ui_v108_zp10_equipment_failures_1to1.png", "ui_v108_zp10_equipment_failures_1to1");
    const App& app = run->app;
    // Unlike the cockpit shots of v104, this mode replaces the App's own aircraft, so that the
    // dialogs show the King Air's values. The expected name comes from the file itself, read
    // separately at the top.
    EXPECT_EQ(app.aircraft.name, king_air->name);
    ASSERT_TRUE(run->renderer.aircraft_parts);
    // The failures of the third still stay through the GIF; the last frame
    // shows the failures window on its fourth tab.
    EXPECT_TRUE(is_failed(app.failures.items, "eng_1_fire"));
    EXPECT_EQ(app.failures.selected_tab, 3u);
    EXPECT_TRUE(app.show_failures);
    // The GIF walks from one window to the next, so at its end just the failures window may be
    // open. A leftover flag on either of the other two fails here.
    EXPECT_FALSE(app.show_weather || app.show_weight_balance);
    EXPECT_EQ(run->renderer.visibility, 28000.0f);
    for (const CaptureRecord& record : run->records)
        for (const FrameRecord& frame : record.frames) {
            EXPECT_TRUE(frame.with_ui);
            // A fixed size keeps the windows from bringing cockpit values along: every frame has
            // the same three datarefs, one of them the outside view.
            EXPECT_EQ(frame.datarefs.size(), 3u);
            EXPECT_EQ(frame.datarefs.get(kViewIsExternalDataref), 1.0f);
        }
    // Nothing is saved to the profile.
    EXPECT_EQ(fs::exists(dir / profile), had_profile);
    EXPECT_EQ(dir.read(profile), profile_before);
}

TEST_F(ShowcaseV110Gl, WithoutTheBaronTheWindowsShowTheAppsOwnAircraft) {
    const fs::path root = demo_without({kShowcaseBaron});
    const std::string own = demo_app(root).aircraft.name;
    // run_mode has a log capture of its own that ends when it returns, so the warnings are read
    // through this outer one. The test relies on nested captures both seeing the same records.
    const test::LogCapture log;
    // The joystick window over the scene without an aircraft.
    const auto run = run_mode(110, run_showcase_v110, demo_app(root),
                              {{"ui_v110_zp10_select_global_airport_1to1.png"},
                               {"ui_v110_zp10_open_aircraft_browser_1to1.png"},
                               {"ui_v110_zp10_joystick_5tabs_1to1.png"},
                               {"ui_v110_zp10_airport_aircraft_joystick_live.gif", 14}},
                              "ui_v110_zp10_joystick_5tabs_1to1");
    ASSERT_TRUE(run);
    expect_png_matches(out / "ui_v110_zp10_select_global_airport_1to1.png", "ui_v110_zp10_select_global_airport_1to1");
    expect_png_matches(out / "ui_v110_zp10_open_aircraft_browser_1to1.png", "ui_v110_zp10_open_aircraft_browser_1to1");
    // With the Baron gone there is nothing to take on, so the windows describe the aircraft the
    // App already had. The scene behind them stays empty all the same, as the next check shows.
    EXPECT_EQ(run->app.aircraft.name, own);
    EXPECT_FALSE(run->renderer.aircraft_parts);  // no model drawn
    // Compared with a list of one, so the four outputs must be covered by a single warning. Its
    // wording differs from the cockpit modes, because here the outputs are still made, without an
    // aircraft, and not skipped.
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{fmt::format("warning|Aircraft {} is missing: its outputs are drawn without an "
                                                    "aircraft (ui_v110_zp10_select_global_airport_1to1.png, "
                                                    "ui_v110_zp10_open_aircraft_browser_1to1.png, "
                                                    "ui_v110_zp10_joystick_5tabs_1to1.png, "
                                                    "ui_v110_zp10_airport_aircraft_joystick_live.gif)",
                                                    kShowcaseBaron)}));
    // The last frame: the joystick window on its fifth tab, throttle 0.95.
    EXPECT_TRUE(run->app.show_joystick);
    EXPECT_EQ(run->app.joystick_selection, 4u);
    EXPECT_NEAR(run->app.controls.throttle, 0.95f, 1e-6f);
}

// ---------------------------------------------------------------------------
// v92 to v102: GNS cockpits
// ---------------------------------------------------------------------------

using ShowcaseV92Gl = ShowcaseGl;
using ShowcaseV94Gl = ShowcaseGl;
using ShowcaseV96Gl = ShowcaseGl;
using ShowcaseV98Gl = ShowcaseGl;
using ShowcaseV100Gl = ShowcaseGl;
using ShowcaseV102Gl = ShowcaseGl;

// Shared by the two v92 tests. The order is the order of writing, and the Baron's still has to
// remain the last entry: the test without the Baron takes just the first three.
const std::vector<Output> kV92Outputs{{"gfx_v92_c172_3d_cockpit_garmin_map.png"},
                                      {"gfx_v92_c172_3d_cockpit_garmin_night.png"},
                                      {"ui_v92_c172_cockpit_garmin_pages_live.gif", 18},
                                      {"gfx_v92_baron58_3d_cockpit_garmin_fpl.png"}};

TEST_F(ShowcaseV92Gl, WritesTheCessnaStillsTheUiGifAndTheBaron) {
    const fs::path root = demo_without({});
    const auto run = run_mode(92, run_showcase_v92, demo_app(root), kV92Outputs, "gfx_v92_c172_3d_cockpit_garmin_map");
    ASSERT_TRUE(run);
    // Checked against a literal name, since the demo App flies the Cessna from the start and a
    // comparison with its former name could not tell whether the script set it.
    EXPECT_EQ(run->app.aircraft.name, "Cessna 172SP Skyhawk");
    EXPECT_FALSE(run->app.show_launcher);
    EXPECT_TRUE(run->app.show_data_output_rows);
    const std::vector<FrameRecord>& frames = record_of(*run, "ui_v92_c172_cockpit_garmin_pages_live.gif").frames;
    ASSERT_EQ(frames.size(), 24u);
    for (const FrameRecord& frame : frames) {
        EXPECT_TRUE(frame.with_ui);
        // The hour is a decimal number, so 15.8 is 15:48. It must stay fixed through the GIF, or
        // the light would drift while the pages change.
        EXPECT_EQ(frame.hour, 15.8f);
        EXPECT_EQ(frame.datarefs.get(kViewIsExternalDataref), 0.0f);
    }
    // Taken in mid-GIF to show that the unit's page follows the script's timeline. A page set once
    // for the whole GIF would need just one frame to be checked.
    EXPECT_EQ(frames[6].datarefs.get("corvane/g430/page"), 1.0f);
    // The App keeps the last frame's flight values.
    EXPECT_EQ(run->app.flight_model.position, frames[23].aircraft_position);
}

// Without the Cessna its shots are made all the same from the default eye
// point and the App keeps its name; without the Baron its still is skipped.
TEST_F(ShowcaseV92Gl, MissingAircraftKeepTheCessnaShotsAndSkipTheBaron) {
    // The demo App flies the Cessna itself: it loses the file once built.
    const fs::path root = demo_without({kShowcaseBaron});
    App app = demo_app(root);
    fs::remove(root / kShowcaseCessna172);
    // The name is copied before the App is moved into run_mode; afterwards this local App may no
    // longer be read.
    const std::string own = app.aircraft.name;
    // Drops the fourth entry, the Baron's still. expect_outputs compares whole lists, so leaving
    // it in would demand a file that the run skips.
    const std::vector<Output> three(kV92Outputs.begin(), kV92Outputs.begin() + 3);
    const auto run = run_mode(92, run_showcase_v92, std::move(app), three);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->app.aircraft.name, own);
    // The expected eye is computed with the same seat functions and shared pose constants the test
    // can reach, but with the default eye offset put in by hand. Equality then shows that the
    // fallback was used, with no camera coordinates to maintain here.
    const SeatPose pose{kGnsPagesPosition, pose_rotation(kGnsPagesPose)};
    const FrameRecord& map = record_of(*run, "gfx_v92_c172_3d_cockpit_garmin_map.png").frames.at(0);
    EXPECT_EQ(map.eye, seat_camera(pose, kCessna172DefaultEyeOffset, kGnsPagesCessnaView).eye);
}

TEST_F(ShowcaseV94Gl, WritesTheKingAirStillsTheUiGifAndThe747) {
    const fs::path root = demo_without({});
    const auto run = run_mode(94, run_showcase_v94, demo_app(root),
                              {{"gfx_v94_kingair_c90b_dual_garmin_cockpit.png"},
                               {"gfx_v94_kingair_c90b_night_cockpit_lit.png"},
                               {"ui_v94_kingair_dual_garmin_ap_live.gif", 18},
                               {"gfx_v94_b747_3d_cockpit_glass_6screens.png"}},
                              "gfx_v94_kingair_c90b_dual_garmin_cockpit");
    ASSERT_TRUE(run);
    // The 747's six screens across its panel.
    expect_png_matches(out / "gfx_v94_b747_3d_cockpit_glass_6screens.png", "gfx_v94_b747_3d_cockpit_glass_6screens");
    EXPECT_EQ(run->app.aircraft.name, "Beechcraft King Air C90B");
    const FrameRecord& jumbo = record_of(*run, "gfx_v94_b747_3d_cockpit_glass_6screens.png").frames.at(0);
    // Both engines its glass shows; nothing for engines its panel does not show.
    EXPECT_EQ(jumbo.datarefs.get("sim/cockpit2/engine/indicators/N1_percent[1]"), 88.0f);
    // Asks for the key's absence and not for a value of 0, because a zero would still mean that
    // the script feeds an engine the panel does not show.
    EXPECT_FALSE(jumbo.datarefs.contains("sim/cockpit2/engine/indicators/N1_percent[3]"));
}

TEST_F(ShowcaseV96Gl, WritesTheCessnaCloseUpsAndTheKingAir) {
    const fs::path root = demo_without({});
    const auto run = run_mode(96, run_showcase_v96, demo_app(root),
                              {{"gfx_v96_c172_closeup_gauges_fixed.png"},
                               {"gfx_v96_c172_full_cockpit_garmin_1to1.png"},
                               {"ui_v96_c172_closeup_live_gauges.gif", 11},
                               {"gfx_v96_kingair_c90b_dual_garmin_clean.png"}});
    ASSERT_TRUE(run);
    // In spite of the "ui_" in its name, this GIF is drawn without the user interface in all of
    // its frames.
    for (const FrameRecord& frame : record_of(*run, "ui_v96_c172_closeup_live_gauges.gif").frames)
        EXPECT_FALSE(frame.with_ui);
}

TEST_F(ShowcaseV98Gl, WritesThreeCockpitsAndTheBaronGif) {
    const fs::path root = demo_without({});
    const auto run = run_mode(98, run_showcase_v98, demo_app(root),
                              {{"gfx_v98_kingair_c90b_clean_ehsi_dual_garmin.png"},
                               {"gfx_v98_c172_turn_coord_garmin_live_route.png"},
                               {"gfx_v98_baron58_garmin530_moving_map.png"},
                               {"ui_v98_baron58_garmin530_live_flight.gif", 11}},
                              "gfx_v98_c172_turn_coord_garmin_live_route");
    ASSERT_TRUE(run);
}

// The Cessna's panel holds the live route: its still is the one rendered
// again through the harness with the route handed over after the loading,
// not the one without it. (A route handed over before a loading is dropped
// by it.) The still is the run's first frame, so both re-renders start
// from the same clock.
TEST_F(ShowcaseV98Gl, TheCessnaStillShowsTheLiveRoute) {
    // With the King Air and the Baron gone, the Cessna's still is the first and only output. This
    // is what makes it reproducible: nothing drawn earlier has moved the clock.
    const fs::path root = demo_without({kShowcaseKingAir, kShowcaseBaron});
    // No reference is passed, so run_mode turns the shadow passes off in this renderer. The two
    // re-renders below use the same renderer and inherit that setting, which the byte comparison
    // needs. run_mode also checks the folder before the extra files are written into it.
    auto run = run_mode(98, run_showcase_v98, demo_app(root), {{"gfx_v98_c172_turn_coord_garmin_live_route.png"}});
    ASSERT_TRUE(run);
    const FrameRecord shot = run->records.at(0).frames.at(0);  // a copy: the re-renders add records
    // Rebuilds the scene from what the first frame recorded. It holds a pointer to the datarefs of
    // the local copy, so that copy has to outlive both calls of the lambda.
    const Scene same{.eye = shot.eye, .target = shot.target, .aircraft_position = shot.aircraft_position,
                     .aircraft_rotation = shot.aircraft_rotation, .datarefs = &shot.datarefs, .hour = shot.hour};
    const auto render = [&](bool with_route, std::string_view file) {
        // The order inside this lambda matters. Loading the aircraft drops any route left from the
        // previous call, then the route is handed over if wanted, and the clock goes back to zero
        // last, just before drawing. Setting the route first would make both pictures show none.
        EXPECT_TRUE(run->load_aircraft(kShowcaseCessna172));
        if (with_route) run->renderer.set_panel_route(showcase_live_route());
        run->renderer.time = 0.0f;
        EXPECT_TRUE(run->still(file, same));
        const auto png = load_image_rgba8(out / file);
        EXPECT_TRUE(png);
        // An empty vector stands for a file that could not be read. It would satisfy the
        // inequality below, but the check just above has then already failed the test.
        return png ? png->pixels : std::vector<std::uint8_t>{};
    };
    const auto written = load_image_rgba8(out / "gfx_v98_c172_turn_coord_garmin_live_route.png");
    ASSERT_TRUE(written);
    // The bytes must match exactly, with no picture tolerance, since both renders come from the
    // same renderer and the same inputs.
    EXPECT_EQ(written->pixels, render(true, "with_route.png"));
    // The counter-check: without it, a panel that ignores the route altogether would pass the
    // equality above.
    EXPECT_NE(written->pixels, render(false, "without_route.png"));
}

TEST_F(ShowcaseV100Gl, WritesTheDualUnitCockpitsAndWorkflowGif) {
    const fs::path root = demo_without({});
    const auto run = run_mode(100, run_showcase_v100, demo_app(root),
                              {{"gfx_v100_kingair_dual_independent_garmin.png"},
                               {"ui_v100_kingair_dual_garmin_workflow.gif", 13},
                               {"gfx_v100_c172_garmin430_direct_to_proc.png"},
                               {"gfx_v100_baron58_garmin530_proc_approach.png"}},
                              "gfx_v100_kingair_dual_independent_garmin");
    ASSERT_TRUE(run);
    const std::vector<FrameRecord>& frames = record_of(*run, "ui_v100_kingair_dual_garmin_workflow.gif").frames;
    ASSERT_EQ(frames.size(), 24u);
    // Two frames, one for each unit, show that the units keep separate pages: the first is on page
    // 4 at frame 7 and the second on page 7 at the end.
    EXPECT_EQ(frames[7].datarefs.get("corvane/g430n1/page"), 4.0f);
    EXPECT_EQ(frames[23].datarefs.get("corvane/g430n2/page"), 7.0f);
    // The stills after the GIF start from their own units.
    const FrameRecord& cessna = record_of(*run, "gfx_v100_c172_garmin430_direct_to_proc.png").frames.at(0);
    EXPECT_EQ(cessna.datarefs.get("corvane/g430n2/page"), 2.0f);
    EXPECT_EQ(cessna.datarefs.get("corvane/g430n1/tune_nav"), 0.0f);
}

TEST_F(ShowcaseV102Gl, WritesTheCirrusGifAndThreeCockpits) {
    const fs::path root = demo_without({});
    const auto run = run_mode(102, run_showcase_v102, demo_app(root),
                              {{"gfx_v102_cirrus_thejet_3d_cockpit.png"},
                               {"ui_v102_cockpit_manipulators_1to1_live.gif", 11},
                               {"gfx_v102_columbia400_3d_cockpit.png"},
                               {"gfx_v102_stinson_l5_vintage_cockpit.png"}});
    ASSERT_TRUE(run);
}

// Each aircraft guards its own shots: without their aircraft v98 and v102
// write nothing and end without a stop, after the harness's warnings.
TEST_F(ShowcaseV98Gl, WithNoneOfTheirAircraftV98AndV102WriteNothing) {
    // The demo App flies the Cessna itself: both Apps are built before the
    // file goes.
    const fs::path root = demo_without(
        {kShowcaseKingAir, kShowcaseBaron, kShowcaseCirrusJet, kShowcaseColumbia400, kShowcaseStinsonL5});
    // Each App is kept with its version number, so that both can be built while the Cessna's file
    // still exists and moved out one at a time in the loop.
    std::vector<std::pair<int, App>> modes;
    for (const int version : {98, 102}) modes.emplace_back(version, demo_app(root));
    fs::remove(root / kShowcaseCessna172);
    for (auto& [version, app] : modes) {
        SCOPED_TRACE(version);
        const test::LogCapture log;
        const fs::path folder = dir / fmt::format("v{}", version);
        ASSERT_TRUE(run_capture(std::move(app), CaptureChoice{version, folder}, test::capture_test_settings()));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_TRUE(log.starting_with("info|Saved").empty());
        // Three for each mode. v98 misses the King Air, the Cessna and the Baron; v102 misses the
        // Cirrus, the Columbia and the Stinson. Since the count is per mode, neither may warn
        // about the other's aircraft.
        EXPECT_EQ(log.starting_with("warning|Aircraft ").size(), 3u);
        EXPECT_EQ(log.starting_with(fmt::format("warning|--capture-showcase-v{} wrote no file into ", version)).size(),
                  1u);
    }
}

// ---------------------------------------------------------------------------
// v66 to v76
// ---------------------------------------------------------------------------

using ShowcaseV66Gl = ShowcaseGl;
using ShowcaseV70Gl = ShowcaseGl;
using ShowcaseV72Gl = ShowcaseGl;
using ShowcaseV74Gl = ShowcaseGl;
using ShowcaseV76Gl = ShowcaseGl;

TEST_F(ShowcaseV66Gl, V66AndV68WriteTheirFourFiles) {
    const auto v66 = run_mode(66, run_showcase_v66, demo_app(CORVANE_DEMO_DIR),
                              {{"ui_zp11_flight_configuration.png"},
                               {"ui_zp10_cockpit_menu_data_output.png"},
                               {"ui_local_map_ksea_live.png"},
                               {"gfx_puget_sound_water_terrain_flyby.gif", 8}},
                              "ui_zp10_cockpit_menu_data_output");
    ASSERT_TRUE(v66);
    // The cockpit still from inside; the data rows stay on for the map.
    const FrameRecord& cockpit = record_of(*v66, "ui_zp10_cockpit_menu_data_output.png").frames.at(0);
    // The key must be absent, which is stricter than the 0 other cockpit shots store for the
    // inside view.
    EXPECT_FALSE(cockpit.datarefs.contains(kViewIsExternalDataref));
    // The 737's ten, the vertical speed the UI shows and the fuel gauges:
    // two tanks in kilograms and gallons, the total in both, two engines'
    // fuel pressure.
    EXPECT_EQ(cockpit.datarefs.size(), 19u);
    EXPECT_EQ(record_of(*v66, "ui_local_map_ksea_live.png").frames.at(0).datarefs.get(kViewIsExternalDataref), 1.0f);
    EXPECT_TRUE(v66->app.show_map && v66->app.show_data_output_rows);
    EXPECT_FALSE(v66->app.show_launcher || v66->app.show_hud);
    EXPECT_EQ(v66->app.flight_model.g_load, 1.03f);

    // run_mode writes to the fixture's `out` at the time of the call. Moving it keeps v68's folder
    // apart from v66's files, which would otherwise appear as unexpected outputs.
    out = dir / "v68";
    const auto v68 = run_mode(68, run_showcase_v68, demo_app(CORVANE_DEMO_DIR),
                              {{"ui_v68_flight_config_crisp.png"},
                               {"ui_v68_weather_rendering_dialogs.png"},
                               {"ui_v68_cockpit_torvik_crisp_hud.png"},
                               {"gfx_v68_pnw_ocean_conifer_flyby.gif", 8}});
    ASSERT_TRUE(v68);
    EXPECT_FALSE(v68->app.show_rendering || v68->app.show_failures);
    EXPECT_EQ(v68->app.flight_model.g_load, 1.05f);  // kept from the dialogs still
}

TEST_F(ShowcaseV66Gl, WithoutThe737V66AndV68WriteThree) {
    const fs::path root = demo_without({kShowcase737Path});
    const auto v66 = run_mode(66, run_showcase_v66, demo_app(root),
                              {{"ui_zp11_flight_configuration.png"},
                               {"ui_local_map_ksea_live.png"},
                               {"gfx_puget_sound_water_terrain_flyby.gif", 8}});
    ASSERT_TRUE(v66);
    // The still that shows the data rows is skipped with its aircraft, yet the rows must be on for
    // the map, so their switch cannot depend on the 737 being there.
    EXPECT_TRUE(v66->app.show_data_output_rows);
    // The displays read the pose drawn last.
    EXPECT_NEAR(v66->app.flight_model.heading_deg, test::last_ui_attitude(v66->records).heading_deg, 1e-3f);
    out = dir / "v68";
    const auto v68 = run_mode(68, run_showcase_v68, demo_app(root),
                              {{"ui_v68_flight_config_crisp.png"},
                               {"ui_v68_weather_rendering_dialogs.png"},
                               {"gfx_v68_pnw_ocean_conifer_flyby.gif", 8}});
    ASSERT_TRUE(v68);
}

TEST_F(ShowcaseV70Gl, WritesTheLauncherDialogsCoastAndCockpit) {
    const auto run = run_mode(70, run_showcase_v70, demo_app(CORVANE_DEMO_DIR),
                              {{"ui_v70_flight_config_icons.png"},
                               {"ui_v70_dialogs_grid_1to1.png"},
                               {"gfx_v70_golden_hour_seattle_coast.png"},
                               {"ui_v70_live_cockpit_flight_flow.gif", 8}},
                              "gfx_v70_golden_hour_seattle_coast");
    ASSERT_TRUE(run);
    const App& app = run->app;
    // Fatal, because the index is used to read the list on the next line. The pair shows that the
    // launcher's selection points at the 737's file in the list, whatever its position there.
    ASSERT_LT(app.aircraft_index, app.aircraft_list.size());
    EXPECT_NE(app.aircraft_list[app.aircraft_index].path.string().find("b738.acf"), std::string::npos);
    const FrameRecord& coast = record_of(*run, "gfx_v70_golden_hour_seattle_coast.png").frames.at(0);
    EXPECT_EQ(coast.datarefs.get("sim/cockpit/electrical/strobe_lights_on"), 1.0f);
    const CaptureRecord& gif = record_of(*run, "ui_v70_live_cockpit_flight_flow.gif");
    for (const FrameRecord& frame : gif.frames) EXPECT_TRUE(frame.with_ui);
    EXPECT_TRUE(test::near(gif.frames.at(23).aircraft_position, {-680.0f, 1160.0f, -2120.0f}, 1e-3f));
    // The flags are joined with "or", so a single window or the HUD left open at the end is enough
    // to fail.
    EXPECT_FALSE(app.show_weight_balance || app.show_failures || app.show_rendering || app.show_hud);
}

TEST_F(ShowcaseV72Gl, WritesTheGridReplayBarSr71AndLanding) {
    const auto run = run_mode(72, run_showcase_v72, demo_app(CORVANE_DEMO_DIR),
                              {{"ui_v72_zp11_aircraft_icon_grid.png"},
                               {"ui_v72_replay_scrubber_atc_checklists.png"},
                               {"gfx_v72_sr71_mach3_stratosphere.png"},
                               {"ui_v72_replay_bar_landing_playback.gif", 8}},
                              "ui_v72_replay_scrubber_atc_checklists");
    ASSERT_TRUE(run);
    // Two sets of 17 lines, where the X-15's still in v74 has one.
    EXPECT_EQ(record_of(*run, "gfx_v72_sr71_mach3_stratosphere.png").frames.at(0).line_count, 2u * 17u);
    const CaptureRecord& gif = record_of(*run, "ui_v72_replay_bar_landing_playback.gif");
    EXPECT_EQ(gif.frames.at(11).particle_count, 0u);
    EXPECT_EQ(gif.frames.at(12).particle_count, 8u);
    // Particles start at frame 12 with 8 and grow by 8 a frame: frames 12 to 23 are 12 frames, and
    // 12 × 8 = 96. Reaching the full number means none of them has expired by the last frame.
    EXPECT_EQ(gif.frames.at(23).particle_count, 96u);
    EXPECT_EQ(gif.frames.at(0).datarefs.get("sim/flightmodel2/gear/deploy_ratio[2]"), 1.0f);
    EXPECT_EQ(run->app.replay_time_s, 42.0f);
    // The replay is stopped at the end and its mode left, while its time stays where the playback
    // ended and the bar remains on screen.
    EXPECT_FALSE(run->app.replay_mode || run->app.replay_playing);
    EXPECT_TRUE(run->app.show_replay_bar);
}

TEST_F(ShowcaseV72Gl, WithoutTheSr71OrThe747WritesThree) {
    const auto no_sr71 = run_mode(72, run_showcase_v72, demo_app(demo_without({kShowcaseSr71Path})),
                                  {{"ui_v72_zp11_aircraft_icon_grid.png"},
                                   {"ui_v72_replay_scrubber_atc_checklists.png"},
                                   {"ui_v72_replay_bar_landing_playback.gif", 8}});
    ASSERT_TRUE(no_sr71);
    // The first half's tree lacks the SR-71. It is removed and copied afresh, so that in the
    // second half the 747 is the one aircraft missing; the new output folder does the same for the
    // files.
    fs::remove_all(dir / "demo");
    out = dir / "no747";
    const auto no_747 = run_mode(72, run_showcase_v72, demo_app(demo_without({kShowcase747Path})),
                                 {{"ui_v72_zp11_aircraft_icon_grid.png"},
                                  {"ui_v72_replay_scrubber_atc_checklists.png"},
                                  {"gfx_v72_sr71_mach3_stratosphere.png"}});
    ASSERT_TRUE(no_747);
}

TEST_F(ShowcaseV74Gl, WritesTheBaronsWindowsX15AndTurn) {
    const auto run = run_mode(74, run_showcase_v74, demo_app(CORVANE_DEMO_DIR),
                              {{"ui_v74_joystick_curve_plugins_logbook.png"},
                               {"ui_v74_vatsim_aircraft_systems.png"},
                               {"gfx_v74_x15_rocket_mesosphere.png"},
                               {"ui_v74_baron58_flight_gauges_live.gif", 8}});
    ASSERT_TRUE(run);
    const CaptureRecord& gif = record_of(*run, "ui_v74_baron58_flight_gauges_live.gif");
    for (const FrameRecord& frame : gif.frames) EXPECT_TRUE(frame.with_ui);
    // The end point is compared within a thousandth, since the position comes from computed motion
    // along the turn and not from a stored constant.
    EXPECT_TRUE(test::near(gif.frames.at(23).aircraft_position, {-2590.0f, 435.0f, -840.0f}, 1e-3f));
    EXPECT_TRUE(run->app.show_data_output_rows);
    EXPECT_FALSE(run->app.show_hud || run->app.show_launcher);
}

TEST_F(ShowcaseV74Gl, WithoutTheBaronTheGifDrawsTheX15AndNothingIsSaved) {
    const fs::path root = demo_without({kShowcaseBaron});
    const fs::path profile = "demo/corvane/corvane.toml";
    const bool had_profile = fs::exists(dir / profile);
    const std::string profile_before = dir.read(profile);
    const auto run = run_mode(74, run_showcase_v74, demo_app(root),
                              {{"ui_v74_joystick_curve_plugins_logbook.png"},
                               {"ui_v74_vatsim_aircraft_systems.png"},
                               {"gfx_v74_x15_rocket_mesosphere.png"},
                               {"ui_v74_baron58_flight_gauges_live.gif", 8}});
    ASSERT_TRUE(run);
    // The Baron would have replaced this model before the GIF. As it is absent, the model loaded
    // for the still before stays in the renderer and is what the GIF draws.
    EXPECT_TRUE(run->renderer.aircraft_parts);  // the X-15's model stays
    const FrameRecord& x15 = record_of(*run, "gfx_v74_x15_rocket_mesosphere.png").frames.at(0);
    EXPECT_EQ(x15.line_count, 17u);
    EXPECT_EQ(x15.particle_count, 6u);
    // The X-15's model carries over into the GIF, but the 6 particles of its still must not.
    EXPECT_EQ(record_of(*run, "ui_v74_baron58_flight_gauges_live.gif").frames.at(0).particle_count, 0u);
    // The script does change the profile held in memory. That is why the file is compared
    // afterwards: the new curve may be used for the windows but must not reach the disk.
    EXPECT_EQ(run->app.profile.joy_response_curve, 0.65f);
    EXPECT_FALSE(run->app.show_vatsim || run->app.show_aircraft_systems || run->app.show_joystick);
    EXPECT_EQ(fs::exists(dir / profile), had_profile);
    EXPECT_EQ(dir.read(profile), profile_before);
}

TEST_F(ShowcaseV76Gl, TheRibbonGrowsBehindTheP180) {
    const auto run = run_mode(76, run_showcase_v76, demo_app(CORVANE_DEMO_DIR),
                              {{"ui_v76_weather_vertical_profile.png"},
                               {"gfx_v76_p180_ferrari_flight_path_ribbon.png"},
                               {"gfx_v76_cirrus_jet_ksea_approach.png"},
                               {"ui_v76_p180_flight_path_weather_live.gif", 8}});
    ASSERT_TRUE(run);
    // A ribbon of 31 segments with 4 lines each, 124 lines in all.
    EXPECT_EQ(record_of(*run, "gfx_v76_p180_ferrari_flight_path_ribbon.png").frames.at(0).line_count, 4u * 31u);
    const CaptureRecord& gif = record_of(*run, "ui_v76_p180_flight_path_weather_live.gif");
    // Frame i has i segments of 4 lines: none in the first frame, 4 in the second and 92 in the
    // last. A ribbon that starts one segment early, or drops its oldest ones, breaks the rule at
    // the frame printed on failure.
    for (std::size_t i = 0; i < gif.frames.size(); ++i) EXPECT_EQ(gif.frames[i].line_count, 4u * i) << i;
    EXPECT_EQ(record_of(*run, "gfx_v76_cirrus_jet_ksea_approach.png").frames.at(0).datarefs.get(
                  "sim/flightmodel2/gear/deploy_ratio[1]"),
              1.0f);
    EXPECT_FALSE(run->app.show_weather || run->app.show_key_reference);
    EXPECT_EQ(run->app.weather_values.qnh_inhg, 29.96f);
}

// ---------------------------------------------------------------------------
// v56 … v64: scenes
// ---------------------------------------------------------------------------

using ShowcaseV56Gl = ShowcaseGl;
using ShowcaseV58Gl = ShowcaseGl;
using ShowcaseV60Gl = ShowcaseGl;
using ShowcaseV62Gl = ShowcaseGl;
using ShowcaseV64Gl = ShowcaseGl;

// Shared by the v56 tests, which pick entries by index: 0 is the night GIF, 1 the winch launch and
// 2 the fleet still. A new order has to be followed in the cases below.
const std::vector<Output> kV56Files = {{"airport_beacon_sweep_night.gif", 8},
                                       {"ask21_winch_tow_launch.gif", 9},
                                       {"zph_v56_full_fleet_ksea.png"}};

TEST_F(ShowcaseV56Gl, WritesTheNightLightsTheWinchLaunchAndTheFleet) {
    const auto run = run_mode(56, run_showcase_v56, demo_app(CORVANE_DEMO_DIR), kV56Files, "zph_v56_full_fleet_ksea");
    ASSERT_TRUE(run);
    EXPECT_GT(record_of(*run, "airport_beacon_sweep_night.gif").frames.at(0).line_count, 0u);
    const CaptureRecord& winch = record_of(*run, "ask21_winch_tow_launch.gif");
    EXPECT_EQ(winch.frames.at(0).line_count, 18u);  // the cable
    EXPECT_EQ(winch.frames.at(0).datarefs.get(kViewIsExternalDataref), 1.0f);
    const FrameRecord& fleet = record_of(*run, "zph_v56_full_fleet_ksea.png").frames.at(0);
    EXPECT_EQ(fleet.datarefs.get("sim/flightmodel2/gear/deploy_ratio[5]"), 1.0f);
    EXPECT_EQ(fleet.datarefs.get(kViewIsExternalDataref), 1.0f);
    // The fleet still is the last shot and nothing is cleared after it, so both meshes are still
    // set when the run ends. The next test uses the traffic mesh as the sign that this shot was
    // made.
    EXPECT_TRUE(run->renderer.ground_service_mesh.has_value());
    EXPECT_TRUE(run->renderer.traffic_mesh.has_value());
}

TEST_F(ShowcaseV56Gl, EachMissingAircraftDropsOnlyItsShot) {
    struct Case {
        std::vector<std::string_view> missing;
        std::vector<Output> files;
    };
    // The night GIF needs neither aircraft and is in all three cases. Taking away one aircraft at
    // a time, and then both, shows that a skipped shot does not pull a later one down with it.
    const Case cases[] = {
        {{kShowcaseAsk21}, {kV56Files[0], kV56Files[2]}},
        {{kShowcase737Path}, {kV56Files[0], kV56Files[1]}},
        {{kShowcaseAsk21, kShowcase737Path}, {kV56Files[0]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        fs::remove_all(out);
        fs::remove_all(dir / "demo");
        // Copies and deletes by hand because demo_without takes an initializer_list, which cannot
        // be made from the vector held in the case.
        const fs::path root = test::copy_demo(dir);
        for (const std::string_view file : c.missing) fs::remove(root / file);
        const auto run = run_mode(56, run_showcase_v56, demo_app(root), c.files);
        ASSERT_TRUE(run);
        // The right side is true when the last expected file is the fleet still, as in the first
        // case alone. In the other two the traffic mesh must not be set.
        EXPECT_EQ(run->renderer.traffic_mesh.has_value(), c.files.back().file == kV56Files[2].file);
    }
}

TEST_F(ShowcaseV56Gl, IntoAFolderUnderAFileStopsBeforeDrawing) {
    // A regular file stands where a parent folder is needed, so the output folder below it cannot
    // be created.
    dir.write("blocker", "a file");
    // Started directly and not through run_mode, which would report the expected error as a test
    // failure. No script is passed, so the folder problem has to surface in the start itself.
    const auto run = CaptureRun::start(demo_app(CORVANE_DEMO_DIR), *capture_row(56), dir / "blocker" / "v56",
                                       test::capture_test_settings());
    ASSERT_FALSE(run);
    EXPECT_TRUE(run.error().text.starts_with("--capture-showcase-v56: output folder ")) << run.error().text;
}

TEST_F(ShowcaseV58Gl, WritesTheBalloonsTheRefuellingAndTheWaterBomber) {
    const auto run = run_mode(58, run_showcase_v58, demo_app(CORVANE_DEMO_DIR),
                              {{"puget_sound_balloons_and_ferry.png"},
                               {"aerial_refueling_closeup.png"},
                               {"aerial_refueling_rendezvous.gif", 9},
                               {"cl415_wildfire_water_drop.gif", 9}},
                              "aerial_refueling_closeup");
    ASSERT_TRUE(run);
    // The balloons and the ferry over the sound.
    expect_png_matches(out / "puget_sound_balloons_and_ferry.png", "puget_sound_balloons_and_ferry");
    EXPECT_EQ(record_of(*run, "puget_sound_balloons_and_ferry.png").frames.at(0).datarefs.get(
                  "sim/flightmodel2/engines/prop_is_disc[0]"),
              1.0f);
    EXPECT_EQ(record_of(*run, "aerial_refueling_closeup.png").frames.at(0).line_count, 28u);  // hose and drogue
    const CaptureRecord& water = record_of(*run, "cl415_wildfire_water_drop.gif");
    EXPECT_GT(water.frames.at(0).particle_count, 0u);  // the fire already burns
    // The props and the tanker are gone after their shots.
    EXPECT_FALSE(run->renderer.prop_mesh.has_value());
    // Props and traffic stay in the renderer until they are replaced or cleared. Without the
    // clearing, the balloons or the tanker would show up in the water bomber's frames.
    EXPECT_FALSE(run->renderer.traffic_mesh.has_value());
}

TEST_F(ShowcaseV60Gl, WritesTheRigTheLandingTheReentryAndTheRaptor) {
    const auto run = run_mode(60, run_showcase_v60, demo_app(CORVANE_DEMO_DIR),
                              {{"oil_rig_puget_sound_dusk.png"},
                               {"bell206_oil_rig_landing.gif", 9},
                               {"shuttle_reentry_plasma.gif", 8},
                               {"fa22_supersonic_contrails_clouds.png"}});
    ASSERT_TRUE(run);
    const FrameRecord& rig = record_of(*run, "oil_rig_puget_sound_dusk.png").frames.at(0);
    EXPECT_EQ(rig.line_count, 42u);
    EXPECT_GT(rig.particle_count, 0u);  // the flare
    const CaptureRecord& landing = record_of(*run, "bell206_oil_rig_landing.gif");
    // The same 42 lines as in the rig's still, now from the helicopter's landing, so both shots
    // draw the rig's full set.
    EXPECT_EQ(landing.frames.at(23).line_count, 42u);
    // 1334 degrees is three full turns (1080) plus 254. As with the dust shot of v48, the angle
    // must not be wrapped.
    EXPECT_EQ(landing.frames.at(23).datarefs.get(showcase_ref::kPropRotation0), 1334.0f);
    const FrameRecord& raptor = record_of(*run, "fa22_supersonic_contrails_clouds.png").frames.at(0);
    EXPECT_EQ(raptor.particle_count, 32u);
    EXPECT_EQ(raptor.line_count, 34u);
    // The still is the last shot, so these are its 32 particles. They share one age of 0.05, which
    // means none is left over from the flare or the plasma and all have been advanced alike.
    for (const Particle& p : run->renderer.particles) EXPECT_EQ(p.age, 0.05f);
}

TEST_F(ShowcaseV62Gl, WritesTheAuroraTheB52TheSeparationAndTheFlock) {
    const auto run = run_mode(62, run_showcase_v62, demo_app(CORVANE_DEMO_DIR),
                              {{"aurora_borealis_kingair_night.png"},
                               {"b52_nasa_8engine_climb.gif", 8},
                               {"shuttle_sca_747_separation.gif", 8},
                               {"ksea_bird_flock_rainbow_c130.png"}},
                              "aurora_borealis_kingair_night");
    ASSERT_TRUE(run);
    EXPECT_EQ(record_of(*run, "aurora_borealis_kingair_night.png").frames.at(0).datarefs.get(
                  showcase_ref::kBeaconLights),
              1.0f);
    EXPECT_EQ(record_of(*run, "b52_nasa_8engine_climb.gif").frames.at(0).particle_count, 8u);
    EXPECT_EQ(record_of(*run, "ksea_bird_flock_rainbow_c130.png").frames.at(0).particle_count, 0u);
    // The aurora only over the King Air, the rain only over the flock; both
    // are off again after it, the flock stays.
    EXPECT_EQ(record_of(*run, "aurora_borealis_kingair_night.png").frames.at(0).weather_fx[3], 1.0f);
    // Recorded per frame, which is how the test can tell that the aurora was off for this shot
    // although it had been on in the one before. The renderer's own value at the end could not
    // show that.
    EXPECT_EQ(record_of(*run, "b52_nasa_8engine_climb.gif").frames.at(0).weather_fx[3], 0.0f);
    const FrameRecord& flock = record_of(*run, "ksea_bird_flock_rainbow_c130.png").frames.at(0);
    EXPECT_EQ(flock.weather_fx[0], 0.78f);
    EXPECT_EQ(flock.weather_fx[3], 0.0f);
    EXPECT_EQ(run->renderer.weather_fx[0], 0.0f);
    EXPECT_EQ(run->renderer.weather_fx[3], 0.0f);
    EXPECT_TRUE(run->renderer.prop_mesh.has_value());
}

TEST_F(ShowcaseV64Gl, WritesTheHarrierTheJatoTheViggenAndTheSlingLoad) {
    const auto run = run_mode(64, run_showcase_v64, demo_app(CORVANE_DEMO_DIR),
                              {{"harrier_frigate_vtol_landing.gif", 8},
                               {"c130_jato_rocket_takeoff.gif", 8},
                               {"viggen_mach_vapor_cone.png"},
                               {"bell206_sling_load_cargo.png"}},
                              "viggen_mach_vapor_cone");
    ASSERT_TRUE(run);
    EXPECT_EQ(record_of(*run, "harrier_frigate_vtol_landing.gif").frames.at(0).datarefs.get(
                  showcase_ref::kThrustVector),
              1.0f);
    EXPECT_EQ(record_of(*run, "viggen_mach_vapor_cone.png").frames.at(0).particle_count, 0u);
    EXPECT_EQ(record_of(*run, "viggen_mach_vapor_cone.png").frames.at(0).line_count, 17u);
    EXPECT_EQ(record_of(*run, "bell206_sling_load_cargo.png").frames.at(0).line_count, 5u);
}

TEST_F(ShowcaseV58Gl, WithoutTheCessnaAndTheF4NoPropsOrTrafficAreSet) {
    // The Cessna is the demo's own aircraft: the App is made before it goes.
    const fs::path root = test::copy_demo(dir);
    App app = demo_app(root);
    fs::remove(root / kShowcaseCessnaPath);
    fs::remove(root / kShowcaseF4Path);
    // The aircraft left on disk is enough for the water drop alone. The two absent ones take the
    // props and the traffic with them, and the App was already in memory, so losing its file does
    // not stop the start.
    const auto run = run_mode(58, run_showcase_v58, std::move(app), {{"cl415_wildfire_water_drop.gif", 9}});
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->renderer.prop_mesh.has_value());
    EXPECT_FALSE(run->renderer.traffic_mesh.has_value());
}

TEST_F(ShowcaseV60Gl, WithoutTheJetRangerTheFlareIsNeverLit) {
    const auto run = run_mode(60, run_showcase_v60, demo_app(demo_without({kShowcaseBell206Path})),
                              {{"shuttle_reentry_plasma.gif", 8}, {"fa22_supersonic_contrails_clouds.png"}});
    ASSERT_TRUE(run);
    const FrameRecord& first = record_of(*run, "shuttle_reentry_plasma.gif").frames.at(0);
    // The flare belongs to the helicopter's shots. If it were lit regardless, its particles would
    // be counted here on top of the 5.
    EXPECT_EQ(first.particle_count, 5u);  // the plasma's first chevron alone
    EXPECT_EQ(first.line_count, 0u);
}

// The re-entry plasma gathers at the drawn orbiter's own nose, 21 m ahead
// of its centre of gravity (a fixed 14 m lay mid-fuselage): the last
// chevron, taken back over its one update, starts within 7 m of the nose
// as the last frame's pose turns it, its tip 1.5 m below it.
TEST_F(ShowcaseV60Gl, ThePlasmaGathersAtTheDrawnOrbitersNose) {
    // Set before the start, which receives the settings. The run is driven by hand because
    // run_mode would check image files, while this test needs just the recorded frames and the
    // renderer's particles.
    settings.record_only = true;
    auto run = CaptureRun::start(demo_app(demo_without({kShowcaseBell206Path, kShowcaseF22Path})), *capture_row(60),
                                 out, settings);
    ASSERT_TRUE(run);
    ASSERT_TRUE(run_showcase_v60(*run));
    const std::optional<Vec3> nose = run->renderer.aircraft_nose;  // the orbiter is the last model loaded
    ASSERT_TRUE(nose);
    // Forward is negative z in the aircraft's own axes, so the nose 21 m ahead of the centre of
    // gravity has z = -21.
    EXPECT_NEAR(nose->z, -21.0f, 0.01f);
    const FrameRecord& last = record_of(*run, "shuttle_reentry_plasma.gif").frames.at(23);
    // The nose is an offset in the aircraft's axes. It has to be rotated by the recorded attitude
    // first and then added to the position; adding it unrotated would be right for a level,
    // north-facing pose alone.
    const Vec3 drawn_nose = last.aircraft_position + rotate(last.aircraft_rotation, *nose);
    const std::vector<Particle>& plasma = run->renderer.particles;
    // Fatal, because the last five elements are taken from the end below, which needs at least
    // that many.
    ASSERT_GE(plasma.size(), 5u);
    // Undoes the motion since the particle was made: one with age 0.05 moving at 100 m/s is taken
    // back 5 m. This is exact as long as the velocity has not changed since, which holds after a
    // single update.
    const auto start_of = [](const Particle& p) { return p.position - p.age * p.velocity; };
    // The newest particles stand at the end of the vector, and a chevron has five. Earlier
    // chevrons were laid around earlier nose positions and are left out.
    for (auto p = plasma.end() - 5; p != plasma.end(); ++p) EXPECT_LT(length(start_of(*p) - drawn_nose), 7.0f);
    // Index -3 from the end is the third of the last five particles, the middle one, which is the
    // chevron's tip.
    EXPECT_TRUE(test::near(start_of(plasma.end()[-3]), drawn_nose - Vec3{0.0f, 1.5f, 0.0f}, 0.01f));
}

TEST_F(ShowcaseV62Gl, WithoutTheKingAirAndTheC130TheWeatherStaysOff) {
    const auto run = run_mode(62, run_showcase_v62, demo_app(demo_without({kShowcaseKingAir, kShowcaseC130Path})),
                              {{"b52_nasa_8engine_climb.gif", 8}, {"shuttle_sca_747_separation.gif", 8}});
    ASSERT_TRUE(run);
    // Checks all four weather values in each recorded frame against zero, so neither the aurora
    // nor the rain may be switched on when the aircraft it belongs to is absent.
    for (const CaptureRecord& record : run->records)
        for (const FrameRecord& frame : record.frames) EXPECT_EQ(frame.weather_fx, Vec4{}) << record.file;
    EXPECT_EQ(run->renderer.weather_fx, Vec4{});
    // The orbiter of the separation GIF is the last prop set: no flock.
    EXPECT_EQ(record_of(*run, "shuttle_sca_747_separation.gif").frames.at(0).particle_count, 0u);
    EXPECT_TRUE(run->renderer.prop_mesh.has_value());
}

TEST_F(ShowcaseV64Gl, WithoutTheViggenTheSlingLoadIsStillMade) {
    const auto run = run_mode(64, run_showcase_v64,
                              demo_app(demo_without({kShowcaseHarrierPath, kShowcaseC130Path, kShowcaseViggen})),
                              {{"bell206_sling_load_cargo.png"}});
    ASSERT_TRUE(run);
    // The sling load is the mode's last shot and its box stays set as the prop, which shows that
    // the helicopter's part ran in full after three skipped aircraft.
    EXPECT_TRUE(run->renderer.prop_mesh.has_value());  // the load box
}

TEST_F(ShowcaseGl, WithoutAnyOfTheirAircraftTheSceneSetsWriteNothing) {
    struct Case {
        int version;
        CaptureScript script;
        // All aircraft files the script loads. The length is also the number of warnings expected,
        // so a script that gains an aircraft needs its path added here.
        std::vector<std::string_view> aircraft;
    };
    const Case cases[] = {
        {58, run_showcase_v58, {kShowcaseCessnaPath, kShowcaseF4Path, kShowcaseCl415Path}},
        {60, run_showcase_v60, {kShowcaseBell206Path, kShowcaseOrbiterPath, kShowcaseF22Path}},
        {62, run_showcase_v62, {kShowcaseKingAir, kShowcaseB52Path, kShowcase747NasaPath, kShowcaseC130Path}},
        {64, run_showcase_v64, {kShowcaseHarrierPath, kShowcaseC130Path, kShowcaseViggen, kShowcaseBell206Path}},
    };
    // The Apps are made first: the Cessna is the demo's own aircraft.
    const fs::path root = test::copy_demo(dir);
    std::vector<App> apps;
    // One App for each case, all built before the first file is deleted, and later moved out by
    // the same index as its case.
    for (std::size_t k = 0; k < std::size(cases); ++k) apps.push_back(demo_app(root));
    for (const Case& c : cases)
        for (const std::string_view file : c.aircraft) fs::remove(root / file);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.version);
        fs::remove_all(out);
        // Made after the Apps, and in the loop, so that the count below covers the warnings of
        // this one mode.
        const test::LogCapture log;
        // The empty output list makes expect_outputs demand no records, no "Saved" lines and no
        // files. The run itself must still come back, since skipping every shot is not an error.
        const auto run = run_mode(c.version, c.script, std::move(apps[k]), {});
        ASSERT_TRUE(run);
        // One warning per skipped aircraft.
        EXPECT_EQ(log.starting_with("warning|Aircraft ").size(), c.aircraft.size());
    }
}

}  // namespace
}  // namespace corvane
