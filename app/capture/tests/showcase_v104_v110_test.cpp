// The cockpit and dialog showcases without a GPU: each GIF frame's pose,
// panel values, window flags and window state as the frame functions give
// them, and the stores the shots render with.
#include <cmath>
#include <numbers>
#include <cstddef>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/frame_render.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::stored_value;
using test::tachometer_rpm;

// Holds 0 for a camera in the seat and 1 for one outside; the tests read it to see that a panel
// store agrees with the camera of its frame.
constexpr std::string_view kBellExternal = "sim/graphics/view/view_is_external";
// Because the store holds an angular speed, the tests pass it through tachometer_rpm before
// comparing it with rpm figures, with a tolerance for the conversion.
constexpr std::string_view kBellEngineRpm = "sim/flightmodel/engine/POINT_tacrad[0]";  // rad/s
constexpr std::string_view kAirspeed = "sim/flightmodel/position/indicated_airspeed";

// A pilot eye 1 m up and 2 m forward of the centre of gravity.
constexpr Vec3 kBellPilotEye{0.0f, 1.0f, -2.0f};

// ---------------------------------------------------------------------------
// v104
// ---------------------------------------------------------------------------

TEST(ShowcaseV104, TheBellGifRollsThroughAndClimbs) {
    struct Case {
        int i;
        float roll_deg, airspeed_kt, altitude_ft, heading_deg;
        Vec3 position;
    };
    // Only the two ends of the GIF are pinned. The Bell travels 120 m in x, 18 m up and 200 m
    // along negative z, while the roll is back at -14 degrees on the last frame; what it does in
    // between is not checked here.
    const Case cases[] = {
        {0, -14.0f, 82.0f, 1150.0f, 198.0f, {-1250.0f, 380.0f, -520.0f}},
        {23, -14.0f, 110.0f, 1370.0f, 236.0f, {-1130.0f, 398.0f, -720.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        // The frame function takes both the index and the fraction of the GIF, so the two must
        // belong together: frame 0 goes with 0, and frame 23, the last, with 1.
        const CockpitGifFrame frame = bell_cockpit_frame(c.i, gif_fraction(c.i), kBellPilotEye);
        EXPECT_NEAR(frame.flight.roll_deg, c.roll_deg, 1e-4f);
        EXPECT_NEAR(frame.flight.airspeed_kt, c.airspeed_kt, 1e-4f);
        EXPECT_NEAR(frame.flight.altitude_ft, c.altitude_ft, 1e-3f);
        EXPECT_NEAR(frame.flight.heading_deg, c.heading_deg, 1e-4f);
        // The pitch is the same at both ends, so it needs no column in the table and can be
        // compared exactly.
        EXPECT_EQ(frame.flight.pitch_deg, -2.5f);
        EXPECT_NEAR(frame.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(frame.position.y, c.position.y, 1e-3f);
        EXPECT_NEAR(frame.position.z, c.position.z, 1e-3f);
        EXPECT_FALSE(frame.outside);

        // The panel is built from the frame itself, so the gauges have to repeat the flight values
        // checked above.
        const DatarefMap panel = bell_cockpit_datarefs(frame);
        EXPECT_EQ(stored_value(panel, kBellExternal), 0.0f);
        // The tachometer reads 394 rpm at both ends even though the airspeed rises from 82 to 110
        // knots.
        EXPECT_NEAR(tachometer_rpm(stored_value(panel, kBellEngineRpm)), 394.0f, 0.01f);
        EXPECT_NEAR(stored_value(panel, kAirspeed), c.airspeed_kt, 1e-4f);
    }
}

TEST(ShowcaseV104, TheGifLooksFromTheStillsCockpitPoint) {
    // At frame 0 the Bell flies with the still's yaw but its own roll and
    // pitch; the eye sits where the still's offsets put it in that pose.
    const CockpitGifFrame frame = bell_cockpit_frame(0, 0.0f, kBellPilotEye);
    // The expected pose is rebuilt from its own numbers, with yaw and pitch in radians and only
    // the roll converted from degrees. The pose's pitch of -0.04 rad is about -2.3 degrees, a
    // separate number from the -2.5 degrees the flight values carry.
    const Quat q = yaw_roll_pitch(0.42f, -14.0f * kRadiansPerDegree, -0.04f);
    // Eye and look-at point share the position, rotation and pilot eye and differ just in the last
    // offset, which is in body axes: negative z is ahead, negative y is down.
    const Vec3 eye = cockpit_point(kCockpitTourPosition, q, kBellPilotEye, {-0.08f, -0.02f, -0.18f});
    const Vec3 look = cockpit_point(kCockpitTourPosition, q, kBellPilotEye, {-0.16f, -0.26f, -1.2f});
    // The length of the difference checks the three coordinates in one comparison, within a tenth
    // of a millimetre.
    EXPECT_NEAR(length(frame.eye - eye), 0.0f, 1e-4f);
    EXPECT_NEAR(length(frame.target - look), 0.0f, 1e-4f);
    // Looking ahead and down from the seat.
    const BodyVectors b = body_vectors(frame.rotation);
    // The two offsets lie 0.18 m and 1.2 m ahead, so the target is about 1.02 m further along the
    // nose than the eye; 0.9 leaves a little room.
    EXPECT_GT(dot(frame.target - frame.eye, b.fwd), 0.9f);
    // This compares world heights, so it also shows that the bank does not lift the look-at point
    // above the eye.
    EXPECT_LT(frame.target.y, frame.eye.y);
}

TEST(ShowcaseV104, StillsShowTheCockpitFromInside) {
    // Each still carries its own engine speed and flight values, and the loop holds its store to
    // those rather than to figures repeated here.
    for (const CockpitShot& shot : kCockpitTourStills) {
        SCOPED_TRACE(shot.file);
        const DatarefMap panel = cockpit_shot_datarefs(shot);
        EXPECT_EQ(stored_value(panel, kBellExternal), 0.0f);
        // The engine speed goes through radians per second and back, so it gets a tolerance; the
        // airspeed below is compared exactly.
        EXPECT_NEAR(tachometer_rpm(stored_value(panel, kBellEngineRpm)), shot.engine_rpm, 0.01f);
        EXPECT_EQ(stored_value(panel, kAirspeed), shot.flight.airspeed_kt);
    }
}

// ---------------------------------------------------------------------------
// v106
// ---------------------------------------------------------------------------

TEST(ShowcaseV106, TheCameraLeavesTheCockpitAtFrame12) {
    // The orbiting camera stands 7.5 m out and 2.2 m up, which makes its straight-line distance
    // about 7.82 m at every angle of the orbit.
    const float orbit_m = std::sqrt(7.5f * 7.5f + 2.2f * 2.2f);
    struct Case {
        int i;
        bool outside;
        // Empty for the frames in the seat, where there is no orbit angle to compare.
        std::optional<float> angle_rad;
    };
    // Frames 11 and 12 straddle the cut from inside to outside. The orbit then swings evenly about
    // the tail, from -0.55 rad at frame 12 to 0.55 rad at frame 23.
    const Case cases[] = {{0, false, {}}, {11, false, {}}, {12, true, -0.55f}, {23, true, 0.55f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const CockpitGifFrame frame = bell_inside_out_frame(c.i, gif_fraction(c.i), kBellPilotEye);
        EXPECT_EQ(frame.outside, c.outside);
        // The view flag has to switch on the same frame as the camera, or the panel store would
        // describe the wrong view.
        EXPECT_EQ(stored_value(bell_inside_out_datarefs(frame), kBellExternal), c.outside ? 1.0f : 0.0f);
        // Turning an offset does not change its length, so the seat can be checked without knowing
        // the aircraft's attitude: the pilot's eye plus the small shift is about 2.16 m from the
        // centre.
        if (!c.outside) {
            // In the seat: as far from the aircraft's centre as the pilot's eye.
            EXPECT_NEAR(length(frame.eye - frame.position), length(kBellPilotEye + Vec3{-0.06f, -0.02f, 0.08f}), 1e-4f);
            // The orbit checks below dereference the angle, which is empty for these cases.
            continue;
        }
        EXPECT_NEAR(bell_orbit_angle(c.i), *c.angle_rad, 1e-6f);
        // The distance alone would accept a camera anywhere on a sphere; the body z checked
        // further down, about 6.39 m at either end of the orbit, places it behind the aircraft.
        EXPECT_NEAR(length(frame.eye - frame.position), orbit_m, 1e-4f);
        // The look-at point is not turned with the aircraft.
        EXPECT_EQ(frame.target, (frame.position + Vec3{0.0f, 0.2f, 0.0f}));
        // From behind: the body's z of the camera offset is 7.5 cos a.
        EXPECT_NEAR(rotate_inverse(frame.rotation, frame.eye - frame.position).z, 7.5f * std::cos(*c.angle_rad),
                    1e-4f);
    }
}

TEST(ShowcaseV106, TheBellGifFlightAndTheStills) {
    const CockpitGifFrame first = bell_inside_out_frame(0, 0.0f, kBellPilotEye);
    const CockpitGifFrame last = bell_inside_out_frame(23, 1.0f, kBellPilotEye);
    // The roll comes back to its starting value on the last frame, whereas airspeed and altitude
    // end higher than they began.
    EXPECT_NEAR(first.flight.roll_deg, -10.0f, 1e-5f);
    EXPECT_NEAR(last.flight.roll_deg, -10.0f, 1e-4f);
    EXPECT_EQ(first.flight.airspeed_kt, 92.0f);
    EXPECT_EQ(last.flight.airspeed_kt, 110.0f);
    EXPECT_EQ(first.flight.altitude_ft, 1200.0f);
    EXPECT_EQ(last.flight.altitude_ft, 1380.0f);
    EXPECT_EQ(first.position, (Vec3{-1250.0f, 420.0f, -520.0f}));
    // The outside-view preset carries no engine speed.
    EXPECT_FALSE(bell_inside_out_datarefs(first).contains(kBellEngineRpm));

    // The engine speed is tested by its absence from the store, so an entry holding zero would
    // fail here too.
    for (const CockpitShot& shot : kInsideCockpitsStills) {
        SCOPED_TRACE(shot.file);
        const DatarefMap panel = cockpit_shot_datarefs(shot);
        EXPECT_EQ(stored_value(panel, kBellExternal), 0.0f);
        EXPECT_FALSE(panel.contains(kBellEngineRpm));
    }
}

// ---------------------------------------------------------------------------
// v108
// ---------------------------------------------------------------------------

TEST(ShowcaseV108, TheGifWalksThroughTheThreeWindows) {
    struct Case {
        int i;
        int window;  // 0 weather, 1 weight and balance, 2 failures
        // An empty optional means that the window on show does not drive this value, and the frame
        // must then leave it empty as well.
        std::optional<float> visibility_sm, precipitation, cg_offset_in;
        std::optional<std::size_t> tab;
        float renderer_visibility_m;
    };
    // The rows sit on the switches between windows, at frames 7 to 8 and 13 to 14, and between
    // tabs. The checked tabs agree with (i - 14) / 3 in whole numbers: 16 gives 0, 17 gives 1, 22
    // gives 2 and 23 gives 3. In the weather window the renderer's metres are the statute miles
    // times 1609, so 22 becomes 35398; the other two windows use 28000.
    const Case cases[] = {
        {0, 0, 22.0f, 0.0f, {}, {}, 35398.0f},
        {7, 0, 5.2f, 0.85f, {}, {}, 8366.8f},
        {8, 1, {}, {}, -5.0f, {}, 28000.0f},
        {13, 1, {}, {}, 6.0f, {}, 28000.0f},
        {14, 2, {}, {}, {}, 0, 28000.0f},
        {16, 2, {}, {}, {}, 0, 28000.0f},
        {17, 2, {}, {}, {}, 1, 28000.0f},
        {20, 2, {}, {}, {}, 2, 28000.0f},
        {22, 2, {}, {}, {}, 2, 28000.0f},
        {23, 2, {}, {}, {}, 3, 28000.0f},
    };
    // Compares two optionals: both empty passes, one empty fails, and two values may differ by
    // 1e-4.
    const auto near = [](std::optional<float> got, std::optional<float> want) {
        // Without this check a missing value would be dereferenced below. A failed assertion
        // leaves only the lambda, so the loop that called it goes on with its other checks.
        ASSERT_EQ(got.has_value(), want.has_value());
        if (want) {
            EXPECT_NEAR(*got, *want, 1e-4f);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const KingAirDialogsFrame frame = king_air_dialogs_frame(c.i, gif_fraction(c.i));
        // Each flag is compared with the one expected window, so a second window left open fails
        // as well.
        EXPECT_EQ(frame.show_weather, c.window == 0);
        EXPECT_EQ(frame.show_weight_balance, c.window == 1);
        EXPECT_EQ(frame.show_failures, c.window == 2);
        near(frame.visibility_sm, c.visibility_sm);
        near(frame.precipitation, c.precipitation);
        near(frame.cg_offset_in, c.cg_offset_in);
        EXPECT_EQ(frame.failures_tab, c.tab);
        EXPECT_NEAR(frame.renderer_visibility_m, c.renderer_visibility_m, 0.01f);
    }
    // The last frame fixes the whole travel of the aircraft behind the dialogs: 140 m in x, 20 m
    // up and 200 m along negative z.
    EXPECT_EQ(king_air_dialogs_frame(23, 1.0f).position, (kKingAirDialogsPosition + Vec3{140.0f, 20.0f, -200.0f}));
}

TEST(ShowcaseV108, TheDialogSceneLooksFromFixedWorldOffsets) {
    const DatarefMap store = dialog_showcase_datarefs();
    // The view flag and the two propeller discs are the entire store, so another entry needs this
    // count raised.
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(stored_value(store, kViewIsExternalDataref), 1.0f);
    EXPECT_EQ(stored_value(store, "sim/flightmodel2/engines/prop_is_disc[0]"), 1.0f);
    EXPECT_EQ(stored_value(store, "sim/flightmodel2/engines/prop_is_disc[1]"), 1.0f);

    // Turning the aircraft does not move the camera.
    const Scene a =
        dialog_scene(kKingAirDialogsPosition, pose_rotation(kKingAirDialogsPose), kKingAirDialogsCamera, store);
    // The same scene with the identity rotation. Had the camera offset been turned with the
    // aircraft, the two eyes would differ.
    const Scene b = dialog_scene(kKingAirDialogsPosition, Quat{}, kKingAirDialogsCamera, store);
    EXPECT_EQ(a.eye, b.eye);
    EXPECT_EQ(a.eye, (kKingAirDialogsPosition + Vec3{16.0f, 4.5f, 16.0f}));
    EXPECT_EQ(a.target, (kKingAirDialogsPosition + Vec3{-4.0f, -1.0f, -4.0f}));
    // The scene keeps a pointer to the caller's store and no copy, so the store has to outlive the
    // scene.
    EXPECT_EQ(a.datarefs, &store);
    EXPECT_EQ(a.hour, 15.6f);
}

// ---------------------------------------------------------------------------
// v110
// ---------------------------------------------------------------------------

TEST(ShowcaseV110, TheAirportListStepsEverySecondFrame) {
    struct Case {
        std::size_t airport_count;
        // The expected place in the list for each of the GIF's first eight frames, the ones that
        // show the airport browser.
        std::size_t selected[8];
    };
    // The place is i / 2 in whole numbers, wrapped by the number of airports: with three, frame 6
    // gives 3 and wraps to 0. The empty list needs its own row because a remainder by zero is
    // undefined.
    const Case cases[] = {
        {6, {0, 0, 1, 1, 2, 2, 3, 3}},  // the six built-in airports
        {3, {0, 0, 1, 1, 2, 2, 0, 0}},  // a shorter list wraps
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},  // an empty one selects its first place
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 8; ++i) {
            // The trace names both loop values, since a frame number alone would not say which
            // list failed.
            SCOPED_TRACE(testing::Message() << c.airport_count << " airports, frame " << i);
            const BaronDialogsFrame frame = baron_dialogs_frame(i, gif_fraction(i), c.airport_count);
            EXPECT_TRUE(frame.show_airport_browser);
            EXPECT_FALSE(frame.show_aircraft_browser || frame.show_joystick);
            EXPECT_EQ(frame.airport, c.selected[i]);
            // The values that belong to the other windows stay unset while the airport browser is
            // up.
            EXPECT_FALSE(frame.aircraft_category || frame.joystick_selection || frame.controls);
        }
    }
}

TEST(ShowcaseV110, BrowserCategoriesThenTheJoystick) {
    // Six frames step through six categories, one per frame: frame 8 shows category 0 and frame 13
    // category 5.
    for (int i = 8; i < 14; ++i) {
        SCOPED_TRACE(i);
        const BaronDialogsFrame frame = baron_dialogs_frame(i, gif_fraction(i), 6);
        EXPECT_TRUE(frame.show_aircraft_browser);
        EXPECT_FALSE(frame.show_airport_browser || frame.show_joystick);
        EXPECT_EQ(frame.aircraft_category, static_cast<std::size_t>(i - 8));
        EXPECT_FALSE(frame.airport || frame.joystick_selection || frame.controls);
    }
    for (int i = 14; i < 24; ++i) {
        SCOPED_TRACE(i);
        const BaronDialogsFrame frame = baron_dialogs_frame(i, gif_fraction(i), 6);
        EXPECT_TRUE(frame.show_joystick);
        EXPECT_FALSE(frame.show_airport_browser || frame.show_aircraft_browser);
        // The selection jumps once, from 0 to 4 at frame 20, while the throttle keeps moving
        // through the switch.
        EXPECT_EQ(frame.joystick_selection, i < 20 ? 0u : 4u);
        // An assertion rather than an expectation, since the next line dereferences the controls.
        ASSERT_TRUE(frame.controls);
        // Ten frames make nine steps, hence the division by 9: frame 14 gives 0.25, frame 18 about
        // 0.56 and frame 23 gives 0.95.
        EXPECT_NEAR(frame.controls->throttle, 0.25f + 0.7f * static_cast<float>(i - 14) / 9.0f, 1e-6f);
    }
    // The controls are copied out by value because the frame they are read from is a temporary.
    const YokeThrottle first = *baron_dialogs_frame(14, gif_fraction(14), 6).controls;
    const YokeThrottle last = *baron_dialogs_frame(23, 1.0f, 6).controls;
    EXPECT_NEAR(first.throttle, 0.25f, 1e-6f);
    EXPECT_NEAR(last.throttle, 0.95f, 1e-6f);
    // The yoke's circle closes on the last frame: full back, wings level.
    EXPECT_NEAR(last.yoke_pitch, 0.6f, 1e-6f);
    EXPECT_NEAR(last.yoke_roll, 0.0f, 1e-5f);
    EXPECT_EQ(baron_dialogs_frame(23, 1.0f, 6).position, (kBaronDialogsPosition + Vec3{140.0f, 18.0f, -190.0f}));
}

}  // namespace
}  // namespace corvane
