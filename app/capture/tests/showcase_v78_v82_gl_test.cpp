// The showcases v78, v80 and v82 on the software GPU at 320 × 180 over the
// demo tree or a scratch copy of it: each mode's files with their "Saved"
// records, GIF sizes and delays, the lines and particles each frame was
// drawn with, what a missing aircraft leaves out or draws instead, and the
// reference pictures of v80's blade-element still and of the three UI
// stills with a tool window (inspectors, local map, GNS 530). Runs without
// a reference render without the shadow passes to keep the GPU time down.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v78_v82.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "recorded_capture.hpp"
#include "showcase_gl_support.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::record_of;

constexpr std::string_view kPropDisc0 = "sim/flightmodel2/engines/prop_is_disc[0]";
constexpr std::string_view kPropDisc1 = "sim/flightmodel2/engines/prop_is_disc[1]";

// Exactly these files in the run's folder, in the order of its records and
// of the "Saved" lines: PNGs of the frame size; GIFs (names ending in
// ".gif") of 144 × 81, 24 frames of 8 hundredths each, looping.
void expect_files(const fs::path& folder, const CaptureRun& run, const test::LogCapture& log,
                  const std::vector<std::string>& files) {
    std::vector<test::Output> outputs;
    for (const std::string& f : files) outputs.push_back({f, f.ends_with(".gif") ? 8 : 0});
    test::expect_outputs(folder, run.records, log, outputs);
}

// Every frame of a GIF drawn with the UI and exactly these lines and particles.
void expect_every_frame(const CaptureRecord& gif, std::size_t lines, std::size_t particles) {
    ASSERT_EQ(gif.frames.size(), 24u);
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        EXPECT_TRUE(gif.frames[i].with_ui) << i;
        EXPECT_EQ(gif.frames[i].line_count, lines) << i;
        EXPECT_EQ(gif.frames[i].particle_count, particles) << i;
    }
}

class ShowcaseV78Gl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }

    // The demo App over a scratch copy of the tree without the given files.
    App demo_without(std::initializer_list<std::string_view> missing) {
        const fs::path root = test::copy_demo(dir);
        for (const std::string_view file : missing) fs::remove(root / file);
        return test::create_ok(test::demo_cli(root));
    }
    static App demo_app() { return test::create_ok(test::demo_cli(CORVANE_DEMO_DIR)); }

    // A still of the run and the reference picture it must match (by
    // default the reference of the still's own name).
    struct Reference {
        Reference(const char* still_name, const char* golden_name = nullptr)
            : still(still_name), golden(golden_name ? golden_name : still_name) {}
        std::string_view still;  // without ".png"
        std::string_view golden;
    };

    // Runs the script of `version` into `out`, expects exactly `files`
    // there and each reference still to match its picture, rendered with
    // the shadow passes. The run stays for its records and App.
    std::optional<CaptureRun> run_mode(int version, App app, const std::vector<std::string>& files,
                                       std::initializer_list<Reference> references = {}) {
        auto run = CaptureRun::start(std::move(app), *capture_row(version), out, test::capture_test_settings());
        if (!run) {
            ADD_FAILURE() << run.error().text;
            return std::nullopt;
        }
        run->renderer.shadows_enabled = references.size() > 0;
        const auto done = capture_script(version)(*run);
        EXPECT_TRUE(done) << (done ? "" : done.error().text);
        expect_files(out, *run, log, files);
        for (const Reference& reference : references)
            test::expect_png_matches(out / fmt::format("{}.png", reference.still), reference.golden);
        return std::move(*run);
    }

    test::ScratchDir dir;
    fs::path out = dir / "out";
    test::LogCapture log;
};
using ShowcaseV80Gl = ShowcaseV78Gl;
using ShowcaseV82Gl = ShowcaseV78Gl;

// ---------------------------------------------------------------------------
// v78
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV78Gl, WritesTheInspectorsGatesBellAndApproach) {
    const auto run = run_mode(78, demo_app(),
                              {"ui_v78_airfoil_polar_dataref_inspector.png", "gfx_v78_ksea_ils_3d_approach_gates.png",
                               "gfx_v78_bell206_jetranger_puget_sound.png", "ui_v78_ils_gates_approach_live.gif"},
                              {{"ui_v78_airfoil_polar_dataref_inspector", "ui_v78_airfoil_polar_dataref_viewer"}});
    ASSERT_TRUE(run);
    EXPECT_TRUE(record_of(*run, "ui_v78_airfoil_polar_dataref_inspector.png").frames.at(0).with_ui);
    const FrameRecord& gates = record_of(*run, "gfx_v78_ksea_ils_3d_approach_gates.png").frames.at(0);
    EXPECT_EQ(gates.line_count, 40u);
    EXPECT_EQ(gates.datarefs.get(kViewIsExternalDataref), 1.0f);
    const FrameRecord& bell = record_of(*run, "gfx_v78_bell206_jetranger_puget_sound.png").frames.at(0);
    EXPECT_EQ(bell.datarefs.get(kPropDisc0), 1.0f);
    EXPECT_EQ(bell.datarefs.get(kViewIsExternalDataref), 1.0f);

    const CaptureRecord& gif = record_of(*run, "ui_v78_ils_gates_approach_live.gif");
    expect_every_frame(gif, 40, 0);
    const RunwayFrame runway = runway_frame(run->app.scene);
    for (const int i : {0, 23}) {
        const GatesApproachFrame frame = gates_approach_gif_frame(runway, gif_fraction(i));
        const FrameRecord& drawn = gif.frames.at(static_cast<std::size_t>(i));
        EXPECT_TRUE(test::near(drawn.aircraft_position, frame.position, 0.0f)) << i;
        EXPECT_TRUE(test::near(drawn.eye, frame.eye, 0.0f)) << i;
    }
    for (const FrameRecord& frame : gif.frames) EXPECT_TRUE(test::near(frame.target, gif.frames[0].target, 0.0f));

    const App& app = run->app;
    EXPECT_FALSE(app.show_airfoil_inspector || app.show_dataref_inspector || app.show_hud || app.show_launcher);
    EXPECT_TRUE(app.show_data_output_rows);
    EXPECT_EQ(app.dataref_filter, "sim/flightmodel");
    EXPECT_EQ(app.flight_model.g_load, 1.06f);  // kept from the inspectors' still
    // The displays read the pose drawn last.
    EXPECT_NEAR(app.flight_model.heading_deg, test::last_ui_attitude(run->records).heading_deg, 1e-3f);
}

TEST_F(ShowcaseV78Gl, WithoutTheBellWritesThree) {
    const auto run = run_mode(78, demo_without({kShowcaseBell206Path}),
                              {"ui_v78_airfoil_polar_dataref_inspector.png", "gfx_v78_ksea_ils_3d_approach_gates.png",
                               "ui_v78_ils_gates_approach_live.gif"});
    ASSERT_TRUE(run);
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{fmt::format(
                  "warning|Aircraft {} is missing: its outputs are skipped (gfx_v78_bell206_jetranger_puget_sound.png)",
                  kShowcaseBell206Path)}));
}

// Without the Columbia every shot is made: the first two without a model,
// the approach GIF with the Bell the renderer kept.
TEST_F(ShowcaseV78Gl, WithoutTheColumbiaTheGifDrawsTheBell) {
    const auto run = run_mode(78, demo_without({kShowcaseColumbia400}),
                              {"ui_v78_airfoil_polar_dataref_inspector.png", "gfx_v78_ksea_ils_3d_approach_gates.png",
                               "gfx_v78_bell206_jetranger_puget_sound.png", "ui_v78_ils_gates_approach_live.gif"});
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->renderer.aircraft_parts);
    // Each loading names the outputs it stands for.
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{
                  fmt::format("warning|Aircraft {} is missing: its outputs are drawn without an aircraft "
                              "(ui_v78_airfoil_polar_dataref_inspector.png, gfx_v78_ksea_ils_3d_approach_gates.png)",
                              kShowcaseColumbia400),
                  fmt::format("warning|Aircraft {} is missing: its outputs are drawn with the aircraft loaded before "
                              "(ui_v78_ils_gates_approach_live.gif)",
                              kShowcaseColumbia400)}));
}

// v78 as the run draws it on the demo's KSEA: the gates still's Columbia
// and every GIF frame's over 16L's approach (on its centreline, before its
// threshold, no farther out than the outermost of the eight gates) on the 3°
// path 14 m over the threshold; the last frames close in on the threshold
// with the runway ahead.
class ApproachGates : public test::RecordedCapture {};

TEST_P(ApproachGates, TheColumbiaFliesDown16LsGlidePath) {
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    const SceneRunway* runway = nullptr;
    for (const SceneRunway& r : run->app.scene.runways)
        if (r.ident_1 == "16L") runway = &r;
    ASSERT_NE(runway, nullptr);
    const Vec3 along = normalize_or_zero(Vec3{runway->end_2.x - runway->end_1.x, 0.0f,
                                              runway->end_2.z - runway->end_1.z});
    const Vec3 right{-along.z, 0.0f, along.x};
    const float heading_deg = runway->heading_rad * kDegreesPerRadian;
    const auto before_threshold_m = [&](const FrameRecord& frame) {
        return -dot(frame.aircraft_position - runway->end_1, along);
    };
    const auto expect_on_approach = [&](const FrameRecord& frame) {
        const Vec3 d = frame.aircraft_position - runway->end_1;
        const float before_m = -dot(d, along);
        EXPECT_LE(std::abs(dot(d, right)), 0.5f * runway->width_m) << "over the centreline";
        EXPECT_GT(before_m, 0.0f);
        EXPECT_LE(before_m, 8.0f * 220.0f) << "inside the tunnel";
        EXPECT_NEAR(d.y, 14.0f + before_m * std::tan(3.0f * kRadiansPerDegree), 0.5f) << "on the glide path";
        EXPECT_NEAR(std::remainder(frame.flight.heading_deg - heading_deg, 360.0f), 0.0f, 0.2f);
    };

    const FrameRecord& still = record_of(*run, "gfx_v78_ksea_ils_3d_approach_gates.png").frames.at(0);
    EXPECT_EQ(still.line_count, 40u);
    expect_on_approach(still);
    const CaptureRecord& gif = record_of(*run, "ui_v78_ils_gates_approach_live.gif");
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(kGifFrames));
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        SCOPED_TRACE(i);
        expect_on_approach(gif.frames[i]);
        if (i > 0) {
            EXPECT_LT(before_threshold_m(gif.frames[i]), before_threshold_m(gif.frames[i - 1]));
        }
    }
    EXPECT_NEAR(before_threshold_m(gif.frames.back()), 300.0f, 0.5f) << "the last frame on short final";
    // The camera looks down the runway over its threshold.
    EXPECT_NEAR(dot(gif.frames.back().target - runway->end_1, along), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(V78, ApproachGates, ::testing::Values(78),
                         [](const ::testing::TestParamInfo<int>& mode) { return fmt::format("v{}", mode.param); });

// ---------------------------------------------------------------------------
// v80
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV80Gl, WritesTheMapBladeElementsPlumesAndTurn) {
    const auto run = run_mode(80, demo_app(),
                              {"ui_v80_local_map_ifr_ios.png", "gfx_v80_kingair_c90b_ctrl_m_blade_elements.png",
                               "gfx_v80_f4_phantom_afterburner_puget.png", "ui_v80_f4_phantom_ctrl_m_live.gif"},
                              {"gfx_v80_kingair_c90b_ctrl_m_blade_elements", "ui_v80_local_map_ifr_ios"});
    ASSERT_TRUE(run);
    const FrameRecord& map = record_of(*run, "ui_v80_local_map_ifr_ios.png").frames.at(0);
    EXPECT_TRUE(map.with_ui);
    EXPECT_EQ(map.datarefs.get(kPropDisc1), 1.0f);
    const FrameRecord& blades = record_of(*run, "gfx_v80_kingair_c90b_ctrl_m_blade_elements.png").frames.at(0);
    EXPECT_EQ(blades.line_count, 45u);
    EXPECT_EQ(blades.datarefs.get(kPropDisc0), 1.0f);
    const FrameRecord& f4 = record_of(*run, "gfx_v80_f4_phantom_afterburner_puget.png").frames.at(0);
    EXPECT_EQ(f4.particle_count, 12u);
    EXPECT_EQ(f4.line_count, 0u);
    EXPECT_FALSE(f4.datarefs.contains(kPropDisc0));

    const CaptureRecord& gif = record_of(*run, "ui_v80_f4_phantom_ctrl_m_live.gif");
    expect_every_frame(gif, 45, 12);
    EXPECT_TRUE(test::near(gif.frames.at(23).aircraft_position, {-1530.0f, 485.0f, -1400.0f}, 1e-3f));

    const App& app = run->app;
    EXPECT_FALSE(app.show_map || app.show_hud || app.show_launcher);
    EXPECT_EQ(app.map_range_nm, 8.0f);
    EXPECT_NEAR(app.flight_model.mach, test::shown_mach(app), 1e-4f);  // of the written velocity
    EXPECT_EQ(app.flight_model.n1_avg_pct, 102.0f);
}

// The F-4's shots carry its name but draw the King Air; the warning names
// the file and those outputs.
TEST_F(ShowcaseV80Gl, WithoutTheF4TheKingAirFliesItsShots) {
    const auto run = run_mode(80, demo_without({kShowcaseF4Path}),
                              {"ui_v80_local_map_ifr_ios.png", "gfx_v80_kingair_c90b_ctrl_m_blade_elements.png",
                               "gfx_v80_f4_phantom_afterburner_puget.png", "ui_v80_f4_phantom_ctrl_m_live.gif"});
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->renderer.aircraft_parts);
    EXPECT_EQ(log.starting_with("warning|Aircraft "),
              (std::vector<std::string>{fmt::format(
                  "warning|Aircraft {} is missing: its outputs are drawn with the aircraft loaded before "
                  "(gfx_v80_f4_phantom_afterburner_puget.png, ui_v80_f4_phantom_ctrl_m_live.gif)",
                  kShowcaseF4Path)}));
    EXPECT_EQ(record_of(*run, "ui_v80_f4_phantom_ctrl_m_live.gif").frames.at(11).particle_count, 12u);
}

// ---------------------------------------------------------------------------
// v82
// ---------------------------------------------------------------------------

TEST_F(ShowcaseV82Gl, WritesTheGnsStinsonVorticesAndTurn) {
    const auto run = run_mode(82, demo_app(),
                              {"ui_v82_gns530_popout_avionics.png", "gfx_v82_stinson_l5_puget_bush.png",
                               "gfx_v82_viggen_ja37_vortex_trails.png", "ui_v82_viggen_ja37_vortices_live.gif"},
                              {"ui_v82_gns530_popout_avionics"});
    ASSERT_TRUE(run);
    EXPECT_TRUE(record_of(*run, "ui_v82_gns530_popout_avionics.png").frames.at(0).with_ui);
    const FrameRecord& low = record_of(*run, "gfx_v82_stinson_l5_puget_bush.png").frames.at(0);
    EXPECT_EQ(low.line_count, 0u);
    EXPECT_EQ(low.particle_count, 0u);
    EXPECT_EQ(low.datarefs.get(kPropDisc0), 1.0f);
    const FrameRecord& trails = record_of(*run, "gfx_v82_viggen_ja37_vortex_trails.png").frames.at(0);
    EXPECT_EQ(trails.line_count, 72u);
    EXPECT_EQ(trails.particle_count, 6u);

    const CaptureRecord& gif = record_of(*run, "ui_v82_viggen_ja37_vortices_live.gif");
    expect_every_frame(gif, 72, 6);
    EXPECT_TRUE(test::near(gif.frames.at(23).aircraft_position, {-1570.0f, 475.0f, -1340.0f}, 1e-3f));

    const App& app = run->app;
    EXPECT_FALSE(app.show_gns530 || app.show_hud || app.show_launcher);
    // The displays read the pose drawn last.
    EXPECT_NEAR(app.flight_model.heading_deg, test::last_ui_attitude(run->records).heading_deg, 1e-3f);
}

}  // namespace
}  // namespace corvane
