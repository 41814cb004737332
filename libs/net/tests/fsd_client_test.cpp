// FSD lines, the packed attitude word and the client's view of the server's
// traffic, without a network.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/text.hpp"
#include "corvane/net/fsd_client.hpp"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Fixed instant passed to parse and feed in place of the real clock, so ages and expiry limits
// come out exact. The 1000 hours keep it apart from a default-constructed time_point.
const FsdClock::time_point t0 = FsdClock::time_point{} + 1000h;

// Hands over text as raw bytes together with an explicit arrival time. Tests that need a later
// report pass t0 plus an offset; the others take t0.
void feed(FsdTraffic& t, std::string_view s, FsdClock::time_point now = t0) { t.feed(as_bytes(s), now); }

}  // namespace

// ---------------------------------------------------------------------------
// Packed pitch, bank and heading
// ---------------------------------------------------------------------------

TEST(FsdPbh, Pack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float pitch, bank, heading;
        bool ground;
        std::uint32_t word;
    };
    // The word holds pitch in bits 22-31, bank in 12-21, heading in 2-11 and the ground flag in
    // bit 1. A part is a fraction of a turn times 1024, with pitch and bank negated first. Heading
    // 90 gives 90/360 x 1024 = 256, shifted by two to 1024. Pitch 10 gives frac(-0.02778) =
    // 0.97222, times 1024 = 995.56, so 996.
    const Case cases[] = {
        {0, 0, 0, true, 2u},
        {0, 0, 0, false, 0u},
        {0, 0, 90, false, 256u * 4},             // H = 256
        {0, 0, -90, false, 768u * 4},            // a negative heading wraps
        {0, 0, 360, false, 0u},                  // H = 1024 is masked away
        {10, 0, 0, false, 996u << 22},           // P = nearest(frac(-10/360) x 1024)
        {-10, 0, 0, false, 28u << 22},           // P = nearest(10/360 x 1024)
        {0, 10, 0, false, 996u << 12},           // B in bits 12-21
        {1e-6f, 0, 0, false, 0u},                // frac just below 1 rounds to 1024 and falls off the top
        {0, 1e-6f, 0, false, 0u},                // ... and is masked off for bank
        {nan, nan, nan, true, 2u},               // NaN parts saturate to 0
        {10, 10, 90, true, (996u << 22) | (996u << 12) | 1024u | 2u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fsd_pack_pbh(c.pitch, c.bank, c.heading, c.ground), c.word)
            << c.pitch << " " << c.bank << " " << c.heading << " " << c.ground;
}

TEST(FsdPbh, UnpackAndRoundTrip) {
    // 996 steps of 360/1024 are 350.15625 degrees; negated and brought back into range, that is
    // 9.84375. A pitch of 10 therefore does not return exactly, because it was rounded to a whole
    // step when packed.
    const FsdAttitude p = fsd_unpack_pbh(4177526784u);  // P = 996
    EXPECT_FLOAT_EQ(p.pitch_deg, 9.84375f);
    EXPECT_EQ(p.bank_deg, 0.0f);
    EXPECT_EQ(p.heading_deg, 0.0f);
    EXPECT_FALSE(p.on_ground);

    // 28 x 0.3515625 = 9.84375, and the sign flips for bank as it does for pitch.
    const FsdAttitude b = fsd_unpack_pbh(28u << 12);
    EXPECT_FLOAT_EQ(b.bank_deg, -9.84375f);

    // Heading is not negated: 256 steps are 90 degrees. Bit 1 is the ground flag and must not leak
    // into the angle above it.
    const FsdAttitude h = fsd_unpack_pbh(1024u | 2u);
    EXPECT_FLOAT_EQ(h.heading_deg, 90.0f);
    EXPECT_TRUE(h.on_ground);

    // Angles survive the trip within half a step (360/2048 degrees).
    for (float pitch : {-89.0f, -30.5f, 0.0f, 12.25f, 89.0f})
        for (float bank : {-179.0f, -45.0f, 0.0f, 33.3f, 179.0f})
            for (float heading : {0.5f, 90.0f, 181.7f, 359.0f}) {
                const FsdAttitude a = fsd_unpack_pbh(fsd_pack_pbh(pitch, bank, heading, true));
                // Half a step is 0.1758 degrees, so 0.18 leaves a little room for float rounding.
                EXPECT_NEAR(a.pitch_deg, pitch, 0.18f);
                EXPECT_NEAR(a.bank_deg, bank, 0.18f);
                // The heading list stops at 359 on purpose: 359.9 would round to step 1024, wrap
                // to 0 and miss a plain difference check by almost a full turn.
                EXPECT_NEAR(a.heading_deg, heading, 0.18f);
                EXPECT_TRUE(a.on_ground);
            }
}

// ---------------------------------------------------------------------------
// Lines sent
// ---------------------------------------------------------------------------

TEST(FsdLines, ExactBytes) {
    // Whole lines are compared, so the constant fields, their order and the closing CR LF are all
    // pinned. The pilot name goes last, the one place where a ':' cannot shift other fields.
    EXPECT_EQ(fsd_login_line("N123AB", "1234567", "pw", "Jane Doe"), "#APN123AB:SERVER:1234567:pw:1:9:1:Jane Doe\r\n");

    // Latitude and longitude go out with five decimals, altitude and speed as whole numbers
    // (3499.6 becomes 3500, 120.4 becomes 120). Heading 90 in the air packs to 1024.
    FsdPosition p;
    p.mode_c = true;
    p.squawk = 1200;
    p.latitude_deg = 47.449;
    p.longitude_deg = -122.3093;
    p.altitude_ft = 3499.6f;
    p.ground_speed_kt = 120.4f;
    p.heading_deg = 90.0f;
    EXPECT_EQ(fsd_position_line("N123AB", p), "@N:N123AB:1200:1:47.44900:-122.30930:3500:120:1024:0\r\n");
    // mode_c is still true here, so this shows that ident wins: the letter becomes Y, not N. With
    // neither flag set it is S, as in the next case.
    p.ident = true;
    EXPECT_EQ(fsd_position_line("N123AB", p).substr(0, 3), "@Y:");

    // Squawk 0 must be padded to "0000". Rounding half to even would give 2 and 0 for the altitude
    // and speed below, where the line needs 3 and 1. The packed word is 2, the ground bit alone.
    FsdPosition standby;
    standby.squawk = 0;
    standby.altitude_ft = 2.5f;     // halves away from zero
    standby.ground_speed_kt = 0.5f;
    standby.on_ground = true;
    EXPECT_EQ(fsd_position_line("N123AB", standby), "@S:N123AB:0000:1:0.00000:0.00000:3:1:2:0\r\n");

    // The struct order is not the line order: speed 110 is written before altitude 5500, and the
    // remarks before the route, which takes the last field. Swapping either pair in the formatter
    // shows up here.
    FsdFlightPlan plan{"N123AB", "C172", "KSEA", "KPDX", "V23 BTG", "/V/ Corvane", 5500, 110};
    EXPECT_EQ(fsd_flight_plan_line(plan),
              "$FPN123AB:SERVER:I:C172:110:KSEA:0000:0000:5500:KPDX:02:00:04:00::/V/ Corvane:V23 BTG\r\n");

    // The channel is '@' and the fsd_frequency_code value: (122.8 - 100) x 1000 = 22800. The
    // message is the last field, so its own ':' stays.
    EXPECT_EQ(fsd_text_line("N123AB", 122.8f, "hello: world"), "#TMN123AB:@22800:hello: world\r\n");
    EXPECT_EQ(fsd_text_line("N123AB", 118.0f, "x"), "#TMN123AB:@18000:x\r\n");
    EXPECT_EQ(fsd_logoff_line("N123AB"), "#DPN123AB:SERVER\r\n");
}

TEST(FsdLines, FieldsCannotBreakTheLine) {
    // CR and LF leave every field; ':' leaves all but the last one.
    EXPECT_EQ(fsd_login_line("N1:\r\nX", "12:3", "p:w\r\n", "J:D\r\n"), "#APN1X:SERVER:123:pw:1:9:1:J:D\r\n");
    // Left in place, the CR LF inside the message would end the line early and send the rest as a
    // separate #DP line. With both removed, it is harmless text within the same message.
    EXPECT_EQ(fsd_text_line("A:B", 122.8f, "a\r\n#DPX:SERVER"), "#TMAB:@22800:a#DPX:SERVER\r\n");
    EXPECT_EQ(fsd_logoff_line("A\nB:C"), "#DPABC:SERVER\r\n");
    // Remarks "x:y" lose their colon because the route follows them; the route "A:B\nC" keeps its
    // colon as the last field and loses just the line feed.
    const FsdFlightPlan plan{"N1:", "C1\n72", "KS:EA", "KP\rDX", "A:B\nC", "x:y", 100, 90};
    EXPECT_EQ(fsd_flight_plan_line(plan), "$FPN1:SERVER:I:C172:90:KSEA:0000:0000:100:KPDX:02:00:04:00::xy:A:BC\r\n");
    // A default position carries squawk 2000 and neither mode_c nor ident, hence the S. The parser
    // falls back to the same squawk when it cannot read one.
    FsdPosition p;
    EXPECT_EQ(fsd_position_line("N1\r\n:", p), "@S:N1:2000:1:0.00000:0.00000:0:0:0:0\r\n");
}

// fsd_login_line drops characters silently, so "p:w" would go out as the different password "pw".
// This check reports such a field instead, before a line is built.
TEST(FsdLines, LoginFieldsTheProtocolCannotCarryAreRefused) {
    struct Case {
        std::string callsign, cid, password, pilot_name;
        const char* error;  // nullptr: accepted
    };
    // The limit is 128 bytes inclusive: 128 passes and 129 fails. The expected texts name the
    // field and never quote its value, which matters for the password.
    const Case cases[] = {
        {"N123AB", "1234567", "s3cret", "Jane Doe", nullptr},
        {"N123AB", "1234567", "pass word!#$%~", "Jane: Doe", nullptr},  // ':' only in the last field
        {"N123AB", "1234567", "s3cr\xc3\xa9t", "J\xc3\xa9r\xc3\xb4me", nullptr},  // UTF-8 is no control byte
        {"N1:23", "1234567", "s3cret", "Jane", "Callsign must not contain ':'"},
        {"N123AB", "1234567", "se:cret", "Jane", "Password must not contain ':'"},
        {"N123AB", "123\n4567", "s3cret", "Jane", "CID must not contain a control character"},
        {"N123AB", "1234567", "secret\r\n#DPX:SERVER", "Jane", "Password must not contain a control character"},
        {"N123AB", "1234567", "s3cret", "Jane\r\n#DPN123AB", "Pilot name must not contain a control character"},
        {std::string(129, 'N'), "1234567", "s3cret", "Jane", "Callsign is longer than 128 bytes"},
        {"N123AB", "1234567", "s3cret", std::string(129, 'J'), "Pilot name is longer than 128 bytes"},
        {std::string(128, 'N'), "1234567", "s3cret", std::string(128, 'J'), nullptr},
    };
    for (const Case& c : cases) {
        const auto r = fsd_check_login_fields(c.callsign, c.cid, c.password, c.pilot_name);
        ASSERT_EQ(r.has_value(), c.error == nullptr) << c.callsign << " " << c.cid;
        // The assertion above ties a failed check to a non-null c.error, so the comparison below
        // is never given a null pointer.
        if (!r) {
            EXPECT_EQ(r.error().text, c.error);
        }
    }
}

// Every control byte (0x00-0x1F and DEL), in each field and at each end or
// the middle, is refused naming the field; the value never shows.
TEST(FsdLoginFields, EveryControlByteIsRefusedInEveryField) {
    // The order matches both the values array and the arguments of fsd_check_login_fields, so one
    // index picks the field and its name in the error.
    const char* names[] = {"Callsign", "CID", "Password", "Pilot name"};
    // 32 bytes below the space plus DEL make 33, tried in 4 fields at 3 places: 396 calls.
    std::vector<unsigned char> controls;
    for (unsigned b = 0; b < 0x20; ++b) controls.push_back(static_cast<unsigned char>(b));
    controls.push_back(0x7f);
    for (const unsigned char b : controls)
        for (std::size_t field = 0; field < 4; ++field)
            for (const std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{6}}) {
                // Rebuilt on each pass because the insert below changes it. No value may be
                // shorter than six characters, as std::string::insert throws when the position
                // lies past the end.
                std::string values[] = {"N123AB", "1234567", "s3cret", "Jane D"};
                std::string& v = values[field];
                // The count-and-character form of insert also puts in a zero byte as a real
                // character, where a C string would end.
                v.insert(at, 1, static_cast<char>(b));
                const auto r = fsd_check_login_fields(values[0], values[1], values[2], values[3]);
                // Widened to unsigned so that a failure prints the byte as a number, not as an
                // invisible character.
                ASSERT_FALSE(r) << "byte " << unsigned{b} << " in " << names[field] << " at " << at;
                EXPECT_EQ(r.error().text, fmt::format("{} must not contain a control character", names[field]));
            }
    // The printable neighbours pass.
    EXPECT_TRUE(fsd_check_login_fields(" N1~", "1 ~", " s~", " J~ :"));
}

TEST(FsdLines, FrequencyCode) {
    // The code is thousandths of a MHz above 100: 22.8 x 1000 = 22800. FsdAtcStation::parse
    // applies the reverse.
    EXPECT_EQ(fsd_frequency_code(122.8f), 22800);
    EXPECT_EQ(fsd_frequency_code(118.0f), 18000);
    EXPECT_EQ(fsd_frequency_code(121.5f), 21500);
    // Casting NaN or an out-of-range float to an integer is undefined in C++, so the function has
    // to give 0 for NaN and clamp to the int32 limits itself.
    EXPECT_EQ(fsd_frequency_code(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(fsd_frequency_code(1e12f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(fsd_frequency_code(-1e12f), std::numeric_limits<std::int32_t>::min());
}

// ---------------------------------------------------------------------------
// Lines read
// ---------------------------------------------------------------------------

TEST(FsdParse, Pilot) {
    // 4177527810 is 996 << 22 plus 1024 plus 2: pitch 9.84375, bank 0, heading 90, on the ground.
    // The coordinates 47.5 and -122.25 are exact in binary, which allows plain equality below.
    const auto p = FsdPilot::parse("@N:OTHER:1200:1:47.5:-122.25:3500:120:4177527810:0", t0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->callsign, "OTHER");
    EXPECT_EQ(p->squawk, 1200);
    EXPECT_EQ(p->latitude_deg, 47.5);
    EXPECT_EQ(p->longitude_deg, -122.25);
    EXPECT_EQ(p->altitude_ft, 3500.0f);
    EXPECT_EQ(p->ground_speed_kt, 120.0f);
    EXPECT_FLOAT_EQ(p->pitch_deg, 9.84375f);
    EXPECT_FLOAT_EQ(p->heading_deg, 90.0f);
    EXPECT_TRUE(p->on_ground);
    // The time is the caller's argument, not a clock reading; expire_pilots later measures age
    // from it.
    EXPECT_EQ(p->last_update, t0);

    struct Case {
        std::string line;
        bool ok;
        std::uint16_t squawk;
        float altitude, ground_speed;
    };
    // Fields fall into two groups. A bad squawk becomes 2000 and a bad ground speed 0, and the
    // report is kept. Latitude, longitude and altitude must be finite numbers, or the whole line
    // is refused. Nine fields are the minimum, and extra ones are ignored.
    const Case cases[] = {
        {"@N:X:12A0:1:1:2:100:50:0", true, 2000, 100, 50},       // a letter in the squawk
        {"@N:X:+7700:1:1:2:100:50:0", true, 7700, 100, 50},
        {"@N:X:-1:1:1:2:100:50:0", true, 2000, 100, 50},
        {"@N:X:70000:1:1:2:100:50:0", true, 2000, 100, 50},      // beyond 16 bits
        {"@N:X:1200:1:1:2:3500.5:50:0", true, 1200, 3500.5f, 50},
        {"@N:X:1200:1:1:2:-20:50:0", true, 1200, -20, 50},
        {"@N:X:1200:1:1:2:100:fast:0", true, 1200, 100, 0},      // unreadable ground speed
        {"@N:X:1200:1:1:2:100:nan:0", true, 1200, 100, 0},
        {"@N:X: 1200 :1: 1 : 2 : 100 : 50 : 0 ", true, 1200, 100, 50},  // fields trimmed
        {"@N:X:1200:1:1:2:100:50:+2:0:extra", true, 1200, 100, 50},
        {"@N:X:1200:1:1:2:high:50:0", false, 0, 0, 0},            // altitude not a number
        {"@N:X:1200:1:north:2:100:50:0", false, 0, 0, 0},
        {"@N:X:1200:1:1::100:50:0", false, 0, 0, 0},
        {"@N:X:1200:1:nan:2:100:50:0", false, 0, 0, 0},           // not finite
        {"@N:X:1200:1:1:inf:100:50:0", false, 0, 0, 0},
        {"@N:X:1200:1:1:2:-inf:50:0", false, 0, 0, 0},
        {"@N:X:1200:1:1:2:100:50", false, 0, 0, 0},               // 8 fields
        {"N:X:1200:1:1:2:100:50:0", false, 0, 0, 0},              // no "@"
    };
    for (const Case& c : cases) {
        const auto q = FsdPilot::parse(c.line, t0);
        ASSERT_EQ(q.has_value(), c.ok) << c.line;
        // For refused lines the expected numbers in the table are fillers and must not be
        // compared.
        if (!q) continue;
        EXPECT_EQ(q->squawk, c.squawk) << c.line;
        EXPECT_EQ(q->altitude_ft, c.altitude) << c.line;
        EXPECT_EQ(q->ground_speed_kt, c.ground_speed) << c.line;
    }
    // An unreadable packed word reads as level, north, airborne.
    const auto level = FsdPilot::parse("@N:X:1200:1:1:2:100:50:word", t0);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->pitch_deg, 0.0f);
    EXPECT_EQ(level->heading_deg, 0.0f);
    EXPECT_FALSE(level->on_ground);
}

TEST(FsdParse, AtcStation) {
    // 18700 reads back as 100 + 18.7 = 118.7 MHz. That has no exact float form, hence the tolerant
    // comparison.
    const auto s = FsdAtcStation::parse("%EGLL_TWR:18700:4:50:5:51.47:-0.46");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->callsign, "EGLL_TWR");
    EXPECT_FLOAT_EQ(s->frequency_mhz, 118.7f);
    EXPECT_EQ(s->latitude_deg, 51.47);
    EXPECT_EQ(s->longitude_deg, -0.46);

    EXPECT_FALSE(FsdAtcStation::parse("%EGLL_TWR:18700:4:50:5:51.47"));  // 6 fields
    // Stations are more lenient than pilots: with all seven fields present, an unreadable
    // frequency becomes 122.8 and unreadable or non-finite coordinates become 0, where a pilot
    // line would be dropped.
    const auto d = FsdAtcStation::parse("%EGLL_TWR:freq:4:50:5:north:nan");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->frequency_mhz, 122.8f);
    EXPECT_EQ(d->latitude_deg, 0.0);
    EXPECT_EQ(d->longitude_deg, 0.0);
}

// ---------------------------------------------------------------------------
// What the client hears
// ---------------------------------------------------------------------------

TEST(FsdTraffic, DispatchesLines) {
    // The constructor takes our own callsign; position reports carrying it are dropped, so we
    // never appear among the other pilots.
    FsdTraffic t("N123AB");
    // Good and bad lines share one feed to show that a refused or blank line does not stop those
    // after it. The $CQ line leaves both tables and the log unchanged.
    feed(t, "@N:OTHER:1200:1:47.5:-122.25:3500:120:0:0\r\n"
            "@N:N123AB:1200:1:47.5:-122.25:3500:120:0:0\r\n"  // our own report, echoed
            "%EGLL_TWR:18700:4:50:5:51.47:-0.46\r\n"
            "%EGLL_GND:18700:4:50:5:51.47\r\n"                // 6 fields
            "#TMEGLL_TWR:N123AB\r\n"                          // no text
            "#TMEGLL_TWR:N123AB:wind 270:10\r\n"
            "\r\n   \r\n"
            "$CQSERVER:N123AB:ATIS\r\n");
    EXPECT_EQ(t.pilots().size(), 1u);
    EXPECT_TRUE(t.pilots().contains("OTHER"));
    EXPECT_EQ(t.atc_stations().size(), 1u);
    EXPECT_TRUE(t.atc_stations().contains("EGLL_TWR"));
    ASSERT_EQ(t.message_log().size(), 1u);
    // Only the first two colons separate fields, so "wind 270:10" arrives whole. Log entries read
    // sender, arrow, receiver, text.
    EXPECT_EQ(t.message_log().back(), "EGLL_TWR -> N123AB: wind 270:10");

    // A newer report replaces the older one.
    feed(t, "@N:OTHER:7700:1:48:-122:4000:130:0:0\n", t0 + 1s);
    // This report ended in a bare LF, so the CR is optional. The entry is replaced in place, its
    // time included, which restarts the expiry period.
    EXPECT_EQ(t.pilots().at("OTHER").squawk, 7700);
    EXPECT_EQ(t.pilots().at("OTHER").last_update, t0 + 1s);
}

TEST(FsdTraffic, LinesSplitAcrossReads) {
    FsdTraffic t("N123AB");
    feed(t, "@N:OTH");
    EXPECT_TRUE(t.pilots().empty());
    // The six bytes of "@N:OTH" wait in the buffer until a line feed arrives.
    EXPECT_EQ(t.buffered_bytes(), 6u);
    // A CR alone does not end a line; the report counts once the LF comes in the next read.
    feed(t, "ER:1200:1:47.5:-122.25:3500:120:0:0\r");
    EXPECT_TRUE(t.pilots().empty());
    // The LF completes OTHER's report and the rest starts a new line. Decoding must wait for the
    // whole line: taken alone, the byte C3 would already have turned into U+FFFD.
    feed(t, "\n#TMA:B:caf\xC3");  // a two-byte character cut in half
    EXPECT_TRUE(t.pilots().contains("OTHER"));
    feed(t, "\xA9\xFF\n");
    ASSERT_EQ(t.message_log().size(), 1u);
    EXPECT_EQ(t.message_log().back(), "A -> B: caf\xC3\xA9\xEF\xBF\xBD");  // the invalid byte becomes U+FFFD
    EXPECT_EQ(t.buffered_bytes(), 0u);
}

TEST(FsdTraffic, OverlongLinesAreSkipped) {
    FsdTraffic t;
    const std::string chunk(1000, 'x');
    // 20,000 bytes arrive without a line feed. The buffer must stay within the limit throughout,
    // and the line counts once however many chunks it spans.
    for (int i = 0; i < 20; ++i) {
        feed(t, chunk);
        EXPECT_LE(t.buffered_bytes(), kFsdMaxLineBytes);
    }
    EXPECT_EQ(t.overlong_lines(), 1u);
    // Everything up to the next line feed still belongs to the skipped line and is thrown away.
    // Reading resumes right after it, so AFTER is parsed.
    feed(t, "still the same line\n@N:AFTER:1200:1:1:2:100:0:0:0\n");
    EXPECT_TRUE(t.pilots().contains("AFTER"));

    // An overlong line that arrives whole with its line feed.
    feed(t, std::string(kFsdMaxLineBytes + 1, 'y') + "\n@N:NEXT:1200:1:1:2:100:0:0:0\n");
    EXPECT_EQ(t.overlong_lines(), 2u);
    EXPECT_TRUE(t.pilots().contains("NEXT"));
    // A line of exactly the limit is still read.
    std::string full = "#TMA:B:";
    // Pads the line to the limit, counting the seven bytes of "#TMA:B:" and leaving out the line
    // feed.
    full += std::string(kFsdMaxLineBytes - full.size(), 'z');
    feed(t, full + "\n");
    EXPECT_EQ(t.overlong_lines(), 2u);
    // The logged text is the limit less those seven bytes, so nothing was cut off.
    EXPECT_EQ(t.message_log().back().size(), std::string("A -> B: ").size() + kFsdMaxLineBytes - 7);
}

TEST(FsdTraffic, PilotsExpireStationsStay) {
    FsdTraffic t;
    feed(t, "@N:OTHER:1200:1:1:2:100:0:0:0\n%EGLL_TWR:18700:4:50:5:51.47:-0.46\n");
    // The limit is inclusive: at 44.9 seconds the pilot stays, at exactly 45 it goes.
    t.expire_pilots(t0 + 44900ms);
    EXPECT_TRUE(t.pilots().contains("OTHER"));
    t.expire_pilots(t0 + 45s);
    EXPECT_TRUE(t.pilots().empty());
    // Even 10,000 hours later the station remains, since this call removes pilots alone.
    t.expire_pilots(t0 + 10000h);
    EXPECT_EQ(t.atc_stations().size(), 1u);
}

TEST(FsdTraffic, TablesAndLogAreCapped) {
    FsdTraffic t;
    std::string lines;
    // Fifty callsigns more than each table holds. The two caps are separate: station lines that
    // follow the pilot overflow in the same feed are still stored.
    for (std::size_t i = 0; i < kFsdMaxPilots + 50; ++i) lines += "@N:P" + std::to_string(i) + ":1200:1:1:2:100:0:0:0\n";
    for (std::size_t i = 0; i < kFsdMaxStations + 50; ++i) lines += "%S" + std::to_string(i) + ":18700:4:50:5:1:2\n";
    feed(t, lines);
    EXPECT_EQ(t.pilots().size(), kFsdMaxPilots);
    EXPECT_EQ(t.atc_stations().size(), kFsdMaxStations);
    // Known callsigns are still updated when the table is full.
    feed(t, "@N:P0:7700:1:1:2:100:0:0:0\n", t0 + 1s);
    EXPECT_EQ(t.pilots().at("P0").squawk, 7700);

    for (int i = 1; i <= 41; ++i) t.push_log("line " + std::to_string(i));
    EXPECT_EQ(t.message_log().size(), kFsdMaxLogLines);
    EXPECT_EQ(t.message_log().front(), "line 2");
    EXPECT_EQ(t.message_log().back(), "line 41");
}
