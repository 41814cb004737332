// The weight and balance, failures, aircraft systems, ground services and
// checklists windows, each drawn alone offscreen over the demo trainer and
// compared with its reference picture.
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "corvane/app/failure_effects.hpp"
#include "corvane/testing/ui_picture.hpp"
#include "trainer_ui_app.hpp"

namespace corvane {
namespace {

TEST(AircraftStateWindowsGl, EachWindowMatchesItsReference) {
    struct Case {
        const char* title;
        const char* golden;
        void (*set)(App&);
    };
    const Case cases[] = {
        {"Weight & Balance and Fuel", "aircraft_weight_balance",
         [](App& app) {
             app.weight_balance = 4.5f;
             app.flight_model.payload_kg = 180.0f;
         }},
        {"Equipment Failures", "aircraft_failures",
         [](App& app) {
             FailureTable& t = app.failures;
             cycle_failure_mode(t, 1, app.flight_model);  // engine 1 fire: failed
             for (int i = 0; i < 2; ++i) cycle_failure_mode(t, 2, app.flight_model);  // engine 2 at 85 kt
             for (int i = 0; i < 3; ++i) cycle_failure_mode(t, 3, app.flight_model);  // bird strike at 30 s
         }},
        {"Aircraft Systems (Electrical / APU / Fuel)", "aircraft_systems",
         [](App& app) {
             app.flight_model.apu_running = true;
             app.flight_model.autobrake = 1;
         }},
        {"Airport Ground Services", "aircraft_ground_services",
         [](App& app) {
             app.flight_model.ground_power = true;
             app.flight_model.ice_ratio = 0.25f;
         }},
        {"Interactive Flight Checklists", "aircraft_checklists",
         [](App& app) {
             app.controls.flap_request = 0.2f;
             app.controls.parking_brake = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto clock = std::make_shared<AppClock::time_point>(std::chrono::seconds(1000));
        App app = test::trainer_ui_app(clock);
        c.set(app);
        test::expect_ui_window_matches(app, c.title, c.golden);
    }
}

}  // namespace
}  // namespace corvane
