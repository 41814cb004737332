// App::create with real sockets on the loopback interface: the UDP exchange
// is present after a good bind, absent (with a warning) after a bad one, and
// hears the senders the profile adds.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/app.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/udp_socket.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::copy_demo;
using test::create_ok;
using test::demo_cli;
using test::LogCapture;
using test::ScratchDir;

AppEnv loopback_env(std::string bind = "127.0.0.1:0") {
    AppEnv env = test::pure_env();
    env.udp.bind_address = std::move(bind);
    return env;
}

TEST(AppCreateUdp, BindFailureLeavesTheRestInPlace) {
    ScratchDir dir;
    const fs::path root = copy_demo(dir);

    LogCapture bound_log;
    const App bound = create_ok(demo_cli(root), loopback_env());
    ASSERT_TRUE(bound.udp.has_value());
    EXPECT_NE(bound.udp->local_address().port(), 0);
    EXPECT_TRUE(bound_log.starting_with("warning|").empty());

    // The same address again: taken, so no exchange and one warning; the
    // status line and everything else are as before.
    LogCapture log;
    const App second = create_ok(demo_cli(root), loopback_env(bound.udp->local_address().to_string()));
    EXPECT_FALSE(second.udp.has_value());
    const auto warnings = log.starting_with("warning|");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("warning|UDP bind failed: ")) << warnings[0];
    EXPECT_EQ(second.status_text, bound.status_text);
    EXPECT_EQ(second.aircraft.name, "Corvane Trainer");
    EXPECT_EQ(second.airport_icao, "KSEA");
    EXPECT_EQ(second.navaids.size(), bound.navaids.size());
    EXPECT_TRUE(second.sound_set.has_value());
    EXPECT_TRUE(second.ui_ctx);
}

// The writes the exchange hears within half a second of one datagram from `peer`.
std::size_t writes_heard(UdpExchange& udp, UdpSocket& peer) {
    EXPECT_TRUE(peer.send_to(as_bytes(test::dref_datagram("sim/test/value", 2.5f)), udp.local_address()));
    const DatarefMap store;
    std::size_t heard = 0;
    for (int i = 0; i < 25 && heard == 0; ++i) {
        heard = udp.receive(store).writes.size();
        if (heard == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return heard;
}

TEST(AppCreateUdp, ProfileSendersReachTheExchange) {
    ScratchDir dir;
    const fs::path root = copy_demo(dir);
    auto peer = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
    ASSERT_TRUE(peer);

    // A base list that hears nobody, so only the profile's entry can let the peer in.
    const auto env = [] {
        AppEnv e = loopback_env();
        e.udp.allowed_senders.clear();
        return e;
    };
    App deaf = create_ok(demo_cli(root), env());
    ASSERT_TRUE(deaf.udp);
    EXPECT_EQ(writes_heard(*deaf.udp, *peer), 0u);

    UserProfile profile;
    profile.udp_allowed_senders = "192.168.1.0/24, 127.0.0.1";
    ASSERT_TRUE(profile.save(profile_path(root)));
    App hearing = create_ok(demo_cli(root), env());
    ASSERT_TRUE(hearing.udp);
    EXPECT_EQ(writes_heard(*hearing.udp, *peer), 1u);
}

}  // namespace
}  // namespace corvane
