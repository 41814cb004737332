/*
 * Checks how a list of arguments turns into either settings or an exit status with text to print.
 * The cases go through one wrapper that hands the parser a fixed list of two capture options, so
 * capture handling is tested against known names and order. A successful parse fills cli; help and
 * errors set exit_code instead, with help text in out and error text in err. Because both results
 * are optional, the cases assert that one is present before reading through it.
 */
#include <gtest/gtest.h>

#include "corvane/app/cli.hpp"

using namespace corvane;

namespace {

// Two capture options as the program's entry would hand them in; the real
// list is the capture modes' (their tests parse with it).
const std::vector<CliCaptureOption> kCaptures = {
    {"capture-first", "Render the first capture to this directory and exit", false},
    {"capture-second", "Render the second capture to this directory and exit", true},
};

// The arguments start at the first option; no program name is passed in front.
CliParse parse(std::vector<std::string> args) { return parse_cli(args, kCaptures); }

}  // namespace

TEST(Cli, DefaultsAndValues) {
    const CliParse none = parse({});
    ASSERT_TRUE(none.cli);
    EXPECT_FALSE(none.exit_code);
    EXPECT_FALSE(none.cli->zephra_dir);
    // With no arguments the aircraft and airport still have values, while the directory and the
    // captures stay unset, so callers can tell "not given" apart from a default.
    EXPECT_EQ(none.cli->aircraft, "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf");
    EXPECT_EQ(none.cli->airport, "KSEA");
    EXPECT_TRUE(none.cli->captures.empty());
    EXPECT_FALSE(none.cli->capture_dir("capture-first"));
    EXPECT_FALSE(none.cli->quick_start);

    // Mixes the "--name value" and "--name=value" forms, and gives the captures in the reverse of
    // their list order so the comparison below can tell list order from argument order.
    const CliParse all = parse({"--quick-start", "--airport", "ksea", "--aircraft=/abs/plane.acf", "--zephra-dir",
                                "rel/dir", "--capture-second", "out2", "--capture-first=out1"});
    ASSERT_TRUE(all.cli) << all.err;
    EXPECT_TRUE(all.cli->quick_start);
    // The airport keeps the case it was typed in; parsing does not turn it into upper case.
    EXPECT_EQ(all.cli->airport, "ksea");
    EXPECT_EQ(all.cli->aircraft, "/abs/plane.acf");
    EXPECT_EQ(all.cli->zephra_dir, "rel/dir");
    EXPECT_EQ(all.cli->capture_dir("capture-first"), "out1");
    EXPECT_EQ(all.cli->capture_dir("capture-second"), "out2");
    // Asking for a name that is not in the option list yields nothing rather than an error.
    EXPECT_FALSE(all.cli->capture_dir("capture-third"));
    // In the list's order, each with its option's launcher choice.
    const std::vector<CliCapture> captures = {{"capture-first", "out1", false}, {"capture-second", "out2", true}};
    EXPECT_EQ(all.cli->captures, captures);
}

TEST(Cli, ParseErrorsExitWithStatusTwo) {
    // Each row must fail by itself. Repeating an option is an error even when both values agree, a
    // flag accepts no value, and the byte 0xff can never occur in valid UTF-8. In the last row the
    // empty airport is accepted, so the failure comes from the aircraft option having no value
    // after it.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"positional"},
        {"--airport"},
        {"--airport", "KSEA", "--airport", "KSEA"},
        {"--quick-start=true"},
        {"--quick-start=1"},
        {"--quick-start", "--quick-start"},
        {"--capture-third", "dir"},
        {"--capture-first", "a", "--capture-first", "b"},
        {"-a", "x"},
        {"--version"},
        {"--airport", std::string("K\xff")},
        // A value option never takes the next option as its value.
        {"--airport", "--quick-start"},
        {"--aircraft", "--quick-start"},
        {"--zephra-dir", "-h"},
        {"--capture-first", "--bogus"},
        {"--airport=", "--aircraft"},
    };
    for (const auto& c : cases) {
        const CliParse r = parse(c);
        std::string joined;
        for (const auto& a : c) joined += a + " ";
        EXPECT_FALSE(r.cli) << joined;
        // Asserted, not expected, because the next line dereferences the optional.
        ASSERT_TRUE(r.exit_code) << joined;
        EXPECT_EQ(*r.exit_code, 2) << joined;
        // Errors leave out empty: the message, the usage line and the pointer to help all go to
        // err.
        EXPECT_TRUE(r.out.empty()) << joined;
        EXPECT_NE(r.err.find("Usage: corvane"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

TEST(Cli, EmptyValuesAndOptionLikeValues) {
    // "--airport=" is the empty value; the next option stays an option.
    const CliParse empty = parse({"--airport=", "--quick-start"});
    ASSERT_TRUE(empty.cli) << empty.err;
    EXPECT_EQ(empty.cli->airport, "");
    EXPECT_TRUE(empty.cli->quick_start);
    const CliParse empty_path = parse({"--zephra-dir=", "--airport", "KPDX"});
    ASSERT_TRUE(empty_path.cli) << empty_path.err;
    // An empty path that was given differs from no path: an unset optional would not compare equal
    // to an empty path, so this also proves the value is present.
    EXPECT_EQ(empty_path.cli->zephra_dir, std::filesystem::path());
    EXPECT_EQ(empty_path.cli->airport, "KPDX");
    // A value that starts with a dash is given after an equals sign; "-" alone is a value.
    const CliParse dashed = parse({"--aircraft=--odd.acf", "--zephra-dir", "-"});
    ASSERT_TRUE(dashed.cli) << dashed.err;
    EXPECT_EQ(dashed.cli->aircraft, "--odd.acf");
    EXPECT_EQ(dashed.cli->zephra_dir, "-");
}

TEST(Cli, UnexpectedArgumentsAreListedInTheOrderGiven) {
    const CliParse r = parse({"first", "--airport", "KSEA", "second", "third"});
    ASSERT_TRUE(r.exit_code);
    EXPECT_EQ(*r.exit_code, 2);
    // KSEA is consumed as the airport's value, so it must not show up between the stray words.
    // Searching for them as one run checks both their order and that gap.
    EXPECT_NE(r.err.find("first second third"), std::string::npos) << r.err;
}

TEST(Cli, HelpListsOptionsInOrderAndExitsZero) {
    for (const char* flag : {"--help", "-h"}) {
        // Help wins over the valid option that follows it and ends with status zero.
        const CliParse r = parse({flag, "--airport", "X"});
        ASSERT_TRUE(r.exit_code);
        EXPECT_EQ(*r.exit_code, 0);
        EXPECT_TRUE(r.err.empty());
        const std::string& h = r.out;
        EXPECT_NE(h.find("Corvane"), std::string::npos);
        const std::vector<std::string> order = {"--zephra-dir <ZEPHRA_DIR>",
                                                "--aircraft <AIRCRAFT>",
                                                "--airport <AIRPORT>",
                                                "--capture-first <CAPTURE_FIRST>",
                                                "Render the first capture to this directory and exit",
                                                "--capture-second <CAPTURE_SECOND>",
                                                "Render the second capture to this directory and exit",
                                                "--quick-start",
                                                "-h,--help"};
        // The search resumes after the previous match, so an entry that is present but out of
        // order fails. The assertion stops the test before a failed search could be used to
        // compute the next start.
        std::size_t at = 0;
        for (const auto& o : order) {
            const std::size_t found = h.find(o, at);
            ASSERT_NE(found, std::string::npos) << o;
            at = found + o.size();
        }
        // The default airport and aircraft have to be visible in the help text too.
        EXPECT_NE(h.find("KSEA"), std::string::npos);
        EXPECT_NE(h.find("Cessna_172SP.acf"), std::string::npos);
    }
}

// Builds a report directly from a message, without a parse, and expects the same usage line that
// parse errors carry.
TEST(Cli, FormatCliErrorNamesTheMessage) {
    const std::string report =
        format_cli_error("the following required argument was not provided: aircraft", kCaptures);
    EXPECT_NE(report.find("the following required argument was not provided: aircraft"), std::string::npos);
    EXPECT_NE(report.find("Usage: corvane"), std::string::npos);
}
