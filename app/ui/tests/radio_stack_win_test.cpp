// The radio stack in the program's window on the display: Enter opens it
// and a real click on "Clearance" issues the IFR clearance.
#include <gtest/gtest.h>

#include "window_win_fixture.hpp"

namespace corvane {
namespace {

using test::WindowWin;

TEST_F(WindowWin, RadioStackOpensWithEnterAndClearanceIsClicked) {
    run(2);
    ASSERT_FALSE(app->show_radios);
    press_key("Return");
    click("Clearance");
    EXPECT_TRUE(app->show_radios);
    for (int i = 0; i < test::kPatience && app->atc.phase == 0; ++i) run(1);
    EXPECT_EQ(app->atc.phase, 1);
    EXPECT_NE(app->atc.log.back().find("cleared IFR as filed"), std::string::npos) << app->atc.log.back();
}

}  // namespace
}  // namespace corvane
