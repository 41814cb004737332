// The frame's network step against a real UDP exchange on the loopback
// interface, with a test socket as the peer.
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/udp_socket.hpp"
#include "corvane/panel/panel_repaint.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using test::cmnd_datagram;
using test::dref_datagram;
using test::rref_datagram;

const std::string kFlapRatio = "sim/cockpit2/controls/flap_ratio";

// The demo App listening on a free loopback port, and a peer socket.
struct LoopbackFrame {
    test::FakeClock clock;
    App app;
    EventLoopControl loop;
    UdpSocket peer;

    LoopbackFrame() : app(test::create_ok(test::demo_cli(CORVANE_DEMO_DIR), env(clock))) {
        auto s = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
        EXPECT_TRUE(s.has_value());
        if (s) peer = std::move(*s);
        EXPECT_TRUE(app.udp.has_value());
    }
    static AppEnv env(const test::FakeClock& c) {
        AppEnv e = test::clock_env(c);
        e.udp.bind_address = "127.0.0.1:0";
        e.udp.efb_target.clear();
        return e;
    }
    void send(const std::string& datagram) {
        EXPECT_TRUE(peer.send_to(as_bytes(datagram), app.udp->local_address()));
    }
    void frame() {
        clock.advance(20ms);
        frame_update(app, loop);
    }
    // Frames until `done` holds (at most 50, pausing 10 ms between them).
    bool frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 50; ++i) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The RREF replies waiting at the peer: (index, value) of each.
    std::vector<std::pair<std::int32_t, float>> replies() {
        std::vector<std::pair<std::int32_t, float>> out;
        std::array<std::byte, 1500> buf{};
        for (;;) {
            const auto r = peer.receive(buf);
            if (r.status != UdpSocket::Status::Datagram) break;
            EXPECT_EQ(r.length, 13u);
            EXPECT_EQ(std::memcmp(buf.data(), "RREF", 4), 0);
            std::int32_t index = 0;
            float value = 0.0f;
            std::memcpy(&index, buf.data() + 5, 4);
            std::memcpy(&value, buf.data() + 9, 4);
            out.emplace_back(index, value);
        }
        return out;
    }
};

TEST(FrameUdp, WritesReachTheStoreAndTheControls) {
    LoopbackFrame f;
    f.send(dref_datagram(kFlapRatio, 0.5f));
    ASSERT_TRUE(f.frames_until([&] { return f.app.controls.flap_request == 0.5f; }));
    EXPECT_FLOAT_EQ(f.app.datarefs.get(kFlapRatio), 0.5f);

    // The canopy switch moves the control but not the cockpit's canopy ratio.
    const std::string canopy = "sim/cockpit2/switches/canopy_open";
    f.send(dref_datagram(canopy, 1.0f));
    ASSERT_TRUE(f.frames_until([&] { return f.app.datarefs.get(canopy) == 1.0f; }));
    EXPECT_FLOAT_EQ(f.app.controls.canopy, 1.0f);
    EXPECT_FLOAT_EQ(f.app.canopy_ratio, 0.0f);

    // A command runs the demo script's handler.
    f.send(cmnd_datagram("corvane/trainer/beacon_toggle"));
    EXPECT_TRUE(f.frames_until([&] { return f.app.datarefs.get("corvane/trainer/beacon_switch") == 1.0f; }));
}

TEST(FrameUdp, WritesLandWhilePaused) {
    LoopbackFrame f;
    f.app.paused = true;
    f.frame();
    f.send(dref_datagram("sim/flightmodel/position/indicated_airspeed", 150.0f));
    f.send(dref_datagram(kFlapRatio, 0.3f));
    ASSERT_TRUE(f.frames_until([&] { return f.app.datarefs.get(kFlapRatio) == 0.3f; }));
    f.frame();
    f.frame();
    // Not overwritten by the (stopped) model; the scripts see them.
    EXPECT_FLOAT_EQ(f.app.datarefs.get(kFlapRatio), 0.3f);
    EXPECT_FLOAT_EQ(f.app.datarefs.get("corvane/trainer/flap_overspeed_warn"), 1.0f);
}

TEST(FrameUdp, SubscriberHearsEveryFrame) {
    LoopbackFrame f;
    f.app.controls.flap_request = 0.25f;
    f.send(rref_datagram(1, 7, kFlapRatio));
    ASSERT_TRUE(f.frames_until([&] { return !f.app.udp->subscriptions().empty(); }));
    std::this_thread::sleep_for(20ms);
    (void)f.replies();
    for (int i = 0; i < 3; ++i) f.frame();
    std::this_thread::sleep_for(20ms);
    const auto got = f.replies();
    ASSERT_EQ(got.size(), 3u);
    for (const auto& [index, value] : got) {
        EXPECT_EQ(index, 7);
        EXPECT_FLOAT_EQ(value, 0.25f);  // the model's value of this frame
    }
}

TEST(FrameUdp, BadDatagramsChangeNothing) {
    LoopbackFrame f;
    f.app.paused = true;
    f.frame();
    f.frame();
    const std::size_t names = f.app.datarefs.size();
    const float flap = f.app.controls.flap_request;

    std::string oversize = dref_datagram(kFlapRatio, 0.75f);
    oversize.append(1500, '\0');
    std::string unknown = dref_datagram("sim/test/unknown_tag", 1.0f);
    unknown.replace(0, 4, "XREF");
    f.send(dref_datagram(kFlapRatio, std::nanf("")));
    f.send(dref_datagram("sim/test/not_a_number", std::numeric_limits<float>::infinity()));
    f.send(oversize);
    f.send(unknown);
    f.send("DREF");
    // A good write sent last shows the others were drained first.
    f.send(dref_datagram("sim/test/marker", 1.0f));
    ASSERT_TRUE(f.frames_until([&] { return f.app.datarefs.contains("sim/test/marker"); }));

    EXPECT_EQ(f.app.datarefs.size(), names + 1);
    EXPECT_EQ(f.app.controls.flap_request, flap);
    EXPECT_FALSE(f.app.datarefs.contains("sim/test/not_a_number"));
    EXPECT_FALSE(f.app.datarefs.contains("sim/test/unknown_tag"));
    EXPECT_TRUE(std::isfinite(f.app.datarefs.get(kFlapRatio)));
}

TEST(FramePeers, PoseGoesOutAndPeersBecomeTraffic) {
    LoopbackFrame f;
    f.app.paused = true;
    auto link = PeerLink::open("127.0.0.1:0", f.peer.local_address().to_string());
    ASSERT_TRUE(link) << link.error().text;
    f.app.peer_link = std::move(*link);
    const std::size_t ai = f.app.traffic.aircraft.size();

    // Another simulator's aircraft, heard by the link.
    PeerPacket other;
    other.name = "WINGMAN";
    other.position = {120.0f, 300.0f, -40.0f};
    ASSERT_TRUE(f.peer.send_to(other.encode(), f.app.peer_link->local_address()));
    ASSERT_TRUE(f.frames_until([&] { return f.app.peer_link->peers().contains("WINGMAN"); }));

    // Each frame sends the own pose under the profile's callsign.
    std::array<std::byte, 256> buf{};
    const auto r = f.peer.receive(buf);
    ASSERT_EQ(r.status, UdpSocket::Status::Datagram);
    const auto mine = PeerPacket::decode(std::span(buf.data(), r.length), PeerClock::now());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->name, f.app.profile.callsign.substr(0, PeerPacket::kMaxNameBytes));
    EXPECT_FLOAT_EQ(mine->position[0], f.app.flight_model.position.x);

    // The peer follows the AI traffic in the frame's placements.
    const auto placements = traffic_placements(f.app);
    ASSERT_EQ(placements.size(), ai + 1);
    EXPECT_EQ(placements[ai].position, (Vec3{120.0f, 300.0f, -40.0f}));
    EXPECT_FALSE(placements[ai].large);
}

// The radio stack's tuning reaches the panel with its window closed, and a
// frequency a peer writes stays until the pilot tunes that radio again.
TEST(PanelValuesPublished, RadioStackTuningAndAPeersFrequencyBothShow) {
    constexpr std::string_view kCom1 = "sim/cockpit/radios/com1_freq_hz";
    constexpr std::string_view kCom2 = "sim/cockpit/radios/com2_freq_hz";
    const auto com = [](const PanelReadings::Frequency& f) { return f.mhz * 100 + f.khz; };
    LoopbackFrame f;
    ASSERT_FALSE(f.app.show_radios);
    f.frame();
    EXPECT_EQ(com(panel_readings(f.app.datarefs).com1_parts), 11990);

    f.app.radio_values.com1_mhz = 121.5f;  // as the window's field sets it
    f.frame();
    EXPECT_EQ(f.app.datarefs.get(kCom1), 12150.0f);
    EXPECT_EQ(com(panel_readings(f.app.datarefs).com1_parts), 12150);

    // The peer's COM1 and COM2 stay while nothing in the App changes.
    f.send(dref_datagram(kCom2, 12875.0f));
    f.send(dref_datagram(kCom1, 12300.0f));
    ASSERT_TRUE(f.frames_until([&] { return f.app.datarefs.get(kCom1) == 12300.0f; }));
    f.frame();
    f.frame();
    const PanelReadings shown = panel_readings(f.app.datarefs);
    EXPECT_EQ(com(shown.com2_parts), 12875);
    EXPECT_EQ(shown.com2_gns, 12875.0f);
    EXPECT_EQ(com(shown.com1_parts), 12300);

    // Tuning COM1 again takes it back; COM2 keeps the peer's.
    f.app.radio_values.com1_mhz = 118.05f;
    f.frame();
    EXPECT_EQ(f.app.datarefs.get(kCom1), 11805.0f);
    EXPECT_EQ(f.app.datarefs.get(kCom2), 12875.0f);
}

}  // namespace
}  // namespace corvane
