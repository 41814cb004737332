// The showcases v88 and v90 without a GPU: the UI each GIF frame writes
// into the App, the QuickFlight presets with their hours, and the poses and
// climbs of the stills and the GIFs.
#include <cstddef>
#include <limits>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_v88_v90.hpp"
#include "corvane/render/frame_render.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::expect_near;

// ---------------------------------------------------------------------------
// Both captures
// ---------------------------------------------------------------------------

TEST(ShowcaseV88, TheStartUiClosesOnlyTheLauncherHudAndOverlays) {
    App app{};
    // These two are raised by hand so that a hide_start_ui that clears more than the start UI
    // fails the last check.
    app.show_weather = true;
    app.show_settings = true;
    // The flags cleared below must start out true in a fresh App. Otherwise the checks after the
    // call would pass even if hide_start_ui did nothing.
    ASSERT_TRUE(app.show_launcher && app.show_hud && app.show_gauge_row && app.show_flight_strip &&
                app.show_data_output_rows && app.dark_palette);
    hide_start_ui(app);
    EXPECT_FALSE(app.show_launcher || app.show_hud || app.show_gauge_row || app.show_flight_strip ||
                 app.show_data_output_rows);
    // Every other flag keeps its value, the palette among them.
    EXPECT_TRUE(app.show_weather && app.show_settings && app.dark_palette);
}

// ---------------------------------------------------------------------------
// v88
// ---------------------------------------------------------------------------

TEST(ShowcaseV88, TheWalkThroughSwitchesAtFrames5_10_14_18) {
    // One run of frames that share a UI state, with first and last both included. Items a row
    // doesn't name keep their WalkThroughUi defaults.
    struct Span {
        int first, last;
        WalkThroughUi ui;
    };
    // The rows must follow on without gap or overlap from 0 to 23. The tab is already 2 while the
    // menu and launcher show, turns to 4 at frame 14 with the window still open, and stays 4 after
    // it closes at 18.
    const Span spans[] = {
        {0, 4, {.main_menu = true, .settings_tab = 2}},
        {5, 9, {.launcher = true, .settings_tab = 2}},
        {10, 13, {.settings = true, .settings_tab = 2}},
        {14, 17, {.settings = true, .settings_tab = 4}},
        {18, 23, {.settings_tab = 4, .flight_rows = true}},
    };
    // One App through all 24 frames, started from the opposite of frame 0:
    // each frame writes every item, the tab also while the window is shut.
    App app{};
    app.show_launcher = true;
    app.show_settings = true;
    // No span uses tab 6, so a tab left unwritten shows up at frame 0, where 2 is expected.
    app.settings.settings_tab = 6;
    app.show_data_output_rows = true;
    app.show_gauge_row = true;
    int frames = 0;
    for (const Span& s : spans)
        for (int i = s.first; i <= s.last; ++i, ++frames) {
            SCOPED_TRACE(i);
            // The state computed for the frame is checked before it is applied, so a failure tells
            // a wrong schedule from a wrong write into the App.
            const WalkThroughUi ui = walk_through_ui(i);
            EXPECT_EQ(ui.main_menu, s.ui.main_menu);
            EXPECT_EQ(ui.launcher, s.ui.launcher);
            EXPECT_EQ(ui.settings, s.ui.settings);
            EXPECT_EQ(ui.settings_tab, s.ui.settings_tab);
            EXPECT_EQ(ui.flight_rows, s.ui.flight_rows);
            apply_walk_through_ui(app, ui);
            EXPECT_EQ(app.show_main_menu, s.ui.main_menu);
            EXPECT_EQ(app.show_launcher, s.ui.launcher);
            EXPECT_EQ(app.show_settings, s.ui.settings);
            EXPECT_EQ(app.settings.settings_tab, s.ui.settings_tab);
            EXPECT_EQ(app.show_data_output_rows, s.ui.flight_rows);
            EXPECT_EQ(app.show_gauge_row, s.ui.flight_rows);
        }
    // Guards the table itself: 5 + 5 + 4 + 4 + 6 frames. A shortened or dropped row would
    // otherwise leave frames unchecked without any failure.
    EXPECT_EQ(frames, 24);
}

TEST(ShowcaseV88, ThePoseAndTheClimbOut) {
    expect_near(kJumboClimbOutRotation, yaw_roll_pitch(0.54f, -0.18f, 0.08f), 1e-6f);

    const DatarefMap store = outside_view_store();
    // The eye ends up 70 to the +x side of the target, 16 above it and 62 to the +z side, so a
    // change to the pose or the camera constant moves these numbers.
    const Scene still = dialog_scene(kJumboClimbOutPosition, kJumboClimbOutRotation, kJumboClimbOutCamera, store);
    EXPECT_TRUE(test::near(still.eye, Vec3{-1546.0f, 454.0f, -628.0f}, 1e-3f));
    EXPECT_TRUE(test::near(still.target, Vec3{-1616.0f, 438.0f, -690.0f}, 1e-3f));
    // Compared exactly, because the flight values and the drawn aircraft must share one position
    // constant for the displays to agree with the picture.
    EXPECT_EQ(jumbo_climb_out_flight().position, kJumboClimbOutPosition);

    // The GIF sets out from the still's own position, so moving that constant moves frame 0 as
    // well. The hour advances by 1.1 over the 24 frames.
    const WalkThroughFrame first = walk_through_frame(0, gif_fraction(0));
    EXPECT_TRUE(test::near(first.position, kJumboClimbOutPosition, 1e-3f));
    EXPECT_FLOAT_EQ(first.hour, 16.2f);
    const WalkThroughFrame last = walk_through_frame(23, gif_fraction(23));
    EXPECT_TRUE(test::near(last.position, Vec3{-1380.0f, 480.0f, -1040.0f}, 1e-3f));
    EXPECT_FLOAT_EQ(last.hour, 17.3f);
}

// ---------------------------------------------------------------------------
// v90
// ---------------------------------------------------------------------------

TEST(ShowcaseV90, ThePresetAndTheSkyStepEveryFourFramesThenTheWindowCloses) {
    struct Span {
        int first, last;
        bool quickflight;
        std::size_t preset;
        float hour;
    };
    // Up to frame 15 the preset is the frame number divided by four, rounded down: frame 13 gives
    // 3 and its hour 22.0. From 16 on the preset stays 3 but no longer sets the sky, which goes to
    // 16.4.
    const Span spans[] = {
        {0, 3, true, 0, 9.5f},    {4, 7, true, 1, 17.5f},   {8, 11, true, 2, 19.2f},
        {12, 15, true, 3, 22.0f}, {16, 23, false, 3, 16.4f},
    };
    App app{};
    // The two indexes start apart. A skipped weather write fails at frame 0, where 0 is expected
    // instead of 2; a skipped time write fails at frame 4, when the preset first leaves 0.
    app.quickflight.weather_preset = 2;
    app.quickflight.time_preset = 0;
    app.show_data_output_rows = true;
    app.show_gauge_row = true;
    int frames = 0;
    for (const Span& s : spans)
        for (int i = s.first; i <= s.last; ++i, ++frames) {
            SCOPED_TRACE(i);
            const QuickFlightFrame frame = quickflight_frame(i, gif_fraction(i));
            EXPECT_EQ(frame.quickflight, s.quickflight);
            EXPECT_EQ(frame.preset, s.preset);
            EXPECT_FLOAT_EQ(frame.hour, s.hour);
            // The flight rows are the exact opposite of the window: they appear in the same frame
            // that closes it, 16, and never share a frame with it.
            EXPECT_EQ(frame.flight_rows, !s.quickflight);
            apply_quickflight_frame(app, frame);
            EXPECT_EQ(app.show_quickflight, s.quickflight);
            // Both indexes, so the window's weather and time cards move together.
            EXPECT_EQ(app.quickflight.weather_preset, s.preset);
            EXPECT_EQ(app.quickflight.time_preset, s.preset);
            EXPECT_EQ(app.show_data_output_rows, !s.quickflight);
            EXPECT_EQ(app.show_gauge_row, !s.quickflight);
        }
    EXPECT_EQ(frames, 24);
}

// Any index is accepted and taken modulo four, so 4 gives the hour of 0 and 5 that of 1. The
// largest std::size_t is one less than a multiple of four and so lands on 3, hour 22.0.
TEST(ShowcaseV90, APresetsHourWrapsOntoTheFourHours) {
    struct Case {
        std::size_t preset;
        float hour;
    };
    const Case cases[] = {
        {0, 9.5f}, {1, 17.5f}, {2, 19.2f}, {3, 22.0f}, {4, 9.5f}, {5, 17.5f},
        {std::numeric_limits<std::size_t>::max(), 22.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        EXPECT_FLOAT_EQ(quickflight_preset_hour(c.preset), c.hour);
    }
    // The first still's sunset selection.
    EXPECT_FLOAT_EQ(quickflight_preset_hour(kQuickFlightStillPreset), 17.5f);
}

TEST(ShowcaseV90, ThePoseTheClimbAndTheStore) {
    // Unlike the 747's pose, this one has no pitch; yaw and roll are the same.
    expect_near(kQuickFlightCessnaRotation, yaw_roll_pitch(0.54f, -0.18f, 0.0f), 1e-6f);

    const DatarefMap store = quickflight_cessna_datarefs();
    // With the size fixed at two, the two lookups below account for the whole store, and an added
    // dataref fails here.
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(test::stored_value(store, kViewIsExternalDataref), 1.0f);
    EXPECT_EQ(test::stored_value(store, "sim/flightmodel2/engines/prop_is_disc[0]"), 1.0f);

    const Scene still =
        dialog_scene(kQuickFlightCessnaPosition, kQuickFlightCessnaRotation, kQuickFlightCessnaCamera, store);
    // The eye stands 24.5, 6.2 and 23 from the target along x, y and z, much closer than for the
    // 747.
    EXPECT_TRUE(test::near(still.eye, Vec3{-1505.5f, 384.2f, -545.0f}, 1e-3f));
    EXPECT_TRUE(test::near(still.target, Vec3{-1530.0f, 378.0f, -568.0f}, 1e-3f));
    EXPECT_EQ(quickflight_cessna_flight().position, kQuickFlightCessnaPosition);

    EXPECT_TRUE(test::near(quickflight_frame(0, gif_fraction(0)).position, kQuickFlightCessnaPosition, 1e-3f));
    EXPECT_TRUE(test::near(quickflight_frame(23, gif_fraction(23)).position, Vec3{-1360.0f, 415.0f, -840.0f}, 1e-3f));
}

}  // namespace
}  // namespace corvane
