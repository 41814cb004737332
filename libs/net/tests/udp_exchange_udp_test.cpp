// Loopback tests of the UDP exchange with real sockets.
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/udp_exchange.hpp"
#include "corvane/testing/log_capture.hpp"
#include "wire_bytes.hpp"

using namespace corvane;
using namespace corvane::test;

namespace {

// The NUL is appended as a char because a literal "DREF\0" would convert to std::string only up to
// its first NUL. The layout is tag, NUL, four value bytes, name, NUL.
std::string dref(const std::string& name, float v) { return std::string("DREF") + '\0' + f32(v) + name + '\0'; }
// The frequency comes before the index, each as four bytes. The tests below cancel a subscription
// by sending frequency 0 with its index.
std::string rref(std::int32_t freq, std::int32_t index, const std::string& name) {
    return std::string("RREF") + '\0' + le32(static_cast<std::uint32_t>(freq)) + le32(static_cast<std::uint32_t>(index)) +
           name + '\0';
}

// Port 0 lets the system pick a free port, so several clients can be open at once.
UdpSocket client(const char* addr = "127.0.0.1:0") { return std::move(*UdpSocket::bind(*SocketAddress::parse(addr))); }

// Waits briefly for loopback delivery, then drains.
UdpInput drain(UdpExchange& x, const DatarefMap& datarefs = DatarefMap()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return x.receive(datarefs);
}

// Returns the queued datagrams in the order they were read, one string each. The first status
// other than Datagram ends the loop, so an empty result means nothing arrived within the wait.
std::vector<std::string> received(UdpSocket& s) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> out;
    // Larger than any UDP payload (at most 65507 bytes over IPv4), so a reply is never cut and the
    // size checks see its full length.
    std::array<std::byte, 70000> buf{};
    for (;;) {
        const auto r = s.receive(buf);
        if (r.status != UdpSocket::Status::Datagram) break;
        // The length is passed explicitly because replies contain NUL bytes and the buffer still
        // holds the tail of earlier, longer datagrams.
        out.emplace_back(reinterpret_cast<const char*>(buf.data()), r.length);
    }
    return out;
}

// Takes the settings by value and replaces only the bind address, so a test's limits and sender
// list stay in force.
UdpExchange open_local(UdpSettings s = {}) {
    s.bind_address = "127.0.0.1:0";
    auto x = UdpExchange::open(s);
    EXPECT_TRUE(x) << x.error().text;
    return std::move(*x);
}

}  // namespace

TEST(UdpExchangeLoopback, WritesCommandsAndSubscriptions) {
    UdpExchange x = open_local();
    const SocketAddress at = x.local_address();
    UdpSocket a = client(), b = client();

    a.send_to(as_bytes(dref("sim/cockpit2/controls/flap_ratio", 0.5f)), at);
    // The same name is sent twice on purpose: both writes must come out in sending order, so that
    // applying them in turn leaves 1.0.
    a.send_to(as_bytes(dref("sim/cockpit2/controls/flap_ratio", 1.0f)), at);
    a.send_to(as_bytes(std::string("CMND") + '\0' + "sim/lights/beacon_on"), at);
    a.send_to(as_bytes(std::string(2000, 'x')), at);  // oversize: dropped, drain goes on
    a.send_to(as_bytes(rref(10, 1, "sim/a")), at);
    a.send_to(as_bytes(rref(10, 2, "sim/b")), at);
    a.send_to(as_bytes(rref(10, 3, "sim/missing")), at);
    b.send_to(as_bytes(rref(1, 1, "sim/a")), at);
    const UdpInput in = drain(x);
    ASSERT_EQ(in.writes.size(), 2u);
    EXPECT_EQ(in.writes[1].second, 1.0f);
    EXPECT_EQ(in.commands, std::vector<std::string>{"sim/lights/beacon_on"});
    // Three from a and one from b. Both use index 1, so an index is distinct only within its
    // sender.
    EXPECT_EQ(x.subscriptions().size(), 4u);

    DatarefMap m;
    for (const auto& [name, value] : in.writes) m.set(name, value);
    m.set("sim/a", 2.0f);
    m.set("sim/b", -3.0f);
    // The second pass shows that a subscription keeps producing replies without a new request.
    for (int frame = 0; frame < 2; ++frame) {
        send_rref_updates(x, m);
        const auto got_a = received(a);
        ASSERT_EQ(got_a.size(), 1u);
        // One datagram carries all three pairs in subscription order, and the name absent from the
        // map reads 0.
        EXPECT_EQ(got_a[0], std::string("RREF") + '\0' + le32(1) + f32(2.0f) + le32(2) + f32(-3.0f) + le32(3) + f32(0.0f));
        const auto got_b = received(b);
        ASSERT_EQ(got_b.size(), 1u);
        // Five header bytes plus one eight-byte pair.
        EXPECT_EQ(got_b[0].size(), 13u);
    }

    // Unsubscribing stops the replies; re-subscribing an index moves it to the end.
    a.send_to(as_bytes(rref(0, 1, "")), at);
    a.send_to(as_bytes(rref(0, 2, "")), at);
    a.send_to(as_bytes(rref(0, 3, "")), at);
    // b already holds index 1 for sim/a, so this replaces the name and the count below stays at
    // one.
    b.send_to(as_bytes(rref(5, 1, "sim/b")), at);
    drain(x);
    ASSERT_EQ(x.subscriptions().size(), 1u);
    EXPECT_EQ(x.subscriptions()[0].name, "sim/b");
    send_rref_updates(x, m);
    EXPECT_TRUE(received(a).empty());
    EXPECT_EQ(received(b).size(), 1u);
}

TEST(UdpExchangeLoopback, SendersOutsideTheAllowedListChangeNothing) {
    UdpSettings s;
    s.allowed_senders = {"127.0.0.2"};
    UdpExchange x = open_local(s);
    UdpSocket stranger = client("127.0.0.1:0");
    // A second loopback address tells the two senders apart by host, as both ports are picked by
    // the system.
    UdpSocket friendly = client("127.0.0.2:0");
    stranger.send_to(as_bytes(dref("sim/x", 1.0f)), x.local_address());
    stranger.send_to(as_bytes(rref(1, 1, "sim/x")), x.local_address());
    friendly.send_to(as_bytes(dref("sim/y", 2.0f)), x.local_address());
    const UdpInput in = drain(x);
    ASSERT_EQ(in.writes.size(), 1u);
    EXPECT_EQ(in.writes[0].first, "sim/y");
    EXPECT_TRUE(x.subscriptions().empty());
}

TEST(UdpExchangeLoopback, NewNamesFromTheNetworkAreCapped) {
    UdpSettings s;
    s.max_new_names = 3;
    UdpExchange x = open_local(s);
    UdpSocket a = client(), b = client();
    DatarefMap m;
    m.set("sim/known", 0.0f);
    const LogCapture warnings("corvane");

    // new/1, new/2 and new/3 use up the cap of 3, so new/4 and new/5 are refused.
    for (const char* name : {"new/1", "new/1", "new/2", "new/3", "new/4", "sim/known", "new/5"})
        a.send_to(as_bytes(dref(name, 1.0f)), x.local_address());
    // b has introduced no name yet and is still refused, so the cap is shared by all senders. This
    // is the third refusal and brings the second warning.
    b.send_to(as_bytes(dref("new/6", 1.0f)), x.local_address());
    UdpInput in = drain(x, m);
    std::vector<std::string> names;
    for (const auto& [name, value] : in.writes) names.push_back(name);
    // A name written twice counts once; a known name always passes.
    EXPECT_EQ(names, (std::vector<std::string>{"new/1", "new/1", "new/2", "new/3", "sim/known"}));
    EXPECT_EQ(x.new_names(), 3u);
    EXPECT_EQ(x.refused_new_name_writes(), 3u);
    EXPECT_EQ(warnings.count(), 2u);  // once per sender

    // Storing the accepted names makes new/1 a known one for the next drain, while new/7 still
    // meets a full cap.
    for (const auto& [name, value] : in.writes) m.set(name, value);
    a.send_to(as_bytes(dref("new/1", 2.0f)), x.local_address());
    a.send_to(as_bytes(dref("new/7", 2.0f)), x.local_address());
    in = drain(x, m);
    ASSERT_EQ(in.writes.size(), 1u);
    EXPECT_EQ(in.writes[0].first, "new/1");
    EXPECT_EQ(m.size(), 4u);
    EXPECT_EQ(warnings.count(), 2u);  // not again per datagram
}

TEST(UdpExchangeLoopback, SubscriptionFloodStopsAtTheCapAndRepliesAreSplit) {
    UdpSettings s;
    s.max_subscriptions_per_sender = 300;
    s.max_subscriptions = 400;
    UdpExchange x = open_local(s);
    UdpSocket a = client(), b = client();
    for (int i = 0; i < 500; ++i) {
        a.send_to(as_bytes(rref(1, i, "sim/a")), x.local_address());
        if (i % 50 == 49) drain(x);  // keep the socket's queue short
    }
    // a holds 300 of its 500 requests, so only 100 of these 200 fit under the total of 400.
    for (int i = 0; i < 200; ++i) b.send_to(as_bytes(rref(1, i, "sim/b")), x.local_address());
    drain(x);
    EXPECT_EQ(x.subscriptions().size(), 400u);
    DatarefMap m;
    send_rref_updates(x, m);
    const auto got = received(a);
    ASSERT_EQ(got.size(), 2u);  // 300 pairs do not fit one datagram
    EXPECT_EQ(got[0].size(), 5 + 8 * kRrefPairsPerDatagram);
    // The second datagram repeats the five-byte header and carries the pairs left over from the
    // first.
    EXPECT_EQ(got[1].size(), 5 + 8 * (300 - kRrefPairsPerDatagram));
}

TEST(UdpExchangeLoopback, EfbSentencesEveryHalfSecond) {
    UdpSocket efb = client();
    UdpSettings s;
    s.efb_target = efb.local_address().to_string();
    UdpExchange x = open_local(s);
    const auto t0 = UdpExchange::Clock::now();
    // Send times are passed in and counted from t0, so the real waits in received() do not affect
    // the half-second schedule.
    x.reset_efb_timer(t0);
    using std::chrono::milliseconds;
    int sent_pairs = 0;
    for (int i = 0; i <= 10; ++i) {  // every 0.1 s for one second
        x.send_efb_at(t0 + milliseconds(100 * i), -122.309, 47.449, 132.5f, 359.96f, 51.44f, 359.96f, 2.0f, -1.0f);
        const auto got = received(efb);
        if (!got.empty()) {
            ++sent_pairs;
            ASSERT_EQ(got.size(), 2u);
            // One decimal rounds the track 359.96 up to 360.0 rather than wrapping it to 0.0, and
            // 51.44 becomes 51.4.
            EXPECT_EQ(got[0], "XGPSCorvane,-122.309000,47.449000,132.5,360.0,51.4");
            EXPECT_EQ(got[1], "XATTCorvane,360.0,2.0,-1.0");
        }
    }
    EXPECT_EQ(sent_pairs, 3);  // at 0, 0.5 and 1.0 s
}

TEST(UdpExchangeLoopback, BindFailureIsReported) {
    UdpExchange first = open_local();
    // The first exchange must stay alive here, since it is what keeps the address taken.
    auto second = UdpExchange::open(first.local_address().to_string());
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.error().text.starts_with("UDP bind failed: "));
    EXPECT_FALSE(UdpExchange::open("not an address"));
}
