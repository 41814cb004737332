// Text from the command line in the program's own log records, as standard
// error shows them.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include "app_test_support.hpp"
#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/formats/log.hpp"

namespace corvane {
namespace {

// A start airport given as "K<right-to-left override>SEA" is not found; the
// warning that names it shows the override's bytes in hex, so the terminal
// neither reverses the rest of the line nor hides what was typed.
TEST(LogEscapes, TheAirportOptionsLineShowsTheOverrideEscaped) {
    const std::vector<std::string> args{"--zephra-dir", CORVANE_DEMO_DIR, "--airport", "K\u202eSEA"};
    const CliParse parsed = parse_cli(args, {});
    ASSERT_TRUE(parsed.cli);
    EXPECT_EQ(parsed.cli->airport, "K\u202eSEA");
    testing::internal::CaptureStderr();
    const bool created = App::create(*parsed.cli, test::pure_env()).has_value();
    logger_for("corvane").flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(created);
    EXPECT_NE(err.find("warning corvane: Airport lookup failed (airport 'K\\xe2\\x80\\xaeSEA' not found in apt.dat); "
                       "using fallback runway\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("\u202e"), std::string::npos) << "the override is written raw";
}

}  // namespace
}  // namespace corvane
