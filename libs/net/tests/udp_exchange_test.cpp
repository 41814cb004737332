/*
 * Checks how DREF, CMND and RREF datagrams are read, how the RREF reply and two text sentences are
 * written, and which addresses a rule matches. Test packets are built as strings from a
 * four-letter code, one more byte and binary numbers, then passed to a parser, which returns an
 * empty result when it refuses them. The parsers treat names differently: DREF refuses invalid
 * UTF-8, while RREF replaces it. No socket is opened and the tests share no state.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "corvane/formats/text.hpp"
#include "corvane/net/udp_exchange.hpp"
#include "wire_bytes.hpp"

using namespace corvane;
using namespace corvane::test;

TEST(UdpPackets, Dref) {
    struct Case {
        std::string bytes;
        // nullopt means that the packet must be refused.
        std::optional<std::string> name;
    };
    // Four letters, one byte and a float make nine bytes, so a name starts at the tenth. The fifth
    // byte is 0x7f here and 0 elsewhere: its value does not matter.
    const std::string head = std::string("DREF") + '\x7f' + f32(2.5f);
    const std::vector<Case> cases = {
        {head, std::nullopt},                                  // 9 bytes
        {head + "x", "x"},                                     // 10 bytes: one-byte name
        {head + "sim/a", "sim/a"},                             // no terminator: to the end
        {head + std::string("sim/a\0junk", 10), "sim/a"},      // bytes after the zero ignored
        {head + "  sim/a \t", "sim/a"},                        // trimmed
        {head + "\xC2\xA0sim/a\xE3\x80\x80", "sim/a"},         // Unicode white space trimmed
        {head + "   ", std::nullopt},                          // blank
        {head + "sim/\xff", std::nullopt},                     // invalid UTF-8
        {std::string("dref") + '\0' + f32(1.0f) + "x", std::nullopt},
        {std::string("DREF") + '\0' + f32(std::numeric_limits<float>::quiet_NaN()) + "x", std::nullopt},
        {std::string("DREF") + '\0' + f32(std::numeric_limits<float>::infinity()) + "x", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto p = parse_dref_packet(as_bytes(c.bytes));
        // Stopping on a mismatch makes it valid to dereference c.name below.
        ASSERT_EQ(p.has_value(), c.name.has_value()) << c.bytes;
        if (p) {
            EXPECT_EQ(p->name, *c.name);
            EXPECT_EQ(p->value, 2.5f);
        }
    }
}

TEST(UdpPackets, CmndAndKindsDoNotMix) {
    EXPECT_FALSE(parse_cmnd_packet(as_bytes(std::string("CMND") + '\0')));
    // Compares the optional itself with the text; an empty result counts as unequal, so a refusal
    // fails the check without being dereferenced.
    EXPECT_EQ(parse_cmnd_packet(as_bytes(std::string("CMND") + '\0' + "sim/lights/beacon_on")), "sim/lights/beacon_on");
    EXPECT_FALSE(parse_cmnd_packet(as_bytes(std::string("CMND") + '\0' + " \t ")));
    // A DREF that fails its own rules is not taken as anything else.
    const std::string bad_dref = std::string("DREF") + '\0' + f32(1.0f) + "\xff";
    EXPECT_FALSE(parse_dref_packet(as_bytes(bad_dref)));
    EXPECT_FALSE(parse_cmnd_packet(as_bytes(bad_dref)));
    EXPECT_FALSE(parse_rref_packet(as_bytes(bad_dref)));
}

TEST(UdpPackets, Rref) {
    // The name starts after 5 + 4 + 4 = 13 bytes, so the 12 bytes tried next cut the second
    // integer short.
    const std::string head = std::string("RREF") + '\0' + i32(5) + i32(-7);
    EXPECT_FALSE(parse_rref_packet(as_bytes(head.substr(0, 12))));
    // Unlike DREF and CMND, an empty name is accepted here.
    auto empty = parse_rref_packet(as_bytes(head + std::string(1, '\0')));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->frequency, 5);
    EXPECT_EQ(empty->index, -7);
    EXPECT_EQ(empty->name, "");
    // The literal is split because "\xffa" would be read as one hex escape.
    auto lossy = parse_rref_packet(as_bytes(head + "sim/\xff" + "a"));
    ASSERT_TRUE(lossy);
    EXPECT_EQ(lossy->name, "sim/\xEF\xBF\xBD" "a");
    auto longname = parse_rref_packet(as_bytes(head + std::string(450, 'n')));
    ASSERT_TRUE(longname);
    // Longer names are cut to 400 bytes, not refused.
    EXPECT_EQ(longname->name.size(), 400u);
}

TEST(UdpPackets, ReplyLayout) {
    const std::vector<std::pair<std::int32_t, float>> pairs = {{1, 1.0f}, {-2, -0.5f}, {3, 0.0f}};
    const auto r = udp_rref_reply(pairs);
    // 5 + 3 x 8 = 29 bytes: the header, then an index and a value for each pair, in the order
    // given.
    ASSERT_EQ(r.size(), 29u);
    // Built with a length because the reply contains zero bytes.
    const std::string s(reinterpret_cast<const char*>(r.data()), r.size());
    EXPECT_EQ(s, std::string("RREF") + '\0' + i32(1) + f32(1.0f) + i32(-2) + f32(-0.5f) + i32(3) + f32(0.0f));
    EXPECT_EQ(udp_rref_reply({}).size(), 5u);
}

TEST(UdpPackets, EfbSentences) {
    // Longitude comes before latitude. 359.96 rounds to 360.0 and is not wrapped to 0.0.
    EXPECT_EQ(efb_gps_sentence(-122.309, 47.449, 132.5f, 359.96f, 51.44f),
              "XGPSCorvane,-122.309000,47.449000,132.5,360.0,51.4");
    // -2.25 is an exact tie and becomes -2.2, the even digit, unlike the FSD position line, which
    // rounds halves away from zero.
    EXPECT_EQ(efb_att_sentence(359.96f, -2.25f, 10.0f), "XATTCorvane,360.0,-2.2,10.0");
}

TEST(AddressRules, MatchAddressesAndPrefixes) {
    const auto a = *SocketAddress::parse("192.168.1.20:5000");
    const auto loop = *SocketAddress::parse("127.0.0.1:1");
    // An IPv4 address in its IPv6-mapped form, as a dual-stack socket reports IPv4 senders. IPv4
    // rules have to match it too.
    const auto mapped = *SocketAddress::parse("[::ffff:192.168.1.20]:1");
    const auto v6loop = *SocketAddress::parse("[::1]:1");
    EXPECT_TRUE(AddressRule::parse("192.168.1.20")->matches(a));
    // /24 compares the first 24 bits, here 192.168.1, and rules ignore the port.
    EXPECT_TRUE(AddressRule::parse("192.168.1.0/24")->matches(a));
    EXPECT_FALSE(AddressRule::parse("192.168.2.0/24")->matches(a));
    EXPECT_TRUE(AddressRule::parse("192.168.1.0/24")->matches(mapped));
    EXPECT_TRUE(AddressRule::parse("127.0.0.0/8")->matches(loop));
    EXPECT_FALSE(AddressRule::parse("127.0.0.0/8")->matches(v6loop));
    EXPECT_TRUE(AddressRule::parse("::1")->matches(v6loop));
    EXPECT_FALSE(AddressRule::parse("not-an-ip"));
    // An IPv4 prefix has at most 32 bits.
    EXPECT_FALSE(AddressRule::parse("1.2.3.4/33"));
    EXPECT_TRUE(loop.is_loopback());
    EXPECT_EQ(a.to_string(), "192.168.1.20:5000");
    EXPECT_EQ(v6loop.to_string(), "[::1]:1");
    // Without brackets the port cannot be told apart, since "::1:5" is itself a valid IPv6
    // address.
    EXPECT_FALSE(SocketAddress::parse("::1:5"));
}
