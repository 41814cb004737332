// The UI pass in the program's window, worked by the pointer: xdotool moves
// and clicks on the display (Xvfb in the tests) at the places the test probe
// recorded. On a copy of the demo tree, launcher closed: File → "Save
// Situation (.sit)" writes the snapshot, View → "3D Cockpit (C)" changes the
// view, File → "Quit (Esc)" ends the loop. The suite runs alone on the
// display (the pointer is the display's one pointer).
#include <string>

#include <gtest/gtest.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/ui_window.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using namespace std::chrono_literals;

class UiPassWin : public test::UiWindowTest {
protected:
    void SetUp() override { open_demo_window(false); }
};

TEST_F(UiPassWin, SaveSituationCockpitViewAndQuitWithThePointer) {
    run(5);
    choose("File", "Save Situation (.sit)");
    run(5);
    const fs::path sit = dir / "demo/corvane/corvane.sit";
    auto text = read_file_text(sit, kSituationFileMaxBytes);
    ASSERT_TRUE(text.has_value()) << app->status_text;
    EXPECT_NE(text->find("airport_icao = \"KSEA\""), std::string::npos) << *text;

    ASSERT_NE(app->view_mode, ViewMode::Cockpit);
    choose("View", "3D Cockpit (C)");
    run(5);
    EXPECT_EQ(app->view_mode, ViewMode::Cockpit);

    choose("File", "Quit (Esc)");
    // The quit ends the loop long before its last pass.
    const int before = passes;
    now += 20ms;
    ASSERT_TRUE(run_event_loop_for(*loop, *app, 100).has_value());
    EXPECT_LT(passes - before, 20);
}

}  // namespace
}  // namespace corvane
