/*
 * Checks how a UserProfile becomes text and comes back, and what loading and saving do to the file
 * on disk. The parsing tests give lines to parse and look at the fields and at
 * file_record.unused_lines; the writing tests look for exact lines in to_text. The file tests work
 * in a ScratchDir and take a record through load, change and save in that order, because
 * file_record carries what the load found into the first save, which decides from it whether the
 * old file is copied, replaced or left alone.
 */
#include "corvane/config/user_profile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {


// The exact text of a default record, compared byte for byte, so a changed default, key, order of
// keys or number of decimals has to be changed here too. It also serves as the sample of a file in
// which every line is taken and which gives no load notice.
constexpr std::string_view kDefaultText =
    "# Corvane User Profile\n"
    "[profile]\n"
    "profile_name = \"Default Pilot\"\n"
    "callsign = \"N172SP\"\n"
    "zephra_dir = \".\"\n"
    "last_aircraft = \"Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf\"\n"
    "last_livery = \"Default\"\n"
    "last_airport = \"KSEA\"\n"
    "time_of_day_hours = 10.50\n"
    "wind_speed_mps = 3.00\n"
    "wind_from_deg = 210.0\n"
    "audio_muted = false\n"
    "mp_enabled = false\n"
    "mp_bind_addr = \"0.0.0.0:49050\"\n"
    "mp_peer_addr = \"127.0.0.1:49051\"\n"
    "auto_hide_menubar = true\n"
    "vatsim_cid = \"1000000\"\n"
    "vatsim_server = \"127.0.0.1:6809\"\n"
    "vatsim_aircraft_icao = \"B738\"\n"
    "udp_allowed_senders = \"\"\n"
    "\n"
    "[logbook]\n"
    "total_flight_sec = 0.0\n"
    "total_landings = 0\n"
    "max_mach = 0.00\n"
    "max_altitude_ft = 0\n"
    "aircraft_flown = 0\n"
    "\n"
    "[joystick]\n"
    "joy_enabled = true\n"
    "joy_deadzone = 0.040\n"
    "joy_response_curve = 0.350\n"
    "joy_invert_pitch = false\n"
    "joy_invert_throttle = false\n"
    "\n"
    "[quick_looks]\n"
    "quick_look_0 = \"0.000,0.000,0.000,0.0,0.0\"\n"
    "quick_look_1 = \"0.000,0.080,0.000,0.0,42.0\"\n"
    "quick_look_2 = \"0.000,-0.060,0.000,0.0,-36.0\"\n"
    "quick_look_3 = \"0.000,0.000,0.000,0.0,0.0\"\n"
    "quick_look_4 = \"-0.040,0.000,0.000,-68.0,-4.0\"\n"
    "quick_look_5 = \"0.000,0.000,0.000,0.0,0.0\"\n"
    "quick_look_6 = \"0.040,0.000,0.000,68.0,-4.0\"\n"
    "quick_look_7 = \"0.000,0.000,0.000,0.0,0.0\"\n"
    "quick_look_8 = \"0.000,0.020,-0.140,0.0,-10.0\"\n"
    "quick_look_9 = \"0.000,0.000,0.000,0.0,0.0\"\n";

// Compares the records field by field but leaves out file_record, so that a loaded record can
// equal one made in memory. Floats are compared exactly: a value used in a round trip must survive
// the decimals the writer gives it. A new profile field needs its line here, or the round trip
// tests will not notice when it is lost.
void expect_same(const UserProfile& a, const UserProfile& b) {
    EXPECT_EQ(a.profile_name, b.profile_name);
    EXPECT_EQ(a.callsign, b.callsign);
    EXPECT_EQ(a.zephra_dir, b.zephra_dir);
    EXPECT_EQ(a.last_aircraft, b.last_aircraft);
    EXPECT_EQ(a.last_livery, b.last_livery);
    EXPECT_EQ(a.last_airport, b.last_airport);
    EXPECT_EQ(a.time_of_day_hours, b.time_of_day_hours);
    EXPECT_EQ(a.wind_speed_mps, b.wind_speed_mps);
    EXPECT_EQ(a.wind_from_deg, b.wind_from_deg);
    EXPECT_EQ(a.audio_muted, b.audio_muted);
    EXPECT_EQ(a.mp_enabled, b.mp_enabled);
    EXPECT_EQ(a.mp_bind_addr, b.mp_bind_addr);
    EXPECT_EQ(a.mp_peer_addr, b.mp_peer_addr);
    EXPECT_EQ(a.auto_hide_menubar, b.auto_hide_menubar);
    EXPECT_EQ(a.vatsim_cid, b.vatsim_cid);
    EXPECT_EQ(a.vatsim_server, b.vatsim_server);
    EXPECT_EQ(a.vatsim_aircraft_icao, b.vatsim_aircraft_icao);
    EXPECT_EQ(a.udp_allowed_senders, b.udp_allowed_senders);
    EXPECT_EQ(a.total_flight_sec, b.total_flight_sec);
    EXPECT_EQ(a.total_landings, b.total_landings);
    EXPECT_EQ(a.max_mach, b.max_mach);
    EXPECT_EQ(a.max_altitude_ft, b.max_altitude_ft);
    EXPECT_EQ(a.aircraft_flown, b.aircraft_flown);
    EXPECT_EQ(a.joy_enabled, b.joy_enabled);
    EXPECT_EQ(a.joy_deadzone, b.joy_deadzone);
    EXPECT_EQ(a.joy_response_curve, b.joy_response_curve);
    EXPECT_EQ(a.joy_invert_pitch, b.joy_invert_pitch);
    EXPECT_EQ(a.joy_invert_throttle, b.joy_invert_throttle);
    // The slot number goes into the message because the loop would otherwise report the same
    // source line for each slot.
    for (std::size_t i = 0; i < kQuickLookSlots; ++i) EXPECT_EQ(a.quick_looks[i], b.quick_looks[i]) << "slot " << i;
}

TEST(UserProfile, DefaultsWriteTheGoldenText) {
    EXPECT_EQ(UserProfile{}.to_text(), kDefaultText);
    // Reading the default text back gives the defaults again.
    expect_same(UserProfile::parse(kDefaultText), UserProfile{});
}

// Shows the rounding of each number to its written decimals. 7.125 and 12.25 are exact in binary,
// so they are true ties and go to the even digit, 7.12 and 12.2; -179.96 rounds to -180.0 and
// 12500.6 to 12501. Quotes inside a name are written as they are, with no escape.
TEST(UserProfile, EditedRecordWritesItsValues) {
    UserProfile p;
    p.profile_name = "Ada \"Ace\" L";
    p.zephra_dir = "/opt/zephra";
    p.time_of_day_hours = 7.125f;
    p.wind_from_deg = 5.04f;
    p.audio_muted = true;
    p.total_flight_sec = 3725.46f;
    p.total_landings = 12;
    p.max_mach = 0.456f;
    p.max_altitude_ft = 12500.6f;
    p.joy_deadzone = 0.1f;
    p.quick_looks[3] = QuickLook{0.1234f, -0.5f, 2.0f, -179.96f, 12.25f};
    p.udp_allowed_senders = "192.168.1.0/24, 10.0.0.7";
    const std::string text = p.to_text();
    // Each expected line ends in its line break, so a value with extra decimals does not pass as a
    // match of its first digits.
    for (const char* line :
         {"profile_name = \"Ada \"Ace\" L\"\n", "zephra_dir = \"/opt/zephra\"\n", "time_of_day_hours = 7.12\n",
          "wind_from_deg = 5.0\n", "audio_muted = true\n", "total_flight_sec = 3725.5\n", "total_landings = 12\n",
          "max_mach = 0.46\n", "max_altitude_ft = 12501\n", "joy_deadzone = 0.100\n",
          "quick_look_3 = \"0.123,-0.500,2.000,-180.0,12.2\"\n",
          "udp_allowed_senders = \"192.168.1.0/24, 10.0.0.7\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Each case is a whole profile of one line, so the fields it does not name stay at their defaults.
// A pointer to member lets one table cover several float fields.
TEST(UserProfile, LoaderClampsAndWraps) {
    struct Case {
        const char* line;
        float UserProfile::*field;
        float expected;
    };
    // There are two ranges at work. A number inside the wide one is taken and then clamped or
    // wrapped: 48 hours becomes 24, a wind of 150 becomes 50, and 3599.5 degrees less nine turns
    // of 360 is 359.5. A number that is not finite or lies outside the wide range, or a text that
    // is not one number, leaves the default, as with 10.5 hours or a dead zone of 0.04.
    const Case cases[] = {
        {"time_of_day_hours = 30", &UserProfile::time_of_day_hours, 24.0f},
        {"time_of_day_hours = -1", &UserProfile::time_of_day_hours, 0.0f},
        {"time_of_day_hours = 13.75", &UserProfile::time_of_day_hours, 13.75f},
        {"time_of_day_hours = nan", &UserProfile::time_of_day_hours, 10.5f},  // keeps its value
        {"time_of_day_hours = inf", &UserProfile::time_of_day_hours, 10.5f},  // beyond its limit: skipped
        {"time_of_day_hours = 48", &UserProfile::time_of_day_hours, 24.0f},
        {"time_of_day_hours = -24", &UserProfile::time_of_day_hours, 0.0f},
        {"wind_speed_mps = 150", &UserProfile::wind_speed_mps, 50.0f},
        {"wind_from_deg = -3600", &UserProfile::wind_from_deg, 0.0f},
        {"wind_from_deg = 3599.5", &UserProfile::wind_from_deg, 359.5f},
        {"joy_deadzone = 1", &UserProfile::joy_deadzone, 0.35f},
        {"joy_response_curve = -10", &UserProfile::joy_response_curve, 0.0f},
        {"wind_speed_mps = -4", &UserProfile::wind_speed_mps, 0.0f},
        {"wind_speed_mps = 80", &UserProfile::wind_speed_mps, 50.0f},
        {"wind_from_deg = -90", &UserProfile::wind_from_deg, 270.0f},
        {"wind_from_deg = 720", &UserProfile::wind_from_deg, 0.0f},
        {"wind_from_deg = 370.5", &UserProfile::wind_from_deg, 10.5f},
        {"wind_from_deg = -360", &UserProfile::wind_from_deg, 0.0f},
        {"wind_from_deg = inf", &UserProfile::wind_from_deg, 210.0f},
        {"joy_deadzone = 0.9", &UserProfile::joy_deadzone, 0.35f},
        {"joy_deadzone = -0.1", &UserProfile::joy_deadzone, 0.0f},
        {"joy_response_curve = 7", &UserProfile::joy_response_curve, 2.5f},
        {"max_mach = -1", &UserProfile::max_mach, 0.0f},
        {"max_altitude_ft = -100", &UserProfile::max_altitude_ft, 0.0f},
        {"max_mach = abc", &UserProfile::max_mach, 0.0f},
        {"max_mach = -0", &UserProfile::max_mach, 0.0f},
        {"joy_deadzone = -0.0", &UserProfile::joy_deadzone, 0.0f},
        {"joy_deadzone = 0.1 0.2", &UserProfile::joy_deadzone, 0.04f},
        {"joy_deadzone =", &UserProfile::joy_deadzone, 0.04f},
    };
    for (const Case& c : cases) {
        const UserProfile p = UserProfile::parse(c.line);
        EXPECT_EQ(p.*c.field, c.expected) << c.line;
        // Equality cannot tell -0.0 from 0.0, so the sign is checked on its own. Inputs such as -0
        // and -360 degrees could otherwise leave a negative zero, which would be written with a
        // minus sign.
        EXPECT_FALSE(std::signbit(p.*c.field)) << c.line;
    }
}

TEST(UserProfile, LogbookTotalsLoadFiniteAndNotNegative) {
    // A total that is not finite, or past what any run could log (1e10 s,
    // Mach 50, 1,000,000 ft), is refused and the line counts as unused.
    struct Case {
        const char* value;
        double flight_sec;  // of "total_flight_sec = <value>"
        float maximum;      // of "max_mach" and "max_altitude_ft"
        std::size_t unused_lines;
    };
    // 1e10 separates the limits: it is just allowed as seconds but far past those of Mach and
    // feet, so one line is taken and two are refused. Negative values within range are taken as 0
    // and do not count as unused.
    const Case cases[] = {
        {"49.5", 49.5, 49.5f, 0},   {"-5", 0.0, 0.0f, 0},      {"-0", 0.0, 0.0f, 0},
        {"1e39", 7.0, 7.0f, 3},     {"nan", 7.0, 7.0f, 3},     {"inf", 7.0, 7.0f, 3},
        {"1e10", 1e10, 7.0f, 2},
        {"-inf", 7.0, 7.0f, 3},     {"12 h", 7.0, 7.0f, 3},
    };
    for (const Case& c : cases) {
        // The three totals are first set to 7, then given the value under test. A refused value
        // leaves the 7, while one that is taken and clamped gives 0; with the default of 0 as the
        // starting point the two would look the same.
        const UserProfile p = UserProfile::parse(fmt::format(
            "total_flight_sec = 7\nmax_mach = 7\nmax_altitude_ft = 7\n"
            "total_flight_sec = {0}\nmax_mach = {0}\nmax_altitude_ft = {0}\n",
            c.value));
        EXPECT_EQ(p.total_flight_sec, c.flight_sec) << c.value;
        EXPECT_FALSE(std::signbit(p.total_flight_sec)) << c.value;
        EXPECT_EQ(p.max_mach, c.maximum) << c.value;
        EXPECT_EQ(p.max_altitude_ft, c.maximum) << c.value;
        EXPECT_EQ(p.file_record.unused_lines, c.unused_lines) << c.value;
    }
    // The file's text is the same as for a float total.
    UserProfile p;
    // The total is held as a double, and is still written with one decimal.
    p.total_flight_sec = 5400.0;
    EXPECT_NE(p.to_text().find("\ntotal_flight_sec = 5400.0\n"), std::string::npos);
}

TEST(UserProfile, TheLoaderCountsTheLinesItCouldNotUse) {
    struct Case {
        std::string_view text;
        std::size_t unused;
    };
    // A line counts once when its key is unknown, its value is refused or it has no equals sign.
    // Blank lines, comments and section heads do not count, even for a made-up section. The
    // damaged callsign counts although a text with bad bytes is still loaded, with replacement
    // characters, as MissingOrDamagedFiles shows; the count is what makes the first save keep the
    // original bytes.
    const Case cases[] = {
        {kDefaultText, 0},                                     // every line taken
        {"# note\n\n[made_up]\n   \n", 0},                 // nothing to take
        {"callsign = X\nno equals sign\n", 1},
        {"unknown_key = 1\nCallsign = Y\n", 2},               // keys are case-sensitive
        {"max_mach = abc\ntotal_landings = -3\n", 2},
        {"quick_look_3 = \"1,2,3\"\nquick_look_10 = \"1,2,3,4,5\"\n", 2},
        {"time_of_day_hours = 30\njoy_deadzone = 0.9\n", 0},  // clamped is taken
        {"callsign = \"G-\xff\"\nlast_airport = EGLL\n", 1}, // a damaged byte
        {"max_altitude_ft = 9000\ntotal_lan", 1},               // cut in mid-line
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserProfile::parse(c.text).file_record.unused_lines, c.unused) << c.text;
}

// Covers the values that are not floats: whole-number counters, true or false flags, and texts
// with or without quotes.
TEST(UserProfile, CountersFlagsAndTexts) {
    struct CounterCase {
        const char* value;
        std::optional<std::uint32_t> parsed;  // none: the field keeps its value
    };
    // 4294967295 is the largest value of 32 bits and is taken; one more is refused, and does not
    // wrap to 0. A minus sign is refused too, unlike in the float totals, where a small negative
    // number becomes 0. A fraction, a hexadecimal form and an empty value are also refused.
    const CounterCase counters[] = {{"7", 7u},  {"+7", 7u}, {"-3", {}},  {"4294967296", {}},
                                    {"4294967295", 4294967295u}, {"3.0", {}}, {"", {}}, {"0x10", {}}};
    // Landings start from 5 and aircraft from the default 0, so a refused value is seen to keep
    // whatever the field held. The last line has no line break, which shows that the end of the
    // text also ends a line.
    for (const CounterCase& c : counters) {
        const UserProfile p = UserProfile::parse(std::string("total_landings = 5\ntotal_landings = ") + c.value +
                                                 "\naircraft_flown = " + c.value);
        EXPECT_EQ(p.total_landings, c.parsed.value_or(5u)) << c.value;
        EXPECT_EQ(p.aircraft_flown, c.parsed.value_or(0u)) << c.value;
    }

    struct FlagCase {
        const char* line;
        bool UserProfile::*field;
        bool expected;
    };
    // Only the exact lower-case word gives true in these cases. auto_hide_menubar is true by
    // default, so its case with 1 shows that another word sets the flag to false and does not just
    // leave it as it was.
    const FlagCase flags[] = {
        {"audio_muted = TRUE", &UserProfile::audio_muted, false},
        {"audio_muted = yes", &UserProfile::audio_muted, false},
        {"audio_muted = true", &UserProfile::audio_muted, true},
        {"auto_hide_menubar = \"true\"", &UserProfile::auto_hide_menubar, true},  // quotes go first
        {"auto_hide_menubar = 1", &UserProfile::auto_hide_menubar, false},
        {"joy_enabled = false", &UserProfile::joy_enabled, false},
        {"joy_invert_pitch=true", &UserProfile::joy_invert_pitch, true},
        {"mp_enabled = true", &UserProfile::mp_enabled, true},
        {"joy_invert_throttle = true", &UserProfile::joy_invert_throttle, true},
    };
    for (const FlagCase& c : flags) EXPECT_EQ(UserProfile::parse(c.line).*c.field, c.expected) << c.line;

    // The callsign value has three quotes in front and two behind. One goes from each end, which
    // leaves two in front and one behind. Further quotes must stay, since the writer puts its own
    // pair around a text that may have quotes of its own.
    const UserProfile p = UserProfile::parse(
        "callsign = \"\"\"N42 \"\"\n"           // the writer's pair of quotes goes
        "  profile_name   =   Plain words  \n"  // quotes are optional
        "vatsim_server = a=b\n"                 // split at the first "=" only
        "Callsign = ignored\n"                  // keys are case-sensitive
        "zephra_dir = \"/data/zephra\"\n"
        "no equals sign here\n");
    EXPECT_EQ(p.callsign, "\"\"N42 \"");
    EXPECT_EQ(p.profile_name, "Plain words");
    EXPECT_EQ(p.vatsim_server, "a=b");
    EXPECT_EQ(p.zephra_dir, fs::path("/data/zephra"));
}

// A quick look needs exactly five numbers after the pieces that are not finite numbers have been
// dropped. So 1,2,x,3,4,5 is taken as 1 to 5, while four or six good numbers are refused and the
// slot keeps its default.
TEST(UserProfile, QuickLookLines) {
    struct Case {
        const char* line;
        std::size_t slot;
        QuickLook expected;
    };
    const QuickLook def3{};
    // The slot is the one to look at, which for a refused index is a neighbour that a clamped
    // index would have hit: 9 for index 10, and 0 for -1 or no index. Slot 1 has a default that is
    // not zero, so its line of zeros shows that the line was really applied.
    const Case cases[] = {
        {"quick_look_3 = \"1,2,x,3,4,5\"", 3, {1, 2, 3, 4, 5}},
        {"quick_look_3 = \"1,2,3,4\"", 3, def3},
        {"quick_look_3 = \"1,2,3,4,5,6\"", 3, def3},
        {"quick_look_3 = 1, 2 ,3,4 , 5", 3, {1, 2, 3, 4, 5}},
        {"quick_look_+3 = \"1,2,3,4,5\"", 3, {1, 2, 3, 4, 5}},
        {"quick_look_3 = \"1,2,nan,3,4,5\"", 3, {1, 2, 3, 4, 5}},  // a non-finite piece is dropped
        {"quick_look_1 = \"0,0,0,0,0\"", 1, {}},
        {"quick_look_10 = \"1,2,3,4,5\"", 9, {}},
        {"quick_look_-1 = \"1,2,3,4,5\"", 0, {}},
        {"quick_look_ = \"1,2,3,4,5\"", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(UserProfile::parse(c.line).quick_looks[c.slot], c.expected) << c.line;
    // An ignored index leaves every slot at its default.
    const UserProfile ten = UserProfile::parse("quick_look_10 = \"1,2,3,4,5\"");
    // Looks at all the slots, because a wrong index could land in one that the table above does
    // not check.
    for (std::size_t i = 0; i < kQuickLookSlots; ++i) EXPECT_EQ(ten.quick_looks[i], UserProfile{}.quick_looks[i]);
}

// Hostile profiles: a value no pilot's profile holds is skipped with the
// loader's warning (an unused line) and the field keeps its previous value.
TEST(HostileFiles, ProfileValuesOutOfRangeAreSkipped) {
    struct Case {
        std::string line;
        bool taken;
    };
    // 1,048,576 characters, to show that a very long value is refused by the same rule as one that
    // is a single byte too long.
    const std::string megabyte(1u << 20, 'N');
    // The pairs mark the edges: a callsign of 16 bytes is taken and 17 refused, an address of 262
    // taken and 263 refused, a livery of 4096 taken and 4097 refused. In a quick look the first
    // three numbers go to 5 either way, the fourth to 180 and the fifth to 90. For the other
    // numbers the limit here is the wide one, past which a value is skipped and no longer clamped.
    const Case cases[] = {
        {"quick_look_3 = \"1e30,-3e38,0,0,0\"", false},
        {"quick_look_3 = \"0,0,5.5,0,0\"", false},
        {"quick_look_3 = \"0,0,0,181,0\"", false},
        {"quick_look_3 = \"0,0,0,0,-90.5\"", false},
        {"quick_look_3 = \"-5,5,-5,-180,90\"", true},
        {"callsign = \"" + megabyte + "\"", false},
        {"callsign = \"" + std::string(17, 'N') + "\"", false},
        {"callsign = \"" + std::string(16, 'N') + "\"", true},
        {"profile_name = \"" + std::string(129, 'P') + "\"", false},
        {"vatsim_cid = \"" + std::string(17, '1') + "\"", false},
        {"vatsim_aircraft_icao = \"" + std::string(17, 'B') + "\"", false},
        {"last_airport = \"" + std::string(17, 'K') + "\"", false},
        {"vatsim_server = \"" + std::string(263, 'h') + "\"", false},
        {"mp_peer_addr = \"" + std::string(262, 'h') + "\"", true},
        {"last_aircraft = \"" + std::string(4097, 'a') + "\"", false},
        {"zephra_dir = \"" + std::string(4097, 'z') + "\"", false},
        {"last_livery = \"" + std::string(4097, 'l') + "\"", false},
        {"last_livery = \"" + std::string(4096, 'l') + "\"", true},
        {"udp_allowed_senders = \"" + std::string(4097, '1') + "\"", false},
        {"max_altitude_ft = 3.4e38", false},
        {"max_mach = 50.5", false},
        {"max_mach = 50", true},
        {"max_mach = -1e30", false},
        {"max_altitude_ft = -1000001", false},
        {"total_flight_sec = 1e30", false},
        {"total_flight_sec = -1e30", false},
        {"time_of_day_hours = 1e30", false},
        {"time_of_day_hours = 48.01", false},
        {"time_of_day_hours = -24.01", false},
        {"time_of_day_hours = -inf", false},
        {"wind_speed_mps = 3.4e38", false},
        {"wind_speed_mps = 150.5", false},
        {"wind_speed_mps = -151", false},
        {"wind_from_deg = 1e30", false},
        {"wind_from_deg = -3601", false},
        {"joy_deadzone = 1.5", false},
        {"joy_deadzone = -3e38", false},
        {"joy_response_curve = 11", false},
        {"joy_response_curve = 1e30", false},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that a failure does not print the megabyte line.
        SCOPED_TRACE(c.line.substr(0, 40));
        const UserProfile p = UserProfile::parse(c.line + "\n");
        EXPECT_EQ(p.file_record.unused_lines, c.taken ? 0u : 1u);
        // A skipped line leaves the whole record at its defaults.
        if (!c.taken) {
            EXPECT_EQ(p.to_text(), UserProfile{}.to_text());
        }
    }
}

// The weather of a damaged profile: none of it is applied, the defaults
// stay, and the start-up notice counts the three lines.
TEST(HostileFiles, ProfileWeatherOutOfRangeGivesTheNoticeAndKeepsTheDefaults) {
    test::ScratchDir t;
    // The good callsign stands beside the three bad lines to show that lines are judged one by
    // one: a refused value does not cost the rest of the file.
    const fs::path path = t.write("corvane/corvane.toml",
                                  "[profile]\ncallsign = \"N42\"\ntime_of_day_hours = 1e30\n"
                                  "wind_speed_mps = 3.4e38\nwind_from_deg = 1e30\n");
    const UserProfile p = UserProfile::load(path);
    EXPECT_EQ(p.callsign, "N42");
    EXPECT_EQ(p.time_of_day_hours, UserProfile{}.time_of_day_hours);
    EXPECT_EQ(p.wind_speed_mps, UserProfile{}.wind_speed_mps);
    EXPECT_EQ(p.wind_from_deg, UserProfile{}.wind_from_deg);
    EXPECT_EQ(profile_load_notice(p),
              "3 lines of corvane.toml could not be used; the first save keeps the old file as corvane.toml.bak.");
}

// What a save writes of the logbook reads back: totals at the loader's
// limits come back equal, totals past them (as a long run in memory could
// hold) are written at the limits, and a total that is not a number as 0.
TEST(HostileFiles, LogbookTotalsSaveWhatTheLoaderTakesBack) {
    // The first three values are what the record holds in memory, the last three what must come
    // back after a save and a load.
    struct Case {
        double flight_sec;
        float mach, altitude_ft;
        double saved_flight_sec;
        float saved_mach, saved_altitude_ft;
    };
    const float nan = std::nanf("");
    const float huge = 3.4e38f;
    // Infinity is held to the limit like any number that is too large, but a value that is not a
    // number has no nearer end and becomes 0, as do negative ones. The last row has values that
    // fit their written decimals exactly (one for seconds, two for Mach, none for feet), so they
    // can be compared without a tolerance.
    const Case cases[] = {
        {kTotalFlightMaxSec, kMaxMachLimit, kMaxAltitudeLimitFt, kTotalFlightMaxSec, kMaxMachLimit, kMaxAltitudeLimitFt},
        {1e30, huge, huge, kTotalFlightMaxSec, kMaxMachLimit, kMaxAltitudeLimitFt},
        {INFINITY, INFINITY, INFINITY, kTotalFlightMaxSec, kMaxMachLimit, kMaxAltitudeLimitFt},
        {std::nan(""), nan, nan, 0.0, 0.0f, 0.0f},
        {-5.0, -huge, -1.0f, 0.0, 0.0f, 0.0f},
        {3725.5, 0.5f, 12501.0f, 3725.5, 0.5f, 12501.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} s, Mach {}, {} ft", c.flight_sec, c.mach, c.altitude_ft));
        test::ScratchDir t;
        UserProfile p;
        p.total_flight_sec = c.flight_sec;
        p.max_mach = c.mach;
        p.max_altitude_ft = c.altitude_ft;
        ASSERT_TRUE(p.save(profile_path(t.path)));
        const UserProfile back = UserProfile::load(profile_path(t.path));
        // A limit that the writer allowed but the loader refused would show up here as an unused
        // line, so the two must move together.
        EXPECT_EQ(back.file_record.unused_lines, 0u);
        EXPECT_EQ(back.total_flight_sec, c.saved_flight_sec);
        EXPECT_EQ(back.max_mach, c.saved_mach);
        EXPECT_EQ(back.max_altitude_ft, c.saved_altitude_ft);
        EXPECT_EQ(profile_load_notice(back), "");
    }
}

// Whatever the record holds, a save writes only lines the loader takes: a
// file the program wrote is read whole (so it never makes a copy of
// itself) and comes back as it was written. Texts past their limits (cut
// on a character boundary), bytes that are not UTF-8, numbers that are not
// finite or lie past their ranges, quick looks off the flight deck.
TEST(HostileFiles, EveryLineASaveWritesIsReadBack) {
    const std::string cjk = "\xe6\xa9\x9f";  // U+6A5F, three bytes
    // Repeats the three-byte character until the text is longer than the limit. With a limit of
    // 128 bytes that is 43 characters, or 129 bytes. As the characters are three bytes wide, a cut
    // made by bytes alone could fall inside one.
    const auto past = [&](std::size_t max_bytes) {
        std::string s;
        while (s.size() <= max_bytes) s += cjk;
        return s;
    };
    const float nan = std::nanf("");
    UserProfile p;
    p.profile_name = past(kProfileNameMaxBytes);
    p.callsign = past(kProfileCallsignMaxBytes);
    // Bad bytes and too great a length together: the text has to be repaired and cut in the same
    // save.
    p.zephra_dir = "/srv/\xff\xfe" + past(kProfilePathMaxBytes);
    p.last_aircraft = past(kProfilePathMaxBytes);
    p.last_livery = "Bad \xc3 byte " + past(kProfileLiveryMaxBytes);
    p.last_airport = past(kProfileAirportMaxBytes);
    p.mp_bind_addr = past(kProfileAddressMaxBytes);
    p.mp_peer_addr = "\x80";
    p.vatsim_cid = past(kProfileCidMaxBytes);
    p.vatsim_server = past(kProfileAddressMaxBytes);
    p.vatsim_aircraft_icao = past(kProfileAircraftTypeMaxBytes);
    p.udp_allowed_senders = past(kProfileSenderListMaxBytes);
    p.time_of_day_hours = nan;
    p.wind_speed_mps = INFINITY;
    p.wind_from_deg = -INFINITY;
    p.joy_deadzone = 3.4e38f;
    p.joy_response_curve = -1.0f;
    // The first slot mixes a value that is not a number, values past their limits and an infinite
    // one. The second has values just inside, where the rounding matters: 4.9999 is written as
    // 5.000, 179.99 as 180.0 and 89.99 as 90.0, so the loader has to take the limits themselves.
    p.quick_looks[0] = QuickLook{nan, 6.0f, -1e30f, 400.0f, -INFINITY};
    p.quick_looks[1] = QuickLook{4.9999f, -5.0f, 0.0f, 179.99f, 89.99f};

    const std::string text = p.to_text();
    const UserProfile back = UserProfile::parse(text);
    // No unused lines means that the next run can treat the file as read whole, and equal text
    // means that another save changes nothing. Together they keep a run from copying its own
    // output over the user's saved original.
    EXPECT_EQ(back.file_record.unused_lines, 0u);
    EXPECT_EQ(back.to_text(), text);
    // A text past its limit is cut to it, on a character boundary, with the
    // cut's mark; one within it comes back as held.
    EXPECT_EQ(back.profile_name, p.profile_name.substr(0, 41 * cjk.size()) + std::string(kCutMark));
    EXPECT_TRUE(is_valid_utf8(back.profile_name));
    // The lone lead byte becomes one replacement character, and the blank after it is kept. That
    // character takes three bytes where the bad one took one, so a repair can lengthen a text; the
    // limit has to hold for the repaired text, as the next check asks.
    EXPECT_TRUE(back.last_livery.starts_with("Bad \xef\xbf\xbd byte \xe6\xa9\x9f")) << back.last_livery.substr(0, 20);
    EXPECT_LE(back.last_livery.size(), kProfileLiveryMaxBytes);
    EXPECT_EQ(back.mp_peer_addr, "\xef\xbf\xbd");
    // Numbers: not a number as the default, the rest held to their ranges.
    EXPECT_EQ(back.time_of_day_hours, UserProfile{}.time_of_day_hours);
    EXPECT_EQ(back.wind_speed_mps, 50.0f);
    // A direction wraps and is not held to an end, and an infinite one has no place on the circle,
    // so it comes back as the default. The infinite wind speed above does have a nearest end, 50.
    EXPECT_EQ(back.wind_from_deg, UserProfile{}.wind_from_deg);
    EXPECT_EQ(back.joy_deadzone, 0.35f);
    EXPECT_EQ(back.joy_response_curve, 0.0f);
    EXPECT_EQ(back.quick_looks[0], (QuickLook{0.0f, 5.0f, -5.0f, 180.0f, -90.0f}));
    EXPECT_EQ(back.quick_looks[1], (QuickLook{5.0f, -5.0f, 0.0f, 180.0f, 90.0f}));
}

// A key is found by its name alone, under whichever section it stands or before the first one. Key
// names therefore have to be unique across the whole file.
TEST(UserProfile, SectionsAreNotTracked) {
    const UserProfile p = UserProfile::parse(
        "callsign = \"BEFORE1\"\n"
        "[joystick]\n"
        "last_airport = \"KBFI\"\n"
        "[made_up]\n"
        "max_mach = 0.8\n"
        "# max_mach = 0.9\n"
        "max_mach = 0.7\n");  // the later line wins
    EXPECT_EQ(p.callsign, "BEFORE1");
    EXPECT_EQ(p.last_airport, "KBFI");
    // 0.7 is the last setting that counts; the 0.9 sits in a comment.
    EXPECT_EQ(p.max_mach, 0.7f);
}

TEST(UserProfile, MissingOrDamagedFiles) {
    test::ScratchDir t;
    // A missing file and a folder both give default values, and expect_same does not see how they
    // differ. The difference is in file_record.state, Missing or Unreadable, which the tests of
    // saving look at.
    expect_same(UserProfile::load(t.path / "nope.toml"), UserProfile{});
    expect_same(UserProfile::load(t.path), UserProfile{});  // a folder, not a file

    // CR LF line ends, a damaged byte and a write cut off in mid-line: what
    // can be read is kept, the rest stays at the defaults.
    const fs::path f = t.write("corvane.toml",
                               "# Corvane User Profile\r\n[profile]\r\ncallsign = \"G-ABCD\"\r\n"
                               "profile_name = \"Bad \xff\xfe byte\"\r\nlast_airport = \"EGLL\"\r\n"
                               "max_altitude_ft = 9000\r\ntotal_lan");
    const UserProfile p = UserProfile::load(f);
    EXPECT_EQ(p.callsign, "G-ABCD");
    EXPECT_EQ(p.last_airport, "EGLL");
    EXPECT_EQ(p.max_altitude_ft, 9000.0f);
    // Each of the two bad bytes gets its own replacement character, and the good text around them
    // is kept.
    EXPECT_EQ(p.profile_name, "Bad \xef\xbf\xbd\xef\xbf\xbd byte");
    EXPECT_EQ(p.total_landings, 0u);
    EXPECT_EQ(p.wind_from_deg, 210.0f);

    // Binary junk loads as the defaults without stopping.
    std::string junk;
    // 7919 is odd, so its multiples go through all 256 byte values before they repeat, zero bytes
    // and line breaks included, 16 times over in 4096 bytes. The pattern is the same on each run,
    // so a failure can be repeated.
    for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 7919) & 0xFF));
    t.write("corvane.toml", junk);
    (void)UserProfile::load(f);
}

TEST(UserProfile, SaveCreatesTheFolderAndRoundTrips) {
    test::ScratchDir t;
    const fs::path path = profile_path(t.path);
    EXPECT_EQ(path, t.path / "corvane" / "corvane.toml");
    // Makes sure that the folder does not exist yet, so that it has to come from the save.
    ASSERT_FALSE(fs::exists(t.path / "corvane"));

    // The numbers are exact in binary and fit the decimals of their lines, such as 18.25 with two
    // and 0.125 with three, so expect_same can ask for equality. A value like 7.125 hours would
    // come back changed. The landings are at the top of their 32 bits.
    UserProfile p;
    p.profile_name = "Round Trip";
    p.callsign = "D-EFGH";
    p.zephra_dir = "/srv/zephra 10";
    p.last_livery = "Club Blue";
    p.time_of_day_hours = 18.25f;
    p.wind_speed_mps = 12.5f;
    p.wind_from_deg = 359.5f;
    p.mp_enabled = true;
    p.auto_hide_menubar = false;
    p.total_flight_sec = 86400.5f;
    p.total_landings = 4294967295u;
    p.max_mach = 0.25f;
    p.max_altitude_ft = 41000.0f;
    p.aircraft_flown = 3;
    p.joy_enabled = false;
    p.joy_deadzone = 0.125f;
    p.joy_response_curve = 2.5f;
    p.joy_invert_pitch = true;
    p.quick_looks[0] = QuickLook{0.5f, -0.25f, 0.125f, 90.5f, -45.5f};
    p.udp_allowed_senders = "192.168.1.0/24,fd00::/8";
    ASSERT_TRUE(p.save(path));
    EXPECT_EQ(t.read("corvane/corvane.toml"), p.to_text());
    expect_same(UserProfile::load(path), p);

    // Saving again replaces the file whole, and leaves no temporary file behind.
    p.callsign = "SHORT";
    ASSERT_TRUE(p.save(path));
    EXPECT_EQ(UserProfile::load(path).callsign, "SHORT");
    // A copy named corvane.toml.bak would be counted as well, so a single file also shows that the
    // second save of this record did not make one.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(t.path / "corvane")) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(UserProfile, LineBreaksInTextsCannotBreakTheFile) {
    UserProfile p;
    // Written with its breaks, this name would become three lines, and the last two would be read
    // as settings. The writer drops both CR and LF and puts nothing in their place, so the parts
    // run together inside one pair of quotes.
    p.profile_name = "Evil\nmax_mach = 9\r\nquick_look_0 = \"9,9,9,9,9\"";
    p.callsign = "CR\rONLY";
    const std::string text = p.to_text();
    // The text itself is searched because reading it back would not be enough: the record's own
    // max_mach and quick_look_0 lines come later in the file and would win over any set by the
    // name.
    EXPECT_NE(text.find("profile_name = \"Evilmax_mach = 9quick_look_0 = \"9,9,9,9,9\"\"\n"), std::string::npos);
    EXPECT_NE(text.find("callsign = \"CRONLY\"\n"), std::string::npos);
    const UserProfile back = UserProfile::parse(text);
    EXPECT_EQ(back.max_mach, 0.0f);
    EXPECT_EQ(back.quick_looks[0], QuickLook{});
    EXPECT_EQ(back.callsign, "CRONLY");
}

TEST(UserProfile, FailedSaveKeepsTheOldFile) {
    test::ScratchDir t;
    const fs::path path = profile_path(t.path);
    UserProfile p;
    p.callsign = "FIRST";
    ASSERT_TRUE(p.save(path));

    // A folder standing where the file should go: the save fails and says so.
    const fs::path blocked = t.path / "blocked.toml";
    // The folder has something in it, so it cannot be cleared away as an empty one to make room
    // for the file.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(p.save(blocked));
    // A file standing where the folder should go.
    t.write("file", "x");
    EXPECT_FALSE(p.save(t.path / "file" / "corvane.toml"));

    // The two failed saves went to other paths, and the profile saved first still loads.
    EXPECT_EQ(UserProfile::load(path).callsign, "FIRST");
}

TEST(UserProfile, TheRunsFirstSaveKeepsTheOldFile) {
    // Loaded with lines it could not use, or made in memory (which knows
    // nothing of the file): the old bytes go to corvane.toml.bak once; later
    // saves of the same run leave that copy alone.
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "made in memory");
        test::ScratchDir t;
        // Holds what a rewrite would lose: a comment, a key that the loader does not know and a
        // bad byte. The copy must have all of it, byte for byte.
        const std::string old = "# hand notes\ncallsign = \"OLD\"\nmy_key = 1\nprofile_name = \"\xff\"\n";
        const fs::path path = t.write("corvane/corvane.toml", old);
        UserProfile p = loaded ? UserProfile::load(path) : UserProfile{};
        p.callsign = "NEW";
        ASSERT_TRUE(p.save(path));
        EXPECT_EQ(t.read("corvane/corvane.toml.bak"), old);
        EXPECT_EQ(UserProfile::load(path).callsign, "NEW");
        // By now the file holds the text with NEW. A second copy would put that over the user's
        // old bytes, which is why the copy belongs to the first save alone.
        p.callsign = "NEWER";
        ASSERT_TRUE(p.save(path));
        EXPECT_EQ(t.read("corvane/corvane.toml.bak"), old);
        EXPECT_EQ(profile_backup_path(path), t.path / "corvane" / "corvane.toml.bak");
    }
    // No old file: nothing to keep.
    test::ScratchDir t;
    UserProfile fresh = UserProfile::load(profile_path(t.path));
    // Missing is a state of its own: there is nothing to copy and the save may go ahead, whereas
    // an unreadable file blocks it.
    EXPECT_EQ(fresh.file_record.state, ProfileFileState::Missing);
    ASSERT_TRUE(fresh.save(profile_path(t.path)));
    EXPECT_FALSE(fs::exists(profile_backup_path(profile_path(t.path))));
}

TEST(UserProfile, TheCopyOfAFileWithUnusableLinesOutlivesTheRunsAfter) {
    // Run 1 reads a file with a name past its limit and a logbook total out
    // of range; its first save keeps that file. Runs 2 and 3 read the file
    // run 1 wrote, whole: their saves keep no copy, so the first run's copy
    // stays the file the user had.
    test::ScratchDir t;
    const std::string original = "# my profile\ncallsign = \"OLD\"\nprofile_name = \"" +
                                 std::string(kProfileNameMaxBytes + 1, 'n') +
                                 "\"\ntotal_flight_sec = 1e12\ntotal_landings = 12\n";
    const fs::path path = t.write("corvane/corvane.toml", original);
    const fs::path backup = profile_backup_path(path);
    // Each turn loads afresh, as a new start of the program would, so the mark of a first save
    // does not carry over. What protects the copy in runs 2 and 3 is only that the file was read
    // whole.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        UserProfile p = UserProfile::load(path);
        // In run 1 the two refused lines are the name, one byte too long, and the 1e12 seconds.
        // The landings between the same covers are taken, and so live on in the files written
        // later.
        EXPECT_EQ(p.file_record.unused_lines, run == 1 ? 2u : 0u);
        EXPECT_EQ(p.file_record.read_whole(), run > 1);
        EXPECT_EQ(p.total_landings, 12u);
        p.callsign = fmt::format("RUN{}", run);
        ASSERT_TRUE(p.save(path));
        ASSERT_TRUE(p.save(path));  // a later save of the same run
        EXPECT_EQ(t.read("corvane/corvane.toml.bak"), original);
        EXPECT_EQ(UserProfile::load(path).callsign, fmt::format("RUN{}", run));
    }

    // A file read whole with no copy beside it gets none.
    test::ScratchDir clean;
    const fs::path whole = clean.write("corvane/corvane.toml", UserProfile{}.to_text());
    UserProfile p = UserProfile::load(whole);
    ASSERT_TRUE(p.file_record.read_whole());
    ASSERT_TRUE(p.save(whole));
    EXPECT_FALSE(fs::exists(profile_backup_path(whole)));
}

TEST(UserProfile, AnUnreadableFileIsNeverReplaced) {
    test::ScratchDir t;
    // A folder where the file should be cannot be read as a profile.
    const fs::path path = t.mkdir("corvane/corvane.toml");
    t.write("corvane/corvane.toml/inside", "kept");
    UserProfile p = UserProfile::load(path);
    EXPECT_EQ(p.file_record.state, ProfileFileState::Unreadable);
    EXPECT_FALSE(p.file_record.read_error.empty());
    // The save must refuse before it touches the path: the record holds only defaults, and writing
    // them would replace a profile that nobody has been able to read.
    const auto saved = p.save(path);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().text.starts_with("the profile could not be read at start-up (")) << saved.error().text;
    EXPECT_EQ(t.read("corvane/corvane.toml/inside"), "kept");
    EXPECT_FALSE(fs::exists(profile_backup_path(path)));
    const std::string notice = profile_load_notice(p);
    EXPECT_TRUE(notice.starts_with("The profile could not be read at start-up (")) << notice;
}

TEST(UserProfile, AFailedCopyOfTheOldFileFailsTheSave) {
    test::ScratchDir t;
    const std::string old = "callsign = \"OLD\"\nmy_note = 1\n";  // a line it cannot use: a copy is kept
    const fs::path path = t.write("corvane/corvane.toml", old);
    // A folder that is not empty stands where the copy should go, so the copy fails although the
    // profile itself can be read and written.
    t.mkdir("corvane/corvane.toml.bak/blocked");  // the copy cannot go there
    UserProfile p = UserProfile::load(path);
    p.callsign = "NEW";
    const auto saved = p.save(path);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().text.starts_with("cannot keep the old profile: ")) << saved.error().text;
    // The copy comes before the new text is written. In the other order the old profile would be
    // gone by the time its copy failed.
    EXPECT_EQ(t.read("corvane/corvane.toml"), old);
    // The mark is set only once a save has gone through, so after this failure the old file still
    // counts as not yet kept.
    EXPECT_FALSE(p.file_record.first_save_done);
}

TEST(UserProfile, TheLoadNoticeSaysWhatWasNotUsed) {
    EXPECT_EQ(profile_load_notice(UserProfile{}), "");
    EXPECT_EQ(profile_load_notice(UserProfile::parse(kDefaultText)), "");
    // One refused line, for the singular wording; the three set by hand below give the plural.
    UserProfile p = UserProfile::parse("callsign = X\ngarbage\n");
    EXPECT_EQ(profile_load_notice(p),
              "1 line of corvane.toml could not be used; the first save keeps the old file as corvane.toml.bak.");
    // The notice is made from the record's fields at the time of the call. Setting them directly
    // is enough to go from a copy still to be made to one already kept, with no file involved.
    p.file_record.unused_lines = 3;
    p.file_record.first_save_done = true;
    EXPECT_EQ(profile_load_notice(p),
              "3 lines of corvane.toml could not be used; the old file is kept as corvane.toml.bak.");
}

}  // namespace
}  // namespace corvane
