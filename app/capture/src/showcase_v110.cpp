// The v110 showcase: the airport selector, the aircraft browser and the
// joystick window over the Baron in flight, as three stills and a GIF that
// walks through the three windows. The Baron, when it loads, is also the
// App's aircraft, so the windows show its data.
#include <cmath>
#include <cstddef>
#include <numbers>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/fdm/engine_gauges.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

constexpr int kAircraftBrowserFirstFrame = 8;
constexpr int kJoystickFirstFrame = 14;
constexpr int kJoystickFifthTabFirstFrame = 20;
constexpr std::size_t kJoystickFifthTab = 4;
constexpr int kFramesPerAirport = 2;

void show_baron_dialogs(App& app, bool airports, bool aircraft, bool joystick) {
    app.show_airport_browser = airports;
    app.show_aircraft_browser = aircraft;
    app.show_joystick = joystick;
}

// The yoke and the throttle the joystick window shows. The UI shows the
// throttle that holds the engines' N1, so the engines are set to what the
// throttle settles them at.
void set_controls(App& app, const YokeThrottle& c) {
    app.controls.yoke_pitch = c.yoke_pitch;
    app.controls.yoke_roll = c.yoke_roll;
    app.controls.throttle = c.throttle;
    FlightModel& fm = app.flight_model;
    fm.n1_avg_pct = settled_engine_gauges(fm.engine_kind, fm.prop_max_rpm, c.throttle).n1_pct;
}

void apply_baron_dialogs_frame(App& app, const BaronDialogsFrame& frame) {
    show_baron_dialogs(app, frame.show_airport_browser, frame.show_aircraft_browser, frame.show_joystick);
    if (frame.airport) app.airport_browser.selected_airport = *frame.airport;
    if (frame.aircraft_category) app.aircraft_browser_category = *frame.aircraft_category;
    if (frame.joystick_selection) app.joystick_selection = *frame.joystick_selection;
    if (frame.controls) set_controls(app, *frame.controls);
}

}  // namespace

BaronDialogsFrame baron_dialogs_frame(int i, float f, std::size_t airport_count) {
    BaronDialogsFrame frame;
    frame.show_airport_browser = i < kAircraftBrowserFirstFrame;
    frame.show_aircraft_browser = i >= kAircraftBrowserFirstFrame && i < kJoystickFirstFrame;
    frame.show_joystick = i >= kJoystickFirstFrame;
    if (frame.show_airport_browser) {
        const auto step = static_cast<std::size_t>(i / kFramesPerAirport);
        frame.airport = airport_count == 0 ? 0 : step % airport_count;
    } else if (frame.show_aircraft_browser) {
        frame.aircraft_category = static_cast<std::size_t>(i - kAircraftBrowserFirstFrame);
    } else {
        frame.joystick_selection = i >= kJoystickFifthTabFirstFrame ? kJoystickFifthTab : 0;
        frame.controls = YokeThrottle{0.6f * std::cos(kTwoPi * f), 0.8f * std::sin(2.0f * kTwoPi * f),
                                      0.25f + 0.7f * static_cast<float>(i - kJoystickFirstFrame) / 9.0f};
    }
    frame.position = kBaronDialogsPosition + f * kBaronDialogsTravel;
    return frame;
}

Result<void> run_showcase_v110(CaptureRun& run) {
    load_dialog_aircraft(run, kShowcaseBaron, shot_files(kBaronDialogsStills, kBaronDialogsGif));
    App& app = run.app;
    app.flight_model.velocity = dialog_velocity_mps(kBaronDialogsTravel, kBaronDialogsGifDelayMs);
    const DatarefMap store = dialog_showcase_datarefs();
    const Quat rotation = pose_rotation(kBaronDialogsPose);
    const Scene still = dialog_scene(kBaronDialogsPosition, rotation, kBaronDialogsCamera, store);

    show_baron_dialogs(app, true, false, false);
    if (auto r = run.ui_still(kBaronDialogsStills[0], still); !r) return r;

    app.show_airport_browser = false;
    app.show_aircraft_browser = true;
    app.aircraft_browser_category = 0;
    if (auto r = run.ui_still(kBaronDialogsStills[1], still); !r) return r;

    app.show_aircraft_browser = false;
    app.show_joystick = true;
    app.joystick_selection = 0;
    set_controls(app, kJoystickStillControls);
    if (auto r = run.ui_still(kBaronDialogsStills[2], still); !r) return r;

    return run.gif(kBaronDialogsGif, kBaronDialogsGifDelayMs, [&](int i, float f) {
        const BaronDialogsFrame frame = baron_dialogs_frame(i, f, app.airport_browser.airports.size());
        apply_baron_dialogs_frame(app, frame);
        return GifFrame{dialog_scene(frame.position, rotation, kBaronDialogsCamera, store), GifFrameKind::WithUi};
    });
}

}  // namespace corvane
