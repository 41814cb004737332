// The Plugins menu's UDP button with real sockets on the loopback interface:
// a bind that fails, start and stop, and the settings the exchange is opened
// with again.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/udp_socket.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr const char* kStart = "Start Zephra UDP :49000 / EFB :49002";
constexpr const char* kActive = "Zephra UDP :49000 / EFB :49002 [ACTIVE]";

App udp_app(std::string bind_address) {
    App app = test::flying_ui_test_app();
    app.udp_settings.bind_address = std::move(bind_address);
    return app;
}

TEST(PluginsMenuUdp, ATakenPortKeepsTheStartButton) {
    auto holder = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
    ASSERT_TRUE(holder);
    App app = udp_app(holder->local_address().to_string());
    test::UiDriver ui(app);
    ui.open_menu("Plugins");
    ui.click(kStart);
    EXPECT_FALSE(app.udp);
    EXPECT_TRUE(app.status_text.starts_with("UDP bind failed: ")) << app.status_text;
    ui.pass();
    EXPECT_NE(ui.probe().find(kStart), nullptr);  // the menu stays open, the label as it was
    EXPECT_EQ(ui.probe().find(kActive), nullptr);
}

TEST(PluginsMenuUdp, StartThenStop) {
    App app = udp_app("127.0.0.1:0");
    test::UiDriver ui(app);
    ui.open_menu("Plugins");
    ui.click(kStart);
    ASSERT_TRUE(app.udp);
    EXPECT_EQ(app.status_text, "Zephra UDP :49000 & ForeFlight :49002 Active");
    ui.pass();
    ui.click(kActive);
    EXPECT_FALSE(app.udp);
    EXPECT_EQ(app.status_text, "Stopped Zephra UDP Server (:49000)");
    ui.pass();
    EXPECT_NE(ui.probe().find(kStart), nullptr);
}

// One DREF datagram: tag, a zero byte, the value and the name.
std::vector<std::byte> dref(float value, std::string_view name) {
    std::vector<std::byte> d(9 + name.size() + 1);
    std::memcpy(d.data(), "DREF", 4);
    std::memcpy(d.data() + 5, &value, 4);
    std::memcpy(d.data() + 9, name.data(), name.size());
    return d;
}

// Whether the App's exchange hears a write sent from the loopback address.
bool hears_loopback(App& app) {
    auto peer = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
    EXPECT_TRUE(peer);
    EXPECT_TRUE(peer->send_to(dref(2.5f, "sim/test/value"), app.udp->local_address()));
    const DatarefMap store;
    for (int i = 0; i < 10; ++i) {
        if (!app.udp->receive(store).writes.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The reopened exchange binds where the App's settings say and hears only
// the senders they allow: a list without loopback shuts out a local peer.
TEST(PluginsMenuUdp, ReopensWithTheAppsSettings) {
    App app = udp_app("127.0.0.1:0");
    toggle_udp_exchange(app);
    ASSERT_TRUE(app.udp);
    EXPECT_EQ(app.udp->local_address().to_string().rfind("127.0.0.1:", 0), 0u);
    EXPECT_TRUE(hears_loopback(app));

    toggle_udp_exchange(app);
    app.udp_settings.allowed_senders = {"192.0.2.0/24"};
    toggle_udp_exchange(app);
    ASSERT_TRUE(app.udp);
    EXPECT_FALSE(hears_loopback(app));
}

}  // namespace
}  // namespace corvane
