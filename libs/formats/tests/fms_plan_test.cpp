/*
 * Pins down how the text of a flight plan becomes a version, two airport names and a list of
 * waypoints, and which plan files are listed and read. The parsing tests hand strings straight to
 * parse_fms_plan; the file tests use a scratch folder or the demo folder and go through
 * list_fms_plans and load_fms_plan. An unreadable waypoint row is merely dropped, while one with a
 * value out of range refuses the whole plan.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;
namespace fs = std::filesystem;

// The lines end in CRLF, and the carriage return must not stick to the last word, or KSEA and KPDX
// would not compare equal.
TEST(FmsPlan, FullPlanWithHeaders) {
    const auto plan = parse_fms_plan(
        "I\r\n"
        "1100 Version\r\n"
        "CYCLE 2401\r\n"
        "ADEP KSEA\r\n"
        "ADES KPDX\r\n"
        "NUMENR 3\r\n"
        "1 KSEA ADEP 433.000000 47.450000 -122.310000\r\n"
        "11 CVNAB V400 6000.000000 47.100000 -122.200000 extra words\r\n"
        "1 KPDX ADES 31.000000 45.590000 -122.600000\r\n");
    ASSERT_TRUE(plan) << plan.error().text;
    EXPECT_EQ(plan->version, 1100u);
    EXPECT_EQ(plan->departure, "KSEA");
    EXPECT_EQ(plan->destination, "KPDX");
    ASSERT_EQ(plan->waypoints.size(), 3u);
    const FmsWaypoint& w = plan->waypoints[1];
    EXPECT_EQ(w.ident, "CVNAB");
    EXPECT_EQ(w.kind, 11);
    EXPECT_FLOAT_EQ(w.altitude, 6000.0f);
    EXPECT_DOUBLE_EQ(w.latitude, 47.1);
    EXPECT_DOUBLE_EQ(w.longitude, -122.2);
    EXPECT_EQ(plan->waypoints[2].ident, "KPDX");
}

// Without an ADEP line the departure is the first waypoint's name, and without an ADES line the
// destination is the last one's. These two keywords count only in capitals, while the word Version
// is taken in any case.
TEST(FmsPlan, HeaderLines) {
    struct Case {
        const char* name;
        std::string head;  // put before two waypoint rows FIRST and LAST
        // 0 when there is no version line at all, 1100 when there is one but its first word is no
        // usable number, as in "abc version" or "-1 Version".
        std::uint32_t version;
        std::string departure, destination;
    };
    const std::vector<Case> cases = {
        {"nothing: taken from the waypoints", "", 0, "FIRST", "LAST"},
        {"version 3, any case", "3 VERSION\n", 3, "FIRST", "LAST"},
        {"version word", "abc version\n", 1100, "FIRST", "LAST"},
        {"negative version", "-1 Version\n", 1100, "FIRST", "LAST"},
        {"later ADEP replaces", "ADEP AAAA\nADEP BBBB\n", 0, "BBBB", "LAST"},
        {"ADES only", "ADES CCCC extra\n", 0, "FIRST", "CCCC"},
        {"lower-case keyword is not a departure", "adep KSEA\nAdes KPDX\n", 0, "FIRST", "LAST"},
        {"keyword alone", "ADEP\n", 0, "FIRST", "LAST"},
        {"origin marks and blanks", "A\n  I  \n\n", 0, "FIRST", "LAST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = parse_fms_plan(c.head + "1 FIRST 0 47 -122\n11 LAST 3000 47.5 -122.5\n");
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->version, c.version);
        EXPECT_EQ(plan->departure, c.departure);
        EXPECT_EQ(plan->destination, c.destination);
        // Header lines must not slip in as waypoints: "3 VERSION" starts with 3, which is also a
        // valid waypoint code.
        EXPECT_EQ(plan->waypoints.size(), 2u);
    }
}

TEST(FmsPlan, WaypointRows) {
    struct Case {
        std::string row;
        // When false, the row is dropped without failing the plan, and the numbers after it are
        // fillers that nothing compares.
        bool kept;
        std::int32_t kind;
        float altitude;
        double latitude, longitude;
    };
    // The word count decides where the altitude stands: third of five words, fourth of six or
    // more. So "+3 CVNAB V4 -50 47.5 -122.25 9 9" skips V4, reads -50 and ignores both nines. A
    // code that is not accepted (5) or not decimal (0x0B) drops the row.
    const std::vector<Case> cases = {
        {"11 CVNAB 3000 47.5 -122.25", true, 11, 3000.0f, 47.5, -122.25},      // five words: no via
        {"11 CVNAB DCT 3000 47.5 -122.25", true, 11, 3000.0f, 47.5, -122.25},  // six: via skipped
        {"+3 CVNAB V4 -50 47.5 -122.25 9 9", true, 3, -50.0f, 47.5, -122.25},
        {"2 CVNAB 1e3 47.5 -122.25", true, 2, 1000.0f, 47.5, -122.25},
        {"28 +47.500_-122.250 0 47.5 -122.25", true, 28, 0.0f, 47.5, -122.25},
        {"5 CVNAB 3000 47.5 -122.25", false, 0, 0, 0, 0},
        {"11 CVNAB 3000 north -122.25", false, 0, 0, 0, 0},
        {"11 CVNAB V4 high 47.5 -122.25", false, 0, 0, 0, 0},
        {"11 CVNAB 3000 47.5", false, 0, 0, 0, 0},
        {"0x0B CVNAB 3000 47.5 -122.25", false, 0, 0, 0, 0},
        {"NUMENR 3", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A valid row first, so that a plan always parses.
        const auto plan = parse_fms_plan("1 KSEA 433 47.45 -122.31\n" + c.row + "\n");
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->waypoints.size(), c.kept ? 2u : 1u);
        if (!c.kept) continue;
        const FmsWaypoint& w = plan->waypoints[1];
        EXPECT_EQ(w.kind, c.kind);
        EXPECT_FLOAT_EQ(w.altitude, c.altitude);
        EXPECT_DOUBLE_EQ(w.latitude, c.latitude);
        EXPECT_DOUBLE_EQ(w.longitude, c.longitude);
    }
}

// Hostile plans: a waypoint row that reads but is off the globe, or not
// finite, refuses the whole plan with its line; the ends of the ranges and
// rows of other codes are not checked against them.
TEST(HostileFiles, PlanOutOfRangeIsRefusedWhole) {
    struct Case {
        const char* row;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"11 CVNAB 3000 91 -122.25", "line 2: latitude 91 is outside -90..90"},
        {"11 CVNAB DCT 3000 -90.5 -122.25", "line 2: latitude -90.5 is outside -90..90"},
        {"11 CVNAB 3000 90.0000000001 -122.25", "line 2: latitude 90.0000000001 is outside -90..90"},
        {"11 CVNAB 3000 nan -122.25", "line 2: latitude nan is outside -90..90"},
        {"28 X 0 47.5 inf", "line 2: longitude inf is outside -180..180"},
        {"3 SEA V4 0 47.5 -180.25", "line 2: longitude -180.25 is outside -180..180"},
        {"2 NDB 200000 47.5 -122.25", "line 2: altitude 200000 is outside -2000..100000"},
        {"1 KSEA -inf 47.5 -122.25", "line 2: altitude -inf is outside -2000..100000"},
        {"11 EDGE 100000 90 -180\n11 EDGE -2000 -90 180", ""},
        {"5 OTHER 1e30 400 400", ""},  // not a waypoint code: skipped before any check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto plan = parse_fms_plan(std::string("1 KSEA 433 47.45 -122.31\n") + c.row + "\n");
        if (*c.error == '\0') {
            EXPECT_TRUE(plan) << plan.error().text;
        } else {
            ASSERT_FALSE(plan);
            EXPECT_EQ(plan.error().text, c.error);
        }
    }
}

// Airport names in the header do not make a plan: the second text names both and still fails.
TEST(FmsPlan, NoWaypointsIsAnError) {
    for (const char* text : {"", "I\n1100 Version\nCYCLE 2401\nADEP KSEA\nADES KPDX\nNUMENR 0\n",
                             "5 NOPE 0 47 -122\n"}) {
        const auto plan = parse_fms_plan(text);
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.error().text, "No valid waypoints found in .fms plan");
    }
}

TEST(FmsPlan, ListingFiltersAndSorts) {
    test::ScratchDir dir;
    // The plan folder does not exist yet, which must give an empty list.
    EXPECT_TRUE(list_fms_plans(dir.path).empty());
    for (const char* name : {"b.fms", "a.FMS", "C.Fms", "d.fms.bak", "e.txt", ".fms", "f.fmsx", "a.fms"})
        dir.write(fs::path("Output/FMS plans") / name, "1 KSEA 433 47.45 -122.31\n");
    dir.write("Output/FMS plans/deeper/g.fms", "1 KSEA 433 47.45 -122.31\n");
    std::vector<std::string> names;
    for (const fs::path& p : list_fms_plans(dir.path)) {
        EXPECT_EQ(p.parent_path(), dir.path / "Output/FMS plans");
        names.push_back(p.filename().string());
    }
    // The order is by character code, capitals first, so C.Fms precedes a.FMS, and a.FMS precedes
    // a.fms. Those last two differ only in case, so the test needs a file system that tells them
    // apart.
    EXPECT_EQ(names, (std::vector<std::string>{"C.Fms", "a.FMS", "a.fms", "b.fms"}));
}

TEST(FmsPlan, LoadChecksText) {
    test::ScratchDir dir;
    EXPECT_FALSE(load_fms_plan(dir.path / "none.fms"));
    // The byte 0xFF cannot occur in UTF-8, and here it refuses the file; a forest file holding one
    // still loads.
    EXPECT_FALSE(load_fms_plan(dir.write("bad.fms", "1 KSEA\xff 433 47.45 -122.31\n")));
    EXPECT_TRUE(load_fms_plan(dir.write("good.fms", "1 KSEA 433 47.45 -122.31\n")));
}

// Only regular files up to 1 MiB are read; a FIFO named like a plan fails at
// once instead of waiting for a writer.
TEST(FmsPlan, LoadReadsRegularFilesUpTo1MiB) {
    test::ScratchDir dir;
    const std::string row = "1 KSEA 433 47.45 -122.31\n";
    std::string full = row;
    // Pads the row with blanks to exactly the limit, so this file and the next differ by a single
    // byte and only the size can decide.
    full.resize(kFmsPlanMaxBytes, ' ');
    EXPECT_TRUE(load_fms_plan(dir.write("full.fms", full)));
    EXPECT_FALSE(load_fms_plan(dir.write("over.fms", full + " ")));
    fs::create_directories(dir.path / "folder.fms");
    EXPECT_FALSE(load_fms_plan(dir.path / "folder.fms"));
    const fs::path fifo = dir.path / "pipe.fms";
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did so
    // would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto piped = load_fms_plan(fifo);
    ASSERT_FALSE(piped);
    EXPECT_NE(piped.error().text.find("not a regular file"), std::string::npos) << piped.error().text;
}

TEST(FmsPlan, DemoPlansParse) {
    const auto plans = list_fms_plans(CORVANE_DEMO_DIR);
    // The exact count must follow the demo folder when plans are added or removed; it also keeps
    // the loop below from passing on an empty list.
    ASSERT_EQ(plans.size(), 2u);
    for (const fs::path& p : plans) {
        const auto plan = load_fms_plan(p);
        ASSERT_TRUE(plan) << p << ": " << plan.error().text;
        EXPECT_GE(plan->waypoints.size(), 4u);
        EXPECT_TRUE(plan->departure == "KSEA" || plan->destination == "KSEA") << p;
    }
}
