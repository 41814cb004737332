/*
 * Checks the reading of one airport out of apt.dat text, from memory with parse_apt_dat and from
 * disk with load_apt_dat. Most tests go through airport_with, which puts the rows under test
 * between the KTST header and another airport's header, so the end of the airport is exercised as
 * well. Tables of short cases pair rows with what must remain of them; a malformed row costs at
 * most itself or a default value, not the airport. The file tests move headers across read buffer
 * edges and compare disk with memory, and the last one loads the demo airports and finds a taxi
 * route.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include "corvane/testing/scratch_dir.hpp"

#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/text.hpp"
#include "apt_dat_internal.hpp"

using namespace corvane;

namespace {

// None of these lines may pass for an airport header. "1100" begins with a 1, but the code has to
// match as a whole word.
constexpr const char* kFileHead = "I\n1100 Version - test data\n\n";
// The words are the code, the elevation, two more numbers, the ICAO and then the name, which may
// have several words or none.
constexpr const char* kAirportHeader = "1 433 1 0 KTST Test Field\n";
constexpr const char* kNextHeader = "1 12 0 0 KNXT Next Field\n";

// The test airport with `rows`, followed by another airport's header.
AptAirport airport_with(const std::string& rows, const char* after = kNextHeader) {
    // Passing an empty `after` leaves the end of the text as the only thing that finishes the
    // airport.
    const std::string text = std::string(kFileHead) + kAirportHeader + rows + after;
    auto r = parse_apt_dat(text, "KTST");
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
    // failure the caller gets an empty airport, so its own checks fail without touching a missing
    // value.
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message());
    return r ? *r : AptAirport{};
}

// Word 2 is the width and word 3 the surface. End 1 has its ident, latitude and longitude in words
// 9 to 11, end 2 in words 18 to 20. The line feed is part of the constant, so it can be put
// between other rows as it is.
const std::string kRunwayRow =
    "100 45.72 2 0 0.25 1 2 1 16L 47.46 -122.31 0 0 3 11 1 0 34R 47.43 -122.30 0 0 3 0 1 0\n";

using TempDir = corvane::test::ScratchDir;

}  // namespace

// [SECTION] Header and scan

TEST(AptDatHeader, MatchingRules) {
    // The last three fields are compared only when `found` is true.
    struct Case {
        const char* what;
        std::string text;
        const char* request;
        bool found;
        const char* icao;
        const char* name;
        float elevation_ft;
    };
    // An unusable header is passed over and the search goes on: "high" is no elevation, so the
    // second KSEA row, with 7, is taken. Of two good rows the first wins. The name is put together
    // again from the words after the ICAO, which turns the double blank of "Seattle  Field" into
    // one. Unicode white space around a row is trimmed like plain blanks.
    const std::vector<Case> cases = {
        {"lower-case request", "1 433 1 0 KSEA Seattle  Field\n", "ksea", true, "KSEA", "Seattle Field", 433.0f},
        {"icao kept as written", "1 10 0 0 KsEa Mixed\n", "KSEA", true, "KsEa", "Mixed", 10.0f},
        {"no name", "1 -12.5 0 0 KSEA\n", "KSEA", true, "KSEA", "", -12.5f},
        {"tab after code", "1\t433\t1\t0\tKSEA\tTabbed Name\n", "KSEA", true, "KSEA", "Tabbed Name", 433.0f},
        {"leading white space", "   1 5 0 0 KSEA Indented\n", "KSEA", true, "KSEA", "Indented", 5.0f},
        {"first of two", "1 1 0 0 KSEA First\n1 2 0 0 KSEA Second\n", "KSEA", true, "KSEA", "First", 1.0f},
        {"bad elevation skipped", "1 high 0 0 KSEA Bad\n1 7 0 0 KSEA Good\n", "KSEA", true, "KSEA", "Good", 7.0f},
        {"too few words", "1 433 1 KSEA\n", "KSEA", false, "", "", 0.0f},
        {"code 10 is no header", "10 433 1 0 KSEA Old\n", "KSEA", false, "", "", 0.0f},
        {"seaplane base", "16 5 0 0 KSEA Float\n", "KSEA", true, "KSEA", "Float", 5.0f},
        {"heliport, tab after code", "17\t30\t0\t0\tKSEA\tPad\n", "KSEA", true, "KSEA", "Pad", 30.0f},
        {"code 160 is no header", "160 5 0 0 KSEA Float\n", "KSEA", false, "", "", 0.0f},
        {"led by U+3000", "\u3000" "1 5 0 0 KSEA Wide Space\n", "KSEA", true, "KSEA", "Wide Space", 5.0f},
        {"name ends in U+00A0", "1 5 0 0 KSEA Field\u00a0\n", "KSEA", true, "KSEA", "Field", 5.0f},
        {"other icao", "1 433 1 0 KSEAX Longer\n", "KSEA", false, "", "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = parse_apt_dat(std::string(kFileHead) + c.text + "99\n", c.request);
        ASSERT_EQ(r.has_value(), c.found);
        if (!c.found) {
            EXPECT_EQ(r.error().kind, ErrorKind::NotFound);
            // There is no airport to look at in this case, and the checks below would dereference
            // an empty result.
            continue;
        }
        EXPECT_EQ(r->icao, c.icao);
        EXPECT_EQ(r->name, c.name);
        // Exact comparison works here because all the elevations, -12.5 included, can be held in a
        // float without rounding.
        EXPECT_EQ(r->elevation_ft, c.elevation_ft);
    }
}

TEST(AptDatHeader, AirportEndsAtNextHeader) {
    // A lone "1" and a row-1 look-alike do not end the airport; a header with
    // a tab after the code does, even malformed.
    const std::string rows =
        "1\n"
        "19 47.1 -122.1 1 WS\n"
        "10 47.2 -122.2 1 WS\n"
        "19 47.3 -122.3 1 WS\n";
    // The two windsocks of `rows` count, the one behind the next header does not. "1 x" has no
    // valid elevation and could not be found as an airport itself, but it still ends the one
    // before.
    EXPECT_EQ(airport_with(rows, "1\tbroken\n19 47.4 -122.4 1 WS\n").windsocks.size(), 2u);
    EXPECT_EQ(airport_with(rows, "1 x 0 0 KZZZ\n19 47.4 -122.4 1 WS\n").windsocks.size(), 2u);
    // Without a following header the airport runs to the end of the file,
    // past the "99" end row.
    EXPECT_EQ(airport_with(rows + "99\n19 47.5 -122.5 0 WS\n", "").windsocks.size(), 3u);

    // A run of heliports and seaplane bases after the airport: each header
    // (led by white space or not) ends the one before, and each can be asked
    // for itself, read as what its header says it is.
    const std::string run =
        "17 30 0 0 KH01 A Heliport\n"
        "19 47.2 -122.2 1 WS\n"
        "1300 47.2 -122.2 90.0 misc helos Pad 1\n"
        "\u00a0" "16 0 0 0 KS01 A Seaplane Base\n"
        "19 47.3 -122.3 1 WS\n"
        "19 47.3 -122.4 1 WS\n";
    // Reading on into the run would show as a third windsock or as a start location from the
    // heliport's 1300 row, so both lists are checked.
    const AptAirport ap = airport_with(rows, run.c_str());
    EXPECT_EQ(ap.kind, AptAirportKind::Land);
    EXPECT_EQ(ap.windsocks.size(), 2u);
    EXPECT_TRUE(ap.start_locations.empty());
    // The same rows again, now with a land airport after the seaplane base, so that the last of
    // the run also ends at a header.
    const std::string text = std::string(kFileHead) + kAirportHeader + rows + run + kNextHeader;
    const auto heliport = parse_apt_dat(text, "kh01");
    ASSERT_TRUE(heliport.has_value());
    EXPECT_EQ(heliport->kind, AptAirportKind::Heliport);
    EXPECT_EQ(heliport->windsocks.size(), 1u);
    EXPECT_EQ(heliport->start_locations.size(), 1u);
    const auto seaplane_base = parse_apt_dat(text, "KS01");
    ASSERT_TRUE(seaplane_base.has_value());
    EXPECT_EQ(seaplane_base->kind, AptAirportKind::SeaplaneBase);
    EXPECT_EQ(seaplane_base->name, "A Seaplane Base");
    EXPECT_EQ(seaplane_base->windsocks.size(), 2u);
}

TEST(AptDatHeader, NotFoundReportsUpperCaseIcao) {
    const auto r = parse_apt_dat(std::string(kFileHead) + kAirportHeader + "99\n", "kxyz");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, ErrorKind::NotFound);
    // The request was "kxyz"; the message shows the upper-case form used for the comparison.
    EXPECT_EQ(r.error().message(), "airport 'KXYZ' not found in apt.dat");
}

TEST(AptDatHeader, RowReaders) {
    // The row readers take a single row, with no search and no requested ICAO. What the row holds
    // is checked by the caller.
    const auto h = parse_apt_header("1 433 1 0 KSEA Seattle Tacoma Intl");
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->icao, "KSEA");
    EXPECT_EQ(h->name, "Seattle Tacoma Intl");
    const auto heliport = parse_apt_header("17 433 1 0 KSEA Heli");
    ASSERT_TRUE(heliport.has_value());
    EXPECT_EQ(heliport->name, "Heli");
    // "170" begins with the heliport code 17 but is another code, so no header comes back.
    EXPECT_FALSE(parse_apt_header("170 433 1 0 KSEA Heli").has_value());

    const auto r = parse_apt_runway(kRunwayRow);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->ident_1, "16L");
    EXPECT_EQ(r->ident_2, "34R");
    EXPECT_DOUBLE_EQ(r->lat_1, 47.46);
    EXPECT_DOUBLE_EQ(r->lon_2, -122.30);
    // 45.72 has no exact binary form, so the float is compared with a small tolerance, unlike the
    // surface, which is an integer.
    EXPECT_FLOAT_EQ(r->width_m, 45.72f);
    EXPECT_EQ(r->surface, 2);
}

// [SECTION] Rows

TEST(AptDatRows, RunwayRows) {
    struct Case {
        const char* what;
        std::string row;
        bool kept;
        std::int32_t surface;
    };
    // The longitude of end 2 is word 20, so a row of 19 words cannot be used. The width and the
    // coordinates must parse or the runway is dropped. The surface is less strict: 2.5 is no
    // integer, and the runway is kept with surface 1. Unlike airport headers, these rows need a
    // blank after the code, so a tab there makes the row unknown.
    const std::vector<Case> cases = {
        {"full row", kRunwayRow, true, 2},
        {"20 words are enough", "100 30 1 0 0 0 0 0 16 47.4 -122.2 0 0 0 0 0 0 34 47.3 -122.1\n", true, 1},
        {"19 words", "100 30 1 0 0 0 0 0 16 47.4 -122.2 0 0 0 0 0 0 34 47.3\n", false, 0},
        {"surface not an integer", "100 30 2.5 0 0 0 0 0 16 47.4 -122.2 0 0 0 0 0 0 34 47.3 -122.1\n", true, 1},
        {"width does not parse", "100 wide 1 0 0 0 0 0 16 47.4 -122.2 0 0 0 0 0 0 34 47.3 -122.1\n", false, 0},
        {"end 2 does not parse", "100 30 1 0 0 0 0 0 16 47.4 -122.2 0 0 0 0 0 0 34 47.3 W\n", false, 0},
        {"tab after code", "100\t30 1 0 0 0 0 0 16 47.4 -122.2 0 0 0 0 0 0 34 47.3 -122.1\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AptAirport ap = airport_with(c.row);
        // Must stop the test on a wrong count, as runways[0] is read next.
        ASSERT_EQ(ap.runways.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(ap.runways[0].surface, c.surface);
        }
    }
}

TEST(AptDatRows, PointRows) {
    // Good and bad rows are mixed in one airport, which shows that a skipped row does not disturb
    // those after it.
    const AptAirport ap = airport_with(
        "15 47.1 -122.1 90.5 Ramp  Start  1\n"
        "15 47.1 -122.1 90.5\n"                                  // no name: skipped
        "1300 47.2 -122.2 250 gate jets|turboprops Gate A2\n"
        "1300 47.2 -122.2 250 gate jets\n"                       // 6 words: skipped
        "1300 47.2 x 250 gate jets Gate A3\n"                    // bad longitude
        "18 47.3 -122.3 1 BCN\n"
        "18 47.3 -122.3 green\n"                                 // type does not parse: 1
        "18 47.3 -122.3 4\n"
        "18 47.3 -122.3\n"                                       // 3 words: skipped
        "19 47.4 -122.4 1 WS\n"
        "19 47.4 -122.4 0 WS\n"
        "19 47.4 -122.4 lit\n"
        "19\t47.4 -122.4 1\n"                                    // tab after code: ignored
        "20 47.5 -122.5 70.0 0 2 {@Y}A{@L}A1\n"
        "20 47.5 -122.5 70.0 0 2\n"                              // no text: skipped
        "20 47.5 -122.5 east 0 2 B\n"                            // bad heading
        "015 47.1 -122.1 1 Zero-led code\n");                    // no row 15
    // Rows 15 and 1300 fill the same list in file order. The name starts at word 5 in a row 15 and
    // at word 7 in a row 1300, after the two words for the kind of place and the aircraft.
    ASSERT_EQ(ap.start_locations.size(), 2u);
    EXPECT_EQ(ap.start_locations[0].name, "Ramp Start 1");
    EXPECT_FLOAT_EQ(ap.start_locations[0].heading_deg, 90.5f);
    EXPECT_EQ(ap.start_locations[1].name, "Gate A2");
    EXPECT_DOUBLE_EQ(ap.start_locations[1].lat, 47.2);

    // A type that does not parse gives 1 and keeps the beacon, while a missing type drops the row.
    // So three of the four rows remain.
    ASSERT_EQ(ap.beacons.size(), 3u);
    EXPECT_EQ(ap.beacons[0].kind, 1);
    EXPECT_EQ(ap.beacons[1].kind, 1);
    EXPECT_EQ(ap.beacons[2].kind, 4);

    ASSERT_EQ(ap.windsocks.size(), 3u);
    EXPECT_TRUE(ap.windsocks[0].lit);
    EXPECT_FALSE(ap.windsocks[1].lit);
    // "lit" is not a number. The windsock stays in the list but counts as unlit.
    EXPECT_FALSE(ap.windsocks[2].lit);

    ASSERT_EQ(ap.signs.size(), 1u);
    // The text is kept as written, with its markup in braces; taking it apart is left to the user
    // of the sign.
    EXPECT_EQ(ap.signs[0].text, "{@Y}A{@L}A1");
    EXPECT_FLOAT_EQ(ap.signs[0].heading_deg, 70.0f);
}

TEST(AptDatRows, TaxiNetworkRows) {
    // A node needs a whole number as its id in word 5, and an edge needs two of them in words 2
    // and 3. Names are optional in both: a node of five words and an edge of five words are kept
    // with an empty name.
    const AptAirport ap = airport_with(
        "1201 47.1 -122.1 both 7\n"
        "1201 47.2 -122.2 init 8 Ramp North\n"
        "1201 47.3 -122.3 both x Bad id\n"
        "1201 47.3 -122.3 both\n"
        "1202 7 8 twoway taxiway A\n"
        "1202 8 7 ONEWAY runway 16L/34R\n"
        "1202 7 8 oneway taxiway_E\n"
        "1202 7 8 oneways runways\n"
        "1202 7 8 twoway RunWay  B   2\n"
        "1202 7 x twoway taxiway C\n"
        "1202 7 8 twoway\n");
    ASSERT_EQ(ap.taxi_nodes.size(), 2u);
    EXPECT_EQ(ap.taxi_nodes[0].id, 7);
    EXPECT_EQ(ap.taxi_nodes[0].usage, "both");
    EXPECT_EQ(ap.taxi_nodes[0].name, "");
    EXPECT_EQ(ap.taxi_nodes[1].name, "Ramp North");

    struct Want {
        std::int32_t from, to;
        bool one_way, runway;
        const char* name;
    };
    // One entry for each edge kept, in file order. The direction and the kind are compared as
    // whole words without regard to case: "ONEWAY" is one-way and "RunWay" a runway, but "oneways"
    // and "runways" are neither and fall back to a two-way taxiway edge.
    const std::vector<Want> want = {
        {7, 8, false, false, "A"},
        {8, 7, true, true, "16L/34R"},
        {7, 8, true, false, ""},
        {7, 8, false, false, ""},
        {7, 8, false, true, "B 2"},
    };
    // Equal sizes are a must before the loop, which indexes both lists with the same i.
    ASSERT_EQ(ap.taxi_edges.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ap.taxi_edges[i].from, want[i].from);
        EXPECT_EQ(ap.taxi_edges[i].to, want[i].to);
        EXPECT_EQ(ap.taxi_edges[i].one_way, want[i].one_way);
        EXPECT_EQ(ap.taxi_edges[i].runway, want[i].runway);
        EXPECT_EQ(ap.taxi_edges[i].name, want[i].name);
    }
}

// [SECTION] Pavements and linear features

TEST(AptDatShapes, Pavements) {
    struct Case {
        const char* what;
        std::string rows;
        std::vector<std::size_t> point_counts;  // of the pavements kept
        // Runs parallel to point_counts: the entries at index i describe the same pavement.
        std::vector<std::int32_t> surfaces;
    };
    // 111 and 112 add a point, 113 and 114 add the last one and close the outline. Later rings are
    // holes and add nothing until a new 110. Fewer than three points make no pavement: in
    // "unclosed, finished at next 110" the first outline has three and stays, the second has two
    // and goes. A closing node that does not parse adds no point but still closes, so the 111
    // after "113 x y" is not taken.
    const std::vector<Case> cases = {
        {"two points then close: dropped", "110 1 0.25 0 A\n111 1 1\n113 1 2\n", {}, {}},
        {"three points kept", "110 2 0.25 0 A\n111 1 1\n112 1 2 9 9\n113 2 2\n", {3}, {2}},
        {"closing bezier 114", "110 1\n111 1 1\n111 1 2\n114 2 2 9 9\n", {3}, {1}},
        {"holes ignored", "110 1\n111 1 1\n111 1 2\n113 2 2\n111 5 5\n111 5 6\n113 6 6\n", {3}, {1}},
        {"nodes after 130 ignored", "110 1\n111 1 1\n111 1 2\n113 2 2\n130 Boundary\n111 5 5\n111 5 6\n113 6 6\n",
         {3}, {1}},
        {"surface not an integer: 1", "110 2.5\n111 1 1\n111 1 2\n113 2 2\n110 x\n111 1 1\n111 1 2\n113 2 2\n", {3, 3},
         {1, 1}},
        {"bad closing node still closes", "110 3\n111 1 1\n111 1 2\n111 2 2\n113 x y\n111 3 3\n", {3}, {3}},
        {"115 and 116 inside a pavement ignored", "110 1\n111 1 1\n115 1 2\n116 1 3 0 0\n111 2 2\n113 2 3\n", {3},
         {1}},
        {"bad node skipped", "110 1\n111 1 1\n111 1\n111 1 q\n111 1 2\n113 2 2\n", {3}, {1}},
        {"unclosed, finished at next 110", "110 1\n111 1 1\n111 1 2\n111 2 2\n110 2\n111 1 1\n113 1 2\n", {3}, {1}},
        {"unclosed, finished at runway row", std::string("110 4\n111 1 1\n111 1 2\n111 2 2\n") + kRunwayRow +
                                                 "111 3 3\n113 3 4\n",
         {3}, {4}},
        {"unclosed, finished at next header", "110 1\n111 1 1\n111 1 2\n111 2 2\n112 3 3 0 0\n", {4}, {1}},
        {"other rows between nodes", "110 1\n111 1 1\n19 47 -122 1 WS\n1201 47 -122 both 1\n111 1 2\n113 2 2\n",
         {3}, {1}},
        {"bare 120 is no row", "110 1\n111 1 1\n111 1 2\n120\n111 2 2\n113 2 3\n", {4}, {1}},
        {"tab after node code ignored", "110 1\n111 1 1\n111\t1 2\n111 1 3\n113 2 2\n", {3}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AptAirport ap = airport_with(c.rows);
        // A wrong count has to end the test before the loop reads pavements[i].
        ASSERT_EQ(ap.pavements.size(), c.point_counts.size());
        for (std::size_t i = 0; i < c.point_counts.size(); ++i) {
            EXPECT_EQ(ap.pavements[i].points.size(), c.point_counts[i]);
            EXPECT_EQ(ap.pavements[i].surface, c.surfaces[i]);
        }
    }
    // End of the file finishes a pending pavement.
    EXPECT_EQ(airport_with("110 1\n111 1 1\n111 1 2\n111 2 2\n", "").pavements.size(), 1u);
    // Points are kept in order, control points dropped.
    const AptAirport ap = airport_with("110 1\n111 1 2\n112 3 4 9 9\n113 5 6\n");
    ASSERT_EQ(ap.pavements.size(), 1u);
    // Of "112 3 4 9 9" only 3 and 4 become the point; 9 and 9 are the control point.
    EXPECT_DOUBLE_EQ(ap.pavements[0].points[1].lat, 3.0);
    EXPECT_DOUBLE_EQ(ap.pavements[0].points[1].lon, 4.0);
    // The closing node is a point of its own, here the third, and not a repeat of the first.
    EXPECT_DOUBLE_EQ(ap.pavements[0].points[2].lon, 6.0);
}

TEST(AptDatShapes, LinearFeatures) {
    // The two vectors run parallel, one entry for each feature kept. `after` goes to airport_with
    // and settles whether a header or the end of the text follows.
    struct Case {
        const char* what;
        std::string rows;
        const char* after;
        std::vector<std::size_t> point_counts;
        std::vector<std::int32_t> line_types;
    };
    // 111 and 112 add points, 115 and 116 add the last one and end the feature, and fewer than two
    // points are dropped. The first node that parses settles the line type, from word 4, or from
    // word 6 in a 112, where words 4 and 5 are the control point: "112 1 1 9 9 4" gives 4. Only a
    // positive type replaces the default 1. When "111 x 1 7" is skipped its 7 goes with it, and
    // the next node gives 8.
    const std::vector<Case> cases = {
        {"type from the first node", "120 Line\n111 1 1 3 102\n115 1 2\n", kNextHeader, {2}, {3}},
        {"type on second node ignored", "120 L\n111 1 1\n111 1 2 5\n115 1 3\n", kNextHeader, {3}, {1}},
        {"type 0 leaves 1", "120 L\n111 1 1 0\n111 1 2 6\n115 1 3\n", kNextHeader, {3}, {1}},
        {"negative type leaves 1", "120 L\n111 1 1 -4\n115 1 2\n", kNextHeader, {2}, {1}},
        {"bezier type behind control point", "120 L\n112 1 1 9 9 4\n116 1 2 9 9\n", kNextHeader, {2}, {4}},
        {"first node bad: next one gives type", "120 L\n111 x 1 7\n111 1 2 8\n115 1 3\n", kNextHeader, {2}, {8}},
        {"one point dropped", "120 L\n115 1 1\n", kNextHeader, {}, {}},
        {"113 and 114 in a feature ignored", "120 L\n111 1 1\n113 1 2\n114 1 3 0 0\n115 1 4\n", kNextHeader, {2},
         {1}},
        {"bad end node still ends", "120 L\n111 1 1\n111 1 2\n115 x\n111 1 3\n", kNextHeader, {2}, {1}},
        {"open at next header kept", "120 L\n111 1 1\n111 1 2\n", kNextHeader, {2}, {1}},
        {"open at next 120 kept", "120 L\n111 1 1 2\n111 1 2\n120 L\n111 1 1\n115 1 2\n", kNextHeader, {2, 2}, {2, 1}},
        {"open at 110 kept", "120 L\n111 1 1\n111 1 2\n110 1\n111 5 5\n", kNextHeader, {2}, {1}},
        {"open at end of file kept", "120 L\n111 1 1 3\n111 1 2\n99\n", "", {2}, {3}},
        {"runway row leaves feature open", std::string("120 L\n111 1 1\n") + kRunwayRow + "115 1 2\n", kNextHeader,
         {2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A runway row finishes a pending pavement but not a feature: in the last case the 115
        // behind the runway still adds the second point.
        const AptAirport ap = airport_with(c.rows, c.after);
        ASSERT_EQ(ap.linear_features.size(), c.point_counts.size());
        for (std::size_t i = 0; i < c.point_counts.size(); ++i) {
            EXPECT_EQ(ap.linear_features[i].points.size(), c.point_counts[i]);
            EXPECT_EQ(ap.linear_features[i].line_type, c.line_types[i]);
        }
    }
}

TEST(AptDatShapes, FeatureInsidePavementLeavesPavementPending) {
    // 120 stops the pavement from taking nodes; it is finished later, at the
    // next 110, runway row, header or end of the file.
    const std::string open_pavement = "110 2\n111 1 1\n111 1 2\n111 2 2\n120 L\n111 8 8\n115 8 9\n";
    // With the empty string it is the header added by airport_with that finishes the pavement. The
    // "110 1" case opens a second pavement, but it has no points and is dropped, so the count
    // stays at one.
    for (const std::string& after : {std::string("110 1\n"), std::string(), kRunwayRow}) {
        const std::string rows = open_pavement + after;
        const AptAirport ap = airport_with(rows);
        ASSERT_EQ(ap.pavements.size(), 1u);
        // The nodes 8 8 and 8 9 went to the feature. Had the pavement taken them as well, it would
        // have five points.
        EXPECT_EQ(ap.pavements[0].points.size(), 3u);
        ASSERT_EQ(ap.linear_features.size(), 1u);
        EXPECT_DOUBLE_EQ(ap.linear_features[0].points[0].lat, 8.0);
    }
    const AptAirport at_eof = airport_with(open_pavement, "");
    EXPECT_EQ(at_eof.pavements.size(), 1u);
}

// [SECTION] Text and files

TEST(AptDatText, NonUtf8BytesAreDecodedLossily) {
    // The bytes above 0x7F are Latin-1 letters, or never valid in UTF-8 like 0xC0. One stands in
    // an airport before the requested one, where it must not stop the search.
    const std::string text = std::string(kFileHead) +
                             "1 10 0 0 LFXX A\xe9roport d'ailleurs\n"
                             "1 433 1 0 KTST Caf\xe9 Field\n"
                             "20 47.5 -122.5 70.0 0 2 {@Y}\xc0\n"
                             "1201 47.1 -122.1 both 7 N\xf6rd\n"
                             "99\n";
    const auto r = parse_apt_dat(text, "KTST");
    ASSERT_TRUE(r.has_value());
    // EF BF BD is U+FFFD, the replacement character. Only the bad byte is replaced; the blank and
    // "Field" behind it survive.
    EXPECT_EQ(r->name, "Caf\xEF\xBF\xBD Field");
    ASSERT_EQ(r->signs.size(), 1u);
    EXPECT_EQ(r->signs[0].text, "{@Y}\xEF\xBF\xBD");
    ASSERT_EQ(r->taxi_nodes.size(), 1u);
    EXPECT_EQ(r->taxi_nodes[0].name, "N\xEF\xBF\xBDrd");
    // The Latin-1 airport itself can be asked for by its ICAO.
    const auto other = parse_apt_dat(text, "lfxx");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->name, "A\xEF\xBF\xBDroport d'ailleurs");
}

TEST(AptDatText, CrLfAndBlankLines) {
    // kRunwayRow ends in a bare line feed, so the text mixes both line endings. The blank lines
    // and the line of two blanks inside the airport must not end it.
    const std::string text = "I\r\n1100 Version\r\n\r\n1 433 1 0 KTST Test\r\n\r\n  \r\n" + std::string(kRunwayRow) +
                             "18 47.3 -122.3 1 BCN\r\n99\r\n";
    const auto r = parse_apt_dat(text, "KTST");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->name, "Test");
    EXPECT_EQ(r->runways.size(), 1u);
    EXPECT_EQ(r->beacons.size(), 1u);
}

TEST(AptDatFile, LoadsAcrossBufferBoundaries) {
    // Many airports before the requested one, more than one read buffer.
    std::string text = kFileHead;
    // The number is padded to at least three digits, so filler 7 is X007 and filler 123 is the
    // X123 asked for below. Each filler has a pavement of three points, just enough to be kept.
    for (int i = 0; i < 7000; ++i) {
        text += fmt::format("1 {} 0 0 X{:03} Filler {}\n", i, i, i);
        text += "110 1 0.25 0 Apron\n111 47.1 -122.1\n111 47.2 -122.1\n113 47.2 -122.2\n";
    }
    // The requested header led by Unicode white space, then a seaplane base.
    text += "\u3000" + std::string(kAirportHeader) + kRunwayRow + "19 47.4 -122.4 1 WS\n" +
            "16 0 0 0 KS02 Float Base\n19 47.5 -122.5 1 WS\n19 47.6 -122.6 1 WS\n99\n";
    // Guards the test itself: should the buffer grow past half of this text, it fails here and
    // does not go on without crossing the boundaries.
    ASSERT_GT(text.size(), kAptDatBufferBytes * 2);
    TempDir dir;
    const auto path = dir.write("apt.dat", text);
    const auto r = load_apt_dat(path, "KTST");
    ASSERT_TRUE(r.has_value()) << r.error().message();
    EXPECT_EQ(r->runways.size(), 1u);
    // One windsock and not three: the seaplane base's header ends the airport when reading from
    // disk too.
    EXPECT_EQ(r->windsocks.size(), 1u);
    const auto base = load_apt_dat(path, "KS02");
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->windsocks.size(), 2u);
    // An airport from among the fillers, asked for in lower case: its reading must end at the next
    // filler's header.
    const auto filler = load_apt_dat(path, "x123");
    ASSERT_TRUE(filler.has_value());
    EXPECT_EQ(filler->pavements.size(), 1u);
}

TEST(AptDatFile, HeadersAtBufferEdges) {
    // The search skips whole stretches of lines; the requested header must
    // be found wherever it falls relative to the read buffer (the reader's
    // own size and the smallest one), after a line longer than the buffer,
    // and when it is longer itself.
    const std::string filler_line = "111 47.123456 -122.123456\n";  // 26 bytes, never a header
    struct Case {
        std::size_t at;  // offset of the requested header
        bool long_line;  // a line longer than the buffer before it
    };
    TempDir dir;
    // Both sizes are given to load_apt_dat explicitly below, and the offsets are worked out from
    // them, so the edges stay right if a constant changes.
    for (const std::size_t buf : {FileLineReader::kMinBufferBytes, kAptDatBufferBytes}) {
        // Counted in whole buffers from the start of the file, a header at buf - 1 has its "1" as
        // the last byte of one buffer and the blank after it as the first of the next. At buf - 2
        // both are just inside, and at buf the header starts the second buffer.
        const std::vector<Case> cases = {{buf - 3, false}, {buf - 2, false}, {buf - 1, false},
                                         {buf, false},     {buf + 1, false}, {3 * buf - 2, true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("buffer {}, header at {}", buf, c.at));
            std::string text = "I\n";
            // Starts with "2 ", so the long line is no header, and its x's must not be taken for
            // the start of new lines when the buffer is refilled.
            if (c.long_line) text += "2 " + std::string(buf + 1000, 'x') + "\n";
            while (text.size() + filler_line.size() <= c.at) text += filler_line;
            text += std::string(c.at - text.size() - 1, ' ') + "\n";
            // A line of blanks fills the gap that whole filler lines leave. Without the exact
            // offset the case would pass while testing some other position.
            ASSERT_EQ(text.size(), c.at);
            // KTST has one windsock and so has KLNG, whose name alone is longer than the buffer.
            // That header must end KTST and also be found by its own ICAO.
            text += "1 433 1 0 KTST Test\n19 1 2 1 WS\n1 0 0 0 KLNG " + std::string(buf + 7, 'n') + "\n19 3 4 0 WS\n";
            const auto path = dir.write("apt.dat", text);
            const auto r = load_apt_dat(path, "KTST", buf);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->name, "Test");
            EXPECT_EQ(r->windsocks.size(), 1u);
            const auto lng = load_apt_dat(path, "KLNG", buf);
            ASSERT_TRUE(lng.has_value());
            // A header longer than kLineMaxBytes is cut there ("1 0 0 0 KLNG " first).
            EXPECT_EQ(lng->name.size(), std::min(buf + 7, kLineMaxBytes - 13));
            // The part of the header beyond the cut is dropped up to its line feed, so the
            // windsock row behind it is still read as a row.
            EXPECT_EQ(lng->windsocks.size(), 1u);
            // This search runs through the whole file, long lines included, and must end in
            // NotFound and not in a read error.
            EXPECT_EQ(load_apt_dat(path, "KNONE", buf).error().kind, ErrorKind::NotFound);
        }
    }
}

TEST(AptDatFile, CarriageReturnsOnlyReadAsFromMemory) {
    // Lines end at line feeds only: a file broken by carriage returns alone
    // is one line, longer than the buffer, read from the file as from memory.
    std::string rows;
    // 300 pieces of 26 bytes make 7800 bytes without a single line feed.
    for (int i = 0; i < 300; ++i) rows += "111 47.123456 -122.123456\r";
    TempDir dir;
    // As one line, the first text begins with "I" and holds no header, so KTST is not found. The
    // second begins with the header itself, so the airport exists and the rest of the line runs on
    // into its name.
    for (const std::string& text : {"I\r1100 Version\r1 433 1 0 KTST Test\r" + rows, "1 433 1 0 KTST Test\r" + rows}) {
        const auto from_file = load_apt_dat(dir.write("apt.dat", text), "KTST", FileLineReader::kMinBufferBytes);
        const auto from_memory = parse_apt_dat(text, "KTST");
        // The two ways of reading are held against each other and not against fixed values: they
        // must agree on success, and then on the name or the message.
        ASSERT_EQ(from_file.has_value(), from_memory.has_value());
        if (from_file) {
            EXPECT_EQ(from_file->name, from_memory->name);
        } else {
            EXPECT_EQ(from_file.error().message(), from_memory.error().message());
        }
    }
}

TEST(AptDatFile, IoErrors) {
    TempDir dir;
    const auto missing = load_apt_dat(std::filesystem::temp_directory_path() / "corvane_no_such_dir/apt.dat", "KSEA");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, ErrorKind::Io);
    // rfind with start 0 can match only at the very beginning, so this checks the prefix and
    // leaves open the rest, which may differ between systems.
    EXPECT_EQ(missing.error().message().rfind("failed to read apt.dat: ", 0), 0u);
    // A folder opens but cannot be read.
    const auto folder = load_apt_dat(std::filesystem::temp_directory_path(), "KSEA");
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().kind, ErrorKind::Io);
}

TEST(AptDatFile, DemoAirportsLoad) {
    const auto path = std::filesystem::path(CORVANE_DEMO_DIR) /
                      "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
    const auto sea = load_apt_dat(path, "KSEA");
    ASSERT_TRUE(sea.has_value()) << sea.error().message();
    EXPECT_EQ(sea->elevation_ft, 433.0f);
    // A lower bound, so runways may be added to the demo data, as long as 16L stays first: the
    // route below leads to that end.
    ASSERT_GE(sea->runways.size(), 3u);
    EXPECT_EQ(sea->runways[0].ident_1, "16L");
    EXPECT_FALSE(sea->pavements.empty());
    EXPECT_FALSE(sea->linear_features.empty());
    EXPECT_FALSE(sea->start_locations.empty());
    EXPECT_FALSE(sea->beacons.empty());
    EXPECT_FALSE(sea->windsocks.empty());
    EXPECT_FALSE(sea->signs.empty());
    // The AI traffic's first route: first start location to the first
    // runway's first end.
    const auto from = sea->nearest_taxi_node(sea->start_locations[0].lat, sea->start_locations[0].lon);
    const auto to = sea->nearest_taxi_node(sea->runways[0].lat_1, sea->runways[0].lon_1);
    // Both lookups may come back empty, and the next line dereferences them.
    ASSERT_TRUE(from && to);
    const auto route = sea->taxi_route(*from, *to);
    ASSERT_TRUE(route.has_value());
    // The names of the taxiways in the order they are used. The list depends on the demo network,
    // so a change to its nodes or edges near this route can change it.
    EXPECT_EQ(route->names, (std::vector<std::string>{"B", "A", "A1"}));

    // Only a light check for the other airports: they are found in the same file and have at least
    // one usable runway.
    for (const char* icao : {"KBFI", "KRNT", "KPAE", "KPDX", "CYVR", "CVN7"}) {
        SCOPED_TRACE(icao);
        const auto ap = load_apt_dat(path, icao);
        ASSERT_TRUE(ap.has_value());
        EXPECT_FALSE(ap->runways.empty());
    }
}
