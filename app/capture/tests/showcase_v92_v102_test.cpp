// The cockpit showcases v92 to v102 without a GPU: each GIF frame's pose,
// panel values and App values as the frame functions give them, the seat
// camera, the stores the stills render with, and v100's two units stepped
// by their commands frame by frame.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/formats/units.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::stored_value;
using test::tachometer_rpm;

using test::near;
using test::same_rotation;

constexpr std::string_view kExternal = "sim/graphics/view/view_is_external";
// The frame's roll_deg goes into this value unchanged, in degrees and with the curve's sign. The
// App's flight model shows the same bank with the opposite sign.
constexpr std::string_view kRoll = "sim/flightmodel/position/phi";
constexpr std::string_view kHeading = "sim/flightmodel/position/psi";
// Panel stores hold the engine speed in rad/s, so the tests convert it back with tachometer_rpm
// before comparing. 2450 rpm, for example, is stored as about 256.56.
constexpr std::string_view kEngineRpm = "sim/flightmodel/engine/POINT_tacrad[0]";  // rad/s
// The v92, v94 and v96 tests read the page under this key. The v100 and v102 tests read the
// per-unit keys instead, so a page written under the wrong one of the two shows up there.
constexpr std::string_view kSharedPage = "corvane/g430/page";
constexpr std::string_view kUnit1Page = "corvane/g430n1/page";
constexpr std::string_view kHsiSource = "sim/cockpit2/radios/actuators/HSI_source_select_pilot";
constexpr std::string_view kIdent = "sim/cockpit/radios/transponder_id";

// R(q)·v = (w² − |u|²)v + 2(u·v)u + 2w(u × v), written out on its own so
// that the camera is checked against the rule rather than the helper.
Vec3 turned(const Quat& q, const Vec3& v) {
    // The rule needs a unit quaternion, because another length would also scale v by its square.
    // Example: a quarter turn about +y has w = u.y = 0.7071, so for the nose direction (0, 0, -1)
    // the first two terms vanish and the third gives (-1, 0, 0). A positive yaw therefore swings
    // the nose to the left.
    const Vec3 u{q.x, q.y, q.z};
    return (q.w * q.w - dot(u, u)) * v + 2.0f * dot(u, v) * u + 2.0f * q.w * cross(u, v);
}

// A pilot eye 1 m up and 2 m forward of the centre of gravity.
constexpr Vec3 kPilotEye{0.3f, 1.0f, -2.0f};

// The roll of a GIF frame: amp · sin(2πF) − offset at the frames the
// captures name.
struct RollCase {
    // The frame fraction F is i/23, so frame 23 has F = 1 and ends one full period of the sine.
    int i;
    float roll_deg;
    // Tight where the sine is zero (1e-4 at frame 0) and slightly wider at frame 23, where sin(2π)
    // in float is not exactly zero. It is 0.1 at frames 6 and 17, whose expected angles are
    // rounded: in v92 an amplitude of 24 gives 24 · 0.9977 − 14 = 9.94, written as 9.9.
    float tolerance;
};

// ---------------------------------------------------------------------------
// Shared terms
// ---------------------------------------------------------------------------

TEST(ShowcaseV92, StillAttitudesAreTheirQuaternions) {
    struct Case {
        const char* name;
        Quat actual;
        Quat expected;
    };
    const Case cases[] = {
        {"kGnsPagesPose", pose_rotation(kGnsPagesPose), {0.0049341f, 0.2065398f, -0.0725513f, 0.9757323f}},
        {"kAutopilotCockpitPose",
         pose_rotation(kAutopilotCockpitPose),
         {0.0034821f, 0.2260118f, -0.0726355f, 0.9714065f}},
        {"kCessnaGaugesPose", pose_rotation(kCessnaGaugesPose), {0.0070265f, 0.2068703f, -0.0627963f, 0.9763257f}},
        {"kMovingMapPose", pose_rotation(kMovingMapPose), {0.009118302f, 0.20718019f, -0.053035107f, 0.9768217f}},
        {"kRouteCockpitsPose",
         pose_rotation(kRouteCockpitsPose),
         {0.011209163f, 0.20746934f, -0.043268573f, 0.97721988f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The components are compared one by one, so the sign counts too: the negated quaternion
        // turns vectors the same way but would not pass here.
        EXPECT_NEAR(c.actual.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(c.actual.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(c.actual.z, c.expected.z, 1e-6f);
        EXPECT_NEAR(c.actual.w, c.expected.w, 1e-6f);
    }
}

// Both view offsets are added to the pilot eye in the aircraft's axes before the rotation, and the
// position is added last. The look offset is a point to aim at, measured like the eye, and not a
// direction.
TEST(ShowcaseV92, SeatCameraLooksFromThePilotEyePlusTheOffsets) {
    const SeatPose pose{kGnsPagesPosition, pose_rotation(kGnsPagesPose)};
    const ShotCamera camera = seat_camera(pose, kPilotEye, kGnsPagesCessnaView);
    EXPECT_TRUE(
        near(camera.eye, kGnsPagesPosition + turned(pose.rotation, kPilotEye + kGnsPagesCessnaView.eye), 1e-3f));
    EXPECT_TRUE(
        near(camera.target, kGnsPagesPosition + turned(pose.rotation, kPilotEye + kGnsPagesCessnaView.look), 1e-3f));
    // Ahead and down from the seat; up stays +y.
    const BodyVectors b = body_vectors(pose.rotation);
    // A cosine above 0.9 keeps the line of sight within about 26 degrees of the nose, which leaves
    // room for the downward look at the panel.
    EXPECT_GT(dot(normalize_or_zero(camera.target - camera.eye), b.fwd), 0.9f);
    EXPECT_LT(camera.target.y, camera.eye.y);

    const DatarefMap store;
    const Scene scene = seat_scene(pose, kPilotEye, kGnsPagesCessnaView, 15.6f, store);
    // The scene points at the caller's store and does not copy it, so the store has to outlive the
    // scene.
    EXPECT_EQ(scene.datarefs, &store);
    EXPECT_TRUE(scene.lines.empty());
    EXPECT_EQ(scene.hour, 15.6f);
}

// A failed load must still give a usable camera, so each aircraft type brings its own default.
// Once an aircraft is loaded its own offset wins over the default passed in.
TEST(ShowcaseV92, AMissingAircraftFallsBackToTheDefaultEyePoint) {
    const Result<LoadedAircraft> missing = fail(ErrorKind::NotFound, "no file");
    EXPECT_EQ(eye_offset_or(missing, kCessna172DefaultEyeOffset), (Vec3{-0.24f, 0.36f, 0.10f}));
    EXPECT_EQ(eye_offset_or(missing, kKingAirDefaultEyeOffset), (Vec3{-0.34f, 0.56f, -0.80f}));
    LoadedAircraft loaded;
    loaded.eye_offset = kPilotEye;
    EXPECT_EQ(eye_offset_or(Result<LoadedAircraft>(loaded), kCessna172DefaultEyeOffset), kPilotEye);
}

// ---------------------------------------------------------------------------
// v92
// ---------------------------------------------------------------------------

TEST(ShowcaseV92, GifStepsPagesComAndHsiSource) {
    // The page is i / 6 and COM1 alternates with it: 11990 on pages 0 and 2, 12170 on pages 1 and
    // 3. The HSI source follows a different rhythm, on GPS for the first eight frames of every
    // twelve, which is why the rows sit on both sides of frames 8, 12 and 20.
    struct Case {
        int i;
        std::int8_t page;
        // In steps of 10 kHz, so 11990 is 119.90 MHz.
        float com1;
        bool hsi_on_gps;
    };
    const Case cases[] = {
        {0, 0, 11990.0f, true},  {5, 0, 11990.0f, true},  {6, 1, 12170.0f, true},  {7, 1, 12170.0f, true},
        {8, 1, 12170.0f, false}, {11, 1, 12170.0f, false}, {12, 2, 11990.0f, true}, {18, 3, 12170.0f, true},
        {20, 3, 12170.0f, false}, {23, 3, 12170.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const GnsPagesFrame frame = gns_pages_frame(c.i, gif_fraction(c.i));
        EXPECT_EQ(frame.page, c.page);
        EXPECT_EQ(frame.com1_10khz, c.com1);
        EXPECT_EQ(frame.hsi_on_gps, c.hsi_on_gps);
        const DatarefMap panel = gns_pages_gif_datarefs(frame);
        EXPECT_EQ(stored_value(panel, kSharedPage), static_cast<float>(c.page));
        EXPECT_EQ(stored_value(panel, "sim/cockpit/radios/com1_freq_hz"), c.com1);
        // The check is on zero or not zero, so it ties the flag to the stored source without
        // fixing which non-zero number is used.
        EXPECT_EQ(stored_value(panel, kHsiSource) != 0.0f, c.hsi_on_gps);
        EXPECT_EQ(stored_value(panel, kExternal), 0.0f);
    }
}

// The bank has three consumers: the aircraft's rotation, the panel's roll value and the UI. Each
// is checked against the same roll_deg, so a second formula in one of them would make the picture
// and its instruments disagree.
TEST(ShowcaseV92, GifBankFollowsOneCurveInModelStoreAndUi) {
    const RollCase cases[] = {{0, -14.0f, 1e-4f}, {6, 9.9f, 0.1f}, {17, -37.9f, 0.1f}, {23, -14.0f, 1e-3f}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.i);
        const GnsPagesFrame frame = gns_pages_frame(c.i, gif_fraction(c.i));
        EXPECT_NEAR(frame.seat.flight.roll_deg, c.roll_deg, c.tolerance);
        // The model's yaw runs from 0.42 to 0.14 rad over the clip while the pitch stays at 0.04
        // rad. Only the roll is kept in degrees and has to be converted.
        const Quat q = yaw_roll_pitch(0.42f - 0.28f * gif_fraction(c.i), frame.seat.flight.roll_deg * kRadiansPerDegree,
                                      0.04f);
        EXPECT_TRUE(same_rotation(frame.seat.pose.rotation, q));
        EXPECT_EQ(stored_value(gns_pages_gif_datarefs(frame), kRoll), frame.seat.flight.roll_deg);

        // The UI shows the pose's bank in the flight model's convention
        // (right wing down positive): the curve's angle raises the right wing.
        App app;
        // The flight values are set first and the drawn flight is applied over them, as the bank
        // is read after both. The drawn flight gets an empty store here, so the bank cannot come
        // from the panel's roll value. At frame 17 the curve's -37.9 has to appear as +37.9.
        set_ui_flight_values(app, frame.seat, kGnsPagesUiValues);
        const Scene seat{.aircraft_position = frame.seat.pose.position, .aircraft_rotation = frame.seat.pose.rotation};
        const DrawnAircraft aircraft = drawn_aircraft(app.flight_model, app.aircraft.name);
        show_drawn_flight(app, drawn_flight(app, seat, DatarefMap{}, aircraft));
        EXPECT_NEAR(app.flight_model.roll_deg, -frame.seat.flight.roll_deg, 0.1f);
    }
    // Frame 6 is the largest bank and frame 17 the smallest.
    for (int i = 0; i < kGifFrames; ++i) {
        // The sine peaks at F = 0.25 and bottoms at F = 0.75, which is i = 5.75 and i = 17.25.
        // Frames 6 and 17 are the nearest whole frames, so they hold the extremes of the clip.
        const float roll = gns_pages_frame(i, gif_fraction(i)).seat.flight.roll_deg;
        EXPECT_LE(roll, gns_pages_frame(6, gif_fraction(6)).seat.flight.roll_deg + 1e-5f) << i;
        EXPECT_GE(roll, gns_pages_frame(17, gif_fraction(17)).seat.flight.roll_deg - 1e-5f) << i;
    }
}

// The heading on the instruments climbs 55 degrees, from 200 to 255, while the model's yaw falls
// from about 24 to 8 degrees. Deriving one from the other would break the clip.
TEST(ShowcaseV92, DisplayedHeadingAndModelYawAreIndependent) {
    const GnsPagesFrame first = gns_pages_frame(0, 0.0f);
    const GnsPagesFrame last = gns_pages_frame(23, 1.0f);
    EXPECT_NEAR(first.seat.flight.heading_deg, 200.0f, 1e-4f);
    EXPECT_NEAR(last.seat.flight.heading_deg, 255.0f, 1e-3f);
    EXPECT_TRUE(same_rotation(first.seat.pose.rotation, yaw_roll_pitch(0.42f, -14.0f * kRadiansPerDegree, 0.04f)));
    // The end of the clip gets a looser tolerance than its start, since at F = 1 the sine term is
    // a small rounding remainder and not zero.
    EXPECT_TRUE(same_rotation(last.seat.pose.rotation, yaw_roll_pitch(0.14f, -14.0f * kRadiansPerDegree, 0.04f), 1e-4f));
    EXPECT_TRUE(near(last.seat.pose.position, Vec3{-1110.0f, 445.0f, -760.0f}, 1e-3f));
}

TEST(ShowcaseV92, UiFramesShowTheFlightModelValuesAndDataRows) {
    App app;
    apply_garmin_ui_state(app);
    EXPECT_TRUE(app.dark_palette);
    EXPECT_FALSE(app.show_launcher);
    EXPECT_FALSE(app.show_hud);
    EXPECT_FALSE(app.show_gauge_row);
    EXPECT_FALSE(app.show_flight_strip);
    EXPECT_TRUE(app.show_data_output_rows);

    const GnsPagesFrame frame = gns_pages_frame(12, gif_fraction(12));
    set_ui_flight_values(app, frame.seat, kGnsPagesUiValues);
    const FlightModel& fm = app.flight_model;
    // The position has to be the frame's own, exactly. Velocity, Mach, load factor and N1 are
    // compared with plain literals, so they are not worked out from the motion between frames.
    EXPECT_EQ(fm.position, frame.seat.pose.position);
    EXPECT_EQ(fm.velocity, (Vec3{-28.0f, 2.5f, -52.0f}));
    EXPECT_EQ(fm.mach, 0.17f);
    EXPECT_EQ(fm.g_load, 1.05f);
    EXPECT_EQ(fm.n1_avg_pct, 84.0f);
}

TEST(ShowcaseV92, BaronStillIsOnTheFlightPlanPage) {
    const DatarefMap panel = gns_pages_still_datarefs(kGnsPagesBaronStill);
    EXPECT_EQ(stored_value(panel, kSharedPage), 2.0f);
    EXPECT_EQ(stored_value(panel, kHeading), 188.0f);
    // The same pairing as in the GIF, where page 2 also goes with 11990.
    EXPECT_EQ(stored_value(panel, "sim/cockpit/radios/com1_freq_hz"), 11990.0f);
}

// ---------------------------------------------------------------------------
// v94
// ---------------------------------------------------------------------------

TEST(ShowcaseV94, GifIdentBlinksEveryTwoFramesAndPagesStepEverySix) {
    // Two rhythms run side by side: the ident is on when i / 2 is even, a cycle of four frames,
    // and the page is i / 6. As six is not a multiple of four, page 0 opens with the ident on and
    // page 1 with it off. Frame 9 gives 9 / 2 = 4, so on, and 9 / 6 = 1.
    struct Case {
        int i;
        bool ident;
        std::int8_t page;
    };
    const Case cases[] = {{0, true, 0},  {1, true, 0},  {2, false, 0}, {3, false, 0}, {4, true, 0}, {5, true, 0},
                          {6, false, 1}, {9, true, 1},  {10, false, 1}, {17, true, 2}, {18, false, 3},
                          {23, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const AutopilotFrame frame = autopilot_frame(c.i, gif_fraction(c.i));
        EXPECT_EQ(frame.ident, c.ident);
        EXPECT_EQ(frame.page, c.page);
        const DatarefMap panel = autopilot_gif_datarefs(frame);
        EXPECT_EQ(stored_value(panel, kIdent), c.ident ? 1.0f : 0.0f);
        EXPECT_EQ(stored_value(panel, kSharedPage), static_cast<float>(c.page));
        EXPECT_EQ(stored_value(panel, "sim/cockpit/radios/transponder_code"), 1200.0f);
    }
}

TEST(ShowcaseV94, GifBankAndHeading) {
    // The same curve as in v92 with a smaller amplitude, about 22 around -12: 22 · 0.9977 − 12 =
    // 9.95 at frame 6 and -33.95 at frame 17.
    const RollCase cases[] = {{0, -12.0f, 1e-4f}, {6, 9.9f, 0.1f}, {17, -34.0f, 0.1f}, {23, -12.0f, 1e-3f}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_NEAR(autopilot_frame(c.i, gif_fraction(c.i)).seat.flight.roll_deg, c.roll_deg, c.tolerance);
    }
    const AutopilotFrame last = autopilot_frame(23, 1.0f);
    EXPECT_NEAR(autopilot_frame(0, 0.0f).seat.flight.heading_deg, 196.0f, 1e-4f);
    EXPECT_NEAR(last.seat.flight.heading_deg, 248.0f, 1e-3f);
    EXPECT_TRUE(same_rotation(last.seat.pose.rotation, yaw_roll_pitch(0.22f, -12.0f * kRadiansPerDegree, 0.04f), 1e-4f));
}

TEST(ShowcaseV94, StillsDifferInValuesAndHourOnly) {
    const DatarefMap day = autopilot_still_datarefs(kAutopilotKingAirStills[0]);
    const DatarefMap night = autopilot_still_datarefs(kAutopilotKingAirStills[1]);
    EXPECT_EQ(stored_value(day, "sim/cockpit/radios/transponder_code"), 1200.0f);
    EXPECT_EQ(stored_value(night, "sim/cockpit/radios/transponder_code"), 7700.0f);
    EXPECT_EQ(day.size(), night.size());  // no lighting value is added at night
    // The hour is kept in the still's row as a decimal: 15.6 is 15:36 and 21.6 is 21:36.
    EXPECT_EQ(kAutopilotKingAirStills[0].hour, 15.6f);
    EXPECT_EQ(kAutopilotKingAirStills[1].hour, 21.6f);
    EXPECT_EQ(stored_value(autopilot_still_datarefs(kGlassJumboStill), kIdent), 0.0f);
}

// ---------------------------------------------------------------------------
// v96
// ---------------------------------------------------------------------------

TEST(ShowcaseV96, StillsOneAndTwoShareOneStore) {
    // The script renders both with the first still's map; their table rows
    // must agree on everything but the camera.
    const GarminStill& a = kCessnaGaugesStills[0];
    const GarminStill& b = kCessnaGaugesStills[1];
    EXPECT_EQ(a.aircraft, b.aircraft);
    EXPECT_EQ(a.engine_rpm, b.engine_rpm);
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.flight.heading_deg, b.flight.heading_deg);
    EXPECT_EQ(a.flight.roll_deg, b.flight.roll_deg);
    // With everything above equal, the view is what tells the two pictures apart.
    EXPECT_NE(a.view.eye, b.view.eye);
    const DatarefMap panel = cessna_gauges_still_datarefs(a);
    EXPECT_NEAR(tachometer_rpm(stored_value(panel, kEngineRpm)), 2450.0f, 0.01f);
    // The key has to be absent, which a stored 0 would not satisfy.
    EXPECT_FALSE(panel.contains(kIdent));
}

TEST(ShowcaseV96, KingAirStillAddsSecondDiscAndIdent) {
    const DatarefMap panel = cessna_gauges_still_datarefs(kCleanKingAirStill);
    // The index counts from zero, so [1] is the second engine's propeller.
    EXPECT_EQ(stored_value(panel, "sim/flightmodel2/engines/prop_is_disc[1]"), 1.0f);
    EXPECT_EQ(stored_value(panel, kIdent), 1.0f);
    EXPECT_NEAR(tachometer_rpm(stored_value(panel, kEngineRpm)), 1900.0f, 0.01f);
    EXPECT_EQ(stored_value(panel, kExternal), 0.0f);
}

// Engine speed and airspeed rise linearly with F while the bank runs through its sine. At frame 6
// that makes 1750 + 800 · 6/23 = 1958.7 rpm and 62 + 66 · 6/23 = 79.2 kt.
TEST(ShowcaseV96, GifEngineSpeedsUpThroughTheTurn) {
    struct Case {
        int i;
        float rpm, airspeed_kt, roll_deg, roll_tolerance;
        std::int8_t page;
    };
    const Case cases[] = {
        {0, 1750.0f, 62.0f, -18.0f, 1e-4f, 0},
        {6, 1750.0f + 800.0f * 6.0f / 23.0f, 62.0f + 66.0f * 6.0f / 23.0f, 17.9f, 0.1f, 1},
        {17, 1750.0f + 800.0f * 17.0f / 23.0f, 62.0f + 66.0f * 17.0f / 23.0f, -53.9f, 0.1f, 2},
        {23, 2550.0f, 128.0f, -18.0f, 1e-3f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const GarminGifFrame frame = cessna_gauges_frame(c.i, gif_fraction(c.i));
        EXPECT_NEAR(frame.engine_rpm, c.rpm, 1e-2f);
        EXPECT_NEAR(frame.seat.flight.airspeed_kt, c.airspeed_kt, 1e-3f);
        EXPECT_NEAR(frame.seat.flight.roll_deg, c.roll_deg, c.roll_tolerance);
        EXPECT_EQ(frame.page, c.page);
        const DatarefMap panel = cessna_gauges_gif_datarefs(frame);
        // The tolerance is twice the one on the frame's own value, because the speed has also gone
        // to rad/s and back in float.
        EXPECT_NEAR(tachometer_rpm(stored_value(panel, kEngineRpm)), c.rpm, 0.02f);
        EXPECT_EQ(stored_value(panel, kSharedPage), static_cast<float>(c.page));
    }
}

// ---------------------------------------------------------------------------
// v98
// ---------------------------------------------------------------------------

TEST(ShowcaseV98, GifPageChangesAtSixTwelveAndEighteenOnly) {
    // Each frame is compared with the one before it, so a page change at an unexpected frame also
    // fails, which a table of sampled frames could miss.
    std::vector<int> changes;
    for (int i = 1; i < kGifFrames; ++i)
        if (moving_map_frame(i, gif_fraction(i)).page != moving_map_frame(i - 1, gif_fraction(i - 1)).page)
            changes.push_back(i);
    EXPECT_EQ(changes, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(moving_map_frame(23, 1.0f).page, 3);
}

TEST(ShowcaseV98, GifRollHeadingAndEngine) {
    // The expected peaks are the full amplitude of 32 around -16. The sampled frames stop about
    // 0.07 short of it (15.93 and -47.93), which the tolerance of 0.1 covers.
    const RollCase cases[] = {{0, -16.0f, 1e-4f}, {6, 16.0f, 0.1f}, {17, -48.0f, 0.1f}, {23, -16.0f, 1e-3f}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_NEAR(moving_map_frame(c.i, gif_fraction(c.i)).seat.flight.roll_deg, c.roll_deg, c.tolerance);
    }
    const GarminGifFrame first = moving_map_frame(0, 0.0f);
    const GarminGifFrame last = moving_map_frame(23, 1.0f);
    EXPECT_NEAR(first.seat.flight.heading_deg, 182.0f, 1e-4f);
    EXPECT_NEAR(last.seat.flight.heading_deg, 220.0f, 1e-3f);
    EXPECT_NEAR(first.engine_rpm, 2350.0f, 1e-3f);
    EXPECT_NEAR(last.engine_rpm, 2530.0f, 1e-2f);
    const DatarefMap panel = moving_map_datarefs(last.seat.flight, last.engine_rpm, last.page);
    EXPECT_EQ(stored_value(panel, "sim/flightmodel2/engines/prop_is_disc[1]"), 1.0f);
}

TEST(ShowcaseV98, LiveRouteRunsFromSeattleToPaineField) {
    const PanelRoute route = showcase_live_route();
    // The assertion ends the test on a wrong count, before the indexing below could read past the
    // end.
    ASSERT_EQ(route.fixes.size(), 4u);
    const char* idents[] = {"KSEA", "SEA", "PAE", "KPAE"};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(route.fixes[k].ident, idents[k]);
    // Positions are given in nautical miles to the right and ahead. This last point is about 14.7
    // nm away, farther than the route's range of 10.
    EXPECT_EQ(route.fixes[3].right_nm, 2.2f);
    EXPECT_EQ(route.fixes[3].ahead_nm, 14.5f);
    ASSERT_EQ(route.traffic.size(), 2u);
    // Hundreds of feet relative to the own aircraft: 12 is 1,200 ft above and -5 is 500 ft below.
    EXPECT_EQ(route.traffic[0].rel_alt_hundreds_ft, 12);
    EXPECT_EQ(route.traffic[1].rel_alt_hundreds_ft, -5);
    EXPECT_EQ(route.range_nm, 10.0f);
}

// ---------------------------------------------------------------------------
// v100
// ---------------------------------------------------------------------------

TEST(ShowcaseV100, BaseUnitsAreTheTablesOwn) {
    // Frequencies are whole numbers in steps of 10 kHz, so 11030 is 110.30 MHz. Each unit has its
    // own four, which makes a mix-up of the two units visible.
    struct Case {
        int unit;
        std::int32_t com_active, com_standby, nav_active, nav_standby;
    };
    const Case cases[] = {{1, 11990, 12170, 11030, 11680}, {2, 12040, 12800, 11340, 11720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const G430Unit u = dual_gns_unit_base(c.unit);
        EXPECT_EQ(u.com_active, c.com_active);
        EXPECT_EQ(u.com_standby, c.com_standby);
        EXPECT_EQ(u.nav_active, c.nav_active);
        EXPECT_EQ(u.nav_standby, c.nav_standby);
        // The neutral state from here on is what the GIF and still tests build on: a flag or index
        // set later must come from a command or from a still's own setup.
        EXPECT_FALSE(u.direct_to);
        EXPECT_EQ(u.list_index, 0u);
        EXPECT_EQ(u.proc_index, 0u);
        EXPECT_EQ(u.range_nm, 10.0f);
        EXPECT_FALSE(u.tune_nav);
        EXPECT_TRUE(u.cdi_gps);
        EXPECT_FALSE(u.obs);
        EXPECT_FALSE(u.cursor);
    }
}

TEST(ShowcaseV100, GifUnitsFollowTheirStateTableFrameByFrame) {
    // What each unit shows after frame i's commands.
    struct Row {
        // The rows cover frames 0 to 23 without a gap, and a new row starts at each frame that has
        // commands. Both ends are inclusive.
        int first, last;
        std::uint8_t page1;
        bool tune_nav;
        std::int32_t nav_standby1;
        std::optional<std::string> direct_to;
        std::uint8_t page2;
        std::uint32_t proc2;
        bool obs2;
        // Follows the page unit 2 came from: it starts at 2 like the page itself, is still 2 after
        // the change from 2 to 5 at frame 12, and becomes 5 when page 7 opens at frame 21.
        std::uint8_t prev2;
    };
    const Row rows[] = {
        {0, 2, 1, false, 11680, std::nullopt, 2, 0, false, 2},
        {3, 4, 1, true, 11680, std::nullopt, 2, 0, false, 2},
        {5, 6, 1, true, 11780, std::nullopt, 2, 0, false, 2},
        {7, 9, 4, true, 11780, std::nullopt, 2, 0, false, 2},
        {10, 11, 1, true, 11780, "KSEA", 2, 0, false, 2},
        {12, 14, 1, true, 11780, "KSEA", 5, 0, false, 2},
        {15, 17, 1, true, 11780, "KSEA", 5, 1, false, 2},
        {18, 20, 6, true, 11780, "KSEA", 5, 1, true, 2},
        {21, 23, 1, true, 11780, "KSEA", 7, 1, true, 5},
    };
    // The pair is built once, outside both loops, because the state adds up. The frames must be
    // stepped in order and each one once: building the pair anew for a row would lose the KSEA
    // direct-to set at frame 10, and applying a frame twice could turn a knob twice.
    GnsPair units = dual_gns_units(kDualGnsGifUnit1, kDualGnsGifUnit2);
    for (const Row& row : rows) {
        for (int i = row.first; i <= row.last; ++i) {
            SCOPED_TRACE(i);
            // The commands come before the checks, so a row shows the state its first frame
            // already has. At frame 5, for instance, the NAV standby goes from 11680 to 11780, one
            // megahertz up. Frames without commands leave both units as they were.
            apply_dual_gns_commands(i, units);
            EXPECT_EQ(units.unit1.page, row.page1);
            EXPECT_EQ(units.unit1.tune_nav, row.tune_nav);
            EXPECT_EQ(units.unit1.nav_standby, row.nav_standby1);
            EXPECT_EQ(units.unit1.direct_to, row.direct_to);
            EXPECT_EQ(units.unit1.com_standby, 12170);  // the knob never reached COM
            EXPECT_EQ(units.unit2.page, row.page2);
            EXPECT_EQ(units.unit2.proc_index, row.proc2);
            EXPECT_EQ(units.unit2.obs, row.obs2);
            EXPECT_EQ(units.unit2.prev_page, row.prev2);

            // The flight values come from the frame alone, while the unit values come from the
            // stepped pair. A frame's panel is therefore right only after all earlier commands
            // have been applied.
            const DatarefMap panel =
                dual_gns_datarefs(dual_gns_frame(i, gif_fraction(i)).flight, kDualGnsGifEngineRpm, units);
            EXPECT_EQ(stored_value(panel, kUnit1Page), static_cast<float>(row.page1));
            EXPECT_EQ(stored_value(panel, "corvane/g430n2/page"), static_cast<float>(row.page2));
            EXPECT_EQ(stored_value(panel, "corvane/g430n2/proc_idx"), static_cast<float>(row.proc2));
        }
    }
}

TEST(ShowcaseV100, CommandsComeOnlyInTheirFramesUnitOneFirst) {
    std::vector<int> frames;
    for (int i = 0; i < kGifFrames; ++i)
        if (!dual_gns_frame_commands(i).empty()) frames.push_back(i);
    EXPECT_EQ(frames, (std::vector<int>{3, 5, 7, 10, 12, 15, 18, 21}));
    for (const int i : {18, 21}) {
        const std::vector<UnitCommand> both = dual_gns_frame_commands(i);
        // Guards both[1] below. These two frames are where both units act at once, and the order
        // in the list is the order checked.
        ASSERT_EQ(both.size(), 2u) << i;
        EXPECT_EQ(both[0].unit_number, 1);
        EXPECT_EQ(both[1].unit_number, 2);
    }
    // Every name is one the units know.
    for (int i = 0; i < kGifFrames; ++i)
        for (const UnitCommand& c : dual_gns_frame_commands(i)) {
            // Each command gets a fresh base unit, so the result does not depend on what earlier
            // frames did to the state.
            G430Unit unit = dual_gns_unit_base(c.unit_number);
            EXPECT_TRUE(handle_g430_unit_command(unit, c.unit_number, c.command, dual_gns_direct_to_idents()))
                << c.command;
        }
}

// A still takes its units from its own two setups and not from the stepped GIF pair, so the stills
// can be rendered in any order. In the two later stills unit 1 has left page 1 for 4 or 5 and
// remembers it as the previous page, while in the first it stays on page 1 and both values are 1.
TEST(ShowcaseV100, EachStillBuildsItsOwnPair) {
    struct Case {
        const DualGnsStill* still;
        std::uint8_t page1, prev1;
        bool obs1, cursor1;
        std::uint8_t page2;
        bool obs2;
    };
    const Case cases[] = {
        {&kDualGnsKingAirStill, 1, 1, false, false, 4, true},
        {&kDualGnsLaterStills[0], 4, 1, true, false, 2, false},
        {&kDualGnsLaterStills[1], 5, 1, false, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.still->file);
        const GnsPair units = dual_gns_units(c.still->unit1, c.still->unit2);
        EXPECT_EQ(units.unit1.page, c.page1);
        EXPECT_EQ(units.unit1.prev_page, c.prev1);
        EXPECT_EQ(units.unit1.obs, c.obs1);
        EXPECT_EQ(units.unit1.cursor, c.cursor1);
        EXPECT_EQ(units.unit2.page, c.page2);
        EXPECT_EQ(units.unit2.obs, c.obs2);
        EXPECT_FALSE(units.unit1.direct_to);  // nothing of the GIF's units
        EXPECT_EQ(units.unit2.proc_index, 0u);
        const DatarefMap panel = dual_gns_datarefs(c.still->flight, c.still->engine_rpm, units);
        EXPECT_EQ(stored_value(panel, kUnit1Page), static_cast<float>(c.page1));
        EXPECT_EQ(stored_value(panel, "corvane/g430n1/obs"), c.obs1 ? 1.0f : 0.0f);
    }
}

TEST(ShowcaseV100, GifRollAndHeading) {
    // An amplitude of 20 around -10, with the peaks again written at full size: frame 6 really
    // gives 9.95.
    const RollCase cases[] = {{0, -10.0f, 1e-4f}, {6, 10.0f, 0.1f}, {17, -30.0f, 0.1f}, {23, -10.0f, 1e-3f}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_NEAR(dual_gns_frame(c.i, gif_fraction(c.i)).flight.roll_deg, c.roll_deg, c.tolerance);
    }
    EXPECT_NEAR(dual_gns_frame(23, 1.0f).flight.heading_deg, 234.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// v102
// ---------------------------------------------------------------------------

TEST(ShowcaseV102, GifPageAdvancesEveryFourFrames) {
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const GarminGifFrame frame = cirrus_manipulators_frame(i, gif_fraction(i));
        // Integer division: frames 0 to 3 show page 0 and frames 20 to 23 show page 5, so the 24
        // frames pass through six pages.
        EXPECT_EQ(frame.page, i / 4);
        // The engine stands still in this clip, and the zero has to reach the panel store as well.
        EXPECT_EQ(frame.engine_rpm, 0.0f);
        const DatarefMap panel = ga_cockpits_datarefs(frame.seat.flight, frame.engine_rpm, frame.page);
        EXPECT_EQ(stored_value(panel, kUnit1Page), static_cast<float>(i / 4));
        EXPECT_NEAR(tachometer_rpm(stored_value(panel, kEngineRpm)), 0.0f, 0.01f);
    }
    for (const GarminStill& still : kGaCockpitsStills) EXPECT_EQ(still.page, 1) << still.file;
}

TEST(ShowcaseV102, StinsonCameraSitsOnThePilotEyeSideways) {
    const SeatPose pose{kGaCockpitsPosition, pose_rotation(kRouteCockpitsPose)};
    for (const GarminStill& still : kGaCockpitsStills) {
        SCOPED_TRACE(still.file);
        const bool stinson = still.aircraft == kShowcaseStinsonL5;
        // The comparison works both ways: a Stinson still with a sideways offset fails, and so
        // does a still of another aircraft with none.
        EXPECT_EQ(still.view.eye.x == 0.0f && still.view.look.x == 0.0f, stinson);
        // Sideways in the aircraft's own axes: the camera's x relative to the
        // pilot eye.
        const ShotCamera camera = seat_camera(pose, kPilotEye, still.view);
        // Undoing the pose's rotation and taking away the pilot eye leaves the view's own eye
        // offset. Measured in world axes instead, the aircraft's yaw and bank would mix the other
        // components into x.
        const Vec3 eye_body = rotate_inverse(pose.rotation, camera.eye - kGaCockpitsPosition) - kPilotEye;
        // +x is to the right in the aircraft's axes, so the other aircraft are seen from 0.18 m to
        // the right of the pilot eye.
        EXPECT_NEAR(eye_body.x, stinson ? 0.0f : 0.18f, 1e-4f);
    }
}

TEST(ShowcaseV102, GifRollAndHeading) {
    // The same middle of -14 as in v92 but an amplitude of 28, so the bank reaches 13.93 and
    // -41.93 at the sampled peaks.
    const RollCase cases[] = {{0, -14.0f, 1e-4f}, {6, 14.0f, 0.1f}, {17, -42.0f, 0.1f}, {23, -14.0f, 1e-3f}};
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_NEAR(cirrus_manipulators_frame(c.i, gif_fraction(c.i)).seat.flight.roll_deg, c.roll_deg, c.tolerance);
    }
    EXPECT_NEAR(cirrus_manipulators_frame(23, 1.0f).seat.flight.heading_deg, 231.0f, 1e-3f);
    EXPECT_TRUE(near(cirrus_manipulators_frame(23, 1.0f).seat.pose.position, Vec3{-1070.0f, 490.0f, -840.0f}, 1e-3f));
}

}  // namespace
}  // namespace corvane
