// The stall warning's angle of attack: a little before the aircraft's own
// wing stops lifting more, no later than 14.5°.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "aero_internal.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

// An airfoil whose lift rises 0.1 per degree up to `stall_deg` (and down
// to minus it) and falls away past it, as an .afl text.
std::string stalling_airfoil(int stall_deg) {
    std::string out = "A\n1000 version\ntest section\nalpha cl cd cm\n";
    for (int d = -180; d <= 180; ++d) {
        const int past = std::abs(d) - stall_deg;
        const float lift = past <= 0 ? 0.1f * static_cast<float>(std::abs(d))
                                     : std::max(0.1f * static_cast<float>(stall_deg - past), 0.0f);
        out += fmt::format("{} {:.3f} 0.02 0\n", d, d < 0 ? -lift : lift);
    }
    return out;
}

// The angle of attack (degrees) at which the aircraft's lift, weighed on its
// blade elements in straight flight with the controls centred, is greatest
// (the last of equal greatest): the angle where it stalls.
float measured_lift_peak_deg(FlightModel m) {
    constexpr float kSpeedMps = 60.0f;
    float peak = -1e30f, peak_deg = 0.0f;
    for (int k = 0; k <= 4 * 40; ++k) {
        const float aoa = -5.0f + 0.25f * static_cast<float>(k);
        m.orientation = quat_about_x(aoa * kRadiansPerDegree);
        m.velocity = {0.0f, 0.0f, -kSpeedMps};
        m.angular_rate = {};
        m.update_air_data(0.0f);
        const ControlInputs centred;
        SubStep s = test::sub_step_for(m, centred);
        aero_blade_elements(m, s, centred);
        // Lift: the force across the airflow, in the plane of symmetry.
        const Vec3 flow = s.air_velocity_body_mps * (1.0f / length(s.air_velocity_body_mps));
        const float lift = s.force_body_n.y * -flow.z + s.force_body_n.z * flow.y;
        if (lift >= peak) {
            peak = lift;
            peak_deg = aoa;
        }
    }
    return peak_deg;
}

}  // namespace

// Two degrees before the wing's lift peaks, where a wing holding its most
// lift over a range of angles starts to lose it; 14.5° for a wing that
// stalls later and for an aircraft without a wing. The test aircraft's wing
// is set 1° nose-up on the fuselage: it stalls 1° before its section does.
TEST(StallWarning, TwoDegreesBeforeTheWingStallsAndNoLaterThan14AndAHalf) {
    test::ScratchDir dir;
    dir.write("Airfoils/stalls_at_12.afl", stalling_airfoil(12));
    dir.write("Airfoils/stalls_at_25.afl", stalling_airfoil(25));
    struct Case {
        const char* wing;
        const char* airfoil;  // null: no wing at all
        float warning_deg;
    };
    const Case cases[] = {
        {"a section stalling at 12°", "stalls_at_12.afl", 12.0f - 1.0f - 2.0f},
        {"the built-in section, its most lift from 11.85° to 15°", "built-in", 15.0f - 1.0f - 2.0f},
        {"a section stalling at 25°", "stalls_at_25.afl", 14.5f},
        {"no wing", nullptr, 14.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wing);
        AcfAircraft a = test::simple_aircraft();
        if (!c.airfoil) a.wings.clear();
        for (AcfWingSegment& w : a.wings) w.root_airfoil = w.tip_airfoil = c.airfoil ? c.airfoil : "";
        const FlightModel m(a, dir.path, dir.path / "Aircraft");
        EXPECT_NEAR(m.stall_warning_aoa_deg, c.warning_deg, 0.3f);
        EXPECT_EQ(m.wing_lift_peak_aoa_deg.has_value(), c.airfoil != nullptr);
    }
}

// Every aircraft of the demo fleet with a wing: its warning starts below
// the angle at which its lift peaks, measured on its blade elements, and
// no more than 3° before it, unless at 14.5°.
TEST(StallWarning, StartsBeforeEachFleetAircraftsLiftPeaks) {
    for (const test::FleetAircraft& a : test::demo_fixed_wing_fleet()) {
        SCOPED_TRACE(a.name);
        const FlightModel m = test::demo_fleet_model_aloft(a, test::kFleetAloftM);
        const float peak_deg = measured_lift_peak_deg(m);
        const float warning_deg = m.stall_warning_aoa_deg;
        EXPECT_LT(warning_deg, peak_deg);
        EXPECT_LE(warning_deg, FlightModel::kStallWarningMaxAoaDeg);
        if (warning_deg < FlightModel::kStallWarningMaxAoaDeg) {
            EXPECT_GE(warning_deg, peak_deg - 3.0f);
        }
    }
}
