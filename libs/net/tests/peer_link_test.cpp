// The peer datagram, without a network.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/net/peer_link.hpp"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Fixed receive time given to decode, so last_heard can be compared exactly.
const PeerClock::time_point kPeerClockStart = PeerClock::time_point{} + 1000h;

// Copies the encoded bytes into a vector so that tests can resize and overwrite them.
std::vector<std::byte> packet(const PeerPacket& p) {
    const auto a = p.encode();
    return {a.begin(), a.end()};
}

// memcpy because offsets such as 22 are not multiples of four, so a float pointer there would be
// misaligned. The caller must leave four bytes after the offset.
float f32_at(std::span<const std::byte> b, std::size_t at) {
    float f;
    std::memcpy(&f, b.data() + at, 4);
    return f;
}

// Overwrites four bytes in place and never grows the vector, so the offset must lie within the
// packet.
void put_f32(std::vector<std::byte>& b, std::size_t at, float f) { std::memcpy(b.data() + at, &f, 4); }

}  // namespace

TEST(PeerPacket, Layout) {
    const PeerPacket p{"N123AB", {1.5f, -2.0f, 300.25f}, {0.1f, 0.2f, 0.3f, 0.9f}, 95.5f, 720.0f};
    const auto b = packet(p);
    // Stops here on a wrong size, as the checks below index up to byte 67.
    ASSERT_EQ(b.size(), 68u);
    EXPECT_EQ(std::memcmp(b.data(), "CRVN", 4), 0);
    EXPECT_EQ(b[4], std::byte{1});
    EXPECT_EQ(b[5], std::byte{6});
    EXPECT_EQ(std::memcmp(b.data() + 6, "N123AB", 6), 0);
    // The name has a 16-byte slot, bytes 6 to 21. What the six letters leave over must be zero,
    // not old memory.
    for (std::size_t i = 12; i < 22; ++i) EXPECT_EQ(b[i], std::byte{0}) << i;
    EXPECT_EQ(f32_at(b, 22), 1.5f);
    EXPECT_EQ(f32_at(b, 26), -2.0f);
    EXPECT_EQ(f32_at(b, 30), 300.25f);
    // These squares add up to 0.95, yet the components are sent unchanged: encode does not
    // normalise, decode does.
    EXPECT_EQ(f32_at(b, 34), 0.1f);
    EXPECT_EQ(f32_at(b, 46), 0.9f);
    EXPECT_EQ(f32_at(b, 50), 95.5f);
    EXPECT_EQ(f32_at(b, 54), 720.0f);
    for (std::size_t i = 58; i < 68; ++i) EXPECT_EQ(b[i], std::byte{0}) << i;

    // A 20-byte name goes out as its first 15 bytes.
    const auto long_name = packet(PeerPacket{"ABCDEFGHIJKLMNOPQRST", {}, {0, 0, 0, 1}, 0, 0});
    EXPECT_EQ(long_name[5], std::byte{15});
    EXPECT_EQ(std::memcmp(long_name.data() + 6, "ABCDEFGHIJKLMNO", 15), 0);
    // With 15 the longest name, the last byte of the slot stays zero in any packet.
    EXPECT_EQ(long_name[21], std::byte{0});
}

TEST(PeerPacket, DecodeRoundTrip) {
    // The quaternion has length 2, and 2/2 is exactly 1, so the decoded value can be compared
    // without a tolerance.
    const PeerPacket p{"N123AB", {1.5f, -2.0f, 300.25f}, {0.0f, 0.0f, 0.0f, 2.0f}, 95.5f, 720.0f};
    const auto s = PeerPacket::decode(packet(p), kPeerClockStart);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "N123AB");
    EXPECT_EQ(s->position, p.position);
    EXPECT_EQ(s->orientation, (std::array<float, 4>{0, 0, 0, 1}));  // divided by its length
    EXPECT_EQ(s->airspeed_kt, 95.5f);
    // Two full turns come back as 720; the angle is not reduced to one turn.
    EXPECT_EQ(s->prop_angle_deg, 720.0f);
    EXPECT_EQ(s->last_heard, kPeerClockStart);
}

TEST(PeerPacket, DecodeRefuses) {
    // Starting point for every case. x, y and z are 0, so overwriting w at byte 46 alone sets the
    // quaternion's length.
    const PeerPacket good{"PEER", {1, 2, 3}, {0, 0, 0, 1}, 80, 10};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(std::vector<std::byte>&)> change;
        bool ok;
    };
    // Floats start at byte 22: position at 22, 26 and 30, quaternion at 34 to 46, airspeed at 50,
    // propeller angle at 54. Non-finite values are refused in all of them. Length 2e-20 is refused
    // and 2e-6 accepted. The large cases need double arithmetic, because 1e30 squared overflows a
    // float.
    const std::vector<Case> cases = {
        {"67 bytes", [](auto& b) { b.resize(67); }, false},
        {"100 bytes read from the first 68", [](auto& b) { b.resize(100, std::byte{0x55}); }, true},
        {"wrong code", [](auto& b) { b[3] = std::byte{'X'}; }, false},
        {"version 2", [](auto& b) { b[4] = std::byte{2}; }, false},
        {"NaN position", [&](auto& b) { put_f32(b, 26, nan); }, false},
        {"infinite airspeed", [&](auto& b) { put_f32(b, 50, inf); }, false},
        {"NaN propeller angle", [&](auto& b) { put_f32(b, 54, nan); }, false},
        {"NaN quaternion", [&](auto& b) { put_f32(b, 38, nan); }, false},
        {"zero quaternion", [&](auto& b) { put_f32(b, 46, 0.0f); }, false},
        {"quaternion too small to normalise", [&](auto& b) { put_f32(b, 46, 1e-30f); }, false},
        // Its float squares are subnormal: a float length made w come out 1.22.
        {"quaternion of 4.6e-23", [&](auto& b) { put_f32(b, 46, 4.56464e-23f); }, false},
        {"tiny components together", [&](auto& b) { for (std::size_t at : {34, 38, 42, 46}) put_f32(b, at, 1e-20f); },
         false},
        {"quaternion just long enough", [&](auto& b) { put_f32(b, 46, 2e-6f); }, true},
        {"quaternion of 1e30 divided down", [&](auto& b) { put_f32(b, 46, 1e30f); }, true},
        {"largest floats", [&](auto& b) { for (std::size_t at : {34, 38, 42, 46}) put_f32(b, at, 3.4e38f); }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so one case's damage does not carry into the next.
        auto b = packet(good);
        c.change(b);
        const auto s = PeerPacket::decode(b, kPeerClockStart);
        ASSERT_EQ(s.has_value(), c.ok) << c.what;
        if (!s) continue;
        // Summed in double so that the check adds no float error of its own; 1e-6 covers the
        // rounding of the stored floats.
        double sum = 0.0;
        for (float v : s->orientation) sum += static_cast<double>(v) * v;
        EXPECT_NEAR(std::sqrt(sum), 1.0, 1e-6) << c.what << ": a stored orientation is of unit length";
    }
}

TEST(PeerPacket, NameLength) {
    auto b = packet(PeerPacket{"AB", {}, {0, 0, 0, 1}, 0, 0});
    // Trusting 200 would read past the slot into the floats, and past the end of the 68 bytes.
    b[5] = std::byte{200};  // read as 15: the zero bytes after the name come along
    auto s = PeerPacket::decode(b, kPeerClockStart);
    ASSERT_TRUE(s);
    // The explicit length is needed because a plain literal would end at its first zero. The zeros
    // show that the length byte decides, not a terminator.
    EXPECT_EQ(s->name, std::string("AB\0\0\0\0\0\0\0\0\0\0\0\0\0", 15));

    b[5] = std::byte{4};
    EXPECT_EQ(PeerPacket::decode(b, kPeerClockStart)->name, std::string("AB\0\0", 4));

    // A multi-byte character cut by the 15-byte limit decodes to U+FFFD.
    const auto cut = packet(PeerPacket{"ABCDEFGHIJKLMN\xC3\xA9", {}, {0, 0, 0, 1}, 0, 0});
    // 14 letters plus two bytes make 16, so only C3 is sent. The replacement takes three bytes, so
    // a decoded name can be longer than 15.
    EXPECT_EQ(PeerPacket::decode(cut, kPeerClockStart)->name, "ABCDEFGHIJKLMN\xEF\xBF\xBD");
}
