// The showcases v84 and v86 on the software GPU at 320 × 180 over a scratch
// copy of the demo tree: each mode's four files with their "Saved" records,
// GIF sizes and delays, what the records say of bolts, lines, particles and
// the UI, the App state each leaves, and one reference picture each (v84's
// CDU still, v86's thermal still). Runs without a reference picture render
// without the shadow passes, which they do not look at.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v84.hpp"
#include "corvane/capture/showcase_v86.hpp"
#include "corvane/render/frame_render.hpp"
#include "showcase_gl_support.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using test::Output;
using test::record_of;

const std::vector<Output> kV84Outputs{{std::string(kCduPopoutStill)},
                                      {std::string(kJetNightClimbStill)},
                                      {std::string(kHerculesStormStill)},
                                      {fmt::format("{}.gif", kHerculesLightningGif), 8}};
const std::vector<Output> kV86Outputs{{std::string(kG1000PfdStill)},
                                      {fmt::format("{}.gif", kG1000PfdBankingGif), 8},
                                      {std::string(kGliderThermalStill)},
                                      {std::string(kRaptorSunsetStill)}};

using ShowcaseV84Gl = test::ShowcaseGl;
using ShowcaseV86Gl = test::ShowcaseGl;

TEST_F(ShowcaseV84Gl, WritesTheCduThe737AtNightAndTheStorm) {
    const auto run = run_mode(84, run_showcase_v84, demo_app(demo_without({})), kV84Outputs,
                              "ui_v84_boeing_fmc_cdu_popout");
    ASSERT_TRUE(run);
    const FrameRecord& cdu = record_of(*run, kCduPopoutStill).frames.at(0);
    EXPECT_TRUE(cdu.with_ui);
    EXPECT_EQ(cdu.datarefs.get(kViewIsExternalDataref), 1.0f);
    const FrameRecord& storm = record_of(*run, kHerculesStormStill).frames.at(0);
    EXPECT_FALSE(storm.with_ui);
    EXPECT_EQ(storm.line_count, 2u * 37u);
    EXPECT_EQ(storm.datarefs.get("sim/flightmodel2/engines/prop_is_disc[3]"), 1.0f);

    // Every GIF frame carries the UI and the bolts its number lights.
    const CaptureRecord& gif = record_of(*run, fmt::format("{}.gif", kHerculesLightningGif));
    ASSERT_EQ(gif.frames.size(), 24u);
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const FrameRecord& frame = gif.frames[static_cast<std::size_t>(i)];
        EXPECT_TRUE(frame.with_ui);
        EXPECT_EQ(frame.line_count, hercules_lightning_frame(i, gif_fraction(i)).scene.lines.size());
        EXPECT_EQ(frame.hour, 19.1f);
    }
    EXPECT_TRUE(test::near(gif.frames.at(23).aircraft_position, {-1630.0f, 420.0f, -1160.0f}, 1e-3f));

    // The CDU window closed again, its page and EXEC light as written; the
    // data rows on, the HUD and the launcher off.
    const App& app = run->app;
    EXPECT_FALSE(app.show_cdu);
    EXPECT_EQ(app.cdu.page, 0u);
    EXPECT_TRUE(app.cdu.changed);
    EXPECT_TRUE(app.show_data_output_rows);
    EXPECT_FALSE(app.show_hud || app.show_launcher);
    // The displays read the pose drawn last.
    EXPECT_NEAR(app.flight_model.heading_deg, test::last_ui_attitude(run->records).heading_deg, 1e-3f);
}

// The 737's loading guards no shot: without it the CDU and night stills are
// drawn without an aircraft, and the C-130 still comes for the storm.
TEST_F(ShowcaseV84Gl, WithoutThe737EveryFileIsStillWritten) {
    const fs::path root = demo_without({kShowcase737Path});
    const test::LogCapture log;
    const auto run = run_mode(84, run_showcase_v84, demo_app(root), kV84Outputs);
    ASSERT_TRUE(run);
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{fmt::format("warning|Aircraft {} is missing: its outputs are drawn without an "
                                                    "aircraft ({}, {})",
                                                    kShowcase737Path, kCduPopoutStill, kJetNightClimbStill)}));
    EXPECT_TRUE(run->renderer.aircraft_parts);  // the C-130's
}

TEST_F(ShowcaseV86Gl, WritesThePfdItsBankingGifTheThermalAndTheSunset) {
    const auto run = run_mode(86, run_showcase_v86, demo_app(demo_without({})), kV86Outputs,
                              "gfx_v86_ask21_glider_thermal_column");
    ASSERT_TRUE(run);
    const FrameRecord& pfd = record_of(*run, kG1000PfdStill).frames.at(0);
    EXPECT_TRUE(pfd.with_ui);
    EXPECT_EQ(pfd.datarefs.get("sim/flightmodel2/engines/prop_is_disc[0]"), 1.0f);
    const CaptureRecord& gif = record_of(*run, fmt::format("{}.gif", kG1000PfdBankingGif));
    for (const FrameRecord& frame : gif.frames) {
        EXPECT_TRUE(frame.with_ui);
        EXPECT_EQ(frame.line_count, 0u);
    }
    // The thermal and the sunset without the UI, with their lines; the
    // sunset with the two plumes' twelve particles.
    const FrameRecord& thermal = record_of(*run, kGliderThermalStill).frames.at(0);
    EXPECT_FALSE(thermal.with_ui);
    EXPECT_EQ(thermal.line_count, 164u);
    EXPECT_EQ(thermal.particle_count, 0u);
    const FrameRecord& sunset = record_of(*run, kRaptorSunsetStill).frames.at(0);
    EXPECT_FALSE(sunset.with_ui);
    EXPECT_EQ(sunset.line_count, 72u);
    EXPECT_EQ(sunset.particle_count, 12u);
    EXPECT_EQ(sunset.datarefs.get(kViewIsExternalDataref), 1.0f);

    // The PFD closed after the GIF; the flight values those of frame 23,
    // its attitude the one drawn.
    const App& app = run->app;
    EXPECT_FALSE(app.show_pfd);
    EXPECT_TRUE(app.show_data_output_rows);
    const AttitudeDeg drawn = test::last_ui_attitude(run->records);
    EXPECT_NEAR(app.flight_model.roll_deg, drawn.roll_deg, 1e-3f);
    EXPECT_NEAR(app.flight_model.heading_deg, drawn.heading_deg, 1e-3f);
    EXPECT_TRUE(test::near(app.flight_model.position, {-1410.0f, 485.0f, -800.0f}, 1e-3f));
}

TEST_F(ShowcaseV86Gl, WithoutTheGliderTheThermalStillDrawsTheCessna) {
    const fs::path root = demo_without({kShowcaseAsk21});
    const test::LogCapture log;
    const auto run = run_mode(86, run_showcase_v86, demo_app(root), kV86Outputs);
    ASSERT_TRUE(run);
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{fmt::format("warning|Aircraft {} is missing: its outputs are drawn with the "
                                                    "aircraft loaded before ({})",
                                                    kShowcaseAsk21, kGliderThermalStill)}));
    EXPECT_EQ(record_of(*run, kGliderThermalStill).frames.at(0).line_count, 164u);
    EXPECT_TRUE(run->renderer.aircraft_parts);
}

}  // namespace
}  // namespace corvane
