// What the captures show of the aircraft they draw, read from runs that
// render nothing: every UI output's readers (flight strip, gauge row, data
// rows, HUD values, the windows' aircraft: its file, engines, masses and
// limits) and every cockpit panel's store against the state the script
// wrote for the aircraft drawn and the fuel it carries, and v72's 747
// landing on runway 16L, its readouts on the ground from touchdown.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v88_v90.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/fdm/air_data.hpp"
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
    std::string aircraft_name;  // as the menu bar and the HUD name it
    StatusLineValues strip;
    GaugeRowValues gauges;
    DataOutputValues rows;
    float hud_vs_fpm = 0.0f;
    FlightSnapshot hud;        // what the HUD, the PFD and the inspectors read
    // The flight model's own air data for the frame's pose and altitude at
    // the written velocity in the App's weather (test::model_in_the_air),
    // and that weather's wind.
    AirData model_air;
    float wind_mps = 0.0f;
    float fuel_kg = 0.0f;      // the fuel the HUD and the model hold
    float tanks_kg = 0.0f;     // the sum of the tanks the weight and balance rows show
    Vec3 velocity_mps;         // as the script wrote it
    float terrain_m = 0.0f;    // the terrain under the aircraft drawn
    FrameRecord frame;
    // The aircraft the windows read (aircraft systems, weight and balance,
    // failures, gauge row): the App's file and flight model.
    std::vector<float> engine_n1;  // one per engine row of the aircraft systems window
    float prop_max_rpm = 0.0f;
    float dry_mass_kg = 0.0f;
    float max_mass_kg = 0.0f;
    float vne_kt = 0.0f;
    bool gear_retractable = false;
    bool aircraft_systems_shown = false;
};

// The drawn aircraft's names, engines, gear, speed limit and fuel, read
// from its file: what the readers must agree with.
struct AircraftFacts {
    std::vector<std::string> names;  // its file's, and those the scripts show it by
    EngineKind engine_kind;
    float prop_max_rpm;
    bool gear_retractable;
    float vne_kt;
    bool carries_fuel;
    // What its flight model builds from the file.
    std::size_t engines = 0;
    float dry_mass_kg = 0.0f;
    float max_mass_kg = 0.0f;
};

// The names scripts show aircraft by in place of their files', by file.
const std::map<fs::path, std::vector<std::string_view>> kShownNames{
    {fs::path(kShowcase747Path), {kClimbOutJumboName}},
    {fs::path(kShowcaseCessnaPath), {kQuickFlightCessnaName, kCessna172DisplayName}},
    {fs::path(kShowcaseKingAir), {kKingAirDisplayName}},
};

// A drawn aircraft faster than this through the air flies on its wings
// (m/s); the demo's 3 m/s wind across its path slips it at most this much
// (degrees), its climb in a bank a little more.
constexpr float kFlyingAboveMps = 20.0f;
constexpr float kMostWindSlipDeg = 5.0f;

// The captures whose outputs show a flight: a flight strip, data rows, a
// gauge row or a cockpit panel.
constexpr int kCapturesWithReadouts[] = {66, 68, 70, 72, 74, 76, 78, 80, 82, 84, 86, 88,
                                         90, 92, 94, 96, 98, 100, 102, 104, 106, 108, 110};

class CaptureReadouts : public test::RecordedCapture {
protected:
    // Every UI output of the mode in order: (file, frame index, what its
    // readers showed); `records` keeps the run's records.
    struct Output {
        std::string file;
        int i;
        Seen seen;
    };
    std::vector<Output> outputs() {
        std::vector<Seen> seen;
        auto run = record([&](const App& app, const FrameRecord& frame) {
            const UiPass pass = test::ui_pass_of(app);
            const FlightModel& fm = app.flight_model;
            float tanks_kg = 0.0f;
            for (const FuelTank& t : fm.tanks) tanks_kg += t.fuel_kg;
            const Vec3& p = frame.aircraft_position;
            std::vector<float> engine_n1;
            for (const EngineState& e : fm.engines) engine_n1.push_back(e.n1_pct);
            const FlightModel model =
                test::model_in_the_air(app, frame.aircraft_position, frame.aircraft_rotation, fm.velocity);
            const AirData model_air{model.tas_mps, model.ias_kt, model.mach, model.aoa_deg, model.slip_deg};
            seen.push_back(Seen{app.aircraft.name, status_line_values(app), gauge_row_values(app, pass),
                                data_output_values(app, pass), pass.flight.vs_fpm, pass.flight, model_air,
                                fm.weather.wind_speed_mps, pass.flight.fuel_kg, tanks_kg,
                                fm.velocity, app.scene.terrain_height(p.x, p.z), frame, std::move(engine_n1),
                                fm.prop_max_rpm, fm.dry_mass_kg, app.aircraft.max_mass_kg, fm.vne_kt,
                                fm.gear_retractable, app.show_aircraft_systems});
        });
        EXPECT_TRUE(run) << (run ? "" : run.error().text);
        std::vector<Output> out;
        if (!run) return out;
        app_aircraft = facts(app_aircraft_path);
        records = run->records;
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
            if (acf) {
                std::vector<std::string> names{acf->name};
                for (const auto& [file, shown] : kShownNames)
                    if (path.native().ends_with(file.native())) names.insert(names.end(), shown.begin(), shown.end());
                const FlightModel model(*acf, CORVANE_DEMO_DIR, path.parent_path());
                at->second = {std::move(names), acf->engine_kind, acf->prop_rpm, acf->gear_retractable, acf->vne_kts,
                              acf->max_fuel_kg > 0.0f, model.engines.size(), model.dry_mass_kg, acf->max_mass_kg};
            }
        }
        return at->second;
    }

    AircraftFacts app_aircraft{};
    std::map<fs::path, AircraftFacts> known;
    std::vector<CaptureRecord> records;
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
    // The trainer (fixed gear) under the local map on its own cruise,
    // climbing at 2 m/s at N1 76.5 %: nothing of the 737's.
    {66, "ui_local_map_ksea_live.png", 0, {"IAS 105kt", "VS  +394", "THR  67%", "GEAR DN", "BRK OFF"}},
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

// The engine rows of the aircraft systems window in a UI output: one per
// engine of the aircraft drawn, at the N1 the script wrote.
struct EngineRowsCase {
    int version;
    std::string_view file;
    std::size_t engines;
    float n1_pct;
};
const EngineRowsCase kEngineRowsCases[] = {
    // The twin Baron at N1 82 %, not the App's single-engine trainer.
    {74, "ui_v74_vatsim_aircraft_systems.png", 2, 82.0f},
};

// Every output that shows a flight shows the drawn aircraft's own:
//  - UI outputs: the drawn aircraft's name, engines, masses, limits and
//    gear in the windows; the vertical speed of the written velocity (0 on the
//    ground); throttle, rpm and N1 one engine setting of the aircraft
//    drawn; the gear as the frame's store and the aircraft's gear say; the
//    parking brake off while moving or in the air; the Mach number of the
//    written true airspeed at the drawn altitude; an indicated airspeed the
//    aircraft may fly (no other aircraft's cruise), no slip beyond the
//    wind's (it flies where it points); its fuel aboard, the tanks holding it;
//  - cockpit panels (with the UI or not): the fuel aboard in the tanks'
//    gauges and the total, the engines' fuel pressure, an airspeed the
//    aircraft may fly, and with the UI the same vertical speed.
TEST_P(CaptureReadouts, EveryOutputShowsTheFlightAndFuelOfTheAircraftDrawn) {
    const std::vector<Output> shown = outputs();
    for (const Output& o : shown) {
        SCOPED_TRACE(fmt::format("{} frame {}", o.file, o.i));
        const Seen& s = o.seen;
        const AircraftFacts drawn = facts(s.frame.aircraft);
        EXPECT_NE(std::find(drawn.names.begin(), drawn.names.end(), s.aircraft_name), drawn.names.end())
            << s.aircraft_name << " names another aircraft";
        const float vs_fpm = s.frame.flight.on_ground ? 0.0f : s.velocity_mps.y * kFpmPerMps;
        EXPECT_NEAR(s.strip.vs_fpm, vs_fpm, 0.5f);
        EXPECT_NEAR(s.gauges.vs_fpm, vs_fpm, 0.5f);
        EXPECT_NEAR(s.hud_vs_fpm, vs_fpm, 0.5f);
        const float height_m = s.frame.aircraft_position.y - s.terrain_m;
        if (height_m > 15.0f) {
            EXPECT_FALSE(s.frame.flight.on_ground) << "on the ground " << height_m << " m up";
        }

        // The rows' N1 with its engine speed, and the throttle the engines
        // settle at it with: idle or full at and past the ends.
        const float n1 = s.rows.n1_pct;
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

        if (length(s.velocity_mps) > 0.5f || height_m > 15.0f) {
            EXPECT_LE(s.strip.parking_brake, 0.1f) << "the brake is set in flight";
        }

        // The air data the flight model takes for the pose drawn at the
        // written velocity in the demo's 3 m/s wind: the airspeeds and Mach
        // of the rows and the HUD, the angle of attack and slip of the HUD
        // and the airfoil window; the ground flag is the drawn flight's.
        EXPECT_EQ(s.wind_mps, 3.0f) << "not in the demo's wind";
        const AirData& air = s.model_air;
        for (const float ias : {s.rows.ias_kt, s.hud.ias_kt, s.gauges.ias_kt}) EXPECT_NEAR(ias, air.ias_kt, 0.05f);
        for (const float tas : {s.rows.tas_kt, s.hud.tas_kt}) EXPECT_NEAR(tas, air.tas_mps * kKnotsPerMps, 0.05f);
        for (const float mach : {s.rows.mach, s.hud.mach}) EXPECT_NEAR(mach, air.mach, 1e-4f);
        EXPECT_NEAR(s.hud.aoa_deg, air.aoa_deg, 0.01f);
        EXPECT_NEAR(s.hud.slip_deg, air.slip_deg, 0.01f);
        EXPECT_EQ(s.hud.on_ground, s.frame.flight.on_ground);
        EXPECT_LE(s.rows.ias_kt, drawn.vne_kt) << "faster than the aircraft drawn may fly";
        // The aircraft drawn flies where it points: in the air it slips only
        // as far as the light wind across its path makes it.
        if (!s.frame.flight.on_ground && air.tas_mps > kFlyingAboveMps) {
            EXPECT_LE(std::abs(air.slip_deg), kMostWindSlipDeg) << "flying sideways";
        }

        if (drawn.carries_fuel) {
            EXPECT_GT(s.fuel_kg, 0.0f);
        }
        EXPECT_NEAR(s.tanks_kg, s.fuel_kg, 0.01f) << "the tank rows hold the fuel aboard";

        // The windows read the aircraft drawn: its engines (a row each in
        // the aircraft systems window, at the N1 the data rows show), its
        // masses, limits and gear.
        EXPECT_EQ(s.engine_n1.size(), drawn.engines) << "the windows read another aircraft's engines";
        for (const float engine_n1 : s.engine_n1) EXPECT_NEAR(engine_n1, n1, 0.05f);
        EXPECT_EQ(s.prop_max_rpm, drawn.prop_max_rpm);
        EXPECT_EQ(s.dry_mass_kg, drawn.dry_mass_kg);
        EXPECT_EQ(s.max_mass_kg, drawn.max_mass_kg);
        EXPECT_EQ(s.vne_kt, drawn.vne_kt);
        EXPECT_EQ(s.gear_retractable, drawn.gear_retractable);
        if (store_shows_cockpit(s.frame.datarefs)) {
            EXPECT_NEAR(s.frame.datarefs.get(showcase_ref::kVerticalSpeed), vs_fpm, 0.5f);
            EXPECT_NEAR(s.frame.datarefs.get("sim/flightmodel/weight/m_fuel_total"), s.fuel_kg, 0.01f);
        }
    }

    // Every frame seen from the cockpit, with the UI or without.
    int panels = 0;
    for (const CaptureRecord& record : records) {
        for (std::size_t i = 0; i < record.frames.size(); ++i) {
            const FrameRecord& frame = record.frames[i];
            if (!store_shows_cockpit(frame.datarefs)) continue;
            SCOPED_TRACE(fmt::format("{} frame {}", record.file, i));
            ++panels;
            const DatarefMap& panel = frame.datarefs;
            const AircraftFacts drawn = facts(frame.aircraft);
            const float total_kg = test::stored_value(panel, "sim/flightmodel/weight/m_fuel_total");
            float tanks_kg = 0.0f;
            for (std::size_t t = 0; t < frame.flight.aircraft.tanks.size(); ++t)
                tanks_kg += test::stored_value(panel, fmt::format("sim/cockpit2/fuel/fuel_quantity[{}]", t));
            EXPECT_NEAR(tanks_kg, total_kg, 0.01f);
            if (drawn.carries_fuel) {
                EXPECT_GT(total_kg, 0.0f);
                EXPECT_GT(test::stored_value(panel, "corvane/fuel/total_quantity_gal"), 0.0f);
                EXPECT_GT(test::stored_value(panel, "sim/cockpit2/engine/indicators/fuel_pressure_psi[0]"), 0.0f);
            }
            if (panel.contains(showcase_ref::kAirspeed)) {
                EXPECT_LE(panel.get(showcase_ref::kAirspeed), drawn.vne_kt);
            }
        }
    }
    EXPECT_GT(shown.size() + static_cast<std::size_t>(panels), 0u) << "no output shows a flight";

    int checked = 0, cases = 0;
    for (const StripCase& c : kStripCases) {
        if (c.version != GetParam()) continue;
        ++cases;
        SCOPED_TRACE(fmt::format("{} frame {}", c.file, c.i));
        for (const Output& o : shown) {
            if (o.file != c.file || o.i != c.i) continue;
            const std::string strip = status_line_text(o.seen.strip);
            for (const std::string_view part : c.parts) EXPECT_NE(strip.find(part), std::string::npos) << strip;
            ++checked;
        }
    }
    EXPECT_EQ(checked, cases);

    checked = cases = 0;
    for (const EngineRowsCase& c : kEngineRowsCases) {
        if (c.version != GetParam()) continue;
        ++cases;
        SCOPED_TRACE(c.file);
        for (const Output& o : shown) {
            if (o.file != c.file) continue;
            EXPECT_TRUE(o.seen.aircraft_systems_shown);
            EXPECT_EQ(o.seen.engine_n1, std::vector<float>(c.engines, c.n1_pct));
            ++checked;
        }
    }
    EXPECT_EQ(checked, cases);
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureReadouts, ::testing::ValuesIn(kCapturesWithReadouts),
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
// pavement, the wheels on it from touchdown; the strip sinking on the
// approach, and on the pavement at one altitude with no vertical speed.
TEST_P(CaptureOnRunway, The747TouchesDownAndRollsOutOn16L) {
    std::vector<StatusLineValues> strips;  // of every UI output; the GIF's are the last
    auto run = record([&](const App& app, const FrameRecord&) { strips.push_back(status_line_values(app)); });
    ASSERT_TRUE(run) << run.error().text;
    ASSERT_GE(strips.size(), static_cast<std::size_t>(kGifFrames));
    const std::span<const StatusLineValues> gif_strips(strips.end() - kGifFrames, strips.end());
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
        const StatusLineValues& strip = gif_strips[static_cast<std::size_t>(i)];
        if (i >= 14) {
            EXPECT_TRUE(inside_ring(ring, p.x, p.z)) << test::text(p);
            EXPECT_NEAR(p.y - runway->end_1.y, 4.2f, 1e-4f) << "on its wheels";
            EXPECT_TRUE(frame.flight.on_ground);
            EXPECT_EQ(strip.vs_fpm, 0.0f);
            EXPECT_NEAR(strip.alt_msl_ft, gif_strips[14].alt_msl_ft, 0.01f);
        } else if (p.y - runway->end_1.y > 4.2f + 2.0f) {
            EXPECT_FALSE(frame.flight.on_ground) << "flaring " << p.y - runway->end_1.y << " m up";
            EXPECT_LT(strip.vs_fpm, -100.0f);
        }
    }
    EXPECT_LT(dot(gif.frames.front().aircraft_position - runway->end_1, along), 0.0f) << "the approach";
}

INSTANTIATE_TEST_SUITE_P(LandingPlayback, CaptureOnRunway, ::testing::Values(72),
                         [](const ::testing::TestParamInfo<int>& mode) { return fmt::format("v{}", mode.param); });

}  // namespace
}  // namespace corvane
