#pragma once
// The App of the aircraft windows' tests: the UI test App flying the demo
// trainer with every window and overlay hidden, driven by the UI driver and
// by whole frames on a clock of its own. Not movable: the driver holds the
// App.
//
//   test::TrainerUi t(&App::show_failures);   // the window open, laid out
//   t.ui.click("Fix All Systems");           // UI passes alone
//   t.frames(10);                    // whole frames (flight step, UI pass...)
#include <chrono>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "ui_test_app.hpp"

namespace corvane::test {

inline App trainer_ui_app(const std::shared_ptr<AppClock::time_point>& clock) {
    App app = flying_ui_test_app();
    hide_all_ui(app);
    if (auto trainer = load_demo_trainer()) {
        app.aircraft = std::move(*trainer);
        app.aircraft_path = demo_trainer_dir() / "Cessna_172SP.acf";
    } else {
        ADD_FAILURE() << "no demo trainer";
    }
    app.flight_model = FlightModel(app.aircraft, CORVANE_DEMO_DIR, demo_trainer_dir());
    app.flight_model.place_on_ground(Vec3{}, 0.0f, 0.0f);
    app.now = [clock] { return *clock; };
    app.last_frame_time = *clock;
    return app;
}

// Drags the slider labelled `label` (as the last pass drew it) from inside
// its frame far past its high end (or its low end): the value ends on that
// end of the slider's range.
inline void drag_slider_to_end(UiDriver& ui, std::string_view label, bool high = true) {
    const UiProbeItem* item = ui.probe().find(label);
    ASSERT_NE(item, nullptr) << label;
    const ImVec2 min = item->min, max = item->max;  // the item goes with the next pass
    const float y = 0.5f * (min.y + max.y);
    ui.point_at(ImVec2(min.x + 4.0f, y));
    ui.pass();
    ui.input().button_down = true;
    ui.pass();
    ui.point_at(ImVec2(high ? max.x + 2000.0f : min.x - 2000.0f, y));
    ui.pass();
    ui.input().button_down = false;
    ui.pass();
}

class TrainerUi {
public:
    static constexpr std::chrono::milliseconds kFrame{20};

    // With the window of `flag` open and laid out (none: every window
    // hidden).
    explicit TrainerUi(bool App::*flag = nullptr) {
        if (!flag) return;
        app.*flag = true;
        ui.passes(2);
    }
    TrainerUi(const TrainerUi&) = delete;
    TrainerUi& operator=(const TrainerUi&) = delete;

    // `n` whole frames, each `step` later than the last.
    void frames(int n, std::chrono::milliseconds step = kFrame) {
        for (int i = 0; i < n; ++i) {
            *clock_ += step;
            frame_update(app, loop);
        }
    }

    // In level flight `height_m` above the field at `speed_mps` along the
    // nose (north), engine at cruise power, brakes off.
    void airborne(float speed_mps = 50.0f, float height_m = 600.0f) {
        FlightModel& fm = app.flight_model;
        fm.position = Vec3{0.0f, height_m, 0.0f};
        fm.velocity = Vec3{0.0f, 0.0f, -speed_mps};
        fm.on_ground = false;
        app.controls.throttle = 0.7f;
        app.controls.parking_brake = 0.0f;
    }

private:
    std::shared_ptr<AppClock::time_point> clock_ =
        std::make_shared<AppClock::time_point>(std::chrono::seconds(1000));

public:
    App app = trainer_ui_app(clock_);
    UiDriver ui{app};
    EventLoopControl loop;
};

}  // namespace corvane::test
