// The cockpit frames of every capture mode, read from the harness's records
// of a run that renders nothing:
//  - CockpitInstruments: the attitude indicator's horizon lies along the
//    world's horizon as the frame's own camera sees it, and the panel shows
//    the speed, altitude and heading the data rows show for the same frame;
//  - ShotValueNames: every name a cockpit showcase's value tables write is
//    read by something its cockpit frames show: an aircraft's panel, its
//    objects or the renderer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "recorded_capture.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "showcase_panel_internal.hpp"
#include "corvane/fdm/dataref_slots.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/gpu/mat4.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/camera.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/obj8_anim.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {
namespace {

// How far the indicator's horizon may lie from the world's, degrees.
constexpr float kHorizonToleranceDeg = 2.0f;
// Bank angles below this count as level when the signs are compared.
constexpr float kLevelDeg = 1.0f;

// The cockpit showcases: every mode whose shots sit in a 3D cockpit.
constexpr int kCockpitModes[] = {48, 66, 68, 70, 92, 94, 96, 98, 100, 102, 104, 106};

// A frame drawn from the cockpit of a loaded aircraft.
bool cockpit_frame(const FrameRecord& frame) {
    return !frame.aircraft.empty() && store_shows_cockpit(frame.datarefs);
}

// An angle of a line (no direction), degrees in (−90, 90].
float line_angle_deg(float deg) {
    float a = std::fmod(deg, 180.0f);
    if (a <= -90.0f) a += 180.0f;
    if (a > 90.0f) a -= 180.0f;
    return a;
}

struct Pixel {
    float x, y;  // from the frame's centre, y up
};

// The world's horizon as the frame's camera draws it, turned into the
// plane of the panel (the aircraft's right and up axes at the point looked
// at): its angle from the panel's right axis, anticlockwise positive. This
// is the bank a correct attitude indicator on that panel draws.
float horizon_on_panel_deg(const FrameRecord& frame, const Renderer& renderer, std::uint32_t width,
                           std::uint32_t height) {
    ViewMemory memory;
    const Mat4 view_proj = camera_view_proj(frame.eye, frame.target, renderer.fov_deg, width, height, memory);
    const auto pixel = [&](const Vec3& p) {
        const Vec4 c = mat4_transform(view_proj, Vec4{p.x, p.y, p.z, 1.0f});
        return Pixel{c[0] / c[3] * 0.5f * static_cast<float>(width), c[1] / c[3] * 0.5f * static_cast<float>(height)};
    };
    // The panel's axes as the picture shows them at the point looked at.
    constexpr float kStepM = 0.05f;
    const Vec3 at = frame.target;
    const Pixel o = pixel(at);
    const Pixel pr = pixel(at + kStepM * rotate(frame.aircraft_rotation, Vec3{1.0f, 0.0f, 0.0f}));
    const Pixel pu = pixel(at + kStepM * rotate(frame.aircraft_rotation, Vec3{0.0f, 1.0f, 0.0f}));
    const float a = pr.x - o.x, c = pr.y - o.y;  // J = [a b; c d]
    const float b = pu.x - o.x, d = pu.y - o.y;
    // The horizon: two far points at the eye's height either side of the
    // view's horizontal direction.
    const Vec3 look = frame.target - frame.eye;
    const Vec3 ahead = normalize_or_zero(Vec3{look.x, 0.0f, look.z});
    const Vec3 side{-ahead.z, 0.0f, ahead.x};
    constexpr float kFarM = 10000.0f;
    const Pixel h0 = pixel(frame.eye + kFarM * ahead - 0.05f * kFarM * side);
    const Pixel h1 = pixel(frame.eye + kFarM * ahead + 0.05f * kFarM * side);
    const float hx = h1.x - h0.x, hy = h1.y - h0.y;
    // J⁻¹ h: the horizon's direction in panel axes.
    const float det = a * d - b * c;
    const float px = (d * hx - b * hy) / det;
    const float py = (-c * hx + a * hy) / det;
    return line_angle_deg(std::atan2(py, px) * kDegreesPerRadian);
}

// The data rows of a frame with the UI, as the UI pass takes them from the
// App after the harness's display rule.
DataOutputValues data_rows_of(App& app, const FrameRecord& frame) {
    FlightModel& fm = app.flight_model;
    fm.position = frame.aircraft_position;
    fm.tas_mps = frame.flight.air.tas_mps;
    fm.heading_deg = frame.flight.heading_deg;
    fm.pitch_deg = frame.flight.pitch_deg;
    fm.roll_deg = frame.flight.roll_deg;
    fm.ias_kt = frame.flight.air.ias_kt;
    UiPass pass;
    pass.flight = take_flight_snapshot(fm);
    pass.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, pass.flight);
    pass.alt_agl_ft = height_agl_ft(pass.flight);
    return data_output_values(app, pass);
}

float heading_gap_deg(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class CockpitRun : public test::RecordedCapture {};

std::string mode_name(const ::testing::TestParamInfo<int>& mode) {
    if (mode.param == kFirstShowcaseSet) return "showcase";
    if (mode.param == kScreenshotSet) return "screenshots";
    return fmt::format("v{}", mode.param);
}

// ---------------------------------------------------------------------------
// CockpitInstruments
// ---------------------------------------------------------------------------

using CockpitInstruments = CockpitRun;

TEST_P(CockpitInstruments, TheIndicatorBanksWithTheWorldAndThePanelReadsTheRows) {
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    App rows_app = test::create_ok(test::demo_cli(CORVANE_DEMO_DIR));
    std::size_t checked = 0;
    for (const CaptureRecord& record : run->records) {
        for (std::size_t i = 0; i < record.frames.size(); ++i) {
            const FrameRecord& frame = record.frames[i];
            if (!cockpit_frame(frame)) continue;
            SCOPED_TRACE(fmt::format("{} frame {}", record.file, i));
            ++checked;
            const PanelReadings panel = panel_readings(frame.datarefs);

            // The indicator turns its horizon by roll_rotation_deg on the
            // panel (clockwise positive, y down): anticlockwise −that.
            const float drawn = line_angle_deg(-panel.roll_rotation_deg);
            const float world = horizon_on_panel_deg(frame, run->renderer, run->settings.width, run->settings.height);
            EXPECT_LE(std::fabs(line_angle_deg(drawn - world)), kHorizonToleranceDeg)
                << fmt::format("indicator {:.2f}°, world horizon {:.2f}°", drawn, world);
            if (std::fabs(world) > kLevelDeg) {
                EXPECT_EQ(drawn > 0.0f, world > 0.0f) << fmt::format("indicator {:.2f}°, world {:.2f}°", drawn, world);
            }
            EXPECT_NEAR(panel.pitch_deg, frame.flight.pitch_deg, 0.01f);

            // What the panel shows against what the data rows show (or would
            // show: a frame without the UI has none drawn).
            const DataOutputValues rows = data_rows_of(rows_app, frame);
            EXPECT_LE(heading_gap_deg(static_cast<float>(panel.heading_int), rows.heading_mag_deg), 0.5f)
                << panel.heading_int << " against " << rows.heading_mag_deg;
            EXPECT_NEAR(static_cast<float>(panel.altitude_int), std::max(rows.alt_msl_ft, 0.0f), 0.5f);
            if (frame.with_ui) {
                EXPECT_NEAR(static_cast<float>(panel.airspeed_int), rows.ias_kt, 0.5f);
            }
        }
    }
    if (GetParam() != kFirstShowcaseSet && GetParam() != kScreenshotSet) {
        EXPECT_GT(checked, 0u) << "no cockpit frame";
    }
}

std::vector<int> every_cockpit_mode() {
    std::vector<int> modes(std::begin(kCockpitModes), std::end(kCockpitModes));
    modes.push_back(kScreenshotSet);
    modes.push_back(kFirstShowcaseSet);
    return modes;
}

INSTANTIATE_TEST_SUITE_P(EveryCockpit, CockpitInstruments, ::testing::ValuesIn(every_cockpit_mode()), mode_name);

// ---------------------------------------------------------------------------
// ShotValueNames
// ---------------------------------------------------------------------------

// What reads a store when an aircraft's cockpit is drawn: the renderer's
// own view and lighting switches, the aircraft's panel repainted on the
// CPU, and its objects' animations and lights. Each is asked with the
// store logging its reads.
class CockpitReaders {
public:
    explicit CockpitReaders(const std::filesystem::path& acf_path) {
        auto acf = load_acf(acf_path);
        if (!acf) return;
        const std::filesystem::path folder = acf_path.parent_path();
        panel_ = compose_panel(*acf, folder, cockpit_panel_root(folder), 8192);
        for (AircraftPartPlan& part : plan_aircraft(*acf, folder, std::nullopt).parts)
            models_.push_back(std::move(part.model));
    }

    // The names drawing a frame with `store` asks for.
    std::set<std::string> reads(const DatarefMap& store) {
        std::vector<std::string> log{kViewIsExternalDataref, kPanelBrightnessDataref, kNavLightsDataref,
                                     kBeaconDataref};
        store.log_reads(&log);
        if (panel_) repaint_panel(*panel_, store);
        for (const ObjModel& model : models_) {
            (void)build_anim_batches(model, store);
            (void)collect_light_glows(model, store, 0.0f);
        }
        store.log_reads(nullptr);
        return {log.begin(), log.end()};
    }

private:
    std::optional<PanelComposite> panel_;
    std::vector<ObjModel> models_;
};

// Whether `name` is among `reads`: itself, or an element 0 read through its
// array's name (a store answers "x[0]" with "x").
bool is_read(const std::set<std::string>& reads, const std::string& name) {
    return reads.contains(name) || reads.contains(name + "[0]");
}

using ShotValueNames = CockpitRun;

// A mode's value tables serve each of its cockpit aircraft (a guarded set
// draws one preset in three cockpits): a name counts as read when the
// cockpit of one of the mode's aircraft reads it from that table.
TEST_P(ShotValueNames, EveryNameACockpitShotWritesIsRead) {
    auto run = record();
    ASSERT_TRUE(run) << run.error().text;
    // The control set the App publishes in flight (ControlInputs::publish),
    // which the cockpit presets publish whole before their own rows.
    DatarefMap published;
    showcase_controls().publish(published);

    std::map<std::filesystem::path, CockpitReaders> readers;
    std::set<std::string> read;
    std::map<std::string, std::string> written;  // name: the first output writing it
    for (const CaptureRecord& record : run->records)
        for (std::size_t i = 0; i < record.frames.size(); ++i) {
            const FrameRecord& frame = record.frames[i];
            if (!cockpit_frame(frame)) continue;
            auto reader = readers.find(frame.aircraft);
            if (reader == readers.end()) reader = readers.emplace(frame.aircraft, frame.aircraft).first;
            read.merge(reader->second.reads(frame.datarefs));
            // The fuel gauges the harness writes whole for the aircraft
            // drawn, as its flight model publishes them.
            DatarefMap fuel;
            DirectDatarefWriter fuel_writer(fuel);
            const DrawnAircraft& a = frame.flight.aircraft;
            publish_fuel_gauges(fuel_writer, a.tanks, a.fuel_kg, a.engine_kind, a.engine_count,
                                [](std::size_t) { return 0.0f; });
            for (const DatarefEntry& e : frame.datarefs.iter())
                if (!published.contains(e.name) && !fuel.contains(e.name))
                    written.emplace(e.name, fmt::format("{} frame {}", record.file, i));
        }
    ASSERT_FALSE(written.empty()) << "no cockpit frame";
    for (const auto& [name, where] : written)
        EXPECT_TRUE(is_read(read, name)) << name << " (written for " << where << ") is read by no cockpit drawn";
}

INSTANTIATE_TEST_SUITE_P(EveryCockpitShowcase, ShotValueNames, ::testing::ValuesIn(kCockpitModes), mode_name);

}  // namespace
}  // namespace corvane
