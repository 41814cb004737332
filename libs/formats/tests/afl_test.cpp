/*
 * Checks the airfoil tables: the built-in polar, the reading of .afl texts, the lookup of
 * coefficients by angle, and the search for airfoil files on disk. Texts go through
 * parse_airfoil_ok into a table, and coefficients is then asked for angles on, between and beyond
 * its rows. The last test builds a small folder tree in a scratch directory, finds files in it by
 * name and loads them. Expected values are mostly worked out from the rows of kSmall, so changing
 * that text changes several tests.
 */
#include "corvane/formats/afl.hpp"

#include <gtest/gtest.h>
#include "corvane/testing/scratch_dir.hpp"

#include <cmath>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace corvane;

namespace {

// Falls back to the built-in table when the text is refused, so that an empty optional is never
// dereferenced; the failure is already recorded by then.
AirfoilTable parse_airfoil_ok(std::string_view text) {
    auto t = parse_afl("t", text);
    EXPECT_TRUE(t.has_value());
    return t ? *t : AirfoilTable::default_symmetric();
}

// A small table with rows at -180, 0, 10 and 180 degrees.
constexpr std::string_view kSmall =
    "A\n"
    "1000 version\n"
    "alpha cl cd cm\n"
    "-180 0.0 0.05 0.0\n"
    "0 0.2 0.01 -0.05\n"
    "10 1.2 0.03 -0.07\n"
    "180 0.0 0.05 0.0\n";

using TempDir = corvane::test::ScratchDir;

}  // namespace

// The 361 rows run from -180 to 180 with both ends included. Lift follows 2 * pi * angle in
// radians up to a limit of 1.3: 10 degrees gives 1.0966, while 12 degrees would give 1.316 and is
// cut. At 16 degrees it has dropped to 0.583. Drag is 0.012 + 1.8 * sin^2, hence 1.812 at 90
// degrees.
TEST(Afl, BuiltInPolar) {
    const AirfoilTable t = AirfoilTable::default_symmetric();
    EXPECT_EQ(t.name, "default_symmetric");
    EXPECT_EQ(t.version, 900u);
    EXPECT_FLOAT_EQ(t.header_a, 3.0f);
    EXPECT_FLOAT_EQ(t.header_b, 0.12f);
    ASSERT_EQ(t.rows.size(), 361u);
    EXPECT_FLOAT_EQ(t.rows.front().alpha_deg, -180.0f);
    EXPECT_FLOAT_EQ(t.rows.back().alpha_deg, 180.0f);

    struct Case {
        float alpha, lift, drag;
    };
    const Case cases[] = {
        {10.0f, 6.2831855f * 10.0f * 0.017453292f, 0.012f + 1.8f * std::pow(std::sin(0.17453292f), 2.0f)},
        {12.0f, 1.3f, 0.012f + 1.8f * std::pow(std::sin(12.0f * 0.017453292f), 2.0f)},
        {-12.0f, -1.3f, 0.012f + 1.8f * std::pow(std::sin(12.0f * 0.017453292f), 2.0f)},
        {16.0f, 0.58291f, 0.012f + 1.8f * std::pow(std::sin(16.0f * 0.017453292f), 2.0f)},
        {0.0f, 0.0f, 0.012f},
        {90.0f, 0.0f, 1.812f},
    };
    for (const Case& c : cases) {
        const auto k = t.coefficients(c.alpha);
        EXPECT_NEAR(k.lift, c.lift, 1e-4f) << c.alpha;
        EXPECT_NEAR(k.drag, c.drag, 1e-5f) << c.alpha;
        EXPECT_EQ(k.moment, 0.0f);
    }
    // Repeats the 10 degree case as a plain number, independent of the formula in the table above.
    EXPECT_NEAR(t.coefficients(10.0f).lift, 1.0966f, 1e-4f);
}

TEST(Afl, WrapAroundAndEnds) {
    const AirfoilTable t = parse_airfoil_ok(kSmall);
    // 190 is answered as -170: between -180 and 0, 10/180 of the way.
    const float f = 10.0f / 180.0f;
    // The fraction is 10/180 = 0.0556, so lift is 0.2 * 0.0556 = 0.0111 and drag is 0.05 - 0.04 *
    // 0.0556 = 0.0478.
    EXPECT_NEAR(t.coefficients(190.0f).lift, 0.2f * f, 1e-6f);
    EXPECT_NEAR(t.coefficients(190.0f).drag, 0.05f + (0.01f - 0.05f) * f, 1e-6f);
    // -540 wraps to -180 and takes the first row; 180 and -180 stay.
    EXPECT_FLOAT_EQ(t.coefficients(-540.0f).drag, 0.05f);
    EXPECT_FLOAT_EQ(t.coefficients(180.0f).drag, 0.05f);
    EXPECT_FLOAT_EQ(t.coefficients(-180.0f).drag, 0.05f);
    // Beyond the rows of a narrower table: the end rows.
    const AirfoilTable narrow = parse_airfoil_ok("A\n1\nalpha\n-10 -1 0.1 0\n10 1 0.2 0\n");
    // The end row is held, not extended: carrying the slope on to -20 would give a lift of -2
    // instead of -1.
    EXPECT_FLOAT_EQ(narrow.coefficients(-20.0f).lift, -1.0f);
    EXPECT_FLOAT_EQ(narrow.coefficients(40.0f).drag, 0.2f);
    // Angles that no loop could wrap still get an answer.
    for (float x : {std::nanf(""), INFINITY, -INFINITY, 3.0e38f, -3.0e38f, 1.0e7f}) {
        // At 3.0e38 neighbouring floats lie much further apart than 360, so subtracting a full
        // turn leaves the value as it was and a loop would not end. The exact answer is left open
        // here; it only has to be finite.
        const auto k = t.coefficients(x);
        EXPECT_TRUE(std::isfinite(k.lift) && std::isfinite(k.drag)) << x;
    }
}

TEST(Afl, InterpolationAndEqualAngles) {
    const AirfoilTable t = parse_airfoil_ok(kSmall);
    // 5 degrees lies midway between the rows at 0 and 10, so each value is their mean: lift (0.2 +
    // 1.2) / 2 = 0.7.
    const auto half = t.coefficients(5.0f);
    EXPECT_FLOAT_EQ(half.lift, 0.7f);
    EXPECT_FLOAT_EQ(half.drag, 0.02f);
    EXPECT_FLOAT_EQ(half.moment, -0.06f);
    // Rows of equal angle: exactly that angle gives the earlier row, just
    // above it interpolates from the later one.
    const AirfoilTable d = parse_airfoil_ok("A\n1\nalpha\n0 0 0 0\n5 1 0 0\n5 2 0 0\n6 3 0 0\n");
    EXPECT_FLOAT_EQ(d.coefficients(5.0f).lift, 1.0f);
    // The expected lift is 2 + 0.001 * (3 - 2) = 2.001. Starting from the earlier row at 5 degrees
    // would give about 1.
    EXPECT_NEAR(d.coefficients(5.001f).lift, 2.0f, 0.01f);
    EXPECT_GT(d.coefficients(5.001f).lift, 1.99f);
}

// The order of rows in the file must not matter. Both texts spell their numbers alike, so the
// values can be compared exactly.
TEST(Afl, DescendingFileSortsToSameTable) {
    const AirfoilTable up = parse_airfoil_ok(kSmall);
    const AirfoilTable down = parse_airfoil_ok(
        "A\n1000\nalpha\n180 0.0 0.05 0.0\n10 1.2 0.03 -0.07\n0 0.2 0.01 -0.05\n-180 0.0 0.05 0.0\n");
    ASSERT_EQ(up.rows.size(), down.rows.size());
    for (std::size_t i = 0; i < up.rows.size(); ++i) {
        EXPECT_EQ(up.rows[i].alpha_deg, down.rows[i].alpha_deg);
        EXPECT_EQ(up.rows[i].lift, down.rows[i].lift);
    }
}

TEST(Afl, RowsVersionAndHeader) {
    // Three numbers, a word, and a non-finite value are skipped; a fifth
    // column is accepted; empty lines are skipped; CRLF lines work.
    const AirfoilTable t = parse_airfoil_ok(
        "A\r\n1000 v\r\n\r\nalpha cl cd cm\r\n1 2 3\r\n2 x 3 4\r\n3 0.3 0.03 0.003 99\r\n\r\n"
        "nan 1 1 1\r\n4 inf 1 1\r\n   5 0.5 0.05 0.005   \r\n");
    // Only the rows at 3 and 5 degrees survive; the blanks around the latter do no harm.
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_FLOAT_EQ(t.rows[0].alpha_deg, 3.0f);
    EXPECT_FLOAT_EQ(t.rows[1].moment, 0.005f);

    // Only the first word of the second line counts, and it must fit an unsigned 32-bit number.
    // 4294967296 is one too many and gives 900, as do a word, a negative number and an empty line.
    struct VersionCase {
        std::string_view second_line;
        std::uint32_t version;
    };
    const VersionCase versions[] = {{"word 1000", 900}, {"1000 word", 1000}, {"-5", 900},
                                    {"+7", 7},          {"", 900},          {"4294967296", 900}};
    for (const auto& c : versions) {
        const std::string text = "A\n" + std::string(c.second_line) + "\nalpha\n0 0 0 0\n";
        EXPECT_EQ(parse_airfoil_ok(text).version, c.version) << c.second_line;
    }

    // Nine numbers are one short of a header line, so both header values keep their defaults.
    const AirfoilTable nine = parse_airfoil_ok("A\n1\n1 2 3 4 5 6 7 8 9\nalpha\n0 0 0 0\n");
    EXPECT_FLOAT_EQ(nine.header_a, 3.0f);
    EXPECT_FLOAT_EQ(nine.header_b, 0.12f);
    // Ten numbers among words; a later line of ten wins over an earlier one.
    const AirfoilTable ten = parse_airfoil_ok(
        "A\n1\n9 9 9 9 9 9 9 9 9 9\nre 2.5 x 0.1 3 4 5 6 7 8 9 10\nalpha\n0 0 0 0\n");
    // Words are passed over when counting, so the first two numbers of that line are 2.5 and 0.1.
    EXPECT_FLOAT_EQ(ten.header_a, 2.5f);
    EXPECT_FLOAT_EQ(ten.header_b, 0.1f);
}

// A table needs both the alpha line and at least one valid row after it. The fourth text has rows
// but no such line, the fifth has the line but no row.
TEST(Afl, TextsWithoutTable) {
    for (std::string_view text : {"", "A", "A\n", "A\n1000\n0 0 0 0\n1 1 1 1\n", "A\n1000\nalpha\nfoo\n"}) {
        EXPECT_FALSE(parse_afl("t", text).has_value()) << text;
    }
}

TEST(Afl, LoadAndFind) {
    TempDir root;
    const fs::path aircraft = root.path / "Aircraft" / "Trainer";
    root.write("Aircraft/Trainer/airfoils/NACA 2412 (mod) v2.AFL", kSmall);
    root.write("Aircraft/Trainer/airfoils/other.afl", kSmall);
    root.write("Airfoils/root_only.afl", kSmall);
    root.write("Airfoils/broken.afl", "A\n1000\nno table here\n");
    // The length of 24 covers the whole text. Its header and row are valid, so the two bytes that
    // are not UTF-8 are the reason load_afl refuses it below.
    root.write("Airfoils/binary.afl", std::string("A\n1000\nalpha\n0 0 0 0\n\xff\xfe\n", 24));

    // Exact names in the three places.
    EXPECT_EQ(find_airfoil_file(root.path, aircraft, "other.afl"), aircraft / "airfoils" / "other.afl");
    // The aircraft folder has no such file, so the search goes on to the Airfoils folder of the
    // root.
    EXPECT_EQ(find_airfoil_file(root.path, aircraft, "root_only.afl"), root.path / "Airfoils" / "root_only.afl");
    // A name that differs in case, with further words and an upper-case
    // extension, is found by its stem.
    const auto by_stem = find_airfoil_file(root.path, aircraft, "naca 2412.afl");
    // Asserted because the path is dereferenced here and again for loading.
    ASSERT_TRUE(by_stem.has_value());
    EXPECT_EQ(by_stem->filename(), "NACA 2412 (mod) v2.AFL");
    EXPECT_FALSE(find_airfoil_file(root.path, aircraft, "").has_value());
    EXPECT_FALSE(find_airfoil_file(root.path, aircraft, "missing.afl").has_value());
    // Names that climb out of the folder are searched by stem only.
    EXPECT_EQ(find_airfoil_file(root.path, aircraft, "../../Airfoils/root_only.afl"),
              root.path / "Airfoils" / "root_only.afl");
    // An absolute path gets no special treatment: no file with the stem "x" exists, so nothing is
    // found.
    EXPECT_FALSE(find_airfoil_file(root.path, aircraft, (root.path / "elsewhere" / "x.afl").string()).has_value());

    const auto loaded = load_afl(*by_stem);
    ASSERT_TRUE(loaded.has_value());
    // The table takes its name from the file name without the extension, in the spelling used on
    // disk.
    EXPECT_EQ(loaded->name, "NACA 2412 (mod) v2");
    EXPECT_EQ(loaded->version, 1000u);
    EXPECT_EQ(loaded->rows.size(), 4u);

    // A file without a table, one with invalid bytes and one that does not exist all give an empty
    // result.
    EXPECT_FALSE(load_afl(root.path / "Airfoils" / "broken.afl").has_value());
    EXPECT_FALSE(load_afl(root.path / "Airfoils" / "binary.afl").has_value());
    EXPECT_FALSE(load_afl(root.path / "nothing.afl").has_value());
}
