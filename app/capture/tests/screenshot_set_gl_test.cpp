// The screenshot set on the software GPU at 320 × 180, in one test because a
// run takes seconds: the whole set over the demo tree (30 files in order,
// their log lines, two references, the night lines carried into the night
// glass cockpit), then a run with some aircraft missing, whose other files
// stay as they were.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The 30 outputs in the order they are written, with their groups.
struct SetOutput {
    char group;
    const char* file;
};
constexpr SetOutput kOutputs[] = {
    {'A', "ksea_runway.png"},
    {'A', "cockpit_view.png"},
    {'A', "cockpit_night_lit.png"},
    {'A', "cockpit_switches.gif"},
    {'A', "takeoff_climb.gif"},
    {'A', "ksea_climb.png"},
    {'A', "ksea_city_flyover.png"},
    {'A', "cockpit_inflight.png"},
    {'A', "force_vectors.png"},
    {'A', "ksea_night_approach.png"},
    {'B', "b747_ksea_takeoff.png"},
    {'B', "b747_night_lit.png"},
    {'B', "b747_cockpit_glass.png"},
    {'B', "b747_cockpit_night.png"},
    {'C', "bell206_ksea_hover.png"},
    {'D', "fa22_supersonic_afterburner.png"},
    {'E', "av8b_harrier_vtol.png"},
    {'F', "space_shuttle_orbit.png"},
    {'G', "ask21_glider_soaring.png"},
    {'H', "carrier_deck_ops.png"},
    {'I', "b747_contrails_cruise.png"},
    {'J', "kingair_c90b_ksea.png"},
    {'K', "baron_b58_sunset.png"},
    {'L', "p180_avanti_ferrari.png"},
    {'M', "cirrus_thejet_ksea.png"},
    {'N', "f4_phantom_afterburner.png"},
    {'O', "c130_hercules_ksea.png"},
    {'P', "torvik_737_ksea.png"},
    {'P', "torvik_737_cockpit.png"},
    {'P', "torvik_737_cockpit_night.png"},
};

// One whole run of the set over `root` into `folder`: its records and its
// info log lines.
struct SetRun {
    std::vector<CaptureRecord> records;
    std::vector<std::string> info;
};
SetRun run_set(const fs::path& root, const fs::path& folder) {
    SetRun out;
    auto run = CaptureRun::start(test::create_ok(test::demo_cli(root)), *capture_row(kScreenshotSet), folder,
                                 test::capture_test_settings());
    EXPECT_TRUE(run) << run.error().text;
    if (!run) return out;
    const test::LogCapture log;
    const auto done = run_capture_screenshots(*run);
    EXPECT_TRUE(done) << done.error().text;
    out.records = std::move(run->records);
    out.info = log.starting_with("info|");
    return out;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CaptureScreenshotsGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    void TearDown() override { test::test_gpu_device(); }

    test::ScratchDir dir;
};

// The whole set over the demo tree, then again without some of its aircraft.
TEST_F(CaptureScreenshotsGl, WritesThirtyOutputsInOrderAndAMissingGroupChangesNoOtherFile) {
    const fs::path out = dir / "out";
    const SetRun full = run_set(CORVANE_DEMO_DIR, out);
    ASSERT_EQ(full.records.size(), std::size(kOutputs));
    for (std::size_t i = 0; i < std::size(kOutputs); ++i) {
        EXPECT_EQ(full.records[i].file, kOutputs[i].file) << i;
        EXPECT_TRUE(fs::is_regular_file(out / kOutputs[i].file)) << kOutputs[i].file;
    }

    // 30 "Saved" lines in the same order, the bridge scan between the
    // posed groups and the 737's outputs.
    const std::vector<std::string>& info = full.info;
    ASSERT_EQ(info.size(), 31u);
    EXPECT_EQ(info[27], "info|Loaded Torvik 737-800X ZephLua bridge: 10 DataRefs, 5 Commands");
    for (std::size_t i = 0, k = 0; i < info.size(); ++i) {
        if (i == 27) continue;
        EXPECT_TRUE(info[i].starts_with(std::string("info|Saved ") + kOutputs[k++].file)) << info[i];
    }
    // Fixed texts and the values' formats.
    const auto line_of = [&](std::string_view file) {
        const auto it = std::find_if(info.begin(), info.end(), [&](const std::string& l) {
            return l.starts_with(std::string("info|Saved ") + std::string(file) + " ") ||
                   l == std::string("info|Saved ") + std::string(file);
        });
        return it == info.end() ? std::string() : *it;
    };
    EXPECT_EQ(line_of("ksea_runway.png"), "info|Saved ksea_runway.png");
    EXPECT_EQ(line_of("cockpit_switches.gif"), "info|Saved cockpit_switches.gif (24 frames)");
    EXPECT_EQ(line_of("c130_hercules_ksea.png"), "info|Saved c130_hercules_ksea.png (C-130 Hercules 4-engine cargo/tanker)");
    EXPECT_THAT(line_of("ksea_climb.png"), testing::MatchesRegex(
        "info\\|Saved ksea_climb\\.png \\(IAS=[0-9]+\\.[0-9]kt, AGL=[0-9]+\\.[0-9]m, Pitch=[-+][0-9]+\\.[0-9]deg, "
        "Roll=[-+][0-9]+\\.[0-9]deg\\)"));
    EXPECT_THAT(line_of("b747_ksea_takeoff.png"), testing::MatchesRegex(
        "info\\|Saved b747_ksea_takeoff\\.png \\(B747-400 IAS=[0-9]+\\.[0-9]kt, AGL=6[0-9]\\.[0-9]m, N1=[0-9]+%, "
        "Gear=0\\.[0-9][0-9]\\)"));
    EXPECT_THAT(line_of("fa22_supersonic_afterburner.png"), testing::MatchesRegex(
        "info\\|Saved fa22_supersonic_afterburner\\.png \\(FA-22A Mach [0-9]\\.[0-9][0-9], AB=(true|false), "
        "G=-?[0-9]+\\.[0-9]\\)"));
    EXPECT_THAT(line_of("ksea_night_approach.png"), testing::MatchesRegex(
        "info\\|Saved ksea_night_approach\\.png \\([0-9]+ lighting primitives, [0-9]+ DSF tiles loaded\\)"));

    // The two GIFs at 800 × 450 scaled to the test frame, 90 and 100 ms.
    struct Gif {
        const char* file;
        int delay_cs;
    };
    for (const Gif& g : {Gif{"cockpit_switches.gif", 9}, Gif{"takeoff_climb.gif", 10}}) {
        SCOPED_TRACE(g.file);
        const auto gif = test::read_gif_summary(out / g.file);
        ASSERT_TRUE(gif.has_value());
        EXPECT_EQ(gif->width, 160);
        EXPECT_EQ(gif->height, 90);
        EXPECT_EQ(gif->delays_cs, std::vector<int>(24, g.delay_cs));
    }

    // The night glass cockpit draws the night lines of the outside still.
    const FrameRecord& night_outside = full.records[11].frames.at(0);
    const FrameRecord& night_cockpit = full.records[13].frames.at(0);
    EXPECT_EQ(night_outside.hour, 21.0f);
    EXPECT_EQ(night_cockpit.hour, 21.5f);
    EXPECT_GT(night_outside.line_count, 0u);
    EXPECT_EQ(night_cockpit.line_count, night_outside.line_count);
    EXPECT_EQ(night_cockpit.datarefs.get("sim/cockpit2/switches/instrument_brightness_ratio[0]"), 0.95f);

    test::expect_png_matches(out / "ksea_night_approach.png", "ksea_night_approach");
    test::expect_png_matches(out / "carrier_deck_ops.png", "carrier_deck_ops");

    // Without the files of a few groups (C, D, G, J to O) their outputs go,
    // the others keep their order and every other file is the same to the
    // byte, though fewer frames were drawn before it.
    const fs::path root = test::copy_demo(dir);
    for (const char* acf : {"Aircraft/Helicopters/Bell 206/Jetranger.acf", "Aircraft/Fighters/FA-22 Raptor/FA-22A.acf",
                            "Aircraft/Gliders/ASK21/ASK21.acf",
                            "Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf",
                            "Aircraft/General Aviation/Baron B58/Baron_58.acf",
                            "Aircraft/General Aviation/P180 Avanti Ferrari Team/avanti.acf",
                            "Aircraft/General Aviation/Cirrus TheJet/c4.acf", "Aircraft/Fighters/F-4 Phantom/F-4.acf",
                            "Aircraft/Heavy Metal/C-130/C-130.acf"})
        ASSERT_TRUE(fs::remove(root / acf)) << acf;
    const std::string dropped = "CDGJKLMNO";
    const SetRun partial = run_set(root, dir / "partial");
    std::vector<std::string> expected, written;
    for (const SetOutput& o : kOutputs)
        if (dropped.find(o.group) == std::string::npos) expected.push_back(o.file);
    for (const CaptureRecord& r : partial.records) written.push_back(r.file);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(partial.info.size(), expected.size() + 1);  // and the bridge scan
    for (const std::string& file : written)
        EXPECT_TRUE(read_bytes(dir / "partial" / file) == read_bytes(out / file)) << file;
}

}  // namespace
}  // namespace corvane
