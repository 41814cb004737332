// The logbook in the program's window, worked by xdotool on the display
// (Xvfb in the tests), on a copy of the demo tree: File → "Pilot Logbook..."
// opens it, a real click on its save button writes the copy's profile.
#include <string>

#include <gtest/gtest.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/ui_window.hpp"
#include "corvane/ui/menus.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// The window tests' shared fixture: each test opens the demo window itself.
using WindowWin = test::UiWindowTest;

TEST_F(WindowWin, LogbookOpenedFromTheFileMenuSavesTheProfile) {
    open_demo_window(false);
    app->profile.total_flight_sec = 5400.0;
    app->profile.total_landings = 2;
    run(5);
    move_to(ImVec2(300.0f, 0.5f * kMenuBarBandPt));
    click("File");
    click("Pilot Logbook...");
    ASSERT_TRUE(run_until([&] { return app->show_logbook; }));
    app->status_text.clear();  // the start-up load message
    // The menu stays open after its check entry: a click on the logbook's
    // title bar closes it (a click outside an open menu only closes it).
    const UiProbeItem* window = wait_for("Pilot Logbook");
    ASSERT_NE(window, nullptr);
    move_to(ImVec2(window->min.x + 60.0f, window->min.y + 8.0f));
    xdotool("click 1");
    run(3);

    click("Save Logbook to corvane.toml");
    ASSERT_TRUE(run_until([&] { return !app->status_text.empty(); }));
    EXPECT_EQ(app->status_text, "Pilot Logbook saved to corvane.toml");
    const auto text = read_file_text(dir / "demo/corvane/corvane.toml", kProfileFileMaxBytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\n[logbook]\ntotal_flight_sec = 5400.0\ntotal_landings = 2\n"), std::string::npos) << *text;
    EXPECT_TRUE(app->show_logbook);
}

}  // namespace
}  // namespace corvane
