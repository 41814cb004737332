// The showcases v88 and v90 on the software GPU at 320 × 180 over a scratch
// copy of the demo tree: each mode's four files with their "Saved" records,
// GIF sizes and delays, the App state the run leaves, the renamed aircraft
// (and the name kept when the file is missing or unreadable), and one
// reference picture each: the settings window on its Data Output tab and
// the QuickFlight setup.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v88_v90.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "showcase_gl_support.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The three UI stills of a mode and its GIF with the delay in hundredths.
struct ModeFiles {
    std::vector<std::string_view> stills;
    std::string_view gif;
    int delay_cs;
};

class ShowcaseV88V90Gl : public test::ShowcaseGl {
protected:
    CaptureRun start(int version, const fs::path& root) {
        auto run = CaptureRun::start(demo_app(root), *capture_row(version), out, test::capture_test_settings());
        EXPECT_TRUE(run) << (run ? "" : run.error().text);
        return std::move(run).value();
    }

    // Runs the mode on a copy of the demo tree; its files are exactly
    // `files`, in order, one "Saved" record each, and the still `reference`
    // matches the picture of its own name.
    CaptureRun run_mode(int version, CaptureScript script, const ModeFiles& files, std::string_view reference) {
        std::vector<test::Output> outputs;
        for (const std::string_view still : files.stills) outputs.push_back({std::string(still)});
        outputs.push_back({fmt::format("{}.gif", files.gif), files.delay_cs});
        auto run = ShowcaseGl::run_mode(version, script, demo_app(test::copy_demo(dir)), outputs,
                                        fs::path(reference).stem().string());
        // Every output is drawn with the UI over the scene seen from outside.
        if (run)
            for (const CaptureRecord& r : run->records)
                for (const FrameRecord& frame : r.frames) {
                    EXPECT_TRUE(frame.with_ui) << r.file;
                    EXPECT_EQ(frame.datarefs.get(kViewIsExternalDataref), 1.0f) << r.file;
                }
        return std::move(run).value();
    }

    const FrameRecord& frame_of(const CaptureRun& run, std::size_t record, std::size_t frame) {
        return run.records.at(record).frames.at(frame);
    }
};
using ShowcaseV88Gl = ShowcaseV88V90Gl;
using ShowcaseV90Gl = ShowcaseV88V90Gl;

TEST_F(ShowcaseV88Gl, WritesTheMainMenuTheSettingsAndTheWalkThroughOverThe747) {
    const CaptureRun run =
        run_mode(88, run_showcase_v88,
                 {{kMainMenuStill, kSettingsGraphicsStill, kSettingsDataOutputStill}, kUiWalkThroughGif, 24},
                 kSettingsDataOutputStill);
    const App& app = run.app;
    EXPECT_EQ(app.aircraft.name, kClimbOutJumboName);
    EXPECT_TRUE(run.renderer.aircraft_parts);

    // The store is never written: the view kind alone.
    EXPECT_EQ(frame_of(run, 3, 23).datarefs.size(), 1u);
    EXPECT_EQ(frame_of(run, 0, 0).hour, 17.4f);
    // The two settings stills differ in the tab alone: the same view and
    // hour, other pictures.
    const FrameRecord& graphics = frame_of(run, 1, 0);
    const FrameRecord& data_output = frame_of(run, 2, 0);
    EXPECT_EQ(graphics.hour, 15.8f);
    EXPECT_EQ(data_output.hour, 15.8f);
    EXPECT_EQ(graphics.eye, data_output.eye);
    EXPECT_EQ(graphics.aircraft_position, data_output.aircraft_position);
    EXPECT_NE(load_image_rgba8(out / kSettingsGraphicsStill)->pixels,
              load_image_rgba8(out / kSettingsDataOutputStill)->pixels);

    EXPECT_EQ(frame_of(run, 3, 0).hour, 16.2f);
    EXPECT_TRUE(test::near(frame_of(run, 3, 23).aircraft_position, Vec3{-1380.0f, 480.0f, -1040.0f}, 1e-3f));
    // What the last frame leaves: the flight with its rows, the tab on Data
    // Output, the shown values of the stills but the last position.
    EXPECT_FALSE(app.show_main_menu || app.show_launcher || app.show_settings || app.show_hud);
    EXPECT_EQ(app.settings.settings_tab, kSettingsTabDataOutput);
    EXPECT_TRUE(app.show_data_output_rows && app.show_gauge_row);
    EXPECT_FALSE(app.show_flight_strip);
    EXPECT_TRUE(test::near(app.flight_model.position, Vec3{-1380.0f, 480.0f, -1040.0f}, 1e-3f));
    // The displays read the pose drawn last.
    EXPECT_NEAR(app.flight_model.heading_deg, test::last_ui_attitude(run.records).heading_deg, 1e-3f);
    EXPECT_EQ(app.flight_model.n1_avg_pct, 92.6f);
}

TEST_F(ShowcaseV88Gl, AnAircraftThatDoesNotLoadKeepsTheAppsName) {
    const fs::path root = test::copy_demo(dir);
    fs::remove(root / kShowcase747Path);
    const fs::path garbled = "Aircraft/Heavy Metal/B747-100 NASA/garbled.acf";
    dir.write(fs::path("demo") / garbled, "not an aircraft file");
    CaptureRun run = start(88, root);
    const std::string own = run.app.aircraft.name;
    const test::LogCapture log;
    for (const fs::path& path : {fs::path(kShowcase747Path), garbled}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(load_renamed_aircraft(run, path.string(), kClimbOutJumboName, {kMainMenuStill}));
        EXPECT_EQ(run.app.aircraft.name, own);
        EXPECT_FALSE(run.renderer.aircraft_parts);
    }
    const auto warnings = log.starting_with("warning|Aircraft ");
    ASSERT_EQ(warnings.size(), 2u);
    // Each names the output drawn with another model.
    for (const std::string& w : warnings) EXPECT_TRUE(w.ends_with(fmt::format("({})", kMainMenuStill))) << w;
}

TEST_F(ShowcaseV90Gl, WritesTheZephra10WindowsAndTheQuickFlightGifOverTheCessna) {
    const CaptureRun run = run_mode(
        90, run_showcase_v90,
        {{kQuickFlightSetupStill, kRenderingOptionsStill, kDataInputOutputStill}, kQuickFlightToCockpitGif, 22},
        kQuickFlightSetupStill);
    const App& app = run.app;
    EXPECT_EQ(app.aircraft.name, kQuickFlightCessnaName);
    EXPECT_TRUE(run.renderer.aircraft_parts);
    EXPECT_TRUE(app.dark_palette);

    EXPECT_EQ(frame_of(run, 0, 0).datarefs.size(), 2u);
    // The first still's sky follows its sunset preset; the GIF's sky its
    // presets, then the afternoon once the window has closed.
    struct Hour {
        std::size_t record, frame;
        float hour;
    };
    for (const Hour& h : {Hour{0, 0, 17.5f}, Hour{1, 0, 15.6f}, Hour{2, 0, 15.6f}, Hour{3, 3, 9.5f},
                          Hour{3, 4, 17.5f}, Hour{3, 15, 22.0f}, Hour{3, 16, 16.4f}}) {
        SCOPED_TRACE(fmt::format("{} {}", h.record, h.frame));
        EXPECT_EQ(frame_of(run, h.record, h.frame).hour, h.hour);
    }
    EXPECT_FALSE(app.show_quickflight || app.show_rendering_classic || app.show_data_io || app.show_launcher ||
                 app.show_hud);
    EXPECT_EQ(app.quickflight.weather_preset, 3u);
    EXPECT_EQ(app.quickflight.time_preset, 3u);
    EXPECT_TRUE(app.show_data_output_rows && app.show_gauge_row);
    EXPECT_TRUE(test::near(app.flight_model.position, Vec3{-1360.0f, 415.0f, -840.0f}, 1e-3f));
    EXPECT_NEAR(app.flight_model.mach, test::shown_mach(app), 1e-4f);  // of the written velocity
}

}  // namespace
}  // namespace corvane
