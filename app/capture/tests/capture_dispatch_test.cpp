// Which capture mode a command line asks for, and the dispatch of one that
// is not built yet.
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/capture/capture_dispatch.hpp"

namespace corvane {
namespace {

TEST(Presentation, CaptureDispatchTakesTheFirstInTableOrder) {
    Cli cli;
    EXPECT_FALSE(choose_capture(cli));
    cli.capture_screenshots = "S";
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{CaptureChoice::kScreenshotSet, "S"}));
    cli.capture_showcase = "F";
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{CaptureChoice::kFirstShowcaseSet, "F"}));
    cli.capture_showcase_v[0] = "V46";  // v46
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{46, "V46"}));
    cli.capture_showcase_v[(104 - 46) / 2] = "B";
    cli.capture_showcase_v[(110 - 46) / 2] = "A";
    EXPECT_EQ(choose_capture(cli), (CaptureChoice{110, "A"}));
    EXPECT_EQ(capture_option_name(CaptureChoice{110, "A"}), "capture-showcase-v110");

    // Not built yet: the capture says so as an error (status 101), never success.
    const auto run = run_capture(App(), CaptureChoice{46, "V46"});
    ASSERT_FALSE(run);
    EXPECT_NE(run.error().text.find("--capture-showcase-v46"), std::string::npos);
}

}  // namespace
}  // namespace corvane
