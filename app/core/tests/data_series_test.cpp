/*
 * Checks the functions that turn simulator data into rows and points for drawing: recorded frames
 * into a flight track, fixes into map pixels, airfoil polars into plot corners, and traffic and
 * waypoints into offsets from the aircraft. Inputs are chosen so that the results can be worked
 * out by hand. In the local frame used here x points east, y up and z south, so north is negative
 * z, while screen y grows downwards.
 */
#include <gtest/gtest.h>

#include "corvane/app/data_series.hpp"

using namespace corvane;

namespace {

// `n` frames, one every 1/60 s of simulated time.
RecorderRing ring(std::size_t n) {
    RecorderRing r;
    for (std::size_t i = 0; i < n; ++i) {
        RecorderFrame f;
        // Time starts at 100 s, not zero, so the tests can tell that track rows count from the
        // oldest frame.
        f.time_s = 100.0 + static_cast<double>(i) / 60.0;
        f.position = Vec3{static_cast<float>(i), 100.0f, -static_cast<float>(i)};
        f.ias_kt = 90.0f;
        f.pitch_deg = 2.5f;
        f.roll_deg = -1.0f;
        f.heading_deg = 160.0f;
        f.vs_fpm = 500.0f;
        r.push(f);
    }
    return r;
}

}  // namespace

TEST(DataSeries, FlightTrackRowsAndMapTrack) {
    EXPECT_TRUE(flight_track_series(ring(0), 0.0f).empty());
    // The second argument is added to the local height in metres before conversion: 100 + 32 = 132
    // m, about 433 ft.
    const auto one = flight_track_series(ring(1), 32.0f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].time_s, 0.0f);
    EXPECT_FLOAT_EQ(one[0].alt_msl_ft, 132.0f / 0.3048f);
    EXPECT_EQ(one[0].heading_deg, 160.0f);
    EXPECT_EQ(one[0].vs_fpm, 500.0f);
    EXPECT_FLOAT_EQ(flight_track_series(ring(61), 0.0f)[60].time_s, 1.0f);

    const MapProjection map{0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 200.0f, 100.0f};
    EXPECT_TRUE(recorder_track_points(ring(0), 12, map).empty());
    const auto track = recorder_track_points(ring(3600), 12, map);
    ASSERT_EQ(track.size(), 300u);
    EXPECT_EQ(track[0].x, 100.0f);  // the oldest frame, at the local origin
    EXPECT_EQ(track[0].y, 50.0f);
    // Frame 12 lies 12 m east; at 2 pixels per metre that is 24 pixels right of the centre at 100.
    EXPECT_EQ(track[1].x, 124.0f);  // frame 12
    // A step of 12 over 25 frames picks frames 0, 12 and 24.
    EXPECT_EQ(recorder_track_points(ring(25), 12, map).size(), 3u);
}

TEST(DataSeries, MapPointsOfFixes) {
    const MapProjection map{0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 100.0f, 100.0f};
    Fix at_ref{"REF", 47.0, -122.0, 0.0f, 0.0f};
    Fix north{"NTH", 47.01, -122.0, 0.0f, 0.0f};
    const Fix fixes[] = {at_ref, north};
    const auto pts = local_map_points(fixes, 47.0, -122.0, map);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 50.0f);
    EXPECT_EQ(pts[0].y, 50.0f);
    // 0.01 degrees of latitude is about 1113.2 m, or 556.6 pixels at this scale.
    EXPECT_NEAR(pts[0].y - pts[1].y, 1113.2f * 0.5f, 0.05f);  // north is up
    const MapProjection off{100.0f, 0.0f, 1.0f, 0.0f, 0.0f, 100.0f, 100.0f};
    // Centring the map 100 m east puts the fix at 50 - 100 = -50. Points off the map are kept, not
    // clipped or dropped.
    EXPECT_EQ(local_map_points(fixes, 47.0, -122.0, off)[0].x, -50.0f);
}

TEST(DataSeries, AirfoilPlotPoints) {
    const PlotRect r{10.0f, 20.0f, 110.0f, 220.0f};
    const PolarPoint s[] = {{-12.0f, -1.1f, 0.0f}, {30.0f, 5.0f, 0.0f}, {3.0f, 0.35f, 0.1f}};
    const auto cl = airfoil_cl_plot_points(s, r);
    EXPECT_EQ(cl[0].x, 10.0f);   // bottom-left corner
    EXPECT_EQ(cl[0].y, 220.0f);
    EXPECT_EQ(cl[1].x, 110.0f);  // clamped to the right edge
    EXPECT_EQ(cl[1].y, 20.0f);
    const auto cd = airfoil_cd_plot_points(s, r);
    EXPECT_NEAR(cd[0].y, 220.0f - 200.0f * 1.1f / 2.9f, 1e-4f);  // drag 0 sits at v = 0.379
    // Drag 0.1 lifts the point by 0.6 of the 2.9-high range, from 1.1 to 1.7, giving y of about
    // 102.8.
    EXPECT_NEAR(cd[2].y, 220.0f - 200.0f * 1.7f / 2.9f, 1e-4f);
}

TEST(DataSeries, TcasTargetsAndRouteOffsets) {
    const Vec3 own{0.0f, 100.0f, 0.0f};
    const Vec3 right{1.0f, 0.0f, 0.0f};
    const Vec3 fwd{0.0f, 0.0f, -1.0f};  // facing north
    // Heights are relative to own altitude: 304.8 m is 1000 ft, or 10 hundreds, and 45.72 m is 150
    // ft, or 1.5 hundreds. The last target is about 9.8e10 hundreds of feet up, beyond a 32-bit
    // integer, so the result must saturate.
    const Vec3 traffic[] = {{0.0f, 404.8f, -1852.0f}, {0.0f, 145.72f, 0.0f}, {0.0f, 3e12f, 0.0f}};
    const auto t = tcas_targets(traffic, own, right, fwd);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0].right_nm, 0.0f, 1e-6f);
    EXPECT_NEAR(t[0].ahead_nm, 1.0f, 1e-6f);
    EXPECT_EQ(t[0].rel_alt_hundreds_ft, 10);
    EXPECT_EQ(t[1].rel_alt_hundreds_ft, 2);  // 1.5 rounds away from zero
    EXPECT_EQ(t[2].rel_alt_hundreds_ft, std::numeric_limits<std::int32_t>::max());

    // One nautical mile north of the origin, any altitude: straight ahead.
    const double one_nm_deg = 1852.0 / 6378137.0 * 180.0 / 3.14159265358979323846;
    // The latitude step is arc length over radius, about 0.01664 degrees. The tight tolerance
    // below holds only if the conversion uses practically the same earth radius.
    const FmsWaypoint w[] = {{"AHEAD", 47.0 + one_nm_deg, -122.0, 11, 9000.0f}};
    const auto o = route_waypoint_offsets(w, 47.0, -122.0, 0.0f, 0.0f, right, fwd);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_NEAR(o[0].right_nm, 0.0f, 1e-5f);
    EXPECT_NEAR(o[0].ahead_nm, 1.0f, 1e-5f);
    EXPECT_EQ(o[0].ident, "AHEAD");
}
