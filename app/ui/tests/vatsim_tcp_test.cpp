// "VATSIM / FSD Online Network" driven through the UI pass against the fake
// FSD server on loopback: the login, IDENT at once, the flight plan, the
// transmit rules, the mode C letter, Disconnect, and connections that fail
// or end.
#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/testing/fake_fsd_server.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

App online_app() { return test::show_only(test::flying_ui_test_app(), &App::show_vatsim); }

// The window connected to `server` through its button, the login read.
struct Online {
    test::FakeFsdServer server;
    App app = online_app();
    test::UiDriver ui{app};

    Online() {
        app.profile.vatsim_server = server.address();
        ui.passes(2);
        ui.click("Connect to FSD");
    }
    bool accepted() { return app.fsd_client && server.accept(); }
    // The next whole line the client sent, waiting for it.
    std::string next_line() {
        if (!server.read_until("\r\n")) return {};
        return server.take_line();
    }
    std::vector<std::string> shown() const { return ui.probe().texts(); }
};

// Field `index` (0-based, colon-separated) of an FSD line.
std::string field(std::string_view line, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return {};
        line.remove_prefix(colon + 1);
    }
    return std::string(line.substr(0, line.find(':')));
}

TEST(OnlineNetworkWindow, ConnectsWithTheDefaultLoginAndShowsTheConnectedRows) {
    Online o;
    ASSERT_TRUE(o.accepted()) << o.app.status_text;
    EXPECT_EQ(o.next_line(), "#APN172SP:SERVER:1000000::1:9:1:Default Pilot\r\n");
    EXPECT_EQ(o.app.status_text, fmt::format("Connected to FSD {}", o.server.address()));
    // In the frame of the click: the rows after the connection row, and
    // still the button as it was drawn.
    EXPECT_NE(o.ui.probe().find("Transmit"), nullptr);
    EXPECT_NE(o.ui.probe().find("Connect to FSD"), nullptr);
    const std::vector<std::string> shown = o.shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Online Nearby: 0 Pilots | 0 ATC Controllers | COM1 119.900"),
              shown.end());
    o.ui.pass();
    EXPECT_NE(o.ui.probe().find("Disconnect"), nullptr);
}

// IDENT goes at once, even right after a periodic report, with the frame's
// values (the horizontal ground speed, not the airspeed); the mode C box
// sets the letter of the periodic reports.
TEST(OnlineNetworkWindow, IdentAtOnceAndTheModeCLetter) {
    Online o;
    ASSERT_TRUE(o.accepted());
    o.next_line();  // login
    FlightModel& fm = o.app.flight_model;
    fm.velocity = Vec3{30.0f, -5.0f, 40.0f};  // 50 m/s over the ground: 97 kt
    fm.ias_kt = 150.0f;
    exchange_network(o.app);
    const std::string periodic = o.next_line();
    EXPECT_TRUE(periodic.starts_with("@N:N172SP:1200:1:")) << periodic;

    o.ui.click("Mode C");
    EXPECT_FALSE(o.app.fsd_transponder_on);
    o.ui.click("IDENT");
    const std::string ident = o.next_line();
    EXPECT_TRUE(ident.starts_with("@Y:N172SP:1200:1:")) << ident;
    EXPECT_EQ(field(ident, 7), "97") << ident;
    EXPECT_EQ(field(ident, 6), field(periodic, 6));  // the same altitude
    // The next periodic report, once its second has passed.
    o.app.fsd_client->send_position_at(FsdClock::now() + 2s, fsd_position_report(o.app, false));
    EXPECT_TRUE(o.next_line().starts_with("@S:N172SP:1200:1:"));
}

TEST(OnlineNetworkWindow, FilesTheFlightPlan) {
    Online o;
    ASSERT_TRUE(o.accepted());
    o.next_line();
    o.ui.click("File FP");
    EXPECT_EQ(o.next_line(), "$FPN172SP:SERVER:I:B738:450:KSEA:0000:0000:35000:KSFO:02:00:04:00::/V/ Corvane:SEA J1 LMT RBL\r\n");
    ASSERT_FALSE(o.app.fsd_client->message_log().empty());
    EXPECT_EQ(o.app.fsd_client->message_log().back(), "Filed FP: KSEA -> KSFO FL350 (B738)");
}

TEST(OnlineNetworkWindow, TransmitSendsAnythingButBlanksAsTyped) {
    Online o;
    ASSERT_TRUE(o.accepted());
    o.next_line();
    o.app.vatsim_message = "   ";
    o.ui.click("Transmit");
    EXPECT_EQ(o.app.vatsim_message, "   ");
    o.app.vatsim_message = " hello tower ";
    o.ui.click("Transmit");
    EXPECT_EQ(o.app.vatsim_message, "");
    // The blank message sent nothing: this is the first line after the login.
    EXPECT_EQ(o.next_line(), "#TMN172SP:@19900: hello tower \r\n");
}

TEST(OnlineNetworkWindow, DisconnectLogsOffAndHidesTheConnectedRows) {
    Online o;
    ASSERT_TRUE(o.accepted());
    o.next_line();
    o.ui.pass();
    o.ui.click("Disconnect");
    EXPECT_FALSE(o.app.fsd_client);
    EXPECT_EQ(o.app.status_text, "Disconnected from VATSIM / FSD");
    EXPECT_EQ(o.ui.probe().find("Transmit"), nullptr);  // gone in the frame of the click
    EXPECT_EQ(o.next_line(), "#DPN172SP:SERVER\r\n");
    o.ui.pass();
    EXPECT_NE(o.ui.probe().find("Connect to FSD"), nullptr);
    // Without a client IDENT and File FP do nothing.
    o.ui.click("IDENT");
    o.ui.click("File FP");
    EXPECT_TRUE(o.server.read_to_end());
    EXPECT_TRUE(o.server.received.empty()) << o.server.received;
}

TEST(OnlineNetworkWindow, FailedConnectionsLeaveNoClient) {
    std::string refused;
    {
        test::FakeFsdServer gone;  // its port, with nobody listening once it is dropped
        refused = gone.address();
    }
    test::FakeFsdServer server;
    struct Case {
        std::string server, callsign;
        bool reaches_server;
    };
    for (const Case& c : {Case{refused, "N172SP", false}, Case{"localhost", "N172SP", false},
                          Case{"", "N172SP", false}, Case{server.address(), "N1:72", true}}) {
        SCOPED_TRACE(c.server + " as " + c.callsign);
        App app = online_app();
        app.profile.vatsim_server = c.server;
        app.profile.callsign = c.callsign;
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click("Connect to FSD");
        EXPECT_FALSE(app.fsd_client);
        EXPECT_TRUE(app.status_text.starts_with("VATSIM FSD error: ")) << app.status_text;
        EXPECT_EQ(app.status_text.find("N1:72"), std::string::npos);  // the field is named, not its value
        if (c.reaches_server) {
            EXPECT_FALSE(server.accept(50ms));  // nothing sent
        }
        ui.pass();
        EXPECT_NE(ui.probe().find("Connect to FSD"), nullptr);
    }
}

// The server ends the stream while the client is still held (until the
// frame's network step drops it, see FsdServerGone, as after a window's own
// action that finds the link gone): the client says so in its log, which
// the window shows (newest first, eight lines), and the window carries on.
TEST(OnlineNetworkWindow, ServerClosingTheStreamShowsInTheLog) {
    Online o;
    ASSERT_TRUE(o.accepted());
    for (int i = 0; i < 40; ++i) o.app.fsd_client->push_log(fmt::format("line {}", i));
    o.server.close_client();
    ASSERT_TRUE(test::eventually([&] { return !o.app.fsd_client->connected(); }, [&] { o.app.fsd_client->poll(); }));
    o.ui.passes(2);
    const std::vector<std::string> shown = o.shown();
    const std::string& last = o.app.fsd_client->message_log().back();
    EXPECT_TRUE(last.starts_with("Disconnected from FSD server: ")) << last;
    const auto newest = std::find(shown.begin(), shown.end(), last);
    ASSERT_NE(newest, shown.end());
    const std::vector<std::string> rest(newest + 1, std::min(newest + 8, shown.end()));
    EXPECT_EQ(rest, (std::vector<std::string>{"line 39", "line 38", "line 37", "line 36", "line 35", "line 34",
                                              "line 33"}));
    o.ui.click("IDENT");
    o.ui.click("Transmit");
    o.ui.click("Disconnect");
    EXPECT_FALSE(o.app.fsd_client);
}

// The server ends the link after the logon, in order or with a reset: the
// frame's network step drops the client; the strip's dot goes, the status
// line gives the log's reason once, the window offers Connect again, and
// nothing else of the flight changes. A second Connect logs on again.
TEST(OnlineNetworkWindow, FsdServerGone) {
    struct Case {
        const char* how;
        void (test::FakeFsdServer::*end)();
        const char* reason;  // the start of the status text
    };
    for (const Case& c : {Case{"closed", &test::FakeFsdServer::close_client,
                               "Disconnected from FSD server: the server closed the connection"},
                          Case{"reset", &test::FakeFsdServer::reset_client,
                               "Disconnected from FSD server: connection failed ("}}) {
        SCOPED_TRACE(c.how);
        Online o;
        o.app.show_flight_strip = true;
        ASSERT_TRUE(o.accepted());
        EXPECT_EQ(o.next_line(), "#APN172SP:SERVER:1000000::1:9:1:Default Pilot\r\n");
        exchange_network(o.app);
        // Read, so that closing the socket ends the stream in order (a
        // socket closed with bytes unread sends a reset).
        EXPECT_TRUE(o.next_line().starts_with("@N:N172SP:1200:1:"));
        o.ui.passes(2);
        EXPECT_NE(o.ui.probe().find("VATSIM ●"), nullptr);
        const Vec3 position = o.app.flight_model.position;

        (o.server.*c.end)();
        ASSERT_TRUE(test::eventually([&] { return !o.app.fsd_client; }, [&] { exchange_network(o.app); }));
        const std::string reason = o.app.status_text.str();
        EXPECT_TRUE(reason.starts_with(c.reason)) << reason;
        o.ui.passes(2);
        EXPECT_EQ(o.ui.probe().find("VATSIM ●"), nullptr);
        EXPECT_NE(o.ui.probe().find("VATSIM"), nullptr);
        EXPECT_NE(o.ui.probe().find("Connect to FSD"), nullptr);
        EXPECT_EQ(o.ui.probe().find("Transmit"), nullptr);
        EXPECT_EQ(o.ui.text_starting_with("Online Nearby:"), "");
        // Said once: later frames leave the status text to the next action.
        o.app.status_text = "next";
        exchange_network(o.app);
        EXPECT_EQ(o.app.status_text, "next");
        EXPECT_EQ(o.app.flight_model.position, position);
        EXPECT_FALSE(o.app.paused);

        o.ui.click("Connect to FSD");
        ASSERT_TRUE(o.accepted()) << o.app.status_text;
        EXPECT_EQ(o.next_line(), "#APN172SP:SERVER:1000000::1:9:1:Default Pilot\r\n");
        EXPECT_EQ(o.app.status_text, fmt::format("Connected to FSD {}", o.server.address()));
        o.ui.pass();
        EXPECT_NE(o.ui.probe().find("VATSIM ●"), nullptr);
        EXPECT_NE(o.ui.probe().find("Disconnect"), nullptr);
    }
}

}  // namespace
}  // namespace corvane
