// The scripts' poses: each is given in degrees (PoseDeg), and each
// quaternion kept precomputed equals its pose's rotation.
#include <algorithm>
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "corvane/capture/flight_legs.hpp"
#include "corvane/capture/screenshot_set.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v56.hpp"
#include "corvane/capture/showcase_v58.hpp"
#include "corvane/capture/showcase_v60.hpp"
#include "corvane/capture/showcase_v62.hpp"
#include "corvane/capture/showcase_v64.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v78_v82.hpp"
#include "corvane/capture/showcase_v84.hpp"
#include "corvane/capture/showcase_v86.hpp"
#include "corvane/capture/showcase_v88_v90.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/fdm/attitude.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

// The same rotation within `tolerance` on every component (q and −q are
// one rotation).
::testing::AssertionResult same_quat(const Quat& a, const Quat& b, float tolerance) {
    // The sign of the four-component dot product picks whichever of b and −b lies nearer to a; a
    // dot of exactly zero keeps b as it is. With a = (0, 0, 0, 1) and b = (0, 0, 0, −1) the dot is
    // −1, so s is −1 and every difference below comes out 0.
    const float s = (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < 0.0f ? -1.0f : 1.0f;
    // The largest component gap, not an angle. Two unit quaternions a small turn of θ radians
    // apart differ by a length of about θ/2, and the largest of four components holds at least
    // half of that length. A tolerance of 1e-4 therefore lets through at most about 4e-4 rad,
    // roughly 0.02 degrees.
    const float d = std::max({std::abs(a.x - s * b.x), std::abs(a.y - s * b.y), std::abs(a.z - s * b.z),
                              std::abs(a.w - s * b.w)});
    // The limit is inclusive: a gap equal to the tolerance still passes.
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "off by " << d;
}

// Each row is checked the same way: pose_rotation turns the pose in degrees into a quaternion, and
// same_quat compares it with the one beside it. The last eight rows have no stored quaternion and
// build theirs from radians; 0.42, −0.14 and 0.04 rad are about 24.06, −8.02 and 2.29 degrees. A
// constant is covered only once it has a row here, and its name string is typed by hand, so a
// renamed constant needs its string changed too.
TEST(ShowcasePoses, EveryPrecomputedQuaternionIsItsPoseInDegrees) {
    // The name, the precomputed quaternion and the pose it stands for.
    const std::tuple<const char*, Quat, PoseDeg> rows[] = {
        {"kFastFlightNoseUp", kFastFlightNoseUp, kFastFlightNoseUpPose},
        {"kFastFlightRightWingDown", kFastFlightRightWingDown, kFastFlightRightWingDownPose},
        {"kCruiseAttitude", kCruiseAttitude, kCruiseAttitudePose},
        {"kInflightAttitude", kInflightAttitude, kInflightAttitudePose},
        {"kClimbPitch", kClimbPitch, kClimbPitchPose},
        {"kCessnaBank", kCessnaBank, kCessnaBankPose},
        {"kTankerHeading", kTankerHeading, kTankerHeadingPose},
        {"kOrbiterReentryRotation", kOrbiterReentryRotation, kOrbiterReentryPose},
        {"kRaptorContrailsRotation", kRaptorContrailsRotation, kRaptorContrailsPose},
        {"kRigHoverHeading", kRigHoverHeading, kRigHoverHeadingPose},
        {"kRigLandingHeading", kRigLandingHeading, kRigLandingHeadingPose},
        {"kAuroraKingAirBank", kAuroraKingAirBank, kAuroraKingAirBankPose},
        {"kB52ClimbRotation", kB52ClimbRotation, kB52ClimbPose},
        {"kC130South", kC130South, kC130SouthPose},
        {"kHarrierPitch", kHarrierPitch, kHarrierPitchPose},
        {"kViggenHeading", kViggenHeading, kViggenHeadingPose},
        {"kJetRangerHover", kJetRangerHover, kJetRangerHoverPose},
        {"kBaronRotation", kBaronRotation, kBaronPose},
        {"kX15Rotation", kX15Rotation, kX15Pose},
        {"kDialogsGridCessnaRotation", kDialogsGridCessnaRotation, kDialogsGridCessnaPose},
        {"kCoastJumboRotation", kCoastJumboRotation, kCoastJumboPose},
        {"kWeatherP180Rotation", kWeatherP180Rotation, kWeatherP180Pose},
        {"kRibbonEndRotation", kRibbonEndRotation, kRibbonEndPose},
        {"kCirrusFinalRotation", kCirrusFinalRotation, kCirrusFinalPose},
        {"kInspectorColumbiaRotation", kInspectorColumbiaRotation, kInspectorColumbiaPose},
        {"kGatesApproachRotation", kGatesApproachRotation, kGatesApproachPose},
        {"kBellPugetRotation", kBellPugetRotation, kBellPugetPose},
        {"kIfrMapKingAirRotation", kIfrMapKingAirRotation, kIfrMapKingAirPose},
        {"kGnsStinsonRotation", kGnsStinsonRotation, kGnsStinsonPose},
        {"kBushStinsonRotation", kBushStinsonRotation, kBushStinsonPose},
        {"kGatesGifApproachRotation", kGatesGifApproachRotation, kGatesGifApproachPose},
        {"kBladeElementsStillRotation", kBladeElementsStillRotation, kBladeElementsStillPose},
        {"kF4AfterburnerStillRotation", kF4AfterburnerStillRotation, kF4AfterburnerStillPose},
        {"kViggenVortexStillRotation", kViggenVortexStillRotation, kViggenVortexStillPose},
        {"kCduClimbingTurnRotation", kCduClimbingTurnRotation, kCduClimbingTurnPose},
        {"kJetNightClimbRotation", kJetNightClimbRotation, kJetNightClimbPose},
        {"kHerculesStormRotation", kHerculesStormRotation, kHerculesStormPose},
        {"kG1000PfdClimbRotation", kG1000PfdClimbRotation, kG1000PfdClimbPose},
        {"kGliderThermalRotation", kGliderThermalRotation, kGliderThermalPose},
        {"kRaptorSunsetRotation", kRaptorSunsetRotation, kRaptorSunsetPose},
        {"kJumboClimbOutRotation", kJumboClimbOutRotation, kJumboClimbOutPose},
        {"kQuickFlightCessnaRotation", kQuickFlightCessnaRotation, kQuickFlightCessnaPose},
        // Poses turned at run time, each against its turn in radians.
        {"kGnsPagesPose", yaw_roll_pitch(0.42f, -0.14f, 0.04f), kGnsPagesPose},
        {"kAutopilotCockpitPose", yaw_roll_pitch(0.46f, -0.14f, 0.04f), kAutopilotCockpitPose},
        {"kCessnaGaugesPose", yaw_roll_pitch(0.42f, -0.12f, 0.04f), kCessnaGaugesPose},
        {"kMovingMapPose", yaw_roll_pitch(0.42f, -0.10f, 0.04f), kMovingMapPose},
        {"kRouteCockpitsPose", yaw_roll_pitch(0.42f, -0.08f, 0.04f), kRouteCockpitsPose},
        {"kFighterGliderCockpitsPose", yaw_roll_pitch(0.42f, -0.08f, 0.03f), kFighterGliderCockpitsPose},
        {"kKingAirDialogsPose", yaw_roll_pitch(0.45f, -0.12f, 0.05f), kKingAirDialogsPose},
        {"kBaronDialogsPose", yaw_roll_pitch(0.42f, -0.10f, 0.04f), kBaronDialogsPose},
    };
    // EXPECT rather than ASSERT, so one wrong pose doesn't hide the rows after it; the streamed
    // name tells which row failed.
    for (const auto& [name, precomputed, pose] : rows)
        EXPECT_TRUE(same_quat(precomputed, pose_rotation(pose), 1e-4f)) << name;
}

// A pose's yaw and roll read on the flight model's displays with the
// opposite sign (heading −yaw, right wing down positive); its pitch as it is.
TEST(ShowcasePoses, TheDisplaysReadAPoseWithTheFlightModelsSigns) {
    // The two sides list their angles in different orders: a pose is yaw, roll, pitch, while the
    // displayed attitude is heading, pitch, roll. A roll therefore sits second on the left and
    // third on the right, and a pitch third on the left and second on the right.
    struct Row {
        PoseDeg pose;
        AttitudeDeg shown;
    };
    // Each row turns about one axis, so a wrong sign shows up on its own. The two yaw rows cover
    // both directions: a yaw of 30 negates to −30 and reads as 330, while a yaw of −30 reads as
    // 30. No row combines axes, so the order in which the turns are applied isn't tested here.
    const Row rows[] = {
        {{30.0f, 0.0f, 0.0f}, {330.0f, 0.0f, 0.0f}},
        {{-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}},
        {{0.0f, -20.0f, 0.0f}, {0.0f, 0.0f, 20.0f}},
        {{0.0f, 0.0f, 10.0f}, {0.0f, 10.0f, 0.0f}},
    };
    for (const Row& r : rows) {
        const AttitudeDeg a = attitude_deg(pose_rotation(r.pose));
        // The fmod folds a heading of 360 to 0, so north may be reported either way. It keeps the
        // sign of its operand, so a heading of −30 would stay −30 and fail against 330.
        EXPECT_NEAR(std::fmod(a.heading_deg, 360.0f), r.shown.heading_deg, 1e-3f);
        EXPECT_NEAR(a.pitch_deg, r.shown.pitch_deg, 1e-3f);
        EXPECT_NEAR(a.roll_deg, r.shown.roll_deg, 1e-3f);
    }
}

}  // namespace
}  // namespace corvane
