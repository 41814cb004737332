// Which capture mode a command line asks for, and that the choice runs its
// own row.
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane {
namespace {

TEST(Presentation, CaptureDispatchTakesTheFirstInTableOrder) {
    Cli cli;
    EXPECT_FALSE(choose_capture(cli));
    const auto give = [&](std::string option, std::filesystem::path dir) {
        cli.captures.push_back(CliCapture{std::move(option), std::move(dir)});
    };
    give("capture-screenshots", "S");
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{kScreenshotSet, "S"}));
    give("capture-showcase", "F");
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{kFirstShowcaseSet, "F"}));
    give("capture-showcase-v46", "V46");
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{46, "V46"}));
    give("capture-showcase-v104", "B");
    give("capture-showcase-v110", "A");
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{110, "A"}));
    EXPECT_EQ(capture_option_name(CaptureChoice{110, "A"}), "capture-showcase-v110");
    EXPECT_EQ(capture_option_name(CaptureChoice{kScreenshotSet, "S"}), "capture-screenshots");

    // The choice runs its own row's set-up: here its GPU request, which fails.
    CaptureSettings no_gpu;
    no_gpu.device_factory = [](std::string_view adapter, std::string_view) -> Result<GpuDevice> {
        return fail(std::string(adapter));
    };
    test::ScratchDir dir;
    const auto run = run_capture(App(), CaptureChoice{46, dir / "V46"}, no_gpu);
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().text, "No GPU adapter found for v4.6 showcase");
}

}  // namespace
}  // namespace corvane
