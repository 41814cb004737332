// The HUD and the Aircraft menu in the program's window, worked with
// xdotool: an airport typed into the HUD's field and "Go" move the scene
// (an unknown one only says so), and choosing the Wren in the Aircraft menu
// flies it, as the window's title tells.
#include <SDL2/SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/ui_window.hpp"

namespace corvane {
namespace {

class HudWin : public test::UiWindowTest {
protected:
    void SetUp() override { open_demo_window(false); }

    // Clicks the HUD's ICAO field, replaces its text with `icao` and clicks
    // "Go"; then the frames that carry the request out.
    void go_to(std::string_view icao) {
        // A click on the HUD's title bar first: the "Flight Controls" bar,
        // shown after the HUD, lies over its lower rows.
        const UiProbeItem* hud = wait_for("Corvane HUD");
        ASSERT_NE(hud, nullptr);
        move_to(ImVec2(hud->centre().x, hud->min.y + 8.0f));
        xdotool("click 1");
        run(3);
        click("##hud_airport_icao");
        run(3);
        press("ctrl+a");
        press("BackSpace");
        const float brake = app->controls.parking_brake;
        xdotool(fmt::format("type --delay 20 {}", icao));
        // Each key's press and release reach the UI in passes of their own.
        EXPECT_TRUE(run_until([&] { return app->airport_icao == icao; })) << "field: " << app->airport_icao;
        EXPECT_EQ(app->controls.parking_brake, brake);  // the field had the keys, not the B binding
        click("Go");
        run(3);
    }
};

TEST_F(HudWin, AirportFieldAndAircraftMenuWithThePointer) {
    run(5);
    ASSERT_EQ(app->scene.icao, "KSEA");
    go_to("KBFI");
    EXPECT_EQ(app->scene.icao, "KBFI");
    EXPECT_TRUE(app->status_text.starts_with("Moved to KBFI ")) << app->status_text;

    go_to("ZZZZ");
    EXPECT_EQ(app->status_text, "Airport error: airport 'ZZZZ' not found in apt.dat");
    EXPECT_EQ(app->scene.icao, "KBFI");

    choose("Aircraft", "Corvane Wren (Corvane Designs)");
    run(5);
    EXPECT_EQ(app->aircraft.name, "Corvane Wren");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(app->window.get())), "Corvane — Corvane Wren");
}

}  // namespace
}  // namespace corvane
