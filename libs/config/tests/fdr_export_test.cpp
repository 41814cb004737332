/*
 * Checks the flight recorder export, first as text from format_fdr and then as a file written by
 * export_fdr. The text is four header lines followed by one DATA line per row. The file test
 * compares the written bytes with format_fdr, so the exact layout is fixed only in the text tests.
 */
#include "corvane/config/fdr_export.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {


constexpr std::string_view kAircraft = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";

TEST(FdrExport, EmptyRecorderGivesTheHeaderOnly) {
    EXPECT_EQ(format_fdr(kAircraft, {}),
              "A\n2\nACFT,Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf\n"
              "COMM,Corvane Flight Data Recorder Export\n");
}

// Each column has its own number of decimals. -12.25 is an exact tie and goes to the even digit,
// -12.2; the float nearest -1.255 is slightly smaller in size, so it gives -1.25. A heading of
// 359.96 becomes 360.0 and is not wrapped to 0.
TEST(FdrExport, RowsWithTheirDecimals) {
    const std::vector<FdrRow> rows = {
        {0.0f, 1234.56f, 95.04f, 2.5f, -1.255f, 270.04f, -512.6f},
        {1.0f / 60.0f, -12.25f, 0.0f, -0.004f, 30.0f, 359.96f, 0.4f},
    };
    EXPECT_EQ(format_fdr("Trainer", rows),
              "A\n2\nACFT,Trainer\nCOMM,Corvane Flight Data Recorder Export\n"
              "DATA,0.00,1234.6,95.0,2.50,-1.25,270.0,-513\n"
              "DATA,0.02,-12.2,0.0,-0.00,30.00,360.0,0\n");
}

TEST(FdrExport, TimeColumnAssumesSixtyFramesASecond) {
    std::vector<FdrRow> rows(61);
    // Row 60 is the first at a full second: 60 / 60 = 1.00.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].time_s = static_cast<float>(i) / 60.0f;
    const std::string text = format_fdr("x", rows);
    EXPECT_NE(text.find("\nDATA,0.00,"), std::string::npos);
    EXPECT_TRUE(text.ends_with("DATA,1.00,0.0,0.0,0.00,0.00,0.0,0\n"));
}

TEST(FdrExport, WritesTheFileAndKeepsTheAircraftLineWhole) {
    test::ScratchDir t;
    const fs::path path = t.path / "corvane" / "corvane.fdr";
    const std::vector<FdrRow> rows(3600, FdrRow{12.5f, 1000.0f, 100.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    ASSERT_TRUE(export_fdr(path, kAircraft, rows));
    const std::string text = t.read("corvane/corvane.fdr");
    EXPECT_EQ(text, format_fdr(kAircraft, rows));
    // Four header lines plus 3600 rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3604);

    ASSERT_TRUE(export_fdr(path, "two\r\nlines", {}));  // replaces the old export
    EXPECT_EQ(t.read("corvane/corvane.fdr"), "A\n2\nACFT,twolines\nCOMM,Corvane Flight Data Recorder Export\n");

    // A folder that is not empty stands at the target path, so the file cannot take its place and
    // the export must report failure.
    fs::create_directories(t.path / "dir.fdr" / "x");
    EXPECT_FALSE(export_fdr(t.path / "dir.fdr", kAircraft, rows));
}

}  // namespace
}  // namespace corvane
