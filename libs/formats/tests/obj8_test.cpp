/*
 * Feeds short texts to parse_obj8, and files to load_obj8, and compares the resulting ObjModel
 * with the expected vertices, indices, commands and texture names. A command is a tagged value:
 * is<> tests its kind, get<> gives a pointer that is null for another kind, and a manipulator is a
 * second tagged value held inside the command. Two helpers put the header in front of a body; one
 * reports a failed parse, the other turns it into an empty list. Tables of cases pin down what
 * short, unparsable or out-of-range lines do. The last tests cover key-frame interpolation and
 * demo objects that must exist under CORVANE_DEMO_DIR.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/obj8.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;
using Cmd = ObjCommand;

namespace {

// Ends with a line break, so a body can be appended directly. Alone it holds neither vertices nor
// commands and gives no model.
constexpr std::string_view kObj8Header = "A\n800\nOBJ\n\n";

// A failed parse is recorded with EXPECT, which doesn't stop the test, and an empty model is
// returned. Callers that index into the result therefore check its size with ASSERT first.
ObjModel parse_obj8_ok(std::string_view body) {
    auto m = parse_obj8(std::string(kObj8Header) + std::string(body));
    EXPECT_TRUE(m.has_value()) << body;
    return m ? std::move(*m) : ObjModel{};
}

// A failed parse and a model without commands both come back as an empty list. Tests that expect
// an empty list and must rule out a failed parse put kQuad in front, since its vertices alone make
// a model.
std::vector<Cmd> commands_of(std::string_view body) {
    auto m = parse_obj8(std::string(kObj8Header) + std::string(body));
    return m ? m->commands : std::vector<Cmd>{};
}

// Four vertices and two triangles, used where geometry must be present.
constexpr std::string_view kQuad =
    "VT 0 0 0 0 1 0 0 0\n"
    "VT 1 0 0 0 1 0 1 0\n"
    "VT 1 0 1 0 1 0 1 1\n"
    "VT 0 0 1 0 1 0 0 1\n"
    "IDX10 0 1 2 0 2 3 0 1 2 3\n";

}  // namespace

// ---------------------------------------------------------------------------
// Geometry and global keywords
// ---------------------------------------------------------------------------

TEST(Obj8, VertexLines) {
    // Three of the five lines give a vertex. A bad or missing operand drops the whole line instead
    // of falling back to a default, unlike the animation keywords further down.
    const ObjModel m = parse_obj8_ok(
        "VT 1 2 3 0 1 0 0.5 0.25\n"
        "VT 1 2 x 0 1 0 0.5 0.25\n"    // one unparsable operand: no vertex
        "VT 1 2 3 0 1 0 0.5\n"         // seven operands: no vertex
        "VT -1 +2 3e1 0 0 1 1 0 99\n"  // nine: the first eight
        "\tVT 0 0 0 0 0 0 0 1   \n");  // trimmed
    ASSERT_EQ(m.vertices.size(), 3u);
    // The last coordinate is stored as one minus the number in the text: 0.25 becomes 0.75.
    EXPECT_EQ(m.vertices[0], (ObjVertex{1, 2, 3, 0, 1, 0, 0.5f, 0.75f}));
    // Signs and exponents are read (+2 is 2, 3e1 is 30), the ninth operand 99 is ignored, and the
    // final 0 is flipped to 1.
    EXPECT_EQ(m.vertices[1], (ObjVertex{-1, 2, 30, 0, 0, 1, 1, 1}));
    EXPECT_EQ(m.vertices[2].v, 0.0f);
    EXPECT_TRUE(m.commands.empty());
}

TEST(Obj8, IndexLines) {
    // Eight vertices are declared so that the indices 0 to 7 are all in range. An index naming a
    // missing vertex would be rewritten, which would hide the token rules tested here.
    const ObjModel m = parse_obj8_ok(
        "VT 0 0 0 0 1 0 0 0\nVT 0 0 0 0 1 0 0 0\nVT 0 0 0 0 1 0 0 0\n"
        "VT 0 0 0 0 1 0 0 0\nVT 0 0 0 0 1 0 0 0\nVT 0 0 0 0 1 0 0 0\n"
        "VT 0 0 0 0 1 0 0 0\nVT 0 0 0 0 1 0 0 0\n"
        "IDX 4 x 7\n"                       // 4 and 7; x is skipped
        "IDX10 0 1 2 3 4 5 6 7 0 1 2 +3\n"  // twelve, not compared with 10
        "IDX -1 2.0\n");                    // nothing
    // Two indices come from the first line and twelve from the second. Unparsable tokens are
    // skipped one by one without dropping their line; -1 and 2.0 are not unsigned whole numbers,
    // while +3 is accepted.
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{4, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}));
}

TEST(Obj8, GlobalKeywords) {
    struct Case {
        std::string body;
        float specular;
    };
    // The value is clamped to 0 to 2, so 5 gives 2 and -1 gives 0. A missing or unparsable operand
    // leaves the earlier value, which is 1 at the start and 0.5 after a valid line. A nan does
    // parse and ends up as 0.
    const Case cases[] = {
        {"", 1.0f},
        {"GLOBAL_specular 5\n", 2.0f},
        {"GLOBAL_specular -1\n", 0.0f},
        {"GLOBAL_specular 0.5\n", 0.5f},
        {"GLOBAL_specular 0.5\nGLOBAL_specular junk\n", 0.5f},
        {"GLOBAL_specular\n", 1.0f},
        {"GLOBAL_specular nan\n", 0.0f},
    };
    for (const auto& c : cases) {
        const ObjModel m = parse_obj8_ok(std::string(kQuad) + c.body);
        EXPECT_EQ(m.specular, c.specular) << c.body;
    }

    // A texture name is the rest of the line, not one token. It is trimmed at both ends, but the
    // double space inside "my lit  tex.png" survives.
    const ObjModel m = parse_obj8_ok(std::string(kQuad) +
                                     "TEXTURE first.png\n"
                                     "TEXTURE \n"  // empty rest: no change
                                     "TEXTURE_LIT  my lit  tex.png  \n"
                                     "TEXTURE_NORMAL n.png\n"
                                     "TEXTURE_NORMAL n2.png\n"  // a later line replaces
                                     "NORMAL_METALNESS\n"
                                     "texture lower.png\n");  // keywords are case-sensitive
    EXPECT_EQ(m.texture, "first.png");
    EXPECT_EQ(m.texture_lit, "my lit  tex.png");
    EXPECT_EQ(m.texture_normal, "n2.png");
    EXPECT_TRUE(m.normal_metalness);
    // Without their keywords the flag stays false and the texture stays unset, which is distinct
    // from an empty name.
    EXPECT_FALSE(parse_obj8_ok(kQuad).normal_metalness);
    EXPECT_FALSE(parse_obj8_ok(kQuad).texture.has_value());
}

TEST(Obj8, EmptyObjects) {
    // None of these texts holds a vertex or a command, and the parser reports that as an error
    // instead of returning an empty model.
    EXPECT_FALSE(parse_obj8(std::string_view("A\n800\nOBJ\n")).has_value());
    EXPECT_FALSE(parse_obj8(std::string_view("")).has_value());
    EXPECT_FALSE(parse_obj8(std::string_view("# only\nTEXTURE a.png\nIDX 1 2 3\n")).has_value());

    // Commands without vertices are a model; ranges past the empty index list
    // are dropped, the one that fits stays.
    const ObjModel tris_only = parse_obj8_ok("TRIS 0 0\nTRIS 0 3\nTRIS 7 0\n");
    EXPECT_TRUE(tris_only.vertices.empty());
    // With no indices in the list, 0 + 0 still fits its length of 0, while 0 + 3 and 7 + 0 end
    // past it.
    EXPECT_EQ(tris_only.commands, (std::vector<Cmd>{{Cmd::Tris{0, 0}}}));

    // Vertices without commands are a model.
    EXPECT_TRUE(parse_obj8(std::string(kObj8Header) + "VT 0 0 0 0 1 0 0 0\n").has_value());
}

// ---------------------------------------------------------------------------
// Command keywords
// ---------------------------------------------------------------------------

TEST(Obj8, CommandKeywords) {
    // An empty want means that the line adds no command. The line carries no line break; the loop
    // adds it.
    struct Case {
        std::string line;
        std::vector<Cmd> want;
    };
    // Counts and numbers follow different rules. TRIS needs two unsigned numbers or is dropped,
    // while an unparsable number in ANIM_trans becomes 0 as long as all eight are present. For
    // ANIM_trans and ANIM_rotate the name "none" means no dataref, but ANIM_hide keeps it as plain
    // text. In LIGHT_CUSTOM the four numbers after the position are clamped to 0 to 1, so 1.5
    // gives 1 and -1 gives 0, and x gives 0; the last number yields 0.08 for 0 or y, and 4 for 9.
    // Keywords must match as whole words and in case.
    const std::vector<Case> cases = {
        {"TRIS 0 6", {{Cmd::Tris{0, 6}}}},
        {"TRIS +3 3", {{Cmd::Tris{3, 3}}}},
        {"TRIS 0 x", {}},
        {"TRIS 0", {}},
        {"TRIS -3 3", {}},
        {"ATTR_cockpit", {{Cmd::Cockpit{true}}}},
        {"ATTR_cockpit_region 0 0 1024 1024", {{Cmd::Cockpit{true}}}},
        {"ATTR_no_cockpit", {{Cmd::Cockpit{false}}}},
        {"ATTR_draw_enable", {{Cmd::Draw{true}}}},
        {"ATTR_draw_disable", {{Cmd::Draw{false}}}},
        {"ANIM_begin", {{Cmd::AnimBegin{}}}},
        {"ANIM_end", {{Cmd::AnimEnd{}}}},
        {"ANIM_trans 0 0 0 1 2 3 0 1 sim/a", {{Cmd::Translate{0, 0, 0, 1, 2, 3, 0, 1, "sim/a"}}}},
        {"ANIM_trans 0 0 0 1 2 3 0 1 none", {{Cmd::Translate{0, 0, 0, 1, 2, 3, 0, 1, std::nullopt}}}},
        {"ANIM_trans 0 0 0 1 2 3 0 1", {{Cmd::Translate{0, 0, 0, 1, 2, 3, 0, 1, std::nullopt}}}},
        {"ANIM_trans 0 0 0 1 2 3 0", {}},
        {"ANIM_trans a 0 0 1 2 3 0 1 sim/a", {{Cmd::Translate{0, 0, 0, 1, 2, 3, 0, 1, "sim/a"}}}},
        {"ANIM_rotate 0 0 1 0 360 0 360 sim/p", {{Cmd::Rotate{0, 0, 1, 0, 360, 0, 360, "sim/p"}}}},
        {"ANIM_rotate 0 0 1 0 360 0 360 none", {{Cmd::Rotate{0, 0, 1, 0, 360, 0, 360, std::nullopt}}}},
        {"ANIM_rotate 0 0 1 0 360 0", {}},
        {"ANIM_hide 0 0.5 none", {{Cmd::Hide{0, 0.5f, "none"}}}},
        {"ANIM_show 1 2 sim/s[3]", {{Cmd::Show{1, 2, "sim/s[3]"}}}},
        {"ANIM_show 1 2", {}},
        {"LIGHT_NAMED airplane_beacon 0 1.5 2", {{Cmd::LightNamed{"airplane_beacon", 0, 1.5f, 2}}}},
        {"LIGHT_NAMED airplane_beacon 0 1.5", {}},
        {"LIGHT_CUSTOM 1 2 3 1.5 0.5 -1 x 0", {{Cmd::LightCustom{1, 2, 3, 1, 0.5f, 0, 0, 0.08f}}}},
        {"LIGHT_CUSTOM 1 2 3 1 1 1 1 9", {{Cmd::LightCustom{1, 2, 3, 1, 1, 1, 1, 4.0f}}}},
        {"LIGHT_CUSTOM 1 2 3 1 1 1 1 y", {{Cmd::LightCustom{1, 2, 3, 1, 1, 1, 1, 0.08f}}}},
        {"LIGHT_CUSTOM 1 2 3 1 1 1 1", {}},
        {"anim_begin", {}},
        {"ANIM_beginX", {}},
        {"# ANIM_begin", {}},
        {"X", {}},
    };
    // kQuad adds no commands of its own, so the result holds just what the line produced. Its ten
    // indices keep ranges such as 0 to 6 from being dropped.
    for (const auto& c : cases) EXPECT_EQ(commands_of(std::string(kQuad) + c.line + "\n"), c.want) << c.line;
}

TEST(Obj8, CommandsKeepFileOrder) {
    // Order carries meaning here: a drawn range is affected by the state and animation commands
    // before it, so the parser must not group commands by kind.
    const ObjModel m = parse_obj8_ok(std::string(kQuad) +
                                     "ATTR_cockpit\nANIM_begin\nANIM_rotate 1 0 0 0 90 0 1 sim/r\n"
                                     "TRIS 0 3\nANIM_end\nATTR_no_cockpit\nTRIS 3 3\n");
    // Stops the test on a wrong count, because the lines below index without a bounds check.
    ASSERT_EQ(m.commands.size(), 7u);
    EXPECT_TRUE(m.commands[0].is<Cmd::Cockpit>());
    EXPECT_TRUE(m.commands[1].is<Cmd::AnimBegin>());
    EXPECT_TRUE(m.commands[2].is<Cmd::Rotate>());
    EXPECT_EQ(*m.commands[3].get<Cmd::Tris>(), (Cmd::Tris{0, 3}));
    EXPECT_TRUE(m.commands[4].is<Cmd::AnimEnd>());
    EXPECT_TRUE(m.commands[5].is<Cmd::Cockpit>());
    EXPECT_EQ(*m.commands[6].get<Cmd::Tris>(), (Cmd::Tris{3, 3}));
}

// ---------------------------------------------------------------------------
// Key-framed blocks
// ---------------------------------------------------------------------------

TEST(Obj8, PendingKeyFrameBlocks) {
    using RK = Cmd::RotateKeys;
    using TK = Cmd::TranslateKeys;
    // The body is parsed without geometry, since one command is enough for a model. Where want is
    // empty the parse itself fails, and commands_of turns that into the same empty list.
    struct Case {
        std::string name;
        std::string body;
        std::vector<Cmd> want;
    };
    // A block adds its command at its end line, not at its begin line, so a block closed after
    // ANIM_end is listed after it. One rotation and one translation block can be open together. A
    // loop line goes to the open rotation first: 2 lands there, and once that block has closed, 4
    // reaches the translation. A begin line lacking operands opens nothing, so its end line has
    // nothing to add. A key line that is too short is skipped, but an unparsable number in a
    // complete one becomes 0, as "z 45" gives {0, 45}.
    const std::vector<Case> cases = {
        {"rotate block",
         "ANIM_rotate_begin 0 1 0 sim/r\nANIM_rotate_key 0 0\nANIM_rotate_key 1 90\nANIM_rotate_end\n",
         {{RK{"sim/r", 0, 1, 0, {{0, 0}, {1, 90}}, std::nullopt}}}},
        {"translate block",
         "ANIM_trans_begin sim/t\nANIM_trans_key 0 0 0 0\nANIM_trans_key 1 1 2 3\nANIM_trans_end\n",
         {{TK{"sim/t", {{0, 0, 0, 0}, {1, 1, 2, 3}}, std::nullopt}}}},
        {"key before begin is ignored",
         "ANIM_trans_key 0 1 1 1\nANIM_trans_begin sim/t\nANIM_trans_key 5 1 1 1\nANIM_trans_end\n",
         {{TK{"sim/t", {{5, 1, 1, 1}}, std::nullopt}}}},
        {"second begin discards the first",
         "ANIM_rotate_begin 1 0 0 sim/a\nANIM_rotate_key 0 10\n"
         "ANIM_rotate_begin 0 0 1 sim/b\nANIM_rotate_key 2 20\nANIM_rotate_end\n",
         {{RK{"sim/b", 0, 0, 1, {{2, 20}}, std::nullopt}}}},
        {"loop goes to the rotation block first",
         "ANIM_trans_begin sim/t\nANIM_rotate_begin 0 0 1 sim/r\nANIM_keyframe_loop 2\n"
         "ANIM_rotate_key 0 0\nANIM_rotate_end\nANIM_keyframe_loop 4\nANIM_trans_end\n",
         {{RK{"sim/r", 0, 0, 1, {{0, 0}}, 2.0f}}, {TK{"sim/t", {}, 4.0f}}}},
        {"unparsable loop and loop outside blocks",
         "ANIM_keyframe_loop 3\nANIM_rotate_begin 0 0 1 sim/r\nANIM_keyframe_loop x\nANIM_rotate_end\n",
         {{RK{"sim/r", 0, 0, 1, {}, std::nullopt}}}},
        {"end without begin", "ANIM_rotate_end\nANIM_trans_end\n", {}},
        {"blocks are independent of ANIM_begin/end",
         "ANIM_rotate_begin 0 0 1 sim/r\nANIM_begin\nANIM_rotate_key 1 5\nANIM_end\nANIM_rotate_end\n",
         {{Cmd::AnimBegin{}}, {Cmd::AnimEnd{}}, {RK{"sim/r", 0, 0, 1, {{1, 5}}, std::nullopt}}}},
        {"open block at the end is dropped",
         "ANIM_begin\nANIM_trans_begin sim/t\nANIM_trans_key 0 1 1 1\n",
         {{Cmd::AnimBegin{}}}},
        {"short lines",
         "ANIM_rotate_begin 0 0 sim/r\nANIM_trans_begin\nANIM_rotate_end\nANIM_trans_end\n",
         {}},
        {"short key lines and default numbers",
         "ANIM_rotate_begin 0 0 q sim/r\nANIM_rotate_key 1\nANIM_rotate_key z 45\nANIM_rotate_end\n",
         {{RK{"sim/r", 0, 0, 0, {{0, 45}}, std::nullopt}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(commands_of(c.body), c.want) << c.name;
}

// ---------------------------------------------------------------------------
// Line ends, encodings, loading
// ---------------------------------------------------------------------------

TEST(Obj8, LineEndsAndEncoding) {
    // The same text is built with three kinds of line end. The file name with a space would show a
    // carriage return left at the end of a line.
    const std::string lf = std::string(kObj8Header) + std::string(kQuad) + "TEXTURE a b.png\nTRIS 0 6\n";
    std::string cr = lf, crlf;
    for (char& c : cr)
        if (c == '\n') c = '\r';
    // Puts a carriage return before each line feed. The other copy has bare carriage returns, so a
    // parser that splits at line feeds alone would see it as one single line.
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const auto want = parse_obj8(std::string_view(lf));
    ASSERT_TRUE(want.has_value());
    EXPECT_EQ(want->vertices.size(), 4u);
    // The line-feed result is the reference, so the variants are compared with it and not with
    // literals.
    for (const std::string* text : {&cr, &crlf}) {
        const auto got = parse_obj8(std::string_view(*text));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->vertices, want->vertices);
        EXPECT_EQ(got->indices, want->indices);
        EXPECT_EQ(got->commands, want->commands);
        EXPECT_EQ(got->texture, want->texture);
    }

    // Invalid UTF-8 in a name becomes U+FFFD.
    const std::string bad = std::string(kObj8Header) + "TEXTURE a\xff.png\nLIGHT_NAMED n\xc3 0 0 0\n";
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that the following
    // space doesn't complete. Each is replaced by the three bytes EF BF BD, and the space still
    // separates the name from its numbers.
    const auto m = parse_obj8(as_bytes(bad));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->texture, "a\xef\xbf\xbd.png");
    EXPECT_EQ(m->commands.at(0).get<Cmd::LightNamed>()->name, "n\xef\xbf\xbd");
}

TEST(Obj8, LoadFromFile) {
    corvane::test::ScratchDir dir;
    std::string text = std::string(kObj8Header) + std::string(kQuad) + "TRIS 0 6\n";
    // Bare carriage returns also have to work when the text comes from disk.
    for (char& c : text)
        if (c == '\n') c = '\r';
    const auto m = load_obj8(dir.write("cr.obj", text));
    ASSERT_TRUE(m.has_value()) << m.error().text;
    EXPECT_EQ(m->vertices.size(), 4u);
    EXPECT_EQ(m->commands.size(), 1u);

    // Failures come back as an error value in both cases: a readable file that holds only a
    // header, and a path that doesn't exist.
    EXPECT_FALSE(load_obj8(dir.write("empty.obj", "A\r\n800\r\nOBJ\r\n")).has_value());
    EXPECT_FALSE(load_obj8(dir.path / "missing.obj").has_value());
}

// ---------------------------------------------------------------------------
// Malformed ranges
// ---------------------------------------------------------------------------

TEST(Obj8, RangesPastTheListsAreMadeSafe) {
    // Three vertices make 0 to 2 the valid indices, and the list has ten entries. A range is kept
    // when offset plus count is at most ten: 9 + 1 fits, 9 + 2 doesn't, and the empty range at 10
    // fits while the one at 11 doesn't.
    const ObjModel m = parse_obj8_ok(
        "VT 0 0 0 0 1 0 0 0\nVT 1 0 0 0 1 0 0 0\nVT 1 1 0 0 1 0 0 0\n"
        "IDX10 0 1 2 0 1 9 2 1 0 4000000000\n"  // triangles 2 and 4 (partial) name missing vertices
        "TRIS 0 9\n"
        "TRIS 9 1\n"
        "TRIS 9 2\n"                    // past the index list
        "TRIS 4294967295 4294967295\n"  // offset + count overflows 32 bits
        "TRIS 10 0\n"                   // empty range at the end: kept
        "TRIS 11 0\n");                 // empty range past the end
    // The triangle 0 1 9 becomes 0 0 0 as a whole, and the leftover 4000000000 becomes 0. Nothing
    // is removed, because a shorter list would shift the later triangles away from the offsets in
    // TRIS lines.
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 0, 0, 2, 1, 0, 0}));
    EXPECT_EQ(m.commands, (std::vector<Cmd>{{Cmd::Tris{0, 9}}, {Cmd::Tris{9, 1}}, {Cmd::Tris{10, 0}}}));
    for (const auto i : m.indices) EXPECT_LT(i, m.vertices.size());
}

TEST(Obj8, HugePointCountsReserveOnlyWhatTheTextCanHold) {
    // The counts stand ahead of the geometry and are far larger than the text could hold. The
    // upper one is the largest 64-bit unsigned value, so arithmetic on it can easily wrap.
    const std::string text = std::string(kObj8Header) + "POINT_COUNTS 4000000000 0 0 18446744073709551615\n" +
                             std::string(kQuad) + "TRIS 0 6\n";
    const auto m = parse_obj8(std::string_view(text));
    ASSERT_TRUE(m.has_value());
    // The bound compares elements with bytes of text, which is generous as a VT line takes many
    // bytes. Reserving the declared 4000000000 vertices of eight floats would ask for about 128
    // GB.
    EXPECT_LE(m->vertices.capacity(), text.size());
    EXPECT_LE(m->indices.capacity(), text.size());
    // The size comes from the four VT lines; the declared counts have no influence on it.
    EXPECT_EQ(m->vertices.size(), 4u);
}

TEST(Obj8, RandomBytesNeverCrash) {
    // The fixed seed makes every run use the same texts, so a failure can be repeated. It must not
    // be zero, since the shifts and xors below would then yield zero forever.
    std::uint64_t s = 0x243f6a8885a308d3ULL;
    const std::string words[] = {"VT", "IDX", "IDX10", "TRIS", "ANIM_begin", "ANIM_end", "ANIM_rotate_begin",
                                 "ANIM_rotate_key", "ANIM_rotate_end", "ATTR_manip_drag_rotate", "POINT_COUNTS",
                                 "LIGHT_CUSTOM", "1", "-1", "nan", "99999999999", "\r", "\n", " ", "\xff", "none"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            // When the low two bits are zero, about one time in four, a raw byte is added;
            // otherwise a word from the list. Mixing both gets past the keyword match into operand
            // handling, which pure noise would rarely reach.
            text += (s & 3) == 0 ? std::string(1, static_cast<char>(s >> 8)) : words[(s >> 16) % std::size(words)];
            // About one separator in five is a line break, giving lines of roughly five tokens.
            // Higher bits are used than for the word choice.
            text += (s >> 40) % 5 == 0 ? "\n" : " ";
        }
        const auto m = parse_obj8(as_bytes(text));
        // Being rejected is a valid outcome. A model that is returned must keep its indices below
        // the vertex count and its ranges inside the index list.
        if (!m) continue;
        for (const auto i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (const auto& c : m->commands) {
            if (const auto* t = c.get<Cmd::Tris>()) {
                // The offset is widened to 64 bits before adding; a 32-bit sum could wrap and pass
                // the check wrongly.
                ASSERT_LE(std::uint64_t{t->offset} + t->count, m->indices.size());
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Manipulators
// ---------------------------------------------------------------------------

TEST(Obj8Manip, Keywords) {
    using M = ObjManip;
    struct Case {
        std::string line;
        std::optional<M> want;  // nothing: the line is skipped
    };
    // An unparsable number takes a default that depends on its position: push falls back to 1 and
    // 0, drag_xy to 100, 100, -1, 1, -1, 1. A missing name drops the line. The axis kinds tell one
    // step from two by the operand count: a single 0.2 is used for both, a single q gives 0.05
    // twice, but q q gives 0.05 and 0.1. In drag_xy the second name may be absent and is then
    // empty. In drag_rotate the nine numbers after the cursor and the two before the name are not
    // kept.
    const std::vector<Case> cases = {
        {"ATTR_manip_none", M{M::None{}}},
        {"ATTR_manip_toggle hand 1 0 sim/t", M{M::Toggle{"hand", "sim/t", 1, 0}}},
        {"ATTR_manip_toggle hand x 2 sim/t tip words", M{M::Toggle{"hand", "sim/t", 1.0f, 2}}},
        {"ATTR_manip_toggle hand 1 0", std::nullopt},
        {"ATTR_manip_drag_axis hand 0 0 -0.1 0 1 sim/th",
         M{M::DragAxis{"hand", "sim/th", 0, 0, -0.1f, 0, 1}}},
        {"ATTR_manip_drag_axis hand a b c d e sim/th", M{M::DragAxis{"hand", "sim/th", 0, 0, 0, 0, 1}}},
        {"ATTR_manip_drag_axis hand 0 0 -0.1 0 1", std::nullopt},
        {"ATTR_manip_drag_xy four_arrows 10 20 -2 2 -3 3 sim/x",
         M{M::DragXy{"four_arrows", "sim/x", "", 10, 20, -2, 2, -3, 3}}},
        {"ATTR_manip_drag_xy four_arrows q q q q q q sim/x sim/y",
         M{M::DragXy{"four_arrows", "sim/x", "sim/y", 100, 100, -1, 1, -1, 1}}},
        {"ATTR_manip_drag_xy four_arrows 10 20 -2 2 -3 3", std::nullopt},
        {"ATTR_manip_push button 2 3 sim/p", M{M::Push{"button", "sim/p", 2, 3}}},
        {"ATTR_manip_push button x y sim/p", M{M::Push{"button", "sim/p", 1, 0}}},
        {"ATTR_manip_radio button 4 sim/r", M{M::Radio{"button", "sim/r", 4}}},
        {"ATTR_manip_radio button x sim/r", M{M::Radio{"button", "sim/r", 1}}},
        {"ATTR_manip_radio button 4", std::nullopt},
        {"ATTR_manip_command button sim/c", M{M::Command{"button", "sim/c"}}},
        {"ATTR_manip_command button", std::nullopt},
        {"ATTR_manip_command_knob rotate sim/a sim/b", M{M::CommandKnob{"rotate", "sim/a", "sim/b"}}},
        {"ATTR_manip_command_knob rotate sim/a", std::nullopt},
        {"ATTR_manip_command_switch_up_down up_down sim/u sim/d",
         M{M::CommandSwitch{"up_down", "sim/u", "sim/d", true}}},
        {"ATTR_manip_command_switch_left_right left_right sim/l sim/r",
         M{M::CommandSwitch{"left_right", "sim/l", "sim/r", false}}},
        {"ATTR_manip_axis_knob rotate 0 1 0.2 sim/k", M{M::Axis{"rotate", "sim/k", 0, 1, 0.2f, 0.2f}}},
        {"ATTR_manip_axis_knob rotate 0 1 q sim/k", M{M::Axis{"rotate", "sim/k", 0, 1, 0.05f, 0.05f}}},
        {"ATTR_manip_axis_knob rotate 0 1 q q sim/k", M{M::Axis{"rotate", "sim/k", 0, 1, 0.05f, 0.1f}}},
        {"ATTR_manip_axis_switch_up_down up_down -1 1 0.5 0.25 sim/k",
         M{M::Axis{"up_down", "sim/k", -1, 1, 0.5f, 0.25f}}},
        {"ATTR_manip_axis_switch_left_right left_right 2 3 0.5 0.25 sim/k",
         M{M::Axis{"left_right", "sim/k", 2, 3, 0.5f, 0.25f}}},
        {"ATTR_manip_axis_knob rotate 0 1 0.2", std::nullopt},
        {"ATTR_manip_drag_axis_pix hand 50 2 1.5 0 10 sim/px",
         M{M::DragAxisPix{"hand", "sim/px", 50, 2, 1.5f, 0, 10}}},
        {"ATTR_manip_drag_axis_pix hand a b c d e sim/px",
         M{M::DragAxisPix{"hand", "sim/px", 100, 1, 1, 0, 1}}},
        {"ATTR_manip_drag_axis_pix hand 50 2 1.5 0 10", std::nullopt},
        {"ATTR_manip_drag_rotate rotate 1 2 3 4 5 6 7 8 9 -5 5 0 0 sim/dr",
         M{M::DragRotate{"rotate", "sim/dr", -5, 5}}},
        {"ATTR_manip_drag_rotate rotate 1 2 3 4 5 6 7 8 9 x x 0 0 sim/dr",
         M{M::DragRotate{"rotate", "sim/dr", 0, 1}}},
        {"ATTR_manip_drag_rotate rotate 1 2 3 4 5 6 7 8 9 -5 5 0 0", std::nullopt},
        {"ATTR_manip_wheel 0.1", std::nullopt},
        {"ATTR_manip_keyframe 0 0", std::nullopt},
        {"ATTR_manip_", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto cmds = commands_of(c.line + "\n");
        // A skipped line leaves a text with no command at all, so there is nothing to unpack.
        if (!c.want) {
            EXPECT_TRUE(cmds.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(cmds.size(), 1u) << c.line;
        // Two steps are needed: the command must hold an ObjManip, and that must hold the expected
        // kind with equal fields.
        const auto* got = cmds[0].get<ObjManip>();
        ASSERT_NE(got, nullptr) << c.line;
        EXPECT_EQ(*got, *c.want) << c.line;
    }
}

TEST(Obj8Manip, NamesCursorsAndTooltips) {
    struct Case {
        std::string line;
        std::string name, cursor, tooltip;
    };
    // The tooltip is the part of the name after the last slash, with underscores turned into
    // spaces. A name without a slash is used whole, and one ending in a slash gives an empty
    // tooltip. With two names, the first counts. ATTR_manip_none has no name and yields "control".
    const std::vector<Case> cases = {
        {"ATTR_manip_push button 1 0 sim/cockpit/electrical/beacon_lights_on", "sim/cockpit/electrical/beacon_lights_on",
         "button", "beacon lights on"},
        {"ATTR_manip_toggle hand 1 0 gear_handle", "gear_handle", "hand", "gear handle"},
        {"ATTR_manip_toggle hand 1 0 sim/odd/", "sim/odd/", "hand", ""},
        {"ATTR_manip_none", "", "", "control"},
        {"ATTR_manip_drag_xy h 1 1 0 1 0 1 sim/x/yoke_roll sim/y", "sim/x/yoke_roll", "h", "yoke roll"},
        {"ATTR_manip_command_switch_up_down u sim/lights/landing_up sim/lights/landing_dn", "sim/lights/landing_up",
         "u", "landing up"},
        {"ATTR_manip_command button sim/a/b_c", "sim/a/b_c", "button", "b c"},
    };
    for (const auto& c : cases) {
        const auto cmds = commands_of(c.line + "\n");
        ASSERT_EQ(cmds.size(), 1u) << c.line;
        const auto& m = *cmds[0].get<ObjManip>();
        EXPECT_EQ(m.name(), c.name) << c.line;
        EXPECT_EQ(m.cursor(), c.cursor) << c.line;
        EXPECT_EQ(cmds[0].tooltip(), c.tooltip) << c.line;
    }
    // A command that is no manipulator gives the same fallback text.
    EXPECT_EQ((Cmd{Cmd::Tris{0, 3}}).tooltip(), "control");
}

TEST(Obj8Manip, DistinctManipulators) {
    // Entries are told apart by name alone. The push and the drag on sim/a are left out although
    // their kinds differ from the toggle, because the first one with a name wins. The two nameless
    // ones are left out as well.
    const ObjModel m = parse_obj8_ok(
        "ATTR_manip_none\n"
        "ATTR_manip_toggle hand 1 0 sim/a\n"
        "TRIS 0 0\n"
        "ATTR_manip_push button 1 0 sim/a\n"
        "ATTR_manip_command button sim/b\n"
        "ATTR_manip_none\n"
        "ATTR_manip_drag_axis hand 0 0 1 0 1 sim/a\n");
    const auto list = m.manipulators();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].get<ObjManip>()->get<ObjManip::Toggle>() != nullptr);
    EXPECT_EQ(list[1].get<ObjManip>()->name(), "sim/b");
    EXPECT_EQ(m.commands.size(), 7u);  // the model is unchanged
    EXPECT_TRUE(parse_obj8_ok(kQuad).manipulators().empty());
}

// ---------------------------------------------------------------------------
// Key-frame evaluation
// ---------------------------------------------------------------------------

TEST(Obj8KeyFrames, RotateKeys) {
    struct Case {
        std::vector<ObjRotateKey> keys;
        float value, want;
    };
    // Rule 1 gives the first angle at or before the first key; rule 2 gives the last angle at or
    // after the last key. Between keys the angle is linear: at 2, between {1, 10} and {3, 50}, it
    // is 10 + 40 * 1/2 = 30. With keys 0, 2, 1 the value 1.5 is already past the last key, so the
    // result is 10 and not 15; 0.5 falls in the first pair and gives 20 * 0.25 = 5. A nan gives
    // the last angle.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 90}}, -1, 0},
        {{{0, 0}, {1, 90}}, 0, 0},
        {{{0, 0}, {1, 90}}, 0.5f, 45},
        {{{0, 0}, {1, 90}}, 1, 90},
        {{{0, 0}, {1, 90}}, 2, 90},
        {{{0, 10}, {0, 20}}, 0, 10},             // rule 1 wins on equal values
        {{{0, 10}, {0, 20}}, 1, 20},
        {{{3, 7}}, -100, 7},                     // a single key
        {{{3, 7}}, 100, 7},
        {{{0, 0}, {1, 10}, {3, 50}}, 2, 30},     // second pair
        {{{0, 0}, {2, 20}, {1, 10}}, 1.5f, 10},  // out of order: rule 2 (>= last)
        {{{0, 0}, {2, 20}, {1, 10}}, 0.5f, 5},   // pair (0, 2)
        {{}, 5, 0},                              // no keys: no motion
        {{{0, 0}, {1, 90}}, std::nanf(""), 90},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(interpolate_rotate_keys(c.keys, c.value), c.want) << c.value;
}

TEST(Obj8KeyFrames, TranslateKeys) {
    // Each key is a value followed by three offsets. At 0.5 the result is half of 2, 4, -6; at 2
    // it is midway between the second and third keys, so the first offset stays 2.
    const std::vector<ObjTransKey> keys = {{0, 0, 0, 0}, {1, 2, 4, -6}, {3, 2, 0, 0}};
    using V = std::array<float, 3>;
    EXPECT_EQ(interpolate_trans_keys(keys, -1), (V{0, 0, 0}));
    EXPECT_EQ(interpolate_trans_keys(keys, 0.5f), (V{1, 2, -3}));
    EXPECT_EQ(interpolate_trans_keys(keys, 2), (V{2, 2, -3}));
    EXPECT_EQ(interpolate_trans_keys(keys, 5), (V{2, 0, 0}));
    // A single key applies at any value, here the zero offsets of the first one.
    EXPECT_EQ(interpolate_trans_keys(std::span<const ObjTransKey>(keys).first(1), 9), (V{0, 0, 0}));
    EXPECT_EQ(interpolate_trans_keys({}, 1), (V{0, 0, 0}));
}

// ---------------------------------------------------------------------------
// The demo trainer's objects
// ---------------------------------------------------------------------------

TEST(Obj8Demo, TrainerObjects) {
    const std::filesystem::path dir = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    const char* files[] = {"objects/CRV_trainer_body_cockpit_out.obj", "objects/CRV_trainer_prop_cockpit_out.obj",
                           "CRV_trainer_cockpit.obj"};
    for (const char* f : files) {
        const auto m = load_obj8(dir / f);
        ASSERT_TRUE(m.has_value()) << f;
        EXPECT_FALSE(m->vertices.empty()) << f;
        // The index list must divide into whole triangles.
        EXPECT_EQ(m->indices.size() % 3, 0u) << f;
        int depth = 0;
        for (const auto& c : m->commands) {
            // The two tests count as 1 or 0, so depth rises at a begin and falls at an end. It
            // must not go below zero on the way and must return to zero, otherwise an animation is
            // left unbalanced.
            depth += c.is<Cmd::AnimBegin>() - c.is<Cmd::AnimEnd>();
            EXPECT_GE(depth, 0) << f;
        }
        EXPECT_EQ(depth, 0) << f;
    }

    const auto prop = load_obj8(dir / "objects/CRV_trainer_prop_cockpit_out.obj");
    ASSERT_TRUE(prop.has_value());
    // The spinning rotation is expected as the second command of this object, so changing the demo
    // file can break this line.
    const auto* spin = prop->commands.at(1).get<Cmd::Rotate>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->dataref, "sim/flightmodel2/engines/prop_rotation_angle_deg[0]");

    const auto cockpit = load_obj8(dir / "CRV_trainer_cockpit.obj");
    ASSERT_TRUE(cockpit.has_value());
    std::vector<std::string> names;
    // The names are copied into strings and keep the order of first appearance, which makes the
    // comparison below sensitive to order.
    for (const auto& c : cockpit->manipulators()) names.emplace_back(c.get<ObjManip>()->name());
    const std::vector<std::string> want = {
        "sim/cockpit2/engine/actuators/throttle_ratio_all", "sim/cockpit2/engine/actuators/mixture_ratio_all",
        "sim/flight_controls/flaps_down",                   "sim/cockpit2/electrical/battery_on[0]",
        "sim/cockpit2/switches/landing_lights_on",          "sim/lights/beacon_lights_toggle",
        "sim/cockpit2/controls/yoke_roll_ratio",
    };
    EXPECT_EQ(names, want);
    // The null case is ruled out by is<> before get<> is dereferenced.
    EXPECT_TRUE(std::any_of(cockpit->commands.begin(), cockpit->commands.end(),
                            [](const Cmd& c) { return c.is<Cmd::RotateKeys>() && !c.get<Cmd::RotateKeys>()->keys.empty(); }));
}
