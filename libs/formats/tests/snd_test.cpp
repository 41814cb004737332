/*
 * Checks how sound sets are read: the conditions that start and end events, the .snd text, the
 * GUIDs.txt map, and the finding and loading of both files in an aircraft's fmod folder. The
 * parsers are given text directly, with malformed lines mixed in that must be dropped or defaulted
 * without spoiling their neighbours. The file tests lay out small folders and go through
 * find_snd_file and load_snd, which adds the decoding of bad bytes and the GUID map to what
 * parse_snd yields. The demo aircraft at the end joins these steps: find, load, then look up each
 * trigger's event in the map.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/snd.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;
using corvane::test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Builds an expected condition. The operator comes before the two flags here, unlike in the
// struct, so that plain conditions can leave the flags out.
DatarefCondition cond(std::string name, float threshold, ConditionOp op, bool delta = false, bool abs_delta = false) {
    return DatarefCondition{std::move(name), threshold, delta, abs_delta, op};
}

}  // namespace

// ---------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------

TEST(SoundCondition, Parse) {
    using Op = ConditionOp;
    struct Case {
        std::string text;
        std::optional<DatarefCondition> want;
    };
    // The operator found first in the search order splits the text, wherever it stands: "a<b<=3"
    // splits at "<=" and leaves "a<b" as the name. One prefix is taken off and no more, so
    // "ABS_DELTA= DELTA=x" keeps "DELTA=x" as its name. A name that is empty, also after its
    // prefix is removed, or a threshold that is no number voids the whole condition.
    const std::vector<Case> cases = {
        {"sim/a < 1", cond("sim/a", 1, Op::Less)},
        {"sim/a <= 1", cond("sim/a", 1, Op::AtMost)},
        {"sim/a > 1", cond("sim/a", 1, Op::Greater)},
        {"sim/a >= 1", cond("sim/a", 1, Op::AtLeast)},
        {"sim/a == 1", cond("sim/a", 1, Op::Equal)},
        {"sim/a != -2.5e1", cond("sim/a", -25, Op::NotEqual)},
        {"  sim/x[0]>=2  ", cond("sim/x[0]", 2, Op::AtLeast)},
        {"a<b<=3", cond("a<b", 3, Op::AtMost)},  // "<=" is tried before "<"
        {"a>b<3", cond("a>b", 3, Op::Less)},     // "<" before ">"
        {"ABS_DELTA=sim/v > 0.1", cond("sim/v", 0.1f, Op::Greater, false, true)},
        {"DELTA=   sim/v  != 0", cond("sim/v", 0, Op::NotEqual, true, false)},
        {"ABS_DELTA= DELTA=x > 1", cond("DELTA=x", 1, Op::Greater, false, true)},
        {"sim/a = 1", std::nullopt},
        {"sim/a > one", std::nullopt},
        {"> 1", std::nullopt},
        {"DELTA= > 1", std::nullopt},
        {"sim/a >", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_sound_condition(c.text), c.want) << c.text;
}

// ---------------------------------------------------------------------------
// The .snd text
// ---------------------------------------------------------------------------

TEST(Snd, VersionLine) {
    struct Case {
        std::string text;
        std::uint32_t version;
    };
    // The first line of digits alone that gives a version other than zero settles it: in
    // "A\n1100\n1200\n" the 1200 comes too late, while "0\n1200\n" still takes 1200. A number too
    // large for the type counts as 1000 rather than as no version.
    const Case cases[] = {
        {"", 0},
        {"A\n1100\n1200\n", 1100},
        {"0\n1200\n", 1200},
        {"+1100\n900\n", 900},               // a sign makes no version line
        {"11 00\n", 0},
        {"12345678901234567890\n", 1000},    // too large for 32 bits
        {"BEGIN_SOUND_SPACE\n1100\n", 1100},  // in every state
    };
    for (const auto& c : cases) EXPECT_EQ(parse_snd(c.text).version, c.version) << c.text;
}

TEST(Snd, SpacesAttachmentsAndBanks) {
    // The text opens a sound space, an attachment and the level outside both, and repeats keywords
    // where they do not belong: an EVENT_NAME in a space or outside is ignored. A space opened
    // inside the second attachment is recorded, and that attachment goes on after the space ends.
    // The stray END_SOUND_ATTACHMENT adds nothing, and the last attachment is lost because it is
    // not closed.
    const SoundSet set = parse_snd(
        "# sound set\n"
        "1100\n"
        "REQUIRES_BANK Master.bank\n"
        "REQUIRES_BANK\n"
        "DISABLE_LEGACY_ALERT_SOUNDS\n"
        "BEGIN_SOUND_SPACE\n"
        "  SOUND_INDEX +3\n"
        "  BLEND_DEPTH 0.25\n"
        "  AABB -1 -2 -3 1 2 3 9\n"
        "  EVENT_NAME /ignored\n"
        "  BEGIN_SOUND_ATTACHMENT\n"
        "  REQUIRES_BANK Space.bank\n"
        "END_SOUND_SPACE\n"
        "BEGIN_SOUND_SPACE\n"
        "  SOUND_INDEX x\n"
        "  BLEND_DEPTH y\n"
        "  AABB 1 2 3 4 5\n"
        "END_SOUND_SPACE\n"
        "EVENT_NAME /outside\n"
        "BEGIN_SOUND_ATTACHMENT\n"
        "  EVENT_NAME /engine/start\n"
        "  SNAPSHOT_NAME /snap\n"
        "  VEH_PART engine 0\n"
        "  VEH_XYZ 0 0.5 q -1.5\n"
        "  EVENT_START_COND sim/flightmodel/engine/ENGN_running[0] >= 2\n"
        "  EVENT_START_COND sim/a > nope\n"
        "  EVENT_START_COND ABS_DELTA=sim/b > 0.5\n"
        "  EVENT_END_COND sim/c == 0\n"
        "  EVENT_AUTO_END_FROM_START_COND\n"
        "  PARAM_DREF_IDX +7\n"
        "  REQUIRES_BANK Attach.bank\n"
        "END_SOUND_ATTACHMENT\n"
        "BEGIN_SOUND_ATTACHMENT\n"
        "  EVENT_NAME\n"
        "  PARAM_DREF_IDX 7\n"
        "  PARAM_DREF_IDX 99999999999999999999\n"
        "  VEH_XYZ 1 2\n"
        "  BEGIN_SOUND_SPACE\n"
        "  SOUND_INDEX 9\n"
        "  END_SOUND_SPACE\n"
        "  EVENT_NAME /engine/start\n"
        "END_SOUND_ATTACHMENT\n"
        "BEGIN_SOUND_ATTACHMENT\n"
        "  EVENT_NAME /engine/start\n"
        "END_SOUND_ATTACHMENT\n"
        "END_SOUND_ATTACHMENT\n"
        "BEGIN_SOUND_ATTACHMENT\n"
        "  EVENT_NAME /never/closed\n");

    EXPECT_EQ(set.version, 1100u);
    EXPECT_TRUE(set.disable_legacy_alert_sounds);
    // REQUIRES_BANK counts outside, in a space and in an attachment alike, in file order; the one
    // without a name adds no bank.
    EXPECT_EQ(set.banks, (std::vector<std::string>{"Master.bank", "Space.bank", "Attach.bank"}));
    EXPECT_TRUE(set.guids.empty());

    ASSERT_EQ(set.spaces.size(), 3u);
    // The index may carry a plus sign, and AABB takes its first six numbers and ignores the 9
    // after them.
    EXPECT_EQ(set.spaces[0], (SoundSpace{3, 0.25f, {-1, -2, -3, 1, 2, 3}}));
    // Unreadable values leave the defaults, and an AABB of five numbers is dropped whole instead
    // of being stored in part.
    EXPECT_EQ(set.spaces[1], (SoundSpace{0, 0.0f, {}}));
    EXPECT_EQ(set.spaces[2].sound_index, 9u);

    ASSERT_EQ(set.triggers.size(), 3u);
    const EventTrigger& t = set.triggers[0];
    EXPECT_EQ(t.event_name, "/engine/start");
    EXPECT_EQ(t.snapshot_name, "/snap");
    EXPECT_EQ(t.vehicle_part, "engine 0");
    // The unreadable "q" is passed over, so the number after it becomes the third coordinate.
    EXPECT_EQ(t.position, (std::array<float, 3>{0, 0.5f, -1.5f}));
    // The condition with the threshold "nope" drops out; the two around it stay, in file order.
    EXPECT_EQ(t.start_conditions,
              (std::vector<DatarefCondition>{cond("sim/flightmodel/engine/ENGN_running[0]", 2, ConditionOp::AtLeast),
                                             cond("sim/b", 0.5f, ConditionOp::Greater, false, true)}));
    EXPECT_EQ(t.end_conditions, (std::vector<DatarefCondition>{cond("sim/c", 0, ConditionOp::Equal)}));
    EXPECT_TRUE(t.auto_end_from_start_cond);
    EXPECT_EQ(t.param_dref_index, 7u);

    const EventTrigger& u = set.triggers[1];
    EXPECT_EQ(u.event_name, "/engine/start");    // a repeated keyword replaces
    EXPECT_FALSE(u.param_dref_index.has_value());  // an overflow clears it
    // Two numbers are too few for a position, so none is set.
    EXPECT_FALSE(u.position.has_value());
    EXPECT_FALSE(u.auto_end_from_start_cond);
    EXPECT_EQ(set.triggers[2].event_name, "/engine/start");  // same name: its own trigger
}

TEST(Snd, EmptyEventNameAndLineEnds) {
    const std::string lf = "BEGIN_SOUND_ATTACHMENT\nEVENT_NAME\nEVENT_START_COND sim/a > 1\nEND_SOUND_ATTACHMENT\n";
    // Old-style text with a lone CR for each line break; the parser must see the same four lines
    // in it.
    std::string cr = lf;
    for (char& c : cr)
        if (c == '\n') c = '\r';
    for (const std::string& text : {lf, cr}) {
        const SoundSet set = parse_snd(text);
        ASSERT_EQ(set.triggers.size(), 1u);
        // A keyword without a value gives a name that is present but empty; an absent name would
        // not compare equal to "".
        EXPECT_EQ(set.triggers[0].event_name, "");
        EXPECT_EQ(set.triggers[0].start_conditions.size(), 1u);
    }
}

// ---------------------------------------------------------------------------
// GUIDs.txt
// ---------------------------------------------------------------------------

TEST(SndGuids, Lines) {
    // An entry needs an id in braces and a name after it. The name runs to the end of the line
    // with its outer blanks trimmed, which keeps the inner one in "/engine/run loop". For a
    // repeated name the later id replaces the earlier.
    const auto map = parse_guids_txt(
        "{11111111-0000-0000-0000-000000000001} /engine/start\r\n"
        "{22222222-0000-0000-0000-000000000002}\t  /engine/run loop  \n"
        "33333333-0000 /not/braced\n"
        "{44444444-0000-0000-0000-000000000004}\n"
        "{44444444-0000-0000-0000-000000000004}   \n"
        "\n"
        "{55555555-0000-0000-0000-000000000005} /engine/start\n");
    const std::map<std::string, std::string> want = {
        {"/engine/start", "{55555555-0000-0000-0000-000000000005}"},
        {"/engine/run loop", "{22222222-0000-0000-0000-000000000002}"},
    };
    EXPECT_EQ(map, want);
    // A file that is not there gives an empty map, not an error.
    EXPECT_TRUE(load_guids_txt(fs::temp_directory_path() / "corvane_no_such_guids.txt").empty());
}

// ---------------------------------------------------------------------------
// Finding and loading
// ---------------------------------------------------------------------------

TEST(SndFiles, FindByStemThenListing) {
    ScratchDir dir;
    EXPECT_FALSE(find_snd_file(dir.path, "Trainer").has_value());  // no fmod folder

    dir.mkdir("fmod");
    EXPECT_FALSE(find_snd_file(dir.path, "Trainer").has_value());  // empty folder

    // None of these has the wanted stem, so the listing decides. By name a_folder.snd comes before
    // beta.snd but is a folder, and UPPER.SND has the wrong case in its extension.
    dir.write("fmod/zeta.snd", "1\n");
    dir.write("fmod/UPPER.SND", "1\n");
    dir.mkdir("fmod/a_folder.snd");
    dir.write("fmod/beta.snd", "1\n");
    dir.write("fmod/notes.txt", "1\n");
    EXPECT_EQ(find_snd_file(dir.path, "Trainer"), dir.path / "fmod" / "beta.snd");  // first by name, files only

    dir.write("fmod/Trainer.snd", "1\n");
    EXPECT_EQ(find_snd_file(dir.path, "Trainer"), dir.path / "fmod" / "Trainer.snd");

    const auto upper = dir.path / "upper";
    dir.write("upper/fmod/Other.SND", "1\n");
    EXPECT_FALSE(find_snd_file(upper, "Trainer").has_value());  // the listing wants exactly "snd"
}

TEST(SndFiles, LoadWithGuids) {
    ScratchDir dir;
    // Lone CR breaks again, and an event name ending in a byte that is not valid UTF-8.
    const fs::path snd = dir.write("fmod/T.snd",
                                   "1100\rREQUIRES_BANK Master.bank\rBEGIN_SOUND_ATTACHMENT\r"
                                   "EVENT_NAME /e\xff\rEND_SOUND_ATTACHMENT\r");
    auto set = load_snd(snd);
    ASSERT_TRUE(set.has_value()) << set.error().text;
    EXPECT_EQ(set->version, 1100u);
    EXPECT_EQ(set->banks.size(), 1u);
    ASSERT_EQ(set->triggers.size(), 1u);
    // Loading replaces the bad byte FF with U+FFFD, the three bytes EF BF BD.
    EXPECT_EQ(set->triggers[0].event_name, "/e\xef\xbf\xbd");
    EXPECT_TRUE(set->guids.empty());

    // Written beside the .snd file, where the same call now picks it up; without it the load above
    // succeeded with an empty map.
    dir.write("fmod/GUIDs.txt", "{abc} /e\n");
    set = load_snd(snd);
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->guids.at("/e"), "{abc}");

    // The .snd file itself is required, unlike GUIDs.txt.
    EXPECT_FALSE(load_snd(dir.path / "fmod" / "missing.snd").has_value());
}

TEST(SndFiles, DemoTrainerSoundSet) {
    const fs::path aircraft = fs::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    const auto path = find_snd_file(aircraft, "Cessna_172SP");
    ASSERT_TRUE(path.has_value());
    const auto set = load_snd(*path);
    ASSERT_TRUE(set.has_value()) << set.error().text;
    EXPECT_GT(set->version, 0u);
    EXPECT_FALSE(set->banks.empty());
    EXPECT_FALSE(set->triggers.empty());
    for (const auto& t : set->triggers) {
        // Checked with ASSERT because the lines below dereference the name.
        ASSERT_TRUE(t.event_name.has_value());
        EXPECT_FALSE(t.start_conditions.empty()) << *t.event_name;
        EXPECT_TRUE(set->guids.contains(*t.event_name)) << *t.event_name;
    }
}
