#pragma once
// Small fixtures of the showcase tests: a one-runway world, a placed pose,
// a store's values, vector and rotation comparisons and a run's records.
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane::test {

// A world whose first runway runs from `from` to `to` (local metres).
inline SceneWorld one_runway_world(const Vec3& from, const Vec3& to) {
    SceneWorld world;
    SceneRunway rwy;
    rwy.end_1 = from;
    rwy.end_2 = to;
    rwy.heading_rad = std::atan2(to.x - from.x, from.z - to.z);
    world.runways.push_back(rwy);
    return world;
}

// A pose heading east (nose along +x) at (100, 2, −300): fwd (1, 0, 0),
// right (0, 0, 1).
inline ShowcasePose east_pose() {
    return showcase_pose(Vec3{100.0f, 2.0f, -300.0f}, quat_about_y(-std::acos(0.0f)));
}

// The UI pass's values as a pass takes them at its start.
inline UiPass ui_pass_of(const App& app) {
    UiPass pass;
    pass.flight = take_flight_snapshot(app.flight_model);
    pass.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, pass.flight);
    pass.alt_agl_ft = height_agl_ft(pass.flight);
    return pass;
}

// The flight model's own air data of an aircraft at `position` turned by
// `orientation` (body to local) and moving at `velocity_mps` in the App's
// weather: a model placed in that weather (which takes its steady wind) and
// put in that state, after its air data update over the App's field.
inline FlightModel model_in_the_air(const App& app, const Vec3& position, const Quat& orientation,
                                    const Vec3& velocity_mps) {
    FlightModel model;
    model.weather = app.flight_model.weather;
    model.clear_for_placement();
    model.position = position;
    model.orientation = orientation;
    model.velocity = velocity_mps;
    model.update_air_data(app.scene.field_elevation_m);
    return model;
}

// The Mach number a capture's UI shows of the App's flight: the flight
// model's of its velocity through its weather's wind at its height.
inline float shown_mach(const App& app) {
    const FlightModel& fm = app.flight_model;
    return model_in_the_air(app, fm.position, fm.orientation, fm.velocity).mach;
}

// A value the store holds; a name it lacks fails the test and reads as NaN.
inline float stored_value(const DatarefMap& map, std::string_view name) {
    EXPECT_TRUE(map.contains(name)) << name;
    return map.contains(name) ? map.get(name) : std::nanf("");
}

// The engine speed a tachometer shows (rpm) for the radians per second a
// cockpit store holds ("POINT_tacrad").
inline float tachometer_rpm(float rad_per_s) { return rad_per_s * 60.0f / (2.0f * std::numbers::pi_v<float>); }

inline std::string text(const Vec3& v) { return fmt::format("({:.4f}, {:.4f}, {:.4f})", v.x, v.y, v.z); }

inline ::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(actual) << " is not within " << tolerance << " of "
                                         << text(expected);
}

// Each component of `a` within `tolerance` of `b`'s (the same quaternion,
// not only the same rotation).
inline void expect_near(const Quat& a, const Quat& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// The same rotation (q and −q turn alike).
inline ::testing::AssertionResult same_rotation(const Quat& a, const Quat& b, float tolerance = 1e-5f) {
    const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    if (std::abs(d - 1.0f) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("({:.6f}, {:.6f}, {:.6f}, {:.6f}) vs ({:.6f}, {:.6f}, {:.6f}, {:.6f})",
                                                        a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w);
}

// The record of the file `file` a run wrote; a missing one fails the test
// and reads as an empty record.
inline const CaptureRecord& record_of(const CaptureRun& run, std::string_view file) {
    for (const CaptureRecord& r : run.records)
        if (r.file == file) return r;
    ADD_FAILURE() << "no record of " << file;
    static const CaptureRecord none;
    return none;
}

}  // namespace corvane::test
