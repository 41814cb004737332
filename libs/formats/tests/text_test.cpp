/*
 * Exercises the text helpers under the format readers: splitting text and files into lines,
 * reading whole files within limits, trimming, word splitting, UTF-8 repair, cutting and escaping
 * for display, and number parsing. Plain rules are tested with tables of input and expected
 * result. The line scans and byte masks are compared with a slower reference instead, on generated
 * text and at several buffer sizes. A scan may hand out lines the reader does not want but must
 * not lose one it does, so the tests filter its output again before comparing. Random data comes
 * from fixed seeds, so a failure can be repeated.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "line_head.hpp"
#include "text_internal.hpp"

using namespace corvane;

namespace {

// Runs a splitter to its end and copies each line, since the view it fills is overwritten by the
// next call.
std::vector<std::string> lines_of(std::string_view text, LineBreaks mode) {
    std::vector<std::string> out;
    LineSplitter s(text, mode);
    std::string_view line;
    while (s.next(line)) out.emplace_back(line);
    return out;
}

}  // namespace

TEST(LineSplitter, LineBreakRules) {
    struct Case {
        std::string text;
        LineBreaks mode;
        std::vector<std::string> lines;
    };
    // A break ends a line and does not start another: "a\nb\n" is two lines and an empty text
    // none, while "\n\n" is two empty lines. Under Any, CR LF is one break but LF CR is two, which
    // is where the empty line before "c" comes from.
    const std::vector<Case> cases = {
        {"a\nb\n", LineBreaks::Lf, {"a", "b"}},
        {"a\r\nb", LineBreaks::Lf, {"a", "b"}},
        {"a\rb\n", LineBreaks::Lf, {"a\rb"}},        // lone CR is not a break
        {"a\r\r\nb", LineBreaks::Lf, {"a\r", "b"}},  // only one CR dropped
        {"\n\n", LineBreaks::Lf, {"", ""}},
        {"", LineBreaks::Lf, {}},
        {"a\rb\rc", LineBreaks::Any, {"a", "b", "c"}},
        {"a\r\nb\n\rc", LineBreaks::Any, {"a", "b", "", "c"}},
        {"x\r", LineBreaks::Any, {"x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text, c.mode), c.lines) << c.text;
}

TEST(FileLineReader, ReadsLinesAcrossBufferBoundaries) {
    const auto path = std::filesystem::temp_directory_path() / "corvane_file_line_reader_test.txt";
    std::string text;
    // Lengths run from 0 to 96 and start over, so the breaks keep shifting against the edges of
    // the 4096-byte buffer.
    for (int i = 0; i < 3000; ++i) text += std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
    text += std::string(10000, 'y');  // longer than the buffer, no final break
    {
        // The inner scope closes the stream, which flushes it, before the reader opens the file.
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    auto r = FileLineReader::open(path, 4096);
    ASSERT_TRUE(r);
    std::string_view line;
    int n = 0;
    while (r->next(line)) {
        // Rows 0 to 2999 are the x lines, with their CR LF taken off. The one after them is the y
        // run, which must come out in one piece although it spans several buffers.
        if (n < 3000) {
            EXPECT_EQ(line.size(), static_cast<std::size_t>(n % 97));
        } else {
            EXPECT_EQ(line, std::string(10000, 'y'));
        }
        ++n;
    }
    EXPECT_EQ(n, 3001);
    // Line breaks count as consumed too, so at the end the figure is the file's size.
    EXPECT_EQ(r->bytes_consumed(), text.size());
    EXPECT_FALSE(r->error());
    std::filesystem::remove(path);
    EXPECT_FALSE(FileLineReader::open(path));
}

TEST(ReadWholeFile, FailuresAreIoWithTheSystemsReason) {
    // The user profile reads ENOENT and ENOTDIR as "no file yet" and any
    // other code as a file it could not read, so the codes must come through.
    test::ScratchDir dir;
    const auto file = dir.write("data.txt", std::string("text"));
    struct Case {
        std::filesystem::path path;
        int os_code;
        std::string text;
    };
    std::filesystem::create_directory(dir / "folder");
    // All cases run with a limit of 3 bytes, which the 4 bytes of "text" exceed. An os_code of 0
    // marks a refusal by the reader's own rules, where no system call failed. A path below a
    // regular file gives ENOTDIR, not ENOENT, and the two must stay distinct.
    const Case cases[] = {
        {dir / "missing.txt", ENOENT, fmt::format("{}: {}", (dir / "missing.txt").string(), std::strerror(ENOENT))},
        {file / "below.txt", ENOTDIR, fmt::format("{}: {}", (file / "below.txt").string(), std::strerror(ENOTDIR))},
        {dir / "folder", 0, fmt::format("{}: not a regular file", (dir / "folder").string())},
        {file, 0, fmt::format("{}: larger than 3 bytes", file.string())},
    };
    for (const Case& c : cases) {
        // Both readers are given the same path because they must refuse with the same kind and the
        // same words.
        const auto text = read_file_text(c.path, 3);
        const auto bytes = read_file_bytes(c.path, 3);
        ASSERT_FALSE(text) << c.path;
        ASSERT_FALSE(bytes) << c.path;
        EXPECT_EQ(text.error().kind, ErrorKind::Io) << c.path;
        EXPECT_EQ(text.error().os_code, c.os_code) << c.path;
        EXPECT_EQ(text.error().text, c.text);
        EXPECT_EQ(bytes.error().kind, ErrorKind::Io) << c.path;
        EXPECT_EQ(bytes.error().text, c.text);
    }
}

TEST(ReadWholeFile, ReadsOnlyRegularFilesUpToTheLimit) {
    test::ScratchDir dir;
    const auto file = dir.write("data.bin", std::string("0123456789"));
    // The limit is inclusive: 10 bytes pass under a limit of 10 and fail under 9.
    EXPECT_EQ(read_file_text(file, 10).value(), "0123456789");
    EXPECT_EQ(read_file_bytes(file, 10).value().size(), 10u);
    EXPECT_EQ(read_file_text(file, 9).error().text, file.string() + ": larger than 9 bytes");
    // One byte over the limit is enough, and a limit of a whole MiB is worded in that unit, not in
    // bytes.
    EXPECT_EQ(read_file_text(dir.write("big.bin", std::string(kMiB + 1, 'x')), kMiB).error().text,
              (dir / "big.bin").string() + ": larger than 1 MiB");
    EXPECT_EQ(read_file_head(file, 8).value(), "01234567");
    // A file shorter than the head asked for is returned whole and is no error.
    EXPECT_EQ(read_file_head(file, 80).value(), "0123456789");
    EXPECT_EQ(read_file_text(dir.write("empty.bin"), 0).value(), "");

    // A link is followed, and what counts is the file it leads to: this one ends at a regular
    // file, the links further down do not.
    std::filesystem::create_symlink(file, dir / "link.bin");
    EXPECT_EQ(read_file_head(dir / "link.bin", 4).value(), "0123");

    // None of these may block or read anything, nor may a line reader open
    // them.
    ASSERT_EQ(::mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "missing", dir / "dangling.bin");
    std::filesystem::create_symlink(dir / "self.bin", dir / "self.bin");
    // This device delivers bytes without end, so a read that goes on to the end of the file would
    // not return.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.bin");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test. The link to itself cannot be resolved, and "." is the scratch folder.
    for (const char* name : {"pipe.bin", "dangling.bin", "self.bin", "missing.bin", "zero.bin", "."}) {
        EXPECT_FALSE(read_file_head(dir / name, 4)) << name;
        EXPECT_FALSE(read_file_text(dir / name, kMiB)) << name;
        EXPECT_FALSE(FileLineReader::open(dir / name)) << name;
    }
}

TEST(ReadWholeFile, AHeadCheckJudgesTheFileBeforeTheRestIsRead) {
    test::ScratchDir dir;
    std::string text(200000, 'x');
    text.replace(0, 4, "HEAD");
    const auto file = dir.write("data.bin", text);
    struct Seen {
        std::size_t head = 0;
        std::uint64_t size = 0;
    };
    // Accepted: the check saw the head and the size, and the whole file
    // comes back; a short file's head is all of it.
    Seen seen;
    // The check is given the first 16 bytes and the size of the whole file, and its success lets
    // the rest be read.
    const auto taken = read_file_bytes_checked(file, kMiB, 16, [&](std::span<const std::byte> head, std::uint64_t size) {
        seen = {head.size(), size};
        EXPECT_EQ(as_text(head).substr(0, 4), "HEAD");
        return Result<void>{};
    });
    ASSERT_TRUE(taken);
    // The head is part of the result as well: all 200000 bytes come back, not just those after the
    // first 16.
    EXPECT_EQ(taken->size(), text.size());
    EXPECT_EQ(seen.head, 16u);
    EXPECT_EQ(seen.size, text.size());
    const auto small = dir.write("small.bin", std::string("abc"));
    ASSERT_TRUE(read_file_bytes_checked(small, kMiB, 16, [&](std::span<const std::byte> head, std::uint64_t) {
        seen.head = head.size();
        return Result<void>{};
    }));
    EXPECT_EQ(seen.head, 3u);

    // Refused: the check's error as it is, and the rule's own refusals
    // before any check.
    const auto refused = read_file_bytes_checked(file, kMiB, 16, [](std::span<const std::byte>, std::uint64_t) {
        // Spelled out as Result<void> so that the lambda returns the type a check must have and
        // not the bare error that fail makes.
        return Result<void>(fail("no thanks"));
    });
    ASSERT_FALSE(refused);
    // The message arrives unchanged, with no path put before it, unlike the reader's own refusals.
    EXPECT_EQ(refused.error().text, "no thanks");
    EXPECT_EQ(refused.error().kind, ErrorKind::Other);
    bool checked = false;
    const auto never = [&](std::span<const std::byte>, std::uint64_t) {
        checked = true;
        return Result<void>{};
    };
    EXPECT_EQ(read_file_bytes_checked(file, 1000, 16, never).error().text, file.string() + ": larger than 1000 bytes");
    ASSERT_EQ(::mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
    EXPECT_EQ(read_file_bytes_checked(dir / "pipe.bin", kMiB, 16, never).error().text,
              (dir / "pipe.bin").string() + ": not a regular file");
    // The flag is shared by the two refusals above, so a check called in either would show here.
    EXPECT_FALSE(checked);
}

TEST(FileLineReader, SkipHookAgreesWithFilteringEveryLine) {
    // The test passes over lines that do not begin with "#", judging them by
    // their first byte only; every buffer edge must give the same lines as
    // testing each line on its own.
    const auto wanted = [](std::string_view line) { return !line.empty() && line.front() == '#'; };
    // Length and completeness of the line can be ignored, since the first byte is there in both
    // cases and settles the answer.
    const auto test = [](const char* line, std::size_t, bool) { return line[0] == '#'; };
    std::string text;
    for (int i = 0; i < 2500; ++i) {
        // Every seventh row is wanted. The changing lengths move the line starts about, so that
        // the buffer edges cut rows at many different places.
        text += (i % 7 == 0 ? "#" : "x") + std::string(static_cast<std::size_t>((i * 37) % 150), 'a') + "\r\n";
        if (i % 500 == 0) text += std::string(FileLineReader::kMinBufferBytes + 3, 'z') + "\n";  // longer than the buffer
    }
    // Wanted, and without a break, so the scan must also hand out what is left at the end of the
    // text.
    text += "#last line without a break";
    std::vector<std::string> expected;
    LineSplitter all(text);
    for (std::string_view line; all.next(line);)
        if (wanted(line)) expected.emplace_back(line);

    test::ScratchDir dir;
    const auto path = dir.write("lines.txt", text);
    // The smallest buffer, one byte more so that its edges fall elsewhere, and a large one that
    // holds many rows at once.
    for (std::size_t buffer : {FileLineReader::kMinBufferBytes, FileLineReader::kMinBufferBytes + 1, std::size_t{65536}}) {
        SCOPED_TRACE(buffer);
        auto r = FileLineReader::open(path, buffer);
        ASSERT_TRUE(r);
        std::vector<std::string> got;
        // Candidates are filtered again because the scan may let through too many; the comparison
        // then fails if a wanted line is lost, cut or given twice.
        for (std::string_view line; r->next_candidate(line, LineScan{}, test);)
            if (wanted(line)) got.emplace_back(line);
        EXPECT_EQ(got, expected);
        // Lines that were passed over count as consumed, just like those handed out.
        EXPECT_EQ(r->bytes_consumed(), text.size());
    }
    std::vector<std::string> in_memory;
    // The same scan over text in memory, where no buffer edges come into play, must give the same
    // lines.
    LineSplitter splitter(text);
    for (std::string_view line; splitter.next_candidate(line, LineScan{}, test);)
        if (wanted(line)) in_memory.emplace_back(line);
    EXPECT_EQ(in_memory, expected);
}

TEST(LineScan, PreTestsHandOutWhatTheReaderWants) {
    // The reader wants row codes "1", "16" and "17" (after white space). The
    // short-code pass must hand out those lines and no fewer, at every
    // buffer edge.
    const std::vector<std::string> rows = {
        "1 433 header",  "16 0 base",      "17\theliport",  "100 runway",     " 1 indented",
        "\xC2\xA0" "1 nbsp", "",             "\t",             "1",              "16",
        "161 no",        "4.71e1 exponent", "9 x 1E-3 later", "x e+ sign",      "note: e",
        "2 5E",          "1000 tower",     "18 beacon",      "e9",             "\xE3\x80\x80" "17 wide",
    };
    const auto wanted_row = [](std::string_view line) {
        const std::string_view t = trim_unicode(line);
        const std::string_view code = t.substr(0, t.find_first_of(" \t"));
        return code == "1" || code == "16" || code == "17";
    };
    // Every row from the start of a line in the buffer on; codes of rows that
    // run past it are let through.
    const auto test = [](const char* d, std::size_t n, bool whole) {
        const std::string_view t = trim_unicode(whole ? line_at(d, n) : std::string_view(d, n));
        // With the line cut off by the buffer's end, a visible "1" may still turn out to be "16"
        // or "161". Only the caller, who gets the complete line, can tell.
        if (!whole) return true;
        const std::string_view code = t.substr(0, t.find_first_of(" \t"));
        return code == "1" || code == "16" || code == "17";
    };
    std::string text;
    // Steps of 7 through 20 rows reach each row once in 20 turns, and the CR LF on every third
    // line then falls on different rows each time round.
    for (int i = 0; i < 900; ++i) text += rows[static_cast<std::size_t>(i * 7) % rows.size()] + (i % 3 ? "\n" : "\r\n");
    text += "17 last";
    test::ScratchDir dir;
    const auto path = dir.write("rows.txt", text);
    // The range '6' to '7' covers the second digit of the codes 16 and 17.
    const LineScan scan{.short_codes = true, .second_min = '6', .second_max = '7'};
    std::vector<std::string> expected;
    LineSplitter all(text);
    for (std::string_view line; all.next(line);)
        if (wanted_row(line)) expected.emplace_back(line);
    // Guards against two empty results agreeing. Eight of the 20 rows are wanted, which makes 360
    // of the 900 lines, and the last line is one more.
    ASSERT_GT(expected.size(), 300u);
    std::vector<std::string> in_memory;
    LineSplitter splitter(text);
    for (std::string_view line; splitter.next_candidate(line, scan, test);)
        if (wanted_row(line)) in_memory.emplace_back(line);
    EXPECT_EQ(in_memory, expected);
    for (std::size_t buffer : {FileLineReader::kMinBufferBytes, FileLineReader::kMinBufferBytes + 5}) {
        SCOPED_TRACE(buffer);
        auto r = FileLineReader::open(path, buffer);
        ASSERT_TRUE(r);
        std::vector<std::string> got;
        for (std::string_view line; r->next_candidate(line, scan, test);)
            if (wanted_row(line)) got.emplace_back(line);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(r->bytes_consumed(), text.size());
    }
}

TEST(LineScan, VectorPassesAgreeWithTheByteByByteOne) {
    // Texts rich in the bytes the pass looks at, every scan, lengths around
    // the 64-byte rounds, and as much or as little to read past the window
    // as the last rounds may meet.
    static constexpr char kAlphabet[] = {'\n', '\n', ' ', '\t', '\r',   '1',    '5',    '6', '7', '8', '9', ':', '*',
                                         'e',  'E',  '+', '-',  '.',    '/',    ',',    'a', 'x', '!', '\0', '\x80', '\xC2', '\xFF'};
    LineBreakFinder vector_forms[2];
    // The count tells how many slots were filled, and the loops below go no further. With none
    // filled nothing is compared.
    const std::size_t forms = vector_line_break_finders(vector_forms, 2);
    std::mt19937_64 next(88172645463325252ULL);
    // The spare bytes are needed because readable can go up to 3 bytes past a full window.
    std::vector<char> text(detail::kLineWindowBytes + 16);
    std::vector<std::uint16_t> expected(detail::kLineWindowBytes + 2), got(detail::kLineWindowBytes + 2);
    for (int round = 0; round < 400; ++round) {
        // The array is a brace list and so has no closing zero byte to be counted by sizeof. The
        // line feed stands in it twice to make breaks more frequent.
        for (char& c : text) c = kAlphabet[next() % sizeof kAlphabet];
        // Rounds 0 to 299 use their own number as the length, which takes in an empty text and
        // both sides of 64, 128, 192 and 256. The last 100 rounds stay within 199 bytes of the
        // full window.
        const std::size_t n = round < 300 ? static_cast<std::size_t>(round) : detail::kLineWindowBytes - next() % 200;
        const std::size_t readable = n + next() % 4;
        for (const LineScan scan : {LineScan{}, LineScan{.short_codes = true, .second_min = '6', .second_max = '7'},
                                    LineScan{.short_codes = true, .second_min = '+', .second_max = '9'}}) {
            // The portable form's count and offsets are the reference for all the vector forms.
            const std::size_t count = find_line_breaks_portable(text.data(), n, readable, scan, expected.data());
            for (std::size_t f = 0; f < forms; ++f) {
                SCOPED_TRACE(fmt::format("form {}, round {}, n {}, readable {}", f, round, n, readable));
                // An ASSERT, so that the comparison below runs over equally many entries in both.
                ASSERT_EQ(vector_forms[f](text.data(), n, readable, scan, got.data()), count);
                const auto end = expected.begin() + static_cast<std::ptrdiff_t>(count);
                // Only the first count entries belong to this round; those after them may be left
                // from an earlier one.
                EXPECT_TRUE(std::equal(expected.begin(), end, got.begin()));
            }
        }
    }
}

TEST(LineHead, MasksAgreeWithTheByteByByteOnesAndFindTheWords) {
    // Bytes rich in white space, line feeds and letters e, in every form.
    static constexpr char kAlphabet[] = {' ', ' ', '\t', '\n', '\r', '\v', '\f', 'e', 'E', '-', '.', '0',
                                         '4', '7', 'x', '\0', '\x85', '\xA0', '\xFF', 'f', 'D'};
    std::mt19937_64 next(7);
    char bytes[kLineHeadBytes];
    // Each entry names a column and the two bytes it may hold. Column 3 takes a blank or a minus
    // sign, which is why the plus sign in that place is refused below.
    const ColumnLayout layout = column_layout({{2, ' ', ' '}, {3, ' ', '-'}, {6, '.', '.'}, {15, ' ', ' '}});
    for (int round = 0; round < 2000; ++round) {
        for (char& c : bytes) c = kAlphabet[next() % sizeof kAlphabet];
        SCOPED_TRACE(round);
        const auto check = [](const LineHead::Masks& got, const LineHead::Masks& want) {
            EXPECT_EQ(got.white, want.white);
            EXPECT_EQ(got.line_feeds, want.line_feeds);
            EXPECT_EQ(got.e_letters, want.e_letters);
        };
        check(LineHead::masks(bytes), LineHead::masks_portable(bytes));
        // The 16-byte form is checked on its own, against the portable form of the same width.
        check(LineHead::masks<16>(bytes), LineHead::masks_portable<16>(bytes));
        EXPECT_EQ(layout.mask(bytes), layout.mask_portable(bytes));
    }
    // Words: the blanks that lead them and part them, a word cut by the
    // head's end, a line feed before the words.
    const auto words_of = [](const std::string& text) {
        // The padding gives the head enough bytes to read after a short text. A word that runs on
        // into it would not be the text's own, so the texts below end in a blank or a line break.
        std::string padded = text + std::string(kLineHeadBytes, 'z');
        const LineHead head(padded.data());
        std::vector<std::string> out;
        // The walk stops at the first word that does not end on the first line. In "1\n2 3 " the
        // "1" ends at the line feed and counts, while the "2" lies beyond it.
        for (HeadWord w = head.word_from(0); head.ends_on_first_line(w); w = head.word_from(w.end))
            out.push_back(padded.substr(w.begin, w.end - w.begin) + (head.has_e(w) ? "+e" : ""));
        return out;
    };
    EXPECT_EQ(words_of("12 -09.43000000  147.2 "), (std::vector<std::string>{"12", "-09.43000000", "147.2"}));
    // A vertical tab parts words like a blank does, and "+e" marks the word in which has_e found
    // the letter.
    EXPECT_EQ(words_of(" \t3\v4.7e1\r\n"), (std::vector<std::string>{"3", "4.7e1+e"}));
    EXPECT_EQ(words_of("1\n2 3 "), std::vector<std::string>{"1"});
    EXPECT_EQ(words_of("\n2 3 "), std::vector<std::string>{});
    // A row in the layout: the fixed columns hold allowed bytes, no "e"
    // anywhere else.
    const auto fits = [&](std::string text) {
        // Brings the row to a fixed length with a byte that is neither a blank nor an "e", so the
        // layout has enough to read.
        text.resize(kColumnHeadBytes + 1, 'z');
        return layout.fits(text.data());
    };
    EXPECT_TRUE(fits("12 -09.43000000 "));
    EXPECT_TRUE(fits("2   47.63252778 "));
    // The refusals fail in turn on an "e" in column 14, an "E" in column 0, a plus sign in column
    // 3, a digit in column 15, and a number that starts one column early. Columns count from 0.
    EXPECT_FALSE(fits("2   47.6325277e "));
    EXPECT_FALSE(fits("E2  47.63252778 "));
    EXPECT_FALSE(fits("2  +47.63252778 "));
    EXPECT_FALSE(fits("2   47.632527789"));
    EXPECT_FALSE(fits("2 -47.632527789 "));
}

TEST(Trim, UnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string in, out;
    };
    // White space is judged by whole characters, not by bytes. The two bytes E2 80 begin several
    // white-space characters, U+2028 among them, but stay when the third is missing.
    const std::vector<Case> cases = {
        {"\u2028\t x \u00a0\u3000", "x"},
        {"\u3000" "1 433 KSEA", "1 433 KSEA"},
        {"Caf\xC3\xA9 Field\u00a0", "Caf\xC3\xA9 Field"},   // é is no white space
        {"\u1680\u2000\u200a\u202f\u205f\u0085 a b \u2029", "a b"},
        {"\xe2\x80", "\xe2\x80"},                      // a cut sequence is not white space
        {"\xc2", "\xc2"},
        {"x\u200b", "x\u200b"},                          // a zero-width space is no white space
        {"\u00a0", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(trim_unicode(c.in), c.out) << c.in;
}

TEST(Utf8, LossyDecodingReplacesMaximalInvalidParts) {
    struct Case {
        std::string in, out;
        bool valid;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // A sequence that begins well and is cut short costs one replacement; a byte that fits nowhere
    // costs one of its own. So E2 82 gives one, while C0 80 gives two, as C0 can begin no
    // character and 80 can only continue one. After ED the byte A0 is not allowed, which makes
    // three for the surrogate.
    const std::vector<Case> cases = {
        {"plain", "plain", true},
        {"caf\xC3\xA9", "caf\xC3\xA9", true},
        {"caf\xE9", "caf" + fffd, false},                 // Latin-1 e-acute
        {"\xE2\x82\xAC", "\xE2\x82\xAC", true},           // euro sign
        {"\xE2\x82", fffd, false},                        // cut 3-byte sequence: one replacement
        {"\xE2\x82x", fffd + "x", false},
        {"\xC0\x80", fffd + fffd, false},                 // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd, false},      // surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},   // 4-byte
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, false},  // above U+10FFFF
        {"\xFF", fffd, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_lossy(c.in), c.out);
        EXPECT_EQ(is_valid_utf8(c.in), c.valid);
    }
}

// A text cut for display ends on a character boundary with the mark and
// never passes the bound; one that fits is left as it is.
TEST(DisplayLengths, CutTextEndsOnACharacterWithTheMark) {
    struct Case {
        std::string text;
        std::size_t max_bytes;
        std::string cut;
    };
    const std::string e_acute = "\xc3\xa9";         // 2 bytes
    const std::string snowman = "\xe2\x98\x83";    // 3 bytes
    // The mark takes 3 bytes, so a bound of 8 leaves 5 for the text: "ninebytes" becomes "nineb"
    // and the mark. In the "abcd" case the é would make 4 + 2 + 3 = 9, so the cut falls before it
    // and the result has 7 bytes. With "ab" and the snowman the 5 bytes are used exactly.
    const Case cases[] = {
        {"short", 8, "short"},
        {"exactly8", 8, "exactly8"},
        {"ninebytes", 8, "nineb\u2026"},
        {"abcd" + e_acute + "xyz", 8, "abcd\u2026"},   // the é would leave 9 bytes
        {"abc" + snowman + "xyz", 8, "abc\u2026"},     // a 3-byte character is not split
        {"ab" + snowman + "xyzw", 8, "ab" + snowman + "\u2026"},
        {"anything", 3, "\u2026"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cut_text(c.text, c.max_bytes), c.cut);
        std::string storage;
        // The view form must agree with the copying one; storage is there to hold the text when it
        // has to be cut.
        EXPECT_EQ(cut_text_view(c.text, storage, c.max_bytes), c.cut);
        EXPECT_TRUE(is_valid_utf8(c.cut));
    }
    // A 10 MB text comes down to the display bound; a fitting one is not copied.
    const std::string huge(10u << 20, 'x');
    EXPECT_EQ(cut_text(huge).size(), kDisplayTextMaxBytes);
    std::string storage;
    const std::string_view fits = "fits";
    // The same address shows that the view points into the input itself.
    EXPECT_EQ(cut_text_view(fits, storage).data(), fits.data());
    EXPECT_TRUE(storage.empty());
}

// Every byte a terminal could take as a command comes out as "\xHH"; the
// rest of the text, other characters and the backslash included, is kept.
TEST(DisplayLengths, EscapeControlBytesWritesThemInHex) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // Just the control byte is replaced, so the "[2J" after an escape stays readable. Bytes that
    // form no valid UTF-8 are written in hex too, which keeps the output valid. U+0080 to U+009F
    // are control characters though their UTF-8 is well formed, so both bytes are written out;
    // U+00A0 is the first one past them.
    const Case cases[] = {
        {"KSEA", "KSEA"},
        {"", ""},
        {std::string("K\x01\x1b[2JSEA"), "K\\x01\\x1b[2JSEA"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\nline", "tab\\x09here\\x0d\\x0aline"},
        {"del\x7f", "del\\x7f"},
        {"\x1f !~", "\\x1f !~"},
        {"C:\\path\\x1b", "C:\\path\\x1b"},                      // a backslash is no control byte
        {"caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x9b\xab", "caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x9b\xab"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},                        // U+009B, the C1 CSI
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\xc2\\x80\\xc2\\x9f\xc2\xa0"},  // U+00A0 is kept
        {"\x9b" "2J", "\\x9b2J"},                                 // a lone CSI byte is no UTF-8
        {"\xc3(\xe2\x98", "\\xc3(\\xe2\\x98"},                  // cut sequences
        {"\xc2", "\\xc2"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                      // a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        const std::string out = escape_control_bytes(c.text);
        EXPECT_EQ(out, c.escaped);
        EXPECT_TRUE(is_valid_utf8(out));
        EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](char ch) {
            // Plain char may be signed, and the bytes of "é" would then be negative and count as
            // below 0x20.
            const auto b = static_cast<unsigned char>(ch);
            return b < 0x20 || b == 0x7f;
        }));
        std::string storage;
        const std::string_view view = escaped_text_view(c.text, storage);
        EXPECT_EQ(view, c.escaped);
        // A text with nothing to escape is handed back, not copied.
        if (c.text == c.escaped) {
            EXPECT_EQ(view.data(), c.text.data());
            EXPECT_TRUE(storage.empty());
        }
    }
    // A bound cuts as cut_text does, never inside an escape or a character.
    EXPECT_EQ(escape_control_bytes("ab\x1b\x1b", 10), "ab\\x1b\\x1b");  // fits exactly
    // An escape takes 4 bytes and the mark 3. Here 2 + 4 + 3 gives exactly 9; with a bound of 6
    // not even one escape fits beside the mark, and "ab" with the mark remains.
    EXPECT_EQ(escape_control_bytes("ab\x1b\x1b", 9), "ab\\x1b\u2026");
    EXPECT_EQ(escape_control_bytes("ab\x1b\x1b", 6), "ab\u2026");
    EXPECT_EQ(escape_control_bytes("\x1b\xe2\x98\x83\x1b\x1b", 10), "\\x1b\xe2\x98\x83\u2026");
    // The whole text needs 4 + 3 + 4 + 4 = 15 bytes, one too many, so the last escape gives way to
    // the mark and 14 are used.
    EXPECT_EQ(escape_control_bytes("\x1b\xe2\x98\x83\x1b\x1b", 14), "\\x1b\xe2\x98\x83\\x1b\u2026");
    EXPECT_EQ(escape_control_bytes("\xe2\x98\x83\xe2\x98\x83", 5), "\u2026");  // no character is split
    // A 16th escape would take the total to 64 + 3 = 67, past the bound of 64.
    EXPECT_EQ(escape_control_bytes(std::string(10u << 20, '\x1b'), 64).size(), 63u);  // 15 escapes, the mark
    // Every byte value, alone.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // A byte from 0x80 up is no complete character on its own, so of the single bytes just
        // printable ASCII is kept.
        const bool kept = b >= 0x20 && b < 0x7f;
        EXPECT_EQ(escape_control_bytes(one), kept ? one : fmt::format("\\x{:02x}", b)) << b;
    }
}

TEST(Words, SplitsAtAsciiWhiteSpace) {
    // A run of white space parts words once, and blanks at either end make no empty words.
    EXPECT_EQ(split_words("  a\tbb \r c  "), (std::vector<std::string_view>{"a", "bb", "c"}));
    EXPECT_TRUE(split_words(" \t ").empty());
    Words w("KEY  value with  spaces ");
    std::string_view k;
    ASSERT_TRUE(w.next(k));
    EXPECT_EQ(k, "KEY");
    // The blanks after the word are skipped, but the rest is otherwise untouched: its double blank
    // and its trailing one remain.
    EXPECT_EQ(w.rest(), "value with  spaces ");
    EXPECT_EQ(trim("  x y \r\n"), "x y");
}

TEST(Words, FirstWordStopsAtUnicodeWhiteSpace) {
    // White space outside ASCII is skipped before the word as well as ending it, and a text of
    // nothing else gives an empty word.
    const struct {
        std::string_view text, word;
    } cases[] = {
        {"sim/a/b int y", "sim/a/b"},
        {" \t sim/a\tfloat", "sim/a"},
        {"\xE3\x80\x80sim/a\xC2\xA0int", "sim/a"},        // ideographic space, no-break space
        {"sim/a\xE2\x80\xAFx", "sim/a"},                    // narrow no-break space
        {"sim/\xC3\xA9t\xC3\xA9 x", "sim/\xC3\xA9t\xC3\xA9"},  // letters outside ASCII stay in the word
        {"sim/a\r", "sim/a"},
        {"", ""},
        {" \xC2\x85 ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(first_word_unicode(c.text), c.word) << c.text;
}

TEST(Ascii, CaseInsensitiveMatching) {
    EXPECT_TRUE(iequals_ascii("Cessna.ACF", "cessna.acf"));
    // Equality needs equal lengths; a shared beginning is not enough.
    EXPECT_FALSE(iequals_ascii("abc", "abcd"));
    EXPECT_TRUE(iends_with_ascii("plane.ACF", ".acf"));
    EXPECT_TRUE(istarts_with_ascii("JET_lob", "jet"));
    EXPECT_TRUE(icontains_ascii("airliner_NAV_Left_beacon", "nav_left"));
    EXPECT_TRUE(icontains_ascii("taxi", "taxi"));
    EXPECT_TRUE(icontains_ascii("", ""));
    EXPECT_FALSE(icontains_ascii("tax", "taxi"));
    EXPECT_FALSE(icontains_ascii("nav-left", "nav_left"));
    // The bytes of é lie outside ASCII and pass through unchanged.
    EXPECT_EQ(to_upper_ascii("jet_\xC3\xA9"), "JET_\xC3\xA9");
}

TEST(Numbers, FloatRules) {
    struct Case {
        const char* word;
        std::optional<float> value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The whole word must be the number, with one sign at most, so blanks, a comma or a hex prefix
    // refuse it. Values out of range are no error: 1e60 becomes infinity and 1e-60 zero.
    // 3.4028235e38 still rounds to the largest float, and 3.4028236e38 already rounds past it to
    // infinity.
    const std::vector<Case> cases = {
        {"1.5", 1.5f},     {"-2", -2.0f},      {"+3.25", 3.25f}, {"1e3", 1000.0f},  {"1E-2", 0.01f},
        {".5", 0.5f},      {"5.", 5.0f},       {"inf", inf},     {"-Infinity", -inf}, {"1e60", inf},
        {"1e-60", 0.0f},   {"3.4028235e38", std::numeric_limits<float>::max()}, {"3.4028236e38", inf},   {"", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"e5", std::nullopt}, {"nan(1)", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) {
        auto v = parse_f32(c.word);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.word;
        if (v) {
            EXPECT_EQ(*v, *c.value) << c.word;
        }
    }
    // Kept out of the table because NaN is unequal to itself and would fail the comparison there.
    auto n = parse_f32("NaN");
    ASSERT_TRUE(n);
    EXPECT_TRUE(std::isnan(*n));
    EXPECT_EQ(parse_f64("0.1"), 0.1);
}

TEST(Numbers, IntegerRules) {
    EXPECT_EQ(parse_i32("+12"), 12);
    EXPECT_EQ(parse_i32("-1"), -1);
    EXPECT_EQ(parse_i32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // One past the largest value is refused, not clamped, whereas the smallest value above is
    // still accepted.
    EXPECT_EQ(parse_i32("2147483648"), std::nullopt);
    EXPECT_EQ(parse_i32("x"), std::nullopt);
    EXPECT_EQ(parse_i32("1.0"), std::nullopt);
    EXPECT_EQ(parse_i32("+-1"), std::nullopt);
    EXPECT_EQ(parse_i32("-"), std::nullopt);
    EXPECT_EQ(parse_i32(""), std::nullopt);
    EXPECT_EQ(parse_usize("+12"), 12u);
    // Unsigned types accept a plus sign but refuse a minus instead of wrapping round to a large
    // number.
    EXPECT_EQ(parse_usize("-1"), std::nullopt);
    EXPECT_EQ(parse_u8("255"), 255);
    EXPECT_EQ(parse_u8("256"), std::nullopt);
    EXPECT_EQ(parse_u32("4294967295"), 4294967295u);
    // This is 2 to the power 64, one more than the type can hold.
    EXPECT_EQ(parse_u64("18446744073709551616"), std::nullopt);
}
