// The overlays over the flight, the gauges, the replay bar, the cockpit
// switches and the main menu without a window: their geometry and texts as
// tables, and what the UI pass does with them through the test driver.
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/fake_audio_output.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/cockpit_switches.hpp"
#include "corvane/ui/main_menu.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/replay_bar.hpp"
#include "corvane/ui/windows.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// NaN compares unequal even to itself, so a table that feeds it in must name the ordinary value
// expected back, such as a height of 0 or an empty optional.
constexpr float kOverlayNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Lets a table name just the manipulator alternative, such as ObjManip::Toggle; it converts to
// Kind at the call and is wrapped twice, as the App's manipulator list and the hovered manipulator
// take an ObjCommand.
ObjCommand manip(ObjManip::Kind kind) { return ObjCommand{ObjManip{std::move(kind)}}; }

// A flying App with nothing of the UI shown but what a test switches on.
App blank_flying_app() {
    App app = test::flying_ui_test_app();
    test::hide_all_ui(app);
    return app;
}

// Null means the last pass did not draw that area, which is how the tests below check that
// something is hidden. The rectangle belongs to the pass that drew it, so look the area up again
// after running more passes.
const UiProbeItem* area(const test::UiDriver& ui, std::string_view id) { return ui.probe().find(id); }

// ---------------------------------------------------------------------------
// Overlays: painted layers
// ---------------------------------------------------------------------------

TEST(Overlays, BlackoutAlphaFromTheRatio) {
    // The expected alphas fit 235 times the ratio, cut to a whole number and capped at 216: 0.06
    // gives 14.1 and reads 14, 0.5 gives 117.5 and reads 117, and 1.0 would give 235 and stops at
    // 216. A ratio of 0.05 or less gives no alpha at all.
    struct Case {
        float ratio;
        std::optional<std::uint8_t> alpha;
    };
    // Nothing is ever set in this map, so reading the ratio from it gives what an aircraft without
    // that dataref would give, and that must paint nothing.
    const DatarefMap absent;
    for (const Case& c :
         {Case{0.05f, std::nullopt}, Case{0.0f, std::nullopt}, Case{absent.get(kBlackoutRatioDataref), std::nullopt},
          Case{kOverlayNaN, std::nullopt}, Case{-kInf, std::nullopt}, Case{0.06f, std::uint8_t{14}},
          Case{0.5f, std::uint8_t{117}}, Case{1.0f, std::uint8_t{216}}, Case{kInf, std::uint8_t{216}}}) {
        // Comparing optionals keeps "no layer" apart from a layer of alpha 0; a function returning
        // 0 for the low ratios would fail here.
        EXPECT_EQ(blackout_alpha(c.ratio), c.alpha) << c.ratio;
    }
}

// A rung's offset is 4.5 points for each degree between the pitch and the rung, positive down the
// screen: at pitch −28 the −10 rung lies at (−28 + 10) × 4.5 = −81. Rungs exist for −10, 0, 10 and
// 20 degrees, and one too far from the centre is dropped: 126 points is still drawn, 135 is not.
TEST(Overlays, PitchLadderRungsByPitch) {
    struct Rung {
        float angle, offset, half_width;
    };
    struct Case {
        float pitch;
        std::vector<Rung> rungs;
    };
    // The horizon rung is the wide one, 62 against 36 points to each side. A NaN pitch yields no
    // rungs rather than rungs at NaN offsets.
    const std::array<Case, 5> cases{{
        {0.0f, {{-10, 45, 36}, {0, 0, 62}, {10, -45, 36}, {20, -90, 36}}},
        {30.0f, {{10, 90, 36}, {20, 45, 36}}},  // −10 at 180 and 0 at 135 points: hidden
        {-28.0f, {{-10, -81, 36}, {0, -126, 62}}},
        {-30.0f, {{-10, -90, 36}}},
        {kOverlayNaN, {}},
    }};
    for (const Case& c : cases) {
        const auto rungs = pitch_ladder(c.pitch);
        // The count has to match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(rungs.size(), c.rungs.size()) << c.pitch;
        for (std::size_t i = 0; i < rungs.size(); ++i) {
            EXPECT_EQ(rungs[i].angle_deg, c.rungs[i].angle) << c.pitch;
            EXPECT_FLOAT_EQ(rungs[i].offset_y, c.rungs[i].offset) << c.pitch;
            EXPECT_EQ(rungs[i].half_width, c.rungs[i].half_width) << c.pitch;
        }
    }
}

TEST(Overlays, HeadUpTextsShowTheAfterburner) {
    // The fields are given by position: 142.4 knots, Mach 0.214, 1.26 g, 2,480 ft, heading 7 and
    // the afterburner lit. The texts below show the rounding of each: 142, 0.21, +1.3 with its
    // sign, 2480 and 007 padded to three digits.
    HeadUpValues v{142.4f, 0.214f, 1.26f, 2480.0f, 7.0f, true};
    auto texts = head_up_texts(v);
    const std::array<std::string_view, 6> lit{"IAS 142", "M  0.21", "G  +1.3", "AB MAX", "ALT  2480", "HDG 007"};
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].text, lit[i]);
    EXPECT_TRUE(texts[3].afterburner_colour);
    EXPECT_EQ(texts[0].offset.x, -165.0f);
    EXPECT_EQ(texts[5].offset.y, 6.0f);
    v.afterburner_lit = false;
    texts = head_up_texts(v);
    // The thrust text keeps its place in the array when the afterburner goes out; its words and
    // its colour flag change together, so a painter can go on using the same index.
    EXPECT_EQ(texts[3].text, "MIL");
    EXPECT_FALSE(texts[3].afterburner_colour);
}

// The foreground painters draw only while the pass asks for them: the
// symbology for an afterburner aircraft from the cockpit, the box while its
// flag is set.
TEST(Overlays, SymbologyOnlyWithAfterburnerInTheCockpitView) {
    struct Case {
        bool afterburner;
        ViewMode view;
        bool yoke_box;
        bool painted;
    };
    // The first three cases show that the symbology needs both the afterburner and the cockpit
    // view. The last has neither and still expects paint, because the yoke box depends on its own
    // flag alone.
    for (const Case& c : {Case{true, ViewMode::Cockpit, false, true}, Case{true, ViewMode::Chase, false, false},
                          Case{false, ViewMode::Cockpit, false, false}, Case{false, ViewMode::Chase, true, true}}) {
        // A fresh App for each case, so no view, flag or draw list carries over from the one
        // before.
        App app = blank_flying_app();
        app.show_hud = false;
        app.flight_model.afterburner = c.afterburner;
        app.view_mode = c.view;
        app.show_yoke_box = c.yoke_box;
        test::UiDriver ui(app);
        ui.point_away();
        ui.pass();
        // Dear ImGui's foreground list belongs to the current context, so the App's own context
        // must be made current before asking for it. The list keeps the vertices of the last pass
        // until the next frame begins; a size of 0 means no painter touched it.
        ImGui::SetCurrentContext(app.ui_ctx.get());
        EXPECT_EQ(ImGui::GetForegroundDrawList()->VtxBuffer.Size > 0, c.painted)
            << c.afterburner << " " << static_cast<int>(c.view) << " " << c.yoke_box;
    }
}

// ---------------------------------------------------------------------------
// Overlays: cockpit cursor and hover tip
// ---------------------------------------------------------------------------

TEST(Overlays, CursorByDragHoverNameAndKind) {
    // Read the table as an order of precedence: a drag wins over everything, then a window under
    // the pointer leaves the cursor to the UI, then the manipulator's cursor name decides, and its
    // kind decides when the name is not a known one.
    struct Case {
        bool dragging;
        std::optional<ObjManip> hovered;
        bool over_ui;
        CockpitCursor cursor;
    };
    // The name and the kind could disagree, so the knob carries a name starting with "rotate"; its
    // open hand comes from the name.
    const ObjManip knob{ObjManip::CommandKnob{"rotate_small", "sim/a", "sim/b"}};
    const std::array<Case, 17> cases{{
        {true, std::nullopt, true, CockpitCursor::ClosedHand},  // dragging over a window
        {true, knob, false, CockpitCursor::ClosedHand},
        {false, knob, false, CockpitCursor::OpenHand},  // "rotate…" over the view
        {false, knob, true, CockpitCursor::None},       // under a window: the UI's cursor
        {false, ObjManip{ObjManip::None{}}, false, CockpitCursor::Arrow},
        {false, ObjManip{ObjManip::Toggle{"up_down", "sim/t"}}, false, CockpitCursor::ResizeUpDown},
        {false, ObjManip{ObjManip::Push{"arrows_left_right", "sim/p"}}, false, CockpitCursor::ResizeLeftRight},
        {false, ObjManip{ObjManip::DragAxis{"four_arrows", "sim/d"}}, false, CockpitCursor::Move},
        {false, ObjManip{ObjManip::DragAxis{"button", "sim/d"}}, false, CockpitCursor::PointingHand},
        // By kind when the name says nothing.
        {false, ObjManip{ObjManip::Toggle{"", "sim/t"}}, false, CockpitCursor::PointingHand},
        {false, ObjManip{ObjManip::Radio{"x", "sim/r"}}, false, CockpitCursor::PointingHand},
        {false, ObjManip{ObjManip::CommandSwitch{"x", "c1", "c2"}}, false, CockpitCursor::PointingHand},
        {false, ObjManip{ObjManip::Command{"x", "c1"}}, false, CockpitCursor::PointingHand},
        {false, ObjManip{ObjManip::Axis{"x", "sim/a"}}, false, CockpitCursor::OpenHand},
        {false, ObjManip{ObjManip::DragAxisPix{"x", "sim/a"}}, false, CockpitCursor::OpenHand},
        {false, ObjManip{ObjManip::DragRotate{"x", "sim/a"}}, false, CockpitCursor::OpenHand},
        {false, ObjManip{ObjManip::DragXy{"x", "sim/x", ""}}, false, CockpitCursor::Move},
    }};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // An empty optional becomes a null pointer, the way the function is told that nothing is
        // hovered. The first case needs this: a drag goes on with the pointer over a window and no
        // manipulator under it.
        EXPECT_EQ(cockpit_cursor_for(c.dragging, c.hovered ? &*c.hovered : nullptr, c.over_ui), c.cursor) << i;
    }
}

TEST(Overlays, TipLabelTextAndPlace) {
    // The manipulators are default constructed, since the action label depends on the kind alone.
    // A kind that cannot be operated gives an empty label, and the tip's value has two decimals
    // even for a plain 0.
    EXPECT_EQ(manip_action_label(ObjManip{ObjManip::CommandKnob{}}), "Click / Scroll");
    EXPECT_EQ(manip_action_label(ObjManip{ObjManip::CommandSwitch{}}), "Click / Scroll");
    EXPECT_EQ(manip_action_label(ObjManip{ObjManip::Radio{}}), "Click");
    EXPECT_EQ(manip_action_label(ObjManip{ObjManip::DragXy{}}), "Drag / Scroll");
    EXPECT_EQ(manip_action_label(ObjManip{ObjManip::None{}}), "");
    EXPECT_EQ(hover_tip_text("Click / Scroll", "heading knob", 0.0f), "[Click / Scroll] heading knob = 0.00");
    struct Case {
        std::array<float, 2> pointer;
        float scale;
        float x, y;
    };
    // The pointer comes in pixels and the tip goes out in points, 16 right of it and below: 200 /
    // 2 + 16 = 116 and 100 / 2 + 16 = 66. A scale of 0.5 counts as 1, giving 216 and 116, and
    // pointer values that are not finite count as 0, leaving the bare 16.
    for (const Case& c : {Case{{200, 100}, 2.0f, 116, 66}, Case{{200, 100}, 0.5f, 216, 116},
                          Case{{kOverlayNaN, kInf}, kOverlayNaN, 16, 16}}) {
        const UiPoint p = hover_tip_position(c.pointer, c.scale);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// Runs the cursor and tip rules above through whole passes. The tip's place comes from cursor_pos,
// which is set once in pixels, while point_at moves the UI's own pointer in points; the two are
// deliberately apart here, so the tip stays put while the pointer moves onto the HUD.
TEST(Overlays, CursorAndTipThroughThePass) {
    App app = blank_flying_app();
    app.show_hud = true;  // the HUD window at (12, 148)
    app.hovered_manipulator = manip(ObjManip::CommandKnob{"rotate_medium", "sim/radios/obs_up", "sim/radios/obs_dn"});
    app.cursor_pos = {400.0f, 160.0f};  // pixels, scale 2: the tip at (216, 96) points
    test::UiDriver ui(app, UiScreen{1280, 800, 2.0f});

    ui.point_at(ImVec2(600.0f, 300.0f));  // over the view
    // Dear ImGui works out which window the pointer is over from the windows of the frame before,
    // so one pass creates them and the second gives a cursor that can be relied on.
    ui.passes(2);
    EXPECT_EQ(app.cockpit_cursor, CockpitCursor::OpenHand);
    const UiProbeItem* tip = area(ui, kAreaHoverTip);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->min.x, 216.0f);
    EXPECT_EQ(tip->min.y, 96.0f);

    ui.point_at(ImVec2(40.0f, 170.0f));  // over the HUD window
    ui.passes(2);
    EXPECT_EQ(app.cockpit_cursor, CockpitCursor::None);
    // A window under the pointer takes away the cockpit cursor but not the tip, which follows the
    // hovered manipulator.
    EXPECT_NE(area(ui, kAreaHoverTip), nullptr);

    // The pointer is still over the HUD window, so the closed hand shows that a held manipulator
    // outranks the UI in a real pass too.
    app.held_manipulator = HeldManipulator{*app.hovered_manipulator};
    ui.pass();
    EXPECT_EQ(app.cockpit_cursor, CockpitCursor::ClosedHand);

    // Nothing hovered or dragged: no tip, and the frame resets the cursor.
    app.held_manipulator.reset();
    // Both have to be cleared: a held manipulator alone would keep the closed hand, and a hovered
    // one alone would keep the tip.
    app.hovered_manipulator.reset();
    ui.pass();
    EXPECT_EQ(app.cockpit_cursor, CockpitCursor::None);
    EXPECT_EQ(area(ui, kAreaHoverTip), nullptr);
}

// ---------------------------------------------------------------------------
// Overlays: banners, strip, data rows, TCAS
// ---------------------------------------------------------------------------

TEST(Overlays, LandingGradeShowsForLessThanFiveAndAHalfSeconds) {
    App app = blank_flying_app();
    AppClock::time_point now{1000s};
    // The App reads the time through this function, and the lambda captures the variable by
    // reference, so assigning to it moves the clock without any waiting.
    app.now = [&now] { return now; };
    app.landing_banner = LandingBanner{"BUTTER! 95 ft/min", now};
    test::UiDriver ui(app);
    // The two ages stand on either side of the limit, and 5.5 s itself is already too late.
    for (const auto& [age, shown] : {std::pair{5400ms, true}, std::pair{5500ms, false}}) {
        // Each age is counted from the banner's own start and not from the last round, so the
        // clock reads 1005.4 s and then 1005.5 s.
        now = app.landing_banner->set_at + age;
        ui.pass();
        EXPECT_EQ(area(ui, kAreaLandingGrade) != nullptr, shown) << age.count();
    }
    EXPECT_TRUE(app.landing_banner.has_value());  // the pass never clears it
}

TEST(Overlays, TcasAdvisoryTextAndToneOncePerGap) {
    // The values are chosen to show the rounding: 0.04 nm reads 0.0 and −300.4 ft reads −300. The
    // resolution flag picks RA or TA, and a height above gets its plus sign.
    TcasAdvisory a{"UAL412", "CLIMB! CLIMB!", 0.04f, -300.4f, true};
    EXPECT_EQ(tcas_text(a), "TCAS RA: CLIMB! CLIMB! — UAL412 (0.0 nm, -300 ft)");
    a.resolution = false;
    a.message = "TRAFFIC! TRAFFIC!";
    a.altitude_difference_ft = 800.0f;
    EXPECT_EQ(tcas_text(a), "TCAS TA: TRAFFIC! TRAFFIC! — UAL412 (0.0 nm, +800 ft)");

    // Runs the same encounter twice, airborne and on the ground. Airborne, the line shows and the
    // tone repeats at its gap; on the ground both are missing.
    for (const bool on_ground : {false, true}) {
        test::FakeLog log;  // outlives the App's engine
        AudioEngine::Clock::time_point t{100s};
        App app = blank_flying_app();
        // The engine gets a fake output that logs its sounds and a clock read from t, so the gap
        // between tones is measured in the test's time and not in how fast the passes run.
        app.audio.emplace(AudioEngine::create_with(test::fake_output(log), false, [&t] { return t; }));
        ASSERT_FALSE(app.traffic.aircraft.empty());
        // Puts the own aircraft 60 m to the side of the intruder and 40 m below it, close enough
        // for a resolution advisory to climb or descend.
        app.flight_model.position = app.traffic.aircraft[0].position + Vec3{60.0f, -40.0f, 0.0f};
        app.flight_model.on_ground = on_ground;
        // 1,250 ft over the blank field's ground: no inhibit.
        const Vec3 own = app.flight_model.position;
        // Asks the traffic directly, with the same arguments in both rounds. The advisory stands
        // on geometry alone, so the silence of the second round must come from the flight model's
        // on_ground and not from a distant intruder.
        ASSERT_TRUE(app.traffic.tcas_advisory({own, own.y, false}).value().resolution);
        test::UiDriver ui(app);
        // Sounds are counted from here, so one logged while the engine or the App was set up does
        // not matter.
        const std::size_t before = log.one_shots.size();
        for (int i = 0; i < 12; ++i, t += 250ms) ui.pass();  // 2.75 s: tones at 0, 1.0 and 2.0 s
        EXPECT_EQ(log.one_shots.size() - before, on_ground ? 0u : 3u) << on_ground;
        EXPECT_EQ(area(ui, kAreaTcas) != nullptr, !on_ground);
    }
}

TEST(Overlays, StripTextAndBadges) {
    // The fields are given by position, and two of them sit on an edge: a throttle of 0.755 is
    // 75.5 percent and reads 76%, and a brake of exactly 0.1 still reads OFF.
    StatusLineValues v{112.4f, 2480.0f, 7.0f, -350.0f, 0.755f, 0.5f, true, 0.1f};
    EXPECT_EQ(status_line_text(v),
              "IAS 112kt  |  ALT  2480ft  |  HDG 007°  |  VS  -350  |  THR  76%  |  FLP 50%  |  GEAR DN  |  BRK OFF");
    // Just above 0.1 the brake reads ON, so the limit itself belongs to OFF.
    v.parking_brake = 0.11f;
    v.gear_down = false;
    EXPECT_NE(status_line_text(v).find("GEAR UP  |  BRK ON"), std::string::npos);

    App app = blank_flying_app();
    app.show_flight_strip = true;
    test::UiDriver ui(app);
    ui.point_away();
    // The strip has to be drawn and settled before its badges can be found by label and clicked at
    // their final place.
    ui.passes(2);
    ui.click("AP");
    EXPECT_TRUE(app.flight_model.ap_master);
    ui.pass();  // the badge reads its new state from the next pass
    ui.click("AP ON");
    EXPECT_FALSE(app.flight_model.ap_master);
    // These two badges open windows by setting their flags; unlike the autopilot badge they leave
    // the flight model alone.
    ui.click("ATC");
    EXPECT_TRUE(app.show_radios);
    ui.click("VATSIM");
    EXPECT_TRUE(app.show_vatsim);
}

// The data rows show the frame rate the App measured.
TEST(Overlays, DataRowsUseTheMeasuredFrameRate) {
    App app = blank_flying_app();
    app.fps = 42.5f;
    // Built by hand instead of by a UI pass. The flight values come from the snapshot, while the
    // frame rate is read from the App, which is the part checked here.
    UiPass pass;
    pass.flight = take_flight_snapshot(app.flight_model);
    const DataOutputValues v = data_output_values(app, pass);
    EXPECT_EQ(v.frame_rate, 42.5f);
    // The expected text is 18 characters long; what follows it in the row is left open.
    EXPECT_EQ(data_output_screen_rows(v)[0].substr(0, 18), "f-act   42.50 /sec");
}

// The rows' Vind and Vtrue are the airspeeds of the flight model's air
// data, the ones the airspeed dial (its dataref) and the HUD show, flown at
// 5,000 ft in the trainer and the jumbo, in calm air and in 15 kt of wind
// from ahead or abeam, and standing on the runway in that wind.
TEST(Overlays, DataRowsShowTheDialsAirspeeds) {
    // The wind is given relative to the runway, so 0 is from ahead, 90 abeam and 180 from behind,
    // whichever way the demo field's runway points.
    struct Case {
        const char* what;
        const char* aircraft;  // under the demo root
        bool cruise;           // else standing on the runway
        float wind_kt;
        float wind_from_deg;   // off the runway heading
    };
    const char* const trainer = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
    const char* const jumbo = "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf";
    const Case cases[] = {
        {"trainer in calm air", trainer, true, 0.0f, 0.0f},
        {"trainer into 15 kt", trainer, true, 15.0f, 0.0f},
        {"trainer with 15 kt abeam", trainer, true, 15.0f, 90.0f},
        {"jumbo in calm air", jumbo, true, 0.0f, 0.0f},
        {"jumbo with 15 kt from behind", jumbo, true, 15.0f, 180.0f},
        {"trainer standing in 15 kt", trainer, false, 15.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needs the demo App and not the blank one: the cases load aircraft from the demo folder
        // and read the heading of the scene's first runway.
        App app = test::demo_ui_test_app();
        switch_aircraft(app, std::filesystem::path(CORVANE_DEMO_DIR) / c.aircraft);
        if (c.cruise) {
            // No UI driver runs in this test, so the cruise start is queued and applied by hand,
            // after the aircraft switch so that it acts on the aircraft under test. Cases without
            // it stay where the App put them, on the runway.
            app.pending_start = PendingStart::Cruise;
            UiPass start;
            apply_start_choice(app, start);
        }
        FlightModel& fm = app.flight_model;
        fm.weather.wind_speed_mps = c.wind_kt * kMpsPerKnot;
        // The runway heading is in radians and the weather wants degrees; the remainder keeps a
        // sum past north in range, so a heading of 340 with 90 added gives 70 and not 430.
        fm.weather.wind_from_deg =
            std::fmod(app.scene.runways.front().heading_rad * kDegreesPerRadian + c.wind_from_deg, 360.0f);
        // Forty steps of 0.05 s make two seconds of live flight, giving the air data and the
        // dial's dataref time to take in the wind set just before.
        for (int i = 0; i < 40; ++i) fly_live(app, 0.05f);

        UiPass pass;
        // The snapshot must follow the flying; taken earlier it would hold airspeeds from before
        // the wind and differ from the dial.
        pass.flight = take_flight_snapshot(fm);
        pass.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, pass.flight);
        const DataOutputValues v = data_output_values(app, pass);
        const float dial_kt = app.datarefs.get("sim/cockpit2/gauges/indicators/airspeed_kts_pilot");
        // Exact equality on purpose: the row, the dial and the flight model must share one number.
        // A second computation that came out merely close would fail.
        EXPECT_EQ(v.ias_kt, dial_kt);
        EXPECT_EQ(v.ias_kt, fm.ias_kt);
        EXPECT_EQ(v.tas_kt, fm.tas_mps * kKnotsPerMps);
        if (c.cruise) {
            EXPECT_GT(v.tas_kt, v.ias_kt);  // thinner air at 5,000 ft
        }
        // Row 1 holds the speeds, after the frame rate in row 0. Only its start is compared, with
        // each speed padded to six characters, so 112.4 is preceded by one blank.
        const std::string row = data_output_screen_rows(v)[1];
        EXPECT_TRUE(row.starts_with(
            fmt::format("Vind   {:6.1f} kias | Vtrue  {:6.1f} ktas", dial_kt, fm.tas_mps * kKnotsPerMps)))
            << row;
    }
}

// While both show, the gauge row sits above the flight strip; alone, each
// keeps its place 8 points above the bottom.
TEST(Overlays, GaugeRowSitsAboveTheStrip) {
    // The strip is on in the first round and off in the second; alone, the gauge row must drop to
    // the place the strip held.
    for (const bool strip : {true, false}) {
        App app = blank_flying_app();
        app.show_gauge_row = true;
        app.show_flight_strip = strip;
        test::UiDriver ui(app);
        ui.point_away();
        // Where the gauge row goes depends on the strip's height, which is known only once the
        // strip has been drawn, so the layout needs a few passes to come to rest.
        ui.passes(3);
        const UiProbeItem* gauges = area(ui, kAreaGaugeRow);
        ASSERT_NE(gauges, nullptr);
        if (!strip) {
            EXPECT_FLOAT_EQ(gauges->max.y, 800.0f - 8.0f);
            continue;
        }
        const UiProbeItem* bottom = area(ui, kAreaFlightStrip);
        ASSERT_NE(bottom, nullptr);
        EXPECT_FLOAT_EQ(bottom->max.y, 800.0f - 8.0f);
        EXPECT_LE(gauges->max.y, bottom->min.y);
        // Together with the line above this keeps the row in a band: it must not cover the strip,
        // nor float 20 points or more above it.
        EXPECT_GT(gauges->max.y, bottom->min.y - 20.0f);
    }
}

// The bottom-centre overlays stack from the bottom up, each one shown above
// those below it; the transport keeps its 108 points while nothing reaches
// that high. Heights 34 (replay bar), 29 (strip), 90 (gauge row).
TEST(Overlays, BottomOverlaysStackWithoutCovering) {
    // An empty height means the overlay is not shown. The expected offsets are negative because
    // they count up from the bottom edge of the screen.
    struct Case {
        std::optional<float> bar, strip, gauges;
        BottomOverlayOffsets at;
    };
    // The lowest overlay starts 8 points up, and each one shown adds its height and a gap of 6.
    // With all three, the strip sits at 34 + 8 = 42, the gauges at 42 + 29 + 6 = 77 and the
    // transport at 77 + 90 + 6 = 173. With the gauges alone the sum is 8 + 90 + 6 = 104, so the
    // transport stays at 108. The strip of −5 counts as 0 high but still shown, which adds its
    // gap: 8 + 0 + 6 = 14.
    const Case cases[] = {
        {{}, {}, {}, {-8.0f, -8.0f, -108.0f}},
        {{}, 29.0f, {}, {-8.0f, -43.0f, -108.0f}},
        {{}, {}, 90.0f, {-8.0f, -8.0f, -108.0f}},
        {{}, 29.0f, 90.0f, {-8.0f, -43.0f, -139.0f}},
        {34.0f, {}, {}, {-42.0f, -42.0f, -108.0f}},
        {34.0f, 29.0f, 90.0f, {-42.0f, -77.0f, -173.0f}},
        {kOverlayNaN, -5.0f, 90.0f, {-8.0f, -14.0f, -110.0f}},  // no usable height reads 0
    };
    for (const Case& c : cases) {
        const BottomOverlayOffsets at = bottom_overlay_offsets({c.bar, c.strip, c.gauges});
        EXPECT_EQ(at.strip, c.at.strip);
        EXPECT_EQ(at.gauges, c.at.gauges);
        EXPECT_EQ(at.transport, c.at.transport);
    }
}

// The banners at the top centre stack from the top down: the pause banner
// at 44, the landing grade at 82 and the TCAS line at 46 unless one above
// reaches that low. Heights 31 (pause), 31 (landing grade).
TEST(TcasInhibits, TopBannersStackWithoutCovering) {
    struct Case {
        std::optional<float> pause, grade;
        TopOverlayOffsets at;
    };
    // Each banner takes the larger of its own place and the end of those above plus 6. A pause
    // banner of 31 ends at 44 + 31 + 6 = 81, which moves the TCAS line from 46 to 81 and leaves
    // the grade at 82. One of 50 ends at 100, so the grade moves to 100 and the line to 100 + 31 +
    // 6 = 137.
    const Case cases[] = {
        {{}, {}, {44.0f, 82.0f, 46.0f}},
        {31.0f, {}, {44.0f, 82.0f, 81.0f}},
        {{}, 31.0f, {44.0f, 82.0f, 119.0f}},
        {31.0f, 31.0f, {44.0f, 82.0f, 119.0f}},
        {50.0f, 31.0f, {44.0f, 100.0f, 137.0f}},   // a tall pause banner pushes both down
        {kOverlayNaN, -5.0f, {44.0f, 82.0f, 88.0f}},  // no usable height reads 0
    };
    for (const Case& c : cases) {
        const TopOverlayOffsets at = top_overlay_offsets({c.pause, c.grade});
        EXPECT_EQ(at.pause, c.at.pause);
        EXPECT_EQ(at.landing_grade, c.at.landing_grade);
        EXPECT_EQ(at.tcas, c.at.tcas);
    }
}

// Paused in the air with an intruder near: the TCAS line lies below the
// PAUSED banner (and the landing grade), never over it; without the pause
// it keeps its own place.
TEST(TcasInhibits, TheTrafficLineNeverCoversThePauseBanner) {
    // Runs once with the pause banner alone and once with the landing grade below it, so the line
    // is tested against one banner and against two.
    for (const bool grade : {false, true}) {
        SCOPED_TRACE(grade);
        App app = blank_flying_app();
        // On the ground the TCAS line is suppressed, and the test would have nothing to measure.
        app.flight_model.on_ground = false;
        // The intruder ends up 300 m to the side and 60 m above, near enough to bring up the line.
        app.flight_model.position = app.traffic.aircraft[0].position + Vec3{300.0f, -60.0f, 0.0f};
        app.paused = true;
        if (grade) app.landing_banner = LandingBanner{"BUTTER! 95 ft/min", app.now()};
        test::UiDriver ui(app);
        ui.point_away();
        ui.passes(3);
        const UiProbeItem* pause = area(ui, kAreaPause);
        const UiProbeItem* tcas = area(ui, kAreaTcas);
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(tcas, nullptr);
        // Screen y grows downwards, so a top edge at or beyond the other's bottom edge means the
        // two do not overlap.
        EXPECT_GE(tcas->min.y, pause->max.y);
        EXPECT_FLOAT_EQ(pause->min.y, 44.0f);
        if (grade) {
            const UiProbeItem* label = area(ui, kAreaLandingGrade);
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->min.y, pause->max.y);
            EXPECT_GE(tcas->min.y, label->max.y);
        }
        app.paused = false;
        app.landing_banner.reset();
        // With both banners gone the layout must forget their heights, or the line would stay
        // pushed down instead of returning to 46.
        ui.passes(2);
        ASSERT_NE(area(ui, kAreaTcas), nullptr);
        EXPECT_FLOAT_EQ(area(ui, kAreaTcas)->min.y, 46.0f);
    }
}

// On the runway, or 27 ft over it with an airliner taxiing below: no
// resolution advisory, no climb call, no tone.
TEST(TcasInhibits, NoClimbCallFromTheRunway) {
    test::FakeLog log;  // outlives the App's engine
    AudioEngine::Clock::time_point t{100s};
    App app = blank_flying_app();
    app.audio.emplace(AudioEngine::create_with(test::fake_output(log), false, [&t] { return t; }));
    // The App's own traffic is removed, so the airliner on the taxi path is the one possible cause
    // of an advisory.
    app.traffic.aircraft.clear();
    app.traffic.set_taxi_path("ASA204", {{0.0f, 0.0f, 0.0f}, {400.0f, 0.0f, 0.0f}});
    // About 8.2 m up and 10 m along from where the taxi path starts: by distance alone this is a
    // very close encounter.
    app.flight_model.position = Vec3{10.0f, 27.0f * kMetresPerFoot, 0.0f};
    app.flight_model.ground_height = 0.0f;
    // The flag says airborne although the height is a mere 27 ft, so the advisory must be held
    // back by the height over the ground and not by on_ground.
    app.flight_model.on_ground = false;
    test::UiDriver ui(app);
    const std::size_t before = log.one_shots.size();
    // Eight passes cover 1.75 s, longer than the one-second gap between tones, so a tone that was
    // just waiting its turn would show up too.
    for (int i = 0; i < 8; ++i, t += 250ms) ui.pass();
    EXPECT_EQ(area(ui, kAreaTcas), nullptr);
    EXPECT_EQ(log.one_shots.size(), before);
}

// NaN and infinities in every flight value, no engine limit, an empty
// recorder and manipulators with odd names: every vertex the pass hands
// the renderer is finite.
TEST(Overlays, HostileValuesDrawOnlyFiniteVertices) {
    // Each value gets its own App, since they fail in different ways: a clamp turns an infinity
    // into a limit but may let NaN through, as comparisons with NaN are false.
    for (const float bad : {kOverlayNaN, kInf, -kInf}) {
        App app = blank_flying_app();
        // Everything that turns flight values into geometry is switched on at once; a painter left
        // off here would go unchecked.
        app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = app.show_replay_bar = true;
        app.show_yoke_box = app.paused = app.replay_mode = app.show_cockpit_switches = true;
        app.landing_banner = LandingBanner{"", app.now()};
        app.flight_model.afterburner = true;
        app.flight_model.afterburner_lit = true;
        app.view_mode = ViewMode::Cockpit;
        app.flight_model.on_ground = false;
        FlightModel& fm = app.flight_model;
        fm.position = Vec3{bad, bad, bad};
        fm.velocity = Vec3{bad, bad, bad};
        for (float* f : {&fm.engine_rpm, &fm.ias_kt, &fm.vs_fpm, &fm.heading_deg, &fm.pitch_deg, &fm.roll_deg,
                         &fm.mach, &fm.g_load, &fm.ground_height, &fm.n1_avg_pct})
            *f = bad;
        // A limit of 0 is the divisor of the RPM dial's fraction, so the gauge row must manage
        // without dividing by it.
        fm.prop_max_rpm = 0.0f;
        app.fps = bad;
        app.replay_time_s = bad;
        app.replay_speed = bad;
        app.controls.throttle = bad;
        app.datarefs.set(kBlackoutRatioDataref, bad);
        // The dataref that some of the manipulators below point at, so their switch rows also read
        // a current value that is not finite.
        app.datarefs.set("nameless", bad);
        app.cursor_pos = {bad, bad};
        // A toggle and a knob with no finite end, an axis without a dataref, and an axis with one
        // good end, 1.0; the last is also the hovered one, so the tip prints its value. The name
        // "/" has no last part to make a label from.
        app.manipulators = {manip(ObjManip::Toggle{"hand", "nameless", bad, bad}),
                            manip(ObjManip::DragAxis{"hand", "", 0, 0, 0, bad, bad}),
                            manip(ObjManip::DragAxis{"hand", "nameless", 0, 0, 0, bad, 1.0f}),
                            manip(ObjManip::DragRotate{"rotate", "/", bad, bad})};
        app.hovered_manipulator = app.manipulators[2];
        // Even the screen's scale is bad, which the step from pixels to points must survive when
        // it places the tip.
        test::UiDriver ui(app, UiScreen{1280, 800, bad});
        ui.point_at(ImVec2(640.0f, 400.0f));
        ui.passes(3);
        ImGui::SetCurrentContext(app.ui_ctx.get());
        // The draw data stays valid until the next frame begins, so it is read straight after the
        // last pass, with the App's context current.
        const ImDrawData* data = ImGui::GetDrawData();
        ASSERT_NE(data, nullptr);
        for (int l = 0; l < data->CmdListsCount; ++l) {
            const ImDrawList& list = *data->CmdLists[l];
            // Positions and texture coordinates are both checked, in each list of the frame, and
            // the message names the window that owns the list. The first bad vertex ends the test.
            for (const ImDrawVert& v : list.VtxBuffer)
                ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.uv.x) &&
                            std::isfinite(v.uv.y))
                    << bad << " in " << (list._OwnerName ? list._OwnerName : "?");
        }
    }
}

// ---------------------------------------------------------------------------
// Gauges
// ---------------------------------------------------------------------------

TEST(Gauges, DialFractionsAndNeedle) {
    struct Case {
        const char* what;
        GaugeRowValues v;
        std::size_t dial;
        float fraction;
    };
    GaugeRowValues base;
    base.max_rpm = 2700.0f;
    // Each case starts from the same base and changes just the values it is about, so the other
    // dials stay at rest.
    const auto with = [&](auto set) {
        GaugeRowValues v = base;
        set(v);
        return v;
    };
    // Full scale is 160 kt, a turn of 1,000 ft, 360 degrees, ±2,000 ft/min and the engine's limit.
    // So 12,450 ft leaves 450 of its last thousand, 0.45, and −2,500 ft/min stops at 0. With a
    // limit of 0 the result fits a scale of 1,000 rpm: 500 gives 0.5.
    const std::array<Case, 9> cases{{
        {"80 kt", with([](auto& v) { v.ias_kt = 80.0f; }), 0, 0.5f},
        {"NaN kt", with([](auto& v) { v.ias_kt = kOverlayNaN; }), 0, 0.0f},
        {"12 450 ft", with([](auto& v) { v.alt_msl_ft = 12450.0f; }), 1, 0.45f},
        {"-20 ft", with([](auto& v) { v.alt_msl_ft = -20.0f; }), 1, 0.0f},
        {"heading 270", with([](auto& v) { v.heading_deg = 270.0f; }), 2, 0.75f},
        {"VSI -2500", with([](auto& v) { v.vs_fpm = -2500.0f; }), 3, 0.0f},
        {"VSI +2000", with([](auto& v) { v.vs_fpm = 2000.0f; }), 3, 1.0f},
        {"rpm 1350 of 2700", with([](auto& v) { v.engine_rpm = 1350.0f; }), 4, 0.5f},
        {"max rpm 0", with([](auto& v) { v.engine_rpm = 500.0f, v.max_rpm = 0.0f; }), 4, 0.5f},
    }};
    // The dial is picked by its index in the row, so the order of the dials is part of what these
    // cases hold fixed.
    for (const Case& c : cases) EXPECT_NEAR(gauge_row_dials(c.v)[c.dial].fraction, c.fraction, 1e-5f) << c.what;

    const auto dials = gauge_row_dials(with([](auto& v) {
        v.ias_kt = 80.4f, v.alt_msl_ft = 12450.0f, v.heading_deg = 7.0f, v.vs_fpm = 500.0f, v.engine_rpm = 2400.0f;
    }));
    const std::array<std::pair<std::string_view, std::string_view>, 5> texts{
        {{"IAS", "80 kt"}, {"ALT", "12450 ft"}, {"HDG", "007°"}, {"VSI", "+500"}, {"RPM", "2400"}}};
    for (std::size_t i = 0; i < dials.size(); ++i) {
        EXPECT_EQ(dials[i].title, texts[i].first);
        EXPECT_EQ(dials[i].value, texts[i].second);
    }
    // The needle sweeps 270 degrees from −225: a half gives −225 + 135 = −90, straight up with y
    // growing downwards. Fractions above 1 stop at 45, and NaN rests at the start.
    for (const auto& [fraction, angle] : {std::pair{0.0f, -225.0f}, std::pair{0.5f, -90.0f}, std::pair{1.0f, 45.0f},
                                          std::pair{2.0f, 45.0f}, std::pair{kOverlayNaN, -225.0f}})
        EXPECT_FLOAT_EQ(dial_needle_angle_deg(fraction), angle) << fraction;
}

TEST(Gauges, AttitudeHorizonMovesWithPitchAndTurnsWithRoll) {
    const UiPoint c{100.0f, 50.0f};
    struct Case {
        float pitch, roll;
        float dx, dy;  // horizon centre from C
    };
    // A positive pitch moves the horizon down the dial, at 11.05 / 15 points for each degree, and
    // stops at 22.1: 45 degrees would otherwise give 33.15 and push the horizon off the face. A
    // NaN pitch and an infinite roll read as level flight.
    for (const Case& k :
         {Case{45, 0, 0, 22.1f}, Case{-45, 0, 0, -22.1f}, Case{15, 0, 0, 11.05f}, Case{kOverlayNaN, kInf, 0, 0}}) {
        const AttitudeMini g = attitude_mini_geometry(c, k.pitch, k.roll);
        EXPECT_NEAR(g.horizon_centre.x - c.x, k.dx, 1e-4f) << k.pitch;
        EXPECT_NEAR(g.horizon_centre.y - c.y, k.dy, 1e-4f) << k.pitch;
        EXPECT_NEAR(g.line_end.y, g.line_start.y, 1e-4f);  // level
    }
    const AttitudeMini banked = attitude_mini_geometry(c, 0.0f, 90.0f);
    EXPECT_NEAR(banked.line_start.x, banked.line_end.x, 1e-4f);  // vertical
    // The line reaches 30.6 points to each side of the horizon's centre, so a quarter turn stands
    // it upright at its full length of 61.2.
    EXPECT_NEAR(std::fabs(banked.line_end.y - banked.line_start.y), 2.0f * 30.6f, 1e-3f);
    // The ground lies on the "down" side of the horizon: right of it, rolled
    // right, its lowest point on the circle.
    EXPECT_NEAR(banked.ground[kAttitudeGroundPoints / 2].x, c.x + kAttitudeMiniRadiusPt, 1e-3f);
}

// ---------------------------------------------------------------------------
// Replay bar and transport
// ---------------------------------------------------------------------------

TEST(ReplayBar, TransportButtonsAndLabel) {
    struct Case {
        TransportButton button;
        float clock, after;
    };
    // The clock runs from 0 to 60 s and the arrows move it by 5: 24.6 back gives 19.6, 3 back
    // stops at 0 and 58 forward stops at 60. A NaN clock lands on the end the button heads for, so
    // one press brings it back into range.
    for (const Case& c : {Case{TransportButton::Forward, 58, 60}, Case{TransportButton::Back, 3, 0},
                          Case{TransportButton::Back, 24.6f, 19.6f}, Case{TransportButton::Start, 30, 0},
                          Case{TransportButton::End, 3, 60}, Case{TransportButton::PlayPause, 7, 7},
                          Case{TransportButton::Back, kOverlayNaN, 0}, Case{TransportButton::Forward, kOverlayNaN, 60}})
        EXPECT_FLOAT_EQ(transport_clock_after(c.button, c.clock), c.after) << static_cast<int>(c.button);
    EXPECT_EQ(transport_label(24.6f, 1.0f), "00:24.6 / 01:00.0  (1.0x)");

    App app = blank_flying_app();
    app.show_replay_bar = true;
    // Starts two seconds before the end, so the forward click must stop at 60 rather than reach
    // 63. Playback is off, so the clock then holds exactly what the button set.
    app.replay_time_s = 58.0f;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(2);
    ui.click(">>");
    EXPECT_EQ(app.replay_time_s, 60.0f);
    ui.click("|<");
    EXPECT_EQ(app.replay_time_s, 0.0f);
    ui.click("▶");
    EXPECT_TRUE(app.replay_playing);
    // The play button takes its new label when it is next drawn, so the pause sign can be found
    // only after another pass.
    ui.pass();
    EXPECT_NE(ui.probe().find("||"), nullptr);
}

// `n` frames, one every 1/60 s of simulated time.
RecorderRing recorder_of(std::size_t n) {
    // With n = 0 the ring stays empty, which the scrubber test relies on. Only the time is filled
    // in; the other fields of a frame keep their defaults.
    RecorderRing r;
    for (std::size_t i = 0; i < n; ++i) {
        RecorderFrame f;
        f.time_s = static_cast<double>(i) / 60.0;
        r.push(f);
    }
    return r;
}

TEST(ReplayBar, ScrubberRangeAndLabel) {
    struct Case {
        std::size_t frames;
        std::optional<std::string_view> label;
    };
    // The label names the last index, one less than the number of frames. For 3,600 frames the
    // last is at 3599 / 60 = 59.98 s, shown as 60.0. One frame or none leaves no range to move
    // over, so there is no scrubber.
    for (const Case& c : {Case{3600, "Frame / 3599 (60.0s)"}, Case{2, "Frame / 1 (0.0s)"}, Case{1, std::nullopt},
                          Case{0, std::nullopt}}) {
        const auto s = replay_scrubber(recorder_of(c.frames));
        ASSERT_EQ(s.has_value(), c.label.has_value()) << c.frames;
        // The assertion above has made both sides agree, so past this line the expected label is
        // known to be present.
        if (!s) continue;
        EXPECT_EQ(s->last, c.frames - 1);
        EXPECT_EQ(s->label, *c.label);
    }
}

TEST(ReplayBar, PlayPauseAndExitFollowTheFlags) {
    App app = blank_flying_app();
    app.flight_model.recorder = recorder_of(5);
    app.replay_mode = true;
    // Neither the first nor the last frame, so a cursor reset to an end on leaving the replay
    // would be noticed.
    app.replay_cursor = 3;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(2);
    // Five frames end at 4 / 60 = 0.07 s, shown as 0.1. Finding the label proves that the bar is
    // up before its buttons are clicked.
    ASSERT_NE(ui.probe().find("Frame / 4 (0.1s)"), nullptr);
    ui.click("Play");
    EXPECT_TRUE(app.replay_playing);
    ui.pass();  // the button reads the new state from the next pass
    ui.click("Pause");
    EXPECT_FALSE(app.replay_playing);
    ui.pass();
    // Starts playing again first, so that leaving the replay has a running playback to stop;
    // otherwise the check on replay_playing would pass by itself.
    ui.click("Play");
    ui.click("Exit Replay (Shift+P)");
    EXPECT_FALSE(app.replay_mode);
    EXPECT_FALSE(app.replay_playing);
    // Leaving clears the two flags but keeps the cursor, so the replay can be entered again at the
    // same frame.
    EXPECT_EQ(app.replay_cursor, 3u);

    // An empty recorder: no scrubber.
    app.flight_model.recorder.clear();
    app.replay_mode = true;
    ui.passes(2);
    // The bar and its buttons stay without any frames; only the scrubber goes away, so there is
    // still a way out of the replay.
    EXPECT_NE(ui.probe().find("Play"), nullptr);
    EXPECT_EQ(ui.probe().find("Frame / 0 (0.0s)"), nullptr);
}

// ---------------------------------------------------------------------------
// Cockpit switches
// ---------------------------------------------------------------------------

TEST(CockpitSwitches, RowsByKindAndRange) {
    struct Case {
        const char* what;
        ObjCommand command;
        std::optional<SwitchRow> row;
    };
    using K = SwitchRow::Kind;
    // A label is the last part of the dataref's path with blanks for underscores. Sliders sort
    // their ends, so 10 to 0 becomes 0 to 10, while a toggle keeps its order because a is the
    // value for on and b the one for off. One NaN end takes the value of the other; two leave no
    // row, as does a missing dataref. Of a two-axis drag only x gets a row.
    const std::array<Case, 9> cases{{
        {"toggle", manip(ObjManip::Toggle{"hand", "sim/cockpit2/switches/beacon_on", 1, 0}),
         SwitchRow{K::Toggle, "beacon on", "sim/cockpit2/switches/beacon_on", 1, 0}},
        {"range 10/0", manip(ObjManip::DragAxis{"hand", "sim/a/flap_ratio", 0, 0, 0, 10, 0}),
         SwitchRow{K::Slider, "flap ratio", "sim/a/flap_ratio", 0, 10}},
        {"one NaN end", manip(ObjManip::DragAxisPix{"hand", "sim/b/trim", 100, 1, 1, kOverlayNaN, 4}),
         SwitchRow{K::Slider, "trim", "sim/b/trim", 4, 4}},
        {"x of drag xy", manip(ObjManip::DragXy{"hand", "sim/yoke_x", "sim/yoke_y", 1, 1, -1, 1, -2, 2}),
         SwitchRow{K::Slider, "yoke x", "sim/yoke_x", -1, 1}},
        {"rotate", manip(ObjManip::DragRotate{"rotate", "knob", 5, 2}), SwitchRow{K::Slider, "knob", "knob", 2, 5}},
        {"axis", manip(ObjManip::Axis{"hand", "sim/c/mixture", 1, 0}),
         SwitchRow{K::Slider, "mixture", "sim/c/mixture", 0, 1}},
        {"two NaN ends", manip(ObjManip::DragAxis{"hand", "sim/d", 0, 0, 0, kOverlayNaN, kOverlayNaN}), std::nullopt},
        {"no dataref", manip(ObjManip::Toggle{"hand", "", 1, 0}), std::nullopt},
        {"command", manip(ObjManip::Command{"hand", "sim/engines/start"}), std::nullopt},
    }};
    for (const Case& c : cases) {
        const auto row = cockpit_switch_row(c.command);
        ASSERT_EQ(row.has_value(), c.row.has_value()) << c.what;
        if (!row) continue;
        EXPECT_EQ(row->kind, c.row->kind) << c.what;
        EXPECT_EQ(row->label, c.row->label) << c.what;
        EXPECT_EQ(row->dataref, c.row->dataref) << c.what;
        EXPECT_EQ(row->a, c.row->a) << c.what;
        EXPECT_EQ(row->b, c.row->b) << c.what;
    }
    // A toggle is ticked when its value lies nearer to the on value, 1, than to the off value, 0.
    // Exactly midway, or with NaN, it counts as off.
    EXPECT_FALSE(toggle_ticked(0.5f, 1.0f, 0.0f));  // midway
    EXPECT_TRUE(toggle_ticked(0.6f, 1.0f, 0.0f));
    EXPECT_FALSE(toggle_ticked(kOverlayNaN, 1.0f, 0.0f));
}

TEST(CockpitSwitches, ChangesGoThroughTheStoreControlsAndCanopy) {
    App app = blank_flying_app();
    app.manipulators = {manip(ObjManip::Toggle{"hand", "sim/cockpit2/switches/canopy_open", 1, 0}),
                        manip(ObjManip::DragAxis{"hand", "sim/cockpit2/controls/flap_ratio", 0, 0, 0, 10, 0})};
    // Midway between off and on, so the box shows unticked and a click has to go to on.
    app.datarefs.set("sim/cockpit2/switches/canopy_open", 0.5f);
    // Far outside the slider's range of 0 to 10, so a slider that wrote back its clamped value
    // while drawing would change the store and be noticed.
    app.datarefs.set("sim/cockpit2/controls/flap_ratio", 25.0f);
    app.show_cockpit_switches = true;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(3);
    const UiProbeItem* box = ui.probe().find("canopy open");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->on, false);
    // Shown clamped at 10; nothing is written until the slider moves.
    EXPECT_EQ(app.datarefs.get("sim/cockpit2/controls/flap_ratio"), 25.0f);
    ui.click("canopy open");
    EXPECT_EQ(app.datarefs.get("sim/cockpit2/switches/canopy_open"), 1.0f);
    // The click must reach the canopy itself as well as the dataref; writing the store alone would
    // tick the box without moving anything.
    EXPECT_EQ(app.canopy_ratio, 1.0f);
    // Clicking the one switch must not write the other, even though its value is out of range.
    EXPECT_EQ(app.datarefs.get("sim/cockpit2/controls/flap_ratio"), 25.0f);

    app.manipulators.clear();
    ui.passes(2);
    // The title carries the number of manipulators, and the window stays open without any.
    EXPECT_TRUE(ui.probe().has_window("Cockpit Switches 1:1 (0)"));
}

// ---------------------------------------------------------------------------
// Main menu
// ---------------------------------------------------------------------------

std::size_t code_points(std::string_view utf8) {
    std::size_t n = 0;
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, so masking the top two
    // bits and leaving out 0x80 counts characters: the degree sign takes two bytes and counts
    // once. The text has to be valid UTF-8.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(MainMenu, EntriesActAndTextsKeepTheirLengths) {
    struct Case {
        MainMenuAction action;
        bool launcher, main_menu, settings, quit;
    };
    // Quit is the one entry that leaves the menu shown. The others close it, and of those just
    // NewFlight and Settings raise a further flag.
    for (const Case& c : {Case{MainMenuAction::Resume, false, false, false, false},
                          Case{MainMenuAction::NewFlight, true, false, false, false},
                          Case{MainMenuAction::LoadSavedFlight, false, false, false, false},
                          Case{MainMenuAction::FlightSchool, false, false, false, false},
                          Case{MainMenuAction::Settings, false, false, true, false},
                          Case{MainMenuAction::Quit, false, true, false, true}}) {
        // Reset for each case, with the menu shown at first, so that closing it is a visible
        // change.
        bool launcher = false, main_menu = true, settings = false, quit = false;
        // The flags struct refers to these four variables, so the action's effect is read back
        // from them after the call.
        apply_main_menu_action(c.action, MainMenuFlags{launcher, main_menu, settings, quit});
        EXPECT_EQ(launcher, c.launcher) << static_cast<int>(c.action);
        EXPECT_EQ(main_menu, c.main_menu) << static_cast<int>(c.action);
        EXPECT_EQ(settings, c.settings) << static_cast<int>(c.action);
        EXPECT_EQ(quit, c.quit) << static_cast<int>(c.action);
    }
    // Lengths are counted in characters, not bytes, so a sign outside ASCII counts as one.
    EXPECT_EQ(code_points(kMainMenuSubtitle), 35u);
    EXPECT_NE(kMainMenuSubtitle.find("64-BIT"), std::string_view::npos);
    EXPECT_EQ(code_points(kMainMenuVersion), 54u);
    // The three blanks belong to the label, and the driver finds an entry by its whole label,
    // which is why the clicks in the last test carry them too.
    for (const MainMenuEntry& e : kMainMenuEntries) EXPECT_EQ(e.label.substr(0, 3), "   ");
}

// With the menu bar shown the panel starts below it: every title of the bar
// stays clear of it and a click on one (View, over the panel's width) opens
// its menu.
TEST(MainMenu, LeavesTheMenuBarWhole) {
    App app = blank_flying_app();
    // With hiding on, the bar would not be there for the panel to stay clear of.
    app.profile.auto_hide_menubar = false;
    app.show_main_menu = true;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(2);
    const UiProbeItem* bar = ui.probe().find("##menu_bar_panel");
    const UiProbeItem* panel = area(ui, kAreaMainMenu);
    ASSERT_TRUE(bar && panel);
    EXPECT_GE(panel->min.y, bar->max.y);
    int titles = 0;
    for (const UiProbeItem& item : ui.probe().items())
        if (item.window == "##menu_bar_panel" && item.kind == UiProbeKind::Widget) {
            ++titles;
            EXPECT_LE(item.max.y, panel->min.y) << item.label;
        }
    // Guards the loop above, which would pass without checking anything if no titles were found.
    EXPECT_GE(titles, 8);
    const UiProbeItem* view = ui.probe().find("View");
    ASSERT_NE(view, nullptr);
    // The title lies within the panel's width, so a panel starting at the top of the screen would
    // cover it and catch the click.
    EXPECT_LT(view->max.x, 430.0f);
    ui.click("View");
    // An entry inside the View menu; it can be found only if the click reached the title and
    // opened the menu.
    EXPECT_NE(ui.probe().find("2D Instrument Six-Pack"), nullptr);
}

TEST(MainMenu, QuitKeepsItShownAndSettingsOpensInTheSamePass) {
    App app = blank_flying_app();
    app.show_main_menu = true;
    test::UiDriver ui(app);
    ui.point_away();
    ui.passes(2);
    // A click returns the requests of the pass that handled it. Quitting is just such a request,
    // left to the caller, so the App itself goes on and keeps the menu on screen.
    const UiRequests quit = ui.click("   QUIT");
    EXPECT_TRUE(quit.quit);
    EXPECT_TRUE(app.show_main_menu);
    EXPECT_TRUE(ui.probe().has_window(kAreaMainMenu));

    ui.click("   SETTINGS");
    EXPECT_FALSE(app.show_main_menu);
    EXPECT_TRUE(app.show_settings);
    // The menu's action therefore has to run before the windows are drawn; in the other order
    // Settings would appear one pass late.
    EXPECT_TRUE(ui.probe().has_window("Settings"));  // drawn in the pass of the click
    ui.pass();
    // Checked after one more pass, because the menu was itself being drawn in the pass that took
    // the click.
    EXPECT_FALSE(ui.probe().has_window(kAreaMainMenu));
}

}  // namespace
}  // namespace corvane
