/*
 * Checks sequential reading and writing of little-endian bytes, and number conversions that clamp
 * to the target type's range. Each cursor read either returns a value and moves on or returns
 * nothing and stays put. The writer's output is compared with literal bytes first and only then
 * read back through the cursor, so a mistake shared by both sides would still show.
 */
#include <gtest/gtest.h>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"

using namespace corvane;

TEST(ByteCursor, ReadsLittleEndianAndStopsAtTheEnd) {
    // The length 13 is passed because the zero bytes would otherwise end the string early. The
    // literal is split before "ab" because a and b are hex digits and would be taken into the \x3f
    // escape.
    const std::string bytes("\x01\x02\x03\x04\x00\x00\x80\x3f" "ab\0cd", 13);
    ByteCursor c(as_bytes(bytes));
    EXPECT_EQ(c.u16(), 0x0201);
    EXPECT_EQ(c.u16(), 0x0403);
    EXPECT_EQ(c.f32(), 1.0f);
    EXPECT_EQ(c.cstring(), "ab");
    EXPECT_EQ(c.remaining(), 2u);
    EXPECT_EQ(c.u32(), std::nullopt);  // failed read does not move
    // Eight bytes of numbers plus "ab" and its terminator make 11.
    EXPECT_EQ(c.position(), 11u);
    EXPECT_EQ(c.cstring(), "cd");        // no terminator: the rest
    EXPECT_TRUE(c.at_end());
    EXPECT_EQ(c.u8(), std::nullopt);
    EXPECT_FALSE(c.skip(1));
    EXPECT_TRUE(c.seek(0));
    // A refused seek must leave the cursor at 0, since the sub-cursor below starts from there.
    EXPECT_FALSE(c.seek(14));
    auto sub = c.sub(4);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->u32(), 0x04030201u);
    EXPECT_FALSE(c.sub(100));
}

TEST(ByteCursor, FitsGuardsCountsFromFiles) {
    const std::string bytes(16, '\0');
    ByteCursor c(as_bytes(bytes));
    EXPECT_TRUE(c.fits(4, 4));
    EXPECT_FALSE(c.fits(5, 4));
    // The product of count and size exceeds 64 bits here and must still be refused.
    EXPECT_FALSE(c.fits(0xffffffffffffffffULL, 8));
    EXPECT_TRUE(c.fits(1000, 0));
}

TEST(ByteWriter, WritesWhatTheCursorReads) {
    ByteWriter w(32);
    w.raw("RREF").u8(0).i32(-2).f32(-0.5f).u16(0x0201).u32(0xA1B2C3D4u).f64(1.25).zeros(3);
    const std::vector<std::byte> out = w.take();
    EXPECT_EQ(w.size(), 0u);
    // The byte order is fixed, whatever the host's.
    const std::string expected = std::string("RREF", 4) + '\0' + std::string("\xfe\xff\xff\xff", 4) +
                                 std::string("\x00\x00\x00\xbf", 4) + "\x01\x02" + "\xd4\xc3\xb2\xa1" +
                                 std::string("\x00\x00\x00\x00\x00\x00\xf4\x3f", 8) + std::string(3, '\0');
    EXPECT_EQ(as_text(out), expected);

    ByteCursor c(out);
    // Steps over "RREF" and the zero byte; the numbers then take 22 of the 30 bytes, leaving the
    // three zeros.
    c.skip(5);
    EXPECT_EQ(c.i32(), -2);
    EXPECT_EQ(c.f32(), -0.5f);
    EXPECT_EQ(c.u16(), 0x0201);
    EXPECT_EQ(c.u32(), 0xA1B2C3D4u);
    EXPECT_EQ(c.f64(), 1.25);
    EXPECT_EQ(c.remaining(), 3u);
}

TEST(SaturatingCast, NanAndOutOfRange) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(saturating_cast<int>(std::nanf("")), 0);
    EXPECT_EQ(saturating_cast<int>(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(saturating_cast<int>(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(saturating_cast<int>(3.99f), 3);
    EXPECT_EQ(saturating_cast<int>(-3.99f), -3);
    EXPECT_EQ(saturating_cast<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(saturating_cast<std::uint8_t>(-1.0f), 0);
    EXPECT_EQ(saturating_cast<std::uint32_t>(-0.5), 0u);
    EXPECT_EQ(saturating_cast<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturating_cast<std::uint64_t>(1e30f), std::numeric_limits<std::uint64_t>::max());
    // The literal is a double because a float would round it up to 2147483648, outside the range.
    EXPECT_EQ(saturating_cast<std::int32_t>(2147483647.0), 2147483647);
}

TEST(RoundHalfAway, HalvesAwayFromZeroThenSaturates) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        std::int32_t want;
    };
    // 0.49999997f is the largest float below one half: adding 0.5f rounds to 1.0f, so rounding by
    // adding and truncating would wrongly give 1.
    const Case cases[] = {
        {0.5f, 1},   {-0.5f, -1}, {2.5f, 3},  {-2.5f, -3}, {0.49999997f, 0}, {-0.49999997f, 0}, {1.4f, 1},
        {-1.6f, -2}, {inf, std::numeric_limits<std::int32_t>::max()}, {-inf, std::numeric_limits<std::int32_t>::min()},
        {std::nanf(""), 0}, {3e9f, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(round_half_away<std::int32_t>(c.v), c.want) << c.v;
}
