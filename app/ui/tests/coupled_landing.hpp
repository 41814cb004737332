#pragma once
// The coupled approach as the pilot starts it on the demo tree, and what it
// did: the local map's 3 NM final to the first runway (16L), the autopilot
// master and the ILS approach mode on (no autothrottle), then live frames at
// a fixed step, in calm air or a crosswind, until the aircraft stands or has
// rolled for the watch's time after the touchdown.
//
//   App app = test::demo_app_with(aircraft);          // any aircraft of the demo fleet
//   const test::Landing l = test::fly_coupled_approach(app, 1.0f / 20.0f, 10.0f, 90.0f);
//   test::runway_place(app.scene.runways.front(), *l.touchdown).along_m   // metres past the threshold
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "corvane/ui/local_map.hpp"
#include "ui_test_app.hpp"

namespace corvane::test {

// The longest approach flown, from the 3 NM point to the touchdown.
inline constexpr float kApproachLimitS = 240.0f;
// The heights between which the approach is watched: the glide path from
// 1,000 ft down to the flare, which starts once the wheels are 15 m above
// the ground; the localizer down to 100 ft, where the wings come level; the
// bank below 50 ft.
inline constexpr float kWatchFromFt = 1000.0f;
inline constexpr float kFlareWheelsM = 15.0f;
inline constexpr float kLocalizerDownToFt = 100.0f;
inline constexpr float kLowFt = 50.0f;
// Slower than this over the ground the aircraft stands.
inline constexpr float kStandingMps = 0.5f;

// Off the centreline and along the runway from its first end, in metres.
struct RunwayPlace {
    float across_m = 0.0f;
    float along_m = 0.0f;
};

inline RunwayPlace runway_place(const SceneRunway& rw, const Vec3& p) {
    const float dx = rw.end_2.x - rw.end_1.x, dz = rw.end_2.z - rw.end_1.z;
    const float length = std::hypot(dx, dz);
    const float ux = dx / length, uz = dz / length;
    const float rx = p.x - rw.end_1.x, rz = p.z - rw.end_1.z;
    return {rx * -uz + rz * ux, rx * ux + rz * uz};
}

// What the flight did from the 3 NM point to the end of the watch.
struct Landing {
    std::optional<Vec3> touchdown;
    float touchdown_vs_fpm = 0.0f;
    float touchdown_heading_deg = 0.0f;
    float max_glide_path_dots = 0.0f;    // from 1,000 ft to the flare
    float max_localizer_dots = 0.0f;     // from 1,000 ft to 100 ft
    float max_bank_low_deg = 0.0f;       // airborne below 50 ft
    float max_throttle_rolling = 0.0f;   // the throttle of each step after the touchdown
    float max_airframe_rolling_m = 0.0f; // a wingtip, the tail or the nose pressed into the ground
    float max_wheel_across_rolling_m = 0.0f;  // the farthest any wheel came off the centreline
    bool stopped = false;                // standing before the watch ended
    std::uint32_t landings = 0;          // the logbook's count of the flight, bounces and all
    Vec3 end;
};

// The demo App flying `aircraft` in calm air, as an aircraft switch leaves
// it: its file, its model, the start controls.
inline App demo_app_with(const FleetAircraft& aircraft) {
    App app = demo_ui_test_app();
    const auto acf = load_acf(aircraft.path());
    EXPECT_TRUE(acf) << aircraft.file;
    if (acf) app.aircraft = *acf;
    app.flight_model = FlightModel(app.aircraft, CORVANE_DEMO_DIR, aircraft.path().parent_path());
    app.flight_model.weather.wind_speed_mps = 0.0f;
    app.controls.parking_brake = 0.5f;
    return app;
}

// Places `app`'s aircraft on the 3 NM final, engages the coupled approach
// and flies it at `step_s` in `crosswind_kt` of wind across the final course
// (from the right; negative from the left) until it stands or has rolled
// for `rollout_watch_s` after the touchdown.
inline Landing fly_coupled_approach(App& app, float step_s, float crosswind_kt, float rollout_watch_s) {
    FlightModel& fm = app.flight_model;
    const SceneRunway& rw = app.scene.runways.front();
    EXPECT_TRUE(place_on_final(fm, app.controls, app.scene, app.aircraft.engine_kind, kFinal3NmDistanceM));
    fm.ap_master = true;
    fm.ap_approach = true;
    fm.weather.wind_speed_mps = std::fabs(crosswind_kt) * kMpsPerKnot;
    const float side_deg = crosswind_kt >= 0.0f ? 90.0f : 270.0f;
    fm.weather.wind_from_deg = std::fmod(rw.heading_rad * kDegreesPerRadian + side_deg, 360.0f);

    Landing l;
    float rolled_s = 0.0f;
    std::vector<Particle> smoke;
    const std::uint32_t landings_before = app.profile.total_landings;
    for (float t = 0.0f; t < kApproachLimitS + rollout_watch_s && rolled_s < rollout_watch_s; t += step_s) {
        const bool landed = l.touchdown.has_value();
        fly_live(app, step_s);
        record_flight_events(app, smoke, step_s);
        l.landings = app.profile.total_landings - landings_before;
        const float height_m = fm.position.y - fm.ground_height;
        const float height_ft = height_m * kFeetPerMetre;
        if (landed) {
            l.max_throttle_rolling = std::max(l.max_throttle_rolling, fm.recorder.back().throttle);
            for (const AirframeContact& a : fm.airframe_contacts) {
                l.max_airframe_rolling_m = std::max(l.max_airframe_rolling_m, a.compression_m);
            }
            for (const GearLeg& g : fm.gear_legs) {
                const float across_m = runway_place(rw, fm.position + rotate(fm.orientation, g.contact)).across_m;
                l.max_wheel_across_rolling_m = std::max(l.max_wheel_across_rolling_m, std::fabs(across_m));
            }
            rolled_s += step_s;
            if (length(fm.velocity) < kStandingMps) {
                l.stopped = true;
                break;
            }
        } else if (fm.touchdown_vs_fpm) {
            l.touchdown = fm.position;
            l.touchdown_vs_fpm = *fm.touchdown_vs_fpm;
            l.touchdown_heading_deg = fm.heading_deg;
        } else if (t >= kApproachLimitS) {
            break;
        } else if (height_ft < kWatchFromFt) {
            if (height_m - fm.rest_height_m >= kFlareWheelsM) {
                l.max_glide_path_dots = std::max(l.max_glide_path_dots, std::fabs(fm.gs_dev));
            }
            if (height_ft >= kLocalizerDownToFt) {
                l.max_localizer_dots = std::max(l.max_localizer_dots, std::fabs(fm.loc_dev));
            }
            if (height_ft < kLowFt) l.max_bank_low_deg = std::max(l.max_bank_low_deg, std::fabs(fm.roll_deg));
        }
    }
    l.end = fm.position;
    return l;
}

}  // namespace corvane::test
