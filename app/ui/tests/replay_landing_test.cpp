// A landing flown again from the replay: the trainer's coupled landing on
// the demo tree to a stop, then, again and again as a pilot would, Shift+P
// (or the replay bar's exit) at a recorded frame before or after the newest
// touchdown, and the flight flown on live from there to a stop. The replay
// itself counts nothing; the flight it leaves counts its next touchdown by
// where it goes on from, not by how far back the pilot scrubbed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "coupled_landing.hpp"

namespace corvane {
namespace {

constexpr float kReplayStepS = 1.0f / 20.0f;  // the window's slowest frame
constexpr float kFirstRolloutWatchS = 60.0f;
// The longest a flight resumed from the replay is flown on, to its stop.
constexpr float kFlyOnLimitS = 90.0f;
// A replayed frame is shown this many frames before the next scrub.
constexpr int kFramesShown = 3;

// The newest touchdown of the recorder: the first frame on the ground after
// its last frame in the air.
std::size_t newest_touchdown(const RecorderRing& recorder) {
    std::size_t i = recorder.size() - 1;
    while (i > 0 && recorder[i].on_ground) --i;
    EXPECT_FALSE(recorder[i].on_ground) << "no frame in the air";
    return i + 1;
}

// The wheels' height above the ground of a recorded frame, ft.
float wheels_ft(const FlightModel& fm, const RecorderFrame& f) {
    return (f.position.y - f.ground_height - fm.rest_height_m) * kFeetPerMetre;
}

// Where the flight goes on: in the descent to the newest touchdown, the
// last frame at least `height_ft` above the runway; on the ground,
// `after_s` after that touchdown.
std::optional<std::size_t> resume_frame(const FlightModel& fm, std::optional<float> height_ft, float after_s) {
    const RecorderRing& recorder = fm.recorder;
    const std::size_t touchdown = newest_touchdown(recorder);
    if (!height_ft) {
        for (std::size_t i = touchdown; i < recorder.size(); ++i)
            if (recorder[i].time_s >= recorder[touchdown].time_s + after_s) return i;
        return std::nullopt;
    }
    for (std::size_t i = touchdown; i-- > 0 && !recorder[i].on_ground;)
        if (wheels_ft(fm, recorder[i]) >= *height_ft) return i;
    return std::nullopt;
}

// Shows the recorded frame at `cursor` for a few frames, as the frame's
// replay and flight-event steps do.
void show_replayed(App& app, std::size_t cursor, std::vector<Particle>& smoke) {
    app.replay_cursor = cursor;
    for (int i = 0; i < kFramesShown; ++i) {
        ASSERT_TRUE(replay_recorded_frame(app, kReplayStepS));
        record_flight_events(app, smoke, kReplayStepS);
    }
}

// Live frames until the aircraft stands on the ground; the vertical speed
// of the touchdown flown, if any.
std::optional<float> fly_on_to_a_stop(App& app, std::vector<Particle>& smoke) {
    FlightModel& fm = app.flight_model;
    std::optional<float> touchdown_vs_fpm;
    for (float t = 0.0f; t < kFlyOnLimitS; t += kReplayStepS) {
        fly_live(app, kReplayStepS);
        record_flight_events(app, smoke, kReplayStepS);
        if (fm.touchdown_vs_fpm && !touchdown_vs_fpm) touchdown_vs_fpm = fm.touchdown_vs_fpm;
        if (fm.on_ground && length(fm.velocity) < test::kStandingMps) break;
    }
    EXPECT_TRUE(fm.on_ground && length(fm.velocity) < test::kStandingMps) << "still moving";
    return touchdown_vs_fpm;
}

TEST(ReplayLanding, TheLandingFlownAgainCountsByWhereTheFlightGoesOn) {
    enum class Leave { ShiftP, ExitButton };
    struct Case {
        const char* what;
        std::optional<float> height_ft;  // none: on the ground
        float after_s;                   // on the ground: seconds after the touchdown
        Leave leave;
        std::uint32_t landings;          // counted by the flight flown on
    };
    // Each from the flight the one before left, lowest last, so that each
    // descent reaches the next one's height.
    const Case cases[] = {
        {"in the air above 50 ft", 120.0f, 0.0f, Leave::ShiftP, 1},
        {"in the air below 50 ft", 26.0f, 0.0f, Leave::ShiftP, 1},
        {"in the air below 50 ft, by the replay bar", 15.0f, 0.0f, Leave::ExitButton, 1},
        {"on the ground in the roll-out", std::nullopt, 5.0f, Leave::ShiftP, 0},
    };

    App app = test::demo_ui_test_app();
    const test::Landing first = test::fly_coupled_approach(app, kReplayStepS, 0.0f, kFirstRolloutWatchS);
    ASSERT_TRUE(first.stopped);
    ASSERT_EQ(first.landings, 1u);
    std::vector<Particle> smoke;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t landings_before = app.profile.total_landings;
        app.landing_banner.reset();  // the last landing's, read and gone

        toggle_replay(app);  // Shift+P
        const std::size_t touchdown = newest_touchdown(app.flight_model.recorder);
        const std::optional<std::size_t> resume = resume_frame(app.flight_model, c.height_ft, c.after_s);
        ASSERT_TRUE(resume);
        show_replayed(app, touchdown, smoke);
        show_replayed(app, *resume, smoke);
        EXPECT_EQ(app.profile.total_landings, landings_before) << "the replay counted";
        EXPECT_FALSE(app.landing_banner) << "the replay showed a banner";
        ASSERT_EQ(app.flight_model.on_ground, !c.height_ft);

        if (c.leave == Leave::ShiftP) {
            toggle_replay(app);
        } else {
            test::UiDriver ui(app);
            ui.point_away();
            ui.passes(2);
            ui.click("Exit Replay (Shift+P)");
        }
        ASSERT_FALSE(app.replay_mode);
        const std::optional<float> touchdown_vs_fpm = fly_on_to_a_stop(app, smoke);

        EXPECT_EQ(app.profile.total_landings - landings_before, c.landings);
        EXPECT_EQ(app.landing_banner.has_value(), c.landings > 0);
        if (c.landings == 0 || !app.landing_banner) continue;
        ASSERT_TRUE(touchdown_vs_fpm) << "no touchdown flown";
        EXPECT_EQ(app.landing_banner->text, landing_grade(*touchdown_vs_fpm));
    }
}

// A placement made in the replay (a launcher start, an aircraft switch, the
// runway reset) leaves it: the frames after it fly live from the placement,
// with no recorded frame put over it and the recorder going on.
TEST(ReplayLanding, APlacementInTheReplayLeavesItAndTheFlightGoesOnFromThere) {
    constexpr float kRollS = 8.0f;    // full power down the runway, well past where a start puts it
    constexpr float kWatchS = 1.0f;   // live frames watched after the placement
    constexpr float kStaysWithinM = 10.0f;  // what a second live from the placement may roll
    struct Case {
        const char* what;
        void (*place)(App&);
    };
    const Case cases[] = {
        {"the launcher's runway start", [](App& app) { start_on_active_runway(app); }},
        {"an aircraft switch",
         [](App& app) { switch_aircraft(app, app.sim_root / "Aircraft/General Aviation/Baron B58/Baron_58.acf"); }},
        {"the runway reset", reset_to_runway},
    };

    App app = test::demo_ui_test_app();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.controls.parking_brake = 0.0f;
        app.controls.throttle = 1.0f;
        for (float t = 0.0f; t < kRollS; t += kReplayStepS) fly_live(app, kReplayStepS);
        toggle_replay(app);  // Shift+P: the newest frame, far down the runway
        ASSERT_TRUE(replay_recorded_frame(app, kReplayStepS));
        const Vec3 replayed = app.flight_model.position;

        c.place(app);
        const Vec3 placed = app.flight_model.position;
        ASSERT_GT(length(replayed - placed), 5.0f * kStaysWithinM);
        EXPECT_FALSE(app.replay_mode || app.replay_playing);
        fly_or_replay(app, kReplayStepS);
        ASSERT_FALSE(app.flight_model.recorder.empty());
        const double first_live_s = app.flight_model.recorder.back().time_s;
        for (float t = 0.0f; t < kWatchS; t += kReplayStepS) fly_or_replay(app, kReplayStepS);
        EXPECT_LT(length(app.flight_model.position - placed), kStaysWithinM) << "a recorded frame was shown";
        EXPECT_GT(app.flight_model.recorder.back().time_s - first_live_s, 0.5 * kWatchS) << "the flight stood still";
    }
}

}  // namespace
}  // namespace corvane
