// The first showcase on the software GPU at 320 × 180: its five files with
// the route map and taxi traffic references and the touchdown's smoke, and
// no file at all without the 737.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

class CaptureShowcaseGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    void TearDown() override { test::test_gpu_device(); }

    Result<CaptureRun> start(const fs::path& root) {
        return CaptureRun::start(test::create_ok(test::demo_cli(root)), *capture_row(kFirstShowcaseSet), dir / "out",
                                 test::capture_test_settings());
    }

    test::ScratchDir dir;
};

TEST_F(CaptureShowcaseGl, WritesThreeStillsAndTwoGifs) {
    auto run = start(CORVANE_DEMO_DIR);
    ASSERT_TRUE(run) << run.error().text;
    const test::LogCapture log;
    ASSERT_TRUE(run_capture_showcase(*run));

    EXPECT_EQ(log.starting_with("info|"),
              (std::vector<std::string>{"info|Saved torvik_737_pbr_metal.png", "info|Saved torvik_nd_fms_route.png",
                                        "info|Saved atc_taxi_traffic_ksea.png",
                                        "info|Saved traffic_and_taxi_live.gif (24 frames)",
                                        "info|Saved touchdown_smoke_and_rain.gif (24 frames)"}));
    for (const char* gif_file : {"traffic_and_taxi_live.gif", "touchdown_smoke_and_rain.gif"}) {
        SCOPED_TRACE(gif_file);
        const auto gif = test::read_gif_summary(dir / "out" / gif_file);
        ASSERT_TRUE(gif.has_value());
        EXPECT_EQ(gif->width, 144);  // 720 × 405 at a fifth of the width
        EXPECT_EQ(gif->height, 81);
        EXPECT_EQ(gif->delays_cs, std::vector<int>(24, 9));
    }
    for (const char* still : {"torvik_nd_fms_route", "atc_taxi_traffic_ksea"}) {
        SCOPED_TRACE(still);
        test::expect_png_matches(dir / "out" / (std::string(still) + ".png"), still);
    }

    // The touchdown: smoke first drawn in frame 4, none added after frame
    // 14 (the rings already out only age, and some expire), all in rain.
    ASSERT_EQ(run->records.size(), 5u);
    const std::vector<FrameRecord>& touchdown = run->records[4].frames;
    ASSERT_EQ(touchdown.size(), 24u);
    for (std::size_t i = 0; i < touchdown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touchdown[i].particle_count == 0, i < 4);
        if (i > 4 && i <= 14) {
            EXPECT_GT(touchdown[i].particle_count, touchdown[i - 1].particle_count);
        } else if (i > 14) {
            EXPECT_LE(touchdown[i].particle_count, touchdown[i - 1].particle_count);
        }
    }
    EXPECT_EQ(run->renderer.weather_fx[0], 0.85f);
    // Only the cockpit still looks from the cockpit.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(run->records[k].frames[0].datarefs.get(kViewIsExternalDataref), k == 1 ? 0.0f : 1.0f) << k;
}

// A 737 that is missing or unreadable ends the mode before any output; the
// harness says why in a warning.
TEST_F(CaptureShowcaseGl, WithoutThe737WritesNothing) {
    const fs::path root = test::copy_demo(dir);
    const fs::path acf = root / kShowcase737Path;
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable);
        fs::remove(acf);
        if (unreadable) std::ofstream(acf) << "not an aircraft file\n";
        auto run = start(root);
        ASSERT_TRUE(run) << run.error().text;
        const test::LogCapture log;
        ASSERT_TRUE(run_capture_showcase(*run));
        EXPECT_TRUE(run->records.empty());
        EXPECT_TRUE(fs::is_empty(dir / "out"));
        EXPECT_TRUE(log.starting_with("info|").empty());
        ASSERT_EQ(log.starting_with("warning|").size(), 1u);
        EXPECT_NE(log.starting_with("warning|")[0].find("b738.acf"), std::string::npos);
    }
}

}  // namespace
}  // namespace corvane
