// The cockpit and dialog showcases on the software GPU at 320 × 180, each
// on a scratch copy of the demo tree: the files each mode writes in its
// order, the reference cockpits, and what a missing aircraft changes.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_test_support.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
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
using test::kTestHeight;
using test::kTestWidth;
using test::test_settings;

// One expected file of a mode. Stills leave out the second member in the brace lists and so get a
// delay of 0, which expect_outputs takes as the mark of a PNG.
struct Output {
    std::string file;
    // GIF delays count hundredths of a second: at 11, the 24 frames last 2.64 s, and at 14 they
    // last 3.36 s.
    int gif_delay_cs = 0;  // 0: a PNG still
};

// The files in the output folder and their log lines, in the mode's order:
// PNGs of the frame size, GIFs of 24 frames at 144 × 81 looping forever.
void expect_outputs(const fs::path& folder, const CaptureRun& run, const test::LogCapture& log,
                    const std::vector<Output>& outputs) {
    // The expected log lines are gathered while the files are checked and compared in one go at
    // the end, which tests their order as well as their text.
    std::vector<std::string> saved;
    // A fatal check, because the loop uses the index of outputs to read run.records.
    ASSERT_EQ(run.records.size(), outputs.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const Output& o = outputs[k];
        SCOPED_TRACE(o.file);
        EXPECT_EQ(run.records[k].file, o.file);
        if (o.gif_delay_cs == 0) {
            const auto png = load_image_rgba8(folder / o.file);
            ASSERT_TRUE(png.has_value());
            EXPECT_EQ(png->width, kTestWidth);
            EXPECT_EQ(png->height, kTestHeight);
            saved.push_back("info|Saved " + o.file);
            continue;
        }
        const auto gif = test::read_gif_summary(folder / o.file);
        ASSERT_TRUE(gif.has_value());
        EXPECT_EQ(gif->width, 144);
        EXPECT_EQ(gif->height, 81);
        // Comparing with a vector of 24 equal delays checks the number of frames and the delay of
        // each one together.
        EXPECT_EQ(gif->delays_cs, std::vector<int>(24, o.gif_delay_cs));
        EXPECT_EQ(gif->loop, 0);
        saved.push_back("info|Saved " + o.file + " (24 frames)");
    }
    // The whole list has to match, so a missing, extra or reordered save fails. The caller must
    // create its LogCapture before the run for these lines to be in it.
    EXPECT_EQ(log.starting_with("info|Saved"), saved);
    // The records name only what the run reported; counting the folder's entries also catches a
    // file written without a record.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, outputs.size());
}

// The shared fixture. googletest builds a new one for each test, so every test has its own scratch
// folder and demo copy, and removing an aircraft in one test can't affect another.
class ShowcaseGl : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test starts
        // without a device.
        ASSERT_NE(test::test_gpu_device(), nullptr);
        root = test::copy_demo(dir);
    }
    void TearDown() override { test::test_gpu_device(); }

    // The run of `version`'s row over the scratch tree, its script run.
    Result<CaptureRun> run_mode(int version, CaptureScript script) {
        // The version must have a capture row, since the result of the lookup is dereferenced at
        // once. Outputs go to dir/out, where the tests look for them.
        auto run = CaptureRun::start(test::create_ok(test::demo_cli(root)), *capture_row(version), dir / "out",
                                     test_settings());
        if (!run) return run;
        // A failed start and a failed script come back through the same Result, so callers need
        // one check and one error text. On success the returned run holds the app, renderer and
        // records as the script left them.
        if (auto done = script(*run); !done) return tl::unexpected(done.error());
        return run;
    }

    // fs::remove returns false when there was nothing to delete, so a wrong path fails here
    // instead of letting the test run with the aircraft still present.
    void remove_aircraft(std::string_view relative_path) { ASSERT_TRUE(fs::remove(root / relative_path)); }

    test::ScratchDir dir;
    fs::path root;
};

// The App's aircraft as the demo command line loads it.
std::string own_aircraft_name(const fs::path& root) { return test::create_ok(test::demo_cli(root)).aircraft.name; }

// The empty subclasses give each mode its own suite name, so a test filter can select one mode;
// the behaviour is all in ShowcaseGl.
class ShowcaseV104Gl : public ShowcaseGl {};
class ShowcaseV106Gl : public ShowcaseGl {};
class ShowcaseV108Gl : public ShowcaseGl {};
class ShowcaseV110Gl : public ShowcaseGl {};

TEST_F(ShowcaseV104Gl, WritesTheThreeCockpitsAndTheBellGif) {
    // Read from a separate App built from the same command line, before the log capture starts, so
    // that what this App logs stays out of the checked lines.
    const std::string own = own_aircraft_name(root);
    const test::LogCapture log;
    auto run = run_mode(104, run_showcase_v104);
    ASSERT_TRUE(run) << run.error().text;
    expect_outputs(dir / "out", *run, log,
                   {{"gfx_v104_bell206_helicopter_3d_cockpit.png"},
                    {"ui_v104_bell206_helicopter_cockpit_live.gif", 11},
                    {"gfx_v104_f4_phantom_fighter_3d_cockpit.png"},
                    {"gfx_v104_ask21_glider_3d_cockpit.png"}});
    expect_png_matches(dir / "out/gfx_v104_f4_phantom_fighter_3d_cockpit.png",
                       "gfx_v104_f4_phantom_fighter_3d_cockpit");
    // Every shot from the seat; the App keeps its own aircraft.
    for (const CaptureRecord& record : run->records)
        for (const FrameRecord& frame : record.frames) EXPECT_EQ(frame.datarefs.get(kViewIsExternalDataref), 0.0f);
    EXPECT_EQ(run->app.aircraft.name, own);
}

TEST_F(ShowcaseV106Gl, WritesTheInsideCockpitsAndTheInsideToOutsideGif) {
    const std::string own = own_aircraft_name(root);
    const test::LogCapture log;
    auto run = run_mode(106, run_showcase_v106);
    ASSERT_TRUE(run) << run.error().text;
    expect_outputs(dir / "out", *run, log,
                   {{"gfx_v106_viggen_ja37_cockpit_inn.png"},
                    {"gfx_v106_f4_phantom_clean_hsi.png"},
                    {"gfx_v106_ask21_cockpit_inn_clean.png"},
                    {"ui_v106_bell206_inn_to_out_camera_live.gif", 12}});
    expect_png_matches(dir / "out/gfx_v106_viggen_ja37_cockpit_inn.png", "gfx_v106_viggen_ja37_cockpit_inn");
    // Records follow the output order, so index 3 is the GIF.
    const std::vector<FrameRecord>& frames = run->records[3].frames;
    ASSERT_EQ(frames.size(), 24u);
    // The cut falls halfway: frame 11 is the last one inside and frame 12 the first outside, 12 ×
    // 0.12 = 1.44 s into the loop. Only this pair is checked for the view.
    EXPECT_EQ(frames[11].datarefs.get(kViewIsExternalDataref), 0.0f);
    EXPECT_EQ(frames[12].datarefs.get(kViewIsExternalDataref), 1.0f);
    // Compared exactly, without a tolerance: the outside camera looks at a point 0.2 above the
    // aircraft's position along y.
    EXPECT_EQ(frames[12].target, (frames[12].aircraft_position + Vec3{0.0f, 0.2f, 0.0f}));
    EXPECT_EQ(run->app.aircraft.name, own);
}

// Without their aircraft the cockpit captures write nothing, say so, and
// end without a stop.
TEST_F(ShowcaseV106Gl, WithEveryAircraftMissingTheCockpitModesWriteNothing) {
    for (const std::string_view path : {kShowcaseBell206, kShowcaseF4, kShowcaseAsk21, kShowcaseViggen})
        remove_aircraft(path);
    struct Mode {
        int version;
        CaptureScript script;
        // Warnings count loadings, not files. Mode 104 has four outputs but expects 3, as the
        // Bell's still and GIF share one loading; mode 106 uses four different aircraft and
        // expects 4.
        std::size_t skipped;  // one warning per skipped loading
    };
    for (const Mode& m : {Mode{104, run_showcase_v104, 3}, Mode{106, run_showcase_v106, 4}}) {
        SCOPED_TRACE(m.version);
        // A new capture and a separate folder for each mode keep the first mode's lines and files
        // out of the second mode's counts.
        const test::LogCapture log;
        const fs::path folder = dir / fmt::format("v{}", m.version);
        // Goes through run_capture_script instead of run_mode, and must succeed even though
        // nothing is written. The test never creates the folder itself, so the check below shows
        // that the run made it.
        ASSERT_TRUE(run_capture_script(test::create_ok(test::demo_cli(root)), *capture_row(m.version), folder,
                                       m.script, test_settings()));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_TRUE(log.starting_with("info|Saved").empty());
        const auto skipped = log.starting_with("warning|Aircraft ");
        ASSERT_EQ(skipped.size(), m.skipped);
        for (const std::string& w : skipped) EXPECT_TRUE(w.ends_with(" is missing: its outputs are skipped")) << w;
        // Matched by its beginning only, because the rest of the line depends on the scratch
        // folder's path.
        EXPECT_EQ(log.starting_with(fmt::format("warning|--capture-showcase-v{} wrote no file into ", m.version)).size(),
                  1u);
    }
}

TEST_F(ShowcaseV108Gl, WritesTheWindowsOverTheKingAirWhichTheAppTakesOn) {
    const std::string own = own_aircraft_name(root);
    const auto king_air = load_acf(root / kShowcaseKingAir);
    ASSERT_TRUE(king_air);
    // If both aircraft had the same name, the name check after the run would pass even without a
    // change of aircraft.
    ASSERT_NE(king_air->name, own);
    const fs::path profile = "demo/corvane/corvane.toml";
    // Both the existence and the content of the profile are noted before the run, so the
    // comparison at the end holds whether or not the demo tree contains one.
    const bool had_profile = fs::exists(dir / profile);
    const std::string profile_before = dir.read(profile);
    const test::LogCapture log;
    auto run = run_mode(108, run_showcase_v108);
    ASSERT_TRUE(run) << run.error().text;
    expect_outputs(dir / "out", *run, log,
                   {{"ui_v108_zp10_weather_dialog_1to1.png"},
                    {"ui_v108_zp10_weight_balance_1to1.png"},
                    {"ui_v108_zp10_equipment_failures_1to1.png"},
                    {"ui_v108_zp10_dialogs_live_workflow.gif", 14}});
    expect_png_matches(dir / "out/ui_v108_zp10_weather_dialog_1to1.png", "ui_v108_zp10_weather_dialog_1to1");
    expect_png_matches(dir / "out/ui_v108_zp10_weight_balance_1to1.png", "ui_v108_zp10_weight_balance_1to1");
    expect_png_matches(dir / "out/ui_v108_zp10_equipment_failures_1to1.png", "ui_v108_zp10_equipment_failures_1to1");
    const App& app = run->app;
    EXPECT_EQ(app.aircraft.name, king_air->name);
    ASSERT_TRUE(run->renderer.aircraft_parts);
    // The failures of the third still stay through the GIF; the last frame
    // shows the failures window on its fourth tab.
    EXPECT_TRUE(is_failed(app.failures.items, "eng_1_fire"));
    // Tabs count from zero, so 3 is the fourth.
    EXPECT_EQ(app.failures.selected_tab, 3u);
    EXPECT_TRUE(app.show_failures);
    EXPECT_FALSE(app.show_weather || app.show_weight_balance);
    EXPECT_EQ(run->renderer.visibility, 28000.0f);
    for (const CaptureRecord& record : run->records)
        for (const FrameRecord& frame : record.frames) {
            EXPECT_TRUE(frame.with_ui);
            // The exact count makes a frame that carries any further value fail.
            EXPECT_EQ(frame.datarefs.size(), 3u);
            EXPECT_EQ(frame.datarefs.get(kViewIsExternalDataref), 1.0f);
        }
    // Nothing is saved to the profile.
    EXPECT_EQ(fs::exists(dir / profile), had_profile);
    EXPECT_EQ(dir.read(profile), profile_before);
}

TEST_F(ShowcaseV110Gl, WithoutTheBaronTheWindowsShowTheAppsOwnAircraft) {
    // Has to come before the run, which looks for the aircraft in this tree. Unlike the cockpit
    // modes, which skip the outputs of a missing aircraft, this mode still writes all four files.
    remove_aircraft(kShowcaseBaron);
    const std::string own = own_aircraft_name(root);
    const test::LogCapture log;
    auto run = run_mode(110, run_showcase_v110);
    ASSERT_TRUE(run) << run.error().text;
    expect_outputs(dir / "out", *run, log,
                   {{"ui_v110_zp10_select_global_airport_1to1.png"},
                    {"ui_v110_zp10_open_aircraft_browser_1to1.png"},
                    {"ui_v110_zp10_joystick_5tabs_1to1.png"},
                    {"ui_v110_zp10_airport_aircraft_joystick_live.gif", 14}});
    // The joystick window over the scene without an aircraft.
    expect_png_matches(dir / "out/ui_v110_zp10_joystick_5tabs_1to1.png", "ui_v110_zp10_joystick_5tabs_1to1");
    EXPECT_EQ(run->app.aircraft.name, own);
    EXPECT_FALSE(run->renderer.aircraft_parts);  // no model drawn
    // Comparing the whole list demands exactly one such warning, and its ending differs from the
    // "outputs are skipped" text of the cockpit modes.
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{fmt::format("warning|Aircraft {} is missing: its outputs are drawn without an "
                                                    "aircraft",
                                                    kShowcaseBaron)}));
    // The last frame: the joystick window on its fifth tab, throttle 0.95.
    EXPECT_TRUE(run->app.show_joystick);
    // A zero-based index: 4 is the fifth tab.
    EXPECT_EQ(run->app.joystick_selection, 4u);
    EXPECT_NEAR(run->app.controls.throttle, 0.95f, 1e-6f);
}

}  // namespace
}  // namespace corvane
