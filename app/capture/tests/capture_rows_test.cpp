// The capture rows' texts, written out as the program has always shown
// them: the option, the GPU device's label, the stop text without a GPU
// adapter and the stop text when the output folder can't be made; and the
// command line with the rows' options.
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_rows.hpp"

namespace corvane {
namespace {

// Pins the strings and start state of the capture rows to a table of literals, so a change in what
// a row reports shows up as a failed comparison. The first test walks that table and kCaptureRows
// side by side, which makes the order of the rows part of what is checked. The second turns each
// expected option into a command line and follows it through parse_cli to the chosen row and the
// launcher's state. The third compares the help page with a stored text file. The tests share only
// the constant table, so they can run in any order.
struct RowTexts {
    // The last two table entries use named constants here, and their options carry no version
    // suffix.
    int version = 0;
    // Held without the leading dashes; the parsing test puts "--" in front to form the argument.
    // The views in this struct point at string literals, so they stay valid for the whole run.
    std::string_view option;
    std::string_view device_label;
    // The version appears here with its last digit after a point: 110 reads v11.0 and 98 reads
    // v9.8, while the option and device label keep v110 and v98.
    std::string_view adapter_failure;
    std::string_view folder_failure;
    // True for the rows from v62 up, false from v60 down and for the two rows without a version
    // suffix.
    bool launcher_at_start = false;  // the launcher open when the mode starts
};

// Every row in the dispatch order.
constexpr std::array<RowTexts, 35> kRowTexts = {{
    {110, "capture-showcase-v110", "corvane_showcase_v110",
      "No GPU adapter found for v11.0 showcase", "create v110 showcase dir", true},
    {108, "capture-showcase-v108", "corvane_showcase_v108",
      "No GPU adapter found for v10.8 showcase", "create v108 showcase dir", true},
    {106, "capture-showcase-v106", "corvane_showcase_v106",
      "No GPU adapter found for v10.6 showcase", "create v106 showcase dir", true},
    {104, "capture-showcase-v104", "corvane_showcase_v104",
      "No GPU adapter found for v10.4 showcase", "create v104 showcase dir", true},
    {102, "capture-showcase-v102", "corvane_showcase_v102",
      "No GPU adapter found for v10.2 showcase", "create v102 showcase dir", true},
    {100, "capture-showcase-v100", "corvane_showcase_v100",
      "No GPU adapter found for v10.0 showcase", "create v100 showcase dir", true},
    {98, "capture-showcase-v98", "corvane_showcase_v98",
      "No GPU adapter found for v9.8 showcase", "create v98 showcase dir", true},
    {96, "capture-showcase-v96", "corvane_showcase_v96",
      "No GPU adapter found for v9.6 showcase", "create v96 showcase dir", true},
    {94, "capture-showcase-v94", "corvane_showcase_v94",
      "No GPU adapter found for v9.4 showcase", "create v94 showcase dir", true},
    {92, "capture-showcase-v92", "corvane_showcase_v92",
      "No GPU adapter found for v9.2 showcase", "create v92 showcase dir", true},
    {90, "capture-showcase-v90", "corvane_showcase_v90",
      "No GPU adapter found for v9.0 showcase", "create v90 showcase dir", true},
    {88, "capture-showcase-v88", "corvane_showcase_v88",
      "No GPU adapter found for v8.8 showcase", "create v88 showcase dir", true},
    {86, "capture-showcase-v86", "corvane_showcase_v86",
      "No GPU adapter found for v8.6 showcase", "create v86 showcase dir", true},
    {84, "capture-showcase-v84", "corvane_showcase_v84",
      "No GPU adapter found for v8.4 showcase", "create v84 showcase dir", true},
    {82, "capture-showcase-v82", "corvane_showcase_v82",
      "No GPU adapter found for v8.2 showcase", "create v82 showcase dir", true},
    {80, "capture-showcase-v80", "corvane_showcase_v80",
      "No GPU adapter found for v8.0 showcase", "create v80 showcase dir", true},
    {78, "capture-showcase-v78", "corvane_showcase_v78",
      "No GPU adapter found for v7.8 showcase", "create v78 showcase dir", true},
    {76, "capture-showcase-v76", "corvane_showcase_v76",
      "No GPU adapter found for v7.6 showcase", "create v76 showcase dir", true},
    {74, "capture-showcase-v74", "corvane_showcase_v74",
      "No GPU adapter found for v7.4 showcase", "create v74 showcase dir", true},
    {72, "capture-showcase-v72", "corvane_showcase_v72",
      "No GPU adapter found for v7.2 showcase", "create v72 showcase dir", true},
    {70, "capture-showcase-v70", "corvane_showcase_v70",
      "No GPU adapter found for v7.0 showcase", "create v70 showcase dir", true},
    {68, "capture-showcase-v68", "corvane_showcase_v68",
      "No GPU adapter found for v6.8 showcase", "create v68 showcase dir", true},
    {66, "capture-showcase-v66", "corvane_showcase_v66",
      "No GPU adapter found for v6.6 showcase", "create v66 showcase dir", true},
    {64, "capture-showcase-v64", "corvane_showcase_v64",
      "No GPU adapter found for v6.4 showcase", "create v64 showcase dir", true},
    {62, "capture-showcase-v62", "corvane_showcase_v62",
      "No GPU adapter found for v6.2 showcase", "create v62 showcase dir", true},
    {60, "capture-showcase-v60", "corvane_showcase_v60", "No GPU adapter found for v6.0 showcase", "", false},
    {58, "capture-showcase-v58", "corvane_showcase_v58", "No GPU adapter found for v5.8 showcase", "", false},
    {56, "capture-showcase-v56", "corvane_showcase_v56", "No GPU adapter found for v5.6 showcase", "", false},
    {54, "capture-showcase-v54", "corvane_showcase_v54", "No GPU adapter found for v5.4 showcase", "", false},
    {52, "capture-showcase-v52", "corvane_showcase_v52", "No GPU adapter found for v5.2 showcase", "", false},
    {50, "capture-showcase-v50", "corvane_showcase_v50", "No GPU adapter found for v5.0 showcase", "", false},
    {48, "capture-showcase-v48", "corvane_showcase_v48", "No GPU adapter found for v4.8 showcase", "", false},
    {46, "capture-showcase-v46", "corvane_showcase_v46", "No GPU adapter found for v4.6 showcase", "", false},
    {kFirstShowcaseSet, "capture-showcase", "corvane_showcase",
      "No GPU adapter found for showcase capture", "", false},
    {kScreenshotSet, "capture-screenshots", "corvane_headless",
      "No GPU adapter found for headless screenshots", "", false},
}};

TEST(CaptureRows, TextsAsEverShown) {
    // Must stop the test on a mismatch: the loop below indexes kCaptureRows by the positions of
    // kRowTexts, and a shorter list would be read past its end.
    ASSERT_EQ(kCaptureRows.size(), kRowTexts.size());
    // Rows are paired by position, not looked up by version, so a new row has to go into both
    // lists at the same place.
    for (std::size_t i = 0; i < kRowTexts.size(); ++i) {
        const RowTexts& want = kRowTexts[i];
        const CaptureRow& row = kCaptureRows[i];
        // Names the row in a failure message; the checks below carry on after a mismatch, so one
        // run reports each differing text.
        SCOPED_TRACE(want.option);
        EXPECT_EQ(row.version, want.version);
        EXPECT_EQ(row.option(), want.option);
        EXPECT_EQ(row.device_label(), want.device_label);
        EXPECT_EQ(row.adapter_failure(), want.adapter_failure);
        EXPECT_EQ(row.folder_failure(), want.folder_failure);
        EXPECT_EQ(row.launcher_at_start, want.launcher_at_start);
    }
}

// The command line with the rows' options: each option's folder reaches its
// own row, and the launcher opens by the row.
TEST(CaptureRows, EachOptionParsesToItsRow) {
    const std::vector<CliCaptureOption> options = capture_cli_options();
    for (const RowTexts& want : kRowTexts) {
        SCOPED_TRACE(want.option);
        // One option per command line, so the choice can't come from another row. The view is
        // copied into a std::string because "--" can't be joined to a string_view directly.
        const std::vector<std::string> args = {"--" + std::string(want.option), "out"};
        const CliParse parsed = parse_cli(args, options);
        // Guards the dereferences below. A failure here leaves the whole test, so later rows and
        // the unknown options go unchecked in that run.
        ASSERT_TRUE(parsed.cli) << parsed.err;
        // Compares version and folder together: "--capture-showcase-v98 out" has to give {98,
        // "out"}.
        EXPECT_EQ(choose_capture(*parsed.cli), (CaptureChoice{want.version, "out"}));
        EXPECT_EQ(launcher_shown_at_start(*parsed.cli), want.launcher_at_start);
    }
    // Near misses: 47 falls between two rows, 112 is past the highest and 44 is below the lowest
    // numbered one. Each begins with "--capture-showcase", itself a valid option, so matching by
    // prefix would wrongly accept them.
    for (const char* unknown : {"--capture-showcase-v47", "--capture-showcase-v112", "--capture-showcase-v44"}) {
        const std::vector<std::string> args = {unknown, "out"};
        const CliParse parsed = parse_cli(args, options);
        EXPECT_FALSE(parsed.cli) << unknown;
        // A refused command line yields no cli value and exit code 2.
        EXPECT_EQ(parsed.exit_code, 2) << unknown;
    }
}

// The help page, word for word as the program has always printed it: the
// options in their order with the modes' help texts.
TEST(CaptureRows, HelpPageAsEverPrinted) {
    // Binary mode keeps line endings as stored, so the comparison is byte for byte, trailing
    // newline included. The path is joined by literal concatenation, so the macro has to expand to
    // a string literal.
    std::ifstream file(CORVANE_TEST_DATA_DIR "/corvane_help.txt", std::ios::binary);
    // Stops on a file that can't be opened, which would otherwise look like a wrong help text
    // compared with an empty page.
    ASSERT_TRUE(file);
    std::ostringstream page;
    page << file.rdbuf();
    const std::vector<CliCaptureOption> options = capture_cli_options();
    EXPECT_EQ(cli_help_text(options), page.str());
    const std::vector<std::string> args = {"--help"};
    // The parser hands the page back in its out field, and it has to equal what cli_help_text
    // gives for the same options.
    EXPECT_EQ(parse_cli(args, options).out, page.str());
}

}  // namespace
}  // namespace corvane
