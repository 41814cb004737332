// What the UI captures show of the aircraft they draw, read from runs that
// render nothing: every UI output's readers (flight strip, gauge row, data
// rows, HUD values, a cockpit's panel store) against the state the script
// wrote for the aircraft drawn, and v72's 747 landing on runway 16L.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/fdm/engine_gauges.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/overlays.hpp"
#include "recorded_capture.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// What one UI output's readers showed, with the App's state they came from.
struct Seen {
    StatusLineValues strip;
    GaugeRowValues gauges;
    float rows_n1_pct = 0.0f;
    float hud_vs_fpm = 0.0f;
    Vec3 velocity_mps;        // as the script wrote it
    float terrain_m = 0.0f;   // the terrain under the aircraft drawn
    FrameRecord frame;
};

// The drawn aircraft's engines and gear, read from its file: what the
// readers must agree with.
struct AircraftFacts {
    EngineKind engine_kind;
    float prop_max_rpm;
    bool gear_retractable;
};

class CaptureReadouts : public test::RecordedCapture {
protected:
    // Every UI output of the mode in order: (file, frame index, what its
    // readers showed).
    struct Output {
        std::string file;
        int i;
        Seen seen;
    };
    std::vector<Output> outputs() {
        std::vector<Seen> seen;
        auto run = record([&](const App& app, const FrameRecord& frame) {
            const UiPass pass = test::ui_pass_of(app);
            const Vec3& p = frame.aircraft_position;
            seen.push_back(Seen{status_line_values(app), gauge_row_values(app, pass),
                                data_output_values(app, pass).n1_pct, pass.flight.vs_fpm, app.flight_model.velocity,
                                app.scene.terrain_height(p.x, p.z), frame});
        });
        EXPECT_TRUE(run) << (run ? "" : run.error().text);
        std::vector<Output> out;
        if (!run) return out;
        app_aircraft = facts(run->app.aircraft_path);
        std::size_t next = 0;
        for (const CaptureRecord& record : run->records)
            for (std::size_t i = 0; i < record.frames.size(); ++i)
                if (record.frames[i].with_ui && next < seen.size())
                    out.push_back({record.file, static_cast<int>(i), seen[next++]});
        EXPECT_EQ(next, seen.size()) << "every tap belongs to a recorded UI output";
        return out;
    }

    // The facts of the aircraft file `path` (none: the App's own aircraft).
    AircraftFacts facts(const fs::path& path) {
        if (path.empty()) return app_aircraft;
        auto [at, added] = known.try_emplace(path);
        if (added) {
            const auto acf = load_acf(path);
            EXPECT_TRUE(acf) << path;
            if (acf) at->second = {acf->engine_kind, acf->prop_rpm, acf->gear_retractable};
        }
        return at->second;
    }

    AircraftFacts app_aircraft{};
    std::map<fs::path, AircraftFacts> known;
};

// The strips of a few outputs as they read, with the scripts' values.
struct StripCase {
    int version;
    std::string_view file;
    int i;
    std::vector<std::string_view> parts;
};
const StripCase kStripCases[] = {
    // The 737's cruise climb at 6 m/s, N1 88.4 %, gear up.
    {66, "ui_zp10_cockpit_menu_data_output.png", 0, {"VS +1181", "THR  85%", "GEAR UP", "BRK OFF"}},
    // The trainer (fixed gear) under the local map, the same flight.
    {66, "ui_local_map_ksea_live.png", 0, {"VS +1181", "GEAR DN", "BRK OFF"}},
    // The 737's climbing turn at 10 m/s, N1 86.5 % to 90.3 %.
    {70, "ui_v70_live_cockpit_flight_flow.gif", 0, {"VS +1969", "THR  83%", "GEAR UP", "BRK OFF"}},
    {70, "ui_v70_live_cockpit_flight_flow.gif", 23, {"VS +1969", "THR  88%", "GEAR UP", "BRK OFF"}},
    // The trainer rolling down the runway at 52 m/s.
    {72, "ui_v72_replay_scrubber_atc_checklists.png", 0, {"VS    +0", "GEAR DN", "BRK OFF"}},
    // The 747 on final with its gear down at N1 38 %, rolling out at 68 %.
    {72, "ui_v72_replay_bar_landing_playback.gif", 0, {"VS  -492", "THR  21%", "GEAR DN", "BRK OFF"}},
    {72, "ui_v72_replay_bar_landing_playback.gif", 23, {"VS    +0", "THR  59%", "GEAR DN", "BRK OFF"}},
    // The King Air cruising with its gear up.
    {108, "ui_v108_zp10_weather_dialog_1to1.png", 0, {"GEAR UP", "BRK OFF"}},
};

// Every UI output: vertical speed from the written velocity; throttle, rpm
// and N1 one engine setting of the aircraft drawn; the gear as the frame's
// store and the aircraft's gear say; the parking brake off while moving or
// in the air; a cockpit's panel showing the same vertical speed.
TEST_P(CaptureReadouts, EveryUiOutputShowsTheFlightWrittenForTheAircraftDrawn) {
    const std::vector<Output> shown = outputs();
    ASSERT_FALSE(shown.empty());
    for (const Output& o : shown) {
        SCOPED_TRACE(fmt::format("{} frame {}", o.file, o.i));
        const Seen& s = o.seen;
        const float vs_fpm = s.velocity_mps.y * kFpmPerMps;
        EXPECT_NEAR(s.strip.vs_fpm, vs_fpm, 0.5f);
        EXPECT_NEAR(s.gauges.vs_fpm, vs_fpm, 0.5f);
        EXPECT_NEAR(s.hud_vs_fpm, vs_fpm, 0.5f);

        // The rows' N1 with its engine speed, and the throttle the engines
        // settle at it with: idle or full at and past the ends.
        const AircraftFacts drawn = facts(s.frame.aircraft);
        const float n1 = s.rows_n1_pct;
        EXPECT_NEAR(s.gauges.engine_rpm, engine_rpm_for_n1(drawn.engine_kind, drawn.prop_max_rpm, n1), 0.5f);
        const float settled_n1 =
            settled_engine_gauges(drawn.engine_kind, drawn.prop_max_rpm, s.strip.throttle).n1_pct;
        if (s.strip.throttle <= 0.0f) {
            EXPECT_LE(n1, settled_n1 + 0.05f);
        } else if (s.strip.throttle >= 1.0f) {
            EXPECT_GE(n1, settled_n1 - 0.05f);
        } else {
            EXPECT_NEAR(n1, settled_n1, 0.05f);
        }

        const bool gear_down = !drawn.gear_retractable ||
                               s.frame.datarefs.get(showcase_ref::gear_deploy(0)) >= 0.5f;
        EXPECT_EQ(s.strip.gear_down, gear_down);

        const Vec3& p = s.frame.aircraft_position;
        if (length(s.velocity_mps) > 0.5f || p.y - s.terrain_m > 15.0f) {
            EXPECT_LE(s.strip.parking_brake, 0.1f) << "the brake is set in flight";
        }
        if (store_shows_cockpit(s.frame.datarefs)) {
            EXPECT_NEAR(s.frame.datarefs.get(showcase_ref::kVerticalSpeed), vs_fpm, 0.5f);
        }
    }

    int checked = 0;
    for (const StripCase& c : kStripCases) {
        if (c.version != GetParam()) continue;
        SCOPED_TRACE(fmt::format("{} frame {}", c.file, c.i));
        for (const Output& o : shown) {
            if (o.file != c.file || o.i != c.i) continue;
            const std::string strip = status_line_text(o.seen.strip);
            for (const std::string_view part : c.parts) EXPECT_NE(strip.find(part), std::string::npos) << strip;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(UiCaptures, CaptureReadouts, ::testing::Values(66, 70, 72, 108),
                         [](const ::testing::TestParamInfo<int>& mode) { return fmt::format("v{}", mode.param); });

// ---------------------------------------------------------------------------
// CaptureOnRunway
// ---------------------------------------------------------------------------

// Whether (x, z) lies inside the ring of points (even-odd rule, y ignored).
bool inside_ring(const std::vector<Vec3>& ring, float x, float z) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[j];
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) inside = !inside;
    }
    return inside;
}

// The paved rectangle of a runway: its two ends, half its width to each side.
std::vector<Vec3> runway_ring(const SceneRunway& r) {
    const Vec3 along = normalize_or_zero(Vec3{r.end_2.x - r.end_1.x, 0.0f, r.end_2.z - r.end_1.z});
    const Vec3 side = 0.5f * r.width_m * Vec3{-along.z, 0.0f, along.x};
    return {r.end_1 + side, r.end_2 + side, r.end_2 - side, r.end_1 - side};
}

class CaptureOnRunway : public test::RecordedCapture {};

// v72's landing as the run draws it on the demo's KSEA: every frame on
// 16L's centreline heading down the runway, from the approach before the
// threshold; the tyre smoke's contact points and the whole roll-out on the
// pavement, the wheels on it from touchdown.
TEST_P(CaptureOnRunway, The747TouchesDownAndRollsOutOn16L) {
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    const SceneRunway* runway = nullptr;
    for (const SceneRunway& r : run->app.scene.runways)
        if (r.ident_1 == "16L") runway = &r;
    ASSERT_NE(runway, nullptr);
    const std::vector<Vec3> ring = runway_ring(*runway);
    const Vec3 along = normalize_or_zero(runway->end_2 - runway->end_1);
    const float heading_deg = runway->heading_rad * kDegreesPerRadian;

    const CaptureRecord& gif = test::record_of(*run, "ui_v72_replay_bar_landing_playback.gif");
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(kGifFrames));
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const FrameRecord& frame = gif.frames[static_cast<std::size_t>(i)];
        const Vec3 p = frame.aircraft_position;
        const Vec3 from_threshold = p - runway->end_1;
        const float past_threshold_m = dot(from_threshold, along);
        EXPECT_NEAR(length(from_threshold - past_threshold_m * along - Vec3{0.0f, from_threshold.y, 0.0f}), 0.0f,
                    0.05f)
            << "on the centreline";
        EXPECT_NEAR(std::remainder(frame.flight.heading_deg - heading_deg, 360.0f), 0.0f, 0.2f);
        EXPECT_NEAR(past_threshold_m, 620.0f * gif_fraction(i) - 180.0f, 0.05f);

        const ReplayLandingFrame landing = replay_landing_gif_frame(runway_frame(run->app.scene), gif_fraction(i));
        EXPECT_TRUE(test::near(landing.position, p, 1e-3f)) << "the frame drawn is the landing's";
        if (landing.smoke) {
            EXPECT_TRUE(inside_ring(ring, landing.contact_point.x, landing.contact_point.z))
                << test::text(landing.contact_point);
        }
        if (i >= 14) {
            EXPECT_TRUE(inside_ring(ring, p.x, p.z)) << test::text(p);
            EXPECT_NEAR(p.y - runway->end_1.y, 4.2f, 1e-4f) << "on its wheels";
        }
    }
    EXPECT_LT(dot(gif.frames.front().aircraft_position - runway->end_1, along), 0.0f) << "the approach";
}

INSTANTIATE_TEST_SUITE_P(LandingPlayback, CaptureOnRunway, ::testing::Values(72),
                         [](const ::testing::TestParamInfo<int>& mode) { return fmt::format("v{}", mode.param); });

}  // namespace
}  // namespace corvane
