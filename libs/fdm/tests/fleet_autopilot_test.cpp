// The autopilot holds every powered aircraft of the demo fleet: from its
// trimmed cruise in calm air, flown at the window's 20 Hz, the heading and
// altitude modes turn it 30° left while it descends 1,000 ft at the trim's
// throttle, and 30° right while it climbs 1,000 ft with the autothrottle on
// (its target set so that it holds the trim's throttle at the trim's speed:
// at the cruise throttle a slow aircraft climbs too slowly, and the altitude
// mode's pitch would bleed its speed to the stall). Neither flight passes
// 30° of bank or departs (the airspeed stays above 1.1 × its clean stall's
// and below its Vne, the angle of attack below the airframe's stall angle),
// and each settles on the new heading and altitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "aero_internal.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;
using corvane::test::kWindowStepS;

namespace {

constexpr float kApFieldElevationM = test::kDemoFieldElevationM;
// The slowest climb (the trainer's at its cruise throttle, about 250 ft/min)
// takes four minutes; a flight ends once it has held the new heading and
// altitude for kApSettledS.
constexpr float kApLimitS = 300.0f;
constexpr float kApSettledS = 20.0f;
constexpr float kApOnHeadingDeg = 1.0f;
constexpr float kApOnAltitudeFt = 50.0f;
constexpr float kApLevelFpm = 100.0f;
constexpr float kApMaxBankDeg = 30.0f;
constexpr float kApStallMargin = 1.1f;

struct ApChange {
    const char* name;
    float heading_deg;  // from north, where the trim points the nose
    float altitude_ft;  // above the start
    bool autothrottle;
};
constexpr ApChange kApChanges[] = {{"30° right, 1,000 ft up", 30.0f, 1000.0f, true},
                                   {"30° left, 1,000 ft down", 330.0f, -1000.0f, false}};
// The autothrottle's law: throttle 0.55 at its target speed, 0.018 more per
// knot below it.
constexpr float kApAtThrottle = 0.55f;
constexpr float kApAtPerKt = 0.018f;

// What a flight did.
struct ApFlight {
    float max_bank_deg = 0.0f;
    float min_ias_kt = std::numeric_limits<float>::infinity();
    float max_ias_kt = 0.0f;
    float max_aoa_deg = -std::numeric_limits<float>::infinity();
    float settled_s = 0.0f;
};

ApFlight fly_ap_change(FlightModel& m, const ControlInputs& controls, float altitude_ft) {
    DatarefMap store;
    ApFlight f;
    for (float t = 0.0f; t < kApLimitS && f.settled_s < kApSettledS; t += kWindowStepS) {
        m.step(kWindowStepS, controls, kApFieldElevationM, store);
        f.max_bank_deg = std::max(f.max_bank_deg, std::fabs(m.roll_deg));
        f.min_ias_kt = std::min(f.min_ias_kt, m.ias_kt);
        f.max_ias_kt = std::max(f.max_ias_kt, m.ias_kt);
        f.max_aoa_deg = std::max(f.max_aoa_deg, m.aoa_deg);
        const float off_ft = (m.position.y + kApFieldElevationM) / kMetresPerFoot - altitude_ft;
        const bool on = std::fabs(std::remainder(m.heading_deg - m.ap_heading_deg, 360.0f)) < kApOnHeadingDeg &&
                        std::fabs(off_ft) < kApOnAltitudeFt && std::fabs(m.vs_fpm) < kApLevelFpm;
        f.settled_s = on ? f.settled_s + kWindowStepS : 0.0f;
    }
    return f;
}

class FleetAutopilot : public ::testing::TestWithParam<test::FleetAircraft> {};

TEST_P(FleetAutopilot, TurnsAndChangesAltitudeWithinThirtyDegreesOfBank) {
    const FlightModel start = test::demo_fleet_model_aloft(GetParam(), test::kFleetAloftM);
    const Result<Trim> trim = cruise_trim(start, 0.0f, kApFieldElevationM);
    ASSERT_TRUE(trim) << trim.error().text;
    const Result<float> stall_mps = stall_speed_mps(start, 0.0f, false, kApFieldElevationM);
    ASSERT_TRUE(stall_mps) << stall_mps.error().text;
    const float sigma = isa_atmosphere(test::kFleetAloftM + kApFieldElevationM).density_kgm3 / 1.225f;
    const float stall_ias_kt = *stall_mps * std::sqrt(sigma) * kKnotsPerMps;
    const float stall_aoa_deg = airframe_stall_angle_deg(start, 0.0f);

    for (const ApChange& c : kApChanges) {
        SCOPED_TRACE(c.name);
        FlightModel m = start;
        ControlInputs controls = test::start_controls();
        apply_trim(m, controls, *trim, 0.0f, kApFieldElevationM);
        m.ap_master = true;
        m.ap_hdg_mode = true;
        m.ap_alt_mode = true;
        m.ap_heading_deg = c.heading_deg;
        const float altitude_ft = (m.position.y + kApFieldElevationM) / kMetresPerFoot + c.altitude_ft;
        m.ap_altitude_ft = altitude_ft;
        m.autothrottle = c.autothrottle;
        m.ap_ias_kt = trim->ias_kt + (trim->throttle - kApAtThrottle) / kApAtPerKt;

        const ApFlight f = fly_ap_change(m, controls, altitude_ft);
        EXPECT_LE(f.max_bank_deg, kApMaxBankDeg);
        EXPECT_GT(f.min_ias_kt, kApStallMargin * stall_ias_kt);
        EXPECT_LT(f.max_ias_kt, m.vne_kt);
        EXPECT_LT(f.max_aoa_deg, stall_aoa_deg);
        EXPECT_GE(f.settled_s, kApSettledS) << "heading " << m.heading_deg << "°, "
                                          << (m.position.y + kApFieldElevationM) / kMetresPerFoot - altitude_ft
                                          << " ft off the new altitude";
    }
}

INSTANTIATE_TEST_SUITE_P(DemoFleet, FleetAutopilot, ::testing::ValuesIn(test::demo_powered_fleet()),
                         [](const auto& p) { return test::fleet_test_name(p.param); });

}  // namespace
