// Showcase v46 without a GPU: the shared terms (runway frame, spot pose,
// cockpit camera), the takeoff's values, route, rotation and bank, the
// approach heights and the pushback's services.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v46.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

// Three worlds go through runway_frame: a runway along negative z, one across the axes with a
// slope, and none at all.
TEST(ShowcaseV46, TheRunwayFrameFollowsTheFirstRunwayOrStandsInForIt) {
    struct Case {
        const char* name;
        SceneWorld world;
        Vec3 threshold, along, nose;  // nose: the yaw applied to (0, 0, −1)
    };
    // The direction is the horizontal part of the runway, brought to unit length. In the sloping
    // case (300, 40, 400) loses its 40 m rise, and the remaining length of 500 gives (0.6, 0,
    // 0.8). The northern runway's 6 m rise is dropped in the same way.
    const Case cases[] = {
        {"north", test::one_runway_world({5.0f, 3.0f, 10.0f}, {5.0f, 9.0f, -2990.0f}), {5.0f, 3.0f, 10.0f},
         {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
        {"east, sloping", test::one_runway_world({0.0f, 0.0f, 0.0f}, {300.0f, 40.0f, 400.0f}), {},
         {0.6f, 0.0f, 0.8f}, {0.6f, 0.0f, 0.8f}},
        // Without a runway the placement's frame: the origin, heading north.
        {"none", SceneWorld{}, {}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunwayFrame f = runway_frame(c.world);
        EXPECT_EQ(f.threshold, c.threshold);
        EXPECT_TRUE(near(f.along, c.along, 1e-6f));
        // The yaw has to turn a nose along negative z onto the runway's direction, so the rotation
        // and the direction vector cannot drift apart.
        EXPECT_TRUE(near(rotate(f.yaw, {0.0f, 0.0f, -1.0f}), c.nose, 1e-6f));
        // A point before the threshold keeps its height above it.
        EXPECT_TRUE(near(f.before(100.0f, 7.0f), c.threshold - 100.0f * c.along + Vec3{0.0f, 7.0f, 0.0f}, 1e-4f));
    }
}

TEST(ShowcaseV46, TheSpotPoseStandsWhereThePlacementWould) {
    // The runway starts at x = 10 and the spot is expected at x = 45, which is 35 m past the
    // threshold along the runway.
    const SceneWorld east = test::one_runway_world({10.0f, 0.0f, 0.0f}, {2010.0f, 0.0f, 0.0f});
    const ShowcasePose spot = spot_pose(east);
    EXPECT_TRUE(near(spot.position, {45.0f, 0.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(near(spot.body.fwd, {1.0f, 0.0f, 0.0f}, 1e-6f));
    // With the nose along positive x, the right wing points along positive z, which is south in
    // this frame.
    EXPECT_TRUE(near(spot.body.right, {0.0f, 0.0f, 1.0f}, 1e-6f));

    // With no runway the spot falls back to the origin and the identity rotation, so the nose
    // points along negative z.
    const ShowcasePose none = spot_pose(SceneWorld{});
    EXPECT_EQ(none.position, Vec3{});
    EXPECT_TRUE(same_rotation(none.rotation, Quat{}));
}

TEST(ShowcaseV46, TakeoffValuesRunFromTheRollToTheClimb) {
    struct Row {
        const char* name;
        float at0, at1;
    };
    // Values at the start and at the end of the GIF. The altitude gains 1098.5 ft on 433, the same
    // climb the scene test below uses for the aircraft's position. The second engine runs 0.4
    // percent N1 and 5 degrees behind the first at both ends, and the flight director's pitch does
    // not move.
    const Row rows[] = {
        {"sim/flightmodel/position/indicated_airspeed", 85.0f, 190.0f},
        {"sim/flightmodel/position/theta", 0.5f, 14.5f},
        {"sim/flightmodel/position/phi", 0.0f, -18.0f},
        {"sim/flightmodel/position/psi", 162.0f, 148.0f},
        {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", 433.0f, 1531.5f},
        {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 0.0f, 2200.0f},
        {"sim/cockpit2/autopilot/flight_director_pitch_deg", 14.0f, 14.0f},
        {"sim/cockpit2/engine/indicators/N1_percent[0]", 78.0f, 96.5f},
        {"sim/cockpit2/engine/indicators/N1_percent[1]", 77.6f, 96.1f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[0]", 560.0f, 725.0f},
        {"sim/cockpit2/engine/indicators/EGT_deg_C[1]", 555.0f, 720.0f},
    };
    DatarefMap at0, at1;
    set_torvik_takeoff_values(at0, 0.0f);
    set_torvik_takeoff_values(at1, 1.0f);
    // The count ties the store to the table: a value written without a row here fails the test.
    EXPECT_EQ(at1.size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(at0.get(r.name), r.at0, 1e-3f);
        EXPECT_NEAR(at1.get(r.name), r.at1, 1e-3f);
    }
}

// Frame i stands at i / 23, so the rotation starts between 8/23 and 9/23, about 0.35 and 0.39, and
// the bank between 12/23 and 13/23, about 0.52 and 0.57. Moving either start past one of these
// bounds shifts the frame and breaks the test.
TEST(ShowcaseV46, TheTakeoffRotatesFromFrame9AndBanksFromFrame13) {
    const ShowcasePose placed = test::east_pose();
    const Vec3 eye_offset{0.0f, 1.2f, -8.0f};
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const float f = gif_fraction(i);
        const Scene s = torvik_takeoff_scene(placed, eye_offset, f);
        // The y of the forward vector is the sine of the pitch, and a bank about the nose leaves
        // it unchanged. The y of the right vector shows the bank, so the two can be checked apart.
        const BodyVectors b = body_vectors(s.aircraft_rotation);
        if (i <= 8) {
            // Before the rotation the pitch holds exactly at 0.5 degrees, so no tolerance is
            // needed.
            EXPECT_EQ(torvik_takeoff_theta_deg(f), 0.5f);
            EXPECT_EQ(s.aircraft_position.y, placed.position.y);  // still rolling
        } else {
            EXPECT_GT(s.aircraft_position.y, placed.position.y);
        }
        // Wings level until the bank starts, then the right wing rises.
        if (i <= 12) {
            EXPECT_EQ(torvik_takeoff_phi_deg(f), 0.0f);
            EXPECT_NEAR(b.right.y, 0.0f, 1e-6f);
        } else {
            // A negative phi is a bank to the left, which lifts the right wing.
            EXPECT_LT(torvik_takeoff_phi_deg(f), 0.0f);
            EXPECT_GT(b.right.y, 0.0f);
        }
        // The nose rises with theta, about the aircraft's own lateral axis.
        EXPECT_NEAR(std::asin(b.fwd.y), deg_to_rad(torvik_takeoff_theta_deg(f)), 1e-4f);
    }
    EXPECT_NEAR(torvik_takeoff_theta_deg(gif_fraction(9)), 0.92f, 0.005f);

    // F = 1: 620 m down the runway, 1098.5 ft up; the captain's camera.
    const Scene last = torvik_takeoff_scene(placed, eye_offset, 1.0f);
    // The placed pose faces east, so the 620 m go along positive x. The climb is converted from
    // feet to metres and comes to about 334.8 m.
    EXPECT_TRUE(near(last.aircraft_position, placed.position + Vec3{620.0f, 0.3048f * 1098.5f, 0.0f}, 1e-3f));
    const Quat r = last.aircraft_rotation;
    // The camera's small shift is added to the eye offset before the turn, so both follow the
    // aircraft's pitch and bank.
    EXPECT_TRUE(near(last.eye, last.aircraft_position + rotate(r, eye_offset + Vec3{0.2f, -0.04f, 0.24f}), 1e-4f));
    // The three numbers form a unit vector in body axes, ahead and about 14 degrees down, so the
    // target lies 25 m from the eye.
    EXPECT_TRUE(near(last.target - last.eye, 25.0f * rotate(r, {0.038777f, -0.242353f, -0.969413f}), 1e-4f));
    EXPECT_EQ(last.hour, 15.4f);
    EXPECT_TRUE(last.lines.empty());
}

TEST(ShowcaseV46, TheRouteSlidesDownTheMap) {
    struct Fix {
        const char* ident;
        float right0, ahead0, right1, ahead1;
    };
    // Each fix comes 3 nm closer over the GIF, while its sideways shift differs from fix to fix:
    // none for KSEA, 1.2 nm for SEA and 1.6 nm for OLM. KSEA starts at the aircraft and ends 3 nm
    // behind it, hence the negative distance ahead.
    const Fix fixes[] = {{"KSEA", 0.0f, 0.0f, 0.0f, -3.0f},
                         {"SEA", 1.0f, 5.5f, 2.2f, 2.5f},
                         {"OLM", -2.5f, 12.0f, -0.9f, 9.0f},
                         {"BTG", 2.2f, 17.5f, 3.6f, 14.5f}};
    const PanelRoute at0 = torvik_takeoff_route(0.0f);
    const PanelRoute at1 = torvik_takeoff_route(1.0f);
    // The sizes are asserted first because the loop indexes both lists.
    ASSERT_EQ(at0.fixes.size(), 4u);
    ASSERT_EQ(at1.fixes.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(fixes[k].ident);
        EXPECT_EQ(at1.fixes[k].ident, fixes[k].ident);
        EXPECT_NEAR(at0.fixes[k].right_nm, fixes[k].right0, 1e-5f);
        EXPECT_NEAR(at0.fixes[k].ahead_nm, fixes[k].ahead0, 1e-5f);
        EXPECT_NEAR(at1.fixes[k].right_nm, fixes[k].right1, 1e-5f);
        EXPECT_NEAR(at1.fixes[k].ahead_nm, fixes[k].ahead1, 1e-5f);
    }
    ASSERT_EQ(at1.traffic.size(), 2u);
    EXPECT_NEAR(at1.traffic[0].right_nm, 2.6f, 1e-5f);
    EXPECT_NEAR(at1.traffic[0].ahead_nm, 4.2f, 1e-5f);
    // The relative altitude counts hundreds of feet: 5 is 500 ft above the aircraft, and the -6 of
    // the second target is 600 ft below.
    EXPECT_EQ(at1.traffic[0].rel_alt_hundreds_ft, 5);
    EXPECT_NEAR(at1.traffic[1].right_nm, -4.2f, 1e-5f);
    EXPECT_NEAR(at1.traffic[1].ahead_nm, 9.0f, 1e-5f);
    EXPECT_EQ(at1.traffic[1].rel_alt_hundreds_ft, -6);
    EXPECT_EQ(at1.range_nm, 20.0f);
}

TEST(ShowcaseV46, TheApproachGlidesDownThreeDegreesNoseDown) {
    const SceneWorld world = test::one_runway_world({0.0f, 4.0f, 0.0f}, {0.0f, 4.0f, -3000.0f});
    const RunwayFrame runway = runway_frame(world);
    struct Case {
        float f, distance_m, height_m;
    };
    // The heights follow 14 m plus the distance times tan 3°: 920 m gives 48.215 + 14 = 62.215,
    // and 440 m gives 23.06 + 14 = 37.06.
    for (const Case c : {Case{0.0f, 920.0f, 62.215f}, Case{1.0f, 440.0f, 37.06f}}) {
        SCOPED_TRACE(c.f);
        const NightIlsFrame frame = night_ils_frame(runway, world, {}, c.f);
        EXPECT_NEAR(frame.distance_m, c.distance_m, 1e-3f);
        EXPECT_NEAR(frame.height_m, c.height_m, 0.01f);
        // The runway runs along negative z from its threshold at the origin, so the approach lies
        // on positive z. Its 4 m elevation is added to the height, since height_m is measured from
        // the threshold.
        EXPECT_TRUE(near(frame.scene.aircraft_position, {0.0f, 4.0f + c.height_m, c.distance_m}, 0.01f));
        EXPECT_LT(body_vectors(frame.scene.aircraft_rotation).fwd.y, 0.0f);  // 2° nose down
        EXPECT_EQ(frame.scene.hour, 21.2f);
        EXPECT_FALSE(frame.scene.lines.empty());  // PAPI and approach lights
    }
    // The approach's values replace the takeoff's where it has its own.
    DatarefMap store;
    // The order matters: the takeoff's values go in first and the approach then overwrites its
    // own. The other way round, the takeoff's altitude and N1 would win.
    set_torvik_takeoff_values(store, 1.0f);
    set_night_ils_values(store, 62.215f);
    // 62.215 m is about 204.1 ft, which puts the altimeter near 637.1 ft.
    EXPECT_NEAR(store.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), 433.0f + 62.215f / 0.3048f, 1e-2f);
    EXPECT_EQ(store.get("sim/cockpit2/engine/indicators/N1_percent[1]"), 56.2f);
    EXPECT_EQ(store.get("sim/cockpit2/engine/indicators/EGT_deg_C[1]"), 720.0f);  // the takeoff's
}

TEST(ShowcaseV46, ThePushbackMovesAfterFrame6AndTheVehiclesFollowIt) {
    const ShowcasePose placed = test::east_pose();
    // The camera position of the first frame is the reference for the whole loop; the aircraft
    // rolls away while the eye stays put.
    const Vec3 eye = pushback_frame(placed, 0.0f).scene.eye;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const PushbackFrame frame = pushback_frame(placed, gif_fraction(i));
        const Vec3 a = frame.scene.aircraft_position;
        if (i <= 6)
            EXPECT_EQ(a, placed.position);
        else
            EXPECT_LT(a.x, placed.position.x);  // backwards, the nose pointing east
        EXPECT_EQ(frame.scene.eye, eye);
        // The service vehicles are placed by the aircraft's current position, not by where it was
        // parked, so they move back with it.
        EXPECT_EQ(frame.services.position, a);
        EXPECT_EQ(frame.services.rotation, placed.rotation);
        EXPECT_TRUE(frame.services.pushback_tug);
        // Both sides are booleans, so this also demands that the value is not 0.05 before frame
        // 10. Ground power is still on in that frame and goes off at frame 11.
        EXPECT_EQ(frame.services.fuel_truck == 0.05f, i >= 10);
        EXPECT_EQ(frame.services.ground_power, i <= 10);
    }
    EXPECT_EQ(pushback_frame(placed, 0.0f).services.fuel_truck, 1.0f);
    const PushbackFrame last = pushback_frame(placed, 1.0f);
    // The whole push is 14 m straight back, along negative x for an aircraft facing east.
    EXPECT_TRUE(near(last.scene.aircraft_position, placed.position - Vec3{14.0f, 0.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(near(eye, placed.position + Vec3{30.0f, 9.5f, -24.0f}, 1e-4f));

    DatarefMap store;
    set_pushback_gear(store);
    // Six legs are checked, and each has to read fully extended.
    for (int leg = 0; leg < 6; ++leg)
        EXPECT_EQ(store.get(fmt::format("sim/flightmodel2/gear/deploy_ratio[{}]", leg)), 1.0f);
}

}  // namespace
}  // namespace corvane
