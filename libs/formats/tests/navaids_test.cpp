#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;

namespace {

constexpr const char* kNavHead = "I\n1150 Version - test\n\n";
constexpr const char* kFixHead = "I\n1101 Version - test\n\n";

std::vector<std::string> idents(const std::vector<Navaid>& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n.ident);
    return out;
}

std::vector<std::string> idents(const std::vector<Fix>& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f.ident);
    return out;
}

}  // namespace

// [SECTION] Great circle

TEST(GreatCircle, KnownPairs) {
    struct Case {
        double lat1, lon1, lat2, lon2;
        float distance_nm, bearing_deg;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0.0f, 0.0f},
        {47.5, -122.3, 47.5, -122.3, 0.0f, 0.0f},
        {0, 0, 0, 1, 60.04f, 90.0f},
        {0, 0, 1, 0, 60.04f, 0.0f},
        {0, 0, 0, -1, 60.04f, 270.0f},
        {0, 0, -1, 0, 60.04f, 180.0f},
        {0, 179.5, 0, -179.5, 60.04f, 90.0f},  // across the date line
        {0, 0, 0, 180, 10807.28f, 90.0f},      // half the world, no NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("({:.1f},{:.1f}) to ({:.1f},{:.1f})", c.lat1, c.lon1, c.lat2, c.lon2));
        const GreatCircle gc = great_circle(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(gc.distance_nm, c.distance_nm, 0.01f);
        EXPECT_NEAR(gc.bearing_deg, c.bearing_deg, 0.001f);
        EXPECT_GE(gc.bearing_deg, 0.0f);
        EXPECT_LT(gc.bearing_deg, 360.0f);
    }
    // Initial bearing, not the rhumb line: north-east from 45° N to the east.
    EXPECT_LT(great_circle(45, 0, 45, 10).bearing_deg, 90.0f);
}

// [SECTION] Navaids

TEST(Navaids, RowKindsAndFields) {
    const std::string text = std::string(kNavHead) +
                             "2 47.01 -122.00 380 362 25 0.000 ZE ZEFRA LOM  NDB\n"
                             "3 47.02 -122.00 354 11630 130 16.000 SEA SEATTLE VORTAC\n"
                             "4 47.03 -122.00 433 11030 18 160.000 ISEA KSEA 16L ILS-cat-I\n"
                             "5 47.04 -122.00 21 10990 18 135.000 IBFI KBFI 14R LOC\n"
                             "6 47.05 -122.00 433 11030 10 300160.000 ISEA KSEA 16L GS\n"
                             "7 47.06 -122.00 380 0 0 160.000 ---- KSEA 16L OM\n"
                             "8 47.06 -122.00 380 0 0 160.000 ---- KSEA 16L MM\n"
                             "9 47.06 -122.00 380 0 0 160.000 ---- KSEA 16L IM\n"
                             "12 47.07 -122.00 433 11030 18 0.000 ISEA KSEA 16L DME-ILS\n"
                             "13 47.08 -122.00 21 10990 x 0.000 IBFI KBFI 14R DME\n"
                             "14 47.09 -122.00 21 10990 25 0.000 FPAP KBFI 14R LPV\n"
                             "03 47.09 -122.00 21 11000 25 0.000 ZERO LED\n"
                             "3 47.09 -122.00 21 11000 25 0.000 SHORT\n"  // 8 words
                             "3\t47.09 -122.00 21 11000 25 0.000 TAB SEP\n"
                             "3 47.09 -122.00 high freq 25 0.000 BAD NUMBERS\n"
                             "99\n";
    const auto list = parse_navaids_near(text, 47.0, -122.0, 30.0f, 100);
    ASSERT_EQ(idents(list), (std::vector<std::string>{"ZE", "SEA", "ISEA", "IBFI", "ISEA", "ISEA", "IBFI", "TAB",
                                                      "BAD"}));
    const std::vector<NavaidKind> kinds = {NavaidKind::Ndb,        NavaidKind::Vor, NavaidKind::Localizer,
                                           NavaidKind::Localizer,  NavaidKind::Glideslope, NavaidKind::Dme,
                                           NavaidKind::Dme,        NavaidKind::Vor, NavaidKind::Vor};
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].kind, kinds[i]) << i;
    EXPECT_EQ(static_cast<int>(NavaidKind::Dme), 4);

    EXPECT_FLOAT_EQ(list[0].frequency, 362.0f);  // NDB: kHz as written
    EXPECT_EQ(list[0].name, "ZEFRA LOM NDB");
    EXPECT_FLOAT_EQ(list[0].elevation_ft, 380.0f);
    EXPECT_FLOAT_EQ(list[1].frequency, 116.3f);
    EXPECT_EQ(list[1].name, "SEATTLE VORTAC");
    EXPECT_FLOAT_EQ(list[1].range_nm, 130.0f);
    EXPECT_DOUBLE_EQ(list[1].lat, 47.02);
    EXPECT_EQ(list[2].name, "KSEA 16L ILS-cat-I");
    EXPECT_FLOAT_EQ(list[6].range_nm, 25.0f);  // range not a number
    EXPECT_FLOAT_EQ(list[8].elevation_ft, 0.0f);
    EXPECT_FLOAT_EQ(list[8].frequency, 0.0f);
    EXPECT_NEAR(list[1].distance_nm, 1.2f, 0.01f);
    EXPECT_NEAR(list[1].bearing_deg, 0.0f, 0.001f);
}

TEST(Navaids, RangeBoxAndOrder) {
    // One navaid per line about `nm` north of 47 N (a minute of latitude is
    // 1.0007 nm on this sphere).
    const auto row = [](const char* ident, double nm) {
        return fmt::format("3 {:.6f} -122.0 0 11000 40 0.0 {} NAME\n", 47.0 + nm / 60.0, ident);
    };
    const std::string text = std::string(kNavHead) + row("FAR", 31.0) + row("D20", 20.0) + row("D5", 5.0) +
                             row("EQ1", 10.0) + row("D29", 29.0) + row("EQ2", 10.0) + row("EQ3", 10.0) + "99\n";
    EXPECT_EQ(idents(parse_navaids_near(text, 47.0, -122.0, 30.0f, 12)),
              (std::vector<std::string>{"D5", "EQ1", "EQ2", "EQ3", "D20", "D29"}));
    // At most the given count, the nearest ones; equal distances keep file order.
    EXPECT_EQ(idents(parse_navaids_near(text, 47.0, -122.0, 30.0f, 3)),
              (std::vector<std::string>{"D5", "EQ1", "EQ2"}));
    EXPECT_TRUE(parse_navaids_near(text, 47.0, -122.0, 30.0f, 0).empty());
}

TEST(Navaids, NonNumbersAndBadBytes) {
    const std::string text = std::string(kNavHead) +
                             "3 nan -122.0 0 11000 40 0.0 NAN NAME\n"
                             "3 47.0 inf 0 11000 40 0.0 INF NAME\n"
                             "3 47.01 -122.0 0 11000 40 0.0 S\xc9" "A S\xe9 Attle\n";
    const auto list = parse_navaids_near(text, 47.0, -122.0, 30.0f, 12);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ident, "S\xEF\xBF\xBD" "A");
    EXPECT_EQ(list[0].name, "S\xEF\xBF\xBD Attle");
}

// [SECTION] Fixes

TEST(Fixes, RowsRangeAndOrder) {
    const std::string text = std::string(kFixHead) +
                             "47.100000000 -122.000000000 D6\n"
                             "47.050000000 -122.000000000 D3 ENRT K1 2097234\n"
                             "I\n"
                             "A\n"
                             "99\n"
                             "47.300000000 -122.000000000 D18\n"   // read on after a 99 line
                             "47.050000000 -122.000000000 SAME\n"
                             "47.420000000 -122.000000000 D25\n"   // 25.2 nm: out of a 25 nm range
                             "47.2 -122.0\n"                        // no ident
                             "north -122.0 BAD\n"
                             "47.2\t-122.0\tTABS\n"
                             "  47.2 -122.0 SPACED  \n";
    const auto list = parse_fixes_near(text, 47.0, -122.0, 25.0f, 24);
    EXPECT_EQ(idents(list), (std::vector<std::string>{"D3", "SAME", "D6", "TABS", "SPACED", "D18"}));
    EXPECT_NEAR(list[0].distance_nm, 3.0f, 0.01f);
    EXPECT_NEAR(list[0].bearing_deg, 0.0f, 0.001f);
    EXPECT_DOUBLE_EQ(list[0].lat, 47.05);
    EXPECT_EQ(idents(parse_fixes_near(text, 47.0, -122.0, 25.0f, 2)), (std::vector<std::string>{"D3", "SAME"}));
    // The range is inclusive: a fix at exactly the range is kept.
    const float d18 = great_circle(47.0, -122.0, 47.3, -122.0).distance_nm;
    const auto at_range = parse_fixes_near(text, 47.0, -122.0, d18, 24);
    EXPECT_EQ(at_range.back().ident, "D18");
}

TEST(Fixes, NumberForms) {
    // Latitudes written with a sign, an exponent or no fraction are read like
    // any other; rows far away are skipped whatever their form.
    const std::string text = std::string(kFixHead) +
                             "4.71e1 -122.0 EXP\n"
                             "+47.2 -122.0 PLUS\n"
                             "47 -122.1 WHOLE\n"
                             "47. -122.2 DOT\n"
                             "-47.0 -122.0 SOUTH\n"
                             "12.5 -122.0 FAR\n"
                             "470e-1 -122.3 SMALLEXP\n";
    EXPECT_EQ(idents(parse_fixes_near(text, 47.0, -122.0, 25.0f, 24)),
              (std::vector<std::string>{"WHOLE", "EXP", "DOT", "PLUS", "SMALLEXP"}));
    const std::string south = std::string(kFixHead) + "-46.9 10.0 S1\n-47 10.0 S2\n-0.1 0.0 EQ\n";
    EXPECT_EQ(idents(parse_fixes_near(south, -47.0, 10.0, 25.0f, 24)), (std::vector<std::string>{"S2", "S1"}));
    EXPECT_EQ(idents(parse_fixes_near(south, 0.0, 0.0, 25.0f, 24)), std::vector<std::string>{"EQ"});
}

TEST(NavRows, LatitudeWordsJudgedLikeAnyNumber) {
    // Rows are first judged by their latitude's leading bytes on the raw
    // text; a word those cannot settle must still read as the number rules
    // say, whether it is found (in range of 47 N 122 W) or skipped.
    struct Case {
        const char* latitude;
        bool found;
    };
    const std::vector<Case> cases = {
        {"47.1", true},    {"047.1", true},  {"+47.1", true},  {"4.71e1", true},  {"4.71E+1", true},
        {"471e-1", true},  {".471e2", true}, {"47.", true},    {"47", true},      {"47.1.2", false},
        {"4x.1", false},   {"47-", false},   {"--47.1", false}, {"47e", false},   {"4.7e", false},
        {"0x2F", false},   {"nan", false},   {"-47.1", false}, {"-", false},      {"", false},
        {"46.1", false},   {"4.71e0", false}, {"470", false},  {"4", false},      {"-4.71e1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        // The word leads the fix row and is the second word of the navaid
        // row; an empty word leaves the row a word short.
        const std::string fix = fmt::format("{}{} -122.0 HERE ENRT K1\n", kFixHead, c.latitude);
        const std::string nav =
            fmt::format("{}3 {} -122.0 0 11000 40 0.0 HERE NAME\n", kNavHead, c.latitude);
        const std::vector<std::string> want = c.found ? std::vector<std::string>{"HERE"} : std::vector<std::string>{};
        EXPECT_EQ(idents(parse_fixes_near(fix, 47.0, -122.0, 25.0f, 24)), want);
        EXPECT_EQ(idents(parse_navaids_near(nav, 47.0, -122.0, 30.0f, 12)), want);
    }
}

TEST(Fixes, Latin1NamesReadWithReplacement) {
    const std::string text = std::string(kFixHead) + "47.1 -122.0 K\xd6LN\n47.2 -122.0 \xe9T\xe9\n99\n";
    const auto list = parse_fixes_near(text, 47.0, -122.0, 25.0f, 24);
    EXPECT_EQ(idents(list), (std::vector<std::string>{"K\xEF\xBF\xBDLN", "\xEF\xBF\xBDT\xEF\xBF\xBD"}));
}

// [SECTION] Search box

TEST(NavSearchBox, NoRecordInRangeIsDropped) {
    // The latitude and longitude box only spares the exact distance test: it
    // wraps at 180 degrees and widens towards the poles, so every navaid and
    // fix within range is found.
    struct Case {
        const char* what;
        double lat, lon;
        float range_nm;
        std::vector<std::pair<double, double>> records;  // named P0, P1, ... in file order
        std::vector<std::string> found;                  // nearest first
    };
    const std::vector<Case> cases = {
        {"query at -180, records on both sides", 0.0, -180.0, 30.0f, {{0.0, 179.9}, {0.0, -179.9}, {0.0, 179.0}},
         {"P0", "P1"}},
        {"query at +180, the same answer", 0.0, 180.0, 30.0f, {{0.0, 179.9}, {0.0, -179.9}, {0.0, 179.0}},
         {"P0", "P1"}},
        {"record written as +180 and -180", 10.0, 179.95, 30.0f, {{10.0, -180.0}, {10.0, 180.0}}, {"P0", "P1"}},
        // 4.37 degrees of longitude at 79 N are 50 nm.
        {"79 N, 50 nm due east", 79.0, 10.0, 60.0f, {{79.0, 14.37}, {79.0, 16.0}}, {"P0"}},
        // The box reaches the pole: every longitude.
        {"near the pole, across the pole", 89.5, 0.0, 60.0f, {{89.5, 6.0}, {89.5, -5.4}, {89.6, 170.0}},
         {"P1", "P0", "P2"}},
        {"away from the poles, as before", 47.0, -122.0, 25.0f, {{47.0, -121.5}, {47.0, -121.3}}, {"P0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string nav = kNavHead, fix = kFixHead;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            const auto [lat, lon] = c.records[i];
            nav += fmt::format("3 {:.6f} {:.6f} 0 11000 40 0.0 P{} NAME\n", lat, lon, i);
            fix += fmt::format("{:.9f} {:.9f} P{}\n", lat, lon, i);
        }
        EXPECT_EQ(idents(parse_navaids_near(nav, c.lat, c.lon, c.range_nm, 12)), c.found);
        EXPECT_EQ(idents(parse_fixes_near(fix, c.lat, c.lon, c.range_nm, 24)), c.found);
    }
}

// [SECTION] Row layouts

namespace {

// How rows are laid out: what leads each, what stands between its words,
// the width words are right-aligned to (0: none), the line end, and whether
// the last line lacks its line end.
struct RowLayout {
    const char* what;
    std::string lead, between;
    std::size_t width;
    std::string end;
    bool cut_last;
};

// Every field of each record, exactly.
std::vector<std::string> records(const std::vector<Navaid>& list) {
    std::vector<std::string> out;
    for (const Navaid& n : list)
        out.push_back(fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", n.ident, n.name, n.lat, n.lon, n.elevation_ft,
                                  n.frequency, n.range_nm, n.distance_nm, n.bearing_deg, static_cast<int>(n.kind)));
    return out;
}

std::vector<std::string> records(const std::vector<Fix>& list) {
    std::vector<std::string> out;
    for (const Fix& f : list)
        out.push_back(fmt::format("{}|{}|{}|{}|{}", f.ident, f.lat, f.lon, f.distance_nm, f.bearing_deg));
    return out;
}

std::string lay_out(const std::vector<std::vector<std::string>>& rows, const RowLayout& layout) {
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        text += layout.lead;
        for (std::size_t w = 0; w < rows[r].size(); ++w)
            text += fmt::format("{}{:>{}}", w ? layout.between : "", rows[r][w], layout.width);
        if (!(layout.cut_last && r + 1 == rows.size())) text += layout.end;
    }
    return text;
}

// Rows led by more blanks than the scans' quick test reads are judged word
// by word: the records every other layout must give.
const RowLayout kWordByWord{"a run of blanks past the quick test", std::string(20, ' '), " ", 0, "\n", false};

const std::vector<RowLayout> kRowLayouts = {
    {"one blank", "", " ", 0, "\n", false},
    {"two blanks", "", "  ", 0, "\n", false},
    {"a leading blank", " ", " ", 0, "\n", false},
    {"column-aligned", "", " ", 6, "\n", false},
    {"tabs", "\t", "\t", 0, "\n", false},
    {"blanks and tabs", " \t", "\t  ", 0, "\n", false},
    {"CR LF", "", "  ", 0, "\r\n", false},
    {"a cut last line", " ", "  ", 0, "\n", true},
    {"CR LF and a cut last line", "", " ", 6, "\r\n", true},
};

}  // namespace

TEST(NavRows, RealFileLayoutsGiveTheSameRecords) {
    // Near 47 N 122 W: rows in range, far away (south, single-digit
    // latitudes), markers, a row a word short, and a last row in range.
    const std::vector<std::vector<std::string>> nav_rows = {
        {"I"},
        {"1150", "Version", "-", "test"},
        {},
        {"3", "47.02", "-122.00", "354", "11630", "130", "16.000", "SEA", "SEATTLE", "VORTAC"},
        {"2", "47.01", "-122.00", "380", "362", "25", "0.000", "ZE", "ZEFRA", "LOM", "NDB"},
        {"7", "47.06", "-122.00", "380", "0", "0", "160.000", "----", "KSEA", "16L", "OM"},
        {"12", "47.07", "-122.00", "433", "11030", "18", "0.000", "ISEA", "KSEA", "16L", "DME-ILS"},
        {"13", "-47.07", "-122.00", "21", "10990", "25", "0.000", "SOUTH", "KBFI", "14R", "DME"},
        {"3", "7.02", "-122.00", "0", "11000", "40", "0.0", "LOW", "NAME"},
        {"4", "46.99", "-121.99", "433", "11030", "18", "160.000", "ISEA", "KSEA", "16L", "ILS-cat-I"},
        {"14", "47.09", "-122.00", "21", "10990", "25", "0.000", "FPAP", "KBFI", "14R", "LPV"},
        {"3", "47.03", "-122.00", "354", "11630", "130", "16.000", "SHORT"},
        {"99"},
        {"6", "47.05", "-122.00", "433", "11030", "10", "300160.000", "LAST", "KSEA", "16L", "GS"},
    };
    const std::vector<std::vector<std::string>> fix_rows = {
        {"I"},
        {"1101", "Version", "-", "test"},
        {},
        {"47.100000000", "-122.000000000", "D6"},
        {"-47.100000000", "-122.000000000", "SOUTH"},
        {"7.100000000", "-122.000000000", "LOW", "ENRT", "K1"},
        {"47.050000000", "-122.000000000", "D3", "ENRT", "K1", "2097234"},
        {"47.2", "-122.0"},
        {"99"},
        {"47.300000000", "-122.000000000", "LAST"},
    };
    test::ScratchDir dir;
    const auto navaids_of = [&](const RowLayout& layout) {
        const std::string text = lay_out(nav_rows, layout);
        auto from_file = load_navaids_near(dir.write("earth_nav.dat", text), 47.0, -122.0, 30.0f, 12);
        auto in_memory = parse_navaids_near(text, 47.0, -122.0, 30.0f, 12);
        EXPECT_TRUE(from_file.has_value());
        EXPECT_EQ(records(from_file.value_or(std::vector<Navaid>{})), records(in_memory));
        return in_memory;
    };
    const auto fixes_of = [&](const RowLayout& layout) {
        const std::string text = lay_out(fix_rows, layout);
        auto from_file = load_fixes_near(dir.write("earth_fix.dat", text), 47.0, -122.0, 25.0f, 24);
        auto in_memory = parse_fixes_near(text, 47.0, -122.0, 25.0f, 24);
        EXPECT_TRUE(from_file.has_value());
        EXPECT_EQ(records(from_file.value_or(std::vector<Fix>{})), records(in_memory));
        return in_memory;
    };
    const std::vector<Navaid> navaids = navaids_of(kWordByWord);
    const std::vector<Fix> fixes = fixes_of(kWordByWord);
    ASSERT_EQ(idents(navaids), (std::vector<std::string>{"ZE", "ISEA", "SEA", "LAST", "ISEA"}));
    EXPECT_EQ(navaids[2].name, "SEATTLE VORTAC");
    EXPECT_FLOAT_EQ(navaids[2].frequency, 116.3f);
    ASSERT_EQ(idents(fixes), (std::vector<std::string>{"D3", "D6", "LAST"}));
    for (const RowLayout& layout : kRowLayouts) {
        SCOPED_TRACE(layout.what);
        EXPECT_EQ(records(navaids_of(layout)), records(navaids));
        EXPECT_EQ(records(fixes_of(layout)), records(fixes));
    }
}

// [SECTION] Row kinds

namespace {

// The words of an earth_nav.dat row.
struct NavRowWords {
    int code;
    double lat, lon;
    int elevation_ft, frequency, range_nm;
    double extra;  // the word not read: variation, bearing or DME bias
    std::string ident, name;
};

// Laid out in the columns of the published files (the scans' quick test):
// "12 -09.43000000  147.21000000    128 11010  18       0.200 IXX  TEST 14L DME-ILS".
std::string nav_row_in_columns(const NavRowWords& r) {
    return fmt::format("{:<2} {: 012.8f} {: 013.8f} {:>6} {:>5} {:>3} {:>11.3f} {:<4} {}", r.code, r.lat, r.lon,
                       r.elevation_ft, r.frequency, r.range_nm, r.extra, r.ident, r.name);
}

// The columns with a field of one column for a code of one digit, the
// latitude and longitude not zero-padded: "2  47.63252778 -122.38952778 ...".
std::string nav_row_in_narrow_columns(const NavRowWords& r) {
    return fmt::format("{} {:12.8f} {:13.8f} {:>6} {:>5} {:>3} {:>11.3f} {:<4} {}", r.code, r.lat, r.lon,
                       r.elevation_ft, r.frequency, r.range_nm, r.extra, r.ident, r.name);
}

// The same words one blank apart (judged by the words in the row's head).
std::string nav_row_in_words(const NavRowWords& r) {
    return fmt::format("{} {:.8f} {:.8f} {} {} {} {:.3f} {} {}", r.code, r.lat, r.lon, r.elevation_ft, r.frequency,
                       r.range_nm, r.extra, r.ident, r.name);
}

// Led by more blanks than the quick tests look at: judged word by word.
std::string nav_row_word_by_word(const NavRowWords& r) { return std::string(40, ' ') + nav_row_in_words(r); }

// One row of every code from 2 to 13 near (lat, lon), each a little further
// away than the one before, and the same rows far away: in the other
// hemisphere, on the other side of the globe, and a degree north and south
// (whose latitudes share their first digits with the near ones).
std::vector<NavRowWords> nav_rows_of_every_code(double lat, double lon) {
    std::vector<NavRowWords> rows;
    for (int code = 2; code <= 13; ++code) {
        const double k = code - 1;
        const std::string ident = fmt::format("C{}", code);
        const auto row = [&](double at_lat, double at_lon, const std::string& id) {
            const bool ils_part = code >= 4 && code <= 9;
            rows.push_back({code, at_lat, at_lon, 100 * code, code == 2 ? 362 : 10800 + code, 10 + code,
                            code == 6 ? 300163.48 : 0.2 * k, id,
                            ils_part ? fmt::format("KZZZ 16L KIND-{}", code) : fmt::format("PLACE {} DME-ILS", code)});
        };
        row(lat + 0.025 * k, lon - 0.02 * k, ident);
        row(-lat - (lat < 0 ? -1.0 : 1.0) * (0.7 + 0.01 * k), lon, ident + "S");
        row(lat, lon + (lon > 0 ? -180.0 : 180.0) + 0.01 * k, ident + "W");
        row(lat + 1.2 + 0.01 * k, lon, ident + "N");
        row(lat - 1.2 - 0.01 * k, lon, ident + "P");
    }
    return rows;
}

std::string nav_text(const std::vector<NavRowWords>& rows, std::string (*lay_out_row)(const NavRowWords&)) {
    std::string text = "I\r\n1150 Version - test\r\n\r\n";
    for (const NavRowWords& r : rows) text += lay_out_row(r) + "\r\n";
    return text + "99\r\n";
}

}  // namespace

TEST(NavRowKinds, EveryCodeInEveryHemisphereReadsTheSameFastAndSlow) {
    // Queries in the four quarters of the globe, on the equator and the prime
    // meridian, and with latitudes of one digit ("-09.43" in the columns).
    const std::vector<std::pair<double, double>> queries = {
        {47.449, -122.309}, {-33.946, 151.177}, {-9.443, -147.221}, {9.443, 147.221},
        {51.470, 0.454},    {-0.300, -0.400},   {0.150, 32.440},    {-77.850, 166.670},
    };
    test::ScratchDir dir;
    for (const auto& [lat, lon] : queries) {
        SCOPED_TRACE(fmt::format("query {:.3f} {:.3f}", lat, lon));
        const std::vector<NavRowWords> rows = nav_rows_of_every_code(lat, lon);
        const std::string slow = nav_text(rows, nav_row_word_by_word);
        const std::vector<Navaid> expected = parse_navaids_near(slow, lat, lon, 30.0f, 100);
        // Each near row of a navaid code, nearest first: every code but the
        // markers (7 to 9) and the codes of no navaid (10, 11).
        std::vector<std::string> want;
        for (int code : {2, 3, 4, 5, 6, 12, 13}) want.push_back(fmt::format("C{}", code));
        ASSERT_EQ(idents(expected), want);
        const std::vector<NavaidKind> kinds = {NavaidKind::Ndb,       NavaidKind::Vor,        NavaidKind::Localizer,
                                               NavaidKind::Localizer, NavaidKind::Glideslope, NavaidKind::Dme,
                                               NavaidKind::Dme};
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i].kind, kinds[i]) << i;
        const Navaid& ndb = expected[0];
        EXPECT_FLOAT_EQ(ndb.frequency, 362.0f);  // kHz as written
        EXPECT_FLOAT_EQ(ndb.elevation_ft, 200.0f);
        EXPECT_FLOAT_EQ(ndb.range_nm, 12.0f);
        EXPECT_NEAR(ndb.lat, lat + 0.025, 1e-8);
        EXPECT_NEAR(ndb.lon, lon - 0.02, 1e-8);
        EXPECT_EQ(ndb.name, "PLACE 2 DME-ILS");
        EXPECT_FLOAT_EQ(expected[1].frequency, 108.03f);
        EXPECT_EQ(expected[4].name, "KZZZ 16L KIND-6");
        EXPECT_FLOAT_EQ(expected[5].frequency, 108.12f);
        for (auto lay_out_row : {nav_row_in_columns, nav_row_in_narrow_columns, nav_row_in_words}) {
            const std::string text = nav_text(rows, lay_out_row);
            EXPECT_EQ(records(parse_navaids_near(text, lat, lon, 30.0f, 100)), records(expected));
            const auto from_file = load_navaids_near(dir.write("earth_nav.dat", text), lat, lon, 30.0f, 100);
            ASSERT_TRUE(from_file.has_value());
            EXPECT_EQ(records(*from_file), records(expected));
        }
    }
}

TEST(NavRowKinds, RowsAcrossTheBoxEdgesReadTheSameFastAndSlow) {
    // Rows every hundredth of a degree of latitude and every fiftieth of
    // longitude across the edges of the search box and of the range, in
    // both hemispheres, around the equator and the prime meridian and
    // across the date line: exactly the rows within range, as word by word.
    const std::vector<std::pair<double, double>> queries = {
        {47.0, -122.0}, {-47.0, 122.0}, {-0.2, -0.3}, {0.25, 179.9}, {9.7, -9.9}, {-9.8, 10.1},
    };
    for (const auto& [lat, lon] : queries) {
        SCOPED_TRACE(fmt::format("query {:.2f} {:.2f}", lat, lon));
        std::vector<NavRowWords> rows;
        std::size_t in_range = 0;
        const auto row = [&](double at_lat, double at_lon) {
            if (at_lon > 180.0) at_lon -= 360.0;
            if (at_lon < -180.0) at_lon += 360.0;
            // As the rows write them.
            at_lat = std::stod(fmt::format("{:.8f}", at_lat));
            at_lon = std::stod(fmt::format("{:.8f}", at_lon));
            const int code = std::vector<int>{2, 3, 4, 5, 6, 12, 13}[rows.size() % 7];
            rows.push_back({code, at_lat, at_lon, 0, 11000, 40, 0.0, fmt::format("R{}", rows.size()), "NAME"});
            if (great_circle(lat, lon, at_lat, at_lon).distance_nm <= 30.0f) ++in_range;
        };
        for (int i = -80; i <= 80; ++i) row(lat + 0.01 * i, lon + 0.001 * i);
        for (int j = -80; j <= 80; ++j) row(lat - 0.003 * j, lon + 0.02 * j);
        const auto expected = parse_navaids_near(nav_text(rows, nav_row_word_by_word), lat, lon, 30.0f, 1000);
        EXPECT_EQ(expected.size(), in_range);
        EXPECT_GT(in_range, 50u);
        for (auto lay_out_row : {nav_row_in_columns, nav_row_in_narrow_columns, nav_row_in_words})
            EXPECT_EQ(records(parse_navaids_near(nav_text(rows, lay_out_row), lat, lon, 30.0f, 1000)), records(expected));
    }
}

TEST(NavRowKinds, ColumnRowsWithExponentsAreReadLikeAnyOther) {
    // Rows in the columns whose latitude carries an exponent, or runs past
    // the columns, are read by their value, not by their first digits.
    const std::string text = std::string(kNavHead) +
                             "3   04.7e+00001 -122.30000000      0 11000  40       0.000 EXP1 NAME\r\n"
                             "3   47.4e+00000 -122.30000000      0 11000  40       0.000 EXP2 NAME\r\n"
                             "3   47.4E+00000 -122.30000000      0 11000  40       0.000 EXP3 NAME\r\n"
                             "3  -4.74e+00001 -122.30000000      0 11000  40       0.000 SOUTH NAME\r\n"
                             "12  470.0e-0001 -122.30000000      0 11000  40       0.000 EXP4 NAME\r\n"
                             "12  47.4000000000000e0 -122.3  0 11000  40       0.000 LONG NAME\r\n"
                             "2   12.00000000 -122.30000000      0 11000  40       0.000 FAR NAME\r\n"
                             "99\r\n";
    EXPECT_EQ(idents(parse_navaids_near(text, 47.449, -122.309, 30.0f, 12)),
              (std::vector<std::string>{"EXP2", "EXP3", "LONG", "EXP1", "EXP4"}));
    const std::string fixes = std::string(kFixHead) +
                              "  4.72e+0001 -122.300000000 EXP1 ENRT K1\r\n"
                              " 47.4e+00000 -122.300000000 EXP2 ENRT K1\r\n"
                              " -4.74e+0001 -122.300000000 SOUTH ENRT K1\r\n"
                              " 47.40000000000e0 -122.3 LONG ENRT K1\r\n"
                              " 12.000000000 -122.300000000 FAR ENRT K1\r\n"
                              "99\r\n";
    EXPECT_EQ(idents(parse_fixes_near(fixes, 47.449, -122.309, 25.0f, 24)),
              (std::vector<std::string>{"EXP2", "LONG", "EXP1"}));
}

namespace {

// The words of an earth_fix.dat row in the columns of the published
// layouts, the newer (" 39.955873123  -77.324916670 ABCDE ENRT K1 4530263")
// and the older (" 45.842389 -115.000000 10067"); one blank apart; and led
// by blanks past the quick tests.
std::string fix_row_in_columns(double lat, double lon, const std::string& name) {
    return fmt::format("{:>13.9f} {:>14.9f} {} ENRT K1 4530263", lat, lon, name);
}
std::string fix_row_in_older_columns(double lat, double lon, const std::string& name) {
    return fmt::format("{:>10.6f} {:>11.6f} {}", lat, lon, name);
}
std::string fix_row_in_words(double lat, double lon, const std::string& name) {
    return fmt::format("{:.9f} {:.9f} {} ENRT K1 4530263", lat, lon, name);
}
std::string fix_row_word_by_word(double lat, double lon, const std::string& name) {
    return std::string(40, ' ') + fix_row_in_words(lat, lon, name);
}

}  // namespace

TEST(FixRowLayouts, EachLayoutAndAMixReadAsWordByWord) {
    // Five-letter and numbered names, latitudes of one and two digits of
    // both signs, and rows across the box's edges, as for navaids; positions
    // to six decimals, so every layout writes the same numbers.
    const std::vector<std::pair<double, double>> queries = {
        {47.449, -122.309}, {-33.946, 151.177}, {-9.443, -147.221}, {5.2, 0.1}, {-0.2, -0.3}, {0.25, 179.9},
    };
    static const char* const kNames[] = {"ZEFRA", "5040N", "50N40", "D045K", "CF13L", "50E20", "AB123"};
    using LayOut = std::string (*)(double, double, const std::string&);
    struct Layout {
        const char* name;
        std::vector<LayOut> by_turns;  // row i takes by_turns[i % size]
    };
    const Layout layouts[] = {
        {"newer columns", {fix_row_in_columns}},
        {"older columns", {fix_row_in_older_columns}},
        {"words", {fix_row_in_words}},
        {"mixed", {fix_row_in_columns, fix_row_in_older_columns, fix_row_in_older_columns, fix_row_in_words}},
    };
    for (const auto& [lat, lon] : queries) {
        SCOPED_TRACE(fmt::format("query {:.3f} {:.3f}", lat, lon));
        std::vector<std::tuple<double, double, std::string>> rows;
        std::size_t in_range = 0;
        const auto row = [&](double at_lat, double at_lon) {
            if (at_lon > 180.0) at_lon -= 360.0;
            if (at_lon < -180.0) at_lon += 360.0;
            at_lat = std::stod(fmt::format("{:.6f}", at_lat));
            at_lon = std::stod(fmt::format("{:.6f}", at_lon));
            rows.emplace_back(at_lat, at_lon, fmt::format("{}{}", kNames[rows.size() % 7], rows.size()));
            if (great_circle(lat, lon, at_lat, at_lon).distance_nm <= 25.0f) ++in_range;
        };
        for (int i = -80; i <= 80; ++i) row(lat + 0.01 * i, lon + 0.001 * i);
        for (int j = -80; j <= 80; ++j) row(lat - 0.003 * j, lon + 0.02 * j);
        row(-lat - 0.1, lon);
        row(lat, lon + 180.0);
        const auto text_of = [&](const std::vector<LayOut>& by_turns) {
            std::string text = "I\r\n1101 Version - test\r\n\r\n";
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto& [at_lat, at_lon, name] = rows[i];
                text += by_turns[i % by_turns.size()](at_lat, at_lon, name) + "\r\n";
            }
            return text + "99\r\n";
        };
        const auto expected = parse_fixes_near(text_of({fix_row_word_by_word}), lat, lon, 25.0f, 1000);
        EXPECT_EQ(expected.size(), in_range);
        EXPECT_GT(in_range, 40u);
        for (const Layout& layout : layouts)
            EXPECT_EQ(records(parse_fixes_near(text_of(layout.by_turns), lat, lon, 25.0f, 1000)), records(expected))
                << layout.name;
    }
}

// [SECTION] Files

TEST(NavFiles, LoadAndMissingFile) {
    const auto dir = std::filesystem::temp_directory_path() /
                     fmt::format("corvane_nav_{}", ::testing::UnitTest::GetInstance()->random_seed());
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "earth_fix.dat", std::ios::binary) << kFixHead << "47.1 -122.0 ONE\r\n47.2 -122.0 TWO\n99\n";
    std::ofstream(dir / "earth_nav.dat", std::ios::binary)
        << kNavHead << "3 47.02 -122.00 354 11630 130 16.000 SEA SEATTLE VORTAC\r\n99\n";
    const auto fixes = load_fixes_near(dir / "earth_fix.dat", 47.0, -122.0, 25.0f, 24);
    ASSERT_TRUE(fixes.has_value());
    EXPECT_EQ(idents(*fixes), (std::vector<std::string>{"ONE", "TWO"}));
    const auto navs = load_navaids_near(dir / "earth_nav.dat", 47.0, -122.0, 30.0f, 12);
    ASSERT_TRUE(navs.has_value());
    ASSERT_EQ(navs->size(), 1u);
    EXPECT_EQ((*navs)[0].name, "SEATTLE VORTAC");

    EXPECT_FALSE(load_fixes_near(dir / "missing.dat", 47.0, -122.0, 25.0f, 24).has_value());
    EXPECT_FALSE(load_navaids_near(dir / "missing.dat", 47.0, -122.0, 30.0f, 12).has_value());
    EXPECT_FALSE(load_navaids_near(dir, 47.0, -122.0, 30.0f, 12).has_value());  // a folder
    std::filesystem::remove_all(dir);
}

TEST(NavFiles, RowsAcrossTheReadBuffer) {
    // A row in range that begins a few bytes before the end of the first
    // buffer, cut anywhere (inside its latitude and its exponent too), is
    // found as when it lies whole in the buffer.
    test::ScratchDir dir;
    for (std::size_t before_edge = 1; before_edge <= 14; ++before_edge) {
        SCOPED_TRACE(before_edge);
        std::string fix = kFixHead, nav = kNavHead;
        const auto fill = [&](std::string& text, std::string_view far_row) {
            const std::size_t target = kNavDataBufferBytes - before_edge;
            while (text.size() + 2 * far_row.size() < target) text += far_row;
            text += std::string(target - text.size() - 1, '9') + "\n";  // no number: skipped
        };
        fill(fix, "-10.000000000 10.000000000 FAR ENRT K1 2097234\n");
        fill(nav, "3 -10.00000000 10.00000000 0 11000 40 0.0 FAR FAR AWAY\n");
        fix += "4.701e1 -122.0 EXP ENRT K1\n47.2 -122.0 NEAR\n99\n";
        nav += "3 4.701e1 -122.0 0 11000 40 0.0 EXP NAME\n3 47.2 -122.0 0 11000 40 0.0 NEAR NAME\n99\n";
        const auto fixes = load_fixes_near(dir.write("earth_fix.dat", fix), 47.0, -122.0, 25.0f, 24);
        const auto navs = load_navaids_near(dir.write("earth_nav.dat", nav), 47.0, -122.0, 30.0f, 12);
        ASSERT_TRUE(fixes.has_value() && navs.has_value());
        EXPECT_EQ(idents(*fixes), (std::vector<std::string>{"EXP", "NEAR"}));
        EXPECT_EQ(idents(*navs), (std::vector<std::string>{"EXP", "NEAR"}));
    }
}

TEST(NavFiles, CarriageReturnsOnlyReadAsFromMemory) {
    // Lines end at line feeds only: a file broken by carriage returns alone
    // is one long line, read the same from the file as from memory.
    test::ScratchDir dir;
    const std::string fix = "I\r1101 Version\r47.1 -122.0 ONE\r47.2 -122.0 TWO\r99\r";
    const std::string nav_led_by_row = "3 47.02 -122.0 354 11630 130 16.0 SEA SEATTLE\r3 47.03 -122.0 0 0 0 0 X Y\r";
    const std::string nav = std::string("I\r1150 Version\r") + nav_led_by_row;
    const auto fixes = load_fixes_near(dir.write("fix.dat", fix), 47.0, -122.0, 25.0f, 24);
    ASSERT_TRUE(fixes.has_value());
    EXPECT_EQ(idents(*fixes), idents(parse_fixes_near(fix, 47.0, -122.0, 25.0f, 24)));
    for (const std::string& text : {nav, nav_led_by_row}) {
        const auto navs = load_navaids_near(dir.write("nav.dat", text), 47.0, -122.0, 30.0f, 12);
        ASSERT_TRUE(navs.has_value());
        const auto in_memory = parse_navaids_near(text, 47.0, -122.0, 30.0f, 12);
        ASSERT_EQ(navs->size(), in_memory.size());
        for (std::size_t i = 0; i < navs->size(); ++i) EXPECT_EQ((*navs)[i].name, in_memory[i].name);
    }
    EXPECT_EQ(parse_navaids_near(nav_led_by_row, 47.0, -122.0, 30.0f, 12).size(), 1u);
}

TEST(NavFiles, DemoDataAgreesWithDemoAirport) {
    const std::filesystem::path root(CORVANE_DEMO_DIR);
    // Around the KSEA reference point, as the program loads them at start.
    const auto navs = load_navaids_near(root / "Resources/default data/earth_nav.dat", 47.449, -122.309, 30.0f, 12);
    ASSERT_TRUE(navs.has_value());
    const auto fixes = load_fixes_near(root / "Resources/default data/earth_fix.dat", 47.449, -122.309, 25.0f, 24);
    ASSERT_TRUE(fixes.has_value());
    EXPECT_GE(fixes->size(), 5u);
    // The final approach fix of 16L, and a point of the demo airways.
    for (const char* want : {"ZEFRA", "CVBRK"})
        EXPECT_TRUE(std::any_of(fixes->begin(), fixes->end(), [&](const Fix& f) { return f.ident == want; })) << want;

    const auto sea = load_apt_dat(root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", "KSEA");
    bool vor = false, ndb = false, loc = false, gs = false, dme = false;
    for (const Navaid& n : *navs) {
        vor |= n.kind == NavaidKind::Vor && n.ident == "SEA" && std::abs(n.frequency - 116.8f) < 0.03f;
        ndb |= n.kind == NavaidKind::Ndb;
        gs |= n.kind == NavaidKind::Glideslope && n.ident == "ISEA";
        dme |= n.kind == NavaidKind::Dme && n.ident == "ISEA";
        if (n.kind == NavaidKind::Localizer && n.ident == "ISEA") {
            loc = true;
            // The localizer stands past the far end of runway 16L, on its
            // centre line: seen from the 16L threshold it lies along the
            // runway's heading.
            ASSERT_TRUE(sea.has_value());
            const AptRunway& rwy = sea->runways[0];
            ASSERT_EQ(rwy.ident_1, "16L");
            const GreatCircle to_loc = great_circle(rwy.lat_1, rwy.lon_1, n.lat, n.lon);
            const GreatCircle along = great_circle(rwy.lat_1, rwy.lon_1, rwy.lat_2, rwy.lon_2);
            EXPECT_GT(to_loc.distance_nm, along.distance_nm);
            EXPECT_NEAR(to_loc.bearing_deg, along.bearing_deg, 0.05f);
            EXPECT_NEAR(along.bearing_deg, 160.0f, 0.1f);
        }
    }
    EXPECT_TRUE(vor && ndb && loc && gs && dme);
}
