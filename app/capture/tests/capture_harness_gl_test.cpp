// The capture harness on the software GPU at 320 × 180: a test script of
// stills, a UI still and GIFs over the demo airport, the stops of the
// outputs, the dispatch of a mode not built yet, the aircraft loading and
// the flight's airport on a cockpit frame's GNS nearest page.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/panel/panel_gns.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTestWidth = test::kCaptureTestWidth;
constexpr std::uint32_t kTestHeight = test::kCaptureTestHeight;
constexpr std::string_view kTrainer = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";

// The demo trainer standing on runway 16L, seen from ahead and to its right.
Scene trainer_scene(const FlightModel& fm) {
    const BodyVectors b = body_vectors(fm.orientation);
    Scene s;
    s.aircraft_position = fm.position;
    s.aircraft_rotation = fm.orientation;
    s.eye = fm.position + 10.0f * b.fwd + 6.0f * b.right + Vec3{0.0f, 2.5f, 0.0f};
    s.target = fm.position + Vec3{0.0f, 1.0f, 0.0f};
    s.hour = 15.6f;
    return s;
}

// The airport from 100 m up, 300 m south; no aircraft drawn where it matters.
Scene overview() {
    Scene s;
    s.eye = {0.0f, 100.0f, 300.0f};
    s.hour = 12.0f;
    return s;
}

void expect_harness_png_matches(const fs::path& path, std::string_view golden) {
    const auto png = load_image_rgba8(path);
    ASSERT_TRUE(png.has_value()) << path;
    ASSERT_EQ(png->width, kTestWidth);
    ASSERT_EQ(png->height, kTestHeight);
    test::expect_image_matches(golden, png->pixels, png->width, png->height);
}

class CaptureHarnessGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    // A run's renderer drops its adopted device; the shared one is made current again.
    void TearDown() override { test::test_gpu_device(); }

    // A run of `version`'s row over the demo tree into `folder`.
    Result<CaptureRun> demo_run(int version, const fs::path& folder) {
        return CaptureRun::start(test::create_ok(test::demo_cli(CORVANE_DEMO_DIR)), *capture_row(version), folder,
                                 test::capture_test_settings());
    }

    test::ScratchDir dir;
};

TEST_F(CaptureHarnessGl, WritesStillsAndGifsWithOneSavedRecordEach) {
    auto run = demo_run(66, dir / "out");
    ASSERT_TRUE(run) << run.error().text;
    const test::LogCapture log;
    ASSERT_TRUE(run->load_aircraft(kTrainer));
    place_on_first_runway(run->app.flight_model, run->app.scene);
    const Scene shot = trainer_scene(run->app.flight_model);

    ASSERT_TRUE(run->still("still.png", shot));
    // No window or overlay flag: the menu bar (always drawn for this row) and
    // the overlays without a flag.
    EXPECT_FALSE(run->app.profile.auto_hide_menubar);
    test::hide_all_ui(run->app);
    run->app.profile.auto_hide_menubar = false;  // as the row left it
    ASSERT_TRUE(run->ui_still("ui_still.png", shot));

    // Two GIFs, the second with every other frame drawn with the UI.
    run->renderer.shadows_enabled = false;
    std::vector<float> fractions;
    const auto rising = [&](int, float f) {
        fractions.push_back(f);
        Scene s = shot;
        s.eye = shot.eye + Vec3{0.0f, 6.0f * f, 0.0f};
        return GifFrame{s, GifFrameKind::Plain};
    };
    ASSERT_TRUE(run->gif("rising", 85, rising));
    ASSERT_TRUE(run->gif("rising_ui", 240, [&](int i, float f) {
        GifFrame frame = rising(i, f);
        if (i % 2) frame.kind = GifFrameKind::WithUi;
        return frame;
    }));

    expect_harness_png_matches(dir / "out/still.png", "capture_still");
    expect_harness_png_matches(dir / "out/ui_still.png", "capture_ui_still");
    struct Gif {
        const char* file;
        int delay_cs;
    };
    for (const Gif& g : {Gif{"rising.gif", 8}, Gif{"rising_ui.gif", 24}}) {
        SCOPED_TRACE(g.file);
        const auto gif = test::read_gif_summary(dir / "out" / g.file);
        ASSERT_TRUE(gif.has_value());
        EXPECT_EQ(gif->width, 144);
        EXPECT_EQ(gif->height, 81);
        EXPECT_EQ(gif->delays_cs, std::vector<int>(24, g.delay_cs));
        EXPECT_EQ(gif->loop, 0);
    }
    ASSERT_EQ(fractions.size(), 48u);
    EXPECT_EQ(fractions[0], 0.0f);
    EXPECT_EQ(fractions[23], 1.0f);
    EXPECT_FLOAT_EQ(fractions[1], 1.0f / 23.0f);

    EXPECT_EQ(log.starting_with("info|"),
              (std::vector<std::string>{"info|Saved still.png", "info|Saved ui_still.png",
                                        "info|Saved rising.gif (24 frames)", "info|Saved rising_ui.gif (24 frames)"}));
    ASSERT_EQ(run->records.size(), 4u);
    EXPECT_EQ(run->records[1].file, "ui_still.png");
    EXPECT_TRUE(run->records[1].frames.at(0).with_ui);
    const CaptureRecord& gif = run->records[3];
    EXPECT_EQ(gif.file, "rising_ui.gif");
    EXPECT_EQ(gif.delay_ms, 240u);
    ASSERT_EQ(gif.frames.size(), 24u);
    EXPECT_FALSE(gif.frames[0].with_ui);
    EXPECT_TRUE(gif.frames[1].with_ui);
    EXPECT_EQ(gif.frames[23].eye, (shot.eye + Vec3{0.0f, 6.0f, 0.0f}));
}

// A row that made its folder without stopping now stops at the set-up when
// the folder can't take a file, before any frame is rendered.
TEST_F(CaptureHarnessGl, AnIgnoreRowStopsBeforeRenderingIntoAFolderThatTakesNoFile) {
    const fs::path under_file = dir.write("plain_file", "x") / "out";
    const auto run = demo_run(56, under_file);
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().text,
              "--capture-showcase-v56: output folder \"" + under_file.string() + "\": Not a directory");
}

TEST_F(CaptureHarnessGl, AFailingSaveKeepsTheFilesBefore) {
    dir.write("out/earlier_run.png", "kept");
    auto run = demo_run(62, dir / "out");
    ASSERT_TRUE(run) << run.error().text;
    const test::LogCapture log;
    run->renderer.shadows_enabled = false;

    ASSERT_TRUE(run->still("a.png", overview(), "noon overview"));
    // A folder where the file should go: the write fails at its rename.
    dir.mkdir("out/b.png");
    dir.mkdir("out/c.gif");
    const auto still = run->still("b.png", overview());
    ASSERT_FALSE(still);
    EXPECT_TRUE(still.error().text.starts_with("save b.png: \"")) << still.error().text;
    const auto gif = run->gif("c", 90, [](int, float) { return GifFrame{overview()}; });
    ASSERT_FALSE(gif);
    EXPECT_TRUE(gif.error().text.starts_with("save c.gif: \"")) << gif.error().text;

    EXPECT_EQ(dir.read("out/earlier_run.png"), "kept");
    EXPECT_TRUE(load_image_rgba8(dir / "out/a.png").has_value());
    EXPECT_EQ(log.starting_with("info|"), (std::vector<std::string>{"info|Saved a.png (noon overview)"}));
    EXPECT_EQ(run->records.size(), 1u);
}

TEST_F(CaptureHarnessGl, TheSetUpAppliesItsRow) {
    struct Case {
        int version;
        float visibility_m;   // the renderer's own 20000 when the row sets none
        bool auto_hide;       // the profile's menu-bar setting after the set-up
        bool dialog_ui;       // dark palette, launcher and overlays off
        std::uint32_t gif_width, gif_height;  // scaled to the 320-pixel frame
    };
    const Case cases[] = {
        {kScreenshotSet, 20000.0f, true, false, 160, 90},
        {56, 28000.0f, true, false, 144, 81},
        {68, 32000.0f, false, false, 144, 81},
        {106, 32000.0f, true, true, 144, 81},
        {110, 28000.0f, false, true, 144, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        App app;  // launcher, HUD and overlays on, the blue palette, auto-hide on
        app.dark_palette = false;
        auto run = CaptureRun::start(std::move(app), *capture_row(c.version), dir / "out", test::capture_test_settings());
        ASSERT_TRUE(run) << run.error().text;
        EXPECT_EQ(run->renderer.visibility, c.visibility_m);
        EXPECT_EQ(run->renderer.surface_config.width, kTestWidth);
        EXPECT_EQ(run->app.profile.auto_hide_menubar, c.auto_hide);
        const App& a = run->app;
        EXPECT_EQ(a.dark_palette, c.dialog_ui);
        for (const bool shown : {a.show_launcher, a.show_hud, a.show_gauge_row, a.show_data_output_rows,
                                 a.show_flight_strip})
            EXPECT_EQ(shown, !c.dialog_ui);
        EXPECT_TRUE(a.ui_pass);  // the program's UI pass for the UI outputs
        EXPECT_EQ(run->gif_width(), c.gif_width);
        EXPECT_EQ(run->gif_height(), c.gif_height);
    }
}

TEST_F(CaptureHarnessGl, EveryRowHasItsScriptAndAScriptlessRowStopsAfterItsSetUp) {
    // Every option of the table runs a script of its own.
    for (const CaptureRow& row : kCaptureRows) EXPECT_TRUE(capture_script(row.version)) << row.option();

    // A row handed no script still runs its set-up (its folder is made),
    // then says that its mode is not there rather than calling nothing.
    const CaptureRow& row = *capture_row(54);
    const fs::path folder = dir / "unbuilt";
    const auto done = run_capture_script(test::create_ok(test::demo_cli(CORVANE_DEMO_DIR)), row, folder, CaptureScript{},
                                         test::capture_test_settings());
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().text, fmt::format("--{} is not available in this build: its capture mode is not "
                                             "implemented yet",
                                             row.option()));
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(CaptureHarnessGl, AScriptWithoutOutputsIsWarnedAbout) {
    App app = test::create_ok(test::demo_cli(CORVANE_DEMO_DIR));
    const test::LogCapture log;
    const CaptureScript nothing = [](CaptureRun& run) -> Result<void> {
        (void)run.load_aircraft("Aircraft/Heavy Metal/None/none.acf", {.on_miss = AircraftMiss::EndsMode});
        return {};
    };
    ASSERT_TRUE(run_capture_script(std::move(app), *capture_row(54), dir / "v54", nothing, test::capture_test_settings()));
    const auto warnings = log.starting_with("warning|");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "warning|Aircraft Aircraft/Heavy Metal/None/none.acf is missing: the capture ends without its outputs");
    EXPECT_TRUE(warnings[1].starts_with("warning|--capture-showcase-v54 wrote no file into ")) << warnings[1];
}

// ---------------------------------------------------------------------------
// Aircraft loading
// ---------------------------------------------------------------------------

TEST_F(CaptureHarnessGl, AircraftLoadingKeepsTheModelOnEveryMiss) {
    // An installation of its own: the demo trainer, and the bad files beside it.
    const fs::path root = dir.mkdir("root");
    const fs::path trainer_dir = root / fs::path(kTrainer).parent_path();
    fs::create_directories(trainer_dir.parent_path());
    fs::copy(fs::path(CORVANE_DEMO_DIR) / fs::path(kTrainer).parent_path(), trainer_dir,
             fs::copy_options::recursive);
    dir.write("root/Aircraft/Test/unparsable.acf", "not an aircraft file");
    dir.mkdir("root/Aircraft/Test/folder.acf");
    dir.write("root/Aircraft/Test/eyes.acf",
              "I\n1100 Version\nP acf/_name Eyes\nP acf/_cgY 1\nP acf/_cgZ 10\n"
              "P acf/_pe_xyz/0 -1\nP acf/_pe_xyz/1 4\nP acf/_pe_xyz/2 5\n");

    App app;
    app.sim_root = root;
    auto run = CaptureRun::start(std::move(app), *capture_row(66), dir / "out", test::capture_test_settings());
    ASSERT_TRUE(run) << run.error().text;
    auto trainer = run->load_aircraft(kTrainer);
    ASSERT_TRUE(trainer) << trainer.error().text;
    EXPECT_EQ(trainer->folder, trainer_dir);
    ASSERT_TRUE(run->renderer.aircraft_parts);
    const std::size_t trainer_parts = run->renderer.aircraft_parts->size();
    ASSERT_GT(trainer_parts, 0u);

    struct Case {
        const char* path;
        bool existence_test;
        ErrorKind error;    // Other: loads
        const char* why;    // in the warning
    };
    const Case cases[] = {
        {"Aircraft/Test/missing.acf", true, ErrorKind::NotFound, " is missing: "},
        {"Aircraft/Test/missing.acf", false, ErrorKind::NotFound, " is missing: "},
        {"Aircraft/Test/folder.acf", true, ErrorKind::NotFound, " is missing: "},
        {"Aircraft/Test/folder.acf", false, ErrorKind::Io, " cannot be read (failed to read .acf file: "},
        {"Aircraft/Test/unparsable.acf", true, ErrorKind::InvalidFormat, " cannot be read (invalid .acf format): "},
        {"Aircraft/Test/unparsable.acf", false, ErrorKind::InvalidFormat, " cannot be read (invalid .acf format): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} with{} existence test", c.path, c.existence_test ? "" : "out"));
        test::LogCapture log;
        const auto loaded = run->load_aircraft(c.path, {.existence_test = c.existence_test});
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().kind, c.error);
        // One warning of the harness (a file the Files rule refuses, the
        // folder read as a file, is also named by that rule).
        const auto warnings = log.starting_with("warning|Aircraft ");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].find(fmt::format("warning|Aircraft {}{}", c.path, c.why)), 0u) << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with(": its outputs are skipped")) << warnings[0];
        // The trainer's model stays.
        ASSERT_TRUE(run->renderer.aircraft_parts);
        EXPECT_EQ(run->renderer.aircraft_parts->size(), trainer_parts);
    }

    // Loaded, with or without the test: the eye offset from the file, in metres.
    for (const bool existence_test : {true, false}) {
        const auto eyes = run->load_aircraft("Aircraft/Test/eyes.acf", {.existence_test = existence_test});
        ASSERT_TRUE(eyes) << eyes.error().text;
        EXPECT_EQ(eyes->aircraft.name, "Eyes");
        EXPECT_NEAR(eyes->eye_offset.x, -0.3048f, 1e-5f);
        EXPECT_NEAR(eyes->eye_offset.y, 0.9144f, 1e-5f);
        EXPECT_NEAR(eyes->eye_offset.z, -1.524f, 1e-5f);
        EXPECT_EQ(eyes->folder, root / "Aircraft/Test");
    }
}

// ---------------------------------------------------------------------------
// GnsNearest
// ---------------------------------------------------------------------------

using GnsNearest = CaptureHarnessGl;

// The trainer 1.8 nm north-west of KSEA (the scene's origin), 400 m up,
// heading 045 with the airport off its right wing, level and in a climbing
// turn: every GNS unit of its panel, on the nearest page, lists KSEA on 135
// at 1.8 nm (2 on a unit too narrow for tenths), in a capture's cockpit
// frame (its script gave no route) and in the window's panel route alike.
TEST_F(GnsNearest, TheNearestPageListsTheFlightsAirportByBearingAndDistance) {
    CaptureSettings settings = test::capture_test_settings();
    settings.record_only = true;
    auto run = CaptureRun::start(test::create_ok(test::demo_cli(CORVANE_DEMO_DIR)), *capture_row(92), dir / "out",
                                 settings);
    ASSERT_TRUE(run) << run.error().text;
    ASSERT_EQ(run->app.scene.icao, "KSEA");
    ASSERT_TRUE(run->load_aircraft(kTrainer));
    ASSERT_TRUE(run->renderer.cockpit_panel);

    const float out_m = 1.8f * kMetresPerNauticalMile / std::sqrt(2.0f);
    const Vec3 position{-out_m, 400.0f, -out_m};
    const float heading_rad = -45.0f * kRadiansPerDegree;
    DatarefMap store;
    set_view_external(store, false);
    store.set("corvane/g430/page", 3.0f);
    const struct {
        const char* name;
        Quat q;
    } poses[] = {{"level", yaw_roll_pitch(heading_rad, 0.0f, 0.0f)},
                 {"banked 35° and climbing", yaw_roll_pitch(heading_rad, -0.61f, 0.12f)}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.name);
        const Scene cockpit{.eye = position, .target = position + rotate(pose.q, Vec3{0.0f, 0.0f, -10.0f}),
                            .aircraft_position = position, .aircraft_rotation = pose.q, .datarefs = &store};
        ASSERT_TRUE(run->still("gns_nearest.png", cockpit));
        // The store the panel was drawn with: the harness wrote the pose's heading.
        const DatarefMap& drawn = run->records.back().frames.at(0).datarefs;

        const PanelRoute window = build_panel_route(FmsRoute{}, run->app.scene, {}, position, aircraft_right(pose.q),
                                                    aircraft_forward(pose.q), {});
        const PanelComposite& panel = run->renderer.cockpit_panel->composite();
        const struct {
            const char* name;
            const PanelRoute& route;
        } sources[] = {{"capture", panel.route}, {"window", window}};
        for (const auto& source : sources) {
            SCOPED_TRACE(source.name);
            int units = 0, in_tenths = 0;
            for (const PanelInstrument& gns : panel.instruments) {
                if (gns.kind != PanelInstrumentKind::GnsUnit && gns.kind != PanelInstrumentKind::GnsScreen) continue;
                const GnsUnitNumber unit = units++ == 0 ? GnsUnitNumber::One : GnsUnitNumber::Two;
                const GnsScreenInputs in = gns_unit_inputs(gns, unit, panel_readings(drawn), drawn, source.route);
                ASSERT_EQ(in.page, 3u);
                std::vector<std::string> texts;
                for (const GnsScreenText& t : gns_screen_layout(in).texts) texts.push_back(t.text);
                const bool tenths = std::find(texts.begin(), texts.end(), "KSEA 135  1.8NM") != texts.end();
                const bool whole = std::find(texts.begin(), texts.end(), "KSEA 135  2N") != texts.end();
                EXPECT_TRUE(tenths || whole) << testing::PrintToString(texts);
                if (tenths) ++in_tenths;
            }
            EXPECT_EQ(units, 2);  // the trainer's 530 and 430
            EXPECT_GT(in_tenths, 0);
        }
    }
}

}  // namespace
}  // namespace corvane
