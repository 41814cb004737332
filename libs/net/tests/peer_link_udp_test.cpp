// Two peer links on loopback, and a stranger they do not hear.
#include <gtest/gtest.h>

#include "corvane/net/peer_link.hpp"
#include "corvane/testing/fake_fsd_server.hpp"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

struct Pair {
    PeerLink a, b;
};

// Each link needs the other's port, but port 0 lets the system choose one at open. So the first
// link opens with a placeholder peer, the second with the first's real address, and the first is
// then pointed at the second.
Pair open_pair() {
    auto a = PeerLink::open("127.0.0.1:0", "127.0.0.1:9");
    // ASSERT macros return without a value, so they do not compile in a function that returns
    // Pair.
    EXPECT_TRUE(a) << a.error().text;
    auto b = PeerLink::open("127.0.0.1:0", a->local_address().to_string());
    EXPECT_TRUE(b) << b.error().text;
    a->set_peer_address(b->local_address());
    return Pair{std::move(*a), std::move(*b)};
}

}  // namespace

TEST(PeerLinkUdp, TwoLinksSeeEachOther) {
    Pair p = open_pair();
    p.a.send("ALPHA", {1, 2, 3}, {0, 0, 0, 2}, 90, 45);
    p.b.send("BRAVO", {-1, -2, -3}, {0, 1, 0, 0}, 120, 10);
    // Datagrams take time to arrive even on loopback, so both links receive again until each lists
    // one peer. Each passes its own name.
    ASSERT_TRUE(eventually([&] { return p.a.peers().size() == 1 && p.b.peers().size() == 1; }, [&] {
        p.a.receive("ALPHA");
        p.b.receive("BRAVO");
    }));
    const PeerState& bravo = p.a.peers().at("BRAVO");
    EXPECT_EQ(bravo.position, (std::array<float, 3>{-1, -2, -3}));
    EXPECT_EQ(bravo.orientation, (std::array<float, 4>{0, 1, 0, 0}));
    EXPECT_EQ(bravo.airspeed_kt, 120.0f);
    const PeerState& alpha = p.b.peers().at("ALPHA");
    // Sent with length 2, stored with length 1.
    EXPECT_EQ(alpha.orientation, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(alpha.prop_angle_deg, 45.0f);
}

TEST(PeerLinkUdp, StrangerOwnNameAndExpiry) {
    Pair p = open_pair();
    // One fixed time goes into every receive_at call, so the age limits below do not depend on how
    // long the test takes.
    const auto t0 = PeerClock::now();

    // A third address sends a valid datagram: nothing changes.
    auto stranger = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
    ASSERT_TRUE(stranger);
    // Encoded by hand because the stranger has no link. The packet is valid, so its source address
    // is the reason it is ignored.
    const auto bytes = PeerPacket{"CHARLIE", {5, 5, 5}, {0, 0, 0, 1}, 1, 1}.encode();
    stranger->send_to(bytes, p.a.local_address());
    // The peer sends under A's own name, then twice under its own.
    p.b.send("ALPHA", {9, 9, 9}, {0, 0, 0, 1}, 1, 1);
    p.b.send("BRAVO", {1, 1, 1}, {0, 0, 0, 1}, 1, 1);
    p.b.send("BRAVO", {2, 2, 2}, {0, 0, 0, 1}, 2, 2);
    // Waiting for airspeed 2 means waiting for the second BRAVO packet, the last one sent.
    ASSERT_TRUE(eventually([&] { return p.a.peers().contains("BRAVO") && p.a.peers().at("BRAVO").airspeed_kt == 2.0f; },
                           [&] { p.a.receive_at(t0, "ALPHA"); }));
    // Let anything still in flight arrive, then check the table.
    std::this_thread::sleep_for(20ms);
    p.a.receive_at(t0, "ALPHA");
    // Neither CHARLIE nor ALPHA, our own name, may have an entry.
    ASSERT_EQ(p.a.peers().size(), 1u);
    EXPECT_EQ(p.a.peers().at("BRAVO").position, (std::array<float, 3>{2, 2, 2}));

    // Receiving also removes old peers, even when nothing arrives. BRAVO was heard at t0: it stays
    // at 4.9 seconds and goes at exactly 5.
    p.a.receive_at(t0 + 4900ms, "ALPHA");
    EXPECT_EQ(p.a.peers().size(), 1u);
    p.a.receive_at(t0 + 5s, "ALPHA");
    EXPECT_TRUE(p.a.peers().empty());
}
