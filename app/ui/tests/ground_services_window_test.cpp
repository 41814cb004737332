// "Airport Ground Services" driven through the UI pass and whole frames:
// the tug buttons, the tug letting go, the fuel truck.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "trainer_ui_app.hpp"

namespace corvane {
namespace {

using test::TrainerUi;

// Clicks the buttons of the services window and checks what they do to the flight model, the
// parking brake and the status text. The tug tests follow a pushback code from the button, through
// the frames that move the aircraft, to the brake that clears it. The refuel test works on one app
// throughout, so each stage starts from the fuel the stage before it left. References to the
// flight model are held across clicks and frames and so show its current state.
constexpr std::string_view kServicesWindow = "Airport Ground Services";

TEST(GroundServicesWindow, TugButtonsSetModeBrakeAndStatus) {
    struct Case {
        const char* button;
        std::uint8_t pushback;
        float parking_brake;
        const char* status;
    };
    // The rows run in order on one app. "Stop" has to follow "Tail Right", because the status it
    // expects is the one that row left behind.
    const Case cases[] = {
        {"Push Straight", 255, 0.0f, "Pushback tug: straight back"},
        {"Tail Left", 254, 0.0f, "Pushback tug: tail left"},
        {"Tail Right", 253, 0.0f, "Pushback tug: tail right"},
        {"Stop", 0, 0.8f, "Pushback tug: tail right"},  // the status stays
    };
    TrainerUi t(&App::show_ground_services);
    for (const Case& c : cases) {
        // 0.5 is neither of the expected values, so a release to 0 and a set to 0.8 both show as
        // changes.
        t.app.controls.parking_brake = 0.5f;
        t.ui.click(c.button, kServicesWindow);
        EXPECT_EQ(t.app.flight_model.pushback, c.pushback) << c.button;
        EXPECT_EQ(t.app.controls.parking_brake, c.parking_brake) << c.button;
        EXPECT_EQ(t.app.status_text, c.status) << c.button;
    }
}

TEST(GroundServicesWindow, TheTugPushesUntilTheBrakeIsSet) {
    TrainerUi t(&App::show_ground_services);
    const FlightModel& fm = t.app.flight_model;
    t.ui.click("Tail Left", kServicesWindow);
    t.frames(20);
    EXPECT_EQ(fm.pushback, 254);
    EXPECT_GT(fm.position.z, 1.0f);  // backwards: the nose points north (−z)
    // The brake is set on the controls, not with "Stop", so it is the next frame that has to clear
    // the pushback code.
    t.app.controls.parking_brake = 0.9f;
    t.frames(1);
    EXPECT_EQ(fm.pushback, 0);
}

TEST(GroundServicesWindow, RefuelFillsEveryTankAndStays) {
    TrainerUi t(&App::show_ground_services);
    FlightModel& fm = t.app.flight_model;
    // With a single tank, the sum of the others further down would be zero and prove nothing.
    ASSERT_GE(fm.tanks.size(), 2u);
    float capacity = 0.0f;
    for (const FuelTank& tank : fm.tanks) capacity += tank.capacity_kg;
    // The total and the tanks are lowered by the same share, so they agree before the truck comes.
    fm.fuel_kg = 0.3f * capacity;
    for (FuelTank& tank : fm.tanks) tank.fuel_kg = 0.3f * tank.capacity_kg;

    t.ui.click("Refuel Aircraft to 100%", kServicesWindow);
    for (const FuelTank& tank : fm.tanks) EXPECT_EQ(tank.fuel_kg, tank.capacity_kg);
    EXPECT_FLOAT_EQ(fm.fuel_kg, capacity);
    const std::string full = fmt::format("Fuel truck: topped up to {:.0f} kg", capacity);
    EXPECT_EQ(t.app.status_text, full);
    // The burn's rebalancing and a tank slider keep the full tanks.
    t.app.controls.throttle = 0.6f;
    t.frames(20);
    EXPECT_GT(fm.fuel_kg, 0.99f * capacity);
    t.app.show_weight_balance = true;
    t.ui.passes(2);
    // Taken after the burn, so the total expected below is 10 kg plus what the other tanks really
    // hold by then.
    const float others = fm.fuel_kg - fm.tanks[0].fuel_kg;
    EXPECT_GT(others, 0.99f * (capacity - fm.tanks[0].capacity_kg));
    t.ui.type_into("Tank 1 (Left Wing) kg", "10");
    EXPECT_FLOAT_EQ(fm.fuel_kg, 10.0f + others);

    // Already full: the truck still reports.
    t.ui.click("Refuel Aircraft to 100%", kServicesWindow);
    // The first click refills the tank just lowered. Clearing the text makes sure the message
    // comes from the second click, made with full tanks.
    t.app.status_text.clear();
    t.ui.click("Refuel Aircraft to 100%", kServicesWindow);
    EXPECT_EQ(t.app.status_text, full);

    // Without tanks the fuel is the capacity.
    fm.tanks.clear();
    fm.fuel_kg = 1.0f;
    t.ui.click("Refuel Aircraft to 100%", kServicesWindow);
    EXPECT_EQ(fm.fuel_kg, fm.fuel_capacity_kg);
}

}  // namespace
}  // namespace corvane
